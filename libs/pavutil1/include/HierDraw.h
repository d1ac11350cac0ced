// A tree drawn in an ordinary owner-drawn list box: each line is indented by
// its level, shows an icon cut from a bitmap strip and, optionally, lines that
// connect it to its parent. Opening an item inserts its children below it,
// closing it removes them; the caller does that and keeps the open list here
// in step. The list box, its lines and their item data stay with the caller.
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"

// The caller's drawing record, zeroed before the first initialisation. It
// lives in memory only, for the time of a dialog.
struct sHIERDRAW {
    HDC memoryDc;            // holds the icon strip
    HBITMAP iconBitmap;
    HBITMAP previousBitmap;  // the memory context's bitmap before, put back at the end
    LONG iconHeight;         // strip height / rows
    LONG iconWidth;          // strip width / columns
    LONG textHeight;         // height of the list's font
    LONG lineHeight;         // max(text height, icon height)
    DWORD lines;             // non-zero: draw connecting lines
    LONG openCount;
    DWORD* openItems;        // item values of the open items (C heap)
};

extern "C" {
// Loads the strip (a 4- or 8-bit bitmap resource of rows x columns cells); the
// colour of its first pixel becomes the window colour. 1 = ready, 0 = no
// bitmap. With initialise the open list is emptied and lines set.
P32PAVUTIL1_EXPORT BOOL HierDraw_DrawInit(HINSTANCE instance, int bitmapId, int rows, int columns, BOOL lines,
                                          sHIERDRAW* draw, BOOL initialise);
// Measures the font and gives the list box lines of the line height.
P32PAVUTIL1_EXPORT void HierDraw_DrawSetTextHeight(HWND list, HFONT font, sHIERDRAW* draw);
P32PAVUTIL1_EXPORT void HierDraw_OnMeasureItem(HWND window, MEASUREITEMSTRUCT* measure, sHIERDRAW* draw);
// Draws one line: bit i of connect (i < level) draws a vertical line in column
// i; bit level + 1 continues the line's own connector below it.
P32PAVUTIL1_EXPORT void HierDraw_OnDrawItem(HWND window, const DRAWITEMSTRUCT* item, int level, DWORD connect,
                                            LPCSTR text, int row, int column, sHIERDRAW* draw);
P32PAVUTIL1_EXPORT BOOL HierDraw_IsOpened(const sHIERDRAW* draw, DWORD value);
P32PAVUTIL1_EXPORT void HierDraw_OpenItem(sHIERDRAW* draw, DWORD value);
P32PAVUTIL1_EXPORT void HierDraw_CloseItem(sHIERDRAW* draw, DWORD value);
// Scrolls so that the children of the opened line fit below it, without
// scrolling the line itself off the top.
P32PAVUTIL1_EXPORT void HierDraw_ShowKids(const sHIERDRAW* draw, HWND list, int line, int children);
P32PAVUTIL1_EXPORT void HierDraw_DrawCloseAll(sHIERDRAW* draw);
P32PAVUTIL1_EXPORT void HierDraw_DrawTerm(sHIERDRAW* draw);
}
