#include "model/pages/ShapeData.h"

#include "afx/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/project/ModelStrings.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "model/resource.h"
#include "SVGColor.h"
#include "SVGElement.h"
#include "SVGNumber.h"

IMPLEMENT_SERIAL(CLineData, CCharShapeData, 0)
IMPLEMENT_SERIAL(CCharLineData, CLineData, 0)
IMPLEMENT_SERIAL(CRectData, CCharShapeData, 0)
IMPLEMENT_SERIAL(CCharRectData, CRectData, 0)
IMPLEMENT_SERIAL(COvalData, CSVGDataChunk, 0)

using model::Rect;

namespace model {
namespace {

const std::array<LineStyle, 8> kLineStyles = {{
    {128, {0xC4, 0xC4, 0xC4, 0, 0, 0, 0, 0}},
    {129, {0xB3, 0, 0, 0, 0, 0, 0xB3, 0xB3}},
    {130, {0xCD, 0xCD, 0xCD, 0, 0, 0, 0, 0}},
    {131, {0xBA, 0, 0, 0, 0, 0, 0xBA, 0xBA}},
    {132, {0x2D, 0x2D, 0x2D, 0, 0, 0, 0, 0}},
    {133, {0x7C, 0, 0, 0, 0, 0, 0x7C, 0x7C}},
    {134, {0x2E, 0x2E, 0x2E, 0, 0, 0, 0, 0}},
    {135, {0x3A, 0, 0, 0, 0, 0, 0x3A, 0x3A}},
}};

struct PointF {
    double x, y;
};

// The pixel rows of a convex polygon: every pixel whose centre lies inside.
Region PolygonRegion(const std::vector<PointF>& points) {
    Region region;
    double minY = points[0].y, maxY = points[0].y;
    for (const PointF& p : points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    for (LONG y = static_cast<LONG>(std::floor(minY)); y < static_cast<LONG>(std::ceil(maxY)); ++y) {
        const double yc = y + 0.5;
        double left = 1e9, right = -1e9;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const PointF a = points[i], b = points[i + 1];
            if ((yc < std::min(a.y, b.y)) || (yc > std::max(a.y, b.y)) || a.y == b.y) continue;
            const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x), right = std::max(right, x);
        }
        if (left > right) continue;
        region.AddRect({static_cast<LONG>(std::lround(left)), y, static_cast<LONG>(std::lround(right)), y + 1});
    }
    return region;
}

bool IsPixelPanel() { return CurrentPanelDescription().IsPixelAddressed(); }
bool IsColourDisplay() { return CurrentPanelDescription().HasColour(); }
Size PanelCell() { return {CurrentPanelDescription().CharWidth(), CurrentPanelDescription().CharHeight()}; }

// Grows the rectangle to at least one cell each way.
Rect AtLeastOneCell(Rect r, Size cell) {
    if (r.Height() < cell.cy) r.bottom = r.top + cell.cy;
    if (r.Width() < cell.cx) r.right = r.left + cell.cx;
    return r;
}

// Reads a stored coordinate beyond the panel as the 16-bit negative value the
// panel wrote.
LONG WidenNegative(LONG stored, LONG limit) {
    if (stored > limit) return static_cast<LONG>(static_cast<DWORD>(stored) | 0xFFFF0000u);
    return stored;
}

}  // namespace

Rect InflateRectByThickness(Rect r, int t) {
    return {r.left - t / 2, r.top - t / 2, r.right + (t - t / 2), r.bottom + (t - t / 2)};
}

Rect DeflateRectByThickness(Rect r, int t) {
    return {r.left + t / 2, r.top + t / 2, r.right - (t - t / 2), r.bottom - (t - t / 2)};
}

const std::array<LineStyle, 8>& LineShapeStyles() { return kLineStyles; }

void SetShapeStyle(CSVGDataChunk& shape, BYTE style) {
    shape.SetRecordByte(SVG_STYLE_OFFSET, style);
    shape.GetRecord()->type = (IsPixelPanel() && style == 0) ? SHAPE_KIND_PIXEL : SHAPE_KIND_CELLS;
}

bool IsShapeSizeValid(const sOBHDR& record, const Rect& r, bool cells) {
    LONG minWidth = 2 * record.gridCode, minHeight = 2 * record.gridCode;
    if (const int step = CurrentEditorState().SnapGridStep(); step > 0)
        minWidth = std::max<LONG>(minWidth, step), minHeight = std::max<LONG>(minHeight, step);
    if (cells) minWidth = PanelCell().cx, minHeight = PanelCell().cy;
    return std::labs(r.Height()) >= minHeight && std::labs(r.Width()) >= minWidth;
}

}  // namespace model

// ---- lines ------------------------------------------------------------------

CLineData::CLineData() { ApplyLineDefaults(); }

CLineData::CLineData(const CLineData& other) : CLineData() { CopyNumbers(other); }

void CLineData::ApplyLineDefaults() {
    record_.head.subKind = SHAPE_TYPE_LINE;
    record_.head.drawingLevel = 4;
    model::SetShapeStyle(*this, 0);
    startAtLeft = startAtTop = 1;
    vertical = 0;
    acceptOpenBoxes = TRUE;
    gapLimit = 3;
    stopAtLineChars = TRUE;
}

void CLineData::SetDefaults() {
    CCharShapeData::SetDefaults();
    record_.head.subKind = SHAPE_TYPE_LINE;
    model::SetShapeStyle(*this, 0);
    record_.head.drawingLevel = 4;
}

void CLineData::CopyNumbers(const CDataChunk& other) {
    CCharShapeData::CopyNumbers(other);
    if (auto* line = dynamic_cast<const CLineData*>(&other); line && line != this) {
        startAtLeft = line->startAtLeft;
        startAtTop = line->startAtTop;
        vertical = line->vertical;
    }
}

BYTE CLineData::PackFlags() const {
    return static_cast<BYTE>((startAtLeft ? LINE_FLAG_START_LEFT : 0) | (startAtTop ? LINE_FLAG_START_TOP : 0) |
                             (vertical ? LINE_FLAG_VERTICAL : 0));
}

void CLineData::UnpackFlags(BYTE flags) {
    startAtLeft = (flags & LINE_FLAG_START_LEFT) ? 1 : 0;
    startAtTop = (flags & LINE_FLAG_START_TOP) ? 1 : 0;
    vertical = (flags & LINE_FLAG_VERTICAL) ? 1 : 0;
}

void CLineData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) record_.head.alignment = PackFlags();
    CCharShapeData::Serialize(ar);
    if (!ar.IsStoring()) UnpackFlags(record_.head.alignment);
}

UINT CLineData::GetRecordSize() const { return IsCharacterMode() ? SHAPE_CELL_RECORD_SIZE : SVG_RECORD_SIZE; }
WORD CLineData::GetDrawClass() const { return model::IsPixelPanel() ? 4 : 3; }
DWORD CLineData::GetPlacementFlags() const { return model::IsPixelPanel() ? 0x100 : 0x40; }
DWORD CLineData::GetCapabilities() const {
    return IsCharacterMode() ? SHAPE_CAP_CENTRE_ON_DROP : (SHAPE_CAP_CENTRE_ON_DROP | SHAPE_CAP_SVG);
}

BYTE CLineData::GetShapeStyle() const {
    const BYTE style = GetStyle();
    if (!(style & 0x80)) return style;
    return static_cast<BYTE>((style & ~1) | (vertical ? 1 : 0));
}

const model::LineStyle* CLineData::GetStyleEntry() const {
    const BYTE code = GetShapeStyle();
    for (const model::LineStyle& style : model::LineShapeStyles())
        if (style.code == code) return &style;
    return nullptr;
}

Rect CLineData::GetRect(int withThickness) const {
    const Rect rect = CCharShapeData::GetRect();
    if (withThickness && model::IsPixelPanel()) return model::InflateRectByThickness(rect, record_.head.gridCode);
    return rect;
}

void CLineData::SetRect(const Rect& requested) {
    Rect r = requested;
    const Rect c = GetRect();
    const bool isNew = c == Rect{};
    if (!isNew) {
        // Dragging one end onto or past the other flips the direction.
        if (r.Width() != 0 && ((r.left == c.left && r.right <= c.left) || (r.right == c.right && r.left >= c.right)))
            startAtLeft = !startAtLeft;
        if (r.Height() != 0 &&
            ((r.bottom == c.bottom && r.top >= c.bottom) || (r.top == c.top && r.bottom <= c.top)))
            startAtTop = !startAtTop;
    } else {
        if (r.Width() < 0) startAtLeft = !startAtLeft;
        if (r.Height() < 0) startAtTop = !startAtTop;
    }
    if (IsCharacterMode()) {
        const model::Size cell = model::PanelCell();
        const LONG w = std::labs(r.Width()), h = std::labs(r.Height());
        if (!(w == cell.cx && h == cell.cy)) vertical = (w < h) ? 1 : 0;
        if (!isNew) {
            if (!vertical && h != cell.cy) r.top = c.top, r.bottom = c.bottom;
            if (vertical && w != cell.cx) r.left = c.left, r.right = c.right;
        } else if (vertical) {
            r.right = r.left + cell.cx;
        } else {
            r.bottom = r.top + cell.cy;
        }
    }
    CCharShapeData::SetRect(r);
}

void CLineData::SetRectExact(const Rect& r) {
    // A rectangle drawn or dragged over turns the line over: the start
    // corner takes that over and the rectangle is kept normalised, since
    // the project file stores no negative extent.
    if (r.Width() < 0) startAtLeft = !startAtLeft;
    if (r.Height() < 0) startAtTop = !startAtTop;
    CCharShapeData::SetRectExact(r.Normalized());
}

void CLineData::GetRegion(model::Region& region) const {
    const int t = record_.head.gridCode;
    const double b = std::max(1, t / 2);
    const Rect raw = GetRect();
    const Rect n = raw.Normalized();
    const bool left = (raw.Width() < 0) ? !startAtLeft : startAtLeft;
    const bool top = (raw.Height() < 0) ? !startAtTop : startAtTop;
    const double L = n.left, T = n.top, R = n.right, B = n.bottom;
    if (left == top)
        region = model::PolygonRegion(
            {{L + b, T - b}, {R + b, B - b}, {R + b - t, B - b + t}, {L + b - t, T - b + t}, {L + b, T - b}});
    else
        region = model::PolygonRegion(
            {{R + b, T + b}, {L + b, B + b}, {L + b - t, B + b - t}, {R + b - t, T + b - t}, {R + b, T + b}});
}

BOOL CLineData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                  bool showMessage) {
    const BOOL result = CCharShapeData::AdaptToPanelModel(document, panel, showMessage);
    if (panel.IsPixelAddressed() && !IsCharacterMode()) return result;
    const model::Size cell{panel.CharWidth(), panel.CharHeight()};
    Rect r = GetRect();
    if (!(r.Width() == cell.cx && r.Height() == cell.cy)) vertical = std::labs(r.Width()) < std::labs(r.Height());
    if (GetStyle() < 128) model::SetShapeStyle(*this, static_cast<BYTE>(128 + vertical));
    r = model::AtLeastOneCell(r, cell);
    if (!vertical && r.Height() > cell.cy) r.bottom = r.top + cell.cy;
    if (vertical && r.Width() > cell.cx) r.right = r.left + cell.cx;
    SetRectExact(r);
    return result;
}

BOOL CLineData::ReplaceInDocument(const CCharShapeData& replaced) {
    if (replaced.GetStyle() != 0 && GetStyle() == 0) {
        const model::Size cell = model::PanelCell();
        Rect r = GetRect();
        if (r.Height() == cell.cy) r.top = r.bottom = r.top + cell.cy / 2;
        else if (r.Width() == cell.cx) r.left = r.right = r.left + cell.cx / 2;
        SetRectExact(r);
    }
    return TRUE;
}

void CLineData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    // Packed first, so that the text a line is stored as carries the same
    // byte 31 on the first save as on every later one.
    record_.head.alignment = PackFlags();
    CCharShapeData::StoreObjectRecord(image, project, pageNumber);
    if (image.size() < sizeof(sOBHDR)) return;
    auto* stored = reinterpret_cast<sOBHDR*>(image.data());
    if (model::IsPixelPanel() && !IsCharacterMode()) {
        const Rect outer = model::InflateRectByThickness(GetRect(), record_.head.gridCode);
        stored->x = outer.left, stored->y = outer.top;
        stored->width = outer.Width(), stored->height = outer.Height();
    }
    record_.head.alignment = stored->alignment = PackFlags();
}

void CLineData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    if (!TakesRecordKind(image)) return;
    CCharShapeData::LoadObjectRecord(image, project, pageNumber);
    if (image.size() < sizeof(sOBHDR)) return;
    if (model::IsPixelPanel() && !IsCharacterMode()) {
        const model::PanelDescription& panel = model::CurrentPanelDescription();
        const int t = record_.head.gridCode;
        sOBHDR& head = record_.head;
        head.x = model::WidenNegative(head.x, panel.CharWidth() * panel.TextColumns() + t);
        head.y = model::WidenNegative(head.y, panel.CharHeight() * panel.TextRows() + t);
        const Rect outer{head.x, head.y, head.x + head.width, head.y + head.height};
        SetRectExact(model::DeflateRectByThickness(outer, t));
    }
    UnpackFlags(record_.head.alignment);
}

void CLineData::ReadLineFromCells(const BYTE* entry, BYTE startCharacter) {
    if (entry) {
        UnpackFlags(entry[6]);
        return;
    }
    for (const model::LineStyle& style : model::LineShapeStyles()) {
        if (style.chars[0] != startCharacter) continue;
        vertical = (style.code & 1) ? 1 : 0;
        startAtLeft = startAtTop = 1;
        return;
    }
}

void CLineData::StoreToCellRecord(BYTE* record) const {
    CCharShapeData::StoreToCellRecord(record);
    record[0] = CELLSHAPE_KIND_LINE;
    record[1] = GetShapeStyle();
    record[6] = static_cast<BYTE>((record[6] & ~LINE_FLAGS_MASK) | PackFlags());
}

void CLineData::LoadLineFromCellRecord(const CEditBuffer& buffer, const BYTE* record) {
    LoadFromCellRecord(buffer, record, 0, 0);
    ReadLineFromCells(record, 0);
}

void CLineData::StoreRunEntry(BYTE* entry) const {
    const model::Rect cells = GetRectInCells();
    entry[0] = RUN_ENTRY_LINE;
    entry[1] = GetShapeStyle();
    entry[2] = static_cast<BYTE>(cells.top);
    entry[3] = static_cast<BYTE>(cells.left);
    entry[4] = static_cast<BYTE>(cells.Height());
    entry[5] = static_cast<BYTE>(cells.Width());
    entry[6] = static_cast<BYTE>((entry[6] & ~LINE_FLAGS_MASK) | PackFlags());
}

CCharLineData::CCharLineData() { ApplyCharLineDefaults(); }

void CCharLineData::SetDefaults() {
    CLineData::SetDefaults();
    ApplyCharLineDefaults();
}

void CCharLineData::ApplyCharLineDefaults() {
    record_.head.drawingLevel = 8;
    model::SetShapeStyle(*this, 128);
}

// ---- rectangles -------------------------------------------------------------

CRectData::CRectData() { ApplyRectDefaults(); }

CRectData::CRectData(const CRectData& other) : CRectData() { CopyNumbers(other); }

void CRectData::ApplyRectDefaults() {
    record_.head.subKind = SHAPE_TYPE_RECTANGLE;
    record_.head.drawingLevel = 4;
    model::SetShapeStyle(*this, 0);
    record_.head.drawMode = model::IsColourDisplay() ? CHARSHAPE_MODE_FILLED : CHARSHAPE_MODE_OUTLINE;
}

void CRectData::SetDefaults() {
    CCharShapeData::SetDefaults();
    ApplyRectDefaults();
}

UINT CRectData::GetRecordSize() const { return IsCharacterMode() ? SHAPE_CELL_RECORD_SIZE : SVG_RECORD_SIZE; }
WORD CRectData::GetDrawClass() const { return model::IsPixelPanel() ? 4 : 3; }
DWORD CRectData::GetPlacementFlags() const { return model::IsPixelPanel() ? 0x100 : 0x40; }

bool CRectData::IsSizeValid(const Rect& r) const { return model::IsShapeSizeValid(record_.head, r, IsCharacterMode()); }

BOOL CRectData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                  bool showMessage) {
    const BOOL result = CCharShapeData::AdaptToPanelModel(document, panel, showMessage);
    const model::Size cell{panel.CharWidth(), panel.CharHeight()};
    if (!panel.IsPixelAddressed() || IsCharacterMode()) {
        if (GetStyle() < 128) model::SetShapeStyle(*this, 128);
        SetRectExact(model::AtLeastOneCell(GetRect(), cell));
    } else if (GetStyle() != 0) {
        Rect r = GetRect();
        if (r.Height() == cell.cy) r.top = r.bottom = r.top + cell.cy / 2;
        if (r.Width() == cell.cx) r.left = r.right = r.left + cell.cx / 2;
        SetRectExact(r);
    }
    return result;
}

CCharRectData::CCharRectData() { ApplyCharRectDefaults(); }

void CCharRectData::SetDefaults() {
    CRectData::SetDefaults();
    ApplyCharRectDefaults();
}

void CCharRectData::ApplyCharRectDefaults() {
    record_.head.drawingLevel = 3;
    model::SetShapeStyle(*this, 128);
}

// ---- ovals ------------------------------------------------------------------

COvalData::COvalData() {
    record_.head.subKind = SHAPE_TYPE_OVAL;
    record_.head.drawingLevel = 4;
}

COvalData::COvalData(const COvalData& other) : COvalData() { CopyNumbers(other); }

// The whole shape record's defaults, kind included: an oval left with the
// plain object kind would come back from the file as another object.
void COvalData::SetDefaults() {
    InitShapeRecord();
    record_.head.subKind = SHAPE_TYPE_OVAL;
    record_.head.drawingLevel = 4;
}


bool COvalData::IsSizeValid(const Rect& r) const { return model::IsShapeSizeValid(record_.head, r, false); }

void COvalData::GetRegion(model::Region& region) const {
    region.Clear();
    const Rect r = GetRect().Normalized();
    const double a = r.Width() / 2.0, b = r.Height() / 2.0;
    if (a <= 0 || b <= 0) return;
    const double cx = r.left + a, cy = r.top + b;
    for (LONG y = r.top; y < r.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / b;
        const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        region.AddRect({static_cast<LONG>(std::lround(cx - half)), y, static_cast<LONG>(std::lround(cx + half)), y + 1});
    }
}

namespace {

BYTE OvalPaletteMode(const model::PanelDescription& panel) {
    if (!panel.HasColour()) return 1;
    const int code = panel.ColourBits();
    if (code > 7 && panel.Has256ColourObjects()) return 2;
    if (code >= 4) return 0;
    if (code == 3) return 4;
    return 1;
}

BYTE ConvertIndex(BYTE index, BYTE oldMode, BYTE newMode) {
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const int converted = palette.GetPaletteIndex(palette.GetPaletteColor(index, oldMode), newMode);
    return converted < 0 ? index : static_cast<BYTE>(converted);
}

}  // namespace

BYTE model::ShapePaletteMode(const model::PanelDescription& panel) { return OvalPaletteMode(panel); }

BOOL COvalData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                  bool showMessage) {
    const BYTE oldMode = record_.head.paletteKind;
    if (!CObDataChunk::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const BYTE newMode = OvalPaletteMode(panel);
    record_.head.paletteKind = newMode;
    if (newMode != oldMode && oldMode != 1 && newMode != 1) {
        record_.head.colour1 = ConvertIndex(record_.head.colour1, oldMode, newMode);
        SetRecordByte(SVG_TEXT_COLOUR_OFFSET, ConvertIndex(RecordByte(SVG_TEXT_COLOUR_OFFSET), oldMode, newMode));
    }
    return TRUE;
}

// ---- SVG form ---------------------------------------------------------------

namespace {

constexpr unsigned kAttrHeight = 3, kAttrWidth = 4, kAttrX1 = 7, kAttrX2 = 8, kAttrY1 = 9, kAttrY2 = 10;
constexpr unsigned kAttrX = 11, kAttrY = 12, kAttrCx = 13, kAttrCy = 14, kAttrRx = 16, kAttrRy = 17;
constexpr unsigned kAttrFill = 22, kAttrStroke = 23, kAttrStrokeWidth = 24;

void SetInt(SVGElement& element, unsigned code, int value) {
    SVGLength length;
    length.setIntValue(value);
    element.setAttributeValue(code, length);
}

void SetReal(SVGElement& element, unsigned code, double value) {
    SVGLength length;
    length.setRealValue(static_cast<float>(value));
    element.setAttributeValue(code, length);
}

void SetPaint(SVGElement& element, unsigned code, DWORD colour) {
    SVGPaint paint;
    paint.setRGBValue(colour);
    element.setAttributeValue(code, paint);
}

}  // namespace

void CLineData::FillSvgElement(SVGElement& element) const {
    CCharShapeData::FillSvgElement(element);
    const Rect r = GetRect();
    SetInt(element, kAttrX1, startAtLeft ? r.left : r.right);
    SetInt(element, kAttrY1, startAtTop ? r.top : r.bottom);
    SetInt(element, kAttrX2, startAtLeft ? r.right : r.left);
    SetInt(element, kAttrY2, startAtTop ? r.bottom : r.top);
    SetPaint(element, kAttrStroke, PaintColour(GetColour1()));
    SetInt(element, kAttrStrokeWidth, record_.head.gridCode);
    element.setAttributeString(kAttrFill, "none");
}

namespace {

// Stroke, stroke width and fill of the closed shapes.
void SetClosedPaint(SVGElement& element, DWORD stroke, int thickness, bool filled, DWORD fill) {
    SetPaint(element, kAttrStroke, stroke);
    SetInt(element, kAttrStrokeWidth, thickness);
    if (filled)
        SetPaint(element, kAttrFill, fill);
    else
        element.setAttributeString(kAttrFill, "none");
}

}  // namespace

void CRectData::FillSvgElement(SVGElement& element) const {
    CCharShapeData::FillSvgElement(element);
    const Rect r = GetRect();
    const int t = record_.head.gridCode;
    SetReal(element, kAttrX, r.left + t / 2.0);
    SetReal(element, kAttrY, r.top + t / 2.0);
    SetReal(element, kAttrWidth, r.Width() - t);
    SetReal(element, kAttrHeight, r.Height() - t);
    SetClosedPaint(element, PaintColour(GetColour1()), t, record_.head.drawMode == CHARSHAPE_MODE_FILLED,
                   PaintColour(FillColourValue()));
}

void COvalData::FillSvgElement(SVGElement& element) const {
    CSVGDataChunk::FillSvgElement(element);
    const Rect r = GetRect();
    const int t = record_.head.gridCode;
    SetReal(element, kAttrCx, r.left + r.Width() / 2.0);
    SetReal(element, kAttrCy, r.top + r.Height() / 2.0);
    SetReal(element, kAttrRx, r.Width() / 2.0 - t / 2.0);
    SetReal(element, kAttrRy, r.Height() / 2.0 - t / 2.0);
    SetClosedPaint(element, PaintColour(GetColour1()), t, record_.head.drawMode == CHARSHAPE_MODE_FILLED,
                   PaintColour(FillColourValue()));
}
