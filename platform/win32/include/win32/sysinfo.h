// The Windows version the suite reports. Every program sees one fixed version,
// so that version tests (font files, optional looks) behave the same on every
// machine.
#pragma once

#include "platform_win32_export.h"
#include "win32/types.h"

// The reported version: Windows 5.1, build 2600.
#define PAV_WINDOWS_MAJOR 5
#define PAV_WINDOWS_MINOR 1
#define PAV_WINDOWS_BUILD 2600

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_PLATFORM_WIN32_CE 3

struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFO) == 148);
using LPOSVERSIONINFO = OSVERSIONINFO*;

extern "C" {
// Fills the machine key "Software\Microsoft\Windows NT\CurrentVersion\Fonts"
// with the TrueType files fontconfig knows: "<family> (TrueType)" (the style
// after the family when it is not the regular one), the data the file's
// absolute path. The number of values written.
PLATFORM_WIN32_EXPORT int FillFontsRegistryKey();
// The reported version on an NT platform; FALSE when the record's size
// field is not its size.
PLATFORM_WIN32_EXPORT BOOL GetVersionEx(LPOSVERSIONINFO info);
// Major version in the low byte, minor in the next, the build in the high
// word (bit 31 clear: an NT system).
PLATFORM_WIN32_EXPORT DWORD GetVersion();
}
