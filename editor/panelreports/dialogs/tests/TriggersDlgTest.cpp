// The "Triggers" dialog: adding and deleting triggers, their report, type
// and time, and the time box's arrows and digits.
#include <gtest/gtest.h>

#include "ReportSetFixture.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "panelreportdialogs/ReportTriggersDlg.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

// An empty selection is how an edit control places its caret, so start and end are the same
// position. The caret decides whether an arrow press or a digit changes the hours or the minutes,
// so the scripts set it before they spin or type.
void PutCaret(win32::DialogPilot& pilot, int position) {
    SendMessage(pilot.control(IDC_TRIGGER_TIME), EM_SETSEL, static_cast<WPARAM>(position), position);
}

// The script is queued before DoModal, which returns once the dialog has closed; each script
// therefore ends by pressing OK. The dialog works on the test's own set, so a test checks the
// stored triggers after this returns.
INT_PTR RunTriggers(CPanelReports* set, win32::DialogScript script) {
    win32::scriptNextDialog(std::move(script));
    CReportTriggersDlg dialog;
    dialog.SetReportSet(set);
    return dialog.DoModal();
}

TEST(TriggersDlgTest, WithoutReportsAddOnlySaysSo) {
    reporttest::ReportSet set;
    win32::MessageBoxSink boxes;
    RunTriggers(set.get(), [](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(IDC_TRIGGER_TIME));
        pilot.press(IDC_TRIGGER_ADD);
        EXPECT_TRUE(pilot.items(IDC_TRIGGER_LIST).empty());
        pilot.press(IDOK);
    });
    // ASSERT rather than EXPECT: the next line indexes the first box and must not run when there
    // is none.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "You must define at least one report to use triggers");
    EXPECT_TRUE(set->triggers.empty());
}

// Adds one trigger and changes nothing but its report, so the hour read back at the end is the
// default 1 of a new trigger.
TEST(TriggersDlgTest, ANewTriggerIsCyclicEveryHourForTheFirstReport) {
    reporttest::ReportSet set(2);
    const INT_PTR result = RunTriggers(set.get(), [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_TRIGGER_TYPE), (std::vector<std::string>{"Cyclic", "Every day"}));
        EXPECT_EQ(pilot.items(IDC_TRIGGER_REPORT), (std::vector<std::string>{"Report 1", "Report 2"}));
        pilot.press(IDC_TRIGGER_ADD);
        EXPECT_EQ(pilot.items(IDC_TRIGGER_LIST), (std::vector<std::string>{"Cyclic"}));
        EXPECT_EQ(pilot.selection(IDC_TRIGGER_LIST), 0);
        EXPECT_EQ(pilot.selection(IDC_TRIGGER_REPORT), 0);
        EXPECT_EQ(pilot.text(IDC_TRIGGER_TIME), "01:00");
        EXPECT_TRUE(pilot.isEnabled(IDC_TRIGGER_TIME));
        pilot.choose(IDC_TRIGGER_REPORT, 1);
        pilot.press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(set->triggers.size(), 1u);
    // Reports are stored by index from 0, so 1 stands for "Report 2", the second entry chosen in
    // the script.
    EXPECT_EQ(set->triggers[0].report, 1);
    EXPECT_EQ(set->triggers[0].hours, 1);
}

// Four triggers cover the edges of the hour range: 0 is cyclic at its limit of 99, 1 is daily at
// its limit of 23, 2 is cyclic with 45 hours, which a daily trigger cannot hold, and 3 has a
// weekday type.
TEST(TriggersDlgTest, TheTimeBoxFollowsArrowsDigitsAndTheType) {
    reporttest::ReportSet set(1);
    set->triggers.emplace_back(0);
    set->triggers.back().hours = 99;
    set->triggers.back().minutes = 59;
    set->triggers.emplace_back(0);
    set->triggers.back().type = 1;
    set->triggers.back().hours = 23;
    set->triggers.emplace_back(0);
    set->triggers.back().hours = 45;
    set->triggers.back().minutes = 10;
    set->triggers.emplace_back(0);
    // Type 5 is string 9797 + 5 = 9802, "Every thursday"; the type box offers types 0 and 1.
    set->triggers.back().type = 5;
    RunTriggers(set.get(), [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_TRIGGER_LIST),
                  (std::vector<std::string>{"Cyclic", "Every day", "Cyclic", "Every thursday"}));
        pilot.choose(IDC_TRIGGER_LIST, 0);
        // Position 1 lies within the hours, so the arrow takes 99 past the cyclic limit and the
        // box restarts at 01; the minutes stay 59.
        PutCaret(pilot, 1);
        pilot.spin(IDC_TRIGGER_SPIN, true);
        EXPECT_EQ(pilot.text(IDC_TRIGGER_TIME), "01:59");
        pilot.choose(IDC_TRIGGER_LIST, 1);
        PutCaret(pilot, 0);
        pilot.spin(IDC_TRIGGER_SPIN, true);
        EXPECT_EQ(pilot.text(IDC_TRIGGER_TIME), "01:00");
        pilot.choose(IDC_TRIGGER_LIST, 2);
        // As a time of day, 45 hours are out of range and become 00, not the 01 an arrow press
        // gives.
        pilot.choose(IDC_TRIGGER_TYPE, 1);
        EXPECT_EQ(pilot.text(IDC_TRIGGER_TIME), "00:10");
        // The list entry is renamed in place: its text follows the new type while the selection
        // stays on it.
        EXPECT_EQ(pilot.items(IDC_TRIGGER_LIST)[2], "Every day");
        EXPECT_EQ(pilot.selection(IDC_TRIGGER_LIST), 2);
        pilot.choose(IDC_TRIGGER_LIST, 3);
        EXPECT_EQ(pilot.selection(IDC_TRIGGER_TYPE), -1) << "a weekday type is not offered";
        pilot.press(IDOK);
    });
    EXPECT_EQ(set->triggers[0].hours, 1);
    EXPECT_EQ(set->triggers[1].hours, 1);
    EXPECT_EQ(set->triggers[2].type, 1);
    EXPECT_EQ(set->triggers[2].hours, 0);
}

// The first 0 replaces the tens digit of 05 and changes nothing; the second replaces the units
// digit, and the resulting hour 0 turns into 23.
TEST(TriggersDlgTest, DigitsTypedIntoTheTimeBox) {
    reporttest::ReportSet set(1);
    set->triggers.emplace_back(0);
    set->triggers.back().type = 1;
    set->triggers.back().hours = 5;
    set->triggers.back().minutes = 30;
    RunTriggers(set.get(), [](win32::DialogPilot& pilot) {
        pilot.choose(IDC_TRIGGER_LIST, 0);
        PutCaret(pilot, 0);
        pilot.type(IDC_TRIGGER_TIME, "0");
        EXPECT_EQ(pilot.text(IDC_TRIGGER_TIME), "05:30");
        pilot.type(IDC_TRIGGER_TIME, "0");
        EXPECT_EQ(pilot.text(IDC_TRIGGER_TIME), "23:30") << "hour 0 of a daily trigger";
        pilot.press(IDOK);
    });
    EXPECT_EQ(set->triggers[0].hours, 23);
}

TEST(TriggersDlgTest, DeleteSelectsTheNextOrThePrevious) {
    reporttest::ReportSet set(1);
    for (int i = 0; i < 3; ++i) {
        set->triggers.emplace_back(0);
        // All three entries read "Cyclic" with hour 1, so the minutes 0, 1 and 2 tell which
        // trigger is left.
        set->triggers.back().minutes = static_cast<WORD>(i);
    }
    RunTriggers(set.get(), [](win32::DialogPilot& pilot) {
        pilot.press(IDC_TRIGGER_DELETE);
        EXPECT_EQ(pilot.items(IDC_TRIGGER_LIST).size(), 3u) << "nothing selected";
        pilot.choose(IDC_TRIGGER_LIST, 1);
        pilot.press(IDC_TRIGGER_DELETE);
        EXPECT_EQ(pilot.selection(IDC_TRIGGER_LIST), 1);
        // Deleting index 1 leaves minutes 0 and 2; index 1 is now the former third trigger.
        // Deleting that one, the last in the list, moves the selection back to 0.
        EXPECT_EQ(pilot.text(IDC_TRIGGER_TIME), "01:02");
        pilot.press(IDC_TRIGGER_DELETE);
        EXPECT_EQ(pilot.selection(IDC_TRIGGER_LIST), 0);
        pilot.press(IDC_TRIGGER_DELETE);
        EXPECT_EQ(pilot.selection(IDC_TRIGGER_LIST), -1);
        EXPECT_FALSE(pilot.isEnabled(IDC_TRIGGER_TYPE));
        pilot.press(IDOK);
    });
    EXPECT_TRUE(set->triggers.empty());
}

}  // namespace
