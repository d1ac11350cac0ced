#include "PageTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CodecMessages.h"
#include "FieldRecords.h"
#include "ImageOffsets.h"
#include "ImageTexts.h"
#include "PassState.h"
#include "ProjectPages.h"
#include "ReadOptimisation.h"
#include "StringFolder.h"
#include "StringPool.h"
#include "UploadFields.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace saveget {
namespace {

constexpr DWORD kPageLimit = kImagePageSize;
constexpr DWORD kTitleCap = 32767;
constexpr UINT kMessagePageTooLarge = 1982;
constexpr std::size_t kNextPage = 39;
constexpr std::size_t kPreviousPage = 41;
constexpr std::size_t kPageValue = 49;
constexpr std::size_t kLanguagePageList = 3;
constexpr std::size_t kLanguageEntrySize = 20;
constexpr int kSpecialSubFields = 5;

std::vector<WrittenField> writtenFields;
// The read optimisation's candidates among each page's fields, by page: each
// field in page order followed by its present special sub-fields. Each page's
// list keeps its room between passes.
std::vector<std::vector<FieldReadFacts>> readCandidates;
// The string pool's walk of this page table's pass, while its pages are written.
const WalkedFieldTables* walkedTables = nullptr;
// True while the pages were written in order, so that the records of the
// page being written are the last ones of the list.
bool writtenInOrder = true;

// Forgets the records of a page that is written (again).
void forgetWrittenFields(WORD index) {
    if (!writtenInOrder) {
        std::erase_if(writtenFields, [index](const WrittenField& f) { return f.page == index; });
        return;
    }
    while (!writtenFields.empty() && writtenFields.back().page == index) writtenFields.pop_back();
}

// Where each page's text blocks went, for pages that share them: by their
// bytes, the first page that placed them. Looking a page's blocks up by their
// bytes keeps the pass linear in the pages.
struct PlacedTexts {
    WORD page;
    DWORD offset;
};
struct BytesHash {
    std::size_t operator()(const std::vector<BYTE>& bytes) const {
        return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};
std::unordered_map<std::vector<BYTE>, PlacedTexts, BytesHash> placedTexts;

DWORD sharedPlacement(const std::vector<BYTE>& own, WORD pageIndex) {
    if (own.empty()) return 0;
    const auto placed = placedTexts.find(own);
    return placed != placedTexts.end() && placed->second.page < pageIndex ? placed->second.offset : 0;
}

// A sub-field waiting for the page's fields to be written, and the slot of
// its parent that receives its record number.
struct PendingSubField {
    const BYTE* record;
    bool limitSource;
    DWORD slot;         // 0: none
    bool wideSlot;      // a u32 slot of a limit source record
};

const BYTE* pageRecord(const sPROJECT& project, WORD index) {
    const auto pages = ProjectPageRecords(project);
    return pages.empty() || index >= project.pageCount ? nullptr : pages.data() + std::size_t{index} * kPageRecordSize;
}

BYTE pageValue(const sPROJECT& project, const BYTE* page, WORD index) {
    const unsigned languages = languageCount(project);
    if (languages < 2) return page[kPageValue];
    BYTE largest = 0;
    const auto records = win32::resolve(project.languages, std::size_t{languages} * kLanguageRecordSize);
    for (unsigned i = 0; i < languages && !records.empty(); ++i) {
        const VADDR list = readField<VADDR>(records.data() + i * kLanguageRecordSize, kLanguagePageList);
        const auto entry = win32::resolve(list + DWORD{index} * kLanguageEntrySize, kLanguageEntrySize);
        if (!entry.empty()) largest = std::max(largest, entry[0]);
    }
    return largest;
}

BYTE linkBits(const BYTE* page, WORD index, WORD count) {
    BYTE bits = 0;
    if (index + 1 < count && readField<WORD>(page, kNextPage) == index + 1) bits |= 1;
    if (index > 0 && readField<WORD>(page, kPreviousPage) == index - 1) bits |= 2;
    return bits;
}

// The number of records the page may write: its fields and their sub-fields.
// Each field's sub-fields are kept in `subs` for the rest of the page's walk
// (taken from `walked` when the string pool's walk found them).
DWORD recordRoom(std::span<BYTE> fields, const WalkedFieldTables* walked, WORD index,
                 std::vector<std::span<BYTE>>& subs) {
    DWORD room = 0;
    subs.clear();
    const std::size_t count = fields.size() / kFieldRecordSize;
    if (walked && index < walked->firstField.size() && walked->firstField[index] + count <= walked->subFields.size()) {
        const auto first = walked->subFields.begin() + static_cast<std::ptrdiff_t>(walked->firstField[index]);
        subs.assign(first, first + static_cast<std::ptrdiff_t>(count));
    } else {
        for (std::size_t f = 0; f < fields.size(); f += kFieldRecordSize) subs.push_back(SubFields(fields.data() + f));
    }
    for (const auto& sub : subs) room += 1 + static_cast<DWORD>(sub.size() / kFieldRecordSize);
    return room;
}

// The field and its present special sub-fields, as the read optimisation
// takes them.
void noteReadCandidates(const BYTE* field, std::span<BYTE> subs, std::vector<FieldReadFacts>& candidates) {
    candidates.push_back(ReadFactsOf(field));
    for (int i = 0; i < kSpecialSubFields; ++i)
        if (SpecialPair(field, i) != 0 && (static_cast<std::size_t>(i) + 1) * kFieldRecordSize <= subs.size())
            candidates.push_back(ReadFactsOf(subs.data() + static_cast<std::size_t>(i) * kFieldRecordSize));
}

void queueSubFields(const BYTE* field, std::span<BYTE> subs, const SubFieldSlots& slots,
                    std::vector<PendingSubField>& pending) {
    const DWORD count = static_cast<DWORD>(subs.size() / kFieldRecordSize);
    const bool special = HasSpecialSubFields(field);
    for (DWORD k = 0; k < count; ++k) {
        const BYTE* sub = subs.data() + k * kFieldRecordSize;
        if (!special) {
            pending.push_back({sub, false, slots.numbers ? slots.numbers + 2 * k : 0, false});
        } else if (k < kSpecialSubFields) {
            if (SpecialPair(field, static_cast<int>(k)))
                pending.push_back({sub, true, slots.limitValues ? slots.limitValues + 4 * k : 0, true});
        } else {
            pending.push_back({sub, false, 0, false});
        }
    }
}

// The page record and its field records from `start`; the offset after the last record.
DWORD writePageRecords(sPROJECT& project, WORD index, Image& image, DWORD start) {
    forgetWrittenFields(index);
    if (!writtenFields.empty() && writtenFields.back().page > index) writtenInOrder = false;
    const BYTE* page = pageRecord(project, index);
    const WalkedFieldTables* walked = walkedTables && index < walkedTables->pageFields.size() ? walkedTables : nullptr;
    const auto fields = walked ? walked->pageFields[index] : PageFields(page);
    // Kept between pages, as `pending` below.
    static std::vector<std::span<BYTE>> subs;
    const DWORD room = recordRoom(fields, walked, index, subs);
    if (readCandidates.size() <= index) readCandidates.resize(std::size_t{index} + 1);
    std::vector<FieldReadFacts>& candidates = readCandidates[index];
    candidates.clear();
    image.clear(start, kPageHeadSize + 2 * room);
    image.put8(start + 3, linkBits(page, index, project.pageCount));
    image.put8(start + 5, static_cast<BYTE>(1 + pageValue(project, page, index)));
    DWORD at = start + kPageHeadSize + 2 * room;
    WORD written = 0;
    WORD limitRecords = 0;
    // Kept between pages: its room is reused for every page's sub-fields.
    static std::vector<PendingSubField> pending;
    pending.clear();
    auto place = [&](const BYTE* source, bool limitSource, bool topLevel, SubFieldSlots& slots) -> bool {
        BYTE copy[kFieldRecordSize];
        std::memcpy(copy, source, sizeof copy);
        // Read before the record is written, which may change the copy.
        FieldReadFacts read = ReadFactsOf(copy);
        read.field = reinterpret_cast<tagFIELDREC*>(const_cast<BYTE*>(source));
        const BYTE listFlags = copy[fieldbyte::kListFlags];
        const bool recipeTransfer = copy[fieldbyte::kRecipeTransfer] == 1;
        const bool special = topLevel && (copy[fieldbyte::kListFlags] & 1) && HasSpecialSubFields(copy);
        const LONG end = WriteFieldRecord(project, copy, index, image, at, limitSource,
                                          special ? static_cast<WORD>(limitRecords + 1) : 0, slots);
        if (end < 0) return false;
        if (special) ++limitRecords;
        image.put16(start + kPageHeadSize + 2 * written, static_cast<WORD>(at % kImagePageSize));
        ++written;
        writtenFields.push_back({index, written, at, source, topLevel, recipeTransfer, listFlags, read});
        at = static_cast<DWORD>(end);
        return true;
    };
    for (std::size_t f = 0, k = 0; f < fields.size(); f += kFieldRecordSize, ++k) {
        SubFieldSlots slots;
        const BYTE* field = fields.data() + f;
        if (place(field, false, true, slots) && (field[fieldbyte::kListFlags] & 1))
            queueSubFields(field, subs[k], slots, pending);
        noteReadCandidates(field, subs[k], candidates);
    }
    for (const PendingSubField& sub : pending) {
        SubFieldSlots ignored;
        if (!place(sub.record, sub.limitSource, false, ignored) || sub.slot == 0) continue;
        if (sub.wideSlot) image.put32(sub.slot, written);
        else image.put16(sub.slot, written);
    }
    image.put16(start + 9, written);
    return at;
}

// An image text of string `number` at `cursor`, kept in one page; its start.
DWORD writeTitle(sPROJECT& project, Image& image, DWORD& cursor, WORD number) {
    const std::vector<char> text =
        number <= project.stringCount ? CappedProjectText(project, number, kTitleCap) : std::vector<char>(1, '\0');
    BYTE allEmpty = 0;
    return PlaceImageText(project, image, cursor, text, allEmpty, true);
}

void writeTextBlocks(sPROJECT& project, WORD index, Image& image, DWORD page, DWORD& cursor) {
    std::vector<BYTE> own = PageTextBlockBytes(0, project, index);
    if (const DWORD shared = sharedPlacement(own, index)) {
        image.putFarPtr(page + 6, shared);
        return;
    }
    DWORD offset = cursor;
    DWORD end = cursor;
    if (!EncodePageTextBlock(0, project, index, image, offset, end)) {
        image.clearFarPtr(page + 6);
        return;
    }
    image.putFarPtr(page + 6, offset);
    if (!own.empty()) placedTexts.emplace(std::move(own), PlacedTexts{index, offset});
    cursor = end;
}

std::string pageTooLargeText(WORD pageNumber) {
    char format[256] = {};
    if (!LoadString(GetModuleHandle(nullptr), kMessagePageTooLarge, format, sizeof format))
        std::strcpy(format, "The page %d is too large. Please reduce the page size.");
    char text[320];
    std::snprintf(text, sizeof text, format, pageNumber);
    return text;
}

// The page error: the message, bit 0 of the result's page error byte and an
// overflow abort sized for the rest of the image.
[[noreturn]] void reportPageTooLarge(Image& image, DWORD cursor, WORD pageNumber) {
    MessageBox(nullptr, pageTooLargeText(pageNumber).c_str(), nullptr, MB_OK | MB_ICONERROR);
    const PassState& pass = CurrentPass();
    if (SaveResult* result = pass.callbacks ? win32::resolveAs<SaveResult>(pass.callbacks->result) : nullptr)
        result->pageError |= 1;
    DWORD start = cursor;
    DWORD end = image.limit() + 10;
    image.KeepInPage(start, end);
    throw ImageOverflow{end + end / 10};
}

}  // namespace

const std::vector<WrittenField>& WrittenFields() { return writtenFields; }

DWORD FindSharedPageTexts(const sPROJECT& project, WORD pageIndex) {
    return sharedPlacement(PageTextBlockBytes(0, project, pageIndex), pageIndex);
}

LONG WritePage(sPROJECT& project, WORD pageIndex, Image& image, DWORD& cursor) {
    DWORD start = cursor;
    DWORD end = writePageRecords(project, pageIndex, image, start);
    if (end - start >= kPageLimit) return -1;
    DWORD moved = start;
    DWORD movedEnd = end;
    image.KeepInPage(moved, movedEnd);
    if (moved != start) {
        // The in-page offsets of the records change with the page: write them again.
        start = moved;
        end = writePageRecords(project, pageIndex, image, start);
    }
    cursor = start;
    const BYTE* page = pageRecord(project, pageIndex);
    DWORD at = end;
    image.putFarPtr(start, writeTitle(project, image, at, readField<WORD>(page, 0)));
    writeTextBlocks(project, pageIndex, image, start, at);
    return static_cast<LONG>(at);
}

DWORD WritePageTable(sPROJECT& project, Image& image, DWORD cursor) {
    writtenFields.clear();
    writtenInOrder = true;
    placedTexts.clear();
    const WORD n = ProjectPageRecords(project).empty() ? 0 : project.pageCount;
    for (auto& page : readCandidates) page.clear();
    if (readCandidates.size() < n) readCandidates.resize(n);
    DWORD table = cursor;
    DWORD end = cursor + 2 + 3 * DWORD{n};
    image.at(table, end - table);
    image.KeepInPage(table, end);
    CurrentPass().elementStart = table;
    image.put16(table, n);
    DWORD at = end;
    WriteStringPool(project, image, at);
    // The pool's walk found every page's tables: the pages use them.
    struct Walked {
        explicit Walked(const WalkedFieldTables* tables) { walkedTables = tables; }
        ~Walked() { walkedTables = nullptr; }
    } walked(WalkedFields());
    for (WORD i = 0; i < n; ++i) {
        DWORD start = at;
        const LONG next = WritePage(project, i, image, start);
        if (next < 0) reportPageTooLarge(image, at, static_cast<WORD>(i + 1));
        image.putFarPtr(table + 2 + 3 * DWORD{i}, start);
        at = static_cast<DWORD>(next);
    }
    at = BuildReadOptimisation(project, image, at, std::span(readCandidates).first(n));
    MarkOptimisedFieldRecords(project, image);
    return at;
}

}  // namespace saveget
