// The image record of a generic command button (touch kind 6, 480 bytes):
// the common touch part, the button's action and key code, the lamp flag
// and the lamp's controller reference, then one entry per state (button off
// or on x light off or on) in each of the four per-state arrays. Also the
// key entry of projects of the previous generation that such buttons are
// made from.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

#define OLDTOUCHREC_STATES 4

// Actions (offset 297).
#define OLDTOUCH_ACTION_ASCII 1
#define OLDTOUCH_ACTION_FUNCTION 2
#define OLDTOUCH_ACTION_MACRO 3

#pragma pack(push, 1)
struct sOLDTOUCHREC {
    sTOUCHREC touch;
    LONG long289;                              // 289: archived as 16 bits
    LONG long293;                              // 293: archived as 16 bits
    WORD action;                               // 297
    WORD keyCode;                              // 299: without bit 0x200
    LONG light;                                // 301: not 0 with a lamp; archived as 16 bits
    tagFIELDREC lamp;                          // 305
    VADDR stateTexts[OLDTOUCHREC_STATES];      // 416: multi-language texts, heap
    VADDR pictureNames[OLDTOUCHREC_STATES];    // 432: heap
    VADDR altPictureNames[OLDTOUCHREC_STATES]; // 448: heap
    HGLOBAL pictures[OLDTOUCHREC_STATES];      // 464: packed DIBs
};

// The archive block of a generic command button (121 bytes).
struct sOLDTOUCHARCHIVE {
    WORD word289;                              // 0
    WORD word293;                              // 2
    WORD action;                               // 4
    WORD keyCode;                              // 6
    WORD light;                                // 8
    BYTE lamp[108];                            // 10: the lamp reference's first 108 bytes
    WORD lampWord108;                          // 118
    BYTE lampByte110;                          // 120
};

// A key of a page of the previous generation (28 bytes).
struct sOLDKEYENTRY {
    BYTE bytes0[8];                            // 0
    BYTE keyCode;                              // 8
    BYTE kind;                                 // 9: low 4 bits 0 function key, 1 ASCII, 2 key macro
    BYTE attributes;                           // 10: bit 0 reverse, 1 attribute bit 2, 2 blink on touch
    BYTE byte11;                               // 11
    WORD firstRow;                             // 12: from 1
    WORD lastRow;                              // 14
    WORD firstColumn;                          // 16: from 1
    WORD lastColumn;                           // 18
    WORD secondBitmapText;                     // 20: project text number; 0xFFFF without bitmaps
    WORD firstBitmapText;                      // 22
    BYTE bytes24[4];                           // 24
};

// An entry of a page's old touch-area table (8 bytes).
struct sOLDTOUCHAREA {
    BYTE row;                                  // 0: 0-based
    BYTE column;                               // 1: 0-based
    BYTE bytes2[4];                            // 2
    BYTE kind;                                 // 6: 6 a lamp of a key
    BYTE byte7;                                // 7
};
#pragma pack(pop)

static_assert(sizeof(sOLDTOUCHREC) == 480);
static_assert(offsetof(sOLDTOUCHREC, action) == 297);
static_assert(offsetof(sOLDTOUCHREC, light) == 301);
static_assert(offsetof(sOLDTOUCHREC, lamp) == 305);
static_assert(offsetof(sOLDTOUCHREC, stateTexts) == 416);
static_assert(offsetof(sOLDTOUCHREC, pictures) == 464);
static_assert(sizeof(sOLDTOUCHARCHIVE) == 121);
static_assert(sizeof(sOLDKEYENTRY) == 28);
static_assert(offsetof(sOLDKEYENTRY, firstRow) == 12);
static_assert(offsetof(sOLDKEYENTRY, firstBitmapText) == 22);
static_assert(sizeof(sOLDTOUCHAREA) == 8);
