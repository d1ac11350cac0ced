// The panel clock's conversions of second counts into dates and durations.
#include <gtest/gtest.h>

#include "PanelClock.h"

namespace saveget {
namespace {

constexpr DWORD kDay = 86400;

TEST(PanelClock, Dates) {
    struct Case {
        DWORD seconds;
        int year, month, day, hour, minute, second, weekday;
    };
    const Case cases[] = {
        {0, 1995, 1, 1, 0, 0, 0, 7},
        {(365 + 59) * kDay, 1996, 2, 29, 0, 0, 0, 4},
        {(365 + 58) * kDay + 23 * 3600 + 59 * 60 + 59, 1996, 2, 28, 23, 59, 59, 3},
        {(365 + 60) * kDay, 1996, 3, 1, 0, 0, 0, 5},
        {(365 + 366) * kDay - 1, 1996, 12, 31, 23, 59, 59, 2},
        {59 * kDay, 1995, 3, 1, 0, 0, 0, 3},
        {1461 * kDay, 1999, 1, 1, 0, 0, 0, 5},
        {(5 * 365 + 1) * kDay + 3723, 2000, 1, 1, 1, 2, 3, 6},
        {(5 * 365 + 1 + 59) * kDay, 2000, 2, 29, 0, 0, 0, 2},
        {static_cast<DWORD>(11323) * kDay, 2026, 1, 1, 0, 0, 0, 4},
    };
    for (const Case& c : cases) {
        PanelDateRecord out = {};
        EXPECT_EQ(SecondsToDateTime(c.seconds, out), c.weekday) << c.seconds;
        EXPECT_EQ(out[5] | out[6] << 8, c.year) << c.seconds;
        EXPECT_EQ(out[4], c.month) << c.seconds;
        EXPECT_EQ(out[3], c.day) << c.seconds;
        EXPECT_EQ(out[2], c.hour) << c.seconds;
        EXPECT_EQ(out[1], c.minute) << c.seconds;
        EXPECT_EQ(out[0], c.second) << c.seconds;
    }
}

TEST(PanelClock, DurationsKeepTheLowHourByte) {
    const struct {
        DWORD seconds;
        BYTE hour, minute, second;
    } cases[] = {{0, 0, 0, 0}, {3725, 1, 2, 5}, {256 * 3600 + 61, 0, 1, 1}};
    for (const auto& c : cases) {
        PanelTimeRecord out = {};
        SecondsToTime(c.seconds, out);
        EXPECT_EQ(out[0], c.second);
        EXPECT_EQ(out[1], c.minute);
        EXPECT_EQ(out[2], c.hour);
    }
}

}  // namespace
}  // namespace saveget
