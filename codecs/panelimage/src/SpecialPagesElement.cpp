/*
 * Turns the project's special pages into one element of the panel image and rebuilds them from it.
 * The element is a head of flag bytes, eight offsets for fixed kinds, one offset per project page
 * and a count, then 19-byte records; text blocks lie behind the records and are reached by far
 * pointers. Encoding counts the records, reserves their area and lets a Writer fill it while a
 * second cursor runs through the texts. Decoding attaches an empty table and the language entries
 * first, then a Reader fills them. It needs the page count and languages to be in the project
 * already.
 */
#include "SpecialPagesElement.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CodecMessages.h"
#include "ImageTexts.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "sLANGREC.h"
#include "sOVLREC.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Bytes 0-3 hold the position values, 4-12 three far pointers of 3 bytes each, 13-18 the setting
// bytes.
constexpr DWORD kRecordSize = 19;
constexpr DWORD kElementHead = 22;       // flags, 8 entries, count (with the page entries between)
constexpr DWORD kEntries = 8;
constexpr WORD kShared = 0;
constexpr WORD kSlots = OVLTABLE_SCREENS;
// The kinds of directory entries 0 to 7.
constexpr WORD kEntryKinds[kEntries] = {1, 5, 7, 8, 3, 6, 4, 2};
constexpr LONG kFirstRowStart = 54;   // the running minimum of the first rows starts here
// The setting bytes in the order the image holds them.
constexpr std::size_t kSettingOrder[6] = {20, 21, 22, 23, 18, 19};
constexpr std::size_t kLanguageRecordSize = 11;
constexpr std::size_t kLanguageEntrySize = sizeof(sLANGTEXTENTRY);

// The presence word decides: while it is 0, the block address is not looked at.
sOVLTABLE* specialTable(const sPROJECT& project) {
    if (projectDword(project, project::kSpecialPagesPresent) == 0) return nullptr;
    return win32::resolveAs<sOVLTABLE>(projectDword(project, project::kSpecialPages));
}

sOVLREC* specialRecord(const sOVLTABLE& table, WORD k) {
    return k < kSlots ? win32::resolveAs<sOVLREC>(table.records[k]) : nullptr;
}

// Language `language`'s entry for special page k; null when it has none.
sLANGTEXTENTRY* languageEntry(const sPROJECT& project, unsigned language, WORD k) {
    const auto record = win32::resolve(project.languages + language * kLanguageRecordSize, kLanguageRecordSize);
    if (record.empty()) return nullptr;
    const VADDR list = readField<VADDR>(record.data(), offsetof(sLANGREC, specialEntries));
    return win32::resolveAs<sLANGTEXTENTRY>(list + k * kLanguageEntrySize);
}

// Rows count from 0 here, as in the project; the writer adds 1 when it stores them.
struct RowValues {
    LONG first, last;
    bool differ;
};

// One language: the record's own; several: the smallest first row and the greatest last row.
RowValues rowValues(const sPROJECT& project, const sOVLREC& record, WORD k) {
    const unsigned languages = languageCount(project);
    if (languages < 2) return {static_cast<LONG>(record.firstRow), static_cast<LONG>(record.lastRow), false};
    LONG first = kFirstRowStart, last = 0;
    // -1 means no entry has been seen yet, so the first one found is not compared with anything.
    LONG seenFirst = -1, seenLast = -1;
    bool differ = false;
    for (unsigned i = 0; i < languages; ++i) {
        const sLANGTEXTENTRY* entry = languageEntry(project, i, k);
        if (!entry) continue;
        first = std::min<LONG>(first, entry->firstRow);
        last = std::max<LONG>(last, entry->lastRow);
        // Comparing with the entry before is enough: if any two differ, some neighbouring pair
        // does. Rows 3-10 and 5-12 give first 3, last 12 and `differ` set.
        if (seenFirst >= 0 && (seenFirst != entry->firstRow || seenLast != entry->lastRow)) differ = true;
        seenFirst = entry->firstRow;
        seenLast = entry->lastRow;
    }
    return {first, last, differ};
}

// Two cursors advance separately: next_ through the reserved records, texts_ through the blocks
// behind them. The caller must have reserved 19 bytes for each call of write.
class Writer {
public:
    Writer(sPROJECT& project, Image& image, DWORD records, DWORD texts, bool kindTwo)
        : project_(project), image_(image), next_(records), texts_(texts), kindTwo_(kindTwo) {}

    // Writes special page k's record and its blocks; the record's start.
    DWORD write(const sOVLREC& record, WORD k) {
        const DWORD at = next_;
        const RowValues rows = rowValues(project_, record, k);
        differ_ = differ_ || rows.differ;
        // The image counts positions from 1. With one language a row of -1 (0xFFFFFFFF) becomes
        // byte 0, which the reader turns back into 0xFFFFFFFF.
        image_.put8(at, static_cast<BYTE>(record.entryRow + 1));
        image_.put8(at + 1, static_cast<BYTE>(record.entryColumn + 1));
        image_.put8(at + 2, static_cast<BYTE>(rows.first + 1));
        image_.put8(at + 3, static_cast<BYTE>(rows.last + 1));
        for (int kind = 0; kind < 3; ++kind) {
            const DWORD slot = at + 4 + 3 * kind;
            // Cleared before the two ways out below, so a kind without a block keeps an empty
            // pointer.
            image_.clearFarPtr(slot);
            if (kind == 2 && !kindTwo_) continue;
            DWORD start = texts_, end = texts_;
            if (!EncodeSpecialPageTextBlock(kind, project_, k, image_, start, end)) continue;
            image_.putFarPtr(slot, start);
            // Moves on only after a block was written, so a kind that is left out takes no room.
            texts_ = end;
        }
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
        // The order table holds byte offsets into sOVLREC: image byte 13 takes record byte 20,
        // byte 17 takes record byte 18. A changed struct layout would break both directions.
        for (int i = 0; i < 6; ++i) image_.put8(at + 13 + i, bytes[kSettingOrder[i]]);
        next_ += kRecordSize;
        ++count_;
        return at;
    }
    DWORD texts() const { return texts_; }
    WORD count() const { return count_; }
    bool differ() const { return differ_; }

private:
    sPROJECT& project_;
    Image& image_;
    DWORD next_, texts_;
    bool kindTwo_;
    WORD count_ = 0;
    bool differ_ = false;
};

}  // namespace

DWORD EncodeSpecialPages(sPROJECT& project, Image& image, DWORD cursor) {
    const sOVLTABLE* table = specialTable(project);
    if (!table || table->count < 1) return cursor;
    // The reservation counts the records that are there, whatever the count word says.
    DWORD present = 0;
    for (WORD k = 0; k < kSlots; ++k) present += specialRecord(*table, k) ? 1 : 0;
    if (present == 0) return cursor;
    const DWORD pages = project.pageCount;
    // With 10 pages and 3 records this reserves 22 + 20 + 57 = 99 bytes; the text blocks start
    // behind them.
    DWORD start = cursor, end = cursor + kElementHead + 2 * pages + kRecordSize * present;
    image.at(start, end - start);
    // The entries are 16-bit offsets within a page, which the reader adds to the start of the
    // element's own page, so head and records must share one page.
    image.KeepInPage(start, end);
    CurrentPass().elementStart = start;
    // An entry that stays 0 tells the reader that this special page does not exist.
    for (DWORD i = start; i < end; ++i) image.put8(i, 0);
    const bool kindTwo = (projectByte(project, project::kColourProject) & 1) != 0;
    image.put8(start, kindTwo ? 1 : 0);
    image.put8(start + 1, 1);
    Writer writer(project, image, start + kElementHead + 2 * pages, end, kindTwo);
    for (DWORD i = 0; i < kEntries; ++i)
        if (const sOVLREC* record = specialRecord(*table, kEntryKinds[i]))
            image.putPageOffset(start + 4 + 2 * i, writer.write(*record, kEntryKinds[i]));
    // The shared page is stored once and the entry of each project page points to that one record.
    if (const sOVLREC* shared = specialRecord(*table, kShared)) {
        const DWORD at = writer.write(*shared, kShared);
        for (DWORD p = 0; p < pages; ++p) image.putPageOffset(start + 20 + 2 * p, at);
    }
    // The count follows the page entries, so its position depends on the page count: at 20 without
    // pages, at 40 with 10.
    image.put16(start + 20 + 2 * pages, writer.count());
    if (writer.differ()) ShowCodecMessage(kMessageSpecialPageValuesDiffer, MB_ICONINFORMATION);
    return writer.texts();
}

namespace {

class Reader {
public:
    Reader(sPROJECT& project, const ImageView& image, DWORD element, sOVLTABLE& table)
        : project_(project), image_(image), element_(element), table_(table) {}

    // Special page k from the record at in-page offset `offset`; false when memory runs out.
    bool read(WORD k, WORD offset) {
        // An element 0x40 bytes into its page with an entry of 0x6A has that record 0x2A bytes
        // after its own start.
        const DWORD at = element_ - element_ % kImagePageSize + offset;
        if (!image_.has(at, kRecordSize)) return true;  // a record outside the image is left out
        const VADDR address = AllocateForProject(sizeof(sOVLREC));
        sOVLREC* record = win32::resolveAs<sOVLREC>(address);
        if (!record) return false;
        record->typeCode = static_cast<WORD>(k + 1);
        record->entryRow = static_cast<DWORD>(LONG{image_.u8(at)} - 1);
        record->entryColumn = static_cast<DWORD>(LONG{image_.u8(at + 1)} - 1);
        record->firstRow = static_cast<DWORD>(LONG{image_.u8(at + 2)} - 1);
        record->lastRow = static_cast<DWORD>(LONG{image_.u8(at + 3)} - 1);
        table_.records[k] = address;
        // The encoder writes nothing while this count is below 1, so it has to grow with each
        // record attached.
        ++table_.count;
        // The image holds one row range per special page, so all languages get the same one:
        // ranges 3-10 and 5-12 that were merged when encoding come back as 3-12 in both.
        for (unsigned i = 0; languageCount(project_) >= 2 && i < languageCount(project_); ++i)
            if (sLANGTEXTENTRY* entry = languageEntry(project_, i, k)) {
                entry->firstRow = static_cast<WORD>(record->firstRow);
                entry->lastRow = static_cast<WORD>(record->lastRow);
            }
        const UploadState& state = CurrentUpload();
        // The third pointer is followed only when the element's first flag byte is 1, the value
        // the encoder gives it for a project with kind 2 blocks.
        const bool kindTwo = image_.u8(element_) == 1;
        for (int kind = 0; kind < (kindTwo ? 3 : 2); ++kind) {
            DWORD block = 0;
            if (!image_.farPtr(at + 4 + 3 * kind, block)) block = 0;
            // A block that cannot be read leaves that kind empty.
            DecodeSpecialPageTextBlock(kind, project_, k, image_.bytes(), block,
                                       kind == 0 && state.translationActive ? state.translation : nullptr);
        }
        // The encoder sets this byte to 1; with another value the six setting bytes are not taken
        // from the image.
        if (image_.u8(element_ + 1) == 1) {
            BYTE* bytes = reinterpret_cast<BYTE*>(record);
            for (int i = 0; i < 6; ++i) bytes[kSettingOrder[i]] = image_.u8(at + 13 + i);
        }
        return true;
    }

private:
    sPROJECT& project_;
    const ImageView& image_;
    DWORD element_;
    sOVLTABLE& table_;
};

// Each language's nine special-page entries; false when memory runs out.
bool attachLanguageEntries(sPROJECT& project) {
    for (unsigned i = 0; i < languageCount(project); ++i) {
        const auto record = win32::resolve(project.languages + i * kLanguageRecordSize, kLanguageRecordSize);
        if (record.empty()) continue;
        // A language that already has a list keeps it, so none is replaced or allocated twice.
        if (readField<VADDR>(record.data(), offsetof(sLANGREC, specialEntries))) continue;
        const VADDR entries = AllocateForProject(kSlots * kLanguageEntrySize);
        if (!entries) return false;
        writeField<VADDR>(record.data(), offsetof(sLANGREC, specialEntries), entries);
    }
    project.languageSpecialEntries = kSlots;
    return true;
}

}  // namespace

// An element whose head does not fit in the image counts as success and leaves the project without
// special pages; 0 is kept for failed allocations.
int DecodeSpecialPages(sPROJECT& project, const ImageView& image, DWORD element) {
    if (!image.has(element, kElementHead)) return 1;
    const VADDR block = AllocateForProject(sizeof(sOVLTABLE));
    sOVLTABLE* table = win32::resolveAs<sOVLTABLE>(block);
    if (!table) return 0;
    writeField<DWORD>(&project, project::kSpecialPagesPresent, 1);
    writeField<VADDR>(&project, project::kSpecialPages, block);
    // Kind 2 blocks come from a project whose pages carry the second extension: without the
    // flag they would not be written again.
    if (image.u8(element) == 1) bytesOf(project)[project::kColourProject] |= 1;
    // Must come before the records are read, because the reader stores the rows in these entries.
    // With a single language the record's own rows serve and no entries are made.
    if (languageCount(project) >= 2 && !attachLanguageEntries(project)) return 0;
    Reader reader(project, image, element, *table);
    // The kinds in the table are distinct, so no slot of the new table is filled twice.
    for (DWORD i = 0; i < kEntries; ++i)
        if (const WORD offset = image.u16(element + 4 + 2 * i); offset != 0 && !reader.read(kEntryKinds[i], offset)) return 0;
    // Without pages the word at 20 is the record count, not an offset, hence the test. The first
    // page's entry is enough, since the encoder gives all pages the same one.
    if (project.pageCount > 0)
        if (const WORD offset = image.u16(element + 20); offset != 0 && !reader.read(kShared, offset)) return 0;
    return 1;
}

}  // namespace saveget
