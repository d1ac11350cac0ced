// A panel-network node record: the controller setup of the node's controller
// (bytes 0-33, the driver's layout) with the node header. The same shape is
// a network folder when bit 0 of byte 44 is set: its sub-records lie in the
// movable block at 40.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sSETUPNETINFO {
    BYTE plcSetup[34];      // 0: controller setup bytes (plug-in layout)
    WORD nodeKey;           // 34: bits 0-11 node number; 0x1000/0x2000 double-protocol halves
    WORD model;             // 36
    WORD nodeCount;         // 38
    HGLOBAL nodeList;       // 40
    BYTE flags;             // 44: bit 0 folder, bit 4 internal memory buffer
    BYTE nodeNumber;        // 45
    WORD printoutNode;      // 46
    WORD printoutNodeCopy;  // 48
    WORD projectCode;       // 50
    BYTE projectCodeLow;    // 52
    BYTE timeout;           // 53: units of 100 ms
    BYTE retries;           // 54
    BYTE panelPort;         // 55
    BYTE zero56;            // 56
    BYTE carried57;         // 57
    BYTE ipAddress[4];      // 58
    BYTE internalFlags;     // 62
    BYTE carried63;         // 63
};
#pragma pack(pop)

static_assert(sizeof(sSETUPNETINFO) == 64);
static_assert(offsetof(sSETUPNETINFO, nodeList) == 40);
static_assert(offsetof(sSETUPNETINFO, ipAddress) == 58);
