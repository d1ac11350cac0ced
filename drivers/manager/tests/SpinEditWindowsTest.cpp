// The spin-edit managers on a real edit box and spin button: the spin
// button's UDN_DELTAPOS and the edit box's EN_KILLFOCUS reach the manager
// through the dialog, and the manager's text shows in the box.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "mec/MECBaudRateMgr.h"
#include "mec/MECMemoryMgr.h"
#include "mec/MECTimerMgr.h"
#include "mec/MECTrendMemoryMgr.h"
#include "mec/SubClassControls.h"
#include "spin_edit_dialog.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// What reached the dialog procedure itself.
struct DialogHeard {
    // Both vectors grow together, so that an index names one message: its code here and its
    // control in editIds.
    std::vector<UINT> editNotifications;  // WM_COMMAND codes, by control id
    std::vector<int> editIds;
    int spinNotifications = 0;
};
// Global because the dialog procedure is a plain callback that knows nothing of the fixture. SetUp
// clears it for each new dialog.
DialogHeard heard;

INT_PTR CALLBACK dialogProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // WM_COMMAND carries the control id in the low word of wParam and the notification code in
        // the high word.
        heard.editIds.push_back(LOWORD(wParam));
        heard.editNotifications.push_back(HIWORD(wParam));
    }
    // This count rises only when a spin step gets as far as the dialog. A manager that handles the
    // step itself leaves it at 0.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) ++heard.spinNotifications;
    // True for WM_INITDIALOG lets the system set the first focus. For other messages 0 means not
    // handled, which for UDN_DELTAPOS also lets the spin button change its position.
    return message == WM_INITDIALOG;
}

class SpinEditWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32::ensureGuiApplication(); }
    void SetUp() override {
        // Must come before the dialog is created, because the procedure already receives messages
        // during creation.
        heard = {};
        dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_SPIN_EDIT), nullptr, dialogProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);  // focus moves only within a shown window
        pilot = std::make_unique<win32::DialogPilot>(dialog);
    }
    void TearDown() override {
        // The dialog may be gone already: one test destroys it itself, and the scenario loop calls
        // TearDown on its own before the framework does.
        if (IsWindow(dialog)) DestroyWindow(dialog);
    }

    // Types into the box and leaves it for another control.
    void typeAndLeave(int editId, const char* text) {
        // The box must have the focus first, otherwise moving it to the other control would send
        // no EN_KILLFOCUS from this box and the manager would not read the text.
        SetFocus(GetDlgItem(dialog, editId));
        pilot->setText(editId, text);
        SetFocus(GetDlgItem(dialog, IDC_OTHER_EDIT));
        win32::DialogPilot::settle();
    }
    std::string shown(int editId = IDC_VALUE_EDIT) const { return pilot->text(editId); }
    int spinPosition() const {
        // The position the spin button keeps for itself, which is separate from the value the
        // manager holds.
        return static_cast<int>(SendDlgItemMessage(dialog, IDC_VALUE_SPIN, UDM_GETPOS32, 0, 0));
    }

    HWND dialog = nullptr;
    std::unique_ptr<win32::DialogPilot> pilot;
};

enum class Act { kUp, kDown, kType };
struct Step {
    Act act;
    const char* typed;  // for kType
    const char* expected;
};

// One manager with its settings and a chain of steps. Each step starts from the result of the one
// before, so their order matters.
struct Scenario {
    const char* name;
    // Returns the base type, so that one loop can drive all kinds of manager; setUp then casts
    // back to reach the methods of the concrete one.
    std::function<std::unique_ptr<CSpinEditMgr>()> create;
    std::function<void(CSpinEditMgr&)> setUp;  // after the controls are attached
    const char* shownFirst;
    std::vector<Step> steps;
};

template <typename Manager>
Manager& as(CSpinEditMgr& manager) {
    // A cast to the wrong manager throws std::bad_cast instead of giving a reference of the wrong
    // type.
    return dynamic_cast<Manager&>(manager);
}

TEST_F(SpinEditWindowsTest, ManagersStepAndTakeTypedTextThroughTheControls) {
    // The expected texts follow from the chain. In the memory scenario, 113 snaps to 128, one step
    // up gives 160, a typed 0 is limited to 64, and a step down from there stays at 64.
    const Scenario scenarios[] = {
        {"baud rates 9600 to 38400",
         [] { return std::make_unique<MECBaudRateMgr>(); },
         [](CSpinEditMgr& m) {
             as<MECBaudRateMgr>(m).SetBaudRateRange(9600, 38400);
             as<MECBaudRateMgr>(m).SetBaudRate(38400);
         },
         "38400",
         {{Act::kUp, nullptr, "9600"}, {Act::kDown, nullptr, "38400"}, {Act::kType, "20000", "19200"}}},
        {"memory 64 to 512 K in steps of 32",
         [] { return std::make_unique<MECMemoryMgr>(); },
         [](CSpinEditMgr& m) { as<MECMemoryMgr>(m).SetRangeStep(64, 512, 32); },
         "64 K",
         {{Act::kType, "1M", "512 K"},
          {Act::kType, "100", "96 K"},
          {Act::kType, "112", "96 K"},
          {Act::kType, "113", "128 K"},
          {Act::kUp, nullptr, "160 K"},
          {Act::kType, "0", "64 K"},
          {Act::kDown, nullptr, "64 K"}}},
        {"timer in both units",
         [] { return std::make_unique<MECTimerMgr>(); },
         [](CSpinEditMgr& m) { as<MECTimerMgr>(m).SetTimerPos(990, TIMER_MILLISECONDS); },
         "990 msec",
         {{Act::kUp, nullptr, "1 sec"},
          {Act::kDown, nullptr, "990 msec"},
          {Act::kType, "127 s", "127 sec"},
          {Act::kUp, nullptr, "10 msec"},
          {Act::kType, "250 msec", "250 msec"}}},
        {"timer in milliseconds only",
         [] { return std::make_unique<MECTimerMgr>(); },
         [](CSpinEditMgr& m) {
             auto& timer = as<MECTimerMgr>(m);
             // The mode comes first, so that the range and the value that follow are applied in
             // milliseconds mode. 3000 divides into whole seconds and is shown as 3 sec; one step
             // later 3100 does not.
             timer.SetTimerMode(TIMER_MILLISECONDS_ONLY);
             timer.SetRangeStepMiliSec(100, 5000, 100);
             timer.SetTimerPos(3000, TIMER_MILLISECONDS);
         },
         "3 sec",
         {{Act::kUp, nullptr, "3100 msec"}, {Act::kType, "2s", "2 sec"}, {Act::kType, "3500", "3500 msec"}}},
        {"trend buffer with default 0",
         [] { return std::make_unique<MECTrendMemoryMgr>(0); },
         [](CSpinEditMgr& m) {
             as<MECTrendMemoryMgr>(m).SetRangeStep(0, 512, 32);
             // Starts one step above the default, so that a single step down reaches 0 K.
             as<MECTrendMemoryMgr>(m).SetMemPos(32);
         },
         "32 K",
         {{Act::kDown, nullptr, "0 K"}, {Act::kUp, nullptr, "32 K"}}},
    };
    for (const Scenario& s : scenarios) {
        // Gives each scenario its own dialog and an empty record, so that neither control texts
        // nor counted messages carry over.
        SetUp();
        auto manager = s.create();
        // Attaching precedes the scenario's settings, so the first text checked is one the manager
        // wrote into the real box.
        ASSERT_TRUE(mec::SubClassControls(*manager, IDC_VALUE_SPIN, IDC_VALUE_EDIT, dialog)) << s.name;
        s.setUp(*manager);
        EXPECT_EQ(shown(), s.shownFirst) << s.name;
        for (const Step& step : s.steps) {
            if (step.act == Act::kType) typeAndLeave(IDC_VALUE_EDIT, step.typed);
            if (step.act != Act::kType) pilot->spin(IDC_VALUE_SPIN, step.act == Act::kUp);
            EXPECT_EQ(shown(), step.expected) << s.name << ", typed " << (step.typed ? step.typed : "-");
        }
        EXPECT_EQ(heard.spinNotifications, 0) << s.name << ": the manager takes the spin's steps";
        // Here the manager goes before its windows do. The opposite order is covered by the last
        // test.
        manager.reset();
        TearDown();
    }
}

TEST_F(SpinEditWindowsTest, SpinAfterTypingTakesTheTypedTextAndNeverBlocksTheButton) {
    MECMemoryMgr manager;
    ASSERT_TRUE(mec::SubClassControls(manager, IDC_VALUE_SPIN, IDC_VALUE_EDIT, dialog));
    manager.SetRangeStep(64, 512, 32);
    SetFocus(GetDlgItem(dialog, IDC_VALUE_EDIT));
    // The text changes but the focus stays in the box, so the manager has not yet read it when the
    // spin button is pressed.
    pilot->setText(IDC_VALUE_EDIT, "100");
    // The typed 100 becomes 96 with no step to 128, yet the button must still count its click. A
    // manager that answered UDN_DELTAPOS with a nonzero result would hold the position back.
    const int before = spinPosition();
    pilot->spin(IDC_VALUE_SPIN, true);
    EXPECT_EQ(shown(), "96 K") << "the typed value is taken instead of a step";
    EXPECT_EQ(manager.GetMemValue(), 96);
    EXPECT_EQ(spinPosition(), before + 1) << "the spin button moves on";
}

TEST_F(SpinEditWindowsTest, OtherNotificationsStillReachTheDialog) {
    MECBaudRateMgr first;
    MECMemoryMgr second;
    ASSERT_TRUE(mec::SubClassControls(first, IDC_VALUE_SPIN, IDC_VALUE_EDIT, dialog));
    ASSERT_TRUE(mec::SubClassControls(second, IDC_SECOND_SPIN, IDC_SECOND_EDIT, dialog));
    first.SetBaudRateRange(150, 57600);
    first.SetBaudRate(9600);
    second.SetRangeStep(0, 256, 16);

    // With steps of 16, 41 is 7 away from 48 and 9 away from 32, so the second box shows 48 K. The
    // spin step goes to the first manager alone and takes it from 9600 to 19200.
    typeAndLeave(IDC_SECOND_EDIT, "41");
    pilot->spin(IDC_VALUE_SPIN, true);
    EXPECT_EQ(shown(IDC_SECOND_EDIT), "48 K");
    EXPECT_EQ(shown(), "19200") << "two managers on one dialog keep their own controls";

    // Enters the unmanaged box and leaves it again, which sends its EN_KILLFOCUS to the dialog.
    SetFocus(GetDlgItem(dialog, IDC_OTHER_EDIT));
    SetFocus(GetDlgItem(dialog, IDC_VALUE_EDIT));
    win32::DialogPilot::settle();
    bool otherLeft = false;
    // Looks for one message that matches in both vectors, since other controls may have sent
    // notifications as well.
    for (std::size_t i = 0; i < heard.editIds.size(); ++i)
        otherLeft |= heard.editIds[i] == IDC_OTHER_EDIT && heard.editNotifications[i] == EN_KILLFOCUS;
    EXPECT_TRUE(otherLeft) << "a control without a manager still notifies the dialog";
}

TEST_F(SpinEditWindowsTest, AttachingShowsTheTextAlreadySetAndEnableCoversBothControls) {
    MECTimerMgr timer;
    // The manager holds its value without controls, and attaching then writes it into the box.
    timer.SetRangeStepSec(1, 60, 5);  // before the controls exist
    ASSERT_TRUE(mec::SubClassControls(timer, IDC_VALUE_SPIN, IDC_VALUE_EDIT, dialog));
    EXPECT_EQ(shown(), "1 sec");

    // Repeated now that a spin button exists to receive the acceleration table, which is read back
    // below.
    timer.SetRangeStepSec(1, 60, 5);
    const auto& steps = dynamic_cast<mec::SpinEditWindowControls*>(timer.GetControls())->Spin().GetAccelerations();
    // The longer the button is held, the larger the increment: 3, 6, 10, 15 and 25 times the step.
    // With a step of 5 this makes 15, 30, 50, 75 and 125.
    const mec::SpinAcceleration expected[] = {{1, 15}, {2, 30}, {3, 50}, {4, 75}, {5, 125}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].seconds, expected[i].seconds) << i;
        EXPECT_EQ(steps[i].increment, expected[i].increment) << i;
    }

    // A disabled timer keeps its text, unlike the memory managers, which show a zero size.
    timer.Enable(FALSE);
    EXPECT_FALSE(pilot->isEnabled(IDC_VALUE_EDIT));
    EXPECT_FALSE(pilot->isEnabled(IDC_VALUE_SPIN));
    EXPECT_EQ(shown(), "1 sec");
    timer.Enable(TRUE);
    EXPECT_TRUE(pilot->isEnabled(IDC_VALUE_SPIN));

    // The dialog has no control with the id 4711, so attaching reports failure even though the
    // edit box exists.
    MECBaudRateMgr missing;
    EXPECT_FALSE(mec::SubClassControls(missing, 4711, IDC_VALUE_EDIT, dialog));
}

TEST_F(SpinEditWindowsTest, ManagerAndDialogMayGoInEitherOrder) {
    {
        // The inner block ends this manager while the dialog lives on, which must hand the
        // controls back.
        MECMemoryMgr manager;
        ASSERT_TRUE(mec::SubClassControls(manager, IDC_VALUE_SPIN, IDC_VALUE_EDIT, dialog));
        manager.SetRangeStep(64, 512, 32);
    }
    // The controls are the dialog's own again: its procedure hears the spin.
    pilot->spin(IDC_VALUE_SPIN, true);
    // With the manager still attached, the box would show 64 K after this; the text left as typed
    // proves that nobody reads it any more.
    typeAndLeave(IDC_VALUE_EDIT, "70");
    EXPECT_EQ(heard.spinNotifications, 1);
    EXPECT_EQ(shown(), "70");

    // Attaches to the same controls a second time, which also shows that the first manager left
    // them usable.
    MECTimerMgr outliving;
    ASSERT_TRUE(mec::SubClassControls(outliving, IDC_VALUE_SPIN, IDC_VALUE_EDIT, dialog));
    DestroyWindow(dialog);
    outliving.SetTimerPos(5, TIMER_SECONDS);  // writes into no window, harmlessly
    // The value lives in the manager and not in the box, so it can still be encoded: 0x80 for
    // seconds plus 5.
    EXPECT_EQ(outliving.GetMirakFlaggedByte(), 0x85);
}

}  // namespace
