#include "keypad/MirKeyModel.h"

#include <algorithm>
#include <string>

namespace keypad {

using diagram::ODColor;
using diagram::RoundHalfAway;

CMirKeyModel::CMirKeyModel() {
    InitializeProperties();
}

CMirKeyModel::~CMirKeyModel() = default;

void CMirKeyModel::InitializeProperties() {
    Initialize();
    diagram::CODPropertyContainer& p = Properties();
    p.Set(NumColors, int32_t{16});
    p.Set(PanelWidth, int32_t{640});
    p.Set(PanelHeight, int32_t{400});
    p.Set(GridWidth, int32_t{8});
    p.Set(GridHeight, int32_t{16});
    p.Set(AvoidField, int32_t{1});
    p.Set(TransparentColor, ODColor{0});
    for (int id = 65544; id <= 65547; ++id) p.Set(id, int32_t{0});
    p.Set(HorzFrom, int32_t{0});
    p.Set(VertFrom, int32_t{0});
    p.Set(HorzAlignment, int32_t{0});
    p.Set(VertAlignment, int32_t{0});
    p.Set(AssociatedFields, int32_t{1});
    p.Set(KeyboardName, std::string("Keyboard"));
    p.Set(AbsoluteCoordinates, int32_t{0});
    for (int id = 65555; id <= 65557; ++id) p.Set(id, int32_t{0});
    p.Set(KeyboardCaption, std::string("Keyboard Caption"));
    p.Set(65559, int32_t{0xFFFFFF});
    p.Set(65560, int32_t{0});
    p.Set(65561, int32_t{0});
    p.Set(KeyboardStatusBar, std::string("Keyboard Status Bar"));
    p.Set(BackgroundBitmap, std::string());
    p.Set(Border, int32_t{0});
    p.Set(BorderFaceColor, ODColor{0xC0C0C0});
    p.Set(BorderShadowColor, ODColor{0x505050});
    p.Set(BorderLineColor, ODColor{0});
    p.Set(BackColor, ODColor{0xFFFFFF});
    SetColorCount(16);
    SetModified(false);
}

std::vector<CODMirSymbol*> CMirKeyModel::GetSymbols() const {
    std::vector<CODMirSymbol*> symbols;
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        diagram::CODComponent* child = GetChild(i);
        if (child->QueryGuid(IID_IODMirSymbol)) symbols.push_back(static_cast<CODMirSymbol*>(child));
    }
    return symbols;
}

PanelRect CMirKeyModel::GetSymbolsRect(const diagram::CODViewport& viewport) const {
    PanelRect rect{1000000, 1000000, -1, -1};
    for (CODMirSymbol* symbol : GetSymbols()) {
        const int32_t x = symbol->GetPanelX(viewport);
        const int32_t y = symbol->GetPanelY(viewport);
        rect.left = std::min(rect.left, x);
        rect.top = std::min(rect.top, y);
        rect.right = std::max(rect.right, x + symbol->GetPanelWidth(viewport));
        rect.bottom = std::max(rect.bottom, y + symbol->GetPanelHeight(viewport));
    }
    return rect;
}

PanelRect CMirKeyModel::GetKeypadRect(const diagram::CODViewport& viewport) const {
    PanelRect rect = GetSymbolsRect(viewport);
    if (!GetIntProperty(Border)) return rect;
    const int gw = GetIntProperty(GridWidth);
    const int gh = GetIntProperty(GridHeight);
    const PanelRect grown{rect.left - gw, rect.top - gh, rect.right + gw, rect.bottom + gh};
    if (grown.left >= 0 && grown.top >= 0 && grown.right <= GetIntProperty(PanelWidth) &&
        grown.bottom <= GetIntProperty(PanelHeight))
        return grown;
    return rect;
}

void CMirKeyModel::StoreSymbolGeometry(const diagram::CODViewport& viewport) const {
    for (CODMirSymbol* symbol : GetSymbols()) symbol->StorePanelGeometry(viewport);
}

void CMirKeyModel::RestoreSymbolGeometry(const diagram::CODViewport& viewport) const {
    for (CODMirSymbol* symbol : GetSymbols()) {
        symbol->RestorePanelGeometry(viewport);
        const PanelRect stored = symbol->GetGeometryCache();
        const diagram::ODRect current = symbol->GetBounds();
        const int32_t x = RoundHalfAway(viewport.PixelToLogicalX(stored.left));
        const int32_t y = RoundHalfAway(viewport.PixelToLogicalY(stored.top));
        symbol->MoveBy(x - current.left, y - current.top);
        const diagram::ODRect moved = symbol->GetBounds();
        symbol->PutBounds({moved.left, moved.top,
                           moved.left + RoundHalfAway(viewport.PixelToLogicalX(stored.right - stored.left)),
                           moved.top + RoundHalfAway(viewport.PixelToLogicalY(stored.bottom - stored.top))});
    }
}

void CMirKeyModel::RescaleSymbols(const diagram::CODViewport& viewport, int oldGridWidth, int newGridWidth,
                                  int oldGridHeight, int newGridHeight) {
    if (oldGridWidth < 1 || newGridWidth < 1 || oldGridHeight < 1 || newGridHeight < 1) return;
    const std::vector<CODMirSymbol*> symbols = GetSymbols();
    for (CODMirSymbol* symbol : symbols) symbol->StorePanelGeometry(viewport);
    for (CODMirSymbol* symbol : symbols) {
        const PanelRect stored = symbol->GetGeometryCache();
        const int32_t dx = RoundHalfAway(double(newGridWidth - oldGridWidth) * stored.left / oldGridWidth);
        const int32_t dy = RoundHalfAway(double(newGridHeight - oldGridHeight) * stored.top / oldGridHeight);
        symbol->MoveBy(RoundHalfAway(viewport.PixelToLogicalX(dx)), RoundHalfAway(viewport.PixelToLogicalY(dy)));
    }
    const double sx = double(newGridWidth) / oldGridWidth;
    const double sy = double(newGridHeight) / oldGridHeight;
    for (std::size_t i = 0; i < ChildCount(); ++i) GetChild(i)->Scale(sx, sy);
}

}  // namespace keypad
