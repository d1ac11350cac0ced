#include "model/chunks/ProjectImage.h"

#include "model/chunks/ProjectImageRelease.h"

#include "model/pages/BitmapData.h"
#include "model/fields/FieldRecord.h"
#include "model/pages/PageLayers.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TrendBufferVector.h"
#include "StringFolderEntry.h"
#include "sPAGEITEMTABLE.h"

#include <algorithm>
#include <cstring>
#include "win32/memory.h"

namespace model {
namespace {

constexpr int kFirstSpecialPage = FIRST_SPECIAL_PAGE_NUMBER;
constexpr int kSystemScreenPage = 128;  // the tenth special screen

std::span<sOBLISTREC> PageLists(const sPROJECTEXT& extension) {
    if (extension.pageListCount == 0) return {};
    auto bytes = win32::resolve(extension.pageLists, std::size_t{extension.pageListCount} * sizeof(sOBLISTREC));
    if (bytes.empty()) return {};
    return {reinterpret_cast<sOBLISTREC*>(bytes.data()), extension.pageListCount};
}

void FreeListRecords(sPROJECTEXT& extension) {
    for (sOBLISTREC& list : PageLists(extension)) FreeImageList(list);
    win32::heapFree(extension.pageLists);
    extension.pageLists = 0;
    extension.pageListCount = 0;
    for (int i = 0; i < PROJECTEXT_SPECIAL_LISTS; ++i) {
        if (auto* list = win32::resolveAs<sOBLISTREC>(extension.specialLists[i])) FreeImageList(*list);
        win32::heapFree(extension.specialLists[i]);
        extension.specialLists[i] = 0;
    }
}

}  // namespace

// Frees a per-page table and its entries; answers the address to store back.
VADDR FreePageItemTable(VADDR tableAddress) {
    if (auto* table = win32::resolveAs<sPAGEITEMTABLE>(tableAddress)) {
        auto bytes = win32::resolve(table->entries, std::size_t{table->entryCount} * sizeof(sPAGEITEMENTRY));
        if (!bytes.empty()) {
            auto* entries = reinterpret_cast<sPAGEITEMENTRY*>(bytes.data());
            for (WORD i = 0; i < table->entryCount; ++i) win32::heapFree(entries[i].items);
        }
        win32::heapFree(table->entries);
    }
    win32::heapFree(tableAddress);
    return 0;
}

VADDR BuildPageItemTable(const std::vector<PageItemBlock>& pages, WORD word0) {
    if (pages.size() > 0xFFFF) return 0;
    const VADDR table = win32::heapCalloc(sizeof(sPAGEITEMTABLE));
    const VADDR entries = win32::heapCalloc(std::max<std::size_t>(1, pages.size()) * sizeof(sPAGEITEMENTRY));
    auto* head = win32::resolveAs<sPAGEITEMTABLE>(table);
    if (!head || !entries) {
        win32::heapFree(table);
        win32::heapFree(entries);
        return 0;
    }
    head->word0 = word0;
    head->entries = entries;
    for (std::size_t e = 0; e < pages.size(); ++e) {
        const PageItemBlock& page = pages[e];
        const VADDR block = win32::heapCalloc(page.items.size());
        if (!block) return FreePageItemTable(table);
        std::memcpy(win32::resolve(block).data(), page.items.data(), page.items.size());
        auto* entry = win32::resolveAs<sPAGEITEMENTRY>(entries + static_cast<VADDR>(e * sizeof(sPAGEITEMENTRY)));
        entry->pageNumber = page.pageNumber;
        entry->itemCount = page.itemCount;
        entry->items = block;
        head->entryCount = static_cast<WORD>(e + 1);
    }
    return table;
}

namespace {

bool StoreOneList(PageObjects& page, sOBLISTREC& list, const sPROJECT& project) {
    list.kind = page.kind;
    const bool special = page.kind != OBLIST_KIND_PAGE;
    list.pageIndex = special ? 0 : static_cast<WORD>(page.pageNumber - 1);
    const int pageNumber = special ? SpecialPageNumberFromCode(page.kind) : page.pageNumber;
    return page.objects.StoreToImageList(list, &project, pageNumber);
}

// The touch-list layout keeps its touch records in list records of the same
// shape as the object lists; the oldest layout keeps none.
bool HasListRecords(const sPROJECTEXT& extension) {
    return extension.layout == PROJECTEXT_LAYOUT_OBJECT_LISTS || extension.layout == PROJECTEXT_LAYOUT_TOUCH_LISTS;
}

bool IsSpecialCode(int kind) { return kind >= 1 && kind <= kSpecialPageCodes; }

}  // namespace

// The string folder: a global table of 8-byte entries, each with its own
// heap copy of its text.
void FreeStringFolder(sPROJECT& project) {
    if (auto* entries = static_cast<sSTRINGFOLDERENTRY*>(GlobalLock(project.strings))) {
        const std::size_t count = GlobalSize(project.strings) / sizeof(sSTRINGFOLDERENTRY);
        for (std::size_t i = 0; i < count; ++i) win32::heapFree(entries[i].text);
        GlobalUnlock(project.strings);
    }
    if (project.strings) GlobalFree(project.strings);
    project.strings = 0;
    project.stringCount = 0;
}

int SpecialPageNumberFromCode(int typeCode) {
    if (typeCode >= 1 && typeCode <= 9) return kFirstSpecialPage - 1 + typeCode;
    return typeCode == 10 ? kSystemScreenPage : kFirstSpecialPage + 9;
}

HGLOBAL AllocProjectImage() { return GlobalAlloc(GHND, sizeof(sPROJECT)); }

bool AllocPageRecords(sPROJECT& project, WORD count) {
    const VADDR records = count ? win32::heapCalloc(std::size_t{count} * sizeof(sPAGEREC)) : 0;
    if (count && !records) return false;
    win32::heapFree(project.pages);
    project.pages = records;
    project.pageCount = count;
    return true;
}

sPAGEREC* GetPageRecord(const sPROJECT& project, int number) {
    if (number < 1 || number > project.pageCount) return nullptr;
    return win32::resolveAs<sPAGEREC>(project.pages + static_cast<VADDR>(number - 1) * sizeof(sPAGEREC));
}

sPROJECTEXT* GetExtension(const sPROJECT& project) {
    if ((project.extensionFlags & PROJECTEXT_PRESENT_MASK) == 0 || project.extension == 0) return nullptr;
    return win32::resolveAs<sPROJECTEXT>(project.extension);
}

bool HasObjectListLayout(const sPROJECT& project) {
    const sPROJECTEXT* extension = GetExtension(project);
    return extension && extension->layout == PROJECTEXT_LAYOUT_OBJECT_LISTS;
}

void FreeObjectLists(sPROJECT& project) {
    if (sPROJECTEXT* extension = GetExtension(project); extension && HasListRecords(*extension))
        FreeListRecords(*extension);
    // The global trend-buffer table and the panel variables hang off the
    // same block.
    if (sPROJECTEXT* extension = GetExtension(project)) {
        CTrendBufferVector::FreeImageTable(extension->trendBuffers);
        extension->trendBuffers = 0;
        CInternalVarList::FreeImageBlock(extension->variables);
        extension->variables = 0;
    }
    if (project.extensionFlags & PROJECTEXT_PRESENT_MASK) win32::heapFree(project.extension);
    project.extension = 0;
    project.extensionFlags &= static_cast<BYTE>(~PROJECTEXT_PRESENT_MASK);
}

bool StoreObjectLists(sPROJECT& project, std::vector<PageObjects>& pages) {
    FreeObjectLists(project);
    const VADDR extensionAddress = win32::heapCalloc(sizeof(sPROJECTEXT));
    auto* extension = win32::resolveAs<sPROJECTEXT>(extensionAddress);
    if (!extension) return false;
    extension->layout = PROJECTEXT_LAYOUT_OBJECT_LISTS;
    extension->marker = 4;
    project.extension = extensionAddress;
    project.extensionFlags |= PROJECTEXT_PRESENT_MASK;

    WORD regular = 0;
    for (const PageObjects& page : pages)
        if (page.kind == OBLIST_KIND_PAGE && !page.objects.empty()) ++regular;
    if (regular) {
        extension->pageLists = win32::heapCalloc(std::size_t{regular} * sizeof(sOBLISTREC));
        if (!extension->pageLists) return FreeObjectLists(project), false;
        extension->pageListCount = regular;
    }

    std::span<sOBLISTREC> lists = PageLists(*extension);
    std::size_t next = 0;
    for (PageObjects& page : pages) {
        if (page.objects.empty()) continue;
        sOBLISTREC* list = nullptr;
        if (page.kind == OBLIST_KIND_PAGE) {
            list = &lists[next++];
        } else if (IsSpecialCode(page.kind) && extension->specialLists[page.kind - 1] == 0) {
            const VADDR slot = win32::heapCalloc(sizeof(sOBLISTREC));
            extension->specialLists[page.kind - 1] = slot;
            list = win32::resolveAs<sOBLISTREC>(slot);
        }
        if (!list) {
            if (page.kind == OBLIST_KIND_PAGE || IsSpecialCode(page.kind)) return FreeObjectLists(project), false;
            continue;  // a kind that names no page has nowhere to go
        }
        if (!StoreOneList(page, *list, project)) return FreeObjectLists(project), false;
        ++extension->totalLists;
    }
    return true;
}

bool StoreObjectListVariables(sPROJECT& project, const CInternalVarList& variables) {
    sPROJECTEXT* extension = GetExtension(project);
    if (!extension) return true;
    CInternalVarList::FreeImageBlock(extension->variables);
    extension->variables = 0;
    extension->variables = variables.StoreToNewImageBlock();
    return extension->variables != 0;
}

std::vector<PageObjects> LoadObjectLists(const sPROJECT& project) {
    std::vector<PageObjects> pages;
    if (!HasObjectListLayout(project)) return pages;
    const sPROJECTEXT& extension = *GetExtension(project);
    for (const sOBLISTREC& list : PageLists(extension)) {
        PageObjects& page = pages.emplace_back();
        page.kind = list.kind;
        page.pageNumber = static_cast<WORD>(list.pageIndex + 1);
        const int pageNumber = list.kind == OBLIST_KIND_PAGE ? page.pageNumber : SpecialPageNumberFromCode(list.kind);
        page.objects.LoadFromImageList(list, &project, pageNumber);
    }
    for (int code = 1; code <= kSpecialPageCodes; ++code) {
        const auto* list = win32::resolveAs<sOBLISTREC>(extension.specialLists[code - 1]);
        if (!list) continue;
        PageObjects& page = pages.emplace_back();
        page.kind = static_cast<WORD>(code);
        page.pageNumber = static_cast<WORD>(SpecialPageNumberFromCode(code));
        page.objects.LoadFromImageList(*list, &project, page.pageNumber);
    }
    return pages;
}

void ReleaseProjectImage(HGLOBAL image) {
    if (auto* project = static_cast<sPROJECT*>(GlobalLock(image))) {
        if (GlobalSize(image) >= sizeof(sPROJECT)) FreeProjectImage(project);
        GlobalUnlock(image);
    }
    GlobalFree(image);
}

}  // namespace model
