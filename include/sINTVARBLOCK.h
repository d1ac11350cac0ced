// The internal-variable block of the touch folder (12 bytes) and its nodes
// (12 bytes each): every panel variable objects name, with its use count.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sINTVARNODE {
    VADDR name;      // 0: heap text
    LONG useCount;   // 4
    VADDR next;      // 8: 0 at the end
};

struct sINTVARBLOCK {
    LONG listFlag;   // 0: carried, 1 in a new list
    LONG count;      // 4
    VADDR first;     // 8
};
#pragma pack(pop)

static_assert(sizeof(sINTVARNODE) == 12);
static_assert(sizeof(sINTVARBLOCK) == 12);
