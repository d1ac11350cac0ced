// The two pages of the time scheduler dialog. Each works on the selected
// trigger directly: what the user changes is stored at once, and the pages
// are loaded again when the selection or the kind changes.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "projectdlg/TimeSchedulerDlg.h"
#include "projectdlg/resource.h"
#include "win32ui/commctrl.h"
#include "win32ui/controls.h"
#include "win32ui/styles.h"

namespace {

// A kind's value is its index here and in kKindUse, so both tables must keep the same order. The
// first and last entries also bound the id range given to CheckRadioButton().
constexpr int kKindRadios[] = {IDC_TSCHED_YEARLY, IDC_TSCHED_WEEKLY, IDC_TSCHED_DAILY,
                               IDC_TSCHED_HOURLY, IDC_TSCHED_SINGLE_SHOT, IDC_TSCHED_EVERY};
constexpr int kTimeControls[] = {IDC_TSCHED_YEAR,       IDC_TSCHED_MONTH,      IDC_TSCHED_DAY,        IDC_TSCHED_HOUR,
                                 IDC_TSCHED_MINUTE,     IDC_TSCHED_WEEKDAY,    IDC_TSCHED_YEAR_SPIN,  IDC_TSCHED_MONTH_SPIN,
                                 IDC_TSCHED_DAY_SPIN,   IDC_TSCHED_HOUR_SPIN,  IDC_TSCHED_MINUTE_SPIN};

// Which of day of week, minute, hour, day, month, year each kind uses.
struct KindUse {
    bool dayOfWeek, minute, hour, day, month, year;
};
// For weekly, index 1, the weekday, minute and hour controls are enabled and the day, month and
// year ones are greyed.
constexpr KindUse kKindUse[] = {
    {false, true, true, true, true, false},   // yearly
    {true, true, true, false, false, false},  // weekly
    {false, true, true, false, false, false}, // daily
    {false, true, false, false, false, false},// hourly
    {false, true, true, true, true, true},    // single shot
    {false, true, true, true, false, false},  // every
};

// The period's check boxes and their pickers, in the trigger's flag order.
constexpr int kBoundChecks[] = {IDC_TSCHED_AFTER_DATE, IDC_TSCHED_AFTER_TIME, IDC_TSCHED_BEFORE_DATE, IDC_TSCHED_BEFORE_TIME};
// Index i here belongs to check box i and to m_times[i] and m_bFlags[i] of the trigger, so the
// order must not change on its own.
constexpr int kBoundPickers[] = {IDC_TSCHED_AFTER_DATE_PICKER, IDC_TSCHED_AFTER_TIME_PICKER,
                                 IDC_TSCHED_BEFORE_DATE_PICKER, IDC_TSCHED_BEFORE_TIME_PICKER};

void Enable(HWND page, int id, bool enable) { ::EnableWindow(::GetDlgItem(page, id), enable ? TRUE : FALSE); }

// UDM_SETRANGE wants the maximum in the low word and the minimum in the high word, hence
// MAKELPARAM(high, low). For hours that is 23 low and 0 high.
void SetSpin(HWND page, int spin, int buddy, int low, int high) {
    const HWND control = ::GetDlgItem(page, spin);
    ::SendMessage(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(page, buddy)), 0);
    ::SendMessage(control, UDM_SETRANGE, 0, MAKELPARAM(high, low));
}

// The edit's number: its leading decimal digits, 0 for none.
int LeadingNumber(HWND page, int id) {
    char text[32] = {};
    ::GetDlgItemText(page, id, text, sizeof text);
    return std::atoi(text);
}

SYSTEMTIME ToSystemTime(LONG value) {
    const std::time_t t = value;
    std::tm local{};
    localtime_r(&t, &local);
    SYSTEMTIME st{};
    // A tm counts years from 1900 and months from 0, while SYSTEMTIME holds the real year and
    // months from 1: 99 and 2 become 1999 and 3. FromSystemTime() undoes the same offsets.
    st.wYear = static_cast<WORD>(local.tm_year + 1900);
    st.wMonth = static_cast<WORD>(local.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    st.wDay = static_cast<WORD>(local.tm_mday);
    st.wHour = static_cast<WORD>(local.tm_hour);
    st.wMinute = static_cast<WORD>(local.tm_min);
    st.wSecond = static_cast<WORD>(local.tm_sec);
    return st;
}

// A picked moment as a 32-bit time value; outside its range the nearest end.
LONG FromSystemTime(const SYSTEMTIME& st) {
    std::tm local{};
    local.tm_year = st.wYear - 1900;
    local.tm_mon = st.wMonth - 1;
    local.tm_mday = st.wDay;
    local.tm_hour = st.wHour;
    local.tm_min = st.wMinute;
    local.tm_sec = st.wSecond;
    // -1 lets mktime() work out whether daylight saving applies on that date; a fixed 0 would
    // shift summer times by an hour.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // Moments before 1970, and mktime()'s failure value of -1, become 0. Anything past the 32-bit
    // limit in January 2038 becomes that limit.
    if (t < 0) return 0;
    return t > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(t);
}

}  // namespace

// ------------------------------------------------------------------- "Time"

CTSTDlgPg1::CTSTDlgPg1(CTSTDlg& owner) : m_owner(owner) {}

BOOL CTSTDlgPg1::OnInitDialog() {
    CDialog::OnInitDialog();
    SetSpin(m_hWnd, IDC_TSCHED_DAY_SPIN, IDC_TSCHED_DAY, 1, 31);
    SetSpin(m_hWnd, IDC_TSCHED_HOUR_SPIN, IDC_TSCHED_HOUR, 0, 23);
    SetSpin(m_hWnd, IDC_TSCHED_MINUTE_SPIN, IDC_TSCHED_MINUTE, 0, 59);
    SetSpin(m_hWnd, IDC_TSCHED_MONTH_SPIN, IDC_TSCHED_MONTH, 1, 12);
    SetSpin(m_hWnd, IDC_TSCHED_YEAR_SPIN, IDC_TSCHED_YEAR, 2000, 2254);
    // 22 March 1999 was a Monday: the week's names in the user's language.
    const HWND days = ::GetDlgItem(m_hWnd, IDC_TSCHED_WEEKDAY);
    // Day 1 is 22 March, a Monday, and day 7 is 28 March, a Sunday. mktime() fills in the weekday
    // that %A prints, and noon keeps a clock change from moving the date. The day number is stored
    // as item data, so it stays right even if the box orders the names differently.
    for (int day = 1; day <= 7; ++day) {
        std::tm date{};
        date.tm_year = 99;
        date.tm_mon = 2;
        date.tm_mday = 21 + day;
        date.tm_hour = 12;
        date.tm_isdst = -1;
        std::mktime(&date);
        char name[64] = {};
        std::strftime(name, sizeof name, "%A", &date);
        const auto index = ::SendMessage(days, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        ::SendMessage(days, CB_SETITEMDATA, static_cast<WPARAM>(index), day);
    }
    return TRUE;
}

// The page is a dialog of its own, so the base OnOK() would end only the page. Enter and Escape
// are passed to the owner, which validates and closes the whole dialog.
void CTSTDlgPg1::OnOK() { m_owner.SendMessage(WM_COMMAND, IDOK); }
void CTSTDlgPg1::OnCancel() { m_owner.SendMessage(WM_COMMAND, IDCANCEL); }

// Loads the trigger into the controls, or disables them all when there is none; the old numbers
// then stay visible but cannot be edited. A null trigger also makes storeNumber() do nothing.
void CTSTDlgPg1::Refresh(CTSTTrigger* trigger) {
    m_pTrigger = trigger;
    for (int id : kTimeControls) Enable(m_hWnd, id, trigger != nullptr);
    for (int id : kKindRadios) Enable(m_hWnd, id, trigger != nullptr);
    if (!trigger) return;
    // Setting an edit's text sends EN_CHANGE just as typing does. The flag keeps storeNumber()
    // from writing back to the trigger while its values are being shown.
    m_bLoading = true;
    m_nKind = trigger->m_nKind;
    m_nMinute = trigger->m_nMinute;
    m_nHour = trigger->m_nHour;
    m_nDay = trigger->m_nDay;
    m_nMonth = trigger->m_nMonth;
    m_nYear = trigger->m_nYear;
    // A kind outside 0 to 5 selects the first radio, so 9 shows as yearly.
    CheckRadioButton(IDC_TSCHED_YEARLY, IDC_TSCHED_EVERY, kKindRadios[m_nKind >= 0 && m_nKind < 6 ? m_nKind : 0]);
    showNumber(IDC_TSCHED_MINUTE, m_nMinute);
    showNumber(IDC_TSCHED_HOUR, m_nHour);
    showNumber(IDC_TSCHED_DAY, m_nDay);
    showNumber(IDC_TSCHED_MONTH, m_nMonth);
    showNumber(IDC_TSCHED_YEAR, m_nYear);
    const HWND days = ::GetDlgItem(m_hWnd, IDC_TSCHED_WEEKDAY);
    const auto count = ::SendMessage(days, CB_GETCOUNT, 0, 0);
    // The entry is found by its stored day number and not by its position. If none matches, the
    // previous choice stays in the box.
    for (LRESULT i = 0; i < count; ++i)
        if (::SendMessage(days, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == trigger->m_nDayOfWeek)
            ::SendMessage(days, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    m_bLoading = false;
    // This runs after loading has ended, so a month corrected by the kind rule goes through
    // storeNumber() and reaches the trigger.
    applyKindRule();
}

// A kind a damaged table gave that no radio shows reads as yearly.
int CTSTDlgPg1::readKind() const {
    for (int kind = 0; kind < 6; ++kind)
        if (IsDlgButtonChecked(kKindRadios[kind]) == BST_CHECKED) return kind;
    return m_nKind >= 0 && m_nKind < 6 ? m_nKind : SCHED_YEARLY;
}

void CTSTDlgPg1::showNumber(int id, int value) { SetDlgItemInt(id, static_cast<UINT>(value), FALSE); }

// Makes the page follow the checked radio: which fields are enabled, the spin ranges, the month
// and the trigger's kind. Refresh() calls it too, so merely selecting a trigger with an invalid
// kind stores the one shown in its place.
void CTSTDlgPg1::applyKindRule() {
    m_nKind = readKind();
    const KindUse& use = kKindUse[m_nKind];
    Enable(m_hWnd, IDC_TSCHED_WEEKDAY, use.dayOfWeek);
    Enable(m_hWnd, IDC_TSCHED_MINUTE, use.minute);
    Enable(m_hWnd, IDC_TSCHED_MINUTE_SPIN, use.minute);
    Enable(m_hWnd, IDC_TSCHED_HOUR, use.hour);
    Enable(m_hWnd, IDC_TSCHED_HOUR_SPIN, use.hour);
    Enable(m_hWnd, IDC_TSCHED_DAY, use.day);
    Enable(m_hWnd, IDC_TSCHED_DAY_SPIN, use.day);
    Enable(m_hWnd, IDC_TSCHED_MONTH, use.month);
    Enable(m_hWnd, IDC_TSCHED_MONTH_SPIN, use.month);
    Enable(m_hWnd, IDC_TSCHED_YEAR, use.year);
    Enable(m_hWnd, IDC_TSCHED_YEAR_SPIN, use.year);
    // An interval counts whole days from 0 and has no month.
    const bool every = m_nKind == SCHED_EVERY;
    SetSpin(m_hWnd, IDC_TSCHED_DAY_SPIN, IDC_TSCHED_DAY, every ? 0 : 1, 31);
    SetSpin(m_hWnd, IDC_TSCHED_MONTH_SPIN, IDC_TSCHED_MONTH, every ? 0 : 1, 12);
    // Going from every to yearly finds month 0, which lies below the new range of 1 to 12, and
    // shows 1. Going the other way sets the month to 0.
    if (every)
        showNumber(IDC_TSCHED_MONTH, 0);
    else if (LeadingNumber(m_hWnd, IDC_TSCHED_MONTH) == 0)
        showNumber(IDC_TSCHED_MONTH, 1);
    if (m_pTrigger) m_pTrigger->m_nKind = m_nKind;
    // The other page depends on the kind, since a single shot has its period bounds greyed, so it
    // is reloaded after the new kind is stored.
    m_owner.EnablePage().Refresh(m_pTrigger);
}

// Stores what was typed without a range check: 99 in the hour field goes to the trigger as 99. The
// triggers are checked when the owner handles OK.
void CTSTDlgPg1::storeNumber(int id) {
    if (m_bLoading || !m_pTrigger) return;
    const int value = LeadingNumber(m_hWnd, id);
    switch (id) {
    case IDC_TSCHED_YEAR: m_pTrigger->m_nYear = m_nYear = value; break;
    case IDC_TSCHED_MONTH: m_pTrigger->m_nMonth = m_nMonth = value; break;
    case IDC_TSCHED_DAY: m_pTrigger->m_nDay = m_nDay = value; break;
    case IDC_TSCHED_HOUR: m_pTrigger->m_nHour = m_nHour = value; break;
    case IDC_TSCHED_MINUTE: m_pTrigger->m_nMinute = m_nMinute = value; break;
    default: break;
    }
}

BOOL CTSTDlgPg1::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    const bool number = id == IDC_TSCHED_YEAR || id == IDC_TSCHED_MONTH || id == IDC_TSCHED_DAY ||
                        id == IDC_TSCHED_HOUR || id == IDC_TSCHED_MINUTE;
    // Both notifications are handled on each keystroke, so the trigger is current even if OK comes
    // while the edit still has focus.
    if (number && (code == EN_CHANGE || code == EN_UPDATE)) {
        storeNumber(id);
        return TRUE;
    }
    if (number && code == EN_KILLFOCUS) {
        char text[4] = {};
        // An edit may be empty while the user is typing, and 0 is shown only on leaving it. The
        // small buffer is enough because only emptiness is tested.
        if (::GetDlgItemText(m_hWnd, id, text, sizeof text) == 0) showNumber(id, 0);
        return TRUE;
    }
    if (id == IDC_TSCHED_WEEKDAY && code == CBN_SELCHANGE) {
        const HWND days = ::GetDlgItem(m_hWnd, id);
        const auto index = ::SendMessage(days, CB_GETCURSEL, 0, 0);
        // A negative index means no entry is selected, and the trigger then keeps its day.
        if (m_pTrigger && index >= 0)
            m_pTrigger->m_nDayOfWeek = static_cast<int>(::SendMessage(days, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
        return TRUE;
    }
    // BN_CLICKED is 0, which other commands carry as well, so the id is looked up too. Anything
    // else, such as OK, goes on to the base class.
    if (code == BN_CLICKED && std::find(std::begin(kKindRadios), std::end(kKindRadios), id) != std::end(kKindRadios)) {
        applyKindRule();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ----------------------------------------------------------------- "Enable"

CTSTDlgPg2::CTSTDlgPg2(CTSTDlg& owner) : m_owner(owner) {}

BOOL CTSTDlgPg2::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CTSTDlgPg2::OnOK() { m_owner.SendMessage(WM_COMMAND, IDOK); }
void CTSTDlgPg2::OnCancel() { m_owner.SendMessage(WM_COMMAND, IDCANCEL); }

void CTSTDlgPg2::enableBounds(bool checkBoxes) {
    for (int i = 0; i < 4; ++i) {
        Enable(m_hWnd, kBoundChecks[i], checkBoxes);
        // A picker is usable only when its own box is ticked, so each bound can be turned on by
        // itself.
        Enable(m_hWnd, kBoundPickers[i], checkBoxes && m_bFlags[i]);
    }
}

void CTSTDlgPg2::showTimes() {
    for (int i = 0; i < 4; ++i) {
        const SYSTEMTIME st = ToSystemTime(m_times[i]);
        ::SendMessage(::GetDlgItem(m_hWnd, kBoundPickers[i]), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
        CheckDlgButton(kBoundChecks[i], m_bFlags[i] ? BST_CHECKED : BST_UNCHECKED);
    }
    // The two radios' ids do not form a range.
    CheckDlgButton(IDC_TSCHED_ALWAYS, m_nRadio ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_TSCHED_PERIOD_ONLY, m_nRadio ? BST_CHECKED : BST_UNCHECKED);
}

void CTSTDlgPg2::Refresh(CTSTTrigger* trigger) {
    m_pTrigger = trigger;
    // A single shot gets its bounds greyed and nothing is loaded, so Refresh() leaves the period
    // stored in the trigger untouched.
    if (!trigger || trigger->m_nKind == SCHED_SINGLE_SHOT) {
        enableBounds(false);
        for (int id : {IDC_TSCHED_ALWAYS, IDC_TSCHED_PERIOD_ONLY}) Enable(m_hWnd, id, trigger != nullptr);
        return;
    }
    for (int id : {IDC_TSCHED_ALWAYS, IDC_TSCHED_PERIOD_ONLY}) Enable(m_hWnd, id, true);
    for (int i = 0; i < 4; ++i) {
        m_times[i] = trigger->m_times[i];
        m_bFlags[i] = trigger->m_bFlags[i];
    }
    m_nRadio = trigger->m_nPeriod ? 1 : 0;
    // The radios have to be set first, because applyEnableRule() reads the choice back from them
    // and stores it in the trigger.
    showTimes();
    applyEnableRule();
}

void CTSTDlgPg2::applyEnableRule() {
    if (!m_pTrigger || m_pTrigger->m_nKind == SCHED_SINGLE_SHOT) {
        enableBounds(false);
        return;
    }
    m_nRadio = IsDlgButtonChecked(IDC_TSCHED_PERIOD_ONLY) == BST_CHECKED ? 1 : 0;
    m_pTrigger->m_nPeriod = m_nRadio;
    // Choosing always clears the four flags in the page, the trigger and the boxes, but keeps the
    // times. A later switch back to a period therefore starts with no bound and gets the after
    // date ticked, with its earlier time.
    if (!m_nRadio) {
        for (int i = 0; i < 4; ++i) {
            m_bFlags[i] = 0;
            m_pTrigger->m_bFlags[i] = 0;
            CheckDlgButton(kBoundChecks[i], BST_UNCHECKED);
        }
    }
    enableBounds(m_nRadio != 0);
}

BOOL CTSTDlgPg2::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    if (id == IDC_TSCHED_ALWAYS) {
        applyEnableRule();
        return TRUE;
    }
    if (id == IDC_TSCHED_PERIOD_ONLY) {
        // A period needs a bound: the after date is offered first.
        if (m_pTrigger && !(m_bFlags[0] || m_bFlags[1] || m_bFlags[2] || m_bFlags[3])) {
            m_bFlags[PERIOD_AFTER_DATE] = 1;
            m_pTrigger->m_bFlags[PERIOD_AFTER_DATE] = 1;
            CheckDlgButton(IDC_TSCHED_AFTER_DATE, BST_CHECKED);
        }
        applyEnableRule();
        return TRUE;
    }
    for (int i = 0; i < 4; ++i) {
        if (id != kBoundChecks[i]) continue;
        m_bFlags[i] = IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
        if (m_pTrigger) m_pTrigger->m_bFlags[i] = m_bFlags[i];
        applyEnableRule();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CTSTDlgPg2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == DTN_DATETIMECHANGE) {
        for (int i = 0; i < 4; ++i) {
            if (static_cast<int>(header->idFrom) != kBoundPickers[i]) continue;
            const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
            // Without GDT_VALID the picker has no date to give, and the last stored time is kept.
            if (change->dwFlags == GDT_VALID) {
                // Each picker writes its own slot, so the after date and the after time are kept
                // as two separate moments.
                m_times[i] = FromSystemTime(change->st);
                if (m_pTrigger) m_pTrigger->m_times[i] = m_times[i];
            }
            *result = 0;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}
