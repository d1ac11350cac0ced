// The transfer window's display: the link's percentage message with a test
// clock, the texts it leaves alone, the log, the commands and the watchdog.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "senddlg/CDownloadDlg.h"
#include "senddlg/SendDlgHost.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/controls.h"
#include "win32ui/testing.h"

namespace {

constexpr int kStatus = 2006;
constexpr int kProgress = 2009;
constexpr int kTransfer = 2017;
constexpr int kSpeed = 2016;
constexpr int kTimeLeft = 2014;
constexpr int kDetails = 2012;
constexpr UINT kLinkStatus = 1324;
constexpr int kNoPort = 40;  // COM41 names no device

class TransferWindow : public testing::Test {
protected:
    void SetUp() override {
        win32::setManualTimers(true);
        ASSERT_TRUE(window.CreateHidden());
        window.SetJob(nullptr, 1000, 6, 1, kNoPort, 0, 8, 1, 1);
        window.SetStartTime(kStart);
    }
    void TearDown() override { win32::setManualTimers(false); }

    std::string text(int id) const {
        char buffer[4096] = {};
        GetDlgItemText(window.GetSafeHwnd(), id, buffer, sizeof buffer);
        return buffer;
    }
    int progress() const { return static_cast<int>(SendDlgItemMessage(window.GetSafeHwnd(), kProgress, PBM_GETPOS, 0, 0)); }
    void percent(LPARAM value, std::time_t elapsed, WPARAM kind = 1518) {
        senddlg::setClock([=] { return kStart + elapsed; });
        window.SendMessage(kLinkStatus, kind, value);
    }

    static constexpr std::time_t kStart = 1000000;
    TestHost host;
    win32::MessageBoxSink boxes;
    CDownloadDlg window;
};

}  // namespace

TEST_F(TransferWindow, PercentageShowsBytesSpeedAndTimeLeft) {
    struct Case {
        LPARAM value;
        std::time_t elapsed;
        const char* transfer;
        const char* speed;
        const char* timeLeft;
    };
    const Case cases[] = {
        {50, 2, "50% (500 of 1000)", "250.00 bytes/sec", "00:00:02"},
        {0, 3, "0% (0 of 1000)", "0.00 bytes/sec", "02:46:40"},
        {33, -5, "33% (330 of 1000)", "330.00 bytes/sec", "00:00:02"},
        {100, 0, "100% (1000 of 1000)", "1000.00 bytes/sec", "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        percent(c.value, c.elapsed);
        EXPECT_EQ(progress(), c.value);
        EXPECT_EQ(text(kTransfer), c.transfer);
        EXPECT_EQ(text(kSpeed), c.speed);
        EXPECT_EQ(text(kTimeLeft), c.timeLeft);
    }
    EXPECT_EQ(text(kStatus), "Done");
}

TEST_F(TransferWindow, OtherKindsAndValuesAboveAHundredChangeNothing) {
    percent(50, 2);
    percent(101, 4);
    percent(100, 4, 1517);
    percent(100, 4, 1515);
    EXPECT_EQ(progress(), 50);
    EXPECT_EQ(text(kTransfer), "50% (500 of 1000)");
    EXPECT_EQ(text(kSpeed), "250.00 bytes/sec");
    EXPECT_EQ(text(kStatus), "");
    EXPECT_EQ(window.IsBusy(), 1);
}

TEST_F(TransferWindow, CardJobsMoveTheBarOnly) {
    window.SetConnectOnly(TRUE);
    percent(40, 2);
    EXPECT_EQ(progress(), 40);
    EXPECT_EQ(text(kTransfer), "");
    EXPECT_EQ(text(kSpeed), "");
    EXPECT_EQ(text(kTimeLeft), "");
}

TEST_F(TransferWindow, CompletionKeepsThePortThatAnsweredAndSwitchesTheButtons) {
    int port = 7;
    window.SetSettingsTarget(&port);
    percent(100, 1);
    EXPECT_EQ(port, kNoPort);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window.GetSafeHwnd(), IDOK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window.GetSafeHwnd(), IDCANCEL)));
}

TEST_F(TransferWindow, StatusLinesGoToTheLogEachAfterALineBreak) {
    window.ShowStatus("first");
    window.AddDetails("second");
    EXPECT_EQ(text(kStatus), "first");
    EXPECT_EQ(text(kDetails), "\r\nfirst\r\nsecond");
    window.ClearTexts();
    EXPECT_EQ(text(kDetails), "");
    EXPECT_EQ(text(kStatus), "");
}

TEST_F(TransferWindow, WatchdogReportsATransferThatStoppedWithoutCompleting) {
    const HWND handle = window.GetSafeHwnd();
    window.StartWatchdog();
    ASSERT_TRUE(win32::isTimerActive(handle, 2));
    EXPECT_EQ(win32::timerInterval(handle, 2), 5000u);

    percent(30, 1);  // busy while the link reports
    ASSERT_TRUE(win32::fireTimer(handle, 2));
    win32::DialogPilot::settle();
    EXPECT_TRUE(win32::isTimerActive(handle, 2));
    EXPECT_NE(text(kStatus), "Error during download");

    window.RestoreLine();  // the transfer ended: busy drops
    ASSERT_TRUE(win32::fireTimer(handle, 2));
    win32::DialogPilot::settle();
    EXPECT_FALSE(win32::isTimerActive(handle, 2));
    EXPECT_NE(text(kDetails).find("Error during download"), std::string::npos);
    EXPECT_EQ(text(kStatus), "Returning comm parameters to initial state");
}

TEST_F(TransferWindow, ConnectedCommandOfACardJobAfterADownloadStartsNoTransfer) {
    window.StartDownloadJob();  // COM41 and its retry do not open: the job fails
    ASSERT_TRUE(TestHost::pumpUntil([&] { return window.IsBusy() == 0; }));
    window.JoinWorkers();
    win32::DialogPilot::settle();
    EXPECT_NE(text(kDetails).find("Can not open Ports. Please reset Panel and try again"), std::string::npos);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window.GetSafeHwnd(), IDCANCEL)));

    window.SetConnectOnly(TRUE);
    window.SendMessage(WM_COMMAND, 10051, 0);
    EXPECT_EQ(text(kStatus), "Nothing to download");
    EXPECT_EQ(window.IsBusy(), 0);
}

TEST_F(TransferWindow, RendersToPng) {
    window.ShowWindow(SW_SHOW);
    window.ShowStatus("Downloading...");
    percent(50, 2);
    const auto path = testsupport::dialogPictureFolder() / "SendDlg_Transfer.png";
    ASSERT_TRUE(win32::renderWindowToPng(window.GetSafeHwnd(), path.string()));
    EXPECT_TRUE(win32::findLayoutProblems(window.GetSafeHwnd()).empty());
    window.ShowWindow(SW_HIDE);
}
