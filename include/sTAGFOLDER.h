// The tag folder descriptor: a count and a movable global block of tag records.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sTAGFOLDER {
    WORD tagCount;        // 0
    BYTE ownerData[4];    // 2
    WORD nameText;        // 6: string-folder index, 0 none
    BYTE moreData[8];     // 8
    HGLOBAL records;      // 16: zero-initialised movable block, 0 none
};
#pragma pack(pop)

static_assert(sizeof(sTAGFOLDER) == 20);
static_assert(offsetof(sTAGFOLDER, records) == 16);
