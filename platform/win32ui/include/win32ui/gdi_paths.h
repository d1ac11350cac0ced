// Paths and polygon regions as the suite's drawing uses them. Between
// BeginPath and EndPath the lines that MoveToEx and LineTo give are
// collected instead of drawn; StrokePath then draws the collected figure
// once with the selected pen (a geometric pen keeps its end caps) and
// empties the path. A polygon region may serve as a clip, and its box is
// what a pattern operation covers.
#pragma once

#include "win32/types.h"
#include "win32ui/gdi.h"

// Fill modes of a polygon region.
#define ALTERNATE 1
#define WINDING 2

extern "C" {
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
// Drops the path, open or closed.
BOOL AbortPath(HDC dc);
BOOL StrokePath(HDC dc);

HRGN CreatePolygonRgn(const POINT* points, int count, int mode);
// The smallest rectangle around the region (right and bottom exclusive);
// the region's complexity, or RGN_ERROR.
int GetRgnBox(HRGN region, LPRECT box);
}
