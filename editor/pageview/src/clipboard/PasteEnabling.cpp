#include "pageview/clipboard/PasteEnabling.h"

#include <initializer_list>

#include "win32ui/clipboard.h"

namespace {

constexpr UINT kOemText = 7;

bool AnyNamed(const std::function<bool(UINT)>& available, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (available(RegisterClipboardFormat(name))) return true;
    return false;
}

}  // namespace

bool IsPasteEnabled(const std::function<bool(UINT)>& available, const PanelCapabilities& panel, bool specialPage) {
    if (specialPage && AnyNamed(available, {"PavFieldOb", "PavDynGrphOb", "PavTrendWndOb", "PavDynOb"})) return false;
    if (panel.touchInput && AnyNamed(available, {"PavDynOb", "PavTCOb", "PavTrendWndOb"})) return true;
    if (panel.graphicPanel ? AnyNamed(available, {"PavSVGOb"}) : AnyNamed(available, {"PavCharShapeOb"})) return true;
    if (panel.bitmaps &&
        (available(CF_DIB) || available(CF_BITMAP) || AnyNamed(available, {"PavDynGrphOb", "PavDibOb"})))
        return true;
    return available(CF_TEXT) || available(kOemText) ||
           AnyNamed(available, {"Quen_Pavimo", "PavTextOb", "PavFieldOb", "PavCharShapeOb", "PavIndLight", "PavGroupOb"});
}
