/*
 * Gives the tick count and the wall clock, each from a replaceable source or, when none is set,
 * from the system. One mutex guards both sources and is held while a source runs, so a source must
 * not call back into these functions.
 */
#include "win32/time.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

std::mutex sourceMutex;
std::function<DWORD()> tickSource;
std::function<std::time_t()> clockSource;

DWORD systemTicks() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<DWORD>(ms);
}

}  // namespace

extern "C" DWORD GetTickCount() {
    std::lock_guard lock(sourceMutex);
    return tickSource ? tickSource() : systemTicks();
}

extern "C" void Sleep(DWORD milliseconds) {
    // Sleeps in real time even when a tick source is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace win32 {
void setTickSource(std::function<DWORD()> source) {
    std::lock_guard lock(sourceMutex);
    tickSource = std::move(source);
}

std::time_t currentTime() {
    std::lock_guard lock(sourceMutex);
    return clockSource ? clockSource() : std::time(nullptr);
}

void setClockSource(std::function<std::time_t()> source) {
    std::lock_guard lock(sourceMutex);
    clockSource = std::move(source);
}
}  // namespace win32
