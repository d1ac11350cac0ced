// The library joins the resource chain while it is loaded, so its templates
// and texts are found through the program as the program's own are.
#include "ReportDialogsModule.h"

#include "afxui/ResourceChain.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace reportdialogs {

CString LoadText(UINT id) {
    char buffer[1024] = {};
    if (!AfxLoadString(id, buffer, sizeof buffer)) return CString();
    return CString(buffer);
}

}  // namespace reportdialogs
