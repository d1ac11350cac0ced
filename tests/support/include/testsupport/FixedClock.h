// A wall clock that stands still for as long as the object lives: what the
// code under test stamps into images, files and printouts is then known,
// whenever the test runs (a minute or a year turning over changes nothing).
#pragma once

#include <ctime>

#include "win32/time.h"

namespace testsupport {

class FixedClock {
public:
    // The given local time.
    FixedClock(int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        time_ = std::mktime(&local);
        const std::time_t fixed = time_;
        win32::setClockSource([fixed] { return fixed; });
    }
    ~FixedClock() { win32::setClockSource({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    std::time_t time() const { return time_; }

private:
    std::time_t time_ = 0;
};

}  // namespace testsupport
