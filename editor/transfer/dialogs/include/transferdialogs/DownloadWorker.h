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

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pavimotransferdialogs_export.h"
#include "transfer/MemoryUse.h"
#include "transfer/PanelRecords.h"
#include "transfer/TransferState.h"
#include "win32/messagebox.h"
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
    BYTE secondProtocol = 0;         // the second protocol's number (low byte of its driver number)
    bool backupMemory = false;       // the project uses the recipe and event backup memory
    bool networkProject = false;     // the panel keeps the recipes of network projects apart
    bool graphicsModel = false;      // the model shows pictures of its own graphics memory
    bool needsEnhancedGraphics = false;  // the model refuses a panel without enhanced graphics
    bool touchConfigured = false;    // the project has a touch configuration
    BYTE touchCode = 0;              // the model's touchscreen code
    BYTE firmwareTypeCode = 0;       // the document's firmware type code
    WORD modelCode = 0;              // the panel model's code
    bool eightColourMode = false;    // the panel's colour mode 3: pictures of eight colours
    bool smoothFontModel = false;    // the model takes smooth fonts
    bool svgModel = false;           // the model shows SVG pages
    bool needsGraphicsFiles = false; // the model needs the TrueType bitmap and alarm icon files
};

// The smooth fonts the font builder prepared: each image with its subtype
// (2 double, 3 large, 4 extra large).
struct SmoothFontImage {
    BYTE subtype = 0;
    std::vector<BYTE> image;
};

// The stamp a card-based panel keeps with its project and its graphics:
// seconds, minutes, hours, day, month 1-12, year (u16). The graphics image
// holds it as a u16, a byte and a u32 (bytes 1 to 7 of its head).
using ImageStamp = std::array<BYTE, 7>;
ImageStamp CurrentImageStamp();
// The stamp in the head of a graphics image (at least 8 bytes).
ImageStamp StampOfGraphicsHead(const BYTE* head);

// The flag word of the graphics coder for a download.
struct GraphicsFlagInput {
    bool cardBased = false;
    WORD modelCode = 0;
    bool crcPerPicture = false;  // [Pavimo] ReadSSFDCBitmapRetryCount is not 0
    bool eightColourMode = false;
};
PAVIMOTRANSFERDIALOGS_EXPORT DWORD DownloadGraphicsFlags(const GraphicsFlagInput& input);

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

    // The image for a newer panel with the memory-use record the codec
    // fills and the card panel's stamp.
    virtual std::vector<BYTE> encodeForPanel(const SystemIdentification& identification, sMEMORYUSE& record,
                                             const ImageStamp* stamp) {
        (void)record;
        (void)stamp;
        return encodeImage(&identification);
    }
    // "Memory used" opened with `warning`, quiet mode off and no record (the
    // check computes one).
    virtual void showMemoryWarning(const std::string& warning) { ask(warning, MB_OK | MB_ICONWARNING); }
    // The check of a record (none: the check computes one): "Memory used",
    // silent in quiet mode while every limit holds. True when a limit was
    // passed.
    virtual bool checkMemory(const sMEMORYUSE* record, bool quiet) {
        (void)record;
        (void)quiet;
        return false;
    }
    // The project's memory use; nothing when it cannot be computed.
    virtual std::optional<sMEMORYUSE> computeMemoryUse() { return std::nullopt; }
    // The panel model's character height check; true after its box when
    // the project's font does not fit.
    virtual bool fontHeightRefused() { return false; }
    // Whether the document takes the panel's touchscreen type `code`.
    virtual bool acceptsTouchType(BYTE code) {
        (void)code;
        return false;
    }
    // The graphics image with the coder's flag word; empty when there is
    // none.
    virtual std::vector<BYTE> encodeGraphics(const SystemIdentification& identification, DWORD flags,
                                             const ImageStamp* stamp) {
        (void)identification;
        (void)flags;
        (void)stamp;
        return {};
    }
    // The smooth fonts; nothing after the builder's own message when it
    // failed.
    virtual std::optional<std::vector<SmoothFontImage>> buildSmoothFonts(bool compress) {
        (void)compress;
        return std::vector<SmoothFontImage>{};
    }
    // The project's SVG page files (paths).
    virtual std::vector<std::string> svgFiles() { return {}; }
    // The card image of an SVG or TrueType file; empty when it cannot be
    // built.
    virtual std::vector<BYTE> cardFileImage(const std::string& path) {
        (void)path;
        return {};
    }
    // The graphics files of a model that needs them, as card files.
    virtual std::vector<BYTE> encodeTrueTypeBitmaps(const ImageStamp* stamp) {
        (void)stamp;
        return {};
    }
    virtual std::vector<BYTE> encodeAlarmIcons(const ImageStamp* stamp) {
        (void)stamp;
        return {};
    }
    // The font files (base names) of the project's TrueType texts and the
    // folder they are installed in.
    virtual std::vector<std::string> trueTypeFontFiles() { return {}; }
    virtual std::string fontsFolder() { return {}; }
};

// The transfer options the download reads beside the link options.
struct DownloadOptions {
    TransferMemoryOptions memory;
    bool startAfterDownload = false;  // bStartProgramAfterDownload
    bool burnFirmware = false;        // bBurnFW: send the firmware files with the project
    WORD firmwareOnCard = 0;          // FWMustBeOnSSFDC: code file kinds the card must hold
    bool downloadGraphics = true;     // "Download Graphics"
    bool crcPerPicture = false;       // [Pavimo] ReadSSFDCBitmapRetryCount is not 0
    bool downloadFonts = true;        // "Download Fonts"
    bool compressFonts = true;        // "Compress Fonts"
    bool downloadSvgFiles = true;     // "Download SVG Files"
};

PAVIMOTRANSFERDIALOGS_EXPORT void SetDownloadSource(std::shared_ptr<DownloadSource> source);
std::shared_ptr<DownloadSource> CurrentDownloadSource();
PAVIMOTRANSFERDIALOGS_EXPORT void SetDownloadOptions(const DownloadOptions& options);
PAVIMOTRANSFERDIALOGS_EXPORT DownloadOptions CurrentDownloadOptions();

// The thread procedure of the dialog's download mode: 0 on success, 1 on
// failure. It starts a run with the source and options set above and the
// link options.
PAVIMOTRANSFERDIALOGS_EXPORT DWORD DownloadThreadProc(LPVOID);

// One download: what it was started with, and what the bank download leaves
// for starting the panel.
struct DownloadRun {
    DownloadSource& source;
    DownloadOptions options;
    LinkOptions link;
    int firmwareCount = 0;  // code files the bank download sent
    StartSelection start{};  // where the panel starts after it
};

// How a download step ended; every end but kDone has told the user why.
enum class DownloadResult {
    kDone,
    kFailed,   // the link or a step failed, or the user stopped
    kRefused,  // the panel, the project's checks or the user refused it
};

// The steps, usable on their own by the other workers.
// Ethernet panels go to configuration mode before a transfer: asked through
// the source when the panel runs; false when it is not (the worker ends).
bool EnterEthernetConfiguration(DownloadSource& source);
// Non-zero when the panel answers the identification request.
DWORD ProbePanel(DownloadSource& source);
// The old-panel download over the open link.
DownloadResult DownloadWindows(DownloadRun& run);
// The newer-panel download with its link handling.
DownloadResult DownloadNewerPanel(DownloadRun& run);
// The bank download over the open link: the panel checked, the transfer
// planned, then sent.
DownloadResult DownloadBanks(DownloadRun& run);

// Opens the link of a transfer to a newer panel: Ethernet hands the link
// the transfer window, MPI opens, and the serial line opens at 9600, where
// the panel answers first, and moves the panel to the configured rate.
// False when the link does not open.
bool OpenNewerPanelLink(const LinkOptions& link);
// A serial panel moved to another rate goes back to 9600 (the line is open
// at the configured rate).
void ReturnPanelTo9600();

// The panel's protocol permission map: bytes 2 to 33 one bit per protocol
// number, byte 34 the low byte of their sum. A map whose read failed is
// unread (the link failed); a map whose sum is wrong allows every protocol.
inline constexpr std::size_t kProtocolMapSize = 35;
enum class ProtocolPermission { kAllowed, kRefused, kUnread };
PAVIMOTRANSFERDIALOGS_EXPORT ProtocolPermission ProtocolPermissionOf(DWORD readResult,
                                                                const std::array<BYTE, kProtocolMapSize>& map,
                                                                BYTE protocol);

// Starts the panel on the locations of `start`: 0 when it started, else 1
// with the panel's refusal code (1 to 4) when it named one.
DWORD SendStartCommand(const StartSelection& start, int& refusal);
// The link's name of a serial port index: "COM1" for 0.
std::string PortName(int index);

// The serial settings byte of a rate: the rate's code in bits 0-3.
PAVIMOTRANSFERDIALOGS_EXPORT BYTE SerialSettingsFor(int baudRate);

// Old panels take at most 240 bytes a window block (the link's limit).
constexpr DWORD kOldPanelBlockLimit = 240;
// The window block of an old panel: the memory's block option, 240 when it
// is 0, never above the link's limit.
PAVIMOTRANSFERDIALOGS_EXPORT DWORD OldPanelBlockSize(BYTE option);

// The header a card-based panel keeps before its driver.
constexpr std::size_t kCardDriverHeaderSize = 36;

}  // namespace transfer
