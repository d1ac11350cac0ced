// Paths and polygon regions as the suite's drawing uses them. Between
// BeginPath and EndPath the lines that MoveToEx and LineTo give are
// collected instead of drawn; StrokePath then draws the collected figure
// once with the selected pen (a geometric pen keeps its end caps) and
// empties the path. A polygon region may serve as a clip, and its box is
// what a pattern operation covers.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/gdi.h"

// Fill modes of a polygon region.
#define ALTERNATE 1
#define WINDING 2

extern "C" {
PLATFORM_WIN32UI_EXPORT BOOL BeginPath(HDC dc);
PLATFORM_WIN32UI_EXPORT BOOL EndPath(HDC dc);
// Drops the path, open or closed.
BOOL AbortPath(HDC dc);
PLATFORM_WIN32UI_EXPORT BOOL StrokePath(HDC dc);

PLATFORM_WIN32UI_EXPORT HRGN CreatePolygonRgn(const POINT* points, int count, int mode);
// The smallest rectangle around the region (right and bottom exclusive);
// the region's complexity, or RGN_ERROR.
PLATFORM_WIN32UI_EXPORT int GetRgnBox(HRGN region, LPRECT box);
}
