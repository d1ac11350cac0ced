// The formats of the PS controllers' plug-ins, where they may be used, and
// the line and reserved data of their models.
#include <initializer_list>

#include "SuconetFamily.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::suconet {
namespace {

constexpr BYTE kDecimal = 0x04;
constexpr BYTE kScalingTypes = 0x19;  // NUMERIC, HORZ.BARGRAPH, VERT.BARGRAPH
constexpr WORD kFloatForm = 4;

FormatEntry format(BYTE size, BYTE formClass, bool bcd = false, BYTE scaling = 0, bool isFloat = false) {
    FormatEntry f = FormatRow(size, formClass, bcd, scaling ? kDecimal : 0, scaling, isFloat ? kFloatForm : 0);
    f.isFloat = isFloat ? 1 : 0;
    return f;
}

}  // namespace

std::array<FormatEntry, kFormatCount + 1> SuconetFormats(BYTE floatScaling) {
    return {{
        {},
        format(0, 0),                             // 1 BIT
        format(1, 1, false, kScalingTypes),       // 2 BYTE(Bin)
        format(1, 1, true, kScalingTypes),        // 3 BYTE(BCD)
        format(2, 2, false, kScalingTypes),       // 4 WORD(Bin)
        format(2, 2, true, kScalingTypes),        // 5 WORD(BCD)
        format(4, 3, false, kScalingTypes),       // 6 DBLE WORD(Bin)
        format(4, 3, true, kScalingTypes),        // 7 DBLE WORD(BCD)
        format(0, 4),                             // 8 ASCII
        format(4, 3, false, floatScaling, true),  // 9 FLOAT
        format(0, 0), format(0, 0), format(0, 0), format(0, 0), format(0, 0),  // 10-14 SPC FORM 2-6
    }};
}

std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)> SuconetFormatAreas(bool everyFormatDecimal) {
    // Display types as bits of the format/area table.
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
    constexpr BYTE kHexadecimal = 0x08;
    FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)> t{{}, kAreaCount};
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6};
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kFloat}, all, kNumeric);
    t.types({kBit, kByte, kWord, kDword}, all, kMessage | kGraphics);
    t.types({kAscii}, all, kAsciiField);
    t.types({kBit, kByte, kWord, kDword, kFloat}, all, kBars);
    t.types({kBit, kByte, kWord}, all, kAttributeFieldBit);
    if (everyFormatDecimal)
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, all, kDecimal);
    else
        t.bases({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kFloat}, all, kDecimal);
    t.bases({kByte, kWord, kDword}, all, kHexadecimal);
    return t.table;
}

ModelEntry SuconetModel(const char* plcString, BYTE stopBits, BYTE baudRate) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = baudRate;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = stopBits;
    // The PLC ID is fixed at 0: the panel is a station of its own on the bus.
    m.minNode = m.maxNode = m.defaultNode = 0;
    m.defaultArea = m.rdaArea = kMarker;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 8, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

}  // namespace plc::suconet
