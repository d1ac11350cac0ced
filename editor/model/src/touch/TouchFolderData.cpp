#include "model/touch/TouchFolderData.h"

#include <algorithm>
#include <cstring>

#include "model/chunks/ProjectImage.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TouchKinds.h"
#include "model/touch/TouchPageList.h"
#include "model/touch/TrendBufferVector.h"
#include "sINTVARBLOCK.h"
#include "sOBLISTREC.h"
#include "win32/memory.h"

namespace {

constexpr BYTE kFolderMarker = 4;

VADDR GetAddressAt(const sPROJECTEXT& block, std::size_t offset) {
    VADDR value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&block) + offset, sizeof value);
    return value;
}

void SetAddressAt(sPROJECTEXT& block, std::size_t offset, VADDR value) {
    std::memcpy(reinterpret_cast<BYTE*>(&block) + offset, &value, sizeof value);
}

std::span<sOBLISTREC> PageEntries(const sPROJECTEXT& block) {
    if (block.pageListCount == 0) return {};
    auto bytes = win32::resolve(block.pageLists, std::size_t{block.pageListCount} * sizeof(sOBLISTREC));
    if (bytes.empty()) return {};
    return {reinterpret_cast<sOBLISTREC*>(bytes.data()), block.pageListCount};
}

// A table's records by kind (a folder of version 0 holds none of its own),
// then its record array.
void FreeTable(sOBLISTREC& table, bool ownRecords) {
    if (ownRecords && table.count) {
        auto bytes = win32::resolve(table.records, std::size_t{table.count} * sizeof(VADDR));
        if (!bytes.empty())
            for (WORD i = 0; i < table.count; ++i) model::FreeTouchRecord(reinterpret_cast<VADDR*>(bytes.data())[i]);
    }
    win32::heapFree(table.records);
    table.records = 0;
    table.count = 0;
}

}  // namespace

void CTouchFolderData::LoadFromImage(const sPROJECT& project, CInternalVarList& variables) {
    flags_ = project.extensionFlags;
    if ((flags_ & PROJECTEXT_PRESENT_MASK) == 0) return;
    const auto* block = win32::resolveAs<sPROJECTEXT>(project.extension);
    if (!block) return;
    block_ = *block;
    variables.LoadFromImage(GetAddressAt(block_, kTouchFolderVariables));
}

bool CTouchFolderData::StoreToImage(sPROJECT& project, WORD version, const sDISPLAYREC* display,
                                    const CInternalVarList& variables) {
    FreeImageFolder(project);
    if (display) {
        std::memcpy(block_.reserved0, &display->touchType, 2);
        std::memcpy(block_.reserved0 + 2, &display->touchColumns, 2);
        std::memcpy(block_.reserved0 + 4, &display->touchRows, 2);
    }
    block_.marker = kFolderMarker;
    block_.layout = version;
    flags_ = static_cast<BYTE>((flags_ | 0x01) & ~0x06);
    project.extensionFlags = static_cast<BYTE>((project.extensionFlags | 0x01) & ~0x06);

    const VADDR address = win32::heapCalloc(sizeof(sPROJECTEXT));
    auto* block = win32::resolveAs<sPROJECTEXT>(address);
    const VADDR variableAddress = variables.StoreToNewImageBlock();
    if (!block || variableAddress == 0) {
        win32::heapFree(address);
        CInternalVarList::FreeImageBlock(variableAddress);
        project.extensionFlags &= static_cast<BYTE>(~PROJECTEXT_PRESENT_MASK);
        return false;
    }
    std::memcpy(block->reserved0, block_.reserved0, sizeof block->reserved0);
    block->layout = block_.layout;
    block->marker = block_.marker;
    SetAddressAt(*block, kTouchFolderVariables, variableAddress);
    project.extension = address;
    return true;
}

void CTouchFolderData::FreeImageFolder(sPROJECT& project) {
    if ((project.extensionFlags & PROJECTEXT_PRESENT_MASK) == 0) return;
    if (auto* block = win32::resolveAs<sPROJECTEXT>(project.extension)) {
        CInternalVarList::FreeImageBlock(GetAddressAt(*block, kTouchFolderVariables));
        SetAddressAt(*block, kTouchFolderVariables, 0);
        CTrendBufferVector::FreeImageTable(block->trendBuffers);
        block->trendBuffers = 0;
        const bool ownRecords = block->layout != 0;
        for (VADDR& special : block->specialLists) {
            if (auto* table = win32::resolveAs<sOBLISTREC>(special)) FreeTable(*table, ownRecords);
            win32::heapFree(special);
            special = 0;
        }
        for (sOBLISTREC& entry : PageEntries(*block)) FreeTable(entry, ownRecords);
        win32::heapFree(block->pageLists);
        win32::heapFree(project.extension);
    }
    project.extensionFlags &= static_cast<BYTE>(~PROJECTEXT_PRESENT_MASK);
    project.extension = 0;
}

namespace model {

namespace {

bool IsSpecialKind(WORD kind) { return kind >= 1 && kind <= kSpecialPageCodes; }

// The table a special page's list goes into, made when missing; null when
// memory runs out or the page already has one.
sOBLISTREC* NewSpecialTable(sPROJECTEXT& block, WORD code) {
    VADDR& slot = block.specialLists[code - 1];
    if (slot) return nullptr;
    slot = win32::heapCalloc(sizeof(sOBLISTREC));
    return win32::resolveAs<sOBLISTREC>(slot);
}

}  // namespace

bool StoreTouchPages(sPROJECT& project, std::vector<TouchPage>& pages) {
    auto* block = win32::resolveAs<sPROJECTEXT>(project.extension);
    if (!block || pages.empty()) return block != nullptr;
    const auto regular = static_cast<std::size_t>(
        std::count_if(pages.begin(), pages.end(), [](const TouchPage& p) { return p.kind == OBLIST_KIND_PAGE; }));
    if (regular) {
        block->pageLists = win32::heapCalloc(regular * sizeof(sOBLISTREC));
        if (!block->pageLists) return false;
        block->pageListCount = static_cast<WORD>(regular);
    }
    std::span<sOBLISTREC> entries = PageEntries(*block);
    std::size_t next = 0;
    for (TouchPage& page : pages) {
        sOBLISTREC* entry = nullptr;
        int pageNumber = page.pageIndex + 1;
        if (page.kind == OBLIST_KIND_PAGE && next < entries.size()) {
            entry = &entries[next++];
        } else if (IsSpecialKind(page.kind)) {
            entry = NewSpecialTable(*block, page.kind);
            pageNumber = SpecialPageNumberFromCode(page.kind);
            if (!entry && block->specialLists[page.kind - 1] == 0) return false;
        }
        if (!entry) continue;
        entry->kind = page.kind;
        entry->pageIndex = page.pageIndex;
        ++block->totalLists;
        if (page.list && !StorePageList(*page.list, *entry, &project, pageNumber)) return false;
    }
    return true;
}

std::vector<TouchPage> LoadTouchPages(const sPROJECT& project) {
    std::vector<TouchPage> pages;
    if ((project.extensionFlags & PROJECTEXT_PRESENT_MASK) == 0) return pages;
    const auto* block = win32::resolveAs<sPROJECTEXT>(project.extension);
    if (!block || block->layout == 0) return pages;
    for (const sOBLISTREC& entry : PageEntries(*block)) {
        auto* list = new CTouchCellVector;
        BuildCellList(*list, entry, &project, entry.pageIndex + 1);
        pages.push_back({entry.pageIndex, list});
    }
    for (WORD code = 1; code <= kSpecialPageCodes; ++code) {
        const auto* table = win32::resolveAs<sOBLISTREC>(block->specialLists[code - 1]);
        if (!table) continue;
        auto* list = new CTouchCellVector;
        BuildCellList(*list, *table, &project, SpecialPageNumberFromCode(code));
        pages.push_back({table->pageIndex, list, code});
    }
    return pages;
}

}  // namespace model
