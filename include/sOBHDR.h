// The fixed head of every page object's packed record (172 bytes). Derived
// records continue after it; the full size is the object's record size.
#pragma once

#include <cstddef>

#include "win32/types.h"

// Record flags (byte 3).
#define OBHDR_FLAG_TRUETYPE 0x04

// Reference flags (byte 52).
#define OBHDR_REF_PRESENT 0x01
#define OBHDR_REF_KEPT 0x02
// The fifth colour is black: colour5Value 0 then names a colour, where
// without the bit it means none (what stored records hold).
#define OBHDR_REF_COLOUR5_BLACK 0x04

// colourFlags (byte 33).
#define OBHDR_COLOUR_256 0x10
#define OBHDR_COLOUR_8 0x20

// The format every stored record carries.
#define OBHDR_FORMAT_CURRENT 5

// Link value of a record that is not in an object list.
#define OBHDR_NO_LINK 0xFFFF

#define OBHDR_FIELDREF_SIZE 111

#pragma pack(push, 1)
struct sOBHDR {
    BYTE type;            // 0: object type code
    BYTE subKind;         // 1: shape kind, or the id of a group
    BYTE drawingLevel;    // 2: special pages store it plus 101
    BYTE flags;           // 3
    WORD format;          // 4
    DWORD objectNumber;   // 6
    LONG x;               // 10: panel pixels
    LONG y;               // 14
    LONG width;           // 18
    LONG height;          // 22
    WORD layer;           // 26
    WORD ownerGroup;      // 28: subKind of the owning group, 0 none
    BYTE gridCode;        // 30
    BYTE alignment;       // 31: horizontal text alignment (1 left, 2 centred, 3 right); pixel lines keep their direction flags here
    BYTE drawMode;        // 32
    BYTE colourFlags;     // 33
    BYTE paletteKind;     // 34: 0 16 colours, 1 mono, 2 256, 4 8 colours
    BYTE colour5Index;    // 35
    BYTE colour1;         // 36
    BYTE colour2;         // 37
    BYTE colour3;         // 38
    BYTE colour4;         // 39
    BYTE buttonColour1;   // 40: palette index; a text's colour, a shape's fill, a light's off colour
    BYTE buttonColour2;   // 41: palette index; a light's on colour
    BYTE shapeStyle;      // 42: bit 7 a character-cell shape
    BYTE emptyLanguages;  // 43: bit n set when a text is empty in language n
    DWORD link;           // 44: list index in the image's object lists
    LONG colour5Value;    // 48: RGB, 0 none, -1 no colour
    BYTE refFlags;        // 52
    BYTE fieldRef[OBHDR_FIELDREF_SIZE];  // 53: embedded tagFIELDREC
    VADDR refName;        // 164: heap text of the reference
    DWORD trueTypeIndex;  // 168
};
#pragma pack(pop)

static_assert(sizeof(sOBHDR) == 172);
static_assert(offsetof(sOBHDR, objectNumber) == 6);
static_assert(offsetof(sOBHDR, x) == 10);
static_assert(offsetof(sOBHDR, layer) == 26);
static_assert(offsetof(sOBHDR, gridCode) == 30);
static_assert(offsetof(sOBHDR, alignment) == 31);
static_assert(offsetof(sOBHDR, buttonColour1) == 40);
static_assert(offsetof(sOBHDR, emptyLanguages) == 43);
static_assert(offsetof(sOBHDR, link) == 44);
static_assert(offsetof(sOBHDR, refFlags) == 52);
static_assert(offsetof(sOBHDR, fieldRef) == 53);
static_assert(offsetof(sOBHDR, refName) == 164);
static_assert(offsetof(sOBHDR, trueTypeIndex) == 168);
