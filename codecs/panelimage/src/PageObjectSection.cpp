#include "PageObjectSection.h"

#include <cstring>
#include <vector>

#include "CodecSupport.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "StringFolder.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kTableSize = 70;
constexpr std::size_t kTableVersion = 6;
constexpr DWORD kListHeadSize = 10;
constexpr DWORD kObjectSize = 28;
constexpr DWORD kImageObjectSize = 16;
constexpr DWORD kSingleEntrySize = 7;
constexpr std::size_t kListCount = 56;
constexpr std::size_t kListHeads = 58;
constexpr SHORT kSingleList = 10;
constexpr SHORT kPageList = 100;
constexpr int kObjectKinds = 10;

struct ObjectList {
    SHORT marker;
    WORD page;
    std::vector<VADDR> objects;
};

// A picture index of the image as the project keeps it: 0 and -1 as they
// are, any other the string number of the bitmap's name (0 when none has it).
WORD pictureWord(sPROJECT& project, WORD index) {
    if (index == 0 || index == 0xFFFF) return index;
    const BYTE* entry = PictureEntryByIndex(project, index);
    if (!entry || entry[0] == 0) return 0;
    char name[10] = {};
    std::memcpy(name, entry, 8);
    return CheckStringIn(name, &project);
}

VADDR objectRecord(sPROJECT& project, const ImageView& image, DWORD at) {
    const VADDR record = AllocateForProject(kObjectSize);
    BYTE* words = win32::resolve(record, kObjectSize).data();
    if (!words) return 0;
    for (int w = 0; w < 4; ++w) writeField<WORD>(words, 2 * w, image.u8(at + w));
    for (int w = 0; w < 4; ++w) writeField<WORD>(words, 2 * (6 + w), image.u8(at + 4 + w));
    writeField<WORD>(words, 2 * 5, image.u8(at + 8) & 7);
    writeField<WORD>(words, 2 * 4, image.u16(at + 9));
    writeField<WORD>(words, 2 * 11, pictureWord(project, image.u16(at + 11)));
    writeField<WORD>(words, 2 * 10, pictureWord(project, image.u16(at + 13)));
    return record;
}

// A list of 16-byte object records {u16 count, records}; the count is cut to what the image holds.
std::vector<VADDR> objectList(sPROJECT& project, const ImageView& image, DWORD list) {
    std::vector<VADDR> objects;
    const DWORD room = image.size() > list + 2 ? (image.size() - list - 2) / kImageObjectSize : 0;
    const DWORD count = std::min<DWORD>(image.u16(list), room);
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i)
        if (const VADDR record = objectRecord(project, image, list + 2 + kImageObjectSize * i)) objects.push_back(record);
    return objects;
}

std::vector<VADDR> singleEntries(const ImageView& image, DWORD list) {
    std::vector<VADDR> objects;
    const DWORD room = image.size() > list + 2 ? (image.size() - list - 2) / kSingleEntrySize : 0;
    const DWORD count = std::min<DWORD>(image.u16(list), room);
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const VADDR record = AllocateForProject(kObjectSize);
        BYTE* words = win32::resolve(record, kObjectSize).data();
        if (!words) continue;
        writeField<WORD>(words, 2 * 4, image.u16(list + 2 + kSingleEntrySize * i + 4));
        objects.push_back(record);
    }
    return objects;
}

// The lists as the project holds them: 10-byte heads with arrays of record pointers.
bool attachLists(BYTE* table, const std::vector<ObjectList>& lists) {
    const VADDR heads = AllocateForProject(static_cast<DWORD>(std::max<std::size_t>(lists.size(), 1) * kListHeadSize));
    BYTE* bytes = win32::resolve(heads, lists.size() * kListHeadSize).data();
    if (!heads || (!lists.empty() && !bytes)) return false;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        BYTE* head = bytes + i * kListHeadSize;
        writeField<SHORT>(head, 0, lists[i].marker);
        writeField<WORD>(head, 2, lists[i].page);
        const auto count = static_cast<DWORD>(lists[i].objects.size());
        writeField<WORD>(head, 4, static_cast<WORD>(count));
        if (count == 0) continue;
        const VADDR pointers = AllocateForProject(4 * count);
        BYTE* array = win32::resolve(pointers, 4 * count).data();
        if (!array) continue;
        for (DWORD k = 0; k < count; ++k) writeField<VADDR>(array, 4 * k, lists[i].objects[k]);
        writeField<VADDR>(head, 6, pointers);
    }
    writeField<WORD>(table, kListCount, static_cast<WORD>(lists.size()));
    writeField<VADDR>(table, kListHeads, heads);
    return true;
}

// ---- download ----

constexpr DWORD kSectionHead = 52;
constexpr DWORD kKindLists = 7;
constexpr DWORD kSingleListSlot = 37;
constexpr DWORD kPageLists = 49;

struct ListView {
    SHORT marker;
    WORD page;
    std::vector<const BYTE*> objects;  // 28-byte records
};

std::vector<ListView> projectLists(const BYTE* table) {
    std::vector<ListView> lists;
    const WORD count = readField<WORD>(table, kListCount);
    const auto heads = win32::resolve(readField<VADDR>(table, kListHeads), std::size_t{count} * kListHeadSize);
    for (WORD i = 0; i < count && !heads.empty(); ++i) {
        const BYTE* head = heads.data() + std::size_t{i} * kListHeadSize;
        ListView list{readField<SHORT>(head, 0), readField<WORD>(head, 2), {}};
        const WORD objects = readField<WORD>(head, 4);
        const auto pointers = win32::resolve(readField<VADDR>(head, 6), std::size_t{objects} * 4);
        for (WORD k = 0; k < objects && !pointers.empty(); ++k) {
            const auto object = win32::resolve(readField<VADDR>(pointers.data(), 4u * k), kObjectSize);
            if (!object.empty()) list.objects.push_back(object.data());
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

// A picture word of the project (the string number of the bitmap's name) as the image's index.
WORD pictureIndex(sPROJECT& project, WORD word) {
    if (word == 0 || word == 0xFFFF) return word;
    return FindPictureIndex(project, word, nullptr);
}

void writeObject(sPROJECT& project, Image& image, DWORD at, const BYTE* object) {
    const auto w = [&](int n) { return readField<WORD>(object, 2 * n); };
    if (w(8) == 0 || w(6) == 0 || w(7) == static_cast<WORD>(w(6) - 1) || w(9) == static_cast<WORD>(w(8) - 1))
        CurrentPass().wrongData = true;
    BYTE record[kImageObjectSize] = {};
    for (int i = 0; i < 4; ++i) record[i] = static_cast<BYTE>(w(i));
    for (int i = 0; i < 4; ++i) record[4 + i] = static_cast<BYTE>(w(6 + i));
    record[8] = static_cast<BYTE>(w(5) & 7);
    const WORD word4 = (w(4) >> 8) == 0xFF ? static_cast<WORD>(w(4) & 0x1FF) : w(4);
    writeField<WORD>(record, 9, word4);
    writeField<WORD>(record, 11, pictureIndex(project, w(11)));
    writeField<WORD>(record, 13, pictureIndex(project, w(10)));
    image.putBytes(at, record, kImageObjectSize);
}

// One list {u16 count, records}, kept inside a page; its start.
DWORD writeList(sPROJECT& project, Image& image, DWORD& cursor, const ListView& list) {
    DWORD start = cursor, end = cursor + 2 + kImageObjectSize * static_cast<DWORD>(list.objects.size());
    image.KeepInPage(start, end);
    image.put16(start, static_cast<WORD>(list.objects.size()));
    for (std::size_t i = 0; i < list.objects.size(); ++i)
        writeObject(project, image, start + 2 + kImageObjectSize * static_cast<DWORD>(i), list.objects[i]);
    cursor = end;
    return start;
}

}  // namespace

DWORD WritePageObjectSection(sPROJECT& project, Image& image, DWORD cursor) {
    if ((projectByte(project, project::kObjectFlags) & 7) == 0) return cursor;
    const auto tableBytes = win32::resolve(projectDword(project, project::kTouchDescriptor), kTableSize);
    if (tableBytes.empty()) return cursor;
    const BYTE* table = tableBytes.data();
    const BYTE version = table[kTableVersion];
    const WORD kind = readField<WORD>(table, 0);
    if ((version != 1 && version != 2) || kind == 0 || kind == 2) return cursor;
    const DWORD pages = project.pageCount;
    DWORD start = cursor, end = cursor + kSectionHead + 6 * pages;
    image.at(start, end - start);
    image.KeepInPage(start, end);
    std::memset(image.at(start, end - start), 0, end - start);
    CurrentPass().elementStart = start;
    image.put8(start + 3, kind > 2 ? 1 : 0);
    image.put8(start + 4, static_cast<BYTE>(kind));
    image.put8(start + 5, table[2]);
    image.put8(start + 6, table[4]);
    const std::vector<ListView> lists = projectLists(table);
    DWORD next = end;
    if (kind == 1) {
        if (lists.empty()) return end;
        const ListView& list = lists.front();
        const DWORD count = static_cast<DWORD>(list.objects.size());
        DWORD listStart = next, listEnd = next + 2 + kSingleEntrySize * count;
        image.KeepInPage(listStart, listEnd);
        image.put16(listStart, static_cast<WORD>(count));
        for (DWORD i = 0; i < count; ++i) {
            const DWORD entry = listStart + 2 + kSingleEntrySize * i;
            std::memset(image.at(entry, kSingleEntrySize), 0, kSingleEntrySize);
            image.put16(entry + 4, readField<WORD>(list.objects[i], 2 * 4));
        }
        image.putFarPtr(start + kSingleListSlot, listStart);
        return listEnd;
    }
    for (const ListView& list : lists) {
        DWORD slot = 0;
        if (list.marker >= 1 && list.marker <= kObjectKinds) slot = start + kKindLists + 3 * (list.marker - 1u);
        else if (list.marker == kPageList && list.page < pages) slot = start + kPageLists + 3u * list.page;
        else continue;
        image.putFarPtr(slot, writeList(project, image, next, list));
    }
    return next;
}

int DecodePageObjectSection(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE version = image.u8(element + 3);
    const BYTE kind = image.u8(element + 4);
    if (kind == 0 || version > 2 || !image.has(element, 49)) return 1;
    std::vector<ObjectList> lists;
    DWORD list = 0;
    if (kind == 1) {
        if (!image.farPtr(element + 37, list)) return 1;
        lists.push_back({kSingleList, 0, singleEntries(image, list)});
    } else {
        for (int k = 1; k <= kObjectKinds; ++k)
            if (image.farPtr(element + 7 + 3 * (k - 1), list))
                lists.push_back({static_cast<SHORT>(k), 0, objectList(project, image, list)});
        for (WORD p = 0; p < project.pageCount; ++p)
            if (image.farPtr(element + 49 + 3 * DWORD{p}, list))
                lists.push_back({kPageList, p, objectList(project, image, list)});
    }
    const VADDR table = AllocateForProject(kTableSize);
    BYTE* bytes = win32::resolve(table, kTableSize).data();
    if (!bytes) return 1;
    writeField<WORD>(bytes, 0, kind);
    writeField<WORD>(bytes, 2, image.u8(element + 5));
    writeField<WORD>(bytes, 4, image.u8(element + 6));
    // The section does not say whether the table was of version 1 or 2; both
    // are written alike, and a table without a version would not be written again.
    bytes[kTableVersion] = 1;
    if (!attachLists(bytes, lists)) return 1;
    writeField<VADDR>(&project, project::kTouchDescriptor, table);
    writeField<DWORD>(&project, project::kObjectFlags, 1);
    return 0;
}

}  // namespace saveget
