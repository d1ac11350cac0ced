/*
 * Creates the object belonging to a tool and inserts it into a page through a document command,
 * and works out the rectangle for a new field from the marked block or the caret.
 */
#include "pageview/ObjectInsertion.h"

#include "pageview/LayerData.h"
#include "pageview/ObjectCmds.h"
#include "pageview/ObjectKindTable.h"

// The chunk outlives the temporary object: it is deleted here when placement or the command fails,
// and left alone once the command has run.
BOOL InsertObjectAtRect(const PasteTarget& target, const model::Rect& rect, UINT tool, int languageCount) {
    std::unique_ptr<CPavOb> object = CreateObjectForTool(tool, languageCount);
    if (!object) return FALSE;
    CObDataChunk* chunk = object->GetChunk();
    chunk->SetRectExact(rect);
    object->Refresh();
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

model::Rect EnterFieldRect(model::Point caret, const model::Rect& block, model::Size cell,
                           std::optional<model::Size> defaultFieldCells) {
    if (!block.IsEmpty()) return block;
    // With the caret at 16,32, cells of 8 x 16 and no default size, 4 x 1 cells give 16,32,48,48.
    const model::Size cells = defaultFieldCells.value_or(model::Size{4, 1});
    return {caret.x, caret.y, caret.x + cells.cx * cell.cx, caret.y + cells.cy * cell.cy};
}
