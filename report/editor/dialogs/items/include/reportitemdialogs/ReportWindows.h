// The two windows the property dialogs tell about their changes: the layout
// view, which lays the report out again, and the report structure window,
// which redraws the current node's label. Each registers its handle when it
// is made; with none registered the notices go nowhere.
#pragma once

#include "reportitemdialogs_export.h"
#include "win32ui/windows.h"

// Lays the displayed page out again and repaints (wParam 0; lParam flags below).
constexpr UINT WM_RELAYOUT_REPORT = 9728;
constexpr LPARAM kRegenerateContents = 1;
constexpr LPARAM kRecomputeScrollSize = 2;
// Selects the next tree node and the current one again, so its label is redrawn.
constexpr UINT WM_REDRAW_TREE_NODE = 9234;

REPORTITEMDIALOGS_EXPORT void SetLayoutViewWindow(HWND window);
REPORTITEMDIALOGS_EXPORT HWND GetLayoutViewWindow();
REPORTITEMDIALOGS_EXPORT void SetStructureWindow(HWND window);
REPORTITEMDIALOGS_EXPORT HWND GetStructureWindow();

// SendMessage to the window when one is registered.
REPORTITEMDIALOGS_EXPORT void RelayoutReport(LPARAM flags);
void RedrawTreeNode();
