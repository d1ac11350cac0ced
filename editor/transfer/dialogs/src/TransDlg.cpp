/*
 * Runs the modal transfer window: a worker thread does the transfer while the dialog turns its
 * WM_COMMAND results and the panel link's progress messages into texts, a meter and a time left.
 * DoModal routes the link's messages to windows while the dialog is up, and OnInitDialog publishes
 * the window handle in the shared transfer state before the thread starts, because workers find
 * their window there. OnOK and OnCancel both wait for the thread before they end the dialog. That
 * wait keeps dispatching messages, since the worker may itself be waiting in a SendMessage to this
 * thread.
 */
#include "transferdialogs/TransDlg.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <thread>

#include "DialogWindowPlacement.h"
#include "WorkerWait.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/resource.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

namespace {

using transfer::CurrentTransferState;

// Modes index the worker table directly, so 0 to 2 are valid.
constexpr int kModeCount = 3;
constexpr int kModeTextCount = 7;

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

// Entries start as null, so a mode nobody registered yields a null worker.
std::array<LPTHREAD_START_ROUTINE, kModeCount>& Workers() {
    static std::array<LPTHREAD_START_ROUTINE, kModeCount> workers{};
    return workers;
}

std::function<void(DWORD)>& HelpOpener() {
    static std::function<void(DWORD)> opener;
    return opener;
}

// The address of a static linked into this code identifies its module, so strings and the dialog
// template are looked up there even when the executable is another module.
HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

// An id without a string leaves the zeroed buffer, so the result is empty. Longer strings are cut
// to 511 characters.
std::string Text(UINT id) {
    char buffer[512] = {};
    LoadString(OwnModule(), id, buffer, sizeof buffer);
    return buffer;
}

// The result ids a worker ends a transfer with.
bool IsResultId(UINT id) {
    // OnCommand reports an id outside this list as unhandled, so a new result id must be added
    // here before it can bring up the OK button.
    switch (id) {
        case transfer::kCmdIncompatibleOptions:
        case transfer::kCmdReadOnlyMemory:
        case transfer::kCmdSuccess:
        case transfer::kCmdCommFailure:
        case transfer::kCmdBadProject:
        case transfer::kCmdInsufficientMemory:
        case transfer::kCmdStartSucceeded:
        case transfer::kCmdStartNotAcknowledged:
        case transfer::kCmdNoCard:
        case transfer::kCmdNoDoubleProtocol:
        case transfer::kCmdUploadDisabled:
        case transfer::kCmdUpgradeOnPanel:
        case transfer::kCmdFilePropertiesFailed:
        case transfer::kCmdCardPropertiesFailed:
        case transfer::kCmdClearStatus:
        case transfer::kCmdFirmwareTooOld:
        case transfer::kCmdEthernetNotResponding: return true;
        default: return false;
    }
}

// The panel link reports to the transfer window through its message sink:
// posted notices are posted, sent ones sent. A text notice is always sent,
// so the text it points to lives while the window reads it.
void ForwardLinkMessage(const panellink::LinkMessage& message) {
    // The window may have been destroyed since the link was given it; the notice is then dropped.
    if (message.window == nullptr || !IsWindow(message.window)) return;
    if (message.kind == panellink::kStatusTextKind) {
        SendMessage(message.window, message.message, message.kind, reinterpret_cast<LPARAM>(message.text.c_str()));
        return;
    }
    if (message.sent)
        SendMessage(message.window, message.message, message.kind, message.value);
    else
        PostMessage(message.window, message.message, message.kind, message.value);
}

// Lets the messages queued for this thread run, the ones other threads send
// included.
void DispatchPending() {
    MSG message;
    // PeekMessage also delivers messages sent from other threads, even when it finds nothing
    // queued and returns FALSE. That is what releases a worker blocked in SendMessage.
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

}  // namespace

void ForwardLinkNotice(const panellink::LinkMessage& message) { ForwardLinkMessage(message); }

// A later call replaces the worker for the mode, and a null one removes it. Dialogs already
// constructed keep the worker they copied.
void SetTransferWorker(int mode, LPTHREAD_START_ROUTINE worker) {
    if (mode < 0 || mode >= kModeCount) return;
    std::lock_guard guard(RegistryLock());
    Workers()[mode] = worker;
}

// Null means either an unknown mode or one without a worker; StartWorker then shows the dialog
// without starting a thread.
LPTHREAD_START_ROUTINE TransferWorkerFor(int mode) {
    if (mode < 0 || mode >= kModeCount) return nullptr;
    std::lock_guard guard(RegistryLock());
    return Workers()[mode];
}

void SetTransferHelpOpener(std::function<void(DWORD context)> opener) { HelpOpener() = std::move(opener); }

void OpenTransferHelp(DWORD context) {
    if (HelpOpener()) HelpOpener()(context);
}

// The worker is looked up once, here, and the link's stop status that an earlier cancel may have
// raised is cleared.
CTransDlg::CTransDlg(int mode, HWND parent)
    : mode_(mode), parent_(parent), worker_(TransferWorkerFor(mode)), startTime_(std::time(nullptr)) {
    SetCommPortStatus(0);
}

// Takes the worker directly and leaves the table alone. What parameter points to must outlive this
// object, because the thread may use it until the destructor's wait is over.
CTransDlg::CTransDlg(int mode, HWND parent, LPTHREAD_START_ROUTINE worker, LPVOID parameter)
    : mode_(mode), parent_(parent), worker_(worker), workerParameter_(parameter), startTime_(std::time(nullptr)) {
    SetCommPortStatus(0);
}

CTransDlg::~CTransDlg() {
    // A worker that ended the dialog with IDOK may still be on its way out;
    // nothing it does may outlive the thread handle.
    if (thread_ != nullptr) {
        WaitForWorker();
        CloseHandle(thread_);
    }
}

INT_PTR CTransDlg::DoModal() {
    // The former sink is kept and put back afterwards, so the link reports to this forwarder only
    // while the dialog runs.
    previousSink_ = panellink::setMessageSink(ForwardLinkMessage);
    // The object's address travels as the init parameter and comes back as lParam of
    // WM_INITDIALOG.
    const INT_PTR result =
        DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_TRANSFER), parent_, Procedure, reinterpret_cast<LPARAM>(this));
    panellink::setMessageSink(previousSink_);
    return result;
}

INT_PTR CALLBACK CTransDlg::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer. A dialog gets some messages, such as
    // WM_SETFONT, before that, hence the null checks below.
    auto* self = reinterpret_cast<CTransDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            self = reinterpret_cast<CTransDlg*>(lParam);
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            // Must be set before OnInitDialog, which reaches its controls through dialog_.
            self->dialog_ = dialog;
            return self->OnInitDialog();
        case WM_COMMAND:
            return self != nullptr && self->OnCommand(wParam, lParam);
        case WM_CLOSE:
            if (self) self->OnCancel();
            return TRUE;
        case WM_HELP:
            if (self) self->OpenHelp();
            return TRUE;
        case WM_DESTROY: {
            // The shared handle is cleared only if it still names this dialog, so one that another
            // dialog has published meanwhile stays.
            HWND expected = dialog;
            CurrentTransferState().transferWindow.compare_exchange_strong(expected, nullptr);
            return FALSE;
        }
        default:
            if (message == transfer::WM_TRANSFER_PROGRESS && self) {
                // A dialog procedure's return value only says whether the message was handled. The
                // answer the sender gets from SendMessage has to go through DWLP_MSGRESULT.
                SetWindowLongPtr(dialog, DWLP_MSGRESULT, self->OnTransferProgress(wParam, lParam));
                return TRUE;
            }
            return FALSE;
    }
}

BOOL CTransDlg::OnInitDialog() {
    // Published before StartWorker, since a worker may post to this handle as soon as it runs.
    CurrentTransferState().transferWindow = dialog_;
    SendDlgItemMessage(dialog_, IDC_TRANSFER_METER, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SetWindowText(dialog_, Text(IDS_TRANSFER_CAPTION).c_str());
    // OK stays hidden until EndOfTransfer swaps the two buttons.
    ShowWindow(GetDlgItem(dialog_, IDOK), SW_HIDE);
    ShowWindow(GetDlgItem(dialog_, IDCANCEL), SW_SHOW);
    CenterDialogBox(dialog_);
    StartWorker();
    return TRUE;
}

void CTransDlg::StartWorker() {
    if (worker_ == nullptr) return;
    // Created suspended so that priority and start time are set before the worker runs its first
    // instruction.
    thread_ = CreateThread(nullptr, 0, worker_, workerParameter_, CREATE_SUSPENDED, nullptr);
    if (thread_ == nullptr) return;
    SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
    // Replaces the time taken in the constructor, so the time-left estimate counts from the start
    // of the transfer.
    startTime_ = std::time(nullptr);
    ResumeThread(thread_);
}

// Waits until the worker has ended while answering what it sends meanwhile:
// the link sends its progress from the worker and waits for the answer.
void CTransDlg::WaitForWorker() { WaitForWorkerDispatching(thread_); }

void WaitForWorkerDispatching(HANDLE thread) {
    if (thread == nullptr) return;
    // The zero timeout only polls. A blocking wait would deadlock with a worker that is sending to
    // this thread, and the short sleep keeps the loop from using a whole processor.
    while (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) {
        DispatchPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CTransDlg::SetItemText(int item, const std::string& text) {
    if (dialog_ != nullptr) SetDlgItemText(dialog_, item, text.c_str());
}

// Buttons and worker notices share WM_COMMAND: the low word of wParam is the id, and for some
// worker notices lParam carries a value, such as a text index or a percentage.
BOOL CTransDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
        case IDOK: OnOK(); return TRUE;
        case IDCANCEL: OnCancel(); return TRUE;
        case IDC_TRANSFER_HELP: OpenHelp(); return TRUE;
        case transfer::kCmdPreparing: {
            const int index = static_cast<int>(lParam);
            // Index 1, which the upload worker posts, loads the string at kCmdModeTexts + 1; a
            // negative index, or 7 and above, clears the text.
            SetModeText(index >= 0 && index < kModeTextCount ? Text(transfer::kCmdModeTexts + index) : "");
            SetStatus(Text(IDS_TRANSFER_PREPARING));
            SetTimeLeft("0 sec");
            return TRUE;
        }
        // Accepted so that it counts as handled, but nothing is shown: the meter runs on
        // percentages, not bytes.
        case transfer::kCmdByteCount: return TRUE;
        case transfer::kCmdPercent:
            ShowPercent(static_cast<int>(lParam));
            SetStatus(Text(IDS_TRANSFER_IN_PROGRESS));
            return TRUE;
        case transfer::kCmdStoppedByUser:
            SetStatus(Text(IDS_TRANSFER_CLOSING));
            SetTimeLeft("0 sec");
            return TRUE;
        case transfer::kCmdEthernetSwitchedToConfiguration:
        case transfer::kCmdEthernetSwitchedToOperation:
        case transfer::kCmdEthernetCheckingMode:
        case transfer::kCmdEthernetSwitchingToConfiguration:
            // A sticky result text must not be overwritten by a late mode notice.
            if (!sticky_) SetStatus(EthernetText(id));
            return TRUE;
        case 10444:
        case 10448: SetStatus(MpiText(id)); return TRUE;
        default: break;
    }
    if (!IsResultId(id)) return FALSE;
    EndOfTransfer(id);
    return TRUE;
}

// The Ethernet texts name the link's current address and port.
std::string CTransDlg::EthernetText(UINT id) const {
    char address[64] = {};
    EthGetCurIPAddress(address);
    DWORD port = 0;
    EthGetPortNumber(&port);
    char text[512];
    // The string resource is itself the format, so its conversions must fit a string and then an
    // int, in that order.
    std::snprintf(text, sizeof text, Text(id).c_str(), address, static_cast<int>(port));
    return text;
}

std::string CTransDlg::MpiText(UINT id) const {
    char text[512];
    // The resource is the format here too, with the MPI address as its only argument.
    std::snprintf(text, sizeof text, Text(id).c_str(), transfer::CurrentLinkOptions().mpiAddress);
    return text;
}

// Shows the outcome and lets the user close the dialog, but does not end it; that is left to OnOK.
// It may run more than once: a sticky text stays, while the buttons are set again each time.
void CTransDlg::EndOfTransfer(UINT id) {
    // The upgrade notice gets past its own stickiness. It clears the flag, shows its text and sets
    // the flag again; a kCmdCommFailure that follows then leaves that text standing.
    if (id == transfer::kCmdUpgradeOnPanel) sticky_ = false;
    if (!sticky_) {
        // Result ids double as string ids, except kCmdClearStatus, which empties the line.
        std::string text = id == transfer::kCmdClearStatus ? std::string() : Text(id);
        sticky_ = id == transfer::kCmdUpgradeOnPanel;
        // For these two failures, Ethernet and MPI get a text that names the configured target. On
        // other routes the general text loaded above remains.
        if (id == transfer::kCmdCommFailure || id == transfer::kCmdEthernetNotResponding) {
            const transfer::LinkOptions options = transfer::CurrentLinkOptions();
            char replaced[512];
            if (options.route == transfer::kRouteEthernet) {
                std::snprintf(replaced, sizeof replaced, Text(IDS_TRANSFER_ETH_NOT_RESPONDING).c_str(),
                              options.ipAddress.c_str(), options.portNumber);
                text = replaced;
            } else if (options.route == transfer::kRouteMpi) {
                std::snprintf(replaced, sizeof replaced, Text(IDS_TRANSFER_MPI_NOT_RESPONDING).c_str(),
                              options.mpiAddress);
                text = replaced;
                // MPI also gets the numeric result id appended, formatted in the same buffer once
                // its first text has been copied out.
                std::snprintf(replaced, sizeof replaced, Text(IDS_TRANSFER_ERROR_CODE).c_str(), static_cast<int>(id));
                text += replaced;
            }
        }
        SetStatus(text);
    }
    SetTimeLeft("0 sec");
    ShowWindow(GetDlgItem(dialog_, IDCANCEL), SW_HIDE);
    HWND ok = GetDlgItem(dialog_, IDOK);
    ShowWindow(ok, SW_SHOW);
    SetFocus(ok);
    // Makes OK the default button as well, so that Enter closes the dialog.
    SendMessage(dialog_, DM_SETDEFID, IDOK, 0);
}

void CTransDlg::ShowPercent(int percent) {
    SendDlgItemMessage(dialog_, IDC_TRANSFER_METER, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    // Up to 10 percent too little time has passed to extrapolate from, so the first estimate
    // appears at 11.
    if (percent > 10) SetTimeLeft(transfer::FormatTimeLeft(std::time(nullptr) - startTime_, percent));
}

// Returns 1 for a known code and 0 for others, which Procedure hands back to the sender. Depending
// on the code, value is a number, a text pointer or unused; a pointer is used during the call and
// not kept.
LRESULT CTransDlg::OnTransferProgress(WPARAM code, LPARAM value) {
    const auto fileName = [value] { return value != 0 ? reinterpret_cast<const char*>(value) : nullptr; };
    char line[512];
    switch (code) {
        case transfer::kProgressText:
            SetStatus(value != 0 ? reinterpret_cast<const char*>(value) : "");
            return 1;
        case transfer::kProgressPercent:
            ShowPercent(static_cast<int>(value));
            // Paints pending changes at once, without waiting for the message queue to run empty.
            if (value >= 100) UpdateWindow(dialog_);
            // The first progress of this dialog says that the transfer runs.
            if (lastProgressCode_ != transfer::kProgressPercent) SetStatus(Text(IDS_TRANSFER_IN_PROGRESS));
            // No other case changes this field, so the status is set at the first percentage only
            // and later status texts are not overwritten by each new one.
            lastProgressCode_ = transfer::kProgressPercent;
            return 1;
        case transfer::kProgressPreparingGraphics: SetStatus(Text(IDS_TRANSFER_PREPARING_GRAPHICS)); return 1;
        case transfer::kProgressGraphics: SetModeText(Text(IDS_TRANSFER_GRAPHICS)); return 1;
        case transfer::kProgressFonts: SetModeText(Text(IDS_TRANSFER_FONTS)); return 1;
        case transfer::kProgressBoot: SetModeText(Text(IDS_TRANSFER_BOOT)); return 1;
        case transfer::kProgressFirmware: SetModeText(Text(IDS_TRANSFER_FIRMWARE)); return 1;
        case transfer::kProgressMipsCode: SetModeText(Text(IDS_TRANSFER_MIPS_CODE)); return 1;
        case transfer::kProgressMipsService: SetModeText(Text(IDS_TRANSFER_MIPS_SERVICE)); return 1;
        case transfer::kProgressFinished:
            SetModeText(Text(IDS_TRANSFER_FINISHED));
            SetTimeLeft("0 sec");
            return 1;
        case transfer::kProgressCheckingCard: SetStatus(Text(IDS_TRANSFER_CHECKING_CARD)); return 1;
        case transfer::kProgressProject: SetModeText(Text(IDS_TRANSFER_PROJECT)); return 1;
        case transfer::kProgressProtocol: SetModeText(Text(IDS_TRANSFER_PROTOCOL)); return 1;
        case transfer::kProgressSvgFiles:
            SetModeText(Text(IDS_TRANSFER_SVG));
            // Without a name the mode text changes and the previous status stays.
            if (const char* name = fileName()) {
                std::snprintf(line, sizeof line, Text(IDS_TRANSFER_SVG_FILE).c_str(), name);
                SetStatus(line);
            }
            return 1;
        case transfer::kProgressOperationMode:
            SetModeText(Text(IDS_TRANSFER_OPERATION_MODE));
            SetStatus(Text(IDS_TRANSFER_OPERATION_MODE));
            return 1;
        case transfer::kProgressTrueTypeFiles:
            SetModeText(Text(IDS_TRANSFER_TTF));
            if (const char* name = fileName()) {
                std::snprintf(line, sizeof line, Text(IDS_TRANSFER_TTF_FILE).c_str(), name);
                SetStatus(line);
            }
            return 1;
        case transfer::kProgressTrueTypeDone: SetStatus(Text(IDS_TRANSFER_TTF_DONE)); return 1;
        default: return 0;
    }
}

void CTransDlg::OnCancel() {
    // The wait below dispatches, and a worker may post IDCANCEL or WM_CLOSE
    // meanwhile: those find the cancel already on its way.
    if (cancelling_) return;
    cancelling_ = true;
    // Raised before the link is broken: the worker's calls then fail, and the upload worker reads
    // this flag to report a stop by the user instead of a communication failure.
    CurrentTransferState().stopTransfer = true;
    // At lowest priority the worker gives way to this thread while the stop is raised; the highest
    // priority afterwards helps it to get out quickly.
    if (thread_ != nullptr) SetThreadPriority(thread_, THREAD_PRIORITY_LOWEST);
    SetCommPortStatus(1);
    BreakComm();
    if (thread_ != nullptr) SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), FALSE);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    WaitForWorker();
    // Cleared only after the wait, since clearing it earlier would withdraw the stop request from
    // a worker that is still running.
    SetCommPortStatus(0);
    // Ended last, so the window still exists for whatever the worker sends on its way out.
    EndDialog(dialog_, IDCANCEL);
    SetCursor(previous);
}

void CTransDlg::OnOK() {
    // OK shows once the transfer's outcome is known, but the worker may still
    // be on its way out (after an unacknowledged start command it takes the
    // panel back to 9600). The dialog stays until it has ended: while it is
    // up, the windows it keeps disabled take no input, so nothing the user
    // does meanwhile (File > New closing the project the transfer reads)
    // runs under the command that started the transfer. The wait dispatches,
    // so a second OK finds this one on its way.
    if (ending_) return;
    ending_ = true;
    EnableWindow(GetDlgItem(dialog_, IDOK), FALSE);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    WaitForWorker();
    SetCursor(previous);
    SetCommPortStatus(0);
    EndDialog(dialog_, IDOK);
}

void CTransDlg::OpenHelp() const {
    // Every mode other than kModeUpload opens the download topic, and without an opener the
    // request does nothing.
    if (HelpOpener()) HelpOpener()(mode_ == kModeUpload ? kUploadHelpContext : kDownloadHelpContext);
}

}  // namespace transferdialogs
