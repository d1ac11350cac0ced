/*
 * Keeps the last error per thread, so threads never overwrite each other's.
 */
#include "win32/error.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError() { return lastError; }
extern "C" void SetLastError(DWORD code) { lastError = code; }
