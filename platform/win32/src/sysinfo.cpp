#include "win32/sysinfo.h"

extern "C" DWORD GetVersion() {
    return static_cast<DWORD>(PAV_WINDOWS_MAJOR) | (static_cast<DWORD>(PAV_WINDOWS_MINOR) << 8) |
           (static_cast<DWORD>(PAV_WINDOWS_BUILD) << 16);
}
