// The object-list record of the project image: one per page that has
// objects. Each address in the array names a block that begins with sOBHDR.
#pragma once

#include <cstddef>

#include "win32/types.h"

// List kind of a regular page; other kinds are special-page type codes.
#define OBLIST_KIND_PAGE 100

#pragma pack(push, 1)
struct sOBLISTREC {
    WORD kind;            // 0
    WORD pageIndex;       // 2: page number - 1 for kind 100
    WORD count;           // 4
    VADDR records;        // 6: count addresses of object records
};
#pragma pack(pop)

static_assert(sizeof(sOBLISTREC) == 10);
