/*
 * Keeps shared, reference-counted texts in a table that belongs to an sPROJECT and names them by a
 * WORD index, with 0 for no text. The CheckString functions look a text up by hash, add a
 * reference when it is there and store a copy when it is not; the RemoveString functions copy a
 * text out and can give the reference back. The refCount word also carries mark bits, which the Ex
 * functions can use in place of counting. A FolderTable is built over the host for the length of a
 * call, so the lasting state is in the project.
 */
#include "StringFolder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "FolderTable.h"
#include "FolderText.h"
#include "MultiByteText.h"
#include "StringFolderHash.h"
#include "win32/messagebox.h"

using namespace pavutil2mfc;

namespace {

// The boxes shown when a text copy cannot be allocated, per entry kind.
struct OutOfMemoryTexts {
    LPCSTR reusedEntry;
    LPCSTR newEntry;
};
constexpr OutOfMemoryTexts kPlainMessages{"Fmalloc failed", "Fmalloc failed1"};
constexpr OutOfMemoryTexts kMarkedMessages{"Fmalloc failed 2", "Fmalloc failed 3"};

void reportOutOfMemory(LPCSTR text) { MessageBox(nullptr, text, "Error", MB_OK); }

WORD withReference(WORD refCount) {
    // A count at its maximum stays there, because the true number of holders is no longer known.
    if ((refCount & kSaturatedCount) == kSaturatedCount) return refCount;
    return static_cast<WORD>(refCount + 1);
}

// Counting down never borrows from the mark bits, and a saturated count stays.
WORD withoutReference(WORD refCount) {
    const WORD plain = refCount & kSaturatedCount;
    if (plain == 0 || plain == kSaturatedCount) return refCount;
    return static_cast<WORD>(refCount - 1);
}

WORD firstReference(bool marked) { return marked ? kMarkedReference : 1; }

WORD storeNewText(FolderTable& table, WORD hash, std::string_view text, bool marked,
                  const OutOfMemoryTexts& messages) {
    WORD index = table.findFreeEntry();
    // The copy is made before an entry is released or added, so a failed allocation leaves the
    // table as it was.
    const VADDR copy = copyFolderText(text);
    if (copy == 0) {
        reportOutOfMemory(index != 0 ? messages.reusedEntry : messages.newEntry);
        return 0;
    }
    if (index != 0) {
        table.release(index);
    } else if (table.grow()) {
        index = static_cast<WORD>(table.count() - 1);
    } else {
        freeFolderText(copy);
        return 0;
    }
    table.write(index, sSTRINGFOLDERENTRY{hash, firstReference(marked), copy});
    return index;
}

// The text into a held table that exists.
WORD putTextIn(FolderTable& table, std::string_view wanted, bool marked, const OutOfMemoryTexts& messages) {
    const WORD hash = hashFolderText(wanted);
    // Only an empty text hashes to 0; it gets index 0 and is not stored.
    if (hash == 0) return 0;
    if (const WORD index = table.findEqualText(hash, wanted); index != 0) {
        const WORD refCount = table.entry(index)->refCount;
        // Marking sets bits and can be repeated without effect, while a plain reference counts up
        // by one until the count is saturated.
        table.setRefCount(index, marked ? static_cast<WORD>(refCount | kMarkedReference) : withReference(refCount));
        return index;
    }
    return storeNewText(table, hash, wanted, marked, messages);
}

WORD putText(LPCSTR text, sPROJECT* host, bool marked, const OutOfMemoryTexts& messages) {
    if (host == nullptr) return 0;
    FolderTable table(host);
    // The table is created even when text turns out to be null.
    if (!table.exists() && !table.create(firstReference(marked))) return 0;
    if (text == nullptr) return 0;
    return putTextIn(table, std::string_view(text), marked, messages);
}

// outSize must be at least 1, which takeText checks. With outSize 4, "abcdef" gives "abc"; a
// two-byte character that would straddle the limit is left out whole.
void copyOut(std::string_view text, LPSTR out, int outSize, bool clearRest) {
    if (clearRest) std::memset(out, 0, static_cast<std::size_t>(outSize));
    const std::size_t length = characterSafePrefix(text, static_cast<std::size_t>(outSize) - 1);
    // A damaged entry's text may be empty with no bytes behind it at all.
    if (length != 0) std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

void dropReference(FolderTable& table, WORD index, bool marked) {
    const WORD refCount = table.entry(index)->refCount;
    if (marked && (refCount & kKeptMark) != 0) {
        // A kept entry loses only its seen mark here; its count is untouched, and
        // CompactStringFolder decides later whether it goes.
        table.setRefCount(index, static_cast<WORD>(refCount & ~kSeenMark));
        return;
    }
    const WORD dropped = withoutReference(refCount);
    table.setRefCount(index, dropped);
    // Mark bits count as well, so an entry with a mark stays even when its plain count is 0.
    if (dropped != 0) return;
    table.release(index);
    table.trimUnreferencedTail();
}

LPSTR takeText(WORD index, sPROJECT* host, LPSTR out, int outSize, BOOL release, bool marked,
               bool clearRest) {
    if (out != nullptr) {
        if (outSize < 1) return nullptr;
        // Emptied first, so that the failures below leave an empty string behind.
        out[0] = '\0';
    }
    // Index 0 is an empty text rather than an error, and needs no host.
    if (index == 0) return out;
    if (host == nullptr) return nullptr;
    FolderTable table(host);
    const sSTRINGFOLDERENTRY* held = table.entry(index);
    if (held == nullptr || isFreeEntry(*held)) return nullptr;
    if (out != nullptr) copyOut(folderTextAt(held->text), out, outSize, clearRest);
    if (release) dropReference(table, index, marked);
    return out;
}

}  // namespace

extern "C" WORD CheckStringIn(LPCSTR text, sPROJECT* host) {
    return putText(text, host, false, kPlainMessages);
}

void pavutil2mfc::CheckStringsIn(std::span<const std::string_view> texts, sPROJECT* host, std::span<WORD> indexes) {
    const std::size_t count = std::min(texts.size(), indexes.size());
    // Zeros go in first, so skipped texts and an early return leave index 0.
    std::fill(indexes.begin(), indexes.end(), WORD{0});
    if (host == nullptr) return;
    std::optional<FolderTable> table;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view text = texts[i].substr(0, texts[i].find('\0'));
        // As CheckStringIn of an empty text, which the callers leave out: no
        // table for it, and index 0.
        if (text.empty()) continue;
        if (!table) {
            table.emplace(host);
            if (!table->exists() && !table->create(firstReference(false))) return;
        }
        indexes[i] = putTextIn(*table, text, false, kPlainMessages);
    }
}

extern "C" WORD CheckStringInEx(LPCSTR text, sPROJECT* host, DWORD flags) {
    return putText(text, host, (flags & 1) != 0, kMarkedMessages);
}

// Adds a reference for a further holder of the index. The index comes back unchanged even when no
// entry matched.
extern "C" WORD CheckIndexIn(WORD index, sPROJECT* host) {
    if (host == nullptr) return index;
    FolderTable table(host);
    const sSTRINGFOLDERENTRY* held = table.entry(index);
    if (held != nullptr && held->refCount != 0) table.setRefCount(index, withReference(held->refCount));
    return index;
}

extern "C" LPSTR RemoveString(WORD index, sPROJECT* host, LPSTR out, int outSize, BOOL release) {
    return takeText(index, host, out, outSize, release, false, true);
}

// Any non-zero flags value selects the marked form, and the buffer past the terminator is not
// cleared.
extern "C" LPSTR RemoveStringEx(WORD index, sPROJECT* host, LPSTR out, int outSize, BOOL release,
                                DWORD flags) {
    return takeText(index, host, out, outSize, release, flags != 0, false);
}

// Changes the text for all holders of the index at once and keeps their reference count. The new
// copy is made before the old text is freed, so a failed allocation changes nothing.
extern "C" BOOL ReplaceString(WORD index, LPCSTR text, sPROJECT* host) {
    if (text == nullptr || host == nullptr) return FALSE;
    FolderTable table(host);
    const sSTRINGFOLDERENTRY* held = table.entry(index);
    if (held == nullptr || held->refCount == 0 || held->text == 0) return FALSE;
    const VADDR copy = copyFolderText(text);
    if (copy == 0) return FALSE;
    freeFolderText(held->text);
    // An emptied entry keeps a non-zero hash: its holders still name it, so
    // it must not look free and be handed to another text.
    const WORD hash = hashFolderText(text);
    table.write(index, sSTRINGFOLDERENTRY{hash != 0 ? hash : kZeroHashSubstitute, held->refCount, copy});
    return TRUE;
}

extern "C" BOOL OurCompareString(WORD index1, sPROJECT* host1, WORD index2, sPROJECT* host2) {
    if (host1 == nullptr || host2 == nullptr) return FALSE;
    FolderTable table1(host1);
    FolderTable table2(host2);
    const sSTRINGFOLDERENTRY* first = table1.entry(index1);
    const sSTRINGFOLDERENTRY* second = table2.entry(index2);
    if (first == nullptr || second == nullptr || isFreeEntry(*first) || isFreeEntry(*second)) return FALSE;
    return folderTextAt(first->text) == folderTextAt(second->text) ? TRUE : FALSE;
}

extern "C" void CompactStringFolder(sPROJECT* host) {
    if (host == nullptr) return;
    FolderTable table(host);
    if (!table.exists()) return;
    for (WORD index = 0; index < table.count(); ++index) {
        // The kept mark alone does not save an entry; it needs the seen mark or a count.
        if ((table.entry(index)->refCount & ~kKeptMark) == 0) table.release(index);
    }
    table.trimUnreferencedTail();
}
