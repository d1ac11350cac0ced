// Keeps held texts from changing the structure of the XML they are written into.
#pragma once

#include <string>

namespace msvg {

// An attribute value with '&', '<', '>' and '"' written as entities.
std::string escapeValue(const char* text);

// A comment text with every "--" broken up by a space, since a comment may not contain it.
std::string escapeComment(const char* text);

} // namespace msvg
