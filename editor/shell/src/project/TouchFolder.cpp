#include "shell/project/TouchFolder.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "StringFolder.h"
#include "model/chunks/ProjectImage.h"
#include "model/touch/TouchFolderData.h"
#include "model/touch/TouchKinds.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

constexpr WORD kDefaultKeys[] = {53, 54, 55, 56, 57, 58, 59, 60, 20, 16, 17, 18, 61, 62, 19,
                                 13, 14, 15, 63, 64, 9,  10, 11, 12, 1,  65, 31, 32, 5,  2};
constexpr WORD kGridWithoutKeys = 1;
constexpr WORD kLastGridKind = 2;
constexpr BYTE kTouchFieldKind = 6;
constexpr std::size_t kLongestBitmapName = 8;
constexpr BYTE kFolderCodeShift = 3;

TouchBitmapUses* installedUses = nullptr;

WORD GridKind(const sPROJECTEXT& folder) {
    WORD kind = 0;
    std::memcpy(&kind, folder.reserved0, sizeof kind);
    return kind;
}

void PutWord(BYTE* at, WORD value) { std::memcpy(at, &value, sizeof value); }

VADDR TrendEntryAddress(const sPROJECTEXT& folder) {
    VADDR address = 0;
    std::memcpy(&address, reinterpret_cast<const BYTE*>(&folder) + kTouchFolderTrendBuffers, sizeof address);
    return address;
}

void ClearTrendEntryAddress(sPROJECTEXT& folder) {
    std::memset(reinterpret_cast<BYTE*>(&folder) + kTouchFolderTrendBuffers, 0, sizeof(VADDR));
}

bool HasGridCells(const sPROJECTEXT& folder) { return folder.layout <= kLastGridCellVersion; }

// The grid cells of an entry, cut to its block.
std::span<sTOUCHGRIDCELL> GridCells(const sOBLISTREC& entry) {
    auto bytes = win32::resolve(entry.records);
    const std::size_t count = std::min<std::size_t>(entry.count, bytes.size() / sizeof(sTOUCHGRIDCELL));
    return {reinterpret_cast<sTOUCHGRIDCELL*>(bytes.data()), count};
}

std::span<VADDR> ObjectCells(const sOBLISTREC& entry) {
    auto bytes = win32::resolve(entry.records);
    const std::size_t count = std::min<std::size_t>(entry.count, bytes.size() / sizeof(VADDR));
    return {reinterpret_cast<VADDR*>(bytes.data()), count};
}

bool NamesBitmap(WORD id) { return id != 0 && id != kNoTouchKey; }

// The name a string folder id holds, releasing the reference.
std::string TakeName(sPROJECT& project, WORD id) {
    char name[kLongestBitmapName + 1] = "";
    if (!RemoveString(id, &project, name, sizeof name, TRUE)) return {};
    name[kLongestBitmapName] = '\0';
    return name;
}

// Releases what the cells of an entry own, frees the cell array and clears
// the entry.
void ReleaseEntryCells(sPROJECT& project, const sPROJECTEXT& folder, sOBLISTREC& entry) {
    if (HasGridCells(folder)) {
        for (sTOUCHGRIDCELL& cell : GridCells(entry))
            for (WORD id : {cell.bitmap0, cell.bitmap1})
                if (NamesBitmap(id)) RemoveString(id, &project, nullptr, 0, TRUE);
    } else {
        for (VADDR object : ObjectCells(entry)) model::FreeTouchRecord(object);
    }
    win32::heapFree(entry.records);
    entry = sOBLISTREC{};
}

std::span<sOBLISTREC> ListEntries(const sPROJECTEXT& folder) {
    auto bytes = win32::resolve(folder.pageLists);
    const std::size_t count = std::min<std::size_t>(folder.pageListCount, bytes.size() / sizeof(sOBLISTREC));
    return {reinterpret_cast<sOBLISTREC*>(bytes.data()), count};
}

bool IsSlotKind(WORD kind) { return kind >= 1 && kind <= PROJECTEXT_SPECIAL_LISTS; }
bool IsListKind(WORD kind) { return kind == kTouchEntryPage || kind == kTouchEntryPageExtra; }

sOBLISTREC* FindListEntry(const sPROJECTEXT& folder, WORD kind, WORD key) {
    for (sOBLISTREC& entry : ListEntries(folder))
        if (entry.kind == kind && entry.pageIndex == key) return &entry;
    return nullptr;
}

sOBLISTREC* FindEntry(const sPROJECTEXT& folder, WORD kind, WORD key) {
    if (IsSlotKind(kind)) return win32::resolveAs<sOBLISTREC>(folder.specialLists[kind - 1]);
    return IsListKind(kind) ? FindListEntry(folder, kind, key) : nullptr;
}

bool AddEntry(sPROJECTEXT& folder, const sOBLISTREC& entry) {
    if (IsSlotKind(entry.kind)) {
        const VADDR address = win32::heapAlloc(sizeof(sOBLISTREC));
        if (!address) return false;
        std::memcpy(win32::resolve(address).data(), &entry, sizeof entry);
        win32::heapFree(folder.specialLists[entry.kind - 1]);
        folder.specialLists[entry.kind - 1] = address;
    } else {
        const std::size_t count = ListEntries(folder).size();
        const VADDR grown = win32::heapAlloc((count + 1) * sizeof(sOBLISTREC));
        if (!grown) return false;
        BYTE* bytes = win32::resolve(grown).data();
        if (count) std::memcpy(bytes, win32::resolve(folder.pageLists).data(), count * sizeof(sOBLISTREC));
        std::memcpy(bytes + count * sizeof(sOBLISTREC), &entry, sizeof entry);
        win32::heapFree(folder.pageLists);
        folder.pageLists = grown;
        folder.pageListCount = static_cast<WORD>(count + 1);
    }
    ++folder.totalLists;
    return true;
}

void RemoveEntry(sPROJECT& project, sPROJECTEXT& folder, WORD kind, WORD key) {
    sOBLISTREC* entry = FindEntry(folder, kind, key);
    if (!entry) return;
    ReleaseEntryCells(project, folder, *entry);
    if (IsSlotKind(kind)) {
        win32::heapFree(folder.specialLists[kind - 1]);
        folder.specialLists[kind - 1] = 0;
    } else {
        const auto entries = ListEntries(folder);
        const std::size_t at = static_cast<std::size_t>(entry - entries.data());
        std::memmove(entries.data() + at, entries.data() + at + 1, (entries.size() - at - 1) * sizeof(sOBLISTREC));
        folder.pageListCount = static_cast<WORD>(entries.size() - 1);
    }
    if (folder.totalLists) --folder.totalLists;
}

void ReleaseTrendEntry(const sPROJECTEXT& folder) {
    const VADDR address = TrendEntryAddress(folder);
    if (auto* entry = win32::resolveAs<sOBLISTREC>(address)) {
        if (!HasGridCells(folder))
            for (VADDR object : ObjectCells(*entry)) model::FreeTouchRecord(object);
        win32::heapFree(entry->records);
    }
    win32::heapFree(address);
}

}  // namespace

TouchBitmapUses* CurrentTouchBitmapUses() { return installedUses; }
void SetTouchBitmapUses(TouchBitmapUses* uses) { installedUses = uses; }

sPROJECTEXT* GetTouchFolder(const sPROJECT& project) { return model::GetExtension(project); }

BOOL CreateDefaultTouchFolder(sPROJECT& project, WORD gridKind, WORD columns, WORD rows, BYTE folderCode) {
    if (project.extensionFlags & PROJECTEXT_PRESENT_MASK) return TRUE;
    const std::size_t count = std::size_t{columns} * rows;
    if (count == 0) return FALSE;
    const VADDR address = win32::heapCalloc(sizeof(sPROJECTEXT));
    auto* folder = win32::resolveAs<sPROJECTEXT>(address);
    if (!folder) return FALSE;
    if (gridKind <= kLastGridKind) {
        const VADDR entryAddress = win32::heapCalloc(sizeof(sOBLISTREC));
        const VADDR cellsAddress = count <= 0xFFFF ? win32::heapCalloc(count * sizeof(sTOUCHGRIDCELL)) : 0;
        auto* entry = win32::resolveAs<sOBLISTREC>(entryAddress);
        if (!entry || !cellsAddress) {
            win32::heapFree(entryAddress);
            win32::heapFree(cellsAddress);
            win32::heapFree(address);
            return FALSE;
        }
        *entry = sOBLISTREC{kTouchEntryGrid, 0, static_cast<WORD>(count), cellsAddress};
        auto* cells = reinterpret_cast<sTOUCHGRIDCELL*>(win32::resolve(cellsAddress).data());
        for (std::size_t i = 0; i < count; ++i) {
            const bool keyed = gridKind != kGridWithoutKeys && i < std::size(kDefaultKeys);
            cells[i].keyCode = keyed ? kDefaultKeys[i] : kNoTouchKey;
            if (gridKind == kGridWithoutKeys) cells[i].bitmap0 = cells[i].bitmap1 = kNoTouchKey;
        }
        folder->specialLists[kTouchEntryGrid - 1] = entryAddress;
        folder->totalLists = 1;
    }
    PutWord(folder->reserved0, gridKind);
    PutWord(folder->reserved0 + 2, columns);
    PutWord(folder->reserved0 + 4, rows);
    project.extension = address;
    project.extensionFlags = static_cast<BYTE>(0x01 | (folderCode << kFolderCodeShift));
    return TRUE;
}

void ReleaseTouchFolderRecords(sPROJECT& project) {
    sPROJECTEXT* folder = GetTouchFolder(project);
    if (!folder) return;
    for (VADDR& slot : folder->specialLists) {
        if (auto* entry = win32::resolveAs<sOBLISTREC>(slot)) ReleaseEntryCells(project, *folder, *entry);
        win32::heapFree(slot);
        slot = 0;
    }
    for (sOBLISTREC& entry : ListEntries(*folder)) ReleaseEntryCells(project, *folder, entry);
    ReleaseTrendEntry(*folder);
    ClearTrendEntryAddress(*folder);
    // The variable block, the emptied list and the record itself.
    CTouchFolderData::FreeImageFolder(project);
}

void RemoveTouchFolder(sPROJECT& project, int currentPage) {
    sPROJECTEXT* folder = GetTouchFolder(project);
    if (!folder) return;
    for (WORD kind = 1; kind <= PROJECTEXT_SPECIAL_LISTS; ++kind)
        if (auto* entry = win32::resolveAs<sOBLISTREC>(folder->specialLists[kind - 1]); entry && entry->count)
            RemoveTouchFolderEntry(project, entry->kind, entry->pageIndex, FALSE, currentPage);
    for (std::size_t i = ListEntries(*folder).size(); i-- > 0;) {
        const auto entries = ListEntries(*folder);
        if (i < entries.size() && entries[i].count)
            RemoveTouchFolderEntry(project, entries[i].kind, entries[i].pageIndex, FALSE, currentPage);
    }
    ReleaseTouchFolderRecords(project);
}

BOOL RemoveTouchFolderEntry(sPROJECT& project, WORD kind, WORD key, BOOL renumber, int currentPage) {
    sPROJECTEXT* folder = GetTouchFolder(project);
    if (!folder || GridKind(*folder) <= kLastGridKind) return TRUE;
    if (const sOBLISTREC* entry = FindEntry(*folder, kind, key); entry && currentPage != key + 1)
        ConvertTouchEntryCells(project, *entry);
    sOBLISTREC none{};
    AccessTouchFolderEntry(project, kTouchEntryRemove, kind, key, none);
    if (renumber && kind == kTouchEntryPage) ShiftPageTouchEntries(project, key, FALSE);
    return TRUE;
}

BOOL ShiftPageTouchEntries(sPROJECT& project, WORD from, BOOL up) {
    sPROJECTEXT* folder = GetTouchFolder(project);
    if (!folder) return FALSE;
    for (sOBLISTREC& entry : ListEntries(*folder)) {
        if (entry.kind != kTouchEntryPage || entry.pageIndex < from) continue;
        if (up)
            ++entry.pageIndex;
        else if (entry.pageIndex > 0)
            --entry.pageIndex;
    }
    return TRUE;
}

BOOL ConvertTouchEntryCells(sPROJECT& project, const sOBLISTREC& entry) {
    const sPROJECTEXT* folder = GetTouchFolder(project);
    if (!folder || !HasGridCells(*folder)) return TRUE;
    TouchBitmapUses* uses = CurrentTouchBitmapUses();
    const WORD kind = entry.kind == kTouchEntryGrid ? kTouchEntryPage : entry.kind;
    for (sTOUCHGRIDCELL& cell : GridCells(entry)) {
        const int column = cell.firstColumn - 1;
        const int row = cell.firstRow - 1;
        bool hadBitmap = false;
        for (const auto& [id, image] : {std::pair{&cell.bitmap0, 0}, std::pair{&cell.bitmap1, 1}}) {
            if (!NamesBitmap(*id)) continue;
            hadBitmap = true;
            const std::string name = TakeName(project, *id);
            *id = 0;  // the reference went with the name
            if (uses && !name.empty()) uses->MoveUser(name, kind, entry.pageIndex, column, row, image);
        }
        if (hadBitmap || entry.kind != kTouchEntryPage) continue;
        const int object = FindTouchCellObject(project, entry.pageIndex, column, row);
        if (object >= 0 && uses && uses->DeleteTouchObject(entry.pageIndex, object))
            if (sPAGEREC* page = model::GetPageRecord(project, entry.pageIndex + 1); page && page->fieldCount)
                --page->fieldCount;
    }
    return TRUE;
}

int FindTouchCellObject(const sPROJECT& project, int pageIndex, int column, int row) {
    const sPAGEREC* page = model::GetPageRecord(project, pageIndex + 1);
    if (!page) return -1;
    auto bytes = win32::resolve(page->fields);
    const std::size_t count = std::min<std::size_t>(page->fieldCount, bytes.size() / sizeof(tagFIELDREC));
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* record = bytes.data() + i * sizeof(tagFIELDREC);
        if (record[6] == kTouchFieldKind && record[1] == column && record[0] == row) return static_cast<int>(i);
    }
    return -1;
}

BOOL AccessTouchFolderEntry(sPROJECT& project, int operation, WORD kind, WORD key, sOBLISTREC& entry) {
    sPROJECTEXT* folder = GetTouchFolder(project);
    if (!folder || !(IsSlotKind(kind) || IsListKind(kind))) return FALSE;
    switch (operation) {
        case kTouchEntryGet:
            if (const sOBLISTREC* found = FindEntry(*folder, kind, key)) {
                entry = *found;
                return TRUE;
            }
            return FALSE;
        case kTouchEntryAdd: {
            sOBLISTREC added = entry;
            added.kind = kind;
            added.pageIndex = key;
            return AddEntry(*folder, added) ? TRUE : FALSE;
        }
        case kTouchEntryRemove: RemoveEntry(project, *folder, kind, key); return TRUE;
        default: return FALSE;
    }
}
