// The special display forms in the limit block and in recipe defaults: KZ
// travels in binary, counter values in 10 bits, KG as an IEEE single; timers
// pass unchanged. Shared with the S7 family, whose forms have the same codes.
#include <algorithm>
#include <cstring>

#include "S5Family.h"
#include "S5Values.h"

namespace plc::s5 {
namespace {

constexpr int kWordClass = 2, kDwordClass = 3;
constexpr BYTE kSwapBit = 0x80;

bool isSpecial(int formClass, int code) {
    if (formClass == kWordClass)
        return code == kFormKT || code == kFormKZ || code == kFormTimerValue || code == kFormCounterValue;
    return formClass == kDwordClass && code == kFormKG;
}

// Driver value -> the panel's: KZ from BCD to binary, counter values to 10 bits,
// KG to an IEEE single; timers pass unchanged.
DWORD toPanel(int code, DWORD value) {
    switch (code) {
    case kFormKZ: return DecodeBcd(value & 0xFFFF, 4);
    case kFormCounterValue: return value & 0x3FF;
    case kFormKG: {
        const float single = KGToFloat(value);
        DWORD bits;
        std::memcpy(&bits, &single, sizeof bits);
        return bits;
    }
    default: return value;
    }
}

DWORD fromPanel(int code, DWORD value) {
    switch (code) {
    case kFormKZ: return EncodeBcd(std::min<DWORD>(value & 0xFFFF, 9999), 4);
    case kFormCounterValue: return value & 0x3FF;
    case kFormKG: {
        float single;
        std::memcpy(&single, &value, sizeof single);
        return FloatToKG(single);
    }
    default: return value;
    }
}

void reverse(BYTE* bytes, int count) { std::reverse(bytes, bytes + count); }

}  // namespace

bool ConvertSpecialMaxMin(BYTE* block, sDISPFORMAT& display, int formClass, int code, bool toImage) {
    if (!isSpecial(formClass, code)) return false;
    if (formClass == kWordClass) {
        WORD pair[2];
        if (toImage) {
            pair[0] = static_cast<WORD>(toPanel(code, display.minimum));
            pair[1] = static_cast<WORD>(toPanel(code, display.maximum));
            std::memcpy(block, pair, sizeof pair);
        } else {
            std::memcpy(pair, block, sizeof pair);
            display.minimum = fromPanel(code, pair[0]);
            display.maximum = fromPanel(code, pair[1]);
        }
        return true;
    }
    DWORD pair[2];
    if (toImage) {
        pair[0] = toPanel(code, display.minimum);
        pair[1] = toPanel(code, display.maximum);
        std::memcpy(block, pair, sizeof pair);
    } else {
        std::memcpy(pair, block, sizeof pair);
        display.minimum = fromPanel(code, pair[0]);
        display.maximum = fromPanel(code, pair[1]);
    }
    return true;
}

bool ConvertSpecialRecipe(BYTE* image, DWORD& value, const sDISPFORMAT&, const BYTE* pair, int code, bool toImage) {
    const int formClass = pair[0] & 0x3F;
    if (!isSpecial(formClass, code)) return false;
    const int bytes = formClass == kWordClass ? 2 : 4;
    const bool swapped = (pair[0] & kSwapBit) != 0;
    if (toImage) {
        const DWORD panel = toPanel(code, value);
        std::memcpy(image, &panel, bytes);
        if (swapped) reverse(image, bytes);
    } else {
        BYTE raw[4] = {};
        std::memcpy(raw, image, bytes);
        if (swapped) reverse(raw, bytes);
        DWORD panel = 0;
        std::memcpy(&panel, raw, bytes);
        value = fromPanel(code, panel);
    }
    return true;
}

}  // namespace plc::s5
