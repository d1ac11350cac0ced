// Registered clipboard format names: one process-wide table, so that the
// window layer's clipboard and the windowless data-advise code give one name
// the same number.
#pragma once

#include "platform_win32_export.h"
#include "win32/types.h"

extern "C" {
// The same number for the same name (ignoring case), from 0xC000 up; 0 for an
// empty name. Safe from any thread.
PLATFORM_WIN32_EXPORT UINT RegisterClipboardFormat(LPCSTR name);
// The name as first registered, copied like GetWindowText (at most size-1
// characters and a terminator); the number of characters copied, 0 for a
// format that is not a registered name.
PLATFORM_WIN32_EXPORT int GetClipboardFormatName(UINT format, LPSTR name, int size);
}
