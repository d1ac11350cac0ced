// The image record of a push button (touch kind 2): the common touch part,
// the push mode, a reserved word, the controller reference the button
// writes, then one entry per state in each of the four per-state arrays.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

#define PUSHTOUCHREC_STATES 2

#pragma pack(push, 1)
struct sPUSHTOUCHREC {
    sTOUCHREC touch;
    WORD mode;                                   // 289: 1 momentary, 2 on, 3 off, 4 maintained
    DWORD reserved;                              // 291: 0 in new records; 16 bits travel in archives
    tagFIELDREC field;                           // 295: the address the button writes
    VADDR stateTexts[PUSHTOUCHREC_STATES];       // 406: multi-language texts, heap
    VADDR pictureNames[PUSHTOUCHREC_STATES];     // 414: heap
    VADDR altPictureNames[PUSHTOUCHREC_STATES];  // 422: heap
    HGLOBAL pictures[PUSHTOUCHREC_STATES];       // 430: packed DIBs
};
#pragma pack(pop)

static_assert(sizeof(tagFIELDREC) == 111);
static_assert(sizeof(sPUSHTOUCHREC) == 438);
static_assert(offsetof(sPUSHTOUCHREC, field) == 295);
static_assert(offsetof(sPUSHTOUCHREC, stateTexts) == 406);
static_assert(offsetof(sPUSHTOUCHREC, pictures) == 430);
