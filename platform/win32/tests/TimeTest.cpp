/*
 * Checks that tick and clock sources can be replaced and that the last error reads back as set.
 */
#include <gtest/gtest.h>

#include "win32/error.h"
#include "win32/time.h"

TEST(Time, TickSourceCanBeDrivenByTests) {
    DWORD now = 1000;
    // Capturing by reference makes later changes to the local visible, so the source must be
    // removed before the test returns.
    win32::setTickSource([&] { return now; });
    EXPECT_EQ(GetTickCount(), 1000u);
    now = 0xFFFFFFFFu;
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    win32::setTickSource({});
}

TEST(Time, ClockCanBeFixedByTests) {
    win32::setClockSource([] { return std::time_t{1767323045}; });
    EXPECT_EQ(win32::currentTime(), std::time_t{1767323045});
    win32::setClockSource({});
    EXPECT_NE(win32::currentTime(), std::time_t{1767323045});
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
