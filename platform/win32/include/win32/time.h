// Tick counts and waits. The tick source can be replaced, so that code which
// measures elapsed time (retries, animation steps) is tested without sleeping.
#pragma once

#include <functional>

#include "win32/types.h"

extern "C" {
// Milliseconds since an arbitrary start, wrapping at 2^32 as on Windows.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
}

namespace win32 {
// Replaces the tick source; an empty function restores the system clock.
void setTickSource(std::function<DWORD()> source);
}  // namespace win32
