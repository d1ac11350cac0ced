/*
 * Switches the panel between configuration and operation mode over MPI or Ethernet while a modal
 * dialog shows the progress. The dialog starts a worker thread, which runs one of two ModeSwitch
 * tables through a shared routine and reports by posting WM_COMMAND ids that double as string ids
 * for the status line. The two threads share the dialog's window handle, kept in an atomic, and
 * the stopTransfer flag. Both must be set before the worker runs; cancelling raises the flag,
 * waits for the worker and then closes the dialog.
 */
#include "transferdialogs/EthCommStatusDlg.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "DialogWindowPlacement.h"
#include "WorkerWait.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/resource.h"
#include "transfer/TransferState.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

namespace {

using namespace transfer;

constexpr int kAttempts = 5;
constexpr DWORD kModeReadPause = 1000;
constexpr DWORD kConfigPause = 1000;
constexpr DWORD kOperPause = 5000;
constexpr DWORD kMpiTimeout = 1500;

std::atomic<HWND>& ModeWindowHandle() {
    static std::atomic<HWND> window{nullptr};
    return window;
}

HINSTANCE OwnModule() {
    // The address of a static lies inside the module that holds this code, so strings and dialog
    // templates come from that module even when it is a DLL.
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

std::string Text(UINT id) {
    // Zeroed, so an id without a string gives an empty text.
    char buffer[512] = {};
    LoadString(OwnModule(), id, buffer, sizeof buffer);
    return buffer;
}

void PostStep(UINT id) { PostMessage(ModeWindowHandle().load(), WM_COMMAND, id, 0); }
bool Stopped() { return CurrentTransferState().stopTransfer.load(); }

// The panel's mode over Ethernet, asked up to five times; false when it
// never answered (or the user stopped).
bool ReadEthernetMode(BYTE& mode) {
    // The pause also follows the last failed attempt, so a silent panel costs five pauses of 1000
    // ms on top of the calls.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (EthGetMode(&mode) == 0) return true;
        if (Stopped()) return false;
        panellink::pause(kModeReadPause);
    }
    return false;
}

// Tries `change` up to five times, `pause` apart; false when stopped or
// every attempt failed (`stopped` tells which).
template <typename Change>
bool Retry(Change change, DWORD pause, bool& stopped) {
    stopped = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (change()) return true;
        if (Stopped()) {
            stopped = true;
            return false;
        }
        // No pause after the last attempt: with kOperPause, five failures wait 4 x 5000 ms = 20 s.
        // A stop raised during a pause is noticed after one more attempt, because the flag is read
        // after `change`.
        if (attempt + 1 < kAttempts) panellink::pause(pause);
    }
    return false;
}

bool IsEthernetId(UINT id) {
    return (id >= 10311 && id <= 10317) || id == 10322 || id == 10323;
}
bool IsMpiId(UINT id) { return id >= 10438 && id <= 10446; }
// The success ids; they must match the mpiSwitched and ethernetSwitched values of the two tables,
// because OnCommand enables OK for these alone.
bool IsSwitchedId(UINT id) { return id == 10314 || id == 10315 || id == 10444 || id == 10445; }

std::string EthernetText(UINT id) {
    char address[261] = {};
    EthGetCurIPAddress(address);
    DWORD port = 0;
    EthGetPortNumber(&port);
    char text[600];
    std::snprintf(text, sizeof text, Text(id).c_str(), address, static_cast<int>(port));
    return text;
}

std::string MpiText(UINT id) {
    char text[600];
    std::snprintf(text, sizeof text, Text(id).c_str(), CurrentLinkOptions().mpiAddress);
    return text;
}

// One direction of the switch: the mode the panel is in once switched, how
// each route asks for it and the steps the dialog shows on the way.
struct ModeSwitch {
    BYTE mode;  // 0 configuration, 1 operation
    DWORD (*askMpi)(DWORD timeout);
    int (*askEthernet)();
    DWORD ethernetPause;
    // The transfer window follows the panel into operation.
    bool tellTransferWindow;
    // Each id is both the posted command and the string shown for it, so a new one needs a string
    // resource and a place in the ranges of IsEthernetId or IsMpiId.
    UINT mpiAlready, mpiSwitched, mpiFailed;
    UINT ethernetAlready, ethernetAsking, ethernetSwitched, ethernetFailed;
};

constexpr ModeSwitch kToConfiguration{
    .mode = 0, .askMpi = MPI_SetConfig, .askEthernet = EthSetConfig, .ethernetPause = kConfigPause,
    .tellTransferWindow = false, .mpiAlready = 10441, .mpiSwitched = 10445, .mpiFailed = 10446,
    .ethernetAlready = 10316, .ethernetAsking = 10322, .ethernetSwitched = 10314, .ethernetFailed = 10311};
// Over Ethernet a panel in mode 0 shows 10323, then 10315 or 10313; one already in mode 1 shows
// 10317 alone.
constexpr ModeSwitch kToOperation{
    .mode = 1, .askMpi = MPI_SetOper, .askEthernet = EthSetOper, .ethernetPause = kOperPause,
    .tellTransferWindow = true, .mpiAlready = 10440, .mpiSwitched = 10444, .mpiFailed = 10442,
    .ethernetAlready = 10317, .ethernetAsking = 10323, .ethernetSwitched = 10315, .ethernetFailed = 10313};

void PostSwitched(const ModeSwitch& to, UINT id) {
    PostStep(id);
    if (to.tellTransferWindow) PostMessage(CurrentTransferState().transferWindow.load(), WM_COMMAND, id, 0);
}

void SwitchOverMpi(const ModeSwitch& to) {
    if (MPI_OpenLink() != 0) return;
    BYTE mode = 0;
    bool stopped = false;
    // Failure is the starting answer, so an unreadable mode, five refusals and a stop during the
    // retries all end in mpiFailed.
    UINT id = to.mpiFailed;
    if (MPI_GetMode(&mode, kMpiTimeout) == 0) {
        if (mode == to.mode)
            id = to.mpiAlready;
        else if (Retry([&to] { return to.askMpi(kMpiTimeout) == 0; }, kConfigPause, stopped))
            id = to.mpiSwitched;
    }
    // Closed before the result is posted, so the link is already released when the dialog enables
    // OK.
    MPI_CloseLink();
    if (id == to.mpiSwitched)
        PostSwitched(to, id);
    else
        PostStep(id);
}

void SwitchOverEthernet(const ModeSwitch& to) {
    EthSetCommStatus(0);
    BYTE mode = 0;
    if (!ReadEthernetMode(mode)) {
        // A stop is not reported as a silent panel: the dialog that raised it is already closing.
        if (!Stopped()) PostStep(10312);
        return;
    }
    if (mode == to.mode) {
        PostStep(to.ethernetAlready);
        return;
    }
    PostStep(to.ethernetAsking);
    bool stopped = false;
    if (Retry([&to] { return to.askEthernet() == 0; }, to.ethernetPause, stopped))
        PostSwitched(to, to.ethernetSwitched);
    else if (!stopped)
        PostStep(to.ethernetFailed);
}

DWORD RunModeSwitch(const ModeSwitch& to) {
    if (CurrentLinkOptions().route == kRouteMpi)
        SwitchOverMpi(to);
    else
        SwitchOverEthernet(to);
    return 0;
}

}  // namespace

HWND ModeSwitchWindow() { return ModeWindowHandle().load(); }

DWORD SwitchToConfigThreadProc(LPVOID) { return RunModeSwitch(kToConfiguration); }

DWORD SwitchToOperThreadProc(LPVOID) { return RunModeSwitch(kToOperation); }

CEthCommStatusDlg::CEthCommStatusDlg(HWND parent) : parent_(parent) {}

CEthCommStatusDlg::~CEthCommStatusDlg() {
    // After OK the worker may still be finishing its last post, so its end is awaited before the
    // handle is closed.
    if (thread_ != nullptr) {
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
    }
}

INT_PTR CEthCommStatusDlg::DoModal() {
    return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_MODE_SWITCH), parent_, Procedure,
                          reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CEthCommStatusDlg::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CEthCommStatusDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            self = reinterpret_cast<CEthCommStatusDlg*>(lParam);
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            self->dialog_ = dialog;
            return self->OnInitDialog();
        case WM_COMMAND: return self != nullptr && self->OnCommand(LOWORD(wParam));
        case WM_CLOSE:
            if (self) self->OnCancel();
            return TRUE;
        case WM_DESTROY: {
            // Clears the shared handle if it still names this dialog; a handle stored by another
            // dialog stays.
            HWND expected = dialog;
            ModeWindowHandle().compare_exchange_strong(expected, nullptr);
            return FALSE;
        }
        default: return FALSE;
    }
}

BOOL CEthCommStatusDlg::OnInitDialog() {
    // The flag may still be set from an earlier cancel, and the worker would then give up after
    // its first failed attempt.
    CurrentTransferState().stopTransfer = false;
    ModeWindowHandle() = dialog_;
    EnableWindow(GetDlgItem(dialog_, IDOK), FALSE);
    if (CurrentLinkOptions().route == kRouteMpi) {
        SetWindowText(dialog_, Text(IDS_MODE_MPI_TITLE).c_str());
        SetDlgItemText(dialog_, IDC_MODE_STATUS, MpiText(IDS_MODE_MPI_CONNECTING).c_str());
    } else {
        SetDlgItemText(dialog_, IDC_MODE_STATUS, EthernetText(IDS_MODE_ETH_CONNECTING).c_str());
    }
    SetWindowText(dialog_, Text(targetMode == 0 ? IDS_MODE_TO_CONFIG : IDS_MODE_TO_OPER).c_str());
    CenterDialogBox(dialog_);
    // Created suspended so that the priority is in place before the worker runs its first
    // instruction.
    thread_ = CreateThread(nullptr, 0, targetMode == 0 ? SwitchToConfigThreadProc : SwitchToOperThreadProc, nullptr,
                           CREATE_SUSPENDED, nullptr);
    if (thread_ != nullptr) {
        SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
        ResumeThread(thread_);
    }
    return TRUE;
}

BOOL CEthCommStatusDlg::OnCommand(UINT id) {
    if (id == IDOK) {
        End();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    if (!IsEthernetId(id) && !IsMpiId(id)) return FALSE;
    SetDlgItemText(dialog_, IDC_MODE_STATUS, (IsMpiId(id) ? MpiText(id) : EthernetText(id)).c_str());
    const bool switched = IsSwitchedId(id);
    HWND ok = GetDlgItem(dialog_, IDOK);
    // OK and Cancel are enabled in turn: a finished switch can only be confirmed, while progress
    // and failure texts leave only Cancel.
    EnableWindow(ok, switched);
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), !switched);
    if (switched) {
        SetFocus(ok);
        SendMessage(dialog_, DM_SETDEFID, IDOK, 0);
    }
    return TRUE;
}

void CEthCommStatusDlg::OnCancel() {
    // Disabled first, so a second press cannot start another cancel while this one waits for the
    // worker.
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), FALSE);
    // The worker is held back while the stop signals are set, then raised so that it sees them and
    // ends quickly.
    if (thread_ != nullptr) SetThreadPriority(thread_, THREAD_PRIORITY_LOWEST);
    if (CurrentLinkOptions().route == kRouteEthernet) EthSetCommStatus(1);
    CurrentTransferState().stopTransfer = true;
    if (thread_ != nullptr) SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    WaitForWorkerDispatching(thread_);
    SetCursor(previous);
    End();
}

void CEthCommStatusDlg::End() {
    // Takes back the status 1 that OnCancel sets on the Ethernet route. OK and Cancel both end
    // here, so DoModal returns IDOK for either.
    EthSetCommStatus(0);
    ModeWindowHandle() = nullptr;
    EndDialog(dialog_, IDOK);
}

}  // namespace transferdialogs
