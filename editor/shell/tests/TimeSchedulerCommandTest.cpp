// "Time scheduler triggers" as a user runs it in the started editor: the
// triggers placed in the dialog reach the project, survive save and reopen
// with their timing, period and position, and deleting them all leaves the
// project without a scheduler table.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "projectdlg/TimeSchedulerTrigger.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/testing.h"

namespace {

constexpr int kList = 1000;
constexpr int kTabs = 1033;
constexpr int kToolBar = 131;
constexpr int kAdd = 33114;
constexpr int kDelete = 33115;
constexpr int kDaily = 1006, kSingleShot = 1008;
constexpr int kYear = 1009, kMonth = 1010, kDay = 1011, kHour = 1013, kMinute = 1014;
constexpr int kPeriodOnly = 1392, kBeforeTime = 1041;

// The tab page that holds a control.
HWND PageWith(HWND dialog, int control) {
    // Looks through the children of the tab control, where the pages live. GetDlgItem sees direct
    // children only, so asking the dialog itself would not find a control that sits on a page.
    // Null when no page has the control.
    for (HWND page = ::GetWindow(::GetDlgItem(dialog, kTabs), GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT))
        if (::GetDlgItem(page, control)) return page;
    return nullptr;
}

class TimeSchedulerCommandTest : public shelltest::EditorFixture {
protected:
    // Null when the start fails, so a caller must assert the result before using it. The ini files
    // have to be in place before start().
    CPavimoDoc* openProject() {
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard();
        return app->GetCurrentDoc();
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
};

TEST_F(TimeSchedulerCommandTest, TriggersPlacedInTheDialogAreSavedWithTheProject) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CCmdUI ui;
    ui.m_nID = ID_TIME_SCHEDULER_TRIGGERS;
    ui.DoUpdate(app->m_pMainWnd, FALSE);
    EXPECT_TRUE(ui.m_bEnabled);
    // The unary plus hands the macro a value instead of a reference to the member.
    EXPECT_EQ(+doc->GetProject()->triggers, 0u);
    // Cleared here so that the IsModified check after the dialog can only be met by what the
    // dialog did.
    doc->SetModifiedFlag(FALSE);

    // Queued before the menu item is chosen, because the modal dialog runs to its end inside that
    // call.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Time scheduler triggers");
        win32::DialogPilot time(PageWith(pilot.dialog(), kDay));
        win32::DialogPilot enable(PageWith(pilot.dialog(), kPeriodOnly));
        pilot.pressToolbarButton(kToolBar, kAdd);
        time.check(kDaily, true);
        time.setText(kHour, "6");
        time.setText(kMinute, "30");
        enable.check(kPeriodOnly, true);
        enable.check(kBeforeTime, true);
        pilot.pressToolbarButton(kToolBar, kAdd);
        // The edits go to the chosen row. Row 1 is the new trigger, so row 0 keeps its 6:30.
        pilot.choose(kList, 1);
        time.check(kSingleShot, true);
        time.setText(kYear, "2030");
        time.setText(kMonth, "7");
        time.setText(kDay, "4");
        // The minute is left alone on purpose: it must come back as 0, not as the 30 typed for row
        // 0.
        time.setText(kHour, "12");
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->m_hWnd, ID_TIME_SCHEDULER_TRIGGERS));
    // A script still pending would mean that no dialog opened and the checks inside it did not
    // run.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(ReadSchedulerTable(*doc->GetProject()).size(), 2u);

    // The old document is closed in here, so the pointer must be replaced by the returned one.
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    const auto triggers = ReadSchedulerTable(*doc->GetProject());
    ASSERT_EQ(triggers.size(), 2u);
    const CTSTTrigger& daily = *triggers[0];
    EXPECT_EQ(daily.m_strName, "Trigger");
    EXPECT_EQ(daily.m_nKind, SCHED_DAILY);
    EXPECT_EQ(daily.m_nHour, 6);
    EXPECT_EQ(daily.m_nMinute, 30);
    // OK renumbers the triggers' macro numbers 1, 2, ... by their rows.
    EXPECT_EQ(daily.m_nMacroKey, 1);
    EXPECT_EQ(daily.m_nPeriod, 1);
    // The script did not touch the after-date flag, yet it is expected set, while before-date
    // stays 0.
    EXPECT_EQ(daily.m_bFlags[PERIOD_AFTER_DATE], 1);
    EXPECT_EQ(daily.m_bFlags[PERIOD_BEFORE_TIME], 1);
    EXPECT_EQ(daily.m_bFlags[PERIOD_BEFORE_DATE], 0);
    const CTSTTrigger& once = *triggers[1];
    EXPECT_EQ(once.m_nKind, SCHED_SINGLE_SHOT);
    EXPECT_EQ(once.m_nYear, 2030);
    EXPECT_EQ(once.m_nMonth, 7);
    EXPECT_EQ(once.m_nDay, 4);
    EXPECT_EQ(once.m_nHour, 12);
    EXPECT_EQ(once.m_nMinute, 0);
    EXPECT_EQ(once.m_nMacroKey, 2);

    // Deleting both: the project keeps no table, also after reopening.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(kList).size(), 2u);
        pilot.pressToolbarButton(kToolBar, kDelete);  // row 0 is chosen on opening
        // The trigger left over has moved up to row 0 and must be chosen before the second delete.
        pilot.choose(kList, 0);
        pilot.pressToolbarButton(kToolBar, kDelete);
        EXPECT_TRUE(pilot.items(kList).empty());
        pilot.press(IDOK);
    }, IDCANCEL);
    command(ID_TIME_SCHEDULER_TRIGGERS);
    EXPECT_EQ(+doc->GetProject()->triggers, 0u);
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(+doc->GetProject()->triggers, 0u);
}

}  // namespace
