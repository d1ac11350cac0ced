#include "ExtensionBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DriverBinding.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ProjectSetupBlocks.h"
#include "SettingDecoders.h"
#include "UploadHelpers.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace saveget {
namespace {

// The project record.
constexpr DWORD kRecordHead = 208;
constexpr BYTE kTag[4] = {'E', 'N', 'G', 'H'};
constexpr DWORD kComm = 8;
constexpr DWORD kGroupCount = 72;
constexpr DWORD kReservedCount = 74;
constexpr DWORD kOption = 76;
constexpr DWORD kValues = 80;
constexpr DWORD kFilled = 96;
constexpr DWORD kFilledSize = 48;
constexpr DWORD kGroupHead = 12;
constexpr DWORD kItemSize = 66;
constexpr DWORD kItemB = 2;
constexpr DWORD kItemA = 34;
constexpr WORD kUsed = 0x01;
constexpr WORD kPair = 0x02;
constexpr WORD kSlot = 0x04;
constexpr WORD kUploadReserved = 8;
// The largest block the memory layer gives.
constexpr std::uint64_t kLargestRecord = 0x7FFFFFFF;
// The element.
constexpr DWORD kSize = 4;
constexpr DWORD kCommByte = 10;
constexpr DWORD kCommParams = 11;
constexpr DWORD kSets = 15;
constexpr DWORD kSetsEnd = 49;
constexpr DWORD kValueBytes = 49;
constexpr DWORD kOptionByte = 57;
constexpr DWORD kGroupTable = 58;
constexpr DWORD kPairSize = 23;
constexpr DWORD kSlotSize = 12;
constexpr DWORD kGeneric = 10;
constexpr DWORD kReferenceSize = 32;
constexpr BYTE kWordMark = 0x90;
constexpr BYTE kNotBit = 0x10;

ExtensionQueryProc extensionQuery() {
    const DriverRun& run = CurrentRun();
    if (!run.mainModule) return nullptr;
    return reinterpret_cast<ExtensionQueryProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(run.mainModule, MAKEINTRESOURCE(kExtensionQueryOrdinal))));
}

BYTE sizeCode(BYTE type) {
    switch (type) {
        case 0:
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return 0;
    }
}

// The plug-in serving the references of one slave number, kept while the
// slave number stays the same.
class SlavePlugin {
public:
    explicit SlavePlugin(sPROJECT& project) : project_(project) {}
    ~SlavePlugin() { ReleaseNodePlugin(module_); }
    const uPLCSETUP& setupFor(WORD node, WORD slave) {
        if (!selected_ || slave != slave_) {
            ReleaseNodePlugin(module_);
            module_ = SelectNodePlugin(project_, node, nullptr, slave, setup_);
            slave_ = slave;
            selected_ = true;
        }
        return setup_;
    }

private:
    sPROJECT& project_;
    HMODULE module_ = nullptr;
    uPLCSETUP setup_{};
    WORD slave_ = 0;
    bool selected_ = false;
};

struct Converted {
    BYTE generic[kGenericAddressRoom] = {};
    BYTE bit = 0;
    BYTE type = 0;
};

// Reference A through the main plug-in's conversions with its slave's setup.
Converted convertA(sPROJECT& project, SlavePlugin& plugins, BYTE* reference) {
    const DriverExports& e = CurrentRun().exports;
    Converted c;
    uPLCSETUP setup = plugins.setupFor(readField<WORD>(reference, reference::kNodeNumber),
                                       readField<WORD>(reference, reference::kSlaveNumber));
    BYTE scratch[4] = {};
    auto* address = reinterpret_cast<uPLCADR*>(reference);
    e.addressProject2Plc(c.generic, address, &setup, scratch, 0, 0);
    TagIndexStep(project, reference, c.generic, 1, e.getSetGaTagIndex);
    BYTE type[2] = {};
    e.dataFormProject2Plc(address, 1, scratch[0], 1, type);
    c.bit = scratch[0];
    c.type = type[0];
    return c;
}

BYTE markedBit(BYTE bit, BYTE typeOfA) { return typeOfA == 0 ? static_cast<BYTE>(bit | 0x80) : kWordMark; }

struct Group {
    DWORD count = 0;
    BYTE* items = nullptr;
};

std::vector<Group> recordGroups(std::span<BYTE> record, DWORD g) {
    std::vector<Group> groups;
    DWORD at = kRecordHead;
    for (DWORD i = 0; i < g; ++i) {
        if (at + kGroupHead > record.size()) return {};
        const DWORD n = readField<WORD>(record.data() + at, 0);
        if (at + kGroupHead + n * kItemSize > record.size()) return {};
        groups.push_back({n, record.data() + at + kGroupHead});
        at += kGroupHead + n * kItemSize;
    }
    return groups;
}

}  // namespace

DWORD WriteExtensionBlock(sPROJECT& project, Image& image, DWORD cursor) {
    const ExtensionQueryProc query = extensionQuery();
    if (!query || projectWord(project, project::kListBlockFlag) == 0) return cursor;
    const auto record = win32::resolve(projectDword(project, project::kListBlock));
    if (record.size() < kRecordHead) return cursor;
    const DWORD g = readField<WORD>(record.data(), kGroupCount);
    const auto groups = recordGroups(record, g);
    if (groups.size() != g) return cursor;
    const DriverExports& e = CurrentRun().exports;
    uPLCSETUP comm;
    std::memcpy(comm.bytes, record.data() + kComm, sizeof comm.bytes);

    const DWORD s = cursor;
    std::memset(image.at(s, kGroupTable), 0, kGroupTable);
    image.put8(s + kCommByte, comm.bytes[44]);
    if (WriteProtocolParameterSets(image, s + kSets, comm) > s + kSetsEnd) return cursor;
    e.commParamProject2Plc(image.at(s + kCommParams, 4), comm.bytes);
    for (DWORD v = 0; v < 8; ++v) image.put8(s + kValueBytes + v, record[kValues + 2 * v]);
    image.put8(s + kOptionByte, record[kOption]);

    const DWORD counts = kGroupTable + 6 + 2 * g;
    std::memset(image.at(s + kGroupTable, 6 + 2 * g), 0, 6 + 2 * g);
    image.put16(s + kGroupTable + 4, static_cast<WORD>(counts));
    std::memset(image.at(s + counts, 6 + 2 * g), 0, 6 + 2 * g);
    for (DWORD i = 0; i < g; ++i) image.put16(s + counts + 6 + 2 * i, static_cast<WORD>(groups[i].count));

    SlavePlugin plugins(project);
    DWORD at = s + counts + 6 + 2 * g;
    WORD pairs = 0;
    for (const Group& group : groups) {
        for (DWORD k = 0; k < group.count; ++k) {
            BYTE* item = group.items + k * kItemSize;
            if ((readField<WORD>(item, 0) & (kUsed | kPair)) != (kUsed | kPair)) continue;
            const Converted a = convertA(project, plugins, item + kItemA);
            BYTE genericB[kGenericAddressRoom] = {};
            BYTE scratchB[4] = {};
            e.addressProject2Plc(genericB, reinterpret_cast<uPLCADR*>(item + kItemB), &comm, scratchB, 0, 0);
            TagIndexStep(project, item + kItemB, genericB, 1, e.getSetGaTagIndex);
            image.put8(at, sizeCode(a.type));
            image.put8(at + 1, a.type == 0 ? a.bit : 0x10);
            image.putBytes(at + 2, a.generic, kGeneric);
            image.put8(at + 12, markedBit(scratchB[0], a.type));
            image.putBytes(at + 13, genericB, kGeneric);
            at += kPairSize;
            ++pairs;
        }
    }
    image.put16(s + counts + 4, pairs);

    const WORD reserved = readField<WORD>(record.data(), kReservedCount);
    for (DWORD i = 0; i < g; ++i) {
        const Group& group = groups[i];
        image.put16(s + kGroupTable + 6 + 2 * i, static_cast<WORD>(at - s));
        DWORD m = 0;
        for (DWORD k = 0; k < group.count; ++k)
            if ((readField<WORD>(group.items + k * kItemSize, 0) & (kUsed | kSlot)) == (kUsed | kSlot)) m = k + 1;
        ExtensionGroupQuery ask{i, 0};
        query(1, &ask);
        const DWORD first = ask.answer == 1 ? reserved : 0;
        const DWORD slots = std::max(m, first);
        std::memset(image.at(at, 6 + slots * kSlotSize), 0, 6 + slots * kSlotSize);
        image.put16(at + 4, static_cast<WORD>(slots));
        for (DWORD k = 0; k < first; ++k) image.put8(at + 6 + k * kSlotSize, 1);
        for (DWORD k = first; k < m; ++k) {
            BYTE* item = group.items + k * kItemSize;
            if ((readField<WORD>(item, 0) & (kUsed | kSlot)) != (kUsed | kSlot)) continue;
            const Converted a = convertA(project, plugins, item + kItemA);
            const DWORD slot = at + 6 + k * kSlotSize;
            image.put8(slot, 1);
            image.put8(slot + 1, markedBit(a.bit, a.type));
            image.putBytes(slot + 2, a.generic, kGeneric);
        }
        at += 6 + slots * kSlotSize;
    }
    image.put32(at, 0);
    // The sum is taken while the size field is still 0, as panels have
    // always received it.
    BYTE sum = 0;
    for (DWORD i = s; i < at + 4; ++i) sum = static_cast<BYTE>(sum + image.get8(i));
    image.put8(at + 4, sum);
    image.put16(s + kSize, static_cast<WORD>(at + 5 - s));
    return at + 5;
}

namespace {

// A reference of the image decoded into a 32-byte block, the data type from
// its bit byte. The writer marks a non-bit reference with bit 4 (0x90 in the
// slots and in a pair's B byte, 0x10 in a pair's A byte), where a bit number
// (0-15) never reaches: every such reference comes back as a word.
bool decodeReference(sPROJECT& project, const BYTE* generic10, BYTE marked, const uPLCSETUP& setup, BYTE* reference) {
    const DriverExports& e = CurrentRun().exports;
    if (!e.addressPlc2Project || !e.dataFormPlc2Project) return false;
    BYTE generic[kGenericAddressRoom] = {};
    std::memcpy(generic, generic10, kGeneric);
    const bool word = (marked & kNotBit) != 0;
    BYTE pair[2] = {static_cast<BYTE>(word ? 2 : 0), static_cast<BYTE>(word ? 0 : marked & 0x0F)};
    auto* address = reinterpret_cast<uPLCADR*>(reference);
    sDISPFORMAT display{};
    e.dataFormPlc2Project(address, &display, pair, 3);
    uPLCSETUP own = setup;
    e.addressPlc2Project(address, generic, &own, pair, 1, static_cast<int>(kGeneric));
    TagIndexStep(project, reference, generic, 0, e.getSetGaTagIndex);
    return true;
}

WORD slaveOf(const BYTE* generic10) {
    const DriverExports& e = CurrentRun().exports;
    BYTE generic[kGenericAddressRoom] = {};
    std::memcpy(generic, generic10, kGeneric);
    WORD id = 0;
    uPLCSETUP setup{};
    if (e.slaveIdFromGa) e.slaveIdFromGa(generic, &setup, &id);
    return id;
}

}  // namespace

int ReadExtensionBlock(sPROJECT& project, const ImageView& image, DWORD s) {
    const ExtensionQueryProc query = extensionQuery();
    if (!query) return 1;
    const BYTE* fixed = image.at(s, kGroupTable + 6);
    if (!fixed) return 1;
    const WORD countsAt = readField<WORD>(fixed, kGroupTable + 4);
    if (countsAt < kGroupTable + 6) return 1;
    const DWORD g = (countsAt - kGroupTable - 6) / 2;
    const BYTE* counts = image.at(s + countsAt, 6 + 2 * g);
    if (!counts) return 1;
    const DWORD pairs = readField<WORD>(counts, 4);
    DWORD items = 0;
    for (DWORD i = 0; i < g; ++i) items += readField<WORD>(counts, 6 + 2 * i);
    const DWORD pairsAt = s + countsAt + 6 + 2 * g;
    if (!image.has(pairsAt, pairs * kPairSize)) return 1;
    // The counts come from the image and may add up past 32 bits: the size is
    // summed wide, and a record larger than any block can be is refused.
    const std::uint64_t wide = std::uint64_t{kGroupHead} * g + std::uint64_t{kItemSize} * items + kRecordHead;
    if (wide > kLargestRecord) return 1;
    const DWORD size = static_cast<DWORD>(wide);
    const HGLOBAL block = AllocateGlobalForProject(size);
    const auto record = block ? win32::resolve(block, size) : std::span<BYTE>{};
    if (record.empty()) return 1;
    BYTE* r = record.data();
    writeField<DWORD>(r, 0, kRecordHead);
    std::memcpy(r + 4, kTag, sizeof kTag);
    writeField<WORD>(r, kGroupCount, static_cast<WORD>(g));
    writeField<WORD>(r, kReservedCount, kUploadReserved);
    r[kOption] = fixed[kOptionByte];
    for (DWORD v = 0; v < 8; ++v) writeField<WORD>(r, kValues + 2 * v, fixed[kValueBytes + v]);
    std::memset(r + kFilled, 0xFF, kFilledSize);
    const DriverRun& run = CurrentRun();
    const DWORD sets = s + kSets;
    ReadProtocolParameterSets(image, &sets, r + kComm, run.exports.localProtocParamPlc2Project,
                              ExportAs<CommPlc2ProjectProc>(run.exports.commParamPlc2Project));
    writeField<WORD>(&project, project::kListBlockFlag, 0);
    writeField<DWORD>(&project, project::kListBlock, block);
    uPLCSETUP comm;
    std::memcpy(comm.bytes, r + kComm, sizeof comm.bytes);

    std::vector<Group> groups;
    DWORD at = kRecordHead;
    for (DWORD i = 0; i < g; ++i) {
        const DWORD n = readField<WORD>(counts, 6 + 2 * i);
        writeField<WORD>(r, at, static_cast<WORD>(n));
        groups.push_back({n, r + at + kGroupHead});
        at += kGroupHead + n * kItemSize;
    }
    SlavePlugin plugins(project);
    for (DWORD i = 0; i < g; ++i) {
        DWORD slots = 0;
        if (!image.has(s + kGroupTable + 6 + 2 * i, 2)) break;
        const DWORD slotBlock = s + image.u16(s + kGroupTable + 6 + 2 * i);
        const BYTE* head = image.at(slotBlock, 6);
        if (!head) continue;
        slots = readField<WORD>(head, 4);
        ExtensionGroupQuery ask{i, 0};
        query(1, &ask);
        const DWORD last = std::min(slots, groups[i].count);
        for (DWORD k = ask.answer == 1 ? kUploadReserved : 0; k < last; ++k) {
            const BYTE* slot = image.at(slotBlock + 6 + k * kSlotSize, kSlotSize);
            if (!slot) break;
            if (slot[0] == 0) continue;
            BYTE* item = groups[i].items + k * kItemSize;
            const WORD slave = slaveOf(slot + 2);
            const uPLCSETUP& setup = plugins.setupFor(0, slave);
            decodeReference(project, slot + 2, slot[1], setup, item + kItemA);
            writeField<WORD>(item, 0, static_cast<WORD>(readField<WORD>(item, 0) | kUsed | kSlot));
        }
    }
    const VADDR asked = AllocateForProject(kReferenceSize);
    for (DWORD p = 0; p < pairs && asked; ++p) {
        const BYTE* pair = image.at(pairsAt + p * kPairSize, kPairSize);
        BYTE* b = win32::resolve(asked, kReferenceSize).data();
        std::memset(b, 0, kReferenceSize);
        decodeReference(project, pair + 13, pair[12], comm, b);
        ExtensionReferenceQuery ask{asked, 0, 0, 0};
        query(2, &ask);
        if (ask.found != 1 || ask.group >= g || ask.slot >= groups[ask.group].count) continue;
        BYTE* item = groups[ask.group].items + ask.slot * kItemSize;
        std::memcpy(item + kItemB, b, kReferenceSize);
        WORD flags = readField<WORD>(item, 0);
        if (flags & kUsed) {
            flags |= kPair;
        } else {
            const uPLCSETUP& setup = plugins.setupFor(0, slaveOf(pair + 2));
            decodeReference(project, pair + 2, pair[1], setup, item + kItemA);
            flags |= kUsed | kPair;
        }
        writeField<WORD>(item, 0, flags);
    }
    writeField<WORD>(&project, project::kListBlockFlag, 1);
    return 0;
}

}  // namespace saveget
