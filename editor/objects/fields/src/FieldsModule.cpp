// The library joins the resource chain while it is loaded, so its dialog
// templates and the kinds' names are found through the host.
#include "FieldsModule.h"

#include "afxui/ResourceChain.h"
#include "fields/FieldDynGraph.h"
#include "fields/FieldOb.h"
#include "model/fields/FieldKinds.h"
#include "pageview/ObjectKindTable.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

template <class Object>
EditorObjectMaker MakerOf() {
    // Attached after construction, so that the kind's own attach runs.
    return [](CObDataChunk* chunk) -> std::unique_ptr<CPavOb> {
        auto object = std::make_unique<Object>();
        object->AttachData(chunk);
        return object;
    };
}

}  // namespace

namespace fields {

CString OwnString(UINT id) {
    char buffer[512] = {};
    if (LoadString(win32::moduleOfAddress(&kModuleAnchor), id, buffer, sizeof buffer) <= 0) return CString();
    return CString(buffer);
}

}  // namespace fields

void RegisterFieldObjectClasses() {
    RegisterEditorObjectClass("CFieldNumericOb", MakerOf<CFieldNumericOb>());
    RegisterEditorObjectClass("CFieldBargraphOb", MakerOf<CFieldBargraphOb>());
    RegisterEditorObjectClass("CFieldAttributeOb", MakerOf<CFieldAttributeOb>());
    RegisterEditorObjectClass("CFieldDateOb", MakerOf<CFieldDateOb>());
    RegisterEditorObjectClass("CFieldTimeOb", MakerOf<CFieldTimeOb>());
    RegisterEditorObjectClass("CFieldDynGraphOb", MakerOf<CFieldDynGraphOb>());
}
