#include "controls/ImageFileLoading.h"

#include "../resources/resource.h"
#include "controls/ChainString.h"
#include "afxui/CWinApp.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "model/services/PanelDescription.h"

SIZE PanelDisplayPixels() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    return SIZE{panel.TextColumns() * panel.CharWidth(), panel.TextRows() * panel.CharHeight()};
}

int MetafileResolutionForPanel(const imaging::FileInfo& info) {
    if (info.formatCode != imaging::kFormatWmf && info.formatCode != imaging::kFormatEmf) return 0;
    const SIZE panel = PanelDisplayPixels();
    return panel.cx > 0 && panel.cy > 0 ? imaging::metafileResolutionToFit(info, panel.cx, panel.cy) : 0;
}

HGLOBAL LoadImageFileAsDib(LPCSTR path, CWnd* parent) {
    imaging::Picture picture;
    imaging::FileInfo info;
    const bool loaded = path && imaging::readFileInfo(path, info) &&
                        imaging::loadFile(path, picture, MetafileResolutionForPanel(info));
    HGLOBAL dib = loaded ? imaging::toDibHandle(picture) : HGLOBAL{};
    if (dib) return dib;
    CString format, text;
    format = controls::LoadChainString(IDS_CAN_NOT_LOAD);
    text.Format(format, path ? path : "");
    const HWND owner = parent ? parent->GetSafeHwnd() : HWND{};
    const CWinApp* app = AfxGetApp();
    ::MessageBox(owner, text, app ? app->m_pszAppName : nullptr, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}
