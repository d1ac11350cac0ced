#include "transferdialogs/StartDlg.h"

#include <atomic>
#include <string>

#include "DialogWindowPlacement.h"
#include "WorkerWait.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/resource.h"
#include "transferdialogs/DownloadWorker.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

namespace {

using namespace transfer;

// The worker's outcome: lParam a text for item 3100; the button then reads
// "OK". Sent, so the text lives while the dialog takes it.
constexpr UINT kStartOutcome = WM_APP + 0x52;

std::atomic<HWND>& StartWindowHandle() {
    static std::atomic<HWND> window{nullptr};
    return window;
}

HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

void Tell(const std::string& text) {
    SendMessage(StartWindowHandle().load(), kStartOutcome, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string RefusalText(int refusal) {
    switch (refusal) {
        case 1: return "Start command failed - No valid Protocol in the selected memory location";
        case 2: return "Start command failed - No valid Project in the selected memory location";
        case 3: return "Start command failed - Incompatible Project and Protocol in selected locations";
        case 4: return "Start command failed - Dynamically recognised Project and Protocol incompatible";
        default: return "Panel did not acknowledge Start command";
    }
}

// A source for a start without a project: nothing to send, no boxes.
class NoProject : public DownloadSource {
public:
    DownloadProject project() const override { return {}; }
    std::vector<BYTE> encodeImage(const SystemIdentification*) override { return {}; }
    bool hasDriverFor(BYTE) override { return false; }
    DriverIdentity driver() override { return {}; }
    std::vector<BYTE> driverImage() override { return {}; }
    int ask(const std::string&, UINT) override { return IDOK; }
};

bool OpenSerialAt(const LinkOptions& link, int baud) {
    const BYTE settings = SerialSettingsFor(baud);
    return StartComm(static_cast<DWORD>(link.commPort), link.commRetries, 6000, StartWindowHandle().load(),
                     &settings) == 0;
}

// A newer panel starts on the locations its own record names.
void StartNewerPanel(const LinkOptions& link) {
    if (link.route == kRouteSerial && !OpenSerialAt(link, 9600)) {
        Tell("Cannot open " + PortName(link.commPort) + ".");
        return;
    }
    ApplicationResource resource;
    int refusal = 0;
    DWORD result = 1;
    if (GetApplicationResource(resource.data()) == 0)
        result = SendStartCommand(SelectStartLocations(resource, CurrentDownloadOptions().memory), refusal);
    Tell(result == 0 ? "Start command successfull" : RefusalText(refusal));
    if (link.route == kRouteSerial) EndComm();
}

}  // namespace

HWND StartWindow() { return StartWindowHandle().load(); }

DWORD StartPanelThreadProc(LPVOID) {
    std::shared_ptr<DownloadSource> source = CurrentDownloadSource();
    if (!source) source = std::make_shared<NoProject>();
    const LinkOptions link = CurrentLinkOptions();
    const bool answered = ProbePanel(*source) != 0;
    if (!CurrentTransferState().legacyPanelDriver && link.route == kRouteSerial && !CommunicationDoneOK()) {
        source->ask("Panel not responding on " + PortName(link.commPort) + ".\nCheck Configuration Mode...",
                    MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (answered) {
        StartNewerPanel(link);
        return 0;
    }
    if (CurrentTransferState().stopTransfer) return 0;
    if (link.route == kRouteSerial && !OpenSerialAt(link, link.baudRate)) {
        Tell("Cannot open " + PortName(link.commPort) + ".");
        return 0;
    }
    if (link.route == kRouteMpi && MPI_OpenLink() != 0) {
        // The user learns why nothing happened instead of a dialog left at
        // its first text.
        Tell("Unable to communicate with panel at  MPI node " + std::to_string(link.mpiAddress));
        return 0;
    }
    BYTE result = 0;
    const DownloadOptions options = CurrentDownloadOptions();
    const BYTE command = options.memory.externalMemory ? options.memory.externalMemoryDescription.startCommand
                                                       : options.memory.internalMemory.startCommand;
    Tell(ExitConfMode(&result, command) == 0 ? "Start command successfull" : "Panel did not acknowledge Start command");
    if (link.route == kRouteSerial) EndComm();
    if (link.route == kRouteMpi) MPI_CloseLink();
    return 0;
}

CStartDlg::CStartDlg(HWND parent) : parent_(parent) {}

CStartDlg::~CStartDlg() {
    if (thread_ != nullptr) {
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
    }
}

INT_PTR CStartDlg::DoModal() {
    return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_START_PANEL), parent_, Procedure,
                          reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CStartDlg::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CStartDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            self = reinterpret_cast<CStartDlg*>(lParam);
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            self->dialog_ = dialog;
            return self->OnInitDialog();
        case WM_COMMAND:
            if (self && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
                self->OnOK();
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY: {
            HWND expected = dialog;
            StartWindowHandle().compare_exchange_strong(expected, nullptr);
            return FALSE;
        }
        default:
            if (message == kStartOutcome) {
                SetDlgItemText(dialog, IDC_START_TEXT, reinterpret_cast<const char*>(lParam));
                SetDlgItemText(dialog, IDOK, "OK");
                return TRUE;
            }
            return FALSE;
    }
}

BOOL CStartDlg::OnInitDialog() {
    SetCommPortStatus(0);
    CurrentTransferState().stopTransfer = false;
    StartWindowHandle() = dialog_;
    ShowWindow(GetDlgItem(dialog_, IDOK), SW_SHOW);
    CenterDialogBox(dialog_);
    thread_ = CreateThread(nullptr, 0, StartPanelThreadProc, nullptr, CREATE_SUSPENDED, nullptr);
    if (thread_ != nullptr) {
        SetThreadPriority(thread_, THREAD_PRIORITY_BELOW_NORMAL);
        ResumeThread(thread_);
    }
    return TRUE;
}

// The one button stops the link and waits for the worker to end: a worker
// left running would keep the port after the dialog has gone.
void CStartDlg::OnOK() {
    SetCommPortStatus(1);
    if (thread_ != nullptr) SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
    BreakComm();
    EnableWindow(GetDlgItem(dialog_, IDOK), FALSE);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    WaitForWorkerDispatching(thread_);
    SetCommPortStatus(0);
    StartWindowHandle() = nullptr;
    EndDialog(dialog_, IDOK);
    SetCursor(previous);
}

}  // namespace transferdialogs
