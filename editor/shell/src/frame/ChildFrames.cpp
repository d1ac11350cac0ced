#include "shell/frame/ChildFrames.h"

#include <algorithm>
#include <utility>

#include "alarmgrids/AlarmViews.h"
#include "pageview/views/PageViewBase.h"
#include "afxui/SharedScrollBars.h"
#include "win32ui/commctrl.h"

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

// ------------------------------------------------------- alarm list tabs

namespace {
constexpr int kTabHeight = 24;
constexpr int kTabsWidth = 160;  // the tab strip's part of the bottom row; the shared horizontal bar has the rest
constexpr UINT kTabsId = 0xE920;
constexpr UINT kPreviewId = AFX_IDW_PANE_FIRST + 1;
}  // namespace

BOOL CScrltabsMDIChildWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) {
    if (!CChildFrame::OnCreateClient(cs, context)) return FALSE;
    CView* grid = GetActiveView();
    if (grid == nullptr || context == nullptr || context->m_pCurrentDoc == nullptr) return TRUE;
    auto* preview = new CAlarmPreview;
    context->m_pCurrentDoc->AddView(preview);
    CRect client;
    GetClientRect(&client);
    if (!preview->CreateChild(this, this, client, kPreviewId)) {
        delete preview;
        return TRUE;
    }
    preview->ShowWindow(SW_HIDE);
    m_pPreview = preview;
    SetActiveView(grid);
    m_hTabs = ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 0, 0, client.Width(), kTabHeight, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTabsId)), nullptr, nullptr);
    // The scroll bars both tabs' views share (they have none of their own).
    for (const auto& [id, style] : {std::pair{AFX_IDW_HSCROLL_FIRST, SBS_HORZ}, std::pair{AFX_IDW_VSCROLL_FIRST, SBS_VERT}})
        m_hSharedBars[style == SBS_VERT ? 1 : 0] =
            ::CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    char message[] = "Message";
    char previewText[] = "Preview";
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = message;
    ::SendMessage(m_hTabs, TCM_INSERTITEM, kMessageTab, reinterpret_cast<LPARAM>(&item));
    item.pszText = previewText;
    ::SendMessage(m_hTabs, TCM_INSERTITEM, kPreviewTab, reinterpret_cast<LPARAM>(&item));
    return TRUE;
}

void CScrltabsMDIChildWnd::InitialUpdateFrame(BOOL makeVisible) {
    CChildFrame::InitialUpdateFrame(makeVisible);
    if (m_pPreview != nullptr) m_pPreview->OnInitialUpdate();
    RecalcLayout();
}

// The tab strip along the bottom, the shown view above it.
void CScrltabsMDIChildWnd::RecalcLayout(BOOL notify) {
    CChildFrame::RecalcLayout(notify);
    if (m_hTabs == nullptr) return;
    CRect client;
    GetClientRect(&client);
    const int viewHeight = std::max(0, client.Height() - kTabHeight);
    const int across = ::GetSystemMetrics(SM_CXVSCROLL);
    const int down = ::GetSystemMetrics(SM_CYHSCROLL);
    const int tabsWidth = std::min(kTabsWidth, client.Width() / 2);
    const int viewWidth = std::max(0, client.Width() - across);
    ::MoveWindow(m_hTabs, 0, viewHeight, tabsWidth, kTabHeight, TRUE);
    ::MoveWindow(m_hSharedBars[0], tabsWidth, viewHeight, std::max(0, viewWidth - tabsWidth), down, TRUE);
    ::MoveWindow(m_hSharedBars[1], viewWidth, 0, across, viewHeight, TRUE);
    for (CView* view : {GetActiveView(), m_pPreview})
        if (view != nullptr && view->m_hWnd != nullptr) ::MoveWindow(view->m_hWnd, 0, 0, viewWidth, viewHeight, TRUE);
}

void CScrltabsMDIChildWnd::ShowTab(int tab) {
    CView* grid = GetActiveView();
    if (m_pPreview == nullptr || grid == nullptr || (tab != kMessageTab && tab != kPreviewTab)) return;
    m_nShown = tab;
    if (tab == kPreviewTab) m_pPreview->OnUpdate(nullptr, 0, nullptr);
    grid->ShowWindow(tab == kMessageTab ? SW_SHOW : SW_HIDE);
    m_pPreview->ShowWindow(tab == kPreviewTab ? SW_SHOW : SW_HIDE);
    // The shared scroll bars take the shown view's scrolling.
    CView* shown = tab == kMessageTab ? grid : m_pPreview;
    CRect area;
    shown->GetClientRect(&area);
    shown->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(area.Width(), area.Height()));
    if (m_hTabs != nullptr && ::SendMessage(m_hTabs, TCM_GETCURSEL, 0, 0) != tab) ::SendMessage(m_hTabs, TCM_SETCURSEL, tab, 0);
}

LRESULT CScrltabsMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND from = reinterpret_cast<HWND>(lParam);
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && from != nullptr &&
        (from == m_hSharedBars[0] || from == m_hSharedBars[1])) {
        CView* shown = m_nShown == kPreviewTab ? m_pPreview : GetActiveView();
        if (shown != nullptr && shown->m_hWnd != nullptr) shown->SendMessage(message, wParam, lParam);
        return 0;
    }
    if (message == WM_NOTIFY && m_hTabs != nullptr) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header != nullptr && header->hwndFrom == m_hTabs && header->code == TCN_SELCHANGE) {
            ShowTab(static_cast<int>(::SendMessage(m_hTabs, TCM_GETCURSEL, 0, 0)));
            return 0;
        }
    }
    return CChildFrame::WindowProc(message, wParam, lParam);
}

// The preview goes with the frame; the grid is the frame's own view.
void CScrltabsMDIChildWnd::PostNcDestroy() {
    CView* preview = m_pPreview;
    m_pPreview = nullptr;
    delete preview;
    CChildFrame::PostNcDestroy();
}
