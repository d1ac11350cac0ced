// Full-screen mode of the main frame: the active child fills the screen, the
// frame's bars are hidden and the small "Full Screen" bar floats over it.
#include <algorithm>

#include "shell/frame/MainFrame.h"
#include "shell/document/ShellCommands.h"

namespace {

const CPoint kFullScreenBarAt(20, 20);

WINDOWPLACEMENT placementOf(CWnd* window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    window->GetWindowPlacement(&placement);
    return placement;
}

}  // namespace

void CMainFrame::OnViewFullScreen() {
    if (IsFullScreen()) leaveFullScreen();
    else if (MDIGetActive() != nullptr) enterFullScreen();
}

void CMainFrame::OnUpdateViewFullScreen(CCmdUI* ui) {
    ui->Enable(MDIGetActive() != nullptr);
    ui->SetCheck(IsFullScreen() ? 1 : 0);
}

void CMainFrame::enterFullScreen() {
    m_pFullScreenChild = MDIGetActive();
    m_bStatusBarBeforeFullScreen = (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
    m_bWorkspaceBeforeFullScreen = IsBarVisible(&m_wndWorkspace);
    m_pToolBarMgr->HideToolbarsForFullScreen(0);
    m_wndStatusBar.ShowWindow(SW_HIDE);
    ShowControlBar(&m_wndWorkspace, FALSE);

    if (CToolBar* bar = m_pToolBarMgr->FindToolBar(ID_BAR_FULL_SCREEN)) {
        const BarPlace* where = FindBarPlace(bar);
        m_bFullScreenBarWasDocked = where != nullptr && !where->floating;
        m_dwFullScreenBarSide = where != nullptr ? where->side : CBRS_ALIGN_TOP;
        if (where != nullptr && where->floating && where->floatFrame != nullptr) where->floatFrame->GetWindowRect(&m_rectFullScreenBar);
        else bar->GetWindowRect(&m_rectFullScreenBar);
        bar->ShowWindow(SW_SHOWNA);
        FloatControlBar(bar, kFullScreenBarAt);
        ShowControlBar(bar, TRUE);
    }
    m_childBeforeFullScreen = placementOf(m_pFullScreenChild);
    m_bChildMaximizedBeforeFullScreen = m_pFullScreenChild->IsMaximized();
    m_fullScreen.Enter(this);
    m_pFullScreenChild->MDIMaximize();
    RecalcLayout();
}

void CMainFrame::leaveFullScreen() {
    // The child may have closed while the screen was full.
    CMDIChildWnd* child = m_pFullScreenChild;
    const auto& children = GetChildren();
    if (std::find(children.begin(), children.end(), child) != children.end() && child->m_hWnd != nullptr) {
        if (!m_bChildMaximizedBeforeFullScreen) child->MDIRestore();
        child->SetWindowPlacement(&m_childBeforeFullScreen);
    }
    m_fullScreen.Leave();
    m_pFullScreenChild = nullptr;

    if (CToolBar* bar = m_pToolBarMgr->FindToolBar(ID_BAR_FULL_SCREEN)) {
        if (m_bFullScreenBarWasDocked) DockControlBar(bar, m_dwFullScreenBarSide);
        else FloatControlBar(bar, m_rectFullScreenBar.TopLeft());
    }
    m_pToolBarMgr->HideToolbarsForFullScreen(1);
    if (m_bStatusBarBeforeFullScreen) m_wndStatusBar.ShowWindow(SW_SHOW);
    ShowControlBar(&m_wndWorkspace, m_bWorkspaceBeforeFullScreen);
    RecalcLayout();
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    Default();
    if (IsFullScreen()) m_fullScreen.LimitMinMax(info);
}
