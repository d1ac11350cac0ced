// The download worker runs on its own thread; everything it says goes to the
// transfer window as messages, and every box it needs goes through its
// source, which shows it on the user-interface thread.
#include "transferui/DownloadWorker.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "transfer/MemoryUse.h"
#include "transferui/FirmwareCheck.h"
#include "win32/messagebox.h"
#include "win32ui/messages.h"

namespace transfer {

namespace {

constexpr DWORD kSerialByteTimeout = 6000;
constexpr DWORD kRateSwitchTimeout = 500;
constexpr DWORD kRateReturnPause = 2000;
constexpr BYTE kSwitchRate = 2;   // the panel takes the new rate now
constexpr BYTE kReturnRate = 3;   // the panel goes back to 9600
constexpr DWORD kProjectWindow = 0x8000;
constexpr DWORD kProtocolWindow = 0x4000;
constexpr BYTE kDownloadDirection = 67;

// One lock guards both the source and the options. It is held only while they are copied or
// replaced, never during a transfer, so the user interface can change them while a worker goes on
// with its own copies.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::shared_ptr<DownloadSource>& Source() {
    static std::shared_ptr<DownloadSource> source;
    return source;
}
DownloadOptions& Options() {
    static DownloadOptions options;
    return options;
}

HWND Window() { return CurrentTransferState().transferWindow.load(); }
// Returns at once; the window handles the message later, in posting order.
void Post(UINT id, LPARAM value = 0) { PostMessage(Window(), WM_COMMAND, id, value); }
// Blocks the worker until the window has handled the message. A thread that owns the window and
// waits for this worker must therefore keep dispatching messages, or both would wait for ever.
void Send(UINT id) { SendMessage(Window(), WM_COMMAND, id, 0); }
void Progress(WPARAM code, LPARAM value = 0) { PostMessage(Window(), WM_TRANSFER_PROGRESS, code, value); }
// Stopping is cooperative: the flag is only read between steps, so a link call under way finishes
// first.
bool Stopped() { return CurrentTransferState().stopTransfer.load(); }

// The memory the options choose: the external one when its switch is set.
const MemoryDescription& ChosenMemory(const DownloadOptions& options) {
    // The result refers into `options`, so the caller must keep its own copy of the options alive
    // as long as it uses the description.
    return options.memory.externalMemory ? options.memory.externalMemoryDescription : options.memory.internalMemory;
}

// Opens the serial link at `baud`; the options' own rate is left alone.
bool OpenSerial(const LinkOptions& link, int baud) {
    const BYTE settings = SerialSettingsFor(baud);
    return StartComm(static_cast<DWORD>(link.commPort), link.commRetries, kSerialByteTimeout, Window(), &settings) == 0;
}

// Ethernet has no branch because there is nothing to close here for that route.
void CloseLink(const LinkOptions& link) {
    if (link.route == kRouteSerial) EndComm();
    if (link.route == kRouteMpi) MPI_CloseLink();
}

// Failure texts of the bank download: 1521, or 1522 when the user stopped.
DWORD Fail(UINT id = kCmdCommFailure) {
    // A stop by the user takes precedence over the given id, because a stopped link call looks
    // like a failed one. The fixed result 1 lets callers report and return in one statement.
    Post(Stopped() ? UINT(kCmdStoppedByUser) : id);
    return 1;
}
DWORD Refuse() { return Fail(kCmdIncompatibleOptions); }

// Two pairs of different types count as equal, in either direction: a panel of type 16 takes a
// project of type 25 and the reverse, while 16 with 11 is refused.
bool SameDisplayFamily(BYTE panel, BYTE project) {
    if (panel == project) return true;
    const auto pair = [&](BYTE a, BYTE b) { return (panel == a && project == b) || (panel == b && project == a); };
    return pair(16, 25) || pair(11, 20);
}

std::string Printed(const char* format, unsigned a, unsigned b, unsigned c, unsigned d) {
    char text[512];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

}  // namespace

// True means the panel is in configuration mode. False covers a panel that does not answer, a user
// who declines or stops, and five failed switches; the thread procedure closes the window for each
// of them.
bool EnterEthernetConfiguration(DownloadSource& source) {
    Post(10318);
    BYTE mode = 0;
    if (EthGetMode(&mode) != 0) {
        Post(kCmdEthernetNotResponding);
        return false;
    }
    // Mode 0 is configuration mode, so there is nothing to ask or switch.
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
    Post(10322);
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The stop flag is read only after a failed attempt, so a switch that worked is still
        // reported.
        if (EthSetConfig() == 0) {
            Post(10314);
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
    // The worker holds its own shared pointer, so replacing the source here does not destroy the
    // one a running transfer uses.
    std::lock_guard guard(Lock());
    Source() = std::move(source);
}

std::shared_ptr<DownloadSource> CurrentDownloadSource() {
    std::lock_guard guard(Lock());
    return Source();
}

void SetDownloadOptions(const DownloadOptions& options) {
    std::lock_guard guard(Lock());
    Options() = options;
}

DownloadOptions CurrentDownloadOptions() {
    std::lock_guard guard(Lock());
    return Options();
}

BYTE SerialSettingsFor(int baudRate) {
    switch (baudRate) {
        case 150: return 0;
        case 300: return 1;
        case 600: return 2;
        case 1200: return 3;
        case 2400: return 4;
        case 4800: return 5;
        case 19200: return 7;
        case 38400: return 8;
        case 57600: return 9;
        // A rate outside the list gets the code of 9600.
        default: return 6;
    }
}

DWORD OldPanelBlockSize(BYTE option) {
    // Examples: option 0 gives 240, 128 stays 128, and 250 is cut to 240.
    if (option == 0) return kOldPanelBlockLimit;
    return std::min<DWORD>(option, kOldPanelBlockLimit);
}

// Opens and closes its own serial or MPI link, so the caller finds the link closed whatever the
// result. Zero means no answer, but also a link that did not open or a stop, and the caller has to
// tell these apart.
DWORD ProbePanel(DownloadSource& source) {
    TransferState& state = CurrentTransferState();
    state.legacyPanelDriver = source.project().legacyPanelDriver;
    // With the old-panel driver the project itself says what the panel is, so nothing is sent. The
    // flag stays in the shared state for the thread procedure to read.
    if (state.legacyPanelDriver) return 0;
    const LinkOptions link = CurrentLinkOptions();
    SystemIdentification identification;
    if (link.route == kRouteEthernet) {
        SetCommTransferWnd(Window());
        // Only result 1 counts as silence; another error code still shows that a panel answered.
        // DownloadBanks is stricter and needs 0.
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
    // With 38400 configured, for example, a panel silent at 9600 is asked once more at 38400. The
    // line must be closed first, since the rate is fixed when it opens.
    if (!answered && link.baudRate != 9600) {
        EndComm();
        if (Stopped()) return 0;
        if (!OpenSerial(link, link.baudRate)) return 0;
        answered = GetSystemIdentification(identification.data()) != 1;
    }
    EndComm();
    return answered;
}

// The caller opens and closes the link. The panel's configuration, display type and driver are
// checked before the image is built, so a mismatch ends the download with nothing written.
// Failures return 1 without a status message, which the thread procedure posts once its retries
// are used up.
DWORD DownloadWindows(DownloadSource& source) {
    const DownloadOptions options = CurrentDownloadOptions();
    const MemoryDescription& memory = ChosenMemory(options);
    std::array<BYTE, kConfigurationAnswerSize> answerBytes{};
    if (CheckConfiguration(answerBytes.data(), static_cast<DWORD>(answerBytes.size()), memory.checkCommand) != 0)
        return 1;
    const ConfigurationAnswer answer(answerBytes.data(), answerBytes.size());
    const DownloadProject project = source.project();
    if (answer.displayType() != project.displayType) {
        source.ask("The target panel and current project have different display types.", MB_OK | MB_ICONERROR);
        return 1;
    }
    if (!source.hasDriverFor(answer.protocol())) {
        source.ask("Can not find the driver for this project file", MB_OK | MB_ICONERROR);
        return 1;
    }
    const std::vector<BYTE> image = source.encodeImage(nullptr);
    if (image.empty()) return 1;

    const DWORD size = static_cast<DWORD>(image.size());
    Post(kCmdByteCount, size);
    const DWORD block = OldPanelBlockSize(memory.blockSize);
    for (DWORD offset = 0; offset < size;) {
        // Windows are numbered from 1 and hold 0x8000 bytes each: offset 0x8000 is position 0 of
        // window 2.
        const BYTE window = static_cast<BYTE>(offset / 0x8000 + 1);
        const DWORD inWindow = offset % 0x8000;
        // A block must not cross a window's end. With 240-byte blocks, offset 32640 leaves 128
        // bytes in the first window, so 128 are sent and the next block starts window 2 at 0.
        const DWORD length = std::min({block, size - offset, 0x8000 - inWindow});
        if (DownloadToWindow(window, static_cast<WORD>(inWindow), length, image.data() + offset,
                             memory.windowDownloadCommand) != 0)
            return 1;
        // The product is formed in 64 bits because a large offset times 100 would overflow a
        // DWORD. It uses the offset before this block, so the loop never reaches 100 and the line
        // after it posts that.
        Post(kCmdPercent, static_cast<LPARAM>(static_cast<unsigned long long>(offset) * 100 / size));
        offset += length;
    }
    Post(kCmdPercent, 100);
    return 0;
}

namespace {

// Firmware goes with the project when the project allows it and the options
// burn it, or when the card lacks a code file kind it must hold.
bool FirmwareWanted(const DownloadProject& project, const DownloadOptions& options) {
    if (project.firmwareAllowed && options.burnFirmware) return true;
    // With no kinds demanded the card is not looked at.
    return options.firmwareOnCard != 0 && !transferui::CardHoldsKinds(options.firmwareOnCard);
}

// The code files to send: the firmware check's proposal for this panel;
// nothing after the result id when the card cannot be read (1529) or the
// folder has nothing for the panel's firmware type (1518 and IDOK).
std::optional<transfer::FirmwareProposal> ProposeFirmwareForDownload(const SystemIdentification& identification) {
    if (!transferui::ReadPanelFilesAndCard()) {
        Fail(kCmdNoCard);
        return std::nullopt;
    }
    const std::vector<transfer::FirmwareRecord> folderFiles = transferui::ReadFolderCodeFiles();
    auto proposal = transferui::ProposeForPanel(identification.data(), folderFiles);
    // A proposal may exist with all its folder slots empty, which counts the same as no proposal.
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

}  // namespace

// Everything that can refuse the download comes first: identification, versions, features,
// display, firmware choice, memory plan and packet sizes. Only then is the panel changed, in the
// order erase, firmware, card data files, project, driver, language. Keep new checks above the
// erase, or a refusal would leave a half-changed panel. `start` is filled only on success.
DWORD DownloadBanks(DownloadSource& source, int& firmwareCount, StartSelection& start) {
    firmwareCount = 0;
    const DownloadOptions options = CurrentDownloadOptions();
    const DownloadProject project = source.project();

    SystemIdentification identification;
    if (GetSystemIdentification(identification.data()) != 0) return Fail();
    if (identification.isCardBased() && identification.cardCapacityCode() == 0) return Fail(kCmdNoCard);

    const unsigned panelVersion = identification.firmwareVersion();
    // Major and minor form one number, and the division by 10 drops its last digit. A project with
    // 3 and 45 gives 345, so panel versions 340 to 349 pass without a question and 350 asks.
    const unsigned projectVersion = project.firmwareMajor * 100u + project.firmwareMinor;
    if (panelVersion / 10 != projectVersion / 10) {
        const std::string question = Printed(
            "FW version in the panel is\" %u.%u\" different from the FW version in the project \"%u.%u\". Do you "
            "want to continue?.",
            identification.firmwareMajor(), identification.firmwareMinor(), project.firmwareMajor,
            project.firmwareMinor);
        if (source.ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return Refuse();
    }

    if (project.firmwareAllowed && options.burnFirmware && !identification.canTakeFirmware()) {
        source.ask("Target panel does not support firmware download", MB_OK | MB_ICONWARNING);
        // A refusal: "closing communication" alone would leave the dialog
        // waiting for a result that never comes.
        return Refuse();
    }
    if (project.secondProtocolActive && !identification.doubleProtocol()) {
        // This message stands for the whole result, so no failure text follows it.
        Send(kCmdNoDoubleProtocol);
        return 1;
    }
    if (project.backupMemory && !identification.backupMemory()) {
        WarnBackupMemoryOnce();
        return Fail();
    }

    ApplicationResource resource;
    if (GetApplicationResource(resource.data()) != 0) return Fail();
    if (!SameDisplayFamily(identification.displayType(), project.displayType)) {
        source.ask("The target panel and current project have different display types.", MB_OK | MB_ICONWARNING);
        return Refuse();
    }
    if (project.languageCount >= 2 && !identification.multiLanguage()) {
        source.ask("The target panel doesn't support multi language projects.", MB_OK | MB_ICONWARNING);
        return Refuse();
    }

    const DriverIdentity driver = source.driver();
    const DWORD headerSize = identification.isCardBased() ? kCardDriverHeaderSize : 0;
    // On a card the header takes room too, so it is part of the size the memory plan works with.
    const DWORD driverSize = driver.size + headerSize;

    const ProtocolDecision protocol = IsProtocolDownloadNeeded(resource, options.memory, driver, {}, false);
    const bool projectNeeded = IsProjectDownloadNeeded(options.memory);

    std::optional<transfer::FirmwareProposal> firmware;
    if (FirmwareWanted(project, options)) {
        firmware = ProposeFirmwareForDownload(identification);
        // ProposeFirmwareForDownload has already posted the reason.
        if (!firmware) return 1;
    }

    std::vector<BYTE> image;
    // When the project is not needed the image stays empty, and its size of 0 goes into the plan
    // and the driver transfer below.
    if (projectNeeded) {
        image = source.encodeImage(&identification);
        if (image.empty()) return Fail();
    }

    MemoryPlanInput planInput;
    planInput.driverSize = driverSize;
    planInput.projectSize = static_cast<DWORD>(image.size());
    planInput.projectMemoryCode = project.memoryCode;
    planInput.protocol = protocol;
    planInput.projectNeeded = projectNeeded;
    const MemoryPlan plan = PlanPanelMemory(identification, resource, options.memory, planInput);
    if (!plan.fits) {
        Post(kCmdInsufficientMemory);
        // The planned size follows the refusal so that the window has the figure that did not fit.
        Post(kCmdByteCount, plan.planned);
        return 1;
    }
    Post(kCmdByteCount, plan.planned);

    TransferBanks banks = GetBankParameters(identification, resource, options.memory);
    // A card-based panel gets both parts on its card, whatever location the bank parameters gave.
    if (identification.isCardBased()) banks.project.location = banks.protocol.location = kLocationCard;
    // A packet size of 0 marks memory that cannot be written. It matters only for a part that is
    // really sent.
    if ((projectNeeded && banks.project.packetSize == 0) || (protocol.needed && banks.protocol.packetSize == 0)) {
        Post(kCmdReadOnlyMemory);
        return 1;
    }
    if (protocol.clearLocation2 && EraseBank(1, kLocationMain, identification.byteAt(15)) != 0) return Fail();

    if (firmware) {
        const std::optional<int> written = transferui::WriteSelectedCodeFiles(*firmware, banks.project.packetSize, false);
        if (!written) return 1;
        // DownloadNewerPanel picks its success message by this count.
        firmwareCount = *written;
    }
    if (identification.hasCardFileSystem()) DeleteCardDataFiles();

    if (projectNeeded) {
        // The count posted earlier was the whole plan; from here it is the size of the part being
        // sent.
        Post(kCmdByteCount, static_cast<LPARAM>(image.size()));
        Progress(kProgressProject);
        if (BankTransferAll2(kDownloadDirection, image.data(), 2, banks.project.location, banks.project.subId, 0, 0,
                             static_cast<DWORD>(image.size()), plan.planned, kProjectWindow, banks.project.packetSize,
                             1) != 0)
            return Fail();
    }

    if (protocol.needed) {
        const std::vector<BYTE> driverImage = source.driverImage();
        // The plan and the protocol decision relied on the size in the driver's identity, so an
        // image of another length must not be sent.
        if (driverImage.size() + headerSize != driverSize) {
            source.ask("The Simatic S5-Old driver is for v1.x panels, the attached panel is newer. Switch drivers to "
                       "Simatic S5.",
                       MB_OK | MB_ICONERROR);
            return Fail();
        }
        std::vector<BYTE> sent(headerSize, 0);
        if (headerSize != 0) {
            // The header is zero except for byte 0 and the driver's length in bytes 8 to 11, low
            // byte first and without the header itself. A driver of 0x12345 bytes gives 45 23 01
            // 00.
            sent[0] = 1;
            const DWORD length = static_cast<DWORD>(driverImage.size());
            for (int i = 0; i < 4; ++i) sent[8 + i] = static_cast<BYTE>(length >> (8 * i));
        }
        sent.insert(sent.end(), driverImage.begin(), driverImage.end());
        Progress(kProgressProtocol);
        Progress(kProgressPercent, 0);
        Post(kCmdByteCount, static_cast<LPARAM>(sent.size()));
        // The project's size stands where the project transfer passes 0; it is 0 again when no
        // project was sent.
        if (BankTransferAll2(kDownloadDirection, sent.data(), 1, banks.protocol.location, banks.protocol.subId, 0,
                             static_cast<DWORD>(image.size()), static_cast<DWORD>(sent.size()), plan.planned,
                             kProtocolWindow, banks.protocol.packetSize, 1) != 0)
            return Fail();
    }
    Progress(kProgressFinished);

    if (project.languageCount > 1) {
        // The project counts languages from 0 and the panel gets a number from 1, so start-up
        // language 0 is sent as 1. Projects with a single language skip the call.
        const BYTE language = static_cast<BYTE>(project.startupLanguage + 1);
        if (PutStartUpLanguage(&language) != 0) return Fail();
    }
    start = SelectStartLocations(resource, options.memory);
    return 0;
}

namespace {

// Whether the panel may run the project's protocol: a 256-bit map with its
// checksum; an unreadable or broken map says yes.
bool PanelSupportsProtocol(const DownloadProject& project) {
    // Two leading bytes, 32 bytes of map, and the checksum in byte 34, which is the low byte of
    // the map's sum.
    std::array<BYTE, 35> map{};
    if (GetProtAreaFile(map.data()) != 0) return true;
    unsigned sum = 0;
    for (int i = 2; i <= 33; ++i) sum += map[i];
    if (static_cast<BYTE>(sum) != map[34]) return true;
    // Each protocol has one bit: number 81 is bit 1 of map byte 10, which is byte 12 of the
    // answer.
    return (map[2 + project.firstProtocol / 8] >> (project.firstProtocol % 8)) & 1;
}

}  // namespace

DWORD SendStartCommand(const StartSelection& start, int& refusal) {
    refusal = 0;
    BYTE error = 0;
    const DWORD result = StartOpMode(start.record.data(), &error);
    if (result == 0) return 0;
    // An error byte outside 1 to 4, or one that comes with another result, is not passed on, so
    // `refusal` stays 0 and the caller knows only that the start failed.
    if (result == 3 && error >= 1 && error <= 4) refusal = error;
    return 1;
}

// Opens the link, asks about the protocol, runs DownloadBanks, starts the panel if wanted and
// closes the link again. A failed or refused start leaves the result at 0, because the project has
// arrived by then.
DWORD DownloadNewerPanel(DownloadSource& source) {
    CurrentMemoryCheck().excess = false;
    Post(kCmdPreparing, 0);
    const LinkOptions link = CurrentLinkOptions();
    const DownloadOptions options = CurrentDownloadOptions();
    if (!OpenNewerPanelLink(link)) return Fail();
    const bool switchesRate = link.route == kRouteSerial && link.baudRate != 9600;

    DWORD result = 1;
    bool started = false;
    int firmwareCount = 0;
    StartSelection start;
    if (!PanelSupportsProtocol(source.project())) {
        source.ask("The attached panel can not run this protocol type", MB_OK | MB_ICONWARNING);
        Post(kCmdCommFailure);
    } else {
        result = DownloadBanks(source, firmwareCount, start);
    }
    if (result == 0) {
        // Sent, not posted, so the window has taken the download's result before any message about
        // the start is queued.
        Send(firmwareCount != 0 ? kCmdUpgradeOnPanel : kCmdSuccess);
        if (options.startAfterDownload) {
            // Serial and Ethernet each have their own way to start the panel; over MPI no start is
            // attempted here.
            if (link.route == kRouteSerial) {
                int refusal = 0;
                if (SendStartCommand(start, refusal) != 0) {
                    Post(kCmdStartNotAcknowledged);
                } else {
                    started = true;
                    Post(firmwareCount != 0 ? kCmdUpgradeOnPanel : kCmdStartSucceeded);
                }
            } else if (link.route == kRouteEthernet) {
                Progress(kProgressOperationMode);
                started = EthSetOper() == 0;
                if (started) Post(10315);
            }
        }
    }

    if (link.route == kRouteSerial) {
        EndComm();
        // A panel left on the faster rate goes back to 9600 for the next link.
        if (switchesRate && (result != 0 || !started) && OpenSerial(link, link.baudRate)) {
            // The panel still listens at the configured rate, so the line is opened at that rate
            // once more and the request to go back follows after a pause. A panel that was started
            // is left alone.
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
    // This request still travels at 9600. Only afterwards is the line closed and opened again at
    // the new rate; opening it earlier would send the request at a rate the panel does not listen
    // to yet.
    SetProtocolParameters(0, &settings, kSwitchRate, kRateSwitchTimeout, 0);
    EndComm();
    return OpenSerial(link, link.baudRate);
}

void ReturnPanelTo9600() {
    const BYTE settings = SerialSettingsFor(9600);
    SetProtocolParameters(0, &settings, kReturnRate, kRateSwitchTimeout, 0);
}

// Each pass probes the panel and then takes one of two ways: a panel that answers goes to
// DownloadNewerPanel, a silent one is treated as an old panel. Only a failed old-panel download
// starts another pass, and that pass probes again.
DWORD DownloadThreadProc(LPVOID) {
    TransferState& state = CurrentTransferState();
    state.stopTransfer = false;
    std::shared_ptr<DownloadSource> source;
    {
        std::lock_guard guard(Lock());
        // The copy keeps the source alive for the whole transfer, even if the editor sets another
        // one meanwhile.
        source = Source();
    }
    if (!source) {
        Post(kCmdBadProject);
        return 1;
    }
    const LinkOptions link = CurrentLinkOptions();
    const DownloadOptions options = CurrentDownloadOptions();
    // At least one pass is made even when the option is 0; with 3, the old-panel download is tried
    // three times.
    int retries = std::max(1, link.commRetries);
    bool failed = false;
    bool reported = false;
    for (;;) {
        if (link.route == kRouteEthernet) {
            EthSetCommStatus(0);
            if (!EnterEthernetConfiguration(*source)) {
                PostMessage(Window(), WM_CLOSE, 0, 0);
                return 1;
            }
        }
        const bool answered = ProbePanel(*source) != 0;
        // A zero from the probe may also mean that the serial link itself failed, and such a link
        // must not be taken for an old panel. With the old-panel driver the probe sent nothing, so
        // there is no status to judge.
        if (!state.legacyPanelDriver && link.route == kRouteSerial && !CommunicationDoneOK()) {
            failed = true;
            break;
        }
        // That function closes its own link and reports its own result, so the common ending below
        // is not used.
        if (answered) return DownloadNewerPanel(*source);
        // A stop during the probe also looks like a silent panel; without this test the old-panel
        // download would begin.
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
        if (DownloadWindows(*source) != 0) {
            CloseLink(link);
            // The link is already closed here, as the next pass opens its own.
            if (--retries > 0 && !Stopped()) continue;
            failed = true;
            break;
        }
        Send(kCmdSuccess);
        if (options.startAfterDownload) {
            BYTE result = 0;
            if (ExitConfMode(&result, ChosenMemory(options).startCommand) == 0) {
                Post(kCmdStartSucceeded);
                // The window is dismissed only after a start that worked; a refusal stays on view.
                Post(IDCANCEL);
            } else {
                // The refusal is the result the user reads.
                Post(kCmdStartNotAcknowledged);
                // `reported` keeps the ending from posting a second failure text over this one.
                failed = reported = true;
            }
        }
        CloseLink(link);
        break;
    }
    if (failed && !reported) Post(Stopped() ? UINT(kCmdStoppedByUser) : UINT(kCmdCommFailure));
    return failed ? 1 : 0;
}

}  // namespace transfer

namespace transfer {

std::string PortName(int index) { return "COM" + std::to_string(index + 1); }

}  // namespace transfer
