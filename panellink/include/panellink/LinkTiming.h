// Real waits of the panel links (byte waits, reply waits, retry pauses) pass
// through one process-wide divisor, so tests run the documented timing
// sequences quickly. The documented values stay in the code; only the time
// actually slept or waited is divided.
#pragma once

#include "ethpanlink_export.h"
#include "win32/types.h"

namespace panellink {

// 1 (the default) waits as documented; 100 waits a hundredth. 0 counts as 1.
ETHPANLINK_EXPORT void setWaitDivisor(DWORD divisor);
DWORD waitDivisor();

// The real wait for a documented wait: at least 1 ms unless it was 0.
ETHPANLINK_EXPORT DWORD scaledWait(DWORD milliseconds);

// Sleeps the scaled time.
ETHPANLINK_EXPORT void pause(DWORD milliseconds);

}  // namespace panellink
