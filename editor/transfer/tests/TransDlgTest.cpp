// The transfer progress dialog with workers that speak its protocol: the
// texts it shows for their messages, the result box, the link-specific
// failure texts, and a Cancel in the middle of a bank transfer to the
// simulated panel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "TransferTestWaits.h"
#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"
#include "testsupport/DialogPictures.h"
#include "transfer/TransferState.h"
#include "transferdialogs/TransDlg.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"
#include "win32ui/window.h"

using transfer::CurrentTransferState;
using transferdialogs::CTransDlg;

namespace {

// Hides the shared default of 60000 rounds behind a shorter limit of 20000, with at least a
// millisecond of sleep in each.
bool Until(const std::function<bool()>& condition) { return transfertest::Until(condition, 20000); }

constexpr int kModeText = 135;
constexpr int kStatus = 139;
constexpr int kMeter = 248;
constexpr int kTimeLeft = 6308;

// What the test worker does; it runs on the dialog's worker thread.
std::function<DWORD()> g_plan;
// Written on the worker's thread and read by the dialog scripts, hence atomic. SetUp clears it,
// and a test that opens a second dialog has to clear it again.
std::atomic<bool> g_workerDone{false};

// A fixed entry point that forwards to the current test's plan. The flag is raised after the plan
// has returned, so seeing it means that every message the plan sent with SendCommand has been
// handled.
DWORD PlanWorker(LPVOID) {
    const DWORD result = g_plan ? g_plan() : 0;
    g_workerDone = true;
    return result;
}

HWND TransferWindow() { return CurrentTransferState().transferWindow.load(); }
// Posting returns at once and leaves the message in the dialog's queue; SendCommand below waits
// until the dialog has handled it. Both look up the window at the moment of the call.
void PostCommand(UINT id, LPARAM value = 0) { PostMessage(TransferWindow(), WM_COMMAND, id, value); }
void SendCommand(UINT id, LPARAM value = 0) { SendMessage(TransferWindow(), WM_COMMAND, id, value); }

// Lets the dialog handle what the worker sends until `condition` holds; the
// bound only ends a test that fails anyway.
class TransDlgTest : public testing::Test {
protected:
    void SetUp() override {
        g_workerDone = false;
        transferdialogs::SetTransferWorker(transferdialogs::kModeDownload, PlanWorker);
        transfer::SetLinkOptions({});
        win32::clearDialogScripts();
    }
    void TearDown() override {
        // The plans capture locals of their tests by reference, so none may stay behind once the
        // test is over.
        g_plan = nullptr;
        transferdialogs::SetTransferWorker(transferdialogs::kModeDownload, nullptr);
        transfer::SetLinkOptions({});
    }
};

std::string Picture(const char* name) { return (testsupport::dialogPictureFolder() / name).string(); }

}  // namespace

TEST_F(TransDlgTest, WorkerMessagesDriveTheTextsAndTheResultStaysAfterTheUpgradeNotice) {
    std::atomic<bool> goOn{false};
    g_plan = [&] {
        PostCommand(transfer::kCmdPreparing, 2);
        PostCommand(transfer::kCmdPercent, 5);
        while (!goOn) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The order is the point of the test: the upgrade notice comes first, and neither the
        // success nor the failure after it may replace its text. Sending rather than posting
        // guarantees that all three are handled before the worker finishes.
        SendCommand(transfer::kCmdUpgradeOnPanel);
        SendCommand(transfer::kCmdSuccess);
        SendCommand(transfer::kCmdCommFailure);
        return DWORD(0);
    };
    bool seen = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        seen = true;
        EXPECT_EQ(pilot.caption(), "Communication Status");
        EXPECT_FALSE(pilot.isVisible(IDOK));
        ASSERT_TRUE(Until([&] { return pilot.text(kStatus) == "Transfer in progress"; }));
        EXPECT_EQ(pilot.text(kModeText), "Upload for comparison");
        EXPECT_EQ(pilot.text(kTimeLeft), "0 sec") << "5 % gives no estimate";
        EXPECT_EQ(SendDlgItemMessage(pilot.dialog(), kMeter, PBM_GETPOS, 0, 0), 5);
        // The worker waits for this flag, so the texts of the running transfer can be checked
        // before the result messages overwrite them.
        goOn = true;
        ASSERT_TRUE(Until([&] { return g_workerDone.load(); }));
        win32::DialogPilot::settle();
        EXPECT_EQ(pilot.text(kStatus), "Done. To continue with upgrade press 'Up' key on your terminal in "
                                       "configuration mode and follow the instructions");
        EXPECT_TRUE(pilot.isVisible(IDOK));
        EXPECT_FALSE(pilot.isVisible(IDCANCEL));
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Transfer-414.png")));
        pilot.press(IDOK);
    });
    CTransDlg dialog(transferdialogs::kModeDownload, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(seen);
    // The dialog clears the shared handle when it ends, so later messages have no window to reach.
    EXPECT_EQ(TransferWindow(), nullptr) << "a closed dialog receives nothing";
}

TEST_F(TransDlgTest, ProgressCodesSetTheirTexts) {
    // One progress message and its effect: `code` and `value` are its two parameters, `item` is
    // the control read afterwards, and `handled` is what SendMessage must return.
    struct Case {
        WPARAM code;
        LPARAM value;
        int item;
        std::string text;
        LRESULT handled;
    };
    // File names and notices travel as plain pointers in the LPARAM. That works because
    // SendMessage returns only after the dialog has used them.
    static const char kFile[] = "logo.svg";
    static const char kFont[] = "arial.ttf";
    static const char kNotice[] = "Retransmitting";
    // The rows run in order against a single dialog and build on each other. The first 1518 sets
    // "Transfer in progress"; the later one at 50 leaves "Retransmitting" alone. The last two rows
    // expect 0 and an unchanged status. Moving a row can change what the rows after it should see.
    const std::vector<Case> cases = {
        {1519, 0, kStatus, "Preparing graphics", 1},
        {1520, 0, kModeText, "Transferring graphics", 1},
        {1521, 0, kModeText, "Transferring font files", 1},
        {1523, 0, kModeText, "Transferring Boot", 1},
        {1526, 0, kModeText, "Transferring Mips Service", 1},
        {1532, 0, kModeText, "Transferring project\n", 1},
        {1533, 0, kModeText, "Transferring protocol", 1},
        {1534, reinterpret_cast<LPARAM>(kFile), kStatus, "Transferring File logo.svg", 1},
        {1536, reinterpret_cast<LPARAM>(kFont), kStatus, "Transfering arial.ttf.", 1},
        {1537, 0, kStatus, "Finished Transferring TTF Font Files", 1},
        {1531, 0, kStatus, "Checking SSFD", 1},
        {1535, 0, kStatus, "Switch To Operation Mode...", 1},
        {1515, reinterpret_cast<LPARAM>(kNotice), kStatus, "Retransmitting", 1},
        // The first progress of a dialog says the transfer runs; 100 % leaves
        // nothing to estimate.
        {1518, 100, kStatus, "Transfer in progress", 1},
        {1518, 100, kTimeLeft, "", 1},
        {1515, reinterpret_cast<LPARAM>(kNotice), kStatus, "Retransmitting", 1},
        {1518, 50, kStatus, "Retransmitting", 1},
        {1527, 0, kTimeLeft, "0 sec", 1},
        {1517, 4096, kStatus, "Retransmitting", 0},
        {1522, 0, kStatus, "Retransmitting", 0},
    };
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        for (const Case& c : cases) {
            EXPECT_EQ(SendMessage(pilot.dialog(), transfer::WM_TRANSFER_PROGRESS, c.code, c.value), c.handled)
                << c.code;
            EXPECT_EQ(pilot.text(c.item), c.text) << c.code;
        }
        pilot.press(IDCANCEL);
    });
    // Takes PlanWorker out of this dialog, so the texts come from the messages of the table.
    transferdialogs::SetTransferWorker(transferdialogs::kModeDownload, nullptr);
    CTransDlg dialog(transferdialogs::kModeDownload, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(TransDlgTest, FailuresNameTheLinkThatFailed) {
    // A result arrives as WM_COMMAND, and its ids overlap with the progress codes: 1521 is a
    // communication failure here but "Transferring font files" as a progress message.
    struct Case {
        const char* what;
        transfer::LinkOptions options;
        UINT id;
        std::string status;
    };
    transfer::LinkOptions ethernet;
    ethernet.route = transfer::kRouteEthernet;
    ethernet.ipAddress = "127.0.0.9";
    ethernet.portNumber = 6918;
    transfer::LinkOptions mpi;
    mpi.route = transfer::kRouteMpi;
    mpi.mpiAddress = 2;
    // The same 1521 reads differently on each route, and only the MPI text includes the code.
    // Result 1524 is not about the link, so it keeps its general text even on Ethernet, and 9986
    // leaves the status empty.
    const std::vector<Case> cases = {
        {"serial", {}, 1521, "Communications Failure - Transfer aborted"},
        {"ethernet", ethernet, 1521,
         "Panel not responding on IP address 127.0.0.9: Port 6918 \n Check the network connections"},
        {"ethernet switch", ethernet, 10312,
         "Panel not responding on IP address 127.0.0.9: Port 6918 \n Check the network connections"},
        {"mpi", mpi, 1521, "Panel not responding on MPI port 2 \n Check the network connections. Error Code 1521 "},
        {"other result", ethernet, 1524, "Insufficient panel memory for transfer"},
        {"cleared", ethernet, 9986, ""},
    };
    transferdialogs::SetTransferWorker(transferdialogs::kModeDownload, nullptr);
    for (const Case& c : cases) {
        // The options belong to the case and are set before its dialog is created, because the
        // failure text takes its address and port from them.
        transfer::SetLinkOptions(c.options);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            SendMessage(pilot.dialog(), WM_COMMAND, transfer::kCmdPreparing, 0);
            SendMessage(pilot.dialog(), WM_COMMAND, c.id, 0);
            EXPECT_EQ(pilot.text(kStatus), c.status) << c.what;
            EXPECT_EQ(pilot.text(kTimeLeft), "0 sec") << c.what;
            EXPECT_TRUE(pilot.isVisible(IDOK)) << c.what;
            pilot.press(IDOK);
        });
        CTransDlg dialog(transferdialogs::kModeDownload, nullptr);
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.what;
    }
}

TEST_F(TransDlgTest, TheWorkersCloseAndTheDialogsCancelPath) {
    // A worker that gives up before any transfer closes the dialog.
    g_plan = [] {
        // WM_CLOSE from the worker ends the dialog like a Cancel, and it also leaves the shared
        // stop flag set after the dialog is gone.
        PostMessage(TransferWindow(), WM_CLOSE, 0, 0);
        return DWORD(1);
    };
    CTransDlg first(transferdialogs::kModeDownload, nullptr);
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    EXPECT_TRUE(CurrentTransferState().stopTransfer.load());
    // A posted IDOK ends it with OK.
    g_plan = [] {
        PostCommand(IDOK);
        return DWORD(0);
    };
    CTransDlg second(transferdialogs::kModeDownload, nullptr);
    EXPECT_EQ(second.DoModal(), IDOK);
}

TEST_F(TransDlgTest, CancelStopsABankTransferAndTheNextTransferRuns) {
    LinkFixture link(Route::kSerial);
    // Slows the line so that Cancel lands in the middle. At 19200 bits per second the 262144 bytes
    // need at least 109 seconds, counting data bits alone.
    link.panel.paceSerialLine(19200);
    static simpanel::Bytes image(256 * 1024, 0x5A);
    std::atomic<DWORD> firstResult{99};
    g_plan = [&] {
        // An earlier cancelled or closed dialog leaves this flag true, so each transfer has to
        // clear it before it starts.
        CurrentTransferState().stopTransfer = false;
        // Directs the link's progress messages to the dialog; the script waits for the meter they
        // move.
        SetCommTransferWnd(TransferWindow());
        const DWORD result = BankTransferAll(67, image.data(), 2, 1, 0, 0, static_cast<DWORD>(image.size()),
                                             static_cast<DWORD>(image.size()), 32768, 128, 1);
        firstResult = result;
        // Tells the dialog that the stop has taken effect, before the worker ends.
        if (CurrentTransferState().stopTransfer) PostCommand(transfer::kCmdStoppedByUser);
        return result;
    };
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // A meter above zero proves that data is already flowing. Cancelling sooner would not test
        // an interrupted transfer.
        ASSERT_TRUE(Until([&] { return SendDlgItemMessage(pilot.dialog(), kMeter, PBM_GETPOS, 0, 0) > 0; }));
        EXPECT_EQ(pilot.text(kStatus), "Transfer in progress");
        pilot.press(IDCANCEL);
    });
    {
        CTransDlg dialog(transferdialogs::kModeDownload, nullptr);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(g_workerDone.load()) << "the dialog ends only after its worker";
    EXPECT_NE(firstResult.load(), 0u);
    // Fewer bytes in the panel than in the image show that the transfer really was cut short, not
    // merely reported so.
    EXPECT_LT(link.panel.bank(2, 1, 32768).size(), image.size());

    // The next transfer clears the stop flag and the link runs again.
    link.panel.paceSerialLine(0);
    g_workerDone = false;
    static simpanel::Bytes small(300, 0x33);
    g_plan = [&] {
        CurrentTransferState().stopTransfer = false;
        SetCommTransferWnd(TransferWindow());
        // Writes to bank 3 instead of 2, so the final comparison cannot be confused by what the
        // cancelled transfer left behind.
        const DWORD result = BankTransferAll(67, small.data(), 3, 1, 0, 0, 300, 300, 32768, 128, 1);
        PostCommand(result == 0 ? transfer::kCmdSuccess : transfer::kCmdCommFailure);
        return result;
    };
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The OK button appears only with the result, so status and meter are final from here on.
        ASSERT_TRUE(Until([&] { return pilot.isVisible(IDOK); }));
        EXPECT_EQ(pilot.text(kStatus), "Transfer successfull");
        EXPECT_EQ(SendDlgItemMessage(pilot.dialog(), kMeter, PBM_GETPOS, 0, 0), 100);
        pilot.press(IDOK);
    });
    CTransDlg again(transferdialogs::kModeDownload, nullptr);
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(link.panel.bank(3, 1, 32768), small);
}

TEST(TimeLeftTest, EstimatesFromTheElapsedTimeAndThePercentage) {
    struct Case {
        long long elapsed;
        int percent;
        const char* text;
    };
    // The expected values follow elapsed * (100 - percent) / percent: 3 seconds at 60 % leave 3 *
    // 40 / 60 = 2. One second at 99 % would leave almost nothing but still reads "1 sec". From
    // 3600 seconds on the text has hours and minutes without seconds, and hours are not turned
    // into days: 90000 seconds are 25 hours. No elapsed time, 0 % and 100 % all give an empty
    // text.
    const Case cases[] = {
        {0, 50, ""},          {10, 100, ""},           {1, 99, "1 sec"},  {10, 50, "10 secs"},
        {3, 60, "2 secs"},    {60, 50, "1 mins, 0 secs"}, {90, 50, "1 mins, 30 secs"},
        {3600, 50, "1 hrs, 0 mins"}, {90000, 50, "25 hrs, 0 mins"}, {5, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(transfer::FormatTimeLeft(c.elapsed, c.percent), c.text) << c.elapsed;
}
