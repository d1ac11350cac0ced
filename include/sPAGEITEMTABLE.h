// The per-page tables that exist only between load and build and between
// commit and write: the char-object table and the object extras table.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sPAGEITEMENTRY {
    WORD pageNumber;      // 0
    WORD itemCount;       // 2
    VADDR items;          // 4: 5-byte char objects or 6-byte extras
};

struct sPAGEITEMTABLE {
    WORD word0;           // 0
    WORD entryCount;      // 2
    VADDR entries;        // 4: sPAGEITEMENTRY x entryCount
};
#pragma pack(pop)

static_assert(sizeof(sPAGEITEMENTRY) == 8);
static_assert(sizeof(sPAGEITEMTABLE) == 8);
