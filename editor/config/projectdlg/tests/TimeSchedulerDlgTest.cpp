// The time scheduler: the checks OK runs on each trigger, the project's
// scheduler table as the dialog writes and reads it, and the dialog as a
// user drives it (new triggers, the pages, refused deletes, macros).
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "model/macros/MacroKeyData.h"
#include "projectdlg/TimeSchedulerDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

// Tests the time scheduler at three levels: CheckTrigger on single triggers, the table in the
// project record written and read without a window, and the dialog on top of both. The dialog
// loads the table into its own list, lets two tab pages edit the selected trigger, and at OK
// checks the triggers before it writes table and macro keys back; Cancel leaves both alone. Macros
// work on a copy of the touch keys until then. TableProject owns the record and frees its table,
// and the dialog fixture counts the calls to the document services.
constexpr int kList = 1000;
constexpr int kEditMacro = 1012;
constexpr int kTabs = 1033;
constexpr int kToolBar = 131;
constexpr int kAdd = 33114;
constexpr int kDelete = 33115;
constexpr int kYearly = 1004, kHourly = 1007, kSingleShot = 1008, kEvery = 1015;
constexpr int kYear = 1009, kMonth = 1010, kDay = 1011, kHour = 1013, kMinute = 1014, kWeekday = 1016;
constexpr int kAlways = 6384, kPeriodOnly = 1392, kAfterDate = 1038, kAfterDatePicker = 1035;

LONG LocalTime(int year, int month, int day, int hour = 0, int minute = 0) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so May 2024 becomes 124 and 4.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // -1 lets mktime find out whether daylight saving applies. A fixed 0 would shift summer times
    // by an hour where it does.
    t.tm_isdst = -1;
    return static_cast<LONG>(std::mktime(&t));
}

// Clicks a tab of the dialog's tab control as a person would.
void ClickTab(HWND dialog, int tab) {
    const HWND tabs = ::GetDlgItem(dialog, kTabs);
    RECT r{};
    ::SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r));
    // The middle of the tab in the tab control's own client coordinates, as mouse messages expect
    // them, with x in the low word and y in the high word.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::SendMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessage(tabs, WM_LBUTTONUP, 0, at);
    // Lets the page change finish before the script looks at which page is visible.
    win32::DialogPilot::settle();
}

// Sets the kind and the time fields; name, macro key and period keep the values the constructor
// gives them.
CTSTTrigger Timing(int kind, int day, int month, int year, int hour, int minute) {
    CTSTTrigger t;
    t.m_nKind = kind;
    t.m_nDay = day;
    t.m_nMonth = month;
    t.m_nYear = year;
    t.m_nHour = hour;
    t.m_nMinute = minute;
    return t;
}

TEST(TimeSchedulerCheckTest, DatesAndTimesByKind) {
    struct Case {
        const char* what;
        CTSTTrigger trigger;
        TriggerCheck::Failure failure;
        // The control that should get the focus after a failure. 0 means that none is named, which
        // holds for valid triggers and also for a wrong minute of an hourly one.
        int focus;
    };
    // Which fields count depends on the kind. A yearly 29 February passes despite the year 2001,
    // because the year is ignored and 2000 is a leap year; the single shot uses its real year and
    // fails. An interval may have 0 days as long as hours or minutes are set. Hourly triggers look
    // at the minute alone, so hour 99 passes. With both hour and minute wrong, the hour is
    // reported.
    const Case cases[] = {
        {"yearly 29 February (checked in 2000)", Timing(SCHED_YEARLY, 29, 2, 2001, 0, 0), TriggerCheck::None, 0},
        {"yearly 31 April", Timing(SCHED_YEARLY, 31, 4, 2000, 0, 0), TriggerCheck::InvalidDateTime, kDay},
        {"yearly month 13", Timing(SCHED_YEARLY, 1, 13, 2000, 0, 0), TriggerCheck::InvalidDateTime, kMonth},
        {"single shot 29 February 2001", Timing(SCHED_SINGLE_SHOT, 29, 2, 2001, 0, 0), TriggerCheck::InvalidDateTime, kDay},
        {"single shot in 2040", Timing(SCHED_SINGLE_SHOT, 1, 6, 2040, 12, 0), TriggerCheck::InvalidDateTime, kYear},
        {"single shot in 2038", Timing(SCHED_SINGLE_SHOT, 1, 1, 2038, 12, 0), TriggerCheck::None, 0},
        {"every 0 days 0:00", Timing(SCHED_EVERY, 0, 0, 2000, 0, 0), TriggerCheck::InvalidDateTime, kDay},
        {"every 0 days 0:30", Timing(SCHED_EVERY, 0, 0, 2000, 0, 30), TriggerCheck::None, 0},
        {"every 32 days", Timing(SCHED_EVERY, 32, 0, 2000, 1, 0), TriggerCheck::InvalidDateTime, kDay},
        {"hourly minute 75", Timing(SCHED_HOURLY, 1, 1, 2000, 0, 75), TriggerCheck::InvalidDateTime, 0},
        {"hourly ignores the hour", Timing(SCHED_HOURLY, 1, 1, 2000, 99, 5), TriggerCheck::None, 0},
        {"daily hour 24", Timing(SCHED_DAILY, 1, 1, 2000, 24, 0), TriggerCheck::InvalidDateTime, kHour},
        {"weekly minute 60", Timing(SCHED_WEEKLY, 1, 1, 2000, 5, 60), TriggerCheck::InvalidDateTime, kMinute},
        {"hour and minute wrong: the hour", Timing(SCHED_WEEKLY, 1, 1, 2000, 30, 60), TriggerCheck::InvalidDateTime, kHour},
    };
    // Copied, not referenced: CheckTrigger may change the trigger it is given, as the next test
    // shows, and the table is const.
    for (Case c : cases) {
        const TriggerCheck check = CheckTrigger(c.trigger);
        EXPECT_EQ(check.failure, c.failure) << c.what;
        EXPECT_EQ(check.focusControl, c.focus) << c.what;
    }
}

TEST(TimeSchedulerCheckTest, PeriodNeedsABoundAndAnOrder) {
    CTSTTrigger none;
    // A period is asked for but no bound is ticked. The check reports this and also resets the
    // trigger, so a second check of it would pass.
    none.m_nPeriod = 1;
    EXPECT_EQ(CheckTrigger(none).failure, TriggerCheck::NoPeriod);
    EXPECT_EQ(none.m_nPeriod, 0) << "the trigger falls back to always active";

    CTSTTrigger t;
    t.m_nPeriod = 1;
    t.m_bFlags[PERIOD_AFTER_DATE] = t.m_bFlags[PERIOD_BEFORE_DATE] = 1;
    t.m_times[PERIOD_AFTER_DATE] = LocalTime(2024, 5, 10, 15);
    // The 9th lies before the 10th, so the order is wrong.
    t.m_times[PERIOD_BEFORE_DATE] = LocalTime(2024, 5, 9, 20);
    EXPECT_EQ(CheckTrigger(t).failure, TriggerCheck::PeriodOrder);
    // 9:00 is earlier than 15:00 on the same 10 May, yet this passes: date bounds are compared by
    // day, and the hours inside them do not count.
    t.m_times[PERIOD_BEFORE_DATE] = LocalTime(2024, 5, 10, 9);
    EXPECT_EQ(CheckTrigger(t).failure, TriggerCheck::None) << "the same day without both times";
    t.m_bFlags[PERIOD_AFTER_TIME] = t.m_bFlags[PERIOD_BEFORE_TIME] = 1;
    // 10:30 in 2020 against 10:00 in 2030. As full time stamps they would be in order, but as
    // times of day the end comes before the start. Moving the end to 11:00 cures it.
    t.m_times[PERIOD_AFTER_TIME] = LocalTime(2020, 1, 1, 10, 30);
    t.m_times[PERIOD_BEFORE_TIME] = LocalTime(2030, 1, 1, 10, 0);
    EXPECT_EQ(CheckTrigger(t).failure, TriggerCheck::PeriodOrder) << "only the time of day counts";
    t.m_times[PERIOD_BEFORE_TIME] = LocalTime(2030, 1, 1, 11, 0);
    EXPECT_EQ(CheckTrigger(t).failure, TriggerCheck::None);
}

// A project record whose scheduler table the test owns.
class TableProject {
public:
    // Zeroing makes the triggers handle 0, which stands for a project without a scheduler table.
    TableProject() { std::memset(&project, 0, sizeof project); }
    ~TableProject() { FreeSchedulerTable(project); }
    sSCHEDTABLE Head() const {
        sSCHEDTABLE table{};
        // The record holds a VADDR, not a pointer, so it has to be resolved before it can be read.
        // The head is copied out; changing the copy does not change the table.
        std::memcpy(&table, win32::resolve(project.triggers, sizeof table).data(), sizeof table);
        return table;
    }
    sSCHEDENTRY Entry(std::size_t i) const {
        sSCHEDENTRY entry{};
        // Entries lie 61 bytes apart with no padding between them, so entry 1 starts at byte 61.
        // Nothing checks i here; it must be below the number of entries held.
        std::memcpy(&entry, win32::resolve(Head().entries).data() + i * 61, sizeof entry);
        return entry;
    }
    sPROJECT project;
};

TEST(SchedulerTableTest, EntriesAreWrittenInListOrderAndReadBack) {
    TableProject p;
    CTSTTrigger yearly;
    yearly.m_strName = "Shift start";
    yearly.m_nMacroKey = 3;
    yearly.m_nPeriod = 1;
    yearly.m_bFlags[PERIOD_BEFORE_TIME] = 1;
    // An arbitrary value that must come back unchanged; writing does not reduce it to a time of
    // day.
    yearly.m_times[PERIOD_BEFORE_TIME] = 123456;
    CTSTTrigger shot = Timing(SCHED_SINGLE_SHOT, 4, 7, 2030, 6, 15);
    shot.m_strName = "Once";
    shot.m_bFlags[PERIOD_AFTER_DATE] = 1;  // left from another kind
    ASSERT_TRUE(WriteSchedulerTable(p.project, {&yearly, &shot}));

    EXPECT_EQ(+p.Head().count, 2u);
    // Two entries need at least 122 bytes; the block itself may be larger.
    EXPECT_GE(win32::resolve(p.Head().entries).size(), 2u * 61);
    const auto bytes = win32::resolve(p.Head().entries);
    LONG position = 0;
    // Byte 61 + 41 = 102 is the position field of the second entry. It is copied because a LONG at
    // that offset of packed data need not be aligned.
    std::memcpy(&position, bytes.data() + 61 + 41, 4);
    EXPECT_EQ(position, 1) << "the position of the second row, at byte 41";
    const sSCHEDENTRY first = p.Entry(0), second = p.Entry(1);
    EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(first.name).data()), "Shift start");
    // The unary plus hands gtest a promoted copy of the field, so a byte-sized one is compared and
    // printed as a number instead of a character.
    EXPECT_EQ(+first.macroKey, 3);
    EXPECT_EQ(+first.periodOnly, 1);
    EXPECT_EQ(+first.beforeTimeSet, 1);
    EXPECT_EQ(+first.beforeTime, 123456);
    EXPECT_EQ(+second.kind, SCHED_SINGLE_SHOT);
    EXPECT_EQ(+second.afterDateSet, 0) << "a single shot has no period";
    EXPECT_EQ(+second.year, 2030);
    // Bytes 45 to 60 close the 61-byte entry. They must be written as zeros, not left with
    // whatever the memory held.
    for (BYTE b : bytes.subspan(61 + 45, 16)) EXPECT_EQ(b, 0);

    const auto read = ReadSchedulerTable(p.project);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->m_strName, "Shift start");
    EXPECT_EQ(read[1]->m_nMonth, 7);
    EXPECT_EQ(read[1]->m_nMinute, 15);

    // Writing an empty list also takes away the table written before, and the handle goes back to
    // 0.
    ASSERT_TRUE(WriteSchedulerTable(p.project, {}));
    EXPECT_EQ(+p.project.triggers, 0u) << "no rows leave no table";
}

TEST(SchedulerTableTest, ACountBeyondTheArrayReadsOnlyWhatIsHeld) {
    TableProject p;
    CTSTTrigger one;
    ASSERT_TRUE(WriteSchedulerTable(p.project, {&one}));
    sSCHEDTABLE head = p.Head();
    // The array was made for one entry. The reader must go by the size of the block as well as by
    // the count, or it would run past the end.
    head.count = 1000;
    std::memcpy(win32::resolve(p.project.triggers).data(), &head, sizeof head);
    EXPECT_EQ(ReadSchedulerTable(p.project).size(), 1u);
    // The real count is put back before TableProject's destructor frees the table, which would
    // otherwise walk 1000 entries.
    head.count = 1;  // the release reads the count too
    std::memcpy(win32::resolve(p.project.triggers).data(), &head, sizeof head);
}

// The dialog over a project record, a touch-key list and recorded services.
class TimeSchedulerDlgTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture and the dialog gets the addresses of its project and keys,
    // so changes made at OK can be read here after DoModal.
    CTSTDlg::Services Services() {
        CTSTDlg::Services s;
        s.project = &table.project;
        s.keyMacros = &keys;
        s.commitPendingEdits = [this] { ++commits; };
        // With usedPosition at -1 no trigger counts as used, since list positions start at 0.
        s.isTriggerUsed = [this](int position) { return position == usedPosition; };
        s.editMacro = [this](CPrimitiveDataVector&, int keyCode) {
            editedKeys.push_back(keyCode);
            return true;
        };
        s.renumberTriggerKeys = [this] { ++renumbers; };
        s.markModified = [this] { ++modified; };
        s.updateViews = [this] { ++updates; };
        return s;
    }
    std::vector<WORD> KeyCodes() const {
        std::vector<WORD> codes;
        // Touch keys have codes of 0x200 plus their number; a trigger stores just the number, so
        // macro key 1 belongs to code 0x201.
        for (const CMacroKeyData* key : keys.Keys()) codes.push_back(key->GetKeyCode());
        return codes;
    }

    TableProject table;
    CMacroKeyDataVector keys;
    win32::MessageBoxSink boxes;
    int usedPosition = -1;
    int commits = 0, renumbers = 0, modified = 0, updates = 0;
    std::vector<int> editedKeys;
};

TEST_F(TimeSchedulerDlgTest, ANewTriggerIsYearlyOnTheFirstOfJanuaryWithNoMacroAndAlwaysActive) {
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Time scheduler triggers");
        // The pages are separate windows with their own pilots. These are made inside the script
        // because the handles exist only while the dialog is open.
        win32::DialogPilot time(dialog.TimePage().m_hWnd), enable(dialog.EnablePage().m_hWnd);
        EXPECT_FALSE(time.isEnabled(kYearly)) << "nothing selected";
        EXPECT_FALSE(enable.isEnabled(kAlways));
        pilot.pressToolbarButton(kToolBar, kAdd);
        EXPECT_EQ(pilot.items(kList), std::vector<std::string>{"Trigger"});
        EXPECT_EQ(pilot.selection(kList), 0) << "the new row is chosen when none was";
        EXPECT_TRUE(time.isChecked(kYearly));
        EXPECT_EQ(time.text(kDay), "1");
        EXPECT_EQ(time.text(kMonth), "1");
        EXPECT_EQ(time.text(kHour), "0");
        EXPECT_EQ(time.text(kMinute), "0");
        EXPECT_FALSE(time.isEnabled(kYear)) << "a yearly trigger has no year";
        EXPECT_FALSE(time.isEnabled(kWeekday));
        EXPECT_TRUE(enable.isChecked(kAlways));
        EXPECT_FALSE(enable.isEnabled(kAfterDate));
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "Pavimo_TimeScheduler.png").string());
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(commits, 1);
    ASSERT_NE(+table.project.triggers, 0u);
    ASSERT_EQ(table.Head().count, 1u);
    const sSCHEDENTRY e = table.Entry(0);
    EXPECT_EQ(+e.kind, SCHED_YEARLY);
    EXPECT_EQ(+e.day, 1);
    EXPECT_EQ(+e.month, 1);
    // The year edit is disabled for a yearly trigger, but the entry still gets the default year
    // 2000.
    EXPECT_EQ(+e.year, 2000);
    EXPECT_EQ(+e.hour, 0);
    EXPECT_EQ(+e.minute, 0);
    EXPECT_EQ(+e.dayOfWeek, 1);
    // 0xFFFF marks a trigger without a macro; a valid number would tie it to some touch key.
    EXPECT_EQ(+e.macroKey, 0xFFFF);
    EXPECT_EQ(+e.periodOnly, 0);
    // One OK marks the document, refreshes the views and renumbers the keys once each.
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(renumbers, 1);
}

TEST_F(TimeSchedulerDlgTest, AnImpossibleDateKeepsTheDialogOpenWithTheFocusOnTheDay) {
    CTSTTrigger stored;
    stored.m_strName = "Audit";
    ASSERT_TRUE(WriteSchedulerTable(table.project, {&stored}));
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot time(dialog.TimePage().m_hWnd);
        EXPECT_EQ(pilot.items(kList), std::vector<std::string>{"Audit"});
        EXPECT_EQ(pilot.selection(kList), 0);
        // April has 30 days, so 31 fails on the day although both fields are in range by
        // themselves.
        time.setText(kDay, "31");
        time.setText(kMonth, "4");
        // Turns to the Enable tab first. The day edit is then hidden, and OK has to bring its page
        // forward before it can set the focus there.
        ClickTab(pilot.dialog(), 1);
        ASSERT_FALSE(::IsWindowVisible(dialog.TimePage().m_hWnd));
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Invalid date/time");
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kDay);
        EXPECT_TRUE(::IsWindowVisible(dialog.TimePage().m_hWnd)) << "the Time tab is shown";
        // Correcting the day in the same dialog is enough; the failed OK must not have written or
        // closed anything.
        time.setText(kDay, "30");
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(+table.Entry(0).day, 30);
    EXPECT_EQ(+table.Entry(0).month, 4);
}

TEST_F(TimeSchedulerDlgTest, EveryShowsNoMonthAndSingleShotHasNoPeriod) {
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot time(dialog.TimePage().m_hWnd), enable(dialog.EnablePage().m_hWnd);
        pilot.pressToolbarButton(kToolBar, kAdd);
        // An interval has no month, so the edit shows 0 and is locked, while the day edit stays
        // open as the number of days.
        time.check(kEvery, true);
        EXPECT_EQ(time.text(kMonth), "0");
        EXPECT_FALSE(time.isEnabled(kMonth));
        EXPECT_TRUE(time.isEnabled(kDay));
        // 0 days with 30 minutes is a valid interval. Both values have to survive the changes of
        // kind that follow, since the stored entry is checked for them.
        time.setText(kDay, "0");
        time.setText(kMinute, "30");
        time.check(kSingleShot, true);
        EXPECT_EQ(time.text(kMonth), "1") << "month 0 is shown as 1 outside an interval";
        EXPECT_TRUE(time.isEnabled(kYear));
        EXPECT_TRUE(enable.isEnabled(kAlways));
        // A single shot runs at one fixed moment, so its period bounds are locked.
        EXPECT_FALSE(enable.isEnabled(kAfterDate));
        time.check(kHourly, true);
        EXPECT_FALSE(time.isEnabled(kHour));
        // Going back to an interval turns the month into 0 again, as the stored entry confirms.
        time.check(kEvery, true);
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const sSCHEDENTRY e = table.Entry(0);
    EXPECT_EQ(+e.kind, SCHED_EVERY);
    EXPECT_EQ(+e.day, 0);
    EXPECT_EQ(+e.month, 0);
    EXPECT_EQ(+e.minute, 30);
}

TEST_F(TimeSchedulerDlgTest, APeriodWithoutBoundsFallsBackToAlwaysWithItsMessage) {
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot enable(dialog.EnablePage().m_hWnd);
        pilot.pressToolbarButton(kToolBar, kAdd);
        enable.check(kPeriodOnly, true);
        EXPECT_TRUE(enable.isChecked(kAfterDate)) << "the after date is offered first";
        EXPECT_TRUE(enable.isEnabled(kAfterDatePicker));
        ClickTab(pilot.dialog(), 1);
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "Pavimo_TimeSchedulerEnable.png").string());
        // Takes away the one bound that was ticked automatically, which leaves a period with no
        // limits at all.
        enable.check(kAfterDate, false);
        EXPECT_FALSE(enable.isEnabled(kAfterDatePicker));
        // Back to the Time tab, so the later check proves that OK itself brought the Enable page
        // forward.
        ClickTab(pilot.dialog(), 0);
        ASSERT_FALSE(::IsWindowVisible(dialog.EnablePage().m_hWnd));
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  "At least one time period must be specified when using the 'Enable only for a specific time' option.");
        EXPECT_TRUE(enable.isChecked(kAlways));
        EXPECT_TRUE(::IsWindowVisible(dialog.EnablePage().m_hWnd)) << "the Enable tab is shown";
        // The first OK already switched the trigger to always active, so this one passes without
        // further input.
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(+table.Entry(0).periodOnly, 0);
}

TEST_F(TimeSchedulerDlgTest, ABeforeDateEarlierThanTheAfterDateStopsOkOnItsTrigger) {
    // The sound trigger comes first and is the one selected at the start, so OK has to go through
    // the rest of the list and move the selection to row 1.
    CTSTTrigger fine, reversed;
    reversed.m_nPeriod = 1;
    reversed.m_bFlags[PERIOD_AFTER_DATE] = reversed.m_bFlags[PERIOD_BEFORE_DATE] = 1;
    reversed.m_times[PERIOD_AFTER_DATE] = LocalTime(2025, 3, 2);
    reversed.m_times[PERIOD_BEFORE_DATE] = LocalTime(2025, 3, 1);
    ASSERT_TRUE(WriteSchedulerTable(table.project, {&fine, &reversed}));
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.selection(kList), 0);
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Invalid Before date and/or time !!!\nCan't be smaller than 'After' time");
        EXPECT_EQ(pilot.selection(kList), 1) << "the failing trigger is chosen";
        EXPECT_TRUE(::IsWindowVisible(dialog.EnablePage().m_hWnd));
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(TimeSchedulerDlgTest, ATriggerInUseIsNotDeletedAndTheLastDeleteLeavesNoTable) {
    CTSTTrigger first, second;
    first.m_strName = "Used";
    first.m_nMacroKey = 1;
    second.m_strName = "Free";
    second.m_nMacroKey = 2;
    ASSERT_TRUE(WriteSchedulerTable(table.project, {&first, &second}));
    // Codes 0x201 and 0x202 are the keys numbered 1 and 2 that the two triggers refer to.
    keys.Append(new CMacroKeyData(0x201));
    keys.Append(new CMacroKeyData(0x202));
    // Marks the row at position 0 as in use, so the first delete is refused with a message and the
    // list stays complete.
    usedPosition = 0;
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.pressToolbarButton(kToolBar, kDelete);
        EXPECT_EQ(pilot.items(kList), (std::vector<std::string>{"Used", "Free"}));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  " Can not Delete this Time Scheduler. Some fields in this project uses this Time Scheduler");
        pilot.choose(kList, 1);
        pilot.pressToolbarButton(kToolBar, kDelete);
        EXPECT_EQ(pilot.items(kList), std::vector<std::string>{"Used"});
        // After a delete nothing is selected, which is why the script chooses a row before
        // deleting again.
        EXPECT_EQ(pilot.selection(kList), -1);
        EXPECT_EQ(dialog.WorkingKeyMacros().Keys().size(), 1u) << "the trigger's macro goes with it";
        EXPECT_EQ(keys.Keys().size(), 2u) << "the document's keys change only at OK";
        // With no selection the delete button must do nothing: no row goes and no message is
        // expected.
        pilot.pressToolbarButton(kToolBar, kDelete);  // nothing selected
        // Releases the first trigger, so the same row that was refused before can now go.
        usedPosition = -1;
        pilot.choose(kList, 0);
        pilot.pressToolbarButton(kToolBar, kDelete);
        EXPECT_TRUE(pilot.items(kList).empty());
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(+table.project.triggers, 0u);
    // OK copies the emptied working keys back, so the macros of both deleted triggers are gone
    // from the document as well.
    EXPECT_TRUE(KeyCodes().empty());
}

TEST_F(TimeSchedulerDlgTest, EditMacroGivesTheTriggerTheNextFreeTouchKey) {
    keys.Append(new CMacroKeyData(0x201));  // another trigger's key
    CTSTTrigger other;
    other.m_nMacroKey = 1;
    ASSERT_TRUE(WriteSchedulerTable(table.project, {&other}));
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.pressToolbarButton(kToolBar, kAdd);
        // A stored row is already selected, and adding does not move the selection, so the new row
        // at position 1 is chosen by hand.
        pilot.choose(kList, 1);
        pilot.press(kEditMacro);
        pilot.press(kEditMacro);
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(editedKeys, (std::vector<int>{0x202, 0x202})) << "the second edit finds the key made by the first";
    // The entry stores the number of the new key, 0x202 - 0x200 = 2; key 1 was taken by the stored
    // trigger.
    EXPECT_EQ(+table.Entry(1).macroKey, 2);
    EXPECT_EQ(KeyCodes(), (std::vector<WORD>{0x201, 0x202}));
}

TEST_F(TimeSchedulerDlgTest, PastTheLastTouchKeyNoMacroIsMade) {
    // Fills the numbers 1 to 254, codes 0x201 to 0x2FE, so that no free touch key is left.
    for (int number = 1; number <= 254; ++number) keys.Append(new CMacroKeyData(static_cast<WORD>(0x200 + number)));
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.pressToolbarButton(kToolBar, kAdd);
        pilot.press(kEditMacro);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Touch Key Limit Exceeded !!");
        EXPECT_EQ(dialog.WorkingKeyMacros().Keys().size(), 254u);
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(editedKeys.empty());
    // The trigger itself is kept and stored; it just has no macro, and editMacro was not called.
    EXPECT_EQ(+table.Entry(0).macroKey, 0xFFFF);
}

TEST_F(TimeSchedulerDlgTest, AFinishedLabelEditNamesTheTrigger) {
    CTSTDlg dialog(Services());
    // Sends the notification a list view gives its parent at the end of a label edit, so the
    // handler is tested without typing into the label's edit window.
    auto finishEdit = [](HWND window, const char* text) {
        NMLVDISPINFO info{};
        info.hdr.hwndFrom = ::GetDlgItem(window, kList);
        info.hdr.idFrom = kList;
        info.hdr.code = LVN_ENDLABELEDIT;
        info.item.iItem = 0;
        // The field is a non-const pointer, hence the cast. A null text is how a list view reports
        // an edit that was given up.
        info.item.pszText = const_cast<char*>(text);
        ::SendMessage(window, WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&info));
    };
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.pressToolbarButton(kToolBar, kAdd);
        finishEdit(pilot.dialog(), "Night shift");
        finishEdit(pilot.dialog(), "");  // an emptied label keeps the name
        finishEdit(pilot.dialog(), nullptr);  // an edit given up
        EXPECT_EQ(pilot.items(kList), std::vector<std::string>{"Night shift"});
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Neither the empty nor the null text replaced the name, and the accepted one reached the
    // stored table.
    EXPECT_EQ(ReadSchedulerTable(table.project).at(0)->m_strName, "Night shift");
}

TEST_F(TimeSchedulerDlgTest, CancelKeepsTheTableAndTheKeys) {
    CTSTTrigger stored;
    stored.m_strName = "Keep";
    ASSERT_TRUE(WriteSchedulerTable(table.project, {&stored}));
    // An unchanged handle shows that the table was not freed and rebuilt, which a comparison of
    // contents alone would miss.
    const VADDR before = table.project.triggers;
    CTSTDlg dialog(Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.pressToolbarButton(kToolBar, kAdd);
        // Makes a touch key in the dialog's working copy, so the empty key list after Cancel
        // proves that the copy was dropped.
        pilot.press(kEditMacro);
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(+table.project.triggers, before);
    EXPECT_EQ(table.Head().count, 1u);
    EXPECT_TRUE(keys.Keys().empty());
    EXPECT_EQ(updates, 0);
}

}  // namespace
