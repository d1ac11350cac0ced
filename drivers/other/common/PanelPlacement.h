// How a member of the serial word-area family finds the area a panel's
// neutral address names, when several areas share one area code: each
// member places the address in an area in its own way, the search over the
// areas and its fall-backs are the family's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "win32/types.h"

namespace plc::serialfamily {

// The first available area of `code` whose placed offset lies in its range;
// else the last one placed, its offset wrapped into its range as a spin does
// (an address read back always names a location the page can show); else
// `fallback`. `place(area)` answers the address placed in an area (a
// `Placed` with an `std::int64_t offset`), or none where the area cannot
// take it.
template <class Placed, class Place>
Placed PlaceInAreaOfCode(WORD model, WORD code, WORD areaCount, Place place, const Placed& fallback) {
    std::optional<Placed> lastPlaced;
    for (WORD area = 1; area <= areaCount; ++area) {
        if (GetAreaProjectCode(model, area) != code || !IsAreaAvailable(model, area)) continue;
        std::optional<Placed> placed = place(area);
        if (!placed) continue;
        const std::int64_t offset = placed->offset;
        if (offset >= 0 && offset <= 0xFFFF && offset >= GetAreaMinOffset(model, area) &&
            offset <= GetAreaMaxOffset(model, area))
            return *placed;
        const LONG clamped = static_cast<LONG>(std::clamp<std::int64_t>(offset, -1, 0x7FFFFFFF));
        placed->offset = SpinAreaOffset(model, clamped, 0, area, 0, 0, 2);
        lastPlaced = placed;
    }
    return lastPlaced ? *lastPlaced : fallback;
}

}  // namespace plc::serialfamily
