// Kernel handles: one process-wide table that maps HANDLE values to objects of any kind
// (files, find searches, serial ports, threads, events). Each kind derives from
// HandleObject and overrides what it supports; CloseHandle, ReadFile and WriteFile
// dispatch through the table, so they work on every kind that offers them.
#pragma once

#include <memory>

#include "platform_win32_export.h"
#include "win32/error.h"
#include "win32/types.h"

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#endif

// The position of a synchronous transfer (asynchronous I/O is not offered).
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    union {
        struct {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        PVOID Pointer;
    };
    HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

extern "C" {
PLATFORM_WIN32_EXPORT BOOL CloseHandle(HANDLE handle);
PLATFORM_WIN32_EXPORT BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                                    LPOVERLAPPED overlapped);
PLATFORM_WIN32_EXPORT BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                                     LPOVERLAPPED overlapped);
PLATFORM_WIN32_EXPORT BOOL FlushFileBuffers(HANDLE handle);
}

namespace win32 {

// An object behind a HANDLE. The defaults refuse the operation with ERROR_INVALID_HANDLE,
// as Windows does for a handle of the wrong kind; each override sets the last error itself
// when it fails.
class PLATFORM_WIN32_EXPORT HandleObject {
public:
    virtual ~HandleObject() = default;

    // Called once by CloseHandle before the object leaves the table.
    virtual bool close() { return true; }
    virtual bool read(void* buffer, DWORD size, DWORD& done, OVERLAPPED* overlapped);
    virtual bool write(const void* buffer, DWORD size, DWORD& done, OVERLAPPED* overlapped);
    virtual bool flush();
    // Only file searches are closed by FindClose.
    virtual bool isFindSearch() const { return false; }
};

// Puts an object in the table and returns its new handle. Handle values are never
// reused within a process, so a stale handle is refused rather than reaching another object.
PLATFORM_WIN32_EXPORT HANDLE registerHandle(std::shared_ptr<HandleObject> object);

// The object of a handle, or null (last error ERROR_INVALID_HANDLE) when the table has none.
PLATFORM_WIN32_EXPORT std::shared_ptr<HandleObject> findHandle(HANDLE handle);

// The object of a handle when it is of kind T, else null (last error ERROR_INVALID_HANDLE).
template <class T>
std::shared_ptr<T> findHandleOf(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(findHandle(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// Takes a handle out of the table and returns its object (null when it had none).
// Users holding the object keep it alive until they are done.
std::shared_ptr<HandleObject> unregisterHandle(HANDLE handle);

} // namespace win32
