// The language table of the project image: one 11-byte record per project
// language, each with a per-page table and a special-screen table of 20-byte
// text entries.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sLANGREC {
    WORD nameText;        // 0: string-folder index of the language's name, 0 none
    BYTE travelling;      // 2: travels with the record
    VADDR pageEntries;    // 3: sLANGTEXTENTRY per page, in page order
    VADDR specialEntries; // 7: sLANGTEXTENTRY per special screen, in type-code order
};

// One page's or special screen's texts in one language. A page keeps its
// last used row in byte 0; a special screen the first and last row of its
// customised area in the two words.
struct sLANGTEXTENTRY {
    WORD firstRow;          // 0 (pages: byte 0 is the last used row)
    WORD lastRow;           // 2
    BYTE texts[8];          // 4
    VADDR charLayer;        // 12: packed character layer
    VADDR attributeLayer;   // 16: packed attribute layer
};
#pragma pack(pop)
static_assert(sizeof(sLANGREC) == 11);
static_assert(offsetof(sLANGREC, pageEntries) == 3);
static_assert(offsetof(sLANGREC, specialEntries) == 7);
static_assert(sizeof(sLANGTEXTENTRY) == 20);
static_assert(offsetof(sLANGTEXTENTRY, charLayer) == 12);
static_assert(offsetof(sLANGTEXTENTRY, attributeLayer) == 16);
