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
#include "model/project/GroupData.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/pages/ShapeData.h"
#include "objbase/ModuleStrings.h"
#include "kernel/objects/ObjectKindTable.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

// Only the address matters, never the value: it lies inside this library's image and so identifies
// the module to the three users below.
const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);


}  // namespace

namespace graphics {

// Finding the module from an address gives this library's handle even when the call comes from the
// host, so bitmaps such as the data entry markers load from the right place.
HINSTANCE OwnModule() { return win32::moduleOfAddress(&kModuleAnchor); }

CString OwnString(UINT id) { return LoadModuleString(&kModuleAnchor, id); }

}  // namespace graphics

// Pairs each class name with a maker for the class of that name. Nothing is registered by loading
// the library; it happens when this is called. A new kind needs its line here.
void RegisterGraphicObjectClasses() {
    RegisterEditorObjectClass("CSVGOb", EditorObjectMakerOf<CSVGOb>());
    RegisterEditorObjectClass("COvalOb", EditorObjectMakerOf<COvalOb>());
    RegisterEditorObjectClass("CGroupOb", EditorObjectMakerOf<CGroupOb>());
    RegisterEditorObjectClass("CLineOb", EditorObjectMakerOf<CLineOb>());
    RegisterEditorObjectClass("CRectOb", EditorObjectMakerOf<CRectOb>());
    RegisterEditorObjectClass("CColorBoxOb", EditorObjectMakerOf<CColorBoxOb>());
    RegisterEditorObjectClass("CBitmapOb", EditorObjectMakerOf<CBitmapOb>());
    RegisterEditorObjectClass("CDEOb", EditorObjectMakerOf<CDEOb>());
    RegisterEditorObjectClass("CVideoInputOb", EditorObjectMakerOf<CVideoInputOb>());
}
