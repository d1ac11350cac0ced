// CObDataChunkVector: the general list of page objects, built for a single
// task (collect, sort, hit test, store) or as a page's drawing list. It owns
// nothing: only RemoveInvalid deletes objects.
#pragma once

#include "model/chunks/ChunkVector.h"
#include "sOBLISTREC.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CObDataChunkVector : public ob_chunk_vector<CObDataChunk> {
public:
    using ob_chunk_vector<CObDataChunk>::ob_chunk_vector;

    // Elements whose rectangle and region meet the object's (the object
    // itself included when listed), appended to `out` when given; the count.
    int CollectOverlapping(const CObDataChunk* object, CObDataChunkVector* out) const;
    CObDataChunk* FindFirstOverlapping(const CObDataChunk* object) const;
    int CollectByKind(BYTE kind, CObDataChunkVector* out) const;
    CObDataChunk* NextAfter(const CObDataChunk* object) const;
    CObDataChunk* PreviousBefore(const CObDataChunk* object) const;
    // Index of the anchor, -1 (and nothing inserted) when it is absent.
    int InsertAfter(const CObDataChunk* anchor, CObDataChunk* object);
    int InsertBefore(const CObDataChunk* anchor, CObDataChunk* object);

    // Stable insertion sorts.
    void SortByZOrder();
    void SortByDrawClass();
    void SortByPlacement();
    void SortByPlacementLegacy();

    // Drawing order. On a pixel-addressed panel the whole list is the drawing
    // order; otherwise moves pass only objects that overlap the moved one.
    void MoveForward(CObDataChunk* object);
    void MoveBackward(CObDataChunk* object);
    void MoveToFront(CObDataChunk* object);
    void MoveToBack(CObDataChunk* object);
    void RenumberZOrder();
    void AssignZOrder();

    // Groups (kind code 34).
    int FindOwnerGroupAndAdd(CObDataChunk* object, BOOL flag);
    BOOL HasGroup(WORD groupId) const;
    void ArrangeGroups(bool membersInside, bool keepMembers);
    void ExpandGroups();
    void UpdateGroups();

    // Takes out, without deleting, every object on another layer.
    void KeepLayer(WORD layer);

    // Builds objects from an object-list record of the image; the record
    // count. Records that lie outside their blocks are skipped.
    int LoadFromImageList(const sOBLISTREC& list, const sPROJECT* project, int pageNumber);
    // Appends a TrueType text for each record of type 37 and a TrueType
    // message field for types 38 and 39, loaded from the record; the number
    // appended. Records that lie outside their blocks are skipped.
    int CreateTextObjectsFromRecords(const sOBLISTREC& list, const sPROJECT* project);
    // Writes the objects into an object-list record; false when memory ran
    // out (the record is then left empty and nothing is leaked).
    bool StoreToImageList(sOBLISTREC& list, const sPROJECT* project, int pageNumber);
};

namespace model {

// Frees the blocks of an object-list record (the address array and each
// record it names) and clears the record.
PAVIMOMODEL_EXPORT void FreeImageList(sOBLISTREC& list);

}  // namespace model
