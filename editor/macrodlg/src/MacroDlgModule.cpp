// The dialog library joins the resource chain while it is loaded, so its
// templates and texts are found through the host as the host's own are.
#include "MacroDlgModule.h"

#include "afxui/ResourceChain.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace macrodlg {

CString OwnString(UINT id) {
    char buffer[1024] = {};
    if (LoadString(win32::moduleOfAddress(&kModuleAnchor), id, buffer, sizeof buffer) <= 0) return CString();
    return CString(buffer);
}

}  // namespace macrodlg
