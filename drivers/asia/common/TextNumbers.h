// Numbers in the address texts of the Omron and Yokogawa members: digits of a
// radix read from the front of a text, and the bit texts (strings 1001 and
// up) read the same way so that a typed bit can be compared with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plcframework/PluginModule.h"
#include "win32/types.h"

namespace plc::textnumbers {

inline constexpr UINT kBitTextBase = 1000;

inline int DigitOf(char c, int radix) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    return d >= 0 && d < radix ? d : -1;
}

// The number at the front of `rest` (consumed); none without a digit or
// beyond what an address word holds.
inline std::optional<DWORD> ReadNumber(std::string_view& rest, int radix) {
    constexpr DWORD kLargest = 0xFFFF;
    DWORD value = 0;
    std::size_t at = 0;
    for (; at < rest.size() && DigitOf(rest[at], radix) >= 0; ++at) {
        value = value * static_cast<DWORD>(radix) + static_cast<DWORD>(DigitOf(rest[at], radix));
        if (value > kLargest) return std::nullopt;
    }
    if (at == 0) return std::nullopt;
    rest.remove_prefix(at);
    return value;
}

// Bit text `bit` (string 1000 + bit) read as hexadecimal, as a typed bit is.
inline std::optional<DWORD> BitTextValue(UINT bit) {
    const std::string text = LoadDriverString(kBitTextBase + bit);
    std::string_view view(text);
    while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
    return ReadNumber(view, 16);
}

}  // namespace plc::textnumbers
