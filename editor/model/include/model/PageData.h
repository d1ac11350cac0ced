// CPageData: the chunk of one page or special page as far as the chunk
// bases and the object lists need it: its type tag, its number, a live view
// on its page record in the project image, and its drawing list. The
// drawing list owns nothing; the page's objects belong to the page's own
// lists.
#pragma once

#include "model/DataChunk.h"
#include "model/ObDataChunkVector.h"
#include "model/TypeTags.h"
#include "sPAGEREC.h"
#include "sPROJECT.h"

class CPageData : public CDataChunk {
    DECLARE_DYNAMIC(CPageData)

public:
    // Page numbers from FIRST_SPECIAL_PAGE_NUMBER on name special pages.
    explicit CPageData(int pageNumber = 1) : pageNumber_(pageNumber) {}
    CPageData(const CPageData&) = delete;
    CPageData& operator=(const CPageData&) = delete;

    DWORD GetTypeTag() const override { return model::tags::kPage; }

    int GetPageNumber() const { return pageNumber_; }
    void SetPageNumber(int number) { pageNumber_ = number; }
    // The page's record in the image, looked up at each call so that it
    // follows the page block; null for a special page or a missing record.
    sPAGEREC* GetPageRecord(const sPROJECT& project) const;

    CObDataChunkVector& GetDrawingList() { return drawingList_; }
    const CObDataChunkVector& GetDrawingList() const { return drawingList_; }
    // Takes group members into their groups after a change of the objects.
    void ArrangeDrawingList() { drawingList_.ArrangeGroups(true, false); }

private:
    int pageNumber_;
    CObDataChunkVector drawingList_;
};
