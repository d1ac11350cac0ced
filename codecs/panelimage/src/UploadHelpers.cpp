#include "UploadHelpers.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "CodecSupport.h"
#include "AreaMapWriters.h"
#include "DriverBinding.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "UploadFields.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kSetEntrySize = 13;
constexpr std::size_t kOwnerByte57 = 57;
constexpr std::size_t kUsageBits = 62;
constexpr BYTE kFlagBit3 = 0x08;

void clearSets(BYTE* record) {
    writeField<WORD>(record, comm::kSetCount, 0);
    writeField<DWORD>(record, comm::kSetTable, 0);
}

// One reserved area of the map: its address, its value byte; the offset past
// its module entries, whose {value, key} pairs go to `entries`.
DWORD readArea(sPROJECT& project, const ImageView& image, DWORD p, std::size_t areaField, std::size_t valueField,
               std::vector<std::pair<WORD, BYTE>>& entries) {
    const DWORD a = CurrentUpload().addressLength;
    if (const BYTE* address = image.at(p, a)) {
        BYTE generic[kGenericAddressRoom] = {};
        std::memcpy(generic, address, AddressBytesRead(a));
        DecodeSetupAddress(project, generic, bytesOf(project) + areaField);
    }
    p += a;
    bytesOf(project)[valueField] = image.u8(p);
    const DWORD modules = image.u8(p + 7);
    for (DWORD i = 0; i < modules && image.has(p + 8 + 3 * i, 3); ++i)
        entries.emplace_back(image.u16(p + 9 + 3 * i), image.u8(p + 8 + 3 * i));
    return p + 8 + 3 * modules;
}

// The module table of the panel model lends the map its values; the image
// carries the non-zero ones, so the upload gives the list a table of its
// own in the same block, behind its 24 bytes, released with it.
constexpr std::size_t kModuleTable = 18, kModuleCount = 22;

}  // namespace

int ReadProtocolParameterSets(const ImageView& image, const DWORD* block, BYTE* record, LocalPlc2ProjectProc local,
                              CommPlc2ProjectProc comm) {
    const BYTE* head = block ? image.at(*block, 3) : nullptr;
    if (!head) {
        clearSets(record);
        record[comm::kFlags] &= static_cast<BYTE>(~comm::kSetsPresent);
        return 0;
    }
    const DWORD n = head[0];
    record[comm::kFlags] = static_cast<BYTE>((record[comm::kFlags] & ~comm::kSetsPresent) | (head[1] & 1));
    BYTE commByte = head[2];
    if (comm) comm(&commByte, record);
    // Entries that leave the image are not read: only the whole ones count.
    const DWORD whole = std::min<DWORD>(n, (image.size() - *block - 3) / kSetEntrySize);
    HGLOBAL sets = 0;
    BYTE* extra = nullptr;
    if (whole < 2) {
        clearSets(record);
    } else {
        writeField<WORD>(record, comm::kSetCount, static_cast<WORD>(whole - 1));
        sets = AllocateGlobalForProject((whole - 1) * kCommRecordSize);
        writeField<DWORD>(record, comm::kSetTable, sets);
        if (!sets) return 0;
        if (!GlobalLock(sets)) {
            GlobalFree(sets);
            writeField<DWORD>(record, comm::kSetTable, 0);
            return 0;
        }
        extra = win32::resolve(sets, (whole - 1) * kCommRecordSize).data();
    }
    if (whole >= 1 && local) {
        BYTE entry[kSetEntrySize];
        std::memcpy(entry, image.at(*block + 3, kSetEntrySize), kSetEntrySize);
        local(entry, reinterpret_cast<uPLCSETUP*>(record), nullptr);
    }
    for (DWORD i = 1; i < whole && extra; ++i) {
        BYTE* set = extra + (i - 1) * kCommRecordSize;
        BYTE entry[kSetEntrySize];
        std::memcpy(entry, image.at(*block + 3 + kSetEntrySize * i, kSetEntrySize), kSetEntrySize);
        if (local) local(entry, reinterpret_cast<uPLCSETUP*>(set), nullptr);
        writeField<WORD>(set, comm::kSetKey, readField<WORD>(set, comm::kProtocolWord));
        set[kOwnerByte57] = record[kOwnerByte57];
        set[comm::kFlags] = static_cast<BYTE>((set[comm::kFlags] & ~kFlagBit3) | (record[comm::kFlags] & kFlagBit3));
    }
    if (sets) GlobalUnlock(sets);
    return 1;
}

int MarkNodeProtocolUse(BYTE* first, BYTE* end, const WORD* usageWord) {
    const WORD w = *usageWord;
    if ((w >> 8) == 0 || (w & 0x3000)) return 0;
    for (BYTE* record = first; record + kCommRecordSize <= end; record += kCommRecordSize) {
        if (readField<WORD>(record, comm::kSetKey) != (w & 0xFF)) continue;
        const unsigned bit = (w >> 8) & 0x0F;
        if ((w & 0xF000) == 0x8000 && bit < 8) record[kUsageBits] |= static_cast<BYTE>(1u << bit);
        return 1;
    }
    return 0;
}

void ReadAreaMap(sPROJECT& project, const ImageView& image, DWORD element) {
    std::vector<std::pair<WORD, BYTE>> first, second;
    DWORD p = readArea(project, image, element + 25, project::kArea[4], project::kArea5Cycle, first);
    p = readArea(project, image, p, project::kArea[5], project::kArea6Value, second);
    const auto b = static_cast<signed char>(image.u8(p));
    int c = (b - 1) / 2;
    // The list holds 8 keys: further keys of the image are not kept.
    c = std::clamp(c, 0, static_cast<int>(kAreaListKeys));
    const auto valueOf = [](const std::vector<std::pair<WORD, BYTE>>& entries, WORD key) {
        const auto found = std::find_if(entries.begin(), entries.end(), [key](const auto& e) { return e.first == key; });
        return found == entries.end() ? BYTE{0} : found->second;
    };
    const DWORD tableSize = kAreaEntrySize * static_cast<DWORD>(c);
    const VADDR list = AllocateForProject(kAreaListSize + tableSize);
    if (!list) return;
    writeField<DWORD>(&project, project::kAreaList, list);
    BYTE* bytes = win32::resolve(list, kAreaListSize + tableSize).data();
    bytes[0] = image.u8(element);
    bytes[1] = static_cast<BYTE>(c);
    for (int i = 0; i < c; ++i) {
        const WORD key = image.u16(p + 1 + 2 * i);
        writeField<WORD>(bytes, 2 + 2 * i, key);
        BYTE* entry = bytes + kAreaListSize + kAreaEntrySize * i;
        writeField<WORD>(entry, 0, key);
        entry[2] = valueOf(first, key);
        entry[3] = valueOf(second, key);
    }
    if (c == 0) return;
    writeField<VADDR>(bytes, kModuleTable, list + kAreaListSize);
    writeField<WORD>(bytes, kModuleCount, static_cast<WORD>(c));
}

void ReadRecipeGroups(sPROJECT& project, const ImageView& image, DWORD element) {
    const VADDR head = AllocateForProject(10);
    if (!head) return;
    writeField<DWORD>(&project, project::kRecipeGroups, head);
    BYTE* headBytes = win32::resolve(head, 10).data();
    const auto g = static_cast<short>(image.u16(element + 4));
    if (g <= 0) return;
    // Groups whose bytes leave the image are not kept.
    DWORD p = element + 6 + 3 * static_cast<DWORD>(g);
    const VADDR groups = AllocateForProject(10 * static_cast<DWORD>(g));
    if (!groups) return;
    writeField<DWORD>(headBytes, 6, groups);
    BYTE* groupBytes = win32::resolve(groups, 10 * static_cast<DWORD>(g)).data();
    WORD kept = 0;
    for (short i = 0; i < g; ++i) {
        if (!image.has(p, 6)) break;
        const WORD m = image.u16(p + 4);
        p += 6;
        const BYTE* pages = image.at(p, 2 * DWORD{m});
        if (!pages) break;
        BYTE* group = groupBytes + 10 * i;
        writeField<WORD>(group, 4, m);
        if (m) {
            const VADDR numbers = AllocateForProject(2 * DWORD{m});
            if (!numbers) break;
            std::memcpy(win32::resolve(numbers, 2 * DWORD{m}).data(), pages, 2 * DWORD{m});
            writeField<DWORD>(group, 6, numbers);
        }
        p += 2 * DWORD{m};
        ++kept;
    }
    writeField<WORD>(headBytes, 4, kept);
}

void CopyHeadBytesToSetup(sPROJECT& project, const ImageView& image) {
    BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize).data();
    const BYTE* head = image.at(8, 4);
    if (extension && head) std::memcpy(extension + setupext::kEditorVersion, head, 4);
}

}  // namespace saveget
