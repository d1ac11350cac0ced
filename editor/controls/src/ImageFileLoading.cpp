#include "controls/ImageFileLoading.h"

#include "../resources/resource.h"
#include "controls/ChainString.h"
#include "afxui/CWinApp.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"

HGLOBAL LoadImageFileAsDib(LPCSTR path, CWnd* parent) {
    imaging::Picture picture;
    HGLOBAL dib = path && imaging::loadFile(path, picture) ? imaging::toDibHandle(picture) : HGLOBAL{};
    if (dib) return dib;
    CString format, text;
    format = controls::LoadChainString(IDS_CAN_NOT_LOAD);
    text.Format(format, path ? path : "");
    const HWND owner = parent ? parent->GetSafeHwnd() : HWND{};
    const CWinApp* app = AfxGetApp();
    ::MessageBox(owner, text, app ? app->m_pszAppName : nullptr, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}
