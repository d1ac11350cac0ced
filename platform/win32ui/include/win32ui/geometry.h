// Points, sizes and rectangles in pixels, with the Windows layouts (LONG
// fields), and the small rectangle helpers that go with them.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"

// Natural alignment gives the Windows layout already; leaving these unpacked
// lets code bind references to their fields.
struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct POINTS {
    SHORT x;
    SHORT y;
};
static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16 && sizeof(POINTS) == 4);

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

#define MAKEPOINTS(l) (*((POINTS*)&(l)))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

extern "C" {
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT destination, const RECT* source);
PLATFORM_WIN32UI_EXPORT BOOL InflateRect(LPRECT rect, int dx, int dy);
PLATFORM_WIN32UI_EXPORT BOOL OffsetRect(LPRECT rect, int dx, int dy);
PLATFORM_WIN32UI_EXPORT BOOL IsRectEmpty(const RECT* rect);
PLATFORM_WIN32UI_EXPORT BOOL PtInRect(const RECT* rect, POINT point);
PLATFORM_WIN32UI_EXPORT BOOL EqualRect(const RECT* a, const RECT* b);
PLATFORM_WIN32UI_EXPORT BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b);
// number × numerator ÷ denominator, rounded, with a 64-bit intermediate; -1
// when the denominator is 0 or the result does not fit.
PLATFORM_WIN32UI_EXPORT int MulDiv(int number, int numerator, int denominator);
}
