// Date and time pickers: the value as a SYSTEMTIME, refused values, and what
// the parent hears when the user picks.
#include <gtest/gtest.h>

#include "common_host.h"

using namespace commontest;

namespace {

// Each test gets a fresh dialog and reaches its pickers by id. set() passes on whether the picker
// accepted the value, and get() itself checks that the picker reports a valid one, so a failed
// read shows up in every test that calls it.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { dialog = openHost(); }
    void TearDown() override { DestroyWindow(dialog); }
    HWND picker(int id) const { return GetDlgItem(dialog, id); }
    LRESULT set(int id, const SYSTEMTIME& value, WPARAM flag = GDT_VALID) {
        return SendMessage(picker(id), DTM_SETSYSTEMTIME, flag, reinterpret_cast<LPARAM>(&value));
    }
    SYSTEMTIME get(int id) {
        SYSTEMTIME value{};
        EXPECT_EQ(SendMessage(picker(id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value)), GDT_VALID);
        return value;
    }

    HWND dialog = nullptr;
};

TEST_F(DateTimeTest, ValueRoundTripsAndShowsInThePickersForm) {
    // The third field is the day of the week, given as 0 although the date is a Thursday. The 4
    // read back below is therefore worked out from the date, not copied.
    const SYSTEMTIME moment{2026, 12, 0, 17, 16, 5, 9, 0};
    for (const int id : {IDC_DATE, IDC_TIME}) {
        EXPECT_TRUE(set(id, moment)) << id;
        const SYSTEMTIME read = get(id);
        EXPECT_EQ(read.wYear, 2026);
        EXPECT_EQ(read.wMonth, 12);
        EXPECT_EQ(read.wDay, 17);
        EXPECT_EQ(read.wDayOfWeek, 4) << "a Thursday, counted from Sunday";
        EXPECT_EQ(read.wHour, 16);
        EXPECT_EQ(read.wMinute, 5);
        EXPECT_EQ(read.wSecond, 9);
    }
    win32::DialogPilot pilot(dialog);
    EXPECT_EQ(pilot.text(IDC_DATE), "2026-12-17");
    EXPECT_EQ(pilot.text(IDC_TIME), "16:05:09");
    EXPECT_TRUE(host.of(WM_NOTIFY, DTN_DATETIMECHANGE).empty()) << "a message's change is not reported";
    // Without a structure to fill, the picker answers with an error.
    EXPECT_EQ(SendMessage(picker(IDC_DATE), DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);
}

TEST_F(DateTimeTest, BadValuesAreRefusedAndLeaveTheShownOne) {
    // A leap day in the last second of the day: the limits themselves are valid.
    const SYSTEMTIME kept{2020, 2, 0, 29, 23, 59, 59, 0};
    ASSERT_TRUE(set(IDC_DATE, kept));
    const SYSTEMTIME refused[] = {
        {2021, 2, 0, 29, 0, 0, 0, 0},   // no leap year
        {2021, 13, 0, 1, 0, 0, 0, 0},   // month
        {2021, 1, 0, 0, 0, 0, 0, 0},    // day
        {2021, 1, 0, 1, 24, 0, 0, 0},   // hour
        {2021, 1, 0, 1, 0, 60, 0, 0},   // minute
        {2021, 1, 0, 1, 0, 0, 60, 0},   // second
    };
    for (const SYSTEMTIME& value : refused) EXPECT_FALSE(set(IDC_DATE, value)) << value.wMonth << "/" << value.wDay;
    EXPECT_FALSE(set(IDC_DATE, SYSTEMTIME{2021, 1, 0, 1, 0, 0, 0, 0}, GDT_NONE)) << "no blank value without a box";
    EXPECT_FALSE(SendMessage(picker(IDC_DATE), DTM_SETSYSTEMTIME, GDT_VALID, 0));
    // After all the refusals the leap day must still be there, with no field taken over from a
    // refused value.
    const SYSTEMTIME read = get(IDC_DATE);
    EXPECT_EQ(read.wYear, 2020);
    EXPECT_EQ(read.wMonth, 2);
    EXPECT_EQ(read.wDay, 29);
}

TEST_F(DateTimeTest, PickingTellsTheParentTheNewValue) {
    // Both pickers get the same full moment, so each can show that it keeps the half it does not
    // display.
    ASSERT_TRUE(set(IDC_DATE, SYSTEMTIME{2026, 1, 0, 2, 3, 4, 5, 0}));
    ASSERT_TRUE(set(IDC_TIME, SYSTEMTIME{2026, 1, 0, 2, 3, 4, 5, 0}));
    win32::DialogPilot pilot(dialog);
    pilot.setText(IDC_DATE, "2027-03-04");
    pilot.setText(IDC_TIME, "11:22:33");
    const auto heard = host.of(WM_NOTIFY, DTN_DATETIMECHANGE);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].item, IDC_DATE);
    EXPECT_EQ(heard[0].oldState, static_cast<UINT>(GDT_VALID));
    // The digits are year, month, day, hour, minute and second: the picked 2027-03-04 followed by
    // the 03:04:05 set above.
    EXPECT_EQ(heard[0].data, 20270304030405) << "the date changes, the time stays";
    EXPECT_EQ(heard[1].item, IDC_TIME);
    EXPECT_EQ(heard[1].data, 20260102112233) << "the time changes, the date stays";

    host.heard.clear();
    EnableWindow(picker(IDC_TIME), FALSE);
    // The picker is disabled and the text is no time: nothing is reported, and the hour picked
    // before, 11, remains.
    pilot.setText(IDC_TIME, "not a time");
    EXPECT_TRUE(host.of(WM_NOTIFY, DTN_DATETIMECHANGE).empty());
    EXPECT_EQ(get(IDC_TIME).wHour, 11);
}

}  // namespace
