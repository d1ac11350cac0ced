/*
 * Decides whether an object may stand at a rectangle on a page, and brings stray rectangles back
 * onto it. ValidateObjectPlacement checks the page area, then walks the page's objects: Collides
 * finds those in the way, the chunk's overlap mask says whether their kind is tolerated, and
 * CheckBitmapOverlap can still refuse a tolerated one. FitObjectInPage and MoveObjectIntoPage
 * stand apart from that walk and write a changed rectangle into the chunk.
 */
#include "pageview/trackers/PlacementChecks.h"

#include <algorithm>
#include <string>

#include "afx/CString.h"
#include "model/project/ModelStrings.h"
#include "model/chunks/ObDataChunk.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "win32/messagebox.h"

namespace {

// The model's own text "The size of the object is invalid.".
constexpr UINT kObjectSizeInvalidText = 1614;

void Show(UINT id) {
    CString text;
    text.LoadString(id);
    MessageBox(nullptr, text, nullptr, MB_OK);
}

bool IsBitmap(const CObDataChunk& chunk) { return (chunk.GetPlacementFlags() & PLACE_BITMAP) != 0; }

bool IsDataEntry(const CObDataChunk& chunk) { return IsChunkOfClass(&chunk, "CDEntryData"); }

bool Within(LONG value, LONG from, LONG to) { return value >= from && value < to; }

// Two opposite corners suffice as long as left and top are the smaller values. The area's right
// and bottom edges count as inside, unlike the upper end in Within.
bool CornersInside(const model::Rect& rect, const model::Rect& area) {
    auto inside = [&](LONG x, LONG y) { return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom; };
    return inside(rect.left, rect.top) && inside(rect.right, rect.bottom);
}

// Whether the other object stands in the way of the new chunk at the
// rectangle, by the character panel's rules.
bool Collides(const PlacementPage& page, const model::Rect& rect, const CObDataChunk& chunk, const CObDataChunk& other) {
    const model::Rect cells = model::PixelRectToCells(rect);
    const DWORD placement = chunk.GetPlacementFlags();
    // The four strips are one cell thick: a shape over columns 2 to 10, end excluded, tests
    // columns 2 and 9, so objects in its interior do not collide.
    if (placement & PLACE_CHAR_SHAPE) {
        // Only the shape's border cells are drawn.
        const model::Rect strips[] = {{cells.left, cells.top, cells.left + 1, cells.bottom},
                                      {cells.left, cells.top, cells.right, cells.top + 1},
                                      {cells.right - 1, cells.top, cells.right, cells.bottom},
                                      {cells.left, cells.bottom - 1, cells.right, cells.bottom}};
        return std::any_of(std::begin(strips), std::end(strips), [&](const model::Rect& s) { return other.IntersectsRect(s); });
    }
    if (placement & PLACE_BITMAP) {
        if (other.IntersectsRect({cells.left, cells.top, cells.left + 1, cells.bottom})) return true;
        const bool rowsShared = page.project && page.project->targetSetup.memoryCardCode != 0;
        // Beyond its left column, a bitmap collides with another bitmap when the top left cell of
        // one lies in the other, tested in both directions. A nonzero memoryCardCode lifts this
        // rule.
        if (rowsShared || !IsBitmap(other)) return false;
        const model::Rect otherCells = other.GetRectInCells();
        const model::Rect otherTopLeft{otherCells.left, otherCells.top, otherCells.left + 1, otherCells.top + 1};
        return other.IntersectsRect({cells.left, cells.top, cells.left + 1, cells.top + 1}) ||
               otherTopLeft.Intersects(cells);
    }
    // Under this project flag two data entries collide by an equal top or bottom edge, compared in
    // the rectangle's own units; their columns play no part.
    const bool entryEdges = page.project && (page.project->targetSetup.features2 & PROJECT_ENTRY_EDGE_RULE);
    if (entryEdges && (placement & PLACE_DATA_ENTRY) && (other.GetPlacementFlags() & PLACE_DATA_ENTRY)) {
        const model::Rect o = other.GetRect();
        return o.top == rect.top || o.bottom == rect.bottom;
    }
    return other.IntersectsRect(cells);
}

}  // namespace

int CheckBitmapOverlap(const model::Rect& rect, const CObDataChunk& chunk, const CObDataChunk& other, bool messages,
                       const sPROJECT* project) {
    if ((chunk.GetPlacementFlags() | other.GetPlacementFlags()) & PLACE_OVERLAP_EXEMPT) return 0;
    const model::Rect o = other.GetRect();
    if (IsBitmap(other)) {
        if (!IsBitmap(chunk)) {
            // Rows are not compared, since ValidateObjectPlacement calls this after Collides found
            // that the two meet. With the rectangle spanning 10 to 50, a bitmap starting at 10 is
            // refused and one starting at 50 passes.
            if (!Within(o.left, rect.left, rect.right)) return 0;
            if (messages) Show(IDS_PLACEMENT_LEFT_COLUMNS);
            return 1;
        }
        int refused = 0;
        if (o.left == rect.left) {
            if (messages) Show(IDS_PLACEMENT_LEFT_COLUMNS);
            refused = 1;
        }
        const bool rowsShared = project && project->targetSetup.memoryCardCode != 0;
        // Both bitmap tests run, so one call can show two messages. Rows that merely touch, such
        // as 0 to 20 and 20 to 40, do not overlap.
        if (!rowsShared && rect.top < o.bottom && o.top < rect.bottom) {
            if (messages) Show(IDS_PLACEMENT_BITMAP_TOP_LEFT);
            refused = 1;
        }
        return refused;
    }
    if ((IsBitmap(chunk) || (chunk.GetPlacementFlags() & PLACE_DATA_ENTRY)) && Within(rect.left, o.left, o.right)) {
        if (messages) Show(IDS_PLACEMENT_POSITION);
        return 1;
    }
    return 0;
}

BOOL ValidateObjectPlacement(const PlacementPage& page, const model::Rect& rect, const CObDataChunk& chunk,
                             bool messages, const CObDataChunkVector* ignore, bool pageCheck) {
    // An object may stand out by one unit per side: on a page from 0 to 640, a left of -1 is
    // accepted and -2 is refused.
    const model::Rect grown{page.pageRect.left - 1, page.pageRect.top - 1, page.pageRect.right + 1,
                            page.pageRect.bottom + 1};
    if (pageCheck && !CornersInside(rect, grown)) {
        if (messages) MessageBox(nullptr, model::LoadModelString(kObjectSizeInvalidText).c_str(), nullptr, MB_OK);
        return FALSE;
    }
    if (page.graphicPanel) return TRUE;
    for (const CObDataChunk* other : page.objects) {
        if (!other || other == &chunk) continue;
        if (ignore && std::find(ignore->begin(), ignore->end(), other) != ignore->end()) continue;
        if (!Collides(page, rect, chunk, *other)) continue;
        // Objects with the same number may lie on one another, unless one of the two is a data
        // entry.
        if (other->GetNumber() == chunk.GetNumber() && !IsDataEntry(*other) && !IsDataEntry(chunk)) continue;
        // The mask holds the placement kinds the new chunk tolerates; without a common bit the
        // overlap is refused.
        if ((other->GetPlacementFlags() & chunk.GetOverlapMask()) == 0) {
            if (messages) Show(IDS_PLACEMENT_POSITION);
            return FALSE;
        }
        if (CheckBitmapOverlap(rect, chunk, *other, messages, page.project)) return FALSE;
        // Validation writes to the project here: a tolerated overlap sets the flag at once, with
        // messages on or off.
        if (page.project) page.project->targetSetup.features1 |= PROJECT_HAS_OVERLAPS;
    }
    return TRUE;
}

BOOL FitObjectInPage(const model::Rect& pageRect, CObDataChunk& chunk, bool mayAsk, bool strict) {
    const model::Rect rect = chunk.GetRect();
    if (CornersInside(rect, pageRect)) return TRUE;
    if (strict || !mayAsk) return FALSE;
    CString question;
    question.LoadString(IDS_PLACEMENT_FIT_QUESTION);
    if (MessageBox(nullptr, question, nullptr, MB_OKCANCEL) != IDOK) return FALSE;
    const model::Rect clipped{std::max(rect.left, pageRect.left), std::max(rect.top, pageRect.top),
                              std::min(rect.right, pageRect.right), std::min(rect.bottom, pageRect.bottom)};
    chunk.SetRectExact(clipped);
    return TRUE;
}

namespace {

// One axis of MoveObjectIntoPage.
void MoveSpanIntoPage(LONG& from, LONG& to, LONG pageFrom, LONG pageTo, LONG cell) {
    // On a page from 0 to 100 with cells of 8, a span of -30 to -10 becomes 0 to 20, one of 120 to
    // 150 becomes 92 to 100, and one of -10 to 20, which straddles the edge, is cut to 0 to 20.
    const LONG extent = to - from;
    if (to <= pageFrom) {
        from = pageFrom;
        to = pageFrom + extent;
    } else if (from >= pageTo) {
        to = pageTo;
        from = pageTo - std::min(extent, cell);
    }
    from = std::max(from, pageFrom);
    to = std::min(to, pageTo);
}

}  // namespace

// With apply false this is a dry run: the result tells whether the object would have to move, and
// the chunk stays as it is.
BOOL MoveObjectIntoPage(const model::Rect& pageRect, CObDataChunk& chunk, bool apply, model::Size zoomedCell) {
    const model::Rect before = chunk.GetRect();
    model::Rect rect = before;
    MoveSpanIntoPage(rect.left, rect.right, pageRect.left, pageRect.right, zoomedCell.cx);
    MoveSpanIntoPage(rect.top, rect.bottom, pageRect.top, pageRect.bottom, zoomedCell.cy);
    if (rect == before) return FALSE;
    if (apply) chunk.SetRectExact(rect);
    return TRUE;
}
