// The alarm buffers of the small panel type: its alarm table holds 256
// entries, each block taking its alarm count rounded up to 16. An alarm set
// that needs more keeps only its first block.
#pragma once

#include "pavimomodel_export.h"

class CAlarmData;

namespace model {

inline constexpr int kSmallPanelAlarmEntries = 256;

// The table entries the blocks of the set take.
PAVIMOMODEL_EXPORT int AlarmBufferEntries(const CAlarmData& alarms);
// Keeps only the first block when the set needs more than 256 entries; true
// when the set was reduced.
PAVIMOMODEL_EXPORT bool CheckAlarmBufferLimit(CAlarmData& alarms);

}  // namespace model
