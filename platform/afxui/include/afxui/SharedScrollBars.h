// Scroll bars that a frame shares among its views: a frame with tabs keeps one
// horizontal and one vertical scroll-bar control (the ids below) and the view
// shown scrolls through them instead of through bars of its own. A window made
// with its own scroll-bar style never shares.
#pragma once

#include "win32ui/windows.h"
#include "platform_afxui_export.h"

// The frame's first shared horizontal and vertical scroll bars.
#define AFX_IDW_HSCROLL_FIRST 0xEA00
#define AFX_IDW_VSCROLL_FIRST 0xEB00

// The shared control the window scrolls with for the bar (SB_HORZ, SB_VERT),
// looked for on its parent and its parent's parent; null when it uses its own.
HWND AfxSharedScrollBar(HWND window, int bar);
// SetScrollInfo and GetScrollInfo on the shared control, else on the window's bar.
PLATFORM_AFXUI_EXPORT int AfxSetScrollInfo(HWND window, int bar, const SCROLLINFO& info);
PLATFORM_AFXUI_EXPORT BOOL AfxGetScrollInfo(HWND window, int bar, SCROLLINFO& info);
int AfxGetScrollPos(HWND window, int bar);
// Whether the bar the window scrolls with is there: its own bar shown, or a
// shared control that can scroll.
bool AfxScrollBarShown(HWND window, int bar);
// Whether a WM_HSCROLL/WM_VSCROLL with this lParam is about the window's own
// scrolling: lParam 0 (its own bar) or its shared control.
PLATFORM_AFXUI_EXPORT bool AfxIsOwnScrollMessage(HWND window, int bar, LPARAM lParam);
