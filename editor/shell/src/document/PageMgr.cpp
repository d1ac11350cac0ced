/*
 * Handles the page commands of the editor's menus: inserting, adding, deleting and selecting
 * pages, page options, recipes and special pages. Handlers first ask GetPageHost for the open
 * project's host and do nothing without one; changes then go to the host as command objects
 * through DoCommand. The update handlers enable the same commands from the host's state and from
 * the special-page bit in PanelWindow's edit options. Two page numbers matter throughout: the
 * current page may be a special page, whereas the display page is the ordinary page that
 * OnCurrentPageMode returns to.
 */
#include "shell/document/PageMgr.h"

#include <memory>
#include <vector>

#include "shell/PageResource.h"
#include "model/pages/PageVector.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/dialogs/PagePropDlg.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/frame/ChildFrames.h"
#include "shell/app/ErrorMessage.h"
#include "shell/frame/GoToPageDialog.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/SpecialPageTable.h"
#include "shell/frame/Views.h"
#include "win32/messagebox.h"
#include "win32ui/menus.h"

IMPLEMENT_DYNAMIC(CPageMgr, CPavMgr)

namespace {

constexpr UINT kRecipeConfiguration = 32774;
constexpr UINT kCurrentPageNameStatus = 32805;
// The nine IDs from 32812 to 32820 serve three purposes: menu command, string resource and the
// page number passed to CSelectPageCmd. Changing one changes all three.
constexpr UINT kFirstSpecialPage = 32812;
constexpr UINT kLastSpecialPage = 32820;
constexpr UINT kCurrentPageMode = 32821;
constexpr UINT kInsertPage = 32839;
constexpr UINT kAddPage = 32840;
constexpr UINT kDeletePage = 32841;
constexpr UINT kGoToPage = 32842;
constexpr UINT kPreviousPage = 32843;
constexpr UINT kNextPage = 32844;
constexpr UINT kPageOptions = 32845;
constexpr UINT kGoToPageKey = 32863;
constexpr UINT kSelectZoom = 33167;

constexpr const char* kWarningsSection = "Warnings";
// A stored 1 suppresses the special-page warning; a missing entry reads as 0 and shows it.
constexpr const char* kHideSpecialPageWarning = "HideSpecPageWarn";
constexpr UINT kPagePrefix = 1266;
// Bit 7 of the panel's capability word: the panel shows bitmaps.
constexpr WORD kBitmapSupport = 0x0080;

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// May be null while there is no main window; MessageBox then simply has no owner.
HWND MainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

CString Caption() {
    CPavimoApp* app = PavGetApp();
    return app != nullptr ? app->GetCaption() : CString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageMgr, CPavMgr)
    ON_COMMAND(kInsertPage, OnInsertPage)
    ON_COMMAND(kAddPage, OnAddPage)
    ON_COMMAND(kDeletePage, OnDeletePage)
    ON_COMMAND(kGoToPage, OnGoToPage)
    ON_COMMAND(kGoToPageKey, OnGoToPage)
    ON_COMMAND(kPreviousPage, OnPreviousPage)
    ON_COMMAND(kNextPage, OnNextPage)
    ON_COMMAND(kRecipeConfiguration, OnRecipeConfiguration)
    ON_COMMAND(kPageOptions, OnPageOptions)
    ON_UPDATE_COMMAND_UI(kPageOptions, OnUpdateFreeCommand)
    ON_COMMAND_RANGE(kFirstSpecialPage, kLastSpecialPage, OnSpecialPage)
    ON_COMMAND(kCurrentPageMode, OnCurrentPageMode)
    ON_UPDATE_COMMAND_UI(kInsertPage, OnUpdateFreeCommand)
    ON_UPDATE_COMMAND_UI(kAddPage, OnUpdateFreeCommand)
    ON_UPDATE_COMMAND_UI(kDeletePage, OnUpdateFreeCommand)
    ON_UPDATE_COMMAND_UI(kGoToPage, OnUpdateFreeCommand)
    ON_UPDATE_COMMAND_UI(kPreviousPage, OnUpdatePreviousPage)
    ON_UPDATE_COMMAND_UI(kNextPage, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(kRecipeConfiguration, OnUpdateRecipeConfiguration)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstSpecialPage, kLastSpecialPage, OnUpdateSpecialPage)
    ON_UPDATE_COMMAND_UI(kCurrentPageMode, OnUpdateCurrentPageMode)
    ON_UPDATE_COMMAND_UI(kCurrentPageNameStatus, OnUpdatePageViewActive)
    ON_UPDATE_COMMAND_UI(kSelectZoom, OnUpdatePageViewActive)
END_MESSAGE_MAP()

PageCmdHost* CPageMgr::GetPageHost() const {
    CPavimoApp* app = PavGetApp();
    // The current document is asked for only when both the application and the project manager
    // exist, since commands can be updated during startup or shutdown.
    CPavimoDoc* doc = app != nullptr && g_pProjectMgr != nullptr ? app->GetCurrentDoc() : nullptr;
    if (doc == nullptr || !doc->HasProject()) return nullptr;
    // Casts across from the document to its PageCmdHost side. The result is null if the document
    // has no such side, which callers treat like having no project.
    return dynamic_cast<PageCmdHost*>(static_cast<CDocument*>(doc));
}

bool CPageMgr::isSpecialPageShown() { return (PanelWindow().editOptions & EDIT_SPECIAL_PAGE) != 0; }

// True only with an open project and no special page showing. It gates the commands that make
// sense for ordinary pages alone.
bool CPageMgr::isFree() const { return GetPageHost() != nullptr && !isSpecialPageShown(); }

const std::map<UINT, CString>& CPageMgr::GetPageLookup() {
    const HWND main = MainWindow();
    // The table is built once and then reused. Until the main window has a menu the empty table is
    // returned, and a later call tries again.
    if (!m_pageLookup.empty() || main == nullptr || GetMenu(main) == nullptr) return m_pageLookup;
    for (UINT id = kFirstSpecialPage; id <= kLastSpecialPage; ++id) {
        const CString status = LoadText(id);
        // The name is the second line of the command's string. "Open alarms\nAlarms\nx" breaks at
        // 11, leaving "Alarms\nx", which is then cut at 6 to "Alarms". Strings without a newline
        // or with an empty name get no entry.
        const int lineFeed = status.Find('\n');
        if (lineFeed < 0) continue;
        CString shortName = status.Mid(lineFeed + 1);
        const int next = shortName.Find('\n');
        if (next >= 0) shortName = shortName.Left(next);
        if (!shortName.IsEmpty()) m_pageLookup[id] = shortName;
    }
    return m_pageLookup;
}

CString CPageMgr::LookupPageText(UINT id) {
    const auto& lookup = GetPageLookup();
    // Uses find because the table is const here and an unknown ID must not add an entry; such an
    // ID gives an empty text.
    const auto found = lookup.find(id);
    return found == lookup.end() ? CString() : found->second;
}

void CPageMgr::ActivatePageFrame() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr || doc->GetViews().empty()) return;
    CFrameWnd* frame = doc->GetViews().front()->GetParentFrame();
    // Starts with the first view's own frame and goes on through the windows after it, stopping at
    // the first page frame. If none turns up, nothing is activated.
    for (CWnd* window = frame; window != nullptr; window = window->GetWindow(GW_HWNDNEXT)) {
        if (auto* pageFrame = dynamic_cast<CPageFrame*>(window)) {
            pageFrame->MDIActivate();
            return;
        }
    }
}

BOOL CPageMgr::ConfirmDeletePage(int page) {
    PageCmdHost* host = GetPageHost();
    CPageVector* pages = host != nullptr ? host->GetPageVector() : nullptr;
    // The same refusal is shown for a missing project, a single remaining page and a special page
    // on display. With two pages the question is asked.
    if (pages == nullptr || pages->GetPageCount() < 2 || isSpecialPageShown()) {
        ::MessageBox(MainWindow(), LoadText(IDS_CANNOT_DELETE_LAST_PAGE).GetString(), Caption().GetString(), MB_OK);
        return FALSE;
    }
    CString question;
    // The resource text is used as a format string, so it must have exactly one string
    // placeholder, for the page name.
    question.Format(LoadText(IDS_CONFIRM_DELETE_PAGE).GetString(), pages->GetPageDisplayName(page).c_str());
    return ::MessageBox(MainWindow(), question.GetString(), Caption().GetString(), MB_ICONWARNING | MB_YESNO) == IDYES;
}

void CPageMgr::ShowPageOptions(int page) {
    PageCmdHost* host = GetPageHost();
    CPageVector* pages = host != nullptr ? host->GetPageVector() : nullptr;
    const int count = pages != nullptr ? pages->GetPageCount() : 0;
    if (count <= 0) return;
    // Two arrays of equal length, one entry per page, hold the settings before and after. The
    // dialog works on them through raw pointers, so they must stay in place until DoModal returns.
    auto oldProps = std::make_unique<CPageProps[]>(static_cast<std::size_t>(count));
    auto newProps = std::make_unique<CPageProps[]>(static_cast<std::size_t>(count));
    CPagePropDlg dialog(host, AfxGetMainWnd(), oldProps.get(), newProps.get(), count, page);
    // Special pages are offered only on panels that show bitmaps: capabilities 0x00C0 pass the
    // mask, 0x0040 don't. The names follow the order of the command IDs, as the map is sorted by
    // key.
    if (PanelWindow().display.capabilities & kBitmapSupport) {
        std::vector<CString> specialPages;
        for (const auto& [id, name] : GetPageLookup()) specialPages.push_back(name);
        dialog.SetSpecialPages(std::move(specialPages));
    }
    // On cancel the two arrays are simply freed and no command is made.
    if (dialog.DoModal() != IDOK) return;
    // Ownership of both arrays moves to the command, which needs count because plain arrays don't
    // carry their length.
    host->DoCommand(new CPageOptionsCmd(host, std::move(oldProps), std::move(newProps), count));
}

void CPageMgr::OnPageOptions() {
    if (PageCmdHost* host = GetPageHost()) ShowPageOptions(host->GetDisplayPage());
}

void CPageMgr::OnInsertPage() {
    // On page 3 this passes 2, so the new page takes the place before the current one. A special
    // page would give a meaningless position, which is why OnUpdateFreeCommand disables the item
    // then.
    if (PageCmdHost* host = GetPageHost()) host->DoCommand(new CInsertPageCmd(host, host->GetCurrentPage() - 1));
}

void CPageMgr::OnAddPage() {
    // Passes the whole count, for instance 5 with five pages, so the new page comes after the
    // last.
    if (PageCmdHost* host = GetPageHost()) host->DoCommand(new CInsertPageCmd(host, host->GetDisplayPageCount()));
}

void CPageMgr::OnDeletePage() {
    PageCmdHost* host = GetPageHost();
    if (host == nullptr) return;
    // Read once, so that the page named in the question is the page deleted.
    const int page = host->GetCurrentPage();
    if (ConfirmDeletePage(page)) host->DoCommand(new CDeletePageCmd(host, page));
}

void CPageMgr::OnGoToPage() {
    PageCmdHost* host = GetPageHost();
    if (host == nullptr) return;
    CGoToPageDialog dialog(host, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK) return;
    const int page = dialog.GetChosenPage();
    // A number outside 1 to the page count is dropped without a message.
    if (page >= 1 && page <= host->GetDisplayPageCount()) host->DoCommand(new CSelectPageCmd(host, page));
}

void CPageMgr::OnPreviousPage() {
    PageCmdHost* host = GetPageHost();
    // Page 1 has no predecessor, so at least page 2 must be displayed.
    if (host != nullptr && host->GetDisplayPage() >= 2)
        host->DoCommand(new CSelectPageCmd(host, host->GetDisplayPage() - 1));
}

void CPageMgr::OnNextPage() {
    PageCmdHost* host = GetPageHost();
    // On the last page, say 5 of 5, nothing happens.
    if (host != nullptr && host->GetDisplayPage() != host->GetDisplayPageCount())
        host->DoCommand(new CSelectPageCmd(host, host->GetDisplayPage() + 1));
}

void CPageMgr::OnRecipeConfiguration() {
    PageCmdHost* host = GetPageHost();
    // Checked here as well as in the update handler, so the code below can count on a page with a
    // recipe.
    if (host == nullptr || !host->CurrentPageHasRecipe()) return;
    const int page = host->GetCurrentPage();
    CString title;
    // If the two strings read "Page" and "Recipes", page 3 gives the title "Page 3 Recipes".
    title.Format("%s %d %s", LoadText(kPagePrefix).GetString(), page, LoadText(IDS_RECIPES).GetString());
    // Zero means that no node was opened, and the observers aren't told anything.
    if (const int node = host->OpenPageRecipe(page, title)) {
        // The message lives on the stack, so observers must not keep its address after
        // NotifyObservers returns.
        CSelectNodeMsg message(host, node);
        host->NotifyObservers(nullptr, &message);
    }
}

void CPageMgr::warnAboutSpecialPage() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->GetProfileInt(kWarningsSection, kHideSpecialPageWarning, 0) != 0) return;
    CErrorMessage warning(AfxGetMainWnd());
    warning.m_strMessage = LoadText(IDS_SPECIAL_PAGE_WARNING);
    // The tick box is stored only on OK; closing the warning another way leaves the setting as it
    // was.
    if (warning.DoModal() == IDOK)
        app->WriteProfileInt(kWarningsSection, kHideSpecialPageWarning, warning.m_bDontShow ? 1 : 0);
}

void CPageMgr::OnSpecialPage(UINT id) {
    PageCmdHost* host = GetPageHost();
    // Choosing the special page already being edited brings neither the warning nor a command.
    if (host == nullptr || host->GetCurrentPage() == static_cast<int>(id)) return;
    // The warning only informs: the page is selected whatever the user answers.
    warnAboutSpecialPage();
    host->DoCommand(new CSelectPageCmd(host, static_cast<int>(id)));
}

void CPageMgr::OnCurrentPageMode() {
    PageCmdHost* host = GetPageHost();
    // The two numbers differ only while a special page is being edited, so otherwise there is
    // nothing to go back from.
    if (host != nullptr && host->GetCurrentPage() != host->GetDisplayPage())
        host->DoCommand(new CSelectPageCmd(host, host->GetDisplayPage()));
}

// MFC calls the update handlers repeatedly, when a menu opens and during idle time, so they should
// only read state.
void CPageMgr::OnUpdateFreeCommand(CCmdUI* ui) { ui->Enable(isFree()); }

void CPageMgr::OnUpdatePreviousPage(CCmdUI* ui) {
    PageCmdHost* host = GetPageHost();
    ui->Enable(host != nullptr && !isSpecialPageShown() && host->GetDisplayPage() >= 2);
}

void CPageMgr::OnUpdateNextPage(CCmdUI* ui) {
    PageCmdHost* host = GetPageHost();
    ui->Enable(host != nullptr && !isSpecialPageShown() && host->GetDisplayPage() < host->GetDisplayPageCount());
}

void CPageMgr::OnUpdateRecipeConfiguration(CCmdUI* ui) {
    PageCmdHost* host = GetPageHost();
    ui->Enable(host != nullptr && !isSpecialPageShown() && host->CurrentPageHasRecipe());
}

void CPageMgr::OnUpdateSpecialPage(CCmdUI* ui) {
    PageCmdHost* host = GetPageHost();
    // PanelWindow holds the special page as its own code, which is turned into a command ID before
    // comparing. The code counts only while the special-page bit is set.
    const bool shown = host != nullptr && isSpecialPageShown() &&
                       CommandFromSpecialPageCode(PanelWindow().specialPage) == static_cast<int>(ui->m_nID);
    ui->SetCheck(shown ? 1 : 0);
    // Enabling doesn't depend on the check mark, so the user can go straight from one special page
    // to another.
    ui->Enable(host != nullptr && host->SpecialPageMenusEnabled());
}

void CPageMgr::OnUpdateCurrentPageMode(CCmdUI* ui) { ui->Enable(GetPageHost() != nullptr && isSpecialPageShown()); }

void CPageMgr::OnUpdatePageViewActive(CCmdUI* ui) {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    // With no MDI child open, MDIGetActive returns null and the item is greyed.
    CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
    // Depends on the active view alone: a child window of another type greys the zoom and page
    // name items even with a project open.
    ui->Enable(child != nullptr && dynamic_cast<CPageView*>(child->GetActiveView()) != nullptr);
}
