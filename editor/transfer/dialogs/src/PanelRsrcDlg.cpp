#include "transferdialogs/PanelRsrcDlg.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "DialogWindowPlacement.h"
#include "WorkerWait.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/resource.h"
#include "transferdialogs/DownloadWorker.h"
#include "transferdialogs/TransDlg.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

namespace {

using namespace transfer;

constexpr DWORD kSerialByteTimeout = 6000;
constexpr int kProbeRate = 9600;

// What the worker hands the dialog with its command: valid while the send
// lasts.
struct PanelReading {
    SystemIdentification identification;
    ApplicationResource resource;
    ResourceSummary summary;
    ModelMatch match;
};

std::atomic<HWND>& ResourcesWindowHandle() {
    static std::atomic<HWND> window{nullptr};
    return window;
}

std::mutex& HostLock() {
    static std::mutex lock;
    return lock;
}
std::shared_ptr<PanelResourcesHost>& Host() {
    static std::shared_ptr<PanelResourcesHost> host;
    return host;
}

HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

bool Stopped() { return CurrentTransferState().stopTransfer.load(); }

// Boxes of the worker belong to the dialog.
void Warn(const std::string& text) {
    if (!Stopped()) MessageBox(ResourcesWindowHandle().load(), text.c_str(), nullptr, MB_OK | MB_ICONWARNING);
}

std::string CannotOpen(const LinkOptions& link) { return "Cannot open " + PortName(link.commPort) + "."; }
std::string NotResponding(const LinkOptions& link) {
    return "Panel not responding on " + PortName(link.commPort) + ".\nCheck Configuration Mode...";
}

bool OpenSerialAt(const LinkOptions& link, int baud) {
    const BYTE settings = SerialSettingsFor(baud);
    return StartComm(static_cast<DWORD>(link.commPort), link.commRetries, kSerialByteTimeout,
                     ResourcesWindowHandle().load(), &settings) == 0;
}

void CloseLink(const LinkOptions& link) {
    if (link.route == kRouteSerial) EndComm();
    if (link.route == kRouteMpi) MPI_CloseLink();
}

// The probe reads only whether the project's driver is the old-panel one.
class ProbeSource : public DownloadSource {
public:
    explicit ProbeSource(bool legacy) : legacy_(legacy) {}
    DownloadProject project() const override {
        DownloadProject project;
        project.legacyPanelDriver = legacy_;
        return project;
    }
    std::vector<BYTE> encodeImage(const SystemIdentification*) override { return {}; }
    bool hasDriverFor(BYTE) override { return false; }
    DriverIdentity driver() override { return {}; }
    std::vector<BYTE> driverImage() override { return {}; }
    int ask(const std::string&, UINT) override { return IDOK; }

private:
    bool legacy_;
};

// Opens the link for the resource reads; the serial link at 9600.
bool OpenResourceLink(const LinkOptions& link) {
    if (link.route == kRouteEthernet) {
        SetCommTransferWnd(ResourcesWindowHandle().load());
        return true;
    }
    if (link.route == kRouteMpi) return MPI_OpenLink() == 0;
    if (OpenSerialAt(link, kProbeRate)) return true;
    Warn(CannotOpen(link));
    return false;
}

// The identification, asked again at the configured rate when a serial
// panel does not answer at 9600.
bool ReadIdentification(const LinkOptions& link, SystemIdentification& identification) {
    if ((GetSystemIdentification(identification.data()) & 0xFFFF) == 0) return true;
    if (link.route != kRouteSerial || link.baudRate == kProbeRate) return false;
    EndComm();
    if (Stopped() || !OpenSerialAt(link, link.baudRate)) return false;
    return (GetSystemIdentification(identification.data()) & 0xFFFF) == 0;
}

// Reads the newer panel's records, shows them in the dialog and fills the
// panel model record; false when the panel did not answer.
bool GetPanelResources(PanelResourcesHost& host, PanelModelRecord& record) {
    const LinkOptions link = CurrentLinkOptions();
    if (!OpenResourceLink(link)) return false;
    PanelReading reading;
    const bool read = ReadIdentification(link, reading.identification) &&
                      (GetApplicationResource(reading.resource.data()) & 0xFFFF) == 0;
    CloseLink(link);
    if (!read) return false;
    const DriverIdentity driver = host.currentDriver();
    reading.summary = SummarizePanelResources(reading.identification, reading.resource,
                                              CurrentDownloadOptions().memory, driver, driver.size,
                                              host.projectMemoryCode());
    reading.identification.setByte(1, reading.identification.byteAt(1) & 0x7F);
    reading.match = host.matchModel(reading.identification);
    // The record is complete before the dialog can offer Yes.
    record = BuildPanelModelRecord(reading.identification, reading.resource, reading.match);
    SendMessage(ResourcesWindowHandle().load(), WM_COMMAND, kCmdPanelResources, reinterpret_cast<LPARAM>(&reading));
    return true;
}

// An old panel is only checked: the dialog shows nothing for it.
void CheckOldPanel(const LinkOptions& link) {
    if (link.route == kRouteEthernet) {
        SetCommTransferWnd(ResourcesWindowHandle().load());
        return;
    }
    if (link.route == kRouteMpi) {
        if (MPI_OpenLink() == 0) MPI_CloseLink();
        return;
    }
    if (!OpenSerialAt(link, link.baudRate)) {
        Warn(CannotOpen(link));
        return;
    }
    const TransferMemoryOptions memory = CurrentDownloadOptions().memory;
    const BYTE command = memory.externalMemory ? memory.externalMemoryDescription.checkCommand
                                               : memory.internalMemory.checkCommand;
    ConfigurationAnswer answer;
    if (CheckConfiguration(answer.data(), static_cast<DWORD>(answer.size()), command) != 0) Warn(NotResponding(link));
    EndComm();
}

void SetItem(HWND dialog, int item, const std::string& text) { SetDlgItemText(dialog, item, text.c_str()); }

}  // namespace

void SetPanelResourcesHost(std::shared_ptr<PanelResourcesHost> host) {
    std::lock_guard guard(HostLock());
    Host() = std::move(host);
}

HWND ResourcesWindow() { return ResourcesWindowHandle().load(); }

DWORD CPanelRsrcDlg::PanelResourcesThreadProc(LPVOID dialog) {
    auto* self = static_cast<CPanelRsrcDlg*>(dialog);
    PanelResourcesHost& host = *self->host_;
    const LinkOptions link = CurrentLinkOptions();
    if (link.route == kRouteEthernet) {
        EthSetCommStatus(0);
        BYTE mode = 0;
        if (EthGetMode(&mode) != 0) {
            char address[64] = {};
            EthGetCurIPAddress(address);
            DWORD port = 0;
            EthGetPortNumber(&port);
            char text[256];
            std::snprintf(text, sizeof text,
                          "Panel at  IP Address %s : Port %d not responding. Check network connections", address,
                          static_cast<int>(port));
            Warn(text);
            return 1;
        }
    }
    ProbeSource probe(host.legacyPanelDriver());
    const bool answered = ProbePanel(probe) != 0;
    if (!CurrentTransferState().legacyPanelDriver && link.route == kRouteSerial && !answered &&
        !CommunicationDoneOK()) {
        Warn(NotResponding(link));
        return 0;
    }
    if (answered) {
        GetPanelResources(host, self->record_);
        return 1;
    }
    if (!Stopped()) CheckOldPanel(link);
    return 1;
}

CPanelRsrcDlg::CPanelRsrcDlg(HWND parent) : parent_(parent) {
    std::lock_guard guard(HostLock());
    host_ = Host();
}

CPanelRsrcDlg::~CPanelRsrcDlg() {
    if (thread_ != nullptr) {
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
    }
}

INT_PTR CPanelRsrcDlg::DoModal() {
    if (!host_) return IDCANCEL;
    return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_PANEL_RESOURCES), parent_, Procedure,
                          reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CPanelRsrcDlg::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CPanelRsrcDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            self = reinterpret_cast<CPanelRsrcDlg*>(lParam);
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            self->dialog_ = dialog;
            return self->OnInitDialog();
        case WM_COMMAND:
            if (!self) return FALSE;
            switch (LOWORD(wParam)) {
                case kCmdPanelResources:
                    if (lParam != 0) self->OnResources(lParam);
                    return TRUE;
                case IDOK: self->OnOK(); return TRUE;
                case IDCANCEL: self->End(IDCANCEL); return TRUE;
                case IDC_RESOURCES_CANCEL: self->OnCancel(); return TRUE;
                case IDC_RESOURCES_HELP: OpenTransferHelp(kResourcesHelpContext); return TRUE;
                default: return FALSE;
            }
        case WM_CLOSE:
            if (self) self->OnCancel();
            return TRUE;
        case WM_DESTROY: {
            HWND expected = dialog;
            ResourcesWindowHandle().compare_exchange_strong(expected, nullptr);
            return FALSE;
        }
        default: return FALSE;
    }
}

BOOL CPanelRsrcDlg::OnInitDialog() {
    CurrentTransferState().stopTransfer = false;
    SetCommPortStatus(0);
    ResourcesWindowHandle() = dialog_;
    EnableWindow(GetDlgItem(dialog_, IDOK), FALSE);
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), FALSE);
    EnableWindow(GetDlgItem(dialog_, IDC_RESOURCES_CANCEL), TRUE);
    CenterDialogBox(dialog_);
    thread_ = CreateThread(nullptr, 0, PanelResourcesThreadProc, this, CREATE_SUSPENDED, nullptr);
    if (thread_ != nullptr) {
        SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
        ResumeThread(thread_);
    }
    return TRUE;
}

void CPanelRsrcDlg::OnResources(LPARAM value) {
    const auto& reading = *reinterpret_cast<const PanelReading*>(value);
    identification_ = reading.identification;
    summary_ = reading.summary;
    match_ = reading.match;

    ResourceTextInput input;
    input.identification = identification_;
    input.resource = reading.resource;
    input.match = match_;
    input.firstDriverName = host_->driverName(summary_.protocol);
    if (const BYTE second = reading.resource.secondProtocol()) input.secondDriverName = host_->driverName(second);
    input.displayFound = host_->display(summary_.displayType, input.displayName, input.displayRows);
    input.externalMemory = host_->externalMemoryOption();
    for (const auto& [item, text] : FormatResourceItems(input, summary_)) SetItem(dialog_, item, text);

    EnableWindow(GetDlgItem(dialog_, IDC_RESOURCES_CANCEL), FALSE);
    EnableWindow(GetDlgItem(dialog_, IDOK), match_.matched && host_->projectOpen());
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), TRUE);
    if (match_.matched && identification_.modelId() == 0)
        MessageBox(dialog_,
                   "The panel does not contain model information!\nClosest matching model will be automatically "
                   "selected.\nPanel Setup can be used to modify proposed model.",
                   nullptr, MB_OK | MB_ICONWARNING);
}

// Yes: the panel's protocol (its answer does not matter: a refused switch
// still copies the memory settings), then the memory.
void CPanelRsrcDlg::OnOK() {
    host_->applyPanelProtocol(dialog_, static_cast<WORD>(summary_.protocol << 8 | summary_.version));
    host_->applyMemory(summary_, identification_);
    End(IDOK);
}

// Cancel while the panel is read: the link is broken off and the worker
// waited for, then the dialog ends as No does.
void CPanelRsrcDlg::OnCancel() {
    if (thread_ != nullptr) SetThreadPriority(thread_, THREAD_PRIORITY_LOWEST);
    CurrentTransferState().stopTransfer = true;
    SetCommPortStatus(1);
    BreakComm();
    if (thread_ != nullptr) SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), FALSE);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (thread_ != nullptr) WaitForWorkerDispatching(thread_);
    SetCursor(previous);
    SetCommPortStatus(0);
    End(IDCANCEL);
}

void CPanelRsrcDlg::End(INT_PTR result) {
    ResourcesWindowHandle() = nullptr;
    EndDialog(dialog_, result);
}

}  // namespace transferdialogs
