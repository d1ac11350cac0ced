#include "model/alarms/CompatAlarms.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "ProjectRecordOffsets.h"
#include "StringFolder.h"
#include "model/alarms/AlarmRecords.h"
#include "win32/memory.h"

namespace {

// Root bytes the block copies: the alarm area's address record and the
// poll time byte after it.
constexpr std::size_t kAlarmAddressAt = 187;
constexpr std::size_t kPollTimeAt = 219;

BYTE* Bytes(sPROJECT& project) { return reinterpret_cast<BYTE*>(&project); }

// The word the block table clears with its count and handle.
constexpr std::size_t kAlarmTableWord = 462;
constexpr int kBlockRounding = 16;
// The panel reads at most this many alarms of a table.
constexpr int kMostTableAlarms = 256;

int RoundedSize(int count) { return (count + kBlockRounding - 1) / kBlockRounding * kBlockRounding; }

// The blocks of the table that its array holds; empty when the handle names
// no block. A count past the array is held to it.
std::span<sALARMBLOCK> HeldBlocks(VADDR array, std::size_t count) {
    const auto bytes = win32::resolve(array);
    const std::size_t held = std::min(count, bytes.size() / sizeof(sALARMBLOCK));
    return {reinterpret_cast<sALARMBLOCK*>(bytes.data()), held};
}

std::span<sALARMBLOCK> Blocks(sPROJECT& project) { return HeldBlocks(project.alarmBlocks, project.alarmBlockCount); }

// Drops one reference of every text an entry array names, as far as the
// array holds whole entries, and frees it.
template <typename Entry, std::size_t kTextAt>
void ReleaseEntries(sPROJECT& project, VADDR array, std::size_t count) {
    if (!array) return;
    const auto bytes = win32::resolve(array);
    const std::size_t held = std::min(count, bytes.size() / sizeof(Entry));
    for (std::size_t i = 0; i < held; ++i) {
        WORD text;
        std::memcpy(&text, bytes.data() + i * sizeof(Entry) + kTextAt, sizeof text);
        if (text != 0 && text != 0xFFFF) RemoveString(text, &project, nullptr, 0, TRUE);
    }
    if (!win32::heapFree(array)) GlobalFree(array);
}

constexpr std::size_t kEntryText = offsetof(sALARMREC16, textId);

}  // namespace

namespace model {

bool HasCompatAlarms(const sPROJECT& project) { return project.extraPlcDataCount > 0; }

bool ConvertCompatAlarmsToBlocks(sPROJECT& project) {
    if (!HasCompatAlarms(project)) return true;
    if (project.alarmBlockCount > 0 || project.extraPlcData == 0) return false;
    const HGLOBAL array = GlobalAlloc(GHND, sizeof(sALARMBLOCK));
    auto* block = static_cast<sALARMBLOCK*>(GlobalLock(array));
    if (!block) {
        if (array) GlobalFree(array);
        return false;
    }
    block->records16 = project.extraPlcData;
    block->recordCount = project.extraPlcDataCount;
    block->firstAlarm = 1;
    block->pollTime = Bytes(project)[kPollTimeAt];
    std::memcpy(&block->address, Bytes(project) + kAlarmAddressAt, sizeof block->address);
    std::memcpy(block->driverData, project.targetSetup.plcSetup, sizeof block->driverData);
    GlobalUnlock(array);
    project.alarmBlockCount = 1;
    project.alarmBlocks = array;
    project.extraPlcDataCount = 0;
    project.extraPlcData = 0;
    return true;
}

}  // namespace model

namespace model {

bool FreeStringEntryTable(sPROJECT& project) {
    if (project.extraPlcDataCount > 0) ReleaseEntries<sALARMREC16, kEntryText>(project, project.extraPlcData, project.extraPlcDataCount);
    project.extraPlcDataCount = 0;
    project.extraPlcData = 0;
    return true;
}

int GetAlarmBlockStart(int position, const sPROJECT& project) {
    const auto blocks = HeldBlocks(project.alarmBlocks, project.alarmBlockCount);
    if (position < 1) return 0;
    int start = 0;
    for (int i = 0; i < position && i < static_cast<int>(blocks.size()); ++i) start += RoundedSize(blocks[i].recordCount);
    return start;
}

}  // namespace model

namespace {

// Removes the block at `position` of `blocks`, the table as it was before
// a run of removals: a block removed without compaction stays in place,
// zeroed, so a run from the front reads its later blocks where they were.
bool RemoveBlockOf(sPROJECT& project, std::span<sALARMBLOCK> blocks, int position, bool compact) {
    if (position < 0 || position >= static_cast<int>(blocks.size())) return false;
    sALARMBLOCK& block = blocks[static_cast<std::size_t>(position)];
    if (block.records16 && win32::resolve(block.records16).empty()) return false;
    // With the editor's own form beside them the entries share its texts'
    // references, which go with that form.
    ReleaseEntries<sALARMREC16, kEntryText>(project, block.records16, block.records ? 0 : block.recordCount);
    // The editor's own form of the entries goes with them.
    ReleaseEntries<sALARMREC, offsetof(sALARMREC, textId)>(project, block.records, block.recordCount);
    std::memset(&block, 0, sizeof block);
    if (project.alarmBlockCount > 0) --project.alarmBlockCount;
    const int last = static_cast<int>(blocks.size()) - 1;
    if (!compact || position >= last) return true;
    std::move(blocks.begin() + position + 1, blocks.end(), blocks.begin() + position);
    std::memset(&blocks[static_cast<std::size_t>(last)], 0, sizeof(sALARMBLOCK));
    for (int i = position; i < last; ++i)
        blocks[static_cast<std::size_t>(i)].firstAlarm = static_cast<WORD>(1 + model::GetAlarmBlockStart(i, project));
    return true;
}

}  // namespace

namespace model {

bool RemoveAlarmBlock(sPROJECT& project, int position, bool compact) {
    if (project.alarmBlockCount == 0) return true;
    return RemoveBlockOf(project, Blocks(project), position, compact);
}

bool ReleaseAlarmBlocks(sPROJECT& project) {
    bool removed = true;
    const auto blocks = Blocks(project);
    for (int position = 0; position < static_cast<int>(blocks.size()); ++position)
        removed = RemoveBlockOf(project, blocks, position, false) && removed;
    if (project.alarmBlocks && !win32::heapFree(project.alarmBlocks)) GlobalFree(project.alarmBlocks);
    project.alarmBlockCount = 0;
    project.alarmBlocks = 0;
    projectrecord::writeField<WORD>(&project, kAlarmTableWord, 0);
    return removed;
}

bool ConvertBlocksToCompatAlarms(sPROJECT& project) {
    FreeStringEntryTable(project);
    const auto blocks = Blocks(project);
    if (blocks.empty()) return true;
    const sALARMBLOCK& first = blocks.front();
    const auto entries = win32::resolve(first.records16);
    const std::size_t count = std::min<std::size_t>(first.recordCount, entries.size() / sizeof(sALARMREC16));
    if (count > 0) {
        const HGLOBAL list = GlobalAlloc(GHND, count * sizeof(sALARMREC16));
        const auto target = win32::resolve(list, count * sizeof(sALARMREC16));
        if (target.empty()) {
            if (list) GlobalFree(list);
            return false;
        }
        std::memcpy(target.data(), entries.data(), target.size());
        for (std::size_t i = 0; i < count; ++i) {
            WORD text;
            std::memcpy(&text, target.data() + i * sizeof(sALARMREC16) + kEntryText, sizeof text);
            if (text != 0 && text != 0xFFFF) CheckIndexIn(text, &project);
        }
        project.extraPlcDataCount = static_cast<WORD>(count);
        project.extraPlcData = list;
    }
    std::memcpy(Bytes(project) + kAlarmAddressAt, &first.address, sizeof first.address);
    // The poll time goes back with the address it belongs to.
    Bytes(project)[kPollTimeAt] = static_cast<BYTE>(first.pollTime);
    std::memcpy(project.targetSetup.plcSetup, first.driverData, sizeof first.driverData);
    return true;
}

bool TrimAlarmBlocks(sPROJECT& project) {
    const auto blocks = Blocks(project);
    if (blocks.empty()) return true;
    int total = 0;
    for (const sALARMBLOCK& block : blocks) total += RoundedSize(block.recordCount);
    if (total <= kMostTableAlarms) return true;
    bool removed = true;
    for (int position = 1; position < static_cast<int>(blocks.size()); ++position)
        removed = RemoveBlockOf(project, blocks, position, false) && removed;
    return removed;
}

bool SettleCompatAlarmsForCommit(sPROJECT& project, bool oldS5Driver) {
    if (project.alarmBlockCount == 0) return true;
    return oldS5Driver ? ConvertBlocksToCompatAlarms(project) : FreeStringEntryTable(project);
}

}  // namespace model
