#include "shell/document/DocumentFileHost.h"

#include <cstring>

#include "ProjectRecordOffsets.h"
#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"
#include "shell/transfer/DocumentRomImages.h"
#include "shell/app/Managers.h"
#include "imagesdialogs/RomOptionsDialogs.h"
#include "modelservices/PanelDescription.h"
#include "kernel/objects/PanelWindow.h"
#include "projecttext/PanelFontBlock.h"
#include "win32/file.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// Bits 3 to 7 of the word at project byte 702 carry the touch mode code.
constexpr DWORD kTouchModeShift = 3;
constexpr DWORD kTouchModeMask = 0x1F << kTouchModeShift;
// Display flag of the semi-graphics panels, which keep no download
// character set apart from their panel font.
constexpr WORD kSemiGraphicsFlag = 0x0010;

bool SemiGraphicsPanel() { return (model::CurrentPanelDescription().DisplayFlags() & kSemiGraphicsFlag) != 0; }

// The disk types of the network and tag elements carry no characters.
bool CarriesDownloadCharSet(int type) { return type != images::PROJECT_FILE_NETWORK && type != images::PROJECT_FILE_TAGS; }

template <typename T>
T ReadAt(const BYTE* root, std::size_t offset) {
    T value{};
    std::memcpy(&value, root + offset, sizeof value);
    return value;
}

bool HasDownloadCharSet(const BYTE* root) {
    return ReadAt<WORD>(root, text::kDownloadCountAt) != 0 && ReadAt<HGLOBAL>(root, text::kDownloadTableAt) != 0;
}

// A new download character set in place of the project's (the builder
// frees the old table); with big characters or without.
void RebuildDownloadCharSet(BYTE* root, bool bigChars) {
    auto& project = *reinterpret_cast<sPROJECT*>(root);
    const HGLOBAL table = text::BuildDownloadCharSet(project, text::CurrentPanelFontSetup(), bigChars, PanelWindow().editOptions);
    std::memcpy(root + text::kDownloadTableAt, &table, sizeof table);
}

}  // namespace

CDocumentFileHost::CDocumentFileHost(CPavimoDoc* document, HGLOBAL project)
    : m_pDocument(document),
      m_hProject(project),
      m_pImages(document != nullptr ? std::make_unique<CDocumentRomHost>(*document) : nullptr) {}

CDocumentFileHost::~CDocumentFileHost() = default;

LONG CDocumentFileHost::EncodeImage(HGLOBAL project, DWORD version, const BYTE* time, const BYTE* date, HGLOBAL& image,
                                    HGLOBAL& recipe, DWORD& recipeSize) {
    return m_pImages ? m_pImages->EncodeImage(project, version, time, date, image, recipe, recipeSize) : 1;
}

bool CDocumentFileHost::MemoryExceeded(DWORD size) { return m_pImages && m_pImages->MemoryExceeded(size); }

bool CDocumentFileHost::HasExternalMemory() {
    const auto* root = win32::resolveAs<BYTE>(m_hProject);
    return root != nullptr && root[projectrecord::kExtendedMemoryCode] != 0;
}

images::Bytes CDocumentFileHost::Driver() { return m_pImages ? m_pImages->Driver() : images::Bytes(); }

void CDocumentFileHost::ReleaseDriver() {}

void CDocumentFileHost::NoRoomForDriver() { ShowError("Not enough memory"); }

std::string CDocumentFileHost::RecipeDefaultsPath() {
    const std::string folder = m_pDocument != nullptr ? m_pDocument->GetProjectFolder().GetString() : "";
    return folder + "Recipedefault.dat";
}

void TakeStoredTouchMode(HGLOBAL project) {
    const auto* root = win32::resolveAs<BYTE>(project);
    if (root == nullptr) return;
    DWORD flags = 0;
    std::memcpy(&flags, root + projectrecord::kObjectFlags, sizeof flags);
    CPanelMgr::TakeTouchFolderCode(static_cast<int>((flags & kTouchModeMask) >> kTouchModeShift));
}

void CDocumentFileHost::StoreTouchMode() {
    auto* root = win32::resolveAs<BYTE>(m_hProject);
    if (root == nullptr) return;
    const DWORD code = static_cast<DWORD>(CPanelMgr::GetTouchFolderCode(CPanelMgr::GetTouchLevel(), CPanelMgr::GetTouchBit()));
    DWORD flags = 0;
    std::memcpy(&flags, root + projectrecord::kObjectFlags, sizeof flags);
    flags = (flags & ~kTouchModeMask) | ((code << kTouchModeShift) & kTouchModeMask);
    std::memcpy(root + projectrecord::kObjectFlags, &flags, sizeof flags);
}

INT_PTR CDocumentFileHost::AskRomOptions(sROMOPTIONS& options) {
    imagesdialogs::RomSelectionRequest request;
    request.options = &options;
    if (CPavimoApp* app = PavGetApp()) {
        CString displays, main;
        app->GetDisplaysIniFileName(displays);
        app->GetIniFileName(main);
        request.files = {displays.GetString(), main.GetString()};
    }
    CWnd* main = AfxGetMainWnd();
    return imagesdialogs::ShowRomSelectionDialog(main != nullptr ? main->m_hWnd : nullptr, nullptr, request);
}

// The codecs take the download characters as the panel shows them: the
// image without big characters unless the project keeps the full table;
// the project data file holds none.
void CDocumentFileHost::BeforeWrite(int type) {
    m_bRestoreCharSet = false;
    auto* root = win32::resolveAs<BYTE>(m_hProject);
    if (root == nullptr || !CarriesDownloadCharSet(type) || !HasDownloadCharSet(root)) return;
    if (root[projectrecord::kProtocolByte] == 1) {
        RebuildDownloadCharSet(root, false);
        return;
    }
    if (SemiGraphicsPanel()) return;
    m_bRestoreCharSet = true;
    if (type == images::PROJECT_FILE_EPROM) {
        RebuildDownloadCharSet(root, root[projectrecord::kCharacterFullTable] != 0);
    } else if (type == images::PROJECT_FILE_DATA) {
        GlobalFree(ReadAt<HGLOBAL>(root, text::kDownloadTableAt));
        const HGLOBAL none = 0;
        std::memcpy(root + text::kDownloadTableAt, &none, sizeof none);
    }
}

// The editor goes on with the full set, whether the file was written or not.
void CDocumentFileHost::AfterWrite(int, bool) {
    auto* root = win32::resolveAs<BYTE>(m_hProject);
    if (root != nullptr && m_bRestoreCharSet) RebuildDownloadCharSet(root, true);
    m_bRestoreCharSet = false;
}

bool CDocumentFileHost::NeedsGraphics() {
    return m_pImages && (RomPanelOfDocument(*m_pDocument).colourGraphics || HasExternalMemory());
}

std::string CDocumentFileHost::EncodeGraphics() { return m_pImages ? m_pImages->EncodeGraphics(nullptr) : std::string(); }

// A panel with external memory reads its TrueType texts and alarm icons
// from files beside the EPROM file's project.
void CDocumentFileHost::WriteTrueTypeFiles() {
    if (!m_pImages || m_pDocument == nullptr || !HasExternalMemory()) return;
    const images::RomPanel panel = RomPanelOfDocument(*m_pDocument);
    if (!panel.graphicPanel || !panel.trueTypeText) return;
    const std::string folder = m_pDocument->GetProjectFolder().GetString();
    win32::replaceFileContents(folder + "Graphics.gfx", m_pImages->EncodeTrueTypeBitmaps(false, nullptr));
    if (panel.enhancedAlarms) win32::replaceFileContents(folder + "Alarm_icons.gfx", m_pImages->EncodeAlarmIcons(false, nullptr));
}

// The document clears its own modified state once its header is written.
void CDocumentFileHost::MarkSaved() {}

void CDocumentFileHost::ShowError(const std::string& text) {
    m_bTold = true;
    CWnd* main = AfxGetMainWnd();
    MessageBox(main != nullptr ? main->m_hWnd : nullptr, text.c_str(), PavGetCaption(), MB_OK | MB_ICONERROR);
}
