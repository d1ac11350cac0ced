// A folder as records embed it: the descriptor and the word that follows it,
// which the duplicate function copies too.
#pragma once

#include "sFOLDER.h"

#pragma pack(push, 1)
struct FolderSlot {
    sFOLDER folder{};
    WORD tail = 0;
};
#pragma pack(pop)
static_assert(sizeof(FolderSlot) == FOLDER_DUPLICATED_BYTES);
