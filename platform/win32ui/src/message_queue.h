// The queues of posted messages, one per thread; windows' messages go to the
// GUI thread's queue.
#pragma once

#include "window_object.h"

namespace win32::ui {

// Notes the calling thread as the GUI thread when it is the one that runs the
// Qt application.
void rememberGuiThread();
// Posts to the GUI thread's queue (any thread may call it).
void postToGuiQueue(const MSG& message);
// True when a posted WM_TIMER for this window and id is waiting.
bool timerMessageWaiting(HWND window, UINT_PTR id);
// Runs what is waiting: queued messages (dispatched) and Qt's events, until
// nothing is left. WM_QUIT stays queued.
void runPendingWork();
// Waits for the next Qt event or posted message (on the GUI thread).
void waitForWork();

}  // namespace win32::ui
