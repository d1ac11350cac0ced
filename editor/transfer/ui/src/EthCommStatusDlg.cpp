/*
 * Switches a panel between configuration and operation mode while a small dialog shows the
 * progress. The dialog starts one of two thread procedures according to its target mode; the
 * thread talks to the panel over Ethernet or MPI and reports each step by posting a text id to the
 * dialog's window. The command handler turns the id into the status text and allows OK only when
 * the switch has happened. Cancelling sets the shared stop flag, which the thread reads between
 * attempts, and waits for the thread before the dialog closes.
 */
#include "transferui/EthCommStatusDlg.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "DialogWindowPlacement.h"
#include "WorkerWait.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "transferui/resource.h"
#include "transfer/TransferState.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferui {

namespace {

using namespace transfer;

constexpr int kAttempts = 5;
constexpr DWORD kModeReadPause = 1000;
constexpr DWORD kConfigPause = 1000;
constexpr DWORD kOperPause = 5000;
constexpr DWORD kMpiTimeout = 1500;

// Written by the dialog's thread and read by the worker, hence atomic. It is null while no dialog
// is up.
std::atomic<HWND>& ModeWindowHandle() {
    static std::atomic<HWND> window{nullptr};
    return window;
}

HINSTANCE OwnModule() {
    // The address of a static in this code identifies the module that contains it, so strings and
    // the dialog template come from that module and not from the running program.
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

std::string Text(UINT id) {
    // The buffer starts zeroed, so an id without a string gives an empty text.
    char buffer[512] = {};
    LoadString(OwnModule(), id, buffer, sizeof buffer);
    return buffer;
}

// With a null window PostMessage queues to the calling thread itself, so a step reported after the
// dialog has gone reaches no window.
void PostStep(UINT id) { PostMessage(ModeWindowHandle().load(), WM_COMMAND, id, 0); }
bool Stopped() { return CurrentTransferState().stopTransfer.load(); }

// The panel's mode over Ethernet, asked up to five times; false when it
// never answered (or the user stopped).
bool ReadEthernetMode(BYTE& mode) {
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
        // There is no pause after the last attempt: five attempts have four pauses between them.
        if (attempt + 1 < kAttempts) panellink::pause(pause);
    }
    return false;
}

bool IsEthernetId(UINT id) {
    return (id >= 10311 && id <= 10317) || id == 10322 || id == 10323;
}
bool IsMpiId(UINT id) { return id >= 10438 && id <= 10446; }
// These ids are the successful ends, two for each kind of link. Other ids leave OK disabled.
bool IsSwitchedId(UINT id) { return id == 10314 || id == 10315 || id == 10444 || id == 10445; }

std::string EthernetText(UINT id) {
    char address[261] = {};
    EthGetCurIPAddress(address);
    DWORD port = 0;
    EthGetPortNumber(&port);
    char text[600];
    // The loaded string is the format and gets the address first and the port second. A text
    // without placeholders simply ignores them.
    std::snprintf(text, sizeof text, Text(id).c_str(), address, static_cast<int>(port));
    return text;
}

std::string MpiText(UINT id) {
    char text[600];
    std::snprintf(text, sizeof text, Text(id).c_str(), CurrentLinkOptions().mpiAddress);
    return text;
}

}  // namespace

HWND ModeSwitchWindow() { return ModeWindowHandle().load(); }

// The thread's result is 0 on every path; what happened is told only by the posted id.
DWORD SwitchToConfigThreadProc(LPVOID) {
    if (CurrentLinkOptions().route == kRouteMpi) {
        if (MPI_OpenLink() != 0) return 0;
        BYTE mode = 0;
        // The preset id covers both a mode that could not be read and a switch that failed every
        // time. Mode 0 means the panel is already in configuration mode.
        UINT id = 10446;
        bool stopped = false;
        if (MPI_GetMode(&mode, kMpiTimeout) == 0)
            id = mode == 0 ? 10441 : Retry([] { return MPI_SetConfig(kMpiTimeout) == 0; }, kConfigPause, stopped)
                                         ? 10445
                                         : 10446;
        MPI_CloseLink();
        PostStep(id);
        return 0;
    }
    EthSetCommStatus(0);
    BYTE mode = 0;
    if (!ReadEthernetMode(mode)) {
        // After a stop nothing is posted, because the dialog is already on its way out.
        if (!Stopped()) PostStep(10312);
        return 0;
    }
    if (mode == 0) {
        PostStep(10316);
        return 0;
    }
    PostStep(10322);
    bool stopped = false;
    if (Retry([] { return EthSetConfig() == 0; }, kConfigPause, stopped))
        PostStep(10314);
    else if (!stopped)
        PostStep(10311);
    return 0;
}

DWORD SwitchToOperThreadProc(LPVOID) {
    // The transfer window hears only of a switch that really took place; the other steps go to the
    // dialog alone.
    const auto switched = [](UINT id) {
        PostStep(id);
        PostMessage(CurrentTransferState().transferWindow.load(), WM_COMMAND, id, 0);
    };
    if (CurrentLinkOptions().route == kRouteMpi) {
        if (MPI_OpenLink() != 0) return 0;
        BYTE mode = 0;
        bool stopped = false;
        if (MPI_GetMode(&mode, kMpiTimeout) != 0) {
            PostStep(10442);
        } else if (mode == 1) {
            PostStep(10440);
        } else if (Retry([] { return MPI_SetOper(kMpiTimeout) == 0; }, kConfigPause, stopped)) {
            // The link is closed before the success is announced, so it is free when the transfer
            // window reacts.
            MPI_CloseLink();
            switched(10444);
            return 0;
        } else {
            PostStep(10442);
        }
        MPI_CloseLink();
        return 0;
    }
    EthSetCommStatus(0);
    BYTE mode = 0;
    if (!ReadEthernetMode(mode)) {
        if (!Stopped()) PostStep(10312);
        return 0;
    }
    if (mode == 1) {
        PostStep(10317);
        return 0;
    }
    PostStep(10323);
    bool stopped = false;
    if (Retry([] { return EthSetOper() == 0; }, kOperPause, stopped))
        switched(10315);
    else if (!stopped)
        PostStep(10313);
    return 0;
}

CEthCommStatusDlg::CEthCommStatusDlg(HWND parent) : parent_(parent) {}

CEthCommStatusDlg::~CEthCommStatusDlg() {
    if (thread_ != nullptr) {
        // The handle may be closed only once the thread is done with its work. The wait goes on
        // dispatching messages meanwhile.
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
    }
}

INT_PTR CEthCommStatusDlg::DoModal() {
    return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_MODE_SWITCH), parent_, Procedure,
                          reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CEthCommStatusDlg::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_INITDIALOG find no object yet, which is why the handlers
    // below test `self`.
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
            HWND expected = dialog;
            // Clears the handle only if it still names this dialog, so a newer dialog's window is
            // not lost.
            ModeWindowHandle().compare_exchange_strong(expected, nullptr);
            return FALSE;
        }
        default: return FALSE;
    }
}

BOOL CEthCommStatusDlg::OnInitDialog() {
    CurrentTransferState().stopTransfer = false;
    // The stop flag and the window must be set before the thread runs; otherwise an old stop could
    // end it or its first step would go nowhere.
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
    // Created suspended so that the priority is in force before the first instruction runs.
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
    EnableWindow(ok, switched);
    // After a switch there is nothing left to cancel, so OK becomes the only way on and takes the
    // focus and the default button. After a failure Cancel stays available.
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), !switched);
    if (switched) {
        SetFocus(ok);
        SendMessage(dialog_, DM_SETDEFID, IDOK, 0);
    }
    return TRUE;
}

void CEthCommStatusDlg::OnCancel() {
    // The wait below dispatches messages, so a second click on Cancel could otherwise enter this
    // method again.
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), FALSE);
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
    // Takes back the status that OnCancel set on an Ethernet link, so the next transfer does not
    // start with it.
    EthSetCommStatus(0);
    ModeWindowHandle() = nullptr;
    // The result is IDOK after a cancel too, so the value DoModal returns does not tell whether
    // the panel was switched.
    EndDialog(dialog_, IDOK);
}

}  // namespace transferui
