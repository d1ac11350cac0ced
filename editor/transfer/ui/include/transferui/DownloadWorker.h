// The project download worker of the transfer progress dialog: it reaches
// the panel over the configured link, tells an old panel (windowed download,
// no identification) from a newer one (bank transfers), sends the project
// and the panel-side protocol driver, sets the start-up language and starts
// the panel when the options ask for it. It reports only by messages to the
// transfer window (TransferState.h).
//
// What it sends comes from a `DownloadSource`, which the editor binds to the
// committed project image and the kept first-protocol driver; the worker
// never touches the document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "transfer/PanelRecords.h"
#include "transfer/TransferState.h"
#include "win32/types.h"

namespace transfer {

// The fields of the committed project the download reads.
struct DownloadProject {
    BYTE displayType = 0;       // project byte 12
    BYTE memoryCode = 0;        // byte 13: panel memory in 32 KB units
    BYTE firstProtocol = 0;     // byte 81
    BYTE languageCount = 1;     // byte 855
    BYTE startupLanguage = 0;   // byte 856
    BYTE firmwareMajor = 0;     // panel block bytes 6 and 7
    BYTE firmwareMinor = 0;
    bool legacyPanelDriver = false;  // the first protocol's driver is the old-panel driver
    bool firmwareAllowed = false;    // byte 406 bit 6: the project may carry firmware
    bool secondProtocolActive = false;  // the model has double protocol and the second is on
    bool backupMemory = false;       // the project uses the recipe and event backup memory
};

// What a download sends and asks.
class DownloadSource {
public:
    virtual ~DownloadSource() = default;
    virtual DownloadProject project() const = 0;
    // The encoded panel image for this panel (null identification: an old
    // panel); empty when it cannot be built.
    virtual std::vector<BYTE> encodeImage(const SystemIdentification* identification) = 0;
    // Old panels: whether the editor has a driver for the panel's protocol.
    virtual bool hasDriverFor(BYTE protocol) = 0;
    // The panel-side driver of the first protocol: its identity (size
    // included) and its image.
    virtual DriverIdentity driver() = 0;
    virtual std::vector<BYTE> driverImage() = 0;
    // Boxes the worker shows: on the user-interface thread, owned by the
    // transfer window. MessageBox-style result.
    virtual int ask(const std::string& text, UINT type) = 0;
};

// The transfer options the download reads beside the link options.
struct DownloadOptions {
    TransferMemoryOptions memory;
    bool startAfterDownload = false;  // bStartProgramAfterDownload
    bool burnFirmware = false;        // bBurnFW: send the firmware files with the project
    WORD firmwareOnCard = 0;          // FWMustBeOnSSFDC: code file kinds the card must hold
};

void SetDownloadSource(std::shared_ptr<DownloadSource> source);
std::shared_ptr<DownloadSource> CurrentDownloadSource();
void SetDownloadOptions(const DownloadOptions& options);
DownloadOptions CurrentDownloadOptions();

// The thread procedure of the dialog's download mode: 0 on success, 1 on
// failure.
DWORD DownloadThreadProc(LPVOID);

// The steps, usable on their own by the other workers.
// Ethernet panels go to configuration mode before a transfer: asked through
// the source when the panel runs; false when it is not (the worker ends).
bool EnterEthernetConfiguration(DownloadSource& source);
// Non-zero when the panel answers the identification request.
DWORD ProbePanel(DownloadSource& source);
// The old-panel download over the open link; 0 on success.
DWORD DownloadWindows(DownloadSource& source);
// The newer-panel download with its link handling; 0 on success.
DWORD DownloadNewerPanel(DownloadSource& source);
// The bank download over the open link; 0 on success.
DWORD DownloadBanks(DownloadSource& source, int& firmwareCount, StartSelection& start);

// Opens the link of a transfer to a newer panel: Ethernet hands the link
// the transfer window, MPI opens, and the serial line opens at 9600, where
// the panel answers first, and moves the panel to the configured rate.
// False when the link does not open.
bool OpenNewerPanelLink(const LinkOptions& link);
// A serial panel moved to another rate goes back to 9600 (the line is open
// at the configured rate).
void ReturnPanelTo9600();

// Starts the panel on the locations of `start`: 0 when it started, else 1
// with the panel's refusal code (1 to 4) when it named one.
DWORD SendStartCommand(const StartSelection& start, int& refusal);
// The link's name of a serial port index: "COM1" for 0.
std::string PortName(int index);

// The serial settings byte of a rate: the rate's code in bits 0-3.
BYTE SerialSettingsFor(int baudRate);

// Old panels take at most 240 bytes a window block (the link's limit).
constexpr DWORD kOldPanelBlockLimit = 240;
// The window block of an old panel: the memory's block option, 240 when it
// is 0, never above the link's limit.
DWORD OldPanelBlockSize(BYTE option);

// The header a card-based panel keeps before its driver.
constexpr std::size_t kCardDriverHeaderSize = 36;

}  // namespace transfer
