// What every control bar does towards the frame that docks it.
#include "afxui/CToolBar.h"
#include "afxui/SECMDIFrameWnd.h"

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return CalcDynamicLayout(0, 0); }

BOOL CControlBar::OnExtendContextMenu(CMenu*) { return TRUE; }

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONUP) {
        if (auto* frame = dynamic_cast<SECDockHost*>(m_pDockSite)) {
            CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            ClientToScreen(&point);
            frame->ShowBarContextMenu(this, point);
            return 0;
        }
    }
    // A right click on a control inside the bar (the project tree, a list)
    // that the control leaves alone comes up as WM_CONTEXTMENU: the bar's
    // menu, with what the bar adds for the point, is the one it opens. From
    // the keyboard the menu opens at the bar's corner.
    if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) != m_hWnd) {
        if (auto* frame = dynamic_cast<SECDockHost*>(m_pDockSite)) {
            CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            if (lParam == static_cast<LPARAM>(-1)) {
                point = CPoint(0, 0);
                ClientToScreen(&point);
            }
            frame->ShowBarContextMenu(this, point);
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
