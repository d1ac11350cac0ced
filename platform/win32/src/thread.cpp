/*
 * Builds Win32 events, threads, critical sections and interlocked operations on the C++ and
 * compiler primitives. Events and threads are the same kind of handle object, whose signalled flag
 * is what a wait looks at. Setting an event or ending a thread changes that flag under the shared
 * lock and wakes all waiters, and each waiter then checks its own objects again. Critical sections
 * and interlocked calls stand apart and do not touch this shared state.
 */
#include "win32/thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "win32/error.h"
#include "win32/handle.h"

namespace {

// Every waitable object shares one lock and one condition variable: a wait
// for several objects then needs no per-object bookkeeping, and the links
// wait on a handful of objects at most.
std::mutex stateMutex;
std::condition_variable stateChanged;

// An event or a thread, told apart by isThread. Once the handle is out, the changing fields are
// read and written under stateMutex. A thread keeps manualReset true, so after its end it
// satisfies every later wait.
struct Waitable : win32::HandleObject {
    bool signalled = false;
    bool manualReset = true;
    bool isThread = false;
    // Thread part.
    DWORD suspendCount = 0;
    DWORD exitCode = STILL_ACTIVE;
    int priority = THREAD_PRIORITY_NORMAL;
    DWORD id = 0;
};

std::shared_ptr<Waitable> find(HANDLE handle) { return win32::findHandleOf<Waitable>(handle); }

HANDLE enter(std::shared_ptr<Waitable> object) { return win32::registerHandle(std::move(object)); }

// Takes a signalled object as a wait does: auto-reset events fall back.
void consume(Waitable& object) {
    if (!object.manualReset) object.signalled = false;
}

DWORD nextThreadId() {
    // Starting above 0 leaves 0 free to mean that a thread has no id yet.
    static std::atomic<DWORD> counter{1000};
    return counter++;
}

thread_local DWORD currentThreadId = 0;

}  // namespace

// The name is ignored, so two calls with the same name make two separate events. No lock is needed
// while filling the object, since nobody else can reach it before it is registered.
extern "C" HANDLE CreateEvent(LPVOID, BOOL manualReset, BOOL initialState, LPCSTR) {
    auto event = std::make_shared<Waitable>();
    event->manualReset = manualReset != FALSE;
    event->signalled = initialState != FALSE;
    return enter(std::move(event));
}

static BOOL setSignalled(HANDLE handle, bool signalled) {
    std::lock_guard lock(stateMutex);
    auto event = find(handle);
    // A thread handle is refused because only the end of its routine may signal it.
    if (!event || event->isThread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    event->signalled = signalled;
    // All waiters share the condition variable, so waking just one could pick a waiter for some
    // other object.
    if (signalled) stateChanged.notify_all();
    return TRUE;
}

extern "C" BOOL SetEvent(HANDLE event) { return setSignalled(event, true); }
extern "C" BOOL ResetEvent(HANDLE event) { return setSignalled(event, false); }

extern "C" DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                        DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::unique_lock lock(stateMutex);
    // The shared pointers keep the objects alive through the wait, even if a handle is closed
    // meanwhile.
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = find(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    // Runs with the lock held and uses WAIT_TIMEOUT to mean "not yet".
    auto firstSignalled = [&]() -> DWORD {
        if (waitAll) {
            // Nothing is consumed until all are signalled, so a wait for all never takes an
            // auto-reset event and then goes on waiting.
            bool all = std::all_of(objects.begin(), objects.end(), [](auto& o) { return o->signalled; });
            if (!all) return WAIT_TIMEOUT;
            for (auto& o : objects) consume(*o);
            return WAIT_OBJECT_0;
        }
        // The lowest signalled index wins and only that object is consumed.
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->signalled) {
                consume(*objects[i]);
                return WAIT_OBJECT_0 + i;
            }
        }
        return WAIT_TIMEOUT;
    };
    // The deadline is fixed once, so wakes meant for other objects do not lengthen the wait: woken
    // at 60 ms of 100, it has 40 ms left.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        DWORD result = firstSignalled();
        if (result != WAIT_TIMEOUT) return result;
        if (milliseconds == INFINITE) {
            stateChanged.wait(lock);
        } else if (stateChanged.wait_until(lock, deadline) == std::cv_status::timeout) {
            // One last look, because an object may have been signalled just as the time ran out.
            return firstSignalled();
        }
    }
}

extern "C" DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

// The new thread is detached and holds its own reference to the state, so closing the handle early
// neither stops it nor frees what it uses. The id is stored before the thread starts, so the
// routine can already rely on it.
extern "C" HANDLE CreateThread(LPVOID, SIZE_T, LPTHREAD_START_ROUTINE routine, LPVOID parameter,
                               DWORD flags, LPDWORD threadId) {
    if (routine == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = std::make_shared<Waitable>();
    state->isThread = true;
    state->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
    state->id = nextThreadId();
    if (threadId) *threadId = state->id;
    HANDLE handle = enter(state);
    std::thread([state, routine, parameter] {
        {
            std::unique_lock lock(stateMutex);
            // A suspended thread waits here, before its routine, until ResumeThread brings the
            // count to 0.
            stateChanged.wait(lock, [&] { return state->suspendCount == 0; });
        }
        currentThreadId = state->id;
        // The routine runs without the lock; holding it would block every wait and event call
        // meanwhile.
        DWORD code = routine(parameter);
        std::lock_guard lock(stateMutex);
        // Exit code and signal change under one lock, so whoever wakes from a wait on the thread
        // finds the final code.
        state->exitCode = code;
        state->signalled = true;
        stateChanged.notify_all();
    }).detach();
    return handle;
}

extern "C" DWORD ResumeThread(HANDLE thread) {
    std::lock_guard lock(stateMutex);
    auto state = find(thread);
    if (!state || !state->isThread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    // Returns the count from before the call: a thread made suspended gives 1 and starts, and a
    // second call gives 0 and changes nothing.
    DWORD previous = state->suspendCount;
    if (state->suspendCount > 0 && --state->suspendCount == 0) stateChanged.notify_all();
    return previous;
}

extern "C" BOOL SetThreadPriority(HANDLE thread, int priority) {
    std::lock_guard lock(stateMutex);
    auto state = find(thread);
    if (!state || !state->isThread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The number is only kept for GetThreadPriority; the system's scheduling stays as it was.
    state->priority = priority;
    return TRUE;
}

extern "C" int GetThreadPriority(HANDLE thread) {
    std::lock_guard lock(stateMutex);
    auto state = find(thread);
    return state && state->isThread ? state->priority : 0x7FFFFFFF;
}

extern "C" BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    std::lock_guard lock(stateMutex);
    auto state = find(thread);
    if (!state || !state->isThread || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = state->exitCode;
    return TRUE;
}

extern "C" DWORD GetCurrentThreadId() {
    // Threads not started by CreateThread, such as the main one, get their id on first asking.
    if (currentThreadId == 0) currentThreadId = nextThreadId();
    return currentThreadId;
}

extern "C" void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    // Recursive, because a thread may enter a section it already holds; each entry needs its own
    // leave.
    section->lock = new std::recursive_mutex;
}

extern "C" void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    delete static_cast<std::recursive_mutex*>(section->lock);
    section->lock = nullptr;
}

extern "C" void EnterCriticalSection(LPCRITICAL_SECTION section) {
    static_cast<std::recursive_mutex*>(section->lock)->lock();
}

extern "C" BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    return static_cast<std::recursive_mutex*>(section->lock)->try_lock() ? TRUE : FALSE;
}

extern "C" void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    static_cast<std::recursive_mutex*>(section->lock)->unlock();
}

extern "C" LONG InterlockedIncrement(LONG volatile* value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

extern "C" LONG InterlockedDecrement(LONG volatile* value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

extern "C" LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

extern "C" LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}

extern "C" LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
    // On failure the builtin stores the value it found in comparand; on success the two were
    // equal. Either way comparand is the old value: target 5 with comparand 3 stays 5 and returns
    // 5.
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}

namespace win32 {

bool isSyncHandle(HANDLE object) { return find(object) != nullptr; }

}  // namespace win32
