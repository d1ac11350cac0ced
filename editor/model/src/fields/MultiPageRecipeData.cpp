// The project's multi-page recipe: its page list and its image block.
#include "model/fields/MultiPageRecipeData.h"

#include <algorithm>
#include <cstring>

#include "modelservices/PavimoDocServices.h"
#include "win32/memory.h"

namespace {
CMultiPageRecipeData* currentList = nullptr;
}  // namespace

namespace model {

void FreeBlocksOnce(std::vector<VADDR> blocks) {
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    for (VADDR block : blocks) win32::heapFree(block);
}

std::vector<int> ReadRecipePageList(VADDR block) {
    const auto* outer = win32::resolveAs<sRECIPELISTREC>(block);
    if (!outer || outer->count == 0) return {};
    const auto* entry = win32::resolveAs<sRECIPELISTREC>(outer->items);
    if (!entry || entry->count == 0) return {};
    const auto numbers = win32::resolve(entry->items, static_cast<std::size_t>(entry->count) * sizeof(WORD));
    if (numbers.empty()) return {};
    std::vector<int> pages;
    for (std::size_t i = 0; i < entry->count; ++i) {
        WORD number = 0;
        std::memcpy(&number, numbers.data() + i * sizeof(WORD), sizeof number);
        pages.push_back(number);
    }
    return pages;
}

void FreeRecipePageBlock(VADDR block) {
    const auto* outer = win32::resolveAs<sRECIPELISTREC>(block);
    if (!outer) return;
    // Every address is read before anything is freed: a damaged block may
    // name one block twice, or itself.
    std::vector<VADDR> owned;
    const auto entries = win32::resolve(outer->items);
    const std::size_t held = std::min<std::size_t>(outer->count, entries.size() / sizeof(sRECIPELISTREC));
    for (std::size_t i = 0; i < held; ++i)
        owned.push_back(VADDR{reinterpret_cast<const sRECIPELISTREC*>(entries.data())[i].items});
    owned.push_back(VADDR{outer->items});
    owned.push_back(block);
    FreeBlocksOnce(owned);
}

CMultiPageRecipeData* CurrentMultiPageRecipe() { return currentList; }
void SetCurrentMultiPageRecipe(CMultiPageRecipeData* list) { currentList = list; }

}  // namespace model

void CMultiPageRecipeData::CopyNumbers(const CDataChunk& other) {
    CDataChunk::CopyNumbers(other);
    if (const auto* source = dynamic_cast<const CMultiPageRecipeData*>(&other)) pages_ = source->pages_;
}

bool CMultiPageRecipeData::HasPage(int number) const {
    return std::find(pages_.begin(), pages_.end(), number) != pages_.end();
}

void CMultiPageRecipeData::AddPage(int number) {
    if (!HasPage(number)) pages_.push_back(number);
}

void CMultiPageRecipeData::RemovePage(int number) {
    if (const auto at = std::find(pages_.begin(), pages_.end(), number); at != pages_.end()) pages_.erase(at);
}

void CMultiPageRecipeData::LoadFromProject(VADDR block) {
    const std::vector<int> pages = model::ReadRecipePageList(block);
    pages_.insert(pages_.end(), pages.begin(), pages.end());
}

void CMultiPageRecipeData::SyncFromProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const sPROJECT* project = document ? document->GetProject() : nullptr;
    if (!project) return;
    const auto* outer = win32::resolveAs<sRECIPELISTREC>(project->recipeList);
    if (!outer || !win32::resolveAs<sRECIPELISTREC>(outer->items)) return;
    const std::vector<int> pages = model::ReadRecipePageList(project->recipeList);
    if (pages.size() != pages_.size()) pages_ = pages;
}

bool CMultiPageRecipeData::StoreToProject(sPROJECT& project) const {
    model::FreeRecipePageBlock(project.recipeList);
    project.recipeList = 0;
    if (pages_.empty()) return true;
    const VADDR outer = win32::heapCalloc(sizeof(sRECIPELISTREC));
    const VADDR entry = win32::heapCalloc(sizeof(sRECIPELISTREC));
    const VADDR numbers = win32::heapCalloc(pages_.size() * sizeof(WORD));
    if (!outer || !entry || !numbers) {
        win32::heapFree(outer);
        win32::heapFree(entry);
        win32::heapFree(numbers);
        return false;
    }
    auto bytes = win32::resolve(numbers);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const WORD number = static_cast<WORD>(pages_[i]);
        std::memcpy(bytes.data() + i * sizeof(WORD), &number, sizeof number);
    }
    *win32::resolveAs<sRECIPELISTREC>(entry) = {0, static_cast<WORD>(pages_.size()), numbers};
    *win32::resolveAs<sRECIPELISTREC>(outer) = {0, 1, entry};
    project.recipeList = outer;
    return true;
}

void CMultiPageRecipeData::PageDeleted(int number) {
    std::erase(pages_, number);
    for (int& page : pages_)
        if (page > number) --page;
}

void CMultiPageRecipeData::PageInserted(int number) {
    for (int& page : pages_)
        if (page > number) ++page;
}
