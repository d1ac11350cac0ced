// A lock flag that one thread sets and another waits for. The report
// editor exports the class and keeps one instance for the libraries that
// link against it; none of its own threads uses it.
#pragma once

#include <functional>

#include "afx/CString.h"

class CThreadSync {
public:
    static constexpr int kWaits = 100;
    static constexpr unsigned kWaitMilliseconds = 50;
    // How a wait sleeps; tests count the waits instead.
    using Sleeper = std::function<void(unsigned milliseconds)>;

    // `released`: true unlocked, false locked.
    explicit CThreadSync(bool released = true);
    CThreadSync(const CString& name, bool released);
    virtual ~CThreadSync();

    void Lock() { m_bState = false; }
    void Release() { m_bState = true; }
    bool State() const { return m_bState; }
    const CString& GetName() const { return m_strName; }
    // Waits up to 100 times 50 ms for the flag to be released and locks it
    // again when `relock` is true; false when it stayed locked.
    bool WaitToUnlock(bool relock);

    // Replaces the sleep of every wait; an empty function restores Sleep.
    static void SetSleeper(Sleeper sleeper);

private:
    volatile bool m_bState = true;
    CString m_strName;
};

// The program's one instance: made locked at start-up, gone at exit.
CThreadSync* GetProgramThreadSync();
void CreateProgramThreadSync();
void DestroyProgramThreadSync();
