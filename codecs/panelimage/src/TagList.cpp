/*
 * Writes the project's tags as one image block and rebuilds them from such a block on upload.
 * WriteTagList sizes the block for all tags, zeroes it, then fills the head and one entry per tag.
 * Names go in as far pointers to strings that already have a pool offset, so the pool has to be
 * written first. DecodeTagList reads the same offsets back into a newly allocated record table and
 * attaches it to the project once at least one tag was kept. Both take the address length from the
 * current run, so the entry size varies with it.
 */
#include "TagList.h"

#include <cstring>

#include "DriverBinding.h"
#include "PageDecoder.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "StringPool.h"
#include "TagFolder.h"
#include "sTAGFOLDER.h"
#include "sTAGREC.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr std::size_t kListValue = 804;  // u32
constexpr std::size_t kListFlags = 810;  // u8
constexpr std::size_t kListWord = 811;   // u32
constexpr BYTE kFlagBits = 0x03;
constexpr DWORD kHead = 19;
constexpr DWORD kEntryFixed = 12;

sTAGFOLDER& folderOf(sPROJECT& project) {
    return *reinterpret_cast<sTAGFOLDER*>(bytesOf(project) + project::kTagHead);
}

// A string without a pool offset, number 0 included, gives a cleared pointer, so a tag without a
// name still gets its entry.
void putPoolPointer(Image& image, DWORD at, WORD string) {
    const LONG offset = StringPoolOffset(string);
    if (offset < 0) image.clearFarPtr(at);
    else image.putFarPtr(at, static_cast<DWORD>(offset));
}

}  // namespace

DWORD WriteTagList(sPROJECT& project, Image& image, DWORD cursor) {
    if (CurrentPass().optionFlagsA & kOptionOmitTagList) return cursor;
    sTAGFOLDER& folder = folderOf(project);
    const DWORD n = folder.tagCount;
    if (n == 0) return cursor;
    const auto records = win32::resolve(folder.records, std::size_t{n} * sizeof(sTAGREC));
    if (records.empty()) return cursor;
    const DWORD a = CurrentRun().addressLength;
    // Two tags with 6-byte addresses take 19 + 2 * (12 + 6) = 55 bytes, with the entries at 19 and
    // 37.
    const DWORD size = kHead + n * (kEntryFixed + a);
    // Zeroed first because the loop leaves bytes unset: a parent that is not found and an address
    // that does not convert stay 0.
    std::memset(image.at(cursor, size), 0, size);
    image.put32(cursor + 5, projectDword(project, kListValue));
    image.put8(cursor + 9, projectByte(project, kListFlags) & kFlagBits);
    image.put32(cursor + 12, projectDword(project, kListWord));
    putPoolPointer(image, cursor + 16, folder.nameText);
    WORD found = 0;
    for (DWORD i = 0; i < n; ++i) {
        auto& record = *reinterpret_cast<sTAGREC*>(records.data() + i * sizeof(sTAGREC));
        const DWORD at = cursor + kHead + i * (kEntryFixed + a);
        // Entry numbers run from 1, which leaves 0 free to mean that a tag has no parent.
        image.put16(at + 2, static_cast<WORD>(i + 1));
        // The panel names a parent by its position, as the entries are numbered.
        WORD position = 0;
        if (record.parentId != 0 &&
            GetTagElement(&folder, &project, record.parentId, nullptr, nullptr, nullptr, nullptr, 0, &position))
            image.put16(at + 4, static_cast<WORD>(position + 1));
        image.put8(at + 6, record.flags & kTagIsFolder);
        putPoolPointer(image, at + 7, record.nameText);
        BYTE reference[sizeof(uPLCADR)];
        std::memcpy(reference, &record.address, sizeof reference);
        BYTE generic[kGenericAddressRoom] = {};
        BYTE descriptor[2] = {};
        BYTE scratch = 0;
        if (!ConvertReferenceProject2PLC(project, reference, generic, descriptor, scratch, LongForm::FlagsLow7))
            continue;
        image.putBytes(at + 10, descriptor, 2);
        image.putBytes(at + kEntryFixed, generic, a);
        ++found;
    }
    image.put16(cursor + 10, found);
    return cursor + size;
}

void DecodeTagList(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD a = CurrentRun().addressLength;
    const BYTE* head = image.at(element, kHead);
    if (!head) return;
    bytesOf(project)[kListFlags] = head[9] & kFlagBits;
    writeField<DWORD>(&project, kListValue, readField<DWORD>(head, 5));
    writeField<DWORD>(&project, kListWord, readField<DWORD>(head, 12));
    sTAGFOLDER& folder = folderOf(project);
    // The names lie in the string pool in the project's text form (a table of
    // languages when it has several), like every pool text.
    folder.nameText = PoolImageText(project, image, element + 16);
    const DWORD n = readField<WORD>(head, 10);
    if (n == 0) return;
    const HGLOBAL block = AllocateGlobalForProject(n * sizeof(sTAGREC));
    BYTE* records = block ? win32::resolve(block, n * sizeof(sTAGREC)).data() : nullptr;
    if (!records) return;
    DWORD kept = 0;
    for (DWORD i = 0; i < n; ++i) {
        const DWORD at = element + kHead + i * (kEntryFixed + a);
        const BYTE* entry = image.at(at, kEntryFixed + a);
        if (!entry) break;
        const WORD name = PoolImageText(project, image, at + 7);
        // `kept` advances only when both name and address came back, so a dropped entry leaves no
        // gap in the table.
        if (name == 0) continue;
        auto& record = *reinterpret_cast<sTAGREC*>(records + kept * sizeof(sTAGREC));
        BYTE generic[kGenericAddressRoom] = {};
        // The copy is capped at the buffer's room; a shorter address leaves the rest zero.
        std::memcpy(generic, entry + kEntryFixed, std::min(a, kGenericAddressRoom));
        BYTE reference[sizeof(uPLCADR)] = {};
        if (!DecodeReferenceAddress(project, generic, entry + 10, reference)) continue;
        record = {};
        record.id = readField<WORD>(entry, 2);
        record.nameText = name;
        std::memcpy(&record.address, reference, sizeof reference);
        // Id and parent both carry the numbers given in the image, so they still match when
        // entries in between are dropped.
        record.parentId = readField<WORD>(entry, 4);
        record.flags = entry[6] & kTagIsFolder;
        ++kept;
    }
    // The folder takes over the block only further down, so here it is still ours to free.
    if (kept == 0) {
        GlobalFree(block);
        return;
    }
    folder.tagCount = static_cast<WORD>(kept);
    folder.records = block;
}

}  // namespace saveget
