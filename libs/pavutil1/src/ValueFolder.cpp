// Value folders: sorted index ranges in a movable global block. Every block
// is checked against the descriptor's count before it is read, since the
// folders come from the project image.
#include "ValueFolder.h"

#include <cstring>
#include <span>
#include <vector>

#include "StringFolder.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kEntrySize = sizeof(sFOLDERREC);

bool isTextFolder(const sFOLDER& folder) { return folder.kind == FOLDER_KIND_TEXT; }

// As many entries of the block as it really holds, at most count.
std::span<sFOLDERREC> entriesThatFit(HGLOBAL block, std::size_t count) {
    const std::size_t fit = std::min<std::size_t>(count, GlobalSize(block) / kEntrySize);
    if (fit == 0) return {};
    auto bytes = win32::resolve(block, fit * kEntrySize);
    if (bytes.empty()) return {};
    return {reinterpret_cast<sFOLDERREC*>(bytes.data()), fit};
}

// The folder's entries; false when its block does not hold count entries.
bool entriesOf(const sFOLDER& folder, std::span<sFOLDERREC>& entries) {
    entries = {};
    if (folder.block == 0 || folder.count == 0) return true;
    entries = entriesThatFit(folder.block, folder.count);
    return entries.size() == folder.count;
}

void releaseText(WORD index, sPROJECT* host) {
    if (index != 0) RemoveString(index, host, nullptr, 0, TRUE);
}

void referenceText(WORD index, sPROJECT* host) {
    if (index != 0) CheckIndexIn(index, host);
}

bool holds(const sFOLDER& folder, const sFOLDERREC& entry, DWORD value) {
    return isTextFolder(folder) ? entry.text == LOWORD(value) : entry.number == value;
}

void setValue(const sFOLDER& folder, sFOLDERREC& entry, DWORD value) {
    entry.text = isTextFolder(folder) ? LOWORD(value) : 0;
    entry.number = isTextFolder(folder) ? 0 : value;
}

// The reference the caller handed over is not needed: the folder holds one.
void releasePassedValue(const sFOLDER& folder, DWORD value, sPROJECT* host) {
    if (isTextFolder(folder)) releaseText(LOWORD(value), host);
}

// A new block with the entry at position; the folder is unchanged on failure.
bool insertEntry(sFOLDER& folder, std::size_t position, const sFOLDERREC& entry) {
    std::span<sFOLDERREC> old;
    if (!entriesOf(folder, old) || old.size() >= FOLDER_MAX_ENTRIES || position > old.size()) return false;
    const std::size_t count = old.size() + 1;
    const HGLOBAL block = GlobalAlloc(GHND, count * kEntrySize);
    auto bytes = win32::resolve(block, count * kEntrySize);
    if (bytes.empty()) {
        GlobalFree(block);
        return false;
    }
    auto* fresh = reinterpret_cast<sFOLDERREC*>(bytes.data());
    std::copy(old.begin(), old.begin() + position, fresh);
    fresh[position] = entry;
    std::copy(old.begin() + position, old.end(), fresh + position + 1);
    if (folder.block != 0) GlobalFree(folder.block);
    folder.block = block;
    folder.count = static_cast<WORD>(count);
    return true;
}

void deleteAllEntries(sFOLDER& folder, sPROJECT* host) {
    if (folder.block != 0) {
        if (isTextFolder(folder))
            for (const sFOLDERREC& entry : entriesThatFit(folder.block, folder.count)) releaseText(entry.text, host);
        GlobalFree(folder.block);
    }
    folder.block = 0;
    folder.count = 0;
}

// Deletes n entries at position. When the smaller block cannot be had, the
// folder keeps its larger block with the new count.
bool deleteEntries(sFOLDER& folder, std::size_t position, std::size_t n, sPROJECT* host) {
    std::span<sFOLDERREC> entries;
    if (!entriesOf(folder, entries)) return false;
    if (position >= entries.size()) return true;
    n = std::min(n, entries.size() - position);
    const std::size_t remaining = entries.size() - n;
    if (entries.size() <= 1 || remaining == 0) {
        deleteAllEntries(folder, host);
        return true;
    }
    if (isTextFolder(folder))
        for (std::size_t i = position; i < position + n; ++i) releaseText(entries[i].text, host);
    std::copy(entries.begin() + position + n, entries.end(), entries.begin() + position);
    folder.count = static_cast<WORD>(remaining);
    const HGLOBAL block = GlobalAlloc(GHND, remaining * kEntrySize);
    auto bytes = win32::resolve(block, remaining * kEntrySize);
    if (bytes.empty()) {
        GlobalFree(block);
        return true;
    }
    std::memcpy(bytes.data(), entries.data(), remaining * kEntrySize);
    GlobalFree(folder.block);
    folder.block = block;
    return true;
}

// Takes index out of entry k, which covers it with another value.
bool takeIndexOut(sFOLDER& folder, std::size_t k, SHORT index, sPROJECT* host) {
    std::span<sFOLDERREC> entries;
    entriesOf(folder, entries);
    sFOLDERREC& entry = entries[k];
    if (entry.first == index && entry.last == index) return deleteEntries(folder, k, 1, host);
    if (entry.first == index) {
        entry.first = static_cast<SHORT>(index + 1);
    } else if (entry.last == index) {
        entry.last = static_cast<SHORT>(index - 1);
    } else {
        // Split: the upper part goes in first, so a failed insertion leaves
        // the folder as it was.
        sFOLDERREC upper = entry;
        upper.first = static_cast<SHORT>(index + 1);
        if (!insertEntry(folder, k + 1, upper)) return false;
        entriesOf(folder, entries);
        entries[k].last = static_cast<SHORT>(index - 1);
        if (isTextFolder(folder)) referenceText(upper.text, host);
    }
    return true;
}

enum class Placed { Done, Continue, Failed };

// Steps that find the index already covered.
Placed placeOverCoveringEntry(sFOLDER& folder, SHORT index, DWORD value, sPROJECT* host) {
    std::span<sFOLDERREC> entries;
    entriesOf(folder, entries);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        sFOLDERREC& entry = entries[k];
        if (entry.first == index && entry.last == index && entries.size() == 1) {
            if (isTextFolder(folder)) releaseText(entry.text, host);
            setValue(folder, entry, value);
            return Placed::Done;
        }
        if (entry.first <= index && index <= entry.last) {
            if (holds(folder, entry, value)) {
                releasePassedValue(folder, value, host);
                return Placed::Done;
            }
            return takeIndexOut(folder, k, index, host) ? Placed::Continue : Placed::Failed;
        }
    }
    return Placed::Continue;
}

// Steps for an index that no entry covers: join a neighbour or insert.
BOOL placeInGap(sFOLDER& folder, SHORT index, DWORD value, sPROJECT* host) {
    std::span<sFOLDERREC> entries;
    entriesOf(folder, entries);
    std::size_t k = 0;
    while (k < entries.size() && entries[k].first <= index) ++k;
    const int i = index;
    if (k < entries.size() && entries[k].first == i + 1 && holds(folder, entries[k], value)) {
        entries[k].first = index;
        releasePassedValue(folder, value, host);
        if (k > 0 && entries[k - 1].last == i - 1 && holds(folder, entries[k - 1], value)) {
            entries[k - 1].last = entries[k].last;
            deleteEntries(folder, k, 1, host);
        }
        return TRUE;
    }
    if (k == entries.size() && k > 0 && entries[k - 1].last == i - 1 && holds(folder, entries[k - 1], value)) {
        entries[k - 1].last = index;
        releasePassedValue(folder, value, host);
        return TRUE;
    }
    sFOLDERREC entry{};
    entry.first = index;
    entry.last = index;
    setValue(folder, entry, value);
    return insertEntry(folder, k, entry) ? TRUE : FALSE;
}

// Placing a value may shorten the entry that covers the index before it finds
// that a new entry does not fit (a full folder, no memory). Such a failure
// puts the entries back, so the folder is left exactly as it was.
BOOL placeValue(sFOLDER& folder, SHORT index, DWORD value, sPROJECT* host) {
    switch (placeOverCoveringEntry(folder, index, value, host)) {
        case Placed::Done: return TRUE;
        case Placed::Failed: return FALSE;
        case Placed::Continue: break;
    }
    return placeInGap(folder, index, value, host);
}

}  // namespace

extern "C" BOOL ExpPlaceValueInFolder(sFOLDER* folder, SHORT index, DWORD value, sPROJECT* host) {
    if (!folder) return FALSE;
    if (folder->block == 0) folder->count = 0;
    std::span<sFOLDERREC> entries;
    if (!entriesOf(*folder, entries)) return FALSE;
    const sFOLDER before = *folder;
    const std::vector<sFOLDERREC> entriesBefore(entries.begin(), entries.end());
    if (placeValue(*folder, index, value, host)) return TRUE;
    if (folder->block == before.block && folder->count == before.count)
        std::copy(entriesBefore.begin(), entriesBefore.end(), entries.begin());
    return FALSE;
}

extern "C" BOOL ExpGetValueFromFolder(const sFOLDER* folder, SHORT index, DWORD* value, DWORD) {
    if (!folder) return FALSE;
    std::span<sFOLDERREC> entries;
    if (!entriesOf(*folder, entries)) return FALSE;
    for (const sFOLDERREC& entry : entries) {
        if (entry.first <= index && index <= entry.last) {
            if (value) *value = isTextFolder(*folder) ? entry.text : entry.number;
            return TRUE;
        }
    }
    return FALSE;
}

extern "C" BOOL ExpDeleteFolder(sFOLDER* folder, sPROJECT* host) {
    if (!folder) return FALSE;
    deleteAllEntries(*folder, host);
    return TRUE;
}

extern "C" BOOL ExpDuplicateFolder(sFOLDER* destination, const sFOLDER* source, sPROJECT* host) {
    if (!destination || !source) return FALSE;
    const sFOLDER original = *source;
    std::memmove(destination, source, FOLDER_DUPLICATED_BYTES);
    destination->block = 0;
    destination->count = 0;
    if (original.block == 0 || original.count == 0) return TRUE;
    std::span<sFOLDERREC> entries;
    if (!entriesOf(original, entries)) return FALSE;
    // One spare entry, as the copy is usually grown next.
    const std::size_t bytes = (entries.size() + 1) * kEntrySize;
    const HGLOBAL block = GlobalAlloc(GHND, bytes);
    auto copy = win32::resolve(block, bytes);
    if (copy.empty()) {
        GlobalFree(block);
        return FALSE;
    }
    std::memcpy(copy.data(), entries.data(), entries.size() * kEntrySize);
    if (isTextFolder(original))
        for (const sFOLDERREC& entry : entries) referenceText(entry.text, host);
    destination->block = block;
    destination->count = original.count;
    return TRUE;
}

extern "C" BOOL ExpValidateFolder(sFOLDER* folder, SHORT count, SHORT base, sPROJECT* host) {
    if (!folder || folder->block == 0 || folder->count == 0) return FALSE;
    std::span<sFOLDERREC> entries;
    if (!entriesOf(*folder, entries)) return FALSE;
    if (count <= 0) return deleteEntries(*folder, 0, entries.size(), host) ? TRUE : FALSE;
    const int limit = count - base - 1;
    std::size_t kept = 0;
    for (; kept < entries.size() && entries[kept].first <= limit; ++kept)
        if (entries[kept].last > limit) entries[kept].last = static_cast<SHORT>(limit);
    if (kept == entries.size()) return TRUE;
    return deleteEntries(*folder, kept, entries.size() - kept, host) ? TRUE : FALSE;
}
