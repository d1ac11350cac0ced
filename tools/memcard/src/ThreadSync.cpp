#include "memcard/ThreadSync.h"

#include <chrono>
#include <thread>

CThreadSync::~CThreadSync() = default;

bool CThreadSync::WaitToUnlock(bool relock) {
    for (int look = 0; look < kLooks; ++look) {
        if (relock ? m_released.exchange(false) : m_released.load()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookIntervalMs));
    }
    return false;
}
