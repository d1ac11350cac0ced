// The busy cursor: ten frames that a long operation steps through while it
// runs. One animation state per process, used from the user-interface thread.
#pragma once

#include <functional>

#include "win32/types.h"

extern "C" {
void LoadHourglass();
// Shows the current frame; moves to the next one once 200 ms have passed.
void RotateHourglass();
// RotateHourglass, then lets one pending message of the window through.
void RotateHourglassAndYield(HWND window);
void UnloadHourglass();
}

namespace pavutil2mfc {

inline constexpr int kHourglassFrames = 10;
inline constexpr DWORD kHourglassFrameMs = 200;
// Passed to the display hook when the standard arrow comes back.
inline constexpr int kArrowCursor = -1;

// Shows a frame (0-9) or kArrowCursor. The window layer installs the real
// one; until then frames go nowhere. Returns the hook that was in place.
using HourglassDisplay = std::function<void(int frame)>;
HourglassDisplay setHourglassDisplay(HourglassDisplay display);

// The frame RotateHourglass shows next.
int currentHourglassFrame();

}  // namespace pavutil2mfc
