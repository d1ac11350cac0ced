// The records of the project's bitmap table: a bitmap entry per distinct
// picture, a placement entry beside it, and the placement's uses.
#pragma once

#include <cstddef>

#include "win32/types.h"

#define BITMAP_NAME_SIZE 9
#define BMPUSE_PAGE_CODE_PAGE 100
#define BMPUSE_PAGE_CODE_UNPLACED 200
#define BMPUSE_ATTR_DITHER 0x10
#define BMPUSE_ATTR_SHARE 0x81

#pragma pack(push, 1)
struct sBITMAPENTRY {
    CHAR name[BITMAP_NAME_SIZE];  // 0: at most 8 characters, terminated
    HGLOBAL dib;                  // 9: packed DIB
    BYTE carried13[4];            // 13
    WORD width;                   // 17: pixels
    WORD height;                  // 19: pixels
    WORD placements;              // 21: written as 1
    WORD zero23;                  // 23
    BYTE carried25[3];            // 25
    BYTE carried28[2];            // 28
    BYTE carried30;               // 30
};

struct sBMPPLACEMENT {
    CHAR text[BITMAP_NAME_SIZE];  // 0
    HGLOBAL picture;              // 9: the rendered, panel-ready picture (or 0)
    WORD width;                   // 13: pixels
    WORD height;                  // 15: pixels
    WORD cellWidth;               // 17: at least 1
    WORD cellHeight;              // 19: at least 1
    WORD useCount;                // 21
    VADDR uses;                   // 23: sBMPUSE x useCount
    VADDR keyText;                // 27: heap text (or 0)
};

struct sBMPUSE {
    WORD pageCode;    // 0: 100 page (index at 4), 1-99 special screen, 200 not placed
    WORD attribute;   // 2
    WORD pageIndex;   // 4
    DWORD column;     // 6: cells
    DWORD row;        // 10: cells
};
#pragma pack(pop)
static_assert(sizeof(sBITMAPENTRY) == 31);
static_assert(offsetof(sBITMAPENTRY, width) == 17);
static_assert(offsetof(sBITMAPENTRY, carried30) == 30);
static_assert(sizeof(sBMPPLACEMENT) == 31);
static_assert(offsetof(sBMPPLACEMENT, uses) == 23);
static_assert(sizeof(sBMPUSE) == 14);
