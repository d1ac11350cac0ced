// A network-node record: one node of a panel network tree. Children hang off
// a movable global-memory block of further records.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sNETNODEREC {
    BYTE ownerData[34];   // 0: controller setup values of the owner
    WORD nodeId;          // 34: 0 to 255 for the controllers of a network
    BYTE nodeData[2];     // 36
    WORD childCount;      // 38
    HGLOBAL children;     // 40: childCount x 64 bytes
    BYTE flags;           // 44: bit 0 the owner reaches several controllers
    BYTE moreData[19];    // 45
};
#pragma pack(pop)

static_assert(sizeof(sNETNODEREC) == 64);
static_assert(offsetof(sNETNODEREC, children) == 40);
static_assert(offsetof(sNETNODEREC, flags) == 44);
