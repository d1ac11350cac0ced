/*
 * Loads an image file into a DIB handle and tells the user when that fails. Metafiles have no
 * pixel size of their own, so they get a resolution that fits the current panel's display; other
 * formats pass 0.
 */
#include "controls/ImageFileLoading.h"

#include <filesystem>

#include "controls/resource.h"
#include "controls/ChainString.h"
#include "afxui/CWinApp.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "modelservices/PanelDescription.h"

// Text cells times character size: 40 columns of 6 pixels make a width of 240.
SIZE PanelDisplayPixels() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    return SIZE{panel.TextColumns() * panel.CharWidth(), panel.TextRows() * panel.CharHeight()};
}

int MetafileResolutionForPanel(const imaging::FileInfo& info) {
    if (info.formatCode != imaging::kFormatWmf && info.formatCode != imaging::kFormatEmf) return 0;
    const SIZE panel = PanelDisplayPixels();
    // A panel without a width or height gives 0, as for other formats.
    return panel.cx > 0 && panel.cy > 0 ? imaging::metafileResolutionToFit(info, panel.cx, panel.cy) : 0;
}

namespace {

void ShowLoadFailure(CWnd* parent, const CString& text, UINT icon) {
    const HWND owner = parent ? parent->GetSafeHwnd() : HWND{};
    const CWinApp* app = AfxGetApp();
    ::MessageBox(owner, text, app ? app->m_pszAppName : nullptr, MB_OK | icon);
}

}  // namespace

HGLOBAL LoadImageFileAsDib(LPCSTR path, CWnd* parent) {
    imaging::Picture picture;
    imaging::FileInfo info;
    // The order matters: the resolution is computed from info, which readFileInfo has to fill
    // first. A null path fails before either call.
    const bool loaded = path && imaging::readFileInfo(path, info) &&
                        imaging::loadFile(path, picture, MetafileResolutionForPanel(info));
    HGLOBAL dib = loaded ? imaging::toDibHandle(picture) : HGLOBAL{};
    if (!dib) ShowLoadFailure(parent, controls::LoadChainString(IDS_FILE_COULD_NOT_BE_OPENED), MB_ICONINFORMATION);
    return dib;
}

// A failure shows two messages, the general one from LoadImageFileAsDib and then one naming the
// file without its folder.
HGLOBAL LoadImageFileInImageMode(LPCSTR path, CWnd* parent) {
    HGLOBAL dib = LoadImageFileAsDib(path, parent);
    if (dib) return dib;
    CString text;
    text.Format(controls::LoadChainString(IDS_CAN_NOT_LOAD), std::filesystem::path(path ? path : "").filename().string().c_str());
    ShowLoadFailure(parent, text, MB_ICONEXCLAMATION);
    return 0;
}
