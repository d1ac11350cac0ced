/*
 * Remembers the latest command-update target before the base class runs, and answers a non-client
 * paint by invalidating the whole client area with erase.
 */
#include "mdutil/CToolBarEx.h"

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

void CToolBarEx::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) {
    m_pUpdateTarget = target;
    CToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

void CToolBarEx::OnNcPaint() {
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
