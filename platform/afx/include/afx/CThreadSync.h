// A lock flag that one thread sets and another waits for: the memory-card
// operations wait on it for their progress window, and the report editor
// keeps one for the libraries that link against it. The flag alone is the
// meeting point, so it is read and written whole (atomic) and the wait polls.
#pragma once

#include <atomic>
#include <functional>

#include "afx/CString.h"
#include "platform_afx_export.h"

class PLATFORM_AFX_EXPORT CThreadSync {
public:
    static constexpr int kWaits = 100;
    static constexpr unsigned kWaitMilliseconds = 50;
    // How a wait sleeps; tests count the waits instead.
    using Sleeper = std::function<void(unsigned milliseconds)>;

    // `released`: true unlocked, false locked.
    explicit CThreadSync(bool released = true);
    CThreadSync(const CString& name, bool released);
    CThreadSync(const CThreadSync& other);
    CThreadSync& operator=(const CThreadSync& other);
    virtual ~CThreadSync();

    void Lock() { m_released = false; }
    void Release() { m_released = true; }
    bool State() const { return m_released; }
    const CString& GetName() const { return m_strName; }
    // True as soon as the flag is set (cleared again, in the same step, when
    // `relock`); false after 100 waits of 50 ms, the flag left as it was.
    bool WaitToUnlock(bool relock);

    // Replaces the sleep of every wait; an empty function restores Sleep.
    static void SetSleeper(Sleeper sleeper);

private:
    std::atomic<bool> m_released;
    CString m_strName;
};
