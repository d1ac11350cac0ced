// The library joins the resource chain while it is loaded, so that its
// dialogs and menus are found as the host's are.
#include "TextObjectsModule.h"

#include "afxui/ResourceChain.h"
#include "objbase/ModuleStrings.h"
#include "kernel/objects/ObjectKindTable.h"
#include "textobjects/StaticTextOb.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace textobjects {

CString OwnString(UINT id) { return LoadModuleString(&kModuleAnchor, id); }

HINSTANCE OwnModule() { return win32::moduleOfAddress(&kModuleAnchor); }

}  // namespace textobjects

void RegisterTextObjectClasses() {
    RegisterEditorObjectClass("CStaticTextOb", EditorObjectMakerOf<CStaticTextOb>());
}
