// DIB sections, logical palettes and the fills and shapes that paint programs
// use. A DIB section keeps its pixels in the Windows layout (rows bottom-up,
// padded to 32-bit words; 1, 4 and 8 bits index a colour table of at most
// 256 entries; 16 bits are 5-5-5 or, with BI_BITFIELDS, the masks given; 24
// and 32 bits are blue, green, red). The program reads and writes those bits
// through the pointer CreateDIBSection gives, and GDI draws into the same
// picture: drawing into a palette section stores the nearest table entry.
// As on Windows, call GdiFlush after drawing and before touching the bits;
// writes to the bits are seen by drawing that starts after the section is
// selected (again) or after GdiFlush.
//
// The screen is a true-colour device: palettes can be made, selected and
// realised, RASTERCAPS has no RC_PALETTE, and a realised palette maps nothing.
#pragma once

#include "platform_win32ui_export.h"
#include "win32ui/gdi.h"

#define BS_PATTERN 3
#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_PAL_COLORS 1
#define OBJ_PAL 5
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define CLR_NONE 0xFFFFFFFFL
#define MERGEPAINT 0x00BB0226
#define MERGECOPY 0x00C000CA
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1
#define RC_BITBLT 1
#define RC_STRETCHBLT 0x0800

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
static_assert(sizeof(PALETTEENTRY) == 4);
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
static_assert(sizeof(LOGPALETTE) == 8);
using LPLOGPALETTE = LOGPALETTE*;

// What GetObject gives for a DIB section (BITMAP first, as there).
struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

extern "C" {
// A section of the header's size and format with its colour table (RGB
// usage) or masks; *bits receives the pixels, all zero. Null for a header
// that is not 40 bytes or more, a width or height below 1, a bit count other
// than 1, 4, 8, 16, 24 and 32, compression other than BI_RGB (BI_BITFIELDS
// at 16 and 32 bits), or more than 2^31 - 1 bytes of pixels. A negative
// height (top-down rows) is refused too. section and offset must be null, 0.
PLATFORM_WIN32UI_EXPORT HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                                 HANDLE section, DWORD offset);
PLATFORM_WIN32UI_EXPORT UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
PLATFORM_WIN32UI_EXPORT UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
// Rows of the bitmap in the format of the header in info (1 to 32 bits,
// bottom-up), from scan line start (counted from the bottom). With bits null
// only the header (image size) and, at 8 bits or fewer, the colour table are
// filled in: the section's own table, or the standard colours for others.
PLATFORM_WIN32UI_EXPORT int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
                                      UINT usage);
PLATFORM_WIN32UI_EXPORT int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                                      const BITMAPINFO* info, UINT usage);
// The source rectangle of a DIB (RGB colour table or masks) drawn into the
// target rectangle with the raster operation; shrinking follows the DC's
// stretch mode (BLACKONWHITE keeps dark pixels, WHITEONBLACK light ones,
// the others take the nearest pixel). The rows drawn, 0 on failure.
PLATFORM_WIN32UI_EXPORT int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                                          const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// The DIB's rows drawn at their own size: `lines` rows starting with scan
// line `startScan` (counted from the bottom) are in bits; the source
// rectangle is measured as StretchDIBits measures it. The rows drawn, 0 on
// failure.
PLATFORM_WIN32UI_EXPORT int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy,
                                              UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                                              UINT usage);
PLATFORM_WIN32UI_EXPORT BOOL GdiFlush();
PLATFORM_WIN32UI_EXPORT COLORREF SetPixelV(HDC dc, int x, int y, COLORREF color);
PLATFORM_WIN32UI_EXPORT int GetStretchBltMode(HDC dc);

PLATFORM_WIN32UI_EXPORT HPALETTE CreatePalette(const LOGPALETTE* palette);
PLATFORM_WIN32UI_EXPORT HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
PLATFORM_WIN32UI_EXPORT UINT RealizePalette(HDC dc);
PLATFORM_WIN32UI_EXPORT UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
PLATFORM_WIN32UI_EXPORT UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

// Fills the area around (x, y): FLOODFILLSURFACE the connected pixels of the
// colour given, FLOODFILLBORDER those up to a border of that colour, with the
// selected brush. FALSE when the seed point is outside or does not qualify.
PLATFORM_WIN32UI_EXPORT BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);
PLATFORM_WIN32UI_EXPORT BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
// A brush that repeats a copy of the bitmap from the DC's origin; with a
// monochrome bitmap, 0 bits draw in the text colour and 1 bits in the
// background colour of the DC it is used in.
PLATFORM_WIN32UI_EXPORT HBRUSH CreatePatternBrush(HBITMAP bitmap);
}
