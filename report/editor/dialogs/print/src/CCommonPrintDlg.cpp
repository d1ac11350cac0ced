/*
 * Edits a print selection in place: tree clicks and typed page lists go straight into the object
 * behind m_pSelection, while the option buttons stay in their controls until readControls copies
 * them to members for OnOK to store. Opening runs createTree, readOptions and fillTree, then shows
 * pages, templates and options. The view is reached by sent messages, so its handler runs before
 * the sending method goes on and may call back into OnTemplateLoaded or OnRefresh. The setters
 * have to be called before Run, because OnInitDialog already works on what they set.
 */
#include "reportprint/CCommonPrintDlg.h"

#include <string>

#include "afxui/CDocument.h"
#include "afxui/CWinApp.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/ReportTree.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"
#include "win32/file.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNAMIC(CCommonPrintDlg, CDialog)

namespace {

constexpr int kImageSize = 16;
constexpr COLORREF kImageMask = RGB(128, 128, 0);
// Same order as the Image enum: an Image value is used directly as the index into the image list
// built from this array.
constexpr UINT kImages[] = {IDB_PRINT_NOT_CHECKED, IDB_PRINT_PARTLY_CHECKED, IDB_PRINT_CHECKED};
constexpr int kDisplayPreviewCode = 213;
constexpr std::size_t kTemplateNameLength = 255;
constexpr DWORD kPrinterSetupFlags = PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION;
// Also compared with the chosen entry in OnTemplateChosen, which keeps the placeholder from being
// sent to the view as a file name.
const char kUnsavedTemplate[] = "New template - not saved";

void ShowMessage(HWND owner, UINT text, UINT icon) {
    ::MessageBox(owner, LoadReportText(text).GetString(), nullptr, MB_OK | icon);
}

// Every data set and sub data set with its checked flag, in list order.
template <typename Visit>
void ForEachEntry(CPrintSelection& selection, Visit visit) {
    // A data set is visited with a null sub before its sub data sets, and visitors tell the two
    // cases apart by that null. A set with two sub data sets gives three calls.
    for (auto& set : selection.m_dataSets) {
        visit(set.get(), static_cast<CSubitemDesc*>(nullptr));
        for (auto& sub : set->m_subitems) visit(set.get(), sub.get());
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommonPrintDlg, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_PRINT_TREE, OnTreeClick)
    ON_BN_CLICKED(IDC_PRINT_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_PRINT_ALL_PANEL_PAGES, OnAllPanelPages)
    ON_BN_CLICKED(IDC_PRINT_CHOSEN_PANEL_PAGES, OnChosenPanelPages)
    ON_EN_KILLFOCUS(IDC_PRINT_PANEL_PAGE_LIST, OnPageListKillFocus)
    ON_CBN_SELCHANGE(IDC_PRINT_TEMPLATE_LIST, OnTemplateChosen)
    ON_BN_CLICKED(IDC_PRINT_PRINTER_SETUP, OnPrinterSetup)
    ON_MESSAGE(WM_PRINT_TEMPLATE_LOADED, OnTemplateLoaded)
    ON_MESSAGE(WM_PRINT_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CCommonPrintDlg::CCommonPrintDlg() : CDialog(IDD_PRINT_SETUP, nullptr) {}

CCommonPrintDlg::~CCommonPrintDlg() {
    // A tree control does not destroy a normal image list assigned to it, so the dialog does. The
    // handle is still null if createTree never ran.
    if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
}

INT_PTR CCommonPrintDlg::Run() {
    CWnd* main = AfxGetMainWnd();
    // Remembers whether this call did the disabling, so that a main window that was already
    // disabled stays so afterwards.
    const bool disable = main != nullptr && main->m_hWnd != nullptr && ::IsWindowEnabled(main->m_hWnd);
    if (disable) ::EnableWindow(main->m_hWnd, FALSE);
    const INT_PTR result = DoModal();
    if (disable) ::EnableWindow(main->m_hWnd, TRUE);
    return result;
}

// The fallback store is made on first use and kept as long as the dialog object, so later reads
// and writes go to the same one.
CStoredSetting& CCommonPrintDlg::settings() {
    if (m_pSettings != nullptr) return *m_pSettings;
    if (!m_pOwnSettings) m_pOwnSettings = std::make_unique<CStoredSetting>();
    return *m_pOwnSettings;
}

LRESULT CCommonPrintDlg::sendToView(UINT message, WPARAM wParam, LPARAM lParam) const {
    // SendMessage returns after the view has handled the message, so pointers passed in it need to
    // live just that long. Without a view window nothing is sent and the answer is 0.
    const HWND view = GetLayoutViewWindow();
    return view != nullptr ? ::SendMessage(view, message, wParam, lParam) : 0;
}

BOOL CCommonPrintDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // EndDialog is called directly, not through OnCancel, so DoModal gives IDCANCEL and the view
    // gets no closing message.
    if (m_pSelection == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    createTree();
    readOptions();
    fillTree();
    const bool pagedTables = m_pSelection->HasDataSetOfKind(kDisplayPreviewCode);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_ALL_PANEL_PAGES), pagedTables);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_CHOSEN_PANEL_PAGES), pagedTables);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_PANEL_PAGE_LIST), pagedTables);
    if (m_nPanelPagesChoice == 0) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_PANEL_PAGE_LIST), FALSE);
        // The choice of all pages is written out as a full list: a count of 4 gives 1, 2, 3, 4,
        // shown as "1-4", and a count of 0 leaves it empty. With the other choice the selection
        // keeps the pages it came with.
        m_pSelection->m_panelPages.clear();
        for (int p = 1; p <= m_pSelection->m_nPanelPageCount; ++p) m_pSelection->m_panelPages.push_back(static_cast<UINT>(p));
    } else {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_PANEL_PAGE_LIST), TRUE);
    }
    showPageList();
    // Has to be set before fillTemplateList, which looks for this name among the files found.
    m_strTemplateName = m_pSelection->m_strTemplateName.Left(static_cast<int>(kTemplateNameLength));
    fillTemplateList(true);
    for (const int id : {IDC_PRINT_REPORT_PAGES_GROUP, IDC_PRINT_ALL_REPORT_PAGES, IDC_PRINT_REPORT_PAGES_FROM,
                         IDC_PRINT_FIRST_REPORT_PAGE, IDC_PRINT_REPORT_PAGES_TO, IDC_PRINT_LAST_REPORT_PAGE})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    if (m_pSelection->m_bPreview) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_PRINT_PRINTER_SETUP), SW_HIDE);
        ::SetDlgItemText(m_hWnd, IDOK, LoadReportText(IDS_PREVIEW_BUTTON).GetString());
    } else {
        // The button was hidden above but still matters: OnOK reads it to set m_bAllReportPages.
        CheckRadioButton(IDC_PRINT_ALL_REPORT_PAGES, IDC_PRINT_REPORT_PAGES_FROM, IDC_PRINT_ALL_REPORT_PAGES);
    }
    showOptions();
    // Posted, so that the dialog is whole when its OK reads it.
    if (m_bAnswerAtOnce) ::PostMessage(m_hWnd, WM_COMMAND, IDOK, 0);
    return TRUE;
}

// The tree takes the frame's place; the heading above it names its column.
void CCommonPrintDlg::createTree() {
    RECT place{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_PRINT_TREE_FRAME), &place);
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates. Unconverted, the tree would be shifted by the dialog's position on the
    // screen.
    ScreenToClient(&place);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_PRINT_TREE_FRAME), SW_HIDE);
    ::SetDlgItemText(m_hWnd, IDC_PRINT_TREE_HEADING, LoadReportText(IDS_REPORT_DATA_SETS).GetString());
    m_tree.CreateEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "",
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                        TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                    place, this, IDC_PRINT_TREE);
    // A control created in code does not get the dialog template's font by itself.
    m_tree.SetFont(GetFont());
    m_hImages = ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 3, 0);
    // Added in array order, so the indexes 0, 1 and 2 match the Image values. The image list takes
    // a copy, so the bitmap may go at the end of the pass.
    for (const UINT id : kImages) {
        CBitmap picture;
        picture.LoadBitmap(id);
        ImageList_AddMasked(m_hImages, static_cast<HBITMAP>(picture), kImageMask);
    }
    m_tree.SetImageList(m_hImages, TVSIL_NORMAL);
}

void CCommonPrintDlg::readOptions() {
    CStoredSetting& stored = settings();
    // Any nonzero stored value becomes 1, as the member knows just 0 and 1.
    m_nPanelPagesChoice = stored.GetPagesSelection() != 0 ? 1 : 0;
    m_bNoPageBreaks = stored.GetSupressPagebreak();
    m_bHideEmptyTables = stored.GetHideEmptyTables();
    m_bSaveChanges = stored.GetSaveChanges() != 0;
    int value = 0;
    // The option is on when the call succeeds and the value is nonzero. A failed read therefore
    // gives FALSE, although the member starts as TRUE.
    m_bSuppressCovers = stored.GetSuppressCoverPages(value) && value != 0;
    value = 0;
    m_bPanelFont = stored.GetUsePanelFont(value) && value != 0;
}

// Stores the new node handles in the selection's entries; toggleNode and showImages find nodes
// through them. It has to run again whenever the data sets are replaced, and the pictures come
// last because they need the handles.
void CCommonPrintDlg::fillTree() {
    m_tree.DeleteAllItems();
    for (auto& set : m_pSelection->m_dataSets) {
        set->m_hTreeItem = m_tree.InsertItem(set->m_strName.GetString());
        for (auto& sub : set->m_subitems) sub->m_hTreeItem = m_tree.InsertItem(sub->m_strName.GetString(), set->m_hTreeItem);
        m_tree.Expand(set->m_hTreeItem, TVE_EXPAND);
    }
    showImages();
}

// The set's own flag is not enough once it has sub data sets. With the flag on and three of them,
// 3 checked gives kChecked, 2 gives kPartlyChecked and 0 gives kNotChecked. Without any, 0 equals
// the size 0 and the set shows kChecked.
CCommonPrintDlg::Image CCommonPrintDlg::ImageOf(const CItemDesc& set) {
    if (!set.m_bChecked) return kNotChecked;
    int checked = 0;
    for (const auto& sub : set.m_subitems) checked += sub->m_bChecked ? 1 : 0;
    if (!set.m_subitems.empty() && checked == 0) return kNotChecked;
    return checked == static_cast<int>(set.m_subitems.size()) ? kChecked : kPartlyChecked;
}

void CCommonPrintDlg::showImages() {
    // Goes over the whole tree, since one click can change a set together with its sub data sets.
    ForEachEntry(*m_pSelection, [&](CItemDesc* set, CSubitemDesc* sub) {
        const HTREEITEM node = sub != nullptr ? sub->m_hTreeItem : set->m_hTreeItem;
        const Image image = sub != nullptr ? ImageOf(*sub) : ImageOf(*set);
        // The same picture serves the normal and the selected state, so selecting a node does not
        // seem to change its check.
        m_tree.SetItemImage(node, image, image);
    });
}

// The templates of the template folder, in the order found. On the first
// fill a current template that is not among them (never saved, or kept
// elsewhere) is shown by a placeholder entry.
void CCommonPrintDlg::fillTemplateList(bool firstFill) {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_PRINT_TEMPLATE_LIST);
    ::SendMessage(list, CB_RESETCONTENT, 0, 0);
    CString folder;
    settings().GetTemplateDirectory(folder);
    // An empty folder gets no backslash: "*.tpl" then searches the current directory instead of
    // the root of the drive.
    if (!folder.IsEmpty() && folder.Right(1) != "\\" && folder.Right(1) != "/") folder += "\\";
    WIN32_FIND_DATA found{};
    const HANDLE search = ::FindFirstFile((folder + "*.tpl").GetString(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // FindFirstFile has already delivered one file, hence the test at the end of the loop.
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
        } while (::FindNextFile(search, &found));
        ::FindClose(search);
    }
    const LRESULT count = ::SendMessage(list, CB_GETCOUNT, 0, 0);
    ::EnableWindow(list, count > 0);
    // With no template files the list stays empty and disabled, without the placeholder.
    if (count <= 0) return;
    ::SendMessage(list, CB_SETCURSEL, 0, 0);
    // The list's own search ignores case; the template name must match exactly.
    bool matched = false;
    for (LRESULT i = 0; i < count && !matched; ++i) {
        // The entries read here come from found.cFileName, itself MAX_PATH characters long, so the
        // buffer holds them.
        char text[MAX_PATH] = {};
        ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        matched = m_strTemplateName == text;
        if (matched) ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    if (!matched && firstFill) {
        // Uses the index the list returns, because a sorted list need not put the new entry last.
        const LRESULT added = ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kUnsavedTemplate));
        ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(added), 0);
    }
}

void CCommonPrintDlg::showPageList() {
    // The text is always made from the selection's pages, which puts typed input into standard
    // form: pages 1, 2, 3 and 5 read "1-3,5".
    m_strPageList = FormatPageList(m_pSelection->m_panelPages);
    ::SetDlgItemText(m_hWnd, IDC_PRINT_PANEL_PAGE_LIST, m_strPageList.GetString());
}

// The counterpart of readControls: a change in a control that has not been read into its member is
// overwritten here.
void CCommonPrintDlg::showOptions() {
    CheckRadioButton(IDC_PRINT_ALL_PANEL_PAGES, IDC_PRINT_CHOSEN_PANEL_PAGES,
                     m_nPanelPagesChoice == 0 ? IDC_PRINT_ALL_PANEL_PAGES : IDC_PRINT_CHOSEN_PANEL_PAGES);
    CheckDlgButton(IDC_PRINT_NO_PAGE_BREAKS, m_bNoPageBreaks ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PRINT_SUPPRESS_COVERS, m_bSuppressCovers ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PRINT_HIDE_EMPTY_TABLES, m_bHideEmptyTables ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PRINT_SAVE_CHANGES, m_bSaveChanges ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PRINT_PANEL_FONT, m_bPanelFont ? BST_CHECKED : BST_UNCHECKED);
    ::SetDlgItemText(m_hWnd, IDC_PRINT_PANEL_PAGE_LIST, m_strPageList.GetString());
}

void CCommonPrintDlg::readControls() {
    m_nPanelPagesChoice = IsDlgButtonChecked(IDC_PRINT_CHOSEN_PANEL_PAGES) == BST_CHECKED ? 1 : 0;
    m_bNoPageBreaks = IsDlgButtonChecked(IDC_PRINT_NO_PAGE_BREAKS) == BST_CHECKED;
    m_bSuppressCovers = IsDlgButtonChecked(IDC_PRINT_SUPPRESS_COVERS) == BST_CHECKED;
    m_bHideEmptyTables = IsDlgButtonChecked(IDC_PRINT_HIDE_EMPTY_TABLES) == BST_CHECKED;
    m_bSaveChanges = IsDlgButtonChecked(IDC_PRINT_SAVE_CHANGES) == BST_CHECKED;
    m_bPanelFont = IsDlgButtonChecked(IDC_PRINT_PANEL_FONT) == BST_CHECKED;
    GetDlgItemText(IDC_PRINT_PANEL_PAGE_LIST, m_strPageList);
}

// Tree checks.

int CCommonPrintDlg::checkedCount() const {
    // Data sets and sub data sets count alike: a checked set with two checked sub data sets counts
    // 3.
    int count = 0;
    ForEachEntry(*m_pSelection, [&](CItemDesc* set, CSubitemDesc* sub) {
        count += (sub != nullptr ? sub->m_bChecked != 0 : set->m_bChecked != 0) ? 1 : 0;
    });
    return count;
}

bool CCommonPrintDlg::refuseLastCheck() const {
    // Asked before a check is cleared, so the check in question is still part of the count.
    if (checkedCount() > 1) return false;
    ShowMessage(m_hWnd, IDS_ONE_ITEM_MUST_BE_CHECKED, MB_ICONEXCLAMATION);
    return true;
}

void CCommonPrintDlg::toggleNode(HTREEITEM node) {
    for (auto& set : m_pSelection->m_dataSets) {
        if (set->m_hTreeItem == node) {
            if (set->m_bChecked && refuseLastCheck()) return;
            set->m_bChecked = set->m_bChecked ? 0 : 1;
            // The sub data sets take the set's new state, whatever mixture they had before.
            for (auto& sub : set->m_subitems) sub->m_bChecked = set->m_bChecked;
            showImages();
            return;
        }
        for (auto& sub : set->m_subitems) {
            if (sub->m_hTreeItem != node) continue;
            if (sub->m_bChecked && refuseLastCheck()) return;
            sub->m_bChecked = sub->m_bChecked ? 0 : 1;
            // Checking a sub data set has to check its set as well, since ImageOf shows a set with
            // a cleared flag as not checked whatever lies below it.
            if (sub->m_bChecked) set->m_bChecked = 1;
            showImages();
            return;
        }
    }
}

// Only a click on a node's check picture changes it. The node under the
// click is the one changed (the tree selects it too).
void CCommonPrintDlg::OnTreeClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // The handler takes the click's place from the cursor, and HitTest expects it in the tree's
    // client coordinates.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    m_tree.ScreenToClient(&cursor);
    TVHITTESTINFO hit{};
    hit.pt = cursor;
    const HTREEITEM node = m_tree.HitTest(&hit);
    if (node == nullptr || (hit.flags & TVHT_ONITEMICON) == 0) return;
    m_tree.SelectItem(node);
    toggleNode(node);
}

void CCommonPrintDlg::OnSelectAll() {
    ForEachEntry(*m_pSelection, [](CItemDesc* set, CSubitemDesc* sub) {
        if (sub != nullptr) sub->m_bChecked = 1;
        else set->m_bChecked = 1;
    });
    showImages();
}

// Panel pages.

void CCommonPrintDlg::OnAllPanelPages() { ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_PANEL_PAGE_LIST), FALSE); }

// OnAllPanelPages leaves the selection's pages alone, so switching back shows the last accepted
// list again.
void CCommonPrintDlg::OnChosenPanelPages() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_PANEL_PAGE_LIST), TRUE);
    showPageList();
}

void CCommonPrintDlg::OnPageListKillFocus() {
    CString typed;
    GetDlgItemText(IDC_PRINT_PANEL_PAGE_LIST, typed);
    // A refused list leaves m_panelPages untouched, so showPageList below puts the previous text
    // back. With 10 pages, "12" and "3-1" are refused, while "3,1-2" is accepted and then reads
    // "1-3".
    if (!ParsePageList(typed, m_pSelection->m_nPanelPageCount, m_pSelection->m_panelPages))
        ShowMessage(m_hWnd, IDS_INVALID_PRINT_RANGE, MB_ICONWARNING);
    showPageList();
}

// Templates.

void CCommonPrintDlg::OnTemplateChosen() {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_PRINT_TEMPLATE_LIST);
    const LRESULT index = ::SendMessage(list, CB_GETCURSEL, 0, 0);
    char text[MAX_PATH] = {};
    if (index >= 0) ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    // Nothing is sent when no entry is selected, when the template is already the current one, or
    // for the placeholder, which stands for no file.
    if (index < 0 || m_strTemplateName == text || std::string(text) == kUnsavedTemplate) {
        ::MessageBeep(MB_OK);
        return;
    }
    // Set before sending for two reasons: the message carries a pointer to this string, and
    // OnTemplateLoaded, running inside the send, selects the list entry that matches it.
    m_strTemplateName = CString(text).Left(static_cast<int>(kTemplateNameLength));
    // The view loads the template and answers with 9488 before this returns.
    sendToView(WM_PRINT_LOAD_TEMPLATE, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(m_strTemplateName.GetString()));
}

LRESULT CCommonPrintDlg::OnTemplateLoaded(WPARAM lastPage, LPARAM result) {
    if (result == kTemplateNotLoaded) {
        ShowMessage(m_hWnd, IDS_TEMPLATE_NOT_LOADED, MB_ICONEXCLAMATION);
        return 0;
    }
    if (result == kTemplateWithoutDataSets) {
        ShowMessage(m_hWnd, IDS_NO_DATA_SETS, MB_ICONEXCLAMATION);
        // Closing through OnCancel also gives the view its closing message. EndDialog does not
        // destroy the window at once, so the OnTemplateChosen call that is still waiting can
        // return normally.
        OnCancel();
        return 0;
    }
    // The tree and the page list are rebuilt from m_pSelection, so it has to describe the new
    // template by the time this answer arrives.
    fillTree();
    fillTemplateList(false);
    showPageList();
    m_pSelection->m_nLastReportPage = static_cast<int>(lastPage);
    m_pSelection->m_bPrinterChanged = 0;
    showOptions();
    return 0;
}

LRESULT CCommonPrintDlg::OnRefresh(WPARAM, LPARAM) {
    showOptions();
    return 0;
}

void CCommonPrintDlg::OnPrinterSetup() {
    // The controls are read first because an answer from the view during the send below can run
    // showOptions, which would otherwise put older values back on the screen.
    readControls();
    // Uses the shared device from GetDeviceInfo when the caller set none.
    CDeviceInfo& device = m_pDevice != nullptr ? *m_pDevice : GetDeviceInfo();
    if (device.PrintSetup(1, 1, kPrinterSetupFlags, 0, 0)) sendToView(WM_PRINT_PRINTER_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
    m_pSelection->m_bPrinterChanged = 1;
}

// Closing.

void CCommonPrintDlg::storeOptions() {
    // Relies on readControls having run. The options for saving changes and hiding empty tables
    // are stored elsewhere, in rememberCheckStates and OnOK.
    CStoredSetting& stored = settings();
    stored.SetSupressPagebreak(m_bNoPageBreaks);
    stored.SetPagesSelection(m_nPanelPagesChoice);
    stored.SetUsePanelFont(m_bPanelFont ? 1 : 0);
    stored.SetSuppressCoverPages(m_bSuppressCovers ? 1 : 0);
}

void CCommonPrintDlg::rememberCheckStates() {
    if (m_pGraph != nullptr) {
        m_pGraph->GetPrintSelection().clear();
        m_pGraph->SetPrintSelectionValid(1);
    }
    settings().SetSaveChanges(m_bSaveChanges ? 1 : 0);
    // The marks carry no names, so their position alone ties them to the entries. A checked set
    // with sub data sets checked and unchecked, followed by an unchecked set without any, gives 1,
    // 1, 0, 0.
    if (m_pGraph != nullptr) m_pGraph->GetPrintSelection() = CheckStatesOf(*m_pSelection);
}

// The message set by the caller tells the view whether a print or a preview ends; result is 0 for
// OK and 1 for Cancel.
void CCommonPrintDlg::closeWith(LPARAM result) { sendToView(m_nClosingMessage, 0, result); }

// The order matters: the controls are read before anything is stored, and the selection and
// settings are complete before closeWith, since the view handles that message at once. The dialog
// ends last, so its window still exists while the view works.
void CCommonPrintDlg::OnOK() {
    readControls();
    if (m_nPanelPagesChoice == 0) {
        m_pSelection->m_panelPages.clear();
        for (int p = 1; p <= m_pSelection->m_nPanelPageCount; ++p) m_pSelection->m_panelPages.push_back(static_cast<UINT>(p));
    }
    storeOptions();
    rememberCheckStates();
    settings().SetHideEmptyTables(m_bHideEmptyTables);
    // The stored setting is accompanied by this flag outside the class, and both are set before
    // the view is told to save or print.
    HideEmptyTablesFlag = m_bHideEmptyTables ? 1 : 0;
    m_pSelection->m_bAllReportPages = IsDlgButtonChecked(IDC_PRINT_ALL_REPORT_PAGES) == BST_CHECKED ? 1 : 0;
    // The check marks are already in the layout when the view is asked to save. When saving is not
    // wanted, the document is marked unmodified instead.
    if (m_bSaveChanges) sendToView(WM_PRINT_SAVE_TEMPLATE, 0, 0);
    else if (m_pDocument != nullptr) m_pDocument->SetModifiedFlag(FALSE);
    closeWith(0);
    EndDialog(IDOK);
}

void CCommonPrintDlg::OnCancel() {
    // Neither options nor check marks are stored on this path; the view just learns of the cancel,
    // while the window still exists.
    closeWith(1);
    EndDialog(IDCANCEL);
}
