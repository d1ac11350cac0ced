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
    return CWnd::WindowProc(message, wParam, lParam);
}
