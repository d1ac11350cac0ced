/*
 * Remembers two window handles so that dialogs can request a relayout or a tree node redraw
 * without knowing the windows; requests are dropped while a handle is null or its window is gone.
 */
#include "reportitemdialogs/ReportWindows.h"

namespace {

HWND layoutView = nullptr;
HWND structureWindow = nullptr;

// SendMessage is synchronous, so the receiver has finished its work when this returns.
void sendIfAlive(HWND window, UINT message, LPARAM lParam) {
    if (window != nullptr && ::IsWindow(window)) ::SendMessage(window, message, 0, lParam);
}

}  // namespace

void SetLayoutViewWindow(HWND window) { layoutView = window; }
HWND GetLayoutViewWindow() { return layoutView; }
void SetStructureWindow(HWND window) { structureWindow = window; }
HWND GetStructureWindow() { return structureWindow; }

void RelayoutReport(LPARAM flags) { sendIfAlive(layoutView, WM_RELAYOUT_REPORT, flags); }
void RedrawTreeNode() { sendIfAlive(structureWindow, WM_REDRAW_TREE_NODE, 0); }
