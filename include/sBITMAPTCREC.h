// Touch record of a bitmap touch object (kind 12, 307 bytes): the
// panel-image form of a placed bitmap beyond the bitmap table's first 511.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"

#pragma pack(push, 1)
struct sBITMAPTCREC {
    sTOUCHREC touch;     // 0
    WORD word289;        // 289: carried
    LONG long291;        // 291
    WORD word295;        // 295
    WORD unused297;      // 297
    VADDR name;          // 299: bitmap name, heap text
    HGLOBAL dib;         // 303: packed DIB
};
#pragma pack(pop)

static_assert(sizeof(sBITMAPTCREC) == 307);
static_assert(offsetof(sBITMAPTCREC, name) == 299);
static_assert(offsetof(sBITMAPTCREC, dib) == 303);
