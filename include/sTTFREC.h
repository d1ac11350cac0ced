// A TrueType font description of the project image (97 bytes) and the image's
// table of them: a 32-bit count and the address of count records.
#pragma once

#include <cstddef>

#include "win32/types.h"

#define TTFREC_LOGFONT_SIZE 60
#define TTFREC_FILE_NAME_SIZE 32
#define TTFREC_KIND 1

#pragma pack(push, 1)
struct sTTFREC {
    BYTE kind;                               // 0: 1
    BYTE logFont[TTFREC_LOGFONT_SIZE];       // 1: LOGFONT, ANSI layout
    BYTE unused61[4];                        // 61: not written
    CHAR fileName[TTFREC_FILE_NAME_SIZE];    // 65: not terminated when full
};

struct sTTFTABLE {
    DWORD count;      // 0
    VADDR records;    // 4: sTTFREC x count
};
#pragma pack(pop)
static_assert(sizeof(sTTFREC) == 97);
static_assert(offsetof(sTTFREC, fileName) == 65);
static_assert(sizeof(sTTFTABLE) == 8);
