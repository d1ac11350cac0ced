/*
 * Splices the version text in by plain search and copy; the search runs once, over the template
 * alone, so "%s and %s" with "a" gives "a and %s".
 */
#include "VersionText.h"

namespace pavabout {

std::string formatVersionLine(std::string_view templateText, std::string_view versionText) {
    const std::size_t at = templateText.find("%s");
    if (at == std::string_view::npos) return std::string(templateText);
    std::string line(templateText.substr(0, at));
    line += versionText;
    line += templateText.substr(at + 2);
    return line;
}

}  // namespace pavabout
