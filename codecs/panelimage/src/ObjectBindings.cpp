#include "ObjectBindings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <span>
#include <vector>

#include "FieldReferenceTable.h"
#include "InternalVariables.h"
#include "ObjectDirectory.h"
#include "ObjectSectionUpload.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ReadOptimisation.h"
#include "SettingDecoders.h"
#include "TouchRecordsV3.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr std::size_t kObjectNumberAt = 6;
constexpr std::size_t kVariableNameAt = 164;
constexpr std::size_t kGroupedBindings = 48;
constexpr std::size_t kCellPositions = 52;  // 7-byte records, filled by the character-cell list writer
constexpr std::size_t kListBlockCount = 56;
constexpr std::size_t kListBlockEntries = 60;
constexpr std::size_t kTextTable = 68;
constexpr DWORD kBindingRecordSize = sizeof(ObjectBindingRecord);
constexpr DWORD kGroupSize = 12, kGroupedRecordSize = 9, kCellPositionSize = 7;
constexpr DWORD kBlockHead = 11, kKeyTableAt = 11, kRecordsAt = 27;
constexpr DWORD kEndMarker = 0xFFFFFFFF;
constexpr DWORD kNoColour = 0xFFFFFFFF;
constexpr BYTE kKeyColour = 1, kKeyValue = 2, kKeyBinding = 3, kKeyVariable = 4, kKeyText = 5;
// {key, value length} of the five keys, then the end byte.
constexpr BYTE kKeyTable[16] = {1, 4, 0, 2, 3, 0, 3, 4, 0, 4, 2, 0, 5, 3, 0, 0};
constexpr DWORD kFirstTextMax = 35, kSecondTextMax = 31;
constexpr std::size_t kTextValue = 1, kTextSecond = 17, kTextFlags = 21, kFirstText = 29, kSecondText = 65;

std::span<BYTE> setupExtension(const sPROJECT& project) {
    return win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize);
}

// A {u32 count, pointer} list head and its records, as far as the block holds them.
struct CountedList {
    DWORD count = 0;
    std::span<BYTE> records;
};
CountedList countedList(VADDR head, DWORD recordSize) {
    const auto bytes = win32::resolve(head, 8);
    if (bytes.empty()) return {};
    const auto records = win32::resolve(readField<VADDR>(bytes.data(), 4));
    const DWORD held = static_cast<DWORD>(std::min<std::size_t>(readField<DWORD>(bytes.data(), 0), records.size() / recordSize));
    return {held, records.first(std::size_t{held} * recordSize)};
}

CountedList bindingList(const sPROJECT& project) {
    const auto setup = setupExtension(project);
    if (setup.empty()) return {};
    return countedList(readField<VADDR>(setup.data(), setupext::kObjectBindings), kBindingRecordSize);
}

// Each setter resumes after the record it found last: the pass visits the
// objects mostly in the order of the list.
std::size_t bindingResume = 0;
std::size_t variableResume = 0;

template <class Store>
void storeNumber(sPROJECT& project, DWORD objectNumber, std::size_t& resume, Store store) {
    const CountedList list = bindingList(project);
    if (list.count == 0) return;
    if (resume >= list.count) resume = 0;
    for (std::size_t step = 0; step < list.count; ++step) {
        const std::size_t i = (resume + step) % list.count;
        BYTE* record = list.records.data() + i * kBindingRecordSize;
        if (readField<DWORD>(record, offsetof(ObjectBindingRecord, objectNumber)) != objectNumber) continue;
        store(record);
        resume = i + 1;
        return;
    }
}

DWORD writeListBindings(sPROJECT& project, const ObjectListHead& list, Image& image, DWORD& count, DWORD position,
                        int page) {
    // Special lists have no read messages except the eighth's global ones.
    ReadMessageLookup lookup;
    if (page != kGlobalListPage)
        lookup = [&image, page](sPROJECT& p, const tagFIELDREC& field, int) {
            auto& own = const_cast<tagFIELDREC&>(field);
            const OptimisedPlace place = OptimisedPlaceOf(p, image, page == kEighthGlobalListPage ? kOutsidePages : page, own);
            return ReadMessagePlace{place.message, place.offset};
        };
    for (const auto object : ListObjects(list)) {
        if (object.size() < kVariableNameAt + 4 || !(object[kObjectFlagsAt] & 1)) continue;
        const DWORD number = readField<DWORD>(object.data(), kObjectNumberAt);
        if (object[kObjectFlagsAt] & 2) {
            SetVariableNumber(project, number, InternalVariableNumber(project, ObjectPointerText(object, kVariableNameAt)));
            continue;
        }
        position = WriteBindingEntry(project, object.data(), image, position, static_cast<WORD>(page), lookup);
        SetBindingNumber(project, number, ++count);
    }
    return position;
}

std::string fixedText(const BYTE* bytes, std::size_t room) {
    return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), room));
}

DWORD writeTextRecord(Image& image, DWORD at, const BYTE* r) {
    const std::string first = fixedText(r + kFirstText, kFirstTextMax);
    const std::string second = fixedText(r + kSecondText, kSecondTextMax);
    image.put8(at, 1);
    image.put16(at + 1, static_cast<WORD>(0u - readField<DWORD>(r, kTextValue)));
    image.put16(at + 3, static_cast<WORD>(readField<DWORD>(r, kTextSecond)));
    image.put8(at + 5, static_cast<BYTE>((r[kTextFlags] ? 1 : 0) | (r[kTextFlags + 1] ? 2 : 0) | (r[kTextFlags + 2] ? 4 : 0)));
    const auto l1 = static_cast<DWORD>(first.size()), l2 = static_cast<DWORD>(second.size());
    image.put8(at + 6, static_cast<BYTE>(l1));
    image.putBytes(at + 7, first.data(), l1);
    image.put8(at + 7 + l1, static_cast<BYTE>(l2));
    image.putBytes(at + 8 + l1, second.data(), l2);
    return at + 8 + l1 + l2;
}

// What the numbers of a binding record may name: the binding table's
// entries and the project's panel variables.
struct NumberLimits {
    DWORD bindings = 0;
    DWORD variables = 0;
};

// One object binding record of the block; the position after it.
DWORD writeBindingRecord(Image& image, DWORD at, const ObjectBindingRecord& record, const NumberLimits& limits) {
    const PassState& pass = CurrentPass();
    image.put32(at, record.objectNumber);
    at += 4;
    const DWORD colour = record.colour;
    if (colour != kNoColour && (colour & 0xFFFFFF) != 0) {
        const BYTE value[4] = {static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8), static_cast<BYTE>(colour), 0};
        image.put8(at, kKeyColour);
        image.putBytes(at + 1, value, 4);
        at += 5;
    }
    // A number that names no entry of this image's binding table, or no
    // panel variable, would send the panel to another object's data.
    if (record.binding != 0 && record.binding <= limits.bindings) {
        image.put8(at, kKeyBinding);
        image.put32(at + 1, record.binding);
        at += 5;
    } else if (record.variable != 0 && record.variable <= limits.variables) {
        image.put8(at, kKeyVariable);
        image.put16(at + 1, record.variable);
        at += 3;
    }
    // A record number the text table does not hold names nothing.
    if (record.textRecord != 0 && pass.textTable != 0 && record.textRecord <= pass.textRecords) {
        image.put8(at, kKeyText);
        image.putBytes(at + 1, image.at(pass.textTable + 4 + 3 * (record.textRecord - 1), 3), 3);
        at += 4;
    }
    image.put8(at, 0);
    return at + 1;
}

DWORD writeValueRecord(Image& image, DWORD at, DWORD objectNumber, const BYTE* value) {
    image.put32(at, objectNumber);
    image.put8(at + 4, kKeyValue);
    image.putBytes(at + 5, value, 3);
    image.put8(at + 8, 0);
    return at + 9;
}

// The records of the block from `at`; false when the project has none of
// the lists they come from.
bool writeBindingRecords(const sPROJECT& project, const std::span<BYTE> setup, Image& image, DWORD& at, DWORD& count) {
    if (readField<VADDR>(setup.data(), setupext::kObjectBindings)) {
        const CountedList list = countedList(readField<VADDR>(setup.data(), setupext::kObjectBindings), kBindingRecordSize);
        const NumberLimits limits{CurrentPass().bindingEntries, static_cast<DWORD>(InternalVariables(project).size())};
        for (DWORD i = 0; i < list.count; ++i, ++count) {
            ObjectBindingRecord record;
            std::memcpy(&record, list.records.data() + i * kBindingRecordSize, sizeof record);
            at = writeBindingRecord(image, at, record, limits);
        }
        return true;
    }
    const VADDR grouped = readField<VADDR>(setup.data(), kGroupedBindings);
    const VADDR cells = readField<VADDR>(setup.data(), kCellPositions);
    if (!grouped && !cells) return false;
    const CountedList groups = countedList(grouped, kGroupSize);
    for (DWORD g = 0; g < groups.count; ++g) {
        const BYTE* group = groups.records.data() + g * kGroupSize;
        const DWORD n = readField<DWORD>(group, 4);
        const auto records = win32::resolve(readField<VADDR>(group, 8));
        const DWORD held = static_cast<DWORD>(std::min<std::size_t>(n, records.size() / kGroupedRecordSize));
        for (DWORD i = 0; i < held; ++i, ++count) {
            const BYTE* r = records.data() + i * kGroupedRecordSize;
            at = writeValueRecord(image, at, readField<DWORD>(r, 0), r + 6);
        }
    }
    // The touch cells of a character-cell panel follow the drawn objects,
    // each with the far pointer of its record in this image.
    const CountedList positions = countedList(cells, kCellPositionSize);
    for (DWORD i = 0; i < positions.count; ++i, ++count) {
        const BYTE* r = positions.records.data() + i * kCellPositionSize;
        at = writeValueRecord(image, at, readField<DWORD>(r, 0), r + 4);
    }
    return true;
}

// The number (from 1) of the text table's record whose far pointer is the
// three bytes at `pointer`; 0 when the table holds none.
DWORD textRecordNumber(const ImageView& image, DWORD table, DWORD pointer) {
    if (!table || !image.has(table, 4) || !image.has(pointer, 3)) return 0;
    const DWORD n = image.u32(table);
    for (DWORD j = 0; j < n && image.has(table + 4 + 3 * j, 3); ++j)
        if (std::memcmp(image.at(table + 4 + 3 * j, 3), image.at(pointer, 3), 3) == 0) return j + 1;
    return 0;
}

// A key of `size` bytes, little-endian.
DWORD keyAt(const ImageView& image, DWORD at, DWORD size) {
    DWORD key = 0;
    for (DWORD i = 0; i < size; ++i) key |= DWORD{image.u8(at + i)} << (8 * i);
    return key;
}

}  // namespace

void SetBindingNumber(sPROJECT& project, DWORD objectNumber, DWORD binding) {
    storeNumber(project, objectNumber, bindingResume, [binding](BYTE* record) {
        writeField<DWORD>(record, offsetof(ObjectBindingRecord, binding), binding);
    });
}

void SetVariableNumber(sPROJECT& project, DWORD objectNumber, WORD variable) {
    storeNumber(project, objectNumber, variableResume, [variable](BYTE* record) {
        writeField<WORD>(record, offsetof(ObjectBindingRecord, variable), variable);
    });
}

DWORD WriteBindingTable(sPROJECT& project, Image& image, DWORD cursor) {
    image.put32(cursor, 0);
    DWORD position = cursor + 4;
    const auto directory = ObjectDirectory(project);
    if (directory.empty()) return position;
    DWORD count = 0;
    for (const ObjectListHead& list : PageObjectLists(directory))
        position = writeListBindings(project, list, image, count, position, list.page);
    // All ten special lists: a bound object of any of them needs its own
    // entry, or its record keeps a number that names another object's.
    for (int k = 1; k <= kSpecialObjectLists; ++k)
        if (const auto list = SpecialObjectList(directory, k))
            position = writeListBindings(project, *list, image, count, position,
                                         k == 8 ? kEighthGlobalListPage : kGlobalListPage);
    image.put32(cursor, count);
    CurrentPass().bindingEntries = count;
    return position;
}

DWORD WriteTextTable(sPROJECT& project, Image& image, DWORD cursor) {
    const auto setup = setupExtension(project);
    if (setup.empty()) return cursor;
    const CountedList list = countedList(readField<VADDR>(setup.data(), kTextTable), kTextRecordSize);
    if (list.count == 0) return cursor;
    image.put32(cursor, list.count);
    DWORD at = cursor + 4 + 3 * list.count;
    for (DWORD j = 0; j < list.count; ++j) {
        image.putFarPtr(cursor + 4 + 3 * j, at);
        at = writeTextRecord(image, at, list.records.data() + j * kTextRecordSize);
    }
    PassState& pass = CurrentPass();
    pass.textTable = cursor;
    pass.textRecords = list.count;
    return at;
}

DWORD WriteObjectBindingBlock(sPROJECT& project, Image& image, DWORD cursor) {
    const auto setup = setupExtension(project);
    if (setup.empty()) return cursor;
    DWORD at = cursor + kRecordsAt;
    DWORD count = 0;
    image.at(cursor, kRecordsAt);
    if (!writeBindingRecords(project, setup, image, at, count)) return cursor;
    image.put32(at, kEndMarker);
    image.put32(cursor, count);
    image.put8(cursor + 4, 1);
    image.putFarPtr(cursor + 5, cursor + kKeyTableAt);
    image.putFarPtr(cursor + 8, cursor + kRecordsAt);
    image.putBytes(cursor + kKeyTableAt, kKeyTable, sizeof kKeyTable);
    return at + 4;
}

DWORD WriteListBlock(sPROJECT& project, Image& image, DWORD cursor) {
    const auto setup = setupExtension(project);
    if (setup.empty()) return cursor;
    const DWORD n = readField<DWORD>(setup.data(), kListBlockCount);
    const auto entries = win32::resolve(readField<VADDR>(setup.data(), kListBlockEntries));
    if (n == 0 || entries.size() / kListBlockRecordSize < n) return cursor;
    // The link words are the editor's addresses: 0 keeps equal projects' images equal.
    image.put32(cursor, n);
    image.put32(cursor + 4, 0);
    DWORD at = cursor + 8;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* entry = entries.data() + i * kListBlockRecordSize;
        const auto items = win32::resolve(readField<VADDR>(entry, 8));
        const DWORD m = static_cast<DWORD>(std::min<std::size_t>(readField<DWORD>(entry, 4), items.size() / kListBlockRecordSize));
        image.put32(at, readField<DWORD>(entry, 0));
        image.put32(at + 4, m);
        image.put32(at + 8, 0);
        at += kListBlockRecordSize;
        for (DWORD j = 0; j < m; ++j) {
            const BYTE* item = items.data() + j * kListBlockRecordSize;
            const auto data = win32::resolve(readField<VADDR>(item, 8));
            const DWORD length = static_cast<DWORD>(std::min<std::size_t>(readField<DWORD>(item, 4), data.size()));
            image.put32(at, readField<DWORD>(item, 0));
            image.put32(at + 4, length);
            image.put32(at + 8, 0);
            if (length) image.putBytes(at + kListBlockRecordSize, data.data(), length);
            at += kListBlockRecordSize + length;
        }
    }
    return at;
}

void DecodeObjectBindingList(sPROJECT& project, const ImageView& image, DWORD element, DWORD textTable) {
    const auto setup = setupExtension(project);
    DWORD keys = 0, at = 0;
    if (setup.empty() || !image.has(element, kBlockHead) || !image.farPtr(element + 5, keys) ||
        !image.farPtr(element + 8, at))
        return;
    const DWORD keySize = image.u8(element + 4);
    if (keySize == 0 || keySize > 4) return;
    std::map<DWORD, WORD> lengths;
    for (DWORD k = keys; image.has(k, keySize); k += keySize + 2) {
        const DWORD key = keyAt(image, k, keySize);
        if (key == 0 || !image.has(k + keySize, 2)) break;
        lengths[key] = image.u16(k + keySize);
    }
    const DWORD stated = image.u32(element);
    std::vector<ObjectBindingRecord> records;
    while ((stated == 0 || records.size() < stated) && image.has(at, 4)) {
        const DWORD identifier = image.u32(at);
        if (identifier == kEndMarker) break;
        ObjectBindingRecord record{};
        record.objectNumber = identifier;
        at += 4;
        bool ended = false;
        while (image.has(at, keySize)) {
            const DWORD key = keyAt(image, at, keySize);
            at += keySize;
            if (key == 0) {
                ended = true;
                break;
            }
            const auto length = lengths.find(key);
            // A key the table does not size cannot be stepped over.
            if (length == lengths.end() || !image.has(at, length->second)) break;
            if (key == kKeyColour && length->second >= 3)
                record.colour = 0x02000000u + (DWORD{image.u8(at)} << 16) + (DWORD{image.u8(at + 1)} << 8) + image.u8(at + 2);
            else if (key == kKeyBinding && length->second >= 4)
                record.binding = image.u32(at);
            else if (key == kKeyVariable && length->second >= 2)
                record.variable = image.u16(at);
            else if (key == kKeyText && length->second >= 3)
                record.textRecord = textRecordNumber(image, textTable, at);
            at += length->second;
        }
        if (!ended) break;
        records.push_back(record);
    }
    const DWORD count = static_cast<DWORD>(records.size());
    const VADDR head = AllocateForProject(8);
    const VADDR block = count ? CopyForProject(reinterpret_cast<const BYTE*>(records.data()), count * kBindingRecordSize) : 0;
    if (!head || (count && !block)) return;
    BYTE* h = win32::resolve(head, 8).data();
    writeField<DWORD>(h, 0, count);
    writeField<VADDR>(h, 4, block);
    writeField<VADDR>(setup.data(), setupext::kObjectBindings, head);
}

void DecodeTextTable(sPROJECT& project, const ImageView& image, DWORD element) {
    const auto setup = setupExtension(project);
    const DWORD n = image.u32(element);
    if (setup.empty() || n == 0 || !image.has(element + 4, 3 * n)) return;
    const VADDR block = AllocateForProject(n * kTextRecordSize);
    const VADDR head = AllocateForProject(8);
    if (!block || !head) return;
    BYTE* records = win32::resolve(block, n * kTextRecordSize).data();
    DWORD kept = 0;
    for (DWORD j = 0; j < n; ++j) {
        DWORD r = 0;
        if (!image.farPtr(element + 4 + 3 * j, r) || !image.has(r, 7) || !image.has(r + 7, image.u8(r + 6))) continue;
        const DWORD second = r + 7 + image.u8(r + 6);
        BYTE* out = records + kept++ * kTextRecordSize;
        out[0] = image.u8(r);
        // The image holds the value negated in 16 bits; undo the negation in
        // 16 bits too before widening, or -32768 (its own negation) would come
        // back as +32768.
        writeField<LONG>(out, kTextValue, static_cast<int16_t>(static_cast<WORD>(0u - image.u16(r + 1))));
        writeField<LONG>(out, kTextSecond, image.u16(r + 3));
        for (DWORD b = 0; b < 3; ++b) out[kTextFlags + b] = (image.u8(r + 5) >> b) & 1;
        // The record holds at most 35 characters and the terminator.
        const DWORD length = std::min<DWORD>(image.u8(r + 6), kFirstTextMax);
        std::memcpy(out + kFirstText, image.at(r + 7, length), length);
        // The second text is in the image too; losing it would change the
        // record at the next download.
        if (image.has(second, 1) && image.has(second + 1, image.u8(second))) {
            const DWORD secondLength = std::min<DWORD>(image.u8(second), kSecondTextMax);
            std::memcpy(out + kSecondText, image.at(second + 1, secondLength), secondLength);
        }
    }
    BYTE* h = win32::resolve(head, 8).data();
    writeField<DWORD>(h, 0, kept);
    writeField<VADDR>(h, 4, block);
    writeField<VADDR>(setup.data(), kTextTable, head);
}

void DecodeListBlock(sPROJECT& project, const ImageView& image, DWORD element) {
    const auto setup = setupExtension(project);
    const DWORD n = image.u32(element);
    // Every entry takes at least its 12 bytes in the image.
    if (setup.empty() || n == 0 || n > (image.size() - std::min(image.size(), element + 8)) / kListBlockRecordSize) return;
    const VADDR entries = AllocateForProject(n * kListBlockRecordSize);
    if (!entries) return;
    BYTE* e = win32::resolve(entries, n * kListBlockRecordSize).data();
    DWORD at = element + 8;
    DWORD kept = 0;
    for (; kept < n; ++kept) {
        const BYTE* entry = image.at(at, kListBlockRecordSize);
        if (!entry) break;
        const DWORD m = readField<DWORD>(entry, 4);
        at += kListBlockRecordSize;
        if (m > (image.size() - std::min(image.size(), at)) / kListBlockRecordSize) break;
        BYTE* out = e + kept * kListBlockRecordSize;
        std::memcpy(out, entry, 8);
        writeField<VADDR>(out, 8, 0);
        if (m == 0) continue;
        const VADDR items = AllocateForProject(m * kListBlockRecordSize);
        if (!items) break;
        BYTE* it = win32::resolve(items, m * kListBlockRecordSize).data();
        writeField<VADDR>(out, 8, items);
        bool whole = true;
        for (DWORD j = 0; j < m && whole; ++j) {
            const BYTE* item = image.at(at, kListBlockRecordSize);
            const DWORD length = item ? readField<DWORD>(item, 4) : 0;
            if (!item || !image.has(at + kListBlockRecordSize, length)) {
                whole = false;
                break;
            }
            BYTE* o = it + j * kListBlockRecordSize;
            std::memcpy(o, item, 8);
            writeField<VADDR>(o, 8, length ? CopyForProject(image.at(at + kListBlockRecordSize, length), length) : 0);
            at += kListBlockRecordSize + length;
        }
        if (!whole) {
            writeField<DWORD>(out, 4, 0);
            ++kept;
            break;
        }
    }
    writeField<DWORD>(setup.data(), kListBlockCount, kept);
    writeField<VADDR>(setup.data(), kListBlockEntries, kept ? entries : 0);
}

}  // namespace saveget
