// Packed DIBs drawn through the GDI, and GDI bitmaps read back as DIBs.
#pragma once

#include "pavimodraw_export.h"
#include "win32/types.h"
#include "win32ui/gdi.h"
#include "win32ui/gdi_dib.h"

namespace draw {

// Draws the source rectangle of the DIB (all of it when `source` is null or
// empty) stretched into the destination with the stretch mode. In the
// BLACKONWHITE and WHITEONBLACK modes entries 0 and 1 of its colour table
// first take the darker and the brighter of the panel's two display
// colours (panelColours) or black and white, and are left black and white.
// False when the DIB is damaged.
PAVIMODRAW_EXPORT bool DrawDib(HDC dc, const RECT& destination, HGLOBAL dib, const RECT* source, int stretchMode,
                               bool panelColours);
// Draws the DIB stretched into the rectangle, leaving the destination as it
// is wherever the DIB's pixel is `transparent` (low 24 bits).
PAVIMODRAW_EXPORT bool DrawDibTransparent(HDC dc, HGLOBAL dib, int left, int top, int right, int bottom,
                                          COLORREF transparent);
// A new DIB of the bitmap at the panel's depth (1 bit on monochrome panels).
// With a palette its pixels are indexes of the palette's entries, and the
// first 16 table entries are the 16 panel colours. Null for a null or
// unreadable bitmap. The DC is the screen's when null.
PAVIMODRAW_EXPORT HGLOBAL BitmapToDIB(HDC dc, HBITMAP bitmap, HPALETTE palette);

}  // namespace draw
