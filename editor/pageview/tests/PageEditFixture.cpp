/*
 * Appends the objects of all host pages to the list and returns only the number added.
 */
#include "PageEditFixture.h"

int PagesDocument::CountObjectUses(CObDataChunkVector& list) {
    const std::size_t before = list.size();
    for (CPageData* page : host_.GetAllPages()) page->CollectObjects(list);
    return static_cast<int>(list.size() - before);
}
