// The image record of a selector switch (touch kind 4): the common touch
// part, the state count, the position labels, reserved words, one controller
// reference per position, the remaining per-state arrays and the colour of
// each position. All four entries exist whatever the state count.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

#define SWITCHTOUCHREC_STATES 4

#pragma pack(push, 1)
struct sSWITCHTOUCHREC {
    sTOUCHREC touch;
    WORD stateCount;                              // 289: 2 to 4
    VADDR stateTexts[SWITCHTOUCHREC_STATES];      // 291: multi-language labels, heap
    DWORD reserved307;                            // 307: 16 bits travel in archives
    WORD reserved311;                             // 311
    tagFIELDREC fields[SWITCHTOUCHREC_STATES];    // 313: the reference of each position
    VADDR pictureNames[SWITCHTOUCHREC_STATES];    // 757: heap
    VADDR altPictureNames[SWITCHTOUCHREC_STATES]; // 773: heap
    HGLOBAL pictures[SWITCHTOUCHREC_STATES];      // 789: packed DIBs
    WORD colours[SWITCHTOUCHREC_STATES];          // 805: colour index per position
};
#pragma pack(pop)

static_assert(sizeof(sSWITCHTOUCHREC) == 813);
static_assert(offsetof(sSWITCHTOUCHREC, fields) == 313);
static_assert(offsetof(sSWITCHTOUCHREC, pictureNames) == 757);
static_assert(offsetof(sSWITCHTOUCHREC, colours) == 805);
