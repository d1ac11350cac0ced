// The parameter block of the graphics coder's working exports: sixteen 32-bit
// fields that the caller clears before filling. Pointers and handles are
// 32-bit virtual addresses (win32/memory.h).
#pragma once

#include <cstddef>

#include "win32/types.h"

// Bits of `flags`.
#define GFX_FLAG_PIXEL_FORMAT 0x01    // kind 2 file; required by the table-file writers
#define GFX_FLAG_KEEP_7_AND_8 0x02    // clear: pixel values 7 and 8 are exchanged (kinds 1, 2)
#define GFX_FLAG_CRC 0x08             // store each picture's CRC-16 in its entry
#define GFX_FLAG_ONE_PIXEL_BYTE 0x10  // 8- and 16-colour pictures as mode 3
#define GFX_FLAG_NO_FILE_HEADER 0x20  // table file without its file header

#pragma pack(push, 1)
struct sGFXPARAMS {
    HGLOBAL project;              // 0: the sPROJECT block
    VADDR dataHandle;             // 4: address of an HGLOBAL: data in, file out
    DWORD reserved8;
    VADDR palette16;              // 12: 16 colours of 4 bytes (red, green, blue, unused)
    VADDR palette256;             // 16: 256 colours of 4 bytes
    DWORD compress;               // 20: non-zero: rank-code where it pays
    DWORD reserved24;
    DWORD window;                 // 28: host window of the yield hook
    VADDR caption;                // 32: not read
    DWORD flags;                  // 36: GFX_FLAG_*
    DWORD reserved40[3];
    VADDR identification;         // 52: a u16 and a u8 for the file header, or 0
    VADDR identificationValue;    // 56: a u32 for the file header, or 0
    VADDR palette8;               // 60: 8 colours of 4 bytes (mode 3)
};
#pragma pack(pop)

static_assert(sizeof(sGFXPARAMS) == 64);
static_assert(offsetof(sGFXPARAMS, window) == 28);
static_assert(offsetof(sGFXPARAMS, flags) == 36);
static_assert(offsetof(sGFXPARAMS, palette8) == 60);
