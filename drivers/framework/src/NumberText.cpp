// Number texts in the C locale, whatever the process locale is.
#include "NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace plc {
namespace {

// One past the largest DWORD. ReadNumber pins the magnitude here, so a long digit string cannot
// wrap the 64-bit sum and still tests as too large.
constexpr std::uint64_t kSaturated = 0x100000000ull;

// Letters count on from 10 in either case. The 99 lies above any radix up to 36, so one comparison
// with the radix also rejects blanks, signs and punctuation.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

}  // namespace

bool IsDigitOfRadix(char c, int radix) { return digitValue(c) < radix; }

DWORD ReadNumber(std::string_view text, int radix, bool isSigned) {
    std::size_t at = skipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    // The prefix is looked for after the sign, so "-0x10" reads as minus 16 in radix 16. In radix
    // 10 the x ends the number and "0x10" gives 0.
    if (radix == 16 && (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X")) at += 2;
    std::uint64_t magnitude = 0;
    for (; at < text.size() && digitValue(text[at]) < radix; ++at)
        magnitude = std::min(magnitude * radix + digitValue(text[at]), kSaturated);
    if (isSigned) {
        const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        // Clamped while still 64 bits wide: "3000000000" gives 2147483647 instead of a negative
        // number.
        return static_cast<DWORD>(static_cast<LONG>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)));
    }
    if (magnitude >= kSaturated) return 0xFFFFFFFFu;
    // The minus sign wraps modulo 2^32, so "-1" gives 0xFFFFFFFF.
    return negative ? static_cast<DWORD>(0u - static_cast<DWORD>(magnitude)) : static_cast<DWORD>(magnitude);
}

std::string WriteNumber(DWORD value, int radix, bool isSigned) {
    const bool negative = isSigned && static_cast<LONG>(value) < 0;
    // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
    std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-std::int64_t{static_cast<LONG>(value)}) : value;
    char digits[40];
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude, radix);
    std::string text(digits, result.ptr);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return negative ? "-" + text : text;
}

double ReadFloat(std::string_view text) {
    std::size_t at = skipBlanks(text, 0);
    // from_chars takes a minus sign but no plus sign, so a plus has to be stepped over here.
    if (at < text.size() && text[at] == '+') ++at;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: a negative exponent means a value near zero,
        // otherwise a huge one with the text's sign (bounded later).
        const std::string_view number(text.data() + at, static_cast<std::size_t>(result.ptr - (text.data() + at)));
        const auto exponent = number.find_first_of("eE");
        if (exponent != std::string_view::npos && number.substr(exponent + 1, 1) == "-") return 0.0;
        return number.starts_with('-') ? -1e300 : 1e300;
    }
    return result.ec == std::errc() ? value : 0.0;
}

std::string WriteFloat(float value) {
    char digits[40];
    // Large values change to an exponent: 1234567 stays as it is, 12345678 becomes 1.234568E+07.
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 7);
    std::string text(digits, result.ptr);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace plc
