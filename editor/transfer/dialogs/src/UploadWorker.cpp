// The upload worker runs on its own thread; it reports only by messages to
// the transfer window, and its boxes go through its source.
#include "transferdialogs/UploadWorker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "BankTransfer.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "transfer/CodecCalls.h"
#include "transfer/TransferState.h"
#include "transferdialogs/DownloadWorker.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/messages.h"

namespace transfer {

namespace {

constexpr DWORD kUploadPacket = 1024;
constexpr DWORD kHeaderSize = 256;
constexpr DWORD kHeaderProgressTotal = 256000;
constexpr DWORD kSerialByteTimeout = 6000;
constexpr BYTE kProjectBank = 2;
constexpr int kUploadModeIndex = 1;
constexpr const char* kCodecFile = "P32SAVEGET.DLL";
constexpr const char* kNoMemory = "Insufficient memory. Quit some applications and try again.";
constexpr const char* kInvalidPassword = "Invalid password for project upload!";

// What the editor sets up for the next upload before the transfer dialog
// starts the thread, and the image the last one read; the thread procedure
// takes no parameter of its own, so this is where the two meet. A run
// copies the settings once as it starts.
struct StagedUpload {
    std::mutex lock;
    std::shared_ptr<UploadSource> source;
    TransferMemoryOptions memory;
    bool takeModifiedRecipes = false;
    std::optional<UploadedImage> result;
};
StagedUpload stagedUpload;

HWND Window() { return CurrentTransferState().transferWindow.load(); }
void Post(UINT id, LPARAM value = 0) { PostMessage(Window(), WM_COMMAND, id, value); }
void Send(UINT id) { SendMessage(Window(), WM_COMMAND, id, 0); }
bool Stopped() { return CurrentTransferState().stopTransfer.load(); }

DWORD Fail(UINT id = kCmdCommFailure) {
    Post(Stopped() ? UINT(kCmdStoppedByUser) : id);
    return 1;
}

bool Identify(SystemIdentification& identification) {
    return GetSystemIdentification(identification.data()) == 0;
}

// The probe of the download worker, which reads only the driver flag of
// its source.
class ProbeSource : public DownloadSource {
public:
    explicit ProbeSource(UploadSource& upload) : upload_(upload) {}
    DownloadProject project() const override {
        DownloadProject fields;
        fields.legacyPanelDriver = upload_.legacyPanelDriver();
        return fields;
    }
    std::vector<BYTE> encodeImage(const SystemIdentification*) override { return {}; }
    bool hasDriverFor(BYTE) override { return false; }
    DriverIdentity driver() override { return {}; }
    std::vector<BYTE> driverImage() override { return {}; }
    int ask(const std::string& text, UINT type) override { return upload_.ask(text, type); }

private:
    UploadSource& upload_;
};

bool SendPassword(const std::string& text) {
    std::array<BYTE, kUploadPasswordSize> bytes{};
    std::memcpy(bytes.data(), text.data(), std::min(text.size(), kUploadPasswordSize - 1));
    return PutUploadPassword(bytes.data()) == 0;
}

// 1 when the panel took a password, 0 when the user cancelled or the panel
// stopped answering.
int AskUploadPassword(UploadSource& source, SystemIdentification& identification) {
    for (;;) {
        const std::optional<std::string> password = source.askPassword();
        if (!password || !SendPassword(*password) || !Identify(identification)) return 0;
        if (!identification.uploadProtected() || IsUploadUnlocked(identification)) return 1;
        if (source.ask(kInvalidPassword, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) return 0;
    }
}

// A panel left open by the password is closed again with an empty one.
DWORD ClearUploadPassword() {
    SystemIdentification identification;
    if (!Identify(identification)) return 1;
    if (identification.uploadProtected() && IsUploadUnlocked(identification) && !SendPassword({})) return 1;
    return 0;
}

// What the panel image codec tells of an image's header.
struct HeaderFacts {
    bool codecFound = false;
    bool uploadSupported = true;
    DWORD size = 0;
};

HeaderFacts ReadHeaderFacts(const std::vector<BYTE>& header, DWORD headerLength = kHeaderSize) {
    using SizeofProjectProc = DWORD (*)(const BYTE*);
    using IsUploadSupportedProc = int (*)(const BYTE*, DWORD);
    HeaderFacts facts;
    HMODULE codec = LoadLibrary(kCodecFile);
    if (codec == nullptr) return facts;
    auto sizeofProject = reinterpret_cast<SizeofProjectProc>(GetProcAddress(codec, "SizeofProject"));
    auto uploadSupported = reinterpret_cast<IsUploadSupportedProc>(GetProcAddress(codec, "IsUploadSupported"));
    facts.codecFound = sizeofProject != nullptr;
    if (uploadSupported != nullptr) facts.uploadSupported = uploadSupported(header.data(), headerLength) != 0;
    if (sizeofProject != nullptr) facts.size = sizeofProject(header.data());
    FreeLibrary(codec);
    return facts;
}

// The most a project location can hold: the card of a card-based panel,
// else the location's size.
DWORD LocationCapacity(const SystemIdentification& identification, const ApplicationResource& resource,
                       BYTE location) {
    if (identification.isCardBased()) return CardCapacity(identification.cardCapacityCode());
    return LocationBytes(resource.location(location).sizeUnits);
}

// A read of bank `bank` at the panel's `location` and `subId`.
BankTransfer BankRead(BYTE bank, BYTE location, BYTE subId, DWORD progressTotal) {
    return {.direction = kUploadDirection,
            .bank = bank,
            .location = location,
            .subId = subId,
            .progressTotal = progressTotal,
            .packet = kUploadPacket};
}

DWORD ReadProjectBank(std::vector<BYTE>& buffer, DWORD length, const BankParameters& bank, DWORD progressTotal) {
    const BankTransfer read = BankRead(kProjectBank, bank.location, bank.subId, progressTotal);
    return TransferBank(read, buffer.data(), length) ? 0 : 1;
}

bool OpenSerialAt(const LinkOptions& link, int baud) {
    const BYTE settings = SerialSettingsFor(baud);
    return StartComm(static_cast<DWORD>(link.commPort), link.commRetries, kSerialByteTimeout, Window(), &settings) == 0;
}

// Old panels: the memory the options choose and its command bytes.
const MemoryDescription& ChosenMemory(const TransferMemoryOptions& options) {
    return options.externalMemory ? options.externalMemoryDescription : options.internalMemory;
}

constexpr DWORD kOldBlock = 240;
constexpr DWORD kOldWindow = 0x8000;

bool ReadWindowBlock(DWORD offset, BYTE* target, DWORD wanted, BYTE command, BYTE& got) {
    got = static_cast<BYTE>(wanted);
    return UploadFromWindow(static_cast<BYTE>(offset / kOldWindow + 1), static_cast<WORD>(offset % kOldWindow), &got,
                            target, command) == 0;
}

// The old-panel upload over the open link: the image window by window.
// A block the panel answers with no byte counts as failed; after the retry
// budget of them the upload fails.
DWORD UploadWindows(UploadRun& run) {
    UploadSource& source = run.source;
    UploadedImage& uploaded = run.uploaded;
    const BYTE command = ChosenMemory(run.memory).windowUploadCommand;
    std::vector<BYTE> header(kHeaderSize, 0);
    BYTE got = 0;
    if (!ReadWindowBlock(0, header.data(), kOldBlock, command, got) || got == 0) {
        source.ask("Error communicating with the panel", MB_OK | MB_ICONEXCLAMATION);
        return Fail();
    }
    const HeaderFacts facts = ReadHeaderFacts(header, kOldBlock);
    if (!facts.codecFound) return Fail();
    if (!facts.uploadSupported) return Fail(kCmdUploadDisabled);
    // An old panel's memory is at most its configuration's 32 KB units.
    if (facts.size < kOldBlock / 2 || facts.size > 255u * kOldWindow) return Fail();
    Post(kCmdByteCount, static_cast<LPARAM>(facts.size));
    uploaded.image.assign(facts.size, 0);
    int emptyAnswers = 0;
    const int budget = std::max(1, run.link.commRetries);
    for (DWORD offset = 0; offset < facts.size;) {
        if (Stopped()) return Fail();
        const DWORD left = facts.size - offset;
        const DWORD inWindow = kOldWindow - offset % kOldWindow;
        const DWORD wanted = std::min({kOldBlock, left, inWindow});
        if (!ReadWindowBlock(offset, uploaded.image.data() + offset, wanted, command, got)) return Fail();
        if (got == 0) {
            if (++emptyAnswers >= budget) return Fail();
            continue;
        }
        offset += std::min<DWORD>(got, wanted);
        Post(kCmdPercent, static_cast<LPARAM>(static_cast<unsigned long long>(offset) * 100 / facts.size));
    }
    Post(kCmdPercent, 100);
    return 0;
}

DWORD UploadOldPanel(UploadRun& run) {
    if (Stopped()) return 1;
    Post(kCmdPreparing, kUploadModeIndex);
    const LinkOptions& link = run.link;
    if (link.route == kRouteSerial && !OpenSerialAt(link, link.baudRate)) return Fail();
    if (link.route == kRouteMpi && MPI_OpenLink() != 0) return Fail();
    if (link.route != kRouteSerial) SetCommTransferWnd(Window());
    ConfigurationAnswer answer;
    DWORD result = 1;
    if (CheckConfiguration(answer.data(), static_cast<DWORD>(answer.size()), ChosenMemory(run.memory).checkCommand) !=
        0) {
        Fail();
    } else if (!answer.hasValidProject()) {
        Post(kCmdBadProject);
    } else {
        result = UploadWindows(run);
    }
    if (link.route == kRouteSerial) EndComm();
    if (link.route == kRouteMpi) MPI_CloseLink();
    return result;
}

DWORD UploadNewerPanel(UploadRun& run) {
    Post(kCmdPreparing, kUploadModeIndex);
    const LinkOptions& link = run.link;
    // The MPI link that does not open fails with the communication failure.
    if (!OpenNewerPanelLink(link)) return Fail();
    const bool switchesRate = link.route == kRouteSerial && link.baudRate != 9600;
    DWORD result = UploadBanks(run);
    if (result == 0 && ClearUploadPassword() != 0) result = Fail();
    if (link.route == kRouteSerial) {
        if (switchesRate && result == 0) ReturnPanelTo9600();
        EndComm();
    }
    if (link.route == kRouteMpi) MPI_CloseLink();
    return result;
}

}  // namespace

void SetUploadSource(std::shared_ptr<UploadSource> source) {
    std::lock_guard guard(stagedUpload.lock);
    stagedUpload.source = std::move(source);
}

void SetUploadMemoryOptions(const TransferMemoryOptions& options) {
    std::lock_guard guard(stagedUpload.lock);
    stagedUpload.memory = options;
}

std::optional<UploadedImage> TakeUploadedImage() {
    std::lock_guard guard(stagedUpload.lock);
    std::optional<UploadedImage> taken = std::move(stagedUpload.result);
    stagedUpload.result.reset();
    return taken;
}

void SetUploadModifiedRecipes(bool take) {
    std::lock_guard guard(stagedUpload.lock);
    stagedUpload.takeModifiedRecipes = take;
}

namespace {

constexpr std::size_t kCardRecipesByte = 34;   // bit 3: the card keeps recipe files
constexpr BYTE kCardRecipesBit = 0x08;
constexpr std::size_t kModifiedRecipesByte = 55;  // not 0: the panel keeps modified recipe data
constexpr std::size_t kRecipeSizeWord = 26;
constexpr std::size_t kRecipeOffsetWord = 53;
constexpr BYTE kRecipeBank = 4;
constexpr int kRecipeUploadMode = 6;

// A named file of the card, read whole; nothing after the box that says why.
std::optional<std::vector<BYTE>> UploadCardFile(UploadSource& source, const std::string& name, DWORD capacity) {
    MirakFileType info{};
    std::string lookup = name;
    if (GetMIPSFileTypes(&info, lookup.data(), static_cast<DWORD>(lookup.size())) != 0) {
        source.ask("Reciepdefault.dat file not found in the SSFDC", MB_OK | MB_ICONWARNING);
        return std::nullopt;
    }
    // The size comes from the card: one the card cannot hold is no file.
    if (info.size == 0 || info.size > capacity) return std::nullopt;
    std::vector<BYTE> file(info.size, 0);
    if (TransferEx(file.data(), 1, info.subtype, info.size, kUploadPacket, 2, info.size, 1, name.c_str()) != 0) {
        char text[256];
        std::snprintf(text, sizeof text, "Upload of %s failed. Type = %d, SubType = %d", name.c_str(), info.type,
                      info.subtype);
        source.ask(text, MB_OK | MB_ICONWARNING);
        return std::nullopt;
    }
    return file;
}

// The recipe data that goes with the image: the card's recipe file, else
// the modified recipe data of the project location when they are taken.
void UploadRecipeData(UploadSource& source, UploadedImage& uploaded, const BankParameters& bank, bool takeModified) {
    const SystemIdentification& identification = uploaded.identification;
    if (identification.byteAt(kCardRecipesByte) & kCardRecipesBit)
        uploaded.recipeDefaults = UploadCardFile(source, takeModified ? "recipe.dat" : "recipedefault.dat",
                                                 CardCapacity(identification.cardCapacityCode()));
    if (uploaded.recipeDefaults || !takeModified || identification.byteAt(kModifiedRecipesByte) == 0) return;
    Post(kCmdPreparing, kRecipeUploadMode);
    const WORD size = identification.wordAt(kRecipeSizeWord);
    Post(kCmdByteCount, size);
    std::vector<BYTE> recipes(size, 0);
    if (size == 0 || size == 0xFFFF ||
        !TransferBankFrom(BankRead(kRecipeBank, bank.location, bank.subId, size), recipes.data(), size,
                          identification.wordAt(kRecipeOffsetWord))) {
        uploaded.modifiedRecipesUnreadable = true;
        return;
    }
    uploaded.modifiedRecipes = std::move(recipes);
}

constexpr BYTE kGraphicsBank = 6;
constexpr BYTE kEnhancedGraphics = 2;
constexpr DWORD kGraphicsHeaderSize = 128;
constexpr DWORD kGraphicsHeaderProgress = 12800;
constexpr std::size_t kGraphicsSizeAt = 8;

// The graphics bank's subtype: 6 on card-based panels, 2 for firmware types
// 45 and 54 to 56, else 5.
BYTE GraphicsSubtype(const SystemIdentification& identification) {
    if (identification.isCardBased()) return 6;
    const BYTE type = identification.firmwareType();
    return type == 45 || (type >= 54 && type <= 56) ? 2 : 5;
}

// The size of a graphics image from its head: on card-based panels the
// 32-bit value at 8, else the graphics coder's reading of it; nothing when
// the coder or its export is missing.
std::optional<DWORD> GraphicsImageSize(const SystemIdentification& identification, const std::vector<BYTE>& head) {
    if (identification.isCardBased())
        return DWORD(head[kGraphicsSizeAt]) | DWORD(head[kGraphicsSizeAt + 1]) << 8 |
               DWORD(head[kGraphicsSizeAt + 2]) << 16 | DWORD(head[kGraphicsSizeAt + 3]) << 24;
    HMODULE coder = LoadLibrary(kGraphicsCoder);
    if (coder == nullptr) return std::nullopt;
    using SizeProc = DWORD (*)(const BYTE*);
    const auto size = reinterpret_cast<SizeProc>(GetProcAddress(coder, "SizeofProject"));
    const std::optional<DWORD> result = size != nullptr ? std::optional<DWORD>(size(head.data())) : std::nullopt;
    FreeLibrary(coder);
    return result;
}

// The graphics image of a panel with enhanced graphics; 0, or 1 after the
// result id.
DWORD UploadGraphics(UploadSource& source, UploadedImage& uploaded, const BankParameters& bank) {
    const SystemIdentification& identification = uploaded.identification;
    // The graphics memory: the card, else the main memory, at least 1 MB.
    const DWORD capacity = identification.isCardBased() ? CardCapacity(identification.cardCapacityCode())
                                                        : std::max(LocationBytes(identification.byteAt(18)), kOneMb);
    if (identification.graphicsSupport() != kEnhancedGraphics) return 0;
    const BYTE subtype = GraphicsSubtype(identification);
    std::vector<BYTE> head(kGraphicsHeaderSize, 0);
    if (!TransferBank(BankRead(kGraphicsBank, subtype, bank.subId, kGraphicsHeaderProgress), head.data(),
                      kGraphicsHeaderSize))
        return Fail();
    const std::optional<DWORD> size = GraphicsImageSize(identification, head);
    if (!size) {
        source.ask(kNoMemory, MB_OK | MB_ICONEXCLAMATION);
        return Fail();
    }
    // The size comes from the panel: one its memory cannot hold is refused
    // before anything is allocated for it.
    if (*size < kGraphicsHeaderSize || *size > capacity) return Fail();
    Post(kCmdByteCount, static_cast<LPARAM>(*size));
    std::vector<BYTE> graphics(*size, 0);
    if (!TransferBank(BankRead(kGraphicsBank, subtype, bank.subId, *size), graphics.data(), *size)) return Fail();
    uploaded.graphics = std::move(graphics);
    return 0;
}

}  // namespace

DWORD UploadBanks(UploadRun& run) {
    UploadSource& source = run.source;
    UploadedImage& uploaded = run.uploaded;
    const TransferMemoryOptions& options = run.memory;
    SystemIdentification& identification = uploaded.identification;
    if (!Identify(identification)) return Fail();
    if (identification.isCardBased() && identification.cardCapacityCode() == 0) return Fail(kCmdNoCard);
    if (identification.uploadProtected() && AskUploadPassword(source, identification) == 0) return Fail();

    ApplicationResource& resource = uploaded.resource;
    if (GetApplicationResource(resource.data()) != 0) return Fail();
    if (!HasProjectInLocation(resource, options)) return Fail(kCmdBadProject);
    BankParameters bank = GetBankParameters(identification, resource, options).project;
    if (identification.isCardBased()) bank.location = kLocationCard;

    // Card-based panels keep the image behind a prefix of the size of the
    // driver's header (the image's own size at 8).
    const DWORD prefix = identification.isCardBased() ? static_cast<DWORD>(kCardDriverHeaderSize) : 0;
    std::vector<BYTE> header(2 * kHeaderSize + prefix, 0);
    if (ReadProjectBank(header, kHeaderSize + prefix, bank, kHeaderProgressTotal) != 0) return Fail();
    header.erase(header.begin(), header.begin() + prefix);
    const HeaderFacts facts = ReadHeaderFacts(header);
    if (!facts.uploadSupported) return Fail(kCmdUploadDisabled);
    if (!facts.codecFound) {
        source.ask(kNoMemory, MB_OK | MB_ICONEXCLAMATION);
        return Fail();
    }
    // The size comes from the panel: one the location cannot hold is refused
    // before anything is allocated for it.
    const DWORD capacity = LocationCapacity(identification, resource, bank.location);
    if (facts.size < kHeaderSize / 2 || facts.size > capacity - prefix) return Fail();

    Post(kCmdByteCount, static_cast<LPARAM>(facts.size));
    uploaded.image.assign(prefix + facts.size, 0);
    if (ReadProjectBank(uploaded.image, prefix + facts.size, bank, prefix + facts.size) != 0) return Fail();
    uploaded.image.erase(uploaded.image.begin(), uploaded.image.begin() + prefix);
    UploadRecipeData(source, uploaded, bank, run.takeModifiedRecipes);
    return UploadGraphics(source, uploaded, bank);
}

namespace {

// One upload from its start; the image it read stays in the run.
DWORD RunUpload(UploadRun& run) {
    TransferState& state = CurrentTransferState();
    ProbeSource probe(run.source);
    const LinkOptions& link = run.link;
    if (link.route == kRouteEthernet) {
        EthSetCommStatus(0);
        if (!EnterEthernetConfiguration(probe)) {
            PostMessage(Window(), WM_CLOSE, 0, 0);
            return 1;
        }
    }
    const bool answered = ProbePanel(probe) != 0;
    if (!state.legacyPanelDriver && link.route == kRouteSerial && !CommunicationDoneOK()) return Fail();
    const DWORD result = answered ? UploadNewerPanel(run) : UploadOldPanel(run);
    return result != 0 || Stopped() ? 1 : 0;
}

}  // namespace

DWORD UploadThreadProc(LPVOID) {
    CurrentTransferState().stopTransfer = false;
    std::shared_ptr<UploadSource> source;
    TransferMemoryOptions memory;
    bool takeModifiedRecipes = false;
    {
        std::lock_guard guard(stagedUpload.lock);
        source = stagedUpload.source;
        memory = stagedUpload.memory;
        takeModifiedRecipes = stagedUpload.takeModifiedRecipes;
        stagedUpload.result.reset();
    }
    if (!source) {
        Post(kCmdCommFailure);
        return 1;
    }
    UploadRun run{*source, memory, takeModifiedRecipes, CurrentLinkOptions()};
    if (RunUpload(run) != 0) return 1;
    {
        std::lock_guard guard(stagedUpload.lock);
        stagedUpload.result = std::move(run.uploaded);
    }
    Send(kCmdSuccess);
    return 0;
}

}  // namespace transfer
