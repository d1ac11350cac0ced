// FLOAT BCD: a value without sign written as seven BCD digits 0.d1..d7 and
// a decimal exponent of 0 to 7 with its sign. In the neutral form (32 bits,
// b0 least significant) b3 holds d1 in its high nibble, the exponent in bits
// 1-3 and its sign in bit 0 (set: negative); b2 holds d3 d2, b1 d5 d4 and
// b0 d7 d6 (high nibble first). Recipe values also exchange the two bytes
// of each 16-bit half. The field record keeps such a limit as a float.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Omron.h"

namespace plc::omron {
namespace {

constexpr double kFloatLimit = 3.4028235e38;
constexpr double kLargest = 9999999.0;
constexpr double kSmallest = 1e-14;
constexpr int kDigits = 7;
constexpr int kMaxExponent = 7;
constexpr int kLimitMaximum = 1, kLimitMinimum = 2;
constexpr int kDoubleWordClass = 3;

DWORD bitsOf(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
float floatOf(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

DWORD pack(DWORD digits, int exponent) {
    // digits: d1..d7 as a decimal number below 10^7
    int d[kDigits];
    for (int i = kDigits - 1; i >= 0; --i, digits /= 10) d[i] = static_cast<int>(digits % 10);
    const int magnitude = std::abs(exponent);
    const DWORD b3 = static_cast<DWORD>(d[0] << 4 | magnitude << 1 | (exponent < 0 ? 1 : 0));
    const DWORD b2 = static_cast<DWORD>(d[2] << 4 | d[1]);
    const DWORD b1 = static_cast<DWORD>(d[4] << 4 | d[3]);
    const DWORD b0 = static_cast<DWORD>(d[6] << 4 | d[5]);
    return b3 << 24 | b2 << 16 | b1 << 8 | b0;
}

DWORD swapHalves(DWORD value) { return (value & 0xFF00FF00u) >> 8 | (value & 0x00FF00FFu) << 8; }

bool isFloatBcd(WORD code) { return code == kFloatBcdForm; }

// FLOAT BCD limits: encoded and decoded again, so the stored float keeps
// only what the controller's form can hold.
DWORD parseLimit(const sDISPFORMAT&, WORD code, const char* text, int action) {
    if (!isFloatBcd(code)) return 0;
    double value = 0;
    if (action == kLimitMaximum) value = kLargest;
    else if (action == kLimitMinimum) value = 0;
    else if (text != nullptr) {
        const char* begin = text;
        while (*begin == ' ') ++begin;
        std::from_chars(begin, begin + std::strlen(begin), value);
    }
    value = std::clamp(value, -kFloatLimit, kFloatLimit);
    return bitsOf(DecodeFloatBcd(EncodeFloatBcd(static_cast<float>(value))));
}

void formatLimit(const sDISPFORMAT&, WORD code, DWORD value, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    text[0] = '\0';
    if (!isFloatBcd(code)) return;
    char buffer[32] = {};
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, floatOf(value), std::chars_format::general,
                                      kDigits);
    std::string out(buffer, result.ptr);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    if (out.size() < size) std::memcpy(text, out.c_str(), out.size() + 1);
}

bool maxMin(BYTE* block, sDISPFORMAT& display, int formClass, int code, bool toImage) {
    if (formClass != kDoubleWordClass || !isFloatBcd(static_cast<WORD>(code))) return false;
    DWORD pair[2];
    if (toImage) {
        pair[0] = EncodeFloatBcd(floatOf(display.minimum));
        pair[1] = EncodeFloatBcd(floatOf(display.maximum));
        std::memcpy(block, pair, sizeof pair);
    } else {
        std::memcpy(pair, block, sizeof pair);
        display.minimum = bitsOf(DecodeFloatBcd(pair[0]));
        display.maximum = bitsOf(DecodeFloatBcd(pair[1]));
    }
    return true;
}

bool recipe(BYTE* image, DWORD& value, const sDISPFORMAT&, const BYTE* pair, int code, bool toImage) {
    if ((pair[0] & 0x3F) != kDoubleWordClass || !isFloatBcd(static_cast<WORD>(code))) return false;
    if (toImage) {
        const DWORD panel = swapHalves(EncodeFloatBcd(floatOf(value)));
        std::memcpy(image, &panel, sizeof panel);
    } else {
        DWORD panel;
        std::memcpy(&panel, image, sizeof panel);
        value = bitsOf(DecodeFloatBcd(swapHalves(panel)));
    }
    return true;
}

}  // namespace

DWORD EncodeFloatBcd(float input) {
    const float value = std::fabs(input);
    if (std::isnan(value) || value <= kSmallest) return 0;
    if (value >= kLargest) return pack(9999999, kMaxExponent);
    // The digits are those of the float's shortest decimal form, so 0.7f
    // gives 7000000 and not the 6999999 of its binary value.
    char text[32] = {};
    const auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific);
    const std::string form(text, result.ptr);
    const std::size_t e = form.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (form[i] != '.') digits += form[i];
    int exponent = std::atoi(form.c_str() + e + 1) + 1;  // value = 0.digits x 10^exponent
    if (exponent < -kMaxExponent) {
        digits.insert(0, static_cast<std::size_t>(-kMaxExponent - exponent), '0');
        exponent = -kMaxExponent;
    }
    digits.resize(kDigits, '0');
    return pack(static_cast<DWORD>(std::stoul(digits)), exponent);
}

float DecodeFloatBcd(DWORD bcd) {
    const int nibbles[kDigits] = {static_cast<int>(bcd >> 28 & 0xF), static_cast<int>(bcd >> 16 & 0xF),
                                  static_cast<int>(bcd >> 20 & 0xF), static_cast<int>(bcd >> 8 & 0xF),
                                  static_cast<int>(bcd >> 12 & 0xF), static_cast<int>(bcd & 0xF),
                                  static_cast<int>(bcd >> 4 & 0xF)};
    double mantissa = 0;
    for (const int d : nibbles) mantissa = mantissa * 10 + std::min(d, 9);
    mantissa /= 1e7;
    const int exponent = static_cast<int>(bcd >> 25 & 0x7);
    const bool negative = (bcd >> 24 & 1) != 0;
    return static_cast<float>(mantissa * std::pow(10.0, negative ? -exponent : exponent));
}

void SetFloatBcdLimits(DriverDescription& d) {
    d.hooks.parseSpecialLimit = parseLimit;
    d.hooks.formatSpecialLimit = formatLimit;
    d.hooks.specialMaxMin = maxMin;
    d.hooks.specialRecipe = recipe;
}

}  // namespace plc::omron
