/*
 * Keeps the table that maps ranges of values to text ids, stored in a folder as a global memory
 * block of runs. Storing merges neighbouring equal ids into a run, and lookup searches the runs
 * for a value. For the folder kinds that hold text uses, copying registers the ids with the
 * project's string pool and releasing removes them again, so the pool's bookkeeping depends on
 * pairing the two.
 */
#include "model/fields/ValueTextFolder.h"

#include <algorithm>
#include <cstring>

#include "StringFolder.h"
#include "model/fields/FieldRecord.h"
#include "modelservices/PavimoDocServices.h"
#include "win32/memory.h"

namespace model {

namespace {

std::span<sFOLDERREC> Entries(const sFOLDER& folder) {
    if (!folder.count || !folder.block) return {};
    const auto bytes = win32::resolve(folder.block);
    const std::size_t count = std::min<std::size_t>(folder.count, bytes.size() / sizeof(sFOLDERREC));
    return {reinterpret_cast<sFOLDERREC*>(bytes.data()), count};
}

void ReleaseIds(std::span<const WORD> ids, sPROJECT* project) {
    for (WORD id : ids)
        if (id) RemoveString(id, project, nullptr, 0, TRUE);
}

bool HoldsTextUses(const sFOLDER& folder) { return FolderHoldsTextUses(folder.kind); }

// The entries are read before their block is freed. Count and block are then zeroed, so releasing
// the same folder again finds nothing to do.
void ReleaseFolder(sFOLDER& folder, sPROJECT* project) {
    if (HoldsTextUses(folder)) {
        for (const sFOLDERREC& entry : Entries(folder))
            if (entry.text) RemoveString(entry.text, project, nullptr, 0, TRUE);
    }
    if (folder.block) GlobalFree(folder.block);
    folder.count = 0;
    folder.block = 0;
}

}  // namespace

bool FolderHoldsTextUses(WORD kind) { return kind == kFolderKindMessages || kind == kFolderKindGraphics; }

// Both 0 and 0xFFFF mean that an entry has no text in the pool.
bool NamesPooledText(WORD text) {
    constexpr WORD kNoText = 0xFFFF;
    return text != 0 && text != kNoText;
}

// Takes over one use for each id passed in, including on failure, when all of them are removed and
// the folder is left empty. An empty id list also returns false. The folder's previous block is
// overwritten without being freed, so release it beforehand.
bool StoreValueRuns(sFOLDER& folder, LONG first, std::span<const WORD> ids, WORD kind, sPROJECT* project) {
    folder.kind = kind;
    const HGLOBAL block = ids.empty() ? 0 : GlobalAlloc(GHND, ids.size() * sizeof(sFOLDERREC));
    const auto bytes = win32::resolve(block, ids.size() * sizeof(sFOLDERREC));
    if (bytes.empty()) {
        if (block) GlobalFree(block);
        ReleaseIds(ids, project);
        folder.count = 0;
        folder.block = 0;
        return false;
    }
    auto* entries = reinterpret_cast<sFOLDERREC*>(bytes.data());
    std::size_t runs = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto value = static_cast<SHORT>(first + static_cast<LONG>(i));
        // A run keeps a single use of its text, so the use that came with a merged id is given
        // back. With first 10 and ids 5, 5, 7 the runs are 10 to 11 with text 5 and 12 to 12 with
        // text 7, and id 5 is removed once.
        if (runs && entries[runs - 1].text == ids[i]) {
            entries[runs - 1].last = value;
            if (ids[i]) RemoveString(ids[i], project, nullptr, 0, TRUE);
            continue;
        }
        entries[runs].first = entries[runs].last = value;
        entries[runs].text = ids[i];
        ++runs;
    }
    folder.count = static_cast<WORD>(runs);
    folder.block = block;
    return true;
}

// Both ends of a run belong to it. A value outside all runs gives 0, the same result as a run
// stored without text.
WORD FindValueText(const sFOLDER& folder, LONG value) {
    for (const sFOLDERREC& entry : Entries(folder))
        if (entry.first <= value && value <= entry.last) return entry.text;
    return 0;
}

sPROJECT* CurrentProjectImage() {
    PavimoDocServices* document = GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

int ValueCount(const tagFIELDREC& record) {
    // Calculated in 64 bits so that a wide range cannot overflow. Limits 0 and 9 give 10 values,
    // while a maximum of 3 under a minimum of 5 gives -1, which is raised to 0.
    const long long span = static_cast<long long>(FieldMaximum(record)) - FieldMinimum(record) + 1;
    return static_cast<int>(std::clamp<long long>(span, 0, kMaxMessageRange));
}

void ReleaseValueTextFolders(tagFIELDREC& record, sPROJECT* project) {
    for (tagFIELDREC& extra : ExtraRecords(record)) ReleaseFolder(*ValueFolder(extra), project);
    ReleaseFolder(*ValueFolder(record), project);
}

// The copy gets its own block. Its old block address is overwritten, not freed, and its kind is
// not set here although a later release goes by it. An original with no entries succeeds only if
// its count is 0 too.
bool CopyValueTextFolder(sFOLDER& copy, const sFOLDER& original, sPROJECT* project) {
    const std::span<const sFOLDERREC> entries = Entries(original);
    copy.count = 0;
    copy.block = 0;
    if (entries.empty()) return original.count == 0;
    const std::size_t bytes = entries.size() * sizeof(sFOLDERREC);
    const HGLOBAL block = GlobalAlloc(GHND, bytes);
    const auto target = win32::resolve(block, bytes);
    if (target.empty()) {
        if (block) GlobalFree(block);
        return false;
    }
    std::memcpy(target.data(), entries.data(), bytes);
    // Done only after the memory has been obtained, so a failed copy leaves the string pool
    // unchanged.
    if (HoldsTextUses(original))
        for (const sFOLDERREC& entry : entries)
            if (NamesPooledText(entry.text)) CheckIndexIn(entry.text, project);
    copy.count = static_cast<WORD>(entries.size());
    copy.block = block;
    return true;
}

void ReleaseValueTextFolder(sFOLDER& folder, sPROJECT* project) { ReleaseFolder(folder, project); }

// Forgets the folders without freeing blocks or removing text uses, unlike
// ReleaseValueTextFolders.
void ClearValueTextFolders(tagFIELDREC& record) {
    for (tagFIELDREC& extra : ExtraRecords(record)) {
        ValueFolder(extra)->count = 0;
        ValueFolder(extra)->block = 0;
    }
    ValueFolder(record)->count = 0;
    ValueFolder(record)->block = 0;
}

}  // namespace model
