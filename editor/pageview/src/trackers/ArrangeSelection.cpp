/*
 * Lines up a selection of at least two objects on the one selected last and returns the undoable
 * move command.
 */
#include "pageview/trackers/ArrangeSelection.h"

std::unique_ptr<CMoveObListCmd> ArrangeSelection(PageEditHost* document, int pageNumber,
                                                 const CObDataChunkVector& selection, ArrangeKind kind,
                                                 const PlacementPage& page) {
    if (selection.size() < 2) return nullptr;
    const model::Rect reference = selection.back()->GetRect();
    CObDataChunkVector moved;
    std::vector<EdgeOffsets> offsets;
    for (CObDataChunk* object : selection) {
        const model::Rect rect = object->GetRect();
        const model::Rect arranged = ArrangedRect(kind, rect, reference);
        // One object that may not take its new place drops the whole arrangement.
        if (!ValidateObjectPlacement(page, arranged, *object, true, nullptr, true)) return nullptr;
        // Objects already in place are skipped in both lists, which must stay parallel.
        if (arranged == rect) continue;
        moved.push_back(object);
        offsets.push_back(OffsetsBetween(rect, arranged));
    }
    return std::make_unique<CMoveObListCmd>(document, pageNumber, moved, std::move(offsets), -1);
}
