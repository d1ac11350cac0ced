// Where the formats of the PS controllers' plug-ins may be used.
#include <initializer_list>

#include "SuconetFamily.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::suconet {

std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)> SuconetFormatAreas(bool everyFormatDecimal) {
    // Display types as bits of the format/area table.
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
    constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;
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

}  // namespace plc::suconet
