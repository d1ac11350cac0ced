// Putting the caller's version text into a template text of our resources.
#pragma once

#include <string>
#include <string_view>

namespace pavabout {

// The template with its first "%s" replaced by the text. The text is never
// read as a format, so '%' in it shows as it is; a template without "%s"
// comes back unchanged.
std::string formatVersionLine(std::string_view templateText, std::string_view versionText);

}  // namespace pavabout
