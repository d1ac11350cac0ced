#include "images/RomOptions.h"

#include <cctype>

namespace images {

namespace {

constexpr DWORD kDefaultFlashSize = 524288;

// The decimal number at `at`, its low 8 bits kept as the options do;
// `at` moves past its digits.
DWORD readNumber(std::string_view text, std::size_t& at) {
    DWORD value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        value = (value * 10 + static_cast<DWORD>(text[at] - '0')) & 0xFFFFFF;
        ++at;
    }
    return value & 0xFF;
}

}  // namespace

DWORD MemorySizeFromText(std::string_view text) {
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string_view::npos) return kDefaultFlashSize;
    // Sizes past 4 GB cannot be held; they count as no number.
    unsigned long long kilobytes = 0;
    for (std::size_t at = blank + 1; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        kilobytes = kilobytes * 10 + static_cast<unsigned>(text[at] - '0');
        if (kilobytes > 0xFFFFFFFFull / 1024) return kDefaultFlashSize;
    }
    return kilobytes == 0 ? kDefaultFlashSize : static_cast<DWORD>(kilobytes * 1024);
}

DWORD FirmwareVersionFromText(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t at = 0;
    const DWORD major = readNumber(text, at);
    DWORD minor = major;
    if (at < text.size()) {
        ++at;  // the separator
        minor = readNumber(text, at);
    }
    const DWORD letter = at < text.size() ? static_cast<BYTE>(text[at]) : 0;
    return major << 24 | minor << 16 | letter << 8;
}

std::optional<DWORD> ExternalMemoryRomSize(BYTE code) {
    if (code < 1 || code > 11) return std::nullopt;
    return (DWORD{1} << code) * 1024 * 1024;
}

bool FlashTypeValueUsable(std::string_view value) {
    for (char c : value)
        if (c != '0' && c != ',') return true;
    return false;
}

}  // namespace images
