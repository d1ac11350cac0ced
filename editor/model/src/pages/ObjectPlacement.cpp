// Placement of page objects in pixels, character cells and grid steps, and
// the fit of an object to a new panel model.
#include <algorithm>
#include <limits>

#include "model/project/ModelStrings.h"
#include "model/chunks/ObDataChunk.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "model/resource.h"
#include "win32/messagebox.h"

namespace model {
namespace {

// A zero character size (a broken panel description) would divide by zero;
// it counts as one pixel.
LONG CellWidth() { return std::max(1, CurrentPanelDescription().CharWidth()); }
LONG CellHeight() { return std::max(1, CurrentPanelDescription().CharHeight()); }

// A count of cells or grid steps times their size in pixels or cells. A
// count read from a damaged record may reach past the 32-bit range; the
// product then stops at its ends.
LONG CellsToPixels(LONG cells, LONG cellSize) {
    const long long pixels = static_cast<long long>(cells) * cellSize;
    return static_cast<LONG>(
        std::clamp<long long>(pixels, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

LONG CeilHalf(LONG value) { return (value + 1) / 2; }
LONG CeilQuarter(LONG value) { return (value + 3) / 4; }

Size AtLeastOne(Size s) { return {std::max<LONG>(1, s.cx), std::max<LONG>(1, s.cy)}; }

Size DivideBy(Size s, Size step) {
    return {s.cx / std::max<LONG>(1, step.cx), s.cy / std::max<LONG>(1, step.cy)};
}

}  // namespace

Point CellPointToPixels(Point cells) {
    return {CellsToPixels(cells.x, CellWidth()), CellsToPixels(cells.y, CellHeight())};
}
Size CellSizeToPixels(Size cells) {
    return {CellsToPixels(cells.cx, CellWidth()), CellsToPixels(cells.cy, CellHeight())};
}
Rect CellRectToPixels(const Rect& cells) {
    return {CellsToPixels(cells.left, CellWidth()), CellsToPixels(cells.top, CellHeight()),
            CellsToPixels(cells.right, CellWidth()), CellsToPixels(cells.bottom, CellHeight())};
}
Point PixelPointToCells(Point pixels) { return {pixels.x / CellWidth(), pixels.y / CellHeight()}; }
Size PixelsToCells(Size pixels) { return {pixels.cx / CellWidth(), pixels.cy / CellHeight()}; }
Rect PixelRectToCells(const Rect& pixels) {
    return {pixels.left / CellWidth(), pixels.top / CellHeight(), pixels.right / CellWidth(),
            pixels.bottom / CellHeight()};
}

}  // namespace model

using model::Point;
using model::Rect;
using model::Size;

Size CObDataChunk::GetCharCellSize(int gridCode) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const LONG w = panel.CharWidth();
    const LONG h = panel.CharHeight();
    switch (gridCode) {
        case 2: return {w / 2, h > 14 ? model::CeilQuarter(h) : model::CeilHalf(h)};
        case 3: return {w, h > 14 ? model::CeilHalf(h) : h};
        case 4: return {2, 2};
        default: return {1, 1};
    }
}

void CObDataChunk::SetPosition(Point p) {
    if (sOBHDR* record = GetRecord()) {
        record->x = p.x;
        record->y = p.y;
    }
}

Point CObDataChunk::GetPosition() const {
    const sOBHDR* record = GetRecord();
    return record ? Point{record->x, record->y} : Point{};
}

void CObDataChunk::SetSize(Size s) {
    if (sOBHDR* record = GetRecord()) {
        record->width = s.cx;
        record->height = s.cy;
    }
}

Size CObDataChunk::GetSize() const {
    const sOBHDR* record = GetRecord();
    return record ? Size{record->width, record->height} : Size{};
}

void CObDataChunk::SetRectExact(const Rect& r) {
    SetPosition(r.TopLeft());
    SetSize(r.GetSize());
}

Rect CObDataChunk::GetRect(int) const { return Rect::FromPointSize(GetPosition(), GetSize()); }

void CObDataChunk::SetRect(const Rect& r) {
    Rect normal = r.Normalized();
    const int step = model::CurrentEditorState().SnapGridStep();
    Point corner = normal.TopLeft();
    if (step > 0) corner = {model::RoundToStep(corner.x, step), model::RoundToStep(corner.y, step)};
    SetPosition(corner);
    SetSize(normal.GetSize());
}

void CObDataChunk::GetRegion(model::Region& region) const { region.SetRect(GetRect(1)); }

bool CObDataChunk::RegionOverlaps(const CObDataChunk& other) const {
    model::Region mine, theirs;
    GetRegion(mine);
    other.GetRegion(theirs);
    return mine.Intersects(theirs);
}

void CObDataChunk::SetPositionInCells(Point cells) { SetPosition(model::CellPointToPixels(cells)); }
Point CObDataChunk::GetPositionInCells() const { return model::PixelPointToCells(GetPosition()); }
void CObDataChunk::SetSizeInCells(Size cells) { SetSize(model::CellSizeToPixels(cells)); }
Size CObDataChunk::GetSizeInCells() const { return model::PixelsToCells(GetSize()); }

Size CObDataChunk::GetSizeInGridSteps() const {
    const sOBHDR* record = GetRecord();
    Size step = GetCharCellSize(record ? record->gridCode : 1);
    return model::AtLeastOne(model::DivideBy(GetSizeInCells(), step));
}

void CObDataChunk::SetSizeInGridSteps(Size steps) {
    const sOBHDR* record = GetRecord();
    Size step = GetCharCellSize(record ? record->gridCode : 1);
    SetSizeInCells(model::AtLeastOne({model::CellsToPixels(steps.cx, step.cx), model::CellsToPixels(steps.cy, step.cy)}));
}

Size CObDataChunk::GetPixelSizeInGridSteps() const {
    const sOBHDR* record = GetRecord();
    Size step = GetCharCellSize(record ? record->gridCode : 1);
    return model::AtLeastOne(model::DivideBy(GetSize(), step));
}

void CObDataChunk::SetPixelSizeInGridSteps(Size steps) {
    const sOBHDR* record = GetRecord();
    Size step = GetCharCellSize(record ? record->gridCode : 1);
    SetSize(model::AtLeastOne({model::CellsToPixels(steps.cx, step.cx), model::CellsToPixels(steps.cy, step.cy)}));
}

void CObDataChunk::SetRectInCells(const Rect& cells) { SetRectExact(model::CellRectToPixels(cells)); }
Rect CObDataChunk::GetRectInCells() const { return model::PixelRectToCells(GetRect()); }
bool CObDataChunk::IntersectsRect(const Rect& cells) const { return GetRectInCells().Intersects(cells); }

bool CObDataChunk::IsSizeValid(const Rect& r) const {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (panel.IsPixelAddressed()) return r.Width() >= 1 && r.Height() >= 1;
    return r.Width() >= panel.CharWidth() && r.Height() >= panel.CharHeight();
}

bool CObDataChunk::CheckPlacement(const Rect& object, const Rect& page, bool showMessage) const {
    const Rect enlarged{page.left, page.top, page.right + 1, page.bottom + 1};
    if (enlarged.Contains(object.TopLeft()) && enlarged.Contains({object.right, object.bottom})) return true;
    if (showMessage) MessageBox(nullptr, model::LoadModelString(IDS_OBJECT_SIZE_INVALID).c_str(), nullptr, MB_OK);
    return false;
}

BOOL CObDataChunk::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                     bool showMessage) {
    SetValid(TRUE);
    if (!IsSupportedByPanel(document, panel)) {
        SetValid(FALSE);
        return FALSE;
    }
    Rect rect = GetRect();
    if (!IsLine() && rect.Height() == 0) return FALSE;

    const model::EditorState& editor = model::CurrentEditorState();
    if (!(panel.Has256ColourObjects() && editor.IsPixelMode())) {
        const model::CellSize previous = editor.PreviousCellSize();
        const LONG oldW = std::max(1, previous.width), oldH = std::max(1, previous.height);
        Rect cells{rect.left / oldW, rect.top / oldH, rect.right / oldW, rect.bottom / oldH};
        if (!IsLine()) {
            if (cells.Width() == 0) cells.right = cells.left + 1;
            if (cells.Height() == 0) cells.bottom = cells.top + 1;
        }
        const LONG newW = panel.CharWidth(), newH = panel.CharHeight();
        // On the new model's cells exactly: the drawing grid's snap would
        // move the object off its cell, and the row and column it is saved
        // at (read from its pixels) would no longer be where it is drawn.
        SetRectExact({cells.left * newW, cells.top * newH, cells.right * newW, cells.bottom * newH});
    }

    // The page may be taller than the display: it holds the project's page
    // rows, which the display scrolls through.
    const Rect page{0, 0, panel.TextColumns() * panel.CharWidth(), model::GetPageRowCount() * panel.CharHeight()};
    const bool fits = CheckPlacement(GetRect(), page, showMessage);

    if (sOBHDR* record = GetRecord(); record && panel.HasColour()) {
        if (record->paletteKind != 2) {
            if (panel.ColourBits() > 7 && panel.Has256ColourObjects())
                record->colourFlags = (record->colourFlags & 0x0F) | OBHDR_COLOUR_256;
        } else if (!panel.Has256ColourObjects()) {
            record->colourFlags &= static_cast<BYTE>(~OBHDR_COLOUR_256);
        }
        if (panel.ColourBits() == 3) record->colourFlags = (record->colourFlags & 0x0F) | OBHDR_COLOUR_8;
    }
    return fits ? TRUE : FALSE;
}
