// The library joins the resource chain of the program that loads it, so its
// pages and strings are found through the host as the host's own are.
#include "FieldSheetModule.h"

#include "afxui/ResourceChain.h"
#include "win32/module.h"

namespace {

const int kModuleAnchor = 0;

CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace fieldsheet {

CString OwnString(UINT id) {
    char buffer[1024] = {};
    LoadString(win32::moduleOfAddress(&kModuleAnchor), id, buffer, sizeof buffer);
    return CString(buffer);
}

}  // namespace fieldsheet
