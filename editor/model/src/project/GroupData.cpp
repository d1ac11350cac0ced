/*
 * Holds a group of drawing objects as a list of members and keeps those members in step with it.
 * The group's number lies in its own record as subKind and in the members' records as ownerGroup;
 * AddMember and SetGroupNumber update the members' side and Ungroup clears it. Groups can be
 * members of groups, so RecalcRect, ExpandMembers and AssignOrder call themselves for nested ones.
 * SetRect fits the members to a new frame, while RecalcRect derives the frame from the members.
 */
#include "model/project/GroupData.h"

#include "afx/CArchive.h"

#include <cmath>

#include "model/chunks/ChunkUtils.h"
#include "modelservices/PavimoDocServices.h"

IMPLEMENT_SERIAL(CGroupData, CSVGDataChunk, 0)

CGroupData::CGroupData() {
    record_.head.type = OBTYPE_GROUP;
    record_.head.subKind = 0;  // a group's number, given when it joins a document
    record_.head.drawingLevel = GROUP_DRAWING_LEVEL;
}

BOOL CGroupData::AddToDocument(model::PavimoDocServices* document) {
    if (!CSVGDataChunk::AddToDocument(document)) return FALSE;
    const int number = document ? document->GetGroupNumber(GetNumber()) : 0;
    // A 0 from the document, or no document, leaves the group's number as it is.
    if (number == 0) return TRUE;
    return SetGroupNumber(number) ? TRUE : FALSE;
}

BOOL CGroupData::RemoveFromDocument(model::PavimoDocServices* document) {
    members_.clear();
    return CSVGDataChunk::RemoveFromDocument(document);
}

bool CGroupData::SetGroupNumber(int number) {
    if (number < 0 || number > GROUP_HIGHEST_NUMBER) return false;
    record_.head.subKind = static_cast<BYTE>(number);
    // A nested group only gets a new owner here; its own number and its members' owner stay.
    for (CObDataChunk* member : members_)
        if (sOBHDR* record = member ? member->GetRecord() : nullptr) record->ownerGroup = static_cast<WORD>(number);
    return true;
}

void CGroupData::AddMember(CObDataChunk* object, bool adjustRect) {
    // A group inside itself would make the recursive methods run without end.
    if (!object || object == this) return;
    if (sOBHDR* record = object->GetRecord()) record->ownerGroup = record_.head.subKind;
    members_.push_back(object);
    if (adjustRect) {
        model::Rect rect = GetRect();
        model::CombineRect(rect, object->GetRect());
        // The base class sets the frame alone; this class's SetRect would scale the members, the
        // new one included.
        CObDataChunk::SetRect(rect);
    }
}

void CGroupData::RecalcRect() {
    model::Rect rect{};
    for (CObDataChunk* member : members_) {
        if (!member) continue;
        // A nested group refits first, so that its current rectangle goes into this one.
        if (auto* group = dynamic_cast<CGroupData*>(member)) group->RecalcRect();
        model::CombineRect(rect, member->GetRect());
    }
    SetRectExact(rect);
}

void CGroupData::Ungroup() {
    for (CObDataChunk* member : members_)
        if (sOBHDR* record = member ? member->GetRecord() : nullptr) record->ownerGroup = 0;
    ClearMembers();
}

int CGroupData::AppendMembersTo(CObDataChunkVector& list) const {
    for (CObDataChunk* member : members_) list.push_back(member);
    return static_cast<int>(members_.size());
}

void CGroupData::ExpandMembers(CObDataChunkVector& out) {
    for (CObDataChunk* member : members_) {
        // Nested members come before their group: a list of x and B, where B holds y and z, gives
        // x, y, z, B.
        if (auto* group = dynamic_cast<CGroupData*>(member)) group->ExpandMembers(out);
        out.push_back(member);
    }
}

int CGroupData::AssignOrder(int start) {
    // Order 0 marks a member as not yet numbered, so one listed twice is numbered only once, at
    // its place nearest the end.
    for (CObDataChunk* member : members_)
        if (member) member->SetZOrder(0);
    const sOBHDR* last = members_.empty() || !members_.back() ? nullptr : members_.back()->GetRecord();
    int next = start;
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        CObDataChunk* member = *it;
        if (!member || member->GetZOrder() != 0) continue;
        // Numbers run down from the back, and a nested group takes its own before its members do.
        // For a, B (holding p and q) and c, start 10 gives c 10, B 9, q 8, p 7, a 6, and 5 is
        // returned.
        member->SetZOrder(next--);
        if (sOBHDR* record = member->GetRecord(); record && last) record->layer = last->layer;
        if (auto* group = dynamic_cast<CGroupData*>(member)) next = group->AssignOrder(next);
    }
    return next;
}

int CGroupData::FirstFreeGroupNumber(const CObDataChunkVector& pageObjects, int start) {
    // With groups 1, 2 and 4 on the page, start 1 gives 3; -1 means that no number is free.
    for (int number = std::max(start, 0); number <= GROUP_HIGHEST_NUMBER; ++number) {
        bool used = false;
        for (const CObDataChunk* object : pageObjects)
            used |= object && object->GetKindCode() == OBTYPE_GROUP && object->GetRecord()->subKind == number;
        if (!used) return number;
    }
    return -1;
}

// Scales every member from the old rectangle to the new one. A side of
// length 0 has no ratio to scale by: members then keep their extent that
// way and only move with the group.
void CGroupData::SetRect(const model::Rect& r) {
    const model::Rect old = GetRect();
    const model::Rect fresh = r.Normalized();
    const double w0 = old.Width(), h0 = old.Height();
    const double gw = fresh.Width() - w0, gh = fresh.Height() - h0;
    for (CObDataChunk* member : members_) {
        if (!member) continue;
        const model::Rect m = member->GetRect();
        LONG width = m.Width(), height = m.Height();
        LONG left = m.left + (fresh.left - old.left), top = m.top + (fresh.top - old.top);
        if (w0 != 0) {
            // Sizes round up and offsets round towards zero. When a group grows from 100 to 150
            // wide, a member 33 wide at offset 21 gets 33 + 17 = 50 and 21 + 10 = 31.
            width += static_cast<LONG>(std::ceil(m.Width() * gw / w0));
            left += static_cast<LONG>(std::trunc((m.left - old.left) * gw / w0));
        }
        if (h0 != 0) {
            height += static_cast<LONG>(std::ceil(m.Height() * gh / h0));
            top += static_cast<LONG>(std::trunc((m.top - old.top) * gh / h0));
        }
        member->SetRect({left, top, left + width, top + height});
    }
    CSVGDataChunk::SetRect(r);
}

void CGroupData::LoadFromCellRecord(const BYTE* record) {
    if (!record) return;
    SetSizeInCells({record[5], record[4]});
    SetPositionInCells({record[3], record[2]});
    SetGroupNumber(record[1]);
}

void CGroupData::StoreToCellRecord(BYTE* record) const {
    if (!record) return;
    const model::Point position = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    record[0] = GROUP_CELL_RECORD_KIND;
    record[1] = record_.head.subKind;
    // Positions and sizes have one byte each here, so they must lie within 0 to 255 cells.
    record[2] = static_cast<BYTE>(position.y);
    record[3] = static_cast<BYTE>(position.x);
    record[4] = static_cast<BYTE>(size.cy);
    record[5] = static_cast<BYTE>(size.cx);
    record[6] = 0;
    record[7] = 0;
}
