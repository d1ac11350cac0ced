#include "model/alarms/AlarmBufferLimit.h"

#include "model/alarms/AlarmData.h"

namespace model {

namespace {

constexpr int kBlockRounding = 16;

int RoundedEntries(int alarms) { return (alarms + kBlockRounding - 1) / kBlockRounding * kBlockRounding; }

}  // namespace

int AlarmBufferEntries(const CAlarmData& alarms) {
    int entries = 0;
    for (int position = 1; position <= alarms.GetBlockCount(); ++position)
        if (const CAlarmBlock* block = alarms.GetBlock(position)) entries += RoundedEntries(block->GetRecordCount());
    return entries;
}

bool CheckAlarmBufferLimit(CAlarmData& alarms) {
    if (AlarmBufferEntries(alarms) <= kSmallPanelAlarmEntries) return false;
    // The blocks after the first go, last first, so the first keeps its
    // place and its alarm numbers.
    while (alarms.GetBlockCount() > 1) alarms.RemoveBlock(alarms.GetBlock(alarms.GetBlockCount()));
    return true;
}

}  // namespace model
