// Packed device-independent bitmaps: a 40-byte info header or a 12-byte core
// header, the colour table (or three bit-field masks), then the pixel rows,
// each padded to 4 bytes, bottom row first.
#pragma once

#include <cstddef>

#include "p32pavutil1_export.h"
#include "win32/bitmapinfo.h"
#include "win32/types.h"

#define DIB_INFO_HEADER_SIZE 40
#define DIB_CORE_HEADER_SIZE 12
#define DIB_RGB 0
#define DIB_BITFIELDS 3

// The info header is the platform's one; the old name stays for the callers.
using sDIBINFOHEADER = BITMAPINFOHEADER;

#pragma pack(push, 1)
struct sDIBCOREHEADER {
    DWORD size;
    WORD width;
    WORD height;
    WORD planes;
    WORD bitCount;
};
#pragma pack(pop)

static_assert(sizeof(sDIBINFOHEADER) == DIB_INFO_HEADER_SIZE);
static_assert(sizeof(sDIBCOREHEADER) == DIB_CORE_HEADER_SIZE);

extern "C" {
// The measuring functions read the header only; a null header gives 0/null.
P32PAVUTIL1_EXPORT DWORD DIBNumColors(LPCVOID header);
// Bytes between the header and the pixels.
P32PAVUTIL1_EXPORT DWORD PaletteSize(LPCVOID header);
// Bytes per colour-table entry: 4 (info header) or 3 (core header); 0 above
// 256 colours.
P32PAVUTIL1_EXPORT DWORD GetPaletteItemSize(LPCVOID header);
P32PAVUTIL1_EXPORT DWORD DIBWidth(LPCVOID header);
P32PAVUTIL1_EXPORT DWORD DIBHeight(LPCVOID header);
P32PAVUTIL1_EXPORT LPBYTE FindDIBPalette(LPVOID header);
P32PAVUTIL1_EXPORT LPBYTE FindDIBBits(LPVOID header);
// A new packed DIB, every byte after the header 0xFF (white pixels, colour
// table for the caller to set; 5-6-5 masks for 16 bits). 0 on failure.
P32PAVUTIL1_EXPORT HGLOBAL CreateDIB(DWORD width, DWORD height, WORD bitCount);
// A new packed DIB with the source's pixels at 16 bits (compression 0: 5-5-5,
// 3: 5-6-5 masks) or 24 bits. 0 for a damaged source or another depth.
P32PAVUTIL1_EXPORT HGLOBAL TransformTrueColorTo16Bpp(HGLOBAL source, WORD bitCount, DWORD compression);
}
