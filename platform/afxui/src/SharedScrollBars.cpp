/*
 * Lets scroll code work the same way whether a window has its own scroll bars or uses scroll bar
 * controls held by a window above it. AfxSharedScrollBar makes that choice for the other
 * functions, and null from it means the window's own bar.
 */
#include "afxui/SharedScrollBars.h"

HWND AfxSharedScrollBar(HWND window, int bar) {
    if (window == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    // A window with the scroll style has its own bar, so no control is looked for.
    if (::GetWindowLong(window, GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) return nullptr;
    const int id = bar == SB_HORZ ? AFX_IDW_HSCROLL_FIRST : AFX_IDW_VSCROLL_FIRST;
    // A grid window sits inside its view, which sits in the frame.
    HWND holder = ::GetParent(window);
    // Looks in the parent, then the grandparent; the nearest control wins.
    for (int level = 0; level < 2 && holder != nullptr; ++level, holder = ::GetParent(holder))
        if (HWND control = ::GetDlgItem(holder, id)) return control;
    return nullptr;
}

int AfxSetScrollInfo(HWND window, int bar, const SCROLLINFO& info) {
    if (HWND control = AfxSharedScrollBar(window, bar)) return ::SetScrollInfo(control, SB_CTL, &info, TRUE);
    return ::SetScrollInfo(window, bar, &info, TRUE);
}

BOOL AfxGetScrollInfo(HWND window, int bar, SCROLLINFO& info) {
    if (HWND control = AfxSharedScrollBar(window, bar)) return ::GetScrollInfo(control, SB_CTL, &info);
    return ::GetScrollInfo(window, bar, &info);
}

int AfxGetScrollPos(HWND window, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return AfxGetScrollInfo(window, bar, info) ? info.nPos : 0;
}

bool AfxScrollBarShown(HWND window, int bar) {
    if (HWND control = AfxSharedScrollBar(window, bar)) return ::IsWindowEnabled(control) != FALSE;
    return (::GetWindowLong(window, GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

bool AfxIsOwnScrollMessage(HWND window, int bar, LPARAM lParam) {
    // Windows sends 0 here for a window's own bar and the control's handle otherwise.
    if (lParam == 0) return true;
    const HWND control = AfxSharedScrollBar(window, bar);
    return control != nullptr && reinterpret_cast<HWND>(lParam) == control;
}
