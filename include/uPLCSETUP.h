// The controller setup of one protocol (or of one network node). Byte 0 packs
// the serial settings; the model id and the node header are common to every
// driver family, the other bytes are laid out by each family.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sPLCSETUPCOMMON {
    BYTE serial;          // 0: bits 0-3 baud index, bit 4 8 data bits, bits 5-6 parity, bit 7 2 stop bits
    WORD model;           // 1: 1-based model id
    BYTE family3[31];     // 3: family values
    WORD nodeKey;         // 34: identity inside the parent's node list
    WORD nodeId;          // 36: the controller's station address
    WORD nodeCount;       // 38: records in the node list
    HGLOBAL nodeList;     // 40: movable block of 64-byte records
    BYTE flags;           // 44: bit 0 several controllers, bit 1 node id set
    BYTE family45[19];    // 45: family values
};

union uPLCSETUP {
    BYTE bytes[64];
    sPLCSETUPCOMMON common;
};
#pragma pack(pop)

static_assert(sizeof(sPLCSETUPCOMMON) == 64);
static_assert(sizeof(uPLCSETUP) == 64);
static_assert(offsetof(sPLCSETUPCOMMON, model) == 1);
static_assert(offsetof(sPLCSETUPCOMMON, nodeKey) == 34);
static_assert(offsetof(sPLCSETUPCOMMON, nodeList) == 40);
static_assert(offsetof(sPLCSETUPCOMMON, flags) == 44);

// Bits of sPLCSETUPCOMMON::flags.
inline constexpr BYTE kPlcSetupMultipleControllers = 0x01;
inline constexpr BYTE kPlcSetupNodeIdSet = 0x02;
