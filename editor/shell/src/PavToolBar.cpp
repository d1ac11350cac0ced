#include "shell/PavToolBar.h"

IMPLEMENT_DYNAMIC(CPavToolBar, CToolBar)

BOOL g_bStickyTool = FALSE;

LRESULT CPavToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) g_bStickyTool = TRUE;
    return CToolBar::WindowProc(message, wParam, lParam);
}
