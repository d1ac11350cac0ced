// The parts of the transfer manager's commands that need no document: the
// link probe run before a download or an upload, the choice of an Ethernet
// panel, the loader's command line of the firmware rescue and the texts the
// commands show. The editor's transfer manager binds them to its options
// and its document.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pavimotransferdialogs_export.h"
#include "transfer/TransferState.h"
#include "win32/types.h"

namespace transferdialogs {

// Texts of the commands.
inline constexpr const char* kMpiOpenedNoIdentification = "MPI Open. GetSysId failed ";
inline constexpr const char* kEthernetNotRespondingFormat =
    "Panel not responding on IP address %s: Port %d \n Check the network connections";  // 1742
inline constexpr const char* kMpiNotRespondingFormat =
    "Panel not responding on MPI port %d \n Check the network connections.";  // 10447
inline constexpr const char* kSerialNotResponding = "Communications Failure - Transfer aborted";  // 1521
inline constexpr const char* kUploadDisabledQuestion =
    "Upload info is not being transferred. You will not be able to Upload this project in future. Do you want to "
    "continue?";  // 10372
inline constexpr const char* kEthernetBoardMissing =
    "You have selected a controller that uses an Ethernet connection.\nPlease configure Ethernet Board in the Panel "
    "Setup dialog box.";  // 10224
inline constexpr const char* kEraseProtocolsQuestion = "Do you really want to delete the protocol ?";  // 9903
inline constexpr const char* kProtocolsErased = "Protocol deleted";                                   // 9904
inline constexpr const char* kProtocolsNotErased = "Protocol could not be deleted";                   // 9905
inline constexpr const char* kEraseFontsQuestion = "Do you want to delete the Nice Fonts in  Panel?";  // 9587
inline constexpr const char* kFontsErased = "Successfully deleted Nice Fonts in  Panel !";            // 9588
inline constexpr const char* kFontsNotErased = "Error in deleting NiceFonts in  Panel";               // 9589
inline constexpr const char* kRescueAlreadyStarted = "Rescue mode already started";                   // 9989

// What the probe needs beside the link options: the serial settings byte
// the options give at a rate (baud code, parity and stop bits).
struct LinkProbe {
    transfer::LinkOptions link;
    std::function<BYTE(int baudRate)> settingsByte;
    // The per-byte wait of the serial link while it probes.
    DWORD byteTimeout = 6000;
};

struct ProbeResult {
    bool passed = false;
    // The messages to show, in order, when it failed.
    std::vector<std::string> messages;
};

// Proves that a panel answers its identification on the configured link,
// and closes the link again. A serial panel is asked at 9600 first and, when
// the configured rate is another, at that rate.
PAVIMOTRANSFERDIALOGS_EXPORT ProbeResult ProbePanelLink(const LinkProbe& probe);

// The probe of a command: on the Ethernet link, where a silent panel is
// waited for through every retry, the wait runs under the transfer dialog
// of the command's mode, whose Cancel stops it. Stopped by the user, the
// probe fails with nothing more to show.
struct ShownProbeResult : ProbeResult {
    bool cancelled = false;
};
PAVIMOTRANSFERDIALOGS_EXPORT ShownProbeResult ProbePanelLinkShowingProgress(const LinkProbe& probe, int mode, HWND parent);

// "Pick Panel": the user picks a panel of the network, starting from the
// configured address; its four address bytes, first octet first, or nothing
// when the user cancels or the answer is no address. The link is set to the
// picked panel on the panel port 6918.
PAVIMOTRANSFERDIALOGS_EXPORT std::optional<std::array<BYTE, 4>> PickEthernetPanel(const std::string& currentAddress);

// The rate code the loader takes on its command line: 0 for 150 up to 9 for
// 57600, 6 for a rate it does not know.
PAVIMOTRANSFERDIALOGS_EXPORT int LoaderBaudCode(int baudRate);
// The loader's firmware folder: the program folder, the sub-folder of the
// main INI file's [Pavimo] FWSubDirectory ("FIRMWARE") and a separator.
PAVIMOTRANSFERDIALOGS_EXPORT std::string RescueFirmwareFolder(const std::string& programFolder, const std::string& iniFile);
// The loader's arguments after its own path.
PAVIMOTRANSFERDIALOGS_EXPORT std::vector<std::string> RescueLoaderArguments(const std::string& firmwareFolder, int commPort,
                                                                       int baudRate);

}  // namespace transferdialogs
