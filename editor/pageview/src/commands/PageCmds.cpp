/*
 * Carries out page edits and display changes through a PageCmdHost: inserting, deleting, renaming
 * and selecting pages, page options, zoom, font and language. The commands that can be undone run
 * Execute and Unexecute through one shared helper, which gets the new or the old value. The order
 * inside a command matters: page list and panel state change first, then views, alarm documents
 * and other listeners are told, so that they read the new state. Display state sits in the shared
 * PanelWindow() record and CurrentPageRowCount(), not in the commands.
 */
#include "pageview/commands/PageCmds.h"

#include "model/project/MLImp.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/alarms/AlarmData.h"
#include "panelreports/ReportImage.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/macros/MacroChangeWalks.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/commands/PageEditStrings.h"
#include "kernel/objects/PanelWindow.h"

namespace {

// Current pages from this number up are special pages, which deleting a
// page leaves alone.
constexpr int kFirstNonPageNumber = 300;
// The boundary value itself is special: 32811 is selected as a regular page, 32812 as a special
// one.
constexpr int kFirstSpecialPageCommand = 32812;

// Rows of the page about to be shown: the panel's rows on a special page
// and on a touch panel of type 3 or higher, else the page row count.
int RowsOfShownPage(const PageCmdHost& host, bool special) {
    const sPANELWINDOW& w = PanelWindow();
    const bool touch = (w.display.displayFlags & SETUP_TOUCH_USED) != 0 && w.display.touchType > 2;
    // Without a display window there is no page row count to ask for, so the panel's rows serve
    // for a regular page as well.
    if (special || touch || host.GetMirakWindow() == nullptr) return w.display.rows;
    return host.GetMirakWindow()->GetPageRowCount();
}

}  // namespace

CInsertPageCmd::CInsertPageCmd(PageCmdHost* document, int position) : m_pDoc(document), m_nPosition(position) {
    m_nLabelId = IDS_LABEL_INSERT_PAGE;
}

// References move only when the page list took the new page, so that a
// refused insertion leaves every page number pointing where it did.
int CInsertPageCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CPageVector* pages = m_pDoc->GetPageVector();
    // The answer is 1 whether or not the list took the page, so callers cannot learn from it that
    // a page was added.
    if (pages == nullptr || !pages->InsertPage(m_nPosition)) return 1;
    // The position counts from zero and page numbers from one: an insertion at position 3 makes
    // page 4 current. The reference holders below get the position itself.
    m_pDoc->SetCurrentPage(m_nPosition + 1);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    if (CAlarmData* alarms = m_pDoc->GetAlarmData()) alarms->OnPageInsertedOrDeleted(false, m_nPosition);
    if (sPROJECT* project = m_pDoc->GetProject()) OnPageInserted(*project, m_nPosition);
    m_pDoc->TellAlarmDocuments(this);
    if (model::KeyMacroLists* keys = m_pDoc->GetKeyMacroLists())
        model::NotifyPageInserted(*keys, m_pDoc->GetDocServices(), m_nPosition);
    if (CMultiPageRecipeData* recipes = m_pDoc->GetMultiPageRecipe()) recipes->PageInserted(m_nPosition);
    return 1;
}

CDeletePageCmd::CDeletePageCmd(PageCmdHost* document, int page) : m_pDoc(document), m_nPage(page) {
    m_nLabelId = IDS_LABEL_DELETE_PAGE;
}

int CDeletePageCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CPageVector* pages = m_pDoc->GetPageVector();
    // The last remaining page is never deleted; the alarm documents are still told of the command.
    if (pages == nullptr || pages->GetPageCount() < 2) {
        m_pDoc->TellAlarmDocuments(this);
        return 1;
    }
    // Pending edits are committed while the page still exists; after DeletePage they could refer
    // to a page that is gone.
    m_pDoc->CommitPendingEdits();
    if (!pages->DeletePage(m_nPage)) {
        // No page of that number: no reference may move.
        m_pDoc->TellAlarmDocuments(this);
        return 1;
    }
    // The current page is corrected before anyone is notified, so that listeners do not read a
    // number beyond the shortened list.
    followCurrentPage(pages->GetPageCount());
    if (model::KeyMacroLists* keys = m_pDoc->GetKeyMacroLists())
        model::NotifyPageDeleted(*keys, m_pDoc->GetDocServices(), m_nPage);
    if (CMultiPageRecipeData* recipes = m_pDoc->GetMultiPageRecipe()) recipes->PageDeleted(m_nPage);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    if (CAlarmData* alarms = m_pDoc->GetAlarmData()) alarms->OnPageInsertedOrDeleted(true, m_nPage);
    // The project walk takes a zero-based position, unlike the other holders, which take the page
    // number: deleting page 3 passes 2 here and 3 to the macros, recipes and alarms.
    if (sPROJECT* project = m_pDoc->GetProject()) OnPageDeleted(*project, m_nPage - 1);
    m_pDoc->TellAlarmDocuments(this);
    return 1;
}

// The current page keeps showing the same page when an earlier one went,
// and falls back to the new last page when it was the last.
void CDeletePageCmd::followCurrentPage(int remaining) {
    const int current = m_pDoc->GetCurrentPage();
    if (current < kFirstNonPageNumber && (m_nPage < current || remaining < current))
        m_pDoc->SetCurrentPage(current - 1);
}

CRenamePageCmd::CRenamePageCmd(PageCmdHost* document, int page, const CString& name, int language)
    : m_pDoc(document), m_nPage(page), m_strNewName(name), m_nLanguage(language) {
    m_nLabelId = IDS_LABEL_RENAME_PAGE;
    m_bUndoable = 1;
    if (m_strNewName.GetLength() > static_cast<int>(model::kLongestPageName))
        m_strNewName = m_strNewName.Left(static_cast<int>(model::kLongestPageName));
    // The old name is read at construction, so the command has to be created before the name
    // changes.
    if (CPageVector* pages = m_pDoc->GetPageVector()) m_strOldName = pages->GetPageDisplayName(page).c_str();
}

int CRenamePageCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    applyName(m_strNewName);
    return 1;
}

int CRenamePageCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    applyName(m_strOldName);
    return 1;
}

// Views hear of the change only when they show the page; the project is
// modified either way.
void CRenamePageCmd::applyName(const CString& name) {
    if (CPageVector* pages = m_pDoc->GetPageVector()) pages->SetPageName(m_nPage, name.GetString(), m_nLanguage);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, m_pDoc->GetCurrentPage() == m_nPage ? 1 : 0);
    m_pDoc->TellAlarmDocuments(this);
}

// The page to return to is the one current at construction, not at the time Execute runs.
CSelectPageCmd::CSelectPageCmd(PageCmdHost* document, int page, bool withTree)
    : m_pDoc(document), m_nTarget(page), m_nPrevious(document->GetCurrentPage()), m_bWithTree(withTree) {
    m_nLabelId = IDS_LABEL_SELECT_PAGE;
    m_bUndoable = 1;
}

int CSelectPageCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    selectPage(m_nTarget);
    return 1;
}

int CSelectPageCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    selectPage(m_nPrevious);
    return 1;
}

void CSelectPageCmd::selectPage(int page) {
    // Callers set m_nState first, because it decides here whether the tree selection is recorded.
    // Only Execute records it, before the frame is activated; undo selects the recorded item
    // again.
    if (m_nState == PAVCMD_EXECUTED && m_bWithTree) m_treeItem = m_pDoc->GetSelectedTreeItem();
    m_pDoc->BeginWaitCursor();
    m_pDoc->ActivatePageFrame();
    // Selecting the page that is already current skips the switch and the broadcast, but still
    // activates the frame and updates the tree.
    if (page != m_pDoc->GetCurrentPage()) {
        sPANELWINDOW& w = PanelWindow();
        const bool special = page >= kFirstSpecialPageCommand;
        // Row count, special page flag and code are all set before SetCurrentPage and the
        // broadcast, so that whoever reacts to either finds them matching the new page.
        CurrentPageRowCount() = RowsOfShownPage(*m_pDoc, special);
        if (special) {
            w.editOptions |= EDIT_SPECIAL_PAGE;
            w.specialPage = static_cast<WORD>(model::SpecialPageCodeFromCommand(page));
        } else {
            // Only the special page bit is cleared; the other edit options keep their values.
            w.editOptions &= static_cast<WORD>(~EDIT_SPECIAL_PAGE);
            w.specialPage = SPECIAL_PAGE_CODE_REGULAR;
        }
        m_pDoc->SetCurrentPage(page);
        m_pDoc->BroadcastCommand(this);
    }
    if (m_treeItem != 0)
        m_pDoc->SelectTreeItem(m_treeItem);
    else
        m_pDoc->SelectPageNode(page);
    m_pDoc->EndWaitCursor();
}

// The command takes over both arrays. Each must hold at least count records, and record i of both
// must describe the same page, since the name flags are copied by index.
CPageOptionsCmd::CPageOptionsCmd(PageCmdHost* document, std::unique_ptr<CPageProps[]> oldProps,
                                 std::unique_ptr<CPageProps[]> newProps, int count)
    : m_pDoc(document), m_oldProps(std::move(oldProps)), m_newProps(std::move(newProps)), m_nCount(count) {
    m_nLabelId = IDS_LABEL_PAGE_OPTIONS;
    m_bUndoable = 1;
    // Undo writes back exactly the names that Execute wrote.
    for (int i = 0; i < m_nCount; ++i) m_oldProps[i].m_bNameChanged = m_newProps[i].m_bNameChanged;
}

int CPageOptionsCmd::Execute() {
    apply(m_newProps.get());
    m_nState = PAVCMD_EXECUTED;
    return 1;
}

int CPageOptionsCmd::Unexecute() {
    apply(m_oldProps.get());
    m_nState = PAVCMD_UNDONE;
    return 1;
}

void CPageOptionsCmd::apply(const CPageProps* records) {
    for (int i = 0; i < m_nCount; ++i) {
        // The row count is read at the time of applying, so an undo uses the rows of the page
        // shown then.
        records[i].ApplyLinksAndScroll(CurrentPageRowCount());
        if (records[i].m_bNameChanged) records[i].ApplyName();
    }
    // Names are refreshed once, after all records are written, so the list is not rebuilt from a
    // half-applied set.
    m_pDoc->RefreshPageNames();
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
}

CZoomChangeCmd::CZoomChangeCmd(PageCmdHost* document, int zoom) : m_pDoc(document), m_nZoom(zoom) {
    m_bUndoable = 1;
}

// Views re-lay out even when the value was out of range; the answer 0 keeps
// the command out of the history.
int CZoomChangeCmd::Execute() {
    // Best fit is turned into a real zoom before the comparison, so a fit equal to the present
    // zoom ends as no change, without a new layout.
    if (m_nZoom == kZoomBestFit) m_nZoom = m_pDoc->GetFitZoom();
    sPANELWINDOW& w = PanelWindow();
    if (m_nZoom == w.zoom) return 0;
    if (m_nZoom >= kZoomMinimum && m_nZoom <= kZoomMaximum) w.zoom = m_nZoom;
    m_nState = PAVCMD_EXECUTED;
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 0;
}

CChangeFontCmd::CChangeFontCmd(PageCmdHost* document, const CString& oldFont, const CString& newFont)
    : m_pDoc(document), m_strOldFont(oldFont), m_strNewFont(newFont) {
    m_nLabelId = IDS_LABEL_CHANGE_FONT;
    m_bUndoable = 1;
}

// Gives 0 without a document or display window; Execute and Unexecute then leave m_nState as it
// was.
int CChangeFontCmd::load(const CString& font) {
    CMirakWindow* display = m_pDoc != nullptr ? m_pDoc->GetMirakWindow() : nullptr;
    if (display == nullptr) return 0;
    display->LoadPanelFont(font.GetString());
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

int CChangeFontCmd::Execute() {
    const int done = load(m_strNewFont);
    if (done) m_nState = PAVCMD_EXECUTED;
    return done;
}

int CChangeFontCmd::Unexecute() {
    const int done = load(m_strOldFont);
    if (done) m_nState = PAVCMD_UNDONE;
    return done;
}

// The language to return to is read here, before Execute switches the text table.
CChangeLangCmd::CChangeLangCmd(PageCmdHost* document, int language) : m_pDoc(document), m_nLanguage(language) {
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_SELECT_LANGUAGE;
    if (CMLImp* languages = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr)
        m_nPrevious = languages->GetCurrentLanguage();
}

int CChangeLangCmd::Execute() {
    if (!apply(m_nLanguage)) return 0;
    m_nState = PAVCMD_EXECUTED;
    // The state is set before the broadcast, so a listener that looks at the command can tell an
    // execute from an undo.
    m_pDoc->BroadcastCommand(this);
    return 1;
}

int CChangeLangCmd::Unexecute() {
    if (!apply(m_nPrevious)) return 0;
    m_nState = PAVCMD_UNDONE;
    m_pDoc->BroadcastCommand(this);
    return 1;
}

int CChangeLangCmd::apply(int language) {
    CMLImp* languages = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    // A language the text table refuses changes nothing: the panel's edit language is written only
    // after the table has switched, which keeps the two in step.
    if (languages == nullptr || !languages->SetCurrentLanguage(language)) return 0;
    PanelWindow().editLanguage = static_cast<WORD>(language);
    m_pDoc->RefreshPageNames();
    return 1;
}
