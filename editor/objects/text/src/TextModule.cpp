// The library joins the resource chain while it is loaded, so that its
// dialogs and menus are found as the host's are.
#include "TextModule.h"

#include "afxui/ResourceChain.h"
#include "pageview/ObjectKindTable.h"
#include "textobjects/StaticTextOb.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace textobjects {

CString OwnString(UINT id) {
    char buffer[512] = {};
    if (LoadString(win32::moduleOfAddress(&kModuleAnchor), id, buffer, sizeof buffer) <= 0) return CString();
    return CString(buffer);
}

HINSTANCE OwnModule() { return win32::moduleOfAddress(&kModuleAnchor); }

}  // namespace textobjects

void RegisterTextObjectClasses() {
    RegisterEditorObjectClass("CStaticTextOb", [](CObDataChunk* chunk) -> std::unique_ptr<CPavOb> {
        auto object = std::make_unique<CStaticTextOb>();
        object->AttachData(chunk);
        return object;
    });
}
