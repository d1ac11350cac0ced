// Groups in a list of page objects: a group (kind code 34) is identified by
// its subKind, and members name it in their ownerGroup.
#include "model/chunks/ObDataChunkVector.h"
#include "modelservices/ObjectGroup.h"
#include "modelservices/PanelDescription.h"

namespace {

model::ObjectGroup* AsGroup(CObDataChunk* object) {
    if (!object || object->GetKindCode() != OBTYPE_GROUP) return nullptr;
    return dynamic_cast<model::ObjectGroup*>(object);
}

WORD OwnerGroupOf(const CObDataChunk* object) {
    const sOBHDR* record = object ? object->GetRecord() : nullptr;
    return record ? record->ownerGroup : 0;
}

// Inserts before the first element that must come after the object: by
// zOrder on a pixel-addressed panel, by touch order otherwise.
void InsertInDrawingOrder(CObDataChunkVector& list, CObDataChunk* object) {
    const bool byZOrder = model::CurrentPanelDescription().IsPixelAddressed();
    auto at = list.begin();
    for (; at != list.end(); ++at) {
        if (!*at) continue;
        if (byZOrder ? (*at)->GetZOrder() > object->GetZOrder() : (*at)->GetTouchOrder() > object->GetTouchOrder())
            break;
    }
    list.insert(at, object);
}

}  // namespace

int CObDataChunkVector::FindOwnerGroupAndAdd(CObDataChunk* object, BOOL) {
    const WORD owner = OwnerGroupOf(object);
    if (owner == 0) return -1;
    for (std::size_t i = 0; i < size(); ++i) {
        CObDataChunk* candidate = (*this)[i];
        if (candidate == object) continue;
        model::ObjectGroup* group = AsGroup(candidate);
        if (group && candidate->GetRecord() && candidate->GetRecord()->subKind == owner) {
            group->AddMember(object);
            return static_cast<int>(i);
        }
    }
    return -1;
}

BOOL CObDataChunkVector::HasGroup(WORD groupId) const {
    for (CObDataChunk* object : *this)
        if (AsGroup(object) && object->GetRecord() && object->GetRecord()->subKind == groupId) return TRUE;
    return FALSE;
}

void CObDataChunkVector::ArrangeGroups(bool membersInside, bool keepMembers) {
    bool anyGroup = false;
    for (CObDataChunk* object : *this) {
        if (model::ObjectGroup* group = AsGroup(object)) {
            group->ClearMembers();
            anyGroup = true;
        }
    }

    CObDataChunkVector arranged;
    for (CObDataChunk* object : *this) {
        if (!object) continue;
        bool take = true;
        if (anyGroup) {
            if (FindOwnerGroupAndAdd(object, FALSE) >= 0)
                take = !membersInside;
            else
                take = !keepMembers || OwnerGroupOf(object) == 0 || AsGroup(object);
        }
        if (take) InsertInDrawingOrder(arranged, object);
    }
    if (anyGroup) UpdateGroups();
    swap(arranged);
}

void CObDataChunkVector::ExpandGroups() {
    CObDataChunkVector groups;
    for (CObDataChunk* object : *this)
        if (AsGroup(object)) groups.push_back(object);
    for (CObDataChunk* groupObject : groups) {
        CObDataChunkVector members;
        AsGroup(groupObject)->ExpandMembers(members);
        for (CObDataChunk* member : members) InsertBefore(groupObject, member);
    }
}

void CObDataChunkVector::UpdateGroups() {
    for (CObDataChunk* object : *this)
        if (model::ObjectGroup* group = AsGroup(object)) group->UpdateFromMembers();
}
