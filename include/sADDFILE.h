// The head of an additional symbol table that a soft-controller family keeps
// with the project; the entry table (13-byte entries) and the name pool
// follow it. Only the families that read such tables look inside.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sADDFILE {
    DWORD magic;            // 0: 0x00EFCDAB
    BYTE unread4;           // 4
    DWORD entryTableSize;   // 5: bytes, 13 per entry
    DWORD namePoolSize;     // 9
    BYTE unread13[115];     // 13
};

struct sADDFILEENTRY {
    DWORD nameOffset;       // 0: into the name pool, 0 = no name
    BYTE flags;             // 4: bit 0 in use, bits 4-7 type code
    BYTE segment;           // 5
    WORD segmentOffset;     // 6
    BYTE unread8[5];        // 8
};
#pragma pack(pop)

static_assert(sizeof(sADDFILE) == 128);
static_assert(sizeof(sADDFILEENTRY) == 13);

inline constexpr DWORD kAddFileMagic = 0x00EFCDAB;
