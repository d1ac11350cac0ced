#include "pageview/views/PageView.h"

#include <algorithm>

#include "controls/SpecialCharacterPicker.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/views/PageViewFrameLink.h"
#include "pageview/views/PageViewGeometry.h"
#include "kernel/objects/PanelWindow.h"

namespace {

// Commands of the project and its pages that the view reacts to by their
// type numbers alone.
constexpr UINT kChangeFontHint = 1;
constexpr UINT kInsertPageHint = 32;
constexpr UINT kDeletePageHint = 33;
constexpr UINT kSelectPageHint = 36;
constexpr UINT kDisplaySetupHint = 114;
constexpr UINT kZoomChangeHint = 345;
// The language commands.
constexpr UINT kInitLanguageHint = 8;
constexpr UINT kChangeLanguageHint = 9;
constexpr UINT kInsertLanguageHint = 10;
constexpr UINT kDeleteLanguageHint = 11;
constexpr UINT kMoveLanguageHint = 13;
constexpr UINT kLanguageSetupHint = 329;

}  // namespace

IMPLEMENT_DYNCREATE(CPageView, CPageViewBase)

namespace {

// Every page view alive, the newest last, and the one the special-characters
// picker types into.
std::vector<CPageView*>& LiveViews() {
    static std::vector<CPageView*> views;
    return views;
}
CPageView* g_pCharInsertView = nullptr;

}  // namespace

CPageView::CPageView() { LiveViews().push_back(this); }

// The picker never types into a view that is gone: its target goes back to
// the newest page view left, or to none.
CPageView::~CPageView() {
    followDocument(nullptr);
    std::erase(LiveViews(), this);
    if (g_pCharInsertView == this) {
        g_pCharInsertView = LiveViews().empty() ? nullptr : LiveViews().back();
        if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->SetTarget(g_pCharInsertView);
    }
}

CPageView* CPageView::GetCharInsertView() { return g_pCharInsertView; }

void CPageView::OnSpecialCharacters() {
    g_pCharInsertView = this;
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->ShowFor(this);
}

void CPageView::InsertCharacters(const std::string& text) {
    CPavOb* editing = GetFirstSelectedOb();
    if (editing && editing->IsEditingInPlace()) {
        editing->PasteTextIntoEdit(text);
        return;
    }
    for (char character : text) OnCharAt(static_cast<unsigned char>(character));
}

void CPageView::followDocument(PageEditHost* host) {
    if (m_pObserved == host) return;
    if (m_pObserved) m_pObserved->RemoveModelObserver(this);
    m_pObserved = host;
    if (m_pObserved) m_pObserved->AddModelObserver(this);
}

void CPageView::OnInitialUpdate() {
    CPageViewBase::OnInitialUpdate();
    followDocument(GetEditHost());
    if (m_hWnd) m_dropTarget.Register(this);
    takeProjectZoom();
    ReloadPage();
    m_bInitialUpdateDone = TRUE;
}

// A project opened or created shows at the zoom the display model took
// with it (an opened one the zoom it was saved with), not at the zoom of
// the project shown before.
void CPageView::takeProjectZoom() { m_mapping.zoom = std::clamp(PanelWindow().zoom, kMinZoom, kMaxZoom); }

// The page may have another size than the one shown before (another panel,
// a special page): the view takes its place in the frame anew.
void CPageView::ReloadPage() {
    PageEditHost* host = GetEditHost();
    ClearBlock();
    SetEditHost(host);
    if (!host) return;
    m_pObjects->UpdateLayerMasks();
    RecalcLayout();
    m_pObjects->LoadPageObjects(host->GetCurrentPageNumber(), true);
    resetColours();
    if (m_hWnd) Invalidate(TRUE);
}

void CPageView::ShowPage(int pageNumber) {
    ClearBlock();
    m_pObjects->DeselectAll();
    RecalcLayout();
    m_pObjects->LoadPageObjects(pageNumber, true);
    if (m_hWnd) Invalidate(TRUE);
}

void CPageView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
    if (!activate) CommitPendingEdit();
    CurrentPageViewFrameLink().SetStatusMode(activate ? 0 : 1);
    CPageViewBase::OnActivateView(activate, activateView, deactiveView);
}

LRESULT CPageView::OnPageSetFocus(WPARAM w, LPARAM l) {
    const LRESULT result = CPageViewBase::OnSetFocusMessage(w, l);
    CurrentPageViewFrameLink().SetStatusMode(0);
    return result;
}

void CPageView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (hint != 0) m_hints.push_back(hint);
    CPageViewBase::OnUpdate(sender, hint, hintObject);
}

void CPageView::OnUpdate(void*, MvcCommand* message) {
    auto* command = dynamic_cast<CPavCmd*>(message);
    if (!command) return;
    const UINT hint = command->GetTypeID();
    switch (hint) {
        case PAVCMD_PROJECT_LOAD:
            takeProjectZoom();
            ReloadPage();
            break;
        case kChangeFontHint: ReloadPage(); break;
        case kDisplaySetupHint:
            // Another model is shown at the zoom the document chose for it.
            SetZoom(PanelWindow().zoom);
            ReloadPage();
            break;
        case PAVCMD_SAVE_CUR_STATE:
            m_pObjects->DeselectAll();
            ClearBlock();
            break;
        case PAVCMD_PROJECT_UPLOAD: m_pObjects->LoadPageObjects(-1, true); break;
        case kInsertPageHint:
        case kDeletePageHint:
        case kSelectPageHint: onPageHint(hint, command); break;
        case kInitLanguageHint:
        case kChangeLanguageHint:
        case kInsertLanguageHint:
        case kDeleteLanguageHint:
        case kMoveLanguageHint:
        case kLanguageSetupHint: onLanguageHint(hint, command); break;
        case PAVCMD_OB_CHANGED:
            if (auto* changed = dynamic_cast<CObChangedMsg*>(command)) OnObjectChanged(changed->GetChunk());
            return;
        case kZoomChangeHint:
            SetZoom(PanelWindow().zoom);
            RecalcLayout();
            break;
        default:
            m_pObjects->OnCommand(hint, command);
            // The trackers follow the objects' new rectangles.
            m_pObjects->GetSelection().RefreshAll();
            // A new object's own start (a text takes typing at once), on the
            // insertion's first run only, not on a redo.
            if (auto* insert = dynamic_cast<CInsertObCmd*>(command);
                insert && insert->GetState() == PAVCMD_EXECUTED && insert->GetRunCount() == 1)
                if (CPavOb* inserted = m_pObjects->FindObjectOfChunk(insert->GetChunk())) inserted->OnInserted(this);
            break;
    }
    if (m_hWnd) Invalidate(TRUE);
}

// Nothing is drawn before the view has its page.
void CPageView::OnDraw(CDC* dc) {
    if (m_bInitialUpdateDone) CPageViewBase::OnDraw(dc);
}
