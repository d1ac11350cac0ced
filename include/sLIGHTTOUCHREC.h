// The image record of an indicator light (touch kind 5): the common touch
// part, the state count, a reserved word, the lamp's controller reference,
// then the four per-state arrays and the lamp colour of each state.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

#define LIGHTTOUCHREC_STATES 4

#pragma pack(push, 1)
struct sLIGHTTOUCHREC {
    sTOUCHREC touch;
    LONG stateCount;                             // 289: 2 to 4
    DWORD reserved;                              // 293: 16 bits travel in archives
    tagFIELDREC lamp;                            // 297: the address the light shows
    VADDR stateTexts[LIGHTTOUCHREC_STATES];      // 408: multi-language texts, heap
    VADDR pictureNames[LIGHTTOUCHREC_STATES];    // 424: heap
    VADDR altPictureNames[LIGHTTOUCHREC_STATES]; // 440: heap
    HGLOBAL pictures[LIGHTTOUCHREC_STATES];      // 456: packed DIBs
    WORD colours[LIGHTTOUCHREC_STATES];          // 472: lamp colour per state
};
#pragma pack(pop)

static_assert(sizeof(sLIGHTTOUCHREC) == 480);
static_assert(offsetof(sLIGHTTOUCHREC, lamp) == 297);
static_assert(offsetof(sLIGHTTOUCHREC, stateTexts) == 408);
static_assert(offsetof(sLIGHTTOUCHREC, colours) == 472);
