/*
 * Checks the Win32-style thread, event and interlocked calls through their return values. Waits
 * use a zero or one-millisecond timeout where a timeout is possible, so the event tests cannot
 * hang; only the resumed thread is awaited without limit.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "win32/thread.h"

TEST(Thread, SuspendedThreadRunsOnlyAfterResumeAndReportsItsExitCode) {
    // Static storage lets the lambda use the counter without a capture, which its conversion to a
    // plain function pointer requires.
    static std::atomic<int> runs{0};
    auto routine = [](LPVOID parameter) -> DWORD {
        ++runs;
        return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
    };
    HANDLE thread = CreateThread(nullptr, 0, routine, reinterpret_cast<LPVOID>(42), CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(runs.load(), 0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
    // The result is the previous suspend count, 1 from CREATE_SUSPENDED, so this single call
    // starts the routine.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Event, AutoResetEventsAreTakenByOneWaitManualOnesStay) {
    HANDLE automatic = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    HANDLE manual = CreateEvent(nullptr, TRUE, TRUE, "ChangeMode");
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);

    HANDLE both[2] = {automatic, manual};
    // The waits above already consumed the automatic event, so only index 1 is signalled.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1) << "the first signalled one";
    ResetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 1), WAIT_TIMEOUT);
    SetEvent(automatic);
    // A wait for all that times out must leave the automatic event signalled; the successful wait
    // below relies on it.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 1), WAIT_TIMEOUT) << "all of them are needed";
    SetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 1), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(automatic));
    EXPECT_TRUE(CloseHandle(manual));
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_FAILED) << "a closed handle is refused";
}

TEST(Interlocked, OperationsReturnWhatWindowsReturns) {
    LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 1), 9);
    // The value is 10 here (9 + 1), so comparand 3 fails and the next call still finds 10.
    EXPECT_EQ(InterlockedCompareExchange(&value, 0, 3), 10) << "no exchange when the comparand differs";
    EXPECT_EQ(InterlockedCompareExchange(&value, 0, 10), 10);
    EXPECT_EQ(value, 0);
}
