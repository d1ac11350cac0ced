// The download worker runs on its own thread; everything it says goes to the
// transfer window as messages, and every box it needs goes through its
// source, which shows it on the user-interface thread.
#include "transferdialogs/DownloadWorker.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <unistd.h>

#include "BankTransfer.h"
#include "PanelBaudCode.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "transfer/MemoryUse.h"
#include "transferdialogs/FirmwareCheckWorker.h"
#include "win32/messagebox.h"
#include "win32ui/messages.h"
#include "win32/time.h"

namespace transfer {

namespace {

constexpr DWORD kSerialByteTimeout = 6000;
constexpr DWORD kRateSwitchTimeout = 500;
constexpr DWORD kRateReturnPause = 2000;
constexpr BYTE kSwitchRate = 2;   // the panel takes the new rate now
constexpr BYTE kReturnRate = 3;   // the panel goes back to 9600
constexpr DWORD kProtocolWindow = 0x4000;
constexpr BYTE kProtocolBank = 1;
constexpr BYTE kProjectBank = 2;

// What the editor sets up for the next download before the transfer dialog
// starts the thread; the thread procedure takes no parameter of its own, so
// this is where the two meet. A run copies it once as it starts.
struct StagedDownload {
    std::mutex lock;
    std::shared_ptr<DownloadSource> source;
    DownloadOptions options;
};
StagedDownload stagedDownload;

HWND Window() { return CurrentTransferState().transferWindow.load(); }
void Post(UINT id, LPARAM value = 0) { PostMessage(Window(), WM_COMMAND, id, value); }
void Send(UINT id) { SendMessage(Window(), WM_COMMAND, id, 0); }
void Progress(WPARAM code, LPARAM value = 0) { PostMessage(Window(), WM_TRANSFER_PROGRESS, code, value); }
bool Stopped() { return CurrentTransferState().stopTransfer.load(); }

// The memory the options choose: the external one when its switch is set.
const MemoryDescription& ChosenMemory(const DownloadOptions& options) {
    return options.memory.externalMemory ? options.memory.externalMemoryDescription : options.memory.internalMemory;
}

// Opens the serial link at `baud`; the options' own rate is left alone.
bool OpenSerial(const LinkOptions& link, int baud) {
    const BYTE settings = SerialSettingsFor(baud);
    return StartComm(static_cast<DWORD>(link.commPort), link.commRetries, kSerialByteTimeout, Window(), &settings) == 0;
}

void CloseLink(const LinkOptions& link) {
    if (link.route == kRouteSerial) EndComm();
    if (link.route == kRouteMpi) MPI_CloseLink();
}

// Failure texts of the bank download: 1521, or 1522 when the user stopped.
DWORD Fail(UINT id = kCmdCommFailure) {
    Post(Stopped() ? UINT(kCmdStoppedByUser) : id);
    return 1;
}
DWORD Refuse() { return Fail(kCmdIncompatibleOptions); }
// The same as the ends of a download step.
DownloadResult Failed(UINT id = kCmdCommFailure) {
    Fail(id);
    return DownloadResult::kFailed;
}
DownloadResult Refused() {
    Refuse();
    return DownloadResult::kRefused;
}

// The display type whose model checks the project's character height.
constexpr BYTE kCharacterHeightDisplay = 11;

// Display types that take each other's projects.
bool SameDisplayFamily(BYTE panel, BYTE project) {
    if (panel == project) return true;
    const auto pair = [&](BYTE a, BYTE b) { return (panel == a && project == b) || (panel == b && project == a); };
    return pair(16, 25) || pair(11, 20);
}

std::string Printed(const char* format, const std::string& text) {
    char line[512];
    std::snprintf(line, sizeof line, format, text.c_str());
    return line;
}

std::string Printed(const char* format, unsigned a, unsigned b, unsigned c, unsigned d) {
    char text[512];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

}  // namespace

bool EnterEthernetConfiguration(DownloadSource& source) {
    Post(kCmdEthernetCheckingMode);
    BYTE mode = 0;
    if (EthGetMode(&mode) != 0) {
        Post(kCmdEthernetNotResponding);
        return false;
    }
    if (mode == 0) return true;
    char address[64] = {};
    EthGetCurIPAddress(address);
    DWORD port = 0;
    EthGetPortNumber(&port);
    char question[512];
    std::snprintf(question, sizeof question,
                  "Panel at IP Address %s : Port %d is in Operation Mode.\nDo you want to switch it to Configuration "
                  "Mode?",
                  address, static_cast<int>(port));
    if (source.ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    Post(kCmdEthernetSwitchingToConfiguration);
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (EthSetConfig() == 0) {
            Post(kCmdEthernetSwitchedToConfiguration);
            panellink::pause(500);
            return true;
        }
        if (Stopped()) return false;
        panellink::pause(1000);
    }
    Post(kCmdEthernetNotResponding);
    return false;
}

void SetDownloadSource(std::shared_ptr<DownloadSource> source) {
    std::lock_guard guard(stagedDownload.lock);
    stagedDownload.source = std::move(source);
}

std::shared_ptr<DownloadSource> CurrentDownloadSource() {
    std::lock_guard guard(stagedDownload.lock);
    return stagedDownload.source;
}

void SetDownloadOptions(const DownloadOptions& options) {
    std::lock_guard guard(stagedDownload.lock);
    stagedDownload.options = options;
}

DownloadOptions CurrentDownloadOptions() {
    std::lock_guard guard(stagedDownload.lock);
    return stagedDownload.options;
}

BYTE SerialSettingsFor(int baudRate) { return panelBaudCode(baudRate); }

DWORD OldPanelBlockSize(BYTE option) {
    if (option == 0) return kOldPanelBlockLimit;
    return std::min<DWORD>(option, kOldPanelBlockLimit);
}

DWORD ProbePanel(DownloadSource& source) {
    TransferState& state = CurrentTransferState();
    state.legacyPanelDriver = source.project().legacyPanelDriver;
    if (state.legacyPanelDriver) return 0;
    const LinkOptions link = CurrentLinkOptions();
    SystemIdentification identification;
    if (link.route == kRouteEthernet) {
        SetCommTransferWnd(Window());
        return GetSystemIdentification(identification.data()) != 1;
    }
    if (link.route == kRouteMpi) {
        if (MPI_OpenLink() != 0) return 0;
        const bool answered = GetSystemIdentification(identification.data()) != 1;
        MPI_CloseLink();
        return answered;
    }
    // Newer panels answer at 9600 first; one left on the configured rate
    // is asked there too.
    if (!OpenSerial(link, 9600)) return 0;
    bool answered = GetSystemIdentification(identification.data()) != 1;
    if (!answered && link.baudRate != 9600) {
        EndComm();
        if (Stopped()) return 0;
        if (!OpenSerial(link, link.baudRate)) return 0;
        answered = GetSystemIdentification(identification.data()) != 1;
    }
    EndComm();
    return answered;
}

DownloadResult DownloadWindows(DownloadRun& run) {
    DownloadSource& source = run.source;
    const MemoryDescription& memory = ChosenMemory(run.options);
    std::array<BYTE, kConfigurationAnswerSize> answerBytes{};
    if (CheckConfiguration(answerBytes.data(), static_cast<DWORD>(answerBytes.size()), memory.checkCommand) != 0)
        return DownloadResult::kFailed;
    const ConfigurationAnswer answer(answerBytes.data(), answerBytes.size());
    const DownloadProject project = source.project();
    if (answer.displayType() != project.displayType) {
        source.ask("The target panel and current project have different display types.", MB_OK | MB_ICONERROR);
        return DownloadResult::kRefused;
    }
    if (!source.hasDriverFor(answer.protocol())) {
        source.ask("Can not find the driver for this project file", MB_OK | MB_ICONERROR);
        return DownloadResult::kRefused;
    }
    const std::vector<BYTE> image = source.encodeImage(nullptr);
    if (image.empty()) return DownloadResult::kFailed;

    const DWORD size = static_cast<DWORD>(image.size());
    Post(kCmdByteCount, size);
    const DWORD block = OldPanelBlockSize(memory.blockSize);
    for (DWORD offset = 0; offset < size;) {
        const BYTE window = static_cast<BYTE>(offset / 0x8000 + 1);
        const DWORD inWindow = offset % 0x8000;
        const DWORD length = std::min({block, size - offset, 0x8000 - inWindow});
        if (DownloadToWindow(window, static_cast<WORD>(inWindow), length, image.data() + offset,
                             memory.windowDownloadCommand) != 0)
            return DownloadResult::kFailed;
        Post(kCmdPercent, static_cast<LPARAM>(static_cast<unsigned long long>(offset) * 100 / size));
        offset += length;
    }
    Post(kCmdPercent, 100);
    return DownloadResult::kDone;
}

namespace {

// Firmware goes with the project when the project allows it and the options
// burn it, or when the card lacks a code file kind it must hold.
bool FirmwareWanted(const DownloadProject& project, const DownloadOptions& options) {
    if (project.firmwareAllowed && options.burnFirmware) return true;
    return options.firmwareOnCard != 0 && !transferdialogs::CardHoldsKinds(options.firmwareOnCard);
}

// The code files to send: the firmware check's proposal for this panel;
// nothing after the result id when the card cannot be read (1529) or the
// folder has nothing for the panel's firmware type (1518 and IDOK).
std::optional<transfer::FirmwareProposal> ProposeFirmwareForDownload(const SystemIdentification& identification) {
    if (!transferdialogs::ReadPanelFilesAndCard()) {
        Fail(kCmdNoCard);
        return std::nullopt;
    }
    const std::vector<transfer::FirmwareRecord> folderFiles = transferdialogs::ReadFolderCodeFiles();
    auto proposal = transferdialogs::ProposeForPanel(identification.data(), folderFiles);
    bool any = false;
    if (proposal)
        for (const transfer::FirmwareSlot& slot : proposal->folder) any = any || slot.present();
    if (!any) {
        Post(kCmdIncompatibleOptions);
        Post(IDOK);
        return std::nullopt;
    }
    return proposal;
}

constexpr BYTE kGraphicsBank = 6;
constexpr BYTE kGraphicsBankMain = 5;
constexpr BYTE kEnhancedGraphics = 2;
constexpr DWORD kGraphicsHeadSize = 128;
constexpr DWORD kGraphicsHeadProgress = 12800;
constexpr DWORD kGraphicsHeadPacket = 1024;
constexpr BYTE kRomSizeNotGiven = 255;
constexpr DWORD kRomSizeUnit = 16384;
constexpr WORD kRecipeSizeNotGiven = 0xFFFF;
constexpr WORD kRecipeSizeUnchecked = 0x4000;

// Firmware types that keep project and graphics in one memory.
bool SharesProjectMemory(BYTE firmwareType) {
    return firmwareType == 45 || (firmwareType >= 54 && firmwareType <= 56);
}

// The texts of the project checks open "Memory used" with the warning;
// the download is then refused (or goes on, as the caller says).
DownloadResult RefuseWithMemoryWarning(DownloadSource& source, const char* warning) {
    source.showMemoryWarning(warning);
    return Refused();
}

// The display, language, graphics and font checks: done when the project
// fits the panel, else refused.
DownloadResult CheckDisplay(DownloadSource& source, const DownloadProject& project, const SystemIdentification& panel) {
    if (!SameDisplayFamily(panel.displayType(), project.displayType))
        return RefuseWithMemoryWarning(source, "The target panel and current project have different display types.");
    if (project.languageCount >= 2 && !panel.multiLanguage())
        return RefuseWithMemoryWarning(source, "The target panel doesn't support multi language projects.");
    if (project.needsEnhancedGraphics && panel.graphicsSupport() != kEnhancedGraphics)
        return RefuseWithMemoryWarning(
            source, "This panel does not support enhanced graphics. You can use Panel Setup to reset this option in "
                    "your project. All graphics objects will then be deleted.");
    if (project.displayType == kCharacterHeightDisplay && source.fontHeightRefused()) return Refused();
    return DownloadResult::kDone;
}

// The touchscreen checks of a panel with graphics support: done to go on.
DownloadResult CheckTouchscreen(DownloadSource& source, const DownloadProject& project,
                                const SystemIdentification& panel) {
    if (panel.graphicsSupport() == 0) return DownloadResult::kDone;
    const BYTE panelTouch = panel.touchscreen();
    if (project.touchConfigured) {
        if (panelTouch == 0) {
            source.showMemoryWarning(
                "Your project contains touchscreen configuration while this panel does not support touchscreen.");
            return DownloadResult::kDone;
        }
        if (project.touchCode != panelTouch && !source.acceptsTouchType(panelTouch))
            return RefuseWithMemoryWarning(source,
                                           "Your project touchscreen type is incompatible with the panel touchscreen "
                                           "type.");
        return DownloadResult::kDone;
    }
    if (panelTouch != 0)
        source.ask("Your project does not contain touchscreen configuration while this panel does support "
                   "touchscreen.",
                   MB_OK | MB_ICONWARNING);
    return DownloadResult::kDone;
}

// The panel's recipe memory against the project's: done to go on; a
// project whose recipes need more shows its memory use and cancels the
// transfer.
DownloadResult CheckRecipeMemory(DownloadSource& source, const DownloadProject& project,
                                 const SystemIdentification& panel) {
    WORD size = project.networkProject ? panel.networkRecipeMemory() : panel.recipeMemory();
    if (size == kRecipeSizeNotGiven) size = 0;
    if (size >= kRecipeSizeUnchecked) return DownloadResult::kDone;
    std::optional<sMEMORYUSE> record = source.computeMemoryUse();
    if (!record || record->recipeSize <= size) return DownloadResult::kDone;
    record->recipeSize = size;
    source.checkMemory(&*record, false);
    Post(IDCANCEL);
    return DownloadResult::kRefused;
}

// The stamp of the graphics a card panel holds, for a project sent
// without them; nothing after the failure.
std::optional<ImageStamp> ReadGraphicsStamp(DownloadSource& source, BYTE subId) {
    std::vector<BYTE> head(kGraphicsHeadSize, 0);
    const BankTransfer read{.direction = kUploadDirection,
                            .bank = kGraphicsBank,
                            .location = kLocationCard,
                            .subId = subId,
                            .progressTotal = kGraphicsHeadProgress,
                            .packet = kGraphicsHeadPacket};
    if (!TransferBank(read, head.data(), kGraphicsHeadSize)) {
        source.ask("Error communicating with the panel", MB_OK | MB_ICONERROR);
        Fail();
        return std::nullopt;
    }
    return StampOfGraphicsHead(head.data());
}

// The graphics bank's subtype: 6 on card panels, 2 where graphics share
// the project memory, else 5.
BYTE GraphicsSubtype(const SystemIdentification& panel, const DownloadProject& project) {
    if (panel.isCardBased()) return kLocationCard;
    if (SharesProjectMemory(project.firmwareTypeCode)) return kLocationMain;
    return kGraphicsBankMain;
}

struct GraphicsRun {
    const SystemIdentification& panel;
    const DownloadProject& project;
    const DownloadOptions& options;
    sMEMORYUSE& record;
    const ImageStamp* stamp;
    const MemoryPlan& plan;
    DWORD projectSize;
    DWORD driverSize;
    BankParameters bank;  // the project location's
};

bool GraphicsFit(const GraphicsRun& run, DWORD size) {
    if (run.panel.hasCardFileSystem())
        return size <= transferdialogs::CardQuery(131, true) && size <= transferdialogs::CardQuery(130, false);
    if (SharesProjectMemory(run.project.firmwareTypeCode))
        return FitsProjectMemory(size, run.projectSize, 0, run.driverSize, run.project.memoryCode);
    return FitsGraphicsMemory(run.panel, size, run.plan.planned);
}

// Builds, checks and sends the graphics image: 0 when it went.
DWORD SendGraphics(DownloadSource& source, const GraphicsRun& run) {
    Progress(kProgressPreparingGraphics);
    const DWORD flags = DownloadGraphicsFlags(
        {run.panel.isCardBased(), run.project.modelCode, run.options.crcPerPicture, run.project.eightColourMode});
    const std::vector<BYTE> graphics = source.encodeGraphics(run.panel, flags, run.stamp);
    const DWORD size = static_cast<DWORD>(graphics.size());
    run.record.extraSize = size;
    CurrentMemoryCheck().excess = false;
    if (source.checkMemory(&run.record, true)) return Refuse();
    if (graphics.empty()) return Fail();
    if (!GraphicsFit(run, size)) {
        Post(kCmdInsufficientMemory);
        Post(kCmdByteCount, size);
        return 1;
    }
    Progress(kProgressGraphics);
    Progress(kProgressPercent, 0);
    Post(kCmdByteCount, size);
    std::vector<BYTE> sent = graphics;
    const BankTransfer transfer{.bank = kGraphicsBank,
                                .location = GraphicsSubtype(run.panel, run.project),
                                .subId = run.bank.subId,
                                .progressTotal = size,
                                .packet = run.bank.packetSize};
    if (!TransferBank(transfer, sent.data(), size)) return Fail();
    return 0;
}

constexpr BYTE kCardFileBank = 9;
constexpr BYTE kSmoothFontSubId = 2;
constexpr BYTE kGeneralFileSubId = 64;
constexpr DWORD kCardFreeSpace = 131;
constexpr DWORD kCardGraphicsArea = 130;

void ProgressWithName(WPARAM code, const std::string& name) {
    // Sent, not posted: the dialog reads the name before it goes.
    SendMessage(Window(), WM_TRANSFER_PROGRESS, code, reinterpret_cast<LPARAM>(name.c_str()));
}

// Room for `size` more bytes of card files: the card's free space on
// panels with the card file system, else the graphics memory.
bool CardFilesFit(const SystemIdentification& panel, DWORD size, DWORD planned) {
    if (panel.hasCardFileSystem()) return size <= transferdialogs::CardQuery(kCardFreeSpace, true);
    return FitsGraphicsMemory(panel, size, planned);
}

DWORD NoRoom(DWORD size) {
    Post(kCmdInsufficientMemory);
    Post(kCmdByteCount, size);
    return 1;
}

// One card file (bank 9, subtype 6) with byte reports.
bool SendCardFile(std::vector<BYTE> bytes, BYTE subId, BYTE fileNumber, DWORD packet) {
    const DWORD size = static_cast<DWORD>(bytes.size());
    const BankTransfer transfer{.bank = kCardFileBank,
                                .location = kLocationCard,
                                .subId = subId,
                                .fileNumber = fileNumber,
                                .progressTotal = size,
                                .packet = packet};
    return TransferBank(transfer, bytes.data(), size);
}

DWORD TotalSize(const std::vector<std::vector<BYTE>>& files) {
    DWORD total = 0;
    for (const auto& file : files) total += static_cast<DWORD>(file.size());
    return total;
}

// The smooth fonts of a model that takes them; a panel model without them
// loses the ones the panel holds.
DWORD SendSmoothFonts(DownloadSource& source, const DownloadProject& project, const DownloadOptions& options,
                      const SystemIdentification& panel, DWORD planned, DWORD packet) {
    if (!project.smoothFontModel) {
        for (BYTE subtype : {2, 3, 4}) DeleteCardFile(2, subtype);
        return 0;
    }
    const std::optional<std::vector<SmoothFontImage>> fonts = source.buildSmoothFonts(options.compressFonts);
    if (!fonts) return Fail();
    DWORD total = 0;
    for (const SmoothFontImage& font : *fonts) total += static_cast<DWORD>(font.image.size());
    if (!CardFilesFit(panel, total, planned)) return NoRoom(total);
    Progress(kProgressFonts);
    Post(kCmdByteCount, total);
    for (const SmoothFontImage& font : *fonts) {
        SetFontSubtype(font.subtype);
        const bool sent = SendCardFile(font.image, kSmoothFontSubId, font.subtype, packet);
        SetFontSubtype(0);
        if (!sent) return Fail();
    }
    return 0;
}

// The project's SVG page files replace those on the card.
DWORD SendSvgFiles(DownloadSource& source, const SystemIdentification& panel, DWORD planned, DWORD packet) {
    DeleteCardFilesByExtension(".svg");
    const std::vector<std::string> files = source.svgFiles();
    std::vector<std::vector<BYTE>> images;
    for (const std::string& file : files) {
        if (file.empty()) continue;
        images.push_back(source.cardFileImage(file));
        if (images.back().empty()) {
            source.ask(Printed("Error loading SVG file: %s", file), MB_OK | MB_ICONERROR);
            return Fail();
        }
    }
    const DWORD total = TotalSize(images);
    if (!CardFilesFit(panel, total, planned)) return NoRoom(total);
    Progress(kProgressSvgFiles);
    Post(kCmdByteCount, total);
    std::size_t next = 0;
    for (const std::string& file : files) {
        if (file.empty()) continue;
        ProgressWithName(kProgressSvgFiles, std::filesystem::path(file).filename().string());
        if (!SendCardFile(images[next++], kGeneralFileSubId, 0, packet)) return Fail();
    }
    Progress(kProgressPercent, 100);
    return 0;
}

// The TrueType bitmap file and the alarm icon file of a model that needs
// them, each checked against the panel memory with the sizes before it.
DWORD SendGraphicsFiles(DownloadSource& source, const GraphicsRun& run) {
    const std::vector<BYTE> files[] = {source.encodeTrueTypeBitmaps(run.stamp), source.encodeAlarmIcons(run.stamp)};
    for (const std::vector<BYTE>& file : files) {
        if (file.empty()) continue;
        const DWORD size = static_cast<DWORD>(file.size());
        run.record.extraSize += size;
        CurrentMemoryCheck().excess = false;
        if (source.checkMemory(&run.record, true)) return Refuse();
        if (size > transferdialogs::CardQuery(kCardFreeSpace, true) || size > transferdialogs::CardQuery(kCardGraphicsArea, false))
            return NoRoom(size);
        Progress(kProgressGraphics);
        if (!SendCardFile(file, kGeneralFileSubId, 0, run.bank.packetSize)) return Fail();
    }
    return 0;
}

// A font file copied from the fonts folder into a private folder under its
// own name; the copy's path, or empty after the box that says why.
std::string CopyFontFile(DownloadSource& source, const std::filesystem::path& folder, const std::string& fontsFolder,
                         const std::string& name) {
    const std::filesystem::path from = std::filesystem::path(fontsFolder) / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(from, error)) {
        source.ask(name + " font file not found", MB_OK | MB_ICONWARNING);
        return {};
    }
    const std::filesystem::path to = folder / name;
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error)) {
        source.ask(" can not open local font file " + name, MB_OK | MB_ICONWARNING);
        return {};
    }
    return to.string();
}

// The folder the font copies go to: the process's own, below the
// temporary folder, so that no other program's file is overwritten.
std::filesystem::path PrivateFontFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) /
                                         ("pavimo-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, error);
    return folder;
}

// The TrueType fonts of the project's texts that the fonts folder holds;
// a font that cannot be sent is skipped after its box.
DWORD SendTrueTypeFonts(DownloadSource& source, const SystemIdentification& panel, DWORD planned, DWORD packet) {
    const std::string fontsFolder = source.fontsFolder();
    std::vector<std::string> names;
    DWORD total = 0;
    for (const std::string& file : source.trueTypeFontFiles()) {
        // Base names only: a name never leads out of the fonts folder.
        const std::string name = std::filesystem::path(file).filename().string();
        std::error_code error;
        const auto size = std::filesystem::file_size(std::filesystem::path(fontsFolder) / name, error);
        if (name.empty() || name == "." || name == ".." || error) continue;
        names.push_back(name);
        total += static_cast<DWORD>(size);
    }
    if (names.empty()) return 0;
    if (!CardFilesFit(panel, total, planned)) return NoRoom(total);
    Progress(kProgressTrueTypeFiles);
    Post(kCmdByteCount, total);
    DeleteCardFilesByExtension(".ttf");
    const std::filesystem::path folder = PrivateFontFolder();
    unsigned long long done = 0;
    for (const std::string& name : names) {
        std::error_code error;
        done += std::filesystem::file_size(std::filesystem::path(fontsFolder) / name, error);
        const std::string copy = CopyFontFile(source, folder, fontsFolder, name);
        if (copy.empty()) continue;
        std::vector<BYTE> image = source.cardFileImage(copy);
        std::filesystem::remove(copy, error);
        if (image.empty()) {
            source.ask(" can not load font file " + name, MB_OK | MB_ICONWARNING);
            continue;
        }
        ProgressWithName(kProgressTrueTypeFiles, name);
        if (!SendCardFile(std::move(image), kGeneralFileSubId, 0, packet)) return Fail();
        Progress(kProgressPercent, static_cast<LPARAM>(done * 100 / total));
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    Progress(kProgressPercent, 100);
    Progress(kProgressTrueTypeDone);
    Progress(kProgressFinished);
    return 0;
}

// Encodes the project for the panel and checks it quietly against the
// panel's memory (byte 18 sizes it for this check); nothing after the
// result: IDCANCEL over a limit, which cancels the transfer through the
// progress dialog, or 1521 for an empty image.
std::optional<std::vector<BYTE>> EncodeChecked(DownloadSource& source, const SystemIdentification& panel,
                                               sMEMORYUSE& record, const ImageStamp* stamp) {
    std::vector<BYTE> image = source.encodeForPanel(panel, record, stamp);
    record.imageSize = static_cast<DWORD>(image.size());
    record.extraSize = 1;
    if (panel.byteAt(18) != kRomSizeNotGiven) CurrentMemoryCheck().romSizeOverride = panel.byteAt(18) * kRomSizeUnit;
    CurrentMemoryCheck().excess = false;
    const bool exceeded = !image.empty() && source.checkMemory(&record, true);
    CurrentMemoryCheck().romSizeOverride = 0;
    if (exceeded) {
        Post(IDCANCEL);
        return std::nullopt;
    }
    if (image.empty()) {
        Fail();
        return std::nullopt;
    }
    return image;
}

// What follows project and protocol: the graphics image, the smooth fonts
// and the SVG files, then the graphics files and the TrueType fonts.
DWORD SendPicturesAndFiles(DownloadSource& source, const GraphicsRun& run, bool graphicsNeeded) {
    const DWORD planned = run.plan.planned, packet = run.bank.packetSize;
    if (graphicsNeeded && SendGraphics(source, run) != 0) return 1;
    if (run.options.downloadFonts && run.panel.smoothFonts() &&
        SendSmoothFonts(source, run.project, run.options, run.panel, planned, packet) != 0)
        return 1;
    if (run.options.downloadSvgFiles && run.project.svgModel && SendSvgFiles(source, run.panel, planned, packet) != 0)
        return 1;
    Progress(kProgressFinished);
    if (run.project.needsGraphicsFiles && SendGraphicsFiles(source, run) != 0) return 1;
    if (run.panel.isCardBased() && SendTrueTypeFonts(source, run.panel, planned, packet) != 0) return 1;
    return 0;
}

}  // namespace

ImageStamp CurrentImageStamp() {
    const std::time_t now = win32::currentTime();
    std::tm local{};
    localtime_r(&now, &local);
    const auto year = static_cast<WORD>(local.tm_year + 1900);
    return {static_cast<BYTE>(local.tm_sec), static_cast<BYTE>(local.tm_min), static_cast<BYTE>(local.tm_hour),
            static_cast<BYTE>(local.tm_mday), static_cast<BYTE>(local.tm_mon + 1), static_cast<BYTE>(year),
            static_cast<BYTE>(year >> 8)};
}

ImageStamp StampOfGraphicsHead(const BYTE* head) {
    ImageStamp stamp{};
    std::memcpy(stamp.data(), head + 1, stamp.size());
    return stamp;
}

DWORD DownloadGraphicsFlags(const GraphicsFlagInput& input) {
    constexpr DWORD kCardPanel = 0x01, kAlways = 0x02, kModelFamily = 0x04, kCrc = 0x08, kEightColours = 0x10;
    DWORD flags = kAlways;
    if (input.cardBased) flags |= kCardPanel;
    const WORD code = input.modelCode;
    if (code == 25 || code == 31 || code == 37 || code == 131) flags |= kModelFamily;
    if (input.crcPerPicture) flags |= kCrc;
    if (input.eightColourMode) flags |= kEightColours;
    return flags;
}

namespace {

// What the checks read of the panel.
struct CheckedPanel {
    SystemIdentification identification;
    ApplicationResource resource;
};

// What the plan sends and where.
struct BankPlan {
    DWORD headerSize = 0;  // the driver header of a card-based panel
    DWORD driverSize = 0;  // the driver with that header
    ProtocolDecision protocol;
    bool projectNeeded = false;
    std::optional<transfer::FirmwareProposal> firmware;
    bool graphicsNeeded = false;
    std::optional<ImageStamp> stamp;
    sMEMORYUSE record{};
    std::vector<BYTE> image;  // the encoded project, when it is sent
    MemoryPlan memory;
    TransferBanks banks;

    const ImageStamp* stampOrNull() const { return stamp ? &*stamp : nullptr; }
};

// The panel against the project and the options: its identification and
// resource records, or the refusal.
DownloadResult CheckPanel(DownloadRun& run, const DownloadProject& project, CheckedPanel& panel) {
    DownloadSource& source = run.source;
    SystemIdentification& identification = panel.identification;
    if (GetSystemIdentification(identification.data()) != 0) return Failed();
    if (identification.isCardBased() && identification.cardCapacityCode() == 0) return Failed(kCmdNoCard);

    const unsigned panelVersion = identification.firmwareVersion();
    const unsigned projectVersion = project.firmwareMajor * 100u + project.firmwareMinor;
    if (panelVersion / 10 != projectVersion / 10) {
        const std::string question = Printed(
            "FW version in the panel is\" %u.%u\" different from the FW version in the project \"%u.%u\". Do you "
            "want to continue?.",
            identification.firmwareMajor(), identification.firmwareMinor(), project.firmwareMajor,
            project.firmwareMinor);
        if (source.ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return Refused();
    }

    if (project.firmwareAllowed && run.options.burnFirmware && !identification.canTakeFirmware()) {
        source.ask("Target panel does not support firmware download", MB_OK | MB_ICONWARNING);
        // A refusal: "closing communication" alone would leave the dialog
        // waiting for a result that never comes.
        return Refused();
    }
    if (project.secondProtocolActive && !identification.doubleProtocol()) {
        Send(kCmdNoDoubleProtocol);
        return DownloadResult::kRefused;
    }
    if (project.backupMemory && !identification.backupMemory()) {
        WarnBackupMemoryOnce();
        return Failed();
    }

    if (GetApplicationResource(panel.resource.data()) != 0) return Failed();
    for (const auto check : {CheckDisplay, CheckTouchscreen, CheckRecipeMemory})
        if (const DownloadResult result = check(source, project, identification); result != DownloadResult::kDone)
            return result;
    // The graphics files live in the card file system: a panel without it
    // cannot show the project, so nothing is sent.
    if (project.needsGraphicsFiles && !identification.hasCardFileSystem()) return Refused();
    return DownloadResult::kDone;
}

// What goes to the checked panel: the driver and project decisions, the
// code files, the encoded project and the memory plan with its banks.
DownloadResult PlanBanks(DownloadRun& run, const DownloadProject& project, const CheckedPanel& panel,
                         BankPlan& plan) {
    DownloadSource& source = run.source;
    const DownloadOptions& options = run.options;
    const SystemIdentification& identification = panel.identification;

    const DriverIdentity driver = source.driver();
    plan.headerSize = identification.isCardBased() ? kCardDriverHeaderSize : 0;
    plan.driverSize = driver.size + plan.headerSize;
    plan.protocol = IsProtocolDownloadNeeded(panel.resource, options.memory, driver, {}, false);
    plan.projectNeeded = IsProjectDownloadNeeded(options.memory);

    if (FirmwareWanted(project, options)) {
        plan.firmware = ProposeFirmwareForDownload(identification);
        if (!plan.firmware) return DownloadResult::kRefused;
    }

    // Graphics: a graphics model takes them when the panel has enhanced
    // graphics; another panel with enhanced graphics when the option asks.
    const bool enhanced = identification.graphicsSupport() == kEnhancedGraphics;
    plan.graphicsNeeded = project.graphicsModel ? enhanced : enhanced && options.downloadGraphics;

    if (identification.isCardBased()) plan.stamp = CurrentImageStamp();
    if (identification.isCardBased() && !options.downloadGraphics) {
        plan.stamp = ReadGraphicsStamp(
            source, GetBankParameters(identification, panel.resource, options.memory).project.subId);
        if (!plan.stamp) return DownloadResult::kFailed;
    }

    if (plan.projectNeeded) {
        std::optional<std::vector<BYTE>> checked =
            EncodeChecked(source, identification, plan.record, plan.stampOrNull());
        if (!checked) return DownloadResult::kFailed;
        plan.image = std::move(*checked);
    }

    MemoryPlanInput planInput;
    planInput.driverSize = plan.driverSize;
    planInput.projectSize = static_cast<DWORD>(plan.image.size());
    planInput.projectMemoryCode = project.memoryCode;
    planInput.protocol = plan.protocol;
    planInput.projectNeeded = plan.projectNeeded;
    plan.memory = PlanPanelMemory(identification, panel.resource, options.memory, planInput);
    if (!plan.memory.fits) {
        Post(kCmdInsufficientMemory);
        Post(kCmdByteCount, plan.memory.planned);
        return DownloadResult::kRefused;
    }
    Post(kCmdByteCount, plan.memory.planned);

    plan.banks = GetBankParameters(identification, panel.resource, options.memory);
    if (identification.isCardBased()) plan.banks.project.location = plan.banks.protocol.location = kLocationCard;
    if ((plan.projectNeeded && plan.banks.project.packetSize == 0) ||
        (plan.protocol.needed && plan.banks.protocol.packetSize == 0)) {
        Post(kCmdReadOnlyMemory);
        return DownloadResult::kRefused;
    }
    return DownloadResult::kDone;
}

// The panel-side driver with the header a card-based panel keeps before it.
std::vector<BYTE> DriverWithHeader(const std::vector<BYTE>& driverImage, DWORD headerSize) {
    std::vector<BYTE> sent(headerSize, 0);
    if (headerSize != 0) {
        sent[0] = 1;
        const DWORD length = static_cast<DWORD>(driverImage.size());
        for (int i = 0; i < 4; ++i) sent[8 + i] = static_cast<BYTE>(length >> (8 * i));
    }
    sent.insert(sent.end(), driverImage.begin(), driverImage.end());
    return sent;
}

// Sends what the plan holds: code files, project, driver, pictures and
// files, and the start-up language; the run keeps the code file count and
// the start locations.
DownloadResult SendBanks(DownloadRun& run, const DownloadProject& project, const CheckedPanel& panel,
                         BankPlan& plan) {
    DownloadSource& source = run.source;
    const SystemIdentification& identification = panel.identification;
    const TransferBanks& banks = plan.banks;
    if (plan.protocol.clearLocation2 && EraseBank(kProtocolBank, kLocationMain, identification.byteAt(15)) != 0)
        return Failed();

    if (plan.firmware) {
        const std::optional<int> written =
            transferdialogs::WriteSelectedCodeFiles(*plan.firmware, banks.project.packetSize, false);
        if (!written) return DownloadResult::kFailed;
        run.firmwareCount = *written;
    }
    if (identification.hasCardFileSystem()) DeleteCardDataFiles();
    if (!identification.hasCardFileSystem() && SharesProjectMemory(project.firmwareTypeCode)) {
        CurrentMemoryCheck().excess = false;
        if (source.checkMemory(nullptr, true)) return Refused();
    }

    const DWORD projectSize = static_cast<DWORD>(plan.image.size());
    if (plan.projectNeeded) {
        Post(kCmdByteCount, static_cast<LPARAM>(projectSize));
        Progress(kProgressProject);
        const BankTransfer transfer{.bank = kProjectBank,
                                    .location = banks.project.location,
                                    .subId = banks.project.subId,
                                    .progressTotal = plan.memory.planned,
                                    .packet = banks.project.packetSize};
        if (!TransferBank(transfer, plan.image.data(), projectSize)) return Failed();
    }

    if (plan.protocol.needed) {
        const std::vector<BYTE> driverImage = source.driverImage();
        if (driverImage.size() + plan.headerSize != plan.driverSize) {
            source.ask("The Simatic S5-Old driver is for v1.x panels, the attached panel is newer. Switch drivers to "
                       "Simatic S5.",
                       MB_OK | MB_ICONERROR);
            return Failed();
        }
        std::vector<BYTE> sent = DriverWithHeader(driverImage, plan.headerSize);
        Progress(kProgressProtocol);
        Progress(kProgressPercent, 0);
        Post(kCmdByteCount, static_cast<LPARAM>(sent.size()));
        const BankTransfer transfer{.bank = kProtocolBank,
                                    .location = banks.protocol.location,
                                    .subId = banks.protocol.subId,
                                    .progressBase = projectSize,
                                    .progressTotal = plan.memory.planned,
                                    .window = kProtocolWindow,
                                    .packet = banks.protocol.packetSize};
        if (!TransferBank(transfer, sent.data(), static_cast<DWORD>(sent.size()))) return Failed();
    }
    const GraphicsRun graphics{identification, project,         run.options,     plan.record, plan.stampOrNull(),
                               plan.memory,    projectSize,     plan.driverSize, banks.project};
    if (SendPicturesAndFiles(source, graphics, plan.graphicsNeeded) != 0) return DownloadResult::kFailed;

    if (project.languageCount > 1) {
        const BYTE language = static_cast<BYTE>(project.startupLanguage + 1);
        if (PutStartUpLanguage(&language) != 0) return Failed();
    }
    run.start = SelectStartLocations(panel.resource, run.options.memory);
    return DownloadResult::kDone;
}

}  // namespace

DownloadResult DownloadBanks(DownloadRun& run) {
    run.firmwareCount = 0;
    const DownloadProject project = run.source.project();
    CheckedPanel panel;
    if (const DownloadResult checked = CheckPanel(run, project, panel); checked != DownloadResult::kDone)
        return checked;
    BankPlan plan;
    if (const DownloadResult planned = PlanBanks(run, project, panel, plan); planned != DownloadResult::kDone)
        return planned;
    return SendBanks(run, project, panel, plan);
}

namespace {

// Whether the panel may run the project's protocols, from its 256-bit map:
// a panel that runs two protocols needs leave for both. A panel that does
// not answer the read is a failed link, not a refusal.
ProtocolPermission PanelSupportsProtocol(const DownloadProject& project) {
    std::array<BYTE, kProtocolMapSize> map{};
    const DWORD read = GetProtAreaFile(map.data());
    const ProtocolPermission first = ProtocolPermissionOf(read, map, project.firstProtocol);
    if (first != ProtocolPermission::kAllowed || !project.secondProtocolActive) return first;
    return ProtocolPermissionOf(read, map, project.secondProtocol);
}

}  // namespace

ProtocolPermission ProtocolPermissionOf(DWORD readResult, const std::array<BYTE, kProtocolMapSize>& map,
                                        BYTE protocol) {
    if (readResult != 0) return ProtocolPermission::kUnread;
    // A broken map cannot refuse.
    unsigned sum = 0;
    for (std::size_t i = 2; i <= 33; ++i) sum += map[i];
    if (static_cast<BYTE>(sum) != map[34]) return ProtocolPermission::kAllowed;
    const bool allowed = (map[2 + protocol / 8] >> (protocol % 8)) & 1;
    return allowed ? ProtocolPermission::kAllowed : ProtocolPermission::kRefused;
}

DWORD SendStartCommand(const StartSelection& start, int& refusal) {
    refusal = 0;
    BYTE error = 0;
    const DWORD result = StartOpMode(start.record.data(), &error);
    if (result == 0) return 0;
    if (result == 3 && error >= 1 && error <= 4) refusal = error;
    return 1;
}

DownloadResult DownloadNewerPanel(DownloadRun& run) {
    CurrentMemoryCheck().excess = false;
    Post(kCmdPreparing, 0);
    const LinkOptions& link = run.link;
    if (!OpenNewerPanelLink(link)) return Failed();
    const bool switchesRate = link.route == kRouteSerial && link.baudRate != 9600;

    DownloadResult result = DownloadResult::kFailed;
    bool started = false;
    const ProtocolPermission permission = PanelSupportsProtocol(run.source.project());
    if (permission == ProtocolPermission::kUnread) {
        Fail();
    } else if (permission == ProtocolPermission::kRefused) {
        run.source.ask("The attached panel can not run this protocol type", MB_OK | MB_ICONWARNING);
        Post(kCmdCommFailure);
        result = DownloadResult::kRefused;
    } else {
        result = DownloadBanks(run);
    }
    const bool done = result == DownloadResult::kDone;
    if (done) {
        Send(run.firmwareCount != 0 ? kCmdUpgradeOnPanel : kCmdSuccess);
        if (run.options.startAfterDownload) {
            if (link.route == kRouteSerial) {
                int refusal = 0;
                if (SendStartCommand(run.start, refusal) != 0) {
                    Post(kCmdStartNotAcknowledged);
                } else {
                    started = true;
                    Post(run.firmwareCount != 0 ? kCmdUpgradeOnPanel : kCmdStartSucceeded);
                }
            } else if (link.route == kRouteEthernet) {
                Progress(kProgressOperationMode);
                started = EthSetOper() == 0;
                if (started) Post(kCmdEthernetSwitchedToOperation);
            }
        }
    }

    if (link.route == kRouteSerial) {
        EndComm();
        // A panel left on the faster rate goes back to 9600 for the next link.
        if (switchesRate && (!done || !started) && OpenSerial(link, link.baudRate)) {
            panellink::pause(kRateReturnPause);
            ReturnPanelTo9600();
            EndComm();
        }
    }
    if (link.route == kRouteMpi) MPI_CloseLink();
    return result;
}

bool OpenNewerPanelLink(const LinkOptions& link) {
    if (link.route == kRouteEthernet) SetCommTransferWnd(Window());
    if (link.route == kRouteMpi) {
        if (MPI_OpenLink() != 0) return false;
        SetCommTransferWnd(Window());
    }
    if (link.route != kRouteSerial) return true;
    if (!OpenSerial(link, 9600)) return false;
    if (link.baudRate == 9600) return true;
    const BYTE settings = SerialSettingsFor(link.baudRate);
    SetProtocolParameters(0, &settings, kSwitchRate, kRateSwitchTimeout, 0);
    EndComm();
    return OpenSerial(link, link.baudRate);
}

void ReturnPanelTo9600() {
    const BYTE settings = SerialSettingsFor(9600);
    SetProtocolParameters(0, &settings, kReturnRate, kRateSwitchTimeout, 0);
}

namespace {

// One download from its start: the newer panel's bank download, else the
// old panel's windows, tried as often as the link's retries allow.
DWORD RunDownload(DownloadRun& run) {
    TransferState& state = CurrentTransferState();
    DownloadSource& source = run.source;
    const LinkOptions& link = run.link;
    const DownloadOptions& options = run.options;
    int retries = std::max(1, link.commRetries);
    bool failed = false;
    bool reported = false;
    for (;;) {
        if (link.route == kRouteEthernet) {
            EthSetCommStatus(0);
            if (!EnterEthernetConfiguration(source)) {
                PostMessage(Window(), WM_CLOSE, 0, 0);
                return 1;
            }
        }
        const bool answered = ProbePanel(source) != 0;
        if (!state.legacyPanelDriver && link.route == kRouteSerial && !CommunicationDoneOK()) {
            failed = true;
            break;
        }
        if (answered) return DownloadNewerPanel(run) == DownloadResult::kDone ? 0 : 1;
        if (Stopped()) {
            failed = true;
            break;
        }
        Post(kCmdPreparing, 0);
        if (link.route != kRouteSerial) {
            SetCommTransferWnd(Window());
        } else if (!OpenSerial(link, link.baudRate)) {
            failed = true;
            break;
        }
        if (DownloadWindows(run) != DownloadResult::kDone) {
            CloseLink(link);
            if (--retries > 0 && !Stopped()) continue;
            failed = true;
            break;
        }
        Send(kCmdSuccess);
        if (options.startAfterDownload) {
            BYTE result = 0;
            if (ExitConfMode(&result, ChosenMemory(options).startCommand) == 0) {
                Post(kCmdStartSucceeded);
                Post(IDCANCEL);
            } else {
                // The refusal is the result the user reads.
                Post(kCmdStartNotAcknowledged);
                failed = reported = true;
            }
        }
        CloseLink(link);
        break;
    }
    if (failed && !reported) Post(Stopped() ? UINT(kCmdStoppedByUser) : UINT(kCmdCommFailure));
    return failed ? 1 : 0;
}

}  // namespace

DWORD DownloadThreadProc(LPVOID) {
    CurrentTransferState().stopTransfer = false;
    std::shared_ptr<DownloadSource> source;
    DownloadOptions options;
    {
        std::lock_guard guard(stagedDownload.lock);
        source = stagedDownload.source;
        options = stagedDownload.options;
    }
    if (!source) {
        Post(kCmdBadProject);
        return 1;
    }
    DownloadRun run{*source, options, CurrentLinkOptions()};
    return RunDownload(run);
}

}  // namespace transfer

namespace transfer {

std::string PortName(int index) { return "COM" + std::to_string(index + 1); }

}  // namespace transfer
