// A tag record of the project's tag folder (sTAGFOLDER): 45 bytes, packed one
// after the other in the folder's record block.
#pragma once

#include <cstddef>

#include "uPLCADR.h"
#include "win32/types.h"

// The record block stays below 64 KB.
#define TAG_FOLDER_MAX_RECORDS 1451

#pragma pack(push, 1)
struct sTAGREC {
    WORD id;           // 0: 1 or more, unique in the folder
    WORD nameText;     // 2: string-folder index of the name
    uPLCADR address;   // 4: the plain address (no tag flag, no tag id)
    WORD parentId;     // 36: 0 = top level
    BYTE flags;        // 38: bit 0 the tag is a folder
    BYTE reserved[6];  // 39: zero
};
#pragma pack(pop)

static_assert(sizeof(sTAGREC) == 45);
static_assert(offsetof(sTAGREC, parentId) == 36);

inline constexpr BYTE kTagIsFolder = 0x01;
