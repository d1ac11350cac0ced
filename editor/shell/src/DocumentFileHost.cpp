/*
 * Answers what the project file code asks of the document: images, driver bytes, paths, options
 * and error messages. Image work is passed to a CDocumentRomHost, which exists only when there is
 * a document. The project record is reached through its global handle, resolved anew in each
 * method that reads or changes it. Steps with nothing to do here have empty bodies.
 */
#include "shell/DocumentFileHost.h"

#include <cstring>

#include "ProjectRecordOffsets.h"
#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"
#include "shell/DocumentRomImages.h"
#include "shell/Managers.h"
#include "imagesui/RomOptionsDialogs.h"
#include "shell/PavimoApp.h"
#include "shell/PavimoDoc.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// Bits 3 to 7 of the word at project byte 702 carry the touch mode code.
constexpr DWORD kTouchModeShift = 3;
// 0x1F shifted by 3 gives 0xF8, the five bits of the code.
constexpr DWORD kTouchModeMask = 0x1F << kTouchModeShift;

}  // namespace

CDocumentFileHost::CDocumentFileHost(CPavimoDoc* document, HGLOBAL project)
    : m_pDocument(document),
      m_hProject(project),
      m_pImages(document != nullptr ? std::make_unique<CDocumentRomHost>(*document) : nullptr) {}

CDocumentFileHost::~CDocumentFileHost() = default;

LONG CDocumentFileHost::EncodeImage(HGLOBAL project, DWORD version, const BYTE* time, const BYTE* date, HGLOBAL& image,
                                    HGLOBAL& recipe, DWORD& recipeSize) {
    // Without a document the answer is 1, and the output parameters are left untouched.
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

// The name is appended directly, so the project folder has to end with a separator. Without a
// document the result is the bare file name.
std::string CDocumentFileHost::RecipeDefaultsPath() {
    const std::string folder = m_pDocument != nullptr ? m_pDocument->GetProjectFolder().GetString() : "";
    return folder + "Recipedefault.dat";
}

void CDocumentFileHost::StoreTouchMode() {
    auto* root = win32::resolveAs<BYTE>(m_hProject);
    if (root == nullptr) return;
    const DWORD code = static_cast<DWORD>(CPanelMgr::GetTouchFolderCode(CPanelMgr::GetTouchLevel(), CPanelMgr::GetTouchBit()));
    DWORD flags = 0;
    std::memcpy(&flags, root + projectrecord::kObjectFlags, sizeof flags);
    // Only the five code bits change. With flags 0x1FF and code 5, clearing leaves 0x107 and
    // adding 0x28 gives 0x12F. The second mask keeps a code above 31 from spilling into the
    // neighbouring bits.
    flags = (flags & ~kTouchModeMask) | ((code << kTouchModeShift) & kTouchModeMask);
    std::memcpy(root + projectrecord::kObjectFlags, &flags, sizeof flags);
}

INT_PTR CDocumentFileHost::AskRomOptions(sROMOPTIONS& options) {
    imagesui::RomSelectionRequest request;
    // The dialog gets a pointer to the caller's options, not a copy, so the structure must stay
    // alive until the call returns.
    request.options = &options;
    if (CPavimoApp* app = PavGetApp()) {
        CString displays, main;
        app->GetDisplaysIniFileName(displays);
        app->GetIniFileName(main);
        request.files = {displays.GetString(), main.GetString()};
    }
    CWnd* main = AfxGetMainWnd();
    return imagesui::ShowRomSelectionDialog(main != nullptr ? main->m_hWnd : nullptr, nullptr, request);
}

void CDocumentFileHost::BeforeWrite(int) {}

void CDocumentFileHost::AfterWrite(int, bool) {}

bool CDocumentFileHost::NeedsGraphics() {
    // m_pImages is tested first because it also proves that m_pDocument is not null before it is
    // dereferenced.
    return m_pImages && (RomPanelOfDocument(*m_pDocument).colourGraphics || HasExternalMemory());
}

std::string CDocumentFileHost::EncodeGraphics() { return m_pImages ? m_pImages->EncodeGraphics(nullptr) : std::string(); }

void CDocumentFileHost::WriteTrueTypeFiles() {}

// The document clears its own modified state once its header is written.
void CDocumentFileHost::MarkSaved() {}

void CDocumentFileHost::ShowError(const std::string& text) {
    CWnd* main = AfxGetMainWnd();
    MessageBox(main != nullptr ? main->m_hWnd : nullptr, text.c_str(), PavGetCaption(), MB_OK | MB_ICONERROR);
}
