// The family's own panel address conversion (a 4-byte record: data block,
// 16-bit byte offset, area code). Status bits travel as twice their number
// with bit 7; a BIT field keeps its byte offset and its bit.
#include <algorithm>
#include <cstring>

#include "S5Family.h"
#include "S5Values.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::s5;

namespace {

constexpr BYTE kStatusBit = 7;
constexpr std::size_t kPanelAddressLength = 4;

WORD modelOf(const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup);
    return IsValidModel(model) ? model : WORD{1};
}

}  // namespace

DWORD ExpGetGALength() { return kPanelAddressLength; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = modelOf(setup);
    const sPLCADRSHORT& a = address->reference;
    DWORD offset = a.offset;
    BYTE bitOut = 0;
    if (GetAreaElementSize(model, a.area) == 0) {
        offset = DWORD{a.offset} * 2;
        bitOut = kStatusBit;
    } else if (a.format == kBit) {
        offset += a.bit / 8u;
        bitOut = static_cast<BYTE>(a.bit % 8u);
    }
    panel[0] = a.node;
    panel[1] = static_cast<BYTE>(offset);
    panel[2] = static_cast<BYTE>(offset >> 8);
    panel[3] = static_cast<BYTE>(GetAreaProjectCode(model, a.area));
    if (bit) *bit = bitOut;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = modelOf(setup);
    sPLCADRSHORT& a = address->reference;
    const WORD offset = static_cast<WORD>(panel[1] | panel[2] << 8);
    WORD area = 0;
    for (WORD candidate = 1; candidate <= kAreaCount && area == 0; ++candidate)
        if (GetAreaProjectCode(model, candidate) == panel[3]) area = candidate;
    a.node = panel[0];
    if (area == 0) {
        a.area = kDataBlock;
        a.offset = 0;
    } else {
        a.area = area;
        a.offset = GetAreaElementSize(model, area) == 0 ? static_cast<WORD>(offset / 2) : offset;
    }
    const bool bitField = a.format == kBit;
    a.bit = bitField && dataForm && (dataForm[0] & 0x3F) == 0 ? dataForm[1] : 0;
    return 1;
}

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
