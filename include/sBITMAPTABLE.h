// The bitmap table of a project: two counts and the addresses of the bitmap
// entries and of their placement entries (31-byte records each).
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sBITMAPTABLE {
    WORD bitmapCount;     // 0
    WORD placementCount;  // 2
    VADDR bitmaps;        // 4
    VADDR placements;     // 8
};
#pragma pack(pop)

static_assert(sizeof(sBITMAPTABLE) == 12);
