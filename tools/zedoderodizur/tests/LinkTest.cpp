// The connection routines, the panel-mode commands and the forced
// configuration mode against the simulated panel.
#include <mutex>

#include "ForceCfgDlg.h"
#include "ZedoFixture.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "simpanel/SimPanel.h"

namespace {

using namespace zedotest;

// Records the status codes the routines post.
class StatusLog {
public:
    // The sink holds a pointer to this object, and a second log would replace it. Logs must
    // therefore follow one another and not overlap, as the first destructor would clear the sink
    // of the second.
    StatusLog() {
        SetStatusSink([this](UINT code, LPARAM value) {
            // Codes can come from a worker while the test reads, so both sides take the mutex.
            std::lock_guard lock(mutex_);
            codes_.emplace_back(code, value);
        });
    }
    ~StatusLog() { SetStatusSink({}); }
    // Keeps the order of posting and the repeats, so the list shows the course of the speed
    // search.
    std::vector<LPARAM> baudIndexes() const {
        std::lock_guard lock(mutex_);
        std::vector<LPARAM> indexes;
        for (const auto& [code, value] : codes_)
            if (code == kStatusBaudIndex) indexes.push_back(value);
        return indexes;
    }
    std::vector<UINT> messages() const {
        std::lock_guard lock(mutex_);
        std::vector<UINT> ids;
        for (const auto& [code, value] : codes_)
            if (code != kStatusBaudIndex) ids.push_back(code);
        return ids;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<UINT, LPARAM>> codes_;
};

class PanelLink : public ZedoRun {
protected:
    void SetUp() override {
        // The base class sets up first and is torn down last, so its environment is there for the
        // whole life of the panel link.
        ZedoRun::SetUp();
        ASSERT_TRUE(panel_.startSerial());
        setenv("PAVIMO_COM1", panel_.serialDevice().c_str(), 1);
        std::vector<std::uint8_t> identification(65, 0);
        identification[1] = 5;
        identification[2] = 40;
        identification[3] = 60;
        panel_.setIdentification(identification);
        // The transfer port outlasts a single test. It goes back to serial here and again in
        // TearDown(), or an Ethernet test would change the next one.
        SetTransferPort(0);
    }
    void TearDown() override {
        SetTransferPort(0);
        unsetenv("PAVIMO_COM1");
        ZedoRun::TearDown();
    }
    // The link routines and the program each keep their own link choice, and both must say
    // Ethernet. A failing ASSERT leaves only this helper, not the test that called it.
    void useEthernet() {
        ASSERT_TRUE(panel_.startUdp());
        ASSERT_EQ(EthSetIPAddress(panel_.address().c_str()), 0);
        ASSERT_EQ(SetTransferPort(kLinkEthernet), 0u);
        g_linkKind = kLinkEthernet;
    }

    simpanel::SimPanel panel_;
};

TEST_F(PanelLink, ASerialConnectionSettlesOnTheFastestSpeedThePanelAnswers) {
    panel_.answerOnlyAtLineSpeeds({9600, 19200});
    StatusLog log;
    ASSERT_TRUE(ConnectPanel(0));
    ClosePanelLink();
    // 9600 is answered, 38400 isn't and 19200 is; the last entry repeats 19200, the speed the link
    // settles on.
    EXPECT_EQ(log.baudIndexes(), (std::vector<LPARAM>{kBaud9600, kBaud38400, kBaud19200, kBaud19200}));
    EXPECT_EQ(log.messages(), (std::vector<UINT>{IDS_ESTABLISHING}));
    EXPECT_EQ(g_stopFlag, 1u) << "closing a serial connection sets the stop flag";
}

TEST_F(PanelLink, WithTheNineThousandSixHundredLimitOneAttemptIsMade) {
    // The panel would answer at 38400, so a success here would mean that the limit was ignored.
    panel_.answerOnlyAtLineSpeeds({38400});
    g_force9600 = TRUE;
    StatusLog log;
    EXPECT_FALSE(ConnectPanel(0));
    EndComm();
    EXPECT_EQ(log.baudIndexes(), (std::vector<LPARAM>{kBaud9600, kBaud9600}));
}

TEST_F(PanelLink, AnEthernetConnectionShowsLan) {
    useEthernet();
    StatusLog log;
    ASSERT_TRUE(ConnectPanel(0));
    ClosePanelLink();
    // There are no speeds to try on a network, so a single entry is posted.
    EXPECT_EQ(log.baudIndexes(), (std::vector<LPARAM>{kBaudLan}));
    EXPECT_STREQ(BaudIndexName(kBaudLan), "LAN");
    EXPECT_STREQ(BaudIndexName(kBaudMpi), "MPI");
}

TEST_F(PanelLink, ConfigurationModeNeedsANetworkLink) {
    {
        // The block ends this log before the next one takes over the sink.
        StatusLog log;
        EXPECT_EQ(SwitchToConfigurationMode(new TransferJob), 0u);
        EXPECT_EQ(log.messages(), (std::vector<UINT>{IDS_CONFIG_MODE_REFUSED}));
    }
    useEthernet();
    // Mode 1 is operation and 0 is configuration, so the last check sees a real change.
    panel_.setMode(1);
    StatusLog log;
    EXPECT_EQ(SwitchToConfigurationMode(new TransferJob), 1u);
    EXPECT_EQ(log.messages(), (std::vector<UINT>{IDS_CONFIG_MODE_DONE}));
    EXPECT_EQ(panel_.mode(), 0);
}

TEST_F(PanelLink, AShortUploadConnectsRunsItsOperationAndCloses) {
    // Both operations share this counter: the first call makes it 1 and succeeds, the second makes
    // it 2 and fails. One round thus covers both closing messages.
    int operations = 0;
    const ShortUpload events{false, [&] { return ++operations == 1; }, IDS_EVENTS_UPLOAD_DONE, IDS_EVENTS_UPLOAD_FAILED};
    const ShortUpload trends{true, [&] { return ++operations == 1; }, IDS_TREND_UPLOAD_DONE, IDS_TREND_UPLOAD_FAILED};
    {
        StatusLog log;
        RunShortUpload(new TransferJob, events);
        RunShortUpload(new TransferJob, trends);
        EXPECT_EQ(log.messages(), (std::vector<UINT>{IDS_ESTABLISHING, IDS_EVENTS_UPLOAD_DONE, IDS_ESTABLISHING,
                                                     IDS_TREND_UPLOAD_FAILED}));
    }
    panel_.misbehave({.alwaysSilent = true});
    StatusLog log;
    RunShortUpload(new TransferJob, events);
    EXPECT_EQ(log.messages(), (std::vector<UINT>{IDS_ESTABLISHING, IDS_COMMUNICATION_FAILURE}));
    // Still 2 from the first round, so the operation wasn't called a third time.
    EXPECT_EQ(operations, 2) << "no operation without a connection";
}

TEST_F(PanelLink, TheMenuSwitchesThePanelToOperationMode) {
    panel_.answerOnlyAtLineSpeeds({9600, 19200});
    panel_.setMode(0);
    run("", [&](win32::DialogPilot& pilot) {
        ::SendMessage(pilot.dialog(), WM_COMMAND, IDM_OPERATION_MODE, 0);
        // The message is handled before SendMessage returns, so the button is already off here. It
        // comes back on when the work has ended, which the next line waits for.
        EXPECT_FALSE(pilot.isEnabled(IDC_START));
        ASSERT_TRUE(settleUntil([&] { return pilot.isEnabled(IDC_START); }));
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), " Start command successful.");
        EXPECT_EQ(pilot.text(IDC_BAUD_RATE), "19200");
    });
    EXPECT_EQ(panel_.mode(), 1);
}

TEST_F(PanelLink, TheMenuSwitchesThePanelToConfigurationModeOverEthernet) {
    useEthernet();
    panel_.setMode(1);
    // The address also goes on the command line, because the program chooses its link at start-up.
    run(std::string("-tcpip ") + panel_.address(), [&](win32::DialogPilot& pilot) {
        ::SendMessage(pilot.dialog(), WM_COMMAND, IDM_CONFIGURATION_MODE, 0);
        ASSERT_TRUE(settleUntil([&] { return pilot.isEnabled(IDC_START); }));
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), " Switch to config mode successful.");
    });
    EXPECT_EQ(panel_.mode(), 0);
}

TEST_F(PanelLink, ForcedConfigurationModeEndsOnceThePanelAnswers) {
    BYTE settings = 0x16;
    // The link is opened here for both dialogs and closed by EndComm() at the end.
    ASSERT_EQ(StartComm(0, 2, 1500, nullptr, &settings), 0u);
    // The script has to be in place before DoModal(), which returns only when the dialog has
    // ended.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(IDC_FORCE_START);
        EXPECT_FALSE(pilot.isEnabled(IDC_FORCE_START));
        EXPECT_TRUE(settleUntil([&] { return pilot.ended(); }));
    });
    CForceCfgDlg force;
    EXPECT_EQ(force.DoModal(), IDOK);
    EXPECT_EQ(force.State(), CForceCfgDlg::kSwitched);

    panel_.misbehave({.alwaysSilent = true});
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(IDC_FORCE_START);
        // The pause gives attempts time to fail, and settle() lets the dialog handle what they
        // posted; only then does the check for an early end mean something.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        win32::DialogPilot::settle();
        EXPECT_FALSE(pilot.ended()) << "no answer, no end";
        pilot.press(IDC_FORCE_STOP);
        EXPECT_TRUE(settleUntil([&] { return pilot.ended(); }));
    });
    CForceCfgDlg stopped;
    EXPECT_EQ(stopped.DoModal(), IDCANCEL);
    EndComm();
}

}  // namespace
