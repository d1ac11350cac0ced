// The Windows version the suite reports. Every program sees one fixed version,
// so that version tests (font files, optional looks) behave the same on every
// machine.
#pragma once

#include "win32/types.h"

// The reported version: Windows 5.1, build 2600.
#define PAV_WINDOWS_MAJOR 5
#define PAV_WINDOWS_MINOR 1
#define PAV_WINDOWS_BUILD 2600

extern "C" {
// Major version in the low byte, minor in the next, the build in the high
// word (bit 31 clear: an NT system).
DWORD GetVersion();
}
