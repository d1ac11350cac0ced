// CProjectData: a small stack object over the packed project image that
// finds records inside it: page records, the field records of a page,
// special-page values and overlays, and the two 31-byte image tables. Every
// address is resolved against its block, so a damaged image gives null or -1
// instead of a read past a block.
#pragma once

#include "sPAGEREC.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CProjectData {
public:
    CProjectData() = default;
    explicit CProjectData(sPROJECT* project) : project_(project) {}
    virtual ~CProjectData() = default;

    sPROJECT* GetProject() const { return project_; }

    // Null for special pages (32812 and above), page 0 and missing records.
    sPAGEREC* GetPageRecord(int pageNumber) const;
    // Record `index` of the page's block of 111-byte records; null outside it.
    tagFIELDREC* GetObjectRecord(int pageNumber, int index) const;
    // Index of the record at `record` among the page's records, -1 when it
    // is not one of them.
    int FindObjectIndex(int pageNumber, const tagFIELDREC* record) const;
    DWORD GetSpecialPageValue(int pageNumber) const;
    // The overlay entry of a page (a special page's 32-bit value, or the
    // address of an ordinary page's 10-byte entry); 0 when there is none.
    VADDR FindOverlayRecord(int pageNumber) const;
    // Entry `index` of the image table at 718 / the image-information table
    // at 722; null outside the table's block.
    BYTE* GetImageEntry(int index) const;
    BYTE* GetImageInfoEntry(int index) const;

private:
    sPROJECT* project_ = nullptr;
};
