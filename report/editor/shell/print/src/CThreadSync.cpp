/*
 * Implements a polled lock flag: a wait checks the flag, sleeps through a replaceable sleeper and
 * checks again, while one static owner holds the program's instance, which reads as null before
 * creation and after destruction.
 */
#include "reportprinting/CThreadSync.h"

#include <memory>
#include <mutex>

#include "win32/time.h"

namespace {

std::mutex sleeperMutex;
CThreadSync::Sleeper& sleeper() {
    static CThreadSync::Sleeper installed;
    return installed;
}

void sleepFor(unsigned milliseconds) {
    // The copy is taken under the mutex but called outside it, so a sleeper may itself call
    // SetSleeper without deadlock.
    CThreadSync::Sleeper chosen;
    {
        std::lock_guard lock(sleeperMutex);
        chosen = sleeper();
    }
    if (chosen) chosen(milliseconds);
    else ::Sleep(milliseconds);
}

std::unique_ptr<CThreadSync>& programInstance() {
    static std::unique_ptr<CThreadSync> instance;
    return instance;
}

}  // namespace

CThreadSync::CThreadSync(bool released) : m_bState(released) {}

CThreadSync::CThreadSync(const CString& name, bool released) : m_bState(released), m_strName(name) {}

CThreadSync::~CThreadSync() = default;

bool CThreadSync::WaitToUnlock(bool relock) {
    // 100 waits of 50 ms give up after about 5 seconds.
    for (int i = 0; i < kWaits; ++i) {
        if (m_bState) {
            if (relock) m_bState = false;
            return true;
        }
        sleepFor(kWaitMilliseconds);
    }
    return false;
}

void CThreadSync::SetSleeper(Sleeper installed) {
    std::lock_guard lock(sleeperMutex);
    sleeper() = std::move(installed);
}

CThreadSync* GetProgramThreadSync() { return programInstance().get(); }

void CreateProgramThreadSync() { programInstance() = std::make_unique<CThreadSync>(false); }

void DestroyProgramThreadSync() { programInstance().reset(); }
