// S5 value encodings: KT and TIMER VALUE (time base and count), KZ (four
// BCD digits), COUNTER VALUE (10-bit count) and KG (the S5 float: 8-bit
// exponent over a 24-bit two's-complement mantissa).
#include "S5Values.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "S5Family.h"

namespace plc::s5 {
namespace {

// Converts the special S5 values between limit texts, plain numbers and controller encodings.
// ParseS5SpecialLimit picks a reader by form code and hands its result to an encoder;
// FormatS5SpecialLimit goes the other way through the decoders. Times pass through the Time struct
// in both directions, so KT and TIMER VALUE share all steps except how the count is written. No
// state is kept between calls.
constexpr int kLimitConvert = 0, kLimitMaximum = 1, kLimitMinimum = 2;
constexpr std::size_t kInputChars = 49;
// 999 counts of the coarsest base, 10 s.
constexpr DWORD kTimeDigitLimit = 9990;
// Just below 2^127, so its exponent becomes 127, the highest that the signed exponent byte of KG
// can hold.
constexpr double kKGLimit = 1.7e38;

struct Time {
    DWORD digits;
    int decimals;
};

// An exponent of 0 or less gives 1.
std::int64_t power10(int exponent) {
    std::int64_t value = 1;
    while (exponent-- > 0) value *= 10;
    return value;
}

// Takes the finest base whose count stays within 999, judged by whole seconds: 9.99 s still fits
// base 0 as 999, while 10 s needs base 1 and becomes 100.
int timeBase(const Time& t) {
    const std::int64_t seconds = t.digits / power10(t.decimals);
    return seconds <= 9 ? 0 : seconds < 100 ? 1 : seconds < 1000 ? 2 : 3;
}

// The count in the base's unit (0.01 s, 0.1 s, 1 s, 10 s), cut, not rounded.
DWORD timeCount(const Time& t, int base) {
    // A count in this base carries 2 - base decimals, and the shift is the difference from those
    // of the input. For 12.34 s in base 1 it is 2 - 1 - 2 = -1, so 1234 / 10 gives 123, or 12.3 s.
    const int shift = 2 - base - t.decimals;
    const std::int64_t count = shift >= 0 ? std::int64_t{t.digits} * power10(shift) : t.digits / power10(-shift);
    return static_cast<DWORD>(std::min<std::int64_t>(count, 999));
}

// The caller extracts the count, since KT holds it in BCD and TIMER VALUE in binary. Only bits 12
// and 13 choose the base. Base 3 has no decimals to express tens of seconds, so its count is
// multiplied: 150 becomes 1500 s.
Time decodeTime(WORD value, DWORD count) {
    switch ((value >> 12) & 3) {
    case 0: return {count, 2};
    case 1: return {count, 1};
    case 2: return {count, 0};
    default: return {count * 10, 0};
    }
}

std::string timeText(const Time& t) {
    std::string digits = std::to_string(t.digits);
    if (t.decimals == 0) return digits;
    // Pads so that a digit stands before the point: 5 with two decimals becomes 005 and then 0.05.
    if (digits.size() <= static_cast<std::size_t>(t.decimals))
        digits.insert(0, t.decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - t.decimals, ".");
    return digits;
}

// Null counts as empty input. The view points into the caller's text, which must outlive it, and
// at most kInputChars characters are looked at.
std::string_view inputOf(const char* text) {
    if (text == nullptr) return {};
    return std::string_view(text, strnlen(text, kInputChars));
}

// Digits and decimals of a time text; the decimals are cut at three.
Time readTime(std::string_view text) {
    Time t{0, 0};
    bool point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            // Spaces are skipped only while the number is still zero and has no point; any other
            // character that is not a digit ends the reading.
            if (c == ' ' && t.digits == 0 && !point) continue;
            break;
        }
        if (point && t.decimals == 3) continue;
        // The cap keeps the next multiplication by ten within 32 bits.
        t.digits = std::min<DWORD>(t.digits * 10 + static_cast<DWORD>(c - '0'), 100000000);
        if (point) ++t.decimals;
    }
    return t;
}

// The base goes to bits 12 and 13 and the count below it. 12.34 s has base 1 and count 123, which
// gives 0x1123 for KT and 0x107B for TIMER VALUE.
WORD encodeTime(Time t, bool bcd) {
    t.digits = std::min(t.digits, kTimeDigitLimit);
    const int base = timeBase(t);
    const DWORD count = timeCount(t, base);
    return static_cast<WORD>(base << 12 | (bcd ? EncodeBcd(count, 3) : count));
}

// Text to a time value, made canonical by one more decode and encode.
WORD parseTime(std::string_view text, bool bcd) {
    const WORD first = encodeTime(readTime(text), bcd);
    const std::string canonical = bcd ? DecodeKT(first) : DecodeTimerValue(first);
    return encodeTime(readTime(canonical), bcd);
}

int decimalsOf(const sDISPFORMAT& d) { return (d.flags & kDispFixedPoint) ? d.decimals : 0; }

// The integer that a fixed-point text with d decimals stands for.
LONG readFixedPoint(std::string_view text, int decimals, bool isSigned) {
    // The decimals are appended to the whole part as digits, so no floating point is involved.
    // With two decimals 12.3 becomes 1230; missing places are filled with zeros and surplus ones
    // are dropped without rounding.
    std::string digits;
    const std::size_t point = text.find('.');
    digits = std::string(text.substr(0, point));
    if (decimals > 0) {
        std::string_view after = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
        for (int i = 0; i < decimals; ++i)
            digits += i < static_cast<int>(after.size()) && std::isdigit(static_cast<unsigned char>(after[i]))
                          ? after[i]
                          : '0';
    }
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (!isSigned && value < 0) return 0;
    // The range is symmetric, so the lowest LONG is never returned and the result can be negated.
    return static_cast<LONG>(std::clamp<long long>(value, -2147483647LL, 2147483647LL));
}

std::string withDecimals(LONG value, int decimals) {
    std::string text = std::to_string(value);
    if (decimals <= 0) return text;
    const bool negative = value < 0;
    std::string digits = negative ? text.substr(1) : text;
    // The size includes a minus sign, so -12 with two decimals takes this branch and gives -.12,
    // while 12 goes on to the padding below and gives 0.12.
    if (text.size() > static_cast<std::size_t>(decimals)) {
        text.insert(text.size() - decimals, ".");
        return text;
    }
    digits.insert(0, decimals - digits.size(), '0');
    return (negative ? "-." : "0.") + digits;
}

std::string kgText(const sDISPFORMAT& d, DWORD value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::min<int>(d.decimals, 20), static_cast<double>(KGToFloat(value)));
    // Large values would fill the field with digits, so a text of more than 15 characters is
    // written again with an exponent.
    if (std::strlen(text) > 15) std::snprintf(text, sizeof text, "%.6E", static_cast<double>(KGToFloat(value)));
    return text;
}

DWORD parseKG(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // NaN has to be caught before the clamp, which would let it through. Text without a number
    // counts as 0.
    if (end == copy.c_str() || std::isnan(value)) value = 0;
    return FloatToKG(static_cast<float>(std::clamp(value, -kKGLimit, kKGLimit)));
}

}  // namespace

// Keeps the lowest digits only: 12345 in four digits gives 0x2345. Callers therefore limit the
// value first. The WORD result has room for four digits.
WORD EncodeBcd(DWORD value, int digits) {
    DWORD bcd = 0;
    for (int i = 0; i < digits; ++i) {
        bcd |= (value % 10) << (4 * i);
        value /= 10;
    }
    return static_cast<WORD>(bcd);
}

DWORD DecodeBcd(DWORD value, int digits) {
    DWORD result = 0;
    // A nibble above 9 counts as 9, so 0x12F4 reads as 1294.
    for (int i = digits - 1; i >= 0; --i) result = result * 10 + std::min<DWORD>((value >> (4 * i)) & 0xF, 9);
    return result;
}

WORD EncodeKT(DWORD digits, int decimals) { return encodeTime({digits, decimals}, true); }
WORD EncodeTimerValue(DWORD digits, int decimals) { return encodeTime({digits, decimals}, false); }
std::string DecodeKT(WORD value) { return timeText(decodeTime(value, DecodeBcd(value & 0xFFF, 3))); }
// Ten bits can hold up to 1023, but a time count ends at 999.
std::string DecodeTimerValue(WORD value) { return timeText(decodeTime(value, std::min<DWORD>(value & 0x3FF, 999))); }

// The hidden leading bit of the IEEE mantissa is written out as bit 22 and the lowest bit is lost.
// 1.0 has the exponent 127 and gives 0x01400000; -1.0 gives 0x01C00000. Zero has no special case:
// it becomes 0x82400000, which KGToFloat turns back into 0.
DWORD FloatToKG(float value) {
    const DWORD bits = std::bit_cast<DWORD>(value);
    const DWORD exponent = (bits >> 23) & 0xFF;
    // The exponent would come out as 128, one more than a signed byte holds.
    if (exponent == 254) return 0xFFFFFFFF;
    std::int32_t mantissa = static_cast<std::int32_t>(((bits & 0x7FFFFF) >> 1) | 0x400000);
    if (bits >> 31) mantissa = -mantissa;
    const std::int32_t e = static_cast<std::int32_t>(exponent) - 126;
    return (static_cast<DWORD>(e) & 0xFF) << 24 | (static_cast<DWORD>(mantissa) & 0xFFFFFF);
}

float KGToFloat(DWORD value) {
    int e = static_cast<std::int8_t>(value >> 24);
    // Shifting up and back down extends the sign of the 24-bit mantissa.
    std::int32_t mantissa = static_cast<std::int32_t>(value << 8) >> 8;
    if (mantissa == 0 || mantissa == -(1 << 23)) return 0.0f;
    const bool negative = mantissa < 0;
    DWORD magnitude = static_cast<DWORD>(negative ? -mantissa : mantissa);
    // Moves the leading bit to position 22, lowering the exponent once per step: 0x02200000
    // becomes 0x400000 with exponent 1, which is 1.0. A zero mantissa would never get there, hence
    // the test above.
    while ((magnitude & 0x400000) == 0) {
        magnitude <<= 1;
        if (--e <= -127) return 0.0f;
    }
    const int field = e + 126;
    // Too small for a normalised float, so the result is 0. The encoding that FloatToKG makes for
    // zero ends here, with -126 + 126 = 0.
    if (field <= 0) return 0.0f;
    const DWORD bits = (negative ? 0x80000000u : 0u) | static_cast<DWORD>(field) << 23 | (magnitude & 0x3FFFFF) << 1;
    return std::bit_cast<float>(bits);
}

// For the maximum and minimum actions the text is ignored and the end of the form's range is
// returned; any other action converts the text. The KT maximum is 0x3999 and that of TIMER VALUE
// 0x33E7.
DWORD ParseS5SpecialLimit(const sDISPFORMAT& d, WORD form, const char* text, int action) {
    const std::string_view input = inputOf(text);
    const bool extreme = action == kLimitMaximum || action == kLimitMinimum;
    const bool maximum = action == kLimitMaximum;
    switch (form) {
    case kFormKT:
        return extreme ? (maximum ? EncodeKT(kTimeDigitLimit, 0) : 0) : parseTime(input, true);
    case kFormTimerValue:
        return extreme ? (maximum ? EncodeTimerValue(kTimeDigitLimit, 0) : 0) : parseTime(input, false);
    case kFormKZ: {
        if (extreme) return maximum ? EncodeBcd(9999, 4) : 0;
        const LONG value = readFixedPoint(input, decimalsOf(d), (d.flags & kDispSigned) != 0);
        // Clamped first, because EncodeBcd would drop the upper digits of a larger value.
        return EncodeBcd(static_cast<DWORD>(std::clamp<LONG>(value, 0, 9999)), 4);
    }
    case kFormCounterValue: {
        if (extreme) return maximum ? 1023 : 0;
        return static_cast<DWORD>(readFixedPoint(input, decimalsOf(d), (d.flags & kDispSigned) != 0)) & 0x3FF;
    }
    case kFormKG:
        // KG is the only form here whose minimum is negative rather than 0.
        return extreme ? FloatToKG(static_cast<float>(maximum ? kKGLimit : -kKGLimit)) : parseKG(input);
    default:
        return 0;
    }
}

void FormatS5SpecialLimit(const sDISPFORMAT& d, WORD form, DWORD value, char* text, std::size_t size) {
    std::string out;
    switch (form) {
    case kFormKT: out = DecodeKT(static_cast<WORD>(value)); break;
    case kFormTimerValue: out = DecodeTimerValue(static_cast<WORD>(value)); break;
    case kFormKZ: out = withDecimals(static_cast<LONG>(DecodeBcd(value & 0xFFFF, 4)), decimalsOf(d)); break;
    case kFormCounterValue: out = withDecimals(static_cast<LONG>(value & 0x3FF), decimalsOf(d)); break;
    case kFormKG: out = kgText(d, value); break;
    default: break;
    }
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    // A buffer of size 0 is left untouched. Otherwise the text is cut to fit and always
    // terminated, and an unknown form gives an empty text.
    if (size == 0) return;
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
}

}  // namespace plc::s5
