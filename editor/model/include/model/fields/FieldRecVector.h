// CFieldRecVector: the data fields of one page. Built from the page's block
// of packed field records when the page is opened, written back into a new
// block at every commit, kept in position order (top to bottom, then left to
// right). It holds pointers and deletes nothing; the page owns the fields.
#pragma once

#include "model/chunks/ChunkVector.h"
#include "model/fields/FieldRec.h"
#include "sPAGEREC.h"
#include "pavimomodel_export.h"

class CBitmapDataVector;
class CCharShapeData;
class CEditBuffer;

class PAVIMOMODEL_EXPORT CFieldRecVector : public ob_chunk_vector<CFieldRec> {
public:
    using ob_chunk_vector<CFieldRec>::ob_chunk_vector;

    // Builds a field for every loadable record of the page that a kind class
    // shows, in record order, and marks their cells in the edit buffer.
    void LoadFromPageRecord(const sPAGEREC& page, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps);
    // Sorts the list and writes it into a new block of the page record,
    // releasing the block of the previous store; the fields' link words
    // become their indexes. False, with the page's previous block kept, when
    // the new block cannot be allocated.
    bool StoreToPageRecord(sPAGEREC& page, CEditBuffer* buffer, sPROJECT* project);
    void SortByPosition();
    int InsertByPosition(CFieldRec* field);
    void MarkFieldCells(CEditBuffer& buffer) const;
    int GetBitmapCount() const;
    void GetBitmaps(CBitmapDataVector& list) const;
    // The driver's page-number bookkeeping for every panel-variable field.
    void SetFieldVarPageNum(model::FieldDriver* driver, int value1, int value2);
    // Finds the first attribute field that the shape meets and whose
    // attribute, over all fields sharing it, covers the whole shape; the
    // shape's object number joins that field's covered objects. False when
    // no field covers it.
    bool AssignCoveringAttribute(CCharShapeData& shape);
};
