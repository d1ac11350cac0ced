/*
 * Runs the page options dialog, in which names, links to neighbouring pages and scroll settings
 * are edited for one or several pages at a time. fillTree loads the pages into the new records and
 * copies these to the old ones; later edits change only the new records. The tree selection drives
 * the controls: showSelection first stores the scroll values for the pages selected so far, then
 * shows the merged state of the new selection. Names are read and written in the language chosen
 * in the text tool bar. Pages count from 1 and records from 0, so page n is record n - 1.
 */
#include "pageview/dialogs/PagePropDlg.h"

#include <algorithm>
#include <string>

#include "afxui/COleDataSource.h"
#include "controls/SpecialCharacterPicker.h"
#include "model/project/MLImp.h"
#include "model/pages/PageLayers.h"
#include "model/pages/PageVector.h"
#include "pageview/commands/PageCmdHost.h"
#include "pageview/dialogs/PagePropIds.h"
#include "pageview/views/PageView.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/commctrl.h"
#include "win32ui/styles.h"

namespace {

constexpr UINT kCopy = 57634;
constexpr UINT kCut = 57635;
constexpr UINT kPaste = 57637;
constexpr UINT kOemText = 7;
constexpr UINT kTextToolBarId = 131;
constexpr UINT kHelpContext = 15;
constexpr int kImageWidth = 20;
constexpr COLORREF kImageMask = RGB(0, 255, 0);
// Pictures of the tree's image list.
constexpr int kSpecialPageImage = 4;
constexpr int kSpecialPageSelectedImage = 5;
constexpr int kFolderImage = 6;

// The scroll controls besides the check box.
constexpr UINT kScrollControls[] = {IDC_SCROLL_FREQUENCY, IDC_SCROLL_ROWS, IDC_SCROLL_FREQUENCY_SPIN,
                                    IDC_SCROLL_FREQUENCY_LABEL, IDC_SCROLL_ROWS_LABEL};

// Starts from the first page's state and turns indeterminate at the first page that differs. It
// then stays so, since BST_INDETERMINATE equals neither of the other two: checked, then 0, then 1
// ends indeterminate.
int MergedState(int merged, int value) { return merged == (value ? BST_CHECKED : BST_UNCHECKED) ? merged : BST_INDETERMINATE; }

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// The text a clipboard block holds, up to its first NUL and within its size.
CString BlockText(HGLOBAL block) {
    const auto* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (data == nullptr) return CString();
    // The block may be larger than its text and need not hold a NUL, so its size bounds the
    // search.
    const std::size_t size = GlobalSize(block);
    const std::string text(data, std::find(data, data + size, '\0'));
    GlobalUnlock(block);
    return CString(text.c_str());
}

HGLOBAL TextBlock(const CString& text) {
    // The extra byte is for the closing NUL, which is copied along with the text.
    const std::size_t size = static_cast<std::size_t>(text.GetLength()) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
    if (void* target = block ? GlobalLock(block) : nullptr) {
        std::copy(text.GetString(), text.GetString() + size, static_cast<char*>(target));
        GlobalUnlock(block);
    }
    return block;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPagePropDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_PAGE_OPTION_TREE, OnSelectionChanged)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_PAGE_OPTION_TREE, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_PAGE_OPTION_TREE, OnEndLabelEdit)
    ON_NOTIFY(TVN_BEGINDRAG, IDC_PAGE_OPTION_TREE, OnBeginDrag)
    ON_NOTIFY(CPageOptTreeCtrl::kTextChangedNotification, IDC_PAGE_OPTION_TREE, OnTreeTextChanged)
    ON_BN_CLICKED(IDC_LINK_PREVIOUS, OnLinkPrevious)
    ON_BN_CLICKED(IDC_LINK_NEXT, OnLinkNext)
    ON_BN_CLICKED(IDC_SCROLL_ENABLE, OnScrollChanged)
    ON_COMMAND(kCopy, OnEditCopy)
    ON_COMMAND(kCut, OnEditCut)
    ON_COMMAND(kPaste, OnEditPaste)
    ON_COMMAND(ID_TEXT_SPECIAL_CHARACTERS, OnSpecialCharacters)
    ON_COMMAND(ID_TEXT_SELECT_LANGUAGE, OnSelectLanguage)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
    ON_COMMAND(ID_PAGE_OPTIONS_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CPagePropDlg::CPagePropDlg(PageCmdHost* document, CWnd* parent, CPageProps* oldProps, CPageProps* newProps, int count,
                           int currentPage)
    : CDialog(IDD_PAGE_OPTIONS, parent),
      m_pDoc(document),
      m_pOldProps(oldProps),
      m_pNewProps(newProps),
      m_nCount(std::max(count, 0)),
      m_nCurrentPage(currentPage) {}

CPagePropDlg::~CPagePropDlg() {
    m_tree.RevokeDropTarget();
    // A tree view does not destroy its normal image list, so this is left to the dialog.
    if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
}

BOOL CPagePropDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Filling the tree and selecting the current page cause selection notices. The flag keeps
    // OnSelectionChanged from acting on a half-filled tree; showSelection then runs once at the
    // end.
    m_bInitialising = true;
    m_tree.SubclassDlgItem(IDC_PAGE_OPTION_TREE, this);
    m_hImages = ImageList_LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_PAGE_OPTION_IMAGES), kImageWidth, 1,
                                     kImageMask);
    m_tree.SetImageList(m_hImages, TVSIL_NORMAL);
    m_tree.EnableMultiSelect();
    // Comes before SetCurrentLanguage below, which needs the finished tool bar.
    createTextToolBar();
    m_timer.SubClassControls(IDC_SCROLL_FREQUENCY_SPIN, IDC_SCROLL_FREQUENCY, m_hWnd);
    m_timer.SetTimerMode(TIMER_SECONDS_ONLY);
    // Frequencies run from 1 to 127 seconds in steps of 1.
    m_timer.SetRangeStepSec(1, 127, 1);
    m_tree.RegisterDropTarget();
    CMLImp* table = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    // Must be set before fillTree, as refreshItem builds each item text in this language.
    m_nLanguage = table != nullptr ? table->GetCurrentLanguage() : 0;
    m_toolbar.SetCurrentLanguage(m_nLanguage);
    fillTree();
    m_bInitialising = false;
    showSelection();
    return TRUE;
}

void CPagePropDlg::createTextToolBar() {
    CWnd* place = GetDlgItem(IDC_PAGE_TEXT_TOOLBAR_PLACE);
    if (place == nullptr) return;
    CRect rect;
    place->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const DWORD style = WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE;
    if (!m_toolbar.Create(style, rect, this, kTextToolBarId) || !m_toolbar.CreateButtons()) return;
    // HideButton with FALSE shows a button, so these are the ones made visible.
    for (const UINT id : {kCut, kCopy, kPaste, static_cast<UINT>(ID_TEXT_SELECT_LANGUAGE),
                          static_cast<UINT>(ID_TEXT_SPECIAL_CHARACTERS)})
        m_toolbar.HideButton(static_cast<int>(id), FALSE);
    CMLImp* table = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    std::vector<std::string> names = table != nullptr ? table->GetLanguageNames() : std::vector<std::string>();
    sPROJECT* project = m_pDoc != nullptr ? m_pDoc->GetProject() : nullptr;
    // The text table decides the number of languages, failing that the project, and failing both
    // it is 1.
    const int count = table != nullptr ? table->GetLanguageCount() : project != nullptr ? model::LanguageCount(*project) : 1;
    names.resize(static_cast<std::size_t>(std::max(count, 1)));
    // Languages without a name get a number: with 3 languages and only the first one named, the
    // menu shows "Language 2" and "Language 3" after it.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].empty()) names[i] = "Language " + std::to_string(i + 1);
    m_toolbar.SetLanguageNames(std::move(names));
}

// Kind and value are packed into the item's lParam, from which the tree later tells pages from
// other items and recordOfItem gets the page number.
HTREEITEM CPagePropDlg::insertItem(const CString& text, HTREEITEM parent, PageOptItemKind kind, int value, int image,
                                   int selectedImage) {
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The structure wants a writable pointer, but inserting only reads the text.
    insert.item.pszText = const_cast<LPSTR>(text.GetString());
    insert.item.lParam = static_cast<LPARAM>(CPageOptTreeCtrl::MakeItemData(kind, value));
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return m_tree.InsertItem(&insert);
}

void CPagePropDlg::fillTree() {
    sPROJECT* project = m_pDoc != nullptr ? m_pDoc->GetProject() : nullptr;
    CMLImp* table = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    CPageVector* pages = m_pDoc != nullptr ? m_pDoc->GetPageVector() : nullptr;
    const HTREEITEM root = insertItem(LoadText(IDS_PAGE_OPTIONS_PAGES), TVI_ROOT, PAGEOPT_ROOT, -1, kFolderImage, kFolderImage);
    for (int i = 0; i < m_nCount; ++i) {
        // The item is inserted empty because the record needs its handle first; refreshItem then
        // supplies text and picture.
        const HTREEITEM item = insertItem(CString(), root, PAGEOPT_PAGE, i + 1, 0, 0);
        m_pNewProps[i].FillFromPage(project, table, item, pages != nullptr ? pages->FindPage(i + 1) : nullptr, i + 1);
        refreshItem(m_pNewProps[i]);
        // Copied after filling, so that both records start out alike and a later difference is an
        // edit.
        m_pOldProps[i].CopyFrom(m_pNewProps[i]);
    }
    if (!m_specialPages.empty()) {
        const HTREEITEM folder = insertItem(LoadText(IDS_PAGE_OPTIONS_SPECIAL_PAGES), root, PAGEOPT_SPECIAL_FOLDER, -1,
                                            kFolderImage, kFolderImage);
        for (const CString& name : m_specialPages)
            insertItem(name, folder, PAGEOPT_SPECIAL_PAGE, 1, kSpecialPageImage, kSpecialPageSelectedImage);
    }
    m_tree.Expand(root, TVE_EXPAND);
    if (m_nCount > 0) m_tree.EnsureVisible(static_cast<HTREEITEM>(m_pNewProps[0].m_hItem));
    // A current page outside 1 to m_nCount selects nothing here.
    if (m_nCurrentPage >= 1 && m_nCurrentPage <= m_nCount)
        m_tree.SelectItem(static_cast<HTREEITEM>(m_pNewProps[m_nCurrentPage - 1].m_hItem));
}

HTREEITEM CPagePropDlg::GetPageItem(int page) const {
    return page >= 1 && page <= m_nCount ? static_cast<HTREEITEM>(m_pNewProps[page - 1].m_hItem) : nullptr;
}

void CPagePropDlg::refreshItem(CPageProps& record) {
    const auto item = static_cast<HTREEITEM>(record.m_hItem);
    // A record without a tree item, or a tree without a window, has nothing to redraw.
    if (item == nullptr || m_tree.m_hWnd == nullptr) return;
    m_tree.SetItemText(item, record.MakeItemText(m_nLanguage));
    // The link code picks the picture, so any change to a link flag needs a refresh to become
    // visible.
    m_tree.SetItemImage(item, record.GetLinkCode(), record.GetLinkCode());
}

void CPagePropDlg::renamePage(CPageProps& record, const CString& name) {
    // Longer names are cut to the limit here, which covers both label edits and pasted text.
    record.SetName(m_nLanguage, name.Left(CPageProps::kNameLimit));
    refreshItem(record);
}

// The selection is collected in tree order, so this is the topmost selected page; null if no page
// is selected.
CPageProps* CPagePropDlg::firstSelected() {
    return m_selection.empty() ? nullptr : &m_pNewProps[m_selection.front()];
}

CPageProps* CPagePropDlg::recordOfItem(HTREEITEM item) {
    if (!m_tree.IsPageItem(item)) return nullptr;
    const int page = m_tree.GetItemValue(item);
    return page >= 1 && page <= m_nCount ? &m_pNewProps[page - 1] : nullptr;
}

// ---- selection and check boxes -------------------------------------------

void CPagePropDlg::OnSelectionChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    if (!m_bInitialising) showSelection();
}

void CPagePropDlg::showCheck(UINT id, int state) {
    // Only a three-state box can show the indeterminate state, so the style is switched before the
    // state is set. A uniform selection gets a plain two-state box, and a mixed one lets the user
    // click back to "leave as it is".
    SendDlgItemMessage(id, BM_SETSTYLE, state == BST_INDETERMINATE ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
    CheckDlgButton(static_cast<int>(id), static_cast<UINT>(state));
}

void CPagePropDlg::enableScrollControls(bool enable) {
    for (const UINT id : kScrollControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CPagePropDlg::enableAllControls(bool enable) {
    for (const UINT id : {IDC_LINK_PREVIOUS, IDC_LINK_NEXT, IDC_SCROLL_ENABLE})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
    enableScrollControls(enable);
}

void CPagePropDlg::showSelection() {
    // Must come first: the controls still show the former selection and m_selection still names
    // its records. After the clear, edited scroll values would have nowhere to go.
    storeScrollControls();
    m_selection.clear();
    // Items that are no pages, such as the root, are skipped even when selected. Page 4 is kept as
    // index 3.
    for (const HTREEITEM item : m_tree.GetSelectedItems())
        if (recordOfItem(item) != nullptr) m_selection.push_back(m_tree.GetItemValue(item) - 1);
    m_bMultiple = m_selection.size() > 1;
    // Done before the early return, so the buttons are also updated when no page is selected.
    updateClipboardButtons();
    if (m_selection.empty()) {
        enableAllControls(false);
        return;
    }
    const CPageProps& first = m_pNewProps[m_selection.front()];
    // The first page supplies the starting states; merging it with itself in the loop changes
    // nothing.
    m_previousState = first.m_bLinkPrev ? BST_CHECKED : BST_UNCHECKED;
    m_nextState = first.m_bLinkNext ? BST_CHECKED : BST_UNCHECKED;
    m_scrollState = first.m_bScroll ? BST_CHECKED : BST_UNCHECKED;
    for (const int index : m_selection) {
        CPageProps& record = m_pNewProps[index];
        // Runs before the user can touch the boxes for this selection. linkChanged goes back to
        // the saved link values when a box returns to indeterminate.
        record.SaveValues();
        m_previousState = MergedState(m_previousState, record.m_bLinkPrev);
        m_nextState = MergedState(m_nextState, record.m_bLinkNext);
        m_scrollState = MergedState(m_scrollState, record.m_bScroll);
        refreshItem(record);
    }
    GetDlgItem(IDC_SCROLL_ENABLE)->EnableWindow(TRUE);
    showCheck(IDC_LINK_PREVIOUS, m_previousState);
    showCheck(IDC_LINK_NEXT, m_nextState);
    showCheck(IDC_SCROLL_ENABLE, m_scrollState);
    // An indeterminate box leaves the scroll controls enabled, because at least one selected page
    // scrolls.
    enableScrollControls(m_scrollState != BST_UNCHECKED);
    const int page = first.m_nPage;
    // Page 1 has no previous page and the last page no next one, so a single selection there
    // disables the box. With several pages the box stays usable and linkChanged takes care of the
    // ends.
    GetDlgItem(IDC_LINK_PREVIOUS)->EnableWindow(m_bMultiple || page != 1);
    GetDlgItem(IDC_LINK_NEXT)->EnableWindow(m_bMultiple || page != m_nCount);
    m_timer.SetMirakByte(static_cast<BYTE>(first.m_nFrequency));
    SetDlgItemInt(IDC_SCROLL_ROWS, static_cast<UINT>(first.m_nRows), TRUE);
    // The values are read back from the controls, not taken from the record. If a control shows a
    // value differently from how it was stored, that is then not mistaken for an edit.
    m_nShownFrequency = m_timer.GetMirakFlaggedByte();
    m_nShownRows = static_cast<int>(GetDlgItemInt(IDC_SCROLL_ROWS, nullptr, TRUE));
}

// Values the user did not change since the selection was shown leave every
// selected page its own frequency and rows; a changed value goes to all.
void CPagePropDlg::storeScrollControls() {
    if (m_selection.empty()) return;
    const int state = static_cast<int>(IsDlgButtonChecked(IDC_SCROLL_ENABLE));
    const int frequency = m_timer.GetMirakFlaggedByte();
    const int rows = static_cast<int>(GetDlgItemInt(IDC_SCROLL_ROWS, nullptr, TRUE));
    // Take two pages with 5 and 8 seconds, of which 5 is shown. If 5 is left alone, the pages keep
    // 5 and 8; if 10 is entered, both get 10.
    const bool frequencyEdited = frequency != m_nShownFrequency;
    const bool rowsEdited = rows != m_nShownRows;
    for (const int index : m_selection) {
        CPageProps& record = m_pNewProps[index];
        record.UpdateScroll(state, frequencyEdited ? frequency : record.m_nFrequency, rowsEdited ? rows : record.m_nRows);
    }
}

// Writes the clicked box into every selected page. With all of 5 pages selected and "previous"
// checked, pages 2 to 5 get the link and page 1 gets 0.
void CPagePropDlg::linkChanged(bool previous) {
    const int state = static_cast<int>(IsDlgButtonChecked(previous ? IDC_LINK_PREVIOUS : IDC_LINK_NEXT));
    for (const int index : m_selection) {
        CPageProps& record = m_pNewProps[index];
        if (previous) {
            // Indeterminate stands for "as before", so each page gets its own saved value back.
            const int value = state == BST_INDETERMINATE ? record.m_bSavedLinkPrev : state;
            record.m_bLinkPrev = record.m_nPage == 1 ? 0 : value;
        } else {
            const int value = state == BST_INDETERMINATE ? record.m_bSavedLinkNext : state;
            // The last page can have no next link, whatever the box says.
            record.m_bLinkNext = record.m_nPage == m_nCount ? 0 : value;
        }
        refreshItem(record);
    }
}

void CPagePropDlg::OnScrollChanged() {
    storeScrollControls();
    // Read from the box after the click, so the controls follow its new state; indeterminate
    // counts as on.
    enableScrollControls(IsDlgButtonChecked(IDC_SCROLL_ENABLE) != BST_UNCHECKED);
}

// ---- names -----------------------------------------------------------------

void CPagePropDlg::OnBeginLabelEdit(NMHDR* notice, LRESULT* result) {
    // A result of TRUE refuses the edit, so only page items can be renamed in place.
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(notice);
    *result = m_tree.IsPageItem(info->item.hItem) ? FALSE : TRUE;
}

// The edited item's page takes the name (held to the limit); the tree's item
// text is set here, so the tree is told to keep what it shows.
void CPagePropDlg::OnEndLabelEdit(NMHDR* notice, LRESULT* result) {
    *result = FALSE;
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(notice);
    // A null text means the edit was cancelled. An empty text is a real edit and gives the page an
    // empty name.
    if (info->item.pszText == nullptr) return;
    if (CPageProps* record = recordOfItem(info->item.hItem)) renamePage(*record, CString(info->item.pszText));
}

// The dragged item's text travels as plain text; a drop on another page of
// the tree appends it there.
void CPagePropDlg::OnBeginDrag(NMHDR* notice, LRESULT* result) {
    *result = 0;
    const auto* info = reinterpret_cast<const NMTREEVIEW*>(notice);
    COleDataSource source;
    if (HGLOBAL block = TextBlock(m_tree.GetItemText(info->itemNew.hItem))) source.CacheGlobalData(CF_TEXT, block);
    // The outcome is not used: even if the target reports a move, the dragged item keeps its text.
    source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

void CPagePropDlg::OnTreeTextChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    // The tree has already changed its own text, so only the record has to follow and no refresh
    // is needed.
    const HTREEITEM item = m_tree.GetChangedItem();
    if (CPageProps* record = recordOfItem(item)) record->SetName(m_nLanguage, m_tree.GetItemText(item));
}

// ---- clipboard -------------------------------------------------------------

bool CPagePropDlg::CanPaste() { return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(kOemText); }

void CPagePropDlg::updateClipboardButtons() {
    // Without a placeholder in the dialog template there is no tool bar to update.
    if (m_toolbar.m_hWnd == nullptr) return;
    m_toolbar.SendMessage(TB_ENABLEBUTTON, kCopy, MAKELONG(CanCopy() ? TRUE : FALSE, 0));
    m_toolbar.SendMessage(TB_ENABLEBUTTON, kCut, MAKELONG(CanCopy() ? TRUE : FALSE, 0));
    m_toolbar.SendMessage(TB_ENABLEBUTTON, kPaste, MAKELONG(CanPaste() ? TRUE : FALSE, 0));
}

void CPagePropDlg::OnEditCopy() {
    if (!OpenClipboard(m_hWnd)) return;
    // Emptying the clipboard also makes this window its owner, which SetClipboardData relies on.
    EmptyClipboard();
    // Only the topmost page is copied, even when several are selected.
    if (const CPageProps* record = firstSelected()) {
        // After a successful SetClipboardData the block belongs to the system and must not be
        // freed; only a refused one is released here.
        if (HGLOBAL block = TextBlock(m_tree.GetItemText(static_cast<HTREEITEM>(record->m_hItem))))
            if (SetClipboardData(CF_TEXT, block) == 0) GlobalFree(block);
    }
    CloseClipboard();
    updateClipboardButtons();
}

void CPagePropDlg::OnEditCut() {
    OnEditCopy();
    // Blanks the same page that OnEditCopy has just read, as both ask firstSelected.
    if (CPageProps* record = firstSelected()) renamePage(*record, CString());
}

void CPagePropDlg::OnEditPaste() {
    CPageProps* record = firstSelected();
    // The record is checked before the clipboard is opened, so no return leaves it open.
    if (record == nullptr || !OpenClipboard(m_hWnd)) return;
    // The text is copied out while the clipboard is open, since the handle belongs to the
    // clipboard and may not be used after closing. The pasted text replaces the name and is not
    // appended to it.
    const CString text = BlockText(GetClipboardData(CF_TEXT));
    CloseClipboard();
    renamePage(*record, text);
}

// ---- text tool bar -----------------------------------------------------------

void CPagePropDlg::OnSpecialCharacters() {
    auto* picker = controls::CurrentSpecialCharacterPicker();
    if (picker == nullptr) return;
    picker->ShowFor(&m_tree);
    // Remembers that the picker now writes into this dialog's tree, so that closing can redirect
    // it.
    m_bPickerShown = true;
}

// Called on both ways of closing, so the picker does not keep a tree that is about to go. If it
// was never shown from here, its target is left alone.
void CPagePropDlg::resetCharInsertTarget() {
    if (!m_bPickerShown) return;
    m_bPickerShown = false;
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->ShowFor(CPageView::GetCharInsertView());
}

void CPagePropDlg::OnSelectLanguage() { m_toolbar.ShowLanguageMenu(); }

LRESULT CPagePropDlg::OnLanguageSelected(WPARAM, LPARAM notice) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(notice);
    const int count = static_cast<int>(m_toolbar.GetLanguageNames().size());
    // The focus returns to the tree even when the choice below turns out to be invalid.
    m_tree.SetFocus();
    if (selected == nullptr || selected->m_nLanguage < 0 || selected->m_nLanguage >= count) return 0;
    m_nLanguage = selected->m_nLanguage;
    // The texts of all page items depend on the language, so every one is rebuilt, not just the
    // selected ones.
    for (int i = 0; i < m_nCount; ++i) refreshItem(m_pNewProps[i]);
    return 0;
}

// ---- closing and help --------------------------------------------------------

void CPagePropDlg::OnOK() {
    // Scroll values typed since the last selection change exist only in the controls, so they must
    // be stored before the dialog ends.
    storeScrollControls();
    resetCharInsertTarget();
    EndDialog(IDOK);
}

void CPagePropDlg::OnCancel() {
    // Nothing is stored here, but edits already written to the new records are not rolled back
    // either; the caller learns of the cancel from the result.
    resetCharInsertTarget();
    EndDialog(IDCANCEL);
}

void CPagePropDlg::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kHelpId, kHelpContext);
}

LRESULT CPagePropDlg::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    // A nonzero result tells the framework that the help request has been handled.
    return TRUE;
}
