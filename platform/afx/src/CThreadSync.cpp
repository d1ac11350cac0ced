/*
 * Keeps a lock as one atomic released flag, which waiters poll a bounded number of times, sleeping
 * between looks through an installed function or, if none is set, the system Sleep.
 */
#include "afx/CThreadSync.h"

#include <mutex>

#include "win32/time.h"

namespace {

std::mutex sleeperMutex;
CThreadSync::Sleeper& sleeper() {
    static CThreadSync::Sleeper installed;
    return installed;
}

void sleepFor(unsigned milliseconds) {
    // The sleeper is copied out and called after the mutex is dropped, so a long sleep holds up
    // neither other waiters nor SetSleeper.
    CThreadSync::Sleeper chosen;
    {
        std::lock_guard lock(sleeperMutex);
        chosen = sleeper();
    }
    if (chosen) chosen(milliseconds);
    else ::Sleep(milliseconds);
}

}  // namespace

CThreadSync::CThreadSync(bool released) : m_released(released) {}

CThreadSync::CThreadSync(const CString& name, bool released) : m_released(released), m_strName(name) {}

CThreadSync::CThreadSync(const CThreadSync& other) : m_released(other.m_released.load()), m_strName(other.m_strName) {}

CThreadSync& CThreadSync::operator=(const CThreadSync& other) {
    m_released = other.m_released.load();
    m_strName = other.m_strName;
    return *this;
}

CThreadSync::~CThreadSync() = default;

bool CThreadSync::WaitToUnlock(bool relock) {
    for (int i = 0; i < kWaits; ++i) {
        // The exchange tests and takes the flag in one step, so one of several relocking waiters
        // wins; a plain load leaves it released.
        if (relock ? m_released.exchange(false) : m_released.load()) return true;
        sleepFor(kWaitMilliseconds);
    }
    return false;
}

void CThreadSync::SetSleeper(Sleeper installed) {
    std::lock_guard lock(sleeperMutex);
    sleeper() = std::move(installed);
}
