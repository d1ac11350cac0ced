// Drawing order (z-order) of the objects of a page.
#include "model/chunks/ObDataChunkVector.h"
#include "modelservices/ObjectGroup.h"
#include "modelservices/PanelDescription.h"

namespace {

bool PixelAddressed() { return model::CurrentPanelDescription().IsPixelAddressed(); }

// The objects a move may pass: the whole list on a pixel-addressed panel,
// else the objects that overlap the moved one (itself included).
CObDataChunkVector MoveCandidates(const CObDataChunkVector& list, const CObDataChunk* object) {
    if (PixelAddressed()) return list;
    CObDataChunkVector overlapping;
    list.CollectOverlapping(object, &overlapping);
    return overlapping;
}

}  // namespace

void CObDataChunkVector::MoveForward(CObDataChunk* object) {
    CObDataChunk* next = MoveCandidates(*this, object).NextAfter(object);
    if (!next) return;
    Remove(object);
    InsertAfter(next, object);
}

void CObDataChunkVector::MoveBackward(CObDataChunk* object) {
    CObDataChunk* previous = MoveCandidates(*this, object).PreviousBefore(object);
    if (!previous) return;
    Remove(object);
    InsertBefore(previous, object);
}

void CObDataChunkVector::MoveToFront(CObDataChunk* object) {
    if (!Contains(object)) return;
    if (PixelAddressed()) {
        Remove(object);
        push_back(object);
        return;
    }
    CObDataChunkVector overlapping;
    CollectOverlapping(object, &overlapping);
    if (overlapping.empty() || overlapping.back() == object) return;
    CObDataChunk* last = overlapping.back();
    Remove(object);
    InsertAfter(last, object);
}

void CObDataChunkVector::MoveToBack(CObDataChunk* object) {
    if (!Contains(object)) return;
    if (PixelAddressed()) {
        Remove(object);
        insert(begin(), object);
        return;
    }
    MoveBackward(object);
}

void CObDataChunkVector::RenumberZOrder() {
    LONG z = 1;
    for (CObDataChunk* object : *this)
        if (object) object->SetZOrder(z++);
        else ++z;
}

void CObDataChunkVector::AssignZOrder() {
    for (CObDataChunk* object : *this)
        if (object) object->SetZOrder(0);

    int counter = static_cast<int>(size());
    for (auto it = rbegin(); it != rend(); ++it) {
        CObDataChunk* object = *it;
        if (!object || object->GetZOrder() != 0) continue;
        object->SetZOrder(counter--);
        if (object->GetKindCode() == OBTYPE_GROUP)
            if (auto* group = dynamic_cast<model::ObjectGroup*>(object)) counter = group->NumberMembersDownward(counter);
    }

    LONG position = static_cast<LONG>(size());
    for (auto it = rbegin(); it != rend(); ++it, --position) {
        if (*it && (*it)->GetZOrder() != position) {
            SortByZOrder();
            break;
        }
    }
    RenumberZOrder();
}
