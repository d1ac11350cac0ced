// The page view following the document's languages and pages, and the
// objects a property sheet changes while it is open.
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PanelCapabilities.h"
#include "pageview/views/ViewCommandIds.h"
#include "kernel/objects/PanelWindow.h"
#include "win32ui/messages.h"

namespace {

constexpr UINT kInitLanguageHint = 8;
constexpr UINT kChangeLanguageHint = 9;

}  // namespace

void CPageView::RefreshLanguage(int language) {
    DeselectOb(nullptr);
    for (CPavOb* object : m_pObjects->GetObjects()) object->SetLanguage(language);
    if (m_hWnd) Invalidate(TRUE);
}

// A new or changed language is in effect as the edit language once the
// command ran or was undone; the other language edits change the texts
// every object reads.
void CPageView::onLanguageHint(UINT hint, CPavCmd*) {
    if (hint == kInitLanguageHint || hint == kChangeLanguageHint) {
        RefreshLanguage(PanelWindow().editLanguage);
        return;
    }
    for (CPavOb* object : m_pObjects->GetObjects()) {
        InvalidateOb(object);
        object->UpdateFromData();
        InvalidateOb(object);
    }
}

void CPageView::onPageHint(UINT hint, CPavCmd* command) {
    PageEditHost* host = GetEditHost();
    if (!host) return;
    const bool undone = command->GetState() == PAVCMD_UNDONE;
    switch (hint) {
        case PAVCMD_INSERT_PAGE:
            if (auto* insert = dynamic_cast<CInsertPageCmd*>(command)) {
                const int inserted = insert->GetPosition() + 1;
                if (inserted == GetPageShown()) ReloadPage();
                ShowPage(inserted);
                return;
            }
            break;
        case PAVCMD_SELECT_PAGE:
            if (auto* select = dynamic_cast<CSelectPageCmd*>(command)) {
                ShowPage(undone ? select->GetPreviousPage() : select->GetTargetPage());
                return;
            }
            break;
        default: break;
    }
    ShowPage(host->GetCurrentPageNumber());
}

// The trackers follow the object's new rectangle. The object is looked up
// each time: one remembered from an earlier message may have gone with a
// reload of the page.
void CPageView::OnObjectChanged(CObDataChunk* chunk) {
    CPavOb* object = chunk ? m_pObjects->FindObjectOfChunk(chunk) : nullptr;
    if (!object || !IsObSelected(object)) return;
    CMultiObTracker& selection = m_pObjects->GetSelection();
    if (m_hWnd) InvalidateRect(selection.GetInvalidRect());
    object->UpdateFromData();
    selection.RefreshAll();
    if (m_hWnd) InvalidateRect(selection.GetInvalidRect());
}

LRESULT CPageView::OnMirakFont(WPARAM, LPARAM) {
    if (PanelWindow().fontFile[0] == '\0') return 0;
    if (PageEditHost* host = GetEditHost()) host->RebuildPanelFont(CurrentPanelCapabilities().graphicFiles);
    if (m_hWnd) Invalidate(TRUE);
    return 0;
}

UINT MirakFontMessage() {
    static const UINT message = RegisterWindowMessage("WM_MIRAKFONT");
    return message;
}
