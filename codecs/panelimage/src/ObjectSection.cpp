#include "ObjectSection.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "FontTable.h"
#include "ImageOffsets.h"
#include "InternalVariables.h"
#include "ObjectRecordsV4.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ProjectPages.h"
#include "ReadOptimisation.h"
#include "TouchRecordsV3.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr std::size_t kDirectoryExtensionLevel = 8;
constexpr DWORD kHeadLevel = 2, kHeadVersion = 3, kHeadDirectoryBytes = 4;
constexpr DWORD kHeadSpecialTables = 7, kHeadReserved = 37, kHeadFieldReferences = 40, kHeadFonts = 43,
                kHeadExtension = 46, kHeadPageTables = 49;
constexpr DWORD kIdentitySize = 7;
constexpr std::size_t kPanelInfoMonochrome = 120;
constexpr std::size_t kSecondPictureCount = 716;

ObjectWriterCounters counters;

// The image keeps a name's length in one byte.
std::vector<InternalVariable> imageVariables(const sPROJECT& project) {
    std::vector<InternalVariable> variables = InternalVariables(project);
    for (InternalVariable& v : variables)
        if (v.name.size() > 255) v.name.resize(255);
    return variables;
}

// Character-cell panels mark a monochrome display in the first page record.
constexpr std::size_t kPageColourWord = 62;

void startCounters(sPROJECT& project, BYTE version) {
    counters = {};
    counters.pictureBase = static_cast<WORD>(readField<WORD>(&project, kSecondPictureCount) + 1);
    counters.characterCells = version == 3;
    if (counters.characterCells) {
        const auto pages = ProjectPageRecords(project);
        counters.monochrome = !pages.empty() && readField<DWORD>(pages.data(), kPageColourWord) == 0;
        return;
    }
    const BYTE* panelInfo = CurrentPass().panelInfo;
    counters.monochrome = panelInfo && panelInfo[kPanelInfoMonochrome] < 2;
}

constexpr std::size_t kObjectNumber = 6;
constexpr std::size_t kPositionList = 52;  // in the setup extension
constexpr DWORD kPositionEntrySize = 7;

// Reserves `size` bytes at the cursor inside one page; their start.
DWORD reserve(Image& image, DWORD& cursor, DWORD size) {
    DWORD start = cursor, end = cursor + size;
    image.at(start, size);
    image.KeepInPage(start, end);
    std::memset(image.at(start, size), 0, size);
    cursor = end;
    return start;
}

// The list of page `page`: the first of the array with that page index
// (version 3 also asks for the page marker); none when it holds no object.
std::optional<ObjectListHead> pageList(const std::vector<ObjectListHead>& lists, WORD page, bool markerRequired) {
    for (const ObjectListHead& list : lists)
        if (list.page == page && (!markerRequired || list.marker == kPageListMarker))
            return list.count != 0 ? std::optional(list) : std::nullopt;
    return std::nullopt;
}

struct SectionHead {
    DWORD start;
    std::span<const BYTE> directory;
    std::vector<std::optional<ObjectListHead>> pages;
    std::optional<ObjectListHead> specials[kSpecialObjectLists];
};

SectionHead writeHead(sPROJECT& project, Image& image, DWORD& cursor, std::span<const BYTE> directory) {
    SectionHead head{0, directory, {}, {}};
    const DWORD pages = project.pageCount;
    head.start = reserve(image, cursor, kObjectSectionHeadFixed + 6 * pages);
    startCounters(project, ObjectDirectoryVersion(directory));
    image.put8(head.start + kHeadLevel, directory[kDirectoryExtensionLevel]);
    image.put8(head.start + kHeadVersion, ObjectDirectoryVersion(directory));
    for (DWORD i = 0; i < 3; ++i) image.put8(head.start + kHeadDirectoryBytes + i, directory[2 * i]);
    const auto lists = PageObjectLists(directory);
    const bool markerRequired = ObjectDirectoryVersion(directory) == 3;
    for (WORD p = 0; p < pages; ++p) head.pages.push_back(pageList(lists, p, markerRequired));
    for (int k = 1; k <= kSpecialObjectLists; ++k) {
        const auto special = SpecialObjectList(directory, k);
        if (special && special->count != 0) head.specials[k - 1] = special;
    }
    return head;
}

DWORD reserveTable(Image& image, DWORD& cursor, const ObjectListHead& list) {
    return reserve(image, cursor, 2 + 3 * DWORD{list.count});
}

void writeFieldReferenceTable(sPROJECT& project, Image& image, DWORD& cursor, const SectionHead& head,
                              const ObjectSectionInput& input) {
    const DWORD table = reserve(image, cursor, FieldReferenceTableSize(project) + 2);
    image.putFarPtr(head.start + kHeadFieldReferences, table);
    WriteFieldReferenceTable(project, image, table, input.lookup, CurrentPass().extendedMemory);
}

void writeFontTable(Image& image, DWORD& cursor, DWORD headStart) {
    if (FontCount() <= 0) return;
    const DWORD start = cursor;
    image.put16(start, static_cast<WORD>(FontCount()));
    image.putBytes(start + 2, FontTable(), FontTableSize());
    image.putFarPtr(headStart + kHeadFonts, start);
    cursor = start + 2 + FontTableSize();
    ReleaseFontTable();
}

DWORD writeExtension(sPROJECT& project, Image& image, DWORD& cursor, const SectionHead& head,
                     const ObjectSectionInput& input) {
    const BYTE level = head.directory[kDirectoryExtensionLevel];
    if (level == 0) return cursor;
    const DWORD entries = ExtensionEntryCount(level);
    const DWORD block = reserve(image, cursor, 2 + 3 * entries);
    image.putFarPtr(head.start + kHeadExtension, block);
    image.put16(block, static_cast<WORD>(entries));
    // Entries past the count are not written.
    const auto entry = [&](DWORD k) { return k < entries ? block + 2 + 3 * k : 0; };
    if (const DWORD size = InternalVariableListSize(project); size != 0 && entry(1)) {
        const DWORD list = reserve(image, cursor, size);
        image.putFarPtr(entry(1), list);
        cursor = WriteInternalVariableList(project, image, list);
    }
    const auto extra = ExtraObjectList(head.directory);
    if (level > 1 && extra && extra->count != 0 && entry(0)) {
        const DWORD table = reserveTable(image, cursor, *extra);
        image.putFarPtr(entry(0), table);
        counters.currentPage = 0;
        cursor = WriteObjectList(project, *extra, image, table, cursor, input);
    }
    if (level >= 3 && entry(2)) {
        const DWORD identity = reserve(image, cursor, kIdentitySize);
        image.putFarPtr(entry(2), identity);
        if (input.identity) image.putBytes(identity, input.identity, 3);
        if (input.identityValue) image.putBytes(identity + 3, input.identityValue, 4);
    }
    return cursor;
}

}  // namespace

ObjectWriterCounters& ObjectCounters() { return counters; }

DWORD ExtensionEntryCount(BYTE level) {
    if (level == 1 || level == 2) return 2;
    if (level == 3 || level == 4) return 3;
    return 0;
}

void RecordObjectPosition(sPROJECT& project, DWORD objectNumber, DWORD position) {
    const auto extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize);
    if (extension.empty()) return;
    const auto list = win32::resolve(readField<VADDR>(extension.data(), kPositionList), 8);
    if (list.empty()) return;
    const DWORD count = readField<DWORD>(list.data(), 0);
    // A count the entry block cannot hold leaves the list alone.
    const auto entries = win32::resolve(readField<VADDR>(list.data(), 4), std::size_t{count} * kPositionEntrySize);
    if (count == 0 || entries.empty()) return;
    for (DWORD i = 0; i < count; ++i) {
        BYTE* entry = entries.data() + std::size_t{i} * kPositionEntrySize;
        if (readField<DWORD>(entry, 0) == objectNumber) WriteImageFarPtr(entry + 4, 0, position);
    }
}

DWORD InternalVariableListSize(sPROJECT& project) {
    if (!HasInternalVariableList(project)) return 0;
    DWORD size = 8;
    for (const InternalVariable& v : imageVariables(project)) size += 2 + static_cast<DWORD>(v.name.size()) + 3;
    return size;
}

DWORD WriteInternalVariableList(sPROJECT& project, Image& image, DWORD position) {
    const std::vector<InternalVariable> variables = imageVariables(project);
    image.put8(position, 1);
    image.put8(position + 1, 2);
    image.put32(position + 2, 0);
    image.put16(position + 6, static_cast<WORD>(variables.size()));
    DWORD at = position + 8 + 2 * static_cast<DWORD>(variables.size());
    for (std::size_t j = 0; j < variables.size(); ++j) {
        image.putPageOffset(position + 8 + 2 * static_cast<DWORD>(j), at);
        image.put8(at, static_cast<BYTE>(variables[j].name.size()));
        image.putBytes(at + 1, variables[j].name.data(), static_cast<DWORD>(variables[j].name.size()));
        at += 1 + static_cast<DWORD>(variables[j].name.size());
    }
    for (const InternalVariable& v : variables) {
        image.put16(at, v.value);
        at += 2;
    }
    return at;
}

DWORD WriteObjectList(sPROJECT& project, const ObjectListHead& list, Image& image, DWORD table, DWORD cursor,
                      const ObjectSectionInput& input) {
    ResetStatusIndexCounter();
    counters.listPage = list.page;
    WORD written = 0;
    for (const auto object : ListObjects(list)) {
        DWORD start = cursor, end = cursor;
        if (!input.writeRecord || !input.writeRecord(project, object, image, start, end)) continue;
        image.putFarPtr(table + 2 + 3 * DWORD{written}, start);
        if (counters.characterCells && object.size() >= kObjectNumber + 4)
            RecordObjectPosition(project, readField<DWORD>(object.data(), kObjectNumber), start);
        ++written;
        cursor = end;
    }
    // The count is what was written; the unused entries stay 0.
    image.put16(table, written);
    WarnStatusIndexCount();
    return cursor;
}

DWORD WriteObjectSection(sPROJECT& project, Image& image, DWORD& cursor, const ObjectSectionInput& input) {
    const auto directory = ObjectDirectory(project);
    if (directory.empty()) return cursor;
    DWORD next = cursor;
    const SectionHead head = writeHead(project, image, next, directory);
    cursor = head.start;
    BuildFontTable(project);
    for (std::size_t i = 0; i < head.pages.size(); ++i) {
        if (!head.pages[i]) continue;
        const DWORD table = reserveTable(image, next, *head.pages[i]);
        image.putFarPtr(head.start + kHeadPageTables + 3 * static_cast<DWORD>(i), table);
        counters.currentPage = static_cast<WORD>(i + 1);
        next = WriteObjectList(project, *head.pages[i], image, table, next, input);
    }
    counters.currentPage = 0;
    for (int k = 0; k < kSpecialObjectLists; ++k) {
        if (!head.specials[k]) continue;
        const DWORD table = reserveTable(image, next, *head.specials[k]);
        image.putFarPtr(head.start + kHeadSpecialTables + 3 * k, table);
        next = WriteObjectList(project, *head.specials[k], image, table, next, input);
    }
    image.clearFarPtr(head.start + kHeadReserved);
    writeFieldReferenceTable(project, image, next, head, input);
    writeFontTable(image, next, head.start);
    return writeExtension(project, image, next, head, input);
}

DWORD WriteObjectSectionSplit(sPROJECT& project, Image& image, DWORD& cursor, const ObjectSectionInput& input,
                              DWORD baseLimit, DWORD& reportedSize) {
    const auto directory = ObjectDirectory(project);
    if (directory.empty()) return cursor;
    DWORD next = cursor;
    const SectionHead head = writeHead(project, image, next, directory);
    cursor = head.start;
    writeFieldReferenceTable(project, image, next, head, input);
    next = writeExtension(project, image, next, head, input);
    BuildFontTable(project);
    std::vector<DWORD> pageTables(head.pages.size(), 0);
    for (std::size_t i = 0; i < head.pages.size(); ++i) {
        if (!head.pages[i]) continue;
        pageTables[i] = reserveTable(image, next, *head.pages[i]);
        image.putFarPtr(head.start + kHeadPageTables + 3 * static_cast<DWORD>(i), pageTables[i]);
    }
    DWORD specialTables[kSpecialObjectLists] = {};
    for (int k = 0; k < kSpecialObjectLists; ++k) {
        if (!head.specials[k]) continue;
        specialTables[k] = reserveTable(image, next, *head.specials[k]);
        image.putFarPtr(head.start + kHeadSpecialTables + 3 * k, specialTables[k]);
    }
    image.clearFarPtr(head.start + kHeadReserved);
    reportedSize = next;
    if (next > baseLimit) {
        reportedSize = next + next / 10;
        throw ImageOverflow{next + next / 10};
    }
    for (std::size_t i = 0; i < head.pages.size(); ++i) {
        if (!pageTables[i]) continue;
        counters.currentPage = static_cast<WORD>(i + 1);
        next = WriteObjectList(project, *head.pages[i], image, pageTables[i], next, input);
    }
    counters.currentPage = 0;
    for (int k = 0; k < kSpecialObjectLists; ++k)
        if (specialTables[k]) next = WriteObjectList(project, *head.specials[k], image, specialTables[k], next, input);
    writeFontTable(image, next, head.start);
    return next;
}

DWORD WriteObjectSectionElement(sPROJECT& project, Image& image, DWORD cursor) {
    const auto directory = ObjectDirectory(project);
    const BYTE version = directory.empty() ? 0 : ObjectDirectoryVersion(directory);
    if (version < 3) return cursor;
    PassState& pass = CurrentPass();
    ObjectSectionInput input;
    if (version == 3) input.writeRecord = WriteTouchRecordV3;
    else input.writeRecord = WriteObjectRecordV4;
    // Each reference names the read message of its list that covers it.
    input.lookup = [&image](sPROJECT& p, const tagFIELDREC& field, int page) {
        auto& own = const_cast<tagFIELDREC&>(field);
        const OptimisedPlace place = OptimisedPlaceOf(p, image, page == kEighthGlobalListPage ? kOutsidePages : page, own);
        return ReadMessagePlace{place.message, place.offset};
    };
    if (pass.callbacks) {
        const auto identity = win32::resolve(pass.callbacks->prefixIdentity, 3);
        const auto value = win32::resolve(pass.callbacks->prefixValue, 4);
        input.identity = identity.empty() ? nullptr : identity.data();
        input.identityValue = value.empty() ? nullptr : value.data();
    }
    DWORD head = cursor, end = cursor;
    if (pass.extendedMemory) {
        DWORD reported = 0;
        const DWORD baseLimit = SizingForMemoryCode(projectByte(project, project::kMemoryCode)).limit;
        end = WriteObjectSectionSplit(project, image, head, input, baseLimit, reported);
        if (auto* result = win32::resolveAs<SaveResult>(pass.callbacks ? pass.callbacks->result : 0))
            result->reportedSize = reported;
    } else {
        end = WriteObjectSection(project, image, head, input);
    }
    pass.elementStart = head;
    return end;
}

}  // namespace saveget
