/*
 * Reports one fixed Windows version, taken from the PAV_WINDOWS constants, in packed and structure
 * form.
 */
#include "win32/sysinfo.h"

extern "C" DWORD GetVersion() {
    return static_cast<DWORD>(PAV_WINDOWS_MAJOR) | (static_cast<DWORD>(PAV_WINDOWS_MINOR) << 8) |
           (static_cast<DWORD>(PAV_WINDOWS_BUILD) << 16);
}

extern "C" BOOL GetVersionEx(LPOSVERSIONINFO info) {
    // The caller must set the size field first; any other size leaves the structure untouched.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) return FALSE;
    info->dwMajorVersion = PAV_WINDOWS_MAJOR;
    info->dwMinorVersion = PAV_WINDOWS_MINOR;
    info->dwBuildNumber = PAV_WINDOWS_BUILD;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = '\0';
    return TRUE;
}
