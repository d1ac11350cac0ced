// The fourteen data formats of the CoDeSys v2 family, which the family's
// Ethernet plug-in and the panel's internal memory take as well.
#pragma once

#include <array>

#include "plcframework/DriverDescription.h"

namespace plc::codesys2 {

using V2Formats = std::array<FormatEntry, 15>;

inline constexpr BYTE kV2BinaryPoint = 0x01, kV2DecimalPoint = 0x04;
inline constexpr WORD kV2WordInv = 9, kV2TimeInv = 12;

// A format row: numbers with a fixed point take the decimal one and scale in
// NUMERIC fields and the two bar graphs.
constexpr FormatEntry V2Format(BYTE size, BYTE formClass, bool fixedPoint, WORD decimalForm = 0, bool bcd = false,
                               bool swapped = false, bool isFloat = false) {
    constexpr BYTE kScalingTypes = 0x19;
    FormatEntry f = FormatRow(size, formClass, bcd, fixedPoint ? kV2DecimalPoint : 0, fixedPoint ? kScalingTypes : 0,
                              decimalForm);
    f.swapped = swapped;
    f.isFloat = isFloat;
    return f;
}

constexpr V2Formats CodesysV2Formats() {
    V2Formats f = {{
        {},
        V2Format(0, 0, false),                        // 1 BIT
        V2Format(1, 1, true),                         // 2 BYTE(Bin)
        V2Format(1, 1, false, 0, true),               // 3 BYTE(BCD)
        V2Format(2, 2, true),                         // 4 WORD(Bin)
        V2Format(2, 2, true, 0, true),                // 5 WORD(BCD)
        V2Format(4, 3, true),                         // 6 DWORD(Bin)
        V2Format(4, 3, true, 0, true),                // 7 DWORD(BCD)
        V2Format(0, 4, false),                        // 8 ASCII: the field's length
        V2Format(2, 2, true, 0, false, true),         // 9 WORD INV (Bin)
        V2Format(4, 3, true, 0, false, true),         // 10 DWORD INV (Bin)
        V2Format(4, 3, false, 129),                   // 11 TIME
        V2Format(4, 3, false, 130),                   // 12 TIME INV
        V2Format(4, 3, true, 4, false, false, true),  // 13 FLOAT
        V2Format(4, 3, true, 4, false, true, true),   // 14 FLOAT INV
    }};
    // A swapped word also takes a binary fixed point.
    f[kV2WordInv].fixedPointBases |= kV2BinaryPoint;
    return f;
}

}  // namespace plc::codesys2
