#include "catalogues/CStockObjCatMgr.h"

#include "catalogues/CStockObjCatWnd.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "win32/clipformat.h"

namespace {

// The order in which a paste test asks for the page-object formats.
constexpr const char* kCanPasteOrder[] = {"PavDynOb",   "PavTCOb",       "PavDynGrphOb",  "PavFieldOb",
                                          "PavTextOb",  "PavCharShapeOb", "PavDibOb",     "PavTrendWndOb",
                                          "PavSVGOb",   "PavIndLight",   "PavGroupOb"};

}  // namespace

CCatWnd* CStockObjCatMgr::MakeCatWnd() { return new CStockObjCatWnd; }

BOOL CStockObjCatMgr::CanPaste(COleDataObject* data) {
    // Until a page view has registered its formats no data is a page object.
    if (!data || !ObjectFormatsRegistered()) return FALSE;
    for (const char* name : kCanPasteOrder)
        if (data->IsDataAvailable(RegisterClipboardFormat(name))) return TRUE;
    return FALSE;
}

std::vector<UINT> CStockObjCatMgr::GetPasteFormats() const {
    std::vector<UINT> formats;
    if (!ObjectFormatsRegistered()) return formats;
    for (const char* name : kCanPasteOrder) formats.push_back(RegisterClipboardFormat(name));
    return formats;
}
