// "Select Controller" over a hand-made driver list and a stand-in plug-in:
// the view-only listing, a choice that must be set up before OK, Cancel,
// and removing a driver from the list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DriverListFixture.h"
#include "projectdlg/SelectControllerDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

using projectdlg_test::AddDriver;

// Shows the controller selection dialog over four made-up drivers and a fake plug-in, and checks
// the list, the setup runs and the working setup. The fixture builds the driver list and a
// caller's setup; FakePlugin supplies the callbacks and records which codes asked for defaults and
// how often the setup ran. A newly chosen driver first gets its defaults, then its setup dialog,
// which must be confirmed before OK closes the selection. Three fill values keep the sources
// apart: 0x14 for the caller's setup, the driver code for defaults, 0xEE for the setup dialog.
constexpr int kList = 43804;
constexpr int kRemove = 733;
constexpr int kRefresh = 734;
constexpr int kCurrentName = 732;
constexpr int kCurrentLabel = 731;
constexpr int kSetup = 6120;
constexpr int kHelp = 57670;

int RowOf(const win32::DialogPilot& pilot, const std::string& name) {
    const std::vector<std::string> rows = pilot.items(kList);
    // A row's text is the driver name, a tab and the further columns. Searching for name plus tab
    // at position 0 matches the whole first column, so "Modbus" alone would not find "Modbus RTU".
    // The result is -1 when no row matches.
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].rfind(name + "\t", 0) == 0) return static_cast<int>(row);
    return -1;
}

// The plug-in: defaults that name the code they came from, and a setup
// dialog whose answer the test sets.
struct FakePlugin {
    // Codes in the order asked for, repeats included, so a list of just 30 also proves that the
    // defaults were loaded once.
    std::vector<WORD> defaultsFor;
    int setupRuns = 0;
    bool setupConfirms = true;

    CSelectControllerDlg::Services services() {
        CSelectControllerDlg::Services s;
        s.initDefaults = [this](WORD code, sTARGSETUP&, uPLCSETUP& setup) {
            defaultsFor.push_back(code);
            // memset keeps the low byte of the code, so a test that looks at the bytes needs a
            // code below 256; 30 gives bytes of 30.
            std::memset(&setup, static_cast<int>(code), sizeof setup);
            return true;
        };
        s.runSetup = [this](HWND, WORD, sTARGSETUP&, uPLCSETUP& setup, BOOL) {
            ++setupRuns;
            // A cancelled setup leaves the block as it was, and the false result tells the dialog
            // that the driver is still not set up.
            if (setupConfirms) reinterpret_cast<BYTE*>(&setup)[0] = 0xEE;
            return setupConfirms;
        };
        // Rescanning changes nothing, so after Refresh the list is still the one built by hand.
        s.rescan = [](CPlcInfoList&) {};
        return s;
    }
};

class SelectControllerDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        projectdlg_test::UseOwnRegistryKey("SelectControllerDlgTest");
        // The last argument says whether the driver can serve as one of two protocols; the
        // second-protocol test depends on it.
        AddDriver(drivers, 14, "Simatic S7 (MPI)", "P32MPLC014.DLL", true);
        AddDriver(drivers, 30, "Modbus RTU", "P32MPLC030.DLL", true);
        AddDriver(drivers, 2, "Network client", "P32MPLC002.DLL", false);
        AddDriver(drivers, 107, "Internal controller", "P32MPLC107.DLL", false);
        // 0x14 differs from both 30 and 0xEE, so leftovers of a new driver's setup would show up
        // when this block is compared.
        std::memset(&callerSetup, 0x14, sizeof callerSetup);
    }

    CPlcInfoList drivers;
    FakePlugin plugin;
    sTARGSETUP target{};
    uPLCSETUP callerSetup{};
};

TEST_F(SelectControllerDlgTest, ViewOnlyListsTheDriversAndHidesEverythingThatSetsUp) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "View Controllers");
        for (const int id : {kSetup, kCurrentLabel, kCurrentName, kRemove, kHelp}) {
            EXPECT_FALSE(pilot.isVisible(id)) << id;
            EXPECT_FALSE(pilot.isEnabled(id)) << id;
        }
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        EXPECT_EQ(RowOf(pilot, "Internal controller"), -1);
        EXPECT_EQ(RowOf(pilot, "Network client"), -1);
        EXPECT_GE(RowOf(pilot, "Modbus RTU"), 0);
        pilot.choose(kList, RowOf(pilot, "Modbus RTU"));
        pilot.press(IDOK);
    });
    // Target and setup may be null here because view-only mode neither loads defaults nor runs a
    // setup.
    CSelectControllerDlg dialog(&drivers, 0, nullptr, nullptr, FALSE, plugin.services());
    dialog.SetViewOnly(true);
    dialog.HideInternalControllers(true);
    dialog.HideNetworkClient(true);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(plugin.setupRuns, 0) << "nothing is set up in view-only mode";
    EXPECT_TRUE(plugin.defaultsFor.empty());
}

TEST_F(SelectControllerDlgTest, OkWithoutSetupRunsItAndACancelledSetupKeepsTheDialogOpen) {
    plugin.setupConfirms = false;
    win32::scriptNextDialog([this](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Select Controller");
        EXPECT_EQ(pilot.text(kCurrentName), "Simatic S7 (MPI)");
        pilot.choose(kList, RowOf(pilot, "Modbus RTU"));
        // Modbus RTU was chosen but not set up, so OK runs the setup first. It answers false, and
        // the selection must stay open instead of accepting a half-configured driver.
        pilot.press(IDOK);
        EXPECT_EQ(plugin.setupRuns, 1);
        EXPECT_FALSE(pilot.ended()) << "the setup was cancelled";
        // The callback reads this flag at each run, so the next OK meets a setup that is
        // confirmed.
        plugin.setupConfirms = true;
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_SelectController.png").string());
        pilot.press(IDOK);
    });
    CSelectControllerDlg dialog(&drivers, 14, &target, &callerSetup, FALSE, plugin.services());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(plugin.setupRuns, 2);
    EXPECT_EQ(dialog.GetChosenCode(), 30);
    // Two setup runs but one load of defaults: trying again after a cancelled setup must not reset
    // the block.
    EXPECT_EQ(plugin.defaultsFor, std::vector<WORD>{30});
    const BYTE* setup = reinterpret_cast<const BYTE*>(&dialog.GetWorkingSetup());
    EXPECT_EQ(setup[0], 0xEE) << "what the setup dialog wrote";
    EXPECT_EQ(setup[1], 30) << "the new driver's defaults";
}

TEST_F(SelectControllerDlgTest, SetupBeforeOkIsNotRunAgainAndCancelGivesTheCallersSetupBack) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.choose(kList, RowOf(pilot, "Modbus RTU"));
        // A confirmed setup counts for the chosen driver, so the OK that follows closes the dialog
        // without a second run.
        pilot.press(kSetup);
        pilot.press(IDOK);
    });
    CSelectControllerDlg confirmed(&drivers, 14, &target, &callerSetup, FALSE, plugin.services());
    ASSERT_EQ(confirmed.DoModal(), IDOK);
    EXPECT_EQ(plugin.setupRuns, 1);

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.choose(kList, RowOf(pilot, "Modbus RTU"));
        pilot.press(kSetup);
        pilot.press(IDCANCEL);
    });
    CSelectControllerDlg cancelled(&drivers, 14, &target, &callerSetup, FALSE, plugin.services());
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    // By the time of Cancel the working block had been overwritten with 30 and 0xEE. A full match
    // with the caller's bytes shows that it was restored entirely.
    EXPECT_EQ(std::memcmp(&cancelled.GetWorkingSetup(), &callerSetup, sizeof callerSetup), 0);
}

TEST_F(SelectControllerDlgTest, TheSecondProtocolListsOnlyDoubleProtocolDrivers) {
    AddDriver(drivers, 40, "Single only", "P32MPLC040.DLL", false);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(RowOf(pilot, "Single only"), -1);
        EXPECT_GE(RowOf(pilot, "Modbus RTU"), 0);
        pilot.press(IDCANCEL);
    });
    // TRUE opens the dialog for the second protocol, which filters out drivers added with false.
    CSelectControllerDlg dialog(&drivers, 30, &target, &callerSetup, TRUE, plugin.services());
    dialog.DoModal();
}

TEST_F(SelectControllerDlgTest, AnUnknownCodeSelectsNothingAndLeavesOkAndRemoveDisabled) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kCurrentName), "Driver Not found");
        EXPECT_EQ(pilot.selection(kList), -1);
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        EXPECT_FALSE(pilot.isEnabled(kRemove));
        // Refresh rebuilds the list. With code 99 still missing it must not pick some row and
        // thereby enable OK.
        pilot.press(kRefresh);
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        pilot.press(IDCANCEL);
    });
    CSelectControllerDlg dialog(&drivers, 99, &target, &callerSetup, FALSE, plugin.services());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SelectControllerDlgTest, RemoveRefusesTheDriverInUseAndTakesAnotherOffTheList) {
    win32::MessageBoxSink boxes;
    boxes.queueAnswer(IDNO);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // The current driver, code 14, is selected at the start, so this removal is refused and
        // its row stays.
        pilot.press(kRemove);
        EXPECT_GE(RowOf(pilot, "Simatic S7 (MPI)"), 0);
        pilot.choose(kList, RowOf(pilot, "Modbus RTU"));
        pilot.press(kRemove);
        EXPECT_EQ(RowOf(pilot, "Modbus RTU"), -1);
        // Removing the selected row would leave no selection, so the dialog goes back to the
        // driver in use.
        EXPECT_EQ(pilot.selection(kList), RowOf(pilot, "Simatic S7 (MPI)")) << "the current driver again";
        pilot.press(IDCANCEL);
    });
    CSelectControllerDlg dialog(&drivers, 14, &target, &callerSetup, FALSE, plugin.services());
    dialog.DoModal();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not remove the loaded driver");
    EXPECT_EQ(boxes.shown()[1].text, "Driver removed from the list.\nDelete driver file on disk, also ?");
    // The removal is made in the caller's list at once; leaving with Cancel does not bring the
    // driver back.
    EXPECT_EQ(drivers.FindVersion(30), nullptr);
    EXPECT_NE(drivers.FindVersion(14), nullptr);
}

}  // namespace
