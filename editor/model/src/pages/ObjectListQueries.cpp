// Finding, walking and inserting in a list of page objects.
#include <algorithm>

#include "model/chunks/ObDataChunkVector.h"

namespace {

bool Overlaps(const CObDataChunk* element, const CObDataChunk* object) {
    return element && element->GetRect(1).Intersects(object->GetRect(1)) && element->RegionOverlaps(*object);
}

}  // namespace

int CObDataChunkVector::CollectOverlapping(const CObDataChunk* object, CObDataChunkVector* out) const {
    if (!object) return 0;
    int count = 0;
    for (CObDataChunk* element : *this) {
        if (!Overlaps(element, object)) continue;
        ++count;
        if (out) out->push_back(element);
    }
    return count;
}

CObDataChunk* CObDataChunkVector::FindFirstOverlapping(const CObDataChunk* object) const {
    if (!object) return nullptr;
    auto it = std::find_if(begin(), end(), [object](const CObDataChunk* e) { return Overlaps(e, object); });
    return it == end() ? nullptr : *it;
}

int CObDataChunkVector::CollectByKind(BYTE kind, CObDataChunkVector* out) const {
    int count = 0;
    for (CObDataChunk* element : *this) {
        if (!element || element->GetKindCode() != kind) continue;
        ++count;
        if (out) out->push_back(element);
    }
    return count;
}

CObDataChunk* CObDataChunkVector::NextAfter(const CObDataChunk* object) const {
    int index = IndexOf(object);
    return (index < 0 || index + 1 >= static_cast<int>(size())) ? nullptr : (*this)[index + 1];
}

CObDataChunk* CObDataChunkVector::PreviousBefore(const CObDataChunk* object) const {
    int index = IndexOf(object);
    return index <= 0 ? nullptr : (*this)[index - 1];
}

int CObDataChunkVector::InsertAfter(const CObDataChunk* anchor, CObDataChunk* object) {
    int index = IndexOf(anchor);
    if (index >= 0) insert(begin() + index + 1, object);
    return index;
}

int CObDataChunkVector::InsertBefore(const CObDataChunk* anchor, CObDataChunk* object) {
    int index = IndexOf(anchor);
    if (index >= 0) insert(begin() + index, object);
    return index;
}

void CObDataChunkVector::KeepLayer(WORD layer) {
    std::erase_if(*this, [layer](const CObDataChunk* object) {
        const sOBHDR* record = object ? object->GetRecord() : nullptr;
        return record && record->layer != layer;
    });
}
