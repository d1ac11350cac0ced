// Tick counts, waits and the wall clock. The tick source can be replaced, so
// that code which measures elapsed time (retries, animation steps) is tested
// without sleeping; the clock too, so that what stamps the time into a file
// writes the same bytes in a test.
#pragma once

#include <ctime>
#include <functional>

#include "platform_win32_export.h"
#include "win32/types.h"

extern "C" {
// Milliseconds since an arbitrary start, wrapping at 2^32 as on Windows.
PLATFORM_WIN32_EXPORT DWORD GetTickCount();
PLATFORM_WIN32_EXPORT void Sleep(DWORD milliseconds);
}

namespace win32 {
// Replaces the tick source; an empty function restores the system clock.
PLATFORM_WIN32_EXPORT void setTickSource(std::function<DWORD()> source);
// The calendar time now, from the system clock or the replaced source.
PLATFORM_WIN32_EXPORT std::time_t currentTime();
// Replaces the clock; an empty function restores the system clock.
PLATFORM_WIN32_EXPORT void setClockSource(std::function<std::time_t()> source);
}  // namespace win32
