// Signed 24-bit values (display form 129): limit texts in decimal within
// -8388608..8388607, and limits and recipe values that keep the low 24 bits
// in the panel and come back sign-extended from bit 23.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "JetterFamily.h"
#include "plcframework/Limits.h"

namespace plc::jetter {
namespace {

// Converts limits and recipe values of one display form between decimal text, a sign-extended
// 32-bit value and a 24-bit pattern for the panel. The two text hooks work on the 32-bit value and
// clamp what is typed; the block and image hooks mask to 24 bits on the way out and extend the
// sign on the way back. SignedInt24Limits installs the four as driver hooks, and maxMin and recipe
// return false for another form before touching block, image or value.
constexpr WORD kInt24Form = 129;
constexpr int kDwordClass = 3;
constexpr LONG kLargest = 8388607, kSmallest = -8388608;
constexpr DWORD kLow24 = 0x00FFFFFF;
constexpr BYTE kReversedBytes = 0x80;

DWORD toPanel(DWORD value) { return value & kLow24; }
DWORD fromPanel(DWORD value) {
    value &= kLow24;
    // Bit 23 is the sign: 0x00FFFFFB gets a top byte of 0xFF and reads as -5, while 0x007FFFFF
    // stays 8388607.
    return (value & 0x00800000) ? value | ~kLow24 : value;
}
bool isInt24(int formClass, int code) { return formClass == kDwordClass && code == kInt24Form; }

DWORD parseLimit(const sDISPFORMAT&, WORD form, const char* text, int action) {
    if (form != kInt24Form) return 0;
    if (action == kLimitMaximum) return static_cast<DWORD>(kLargest);
    if (action == kLimitMinimum) return static_cast<DWORD>(kSmallest);
    char input[kLimitTextSize] = {};
    if (text) std::strncpy(input, text, sizeof input - 1);
    const long long read = std::strtoll(input, nullptr, 10);
    // The clamp runs in 64 bits before the narrowing, so 9999999 gives 8388607 instead of
    // wrapping. Null text or text without digits reads as 0.
    return static_cast<DWORD>(static_cast<LONG>(std::clamp<long long>(read, kSmallest, kLargest)));
}

void formatLimit(const sDISPFORMAT&, WORD form, DWORD value, char* text, std::size_t size) {
    if (form != kInt24Form) {
        if (size) text[0] = '\0';
        return;
    }
    std::snprintf(text, size, "%d", static_cast<int>(static_cast<LONG>(value)));
}

bool maxMin(BYTE* block, sDISPFORMAT& display, int formClass, int code, bool toImage) {
    if (!isInt24(formClass, code)) return false;
    DWORD pair[2];
    if (toImage) {
        pair[0] = toPanel(display.minimum);
        pair[1] = toPanel(display.maximum);
        std::memcpy(block, pair, sizeof pair);
    } else {
        std::memcpy(pair, block, sizeof pair);
        display.minimum = fromPanel(pair[0]);
        display.maximum = fromPanel(pair[1]);
    }
    return true;
}

bool recipe(BYTE* image, DWORD& value, const sDISPFORMAT&, const BYTE* pair, int code, bool toImage) {
    // The low six bits of pair[0] are the form class and bit 7 is the byte order, so 0x83 is class
    // 3, reversed.
    if (!isInt24(pair[0] & 0x3F, code)) return false;
    BYTE raw[4];
    if (toImage) {
        const DWORD panel = toPanel(value);
        std::memcpy(raw, &panel, 4);
        if (pair[0] & kReversedBytes) std::reverse(raw, raw + 4);
        std::memcpy(image, raw, 4);
    } else {
        std::memcpy(raw, image, 4);
        if (pair[0] & kReversedBytes) std::reverse(raw, raw + 4);
        DWORD panel = 0;
        std::memcpy(&panel, raw, 4);
        value = fromPanel(panel);
    }
    return true;
}

}  // namespace

void SignedInt24Limits(DriverDescription& d) {
    d.hooks.parseSpecialLimit = parseLimit;
    d.hooks.formatSpecialLimit = formatLimit;
    d.hooks.specialMaxMin = maxMin;
    d.hooks.specialRecipe = recipe;
}

}  // namespace plc::jetter
