// The trigger time box: arrow presses and typed digits against the hour
// limits of cyclic and daily triggers.
#include <gtest/gtest.h>

#include "panelreports/TriggerTime.h"

namespace {

constexpr int kCyclic = 0;
constexpr int kDaily = 1;

TEST(TriggerTimeTest, ArrowPresses) {
    // Hours run from 1 to the type's limit, so 99 cyclic and 23 daily both step up to 1. No row
    // ends at 00:00: stepping 00:59 up would wrap the minutes to 0 and is expected as 00:01.
    struct Case {
        const char* what;
        TriggerTime start;
        // In these rows carets 0 to 2 step the hours and carets 3 to 5 the minutes.
        int caret;
        bool up;
        int type;
        const char* shown;
    } cases[] = {
        {"cyclic 99:59, hours up", {99, 59}, 1, true, kCyclic, "01:59"},
        {"daily 23:00, hours up", {23, 0}, 0, true, kDaily, "01:00"},
        {"minutes down at 01:00", {1, 0}, 4, false, kCyclic, "01:00"},
        {"cyclic hours down at 01:00", {1, 0}, 2, false, kCyclic, "00:01"},
        {"minutes down at 00:01", {0, 1}, 5, false, kCyclic, "00:01"},
        {"minutes up at 00:59", {0, 59}, 3, true, kCyclic, "00:01"},
        {"daily hours up at 22:10", {22, 10}, 0, true, kDaily, "23:10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTriggerTime(SpinTriggerTime(c.start, c.caret, c.up, c.type)), c.shown) << c.what;
}

TEST(TriggerTimeTest, TypedDigits) {
    // The caret is the position after the typed digit: 1 and 2 are the hour digits, 4 and 5 the
    // minute digits.
    EXPECT_EQ(FormatTriggerTime(TypeTriggerTime({10, 30}, 2, 0, kCyclic)), "10:30");
    const TriggerTime first = TypeTriggerTime({5, 30}, 1, 0, kDaily);
    EXPECT_EQ(FormatTriggerTime(first), "05:30");
    // The units digit makes the hour 00, which is expected to become the type's highest hour: 23
    // here, 99 for cyclic.
    EXPECT_EQ(FormatTriggerTime(TypeTriggerTime(first, 2, 0, kDaily)), "23:30");
    EXPECT_EQ(FormatTriggerTime(TypeTriggerTime(first, 2, 0, kCyclic)), "99:30");
    EXPECT_EQ(FormatTriggerTime(TypeTriggerTime({12, 30}, 1, 3, kDaily)), "01:30") << "32 is past 23";
    EXPECT_EQ(FormatTriggerTime(TypeTriggerTime({12, 30}, 4, 7, kDaily)), "12:00") << "70 minutes";
    EXPECT_EQ(FormatTriggerTime(TypeTriggerTime({12, 30}, 5, 9, kDaily)), "12:39");
    EXPECT_EQ(FormatTriggerTime(TypeTriggerTime({12, 30}, 3, 9, kDaily)), "12:30") << "the colon";
}

}  // namespace
