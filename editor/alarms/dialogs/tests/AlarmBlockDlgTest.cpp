// The alarm block dialog: the limits of the number of alarms, the count
// spin, a new block's address after the previous block's, the update cycle.
#include <gtest/gtest.h>

#include <cstring>

#include "alarmdlg/CAlarmBlockDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "alarmdlg/resource.h"

namespace {

// Calls LimitAlarmCount directly, so no window is opened. The stored count of 48 is expected in
// one row only, which shows that 300 falls back to it and is not cut to 256.
TEST(AlarmBlockLimitTest, TypedCountsAreRoundedAndKeptWithinTheBlockAndThePanel) {
    CAlarmBlock block;
    block.SetBlockSize(48);
    const struct {
        bool panel12;
        int others, typed, expected;
    } cases[] = {
        {false, 0, 20, 32},     // up to the next 16
        {false, 0, 32, 32},     // a multiple stays
        {false, 0, 300, 48},    // above 256: the stored count
        {false, 0, 256, 256},
        {true, 192, 128, 64},   // type 12, three blocks of 64: 256 in all
        {true, 256, 16, 0},     // nothing left: 0, never below
        {false, 960, 128, 64},  // other panels hold 1024
        {false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        AlarmBlockContext context;
        context.panelCode12 = c.panel12;
        context.otherBlocksAlarms = c.others;
        // The context is handed over at construction, so each row needs its own dialog.
        CAlarmBlockDlg dialog(&block, 1, false, context);
        EXPECT_EQ(dialog.LimitAlarmCount(c.typed), c.expected) << c.typed << " with " << c.others;
    }
}

TEST(AlarmBlockLimitTest, TheSpinStepsBySixteenAndWraps) {
    // The list starts at 16 and takes 16 steps up: index n holds 16 * (n + 1) until index 15 holds
    // 256, and the last step wraps to 16.
    std::vector<int> seen{16};
    for (int i = 0; i < 16; ++i) seen.push_back(CAlarmBlockDlg::SpinStep(seen.back(), true));
    EXPECT_EQ(seen.back(), 16);
    EXPECT_EQ(seen[15], 256);
    EXPECT_EQ(seen[1], 32);
    EXPECT_EQ(CAlarmBlockDlg::SpinStep(16, false), 256);
    EXPECT_EQ(CAlarmBlockDlg::BlockBytes(256), 32);
    EXPECT_EQ(CAlarmBlockDlg::BlockBytes(20), 4);  // 3 bytes, made even
    EXPECT_EQ(CAlarmBlockDlg::BlockBytes(16), 2);
}

// For tests that open a window. The application object must exist before a dialog does, and
// leftover scripts are dropped so that a later test's dialog does not run them.
class AlarmBlockDlgTest : public ::testing::Test {
protected:
    AlarmBlockDlgTest() { win32::ensureGuiApplication(); }
    ~AlarmBlockDlgTest() override { win32::clearDialogScripts(); }
};

// A second block of 256 alarms continues after the first: the first's
// address with its last word cleared, moved by the block's 32 bytes.
TEST_F(AlarmBlockDlgTest, ANewSecondBlockTakesTheFirstBlocksAddressMovedByItsSize) {
    CAlarmBlock first;
    auto* firstBytes = reinterpret_cast<BYTE*>(&first.Settings().address);
    // The bytes count from 1 to 32, so a value tells where it came from: byte 29 holds 30, and the
    // last two would hold 31 and 32 if they were not cleared.
    for (std::size_t i = 0; i < sizeof(uPLCADR); ++i) firstBytes[i] = static_cast<BYTE>(i + 1);
    CAlarmBlock block;
    block.SetBlockSize(256);
    block.Settings().pollTime = 129;
    block.Settings().driverData[0] = 0x5A;
    long movedBy = 0;
    BYTE setupSeen = 0;
    AlarmBlockContext context;
    context.previousBlock = &first;
    // Plays the driver: it notes what it is given and adds the size to the first byte, 1 + 32 =
    // 33, which addressText then shows as DB33.
    context.moveAddress = [&](uPLCADR& address, uPLCSETUP& setup, long bytes) {
        movedBy = bytes;
        setupSeen = reinterpret_cast<const BYTE*>(&setup)[0];
        reinterpret_cast<BYTE*>(&address)[0] += static_cast<BYTE>(bytes);
        return true;
    };
    context.addressText = [](const uPLCADR& address) {
        return "DB" + std::to_string(reinterpret_cast<const BYTE*>(&address)[0]);
    };
    // Position 2, the new flag and a previous block together make the dialog derive the address;
    // if one were absent, the stored address would stay.
    CAlarmBlockDlg dialog(&block, 2, true, context);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Alarm Block Properties");
        EXPECT_EQ(pilot.text(IDC_ALARM_COUNT), "256");
        EXPECT_EQ(pilot.text(IDC_ALARM_BLOCK_ADDRESS), "DB33");
        EXPECT_EQ(pilot.text(IDC_ALARM_CYCLE), "1 sec");  // 129: one second
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "alarms-block-560.png").string());
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(movedBy, 32);
    EXPECT_EQ(setupSeen, 0x5A) << "the block's protocol setup";
    const auto* bytes = reinterpret_cast<const BYTE*>(&block.Settings().address);
    EXPECT_EQ(bytes[0], 1 + 32);
    EXPECT_EQ(bytes[29], 30);
    EXPECT_EQ(bytes[30], 0);
    EXPECT_EQ(bytes[31], 0);
    EXPECT_EQ(block.Settings().pollTime, 129);
    EXPECT_EQ(block.GetBlockSize(), 256);
}

TEST_F(AlarmBlockDlgTest, TheFieldAndTheSpinGiveTheBlockItsLimitedCount) {
    CAlarmBlock block;
    block.SetBlockSize(64);
    block.Settings().pollTime = 132;
    AlarmBlockContext context;
    context.panelCode12 = true;
    // The panel holds 256 alarms in all, so 192 in other blocks leave 64 for this one.
    context.otherBlocksAlarms = 192;
    bool edited = false;
    // Checks the flags and the size, 64 / 8 = 8 bytes, and returns false, which makes the dialog
    // keep the old address.
    context.editAddress = [&](HWND, uPLCADR&, DWORD flags, int bytes) {
        edited = flags == CAlarmBlockDlg::kAddressFlags && bytes == 8;
        return false;
    };
    CAlarmBlockDlg dialog(&block, 1, false, context);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Setting the text does not limit the count yet; the focus message sent next makes the
        // dialog cut 128 to 64.
        pilot.setText(IDC_ALARM_COUNT, "128");
        ::SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(IDC_ALARM_COUNT, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(pilot.control(IDC_ALARM_COUNT)));
        EXPECT_EQ(pilot.text(IDC_ALARM_COUNT), "64");
        pilot.setText(IDC_ALARM_COUNT, "16");
        pilot.spin(IDC_ALARM_COUNT_SPIN, false);
        EXPECT_EQ(pilot.text(IDC_ALARM_COUNT), "64") << "256 wrapped to, limited to what the panel holds";
        pilot.press(IDC_ALARM_ADDRESS_BROWSE);
        // OK reads the field once more: 20 is rounded up to 32, which fits within the 64.
        pilot.setText(IDC_ALARM_COUNT, "20");
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(edited);
    EXPECT_EQ(block.GetBlockSize(), 32);
    EXPECT_EQ(block.Settings().pollTime, 132);
}

TEST_F(AlarmBlockDlgTest, CancelLeavesTheCycleAsItWas) {
    CAlarmBlock block;
    block.SetBlockSize(32);
    block.Settings().pollTime = 129;
    CAlarmBlockDlg dialog(&block, 1, false, AlarmBlockContext{});
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The spin changes the cycle shown, but pollTime is written in OnOK, which Cancel does not
        // reach.
        pilot.spin(IDC_ALARM_CYCLE_SPIN, true);
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(block.Settings().pollTime, 129);
}

}  // namespace
