/*
 * Edits the project's time triggers on working copies and writes them back only on OK. The list's
 * rows point at trigger objects the dialog owns, and the selected row decides which trigger both
 * tab pages edit in place. Key macros are likewise edited in a private copy. OK checks each row,
 * writes the table, frees the triggers and then copies the macros back; Cancel just drops the
 * copies. Rows must go before the triggers they point at.
 */
#include "projectdlg/TimeSchedulerDlg.h"

#include <algorithm>

#include "afxui/CPropertySheet.h"
#include "model/macros/MacroKeyData.h"
#include "projectdlg/resource.h"
#include "win32/messagebox.h"
#include "win32ui/commctrl.h"
#include "win32ui/styles.h"

namespace {

constexpr int kListWidth = 160;
constexpr UINT kHelpContextBase = 0x10000;
constexpr UINT kHelpCommand = 15;
constexpr int kMacroEvent = KEY_EVENT_PRESSED;

const char* const kInUseText =
    " Can not Delete this Time Scheduler. Some fields in this project uses this Time Scheduler";
const char* const kKeyLimitText = "Touch Key Limit Exceeded !!";
const char* const kNoPeriodText =
    "At least one time period must be specified when using the 'Enable only for a specific time' option.";
const char* const kInvalidDateTimeText = "Invalid date/time";
const char* const kPeriodOrderText = "Invalid Before date and/or time !!!\nCan't be smaller than 'After' time";

// The caption "title/first tab/second tab".
std::vector<std::string> SplitCaption(const std::string& caption) {
    // "Timer/Time/Enable" gives three parts, with slashes found at 5 and 10. A caption with fewer
    // slashes is padded with empty strings, because createPages() reads parts 0 to 2 without
    // checking.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t slash; (slash = caption.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(caption.substr(start, slash - start));
    parts.push_back(caption.substr(start));
    while (parts.size() < 3) parts.emplace_back();
    return parts;
}

// A trigger stores the bare key number, while the macro list is searched by the number combined
// with the user-key base. Lookups and removals have to go through this conversion.
WORD MacroKeyCode(int number) { return static_cast<WORD>(number | KEY_CODE_USER_BASE); }

}  // namespace

BEGIN_MESSAGE_MAP(CTSTDlg, CDialog)
    ON_COMMAND(ID_TSCHED_ADD, OnAddTrigger)
    ON_COMMAND(ID_TSCHED_DELETE, OnDeleteTrigger)
    ON_BN_CLICKED(IDC_TSCHED_EDIT_MACRO, OnEditMacro)
    ON_BN_CLICKED(IDC_TSCHED_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TSCHED_LIST, OnItemChanged)
    ON_NOTIFY(LVN_ENDLABELEDIT, IDC_TSCHED_LIST, OnEndLabelEdit)
END_MESSAGE_MAP()

CTSTDlg::CTSTDlg(Services services, CWnd* parent)
    : CDialog(IDD_TIME_SCHEDULER, parent), m_services(std::move(services)), m_page1(*this), m_page2(*this) {
    if (m_services.keyMacros) m_keyMacros.CopyFrom(*m_services.keyMacros);
}

CTSTDlg::~CTSTDlg() = default;

BOOL CTSTDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Edits pending elsewhere are committed before loadTriggers() reads the project table.
    if (m_services.commitPendingEdits) m_services.commitPendingEdits();
    createToolBar();
    m_list.SubclassDlgItem(IDC_TSCHED_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, kListWidth);
    m_tabs.SubclassDlgItem(IDC_TSCHED_TABS, this);
    // The pages must exist before loadTriggers(): selecting its first row can notify
    // OnItemChanged(), which refreshes both pages.
    createPages();
    loadTriggers();
    RefreshPages();
    return TRUE;
}

void CTSTDlg::createToolBar() {
    const HWND placeholder = ::GetDlgItem(m_hWnd, IDC_TSCHED_TOOLBAR_PROXY);
    // The placeholder only supplies the tool bar's position and size. Without it the dialog runs
    // with no tool bar.
    if (!placeholder) return;
    RECT r{};
    ::GetWindowRect(placeholder, &r);
    ScreenToClient(&r);
    ::ShowWindow(placeholder, SW_HIDE);
    if (m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                             CCS_NORESIZE,
                         r, this, IDC_TSCHED_TOOLBAR))
        m_toolBar.LoadToolBar(IDR_TIME_SCHEDULER_BAR);
}

void CTSTDlg::createPages() {
    CString caption;
    GetWindowText(caption);
    const auto parts = SplitCaption(caption.GetString());
    SetWindowText(parts[0].c_str());
    m_page1.Create(IDD_TIME_SCHEDULER_TIME, &m_tabs);
    m_page2.Create(IDD_TIME_SCHEDULER_ENABLE, &m_tabs);
    m_tabs.AppendPage(&m_page1, parts[1].c_str());
    m_tabs.AppendPage(&m_page2, parts[2].c_str());
}

void CTSTDlg::loadTriggers() {
    if (m_services.project) m_triggers = ReadSchedulerTable(*m_services.project);
    for (const auto& trigger : m_triggers) appendRow(trigger.get());
    if (!m_triggers.empty()) selectRow(0);
}

int CTSTDlg::appendRow(CTSTTrigger* trigger) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), trigger->m_strName.c_str());
    // The row borrows the pointer and m_triggers keeps ownership. When the vector grows it moves
    // the unique_ptrs and not the triggers, so pointers held by rows stay valid.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(trigger));
    return row;
}

void CTSTDlg::selectRow(int row) {
    if (row < 0 || row >= m_list.GetItemCount()) return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
    m_nSelected = row;
}

CTSTTrigger* CTSTDlg::triggerAt(int row) const {
    if (row < 0 || row >= m_list.GetItemCount()) return nullptr;
    return reinterpret_cast<CTSTTrigger*>(m_list.GetItemData(row));
}

CTSTTrigger* CTSTDlg::SelectedTrigger() const { return triggerAt(m_nSelected); }

void CTSTDlg::RefreshPages() {
    m_page1.Refresh(SelectedTrigger());
    m_page2.Refresh(SelectedTrigger());
}

void CTSTDlg::OnItemChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    *result = 0;
    // Moving the selection notifies for the row losing it and for the row gaining it, and focus
    // changes notify too. Only a flipped selected bit matters here.
    if ((change->uChanged & LVIF_STATE) == 0 || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
    // The list is asked again instead of trusting the notified row, which may be the one just
    // deselected. With nothing selected this gives -1, and the pages are then refreshed with a
    // null trigger.
    m_nSelected = m_list.GetNextItem(-1, LVNI_SELECTED);
    RefreshPages();
}

void CTSTDlg::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
    *result = FALSE;
    CTSTTrigger* trigger = triggerAt(info->item.iItem);
    // The text pointer is null when the user cancels the label edit. An empty name is refused as
    // well, so the old one stays.
    if (!trigger || !info->item.pszText || info->item.pszText[0] == '\0') return;
    trigger->m_strName = info->item.pszText;
    m_list.SetItemText(info->item.iItem, 0, info->item.pszText);
    *result = TRUE;
}

void CTSTDlg::OnAddTrigger() {
    m_triggers.push_back(std::make_unique<CTSTTrigger>());
    appendRow(m_triggers.back().get());
    RefreshPages();
    // With no row chosen before, the new row is chosen, so the user edits
    // what was just added.
    selectRow(m_nSelected >= 0 ? m_nSelected : m_list.GetItemCount() - 1);
    RefreshPages();
}

void CTSTDlg::OnDeleteTrigger() {
    CTSTTrigger* trigger = SelectedTrigger();
    if (!trigger) return;
    // The usage check takes the row number, so it has to run while the row still exists.
    if (m_services.isTriggerUsed && m_services.isTriggerUsed(m_nSelected)) {
        ::MessageBox(m_hWnd, kInUseText, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The row is saved and the selection cleared first, because deleting the row can notify
    // OnItemChanged() in the middle of this method.
    const int row = m_nSelected;
    m_nSelected = -1;
    m_list.DeleteItem(row);
    if (trigger->m_nMacroKey != SCHED_NO_MACRO) m_keyMacros.RemoveKey(MacroKeyCode(trigger->m_nMacroKey));
    // Item -1 applies the change to all rows, so no neighbour stays selected. The index is reset
    // once more below because these notifications may have set it.
    m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_nSelected = -1;
    // This frees the trigger, so its macro key had to be read above. The refresh that follows
    // makes both pages let go of their pointer to it.
    std::erase_if(m_triggers, [trigger](const auto& owned) { return owned.get() == trigger; });
    RefreshPages();
}

void CTSTDlg::OnEditMacro() {
    CTSTTrigger* trigger = SelectedTrigger();
    if (!trigger) return;
    CMacroKeyData* key =
        trigger->m_nMacroKey != SCHED_NO_MACRO ? m_keyMacros.FindKey(MacroKeyCode(trigger->m_nMacroKey), FALSE) : nullptr;
    // A first edit, or a key number no longer in the list, gets a new key. The limit is inclusive:
    // a number equal to USER_KEY_LIMIT is still accepted.
    if (!key) {
        const int number = m_keyMacros.GetNextUserKeyCode();
        if (number > USER_KEY_LIMIT) {
            ::MessageBox(m_hWnd, kKeyLimitText, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        key = new CMacroKeyData(MacroKeyCode(number));
        m_keyMacros.Append(key);
        trigger->m_nMacroKey = number;
    }
    if (!m_services.editMacro) return;
    // The editor works on a clone, so a cancelled edit leaves the stored macro as it was; only an
    // accepted one is copied back.
    std::unique_ptr<CMacroKeyData> copy(key->Clone());
    CPrimitiveDataVector* macro = copy->GetPrimitiveList(kMacroEvent);
    if (!macro || !m_services.editMacro(*macro, key->GetKeyCode())) return;
    key->CopyFrom(*copy);
    if (m_services.markModified) m_services.markModified();
}

void CTSTDlg::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kHelpContextBase + ID_TSCHED_ADD, kHelpCommand);
}

LRESULT CTSTDlg::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    return TRUE;
}

// Stops at the first failing row, so the user is led to one problem at a time and OnOK() writes
// nothing until all rows pass.
bool CTSTDlg::validate() {
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        CTSTTrigger* trigger = triggerAt(row);
        if (!trigger) continue;
        const TriggerCheck check = CheckTrigger(*trigger);
        if (check.failure == TriggerCheck::None) continue;
        showFailure(row, check);
        return false;
    }
    return true;
}

void CTSTDlg::showFailure(int row, const TriggerCheck& check) {
    switch (check.failure) {
    case TriggerCheck::NoPeriod:
        ::MessageBox(m_hWnd, kNoPeriodText, nullptr, MB_OK | MB_ICONINFORMATION);
        selectRow(row);
        m_tabs.ActivatePage(1);
        RefreshPages();
        break;
    case TriggerCheck::InvalidDateTime:
        m_nFocusControl = check.focusControl;
        ::MessageBox(m_hWnd, kInvalidDateTimeText, nullptr, MB_OK | MB_ICONINFORMATION);
        selectRow(row);
        RefreshPages();
        // The time page is brought forward before focus goes to the edit that failed. A zero
        // control id means there is no edit to point at, and focus is left alone.
        m_tabs.ActivatePage(0);
        if (HWND focus = m_nFocusControl ? ::GetDlgItem(m_page1.m_hWnd, m_nFocusControl) : nullptr) {
            ::SetFocus(focus);
            ::SendMessage(focus, EM_SETSEL, 0, -1);
        }
        break;
    case TriggerCheck::PeriodOrder:
        ::MessageBox(m_hWnd, kPeriodOrderText, nullptr, MB_OK | MB_ICONINFORMATION);
        selectRow(row);
        RefreshPages();
        m_tabs.ActivatePage(1);
        break;
    case TriggerCheck::None:
        break;
    }
}

void CTSTDlg::OnOK() {
    if (!validate()) return;
    if (m_services.project) {
        // The table is written in the list's row order. These pointers are borrowed, so the write
        // has to finish before freeTriggers().
        std::vector<const CTSTTrigger*> rows;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            if (const CTSTTrigger* trigger = triggerAt(row)) rows.push_back(trigger);
        WriteSchedulerTable(*m_services.project, rows);
    }
    freeTriggers();
    applyKeyMacros();
    if (m_services.markModified) m_services.markModified();
    if (m_services.updateViews) m_services.updateViews();
    CDialog::OnOK();
}

void CTSTDlg::applyKeyMacros() {
    if (!m_services.keyMacros) return;
    auto& keys = m_keyMacros.Keys();
    // Sorting by key code puts keys added in this session in their place among the older ones.
    // Renumbering comes last, when both the trigger table and the key list are already written.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CMacroKeyData* a, const CMacroKeyData* b) { return a->GetKeyCode() < b->GetKeyCode(); });
    m_services.keyMacros->CopyFrom(m_keyMacros);
    if (m_services.renumberTriggerKeys) m_services.renumberTriggerKeys();
}

void CTSTDlg::freeTriggers() {
    m_nSelected = -1;
    // Rows are cleared before the triggers so that none is left with a freed pointer. The handle
    // check allows for a list window that does not exist.
    if (m_list.GetSafeHwnd()) m_list.DeleteAllItems();
    m_triggers.clear();
}

void CTSTDlg::OnCancel() {
    freeTriggers();
    // The project's own macro list is written only in applyKeyMacros(), so emptying this copy
    // discards the macro edits.
    m_keyMacros.DeleteAll();
    CDialog::OnCancel();
}
