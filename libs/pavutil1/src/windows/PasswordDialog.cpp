// "PasswordDlg": the panel's password table, edited in the dialog's controls
// and written to the caller's record only when every check passes.
#include "PasswordDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CustomControls.h"
#include "DialogWindowPlacement.h"
#include "LibraryInstance.h"
#include "ReservedPassword.h"
#include "pavutil1/resource.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace {

constexpr int kPasswordLength = 4;
constexpr int kRightsBoxes = 7;  // b + 1 to b + 7
constexpr int kRowControls = 9;  // b + 1 to b + 9
constexpr int kAutoLoginBox = 6;
constexpr int kAutoLogoutBox = 7;
constexpr int kFromPage = 8;
constexpr int kToPage = 9;
constexpr int kAboutCaption = 101;

// The rights bit of each box b + 1 to b + 7.
constexpr BYTE kBoxRights[kRightsBoxes] = {0x01, 0x02, 0x04, 0x08, 0x10, kPasswordAutoLogin, kPasswordAutoLogout};

int rowBase(int row) { return IDC_PASSWORD_ROW0 + 10 * row; }

struct Session {
    sPASSWORDDLG* record = nullptr;
    HMODULE about = nullptr;
};

Session* sessionOf(HWND dialog) { return reinterpret_cast<Session*>(GetWindowLongPtr(dialog, DWLP_USER)); }

std::string controlText(HWND dialog, int id, int limit = 32) {
    std::vector<char> text(limit + 1);
    GetDlgItemText(dialog, id, text.data(), limit + 1);
    return text.data();
}

DWORD pageCountOf(const sPASSWORDDLG& record) { return record.pageCount ? *record.pageCount : 0; }

// The records of the caller's block, as many as the count and the block hold.
std::vector<sPASSWORDREC> recordsOf(const sPASSWORDDLG& record) {
    std::vector<sPASSWORDREC> records;
    if (!record.passwordCount || record.passwords == 0) return records;
    const std::size_t count = std::min<std::size_t>(*record.passwordCount, GlobalSize(record.passwords) / sizeof(sPASSWORDREC));
    auto bytes = win32::resolve(record.passwords, count * sizeof(sPASSWORDREC));
    if (bytes.size() < count * sizeof(sPASSWORDREC)) return records;
    records.resize(count);
    std::memcpy(records.data(), bytes.data(), bytes.size());
    return records;
}

void enableRow(HWND dialog, int row, bool enable) {
    for (int k = 1; k <= kRowControls; ++k) EnableWindow(GetDlgItem(dialog, rowBase(row) + k), enable);
}

void untickRow(HWND dialog, int row) {
    for (int k = 1; k <= kRightsBoxes; ++k) CheckDlgButton(dialog, rowBase(row) + k, BST_UNCHECKED);
}

bool ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The dialog's own check boxes draw their focus frame themselves.
void subclassCheckBoxes(HWND dialog) {
    for (int row = 0; row < kPasswordRows; ++row)
        for (int k = 1; k <= kRightsBoxes; ++k)
            SetWindowLongPtr(GetDlgItem(dialog, rowBase(row) + k), GWLP_WNDPROC,
                             reinterpret_cast<LONG_PTR>(&CheckBoxOnlyProc));
}

void showRecords(HWND dialog, const sPASSWORDDLG& record) {
    const std::vector<sPASSWORDREC> records = recordsOf(record);
    for (std::size_t i = 0; i < records.size() && i < kPasswordRows; ++i) {
        const int row = static_cast<int>(i);
        const sPASSWORDREC& entry = records[i];
        const std::string password(entry.password, strnlen(entry.password, sizeof entry.password));
        SetDlgItemText(dialog, rowBase(row), password.substr(0, kPasswordLength).c_str());
        if (row > 0 && !password.empty()) {
            enableRow(dialog, row, true);
            SetDlgItemInt(dialog, rowBase(row) + kFromPage, entry.fromPage, FALSE);
            SetDlgItemInt(dialog, rowBase(row) + kToPage, entry.toPage, FALSE);
        }
        for (int k = 0; k < kRightsBoxes; ++k)
            CheckDlgButton(dialog, rowBase(row) + 1 + k, entry.rights & kBoxRights[k] ? BST_CHECKED : BST_UNCHECKED);
        if (row == 0) enableRow(dialog, 0, false);
        EnableWindow(GetDlgItem(dialog, rowBase(row) + kAutoLogoutBox), TRUE);
    }
}

void initialise(HWND dialog, Session& session) {
    const sPASSWORDDLG& record = *session.record;
    subclassCheckBoxes(dialog);
    for (int row = 0; row < kPasswordRows; ++row) {
        SendDlgItemMessage(dialog, rowBase(row), EM_LIMITTEXT, kPasswordLength, 0);
        SetDlgItemInt(dialog, rowBase(row) + kFromPage, 1, FALSE);
        SetDlgItemInt(dialog, rowBase(row) + kToPage, pageCountOf(record), FALSE);
        if (row > 0) untickRow(dialog, row);
        enableRow(dialog, row, false);
    }
    for (int k = 1; k <= 5; ++k) CheckDlgButton(dialog, rowBase(0) + k, BST_CHECKED);
    showRecords(dialog, record);
    char timeout[16];
    std::snprintf(timeout, sizeof timeout, "%d", record.logoutTimeout);
    SetDlgItemText(dialog, IDC_LOGOUT_TIMEOUT, timeout);
    CenterDialogBox(dialog);
}

// The message box of a failed check: a beep, the library's string, the
// about-box library's caption (this library's when it is not loaded).
void report(HWND dialog, const Session& session, int stringId) {
    char text[512] = {};
    char caption[128] = {};
    LoadString(pavutil1::libraryInstance(), stringId, text, sizeof text);
    if (!session.about || !LoadString(session.about, kAboutCaption, caption, sizeof caption))
        LoadString(pavutil1::libraryInstance(), IDS_LIBRARY_NAME, caption, sizeof caption);
    MessageBeep(MB_ICONERROR);
    MessageBox(dialog, text, caption, MB_OK | MB_ICONERROR);
}

void tell(HWND dialog, int stringId) { SendMessage(dialog, kPasswordMessage, stringId, 0); }

// Number fields: the digits at the start of the first `limit` characters.
long numberIn(HWND dialog, int id, int limit) { return std::strtol(controlText(dialog, id, limit).c_str(), nullptr, 10); }

// The time-out typed: below 10 it wraps to 700, above 700 to 10.
WORD wrappedTimeout(long value) { return static_cast<WORD>(value < 10 ? 700 : value > 700 ? 10 : value); }

void leaveTimeout(HWND dialog) {
    SetDlgItemInt(dialog, IDC_LOGOUT_TIMEOUT, wrappedTimeout(numberIn(dialog, IDC_LOGOUT_TIMEOUT, 8)), FALSE);
}

void passwordChanged(HWND dialog, int row) {
    const bool holdsText = !controlText(dialog, rowBase(row)).empty();
    if (row == 0) {
        EnableWindow(GetDlgItem(dialog, rowBase(0) + kAutoLogoutBox), holdsText);
        return;
    }
    if (!holdsText) untickRow(dialog, row);
    enableRow(dialog, row, holdsText);
}

void autoLoginTicked(HWND dialog, int row) {
    int message = 0;
    for (int other = 1; other < kPasswordRows; ++other) {
        if (other == row || !ticked(dialog, rowBase(other) + kAutoLoginBox)) continue;
        CheckDlgButton(dialog, rowBase(other) + kAutoLoginBox, BST_UNCHECKED);
        message = IDS_ONE_AUTOMATIC_LOGIN;
    }
    if (ticked(dialog, rowBase(row) + kAutoLogoutBox)) {
        CheckDlgButton(dialog, rowBase(row) + kAutoLogoutBox, BST_UNCHECKED);
        message = IDS_LOGIN_AND_LOGOUT;
    }
    if (message) tell(dialog, message);
}

void autoLogoutTicked(HWND dialog, int row) {
    if (!ticked(dialog, rowBase(row) + kAutoLoginBox)) return;
    CheckDlgButton(dialog, rowBase(row) + kAutoLoginBox, BST_UNCHECKED);
    tell(dialog, IDS_LOGIN_AND_LOGOUT);
}

bool isFourDigits(const std::string& password) {
    return password.size() == kPasswordLength &&
           std::all_of(password.begin(), password.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Runs every check; each failure is reported. True when all passed.
bool checkRows(HWND dialog, DWORD pageCount) {
    std::string passwords[kPasswordRows];
    for (int row = 0; row < kPasswordRows; ++row) passwords[row] = controlText(dialog, rowBase(row));
    const std::string reserved = pavutil1::reservedPanelPassword();
    bool failed = false;
    const auto fail = [&](int message) {
        tell(dialog, message);
        failed = true;
    };
    for (int row = 0; row < kPasswordRows; ++row) {
        const std::string& password = passwords[row];
        if (row == 0 && password.empty() &&
            std::any_of(passwords + 1, passwords + kPasswordRows, [](const std::string& p) { return !p.empty(); }))
            fail(IDS_SYSTEM_PASSWORD_FIRST);
        if (!password.empty() && (password == reserved || !isFourDigits(password))) fail(IDS_PASSWORD_FORM);
        const DWORD from = GetDlgItemInt(dialog, rowBase(row) + kFromPage, nullptr, FALSE);
        const DWORD to = GetDlgItemInt(dialog, rowBase(row) + kToPage, nullptr, FALSE);
        if (from < 1 || from > pageCount || to < 1 || to > pageCount) fail(IDS_PAGE_RANGE);
        if (!failed && !password.empty() &&
            std::find(passwords + row + 1, passwords + kPasswordRows, password) != passwords + kPasswordRows)
            fail(IDS_PASSWORDS_IDENTICAL);
    }
    return !failed;
}

// The records of the rows that hold a password, in row order. A record keeps
// what the dialog does not edit (rights bit 5, bytes 10 to 19) from the
// record that had its place before.
std::vector<sPASSWORDREC> recordsFromRows(HWND dialog, const std::vector<sPASSWORDREC>& before, DWORD pageCount) {
    std::vector<sPASSWORDREC> records;
    for (int row = 0; row < kPasswordRows; ++row) {
        const std::string password = controlText(dialog, rowBase(row));
        if (password.empty()) continue;
        sPASSWORDREC entry = records.size() < before.size() ? before[records.size()] : sPASSWORDREC{};
        std::memset(entry.password, 0, sizeof entry.password);
        std::memcpy(entry.password, password.data(), std::min<std::size_t>(password.size(), kPasswordLength));
        BYTE rights = entry.rights & 0x20;
        if (row == 0) {
            rights |= kPasswordFixedRights;
            if (ticked(dialog, rowBase(0) + kAutoLogoutBox)) rights |= kPasswordAutoLogout;
            entry.fromPage = 1;
            entry.toPage = static_cast<WORD>(pageCount);
        } else {
            for (int k = 0; k < kRightsBoxes; ++k)
                if (ticked(dialog, rowBase(row) + 1 + k)) rights |= kBoxRights[k];
            entry.fromPage = static_cast<WORD>(GetDlgItemInt(dialog, rowBase(row) + kFromPage, nullptr, FALSE));
            entry.toPage = static_cast<WORD>(GetDlgItemInt(dialog, rowBase(row) + kToPage, nullptr, FALSE));
        }
        entry.rights = rights;
        records.push_back(entry);
    }
    return records;
}

// Replaces the caller's block; false (the record unchanged) when memory runs out.
bool storeRecords(sPASSWORDDLG& record, const std::vector<sPASSWORDREC>& records) {
    HGLOBAL block = 0;
    if (!records.empty()) {
        const std::size_t bytes = records.size() * sizeof(sPASSWORDREC);
        block = GlobalAlloc(GHND, bytes);
        auto target = win32::resolve(block, bytes);
        if (target.size() < bytes) {
            GlobalFree(block);
            return false;
        }
        std::memcpy(target.data(), records.data(), bytes);
    }
    if (record.passwords != 0) GlobalFree(record.passwords);
    record.passwords = block;
    if (record.passwordCount) *record.passwordCount = static_cast<BYTE>(records.size());
    return true;
}

void accept(HWND dialog, Session& session) {
    sPASSWORDDLG& record = *session.record;
    const long typed = numberIn(dialog, IDC_LOGOUT_TIMEOUT, 9);
    const WORD timeout = typed == 0 ? 600 : wrappedTimeout(typed);
    const DWORD pageCount = pageCountOf(record);
    // A refused OK leaves the caller's record as it was, time-out included.
    if (!checkRows(dialog, pageCount)) return;
    if (!storeRecords(record, recordsFromRows(dialog, recordsOf(record), pageCount))) return;
    record.logoutTimeout = timeout;
    EndDialog(dialog, 1);
}

void onCommand(HWND dialog, Session& session, int id, int code) {
    if (id == IDOK) return accept(dialog, session);
    if (id == IDCANCEL) return void(EndDialog(dialog, 0));
    if (id == IDC_LOGOUT_TIMEOUT && code == EN_KILLFOCUS) return leaveTimeout(dialog);
    const int row = (id - IDC_PASSWORD_ROW0) / 10;
    const int column = (id - IDC_PASSWORD_ROW0) % 10;
    if (id < IDC_PASSWORD_ROW0 || row >= kPasswordRows) return;
    if (column == 0 && code == EN_CHANGE) return passwordChanged(dialog, row);
    if (row == 0 || code != BN_CLICKED || !ticked(dialog, id)) return;
    if (column == kAutoLoginBox) autoLoginTicked(dialog, row);
    if (column == kAutoLogoutBox) autoLogoutTicked(dialog, row);
}

}  // namespace

extern "C" INT_PTR PasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Session* session = sessionOf(dialog);
    switch (message) {
    case WM_INITDIALOG:
        session = reinterpret_cast<Session*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        if (session && session->record) initialise(dialog, *session);
        return TRUE;
    case WM_COMMAND:
        if (session && session->record) onCommand(dialog, *session, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case kPasswordMessage:
        if (session) report(dialog, *session, static_cast<int>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

extern "C" BOOL StartPasswordDlg(HWND parent, sPASSWORDDLG* record) {
    if (!record) return FALSE;
    Session session{record, LoadLibrary("PavAbout.dll")};
    const INT_PTR result = DialogBoxParam(pavutil1::libraryInstance(), "PasswordDlg", parent, PasswordProc,
                                          reinterpret_cast<LPARAM>(&session));
    if (session.about) FreeLibrary(session.about);
    return result == 1 ? TRUE : FALSE;
}
