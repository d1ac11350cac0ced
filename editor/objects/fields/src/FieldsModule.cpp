// The library joins the resource chain while it is loaded, so its dialog
// templates and the kinds' names are found through the host.
#include "FieldsModule.h"

#include "afxui/ResourceChain.h"
#include "fields/FieldDynGraph.h"
#include "fields/FieldMsgText.h"
#include "fields/FieldOb.h"
#include "fields/FieldRecipeMenu.h"
#include "model/fields/FieldKinds.h"
#include "objbase/ModuleStrings.h"
#include "kernel/objects/ObjectKindTable.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

// What counts here is the address, not the value: the library object and OwnString both pass it to
// tell which module they belong to, so the two must keep using the same anchor.
const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);


}  // namespace

namespace fields {

// Looks the id up through this module's anchor, so the caller needs no module handle of its own.
CString OwnString(UINT id) { return LoadModuleString(&kModuleAnchor, id); }

}  // namespace fields

// Registration is an explicit call, not a static initialiser. The tests' fixture calls it for each
// test, so repeated registration of the same names has to stay harmless.
void RegisterFieldObjectClasses() {
    RegisterEditorObjectClass("CFieldNumericOb", EditorObjectMakerOf<CFieldNumericOb>());
    RegisterEditorObjectClass("CFieldBargraphOb", EditorObjectMakerOf<CFieldBargraphOb>());
    RegisterEditorObjectClass("CFieldAttributeOb", EditorObjectMakerOf<CFieldAttributeOb>());
    RegisterEditorObjectClass("CFieldDateOb", EditorObjectMakerOf<CFieldDateOb>());
    RegisterEditorObjectClass("CFieldTimeOb", EditorObjectMakerOf<CFieldTimeOb>());
    RegisterEditorObjectClass("CFieldDynGraphOb", EditorObjectMakerOf<CFieldDynGraphOb>());
    RegisterEditorObjectClass("CFieldMsgTextOb", EditorObjectMakerOf<CFieldMsgTextOb>());
    RegisterEditorObjectClass("CFieldRecipeMenuOb", EditorObjectMakerOf<CFieldRecipeMenuOb>());
}
