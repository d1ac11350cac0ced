/*
 * Searches a page's object lists to detect doubled character shapes, count objects and gather
 * texts.
 */
#include "model/PageData.h"
#include "model/ShapeData.h"
#include "model/fields/FieldRec.h"
#include "model/services/PanelDescription.h"

BOOL CPageData::OverlapsCharShape(const CObDataChunk& object) const {
    // On pixel-addressed panels the check is skipped and nothing counts as overlapping.
    if (model::CurrentPanelDescription().IsPixelAddressed()) return FALSE;
    const auto* line = dynamic_cast<const CLineData*>(&object);
    const auto* rect = dynamic_cast<const CRectData*>(&object);
    for (const CObDataChunk* other : GetList(model::PageList::SvgObjects)) {
        if (!other || other == &object) continue;
        // Lines are compared with lines and rectangles with rectangles only; another kind of
        // object never matches.
        if (line && dynamic_cast<const CLineData*>(other) && line->IsSameShape(*other)) return TRUE;
        if (rect && dynamic_cast<const CRectData*>(other) && rect->IsSameShape(*other)) return TRUE;
    }
    return FALSE;
}

int CPageData::CountTouchCellsOfKind(BYTE kind) const {
    int count = 0;
    for (const CObDataChunk* object : GetList(model::PageList::TouchCells))
        if (object && object->GetKindCode() == kind) ++count;
    return count;
}

int CPageData::CountFieldsOfType2() const {
    constexpr BYTE kRecipeItem = 2;
    int count = 0;
    for (const CObDataChunk* object : GetList(model::PageList::Fields)) {
        const auto* field = dynamic_cast<const CFieldRec*>(object);
        // Objects that are no CFieldRec, or have no record, are passed over.
        const tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr;
        if (record && record->usage == kRecipeItem) ++count;
    }
    return count;
}

// Appends static texts first, then fields, and returns the full size of list, including what it
// held before the call.
int CPageData::CollectTexts(CObDataChunkVector& list) const {
    for (model::PageList kind : {model::PageList::StaticTexts, model::PageList::Fields})
        for (CObDataChunk* object : GetList(kind)) list.push_back(object);
    return static_cast<int>(list.size());
}
