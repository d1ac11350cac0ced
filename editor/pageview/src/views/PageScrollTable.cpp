/*
 * Keeps a per-page table of scroll settings in a heap block whose address and entry count sit at
 * fixed byte offsets inside the project record. Lookups, updates and removals all go through one
 * bounded view of that block, searched linearly by page number. Setting a page overwrites its
 * entry or appends a new one, moving the table to a larger block when full, so entry pointers and
 * spans obtained earlier may then be stale.
 */
#include "pageview/views/PageScrollTable.h"

#include <algorithm>
#include <cstring>

#include "win32/memory.h"

namespace pageview {
namespace {

// Spare entries per reallocation: a table growing from empty gets 16 slots, and the 17th entry
// moves it to a block of 32.
constexpr std::size_t kGrowth = 16;

BYTE* Bytes(const sPROJECT& project) { return reinterpret_cast<BYTE*>(const_cast<sPROJECT*>(&project)); }

void SetCount(sPROJECT& project, WORD count) { std::memcpy(Bytes(project) + kPageScrollCountOffset, &count, 2); }

void SetArray(sPROJECT& project, VADDR array) { std::memcpy(Bytes(project) + kPageScrollTableOffset, &array, 4); }

// Result is 1 to 255; a rowLimit of zero or less means no limit. With limit 40, 60 rows become 40;
// with limit 0, 300 become 255.
BYTE StoredRows(int rows, int rowLimit) {
    if (rows <= 0) rows = 1;
    if (rowLimit > 0 && rows >= rowLimit) rows = rowLimit;
    return static_cast<BYTE>(std::min(rows, 255));
}

// An array with room for one more entry than the count: the old one when it
// has it, else a larger copy (the old block is freed).
VADDR RoomForOneMore(sPROJECT& project, WORD count) {
    const VADDR array = PageScrollArray(project);
    const std::size_t needed = (static_cast<std::size_t>(count) + 1) * sizeof(sPAGESCROLL);
    if (array != 0 && win32::resolve(array).size() >= needed) return array;
    const VADDR grown = win32::heapCalloc((static_cast<std::size_t>(count) + kGrowth) * sizeof(sPAGESCROLL));
    if (grown == 0) return 0;
    // Read through the project's old address, so the copy must precede both heapFree and SetArray.
    // A failed allocation has already returned, leaving the old table intact.
    const auto old = PageScrollEntries(project);
    if (!old.empty()) std::memcpy(win32::resolve(grown).data(), old.data(), old.size_bytes());
    if (array != 0) win32::heapFree(array);
    SetArray(project, grown);
    return grown;
}

}  // namespace

WORD PageScrollCount(const sPROJECT& project) {
    WORD count = 0;
    std::memcpy(&count, Bytes(project) + kPageScrollCountOffset, 2);
    return count;
}

VADDR PageScrollArray(const sPROJECT& project) {
    VADDR array = 0;
    std::memcpy(&array, Bytes(project) + kPageScrollTableOffset, 4);
    return array;
}

std::span<sPAGESCROLL> PageScrollEntries(const sPROJECT& project) {
    const VADDR array = PageScrollArray(project);
    if (array == 0) return {};
    const auto bytes = win32::resolve(array);
    // The stored count is capped by what the block can hold, so a count too large for it cannot
    // lead past its end.
    const std::size_t held = std::min<std::size_t>(PageScrollCount(project), bytes.size() / sizeof(sPAGESCROLL));
    return {reinterpret_cast<sPAGESCROLL*>(bytes.data()), held};
}

sPAGESCROLL* FindPageScroll(const sPROJECT& project, int page) {
    for (sPAGESCROLL& entry : PageScrollEntries(project))
        if (entry.page == page) return &entry;
    return nullptr;
}

bool SetPageScroll(sPROJECT& project, int page, BYTE frequency, int rows, int rowLimit) {
    sPAGESCROLL* entry = FindPageScroll(project, page);
    if (entry == nullptr) {
        const WORD count = static_cast<WORD>(PageScrollEntries(project).size());
        // One more entry would wrap the 16-bit count to 0.
        if (count == 0xFFFF) return false;
        const VADDR array = RoomForOneMore(project, count);
        if (array == 0) return false;
        entry = reinterpret_cast<sPAGESCROLL*>(win32::resolve(array).data()) + count;
        *entry = sPAGESCROLL{};
        entry->page = entry->pageAgain = static_cast<WORD>(page);
        entry->one = 1;
        entry->code = kPageScrollCode;
        SetCount(project, static_cast<WORD>(count + 1));
    }
    entry->frequency = entry->frequencyAgain = frequency;
    entry->rows = StoredRows(rows, rowLimit);
    return true;
}

void ClearPageScroll(sPROJECT& project, int page) {
    const auto entries = PageScrollEntries(project);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].page != page) continue;
        // Source and destination overlap, hence memmove. Removing index 1 of 5 shifts three
        // entries down, keeping their order; the block keeps its size for later additions.
        std::memmove(&entries[i], &entries[i + 1], (entries.size() - i - 1) * sizeof(sPAGESCROLL));
        SetCount(project, static_cast<WORD>(entries.size() - 1));
        return;
    }
}

}  // namespace pageview
