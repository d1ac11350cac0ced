// The alarm buffers of the small panel type: its alarm table holds 256
// entries, each block taking its alarm count rounded up to 16. An alarm set
// that needs more keeps only its first block.
#pragma once

class CAlarmData;

namespace model {

inline constexpr int kSmallPanelAlarmEntries = 256;

// The table entries the blocks of the set take.
int AlarmBufferEntries(const CAlarmData& alarms);
// Keeps only the first block when the set needs more than 256 entries; true
// when the set was reduced.
bool CheckAlarmBufferLimit(CAlarmData& alarms);

}  // namespace model
