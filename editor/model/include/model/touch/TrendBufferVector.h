// CTrendBufferVector: the project's trend buffers, global ones (page 0) and
// those of single pages, with their way into and out of the project image:
// the global table of the touch folder and the pages' touch records. The
// list does not own its buffers: the document deletes them.
#pragma once

#include <vector>

#include "modelservices/PageListHost.h"
#include "model/touch/TrendBufferData.h"
#include "sPROJECT.h"
#include "sPROJECTEXT.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CTrendBufferVector {
public:
    CTrendBufferVector() = default;
    explicit CTrendBufferVector(const sPROJECT& project) { LoadFromImage(project); }
    CTrendBufferVector(const CTrendBufferVector&) = delete;
    CTrendBufferVector& operator=(const CTrendBufferVector&) = delete;
    virtual ~CTrendBufferVector() = default;

    // Operations run on every buffer in list order.
    virtual void SwapAddressDirection();
    virtual void CollectFieldRefs(std::vector<CRefField*>& references);
    virtual void ValidateAddresses(int flag);
    virtual void ValidateOnPlcSetupChange();

    // Folders of the older layouts (not 4): the global table's buffers, and
    // unless the folder is of version 0, the kind-7 records of every page.
    void LoadFromImage(const sPROJECT& project);
    // Folders of layout 4: the same through the page-object loading.
    void LoadFromProject(const sPROJECT& project);
    // The global buffers into a new table of the folder (the folder made
    // when missing; with none the table is taken away), the current and the
    // older form. False when memory runs out.
    bool StoreToImageV4(sPROJECT& project);
    bool StoreToImage(sPROJECT& project);
    // The buffers of each page after that page's touch records, numbered
    // 1, 2, ... per page; a page without an entry gets one. False when
    // memory runs out.
    bool StorePageBuffers(sPROJECT& project);
    // Releases a global table with its records.
    static void FreeImageTable(VADDR table);

    int CountOnPage(LONG page) const;
    CTrendBufferData* FindById(LONG id) const;
    // The largest id plus 1; 1 for an empty list.
    LONG NextFreeId() const;
    struct PageStatistics {
        int globalCount = 0;
        int largestPageCount = 0;
        int firstLargestPage = 0;
    };
    PageStatistics GetPageStatistics(int pageCount) const;
    void InsertPage(LONG page);
    // Deletes the page's buffers; those of later pages move down.
    void RemovePage(LONG page);
    void CallOnAll(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes);
    // What each buffer needs of the panel's trend memory.
    std::vector<model::TrendBufferNeed> GetMemoryNeeds() const;

    std::vector<CTrendBufferData*>& Buffers() { return buffers_; }
    const std::vector<CTrendBufferData*>& Buffers() const { return buffers_; }
    void Append(CTrendBufferData* buffer) { buffers_.push_back(buffer); }
    // Deletes every buffer (the document's part at close).
    void DeleteAll();

private:
    bool StoreGlobalTable(sPROJECT& project, bool current);

    const sPROJECT* owner_ = nullptr;
    std::vector<CTrendBufferData*> buffers_;
};
