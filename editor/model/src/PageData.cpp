/*
 * Looks up the page's record in the project image; special page numbers give null.
 */
#include "model/PageData.h"

#include "model/ProjectImage.h"

IMPLEMENT_DYNAMIC(CPageData, CDataChunk)

sPAGEREC* CPageData::GetPageRecord(const sPROJECT& project) const {
    if (pageNumber_ >= FIRST_SPECIAL_PAGE_NUMBER) return nullptr;
    return model::GetPageRecord(project, pageNumber_);
}
