/*
 * Builds, converts and checks plug-in names as plain text without touching the disk; prefixes and
 * extensions are compared without regard to case.
 */
#include "PluginFileName.h"

#include <algorithm>
#include <cstdio>

#include "win32/path.h"

namespace mec {

namespace {

constexpr std::string_view kPrefix = "P32MPLC";
constexpr std::string_view kExtension = ".dll";

// Fixed ASCII ranges keep the locale out of it; dots, slashes and colons fail.
bool isNameCharacter(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_' || ch == '-';
}

}  // namespace

std::string pluginFileName(unsigned dllNumber) {
    char name[32];
    // The number is padded but not cut: 7 gives P32MPLC007.dll, 1234 gives P32MPLC1234.dll.
    std::snprintf(name, sizeof name, "P32MPLC%03u.dll", dllNumber);
    return name;
}

std::string windowsModuleName(std::string_view nativeFileName) {
    std::string name(nativeFileName);
    if (name.size() > 3 && win32::equalsIgnoringCase(std::string_view(name).substr(name.size() - 3), ".so"))
        name.replace(name.size() - 3, 3, kExtension);
    return name;
}

bool isPluginFileName(std::string_view name) {
    // Something must stand between the two parts: "P32MPLC.dll" has 7 + 4 = 11 characters and
    // fails. The check also keeps the substr calls below within the text.
    if (name.size() <= kPrefix.size() + kExtension.size()) return false;
    if (!win32::equalsIgnoringCase(name.substr(0, kPrefix.size()), kPrefix)) return false;
    if (!win32::equalsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension)) return false;
    const std::string_view middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
    return std::all_of(middle.begin(), middle.end(), isNameCharacter);
}

}  // namespace mec
