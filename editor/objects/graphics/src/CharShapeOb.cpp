/*
 * Draws, tracks and hit-tests lines and rectangles in two forms: character shapes, made of rows of
 * panel text, and vector shapes, painted with GDI pens and brushes. The chunk's style picks the
 * form, and the line and rectangle classes send each call to the character code or to their own.
 * For character shapes the rows are built when a chunk is attached or its rectangle changes, and
 * drawing only shows the stored text. Lines also keep a feedback region during a drag, which is
 * inverted onto the screen and owned by the object.
 */
#include "graphics/CharShapeOb.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "GraphicsModule.h"
#include "ObjectSheet.h"
#include "ShapePaint.h"
#include "afxui/CWnd.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "draw/PanelTextDrawing.h"
#include "graphics/LineRectPpg.h"
#include "model/pages/ShapeData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelTextHost.h"
#include "objbase/ObPps.h"
#include "graphics/resource.h"
#include "win32ui/gdi_paths.h"
#include "win32ui/window.h"

namespace graphics {

// Selects pen and brush for one vector shape and keeps what was selected before. The object must
// live until the shape is drawn, since its destructor takes both out again. A line width of zero
// in the record counts as one.
ShapePaint::ShapePaint(CDC* dc, const sOBHDR& head, BYTE fillIndex)
    : m_dc(dc), m_width(std::max<int>(1, head.gridCode)), m_previousMode(dc->SetBkMode(TRANSPARENT)) {
    if (head.drawMode == CHARSHAPE_MODE_OUTLINE) {
        // The null brush leaves the inside of an outlined shape to whatever lies below it.
        m_previousBrush = dc->SelectObject(GetStockObject(NULL_BRUSH));
    } else {
        m_brush = CreateSolidBrush(ShownColour(fillIndex, head.paletteKind));
        m_previousBrush = dc->SelectObject(reinterpret_cast<HGDIOBJ>(m_brush));
    }
    m_pen = CreatePen(PS_SOLID, m_width, ShownColour(head.colour1, head.paletteKind));
    m_previousPen = dc->SelectObject(reinterpret_cast<HGDIOBJ>(m_pen));
}

ShapePaint::~ShapePaint() {
    // The old objects go back first, because GDI does not delete a pen or brush that is still
    // selected. The stock brush of an outline is not ours to delete.
    m_dc->SelectObject(m_previousPen);
    m_dc->SelectObject(m_previousBrush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(m_pen));
    if (m_brush) DeleteObject(reinterpret_cast<HGDIOBJ>(m_brush));
    m_dc->SetBkMode(m_previousMode);
}

}  // namespace graphics

namespace {

const model::PanelDescription& Panel() { return model::CurrentPanelDescription(); }
model::Size Cell() { return {std::max(1, Panel().CharWidth()), std::max(1, Panel().CharHeight())}; }

// Negative distances shrink the rectangle, which is how the hit tests get the inside of a frame.
model::Rect Inflated(model::Rect r, LONG dx, LONG dy) { return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy}; }

// The four strips one cell wide along the edges of a rectangle that is
// whole cells.
std::array<model::Rect, 4> BorderStrips(const model::Rect& r) {
    const model::Size c = Cell();
    // The strips overlap in the corner cells. For 0, 0, 32, 64 and cells of 8 by 16, the top strip
    // is 0, 0, 32, 16 and the left one 0, 0, 8, 64.
    return {model::Rect{r.left, r.top, r.right, r.top + c.cy}, model::Rect{r.left, r.bottom - c.cy, r.right, r.bottom},
            model::Rect{r.left, r.top, r.left + c.cx, r.bottom}, model::Rect{r.right - c.cx, r.top, r.right, r.bottom}};
}

// The separator goes between rows and not after the last, so three rows hold two separators and no
// empty row follows.
std::string JoinRows(const std::vector<std::string>& rows) {
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i) text.push_back(separator);
        text += rows[i];
    }
    return text;
}

// Whether the point lies in the convex polygon (corners in either order).
bool InConvexPolygon(const std::array<model::Point, 4>& corners, model::Point p) {
    int sign = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const model::Point a = corners[i], b = corners[(i + 1) % corners.size()];
        // The sign tells on which side of the edge the point lies. A point inside is on the same
        // side of all four edges, so the first change of sign rules it out. The products are taken
        // in 64 bits.
        const long long cross = static_cast<long long>(b.x - a.x) * (p.y - a.y) - static_cast<long long>(b.y - a.y) * (p.x - a.x);
        // A point exactly on an edge's line has no side and does not decide, so points on the
        // border count as inside.
        if (cross == 0) continue;
        const int side = cross > 0 ? 1 : -1;
        if (sign != 0 && side != sign) return false;
        sign = side;
    }
    return true;
}

// A box of six pixels: around (10, 10) it runs from 7 to 13 each way.
RECT HandleAround(LONG x, LONG y) { return RECT{x - 3, y - 3, x + 3, y + 3}; }

// Inverts a band with the halftone pattern, clipped to the band over its
// box, so a second call takes it away.
void InvertBand(CDC* dc, HRGN band) {
    RECT box{};
    // Both an error and an empty region fall under this test, so a band that could not be created
    // draws nothing.
    if (GetRgnBox(band, &box) <= NULLREGION) return;
    CBrush* halftone = CDC::GetHalftoneBrush();
    // The halftone brush is borrowed: it is selected for the one call and then deselected, not
    // deleted.
    HGDIOBJ previous = halftone ? dc->SelectObject(reinterpret_cast<HGDIOBJ>(halftone->m_hObject)) : nullptr;
    ::SelectClipRgn(*dc, band);
    dc->PatBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    ::SelectClipRgn(*dc, nullptr);
    if (previous) dc->SelectObject(previous);
}

// The parallelogram around a line between two corners of a rectangle,
// half its width on each side measured along the axes.
std::array<POINT, 4> LineBand(const model::Rect& r, bool mainDiagonal, LONG half) {
    // The corners are listed in order around the band, as the polygon region and the hit test
    // need. For 0, 0, 100, 50 with half 1, the main diagonal gives (1, -1), (101, 49), (99, 51),
    // (-1, 1).
    const LONG L = r.left, T = r.top, R = r.right, B = r.bottom;
    if (mainDiagonal) return {POINT{L + half, T - half}, {R + half, B - half}, {R - half, B + half}, {L - half, T + half}};
    return {POINT{R + half, T + half}, {L + half, B + half}, {L - half, B - half}, {R - half, T - half}};
}

// Whether a vector line runs along the rectangle's main diagonal (top-left
// to bottom-right): its start corner says so, and a rectangle turned over
// in one direction by a drag turns the line over.
bool RunsAlongMainDiagonal(const CLineData* line, const model::Rect& r) {
    // A line from bottom left to top right is off the main diagonal; a drag that makes only the
    // width negative puts it on. Turning over both ways cancels out. Without line data the main
    // diagonal is assumed.
    bool main = !line || line->startAtLeft == line->startAtTop;
    if ((r.Width() < 0) != (r.Height() < 0)) main = !main;
    return main;
}

void FillRect(CDC* dc, const model::Rect& r, COLORREF colour) {
    const RECT area{r.left, r.top, r.right, r.bottom};
    dc->FillSolidRect(&area, colour);
}

}  // namespace

// ---- character shapes -------------------------------------------------------

CCharShapeData* CCharShapeOb::GetShapeData() const { return dynamic_cast<CCharShapeData*>(m_pChunk); }

// Styles above 127 are drawn as characters, the rest as vectors. Without shape data the answer is
// false, so the vector path is taken.
bool CCharShapeOb::IsCharacterStyle() const {
    const CCharShapeData* data = GetShapeData();
    return data && data->GetStyle() > 127;
}

model::Size CCharShapeOb::GetDefaultSize() const { return {4 * Cell().cx, 4 * Cell().cy}; }

void CCharShapeOb::AttachData(CObDataChunk* chunk) {
    CPavOb::AttachData(chunk);
    BuildShapeText();
}

// The number of rows and columns depends on the size, so the text is built again after each
// rectangle update.
void CCharShapeOb::RectFromData() {
    CPavOb::RectFromData();
    BuildShapeText();
}

// Lays out the style's rows for the chunk's size in cells. Without shape data, or with a style
// that has no index, the text built earlier stays.
void CCharShapeOb::BuildShapeText() {
    const CCharShapeData* data = GetShapeData();
    if (!data) return;
    const int index = CCharShapeData::StyleIndex(data->GetStyle());
    if (index < 0) return;
    m_shapeText = JoinRows(model::StyleRows(model::LineStyles()[static_cast<std::size_t>(index)], data->GetSizeInCells()));
}

void CCharShapeOb::Draw(CDC* dc, const model::Rect* target, int flags) { DrawCharacters(dc, target, flags, false); }

// Shared by character shapes and character lines. With line set, the text is drawn opaque and no
// frame background is laid first. Every device setting changed here is put back before the crop
// marks are drawn.
void CCharShapeOb::DrawCharacters(CDC* dc, const model::Rect* target, int flags, bool line) {
    const CCharShapeData* data = GetShapeData();
    if (!dc || !data || !data->IsShownInLanguage(m_nLanguage)) return;
    const model::Rect r = DrawRect(target).Normalized();
    if (!m_shapeText.empty()) {
        // GetRecord is not const, hence the cast; the record is only read here.
        const sOBHDR& head = *const_cast<CCharShapeData*>(data)->GetRecord();
        const model::PanelDescription& panel = Panel();
        // A panel without colour ignores the record's text colour and uses the display's own
        // entry.
        const COLORREF text =
            panel.HasColour() ? graphics::ShownColour(head.colour1, head.paletteKind) : graphics::ShownRgb(draw::DisplayColour(0));
        const bool filled = head.drawMode == CHARSHAPE_MODE_FILLED;
        const COLORREF background = filled ? graphics::ShownColour(data->RecordByte(SVG_FILL_COLOUR_OFFSET), head.paletteKind)
                                           : graphics::ShownRgb(draw::DisplayColour(4));
        const COLORREF previousText = dc->SetTextColor(text);
        const COLORREF previousBack = dc->SetBkColor(background);
        const int previousMode = dc->SetBkMode(OPAQUE);
        // A filled shape gets its whole rectangle painted first, so the inside has the fill colour
        // even where the text leaves gaps.
        if (filled) {
            FillRect(dc, r, background);
        } else if (!line && !panel.IsPixelAddressed() && !panel.HasColour()) {
            // A monochrome text panel shows the frame on its own background
            // and leaves the inside to what lies below.
            const model::Rect cells = model::CellRectToPixels(model::PixelRectToCells(r));
            for (const model::Rect& strip : BorderStrips(cells))
                FillRect(dc, strip, background);
        }
        HGDIOBJ previousFont = draw::SelectPanelFont(*dc, 1, 0);
        // Other shapes draw their text transparently, so what lies below shows through the inside
        // of the frame.
        const UINT opaque = (filled || line) ? draw::kPanelTextOpaque : 0;
        draw::DrawPanelText(*dc, m_shapeText, RECT{r.left, r.top, r.right, r.bottom}, opaque, SIZE{1, 1}, 1);
        if (previousFont) dc->SelectObject(previousFont);
        dc->SetBkMode(previousMode);
        dc->SetBkColor(previousBack);
        dc->SetTextColor(previousText);
    }
    if (flags == 0 && GetCropMarks()) DrawCropMarks(dc, target);
}

// Gives the area the shape really covers: a frame one cell wide, without its inside.
BOOL CCharShapeOb::GetOutlineRgn(CDC*, model::Region* out) const {
    if (!out) return FALSE;
    out->Clear();
    const model::Rect r = m_rect.Normalized();
    const model::Size c = Cell();
    // At two cells or fewer the strips meet and no inside is left, so the whole rectangle is
    // returned. With 8 by 16 cells, that is a width up to 16 or a height up to 32; 24 by 48 leaves
    // one free cell in the middle.
    if (r.Width() <= 2 * c.cx || r.Height() <= 2 * c.cy) {
        out->SetRect(r);
        return TRUE;
    }
    for (const model::Rect& strip : BorderStrips(r)) out->AddRect(strip);
    return TRUE;
}

void CCharShapeOb::AppendContextMenu(CMenu* menu) {
    const CCharShapeData* data = GetShapeData();
    // A chunk with style 0 gets no conversion item, and no separator either.
    if (!menu || !data || data->GetStyle() == 0) return;
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, ID_CONVERT_TO_TEXT, graphics::OwnString(IDS_CONVERT_TO_TEXT).GetString());
}

// An unfilled shape is hit only on its frame, so objects inside it can still be picked. A shape
// not shown in the current language cannot be hit.
BOOL CCharShapeOb::HitTest(model::Point point) const {
    const CCharShapeData* data = GetShapeData();
    const model::Rect r = m_rect.Normalized();
    if (!data || !r.Contains(point) || !data->IsShownInLanguage(m_nLanguage)) return FALSE;
    if (data->GetDrawMode() == CHARSHAPE_MODE_FILLED) return TRUE;
    const model::Size c = Cell();
    // The frame is one cell plus two pixels of tolerance. For 0, 0, 80, 80 and cells of 8 by 16,
    // points within 10, 18, 70, 62 miss.
    return Inflated(r, -(c.cx + 2), -(c.cy + 2)).Contains(point) ? FALSE : TRUE;
}

// Tests the four border strips on whole cells, so a rectangle lying entirely inside the frame does
// not count as touching it.
BOOL CCharShapeOb::IntersectsRect(const model::Rect& panelRect) const {
    const model::Rect cells = model::CellRectToPixels(model::PixelRectToCells(m_rect.Normalized()));
    for (const model::Rect& strip : BorderStrips(cells))
        if (strip.Intersects(panelRect)) return TRUE;
    return FALSE;
}

// ---- character lines ----------------------------------------------------------

CLineData* CCharLineOb::GetLineData() const { return dynamic_cast<CLineData*>(m_pChunk); }

bool CCharLineOb::IsVertical() const {
    const CLineData* line = GetLineData();
    return line && line->vertical;
}

UINT CCharLineOb::GetKind() const {
    // Without a chunk the second kind is reported, as it is for any drawing level other than the
    // character line's.
    return m_pChunk && m_pChunk->GetRecord()->drawingLevel == kShapeCharLine ? 33027 : 33022;
}

model::Size CCharLineOb::GetDefaultSize() const { return {4 * Cell().cx, Cell().cy}; }

void CCharLineOb::AttachData(CObDataChunk* chunk) {
    CCharShapeOb::AttachData(chunk);
    // RectFromData trims the chunk's rectangle only when this is set, so a call made before the
    // first attach has finished leaves the chunk alone.
    m_bAttached = 1;
}

// Lines are found by comparing the style code with a table of their own, not through the index the
// other shapes use. A code without a match keeps the text built earlier.
void CCharLineOb::BuildShapeText() {
    const CLineData* line = GetLineData();
    if (!line) return;
    const BYTE key = line->GetShapeStyle();
    for (const model::LineStyle& style : model::LineShapeStyles())
        if (style.code == key) {
            m_shapeText = JoinRows(model::StyleRows(style, line->GetSizeInCells()));
            return;
        }
}

void CCharLineOb::Draw(CDC* dc, const model::Rect* target, int flags) { DrawCharacters(dc, target, flags, true); }

// Keeps a character line one cell thick. With cells 16 high, a horizontal line of 0, 0, 80, 48 is
// cut to 0, 0, 80, 16.
void CCharLineOb::RectFromData() {
    if (CLineData* line = GetLineData(); line && m_bAttached) {
        const model::Size c = Cell();
        model::Rect r = line->GetRect();
        const model::Rect before = r;
        if (line->vertical && r.Width() > c.cx) r.right = r.left + c.cx;
        if (!line->vertical && r.Height() > c.cy) r.bottom = r.top + c.cy;
        // The chunk is written only on a real change, and before the base call, so that the text
        // is built for the trimmed size.
        if (!(r == before)) line->SetRectExact(r);
    }
    CCharShapeOb::RectFromData();
}

// Holds a dragged line to one cell of thickness by moving the edge next to the dragged corner; the
// opposite edge stays. With cells 16 high, dragging the top left of 0, 0, 80, 50 sets the top to
// 34, and dragging the bottom right sets the bottom to 16.
int CCharLineOb::AdjustTrackRect(int handle, model::Rect* r) {
    if (!r) return 0;
    const model::Size c = Cell();
    const model::Rect n = r->Normalized();
    // The direction follows the drag and not the chunk, so a line can turn while it is dragged.
    // Equal sides count as horizontal.
    const bool vertical = n.Height() > n.Width();
    switch (handle) {
    case kHandleTopLeft:
        if (vertical) r->left = r->right - c.cx;
        else r->top = r->bottom - c.cy;
        break;
    case kHandleTopRight:
        if (vertical) r->right = r->left + c.cx;
        else r->top = r->bottom - c.cy;
        break;
    case kHandleBottomRight:
        if (vertical) r->right = r->left + c.cx;
        else r->bottom = r->top + c.cy;
        break;
    case kHandleBottomLeft:
        if (vertical) r->left = r->right - c.cx;
        else r->bottom = r->top + c.cy;
        break;
    // Other handles leave the rectangle untouched, and 0 tells the caller so.
    default: return 0;
    }
    return 1;
}

CCharLineOb::~CCharLineOb() {
    if (m_feedbackRegion) DeleteObject(reinterpret_cast<HGDIOBJ>(m_feedbackRegion));
}

// Takes over the band: the region held before is deleted, and the new one is kept until the next
// call or the destructor when regionKept is set, otherwise deleted at once. The caller must not
// delete the band or pass in the region already held here.
void CCharLineOb::InvertFeedbackBand(CDC* dc, HRGN band, BOOL regionKept) {
    if (m_feedbackRegion) DeleteObject(reinterpret_cast<HGDIOBJ>(m_feedbackRegion));
    m_feedbackRegion = band;
    InvertBand(dc, band);
    if (!regionKept) {
        DeleteObject(reinterpret_cast<HGDIOBJ>(m_feedbackRegion));
        m_feedbackRegion = nullptr;
    }
}

// Shows the drag as a band two pixels thick along the middle of the line's cell. With a top of 32
// and cells 16 high, it covers 39 to 41.
BOOL CCharLineOb::DrawTrackFeedback(CDC* dc, const model::Rect* r, BOOL regionKept) {
    if (!dc || !r) return FALSE;
    const model::Rect n = r->Normalized();
    const model::Size c = Cell();
    HRGN band = nullptr;
    if (n.Height() > n.Width()) {
        const LONG x = n.left + c.cx / 2 - 1;
        band = CreateRectRgn(x, n.top, x + 2, n.bottom);
    } else {
        const LONG y = n.top + c.cy / 2 - 1;
        band = CreateRectRgn(n.left, y, n.right, y + 2);
    }
    InvertFeedbackBand(dc, band, regionKept);
    return TRUE;
}

// A line has two ends, so only two handles exist, and other values give FALSE without touching the
// output. A horizontal line has them at half height; a vertical one has them at the top right and
// bottom left corners.
BOOL CCharLineOb::GetEndHandleRect(int which, RECT* out) const {
    if (!out || (which != kHandleTopLeft && which != kHandleBottomRight)) return FALSE;
    const model::Rect r = m_rect.Normalized();
    if (IsVertical())
        *out = which == kHandleTopLeft ? HandleAround(r.right, r.top) : HandleAround(r.left, r.bottom);
    else
        *out = which == kHandleTopLeft ? HandleAround(r.left, (r.top + r.bottom) / 2)
                                       : HandleAround(r.right, (r.top + r.bottom) / 2);
    return TRUE;
}

BOOL CCharLineOb::InitNew(CPageViewBase*) {
    // Trims the rectangle the user has drawn to one cell of thickness before the line is first
    // used.
    RectFromData();
    return TRUE;
}

// ---- lines ---------------------------------------------------------------------

void CLineOb::AttachData(CObDataChunk* chunk) {
    // Must come first, because IsCharacterStyle reads the style from this chunk to choose the
    // path.
    m_pChunk = chunk;
    if (IsCharacterStyle()) CCharLineOb::AttachData(chunk);
    else CPavOb::AttachData(chunk);
}

void CLineOb::RectFromData() {
    if (IsCharacterStyle()) CCharLineOb::RectFromData();
    else CPavOb::RectFromData();
}

// The normalized rectangle has lost the line's direction, so the two start flags give it back. For
// 0, 0, 100, 50, starting at the left but not at the top, the line runs from (0, 50) to (100, 0).
// Either pointer may be null.
void CLineOb::GetEnds(model::Point* start, model::Point* end) const {
    const CLineData* line = GetLineData();
    const model::Rect r = m_rect.Normalized();
    const bool left = !line || line->startAtLeft, top = !line || line->startAtTop;
    if (start) *start = {left ? r.left : r.right, top ? r.top : r.bottom};
    if (end) *end = {left ? r.right : r.left, top ? r.bottom : r.top};
}

void CLineOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    if (IsCharacterStyle()) {
        CCharLineOb::Draw(dc, target, flags);
        return;
    }
    CLineData* line = GetLineData();
    if (!dc || !line) return;
    const sOBHDR& head = *line->GetRecord();
    const model::Rect r = DrawRect(target).Normalized();
    const bool left = line->startAtLeft, top = line->startAtTop;
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    LOGBRUSH brush{BS_SOLID, graphics::ShownColour(head.colour1, head.paletteKind), 0};
    // A geometric pen takes its colour from the brush and honours the flat end cap, so a thick
    // line does not run past its ends. A width of zero is raised to one.
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, std::max<DWORD>(1, head.gridCode), &brush, 0, nullptr);
    HGDIOBJ previousPen = dc->SelectObject(reinterpret_cast<HGDIOBJ>(pen));
    // A stroked path ends the line square at both corners.
    ::BeginPath(*dc);
    ::MoveToEx(*dc, left ? r.left : r.right, top ? r.top : r.bottom, nullptr);
    ::LineTo(*dc, left ? r.right : r.left, top ? r.bottom : r.top);
    ::EndPath(*dc);
    ::StrokePath(*dc);
    // The pen has to be out of the device context before it can be deleted.
    dc->SelectObject(previousPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    dc->SetBkMode(previousMode);
}

int CLineOb::AdjustTrackRect(int handle, model::Rect* r) {
    // Only a vector line on a pixel-addressed panel may take any slope; elsewhere the drag is held
    // to one cell of thickness.
    if (!IsCharacterStyle() && Panel().IsPixelAddressed()) return CPavOb::AdjustTrackRect(handle, r);
    return CCharLineOb::AdjustTrackRect(handle, r);
}

BOOL CLineOb::DrawTrackFeedback(CDC* dc, const model::Rect* r, BOOL regionKept) {
    if (IsCharacterStyle()) return CCharLineOb::DrawTrackFeedback(dc, r, regionKept);
    if (!dc || !r) return FALSE;
    // The direction is taken from the rectangle as dragged, since normalizing removes the negative
    // width or height that shows it was turned over.
    const std::array<POINT, 4> band = LineBand(r->Normalized(), RunsAlongMainDiagonal(GetLineData(), *r), 1);
    // The new region passes to InvertFeedbackBand, which deletes it or keeps it.
    InvertFeedbackBand(dc, CreatePolygonRgn(band.data(), static_cast<int>(band.size()), ALTERNATE), regionKept);
    return TRUE;
}

// A sloping line has handles at the two corners of its own diagonal. The output is emptied first,
// so the other corners and unknown handles end with no width and give FALSE.
BOOL CLineOb::GetEndHandleRect(int which, RECT* out) const {
    if (IsCharacterStyle()) return CCharLineOb::GetEndHandleRect(which, out);
    if (!out) return FALSE;
    *out = RECT{};
    const CLineData* line = GetLineData();
    const bool mainDiagonal = !line || line->startAtLeft == line->startAtTop;
    const model::Rect r = m_rect.Normalized();
    switch (which) {
    case kHandleTopLeft:
        if (mainDiagonal) *out = HandleAround(r.left, r.top);
        break;
    case kHandleBottomRight:
        if (mainDiagonal) *out = HandleAround(r.right, r.bottom);
        break;
    case kHandleTopRight:
        if (!mainDiagonal) *out = HandleAround(r.right, r.top);
        break;
    case kHandleBottomLeft:
        if (!mainDiagonal) *out = HandleAround(r.left, r.bottom);
        break;
    default: break;
    }
    return out->right > out->left ? TRUE : FALSE;
}

BOOL CLineOb::InitNew(CPageViewBase* view) {
    if (IsCharacterStyle()) return CCharLineOb::InitNew(view);
    // The limit on vector objects is checked only here; character lines have returned before this
    // point.
    if (!graphics::AcceptsAnotherVectorObject(view)) return FALSE;
    CPavOb::RectFromData();
    return TRUE;
}

// Both pages edit the copy, and the sheet's result goes back to the caller.
int CLineOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    auto* line = dynamic_cast<CLineData*>(copy);
    if (!line) return IDCANCEL;
    CObPps sheet(nullptr, copy, parent);
    CLineGenPpg general(line);
    CObAttribPpg attributes(copy, PanelOffersFullAttributes());
    sheet.AddPage(&general);
    sheet.AddPage(&attributes);
    return static_cast<int>(sheet.DoModal());
}

BOOL CLineOb::CanApplyCommand(UINT command) const {
    return command == ID_OB_LINE_COLOUR || command == ID_OB_BACKGROUND_COLOUR;
}

// A vector line is hit within a band that reaches four pixels to each side along the axes, so even
// a thin line can be picked. The rectangle is normalized, so the start flags alone decide the
// diagonal.
BOOL CLineOb::HitTest(model::Point point) const {
    if (IsCharacterStyle()) return CCharShapeOb::HitTest(point);
    const model::Rect r = m_rect.Normalized();
    const std::array<POINT, 4> band = LineBand(r, RunsAlongMainDiagonal(GetLineData(), r), 4);
    std::array<model::Point, 4> corners;
    for (std::size_t i = 0; i < band.size(); ++i) corners[i] = {band[i].x, band[i].y};
    return InConvexPolygon(corners, point) ? TRUE : FALSE;
}

// Makes the line exactly vertical or horizontal, not square, and returns 1 only if the rectangle
// changed. Handles outside the corner range are refused.
int CLineOb::ConstrainSquare(int handle, model::Rect* r) {
    if (!r || handle < kHandleTopLeft || handle > kHandleBottomLeft) return 0;
    const model::Rect before = *r;
    const bool toLeftOrTop = handle == kHandleTopLeft || handle == kHandleBottomLeft;
    // Sizes are compared without sign, because a drag may have turned the rectangle over. A drag
    // of 30 by 80 becomes vertical with no width; equal sides also become vertical.
    if (std::labs(r->Height()) >= std::labs(r->Width())) {
        if (toLeftOrTop) r->left = r->right;
        else r->right = r->left;
    } else {
        if (toLeftOrTop) r->top = r->bottom;
        else r->bottom = r->top;
    }
    return before == *r ? 0 : 1;
}

// ---- rectangles -----------------------------------------------------------------

UINT CRectOb::GetKind() const {
    return m_pChunk && m_pChunk->GetRecord()->drawingLevel == kShapeCharRectangle ? 33021 : 33023;
}

void CRectOb::AttachData(CObDataChunk* chunk) {
    // As with lines, the style test on the next line needs the new chunk in place.
    m_pChunk = chunk;
    if (IsCharacterStyle()) CCharShapeOb::AttachData(chunk);
    else CPavOb::AttachData(chunk);
}

void CRectOb::RectFromData() {
    if (IsCharacterStyle()) CCharShapeOb::RectFromData();
    else CPavOb::RectFromData();
}

void CRectOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    if (IsCharacterStyle()) {
        CCharShapeOb::Draw(dc, target, flags);
        return;
    }
    CCharShapeData* data = GetShapeData();
    const model::Rect r = DrawRect(target).Normalized();
    if (!dc || !data || r.IsEmpty()) return;
    // Must stay alive until the rectangle is drawn, as its destructor removes the pen and brush.
    const graphics::ShapePaint paint(dc, *data->GetRecord(), data->RecordByte(SVG_FILL_COLOUR_OFFSET));
    // GDI centres a pen on the outline, so the corners move in by half its width to keep the
    // stroke within the object. A width of 5 moves 0 and 100 to 2 and 98.
    const LONG inset = paint.Width() / 2;
    ::Rectangle(*dc, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
}

// Only a vector rectangle is checked against the page's limit for vector objects.
BOOL CRectOb::InitNew(CPageViewBase* view) {
    if (IsCharacterStyle()) return CCharShapeOb::InitNew(view);
    return graphics::AcceptsAnotherVectorObject(view);
}

int CRectOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return graphics::RunObjectSheetWithAttributes<CRectOb, CRectData, CRectGenPpg>(parent, copy);
}

// The hit area reaches two pixels beyond the rectangle. A filled rectangle is hit anywhere in it,
// an outlined one only near its line.
BOOL CRectOb::HitTest(model::Point point) const {
    if (IsCharacterStyle()) return CCharShapeOb::HitTest(point);
    CCharShapeData* data = GetShapeData();
    const model::Rect outer = Inflated(m_rect.Normalized(), 2, 2);
    if (!data || !outer.Contains(point)) return FALSE;
    const sOBHDR& head = *data->GetRecord();
    if (head.drawMode == CHARSHAPE_MODE_FILLED) return TRUE;
    // Measured from the enlarged rectangle. For a side from 0 to 100 and width 1, the outer edge
    // is -2 to 102 and the inset 5, so points from 3 to 97 in both directions miss.
    const LONG inset = static_cast<LONG>(head.gridCode) + 4;
    return Inflated(outer, -inset, -inset).Contains(point) ? FALSE : TRUE;
}
