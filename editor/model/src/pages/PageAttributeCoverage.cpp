/*
 * Records which objects each attribute field on a page covers, then lets the page's field vector
 * assign a covering attribute to the pixel rectangles. The first pass compares object rectangles
 * and stores object numbers in the attribute; the second hands matching shapes to the vector
 * gathered at the start. The result is a snapshot, so objects that are added or moved afterwards
 * call for a new run.
 */
#include "model/pages/CharShapeData.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/fields/AttributeField.h"
#include "model/fields/FieldRecVector.h"

namespace {

// Record kind and shape type of a pixel rectangle.
constexpr BYTE kShapeKind = 33;
constexpr BYTE kRectangleShape = 2;

bool Contains(const model::Rect& outer, const model::Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void CPageData::UpdateAttributeCoverage() {
    CObDataChunkVector all;
    CollectObjects(all);
    CFieldRecVector fields;
    for (CObDataChunk* object : GetList(model::PageList::Fields))
        if (auto* field = dynamic_cast<CFieldRec*>(object)) fields.push_back(field);

    for (CFieldRec* field : fields) {
        auto* attribute = dynamic_cast<CAttributeField*>(field);
        if (!attribute) continue;
        const model::Rect own = attribute->GetRect().Normalized();
        // One unit of slack on each side: for an attribute at 10..50, an object spanning 9..51
        // still counts as covered, one starting at 8 does not.
        const model::Rect area{own.left - 1, own.top - 1, own.right + 1, own.bottom + 1};
        std::vector<DWORD> covered;
        for (CObDataChunk* object : all)
            if (object && object != attribute && Contains(area, object->GetRect().Normalized()))
                covered.push_back(object->GetNumber());
        // Called even with an empty list, so an attribute that covers nothing any longer is told
        // so.
        attribute->SetCoveredObjects(covered);
    }

    for (CObDataChunk* object : GetList(model::PageList::SvgObjects)) {
        auto* shape = dynamic_cast<CCharShapeData*>(object);
        const sOBHDR* record = shape ? shape->GetRecord() : nullptr;
        if (record && record->type == kShapeKind && record->subKind == kRectangleShape)
            fields.AssignCoveringAttribute(*shape);
    }
}

void CPageVector::UpdateAllAttributeCoverage() {
    for (CPageData* page : *this)
        if (page) page->UpdateAttributeCoverage();
}
