/*
 * Shortens waits by a process-wide divisor, which is kept at 1 or more so that the division is
 * always defined.
 */
#include "panellink/LinkTiming.h"

#include <atomic>

#include "win32/time.h"

namespace panellink {

namespace {
std::atomic<DWORD> divisor{1};
}

void setWaitDivisor(DWORD value) { divisor = value == 0 ? 1 : value; }

DWORD waitDivisor() { return divisor.load(); }

DWORD scaledWait(DWORD milliseconds) {
    // Zero and the infinite wait keep their meaning unscaled.
    if (milliseconds == 0 || milliseconds == 0xFFFFFFFFu) return milliseconds;
    DWORD scaled = milliseconds / divisor.load();
    // With divisor 10, 5 ms divides to 0 and becomes 1, so a real wait never turns into a poll.
    return scaled == 0 ? 1 : scaled;
}

void pause(DWORD milliseconds) { Sleep(scaledWait(milliseconds)); }

}  // namespace panellink
