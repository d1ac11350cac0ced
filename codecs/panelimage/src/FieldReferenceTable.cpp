#include "FieldReferenceTable.h"

#include <algorithm>
#include <array>

#include "DriverBinding.h"
#include "ProjectFields.h"
#include "TouchReferences.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr std::size_t kFieldSize = sizeof(tagFIELDREC);
constexpr BYTE kHistoryType0 = 4, kHistoryType1 = 60;
constexpr DWORD kEntryTypeAt = 3, kEntryMessageAt = 5, kEntryAddressAt = 10;
constexpr DWORD kGlobalMessageBase = 10;

}  // namespace

DWORD FieldReferenceEntrySize() { return CurrentRun().longAddress ? 24 : 20; }

DWORD FieldReferenceTableSize(DWORD entries, DWORD entrySize) {
    if (entrySize * entries < kFieldReferenceChunk - 1) return entrySize * entries;
    const DWORD perChunk = kFieldReferenceChunk / entrySize;
    const DWORD rest = entries - (kFieldReferenceChunk - 2) / entrySize;
    return rest / perChunk * kFieldReferenceChunk + rest % perChunk * entrySize + kFieldReferenceChunk;
}

DWORD FieldReferenceTableSize(sPROJECT& project) {
    return FieldReferenceTableSize(CountFieldReferences(project), FieldReferenceEntrySize());
}

DWORD FieldReferenceCursor::next() {
    if (inChunk_ + entrySize_ > kFieldReferenceChunk) {
        position_ += kFieldReferenceChunk - inChunk_;
        inChunk_ = 0;
    }
    const DWORD at = position_;
    position_ += entrySize_;
    inChunk_ += entrySize_;
    return at;
}

std::vector<ObjectFieldReference> ObjectFieldReferences(std::span<BYTE> object) {
    std::vector<ObjectFieldReference> references;
    for (const TouchReference& r : TouchRecordReferences(object, ReferenceOrder::FieldReferenceTable))
        references.push_back({reinterpret_cast<tagFIELDREC*>(r.field), r.historyCopy});
    return references;
}

DWORD CountObjectFieldReferences(const ObjectListHead& list) {
    DWORD count = 0;
    for (const auto object : ListObjects(list)) count += static_cast<DWORD>(ObjectFieldReferences(object).size());
    return count;
}

namespace {

// The lists of the table with their page indexes, in table order.
std::vector<std::pair<ObjectListHead, int>> tableLists(sPROJECT& project, bool extendedMemory) {
    std::vector<std::pair<ObjectListHead, int>> lists;
    const auto directory = ObjectDirectory(project);
    if (directory.empty()) return lists;
    const auto extra = ExtraObjectList(directory);
    if (extra && extendedMemory) lists.push_back({*extra, kGlobalListPage});
    const bool pageMarkerRequired = ObjectDirectoryVersion(directory) == 3;
    const auto pageLists = PageObjectLists(directory);
    for (WORD p = 0; p < project.pageCount; ++p) {
        const auto found = std::find_if(pageLists.begin(), pageLists.end(), [&](const ObjectListHead& list) {
            return list.page == p && (!pageMarkerRequired || list.marker == kPageListMarker);
        });
        if (found != pageLists.end()) lists.push_back({*found, p});
    }
    for (int k = 1; k <= kSpecialObjectLists; ++k)
        if (const auto special = SpecialObjectList(directory, k))
            lists.push_back({*special, k == 8 ? kEighthGlobalListPage : kGlobalListPage});
    if (extra && !extendedMemory) lists.push_back({*extra, kGlobalListPage});
    return lists;
}

}  // namespace

DWORD CountFieldReferences(sPROJECT& project) {
    DWORD count = 0;
    for (const auto& [list, page] : tableLists(project, false)) count += CountObjectFieldReferences(list);
    return count;
}

void WriteFieldReferenceEntry(sPROJECT& project, tagFIELDREC& field, Image& image, DWORD table,
                              FieldReferenceCursor& cursor, int page, const ReadMessageLookup& lookup,
                              bool historyCopy) {
    const DWORD entrySize = cursor.entrySize();
    const DWORD at = table + cursor.next();
    std::array<BYTE, 24> entry{};
    BYTE type0 = 0, type1 = 0;
    // An entry whose plug-in cannot serve the field keeps zero type and
    // address, so that the stream keeps its order.
    if (!ConvertFieldAddressProject2PLC(project, type0, type1, field, entry.data() + kEntryAddressAt)) {
        type0 = type1 = 0;
        std::fill(entry.begin() + kEntryAddressAt, entry.end(), BYTE{0});
    }
    entry[kEntryTypeAt] = historyCopy ? kHistoryType0 : type0;
    entry[kEntryTypeAt + 1] = historyCopy ? kHistoryType1 : type1;
    if (page != kGlobalListPage && lookup) {
        ReadMessagePlace place = lookup(project, field, page);
        if (page == kEighthGlobalListPage && place.message != 0) place.message += kGlobalMessageBase;
        entry[kEntryMessageAt] = place.message;
        entry[kEntryMessageAt + 1] = place.offset;
    }
    image.putBytes(at, entry.data(), entrySize);
}

void WriteFieldReferenceTable(sPROJECT& project, Image& image, DWORD table, const ReadMessageLookup& lookup,
                              bool extendedMemory) {
    FieldReferenceCursor cursor(FieldReferenceEntrySize());
    DWORD written = 0;
    for (const auto& [list, page] : tableLists(project, extendedMemory))
        for (const auto object : ListObjects(list))
            for (const ObjectFieldReference& reference : ObjectFieldReferences(object)) {
                WriteFieldReferenceEntry(project, *reference.field, image, table, cursor, page, lookup,
                                         reference.historyCopy);
                ++written;
            }
    image.put16(table, static_cast<WORD>(written));
}

namespace {

constexpr DWORD kBindingTypeAt = 0, kBindingMessageAt = 2, kBindingPageAt = 4, kBindingAddressAt = 7;

bool getsBinding(std::span<const BYTE> object) {
    return object.size() >= kBindingFieldAt + kFieldSize && (object[kObjectFlagsAt] & 3) == 1;
}

template <class Visit>
void walkBoundObjects(sPROJECT& project, WORD page, Visit visit) {
    if (page == 0xFFFF) return;
    const auto directory = ObjectDirectory(project);
    if (directory.empty()) return;
    // The first list of the page counts, even an empty one.
    for (const ObjectListHead& list : PageObjectLists(directory)) {
        if (list.page != page) continue;
        for (const auto object : ListObjects(list))
            if (getsBinding(object)) visit(object.data() + kBindingFieldAt);
        return;
    }
}

}  // namespace

DWORD BindingEntrySize() { return CurrentRun().longAddress ? 21 : 17; }

DWORD WriteBindingEntry(sPROJECT& project, BYTE* object, Image& image, DWORD position, WORD page,
                        const ReadMessageLookup& lookup) {
    auto& field = *reinterpret_cast<tagFIELDREC*>(object + kBindingFieldAt);
    std::array<BYTE, 21> entry{};
    BYTE type0 = 0, type1 = 0;
    if (!ConvertFieldAddressProject2PLC(project, type0, type1, field, entry.data() + kBindingAddressAt)) {
        type0 = type1 = 0;
        std::fill(entry.begin() + kBindingAddressAt, entry.end(), BYTE{0});
    }
    entry[kBindingTypeAt] = type0;
    entry[kBindingTypeAt + 1] = type1;
    if (lookup) {
        const ReadMessagePlace place = lookup(project, field, page);
        entry[kBindingMessageAt] = place.message;
        entry[kBindingMessageAt + 1] = place.offset;
        if (place.message != 0) writeField<WORD>(entry.data(), kBindingPageAt, static_cast<WORD>(page + 1));
    }
    const DWORD size = BindingEntrySize();
    image.putBytes(position, entry.data(), size);
    return position + size;
}

int ReadBindingEntry(sPROJECT& project, tagFIELDREC& field, DWORD binding, const ImageView& image, DWORD table) {
    const DWORD size = BindingEntrySize();
    if (binding == 0 || !image.has(table, 4) || binding > image.u32(table)) return 0;
    if (binding - 1 >= (image.size() - table - 4) / size) return 0;
    const DWORD at = table + 4 + (binding - 1) * size;
    if (!image.has(at, size)) return 0;
    const BYTE* entry = image.at(at, size);
    std::array<BYTE, 24> generic{};
    std::copy(entry + kBindingAddressAt, entry + size, generic.begin());
    return DecodeFieldAddress(project, field, generic.data(), entry[kBindingTypeAt], entry[kBindingTypeAt + 1]) == 0
               ? 1
               : 0;
}

WORD CountBoundObjectReferences(sPROJECT& project, WORD page) {
    WORD count = 0;
    walkBoundObjects(project, page, [&](const BYTE*) { ++count; });
    return count;
}

DWORD CollectBoundObjectReferences(sPROJECT& project, WORD page, std::span<const BYTE*> out, DWORD first) {
    DWORD next = first;
    walkBoundObjects(project, page, [&](const BYTE* field) {
        if (next < out.size()) out[next++] = field;
    });
    return next;
}

FieldReferenceReader::FieldReferenceReader(sPROJECT& project, const ImageView& image, DWORD table)
    : project_(project),
      image_(image),
      table_(table),
      remaining_(image.u16(table)),
      cursor_(FieldReferenceEntrySize()) {}

int FieldReferenceReader::Read(tagFIELDREC& field) {
    if (remaining_ == 0) return 1;
    --remaining_;
    const DWORD entrySize = cursor_.entrySize();
    const DWORD at = table_ + cursor_.next();
    const BYTE* entry = image_.at(at, entrySize);
    if (!entry) {
        remaining_ = 0;
        return 1;
    }
    std::array<BYTE, 24> generic{};
    std::copy(entry + kEntryAddressAt, entry + entrySize, generic.begin());
    return DecodeFieldAddress(project_, field, generic.data(), entry[kEntryTypeAt], entry[kEntryTypeAt + 1]);
}

}  // namespace saveget
