/*
 * Gives the MDI child frames their opening state and paints the area around a page view.
 * CPageFrame draws no content itself: its layout step hands over to the view, and its erase step
 * then reads the view's window rectangle to find what is left to fill. The other frame classes add
 * only their run-time class here and take the rest from CChildFrame.
 */
#include "shell/ChildFrames.h"

#include "pageview/PageViewBase.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CPageFrame, CChildFrame)
IMPLEMENT_DYNCREATE(CScrltabsMDIChildWnd, CChildFrame)
IMPLEMENT_DYNCREATE(CAlarmClassChildWnd, CChildFrame)
IMPLEMENT_DYNCREATE(CRecipeChildWnd, CChildFrame)

BEGIN_MESSAGE_MAP(CPageFrame, CChildFrame)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kSurroundGrey = 0x808080;
constexpr int kEdgeDistance = 3;
}  // namespace

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= FWS_ADDTOTITLE;
    return CMDIChildWnd::PreCreateWindow(cs);
}

void CChildFrame::ActivateFrame(int showCommand) {
    // -1 is the framework's default. It becomes maximized only for a frame not yet visible, so
    // activating an open frame again leaves its size alone.
    if (showCommand == -1 && !IsWindowVisible()) showCommand = SW_SHOWMAXIMIZED;
    CMDIChildWnd::ActivateFrame(showCommand);
}

// The page view places itself: centred at the zoomed page's size, limited
// to the frame's client area, whenever the frame was made or resized.
void CPageFrame::RecalcLayout(BOOL) {
    if (auto* view = dynamic_cast<CPageViewBase*>(GetActiveView())) view->RecalcLayout();
}

BOOL CPageFrame::OnEraseBkgnd(HDC dc) {
    CView* view = GetActiveView();
    if (view == nullptr || view->m_hWnd == nullptr) return TRUE;
    CRect client;
    GetClientRect(&client);
    CRect viewRect;
    view->GetWindowRect(&viewRect);
    ScreenToClient(&viewRect);
    const HBRUSH grey = CreateSolidBrush(kSurroundGrey);
    // The bands go around the view and never under it, which avoids flicker. With a client area of
    // 800 x 600 and a view from (100,50) to (700,550), the top band is 800 x 50 and the left one
    // 100 x 500.
    const RECT bands[] = {
        {client.left, client.top, client.right, viewRect.top},
        {client.left, viewRect.bottom, client.right, client.bottom},
        {client.left, viewRect.top, viewRect.left, viewRect.bottom},
        {viewRect.right, viewRect.top, client.right, viewRect.bottom},
    };
    for (const RECT& band : bands)
        if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, grey);
    DeleteObject(reinterpret_cast<HGDIOBJ>(grey));
    if (viewRect.Width() < client.Width() || viewRect.Height() < client.Height()) {
        RECT edge = viewRect;
        InflateRect(&edge, kEdgeDistance, kEdgeDistance);
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    }
    return TRUE;
}
