// The scroll bars of a window (SB_HORZ, SB_VERT) and the same calls on a
// scroll-bar control (SB_CTL).
//
// A window's bars sit inside its rectangle along the right and the bottom
// edge; the client area is what they leave (GetSystemMetrics(SM_CXVSCROLL)
// narrower, SM_CYHSCROLL lower). A window made with WS_HSCROLL or WS_VSCROLL
// starts with its bar shown and the range 0 to 100. A bar does not move by
// itself: the person's clicks and drags reach the window as WM_HSCROLL and
// WM_VSCROLL (the SB_ code in the low word, the thumb position of
// SB_THUMBTRACK and SB_THUMBPOSITION in the high word, lParam 0), and the
// window sets the new position. A range that the page covers hides the bar,
// or disables it with SIF_DISABLENOSCROLL.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

#define SB_BOTH 3

#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_DOWN 0x0002
#define ESB_DISABLE_LTUP ESB_DISABLE_LEFT
#define ESB_DISABLE_RTDN ESB_DISABLE_RIGHT

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

typedef struct tagSCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

extern "C" {
// Returns the position after the change (held inside the range).
PLATFORM_WIN32UI_EXPORT int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
PLATFORM_WIN32UI_EXPORT BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
// Returns the position before the change.
PLATFORM_WIN32UI_EXPORT int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
PLATFORM_WIN32UI_EXPORT int GetScrollPos(HWND window, int bar);
PLATFORM_WIN32UI_EXPORT BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
PLATFORM_WIN32UI_EXPORT BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
PLATFORM_WIN32UI_EXPORT BOOL ShowScrollBar(HWND window, int bar, BOOL show);
// arrows: ESB_; FALSE when the bar already was in that state.
PLATFORM_WIN32UI_EXPORT BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);
}
