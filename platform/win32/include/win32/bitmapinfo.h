// The info header that opens a device-independent bitmap: a packed DIB in a
// memory block or on the clipboard, the picture of a BMP file, a DIB section.
// It is a stored layout rather than a window type, so it lives here, below
// both the imaging kit and GDI.
#pragma once

#include "win32/types.h"

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);
