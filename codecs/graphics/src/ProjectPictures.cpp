/*
 * Reads fonts, picture tables and per-language lists out of the project image by following stored
 * addresses from block to block. Each address is resolved to a span, and records are cut from it
 * with a bounds check. Most readers end in readSlots, which turns a table into PictureSlots and
 * leaves missing records empty. Counts taken from list and icon headers are limited before they
 * size a vector.
 */
#include "ProjectPictures.h"

#include <algorithm>

#include "ByteAccess.h"
#include "win32/memory.h"

namespace xsg {
namespace {

constexpr std::size_t kFontHeightAt = 36;
constexpr std::size_t kFontWidthAt = 37;
constexpr std::size_t kFontCountAt = 42;
constexpr std::size_t kFontGlyphsAt = 44;

constexpr std::size_t kListSlotsAt = 4;      // u32 slots per language
constexpr std::size_t kListPointersAt = 8;   // a pointer per language

constexpr std::size_t kSetupTrueTypeAt = 28;  // pointer to a pointer to the table
constexpr std::size_t kSetupAlarmAt = 32;     // alarm option block
constexpr std::size_t kAlarmIconTableAt = 62;
constexpr std::size_t kIconCountAt = 4;
// Holds the address of the icon records, not the records themselves.
constexpr std::size_t kIconRecordsAt = 8;

// More slots than a 128 MiB file could list: such a table is damaged.
constexpr std::size_t kMostSlots = (std::size_t{128} << 20) / 23;

std::span<const BYTE> block(VADDR address) { return win32::resolve(address); }

VADDR pointerAt(VADDR address, std::size_t offset) { return readAt<VADDR>(block(address), offset); }

// Every language gets slotsPerLanguage slots even if its list is short or missing, so the lists
// can be indexed alike.
std::optional<LanguageLists> readLanguageLists(VADDR listBlock, unsigned languages) {
    const auto head = block(listBlock);
    if (!fitsIn(head.size(), 0, kListPointersAt)) return std::nullopt;
    LanguageLists lists;
    lists.slotsPerLanguage = readAt<DWORD>(head, kListSlotsAt);
    // Checked before readSlots allocates, so a damaged count cannot ask for huge vectors. The
    // limit is 5,835,553 slots over all languages together.
    if (std::size_t{lists.slotsPerLanguage} * languages > kMostSlots) return std::nullopt;
    for (unsigned language = 0; language < languages; ++language) {
        const VADDR list = readAt<VADDR>(head, kListPointersAt + 4 * language);
        lists.languages.push_back(readSlots(list, lists.slotsPerLanguage, kPictureEntrySize));
    }
    return lists;
}

}  // namespace

std::optional<CharacterFont> readCharacterFont(const sPROJECT& project) {
    const auto font = block(project.graphicFont);
    if (!fitsIn(font.size(), 0, kFontGlyphsAt)) return std::nullopt;
    CharacterFont result;
    result.height = readAt<BYTE>(font, kFontHeightAt);
    result.width = readAt<BYTE>(font, kFontWidthAt);
    result.count = readAt<WORD>(font, kFontCountAt);
    if (result.width == 0 || result.height == 0) return std::nullopt;
    // Glyph rows are padded to whole bytes: a 12 x 16 cell takes 2 x 16 = 32 bytes.
    result.glyphBytes = std::size_t{(result.width + 7U) / 8U} * result.height;
    result.glyphs = sliceOf(font, kFontGlyphsAt, result.glyphBytes * result.count);
    // Comparing sizes, rather than testing for an empty span, lets a font with 0 glyphs pass.
    if (result.glyphs.size() != result.glyphBytes * result.count) return std::nullopt;
    return result;
}

bool isColourProject(const sPROJECT& project) {
    return (reinterpret_cast<const BYTE*>(&project)[projectrecord::kColourProject] & 1) != 0;
}

std::vector<PictureSlot> readSlots(VADDR table, std::size_t count, std::size_t recordSize) {
    // All slots exist from the start, so the result has count entries however few records the
    // block holds.
    std::vector<PictureSlot> slots(count);
    const auto records = block(table);
    for (std::size_t i = 0; i < count; ++i) {
        const auto record = sliceOf(records, i * recordSize, recordSize);
        if (record.empty()) break;  // the rest of the table is missing: empty slots
        slots[i].picture = readAt<HGLOBAL>(record, kEntryPictureAt);
        // These two mean something for picture entries only; for 25-byte icon records, use just
        // the handle.
        slots[i].width = readAt<WORD>(record, kEntryWidthAt);
        slots[i].height = readAt<WORD>(record, kEntryHeightAt);
    }
    return slots;
}

std::vector<PictureSlot> secondTableSlots(const sPROJECT& project) {
    const sBITMAPTABLE& tables = project.bitmapTable;
    std::vector<PictureSlot> slots = readSlots(tables.placements, tables.placementCount, kPictureEntrySize);
    // The editor's commit keeps each picture's bitmap in the bitmap entry of
    // the same index and leaves 0 in the placement entry: a slot without a
    // handle of its own takes the one beside it.
    const std::size_t paired = std::min<std::size_t>(tables.bitmapCount, slots.size());
    // Only indexes present in both tables are paired: with 5 bitmap and 8 placement entries, slots
    // 5 to 7 keep what they have. Sizes still come from the placement entry.
    const std::vector<PictureSlot> bitmaps = readSlots(tables.bitmaps, paired, kPictureEntrySize);
    for (std::size_t i = 0; i < paired; ++i)
        if (slots[i].picture == 0) slots[i].picture = bitmaps[i].picture;
    return slots;
}

LanguageLists languagePictureLists(const sPROJECT& project) {
    VADDR lists = 0;
    // The field is copied bytewise because its offset need not be aligned for a VADDR.
    std::memcpy(&lists, reinterpret_cast<const BYTE*>(&project) + projectrecord::kLanguagePictures, sizeof lists);
    if (lists == 0) return {};
    // A damaged list block is treated like an absent one: 0 slots and no languages.
    return readLanguageLists(lists, languageCount(project)).value_or(LanguageLists{});
}

std::optional<LanguageLists> trueTypeBitmapLists(const sPROJECT& project) {
    // Two steps lead to the table: the setup block holds the address of a cell, and the cell holds
    // the address of the table.
    const VADDR cell = pointerAt(project.setupBlock, kSetupTrueTypeAt);
    const VADDR table = cell ? readAt<VADDR>(block(cell), 0) : 0;
    if (table == 0) return std::nullopt;
    return readLanguageLists(table, languageCount(project));
}

std::optional<std::vector<PictureSlot>> alarmIcons(const sPROJECT& project) {
    const VADDR options = pointerAt(project.setupBlock, kSetupAlarmAt);
    const VADDR table = options ? pointerAt(options, kAlarmIconTableAt) : 0;
    const auto head = block(table);
    // Covers the count at 4 and the record address at 8, 12 bytes in all. A table with count 0
    // still yields an empty vector, which differs from having no table.
    if (!fitsIn(head.size(), 0, kIconRecordsAt + 4)) return std::nullopt;
    const DWORD count = readAt<DWORD>(head, kIconCountAt);
    if (count > kMostSlots) return std::nullopt;
    return readSlots(readAt<VADDR>(head, kIconRecordsAt), count, kIconRecordSize);
}

// The span lies over the project's own block, so writing through it changes the project image,
// although the root is passed as const. Both the declared count and the real block size limit i.
std::span<BYTE> pictureTableRecord(const sPROJECT& project, bool firstTable, std::size_t i) {
    const sBITMAPTABLE& tables = project.bitmapTable;
    const std::size_t count = firstTable ? tables.bitmapCount : tables.placementCount;
    if (i >= count) return {};
    const auto records = win32::resolve(firstTable ? tables.bitmaps : tables.placements);
    if (!fitsIn(records.size(), i * kPictureEntrySize, kPictureEntrySize)) return {};
    return records.subspan(i * kPictureEntrySize, kPictureEntrySize);
}

}  // namespace xsg
