// Small helpers for the string values of the installed-driver list.
#pragma once

#include <string>

#include "win32/registry.h"

namespace mec {

// A string value; empty when missing or not a string.
std::string readRegistryString(HKEY key, const char* valueName);
bool writeRegistryString(HKEY key, const char* valueName, const std::string& text);
// The default value of a subkey, created if needed.
bool writeRegistryDefault(HKEY key, const char* subKey, const std::string& text);

}  // namespace mec
