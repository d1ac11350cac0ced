// The SattCon formats of their own: FLOAT, a single-precision float whose
// limits are the float's range, and 10 Bit Analog, ten bits the panel keeps
// in the upper bits of its word (shifted left by 6).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "SattCon.h"
#include "WordArea.h"
#include "plcframework/Limits.h"
#include "sDISPFORMAT.h"

namespace plc::sattcon {
namespace {

constexpr DWORD kAnalogMask = 0x3FF;
constexpr int kAnalogShift = 6;
constexpr int kWordClass = 2;

std::string_view trimmed(const char* text) {
    if (text == nullptr) return {};
    std::string_view view(text, strnlen(text, kLimitTextSize));
    const auto first = view.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : view.substr(first);
}

// A 10-bit limit text in the field's base (decimal with its decimals, or
// hexadecimal); only the low ten bits remain.
DWORD parseAnalog(const sDISPFORMAT& display, std::string_view text) {
    const int base = (display.flags & kDispBaseMask) >> kDispBaseShift;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    if (base == 3) {
        for (const char c : text) {
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const int digit = upper >= '0' && upper <= '9' ? upper - '0' : upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
            if (digit < 0) break;
            value = (value * 16 + digit) & 0xFFFFFFF;
        }
    } else {
        const int decimals = (display.flags & kDispFixedPoint) ? display.decimals : 0;
        int seen = -1;
        for (const char c : text) {
            if (c == '.' && seen < 0) {
                seen = 0;
                continue;
            }
            if (c < '0' || c > '9') break;
            if (seen >= 0 && seen == decimals) break;
            value = (value * 10 + (c - '0')) % 100000000;
            if (seen >= 0) ++seen;
        }
        for (int missing = seen < 0 ? decimals : decimals - seen; missing > 0; --missing) value = value * 10 % 100000000;
    }
    if (negative) value = -value;
    return static_cast<DWORD>(value) & kAnalogMask;
}

DWORD parseLimit(const sDISPFORMAT& display, WORD form, const char* text, int action) {
    const bool maximum = action == kLimitMaximum;
    if (form == kFloatForm) return wordarea::ParseFloatLimit(text, action);
    if (form == kAnalogForm) {
        if (action == kLimitMaximum || action == kLimitMinimum) return maximum ? kAnalogMask : 0;
        return parseAnalog(display, trimmed(text));
    }
    return 0;
}

std::string analogText(const sDISPFORMAT& display, DWORD value) {
    value &= kAnalogMask;
    const int base = (display.flags & kDispBaseMask) >> kDispBaseShift;
    char out[32];
    if (base == 3) {
        std::snprintf(out, sizeof out, "%X", static_cast<unsigned>(value));
        return out;
    }
    const int decimals = (display.flags & kDispFixedPoint) ? std::min<int>(display.decimals, 9) : 0;
    std::string digits = std::to_string(value);
    if (decimals == 0) return digits;
    if (digits.size() <= static_cast<std::size_t>(decimals)) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, '.');
    return digits;
}

void formatLimit(const sDISPFORMAT& display, WORD form, DWORD value, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    std::string out;
    if (form == kFloatForm) {
        out = wordarea::FloatLimitText(value);
    } else if (form == kAnalogForm) {
        out = analogText(display, value);
    }
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
}

WORD toImage(DWORD value) { return static_cast<WORD>((value & kAnalogMask) << kAnalogShift); }
DWORD fromImage(WORD value) { return (value >> kAnalogShift) & kAnalogMask; }
WORD swapped(WORD value) { return static_cast<WORD>(value << 8 | value >> 8); }

// A 10-bit limit pair travels shifted into the panel's word.
bool maxMin(BYTE* block, sDISPFORMAT& display, int formClass, int code, bool toPanel) {
    if (code != kAnalogForm || formClass != kWordClass) return false;
    WORD pair[2];
    if (toPanel) {
        pair[0] = toImage(display.minimum);
        pair[1] = toImage(display.maximum);
        std::memcpy(block, pair, sizeof pair);
    } else {
        std::memcpy(pair, block, sizeof pair);
        display.minimum = fromImage(pair[0]);
        display.maximum = fromImage(pair[1]);
    }
    return true;
}

// A 10-bit record default: shifted, then its two bytes swapped.
bool recipe(BYTE* image, DWORD& value, const sDISPFORMAT&, const BYTE* pair, int code, bool toPanel) {
    if (code != kAnalogForm || (pair[0] & 0x3F) != kWordClass) return false;
    if (toPanel) {
        const WORD stored = swapped(toImage(value));
        std::memcpy(image, &stored, sizeof stored);
    } else {
        WORD stored;
        std::memcpy(&stored, image, sizeof stored);
        value = fromImage(swapped(stored));
    }
    return true;
}

// Byte 3 of the setup asks for short optimised reads.
void readSpans(const uPLCSETUP& setup) {
    const bool shortReads = setup.bytes[3] != 0;
    for (WORD area = 1; area <= 6; ++area) {
        const bool bits = area == 1 || area == 6;
        wordarea::SetAreaReadSpan(area, shortReads ? (bits ? 7 : 29) : 58);
    }
}

// The per-slave bytes read back from an image clear the short-read choice.
void unpack(const BYTE*, uPLCSETUP& setup) { setup.bytes[3] = 0; }

}  // namespace

void SattConValues(DriverDescription& d) {
    d.hooks.takeSetup = readSpans;
    d.hooks.unpackProtocolParams = unpack;
    d.hooks.parseSpecialLimit = parseLimit;
    d.hooks.formatSpecialLimit = formatLimit;
    d.hooks.specialMaxMin = maxMin;
    d.hooks.specialRecipe = recipe;
}

}  // namespace plc::sattcon
