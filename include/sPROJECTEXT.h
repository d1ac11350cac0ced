// The extension block of the project image (70 bytes): the layout word, the
// list records of the pages and the special pages, and the addresses of the
// trend-buffer table and the internal-variable block.
#pragma once

#include <cstddef>

#include "win32/types.h"

// Values of the layout word.
#define PROJECTEXT_LAYOUT_OLDEST_TOUCH 0
#define PROJECTEXT_LAYOUT_TOUCH_LISTS 3
#define PROJECTEXT_LAYOUT_OBJECT_LISTS 4

// The low three bits of the root's extension flags: the block exists.
#define PROJECTEXT_PRESENT_MASK 0x07

#define PROJECTEXT_SPECIAL_LISTS 10

#pragma pack(push, 1)
struct sPROJECTEXT {
    BYTE reserved0[6];                       // 0
    WORD layout;                             // 6
    BYTE marker;                             // 8: 4
    BYTE reserved9[5];                       // 9
    WORD totalLists;                         // 14
    VADDR specialLists[PROJECTEXT_SPECIAL_LISTS];  // 16: index = type code - 1
    WORD pageListCount;                      // 56
    VADDR pageLists;                         // 58: sOBLISTREC x pageListCount
    VADDR trendBuffers;                      // 62: the global trend-buffer table
    VADDR variables;                         // 66: the internal-variable block
};
#pragma pack(pop)

static_assert(sizeof(sPROJECTEXT) == 70);
static_assert(offsetof(sPROJECTEXT, specialLists) == 16);
static_assert(offsetof(sPROJECTEXT, pageListCount) == 56);
static_assert(offsetof(sPROJECTEXT, pageLists) == 58);
static_assert(offsetof(sPROJECTEXT, trendBuffers) == 62);
static_assert(offsetof(sPROJECTEXT, variables) == 66);
