// The framework's prefix table made from a family's own area rows.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "plcframework/DriverDescription.h"

namespace plc {

// The general prefix of every area, from a family's area rows (index 0
// unused) that are the prefix texts or name them in `prefix`.
template <std::size_t AreaCount, class Rows>
constexpr std::array<AreaPrefix, AreaCount> GeneralPrefixes(const Rows& rows) {
    std::array<AreaPrefix, AreaCount> prefixes{};
    for (WORD area = 1; area <= AreaCount; ++area) {
        if constexpr (std::is_convertible_v<decltype(rows[area]), const char*>)
            prefixes[area - 1] = {rows[area], area, 0, 0};
        else
            prefixes[area - 1] = {rows[area].prefix, area, 0, 0};
    }
    return prefixes;
}

}  // namespace plc
