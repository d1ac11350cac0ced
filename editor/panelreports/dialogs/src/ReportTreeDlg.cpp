/*
 * Shows the reports of a set as children of one root item, beside a property sheet for the
 * selected report. When the selection changes, the sheet is first saved into the report being
 * left, then the new report becomes current and is loaded; set->current must therefore still name
 * the old report when the saving starts. Item data holds a plain pointer to a report that the set
 * owns. Renames and language changes update the tree and the sheet in place, and OK brings the set
 * into the tree's order.
 */
#include "panelreportdialogs/ReportTreeDlg.h"

#include <cstdlib>

#include "ReportDialogStrings.h"
#include "afxui/afxwin.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "win32ui/commctrl.h"
#include "win32ui/menus.h"
#include "win32ui/styles.h"

namespace {
constexpr int kNumberAfter = 7;  // "Report " before a report's number
constexpr UINT kToolBarId = 131;
}

BEGIN_MESSAGE_MAP(CReportTreeDlg, CDialog)
    ON_BN_CLICKED(IDC_REPORT_NEW, OnNew)
    ON_BN_CLICKED(IDC_REPORT_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_REPORT_HELP, OnHelp)
    ON_COMMAND(ID_REPORT_ADD, OnNew)
    ON_COMMAND(ID_REPORT_REMOVE, OnDelete)
    ON_COMMAND(ID_TEXT_SELECT_LANGUAGE, OnSelectLanguage)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
END_MESSAGE_MAP()

CReportTreeDlg::CReportTreeDlg(ReportSheetContext& context, CWnd* parent)
    : CDialog(IDD_REPORTS, parent), m_context(context) {
    // The dialog always opens in the first project language.
    m_context.language = 0;
}

CReportTreeDlg::~CReportTreeDlg() = default;

BOOL CReportTreeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_REPORT_TREE, this);
    // The sheet must exist before an item is selected, because TVN_SELCHANGED leads to
    // showSelected, which uses it without a check.
    m_pSheet = std::make_unique<CReportProperties>(m_context);
    if (!m_pSheet->Create(this, WS_CHILD | WS_TABSTOP, WS_EX_CONTROLPARENT)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    createToolBar();
    CRect place;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_REPORT_SHEET_PLACE), &place);
    ScreenToClient(&place);
    m_pSheet->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_root = m_tree.InsertItem(reportdlg::DialogString(IDS_REPORTS_ROOT).c_str());
    m_tree.SetItemData(m_root, 0);
    // Without a current report takeSheetSettings does nothing, so selecting the first item below
    // does not save a sheet that was never loaded.
    m_context.set->current = nullptr;
    for (const auto& report : m_context.set->reports) addReportItem(report.get());
    m_tree.SelectItem(m_context.set->reports.empty() ? m_root : itemAt(0));
    showSelected();
    return TRUE;
}

HTREEITEM CReportTreeDlg::addReportItem(CReport* report) {
    const std::string name = reporttext::LanguageOf(report->name, m_context.language, m_context.set->languages);
    HTREEITEM item = m_tree.InsertItem(name.c_str(), m_root);
    // The pointer stays good while the set grows, since the reports are held by unique_ptr and do
    // not move themselves.
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(report));
    m_tree.Expand(m_root, TVE_EXPAND);
    return item;
}

CReport* CReportTreeDlg::reportOf(HTREEITEM item) const {
    return item != nullptr && item != m_root ? reinterpret_cast<CReport*>(m_tree.GetItemData(item)) : nullptr;
}

// Returns the position among the root's children, or -1 for the root, for null and for an unknown
// item.
int CReportTreeDlg::indexOf(HTREEITEM item) const {
    int index = 0;
    for (HTREEITEM at = m_tree.GetChildItem(m_root); at != nullptr; at = m_tree.GetNextSiblingItem(at), ++index)
        if (at == item) return index;
    return -1;
}

HTREEITEM CReportTreeDlg::itemAt(int index) const {
    HTREEITEM at = m_tree.GetChildItem(m_root);
    for (int i = 0; at != nullptr && i < index; ++i) at = m_tree.GetNextSiblingItem(at);
    return at;
}

// Called directly as well as from TVN_SELCHANGED, since selecting an item that is already selected
// sends no notification.
void CReportTreeDlg::showSelected() {
    CReport* report = reportOf(m_tree.GetSelectedItem());
    m_context.set->current = report;
    if (report == nullptr) {
        m_pSheet->ShowWindow(SW_HIDE);
        return;
    }
    m_pSheet->ShowWindow(SW_SHOW);
    m_pSheet->LoadReport();
}

void CReportTreeDlg::takeSheetSettings() {
    if (m_context.set->current != nullptr) m_pSheet->SaveReport();
}

// New reports count on from the highest "Report N" there is.
int CReportTreeDlg::newReportNumber() const {
    const auto& reports = m_context.set->reports;
    if (reports.empty()) return 1;
    // The count is the starting value: three reports without a number give 3, while "Report 5"
    // among them gives 6. A name no longer than the prefix counts as 0.
    int number = static_cast<int>(reports.size());
    for (const auto& report : reports) {
        const std::string name = reporttext::LanguageOf(report->name, m_context.language, m_context.set->languages);
        const int found = name.size() > kNumberAfter ? std::atoi(name.c_str() + kNumberAfter) : 0;
        if (found >= number) number = found + 1;
    }
    return number;
}

void CReportTreeDlg::OnNew() {
    takeSheetSettings();
    auto report = std::make_unique<CReport>(newReportNumber(), m_context.set->paper.width, m_context.set->languages);
    CReport* added = report.get();
    m_context.set->reports.push_back(std::move(report));
    m_tree.SelectItem(addReportItem(added));
    showSelected();
}

void CReportTreeDlg::OnDelete() {
    HTREEITEM item = m_tree.GetSelectedItem();
    const int index = indexOf(item);
    if (reportOf(item) == nullptr || index < 0) return;
    // Cleared first: deleting the item can send TVN_SELCHANGED, which would otherwise save the
    // sheet into the report that is about to go.
    m_context.set->current = nullptr;
    m_tree.DeleteItem(item);
    // Positions count from 1 and refer to the list as it is at that moment: deleting the first
    // report twice in a row records 1 and 1.
    m_deleted.push_back(index + 1);
    m_context.set->DeleteReport(index);
    const int left = static_cast<int>(m_context.set->reports.size());
    // Deleting the last of three reports selects the new last one. Further up, the tree may have
    // chosen an item itself, and that choice is kept.
    if (left == 0) m_tree.SelectItem(m_root);
    else if (index >= left) m_tree.SelectItem(itemAt(left - 1));
    else if (m_tree.GetSelectedItem() == nullptr) m_tree.SelectItem(itemAt(index));
    showSelected();
}

BOOL CReportTreeDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != IDC_REPORT_TREE) return CDialog::OnNotify(wParam, lParam, result);
    switch (header->code) {
        case NM_RCLICK:
            showContextMenu();
            if (result) *result = 1;
            return TRUE;
        case TVN_SELCHANGED:
            // The set's current report is still the one being left.
            takeSheetSettings();
            showSelected();
            break;
        case TVN_BEGINLABELEDIT: {
            const auto* info = reinterpret_cast<const NMTVDISPINFO*>(lParam);
            // For this notification a nonzero result cancels the editing.
            if (result) *result = info->item.hItem == m_root;  // the root keeps its label
            return TRUE;
        }
        case TVN_ENDLABELEDIT: {
            const auto* info = reinterpret_cast<const NMTVDISPINFO*>(lParam);
            CReport* report = reportOf(info->item.hItem);
            // pszText is null when the user cancels the edit. Such a label and an empty one are
            // turned down, and the old name stays.
            const bool accepted = report != nullptr && info->item.pszText != nullptr && info->item.pszText[0] != '\0';
            if (accepted) {
                report->Rename(info->item.pszText, m_context.language, m_context.set->languages);
                // A header or footer field may show the report's name, so an active page of that
                // kind is loaded again.
                if (m_pSheet->IsHeaderActive() || m_pSheet->IsFooterActive()) m_pSheet->LoadReport();
            }
            if (result) *result = accepted;
            return TRUE;
        }
        default: break;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// The set's reports take the tree's order.
void CReportTreeDlg::rebuildOrder() {
    // Each report moves over as its item is met. Moving a unique_ptr leaves the report at its
    // address, so the item data still matches, and an emptied slot matches no later item.
    std::vector<std::unique_ptr<CReport>> ordered;
    auto& reports = m_context.set->reports;
    for (HTREEITEM at = m_tree.GetChildItem(m_root); at != nullptr; at = m_tree.GetNextSiblingItem(at))
        for (auto& report : reports)
            if (report.get() == reportOf(at)) ordered.push_back(std::move(report));
    if (ordered.size() == reports.size()) reports = std::move(ordered);
}

void CReportTreeDlg::OnOK() {
    takeSheetSettings();
    rebuildOrder();
    EndDialog(IDOK);
}

void CReportTreeDlg::OnCancel() {
    takeSheetSettings();
    EndDialog(IDCANCEL);
}

// The item under the mouse is selected; the root (or no item) offers "Add
// report", a report "Delete report".
void CReportTreeDlg::showContextMenu() {
    POINT screen{};
    GetCursorPos(&screen);
    TVHITTESTINFO hit{};
    // TVM_HITTEST expects client coordinates of the tree, while the menu below is placed in screen
    // coordinates.
    hit.pt = screen;
    ::ScreenToClient(m_tree.GetSafeHwnd(), &hit.pt);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(m_tree.SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // A right click alone does not move the selection, yet OnDelete works on the selected item.
    if (item != nullptr) m_tree.SelectItem(item);
    const HMENU menu = LoadMenu(reportdlg::DialogModule(), MAKEINTRESOURCE(IDR_REPORT_TREE_MENU));
    if (menu == nullptr) return;
    const bool onReport = reportOf(m_tree.GetSelectedItem()) != nullptr;
    TrackPopupMenu(GetSubMenu(menu, onReport ? 1 : 0), TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, 0, m_hWnd,
                   nullptr);
    DestroyMenu(menu);
}

// Only the working-language button of the text tool bar is shown.
void CReportTreeDlg::createToolBar() {
    const HWND placeholder = ::GetDlgItem(m_hWnd, IDC_REPORT_TOOLBAR_PLACE);
    RECT r{};
    ::GetWindowRect(placeholder, &r);
    ScreenToClient(&r);
    ::ShowWindow(placeholder, SW_HIDE);
    if (!m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER, r, this, kToolBarId))
        return;
    m_toolBar.CreateButtons();
    m_toolBar.HideButton(ID_TEXT_SELECT_LANGUAGE, FALSE);
    m_toolBar.SetLanguageNames(m_context.languageNames);
    m_toolBar.SetCurrentLanguage(m_context.language);
}

void CReportTreeDlg::OnSelectLanguage() {
    // The tool bar may have no window, as createToolBar returns quietly when Create fails.
    if (m_toolBar.GetSafeHwnd()) m_toolBar.ShowLanguageMenu();
}

// Names and texts are shown and edited in the chosen language from now on.
LRESULT CReportTreeDlg::OnLanguageSelected(WPARAM, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(lParam);
    // A selection that carries a nonzero m_dwDocument value is ignored.
    if (selected == nullptr || selected->m_dwDocument[0] != 0 || selected->m_dwDocument[1] != 0) return 0;
    // Must come before the reload below, which refills the controls from the report and would drop
    // choices not yet saved.
    takeSheetSettings();
    m_context.language = selected->m_nLanguage;
    for (HTREEITEM at = m_tree.GetChildItem(m_root); at != nullptr; at = m_tree.GetNextSiblingItem(at))
        if (const CReport* report = reportOf(at))
            m_tree.SetItemText(
                at, reporttext::LanguageOf(report->name, m_context.language, m_context.set->languages).c_str());
    if (m_context.set->current != nullptr) m_pSheet->LoadReport();
    return 0;
}

void CReportTreeDlg::OnHelp() { reportdlg::ShowCommandHelp(ID_REPORT_REPORTS); }
