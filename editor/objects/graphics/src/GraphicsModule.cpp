// The library joins the resource chain while it is loaded, so the kinds'
// names are found through the host as the host's own strings are.
#include "GraphicsModule.h"

#include "afxui/ResourceChain.h"
#include "graphics/BitmapOb.h"
#include "graphics/CharShapeOb.h"
#include "graphics/DEOb.h"
#include "graphics/ColorBoxOb.h"
#include "graphics/SVGOb.h"
#include "graphics/VideoInputOb.h"
#include "model/GroupData.h"
#include "model/SVGDataChunk.h"
#include "model/ShapeData.h"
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

namespace graphics {

HINSTANCE OwnModule() { return win32::moduleOfAddress(&kModuleAnchor); }

CString OwnString(UINT id) {
    char buffer[512] = {};
    if (LoadString(win32::moduleOfAddress(&kModuleAnchor), id, buffer, sizeof buffer) <= 0) return CString();
    return CString(buffer);
}

}  // namespace graphics

void RegisterGraphicObjectClasses() {
    RegisterEditorObjectClass("CSVGOb", MakerOf<CSVGOb>());
    RegisterEditorObjectClass("COvalOb", MakerOf<COvalOb>());
    RegisterEditorObjectClass("CGroupOb", MakerOf<CGroupOb>());
    RegisterEditorObjectClass("CLineOb", MakerOf<CLineOb>());
    RegisterEditorObjectClass("CRectOb", MakerOf<CRectOb>());
    RegisterEditorObjectClass("CColorBoxOb", MakerOf<CColorBoxOb>());
    RegisterEditorObjectClass("CBitmapOb", MakerOf<CBitmapOb>());
    RegisterEditorObjectClass("CDEOb", MakerOf<CDEOb>());
    RegisterEditorObjectClass("CVideoInputOb", MakerOf<CVideoInputOb>());
}
