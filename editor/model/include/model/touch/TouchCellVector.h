// CTouchCellVector: the touch list of one page. It shares the page-object
// list's operations, owns its objects, and replaces the clean-up of invalid
// objects by the touch objects' own (PurgeUnused). The touch objects' cell
// and key operations come with the touch object classes.
#pragma once

#include "model/chunks/ChunkVector.h"
#include "model/chunks/ObDataChunk.h"
#include "pavimomodel_export.h"

#define TOUCH_LIST_TAG 0x54530047u

class PAVIMOMODEL_EXPORT CTouchCellVector : public ob_chunk_vector<CObDataChunk> {
public:
    CTouchCellVector() = default;
    CTouchCellVector(const CTouchCellVector&) = delete;
    CTouchCellVector& operator=(const CTouchCellVector&) = delete;
    ~CTouchCellVector() override { DeleteAll(); }

    // The touch objects' clean-up: every object no longer in use leaves the
    // document and is deleted; the number removed.
    int RemoveInvalid(model::PavimoDocServices* document) override { return PurgeUnused(document); }
    virtual DWORD GetListTag() const { return TOUCH_LIST_TAG; }
    virtual int PurgeUnused(model::PavimoDocServices* document);

    int CountBitmaps() const;
    bool HasKind(BYTE kind) const;

    // The page entry the list was built from.
    WORD pageNumber = 0;
    WORD recordCount = 0;
};
