// A family's (format, area) table written as data: which display types and
// numeric bases each format may use in each area, filled by lists of formats
// and areas rather than cell by cell.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "plcframework/DriverDescription.h"

namespace plc {

// Room for `Cells` cells, (F + 1) x (A + 1) of them used, row-major by format.
template <std::size_t Cells>
struct FormatAreaTable {
    std::array<FormatAreaEntry, Cells> table{};
    WORD areaCount;
    FormatAreaEntry& at(WORD f, WORD area) { return table[f * (areaCount + 1) + area]; }
    void types(std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD f : formats)
            for (const WORD a : areas) at(f, a).displayTypes |= bits;
    }
    void bases(std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD f : formats)
            for (const WORD a : areas) at(f, a).numericBases |= bits;
    }
    void withoutBases(std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD f : formats)
            for (const WORD a : areas) at(f, a).numericBases &= static_cast<BYTE>(~bits);
    }
};

}  // namespace plc
