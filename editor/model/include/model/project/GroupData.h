// CGroupData: a group of page objects. It lists its members (which stay in
// their page's lists), gives each its group number, keeps its rectangle the
// union of theirs and scales them when it is resized. Its number is the
// record's subKind; members name it in their ownerGroup.
#pragma once

#include "model/chunks/ObDataChunkVector.h"
#include "model/chunks/SVGDataChunk.h"
#include "modelservices/ObjectGroup.h"
#include "pavimomodel_export.h"

#define GROUP_DRAWING_LEVEL 11
#define GROUP_CELL_RECORD_KIND 7
#define GROUP_CELL_RECORD_SIZE 8
// Group numbers are one record byte.
#define GROUP_HIGHEST_NUMBER 255

class PAVIMOMODEL_EXPORT CGroupData : public CSVGDataChunk, public model::ObjectGroup {
    DECLARE_SERIAL(CGroupData)

public:
    CGroupData();
    ~CGroupData() override = default;

    DWORD GetTypeTag() const override { return model::tags::kGroup; }
    // The base's, then the number the document hands out for the group.
    // False for a number past 255.
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    BOOL RemoveFromDocument(model::PavimoDocServices* document) override;
    BYTE GetKindCode() const override { return OBTYPE_GROUP; }
    void SetRect(const model::Rect& r) override;

    // Gives the group and its members the number; false (nothing changed)
    // for a number past 255.
    bool SetGroupNumber(int number);
    int GetGroupNumber() const { return record_.head.subKind; }
    void AddMember(CObDataChunk* object, bool adjustRect);
    void RecalcRect();
    void Ungroup();
    int AppendMembersTo(CObDataChunkVector& list) const;
    // Descending zOrder for the members from `start`, last member first;
    // the next free number.
    int AssignOrder(int start);
    const CObDataChunkVector& GetMembers() const { return members_; }
    // The smallest number from `start` on that no group of the page uses;
    // -1 when every number up to 255 is taken.
    static int FirstFreeGroupNumber(const CObDataChunkVector& pageObjects, int start);

    void LoadFromCellRecord(const BYTE* record);
    void StoreToCellRecord(BYTE* record) const;

    // The object lists' view of a group.
    void ClearMembers() override { members_.clear(); }
    void AddMember(CObDataChunk* member) override { AddMember(member, false); }
    void UpdateFromMembers() override { RecalcRect(); }
    int NumberMembersDownward(int next) override { return AssignOrder(next); }
    void ExpandMembers(CObDataChunkVector& out) override;

protected:
    bool TakesArchivedKind(BYTE kind) const override { return kind == OBTYPE_GROUP; }

private:
    CObDataChunkVector members_;
};
