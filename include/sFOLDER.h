// The value folder: a map from a 16-bit index to one value, kept as a sorted
// list of index ranges that share a value, in a movable global block that a
// record of the project image hangs off its embedded descriptor.
#pragma once

#include <cstddef>

#include "win32/types.h"

#define FOLDER_KIND_TEXT 0
#define FOLDER_MAX_ENTRIES 4096

#pragma pack(push, 1)
// The descriptor that a record embeds. Records follow it with a 16-bit word
// that travels with it when the folder is duplicated.
struct sFOLDER {
    WORD count;     // 0: entries in the block
    HGLOBAL block;  // 2: count x sFOLDERREC, 0 when there is none
    WORD kind;      // 6: FOLDER_KIND_TEXT (string-folder indexes) or a number folder
};

// One range of indexes that share a value.
struct sFOLDERREC {
    SHORT first;     // 0
    SHORT last;      // 2: >= first
    WORD text;       // 4: text folders: string-folder index (0 = no text)
    DWORD number;    // 6: number folders: the value
    BYTE zero[6];    // 10
};
#pragma pack(pop)

static_assert(sizeof(sFOLDER) == 8);
static_assert(offsetof(sFOLDER, kind) == 6);
static_assert(sizeof(sFOLDERREC) == 16);
static_assert(offsetof(sFOLDERREC, number) == 6);

// The bytes ExpDuplicateFolder copies: the descriptor and the word after it.
#define FOLDER_DUPLICATED_BYTES 10
