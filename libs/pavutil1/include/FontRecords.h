// Font records: the 50-byte form the packed project image keeps, and the
// 60-byte 32-bit logical font of the graphics interface.
#pragma once

#include <cstddef>

#include "p32pavutil1_export.h"
#include "win32/types.h"

#define PAVUTIL1_FACE_SIZE 32

#pragma pack(push, 1)
struct sLOGFONT16 {
    SHORT height;
    SHORT width;
    SHORT escapement;
    SHORT orientation;
    SHORT weight;
    BYTE italic;
    BYTE underline;
    BYTE strikeOut;
    BYTE charSet;
    BYTE outPrecision;
    BYTE clipPrecision;
    BYTE quality;
    BYTE pitchAndFamily;
    CHAR faceName[PAVUTIL1_FACE_SIZE];
};

// Byte for byte the layout of the graphics interface's ANSI logical font.
struct sLOGFONT32 {
    LONG height;
    LONG width;
    LONG escapement;
    LONG orientation;
    LONG weight;
    BYTE italic;
    BYTE underline;
    BYTE strikeOut;
    BYTE charSet;
    BYTE outPrecision;
    BYTE clipPrecision;
    BYTE quality;
    BYTE pitchAndFamily;
    CHAR faceName[PAVUTIL1_FACE_SIZE];
};
#pragma pack(pop)

static_assert(sizeof(sLOGFONT16) == 50);
static_assert(offsetof(sLOGFONT16, italic) == 10);
static_assert(offsetof(sLOGFONT16, faceName) == 18);
static_assert(sizeof(sLOGFONT32) == 60);
static_assert(offsetof(sLOGFONT32, faceName) == 28);

extern "C" {
// Both return a static record that the next call overwrites. The 32-to-16
// conversion keeps the low 16 bits of each number; 16-to-32 widens with sign.
P32PAVUTIL1_EXPORT sLOGFONT16* LogFont32to16(const sLOGFONT32* font);
P32PAVUTIL1_EXPORT sLOGFONT32* LogFont16to32(const sLOGFONT16* font);
}
