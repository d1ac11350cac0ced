#include "mec/DriverVersion.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "win32/resources.h"

namespace mec {

namespace {

// A whole decimal number from 0 to 255, nothing else around it.
bool parseByte(std::string_view text, BYTE& value) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    unsigned number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || number > 255) return false;
    value = static_cast<BYTE>(number);
    return true;
}

std::vector<std::string_view> splitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

DriverVersion parseDriverVersion(std::string_view entry) {
    const std::vector<std::string_view> parts = splitAtDots(entry);
    if (parts.size() != 2 && parts.size() != 3) return {};
    // With three numbers the first one is dropped: code and version come last.
    const std::size_t first = parts.size() - 2;
    DriverVersion version;
    if (!parseByte(parts[first], version.projectCode) || !parseByte(parts[first + 1], version.versionByte)) return {};
    if (parts.size() == 3) {
        BYTE dropped = 0;
        if (!parseByte(parts[0], dropped)) return {};
    }
    version.valid = true;
    return version;
}

BYTE projectCodeOf(HINSTANCE module) {
    if (module == nullptr) return 0;
    char text[256] = {};
    LoadString(module, 1, text, sizeof text);
    return parseDriverVersion(text).projectCode;
}

}  // namespace mec
