#include "model/chunks/ProjectImageRelease.h"

#include "model/alarms/CompatAlarms.h"
#include "sTFRJOB.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "NetworkFolder.h"
#include "ProjectRecordOffsets.h"
#include "StringFolder.h"
#include "TagFolder.h"
#include "ValueFolder.h"
#include "model/pages/BitmapData.h"
#include "model/text/LanguagePageTables.h"
#include "model/pages/PageLayers.h"
#include "model/alarms/AlarmData.h"
#include "model/chunks/ProjectImage.h"
#include "model/fields/FieldRecord.h"
#include "model/macros/KeyMacroTables.h"
#include "modelservices/EditorState.h"
#include "model/touch/TouchFolderData.h"
#include "win32/memory.h"

namespace model {
namespace {

using projectrecord::readField;
using projectrecord::writeField;

ImageReleaseServices& Services() {
    static ImageReleaseServices services;
    return services;
}

// ---- blocks through the address table -----------------------------------

// Heap blocks and global blocks share one address table; a block is given
// back to whichever allocator holds it.
void FreeAny(VADDR block) {
    if (block && !win32::heapFree(block)) GlobalFree(block);
}

// The 32-bit value at `offset` of a block; 0 when the block does not reach it.
DWORD ReadDword(VADDR block, std::size_t offset) {
    const auto bytes = win32::resolve(block + static_cast<VADDR>(offset), sizeof(DWORD));
    return bytes.empty() ? 0 : readField<DWORD>(bytes.data(), 0);
}

WORD ReadWord(VADDR block, std::size_t offset) {
    const auto bytes = win32::resolve(block + static_cast<VADDR>(offset), sizeof(WORD));
    return bytes.empty() ? 0 : readField<WORD>(bytes.data(), 0);
}

// How many entries of `size` bytes the block holds, at most `count`.
std::size_t EntriesHeld(VADDR array, std::size_t count, std::size_t size) {
    return std::min(count, win32::resolve(array).size() / size);
}

// Frees the block each entry holds at `at`, then the array.
void FreeEntryBlocks(VADDR array, std::size_t count, std::size_t size, std::size_t at) {
    for (std::size_t i = 0, n = EntriesHeld(array, count, size); i < n; ++i)
        FreeAny(ReadDword(array + static_cast<VADDR>(i * size), at));
    FreeAny(array);
}

// A block whose only sub-block is the one it points to at `at`.
void FreeHolder(VADDR block, std::size_t at) {
    FreeAny(ReadDword(block, at));
    FreeAny(block);
}

// Drops one use of the text each entry names at `at`, then frees the array.
void ReleaseEntryTexts(sPROJECT& image, VADDR array, std::size_t count, std::size_t size, std::size_t at) {
    for (std::size_t i = 0, n = EntriesHeld(array, count, size); i < n; ++i) {
        const WORD text = ReadWord(array + static_cast<VADDR>(i * size), at);
        if (text != 0 && text != 0xFFFF) RemoveString(text, &image, nullptr, 0, TRUE);
    }
    FreeAny(array);
}

// ---- parts of the root record --------------------------------------------

BYTE* Bytes(sPROJECT& image) { return projectrecord::bytesOf(image); }
DWORD Dword(sPROJECT& image, std::size_t offset) { return readField<DWORD>(Bytes(image), offset); }
WORD Word(sPROJECT& image, std::size_t offset) { return readField<WORD>(Bytes(image), offset); }
void Clear(sPROJECT& image, std::size_t offset, std::size_t bytes) { std::memset(Bytes(image) + offset, 0, bytes); }

// A count word and the block it counts: released when the count is not 0.
void FreeCounted(sPROJECT& image, std::size_t countAt, std::size_t countSize, std::size_t blockAt) {
    const DWORD count = countSize == 1 ? Bytes(image)[countAt] : Word(image, countAt);
    if (count) FreeAny(Dword(image, blockAt));
    Clear(image, countAt, countSize);
    Clear(image, blockAt, sizeof(DWORD));
}

// The alarm header at +454 with its blocks; the image forgets their count too.
void ReleaseStoredAlarmBlocks(sPROJECT& image) {
    CAlarmData::ReleaseStoredBlocks(image);
    Bytes(image)[projectrecord::kAlarmBlockCount] = 0;
}

// The transfer job table at +601.
void FreeTransferJobs(sPROJECT& image) { FreePlc2PlcJobList(Bytes(image) + projectrecord::kJobCount); }

void ReleasePages(sPROJECT& image) {
    for (int number = 1; number <= image.pageCount; ++number) {
        sPAGEREC* page = GetPageRecord(image, number);
        if (!page) continue;
        if (page->nameText != 0 && page->nameText != 0xFFFF) RemoveString(page->nameText, &image, nullptr, 0, TRUE);
        page->nameText = 0;
        FreePageFields(&image, number - 1);
    }
    // The pages' character, attribute and colour layers, the language tables
    // and the special page table: a layer that several of them name is freed
    // once.
    FreeTextBlocks(image);
}

// +971: the second protocol's block; byte 11 set means its network folder
// at 16 holds child setups.
void FreeSecondProtocol(sPROJECT& image) {
    const VADDR block = image.secondProtocol;
    const auto bytes = win32::resolve(block, 16 + sizeof(sNETNODEREC));
    if (!bytes.empty() && bytes[11]) ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(bytes.data() + 16));
    FreeAny(block);
    image.secondProtocol = 0;
}

// +991: the second protocol's additional-file record {size, block}. A block
// that is also the first protocol's (+967) is left to that one's release.
void FreeSecondAdditionalFile(sPROJECT& image) {
    const VADDR record = image.secondDriverData;
    const DWORD block = win32::resolve(record, 8).empty() ? 0 : ReadDword(record, 4);
    if (block != 0 && block != Dword(image, projectrecord::kRaw)) FreeAny(block);
    FreeAny(record);
    image.secondDriverData = 0;
}

// +987: the clock and date events {count, records}; each 61-byte record
// names its event at 0.
void FreeClockEvents(sPROJECT& image) {
    if (image.triggers) FreeEntryBlocks(ReadDword(image.triggers, 4), ReadDword(image.triggers, 0), 61, 0);
    FreeAny(image.triggers);
    image.triggers = 0;
}

// +983: the panel network block: A 15-byte entries (a pointer at 0) and
// B 12-byte entries (a pointer at 4), a pointer at 14, then the block.
void FreeNetworkTable(sPROJECT& image) {
    const VADDR block = image.networkTable;
    if (block) {
        FreeEntryBlocks(ReadDword(block, 10), ReadWord(block, 4), 12, 4);
        // Each tag record also holds a copy of its 32-byte address at 4.
        const VADDR tags = ReadDword(block, 6);
        for (std::size_t i = 0, n = EntriesHeld(tags, ReadWord(block, 2), 15); i < n; ++i)
            FreeAny(ReadDword(tags + static_cast<VADDR>(i * 15), 4));
        FreeEntryBlocks(ReadDword(block, 6), ReadWord(block, 2), 15, 0);
        FreeAny(ReadDword(block, 14));
        FreeAny(block);
    }
    image.networkTable = 0;
}

// +934: the multi-page recipe block, its 10-byte entries (count at 4) and
// each entry's page list (pointer at 6).
void FreeRecipeList(sPROJECT& image) {
    const VADDR block = image.recipeList;
    if (block) {
        FreeEntryBlocks(ReadDword(block, 6), ReadWord(block, 4), 10, 6);
        FreeAny(block);
    }
    image.recipeList = 0;
}

// The block at +706 holds object lists or, in the touch layouts, the touch
// folder whose lists own their touch records.
void FreeObjectsOrTouchFolder(sPROJECT& image) {
    const sPROJECTEXT* extension = GetExtension(image);
    if (extension && extension->layout != PROJECTEXT_LAYOUT_OBJECT_LISTS) CTouchFolderData::FreeImageFolder(image);
    else FreeObjectLists(image);
}

void FreeModelDataBlocks(sPROJECT& image) {
    FreeObjectsOrTouchFolder(image);
    FreeBitmapTable(image.bitmapTable);
    FreeRecipeList(image);
}

// ---- the panel setup extension block -------------------------------------

// +32: the alarm extension, whose table at 62 holds 25-byte entries with a
// global handle at 9 (u32 count at 4, entries at 8).
void FreeAlarmExtension(VADDR extension) {
    const VADDR table = ReadDword(extension, 62);
    if (table) {
        FreeEntryBlocks(ReadDword(table, 8), ReadDword(table, 4), 25, 9);
        FreeAny(table);
    }
    // The class table at 66: a count and the pointer at 4 to its records.
    FreeHolder(ReadDword(extension, 66), 4);
    // The alarm picture numbers at 199, left when no download freed them.
    CAlarmData::FreeImageIndexes(win32::resolve(extension, model::alarmext::kMinimumSize));
    FreeAny(extension);
}

// +56/+60: 12-byte entries, each a count at 4 and 12-byte sub-entries at 8
// with a pointer at 8.
void FreeNestedEntries(DWORD count, VADDR entries) {
    for (std::size_t i = 0, n = EntriesHeld(entries, count, 12); i < n; ++i) {
        const VADDR entry = entries + static_cast<VADDR>(i * 12);
        FreeEntryBlocks(ReadDword(entry, 8), ReadDword(entry, 4), 12, 8);
    }
    FreeAny(entries);
}

}  // namespace

void FreePlc2PlcJobList(BYTE* jobList) {
    if (jobList == nullptr) return;
    const WORD count = readField<WORD>(jobList, 0);
    const VADDR jobs = readField<DWORD>(jobList, sizeof(WORD));
    if (count == 0 || win32::resolve(jobs).empty()) return;
    FreeEntryBlocks(jobs, count, sizeof(sTFRJOB), offsetof(sTFRJOB, destinations));
    writeField<WORD>(jobList, 0, 0);
    writeField<DWORD>(jobList, sizeof(WORD), 0);
}

void SetImageReleaseServices(const ImageReleaseServices& services) {
    ImageReleaseServices& installed = Services();
    installed = services;
}

namespace {

constexpr std::size_t kSetupPictureCell = 28;
constexpr std::size_t kPictureCountAt = 4;
constexpr std::size_t kPictureListsAt = 8;
constexpr std::size_t kPictureEntrySize = 31;
constexpr std::size_t kPictureHandleAt = 9;
constexpr std::size_t kPictureCellSize = 8;

std::size_t LanguagesOf(const sPROJECT& image) { return std::max<std::size_t>(1, image.languageCount); }

}  // namespace

void FreePanelPictureTable(sPROJECT& image) {
    const auto cell = win32::resolve(ReadDword(image.setupBlock, kSetupPictureCell), kPictureCellSize);
    if (cell.empty()) return;
    const VADDR table = readField<DWORD>(cell.data(), 0);
    const auto head = win32::resolve(table, kPictureListsAt);
    if (!head.empty()) {
        const DWORD count = readField<DWORD>(head.data(), kPictureCountAt);
        for (std::size_t language = 0; language < LanguagesOf(image); ++language) {
            FreeEntryBlocks(ReadDword(table, kPictureListsAt + 4 * language), count, kPictureEntrySize,
                            kPictureHandleAt);
        }
        FreeAny(table);
    }
    writeField<DWORD>(cell.data(), 0, 0);
}

VADDR PanelPictureTable(const sPROJECT& image) {
    const auto cell = win32::resolve(ReadDword(image.setupBlock, kSetupPictureCell), kPictureCellSize);
    return cell.empty() ? 0 : readField<DWORD>(cell.data(), 0);
}

VADDR NewPanelPictureTable(sPROJECT& image) {
    const auto setup = win32::resolve(image.setupBlock, kSetupPictureCell + 4);
    if (setup.empty()) return 0;
    FreePanelPictureTable(image);
    VADDR cell = readField<DWORD>(setup.data(), kSetupPictureCell);
    if (win32::resolve(cell, kPictureCellSize).empty()) {
        cell = win32::heapCalloc(kPictureCellSize);
        if (!cell) return 0;
        writeField<DWORD>(setup.data(), kSetupPictureCell, cell);
    }
    const VADDR table = win32::heapCalloc(kPictureListsAt + 4 * LanguagesOf(image));
    if (table) writeField<DWORD>(win32::resolve(cell, kPictureCellSize).data(), 0, table);
    return table;
}

int FreeSetupExtension(VADDR block) {
    if (!block) return 0;
    FreeAny(ReadDword(block, 20));
    FreeHolder(ReadDword(block, 24), 4);
    FreeAny(ReadDword(block, 28));
    FreeAlarmExtension(ReadDword(block, 32));
    FreeAny(ReadDword(block, 40));
    FreeHolder(ReadDword(block, 44), 4);
    const VADDR table = ReadDword(block, 48);
    if (table) {
        FreeEntryBlocks(ReadDword(table, 4), ReadDword(table, 0), 12, 8);
        FreeAny(table);
    }
    FreeHolder(ReadDword(block, 52), 4);
    FreeNestedEntries(ReadDword(block, 56), ReadDword(block, 60));
    FreeAny(ReadDword(block, 64));
    FreeHolder(ReadDword(block, 68), 4);
    FreeAny(block);
    return 1;
}

int FreeProjectImage(sPROJECT* image) {
    if (!image) return 0;
    sPROJECT& p = *image;
    // The report image of this image (not of whichever document is current).
    if (Services().freeReportImage) Services().freeReportImage(p);
    else FreeAny(p.reportDefinitions);
    p.reportDefinitions = 0;

    if (const WORD title = Word(p, projectrecord::kTitle)) RemoveString(title, &p, nullptr, 0, TRUE);
    Clear(p, projectrecord::kTitle, sizeof(WORD));
    FreeCounted(p, projectrecord::kPasswordCount, 1, projectrecord::kPasswords);
    // The compatibility alarm list at +448: 16-byte entries naming a text at 2.
    FreeStringEntryTable(p);
    ReleaseStoredAlarmBlocks(p);
    FreeCounted(p, projectrecord::kReservedAreaFlag, 2, projectrecord::kReservedArea);
    FreeTransferJobs(p);
    FreePanelPictureTable(p);
    FreeCounted(p, projectrecord::kEntry16Count, 2, projectrecord::kEntry16);
    FreeCounted(p, projectrecord::kListBlockFlag, 2, projectrecord::kListBlock);

    ReleasePages(p);
    win32::heapFree(p.pages);
    p.pages = 0;
    p.pageCount = 0;

    FreeAny(Dword(p, projectrecord::kCharData));
    Clear(p, projectrecord::kCharData, sizeof(DWORD));
    FreeCounted(p, projectrecord::kByteBlockALength, 1, projectrecord::kByteBlockA);
    FreeCounted(p, projectrecord::kByteBlockBLength, 1, projectrecord::kByteBlockB);
    const WORD texts = Word(p, projectrecord::kTextListCount);
    if (texts) ReleaseEntryTexts(p, Dword(p, projectrecord::kTextList), texts, 14, 2);
    Clear(p, projectrecord::kTextListCount, 2 + sizeof(DWORD));

    FreeKeyMacroTables(p);
    ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(Bytes(p) + projectrecord::kCommRecord));
    ExpDeleteNetworkFolder(&p.network);

    if (Services().freeProjectDataBlocks) Services().freeProjectDataBlocks(p);
    else FreeModelDataBlocks(p);

    win32::heapFree(p.graphicFont);
    p.graphicFont = 0;
    DeleteTagFolder(&p.tagFolder, &p);
    FreeLanguagePageTables(&p);

    FreeSecondAdditionalFile(p);
    FreeAny(Dword(p, projectrecord::kRaw));
    Clear(p, projectrecord::kRaw, sizeof(DWORD));
    Clear(p, projectrecord::kRawLength, sizeof(DWORD));
    for (std::size_t at : {projectrecord::kAreaList, projectrecord::kForthRecord, projectrecord::kPanelInfo}) {
        FreeAny(Dword(p, at));
        Clear(p, at, sizeof(DWORD));
    }
    FreeSecondProtocol(p);
    p.charObjectTable = FreePageItemTable(p.charObjectTable);
    p.objectExtrasTable = FreePageItemTable(p.objectExtrasTable);
    FreeNetworkTable(p);
    FreeClockEvents(p);

    const int result = FreeSetupExtension(p.setupBlock);
    p.setupBlock = 0;
    // Last, since every step above may release texts into it.
    FreeStringFolder(p);
    return result;
}

void FreeValueTextBlock(tagFIELDREC* record) {
    if (!record) return;
    if (record->messageCount && record->messageList) {
        if (GlobalLock(record->messageList)) {
            GlobalUnlock(record->messageList);
            GlobalFree(record->messageList);
        }
    }
    record->messageCount = 0;
    record->messageList = 0;
}

void FreeFieldExtraRecords(sPROJECT* image, tagFIELDREC* record) {
    if (!record || !(record->indexFlags & kExtraBlock)) return;
    record->indexFlags &= static_cast<BYTE>(~kExtraBlock);
    const int editedPage = CurrentEditorState().CurrentPageNumber() - 1;
    for (tagFIELDREC& extra : ExtraRecords(*record)) FreeFieldRecordData(image, &extra, editedPage);
    win32::heapFree(record->extraRecords);
    record->extraCount = 0;
    record->extraRecords = 0;
}

int FreeFieldRecordData(sPROJECT* image, tagFIELDREC* record, int pageIndex) {
    if (!record) return 0;
    const BYTE kind = record->display.displayType;
    // An attribute field's state texts are kept in its folder as read.
    if (kind == kDisplayMessage || kind == kDisplayGraphics || record->fieldClass == kFieldTypeAttribute)
        FreeValueTextBlock(record);
    else if (kind == kDisplayTouchGraphics && Services().freeTouchGraphicsFolder) Services().freeTouchGraphicsFolder(pageIndex);
    FreeFieldExtraRecords(image, record);
    // The recipe folder, an extra block kept for references and the panel
    // variable name.
    FreeOwnedParts(*record, image);
    return 1;
}

int FreePageFields(sPROJECT* image, int pageIndex) {
    sPAGEREC* page = image ? GetPageRecord(*image, pageIndex + 1) : nullptr;
    if (!page) return 1;
    const auto block = win32::resolve(page->fields);
    const std::size_t count = std::min<std::size_t>(page->fieldCount, block.size() / sizeof(tagFIELDREC));
    for (std::size_t i = 0; i < count; ++i)
        FreeFieldRecordData(image, reinterpret_cast<tagFIELDREC*>(block.data() + i * sizeof(tagFIELDREC)), pageIndex);
    win32::heapFree(page->fields);
    page->fields = 0;
    page->fieldCount = 0;
    return 1;
}

void FreeAllPageFields(sPROJECT* image) {
    if (!image) return;
    for (int index = 0; index < image->pageCount; ++index) FreePageFields(image, index);
}

namespace {

bool PageHasRecipeParameter(const sPAGEREC& page) {
    const auto block = win32::resolve(page.fields);
    const std::size_t count = std::min<std::size_t>(page.fieldCount, block.size() / sizeof(tagFIELDREC));
    for (std::size_t i = 0; i < count; ++i)
        if (reinterpret_cast<const tagFIELDREC*>(block.data() + i * sizeof(tagFIELDREC))->usage == kSourceRecipe) return true;
    return false;
}

// Takes the page number out of every page list of the multi-page recipe
// block (u16 entry count at 4, 10-byte entries at 6; an entry: u16 page
// count at 4, u16 page numbers at 6).
void RemovePageFromRecipeLists(sPROJECT& image, WORD pageNumber) {
    const VADDR block = image.recipeList;
    const VADDR entries = ReadDword(block, 6);
    for (std::size_t i = 0, n = EntriesHeld(entries, ReadWord(block, 4), 10); i < n; ++i) {
        const VADDR entry = entries + static_cast<VADDR>(i * 10);
        const VADDR list = ReadDword(entry, 6);
        const std::size_t count = EntriesHeld(list, ReadWord(entry, 4), sizeof(WORD));
        std::vector<WORD> kept;
        for (std::size_t k = 0; k < count; ++k)
            if (const WORD number = ReadWord(list, k * sizeof(WORD)); number != pageNumber) kept.push_back(number);
        if (kept.size() == count) continue;
        const VADDR shorter = kept.empty() ? 0 : win32::heapAlloc(kept.size() * sizeof(WORD));
        if (!kept.empty() && !shorter) continue;  // out of memory: the old list stays
        if (shorter) std::memcpy(win32::resolve(shorter).data(), kept.data(), kept.size() * sizeof(WORD));
        FreeAny(list);
        const auto bytes = win32::resolve(entry, 10);
        writeField<WORD>(bytes.data(), 4, static_cast<WORD>(kept.size()));
        writeField<DWORD>(bytes.data(), 6, shorter);
    }
}

}  // namespace

int DeleteFieldFromPage(sPROJECT* image, int pageIndex, int field) {
    sPAGEREC* page = image ? GetPageRecord(*image, pageIndex + 1) : nullptr;
    if (!page || field < 0) return 0;
    const auto block = win32::resolve(page->fields);
    const std::size_t count = std::min<std::size_t>(page->fieldCount, block.size() / sizeof(tagFIELDREC));
    if (static_cast<std::size_t>(field) >= count) return 0;
    auto* records = reinterpret_cast<tagFIELDREC*>(block.data());
    FreeFieldRecordData(image, &records[field], pageIndex);
    const bool recipeParameter = records[field].usage == kSourceRecipe;
    if (pageIndex + 1 == CurrentEditorState().CurrentPageNumber() && Services().invalidateFieldArea)
        Services().invalidateFieldArea(records[field]);
    std::memmove(&records[field], &records[field + 1], (count - field - 1) * sizeof(tagFIELDREC));
    // The caller lowers the count; the recipe test already sees one record less.
    const WORD storedCount = page->fieldCount;
    page->fieldCount = static_cast<WORD>(count - 1);
    if (recipeParameter && !PageHasRecipeParameter(*page)) RemovePageFromRecipeLists(*image, static_cast<WORD>(pageIndex + 1));
    page->fieldCount = storedCount;
    return 1;
}

}  // namespace model
