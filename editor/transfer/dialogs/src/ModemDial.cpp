#include "transferdialogs/ModemDial.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "DialogWindowPlacement.h"
#include "WorkerWait.h"
#include "panellink/LinkMessages.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/resource.h"
#include "transfer/TransferState.h"
#include "win32/ini.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

namespace {

constexpr std::size_t kNumberLimit = 128;
constexpr std::size_t kListBufferSize = 8000;
constexpr LONG kHangUpRetries = 3;
constexpr DWORD kHangUpTimeout = 10000;
constexpr UINT kDialEnded = transfer::kCmdStoppedByUser;  // 1522
constexpr const char* kPhoneList = "PhoneList";

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
ModemOptions& Options() {
    static ModemOptions options;
    return options;
}
std::atomic<bool>& Connected() {
    static std::atomic<bool> connected{false};
    return connected;
}

HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

const char* OrNull(const std::string& text) { return text.empty() ? "" : text.c_str(); }

}  // namespace

void SetModemOptions(const ModemOptions& options) {
    std::lock_guard guard(Lock());
    Options() = options;
}

ModemOptions CurrentModemOptions() {
    std::lock_guard guard(Lock());
    return Options();
}

bool IsModemConnected() { return Connected().load(); }

std::string DialString(const ModemOptions& options, const std::string& number) {
    return options.dialPrefix + number + options.dialSuffix;
}

DWORD ModemDialThreadProc(LPVOID parameter) {
    const std::unique_ptr<std::string> number(static_cast<std::string*>(parameter));
    const ModemOptions options = CurrentModemOptions();
    transfer::TransferState& state = transfer::CurrentTransferState();
    const std::string dial = DialString(options, number ? *number : std::string());
    StartComm(static_cast<DWORD>(options.commPort), options.dialRetries,
              static_cast<DWORD>(options.dialTimeoutSeconds) * 1000, state.transferWindow.load(), &options.settings);
    if (!state.stopTransfer) {
        DialModem(options.init.c_str(), dial.c_str(), options.connection.c_str(), OrNull(options.noConnection[0]),
                  OrNull(options.noConnection[1]), OrNull(options.noConnection[2]), OrNull(options.noConnection[3]));
        Connected() = true;
    }
    EndComm();
    PostMessage(state.transferWindow.load(), WM_COMMAND, kDialEnded, 0);
    return 0;
}

void HangUpModemWithOptions() {
    const ModemOptions options = CurrentModemOptions();
    StartComm(static_cast<DWORD>(options.commPort), kHangUpRetries, kHangUpTimeout, nullptr, &options.settings);
    HangUpModem(options.hangUp.c_str(), options.dropDtr ? 1 : 0);
    EndComm();
    Connected() = false;
}

void HangUpModemOnExit() {
    if (CurrentModemOptions().hangUpOnExit && IsModemConnected()) HangUpModemWithOptions();
}

std::vector<PhoneEntry> ReadPhoneList(const std::string& iniFile) {
    std::vector<char> keys(kListBufferSize, '\0');
    const DWORD length = GetPrivateProfileString(kPhoneList, nullptr, "", keys.data(), static_cast<DWORD>(keys.size()),
                                                 iniFile.c_str());
    std::vector<PhoneEntry> entries;
    std::vector<char> number(kListBufferSize, '\0');
    for (std::size_t at = 0; at < length && keys[at] != '\0';) {
        const std::string name(keys.data() + at);
        at += name.size() + 1;
        GetPrivateProfileString(kPhoneList, name.c_str(), "", number.data(), static_cast<DWORD>(number.size()),
                                iniFile.c_str());
        entries.emplace_back(name, number.data());
    }
    return entries;
}

CModemDialDlg::CModemDialDlg(HWND parent, std::string iniFile, std::string lastNumber)
    : parent_(parent), iniFile_(std::move(iniFile)), lastNumber_(std::move(lastNumber)) {}

CModemDialDlg::~CModemDialDlg() {
    if (thread_ != nullptr) {
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
    }
}

INT_PTR CModemDialDlg::DoModal() {
    const panellink::MessageSink previous = panellink::setMessageSink(ForwardLinkNotice);
    const INT_PTR result = DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_MODEM_DIAL), parent_, Procedure,
                                          reinterpret_cast<LPARAM>(this));
    panellink::setMessageSink(previous);
    return result;
}

INT_PTR CALLBACK CModemDialDlg::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CModemDialDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            self = reinterpret_cast<CModemDialDlg*>(lParam);
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            self->dialog_ = dialog;
            return self->OnInitDialog();
        case WM_COMMAND:
            return self != nullptr && self->OnCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_DESTROY: {
            HWND expected = dialog;
            transfer::CurrentTransferState().transferWindow.compare_exchange_strong(expected, nullptr);
            return FALSE;
        }
        default:
            if (message == transfer::WM_TRANSFER_PROGRESS && wParam == transfer::kProgressText && lParam != 0) {
                SetDlgItemText(dialog, IDC_MODEM_MESSAGE, reinterpret_cast<const char*>(lParam));
                return TRUE;
            }
            return FALSE;
    }
}

BOOL CModemDialDlg::OnInitDialog() {
    transfer::CurrentTransferState().transferWindow = dialog_;
    ShowIdle();
    SendDlgItemMessage(dialog_, IDC_MODEM_NUMBER, EM_LIMITTEXT, kNumberLimit, 0);
    SetDlgItemText(dialog_, IDC_MODEM_NUMBER, lastNumber_.c_str());
    LoadPhoneList(lastNumber_);
    CenterDialogBox(dialog_);
    return TRUE;
}

BOOL CModemDialDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
        case IDC_MODEM_ADD: OnAddEntry(); return TRUE;
        case IDC_MODEM_DELETE: OnDeleteEntry(); return TRUE;
        case IDC_MODEM_START: OnStartDialing(); return TRUE;
        case IDC_MODEM_DIRECTORY:
            if (code == CBN_SELCHANGE) OnSelectEntry();
            return TRUE;
        case kDialEnded: ShowIdle(); return TRUE;
        case IDOK: EndDialog(dialog_, IDOK); return TRUE;
        case IDCANCEL: OnCancel(); return TRUE;
        default: return FALSE;
    }
}

std::string CModemDialDlg::ItemText(int item) const {
    char text[kListBufferSize] = "";
    GetDlgItemText(dialog_, item, text, sizeof text);
    return text;
}

// The first entry whose number is the current one is selected.
void CModemDialDlg::LoadPhoneList(const std::string& number) {
    const HWND combo = GetDlgItem(dialog_, IDC_MODEM_DIRECTORY);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    entries_ = ReadPhoneList(iniFile_);
    bool selected = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries_[i].first.c_str()));
        if (!selected && !entries_[i].second.empty() && entries_[i].second == number) {
            SendMessage(combo, CB_SETCURSEL, i, 0);
            SetWindowText(combo, entries_[i].first.c_str());
            selected = true;
        }
    }
}

void CModemDialDlg::OnAddEntry() {
    const std::string name = ItemText(IDC_MODEM_DIRECTORY);
    const std::string number = ItemText(IDC_MODEM_NUMBER);
    if (name.empty()) return;
    WritePrivateProfileString(kPhoneList, name.c_str(), number.c_str(), iniFile_.c_str());
    LoadPhoneList(number);
    SetDlgItemText(dialog_, IDC_MODEM_NUMBER, "");
    SetDlgItemText(dialog_, IDC_MODEM_DIRECTORY, "");
}

void CModemDialDlg::OnDeleteEntry() {
    const LRESULT index = SendDlgItemMessage(dialog_, IDC_MODEM_DIRECTORY, CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return;
    WritePrivateProfileString(kPhoneList, entries_[static_cast<std::size_t>(index)].first.c_str(), nullptr,
                              iniFile_.c_str());
    LoadPhoneList(ItemText(IDC_MODEM_NUMBER));
}

void CModemDialDlg::OnSelectEntry() {
    const LRESULT index = SendDlgItemMessage(dialog_, IDC_MODEM_DIRECTORY, CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return;
    SetDlgItemText(dialog_, IDC_MODEM_NUMBER, entries_[static_cast<std::size_t>(index)].second.c_str());
}

void CModemDialDlg::OnStartDialing() {
    if (thread_ != nullptr) {
        // The previous dial has ended (the button is enabled only then).
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    std::string number = ItemText(IDC_MODEM_NUMBER).substr(0, kNumberLimit);
    transfer::CurrentTransferState().stopTransfer = false;
    EnableWindow(GetDlgItem(dialog_, IDC_MODEM_START), FALSE);
    ShowWindow(GetDlgItem(dialog_, IDOK), SW_HIDE);
    ShowWindow(GetDlgItem(dialog_, IDCANCEL), SW_SHOW);
    SendMessage(dialog_, DM_SETDEFID, IDCANCEL, 0);
    lastNumber_ = number;
    thread_ = CreateThread(nullptr, 0, ModemDialThreadProc, new std::string(std::move(number)), CREATE_SUSPENDED,
                           nullptr);
    if (thread_ != nullptr) {
        SetThreadPriority(thread_, THREAD_PRIORITY_BELOW_NORMAL);
        ResumeThread(thread_);
    } else {
        ShowIdle();
    }
}

// The dial is broken off and the dialog waits until its worker has ended,
// so no worker is left on the port.
void CModemDialDlg::OnCancel() {
    if (thread_ != nullptr) {
        EnableWindow(GetDlgItem(dialog_, IDCANCEL), FALSE);
        transfer::CurrentTransferState().stopTransfer = true;
        BreakComm();
        SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
        HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
        thread_ = nullptr;
        SetCursor(previous);
        EnableWindow(GetDlgItem(dialog_, IDCANCEL), TRUE);
        ShowIdle();
    }
    EndDialog(dialog_, IDCANCEL);
}

void CModemDialDlg::ShowIdle() {
    EnableWindow(GetDlgItem(dialog_, IDC_MODEM_START), TRUE);
    ShowWindow(GetDlgItem(dialog_, IDCANCEL), SW_HIDE);
    ShowWindow(GetDlgItem(dialog_, IDOK), SW_SHOW);
    SendMessage(dialog_, DM_SETDEFID, IDOK, 0);
}

}  // namespace transferdialogs
