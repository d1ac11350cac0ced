/*
 * Answers questions about a page by scanning its object lists: whether a line or rectangle repeats
 * one already there, how many objects of a kind it holds, and which table entry belongs to it. The
 * current panel decides whether two of the answers apply: the shape comparison runs only on panels
 * that are not pixel-addressed, the count of vector objects only on those that are. Nothing on the
 * page is changed.
 */
#include "model/pages/PageData.h"
#include "model/pages/ShapeData.h"
#include "model/fields/FieldRec.h"
#include "modelservices/PanelDescription.h"
#include "win32/memory.h"

#include <algorithm>

// Like is compared with like, a line with lines and a rectangle with rectangles. The object itself
// is left out, so it may already be on the page when it is tested.
BOOL CPageData::OverlapsCharShape(const CObDataChunk& object) const {
    if (model::CurrentPanelDescription().IsPixelAddressed()) return FALSE;
    const auto* line = dynamic_cast<const CLineData*>(&object);
    const auto* rect = dynamic_cast<const CRectData*>(&object);
    for (const CObDataChunk* other : GetList(model::PageList::SvgObjects)) {
        if (!other || other == &object) continue;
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

// The vector objects the panel counts against its per-page limit: colour
// boxes, groups and shapes drawn in characters are not among them.
int CPageData::CountObjectsWithoutId() const {
    if (!model::CurrentPanelDescription().IsPixelAddressed()) return 0;
    constexpr BYTE kColourBoxKind = 28;
    int count = 0;
    for (const CObDataChunk* object : GetList(model::PageList::SvgObjects)) {
        const auto* shape = dynamic_cast<const CSVGDataChunk*>(object);
        if (!shape) continue;
        const BYTE kind = shape->GetKindCode();
        if (kind == kColourBoxKind || kind == OBTYPE_GROUP || shape->IsCharacterMode()) continue;
        ++count;
    }
    return count;
}

const sPAGEITEMENTRY* CPageData::FindPageEntry(const sPAGEITEMTABLE& table) const {
    const auto bytes = win32::resolve(table.entries);
    // The count is cut to what the block really holds: with an entryCount of 10 and bytes for 4
    // entries, 4 are read.
    const std::size_t count = std::min<std::size_t>(table.entryCount, bytes.size() / sizeof(sPAGEITEMENTRY));
    for (std::size_t e = 0; e < count; ++e) {
        const auto* entry = reinterpret_cast<const sPAGEITEMENTRY*>(bytes.data() + e * sizeof(sPAGEITEMENTRY));
        if (entry->pageNumber == pageNumber_) return entry;
    }
    return nullptr;
}

int CPageData::CountFieldsOfType2() const {
    constexpr BYTE kRecipeItem = 2;
    int count = 0;
    for (const CObDataChunk* object : GetList(model::PageList::Fields)) {
        const auto* field = dynamic_cast<const CFieldRec*>(object);
        const tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr;
        if (record && record->usage == kRecipeItem) ++count;
    }
    return count;
}

int CPageData::CollectTexts(CObDataChunkVector& list) const {
    for (model::PageList kind : {model::PageList::StaticTexts, model::PageList::Fields})
        for (CObDataChunk* object : GetList(kind)) list.push_back(object);
    // This is the size of the whole vector, including what the caller had in it before the call.
    return static_cast<int>(list.size());
}
