// The busy cursor: ten frames that a long operation steps through while it
// runs, optionally letting one waiting window message through. One animation
// state per process, used from the user-interface thread.
//
// The library draws no windows itself: its cursor and message calls go to the
// window layer when the program has it loaded at the cursor's first call, and
// do nothing otherwise, so programs without windows use the library without
// Qt. The layer is looked up once per process.
#pragma once

#include "pavutil2mfc_export.h"
#include "win32/types.h"

extern "C" {
// Loads the ten frames (cursor resources 3000-3009 of this library) once and
// starts the animation again at frame 0.
PAVUTIL2MFC_EXPORT void LoadHourglass();
// Shows the current frame; moves to the next one once 200 ms have passed.
PAVUTIL2MFC_EXPORT void RotateHourglass();
// RotateHourglass, then takes one waiting message of the thread's queue:
// dispatched while `window` exists, dropped once it is gone. A null window
// takes nothing.
PAVUTIL2MFC_EXPORT void RotateHourglassAndYield(HWND window);
// Frees the frames and brings the standard arrow back.
PAVUTIL2MFC_EXPORT void UnloadHourglass();
}

namespace pavutil2mfc {

inline constexpr int kHourglassFrames = 10;
inline constexpr DWORD kHourglassFrameMs = 200;
inline constexpr WORD kFirstHourglassCursor = 3000;

// The frame RotateHourglass shows next.
PAVUTIL2MFC_EXPORT int currentHourglassFrame();
// The loaded cursor of a frame; null before LoadHourglass, after
// UnloadHourglass, or without the window layer.
PAVUTIL2MFC_EXPORT HCURSOR hourglassCursor(int frame);

// For windowless libraries that keep a host window alive during a long run
// (they link this library, never the window layer). Takes one waiting message
// of the thread's queue, unless it is a quit request, which belongs to the
// program's own loop: handed to `window` (dialog handling, else translated and
// dispatched) while that window exists, dropped when `window` is null or gone.
// Does nothing without the window layer.
PAVUTIL2MFC_EXPORT void passOneWaitingMessage(HWND window);
// Shows a standard cursor (IDC_ARROW, IDC_WAIT) and has it drawn at once;
// nothing without the window layer.
PAVUTIL2MFC_EXPORT void showStandardCursor(LPCSTR which);

}  // namespace pavutil2mfc
