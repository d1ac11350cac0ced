// Threads, events, waits, critical sections and interlocked operations.
//
// Events and threads are waitable objects behind an opaque HANDLE. A thread
// handle becomes signalled when its thread ends. Handles that name no live
// object make the calls fail with ERROR_INVALID_HANDLE instead of crashing.
// Event names are accepted and ignored: every CreateEvent makes a new object.
// CloseHandle releases a handle; a thread runs on after its handle is closed.
#pragma once

#include "platform_win32_export.h"
#include "win32/handle.h"
#include "win32/types.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 0x00000103u

#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_IDLE (-15)

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// A critical section holds a pointer to its recursive lock; the record never
// enters a file or a panel image.
struct CRITICAL_SECTION {
    void* lock;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

extern "C" {
PLATFORM_WIN32_EXPORT HANDLE CreateEvent(LPVOID attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
PLATFORM_WIN32_EXPORT BOOL SetEvent(HANDLE event);
PLATFORM_WIN32_EXPORT BOOL ResetEvent(HANDLE event);

// Waits until the object is signalled; an auto-reset event is reset by the
// wait that takes it.
PLATFORM_WIN32_EXPORT DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Waits for any one (waitAll FALSE) or all (waitAll TRUE) of the objects;
// WAIT_OBJECT_0 + index of the first signalled object for "any".
PLATFORM_WIN32_EXPORT DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll,
                                                   DWORD milliseconds);

// Starts the routine on a new thread, held back until ResumeThread when
// CREATE_SUSPENDED is given. The stack size is accepted and ignored.
PLATFORM_WIN32_EXPORT HANDLE CreateThread(LPVOID attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE routine,
                                          LPVOID parameter, DWORD flags, LPDWORD threadId);
// The previous suspend count, or 0xFFFFFFFF for a handle that is no thread.
PLATFORM_WIN32_EXPORT DWORD ResumeThread(HANDLE thread);
// Priorities are remembered and reported, not applied: the scheduler's
// defaults serve the links well enough.
PLATFORM_WIN32_EXPORT BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
PLATFORM_WIN32_EXPORT BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
PLATFORM_WIN32_EXPORT DWORD GetCurrentThreadId();

PLATFORM_WIN32_EXPORT void InitializeCriticalSection(LPCRITICAL_SECTION section);
PLATFORM_WIN32_EXPORT void DeleteCriticalSection(LPCRITICAL_SECTION section);
PLATFORM_WIN32_EXPORT void EnterCriticalSection(LPCRITICAL_SECTION section);
PLATFORM_WIN32_EXPORT BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
PLATFORM_WIN32_EXPORT void LeaveCriticalSection(LPCRITICAL_SECTION section);

PLATFORM_WIN32_EXPORT LONG InterlockedIncrement(LONG volatile* value);
PLATFORM_WIN32_EXPORT LONG InterlockedDecrement(LONG volatile* value);
PLATFORM_WIN32_EXPORT LONG InterlockedExchange(LONG volatile* target, LONG value);
PLATFORM_WIN32_EXPORT LONG InterlockedExchangeAdd(LONG volatile* target, LONG value);
PLATFORM_WIN32_EXPORT LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand);
}

namespace win32 {

// True when the handle names a live event or thread.
bool isSyncHandle(HANDLE object);

}  // namespace win32
