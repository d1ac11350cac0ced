// The image record of a panel key (touch kind 0) and of an ASCII key (kind
// 1): the common touch part, the key's own fields, then one entry per state
// in each of the four per-state arrays.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"

#define KEYTOUCHREC_STATES 2

#pragma pack(push, 1)
struct sKEYTOUCHREC {
    sTOUCHREC touch;
    DWORD reserved;                            // 289: 0 in new records; 16 bits travel in archives
    WORD code;                                 // 293: key code or character code; 0 = none
    VADDR stateTexts[KEYTOUCHREC_STATES];      // 295: normalized multi-language texts, heap
    VADDR pictureNames[KEYTOUCHREC_STATES];    // 303: heap
    VADDR altPictureNames[KEYTOUCHREC_STATES]; // 311: heap
    HGLOBAL pictures[KEYTOUCHREC_STATES];      // 319: packed DIBs
};
#pragma pack(pop)

static_assert(sizeof(sKEYTOUCHREC) == 327);
static_assert(offsetof(sKEYTOUCHREC, code) == 293);
static_assert(offsetof(sKEYTOUCHREC, stateTexts) == 295);
static_assert(offsetof(sKEYTOUCHREC, pictureNames) == 303);
static_assert(offsetof(sKEYTOUCHREC, altPictureNames) == 311);
static_assert(offsetof(sKEYTOUCHREC, pictures) == 319);
