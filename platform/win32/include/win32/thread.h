// Threads, events, waits, critical sections and interlocked operations.
//
// Events and threads are waitable objects behind an opaque HANDLE. A thread
// handle becomes signalled when its thread ends. Handles that name no live
// object make the calls fail with ERROR_INVALID_HANDLE instead of crashing.
// Event names are accepted and ignored: every CreateEvent makes a new object.
// CloseHandle releases a handle; a thread runs on after its handle is closed.
#pragma once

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
HANDLE CreateEvent(LPVOID attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits until the object is signalled; an auto-reset event is reset by the
// wait that takes it.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Waits for any one (waitAll FALSE) or all (waitAll TRUE) of the objects;
// WAIT_OBJECT_0 + index of the first signalled object for "any".
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);

// Starts the routine on a new thread, held back until ResumeThread when
// CREATE_SUSPENDED is given. The stack size is accepted and ignored.
HANDLE CreateThread(LPVOID attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE routine,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);
// The previous suspend count, or 0xFFFFFFFF for a handle that is no thread.
DWORD ResumeThread(HANDLE thread);
// Priorities are remembered and reported, not applied: the scheduler's
// defaults serve the links well enough.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
LONG InterlockedExchange(LONG volatile* target, LONG value);
LONG InterlockedExchangeAdd(LONG volatile* target, LONG value);
LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand);
}

namespace win32 {

// True when the handle names a live event or thread.
bool isSyncHandle(HANDLE object);

}  // namespace win32
