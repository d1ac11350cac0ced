/*
 * Edits the report triggers of a set: which report each one names, its type and its time.
 * m_nSelected is the index of the trigger being edited, and handlers reach it through selected(),
 * which gives null when there is none. m_pSet must be set before the dialog opens, and edits go
 * into it at once. The dialog formats the time box itself: a typed digit or a spin step changes
 * the stored time, and showTime then writes the text back.
 */
#include "panelreportdialogs/ReportTriggersDlg.h"

#include "ReportDialogStrings.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "win32ui/commctrl.h"

BEGIN_MESSAGE_MAP(CReportTriggersDlg, CDialog)
    ON_BN_CLICKED(IDC_TRIGGER_ADD, OnAdd)
    ON_BN_CLICKED(IDC_TRIGGER_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_REPORT_HELP, OnHelp)
    ON_LBN_SELCHANGE(IDC_TRIGGER_LIST, OnTriggerChosen)
    ON_CBN_SELCHANGE(IDC_TRIGGER_REPORT, OnReportChosen)
    ON_CBN_SELCHANGE(IDC_TRIGGER_TYPE, OnTypeChosen)
    ON_CONTROL(EN_UPDATE, IDC_TRIGGER_TIME, OnTimeUpdate)
END_MESSAGE_MAP()

namespace {
constexpr int kTimeControls[] = {IDC_TRIGGER_REPORT, IDC_TRIGGER_TYPE, IDC_TRIGGER_TIME, IDC_TRIGGER_SPIN};
}

CReportTriggersDlg::CReportTriggersDlg(CWnd* parent) : CDialog(IDD_REPORT_TRIGGERS, parent) {}

BOOL CReportTriggersDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // New triggers are cyclic or daily; a weekday trigger read from a
    // project keeps its type, which the combo does not offer.
    for (int type : {0, 1}) reportdlg::AddComboText(*this, IDC_TRIGGER_TYPE, CTrigg::TypeName(type));
    // Filled in the set's order, because a trigger stores its report as an index and the combo's
    // index is taken over as it is.
    for (const auto& report : m_pSet->reports)
        reportdlg::AddComboText(*this, IDC_TRIGGER_REPORT,
                                reporttext::LanguageOf(report->name, m_nLanguage, m_pSet->languages));
    for (const CTrigg& trigger : m_pSet->triggers)
        reportdlg::AddListText(*this, IDC_TRIGGER_LIST, trigger.GetTypeName());
    SendDlgItemMessage(IDC_TRIGGER_SPIN, UDM_SETRANGE32, 0, 100);
    // Starts without a selection, which leaves the editing controls disabled until a trigger is
    // chosen or added.
    select(-1);
    return TRUE;
}

// The pointer leads into the trigger container, so it must be fetched again after an add or a
// delete.
CTrigg* CReportTriggersDlg::selected() {
    if (m_nSelected < 0 || static_cast<std::size_t>(m_nSelected) >= m_pSet->triggers.size()) return nullptr;
    return &m_pSet->triggers[static_cast<std::size_t>(m_nSelected)];
}

void CReportTriggersDlg::select(int index) {
    m_nSelected = index;
    SendDlgItemMessage(IDC_TRIGGER_LIST, LB_SETCURSEL, static_cast<WPARAM>(index));
    showSelected();
}

void CReportTriggersDlg::showSelected() {
    const CTrigg* trigger = selected();
    for (int id : kTimeControls) GetDlgItem(id)->EnableWindow(trigger != nullptr);
    if (trigger == nullptr) return;
    SendDlgItemMessage(IDC_TRIGGER_REPORT, CB_SETCURSEL, trigger->report);
    // A type above 1 gets -1, which leaves the combo blank; the trigger keeps that type until the
    // user picks another.
    SendDlgItemMessage(IDC_TRIGGER_TYPE, CB_SETCURSEL, trigger->type <= 1 ? trigger->type : static_cast<WPARAM>(-1));
    showTime(0, 0);
}

void CReportTriggersDlg::showTime(int caretStart, int caretEnd) {
    const CTrigg* trigger = selected();
    if (trigger == nullptr) return;
    // SetDlgItemText makes the box send EN_UPDATE, which without this flag would call OnTimeUpdate
    // and from there this method again, without end.
    m_bFormatting = true;
    SetDlgItemText(IDC_TRIGGER_TIME, FormatTriggerTime({trigger->hours, trigger->minutes}).c_str());
    SendDlgItemMessage(IDC_TRIGGER_TIME, EM_SETSEL, static_cast<WPARAM>(caretStart), caretEnd);
    m_bFormatting = false;
}

void CReportTriggersDlg::setListEntry(int index, const std::string& text) {
    reportdlg::ReplaceListText(*this, IDC_TRIGGER_LIST, index, text);
}

void CReportTriggersDlg::OnAdd() {
    if (m_pSet->reports.empty()) {
        ::MessageBox(GetSafeHwnd(), reportdlg::DialogString(IDS_NEED_A_REPORT).c_str(), nullptr, MB_OK);
        return;
    }
    m_pSet->triggers.emplace_back(0);
    reportdlg::AddListText(*this, IDC_TRIGGER_LIST, m_pSet->triggers.back().GetTypeName());
    select(static_cast<int>(m_pSet->triggers.size()) - 1);
}

void CReportTriggersDlg::OnDelete() {
    if (selected() == nullptr) return;
    const int index = m_nSelected;
    m_pSet->triggers.erase(m_pSet->triggers.begin() + index);
    SendDlgItemMessage(IDC_TRIGGER_LIST, LB_DELETESTRING, static_cast<WPARAM>(index));
    const int left = static_cast<int>(m_pSet->triggers.size());
    // Deleting entry 2 of three selects 1; deleting entry 0 selects the trigger that moved up to
    // 0.
    select(left == 0 ? -1 : std::min(index, left - 1));
}

void CReportTriggersDlg::OnTriggerChosen() {
    // The list has already moved its own selection, so just the index and the controls have to
    // follow.
    m_nSelected = static_cast<int>(SendDlgItemMessage(IDC_TRIGGER_LIST, LB_GETCURSEL));
    showSelected();
}

void CReportTriggersDlg::OnReportChosen() {
    CTrigg* trigger = selected();
    const int report = static_cast<int>(SendDlgItemMessage(IDC_TRIGGER_REPORT, CB_GETCURSEL));
    if (trigger != nullptr && report >= 0) trigger->report = static_cast<WORD>(report);
}

void CReportTriggersDlg::OnTypeChosen() {
    CTrigg* trigger = selected();
    const int type = static_cast<int>(SendDlgItemMessage(IDC_TRIGGER_TYPE, CB_GETCURSEL));
    if (trigger == nullptr || type < 0) return;
    trigger->type = static_cast<WORD>(type);
    setListEntry(m_nSelected, trigger->GetTypeName());
    // An hour equal to the new type's limit is kept; a higher one drops to 0, and the minutes
    // stay.
    if (trigger->hours > TriggerHourLimit(type)) trigger->hours = 0;
    showTime(0, 0);
}

// A typed digit: the caret after it tells which digit of the time it was.
void CReportTriggersDlg::OnTimeUpdate() {
    CTrigg* trigger = selected();
    if (m_bFormatting || trigger == nullptr) return;
    DWORD start = 0, end = 0;
    SendDlgItemMessage(IDC_TRIGGER_TIME, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CString text;
    GetDlgItemText(IDC_TRIGGER_TIME, text);
    const std::string typed = text.GetString();
    const int caret = static_cast<int>(start);
    // With the text "123:45" and the caret at 3 the digit is typed[2], the '3'. A caret at 0 gives
    // no digit.
    const char digit = caret >= 1 && caret <= static_cast<int>(typed.size()) ? typed[caret - 1] : '\0';
    // The stored time is the base, not the text: of the box's content just the one digit before
    // the caret is used.
    TriggerTime time{trigger->hours, trigger->minutes};
    if (digit >= '0' && digit <= '9') time = TypeTriggerTime(time, caret, digit - '0', trigger->type);
    else time = TypeTriggerTime(time, 0, 0, trigger->type);
    trigger->hours = time.hours;
    trigger->minutes = time.minutes;
    showTime(static_cast<int>(start), static_cast<int>(end));
}

BOOL CReportTriggersDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != IDC_TRIGGER_SPIN || header->code != UDN_DELTAPOS)
        return CDialog::OnNotify(wParam, lParam, result);
    const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (result) *result = 1;  // the time box is ours to rewrite
    CTrigg* trigger = selected();
    DWORD start = 0, end = 0;
    SendDlgItemMessage(IDC_TRIGGER_TIME, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Only a caret without a selection says which half to change.
    if (trigger == nullptr || start != end) return TRUE;
    const TriggerTime time =
        SpinTriggerTime({trigger->hours, trigger->minutes}, static_cast<int>(start), change->iDelta > 0, trigger->type);
    trigger->hours = time.hours;
    trigger->minutes = time.minutes;
    // The caret returns to its place, so that the next click on the spin changes the same half of
    // the time.
    showTime(static_cast<int>(start), static_cast<int>(start));
    return TRUE;
}

void CReportTriggersDlg::OnHelp() { reportdlg::ShowCommandHelp(ID_REPORT_TRIGGERS); }
