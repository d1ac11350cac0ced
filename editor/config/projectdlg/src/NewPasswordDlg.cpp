/*
 * Edits the panel's passwords with their rights and page ranges, and the automatic logout time.
 * Control ids are computed from row and column, ten to a row, and OnCommand turns an id back into
 * both. Row 0 is the system password: its rights and pages are fixed, and the other rows need it
 * to be set. m_bUpdating must be true while code fills fields, or the change notices would be
 * handled as typing. OK checks the fields, rebuilds the records from them and then has the data
 * validate itself.
 */
#include "projectdlg/NewPasswordDlg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ReservedPassword.h"
#include "afxui/ResourceChain.h"
#include "model/project/PasswordData.h"
#include "modelservices/EditorState.h"
#include "projectdlg/resource.h"
#include "win32ui/messages.h"

namespace {

// Shown, in seconds, when the stored timeout is 0.
constexpr int kDefaultTimeout = 600;
constexpr int kPasswordLength = 4;
constexpr int kMinimumTimeout = 10;
constexpr int kLongestSecondsTimeout = 700;
// This is 32400 seconds, which still fits the WORD the timeout is stored in.
constexpr int kLongestHoursTimeout = 9 * 3600;
constexpr int kMaximumHours = 9;

// The rights bit of each check box column, indexed by column number. Entry 0 stands for the
// password column, which has no right. The table ends at the automatic logout column, so loops
// using it must stop there.
constexpr BYTE kRightOfColumn[] = {0, 0x01, 0x02, 0x04, 0x08, 0x10, kPasswordAutoLogin, kPasswordAutoLogout};

bool IsFourDigits(const std::string& text) {
    if (text.size() != static_cast<std::size_t>(kPasswordLength)) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string LoadText(UINT id) {
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    std::string loaded = text;
    // The message names the reserved password the panel is set up with.
    if (id == IDS_PASSWORD_FORM) {
        const std::string reserved = pavutil1::reservedPanelPassword();
        const std::size_t at = loaded.find("9264");
        if (at != std::string::npos) loaded.replace(at, 4, reserved);
    }
    return loaded;
}

}  // namespace

CNewPasswordDlg::CNewPasswordDlg(CPasswordData* data, CWnd* parent)
    : CDialog(IDD_NEW_PASSWORD, parent), m_pData(data) {}

// This flag decides which timeout field is visible, how it is read and which limits apply.
bool CNewPasswordDlg::hoursFormat() const { return (m_pData->GetFlags() & kPasswordLongTimeouts) != 0; }

int CNewPasswordDlg::pageCount() const { return model::CurrentEditorState().UsedPageCount(); }

std::string CNewPasswordDlg::rowPassword(int row) const {
    CString text;
    GetDlgItemText(ControlId(row, kPassword), text);
    return text.GetString();
}

BOOL CNewPasswordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Filling the fields below sends change notices, which OnCommand must ignore until the dialog
    // is complete.
    m_bUpdating = true;
    // The system password always opens every function and every page.
    for (int column = kConf; column <= kPage; ++column) CheckDlgButton(ControlId(0, column), BST_CHECKED);
    for (int column = kConf; column <= kAutoLogout; ++column) ::EnableWindow(::GetDlgItem(m_hWnd, ControlId(0, column)), FALSE);
    SetDlgItemInt(ControlId(0, kFromPage), 1);
    SetDlgItemInt(ControlId(0, kToPage), static_cast<UINT>(pageCount()));
    ::EnableWindow(::GetDlgItem(m_hWnd, ControlId(0, kFromPage)), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, ControlId(0, kToPage)), FALSE);
    for (int row = 0; row < kRows; ++row) fillRow(row);

    m_maskEdit.SubclassDlgItem(IDC_LOGOUT_HMS, this);
    // The mask has to be in place before showTimeout puts digits into the field.
    m_maskEdit.SetMask("##:##:##", '0');
    const bool hours = hoursFormat();
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_LOGOUT_HMS), hours ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_LOGOUT_HMS_UNIT), hours ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_LOGOUT_SECONDS), hours ? SW_HIDE : SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_LOGOUT_SECONDS_UNIT), hours ? SW_HIDE : SW_SHOW);
    showTimeout(m_pData->GetTimeout() == 0 ? kDefaultTimeout : m_pData->GetTimeout());
    m_bUpdating = false;
    return TRUE;
}

// Rows are matched to records by position, and a row beyond the last record is shown empty. The
// length is limited with strnlen because a password of four characters fills its field without a
// terminator.
void CNewPasswordDlg::fillRow(int row) {
    const auto& records = m_pData->Records();
    const CPasswordRecord* record =
        static_cast<std::size_t>(row) < records.size() ? records[static_cast<std::size_t>(row)] : nullptr;
    const std::string text = record ? std::string(record->Record().password,
                                                  strnlen(record->Record().password, kPasswordLength))
                                    : std::string();
    SetDlgItemText(ControlId(row, kPassword), text.c_str());
    if (text.empty()) return clearRow(row);
    for (int column = kConf; column <= kAutoLogout; ++column)
        CheckDlgButton(ControlId(row, column),
                       (record->Record().rights & kRightOfColumn[column]) ? BST_CHECKED : BST_UNCHECKED);
    // The system row shows its functions as granted and automatic login as off, whatever the
    // stored rights say.
    if (row == 0) {
        for (int column = kConf; column <= kPage; ++column) CheckDlgButton(ControlId(0, column), BST_CHECKED);
        CheckDlgButton(ControlId(0, kAutoLogin), BST_UNCHECKED);
    } else {
        SetDlgItemInt(ControlId(row, kFromPage), record->Record().fromPage);
        SetDlgItemInt(ControlId(row, kToPage), record->Record().toPage);
    }
    enableRow(row, true);
}

// Resets a row without a password to no rights and the full page range, then disables it. The
// system row keeps its check marks and has just its logout box disabled.
void CNewPasswordDlg::clearRow(int row) {
    if (row > 0) {
        for (int column = kConf; column <= kAutoLogout; ++column)
            CheckDlgButton(ControlId(row, column), BST_UNCHECKED);
        // The old value is restored rather than set to false, because this also runs while
        // OnInitDialog is still filling rows.
        const bool updating = m_bUpdating;
        m_bUpdating = true;
        SetDlgItemInt(ControlId(row, kFromPage), 1);
        SetDlgItemInt(ControlId(row, kToPage), static_cast<UINT>(pageCount()));
        m_bUpdating = updating;
    }
    enableRow(row, false);
}

// In the system row just the automatic logout box follows the password; its other controls stay
// disabled.
void CNewPasswordDlg::enableRow(int row, bool enable) {
    if (row == 0) {
        ::EnableWindow(::GetDlgItem(m_hWnd, ControlId(0, kAutoLogout)), enable);
        return;
    }
    for (int column = kConf; column <= kToPage; ++column)
        ::EnableWindow(::GetDlgItem(m_hWnd, ControlId(row, column)), enable);
}

BOOL CNewPasswordDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id >= ControlId(0, 0) && id < ControlId(kRows, 0) && !m_bUpdating) {
        // For example, an id 23 above the first one is row 2, column 3.
        const int row = (id - ControlId(0, 0)) / 10;
        const int column = (id - ControlId(0, 0)) % 10;
        if (column == kPassword && code == EN_CHANGE) onPasswordChanged(row);
        else if (row > 0 && column == kAutoLogin && code == BN_CLICKED) onAutoLoginClicked(row);
        else if (row > 0 && column == kAutoLogout && code == BN_CLICKED) onAutoLogoutClicked(row);
        else if (row > 0 && (column == kFromPage || column == kToPage) && code == EN_KILLFOCUS) onPageLeft(row, column);
    }
    if (id == IDC_LOGOUT_HMS && code == EN_CHANGE && !m_bUpdating) onTimeoutMaskChanged();
    return CDialog::OnCommand(wParam, lParam);
}

// Reacts to each edit of a password: the reserved one is reported in rows other than the system
// row, a fifth character is taken back, and an emptied row loses its rights.
void CNewPasswordDlg::onPasswordChanged(int row) {
    const std::string text = rowPassword(row);
    if (row > 0 && text == pavutil1::reservedPanelPassword()) return showMessage(IDS_PASSWORD_FORM);
    if (text.size() > static_cast<std::size_t>(kPasswordLength)) return takeBackFifthDigit(row, text);
    if (row > 0 && text.empty()) return clearRow(row);
    enableRow(row, !text.empty());
}

// Turns "12345" into "1234" and puts the caret at the end, since setting the text would otherwise
// move it. The flag keeps the new change notice from calling back into here.
void CNewPasswordDlg::takeBackFifthDigit(int row, const std::string& text) {
    m_bUpdating = true;
    SetDlgItemText(ControlId(row, kPassword), text.substr(0, kPasswordLength).c_str());
    ::SendMessage(::GetDlgItem(m_hWnd, ControlId(row, kPassword)), EM_SETSEL, kPasswordLength, kPasswordLength);
    m_bUpdating = false;
}

// Keeps two rules: a row cannot have both automatic login and logout, and only one row may log in
// automatically. The box just ticked wins and the conflicting one is cleared after a message.
// CheckDlgButton sends no click, so clearing it does not start the opposite handler.
void CNewPasswordDlg::onAutoLoginClicked(int row) {
    if (!IsDlgButtonChecked(ControlId(row, kAutoLogin))) return;
    if (IsDlgButtonChecked(ControlId(row, kAutoLogout))) {
        showMessage(IDS_PASSWORD_LOGIN_AND_LOGOUT);
        CheckDlgButton(ControlId(row, kAutoLogout), BST_UNCHECKED);
    }
    for (int other = 1; other < kRows; ++other) {
        if (other == row || !IsDlgButtonChecked(ControlId(other, kAutoLogin))) continue;
        showMessage(IDS_PASSWORD_TWO_LOGINS);
        CheckDlgButton(ControlId(other, kAutoLogin), BST_UNCHECKED);
    }
}

// The same rule from the other side: ticking logout clears login in that row.
void CNewPasswordDlg::onAutoLogoutClicked(int row) {
    if (!IsDlgButtonChecked(ControlId(row, kAutoLogout)) || !IsDlgButtonChecked(ControlId(row, kAutoLogin))) return;
    showMessage(IDS_PASSWORD_LOGIN_AND_LOGOUT);
    CheckDlgButton(ControlId(row, kAutoLogin), BST_UNCHECKED);
}

// This only warns and leaves the number in the field. Text that is not a number reads as 0 and is
// reported too.
void CNewPasswordDlg::onPageLeft(int row, int column) {
    const int page = static_cast<int>(GetDlgItemInt(ControlId(row, column), nullptr, TRUE));
    if (page <= 0 || page > pageCount()) showMessage(IDS_PASSWORD_PAGES);
}

// Limits the typed time as it changes and stores it at once. The shaped text contains the colons,
// so the fields start at 0, 3 and 6. For example, 01:75:20 becomes 01:59:20, stored as 7160
// seconds.
void CNewPasswordDlg::onTimeoutMaskChanged() {
    const std::string text = m_maskEdit.Shaped(m_maskEdit.GetData());
    const auto field = [&text](std::size_t at) { return std::atoi(text.substr(at, 2).c_str()); };
    int hours = std::min(field(0), kMaximumHours);
    int minutes = std::min(field(3), 59);
    int seconds = std::min(field(6), 59);
    // Nine hours is the longest time, so 09:30:00 becomes 09:00:00.
    if (hours == kMaximumHours) minutes = seconds = 0;
    m_pData->SetTimeout(static_cast<WORD>(hours * 3600 + minutes * 60 + seconds));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d%02d%02d", hours, minutes, seconds);
    // The field is rewritten only if a limit changed something, so normal typing is not disturbed.
    if (m_maskEdit.GetData() == digits) return;
    m_bUpdating = true;
    m_maskEdit.SetData(digits);
    m_bUpdating = false;
}

// The default of 600 seconds appears as 00:10:00 in the masked field and as 600 in the plain one.
void CNewPasswordDlg::showTimeout(int seconds) {
    if (hoursFormat()) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        m_maskEdit.SetData(digits);
    } else {
        SetDlgItemInt(IDC_LOGOUT_SECONDS, static_cast<UINT>(seconds));
    }
}

// Returns the message to show, or 0. With a system password, other filled rows need exactly four
// digits; without one, they must all be empty.
UINT CNewPasswordDlg::checkRows() const {
    const bool systemDefined = !rowPassword(0).empty();
    UINT message = 0;
    for (int row = 1; row < kRows; ++row) {
        const std::string text = rowPassword(row);
        if (systemDefined && !text.empty() && !IsFourDigits(text)) message = IDS_PASSWORD_FORM;
        if (!systemDefined && !text.empty()) message = IDS_PASSWORD_SYSTEM_FIRST;
    }
    return message;
}

// Gives seconds in both formats. GetData has no colons, so the fields start at 0, 2 and 4:
// "013005" is 3600 + 1800 + 5 = 5405.
int CNewPasswordDlg::typedTimeout() const {
    if (!hoursFormat()) return static_cast<int>(GetDlgItemInt(IDC_LOGOUT_SECONDS, nullptr, FALSE));
    const std::string digits = m_maskEdit.GetData();
    const auto field = [&digits](std::size_t at) { return std::atoi(digits.substr(at, 2).c_str()); };
    return field(0) * 3600 + field(2) * 60 + field(4);
}

// Accepts 10 to 700 seconds in the plain format and 10 to 32400 in the other. OnOK relies on this
// before it narrows the value to a WORD.
UINT CNewPasswordDlg::checkTimeout() const {
    const int timeout = typedTimeout();
    if (hoursFormat()) return timeout > kLongestHoursTimeout || timeout < kMinimumTimeout ? IDS_PASSWORD_TIMEOUT_HMS : 0;
    return timeout < kMinimumTimeout || timeout > kLongestSecondsTimeout ? IDS_PASSWORD_TIMEOUT_SECONDS : 0;
}

void CNewPasswordDlg::OnOK() {
    UINT message = checkRows();
    // One message is shown at a time, and a bad timeout takes precedence over a bad row.
    if (const UINT timeout = checkTimeout()) message = timeout;
    if (message) return showMessage(message);
    // Validate examines the stored data, so the rows and the timeout have to be written before it
    // is called.
    storeRows();
    m_pData->SetTimeout(static_cast<WORD>(typedTimeout()));
    if (!m_pData->Validate(message)) return showMessage(message);
    CDialog::OnOK();
}

void CNewPasswordDlg::storeRows() {
    auto& records = m_pData->Records();
    // The list holds plain pointers that this code allocates, so the records must be deleted
    // before the list is cleared.
    for (CPasswordRecord* record : records) delete record;
    records.clear();
    for (int row = 0; row < kRows; ++row) {
        const std::string text = rowPassword(row).substr(0, kPasswordLength);
        // Empty rows are skipped, so the rows after a gap move up when the dialog is next opened.
        if (text.empty()) continue;
        sPASSWORDREC record{};
        // The record starts zeroed, so a shorter password is padded with zeros and one of four
        // characters has no terminator.
        std::memcpy(record.password, text.data(), text.size());
        if (row == 0) {
            // The system password's rights come from a constant, not from its disabled boxes; the
            // logout right alone is read from the row.
            record.rights = kPasswordFixedRights;
            if (IsDlgButtonChecked(ControlId(0, kAutoLogout))) record.rights |= kPasswordAutoLogout;
            record.fromPage = 1;
            record.toPage = static_cast<WORD>(pageCount());
        } else {
            for (int column = kConf; column <= kAutoLogout; ++column)
                if (IsDlgButtonChecked(ControlId(row, column))) record.rights |= kRightOfColumn[column];
            record.fromPage = static_cast<WORD>(GetDlgItemInt(ControlId(row, kFromPage), nullptr, FALSE));
            record.toPage = static_cast<WORD>(GetDlgItemInt(ControlId(row, kToPage), nullptr, FALSE));
        }
        records.push_back(new CPasswordRecord(record));
    }
    // The count is set separately from the list and must be updated whenever the list is rebuilt.
    m_pData->SetCount(static_cast<BYTE>(records.size()));
}

void CNewPasswordDlg::showMessage(UINT id) const {
    const std::string text = LoadText(id);
    ::MessageBox(m_hWnd, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}
