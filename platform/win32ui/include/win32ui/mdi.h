// Multiple-document windows: the caption a document window (an MDI child,
// WS_EX_MDICHILD with WS_CAPTION) carries inside its parent, its maximised and
// minimised states, the arrangement of such windows in their parent, and the
// keys Windows gives them (Ctrl+F4 closes, Ctrl+F6 goes to the next).
//
// A child with a caption draws its own caption bar: the system-menu icon, the
// title, and the minimise, maximise (restore) and close boxes its style
// allows. The boxes post WM_SYSCOMMAND to the window, as a person's click does
// on Windows; a press anywhere in it posts WM_CHILDACTIVATE; WM_NCACTIVATE
// draws the caption active or inactive. Maximised, the child fills its
// parent's client area without a caption. Minimised, only the caption shows,
// along the bottom of the parent.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

#define WS_EX_MDICHILD 0x00000040L

#define WM_CHILDACTIVATE 0x0022
#define WM_NCACTIVATE 0x0086
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_MOUSEMENU 0xF090

extern "C" {
// A window shown maximised (a top-level window, or a child with a caption).
PLATFORM_WIN32UI_EXPORT BOOL IsZoomed(HWND window);
// Arranges the visible, not minimised children of the parent that have a
// caption: overlapping from the top left, the topmost in front and furthest
// down; or side by side (MDITILE_VERTICAL) or one above another
// (MDITILE_HORIZONTAL) in a grid. Maximised ones are restored first. With a
// list, only those windows. Answers how many were arranged.
PLATFORM_WIN32UI_EXPORT WORD CascadeWindows(HWND parent, UINT how, const RECT* area, UINT count, const HWND* windows);
PLATFORM_WIN32UI_EXPORT WORD TileWindows(HWND parent, UINT how, const RECT* area, UINT count, const HWND* windows);
// Lines the parent's minimised children up along its bottom, from the left;
// answers the height of a row.
PLATFORM_WIN32UI_EXPORT UINT ArrangeIconicWindows(HWND parent);
// Ctrl+F4 as SC_CLOSE and Ctrl+F6 (Ctrl+Shift+F6) as SC_NEXTWINDOW
// (SC_PREVWINDOW) to the active child of the client (WM_MDIGETACTIVE); TRUE
// when the key was taken.
PLATFORM_WIN32UI_EXPORT BOOL TranslateMDISysAccel(HWND client, MSG* message);
}
