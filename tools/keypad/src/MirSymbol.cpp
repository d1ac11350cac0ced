/*
 * Places a diagram component on the pixel grid of its parent key model, loads and saves it, fills
 * it from a text resource and turns its face into an image record. Grid size and palette come from
 * the parent, found through GetKeyModel. GetPanelWidth and GetPanelHeight also record the face
 * size that RenderFaceBitmap and BuildBitmapRecord use, so they have to run before a bitmap is
 * made. A cached pixel rectangle, filled by loading or StorePanelGeometry, is what
 * RestorePanelGeometry turns back into bounds.
 */
#include "keypad/MirSymbol.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "afx/CArchive.h"
#include "keypad/KeypadImage.h"
#include "win32/messagebox.h"
#include "win32/resources.h"
#include "keypad/MirKeyModel.h"

namespace keypad {

using diagram::RoundHalfAway;

// In MFC, VERSIONABLE_SCHEMA lets objects stored under another schema number reach Serialize
// instead of being rejected by the archive.
IMPLEMENT_SERIAL(CODMirSymbol, CObject, VERSIONABLE_SCHEMA | kKeypadSchema)

UINT& LastLoadedSchema() {
    static UINT schema = static_cast<UINT>(-1);
    return schema;
}

void CODMirSymbol::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CODComponent::Serialize(ar);
        ar << static_cast<LONG>(m_cacheX) << static_cast<LONG>(m_cacheY) << static_cast<LONG>(m_cacheW)
           << static_cast<LONG>(m_cacheH);
        return;
    }
    // In MFC the schema number can be read just once per object, so it is taken before the base
    // class reads and then kept.
    m_schema = ar.GetObjectSchema();
    LastLoadedSchema() = m_schema;
    CODComponent::Serialize(ar);
    if (m_schema >= 4 && m_schema <= 6) {
        LONG x = 0, y = 0, w = 0, h = 0;
        ar >> x >> y >> w >> h;
        m_cacheX = x;
        m_cacheY = y;
        m_cacheW = w;
        m_cacheH = h;
        m_cacheSet = true;
    } else {
        // Older files kept no geometry: the symbol stays where its bounds put it.
        m_cacheSet = false;
    }
}

void* CODMirSymbol::QueryGuid(const diagram::ODGuid& iid) {
    // The caller gets a bare void pointer, so it must already hold the address of the IODMirSymbol
    // part, which can differ from that of the object.
    if (iid == IID_IODMirSymbol) return static_cast<IODMirSymbol*>(this);
    return CODComponent::QueryGuid(iid);
}

std::unique_ptr<diagram::CODComponent> CODMirSymbol::Clone() const {
    return std::unique_ptr<diagram::CODComponent>(new CODMirSymbol(*this));
}

namespace {

constexpr UINT kTemplateSymbol = 143;

// One component of the template text: "name type left top right bottom".
bool parseTemplatePart(const std::string& text, diagram::CODComponent& into) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string name, type;
    diagram::ODRect bounds;
    if (!(in >> name >> type >> bounds.left >> bounds.top >> bounds.right >> bounds.bottom)) return false;
    into.PutBounds(bounds);
    into.Properties().Set(diagram::OD_PROP_NAME, name);
    into.Properties().Set(diagram::OD_PROP_TYPE, type);
    return true;
}

}  // namespace

// Parses the whole template into temporaries before touching the symbol, so a missing resource or
// a malformed part returns false and leaves children, name and bounds as they were.
bool CODMirSymbol::InitSymbol(int, int) {
    // The template symbol of the program's resources: the symbol itself,
    // then its parts, separated by ';'.
    const HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(kTemplateSymbol), "SYMBOL");
    const HGLOBAL loaded = found ? LoadResource(nullptr, found) : HGLOBAL{0};
    const auto* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (bytes == nullptr) return false;
    std::string text(bytes, SizeofResource(nullptr, found));
    text = text.substr(0, text.find('\0'));

    std::vector<std::unique_ptr<diagram::CODComponent>> parts;
    diagram::CODComponent symbol;
    size_t at = 0;
    // The bound includes text.size() so that the loop ends after the last part, which has no ';'
    // behind it: 20 characters with one ';' at 9 move at through 0, 10 and 21. An empty text still
    // runs once and fails as the symbol's own part.
    for (bool first = true; at <= text.size(); first = false) {
        const size_t end = std::min(text.find(';', at), text.size());
        const std::string part = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            if (!parseTemplatePart(part, symbol)) return false;
            continue;
        }
        if (part.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        auto component = std::make_unique<diagram::CODComponent>();
        if (!parseTemplatePart(part, *component)) return false;
        parts.push_back(std::move(component));
    }
    RemoveAllChildren();
    Properties().Set(diagram::OD_PROP_NAME, symbol.Properties().GetText(diagram::OD_PROP_NAME));
    Properties().Set(diagram::OD_PROP_TYPE, symbol.Properties().GetText(diagram::OD_PROP_TYPE));
    PutBounds(symbol.GetBounds());
    for (auto& part : parts) AppendChild(std::move(part));
    return true;
}

bool CODMirSymbol::ShowProperties(const std::vector<diagram::CODComponent*>&, const diagram::CODViewport&) {
    CString text;
    if (!text.LoadString(61448)) text = "Implement property page!";
    MessageBox(nullptr, text.GetString(), nullptr, MB_OK);
    return true;
}

CMirKeyModel* CODMirSymbol::GetKeyModel() const {
    return dynamic_cast<CMirKeyModel*>(GetParent());
}

int32_t CODMirSymbol::gridWidth() const {
    const CMirKeyModel* model = GetKeyModel();
    // Without a model the grid is 1 pixel, so snapping becomes plain rounding. The lower limit of
    // 1 keeps snap from dividing by zero.
    return model ? std::max(1, model->GetIntProperty(CMirKeyModel::GridWidth)) : 1;
}

int32_t CODMirSymbol::gridHeight() const {
    const CMirKeyModel* model = GetKeyModel();
    return model ? std::max(1, model->GetIntProperty(CMirKeyModel::GridHeight)) : 1;
}

namespace {
// Rounds to the nearest grid line: with a grid of 8, 11 gives 8, 12 gives 16 and 3 gives 0.
int32_t snap(double pixels, int32_t grid) {
    return RoundHalfAway(pixels / grid) * grid;
}
}  // namespace

int32_t CODMirSymbol::GetPanelLeft(const diagram::CODViewport& viewport) const {
    return RoundHalfAway(viewport.LogicalToPixelX(GetBounds().left));
}

int32_t CODMirSymbol::GetPanelTop(const diagram::CODViewport& viewport) const {
    return RoundHalfAway(viewport.LogicalToPixelY(GetBounds().top));
}

int32_t CODMirSymbol::GetPanelX(const diagram::CODViewport& viewport) const {
    // The position is rounded to a pixel before it is snapped: on a grid of 8, 11.5 becomes 12 and
    // then 16, where snapping 11.5 directly would give 8.
    return snap(GetPanelLeft(viewport), gridWidth());
}

int32_t CODMirSymbol::GetPanelY(const diagram::CODViewport& viewport) const {
    return snap(GetPanelTop(viewport), gridHeight());
}

// Not const, because the snapped width is kept for the renderer, which takes no viewport of its
// own.
int32_t CODMirSymbol::GetPanelWidth(const diagram::CODViewport& viewport) {
    m_faceWidth = snap(viewport.LogicalToPixelX(GetBounds().Width()), gridWidth());
    return m_faceWidth;
}

int32_t CODMirSymbol::GetPanelHeight(const diagram::CODViewport& viewport) {
    m_faceHeight = snap(viewport.LogicalToPixelY(GetBounds().Height()), gridHeight());
    return m_faceHeight;
}

int32_t CODMirSymbol::GetGridRows(const diagram::CODViewport& viewport) const {
    return RoundHalfAway(viewport.LogicalToPixelY(GetBounds().Height()) / gridHeight());
}

void CODMirSymbol::StorePanelGeometry(const diagram::CODViewport& viewport) {
    m_cacheX = GetPanelX(viewport);
    m_cacheY = GetPanelY(viewport);
    m_cacheW = GetPanelWidth(viewport);
    m_cacheH = GetPanelHeight(viewport);
    m_cacheSet = true;
}

// A cached rectangle wins over the current bounds, so StorePanelGeometry has to run first if the
// bounds have changed since the cache was filled. With no cache, the bounds are rounded to whole
// pixels but not snapped to the grid.
void CODMirSymbol::RestorePanelGeometry(const diagram::CODViewport& viewport) {
    if (!m_cacheSet) {
        const diagram::ODRect b = GetBounds();
        m_cacheX = RoundHalfAway(viewport.LogicalToPixelX(b.left));
        m_cacheY = RoundHalfAway(viewport.LogicalToPixelY(b.top));
        m_cacheW = RoundHalfAway(viewport.LogicalToPixelX(b.Width()));
        m_cacheH = RoundHalfAway(viewport.LogicalToPixelY(b.Height()));
        m_cacheSet = true;
    }
    const auto x = static_cast<int32_t>(viewport.PixelToLogicalX(m_cacheX));
    const auto y = static_cast<int32_t>(viewport.PixelToLogicalY(m_cacheY));
    const auto w = static_cast<int32_t>(viewport.PixelToLogicalX(m_cacheW));
    const auto h = static_cast<int32_t>(viewport.PixelToLogicalY(m_cacheH));
    SetBounds({x, y, x + w, y + h});
}

// The caller owns the returned bitmap and must delete it. The result is null when a face dimension
// is not positive or creation fails.
HBITMAP CODMirSymbol::RenderFaceBitmap() {
    if (m_faceWidth <= 0 || m_faceHeight <= 0) return nullptr;
    const CMirKeyModel* model = GetKeyModel();
    const bool twoColours = model && model->GetPalette().GetColorCount() == 2;
    HBITMAP bitmap = CreateBitmap(m_faceWidth, m_faceHeight, 1, twoColours ? 1 : 32, nullptr);
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    DrawFace(dc, RECT{0, 0, m_faceWidth, m_faceHeight});
    // GDI allows a bitmap in one device context at a time, so it has to leave this one before
    // BuildBitmapRecord can select it into another.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

std::unique_ptr<KeypadImageRecord> CODMirSymbol::BuildBitmapRecord(int32_t id, const diagram::CODViewport& viewport) {
    CMirKeyModel* model = GetKeyModel();
    if (!model) return nullptr;
    const int32_t size = model->GetImageDataSize(m_faceWidth, m_faceHeight);
    std::vector<uint8_t> pixels;
    // Without a bitmap, pixels stays empty and the record is still built.
    if (HBITMAP bitmap = RenderFaceBitmap()) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        model->PackImageData(dc, m_faceWidth, m_faceHeight, size, pixels);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
    return MakeBitmapRecord(id, static_cast<int16_t>(GetPanelX(viewport)), static_cast<int16_t>(GetPanelY(viewport)),
                            static_cast<int16_t>(m_faceWidth), static_cast<int16_t>(m_faceHeight),
                            static_cast<uint8_t>(model->GetPalette().GetBitsPerPixel()), pixels);
}

void CODMirSymbol::DrawLabel(HDC dc, const std::string& text, RECT rect, const LOGFONT& font, COLORREF colour,
                             int horizontal, int vertical) {
    LOGFONT crisp = font;
    crisp.lfQuality = NONANTIALIASED_QUALITY;
    HFONT handle = CreateFontIndirect(&crisp);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(handle));
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    // DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE, and DT_NOPREFIX draws
    // '&' as a plain character.
    UINT format = DT_SINGLELINE | DT_NOPREFIX;
    // In both directions 1 means centred and 2 the far edge; other values fall back to left or
    // top.
    format |= horizontal == 1 ? DT_CENTER : horizontal == 2 ? DT_RIGHT : DT_LEFT;
    format |= vertical == 1 ? DT_VCENTER : vertical == 2 ? DT_BOTTOM : DT_TOP;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(handle));
}

}  // namespace keypad
