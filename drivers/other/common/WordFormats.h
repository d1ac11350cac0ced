// The format table the AEG KS, CCM and easy800 plug-ins share in form: BIT,
// BYTE, WORD and DBLE WORD (binary and BCD), ASCII, and unused rows up to 14.
// The formats a member names take decimals and the scaling field types.
#pragma once

#include <array>
#include <initializer_list>

#include "plcframework/DriverDescription.h"

namespace plc::other {

inline constexpr WORD kWordFormatCount = 14;

constexpr std::array<FormatEntry, kWordFormatCount + 1> WordFormats(std::initializer_list<WORD> fixedPoint) {
    constexpr BYTE kDecimal = 0x04, kScalingTypes = 0x19;
    struct Row {
        BYTE size, formClass;
        bool bcd;
    };
    constexpr Row kRows[kWordFormatCount + 1] = {
        {}, {0, 0, false}, {1, 1, false}, {1, 1, true}, {2, 2, false}, {2, 2, true}, {4, 3, false}, {4, 3, true},
        {0, 4, false}, {}, {}, {}, {}, {}, {},
    };
    std::array<FormatEntry, kWordFormatCount + 1> formats{};
    for (WORD id = 1; id <= kWordFormatCount; ++id) {
        bool fixed = false;
        for (const WORD f : fixedPoint) fixed = fixed || f == id;
        const Row& r = kRows[id];
        formats[id] = FormatRow(r.size, r.formClass, r.bcd, fixed ? kDecimal : 0, fixed ? kScalingTypes : 0);
    }
    return formats;
}

}  // namespace plc::other
