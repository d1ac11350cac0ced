/*
 * Moves a project's alarm list from its root fields into a single newly allocated alarm block.
 * Each failure returns before the project is touched, so it is left as it was.
 */
#include "model/alarms/CompatAlarms.h"

#include <cstring>

#include "model/alarms/AlarmRecords.h"
#include "win32/memory.h"

namespace {

// Root bytes the block copies: the alarm area's address record and the
// poll time byte after it.
constexpr std::size_t kAlarmAddressAt = 187;
constexpr std::size_t kPollTimeAt = 219;

const BYTE* Bytes(const sPROJECT& project) { return reinterpret_cast<const BYTE*>(&project); }

}  // namespace

namespace model {

bool HasCompatAlarms(const sPROJECT& project) { return project.extraPlcDataCount > 0; }

bool ConvertCompatAlarmsToBlocks(sPROJECT& project) {
    if (!HasCompatAlarms(project)) return true;
    // Existing blocks are not merged with the old list, and a count without a data handle cannot
    // be converted.
    if (project.alarmBlockCount > 0 || project.extraPlcData == 0) return false;
    const HGLOBAL array = GlobalAlloc(GHND, sizeof(sALARMBLOCK));
    auto* block = static_cast<sALARMBLOCK*>(GlobalLock(array));
    if (!block) {
        if (array) GlobalFree(array);
        return false;
    }
    // The record handle itself is handed over, not a copy of the records.
    block->records16 = project.extraPlcData;
    block->recordCount = project.extraPlcDataCount;
    block->firstAlarm = 1;
    block->pollTime = Bytes(project)[kPollTimeAt];
    std::memcpy(&block->address, Bytes(project) + kAlarmAddressAt, sizeof block->address);
    std::memcpy(block->driverData, project.targetSetup.plcSetup, sizeof block->driverData);
    GlobalUnlock(array);
    project.alarmBlockCount = 1;
    project.alarmBlocks = array;
    // Clearing the root fields leaves the block as the handle's one holder, and makes a second
    // call return true with nothing to do.
    project.extraPlcDataCount = 0;
    project.extraPlcData = 0;
    return true;
}

}  // namespace model
