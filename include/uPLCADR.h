// A controller address as the host keeps it for a field or a reserved data
// area element: a 32-byte record whose first bytes are the driver family's
// address member, followed by the link and node words the host shares with
// the plug-ins.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
// The 10-byte member that most driver families use (with a block number
// after it in some).
struct sPLCADRCOMMON {
    BYTE node;        // 0: controller node byte
    WORD format;      // 1: data format id
    WORD area;        // 3: memory area id
    WORD offset;      // 5: offset in elements of the area
    WORD bit;         // 7: bit number + 1, 0 = the whole element
    BYTE byteIndex;   // 9: byte inside a wider element
    WORD block;       // 10: block number (second address element)
    BYTE family[10];  // 12: further family bytes
};

// The 7-byte member of the serial 3964R family.
struct sPLCADRSHORT {
    BYTE node;        // 0
    WORD offset;      // 1
    BYTE format;      // 3
    BYTE bit;         // 4
    WORD area;        // 5
    BYTE family[15];  // 7
};

// The whole record with the words the host and the plug-ins share.
struct sPLCADRRECORD {
    BYTE member[22];     // 0: the family's address member
    WORD protocolCode;   // 22: 0x1000 first protocol, 0x2000 second; node key of an RDA element
    BYTE elementFlag;    // 24
    BYTE linkFlags;      // 25: bit 7 the address was taken from a tag
    WORD nodeKey;        // 26: node key of the field's controller
    WORD tagIndex;       // 28: the tag's index in the project's tag table, 0 = none
    WORD tagListIndex;   // 30: index in the editor's project tag list
};

union uPLCADR {
    BYTE bytes[32];
    sPLCADRCOMMON common;
    sPLCADRSHORT reference;
    sPLCADRRECORD record;
};
#pragma pack(pop)

static_assert(sizeof(sPLCADRCOMMON) == 22);
static_assert(sizeof(sPLCADRSHORT) == 22);
static_assert(sizeof(sPLCADRRECORD) == 32);
static_assert(sizeof(uPLCADR) == 32);
static_assert(offsetof(sPLCADRCOMMON, byteIndex) == 9);
static_assert(offsetof(sPLCADRSHORT, area) == 5);
static_assert(offsetof(sPLCADRRECORD, linkFlags) == 25);
static_assert(offsetof(sPLCADRRECORD, tagIndex) == 28);

inline constexpr BYTE kPlcAdrFromTag = 0x80;
