/*
 * Writes three lists of the project into the panel image as flat runs of bytes and rebuilds them
 * as linked blocks. Two are nested: a head, its entries, then the items of all entries in entry
 * order; the third, in the setup extension, has records directly behind its head. Addresses are
 * written as 0, so the decoders find the data by adding up counts. A writer that skips its list
 * returns the cursor unchanged.
 */
#include "StoredLists.h"

#include <cstring>
#include <span>
#include <vector>

#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Byte offsets in the project record of the DWORDs that hold the address of each list's head.
constexpr std::size_t kList10 = 975;
constexpr std::size_t kList6 = 979;
// Head and entry share one form: a word at 0, the count at 2 and an address at 4.
constexpr DWORD kListHead = 8;
constexpr DWORD kListEntry = 8;
constexpr BYTE kList10Flag = 0x80;  // option flags A
constexpr BYTE kList6Flag = 0x01;   // option flags B

// Any size but kStoredItemSize10 selects the second list, so callers have to pass one of the two
// constants.
std::size_t listOffset(DWORD itemSize) { return itemSize == kStoredItemSize10 ? kList10 : kList6; }

// The pointer words (bytes 4-7 of the head and of each entry) are the
// editor's own; the image gets 0 there so that equal projects give equal images.
DWORD writeList(sPROJECT& project, Image& image, DWORD cursor, DWORD itemSize) {
    const auto head = win32::resolve(projectDword(project, listOffset(itemSize)), kListHead);
    if (head.empty()) return cursor;
    const DWORD n = readField<WORD>(head.data(), 2);
    const auto entries = win32::resolve(readField<VADDR>(head.data(), 4), std::size_t{n} * kListEntry);
    if (n != 0 && entries.empty()) return cursor;
    // All item blocks are resolved before the first byte is put, so a list with an unreachable
    // block leaves the image untouched.
    std::vector<std::span<BYTE>> items(n);
    DWORD total = kListHead + n * kListEntry;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* e = entries.data() + i * kListEntry;
        const DWORD m = readField<WORD>(e, 2);
        // The editor's block may hold more than the entry's m items.
        items[i] = win32::resolveExactly(readField<VADDR>(e, 4), std::size_t{m} * itemSize);
        if (m != 0 && items[i].empty()) return cursor;
        total += m * itemSize;
    }
    // The check covers the whole list: two entries with 3 and 1 items of 10 bytes make 8 + 16 + 40
    // = 64 bytes.
    if (!CurrentPass().extendedMemory) image.CheckImageLimit(cursor + total);
    image.putBytes(cursor, head.data(), 4);
    image.put32(cursor + 4, 0);
    DWORD at = cursor + kListHead;
    for (DWORD i = 0; i < n; ++i, at += kListEntry) {
        image.putBytes(at, entries.data() + i * kListEntry, 4);
        image.put32(at + 4, 0);
    }
    // After the entry loop `at` stands on the first item byte. Each span's size is the number of
    // bytes written, so a span longer than its count says would shift the items behind it.
    for (const auto& list : items) {
        if (list.empty()) continue;
        image.putBytes(at, list.data(), static_cast<DWORD>(list.size()));
        at += static_cast<DWORD>(list.size());
    }
    return at;
}

}  // namespace

DWORD WriteStoredList10(sPROJECT& project, Image& image, DWORD cursor) {
    if (!(CurrentPass().optionFlagsA & kList10Flag)) return cursor;
    return writeList(project, image, cursor, kStoredItemSize10);
}

DWORD WriteStoredList6(sPROJECT& project, Image& image, DWORD cursor) {
    if (!(CurrentPass().optionFlagsB & kList6Flag)) return cursor;
    return writeList(project, image, cursor, kStoredItemSize6);
}

// Attaches the head first and the entries once they are copied. When entries cannot be read or
// copied the count is set to 0, so that it does not promise entries the project lacks.
void DecodeStoredList(sPROJECT& project, const ImageView& image, DWORD element, DWORD itemSize) {
    const BYTE* head = image.at(element, kListHead);
    if (!head) return;
    const VADDR headBlock = CopyForProject(head, kListHead);
    BYTE* ownHead = headBlock ? win32::resolve(headBlock, kListHead).data() : nullptr;
    if (!ownHead) return;
    // The image's word is no address in this project and must not be kept as one.
    writeField<VADDR>(ownHead, 4, 0);
    writeField<DWORD>(&project, listOffset(itemSize), headBlock);
    const DWORD n = readField<WORD>(head, 2);
    const BYTE* entries = image.at(element + kListHead, n * kListEntry);
    if (readField<WORD>(head, 0) != 1 || n == 0) return;
    // Entries or items beyond the image leave the list empty.
    if (!entries) {
        writeField<WORD>(ownHead, 2, 0);
        return;
    }
    const VADDR entryBlock = CopyForProject(entries, n * kListEntry);
    BYTE* own = entryBlock ? win32::resolve(entryBlock, n * kListEntry).data() : nullptr;
    if (!own) {
        writeField<WORD>(ownHead, 2, 0);
        return;
    }
    writeField<VADDR>(ownHead, 4, entryBlock);
    // No item position is stored in the image; it follows from the counts of the entries before.
    DWORD at = element + kListHead + n * kListEntry;
    for (DWORD i = 0; i < n; ++i) {
        BYTE* e = own + i * kListEntry;
        const DWORD m = readField<WORD>(e, 2);
        // Cleared ahead of the checks, so an entry that ends up without items has no address left
        // over.
        writeField<VADDR>(e, 4, 0);
        const BYTE* items = image.at(at, m * itemSize);
        if (m == 0) continue;
        if (!items) {
            writeField<WORD>(e, 2, 0);
            // Moves to the end of the image, so that a later, shorter list cannot take the bytes
            // that belong to this one.
            at = image.size();
            continue;
        }
        writeField<VADDR>(e, 4, CopyForProject(items, m * itemSize));
        // Count and address stay in step when the copy fails; `at` still advances, so the next
        // entry reads its own items.
        if (readField<VADDR>(e, 4) == 0) writeField<WORD>(e, 2, 0);
        at += m * itemSize;
    }
}

namespace {

constexpr std::size_t kSetupList = 24;  // in the setup extension

BYTE* setupExtension(const sPROJECT& project) {
    return win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize).data();
}

}  // namespace

// Here the count is the head's first word, not its second, and there are no entries between head
// and records.
DWORD WriteSetupExtensionList(sPROJECT& project, Image& image, DWORD cursor) {
    const BYTE* extension = setupExtension(project);
    const auto head = extension ? win32::resolve(readField<VADDR>(extension, kSetupList), kListHead) : std::span<BYTE>{};
    if (head.empty()) return cursor;
    const DWORD n = readField<WORD>(head.data(), 0);
    const auto records = win32::resolve(readField<VADDR>(head.data(), 4), std::size_t{n} * kSetupListRecordSize);
    if (n != 0 && records.empty()) return cursor;
    image.putBytes(cursor, head.data(), kListHead);
    // The head's last word is the editor's own address of the records: the
    // panel and the upload do not read it, and written as it is it would
    // make two encodings of one project differ.
    image.put32(cursor + 4, 0);
    if (n != 0) image.putBytes(cursor + kListHead, records.data(), n * kSetupListRecordSize);
    return cursor + kListHead + n * kSetupListRecordSize;
}

// The setup block must exist before this runs; without it the list is dropped.
void DecodeSetupExtensionList(sPROJECT& project, const ImageView& image, DWORD element) {
    BYTE* extension = setupExtension(project);
    const BYTE* head = image.at(element, kListHead);
    if (!extension || !head) return;
    const VADDR headBlock = CopyForProject(head, kListHead);
    BYTE* own = headBlock ? win32::resolve(headBlock, kListHead).data() : nullptr;
    if (!own) return;
    writeField<VADDR>(own, 4, 0);
    const DWORD n = readField<WORD>(head, 0);
    // Records beyond the image leave the list empty.
    const BYTE* records = image.at(element + kListHead, n * kSetupListRecordSize);
    const VADDR recordBlock = n && records ? CopyForProject(records, n * kSetupListRecordSize) : 0;
    // The count is kept only together with a copied record block, so an empty list, records
    // outside the image and a failed copy all give count 0 and address 0.
    writeField<WORD>(own, 0, recordBlock ? static_cast<WORD>(n) : 0);
    writeField<VADDR>(own, 4, recordBlock);
    // Linked last, when the head is complete; the returns above leave the extension's field as it
    // was.
    writeField<VADDR>(extension, kSetupList, headBlock);
}

}  // namespace saveget
