// Where a meter's bar ends and what it says, apart from the drawing.
#pragma once

#include <string>

#include "p32pavutil1windows_export.h"
#include "win32ui/geometry.h"

namespace pavutil1 {

struct MeterLayout {
    RECT area;    // inside the borders
    RECT filled;  // the bar
    RECT rest;    // the area the bar does not cover
    std::string text;
};

// The area inside the borders that the style asks for, split at the bar's end.
// A range of 0 gives nothing to draw (the caller checks it first).
P32PAVUTIL1WINDOWS_EXPORT MeterLayout meterLayout(const RECT& client, DWORD style, LONG range, LONG position);

}  // namespace pavutil1
