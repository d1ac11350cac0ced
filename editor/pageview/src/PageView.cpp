/*
 * Keeps the page view in step with the document it shows. OnInitialUpdate registers the view as
 * the host's model observer, loads the page and then allows drawing. Later commands reach the
 * OnUpdate overload that takes a command, where the type number decides between a full reload,
 * showing another page, a new zoom or passing the command to the page objects.
 */
#include "pageview/PageView.h"

#include "pageview/NotificationCmds.h"
#include "pageview/PanelWindow.h"

namespace {

// Commands of the project and its pages that the view reacts to by their
// type numbers alone.
constexpr UINT kChangeFontHint = 1;
constexpr UINT kInsertPageHint = 32;
constexpr UINT kDeletePageHint = 33;
constexpr UINT kSelectPageHint = 36;
constexpr UINT kDisplaySetupHint = 114;
constexpr UINT kZoomChangeHint = 345;

}  // namespace

IMPLEMENT_DYNCREATE(CPageView, CPageViewBase)

CPageView::~CPageView() { followDocument(nullptr); }

// At most one host is observed at a time. Passing null, as the destructor does, ends the
// observation, so that the host does not notify a destroyed view.
void CPageView::followDocument(PageEditHost* host) {
    if (m_pObserved == host) return;
    if (m_pObserved) m_pObserved->RemoveModelObserver(this);
    m_pObserved = host;
    if (m_pObserved) m_pObserved->AddModelObserver(this);
}

void CPageView::OnInitialUpdate() {
    CPageViewBase::OnInitialUpdate();
    followDocument(GetEditHost());
    ReloadPage();
    // Set last, because OnDraw draws nothing until then and a paint during loading would meet an
    // unfinished page.
    m_bInitialUpdateDone = TRUE;
}

void CPageView::ReloadPage() {
    PageEditHost* host = GetEditHost();
    ClearBlock();
    SetEditHost(host);
    if (!host) return;
    m_pObjects->UpdateLayerMasks();
    m_pObjects->LoadPageObjects(host->GetCurrentPageNumber(), true);
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        RecalcPanelWindow(client.Width(), client.Height());
        Invalidate(TRUE);
    }
}

void CPageView::ShowPage(int pageNumber) {
    ClearBlock();
    // The selection goes before the load, since its trackers point to objects of the page being
    // left.
    m_pObjects->DeselectAll();
    m_pObjects->LoadPageObjects(pageNumber, true);
    if (m_hWnd) Invalidate(TRUE);
}

void CPageView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (hint != 0) m_hints.push_back(hint);
    CPageViewBase::OnUpdate(sender, hint, hintObject);
}

void CPageView::OnUpdate(void*, MvcCommand* message) {
    auto* command = dynamic_cast<CPavCmd*>(message);
    // Messages of other types are ignored, without a repaint.
    if (!command) return;
    const UINT hint = command->GetTypeID();
    switch (hint) {
        case kChangeFontHint:
        case PAVCMD_PROJECT_LOAD:
        case kDisplaySetupHint: ReloadPage(); break;
        case PAVCMD_SAVE_CUR_STATE:
            m_pObjects->DeselectAll();
            ClearBlock();
            break;
        case PAVCMD_PROJECT_UPLOAD: m_pObjects->LoadPageObjects(-1, true); break;
        case kInsertPageHint:
        case kDeletePageHint:
        case kSelectPageHint:
            if (PageEditHost* host = GetEditHost()) ShowPage(host->GetCurrentPageNumber());
            break;
        case kZoomChangeHint: SetZoom(PanelWindow().zoom); break;
        default:
            m_pObjects->OnCommand(hint, command);
            // The trackers follow the objects' new rectangles.
            m_pObjects->GetSelection().ResetAll();
            break;
    }
    if (m_hWnd) Invalidate(TRUE);
}

// Nothing is drawn before the view has its page.
void CPageView::OnDraw(CDC* dc) {
    if (m_bInitialUpdateDone) CPageViewBase::OnDraw(dc);
}
