// The controller addresses of every page object, walked for the project's
// re-addressing and for the revalidation after a controller setup change.
#include <functional>

#include "model/pages/PageVector.h"
#include "model/fields/FieldRec.h"
#include "model/fields/RefField.h"
#include "model/touch/TouchCellData.h"

namespace {

// Fields check their own and extra addresses, touch objects the addresses
// of their kind; any other object only its embedded reference.
struct AddressVisit {
    std::function<void(CFieldRec&)> field;
    std::function<void(CTouchCellData&)> touch;
    std::function<void(CObDataChunk&)> other;
};

void visitAddresses(const CPageVector& pages, const AddressVisit& visit) {
    for (CPageData* page : pages) {
        if (!page) continue;
        CObDataChunkVector objects;
        page->CollectObjects(objects);
        for (CObDataChunk* object : objects) {
            if (!object) continue;
            if (auto* field = dynamic_cast<CFieldRec*>(object)) visit.field(*field);
            else if (auto* touch = dynamic_cast<CTouchCellData*>(object)) visit.touch(*touch);
            else visit.other(*object);
        }
    }
}

}  // namespace

void CPageVector::ValidateAllAddresses(int mode) {
    visitAddresses(*this, {[mode](CFieldRec& field) { ::ValidateAddresses(field, mode); },
                           [mode](CTouchCellData& touch) { touch.ValidateAddresses(mode); },
                           [mode](CObDataChunk& object) { object.ValidateRefAddress(mode); }});
}

void CPageVector::RevalidateAllFields() {
    visitAddresses(*this, {[](CFieldRec& field) { ::RevalidateAddresses(field); },
                           [](CTouchCellData& touch) { touch.ValidateOnPlcSetupChange(); },
                           [](CObDataChunk& object) { object.ValidateFieldOnPlcChange(); }});
}

void CPageVector::SwapAllAddressDirections() {
    visitAddresses(*this, {[](CFieldRec& field) {
                               CRefField(field.GetFieldRecord()).SwapAddressDirection();
                               const sOBHDR* header = field.GetRecord();
                               if (header && (header->refFlags & OBHDR_REF_PRESENT)) field.SwapRefAddressDirection();
                           },
                           [](CTouchCellData& touch) { touch.SwapAddressDirection(); },
                           [](CObDataChunk& object) {
                               const sOBHDR* header = object.GetRecord();
                               if (header && (header->refFlags & OBHDR_REF_PRESENT)) object.SwapRefAddressDirection();
                           }});
}

bool CPageVector::AnyField(const std::function<bool(CFieldRec&)>& test) const {
    for (CPageData* page : *this) {
        if (!page) continue;
        CObDataChunkVector objects;
        page->CollectObjects(objects);
        for (CObDataChunk* object : objects)
            if (auto* field = dynamic_cast<CFieldRec*>(object); field && test(*field)) return true;
    }
    return false;
}
