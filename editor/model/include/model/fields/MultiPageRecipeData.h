// CMultiPageRecipeData: the numbers of the pages whose recipes form the
// project's multi-page recipe, with its block at sPROJECT +934 (an outer
// record naming one entry that lists the page numbers).
#pragma once

#include <vector>

#include "model/chunks/DataChunk.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

#pragma pack(push, 1)
// The outer record and the entry have the same form: a count and a pointer.
struct sRECIPELISTREC {
    DWORD zero;   // 0
    WORD count;   // 4: entries (outer record, always 1) or page numbers
    VADDR items;  // 6: the entries or the u16 page numbers
};
#pragma pack(pop)
static_assert(sizeof(sRECIPELISTREC) == 10);

class PAVIMOMODEL_EXPORT CMultiPageRecipeData : public CDataChunk {
public:
    void CopyNumbers(const CDataChunk& other) override;

    void Clear() { pages_.clear(); }
    bool HasPage(int number) const;
    void AddPage(int number);
    void RemovePage(int number);
    const std::vector<int>& GetPages() const { return pages_; }

    void LoadFromProject(VADDR block);
    // Takes the image's list when its length differs from this one's.
    void SyncFromProject();
    // Frees the block at sPROJECT +934; stores a new one, or 0 for an
    // empty list. False when memory runs out (the pointer is then 0).
    bool StoreToProject(sPROJECT& project) const;

    void PageDeleted(int number);
    void PageInserted(int number);

private:
    std::vector<int> pages_;
};

namespace model {

// The page numbers of the first entry of a block; empty for a missing or
// damaged block.
PAVIMOMODEL_EXPORT std::vector<int> ReadRecipePageList(VADDR block);
// Frees heap blocks, each once (0 and addresses of no live block are
// ignored).
void FreeBlocksOnce(std::vector<VADDR> blocks);
// Frees a multi-page recipe block with its entries and page lists.
PAVIMOMODEL_EXPORT void FreeRecipePageBlock(VADDR block);
// The document's multi-page recipe list; null while no document has one.
PAVIMOMODEL_EXPORT CMultiPageRecipeData* CurrentMultiPageRecipe();
PAVIMOMODEL_EXPORT void SetCurrentMultiPageRecipe(CMultiPageRecipeData* list);

}  // namespace model
