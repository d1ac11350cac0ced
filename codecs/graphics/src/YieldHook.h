// Keeps the host's window alive during a long run: the coder, the decoder and
// the picture loops call yieldToHost() very often (per item, per bit of a run,
// per row). Only every kYieldInterval-th call does the real work, so the hot
// loops pay a counter increment; the first call of a run always does it.
//
// The real work: when a message waits in the thread's queue it is taken, and
// handed to the host window (dialog handling, else translated and dispatched)
// when that window exists, or dropped otherwise; then the hourglass moves on.
// The window calls are bound from the window layer at run time (by Pavutil2MFC,
// which the busy cursor comes from too), so the library
// never needs Qt to load; without the layer there is no queue to look at.
#pragma once

#include "win32/types.h"

namespace xsg {

inline constexpr unsigned kYieldInterval = 4096;

namespace detail {
inline unsigned yieldCalls = 0;
void yieldNow();
}  // namespace detail

inline void yieldToHost() {
    if (++detail::yieldCalls % kYieldInterval == 0) detail::yieldNow();
}

// The window whose messages the hook hands on for the current call (null:
// waiting messages are dropped). The next yield does the real work.
void setHostWindow(HWND window);
HWND hostWindow();

// Cursors around a run, through the window layer when the program has it.
void showWaitCursor();
void showArrowCursor();

}  // namespace xsg
