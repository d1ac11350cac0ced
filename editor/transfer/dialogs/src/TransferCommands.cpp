/*
 * Checks whether a panel answers on the configured link, lets the user pick an Ethernet panel, and
 * builds the folder and arguments for a rescue loader. A probe opens the route, asks the panel to
 * identify itself and collects messages if it does not. Over Ethernet it can run as the worker of
 * a CTransDlg, with the result passed through a structure on the caller's stack; the caller reads
 * it only after the dialog object, and with it the thread, is gone.
 */
#include "transferdialogs/TransferCommands.h"

#include <cstdio>

#include "PanelBaudCode.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/TransDlg.h"
#include "win32/ini.h"
#include "win32/thread.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

namespace {

constexpr int kProbeRate = 9600;
constexpr std::size_t kIdentificationSize = 65;
constexpr int kPanelPort = 6918;

bool PanelIdentifies() {
    BYTE record[kIdentificationSize] = {};
    // Only the low 16 bits tell of failure: 0x10000 counts as identified, 0x0001 does not.
    return (GetSystemIdentification(record) & 0xFFFF) == 0;
}

bool OpenSerial(const LinkProbe& probe, int rate, HWND window) {
    // The callback is optional; without one the settings byte is 0.
    const BYTE settings = probe.settingsByte ? probe.settingsByte(rate) : 0;
    return StartComm(static_cast<DWORD>(probe.link.commPort), probe.link.commRetries, probe.byteTimeout, window,
                     &settings) == 0;
}

bool ProbeSerial(const LinkProbe& probe) {
    SetTransferPort(transfer::kRouteSerial);
    // Ends any session still open, so the port can be opened at the probe rate.
    EndComm();
    if (!OpenSerial(probe, kProbeRate, nullptr)) return false;
    bool passed = PanelIdentifies();
    // A panel set to the configured rate does not hear the probe rate.
    if (!passed && probe.link.baudRate != kProbeRate) {
        EndComm();
        // With 38400 configured the panel is tried at 9600 and then at 38400; with 9600 configured
        // there is only one attempt.
        passed = OpenSerial(probe, probe.link.baudRate, transfer::CurrentTransferState().transferWindow.load()) &&
                 PanelIdentifies();
    }
    EndComm();
    return passed;
}

std::string Formatted(const char* format, const std::string& text, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, text.c_str(), number);
    return buffer;
}

std::string Formatted(const char* format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

}  // namespace

namespace {

// The probe itself; its callers clear the link's stop request first.
ProbeResult ProbeOpenLink(const LinkProbe& probe) {
    ProbeResult result;
    const transfer::LinkOptions& link = probe.link;
    bool mpiOpened = false;
    switch (link.route) {
    case transfer::kRouteEthernet:
        SetTransferPort(transfer::kRouteEthernet);
        result.passed = PanelIdentifies();
        break;
    case transfer::kRouteMpi:
        if (MPI_OpenLink() == 0) {
            mpiOpened = true;
            result.passed = PanelIdentifies();
            MPI_CloseLink();
        }
        break;
    default:
        result.passed = ProbeSerial(probe);
        break;
    }
    if (result.passed) return result;
    // Tells a link that opened without an answer from one that did not open, and comes before the
    // general MPI message.
    if (mpiOpened) result.messages.emplace_back(kMpiOpenedNoIdentification);
    switch (link.route) {
    case transfer::kRouteEthernet:
        result.messages.push_back(Formatted(kEthernetNotRespondingFormat, link.ipAddress, link.portNumber));
        break;
    case transfer::kRouteMpi:
        result.messages.push_back(Formatted(kMpiNotRespondingFormat, link.mpiAddress));
        break;
    default:
        result.messages.emplace_back(kSerialNotResponding);
        break;
    }
    return result;
}

// Shared between the probe thread, which writes the result, and the caller, which reads it once
// the thread has ended.
struct ProbeRun {
    const LinkProbe* probe;
    ProbeResult result;
};

// Closes the dialog once the probe has its answer; the command shows what
// the probe found after the dialog.
DWORD WINAPI ProbeWorker(LPVOID parameter) {
    auto* run = static_cast<ProbeRun*>(parameter);
    run->result = ProbeOpenLink(*run->probe);
    const transfer::TransferState& state = transfer::CurrentTransferState();
    // Posted, because OnOK waits for this thread: a sent IDOK would leave each waiting for the
    // other. After a stop nothing is posted, as OnCancel ends the dialog itself.
    if (const HWND dialog = state.transferWindow.load(); dialog && !state.stopTransfer)
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    return 0;
}

}  // namespace

ProbeResult ProbePanelLink(const LinkProbe& probe) {
    SetCommPortStatus(0);
    return ProbeOpenLink(probe);
}

ShownProbeResult ProbePanelLinkShowingProgress(const LinkProbe& probe, int mode, HWND parent) {
    ShownProbeResult shown;
    // Only Ethernet gets the dialog; other routes are probed on the calling thread.
    if (probe.link.route != transfer::kRouteEthernet) {
        static_cast<ProbeResult&>(shown) = ProbePanelLink(probe);
        return shown;
    }
    ProbeRun run{&probe, {}};
    bool stopped = false;
    // A stop left from an earlier transfer would keep ProbeWorker from closing the dialog.
    transfer::CurrentTransferState().stopTransfer = false;
    {
        // The block ends the dialog's life before run.result is read, and its destructor waits for
        // the worker.
        CTransDlg dialog(mode, parent, &ProbeWorker, &run);
        stopped = dialog.DoModal() == IDCANCEL;
    }
    transfer::CurrentTransferState().stopTransfer = false;
    // A panel that answered as Cancel was pressed has passed all the same.
    shown.cancelled = stopped && !run.result.passed;
    // When cancelled, the probe's messages are dropped and the default result is returned.
    if (!shown.cancelled) static_cast<ProbeResult&>(shown) = run.result;
    return shown;
}

std::optional<std::array<BYTE, 4>> PickEthernetPanel(const std::string& currentAddress) {
    // Fits four three-digit parts, three dots and the terminator: 12 + 3 + 1 = 16. The selection
    // is written back into it.
    char address[16] = {};
    std::snprintf(address, sizeof address, "%s", currentAddress.c_str());
    if (EthSelectMirakNode(address) == 0) return std::nullopt;
    address[sizeof address - 1] = '\0';
    std::array<BYTE, 4> bytes{};
    unsigned parts[4] = {};
    char tail = 0;
    // The extra %c catches trailing text: four plain numbers give 4, a character after them gives
    // 5 and a missing part at most 3.
    if (std::sscanf(address, "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4)
        return std::nullopt;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (parts[i] > 255) return std::nullopt;
        bytes[i] = static_cast<BYTE>(parts[i]);
    }
    // The link is switched only after all four parts have passed, so a refused address leaves its
    // settings alone.
    SetEthAccess(1);
    EthSetIPAddress(address);
    EthSetPortNumber(kPanelPort);
    return bytes;
}

int LoaderBaudCode(int baudRate) { return panelBaudCode(baudRate); }

// A missing ini entry gives FIRMWARE, so "C:/App" becomes "C:/App/FIRMWARE/". An empty program
// folder gets no leading slash and yields "FIRMWARE/".
std::string RescueFirmwareFolder(const std::string& programFolder, const std::string& iniFile) {
    char sub[256] = "";
    GetPrivateProfileString("Pavimo", "FWSubDirectory", "FIRMWARE", sub, sizeof sub, iniFile.c_str());
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder + sub + '/';
}

// Each switch and its value are separate arguments, and the baud rate goes as the panel's code,
// not as the rate itself.
std::vector<std::string> RescueLoaderArguments(const std::string& firmwareFolder, int commPort, int baudRate) {
    return {"/FWDir", firmwareFolder, "/Com", std::to_string(commPort), "/Baud", std::to_string(LoaderBaudCode(baudRate))};
}

}  // namespace transferdialogs
