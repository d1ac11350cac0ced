#include "pageview/commands/ObjectInsertion.h"

#include <algorithm>
#include <cstdlib>

#include "afx/CString.h"
#include "model/text/StaticText.h"
#include "kernel/objects/LayerData.h"
#include "pageview/commands/ObjectCmds.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/commands/PageEditStrings.h"
#include "win32/messagebox.h"

namespace {

// Places the object at its chunk's rectangle after the fit and placement
// checks and runs its insert command; a refused object's chunk is deleted.
BOOL PlaceAndInsert(const PasteTarget& target, std::unique_ptr<CPavOb> object) {
    CObDataChunk* chunk = object->GetChunk();
    object->UpdateFromData();
    const bool placed = object->AcceptsPlacement(nullptr) &&
                        FitObjectInPage(target.placement.pageRect, *chunk, true, false) &&
                        ValidateObjectPlacement(target.placement, chunk->GetRect(), *chunk, true, nullptr, true);
    if (!placed) {
        delete chunk;
        return FALSE;
    }
    if (sOBHDR* record = chunk->GetRecord()) record->layer = static_cast<WORD>(EditorLayerState().currentLayer);
    auto* insert = new CInsertObCmd(target.document, chunk, target.pageNumber);
    if (!target.document->RunCommand(insert)) {
        delete insert;
        delete chunk;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool RefuseOnFullPage(const PasteTarget& target) {
    if (static_cast<int>(target.placement.objects.size()) < kMaxObjectsPerPage) return false;
    CString text;
    text.LoadString(IDS_PAGE_OBJECT_LIMIT);
    text.Format(CString(text), kMaxObjectsPerPage);
    MessageBox(nullptr, text, nullptr, MB_OK);
    return true;
}

namespace {

// A text object of the edit language's text; null when none can be made.
std::unique_ptr<CPavOb> TextObject(const std::string& text, int languageCount, int editLanguage) {
    std::unique_ptr<CPavOb> object = CreateObjectForTool(TOOL_TEXT, languageCount);
    auto* chunk = object ? dynamic_cast<CTTFText*>(object->GetChunk()) : nullptr;
    if (!chunk) {
        if (object) delete object->GetChunk();
        return nullptr;
    }
    chunk->SetText(editLanguage, text);
    return object;
}

}  // namespace

BOOL InsertObjectAtRect(const PasteTarget& target, const model::Rect& rect, UINT tool, int languageCount) {
    std::unique_ptr<CPavOb> object = CreateObjectForTool(tool, languageCount);
    if (!object) return FALSE;
    object->GetChunk()->SetRectExact(rect);
    return PlaceAndInsert(target, std::move(object));
}

BOOL InsertTypedText(const PasteTarget& target, const model::Rect& rect, const std::string& text, int languageCount,
                     int editLanguage) {
    if (RefuseOnFullPage(target)) return FALSE;
    std::unique_ptr<CPavOb> object = TextObject(text, languageCount, editLanguage);
    if (!object) return FALSE;
    object->GetChunk()->SetRectExact(rect);
    return PlaceAndInsert(target, std::move(object));
}

BOOL PasteTextAsObject(const PasteTarget& target, const std::string& text, model::Point point, int languageCount,
                       int editLanguage) {
    std::unique_ptr<CPavOb> object = TextObject(text, languageCount, editLanguage);
    if (!object) return FALSE;
    const model::Size cells = TextPasteCells(text);
    object->GetChunk()->SetRectExact(
        {point.x, point.y, point.x + cells.cx * target.cell.cx, point.y + cells.cy * target.cell.cy});
    return PlaceAndInsert(target, std::move(object));
}

model::Rect EnterFieldRect(model::Point caret, const model::Rect& block, model::Size cell,
                           std::optional<model::Size> defaultFieldCells) {
    if (!block.IsEmpty()) return block;
    const model::Size cells = defaultFieldCells.value_or(model::Size{4, 1});
    return {caret.x, caret.y, caret.x + cells.cx * cell.cx, caret.y + cells.cy * cell.cy};
}

model::Rect SizeDrawnRect(model::Rect rect, const DrawnSizeRules& rules) {
    if (rules.graphicPanel) {
        if (rules.line) return rect;
        if (rect.Height() == 0) rect.bottom = rect.top + rules.step.cy;
        else if (rect.Width() == 0) rect.right = rect.left + rules.step.cx;
        return rect;
    }
    // A line keeps the direction it was drawn in (its rectangle is not
    // normalised): its sides are measured as lengths, and a short one grows
    // the way it was drawn.
    // The object's minimum is counted in cells here: a pixel minimum would let
    // a field drawn lower than a row cover no row at all.
    const LONG minimumWidth = std::max<LONG>(1, rules.minimum.cx) * rules.cell.cx;
    const LONG minimumHeight = std::max<LONG>(1, rules.minimum.cy) * rules.cell.cy;
    if (std::abs(rect.Width()) < rules.cell.cx)
        rect.right = rect.Width() < 0 ? rect.left - minimumWidth : rect.left + minimumWidth;
    if (std::abs(rect.Height()) < rules.cell.cy)
        rect.bottom = rect.Height() < 0 ? rect.top - minimumHeight : rect.top + minimumHeight;
    return rect;
}

BOOL InsertDrawnObject(const PasteTarget& target, std::unique_ptr<CPavOb> object) {
    return PlaceAndInsert(target, std::move(object));
}
