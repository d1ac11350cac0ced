#include "MECModule.h"

#include "afxui/ResourceChain.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

const int kModuleAnchor = 0;

// The driver manager's dialogs and bitmaps are found through the host, as
// those of any extension module.
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace mec {

HINSTANCE ownModule() { return win32::moduleOfAddress(&kModuleAnchor); }

BOOL loadOwnString(UINT id, CString& text) {
    char buffer[1024] = {};
    if (LoadString(ownModule(), id, buffer, sizeof buffer) <= 0) return FALSE;
    text = buffer;
    return TRUE;
}

CString ownString(UINT id) {
    CString text;
    loadOwnString(id, text);
    return text;
}

}  // namespace mec
