// The image record of an illuminated push button (touch kind 3): the common
// touch part, push mode, reserved word, lamp preview flag, the button's and
// the lamp's controller references, then one entry per state (button off or
// on x light off or on) in each of the four per-state arrays.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

#define ILLUMTOUCHREC_STATES 4

#pragma pack(push, 1)
struct sILLUMTOUCHREC {
    sTOUCHREC touch;
    WORD mode;                                   // 289: push mode of the button
    DWORD reserved;                              // 291: 16 bits travel in archives
    DWORD lampPreview;                           // 295: 1 shows the light on; 16 bits travel
    tagFIELDREC button;                          // 299: the address the button writes
    tagFIELDREC lamp;                            // 410: the address that lights the lamp
    VADDR stateTexts[ILLUMTOUCHREC_STATES];      // 521: normalized multi-language texts, heap
    VADDR pictureNames[ILLUMTOUCHREC_STATES];    // 537: heap
    VADDR altPictureNames[ILLUMTOUCHREC_STATES]; // 553: heap
    HGLOBAL pictures[ILLUMTOUCHREC_STATES];      // 569: packed DIBs
};
#pragma pack(pop)

static_assert(sizeof(sILLUMTOUCHREC) == 585);
static_assert(offsetof(sILLUMTOUCHREC, button) == 299);
static_assert(offsetof(sILLUMTOUCHREC, lamp) == 410);
static_assert(offsetof(sILLUMTOUCHREC, stateTexts) == 521);
static_assert(offsetof(sILLUMTOUCHREC, pictures) == 569);
