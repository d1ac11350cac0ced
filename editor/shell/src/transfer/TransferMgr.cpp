// The transfer manager's commands: download, the mode and start commands,
// Pick Panel, the erase commands and the firmware rescue, with the enabling
// of the card and USB commands. The work itself runs in the transfer
// dialogs and their workers (editor/transfer); this file binds them to the
// options, the open document and its committed image.
#include <cstring>
#include <filesystem>
#include <memory>

#include "ProjectRecordOffsets.h"
#include "drawcore/PanelColours.h"
#include "sGFXPARAMS.h"
#include "loader/LoaderLock.h"
#include "model/chunks/ProjectImage.h"
#include "model/panel/PanelFile.h"
#include "model/chunks/ProjectChunks.h"
#include "model/panel/SecProtocolData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/ProtocolHost.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "sSPROTINFO.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"

#include "shell/transfer/DocumentRomImages.h"
#include "shell/project/GraphicsCoderCall.h"
#include "shell/document/MemoryUseCommand.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectFontFiles.h"
#include "shell/transfer/RomFileDecoder.h"
#include "shell/app/SharedHelpers.h"
#include "shell/app/SidePrograms.h"
#include "shell/project/TrueTypeImages.h"
#include "transfer/CodecCalls.h"
#include "transfer/PanelRecords.h"
#include "transferdialogs/DownloadWorker.h"
#include "transferdialogs/EthCommStatusDlg.h"
#include "transfer/MemoryUse.h"
#include "transferdialogs/FirmwareCheckWorker.h"
#include "transferdialogs/StartDlg.h"
#include "transferdialogs/TransDlg.h"
#include "transferdialogs/TransferCommands.h"
#include "transferdialogs/UploadWorker.h"
#include "transferdialogs/MemoryUseDialogs.h"
#include "transferdialogs/ModemDial.h"
#include "transferdialogs/PassThrough.h"
#include "projecttext/NiceFont.h"
#include "SVGROMImage.h"
#include "win32/memory.h"
#include "win32/ini.h"
#include "win32/module.h"
#include "model/panel/PanelDisplayData.h"
#include "win32ui/window.h"

namespace {

// Binds the transfer menu commands to the options, the open document and the transfer dialogs. A
// command first checks its link and project, then copies the options into the shared transfer
// settings, installs a data source and a worker where it needs them, and runs a modal dialog.
// These settings are global, so they must be in place before the dialog opens. A download commits
// the document and lets a source object encode that image for the panel; an upload goes the other
// way, decoding the panel's image and handing it to a document. Update handlers reuse the same
// small project and options queries to enable the commands.
enum TransferCommandId : UINT {
    kDownload = 32794,
    kUpload = 32795,
    kPanelResources = 32796,
    kStartPanel = 32808,
    kDownloadToCard = 33003,
    kEraseProtocols = 33005,
    kEraseNiceFonts = 33008,
    kFormatCard = 33009,
    kFirmwareRescue = 33102,
    kSwitchToOperation = 33183,
    kSwitchToConfiguration = 33184,
    kPickPanel = 33187,
    kDialModem = 32809,
    kPassThroughConfig = 32776,
    kPassThroughStart = 32777,
    kPassThroughStop = 32791,
    kHangUpModem = 32810,
    kDownloadToUsb = 33301,
    kUploadFromUsb = 33302,
};

// Bit 0x40 of the panel flag byte: the panel's firmware can be downloaded.
constexpr BYTE kFirmwareDownloadable = 0x40;
// Tested against the panel description's DisplayFlags(), not against the project's flag byte that
// kFirmwareDownloadable masks. It decides whether OnDownload prepares touch cell images before the
// commit.
constexpr WORD kTouchPicturesPanel = 0x0080;

BYTE ProjectByte(const sPROJECT& project, std::size_t at) { return reinterpret_cast<const BYTE*>(&project)[at]; }
// Copies the two bytes instead of casting the pointer, because an offset in the record need not be
// aligned for a WORD. The value comes out in the machine's own byte order.
WORD ProjectWord(const sPROJECT& project, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&project) + at, sizeof value);
    return value;
}

// The options' link as the transfers read it; the Ethernet link gets the
// options' panel address and port, as the options may have changed since
// they were applied.
transfer::LinkOptions EditorLinkOptions() {
    transfer::LinkOptions link;
    // Without options the caller gets a default-constructed link, and the Ethernet settings stay
    // as they were.
    if (g_pOptionsMgr == nullptr) return link;
    if (g_pOptionsMgr->nTransferPort == kTransferEthernet) {
        // A side effect beyond the returned struct: the Ethernet layer keeps its own address and
        // port, so building the link options also redirects that layer. Other routes leave it
        // untouched.
        EthSetIPAddress(g_pOptionsMgr->GetIPAddressText().GetString());
        EthSetPortNumber(g_pOptionsMgr->nPortNumber);
    }
    link.route = g_pOptionsMgr->nTransferPort;
    link.commPort = static_cast<int>(g_pOptionsMgr->nCommPort);
    link.baudRate = g_pOptionsMgr->nBaudRate;
    link.commRetries = g_pOptionsMgr->nCommRetries;
    link.ipAddress = g_pOptionsMgr->GetIPAddressText().GetString();
    link.portNumber = static_cast<int>(g_pOptionsMgr->nPortNumber);
    link.mpiAddress = g_pOptionsMgr->nMPIAddress;
    return link;
}

// The options' serial settings byte at another rate; the options keep
// their own rate.
BYTE SettingsByteAt(int rate) {
    // With no options to ask, the byte is worked out from the rate alone.
    if (g_pOptionsMgr == nullptr) return transfer::SerialSettingsFor(rate);
    const int kept = g_pOptionsMgr->nBaudRate;
    // GetCommParamByte takes no rate, so the wanted one is put into the options for the length of
    // the call. The byte is copied out before the old rate goes back; an early return between
    // these lines would leave the options at the probe's rate.
    g_pOptionsMgr->nBaudRate = rate;
    const BYTE settings = *g_pOptionsMgr->GetCommParamByte();
    g_pOptionsMgr->nBaudRate = kept;
    return settings;
}

transfer::DownloadOptions EditorDownloadOptions() {
    transfer::DownloadOptions options;
    // Callers get the struct's own defaults when there are no options, so none of them has to test
    // for that first.
    if (g_pOptionsMgr == nullptr) return options;
    options.startAfterDownload = g_pOptionsMgr->bStartProgramAfterDownload != FALSE;
    options.memory.downloadProtocol = g_pOptionsMgr->bDownloadProtocol != FALSE;
    options.memory.skipProtocolIfPresent = g_pOptionsMgr->bDonotDownloadProtocol != FALSE;
    options.memory.externalMemory = g_pOptionsMgr->bProjectInExternalMemory != FALSE;
    options.burnFirmware = g_pOptionsMgr->bBurnFW != FALSE;
    // The INI value is 0 when the key is absent, and the cast keeps its low 16 bits.
    // EditorFirmwareSetup and OnDownloadToCard read the same key, so the three must change
    // together.
    options.firmwareOnCard =
        static_cast<WORD>(GetPrivateProfileInt("Pavimo", "FWMustBeOnSSFDC", 0, model::MainIniFileName().c_str()));
    options.downloadGraphics = g_pOptionsMgr->bDownloadGraphics != FALSE;
    options.downloadFonts = g_pOptionsMgr->bDownloadFonts != FALSE;
    options.compressFonts = g_pOptionsMgr->bCompressNiceFont != FALSE;
    options.downloadSvgFiles = g_pOptionsMgr->bDownloadSVGFiles != FALSE;
    // The INI entry is a number, but only zero or non-zero counts here: 1 and 5 both switch the
    // option on, and a missing key leaves it off.
    options.crcPerPicture =
        GetPrivateProfileInt("Pavimo", "ReadSSFDCBitmapRetryCount", 0, model::MainIniFileName().c_str()) != 0;
    return options;
}

// The owner of every transfer dialog: the frame takes no input while a
// transfer runs, so no command (File > New, Close) takes the document away
// from under it.
HWND MainWindow() { return AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : nullptr; }

// Passes back the button pressed, so callers compare it with IDYES; those that only inform ignore
// it. The caption is the application's own for every box.
int Ask(HWND owner, const char* text, UINT type) { return MessageBox(owner, text, PavGetCaption(), type); }

// What the download worker sends: the committed image of the open
// document, encoded for the panel it finds, and the first protocol's
// panel-side driver, read before the worker starts.
class DocumentDownloadSource : public transfer::DownloadSource {
public:
    // The initialisers follow the order of the member declarations: settings_ comes first, and the
    // body then completes project_ from it. Panel state and driver are read once here, so the
    // object has to be built after the document and the current panel are final.
    DocumentDownloadSource(CPavimoDoc& document, BOOL legacyDriver)
        : document_(document), settings_(EditorEncodeSettings(document)),
          project_(FieldsOf(*document.GetProject(), legacyDriver)) {
        // A colour graphics model shows the pictures of its graphics memory
        // and needs a panel with enhanced graphics for them.
        project_.graphicsModel = project_.needsEnhancedGraphics = settings_.colourGraphics;
        // Panels whose image commit writes SVG page files show them; with
        // TrueType texts they need the graphics files too.
        project_.svgModel = document.GetCommitTarget() == kCommitGraphicPanel;
        // Needs both conditions: a panel with TrueType texts but another commit target does not
        // ask for the graphics files.
        project_.needsGraphicsFiles = project_.svgModel && model::CurrentPanelDescription().HasTrueTypeText();
        // When no driver loads, driver_ keeps its defaults and driverImage_ stays empty;
        // construction still succeeds.
        if (auto driver = model::CurrentProtocolHost().LoadFirstProtocolDriver()) {
            sSPROTINFO info{};
            // This call fills info, so it must come before driver_ is built from it. The size in
            // driver_ is taken from the image actually read, which keeps the two in agreement.
            driverImage_ = driver->GetPanelDriverImage(info);
            driver_ = {info.protocol, info.version, static_cast<DWORD>(driverImage_.size())};
        }
    }

    transfer::DownloadProject project() const override { return project_; }
    // Called after construction and before the source is handed to the worker. Only the low byte
    // of the number is kept, so 0x0123 would be stored as 0x23.
    void setSecondProtocol(bool active, WORD driverNumber) {
        project_.secondProtocolActive = active;
        project_.secondProtocol = static_cast<BYTE>(driverNumber & 0xFF);
    }

    // Encodes the committed image without a memory use record or a stamp. An empty result means
    // that the encoding failed or gave nothing.
    std::vector<BYTE> encodeImage(const transfer::SystemIdentification* identification) override {
        HGLOBAL image = 0;
        const transfer::FirmwareVersion version{project_.firmwareMajor, project_.firmwareMinor, 0};
        // Without an identification the encoder gets a null record, and the flag beside it is
        // false, so the two arguments always agree.
        const BYTE* record = identification != nullptr ? identification->data() : nullptr;
        const LONG size = transfer::EncodePanelImage({static_cast<DWORD>(g_hProject), 0, 0}, &image, nullptr, record,
                                                     record != nullptr, version, nullptr, settings_);
        std::vector<BYTE> bytes;
        if (size > 0 && image != 0) {
            const auto block = win32::resolve(image, static_cast<std::size_t>(size));
            bytes.assign(block.begin(), block.end());
        }
        // Freed outside the size test, so a block left by an encode that reported no size is
        // released as well. The bytes were copied before this.
        if (image != 0) GlobalFree(image);
        return bytes;
    }

    // Tries to load a driver of that type and reports only whether one came back; the driver read
    // in the constructor plays no part.
    bool hasDriverFor(BYTE protocol) override { return model::CurrentProtocolHost().LoadDriverByType(protocol) != nullptr; }
    transfer::DriverIdentity driver() override { return driver_; }
    // Hands out a copy, so the worker can ask more than once and change what it gets.
    std::vector<BYTE> driverImage() override { return driverImage_; }
    int ask(const std::string& text, UINT type) override { return Ask(Owner(), text.c_str(), type); }

    std::vector<BYTE> encodeForPanel(const transfer::SystemIdentification& identification, sMEMORYUSE& record,
                                     const transfer::ImageStamp* stamp) override {
        // Works on a copy, so the time and date of one stamped encode do not stay in settings_ for
        // later encodes or memory calculations.
        transfer::EncodeSettings settings = settings_;
        // Stays in scope until after the encode, which gets the time and date through settings.
        // Keep it declared at this level and not inside a narrower block. Without a stamp it is
        // built from null.
        const shell::StampBlocks copies(stamp != nullptr ? stamp->data() : nullptr);
        settings.time = copies.time();
        settings.date = copies.date();
        HGLOBAL image = 0;
        const transfer::FirmwareVersion version{project_.firmwareMajor, project_.firmwareMinor, 0};
        // Differs from encodeImage in that an identification is always present and the caller's
        // memory use record is passed along to be filled.
        const LONG size = transfer::EncodePanelImage({static_cast<DWORD>(g_hProject), 0, 0}, &image, nullptr,
                                                     identification.data(), true, version, &record, settings);
        // A negative or zero size becomes 0, for which TakeBlock returns no bytes but still frees
        // the block.
        return TakeBlock(image, size > 0 ? static_cast<DWORD>(size) : 0);
    }

    void showMemoryWarning(const std::string& warning) override {
        // Shares DialogInput and CheckRun with checkMemory, but passes no record, so figures have
        // to come from the computeRecord callback.
        transferdialogs::MemoryDialogInput input = DialogInput();
        input.warning = warning;
        // A project whose memory use cannot be computed (or a panel without
        // memory to compare with) opens no dialog: the reason still shows.
        const INT_PTR shown = transferdialogs::ShowMemoryUseDialog(Owner(), nullptr, input, CheckRun());
        if (shown == 0) Ask(Owner(), warning.c_str(), MB_OK | MB_ICONWARNING);
    }
    bool checkMemory(const sMEMORYUSE* record, bool quiet) override {
        transferdialogs::MemoryDialogInput input = DialogInput();
        input.quiet = quiet;
        // The quiet flag is needed in two places: in the dialog's input and in the shared check
        // state. The shared one is cleared after the dialog so that it does not silence a later
        // check.
        transfer::CurrentMemoryCheck().quiet = quiet;
        transferdialogs::ShowMemoryUseDialog(Owner(), record, input, CheckRun());
        transfer::CurrentMemoryCheck().quiet = false;
        // The verdict is read from the shared state, not from the dialog's return value. True
        // means the project takes more memory than there is.
        return transfer::CurrentMemoryCheck().excess.load();
    }
    std::optional<sMEMORYUSE> computeMemoryUse() override {
        sMEMORYUSE record{};
        // Set before the computation, which receives the same record and may depend on the panel's
        // firmware type.
        record.firmwareType = project_.firmwareTypeCode;
        // A result of 0 is a failure. The caller then gets no record at all, instead of one full
        // of zeros that would look like a project without any memory use.
        if (ComputeMemoryUse(g_hProject, record, settings_) == 0) return std::nullopt;
        return record;
    }
    bool fontHeightRefused() override { return CheckFontHeightForPanel(nullptr, Owner(), TRUE) != FALSE; }

    // The graphics coder's image of the project's pictures, with the
    // panel's palettes and, on card panels, the stamp in its head.
    std::vector<BYTE> encodeGraphics(const transfer::SystemIdentification&, DWORD flags,
                                     const transfer::ImageStamp* stamp) override {
        // The identification is not needed here, since the caller has already put what depends on
        // the panel into flags. A null stamp is passed on as a null pointer.
        return shell::RunGraphicsCoder({g_hProject, flags, true, StampBytes(stamp)}, &transfer::XsgSaveProject);
    }

    // Has three outcomes: no value when the build failed and the user has been told, an empty list
    // when there is no panel manager to build from, and otherwise the images. Callers must not
    // treat the first two alike.
    std::optional<std::vector<transfer::SmoothFontImage>> buildSmoothFonts(bool compress) override {
        std::vector<transfer::SmoothFontImage> images;
        if (g_pProjectMgr == nullptr || g_pProjectMgr->GetPanelMgr() == nullptr) return images;
        text::CNiceFont& fonts = g_pProjectMgr->GetPanelMgr()->GetNiceFont();
        const BOOL built = fonts.Build(compress ? TRUE : FALSE);
        // The status decides on failure, not the value Build returned. A status other than the
        // prepared one doubles as the string resource number of the message to show.
        if (fonts.GetStatusId() != text::kNiceFontsPrepared) {
            CString message;
            message.LoadString(static_cast<UINT>(fonts.GetStatusId()));
            Ask(Owner(), message.GetString(), MB_OK | MB_ICONEXCLAMATION);
            // Drops whatever the failed build had made so far, as nobody takes these images over
            // on this path.
            fonts.FreeNiceFontImages();
            return std::nullopt;
        }
        // The font object gives up its images here, and the bytes are moved on, not copied,
        // because font images can be large.
        for (text::NiceFontImage& image : text::TakeNiceFontImages(fonts, built))
            images.push_back({static_cast<BYTE>(image.sizeKind), std::move(image.bytes)});
        return images;
    }
    std::vector<std::string> svgFiles() override { return ProjectSvgFilePaths(document_); }
    std::vector<BYTE> cardFileImage(const std::string& path) override {
        CSVGROMImage image;
        // A file that cannot be built gives an empty image; no message is shown here.
        if (!image.Build(path.c_str())) return {};
        // The return type is a value, so the caller's bytes do not depend on the local image
        // object, which is destroyed on return.
        return image.GetEntry();
    }
    std::vector<BYTE> encodeTrueTypeBitmaps(const transfer::ImageStamp* stamp) override {
        // There is no flags parameter as in encodeGraphics, so the pixel format flag is fixed. The
        // third field is false, where the picture encode passes true. encodeAlarmIcons uses the
        // same set with another codec call.
        return shell::RunGraphicsCoder({g_hProject, GFX_FLAG_PIXEL_FORMAT, false, StampBytes(stamp)},
                                       &transfer::XsgSaveTTFBitmapFile);
    }
    std::vector<BYTE> encodeAlarmIcons(const transfer::ImageStamp* stamp) override {
        return shell::RunGraphicsCoder({g_hProject, GFX_FLAG_PIXEL_FORMAT, false, StampBytes(stamp)},
                                       &transfer::XsgSaveAlarmIconsFile);
    }
    std::vector<std::string> trueTypeFontFiles() override { return ProjectTrueTypeFontFiles(document_); }
    std::string fontsFolder() override { return WindowsFontsFolder(); }

private:
    static const BYTE* StampBytes(const transfer::ImageStamp* stamp) { return stamp != nullptr ? stamp->data() : nullptr; }
    // The transfer window owns the boxes; the window with the focus once
    // the progress dialog has gone.
    static HWND Owner() {
        // Loaded once into a local, because the value is atomic and can change between two reads.
        // The window tested is thereby the window returned.
        const HWND window = transfer::CurrentTransferState().transferWindow.load();
        return window != nullptr ? window : GetFocus();
    }
    transferdialogs::MemoryDialogInput DialogInput() const {
        transferdialogs::MemoryDialogInput input;
        // Filled afresh for each dialog, so a warning or quiet flag from an earlier one is not
        // carried over.
        input.panel = MemoryPanelOfDocument(document_);
        return input;
    }
    transferdialogs::MemoryCheckRun CheckRun() {
        transferdialogs::MemoryCheckRun run;
        // A snapshot of the stop flag at the moment the dialog is opened; a later stop does not
        // change it.
        run.stopped = transfer::CurrentTransferState().stopTransfer.load();
        // Captures this, so the run must not outlive the source. Both callers pass it as a
        // temporary straight into the dialog call.
        run.computeRecord = [this] { return computeMemoryUse(); };
        return run;
    }
    // The bytes of a global block the codec made, which is freed.
    static std::vector<BYTE> TakeBlock(HGLOBAL block, DWORD size) {
        std::vector<BYTE> bytes;
        // All or nothing: a block shorter than the promised size gives an empty vector, not a
        // truncated image. A size of 0 gives the same.
        if (const auto data = win32::resolve(block, size); size != 0 && data.size() == size)
            bytes.assign(data.begin(), data.end());
        if (block != 0) GlobalFree(block);
        return bytes;
    }
    // Static, because it runs in the constructor's initialiser list, before the object is
    // complete. It copies values and keeps no pointer into the project, which may move or be freed
    // later.
    static transfer::DownloadProject FieldsOf(const sPROJECT& project, BOOL legacyDriver) {
        transfer::DownloadProject fields;
        fields.displayType = project.targetSetup.displayType;
        fields.memoryCode = ProjectByte(project, projectrecord::kMemoryCode);
        fields.firstProtocol = ProjectByte(project, projectrecord::kProtocolByte);
        fields.languageCount = ProjectByte(project, projectrecord::kLanguageCount);
        fields.startupLanguage = ProjectByte(project, projectrecord::kCurrentLanguage);
        // In this block bytes 4 and 5 hold the model number and bytes 6 and 7 the firmware
        // version. Without a block the version keeps the struct's defaults, and every encode is
        // given those.
        if (const BYTE* panel = model::GetPanelModelBlock(project)) {
            fields.firmwareMajor = panel[6];
            fields.firmwareMinor = panel[7];
        }
        fields.legacyPanelDriver = legacyDriver != FALSE;
        // One bit of the display options byte decides: 0x41 allows a firmware download, 0x01 does
        // not. OnUpdateFirmwareRescue tests the same bit.
        fields.firmwareAllowed = (ProjectByte(project, projectrecord::kDisplayOptions) & kFirmwareDownloadable) != 0;
        fields.backupMemory = transfer::UsesBackupMemory(project);
        fields.networkProject = project.targetSetup.networkKind != 0;
        // From here on the values describe the currently selected panel and its protocol host, not
        // the project record passed in, so both must belong to the same document.
        const model::PanelDescription& panel = model::CurrentPanelDescription();
        const sDISPLAYREC& display = model::CurrentDisplayRecord();
        fields.touchConfigured = panel.HasTouchScreen();
        fields.touchCode = static_cast<BYTE>(display.touchType);
        fields.modelCode = display.mfgCode;
        fields.eightColourMode = panel.ColourBits() == draw::kGreyBits;
        fields.firmwareTypeCode = static_cast<BYTE>(model::CurrentProtocolHost().GetFirstFirmwareType());
        // Smooth fonts need both the panel's capability bit and support in the text library;
        // either one missing turns them off.
        fields.smoothFontModel =
            (panel.CapabilityFlags() & text::kEnhancedFontsCapability) != 0 && text::IsNiceFontSupported();
        return fields;
    }

    // A reference, not a copy: the document must outlive the source. OnDownload ensures this by
    // removing the source from the transfer layer as soon as its dialog closes.
    CPavimoDoc& document_;
    transfer::EncodeSettings settings_;
    transfer::DownloadProject project_;
    transfer::DriverIdentity driver_;
    std::vector<BYTE> driverImage_;
};

// What the upload worker asks of the editor; its boxes are owned by the
// transfer window.
class EditorUploadSource : public transfer::UploadSource {
public:
    // The legacy setting is fixed when the upload starts, so the worker does not have to reach
    // into the controller manager.
    explicit EditorUploadSource(bool legacyDriver) : legacyDriver_(legacyDriver) {}
    bool legacyPanelDriver() const override { return legacyDriver_; }
    std::optional<std::string> askPassword() override {
        return transferdialogs::AskUploadPassword(transfer::CurrentTransferState().transferWindow.load());
    }
    int ask(const std::string& text, UINT type) override {
        return Ask(transfer::CurrentTransferState().transferWindow.load(), text.c_str(), type);
    }

private:
    bool legacyDriver_;
};

constexpr char kRecipesUnusable[] = "The modified recipe data is unusable. Using the original recipe data instead.";

// The modified recipe data the decode takes: the codec judges them; corrupt
// ones are taken only when the user says so.
std::optional<std::vector<BYTE>> UsableModifiedRecipes(const transfer::UploadedImage& uploaded, HMODULE codec) {
    // With no recipe data and no read error there is nothing to report, so this returns silently.
    // Data that could not be read goes on to the message at the end.
    if (!uploaded.modifiedRecipes && !uploaded.modifiedRecipesUnreadable) return std::nullopt;
    using StatusProc = WORD (*)(const BYTE*, DWORD);
    // Looked up by name, so it can be null. Data that cannot be judged is then refused with the
    // message, not taken on trust.
    const auto status = reinterpret_cast<StatusProc>(GetProcAddress(codec, "GetURFFileStatus"));
    if (uploaded.modifiedRecipes && status != nullptr) {
        const std::vector<BYTE>& data = *uploaded.modifiedRecipes;
        const WORD verdict = status(data.data(), static_cast<DWORD>(data.size()));
        // Verdict 0 and values from 4 up are accepted without a question, and 3 is left to the
        // user. Verdicts 1 and 2, and a No to the question, fall through to the message, and the
        // original recipes are used.
        if (verdict == 0 || verdict > 3) return data;
        if (verdict == 3 && Ask(MainWindow(), "The modified recipe data is corrupt. Do you want to use it anyway?",
                                MB_YESNO | MB_ICONQUESTION) == IDYES)
            return data;
    }
    Ask(MainWindow(), kRecipesUnusable, MB_OK | MB_ICONWARNING);
    return std::nullopt;
}

// A global block holding `bytes`, as the decoder takes recipe data; 0 for
// none.
HGLOBAL GlobalCopy(const std::optional<std::vector<BYTE>>& bytes) {
    // Missing and empty data both become 0, which the decoder's caller passes on as no recipe
    // data. It also avoids allocating a block of zero bytes.
    if (!bytes || bytes->empty()) return 0;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    const auto target = win32::resolve(block, bytes->size());
    // Covers a failed allocation too: the span is then shorter than the data, and nothing is
    // copied. On success the block belongs to the caller.
    if (target.size() < bytes->size()) {
        if (block != 0) GlobalFree(block);
        return 0;
    }
    std::memcpy(target.data(), bytes->data(), bytes->size());
    return block;
}

// The project image of an uploaded image, decoded with the records the
// panel was read with; null after the message that says why.
HGLOBAL DecodeFromPanel(const transfer::UploadedImage& uploaded) {
    HMODULE codec = LoadLibrary(kPanelImageCodecFile);
    if (codec == nullptr) {
        Ask(MainWindow(), "P32SAVEGET.DLL not found", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, uploaded.image.size());
    const auto bytes = win32::resolve(image, uploaded.image.size());
    // The one test catches both a failed allocation and a short block. The codec library is
    // released on this path as well, since nothing will use it.
    if (bytes.size() < uploaded.image.size()) {
        if (image != 0) GlobalFree(image);
        FreeLibrary(codec);
        return 0;
    }
    std::memcpy(bytes.data(), uploaded.image.data(), uploaded.image.size());
    // Needs the loaded codec to judge the data, and may put a question to the user, so it runs
    // before the decode. A result of 0 leaves the decode without modified recipes.
    const HGLOBAL modified = GlobalCopy(UsableModifiedRecipes(uploaded, codec));
    const HGLOBAL defaults = GlobalCopy(uploaded.recipeDefaults);
    transfer::DecodeResult result;
    const HGLOBAL project = transfer::DecodePanelImage(
        {static_cast<DWORD>(image), 0, 0}, uploaded.identification.data(), uploaded.resource.data(),
        static_cast<VADDR>(modified), static_cast<VADDR>(defaults), result, codec, EditorDecodeSettings());
    // The inputs are freed only after the decode has finished with them, and whether or not it
    // succeeded. The project handle alone passes to the caller, and is 0 if decoding failed.
    GlobalFree(image);
    if (modified != 0) GlobalFree(modified);
    if (defaults != 0) GlobalFree(defaults);
    return project;
}

// The pictures of the uploaded graphics image into the decoded project,
// with the panel palettes the download coded them with: flag bit 0 for a
// card-based panel, bit 4 for a panel of eight-colour pictures. A project
// whose pictures do not decode would lose them unseen: it is freed after
// the message and the upload fails.
bool DecodeGraphicsFromPanel(HGLOBAL project, const transfer::UploadedImage& uploaded) {
    // An upload without a graphics image is a success, and the decoded project goes on as it is.
    if (!uploaded.graphics) return true;
    const DWORD flags = uploaded.identification.isCardBased() ? GFX_FLAG_PIXEL_FORMAT : 0;
    if (shell::DecodeGraphicsIntoProject(project, *uploaded.graphics, flags | shell::EightColourGraphicsFlag()))
        return true;
    // The project is gone once this returns false, so OnUpload must leave without using or freeing
    // the handle again.
    model::ReleaseProjectImage(project);
    Ask(MainWindow(), "Insufficient memory. Quit some applications and try again.", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// A decoded project that names no panel model takes the panel's.
void TakePanelModelOfPanel(HGLOBAL project, const transfer::SystemIdentification& identification) {
    auto* record = static_cast<sPROJECT*>(GlobalLock(project));
    // A project that cannot be locked is left as it is; the upload goes on without the panel's
    // model number.
    if (record == nullptr) return;
    if (BYTE* block = model::GetPanelModelBlock(*record)) {
        WORD model = 0;
        std::memcpy(&model, block + 4, sizeof model);
        // Both 0 and 0xFFFF count as no model. Any other number in the project is kept, even if it
        // differs from that of the panel.
        if (model == 0 || model == 0xFFFF) {
            // Copied byte by byte in the same order as read above, so bytes 0x34 and 0x12 give
            // model 0x1234 on both sides.
            block[4] = identification.byteAt(60);
            block[5] = identification.byteAt(61);
        }
    }
    GlobalUnlock(project);
}

// The Ethernet board check of one protocol: FALSE, after the message, when
// its controller needs Ethernet and the panel setup configures no board.
BOOL EthernetBoardReady(const sPROJECT& project, WORD protocol) {
    // Without a controller manager nothing is known to need Ethernet, so the check passes instead
    // of blocking the transfer.
    if (g_pControllerMgr == nullptr || !g_pControllerMgr->UsesEthernet(protocol)) return TRUE;
    if (ProjectByte(project, projectrecord::kTcpIpOn) != 0) return TRUE;
    Ask(AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : nullptr, transferdialogs::kEthernetBoardMissing,
        MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// Null both without a project manager and without a panel manager, so a caller that gets a pointer
// also knows that g_pProjectMgr is set.
CPanelMgr* PanelMgr() { return g_pProjectMgr != nullptr ? g_pProjectMgr->GetPanelMgr() : nullptr; }

bool ProgramInstalled(const CString& path) {
    std::error_code error;
    // Uses the overload with an error code, so an unreachable path counts as not installed instead
    // of throwing out of a menu update.
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.GetString(), error);
}

const sPROJECT* OpenProject() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    return doc != nullptr ? doc->GetProject() : nullptr;
}

// The project's panel setup has a user memory card.
bool HasUserMemoryCard() {
    // A card code of 0 means no card. Without an open project the answer is no as well, which lets
    // the update handlers call this unguarded.
    const sPROJECT* project = OpenProject();
    return project != nullptr && project->targetSetup.memoryCardCode != 0;
}

// The options' modem strings with their "^c" codes turned into control
// characters.
transferdialogs::ModemOptions EditorModemOptions() {
    transferdialogs::ModemOptions modem;
    if (g_pOptionsMgr == nullptr) return modem;
    const auto expand = [](const CString& text) {
        return std::string(COptionsMgr::ExpandControlCodes(text).GetString());
    };
    modem.commPort = static_cast<int>(g_pOptionsMgr->nCommPort);
    // Here the byte is wanted at the options' own rate, so it is read directly and not through
    // SettingsByteAt.
    modem.settings = *g_pOptionsMgr->GetCommParamByte();
    modem.dialRetries = g_pOptionsMgr->nDialRetries;
    modem.dialTimeoutSeconds = g_pOptionsMgr->nDialTimeout;
    modem.init = expand(g_pOptionsMgr->csInitString);
    modem.dialPrefix = expand(g_pOptionsMgr->csDialPrefix);
    modem.dialSuffix = expand(g_pOptionsMgr->csDialSufix);
    modem.hangUp = expand(g_pOptionsMgr->csHangUp);
    modem.connection = expand(g_pOptionsMgr->csConnection);
    // Runs over the size of the target array, so csNOConnection must hold at least that many
    // strings.
    for (std::size_t i = 0; i < modem.noConnection.size(); ++i)
        modem.noConnection[i] = expand(g_pOptionsMgr->csNOConnection[i]);
    modem.dropDtr = g_pOptionsMgr->bDropDTR != FALSE;
    modem.hangUpOnExit = g_pOptionsMgr->bHangUpOnExit != FALSE;
    return modem;
}

// The passthrough chunk of the open project; null without one.
CPanelRPTData* OpenPassThrough() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    // Asks for the project as well as the chunks, so a document still without a project counts as
    // having no passthrough data. The pointer returned leads into the document and is good only
    // while that is open.
    CDocumentChunks* chunks = doc != nullptr && doc->GetProject() != nullptr ? doc->GetChunks() : nullptr;
    return chunks != nullptr ? &chunks->report : nullptr;
}

// The chunk's texts in the order of the image record: request and response
// of each command.
constexpr BYTE kRemoteHardware = 1;
// The two numbers index the texts array of the record. In all three sets the response lies just
// before its request: start uses 3 and 4, stop 5 and 6, configuration 7 and 8. Swapping them would
// send the expected answer to the panel.
struct PassThroughTexts {
    UINT caption;
    std::size_t request;
    std::size_t response;
};
constexpr PassThroughTexts kConfigTexts{transferdialogs::kGoToConfigMode, 8, 7};
constexpr PassThroughTexts kStartTexts{transferdialogs::kStartPassThrough, 4, 3};
constexpr PassThroughTexts kStopTexts{transferdialogs::kStopPassThrough, 6, 5};

std::string ChunkText(const sPASSTHROUGH& record, std::size_t index) {
    const char* text = record.texts[index];
    // The length is bounded because a text that fills its whole field has no terminating zero.
    return std::string(text, strnlen(text, kPassThroughTextSize));
}

void RunPassThroughCommand(const PassThroughTexts& texts) {
    CPanelRPTData* chunk = OpenPassThrough();
    if (chunk == nullptr) return;
    const sPASSTHROUGH& record = *chunk->GetRecord();
    const std::string command = ChunkText(record, texts.request);
    // A command with no request text does nothing, without a message, as there is nothing to send.
    if (command.empty()) return;
    transferdialogs::PassThroughLine line;
    // Only the port comes from the options; rate, parity and bits belong to the passthrough
    // record, because the device behind the panel sets them. Without options the port is 0.
    line.commPort = g_pOptionsMgr != nullptr ? static_cast<int>(g_pOptionsMgr->nCommPort) : 0;
    line.baudRate = record.baudRate;
    line.parity = record.parity;
    line.dataBits = record.dataBits;
    line.stopBits = record.stopBits;
    transferdialogs::CRPTDlg dialog(texts.caption, command, ChunkText(record, texts.response), line, MainWindow());
    dialog.DoModal();
}

// A project document is open and its controller is not the old S5 driver,
// which the download cannot serve.
bool DownloadEnabled() {
    // The old driver test is skipped without a controller manager. A true result also proves
    // g_pProjectMgr non-null, which OnUpdateCardDownload relies on.
    return g_pProjectMgr != nullptr && OpenProject() != nullptr &&
           !(g_pControllerMgr != nullptr && g_pControllerMgr->IsS5OldDriver());
}

// Erase commands: the question, the busy cursor, the erase, the result.
void RunErase(const char* question, DWORD (*erase)(), const char* success, const char* failure) {
    // No is the default button, so pressing Enter by reflex erases nothing.
    if (Ask(MainWindow(), question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // The erase function takes no arguments and reads the shared link, so the current options have
    // to be stored before it is called.
    transfer::SetLinkOptions(EditorLinkOptions());
    const DWORD result = erase();
    // The erase functions return 0 for success; any other value leads to the failure text.
    Ask(MainWindow(), result == 0 ? success : failure, MB_OK | MB_ICONINFORMATION);
    SetCursor(previous);
}

// Gives the erase the argument-free form RunErase expects. The options are thus read when the
// erase runs, after the question has been answered.
DWORD EraseProtocols() { return transfer::EraseProtocolsInPanel(EditorDownloadOptions().memory); }

}  // namespace

// Commands without an update entry, such as upload and the erases, stay enabled by MFC's default
// and must cope with a missing document themselves. The switch to operation has none because it
// also works over a serial link, unlike the switch to configuration.
BEGIN_MESSAGE_MAP(CTransferMgr, CPavMgr)
    ON_COMMAND(kDownload, OnDownload)
    ON_COMMAND(kPanelResources, OnGetPanelResources)
    ON_UPDATE_COMMAND_UI(kPanelResources, OnUpdateGetPanelResources)
    ON_UPDATE_COMMAND_UI(kDownload, OnUpdateDownload)
    ON_COMMAND(kUpload, OnUpload)
    ON_COMMAND(kSwitchToConfiguration, OnSwitchToConfiguration)
    ON_UPDATE_COMMAND_UI(kSwitchToConfiguration, OnUpdateNetworkLink)
    ON_COMMAND(kSwitchToOperation, OnSwitchToOperation)
    ON_COMMAND(kStartPanel, OnStartPanel)
    ON_COMMAND(kPickPanel, OnPickPanel)
    ON_UPDATE_COMMAND_UI(kPickPanel, OnUpdatePickPanel)
    ON_COMMAND(kEraseProtocols, OnEraseProtocols)
    ON_COMMAND(kEraseNiceFonts, OnEraseNiceFonts)
    ON_COMMAND(kFirmwareRescue, OnFirmwareRescue)
    ON_UPDATE_COMMAND_UI(kFirmwareRescue, OnUpdateFirmwareRescue)
    ON_UPDATE_COMMAND_UI(kDownloadToCard, OnUpdateCardDownload)
    ON_UPDATE_COMMAND_UI(kFormatCard, OnUpdateCardFormat)
    ON_UPDATE_COMMAND_UI(kDownloadToUsb, OnUpdateUsbDownload)
    ON_COMMAND(kDownloadToUsb, OnDownloadToUsb)
    ON_COMMAND(kUploadFromUsb, OnUploadFromUsb)
    ON_COMMAND(kDownloadToCard, OnDownloadToCard)
    ON_COMMAND(kFormatCard, OnFormatCard)
    ON_COMMAND(kPassThroughConfig, OnPassThroughConfig)
    ON_UPDATE_COMMAND_UI(kPassThroughConfig, OnUpdatePassThrough)
    ON_COMMAND(kPassThroughStart, OnPassThroughStart)
    ON_UPDATE_COMMAND_UI(kPassThroughStart, OnUpdatePassThrough)
    ON_COMMAND(kPassThroughStop, OnPassThroughStop)
    ON_UPDATE_COMMAND_UI(kPassThroughStop, OnUpdatePassThrough)
    ON_COMMAND(kDialModem, OnDialModem)
    ON_UPDATE_COMMAND_UI(kDialModem, OnUpdateModem)
    ON_COMMAND(kHangUpModem, OnHangUpModem)
    ON_UPDATE_COMMAND_UI(kHangUpModem, OnUpdateModem)
END_MESSAGE_MAP()

transfer::LinkOptions EditorTransferLinkOptions() { return EditorLinkOptions(); }
// Makes the options available outside this unit, since the function it calls has internal linkage.
transfer::DownloadOptions EditorTransferDownloadOptions() { return EditorDownloadOptions(); }

CTransferMgr::~CTransferMgr() {
    // The hang-up reads the stored modem options, so they are refreshed first. If the options
    // manager has already gone, those stored last are used.
    if (g_pOptionsMgr != nullptr) transferdialogs::SetModemOptions(EditorModemOptions());
    transferdialogs::HangUpModemOnExit();
}

// Declared here because OnDownload uses it before its definition further down.
transferdialogs::FirmwareCheckSetup EditorFirmwareSetup(const sPROJECT* project);

BOOL CTransferMgr::ProbeLink(int mode) {
    transferdialogs::LinkProbe probe;
    probe.link = EditorLinkOptions();
    // The probe can ask for the settings byte at rates other than the chosen one; the callback
    // restores the options' rate after each call.
    probe.settingsByte = &SettingsByteAt;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const transferdialogs::ShownProbeResult result = transferdialogs::ProbePanelLinkShowingProgress(probe, mode, MainWindow());
    // Shown whatever the result, so a probe that passed can still report something. The return
    // value alone decides whether the command goes on.
    for (const std::string& message : result.messages) Ask(MainWindow(), message.c_str(), MB_OK | MB_ICONEXCLAMATION);
    SetCursor(previous);
    return result.passed ? TRUE : FALSE;
}

// The checks run before the commit, so a refused question, a dead link, a missing Ethernet board
// or an invalid page leaves the document without any export state to undo.
void CTransferMgr::OnDownload() {
    if (g_pOptionsMgr != nullptr && g_pOptionsMgr->bDisableUpload &&
        Ask(MainWindow(), transferdialogs::kUploadDisabledQuestion, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr || doc->GetProject() == nullptr || doc->GetChunks() == nullptr) return;
    if (!ProbeLink(transferdialogs::kModeDownload)) return;
    const sPROJECT& project = *doc->GetProject();
    if (!EthernetBoardReady(project, ProjectWord(project, projectrecord::kProtocolNumber))) return;
    const CSecProtocolData& second = doc->GetChunks()->secondProtocol;
    // The second protocol counts only when the panel can run two and the project uses it; leftover
    // settings of an unused one do not block the download.
    if (model::PanelHasDoubleProtocol() && second.IsInUse() && !EthernetBoardReady(project, second.controllerType))
        return;
    if (!doc->AreAllPagesValid()) return;

    // From the commit on, the document and the texts build the image as for
    // a download; the flag is cleared on every path from here.
    m_bDownloadRunning = TRUE;
    doc->SetImageExport(TRUE);
    // Must come before the commit, which builds the image from the document as it then stands.
    // Other panels skip the preparation.
    if (model::CurrentPanelDescription().DisplayFlags() & kTouchPicturesPanel)
        PrepareTouchCellImages(*doc->GetProject(), *doc->GetChunks());
    // A failed commit skips the whole transfer but not the cleanup below, so do not return from
    // inside this block.
    if (doc->CommitToImage(doc->GetCommitTarget())) {
        const BOOL legacy = g_pControllerMgr != nullptr ? g_pControllerMgr->IsS5OldDriver() : FALSE;
        transfer::SetLinkOptions(EditorLinkOptions());
        transfer::SetDownloadOptions(EditorDownloadOptions());
        // Created after the commit, because its constructor copies project fields and panel
        // settings just once. The shared pointer lets the transfer layer hold it while the worker
        // runs.
        auto source = std::make_shared<DocumentDownloadSource>(*doc, legacy);
        // Uses the same condition as the board check above, so a second protocol that was not
        // checked is not announced as active.
        source->setSecondProtocol(model::PanelHasDoubleProtocol() && second.IsInUse(), second.controllerType);
        transfer::SetDownloadSource(source);
        transferdialogs::SetFirmwareCheckSetup(EditorFirmwareSetup(doc->GetProject()));
        transferdialogs::SetTransferWorker(transferdialogs::kModeDownload, &transfer::DownloadThreadProc);
        transferdialogs::CTransDlg dialog(transferdialogs::kModeDownload, MainWindow());
        dialog.DoModal();
        // Removes the transfer layer's hold on the source, which refers to this document and
        // should not be reachable once the command ends.
        transfer::SetDownloadSource(nullptr);
    }
    // Runs even if no images were prepared or the commit failed. The project is fetched again
    // instead of using the reference taken before the commit.
    FreeTouchCellImages(*doc->GetProject());
    doc->RemoveCommitTouchCells();
    doc->SetImageExport(FALSE);
    m_bDownloadRunning = FALSE;
}

// What the firmware check and the download's firmware step read: the
// program folder's firmware folder, the list file in the user's data folder,
// the kinds the card must hold and the panel model's firmware lists.
transferdialogs::FirmwareCheckSetup EditorFirmwareSetup(const sPROJECT* project) {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    const std::string iniFile = ini.GetString();
    transferdialogs::FirmwareCheckSetup setup;
    // Without a project the flags keep their default, while the folder and list settings are still
    // filled in.
    if (project != nullptr) setup.projectPanelFlags = ProjectByte(*project, projectrecord::kDisplayOptions);
    // The program folder is the one the main INI file lies in.
    setup.firmwareFolder =
        transferdialogs::RescueFirmwareFolder(std::filesystem::path(iniFile).parent_path().string(), iniFile);
    setup.listFile = transferdialogs::FirmwareListFilePath(iniFile);
    setup.requiredKinds = static_cast<WORD>(GetPrivateProfileInt("Pavimo", "FWMustBeOnSSFDC", 0, model::MainIniFileName().c_str()));
    setup.caption = PavGetCaption();
    CPanelMgr* panels = PanelMgr();
    const std::string modelFile = panels != nullptr ? panels->GetModelFilePath() : std::string();
    // Captures the path by value, since the setup is stored and the function is called after this
    // one has returned. An empty path gives an empty list without opening a file.
    setup.bootList = [modelFile](int type) {
        return modelFile.empty() ? std::vector<WORD>{} : model::CPanelFile(modelFile).BootList(type);
    };
    return setup;
}

void CTransferMgr::CheckFirmwareVersions(CPavimoDoc& document) {
    const sPROJECT* project = document.GetProject();
    if (project == nullptr) return;
    // The same three settings as for a download, but no download source: this worker does not need
    // the project's image. The dialog reads them, so they come before it.
    transferdialogs::SetFirmwareCheckSetup(EditorFirmwareSetup(project));
    transfer::SetLinkOptions(EditorLinkOptions());
    transfer::SetDownloadOptions(EditorDownloadOptions());
    transferdialogs::SetTransferWorker(transferdialogs::kModeFirmwareCheck, &transferdialogs::FirmwareCheckThreadProc);
    transferdialogs::CTransDlg dialog(transferdialogs::kModeFirmwareCheck, MainWindow());
    dialog.DoModal();
}

// Without an open document the upload goes into a new empty one.
CPavimoDoc* NewEmptyDocument() {
    CPavimoApp* app = PavGetApp();
    if (app == nullptr || app->m_pProjectTemplate == nullptr) return nullptr;
    // A null file name makes the MFC template create a new untitled document. The cast gives null
    // both when that fails and when the document is of another class.
    return dynamic_cast<CPavimoDoc*>(app->m_pProjectTemplate->OpenDocumentFile(nullptr, TRUE));
}

void CTransferMgr::OnUpload() {
    // Probed before a document is created, so a dead link does not leave an empty one behind.
    if (!ProbeLink(transferdialogs::kModeUpload)) return;
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr) doc = NewEmptyDocument();
    if (doc == nullptr) return;
    // Copied before the save and the transfer, and handed over with the new image at the end. For
    // a new document it is empty.
    const CString target = doc->GetPathName();
    // The upload will replace the content of this document, so unsaved changes are offered for
    // saving first.
    if (doc->IsModified()) {
        if (CPavimoApp* app = PavGetApp()) app->SaveAllModified();
    }
    const BOOL legacy = g_pControllerMgr != nullptr ? g_pControllerMgr->IsS5OldDriver() : FALSE;
    transfer::SetLinkOptions(EditorLinkOptions());
    transfer::SetUploadMemoryOptions(EditorDownloadOptions().memory);
    // The option is a number; any value but 0 asks for the panel's modified recipes.
    transfer::SetUploadModifiedRecipes(g_pOptionsMgr != nullptr && g_pOptionsMgr->nRecipeUpload != 0);
    transfer::SetUploadSource(std::make_shared<EditorUploadSource>(legacy != FALSE));
    transferdialogs::SetTransferWorker(transferdialogs::kModeUpload, &transfer::UploadThreadProc);
    {
        transferdialogs::CTransDlg dialog(transferdialogs::kModeUpload, MainWindow());
        // The extra braces end the dialog object here, before the decode shows boxes of its own
        // owned by the main window.
        dialog.DoModal();
    }
    transfer::SetUploadSource(nullptr);
    const std::optional<transfer::UploadedImage> uploaded = transfer::TakeUploadedImage();
    // No image means that the upload did not complete. The document has not been touched up to
    // this point and stays as it was.
    if (!uploaded) return;
    const HGLOBAL project = DecodeFromPanel(*uploaded);
    if (project == 0) return;
    // Done on the decoded image before the document sees it, so the document starts out with the
    // right panel model.
    TakePanelModelOfPanel(project, uploaded->identification);
    if (!DecodeGraphicsFromPanel(project, *uploaded)) return;
    // Set only around the takeover, so that code running inside it can tell an uploaded project
    // from one opened from a file.
    m_bUploadedProject = TRUE;
    // The handle is not freed afterwards, because the document takes over the image.
    doc->TakeOverProjectImage(project, target.GetString());
    m_bUploadedProject = FALSE;
}

void CTransferMgr::OnSwitchToConfiguration() {
    const transfer::LinkOptions link = EditorLinkOptions();
    // A serial link has no such switch, so the command ends quietly even if it is invoked while
    // its menu entry should be disabled.
    if (link.route == transfer::kRouteSerial) return;
    transfer::SetLinkOptions(link);
    transferdialogs::CEthCommStatusDlg dialog(MainWindow());
    // 0 asks for configuration mode; OnSwitchToOperation passes 1 for operation.
    dialog.targetMode = 0;
    dialog.DoModal();
}

void CTransferMgr::OnSwitchToOperation() {
    const transfer::LinkOptions link = EditorLinkOptions();
    if (link.route == transfer::kRouteSerial) {
        // Over a serial link the start dialog does the switching. It stores the link options
        // itself, so nothing has to be set first.
        OnStartPanel();
        return;
    }
    transfer::SetLinkOptions(link);
    transferdialogs::CEthCommStatusDlg dialog(MainWindow());
    dialog.targetMode = 1;
    dialog.DoModal();
}

void CTransferMgr::OnStartPanel() {
    transfer::SetLinkOptions(EditorLinkOptions());
    transfer::SetDownloadOptions(EditorDownloadOptions());
    transferdialogs::CStartDlg dialog(MainWindow());
    dialog.DoModal();
}

void CTransferMgr::OnPickPanel() {
    if (g_pOptionsMgr == nullptr) return;
    const auto picked = transferdialogs::PickEthernetPanel(g_pOptionsMgr->GetIPAddressText().GetString());
    // Nothing picked leaves both address and port as they were.
    if (!picked) return;
    // The options keep the first octet in the lowest byte.
    const auto& bytes = *picked;
    // Each octet is widened before its shift, as a last octet of 128 or more would overflow a
    // signed int. Octets 1, 2, 3, 4 give 0x04030201.
    g_pOptionsMgr->dwIPAddress = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
    // A picked panel gets the default port, which overwrites a port the user had entered for the
    // previous address.
    g_pOptionsMgr->nPortNumber = kDefaultPanelPort;
}

void CTransferMgr::OnEraseProtocols() {
    RunErase(transferdialogs::kEraseProtocolsQuestion, &EraseProtocols, transferdialogs::kProtocolsErased,
             transferdialogs::kProtocolsNotErased);
}

void CTransferMgr::OnEraseNiceFonts() {
    RunErase(transferdialogs::kEraseFontsQuestion, &transfer::EraseSmoothFontsInPanel, transferdialogs::kFontsErased,
             transferdialogs::kFontsNotErased);
}

void CTransferMgr::OnFirmwareRescue() {
    // One loader a user: a running one is said so and no second is started.
    if (loader::LoaderIsRunning()) {
        loader::RequestLoaderRaise();
        Ask(MainWindow(), "Rescue mode already started", MB_OK | MB_ICONWARNING);
        return;
    }
    const CString loader = g_pProjectMgr != nullptr ? g_pProjectMgr->GetFirmwareRescuePath() : CString();
    // A loader that is not installed ends the command without a message. The options are required
    // because the port and baud rate go on its command line.
    if (!ProgramInstalled(loader) || g_pOptionsMgr == nullptr) return;
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    // The program folder is the one the main INI file lies in.
    const std::string folder = transferdialogs::RescueFirmwareFolder(
        std::filesystem::path(ini.GetString()).parent_path().string(), ini.GetString());
    shell::startSideProgram(loader.GetString(),
                            transferdialogs::RescueLoaderArguments(folder, static_cast<int>(g_pOptionsMgr->nCommPort),
                                                              g_pOptionsMgr->nBaudRate));
}

void CTransferMgr::OnPassThroughConfig() { RunPassThroughCommand(kConfigTexts); }
void CTransferMgr::OnPassThroughStart() { RunPassThroughCommand(kStartTexts); }
void CTransferMgr::OnPassThroughStop() { RunPassThroughCommand(kStopTexts); }

void CTransferMgr::OnUpdatePassThrough(CCmdUI* ui) {
    const CPanelRPTData* chunk = OpenPassThrough();
    // The dialog needs a passthrough set to remote hardware; an open project in another mode
    // leaves all three commands disabled.
    ui->Enable(chunk != nullptr && chunk->GetMode() == kRemoteHardware);
}

void CTransferMgr::OnDialModem() {
    transferdialogs::SetModemOptions(EditorModemOptions());
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    transferdialogs::CModemDialDlg dialog(MainWindow(), ini.GetString(), m_strLastDialled.GetString());
    dialog.DoModal();
    // Taken whatever the dialog returned, so the number is offered again after a cancelled or
    // failed attempt.
    m_strLastDialled = dialog.lastDialled().c_str();
}

void CTransferMgr::OnHangUpModem() {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // The hang-up takes no arguments and uses the stored options, so changes made since dialling
    // have to be stored first.
    transferdialogs::SetModemOptions(EditorModemOptions());
    transferdialogs::HangUpModemWithOptions();
    SetCursor(previous);
}

void CTransferMgr::OnUpdateModem(CCmdUI* ui) { ui->Enable(g_pOptionsMgr != nullptr && g_pOptionsMgr->bUseModem); }

void CTransferMgr::OnUpdateDownload(CCmdUI* ui) { ui->Enable(DownloadEnabled()); }

void CTransferMgr::OnUpdateNetworkLink(CCmdUI* ui) {
    // Enabled for every route but the serial one, whereas Pick Panel below needs Ethernet exactly.
    ui->Enable(g_pOptionsMgr != nullptr && g_pOptionsMgr->nTransferPort != kTransferSerial);
}

void CTransferMgr::OnUpdatePickPanel(CCmdUI* ui) {
    ui->Enable(g_pOptionsMgr != nullptr && g_pOptionsMgr->nTransferPort == kTransferEthernet);
}

void CTransferMgr::OnUpdateCardDownload(CCmdUI* ui) {
    // The order matters: DownloadEnabled comes first and proves that g_pProjectMgr is not null
    // before the last term uses it.
    ui->Enable(DownloadEnabled() && HasUserMemoryCard() && ProgramInstalled(g_pProjectMgr->GetMirSSFDCPath()));
}

void CTransferMgr::OnUpdateCardFormat(CCmdUI* ui) {
    // Tests the project manager itself, since DownloadEnabled is not asked: formatting a card does
    // not depend on the controller driver.
    ui->Enable(g_pProjectMgr != nullptr && HasUserMemoryCard() && ProgramInstalled(g_pProjectMgr->GetMirSSFDCPath()));
}

void CTransferMgr::OnUpdateUsbDownload(CCmdUI* ui) {
    CPanelMgr* panels = PanelMgr();
    const CPanelDisplayData* model = model::CurrentPanelModel();
    bool usb = false;
    if (panels != nullptr && model != nullptr && OpenProject() != nullptr) {
        const std::string path = panels->GetModelFilePath();
        LONG support = 0;
        // Two conditions: the model file must have the entry for this firmware version, and its
        // value must not be 0.
        usb = !path.empty() && model::CPanelFile(path).GetSupport("USBTransfer", model->GetFirmwareVersion(), support, true) &&
              support != 0;
        const WORD type = panels->GetFirmwareType();
        // Narrows the result further by firmware type: 70 and above qualify, and 56 as a single
        // exception, while 69 does not.
        usb = usb && (type >= 70 || type == 56);
    }
    ui->Enable(usb);
}

void CTransferMgr::OnUpdateFirmwareRescue(CCmdUI* ui) {
    const sPROJECT* project = OpenProject();
    // The installation test comes before the project's flag, and the project pointer is tested
    // before its byte is read.
    ui->Enable(g_pProjectMgr != nullptr && ProgramInstalled(g_pProjectMgr->GetFirmwareRescuePath()) &&
               project != nullptr && (ProjectByte(*project, projectrecord::kDisplayOptions) & kFirmwareDownloadable) != 0);
}

void CTransferMgr::OnDownloadToUsb() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr || doc->GetProject() == nullptr || g_pProjectMgr == nullptr) return;
    CDocumentUsb document(*doc);
    imagesdialogs::DownloadToUsb(document, g_pProjectMgr->GetFirmwarePath().GetString(), MainWindow(), PavGetCaption());
}

void CTransferMgr::OnUploadFromUsb() {
    CPavimoApp* app = PavGetApp();
    if (app == nullptr) return;
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc != nullptr && doc->IsModified()) app->SaveAllModified();
    if (doc == nullptr) {
        // Unlike OnUpload, this goes through the File New command, so the document is looked up
        // again; it is still null if none was created.
        app->OnFileNew();
        doc = PavGetCurrentDoc();
        if (doc == nullptr) return;
    }
    CDocumentUsb document(*doc);
    imagesdialogs::UploadFromUsb(document, MainWindow());
}

void CTransferMgr::OnDownloadToCard() {
    if (g_pOptionsMgr != nullptr && g_pOptionsMgr->bDisableUpload &&
        Ask(MainWindow(), transferdialogs::kUploadDisabledQuestion, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    CPavimoDoc* doc = PavGetCurrentDoc();
    CPanelMgr* panels = PanelMgr();
    if (doc == nullptr || doc->GetProject() == nullptr || panels == nullptr) return;
    const sPROJECT& project = *doc->GetProject();
    if (!EthernetBoardReady(project, ProjectWord(project, projectrecord::kProtocolNumber))) return;
    // The command's own work folder holds the burn file and the copies.
    std::error_code error;
    std::string work = (std::filesystem::temp_directory_path(error) / "pavimo-card-XXXXXX").string();
    // mkdtemp replaces the six X in place, so from here on work holds the real folder name. On
    // failure no folder exists, and there is nothing to remove.
    if (error || mkdtemp(work.data()) == nullptr) return;
    images::CardDownloadSettings settings;
    settings.workFolder = work;
    settings.projectFolder = doc->GetProjectFolder().GetString();
    images::CardCommandInputs& command = settings.command;
    // g_pProjectMgr needs no test of its own here: panels came from it and was found non-null
    // above.
    command.program = g_pProjectMgr->GetMirSSFDCPath().GetString();
    command.firmwareFolder = g_pProjectMgr->GetFirmwarePath().GetString();
    command.image = (std::filesystem::path(work) / "burn").string();
    // Only the file name is passed, without its folder.
    command.modelFile = std::filesystem::path(panels->GetModelFilePath()).filename().string();
    command.firstFirmwareType = panels->GetFirmwareType();
    command.firmwareOnCard = static_cast<WORD>(GetPrivateProfileInt("Pavimo", "FWMustBeOnSSFDC", 0, model::MainIniFileName().c_str()));
    command.burnFirmware = g_pOptionsMgr != nullptr && g_pOptionsMgr->bBurnFW;
    CDocumentCardHost host(*doc);
    images::RunCardDownload(host, settings);
    // Follows the run, which still uses the files in this folder. With the error code a file that
    // cannot be deleted does not raise an exception.
    std::filesystem::remove_all(work, error);
}

void CTransferMgr::OnFormatCard() {
    if (Ask(MainWindow(), "Do you want to Format the user memory?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) != IDYES)
        return;
    CPanelMgr* panels = PanelMgr();
    const CPanelDisplayData* model = model::CurrentPanelModel();
    // Both the panel manager and the current model are needed for the type and version. Otherwise
    // both go out as 0, and the format is still attempted.
    const bool open = PavGetCurrentDoc() != nullptr && panels != nullptr && model != nullptr;
    const int firstType = open ? panels->GetFirmwareType() : 0;
    const int version = open ? model->GetFirmwareVersion() : 0;
    PROCESS_INFORMATION process{};
    const std::string line =
        images::FormatCardCommandLine(g_pProjectMgr != nullptr ? g_pProjectMgr->GetMirSSFDCPath().GetString() : "",
                                      firstType, version);
    // An empty or wrong program path is not tested beforehand; it shows up here as a failed start,
    // with the message.
    if (!StartCardProgram(line, process)) {
        Ask(MainWindow(), "MirSSFDC application not installed properly!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CloseHandle(process.hProcess);
}
