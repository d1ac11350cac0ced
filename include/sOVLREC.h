// The overlay record of a special screen (44 bytes) and the overlay table
// of the project image (52 bytes) that lists them.
#pragma once

#include <cstddef>

#include "win32/types.h"

#define OVLTABLE_SCREENS 9

#pragma pack(push, 1)
struct sOVLREC {
    WORD typeCode;         // 0: 1 to 10
    DWORD entryRow;        // 2: data entry screen: row of the entry field
    DWORD entryColumn;     // 6: data entry screen: column of the entry field
    DWORD firstRow;        // 10: first row of the customised area
    DWORD lastRow;         // 14: last row of the customised area
    BYTE elements[6];      // 18: row + 1, column + 1 of the 2nd to 4th element
    WORD zero24;           // 24
    VADDR charLayer;       // 26: one language only
    VADDR attributeLayer;  // 30: one language only
    VADDR colourLayer;     // 34: all languages
    WORD zero38;           // 38
    DWORD zero40;          // 40
};

struct sOVLTABLE {
    WORD count;                          // 0: overlay records
    BYTE reserved2[8];                   // 2
    VADDR records[OVLTABLE_SCREENS];     // 10: by type code, 0 where none
    BYTE reserved46[6];                  // 46
};
#pragma pack(pop)
static_assert(sizeof(sOVLREC) == 44);
static_assert(offsetof(sOVLREC, firstRow) == 10);
static_assert(offsetof(sOVLREC, elements) == 18);
static_assert(offsetof(sOVLREC, charLayer) == 26);
static_assert(offsetof(sOVLREC, colourLayer) == 34);
static_assert(sizeof(sOVLTABLE) == 52);
static_assert(offsetof(sOVLTABLE, records) == 10);
