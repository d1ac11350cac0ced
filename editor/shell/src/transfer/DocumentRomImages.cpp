/*
 * Connects an open document to the ROM image builder and to the card program. One host answers the
 * builder's questions about panel, options, fonts and driver and runs the encoders; the other does
 * the same for the card program, and both draw on the shared helpers for panel facts and smooth
 * fonts. The encoders read the project through the global handle, so the commit has to come before
 * them. The functions that write an image switch the document to export, commit, build, and then
 * take the commit's touch cells and the export state back, also when a step failed.
 */
#include "shell/transfer/DocumentRomImages.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "FileFind.h"
#include "P32XSG.h"
#include "ProjectRecordOffsets.h"
#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"
#include "controllers/KeptProtocolModule.h"
#include "imagesdialogs/RomOptionsDialogs.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/PanelFile.h"
#include "modelservices/PanelDescription.h"
#include "pageview/views/MirakWindow.h"
#include "kernel/objects/PanelWindow.h"
#include "sGFXPARAMS.h"
#include "shell/project/GraphicsCoderCall.h"
#include "sSPROTINFO.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/DocumentFileHost.h"
#include "shell/app/Managers.h"
#include "shell/document/MemoryUseCommand.h"
#include "shell/options/OptionsMgr.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectFontFiles.h"
#include "shell/project/ProjectSideFiles.h"
#include "shell/transfer/RomFileDecoder.h"
#include "projecttext/NiceFont.h"
#include "transfer/CodecCalls.h"
#include "transfer/MemoryUse.h"
#include "win32/file.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/time.h"

namespace {

// Display flags of the panel record.
constexpr WORD kColourGraphicsFlag = 0x0200;
constexpr WORD kEnhancedAlarmsFlag = 0x2000;
// Graphics coder flags of the card and USB images.
constexpr DWORD kGraphicsExternalMemory = 0x01;
constexpr DWORD kGraphicsAlways = 0x02;
constexpr DWORD kGraphicsUsbTarget = 0x20;

// Null while there is no main window; a message box then simply has no owner.
HWND mainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

// The project as plain bytes, for reading single fields by their record offsets. Null when the
// document has no project, so callers test it first.
const BYTE* rootOf(CPavimoDoc& document) { return reinterpret_cast<const BYTE*>(document.GetProject()); }

// One graphics coder call on the project: the file it made, as bytes.
std::string graphicsFile(const shell::GraphicsCoderInput& input, shell::GraphicsCoderProc call) {
    const std::vector<BYTE> file = shell::RunGraphicsCoder(input, call);
    return std::string(file.begin(), file.end());
}

// The coder gets a pointer to the time only and reads on into what follows, which is why the size
// is asserted: padding between the members would shift the date. No stamp gives null.
const BYTE* stampBytes(const images::ImageStamp* stamp) {
    static_assert(sizeof(images::ImageStamp) == 7, "the stamp's seven bytes follow each other");
    return stamp != nullptr ? stamp->time : nullptr;
}

// The panel's smooth-font source: the file of the first font of the
// display's font list (the font's value in the display's font section, else
// its name with ".FON"); empty when the display lists no font.
std::string PanelFontFile(CPavimoDoc& document) {
    const CMirakWindow* window = document.GetMirakWindow();
    if (window == nullptr) return {};
    const std::string first = window->GetFontList()[0].GetString();
    if (first.empty()) return {};
    const sDISPLAYREC& display = PanelWindow().display;
    // The section name may fill its whole field without a closing zero, so its length is bounded
    // by the field. A display section "ABC" is looked up as "ABC Fonts".
    const std::string section = std::string(display.sectionName, strnlen(display.sectionName, sizeof display.sectionName)) + " Fonts";
    char file[MAX_PATH] = "";
    GetPrivateProfileString(section.c_str(), first.c_str(), (first + ".FON").c_str(), file, sizeof file,
                            CMirakWindow::DisplaysIniFile().c_str());
    return file;
}

// Found as the panel font itself is loaded: the user's fonts folder first.
bool PanelFontFileExists(CPavimoDoc& document) {
    const std::string file = PanelFontFile(document);
    char found[MAX_PATH] = "";
    // Only a bare file name goes on to the search; a name with a slash or backslash is refused.
    // The size test is strict so that the closing zero still fits into the buffer.
    if (file.empty() || file.size() >= sizeof found || file.find_first_of("/\\") != std::string::npos) return false;
    std::memcpy(found, file.c_str(), file.size() + 1);
    // The buffer carries the name in and is writable for the search, so it has to be the full-size
    // array and not the string itself.
    return FindPanelFontFile(found, sizeof found) != FALSE;
}

// The smooth fonts of the panel by size kind (2, 3, 4), built from the
// project's characters when the option compresses them; none when the
// panel has no smooth fonts or the builder made none.
std::vector<std::pair<int, std::string>> BuiltSmoothFonts() {
    std::vector<std::pair<int, std::string>> images;
    if (!text::IsNiceFontSupported() || g_pProjectMgr == nullptr || g_pProjectMgr->GetPanelMgr() == nullptr) return images;
    text::CNiceFont& fonts = g_pProjectMgr->GetPanelMgr()->GetNiceFont();
    // Without an options manager the fonts are built as if compression were on, from the used
    // characters only.
    const BOOL usedOnly = g_pOptionsMgr == nullptr || g_pOptionsMgr->bCompressNiceFont;
    for (const text::NiceFontImage& image : text::TakeNiceFontImages(fonts, fonts.Build(usedOnly)))
        images.emplace_back(image.sizeKind, std::string(image.bytes.begin(), image.bytes.end()));
    return images;
}

}  // namespace

// Gathers the panel facts from three sources: the panel manager, the project record and the panel
// description. Whatever source is missing leaves its fields at their defaults. The memory codes
// are those of the record at the time of the call, so the image writers call this after the
// commit.
images::RomPanel RomPanelOfDocument(CPavimoDoc& document) {
    images::RomPanel panel;
    const model::PanelDescription& description = model::CurrentPanelDescription();
    if (g_pProjectMgr != nullptr && g_pProjectMgr->GetPanelMgr() != nullptr)
        panel.firstFirmwareType = g_pProjectMgr->GetPanelMgr()->GetFirmwareType();
    if (const BYTE* root = rootOf(document)) {
        panel.memoryCode = root[projectrecord::kMemoryCode];
        panel.externalMemoryCode = root[projectrecord::kExtendedMemoryCode];
    }
    const WORD flags = description.DisplayFlags();
    panel.colourGraphics = (flags & kColourGraphicsFlag) != 0;
    panel.graphicPanel = description.IsPixelAddressed();
    panel.trueTypeText = description.HasTrueTypeText();
    panel.enhancedAlarms = (flags & kEnhancedAlarmsFlag) != 0;
    panel.smoothFonts = text::IsNiceFontSupported() != FALSE;
    if (g_pOptionsMgr != nullptr) {
        panel.doNotDownloadProtocol = g_pOptionsMgr->bDonotDownloadProtocol != FALSE;
        panel.reuseFontFiles = g_pOptionsMgr->bReuseFontFiles != FALSE;
    }
    return panel;
}

CDocumentRomHost::CDocumentRomHost(CPavimoDoc& document) : m_document(document) {}

CDocumentRomHost::~CDocumentRomHost() = default;

LONG CDocumentRomHost::EncodeImage(HGLOBAL project, DWORD firmwareVersion, const BYTE* time, const BYTE* date,
                                   HGLOBAL& image, HGLOBAL& recipeDefaults, DWORD& recipeSize) {
    // A zero handle stands for the editor's current project.
    const HGLOBAL source = project != 0 ? project : g_hProject;
    // MemoryExceeded reads this flag after the encoding. Without the reset an excess found by an
    // earlier run would be reported for this image too.
    transfer::CurrentMemoryCheck().excess = false;
    // A first-protocol plug-in that encodes the project itself does so.
    using OwnSaveProc = DWORD (*)(HGLOBAL project, HGLOBAL* image);
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    // A kept module that exports SaveProject replaces the codec completely: the stamp, the version
    // and the settings are not used, and recipeDefaults and recipeSize keep the values the caller
    // gave them.
    if (auto own = kept != nullptr ? reinterpret_cast<OwnSaveProc>(GetProcAddress(kept, "SaveProject")) : nullptr)
        return static_cast<LONG>(own(source, &image));
    transfer::EncodeSettings settings = EditorEncodeSettings(m_document);
    // Has to live until the codec returns, since the settings refer to its time and date blocks.
    const shell::StampBlocks stamp(time, date);
    settings.time = stamp.time();
    settings.date = stamp.date();
    sMEMORYUSE use{};
    // The version is packed from the top byte down and the lowest byte is dropped: 0x01024100
    // becomes 1, 2 and the letter A.
    const transfer::FirmwareVersion version{static_cast<BYTE>(firmwareVersion >> 24),
                                            static_cast<BYTE>(firmwareVersion >> 16),
                                            static_cast<char>(firmwareVersion >> 8)};
    const LONG size = transfer::EncodePanelImage({source, 0, 0}, &image, &recipeDefaults, nullptr, false, version, &use,
                                                 settings);
    // The size counts only when the settings support large recipes; otherwise the caller sees 0
    // whatever the codec measured.
    recipeSize = settings.largeRecipeSupport ? use.largeRecipeSize : 0;
    return size;
}

bool CDocumentRomHost::MemoryExceeded(DWORD) { return transfer::CurrentMemoryCheck().excess.load(); }

bool CDocumentRomHost::HasExternalMemory() {
    const BYTE* root = rootOf(m_document);
    // Any code other than 0 counts as external memory.
    return root != nullptr && root[projectrecord::kExtendedMemoryCode] != 0;
}

// The panel-side driver of the kept first-protocol module, read once.
images::Bytes CDocumentRomHost::Driver() {
    if (!m_bDriverRead) {
        // Set before the attempt, so a missing module or a failed read is not tried again; later
        // calls then get the same empty bytes.
        m_bDriverRead = true;
        if (HMODULE kept = controllers::KeptFirstProtocolModule().Get()) {
            MECPlcDriver driver(kept);
            sSPROTINFO info{};
            char* data = nullptr;
            const LONG size = driver.GetQuenBinaryResource(&data, &info);
            if (data != nullptr && size > 0)
                if (const VADDR address = win32::addressOf(data); address != 0) {
                    // The bytes are copied into the member here because the driver's resource is
                    // released right after.
                    const auto bytes = win32::resolve(address, static_cast<std::size_t>(size));
                    m_driver.assign(bytes.begin(), bytes.end());
                }
            // Runs also when no data came back, so that each request is paired with a release.
            driver.FreeQuenBinaryResource();
        }
    }
    return m_driver;
}

// Nothing to release: the copied bytes stay in the host, and a later Driver() call returns them
// without asking the module again.
void CDocumentRomHost::ReleaseDriver() {}

void CDocumentRomHost::NoRoomForDriver() { ShowMessage("Not enough memory"); }

std::string CDocumentRomHost::RecipeDefaultsPath() {
    // The file name is joined on directly, so the project folder has to end with a separator.
    return std::string(m_document.GetProjectFolder().GetString()) + images::kRecipeDefaultsFile;
}

bool CDocumentRomHost::AskRomOptions(sROMOPTIONS& options) {
    imagesdialogs::RomOptionsFiles files;
    // Without an application object the dialog gets two empty file names.
    if (CPavimoApp* app = PavGetApp()) {
        CString displays, main;
        app->GetDisplaysIniFileName(displays);
        app->GetIniFileName(main);
        files = {displays.GetString(), main.GetString()};
    }
    imagesdialogs::CRomOptionsDialog dialog(files, AfxGetMainWnd());
    // The dialog works through this pointer, so the caller's options have to outlive it. Only OK
    // returns true.
    dialog.SetOptions(&options);
    return dialog.DoModal() == IDOK;
}

// The document's commit has run the before-transfer steps of the image.
void CDocumentRomHost::BeforeTransfer() {}
void CDocumentRomHost::AfterTransfer() {}

std::string CDocumentRomHost::EncodeGraphics(const images::ImageStamp* stamp) {
    DWORD flags = kGraphicsAlways | (HasExternalMemory() ? kGraphicsExternalMemory : 0) | shell::EightColourGraphicsFlag();
    // The ini entry is read at each call and defaults to 0; any other value adds the CRC flag.
    if (GetPrivateProfileInt("Pavimo", "ReadSSFDCBitmapRetryCount", 0, model::MainIniFileName().c_str()) != 0)
        flags |= GFX_FLAG_CRC;
    return graphicsFile({g_hProject, flags, true, stampBytes(stamp)}, &transfer::XsgSaveProject);
}

// The TrueType bitmap and alarm icon files take no palettes.
std::string CDocumentRomHost::EncodeTrueTypeBitmaps(bool usb, const images::ImageStamp* stamp) {
    // The USB and card versions of this file differ only in the target flag, as do those of the
    // alarm icons.
    const DWORD flags = GFX_FLAG_PIXEL_FORMAT | (usb ? kGraphicsUsbTarget : 0);
    return graphicsFile({g_hProject, flags, false, stampBytes(stamp)}, &transfer::XsgSaveTTFBitmapFile);
}

std::string CDocumentRomHost::EncodeAlarmIcons(bool usb, const images::ImageStamp* stamp) {
    const DWORD flags = GFX_FLAG_PIXEL_FORMAT | (usb ? kGraphicsUsbTarget : 0);
    return graphicsFile({g_hProject, flags, false, stampBytes(stamp)}, &transfer::XsgSaveAlarmIconsFile);
}

std::vector<std::pair<int, std::string>> CDocumentRomHost::SmoothFontImages() { return BuiltSmoothFonts(); }

std::string CDocumentRomHost::SmoothFontFileName() {
    const std::string file = PanelFontFile(m_document);
    // Cuts at the last dot, so "abc.fon" gives "abc". A name without a dot stays whole, because a
    // search without result makes substr take everything, and an empty name stays empty.
    return file.substr(0, file.rfind('.'));
}

bool CDocumentRomHost::SmoothFontSourceExists() { return PanelFontFileExists(m_document); }

std::vector<std::string> CDocumentRomHost::TrueTypeFontFiles() { return ProjectTrueTypeFontFiles(m_document); }

std::string CDocumentRomHost::FontsFolder() { return WindowsFontsFolder(); }

// The image metafile that names the panel's bitmap master file.
std::string CDocumentRomHost::BitmapMasterData() {
    DWORD length = 0;
    BYTE* block = BuildEmptyImageMetafile(&length);
    if (block == nullptr) return {};
    // Built with the explicit length, since the metafile is binary and may contain zero bytes. The
    // block belongs to this function and is freed once copied.
    std::string bytes(reinterpret_cast<const char*>(block), length);
    std::free(block);
    return bytes;
}

std::string CDocumentRomHost::GraphicsExtension() { return "xsg"; }

void CDocumentRomHost::ShowMessage(const std::string& text) {
    MessageBox(mainWindow(), text.c_str(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL WriteUsbImageOfDocument(CPavimoDoc& document, const std::string& folder) {
    // Both checks come before the export state is set, so these early returns leave nothing to
    // take back.
    if (document.GetProject() == nullptr || !document.AreAllPagesValid()) return FALSE;
    if (!document.CheckImageWrite()) return FALSE;
    document.SetImageExport(TRUE, folder.c_str(), TRUE);
    BOOL written = FALSE;
    if (document.CommitToImage(document.GetCommitTarget())) {
        CDocumentRomHost host(document);
        images::CRomImageBuilder builder(host, RomPanelOfDocument(document), folder);
        // When the builder does not proceed, the result stays FALSE and no message appears. A
        // failed build is reported only if the builder has a text for it.
        if (builder.Proceed()) {
            written = builder.Prepare(images::ROM_TARGET_USB) && builder.BuildUsbImage();
            if (!written && !builder.ErrorText().empty()) builder.ReportError();
        }
    }
    // Outside the commit's branch on purpose: a commit that failed part of the way may also have
    // left cells and export state behind.
    document.RemoveCommitTouchCells();
    document.SetImageExport(FALSE);
    return written;
}

bool CDocumentUsb::WriteUsbFiles(const std::string& folder) { return WriteUsbImageOfDocument(m_document, folder) != FALSE; }

bool CDocumentUsb::ReadFromUsb(const std::string& folder) { return m_document.UploadFromUsb(folder.c_str()) != FALSE; }

int CDocumentUsb::FirstFirmwareType() {
    return g_pProjectMgr != nullptr && g_pProjectMgr->GetPanelMgr() != nullptr ? g_pProjectMgr->GetPanelMgr()->GetFirmwareType()
                                                                               : 0;
}

// On success the caller owns the process and thread handles in the structure and has to close
// them. On failure the structure stays cleared.
BOOL StartCardProgram(const std::string& commandLine, PROCESS_INFORMATION& process) {
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    // CreateProcess may write into its command line, so it gets a copy of its own and not the
    // caller's constant string. The program itself is taken from the start of that line.
    std::string line = commandLine;
    process = {};
    return CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                         &startup, &process);
}

// Blocks until the program has ended, in either mode. No value means the program never started,
// which callers can so tell apart from any exit code, 0 included.
std::optional<DWORD> CDocumentCardHost::Run(const std::string& commandLine, bool poll) {
    PROCESS_INFORMATION process{};
    if (!StartCardProgram(commandLine, process)) return std::nullopt;
    constexpr DWORD kPollInterval = 100;
    DWORD status = STILL_ACTIVE;
    // Polling asks for the exit code ten times a second and also stops when the query fails; the
    // other mode sleeps in a single wait and asks once afterwards.
    if (poll) {
        while (GetExitCodeProcess(process.hProcess, &status) && status == STILL_ACTIVE) Sleep(kPollInterval);
    } else {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
    }
    // The process handle is needed for the exit code, so it is closed only after the status has
    // been read.
    CloseHandle(process.hProcess);
    if (process.hThread != nullptr) CloseHandle(process.hThread);
    return status;
}

// The EPROM file of the committed project, as a download commits it.
bool CDocumentCardHost::BuildCardImage(const std::string& path) {
    if (m_document.GetProject() == nullptr || !m_document.AreAllPagesValid()) return false;
    // The export is set to the project folder here, while the finished file goes to the given
    // path.
    m_document.SetImageExport(TRUE, m_document.GetProjectFolder().GetString());
    bool built = false;
    if (m_document.CommitToImage(m_document.GetCommitTarget())) {
        // Created after the commit, so that the host and the file writer both work on the handle
        // the commit left.
        CDocumentFileHost host(&m_document, g_hProject);
        built = images::SaveProjectDataFile(host, g_hProject, images::PROJECT_FILE_EPROM, nullptr, path) != FALSE;
    }
    m_document.RemoveCommitTouchCells();
    m_document.SetImageExport(FALSE);
    return built;
}

// The smooth fonts of the panel, sizes 2 to 4, each behind its head
// {2, kind, 0, 0}; only the characters the project uses when the option
// compresses them.
bool CDocumentCardHost::WriteSmoothFonts(const std::string& folder) {
    // The card program renders nothing itself: without the panel's font
    // file there is no font to send.
    if (!PanelFontFileExists(m_document)) return false;
    // Stays false when the builder made no fonts or only kinds without a file name here, so
    // success means that at least one file was written.
    bool written = false;
    // One font that cannot be written fails the step; each is made whole,
    // so a failure leaves the font file that was there.
    for (const auto& [kind, bytes] : BuiltSmoothFonts()) {
        const char* suffix = kind == text::kNiceDouble         ? "$$$$-d.rom"
                             : kind == text::kNiceLarge        ? "$$$$-l.rom"
                             : kind == text::kNiceExtraLarge ? "$$$$-xl.rom"
                                                               : nullptr;
        // A kind without a file name is passed over and does not fail the step.
        if (suffix == nullptr) continue;
        const char head[] = {2, static_cast<char>(kind), 0, 0};
        // The length has to be given: the head ends in zero bytes, and as a plain C string it
        // would stop after two. For kind 3 the file starts with 2, 3, 0, 0.
        std::string file(head, sizeof head);
        file.append(bytes.data(), bytes.size());
        // Fonts written earlier in the loop stay in the folder when a later one fails.
        if (!win32::replaceFileContents((std::filesystem::path(folder) / suffix).string(), file)) return false;
        written = true;
    }
    return written;
}
// Panels whose image commit writes SVG page files take them on the card.
bool CDocumentCardHost::HasSvg() { return m_document.GetCommitTarget() == kCommitGraphicPanel; }
std::vector<std::string> CDocumentCardHost::SvgPageFiles() { return ProjectSvgFilePaths(m_document); }
bool CDocumentCardHost::HasTrueTypeText() { return model::CurrentPanelDescription().HasTrueTypeText(); }
// Builds the full panel description just for this flag, so the card program and the image builder
// decide by the same rule.
bool CDocumentCardHost::HasAlarmIcons() { return RomPanelOfDocument(m_document).enhancedAlarms; }

bool CDocumentCardHost::HasLargeRecipes() {
    CDocumentChunks* chunks = m_document.GetChunks();
    // A document without chunks counts as having no large recipes.
    return chunks != nullptr && chunks->chunks.panelModel.largeRecipes != 0;
}

std::vector<std::string> CDocumentCardHost::TrueTypeFontFiles() { return ProjectTrueTypeFontFiles(m_document); }
std::string CDocumentCardHost::FontsFolder() { return WindowsFontsFolder(); }

void CDocumentCardHost::DeleteDocumentTemporaryFiles() {
    const std::filesystem::path folder = m_document.GetProjectFolder().GetString();
    // With the error code given, remove does not throw: a file that does not exist or cannot be
    // deleted is passed over and the loop goes on to the next name.
    std::error_code error;
    for (const char* name : {"Graphics.gfx", "Alarm_icons.gfx", images::kRecipeDefaultsFile})
        std::filesystem::remove(folder / name, error);
}

void CDocumentCardHost::ShowMessage(const std::string& text) {
    MessageBox(mainWindow(), text.c_str(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
}
