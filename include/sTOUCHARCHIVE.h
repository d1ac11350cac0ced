// The archive block of a touch record's common part (85 bytes, then two
// reserved int32 written as 0): the clipboard and catalogue form.
#pragma once

#include <cstddef>

#include "win32/types.h"

#define TOUCHARCHIVE_SIZE 85
#define TOUCHARCHIVE_RESERVED 8
#define LOGFONT16_SIZE 50

#pragma pack(push, 1)
struct sTOUCHARCHIVE {
    WORD kind;                     // 0: record byte 0, widened
    BYTE style;                    // 2
    BYTE reserved3;                // 3: 0
    WORD revision;                 // 4
    WORD column;                   // 6: low words of the cell int32s
    WORD row;                      // 8
    WORD width;                    // 10
    WORD height;                   // 12
    WORD word272;                  // 14
    WORD textBackground;           // 16
    BYTE attributes;               // 18
    WORD colourB;                  // 19
    WORD buttonColour2;            // 21
    WORD buttonColour1;            // 23
    WORD colourA;                  // 25
    BYTE font16[LOGFONT16_SIZE];   // 27: 16-bit LOGFONT form
    WORD foreground;               // 77
    WORD background;               // 79
    WORD verticalAlign;            // 81
    WORD horizontalAlign;          // 83
};
#pragma pack(pop)

static_assert(sizeof(sTOUCHARCHIVE) == TOUCHARCHIVE_SIZE);
static_assert(offsetof(sTOUCHARCHIVE, attributes) == 18);
static_assert(offsetof(sTOUCHARCHIVE, colourA) == 25);
static_assert(offsetof(sTOUCHARCHIVE, font16) == 27);
static_assert(offsetof(sTOUCHARCHIVE, horizontalAlign) == 83);
