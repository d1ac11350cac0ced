/*
 * Reads and sets the flag bits of a stored field record and manages the memory blocks the record
 * refers to. Two-bit flags, spread over indexFlags and hostByte, tell which reference roles are in
 * use, and the predicates built on them decide whether extra records are needed. The folder
 * accessors return pointers into the record itself, so writes through them change it. Freeing runs
 * from the inside out: the parts of each record go first, then the page's block.
 */
#include "model/fields/FieldRecord.h"

#include <algorithm>
#include <cstring>

#include "ValueFolder.h"
#include "model/chunks/ChunkUtils.h"
#include "sFOLDER.h"
#include "sPAGEREC.h"
#include "model/fields/ValueTextFolder.h"
#include "win32/memory.h"

namespace model {

namespace {

constexpr BYTE kRoleFlagsLow = 0x0F;  // A2 and B groups in byte 110

struct RoleBits {
    bool inHostByte;
    int shift;
};

// Each role takes two bits, and shift is the lower one. Maximum, for example, is mask 0x30 of
// indexFlags, and B is mask 0x0C of hostByte.
RoleBits BitsOf(RefRole role) {
    switch (role) {
        case RefRole::Minimum: return {false, 2};
        case RefRole::Maximum: return {false, 4};
        case RefRole::A1: return {false, 6};
        case RefRole::A2: return {true, 0};
        case RefRole::B: return {true, 2};
    }
    return {false, 2};
}

}  // namespace

bool IsPlcAddressEmpty(const tagFIELDREC& record) {
    return std::all_of(std::begin(record.address.record.member), std::end(record.address.record.member),
                       [](BYTE b) { return b == 0; });
}

bool IsRoleInUse(const tagFIELDREC& record, RefRole role) {
    const RoleBits bits = BitsOf(role);
    const BYTE flags = bits.inHostByte ? record.hostByte : record.indexFlags;
    return (flags >> bits.shift) & 0x03;
}

// Clears both bits of the role and sets only the lower one. Switching Maximum on in flags 0x24
// clears 0x20 and sets 0x10, which gives 0x14; Minimum keeps its bit.
void SetRoleInUse(tagFIELDREC& record, RefRole role, bool on) {
    const RoleBits bits = BitsOf(role);
    BYTE& flags = bits.inHostByte ? record.hostByte : record.indexFlags;
    flags = static_cast<BYTE>(flags & ~(0x03 << bits.shift));
    if (on) flags = static_cast<BYTE>(flags | (0x01 << bits.shift));
}

bool UsesReferences(const tagFIELDREC& record) {
    // 0xFC spans the Minimum, Maximum and A1 pairs; the low half of hostByte holds A2 and B.
    return (record.indexFlags & 0xFC) != 0 || (record.hostByte & kRoleFlagsLow) != 0;
}

bool HasExtraRecords(const tagFIELDREC& record) {
    return UsesReferences(record) || (record.indexFlags & (kExtraBlock | kExtraImageValue)) != 0;
}

bool IsIndexed(const tagFIELDREC& record) {
    return (record.indexFlags & (kExtraBlock | kExtraImageValue)) != 0 && !UsesReferences(record);
}

// A record without an extra block is accepted only if its flags and count do not call for one;
// kExtraImageValue alone is tolerated.
bool IsLoadableStoredRecord(const tagFIELDREC& record) {
    if (record.extraRecords != 0) return true;
    return (record.indexFlags & ~kExtraImageValue) == 0 && (record.hostByte & kRoleFlagsLow) == 0 &&
           record.extraCount == 0;
}

// The span points into the block itself and is valid only while that block lives. It is shorter
// than extraCount when the block is too small.
std::span<tagFIELDREC> ExtraRecords(const tagFIELDREC& record) {
    if (!record.extraRecords || !record.extraCount) return {};
    const auto bytes = win32::resolve(record.extraRecords);
    const std::size_t count = std::min<std::size_t>(record.extraCount, bytes.size() / sizeof(tagFIELDREC));
    return {reinterpret_cast<tagFIELDREC*>(bytes.data()), count};
}

VADDR DuplicateExtraBlock(const tagFIELDREC& record) {
    if (!record.extraRecords || !record.extraCount) return 0;
    const std::size_t size = std::size_t{record.extraCount} * sizeof(tagFIELDREC);
    const auto bytes = win32::resolve(record.extraRecords, size);
    if (bytes.empty()) return 0;
    return DupBuffer(bytes.data(), size);
}

// The folder has no member of its own: it overlays the record from messageCount on, so the fields
// there must keep the layout of sFOLDER.
sFOLDER* ValueFolder(tagFIELDREC& record) {
    return reinterpret_cast<sFOLDER*>(reinterpret_cast<BYTE*>(&record) + offsetof(tagFIELDREC, messageCount));
}

sFOLDER* RecipeFolder(tagFIELDREC& record) { return &record.recipeFolder; }

// Handles and counts are zeroed so that the record no longer names freed memory. The value-text
// folder is not handled here; FreeFieldBlock releases it separately.
void FreeOwnedParts(tagFIELDREC& record, sPROJECT* project) {
    win32::heapFree(record.extraRecords);
    record.extraRecords = 0;
    record.extraCount = 0;
    win32::heapFree(record.variableName);
    record.variableName = 0;
    sFOLDER* recipe = RecipeFolder(record);
    if (recipe->block) ExpDeleteFolder(recipe, project);
    recipe->count = 0;
    recipe->block = 0;
}

void FreeFieldBlock(sPAGEREC& page, sPROJECT* project) {
    if (page.fields) {
        const auto block = win32::resolve(page.fields);
        const std::size_t count = std::min<std::size_t>(page.fieldCount, block.size() / sizeof(tagFIELDREC));
        for (std::size_t i = 0; i < count; ++i) {
            auto& stored = *reinterpret_cast<tagFIELDREC*>(block.data() + i * sizeof(tagFIELDREC));
            // The stored value-text folders (messages, image names) are the page's.
            ReleaseValueTextFolders(stored, project);
            FreeOwnedParts(stored, project);
        }
        win32::heapFree(page.fields);
    }
    page.fields = 0;
    page.fieldCount = 0;
}

}  // namespace model
