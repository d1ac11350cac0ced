// Timers. Each one posts WM_TIMER when its interval has run, once: a timer
// message already waiting is not doubled, as on Windows. In manual mode no
// clock runs and a test fires timers by hand.
#include <QTimer>
#include <map>
#include <memory>

#include "gui_thread.h"
#include "message_queue.h"
#include "win32ui/testing.h"

#include "win32/time.h"

namespace win32::ui {
namespace {

// An entry in the map is what makes a timer active. The clock may be null, in manual mode or
// without an application, and the timer still exists.
struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    TIMERPROC procedure = nullptr;
    std::unique_ptr<QTimer> clock;
};

using TimerKey = std::pair<HWND, UINT_PTR>;
std::map<TimerKey, Timer> timers;  // GUI thread only
bool manualTimers = false;
UINT_PTR nextThreadTimerId = 0x7F00;

void post(const Timer& timer) {
    if (timerMessageWaiting(timer.window, timer.id)) return;
    postToGuiQueue(MSG{timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure), GetTickCount(), {}});
}

// Dropping the old clock first means a restarted timer runs its full interval again.
void startClock(Timer& timer) {
    timer.clock.reset();
    if (manualTimers || !QCoreApplication::instance()) return;
    timer.clock = std::make_unique<QTimer>();
    // Intervals under 10 ms run at 10, while the entry keeps the requested value, which
    // timerInterval reports.
    timer.clock->setInterval(static_cast<int>(std::max<UINT>(timer.interval, 10)));
    const TimerKey key{timer.window, timer.id};
    // The clock holds only the key and looks the timer up at each tick, so it posts what the entry
    // says at that moment.
    QObject::connect(timer.clock.get(), &QTimer::timeout, [key] {
        const auto found = timers.find(key);
        if (found != timers.end()) post(found->second);
    });
    timer.clock->start();
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    if (window && !findWindow(window)) return 0;
    return onGuiThread([&]() -> UINT_PTR {
        // A timer without a window gets a fresh id and the caller's is ignored; the caller needs
        // the returned id to kill it.
        if (!window) id = nextThreadTimerId++;
        // Setting an existing window and id again reuses the entry, with new interval, procedure
        // and clock.
        Timer& timer = timers[{window, id}];
        timer.window = window;
        timer.id = id;
        timer.interval = elapse;
        timer.procedure = procedure;
        startClock(timer);
        return window ? (id ? id : 1) : id;
    });
}

// Erasing the entry destroys its clock with it. A WM_TIMER already posted is not taken back here.
extern "C" BOOL KillTimer(HWND window, UINT_PTR id) {
    return onGuiThread([&]() -> BOOL {
        if (window && id == 0 && !IsWindow(window)) return FALSE;
        // Id 0 with a window that is going away: all of its timers.
        if (id == 0 && window) {
            std::erase_if(timers, [&](const auto& entry) { return entry.first.first == window; });
            return TRUE;
        }
        return timers.erase({window, id}) ? TRUE : FALSE;
    });
}

namespace win32 {

void setManualTimers(bool manual) {
    ui::onGuiThread([&] {
        ui::manualTimers = manual;
        // Existing timers follow the switch too: their clocks are dropped, or started from the
        // beginning.
        for (auto& [key, timer] : ui::timers) ui::startClock(timer);
    });
}

bool fireTimer(HWND window, UINT_PTR id) {
    return ui::onGuiThread([&] {
        const auto found = ui::timers.find({window, id});
        if (found == ui::timers.end()) return false;
        ui::post(found->second);
        // The message is handled before the call returns. The handler may kill the timer, so found
        // must not be used after this.
        ui::runPendingWork();
        return true;
    });
}

bool isTimerActive(HWND window, UINT_PTR id) {
    return ui::onGuiThread([&] { return ui::timers.count({window, id}) > 0; });
}

// Gives 0 for an unknown timer, and also for one set with an interval of 0.
UINT timerInterval(HWND window, UINT_PTR id) {
    return ui::onGuiThread([&]() -> UINT {
        const auto found = ui::timers.find({window, id});
        return found == ui::timers.end() ? 0 : found->second.interval;
    });
}

}  // namespace win32
