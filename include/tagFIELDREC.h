// A data field as the controller plug-ins and the macro commands see it: the
// first 111 bytes of the project's field record, with the controller address
// record at byte 63.
#pragma once

#include <cstddef>

#include "sDISPFORMAT.h"
#include "sFOLDER.h"
#include "uPLCADR.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct tagFIELDREC {
    BYTE row;                 // 0
    BYTE column;              // 1
    BYTE width;               // 2: characters
    BYTE height;              // 3: lines
    WORD fieldClass;          // 4: 2 ordinary field, 3 attribute field
    sDISPFORMAT display;      // 6
    WORD messageCount;        // 30
    HGLOBAL messageList;      // 32: 16-byte entries
    WORD messageFolderKind;   // 36: 3 graphics, 4 touch graphics
    WORD messageFolderSpare;  // 38: cleared in defaults
    sFOLDER recipeFolder;     // 40: the value of each recipe set; touch-graphic fields keep their picture list here
    WORD recipeFolderSpare;   // 48: travels with the folder when it is duplicated
    BYTE carried[12];         // 50: not read by the editor, kept by every copy
    BYTE attribute;           // 62: bit 0 blink, 1 highlight, 2 reverse, 7 dynamic
    uPLCADR address;          // 63: protocol code at 85, link flags at 88, node key at 89, tag index at 91
    BYTE usage;               // 95: 2 recipe item
    BYTE indexFlags;          // 96: bit 0 index, bit 1 indexed reference
    WORD extraCount;          // 97: extra 111-byte records (references or index entries)
    VADDR extraRecords;       // 99: heap block of extraCount records, 0 when none
    BYTE recipeMark;          // 103: 1 while marked in the recipe grid
    VADDR variableName;       // 104: panel variable name (host allocator)
    WORD variableIndex;       // 108
    BYTE hostByte;            // 110
};
#pragma pack(pop)

static_assert(sizeof(tagFIELDREC) == 111);
static_assert(offsetof(tagFIELDREC, display) == 6);
static_assert(offsetof(tagFIELDREC, messageCount) == 30);
static_assert(offsetof(tagFIELDREC, messageFolderKind) == 36);
static_assert(offsetof(tagFIELDREC, recipeFolder) == 40);
static_assert(offsetof(tagFIELDREC, carried) == 50);
static_assert(offsetof(tagFIELDREC, attribute) == 62);
static_assert(offsetof(tagFIELDREC, address) == 63);
static_assert(offsetof(tagFIELDREC, usage) == 95);
static_assert(offsetof(tagFIELDREC, extraCount) == 97);
static_assert(offsetof(tagFIELDREC, extraRecords) == 99);
static_assert(offsetof(tagFIELDREC, recipeMark) == 103);
static_assert(offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, protocolCode) == 85);
static_assert(offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, nodeKey) == 89);
static_assert(offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, tagListIndex) == 93);
static_assert(offsetof(tagFIELDREC, variableName) == 104);
static_assert(offsetof(tagFIELDREC, hostByte) == 110);
