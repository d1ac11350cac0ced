// The page views' link to the main frame: the tracking mode and the dragged
// rectangle go to the frame's status bar, the sticky tool is the tool bars' flag and the objects'
// tooltips follow the tool bar manager's tooltip option. The frame is looked
// up on every call, so the link outlives any frame.
#include "shell/frame/MainFrame.h"
#include "shell/app/PavimoApp.h"
#include "shell/bars/PavToolBar.h"
#include "shell/bars/PavToolBarMgr.h"
#include "pageview/views/PageViewFrameLink.h"

namespace {

CMainFrame* mainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

class CMainFramePageViewLink : public PageViewFrameLink {
public:
    void SetTrackingMode(int mode) override {
        if (CMainFrame* frame = mainFrame()) frame->GetStatusBar()->m_nTrackingMode = mode;
    }
    // The panes are asked again at once, as an idle update would, so they
    // follow the drag.
    void SetTrackingRect(const RECT& screen) override {
        CMainFrame* frame = mainFrame();
        CPavimoStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
        if (!bar) return;
        bar->m_rectTracking = CRect(screen);
        if (bar->GetSafeHwnd()) bar->UpdatePanes(frame);
    }
    bool IsToolSticky() const override { return g_bStickyTool != FALSE; }
    void ClearStickyTool() override { g_bStickyTool = FALSE; }
    bool ObjectToolTipsEnabled() const override {
        CMainFrame* frame = mainFrame();
        CPavToolBarMgr* bars = frame ? frame->GetToolBarMgr() : nullptr;
        return bars == nullptr || bars->m_bToolTips != FALSE;
    }
    void SetStatusMode(int mode) override {
        if (CMainFrame* frame = mainFrame()) frame->SetStatusMode(mode);
    }
    bool IsInsertMode() const override {
        auto* app = dynamic_cast<CPavimoApp*>(AfxGetApp());
        return app == nullptr || app->GetInsertMode() != 0;
    }
};

}  // namespace

void InstallMainFramePageViewLink() {
    static CMainFramePageViewLink link;
    SetPageViewFrameLink(&link);
}
