#include "NodeTable.h"

#include <cstring>
#include <vector>

#include "DriverBinding.h"
#include "LibVersion.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ProjectSetupBlocks.h"
#include "SettingDecoders.h"
#include "UploadFields.h"
#include "UploadHelpers.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace saveget {
namespace {

constexpr std::size_t kFolderCount = 38;
constexpr std::size_t kFolderHandle = 40;
constexpr std::size_t kFolderFlags = 44;
constexpr WORD kVersionMarker = 0x5056;  // "VP"
constexpr BYTE kControllerTypeK = 107;
constexpr DWORD kSetsPointer = 28;

struct NodeLayout {
    DWORD value;    // mode 1: byte 55; mode 2: u32 at 58
    DWORD byte56;
    DWORD version;
    DWORD marker;
};
constexpr NodeLayout kMode1{11, 18, 19, 20};
constexpr NodeLayout kMode2{11, 21, 22, 23};

const NodeLayout& layoutOf(BYTE mode) { return mode == 2 ? kMode2 : kMode1; }

bool bothDoubleProtocolFlags(const sPROJECT& project) {
    return projectByte(project, project::kDoubleNetwork) && (projectByte(project, project::kNetworkEnable) & 1);
}

std::span<BYTE> nodeRecords(const sPROJECT& project, WORD& count) {
    count = projectWord(project, project::kNetworkRecord + kFolderCount);
    const auto records =
        win32::resolve(projectDword(project, project::kNetworkRecord + kFolderHandle), std::size_t{count} * kCommRecordSize);
    if (records.empty()) count = 0;
    return records;
}

void fillRecord(Image& image, DWORD at, BYTE mode, WORD node, const BYTE* r, BYTE version) {
    const NodeLayout& layout = layoutOf(mode);
    for (DWORD i = 0; i < kNodeRecordSize; ++i) image.put8(at + i, 0);
    image.put8(at, mode);
    image.put16(at + 1, r[52] == kControllerTypeK ? static_cast<WORD>(node - 0x8000) : node);
    image.put16(at + 3, readField<WORD>(r, 46));
    image.put16(at + 5, readField<WORD>(r, 48));
    image.put8(at + 7, r[52]);
    image.put8(at + 8, r[45]);
    image.put8(at + 9, r[53]);
    image.put8(at + 10, r[54]);
    if (mode == 2) image.put32(at + layout.value, readField<DWORD>(r, 58));
    else image.put8(at + layout.value, r[55]);
    image.put8(at + layout.byte56 - 3, 15);  // byte 15 (mode 1) or 18 (mode 2)
    image.put8(at + layout.byte56, r[56]);
    image.put8(at + layout.version, version);
    image.put16(at + layout.marker, kVersionMarker);
}

// The node's plug-in with its two conversions; false when it cannot serve.
struct NodePlugin {
    HMODULE module = nullptr;
    LocalProtocParamProc local = nullptr;
    CommParamProc comm = nullptr;
};

bool pluginForNode(sPROJECT& project, WORD node, const BYTE* record, NodePlugin& plugin) {
    DriverRun& run = CurrentRun();
    if (!run.loadDriverByProtocol) return false;
    uPLCSETUP setup;
    std::memcpy(setup.bytes, record, sizeof setup);
    plugin.module = run.loadDriverByProtocol(node, &project, node, &setup,
                                             projectByte(project, project::kProtocolByte), run.mainModule);
    if (!plugin.module) return false;
    if (plugin.module == run.mainModule) {
        plugin.local = run.exports.localProtocParamProject2Plc;
        plugin.comm = run.exports.commParamProject2Plc;
        return true;
    }
    plugin.local = reinterpret_cast<LocalProtocParamProc>(GetProcAddress(plugin.module, "ExpConvertLocalProtocParamProject2PLC"));
    plugin.comm = reinterpret_cast<CommParamProc>(GetProcAddress(plugin.module, "ExpConvertCommParamProject2PLC"));
    if (plugin.local && plugin.comm) return true;
    ReleaseNodePlugin(plugin.module);
    return false;
}

// The parameter sets through the node's own conversions.
DWORD writeSets(Image& image, DWORD cursor, const BYTE* record, const NodePlugin& plugin) {
    DriverExports& exports = CurrentRun().exports;
    const DriverExports saved = exports;
    exports.localProtocParamProject2Plc = plugin.local;
    exports.commParamProject2Plc = plugin.comm;
    uPLCSETUP setup;
    std::memcpy(setup.bytes, record, sizeof setup);
    const DWORD end = WriteProtocolParameterSets(image, cursor, setup);
    exports = saved;
    return end;
}

}  // namespace

int SubAddressNodes(WORD node, BYTE flags, WORD* out) {
    int count = 0;
    out[count++] = node;
    for (int bit = 0; bit < 7; ++bit)
        if (flags & (1u << bit)) out[count++] = static_cast<WORD>(node | (0x8000 + (bit << 8)));
    return count;
}

DWORD WriteNetworkNodeTable(sPROJECT& project, Image& image, DWORD cursor) {
    if (!IsNetworkProject(project)) return cursor;
    PassState& pass = CurrentPass();
    const BYTE mode = bothDoubleProtocolFlags(project) ? 2 : 1;
    pass.elementSlot = mode == 2 ? 111 : 0;
    WORD count = 0;
    const auto records = nodeRecords(project, count);
    const WORD ownNode = projectByte(project, project::kOwnNode);
    // Every node's own record first, then the sub-address records.
    struct Entry {
        const BYTE* record;
        WORD node;
    };
    std::vector<Entry> entries;
    for (DWORD i = 0; i < count; ++i) entries.push_back({records.data() + i * kCommRecordSize, 0});
    for (auto& entry : entries) entry.node = readField<WORD>(entry.record, comm::kSetKey);
    for (DWORD i = 0; i < count; ++i) {
        WORD nodes[8];
        const BYTE* record = records.data() + i * kCommRecordSize;
        const int n = SubAddressNodes(readField<WORD>(record, comm::kSetKey), record[62], nodes);
        for (int k = 1; k < n; ++k) entries.push_back({record, nodes[k]});
    }
    for (DWORD i = 0; i < kNodeTableHead; ++i) image.put8(cursor + i, 0);
    image.put8(cursor + 4, mode);
    for (DWORD i = 0; i < count; ++i)
        if ((readField<WORD>(records.data() + i * kCommRecordSize, comm::kSetKey) & 0xFF) == ownNode)
            image.put8(cursor + 5, records[i * kCommRecordSize + 45]);
    if (mode == 1) {
        image.put8(cursor + 6, projectByte(project, project::kNetworkMode));
        image.put8(cursor + 7, 1);
    } else {
        image.put16(cursor + 6, projectWord(project, project::kNetworkWord));
        image.put8(cursor + 8, 1);
        image.put8(cursor + 9, projectByte(project, project::kNetworkEnable) & 1);
    }
    image.put8(cursor + 29, kNodeRecordSize);
    image.put16(cursor + 30, static_cast<WORD>(entries.size()));
    DWORD at = cursor + kNodeTableHead + kNodeRecordSize * static_cast<DWORD>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        NodePlugin plugin;
        if (!pluginForNode(project, entries[i].node, entries[i].record, plugin)) return cursor;
        const DWORD record = cursor + kNodeTableHead + kNodeRecordSize * static_cast<DWORD>(i);
        fillRecord(image, record, mode, entries[i].node, entries[i].record,
                   static_cast<BYTE>(DecodeLibVersion(plugin.module)));
        if (mode == 2 && (entries[i].node & 0xFF) == ownNode) {
            pass.doubleProtocolValue = readField<DWORD>(entries[i].record, 58);
            pass.doubleProtocolValueSet = true;
        }
        image.putFarPtr(record + kSetsPointer, at);
        at = writeSets(image, at, entries[i].record, plugin);
        ReleaseNodePlugin(plugin.module);
    }
    DWORD start = cursor;
    if (const WORD shift = image.KeepInPage(start, at)) FixNodeTablePointers(image, start, shift);
    pass.elementStart = start;
    return at;
}

void FixNodeTablePointers(Image& image, DWORD tableStart, DWORD shift) {
    const WORD count = image.get16(tableStart + 30);
    for (DWORD i = 0; i < count; ++i) {
        const DWORD at = tableStart + kNodeTableHead + kNodeRecordSize * i + kSetsPointer;
        if (image.get8(at) == 0) continue;
        // The sets moved with the table: their linear offset grows by the shift.
        image.putFarPtr(at, image.readFarPtr(at) + shift);
    }
}

void DecodeNetworkNodeTable(sPROJECT& project, const ImageView& image, const DWORD* element) {
    BYTE* folder = bytesOf(project) + project::kNetworkRecord;
    writeField<WORD>(folder, kFolderCount, 0);
    writeField<DWORD>(folder, kFolderHandle, 0);
    folder[kFolderFlags] &= 0xFE;
    const BYTE* head = element ? image.at(*element, kNodeTableHead) : nullptr;
    if (!head) return;
    if (head[4] == 1) {
        bytesOf(project)[project::kNetworkMode] = head[6];
    } else if (head[4] == 2) {
        BYTE& enable = bytesOf(project)[project::kNetworkEnable];
        enable = static_cast<BYTE>((enable & 0xFE) | (head[9] != 0));
        writeField<WORD>(&project, project::kNetworkWord, readField<WORD>(head, 6));
    }
    const WORD count = readField<WORD>(head, 30);
    if (count == 0) return;
    const HGLOBAL block = AllocateGlobalForProject(std::size_t{count} * kCommRecordSize);
    BYTE* records = block ? win32::resolve(block, std::size_t{count} * kCommRecordSize).data() : nullptr;
    if (!records) {
        if (block) GlobalFree(block);
        return;
    }
    const UploadState& state = CurrentUpload();
    const DriverRun& run = CurrentRun();
    WORD kept = 0;
    for (DWORD i = 0; i < count; ++i) {
        const DWORD at = *element + kNodeTableHead + kNodeRecordSize * i;
        const BYTE* r = image.at(at, kNodeRecordSize);
        if (!r) break;
        const BYTE mode = r[0];
        if (mode != 1 && mode != 2) continue;
        BYTE* record = records + kept * kCommRecordSize;
        const WORD usage = readField<WORD>(r, 1);
        if (MarkNodeProtocolUse(records, record, &usage)) continue;
        const bool ranged = (usage >= 0x1000 && usage <= 0x10FF) || (usage >= 0x2000 && usage <= 0x20FF);
        std::memset(record, 0, kCommRecordSize);
        writeField<WORD>(record, comm::kSetKey, ranged ? usage : static_cast<WORD>(usage & 0xFF));
        writeField<WORD>(record, 46, readField<WORD>(r, 3));
        writeField<WORD>(record, 48, readField<WORD>(r, 5));
        record[52] = r[7];
        record[45] = r[8];
        record[53] = r[9];
        record[54] = r[10];
        const NodeLayout& layout = layoutOf(mode);
        if (mode == 2) writeField<DWORD>(record, 58, readField<DWORD>(r, layout.value));
        else record[55] = r[layout.value];
        record[56] = r[layout.byte56];

        HMODULE module = run.mainModule;
        LocalPlc2ProjectProc local = run.exports.localProtocParamPlc2Project;
        CommPlc2ProjectProc comm = ExportAs<CommPlc2ProjectProc>(run.exports.commParamPlc2Project);
        if (r[7] != state.protocol) {
            DriverRequest request{};
            request.kind = 2;
            request.protocol = request.protocolAgain = r[7];
            module = run.loadDriver ? run.loadDriver(0, &request) : nullptr;
            local = module ? reinterpret_cast<LocalPlc2ProjectProc>(GetProcAddress(module, "ExpConvertLocalProtocParamPLC2Project")) : nullptr;
            comm = module ? ExportAs<CommPlc2ProjectProc>(GetProcAddress(module, "ExpConvertCommParamPLC2Project")) : nullptr;
            if (!local || !comm) {
                if (module && run.releaseDriver) run.releaseDriver(module);
                break;  // the records decoded so far stay
            }
        }
        if (readField<WORD>(r, layout.marker) == kVersionMarker) {
            record[57] = r[layout.version];
            record[comm::kFlags] |= 0x08;
        } else if (module == run.mainModule && state.callbacks) {
            record[57] = state.callbacks->defaultCommByte;
            if (state.callbacks->uploadFlags & 1) record[comm::kFlags] |= 0x08;
        }
        DWORD sets = 0;
        const bool present = image.farPtr(at + kSetsPointer, sets);
        ReadProtocolParameterSets(image, present ? &sets : nullptr, record, local, comm);
        if (module != run.mainModule && run.releaseDriver) run.releaseDriver(module);
        ++kept;
    }
    if (kept == 0) {
        GlobalFree(block);
        return;
    }
    writeField<WORD>(folder, kFolderCount, kept);
    writeField<DWORD>(folder, kFolderHandle, block);
    folder[kFolderFlags] |= 0x01;
}

}  // namespace saveget
