// The lock flag between a card operation and the progress window's thread:
// the operation clears it, the window sets it once it exists, and the
// operation waits for it (a while) before it talks to the window.
#pragma once

#include <atomic>

class CThreadSync {
public:
    explicit CThreadSync(bool released = true) : m_released(released) {}
    virtual ~CThreadSync();
    CThreadSync(const CThreadSync& other) : m_released(other.m_released.load()) {}
    CThreadSync& operator=(const CThreadSync& other) {
        m_released = other.m_released.load();
        return *this;
    }

    void Lock() { m_released = false; }
    void Release() { m_released = true; }
    bool State() const { return m_released; }
    // True as soon as the flag is set (cleared again when `relock`); false
    // after 100 looks 50 milliseconds apart, the flag left as it was.
    bool WaitToUnlock(bool relock);

    static constexpr int kLooks = 100;
    static constexpr int kLookIntervalMs = 50;

private:
    std::atomic<bool> m_released;
};
