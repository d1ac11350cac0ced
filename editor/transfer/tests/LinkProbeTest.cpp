// The link probe of the download and upload commands against the simulated
// panel, and the loader's command line of the firmware rescue.
#include <gtest/gtest.h>

#include "LinkFixture.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/DownloadWorker.h"
#include "transferdialogs/TransDlg.h"
#include "transferdialogs/TransferCommands.h"
#include "win32ui/testing.h"

namespace {

using transferdialogs::LinkProbe;
using transferdialogs::ProbePanelLink;

constexpr int kPortIndex = 6;  // COM7, the fixture's pseudo-terminal

LinkProbe SerialProbe(int baudRate) {
    LinkProbe probe;
    probe.link.route = transfer::kRouteSerial;
    probe.link.commPort = kPortIndex;
    probe.link.commRetries = 1;
    probe.link.baudRate = baudRate;
    probe.settingsByte = [](int rate) { return transfer::SerialSettingsFor(rate); };
    probe.byteTimeout = 500;
    return probe;
}

}  // namespace

TEST(LinkProbeTest, ASerialPanelIsFoundAtTheProbeRateOrAtTheConfiguredOne) {
    struct Case {
        std::vector<unsigned> panelSpeeds;
        int configured;
        bool passes;
    };
    const Case cases[] = {
        {{9600}, 38400, true},   // the first attempt
        {{38400}, 38400, true},  // the second attempt
        {{19200}, 38400, false},
        {{38400}, 9600, false},  // configured at the probe rate: no second attempt
    };
    for (const Case& c : cases) {
        LinkFixture link(Route::kSerial, 1, c.passes ? kAnsweredDivisor : kUnansweredDivisor);
        EndComm();  // the probe opens the line itself
        link.panel.answerOnlyAtLineSpeeds(c.panelSpeeds);
        const transferdialogs::ProbeResult result = ProbePanelLink(SerialProbe(c.configured));
        EXPECT_EQ(result.passed, c.passes) << c.panelSpeeds[0] << " " << c.configured;
        if (!c.passes) {
            EXPECT_EQ(result.messages, std::vector<std::string>{"Communications Failure - Transfer aborted"});
        }
        // The line is closed again: the link answers no request.
        BYTE record[65] = {};
        EXPECT_NE(GetSystemIdentification(record) & 0xFFFF, 0u);
    }
}

TEST(LinkProbeTest, EthernetAndMpiFailuresNameTheirAddress) {
    {
        LinkFixture link(Route::kEthernet, 1, kUnansweredDivisor);
        link.panel.misbehave({.alwaysSilent = true});
        LinkProbe probe;
        probe.link.route = transfer::kRouteEthernet;
        probe.link.ipAddress = link.panel.address();
        probe.link.portNumber = 6918;
        const transferdialogs::ProbeResult result = ProbePanelLink(probe);
        EXPECT_FALSE(result.passed);
        EXPECT_EQ(result.messages, std::vector<std::string>{"Panel not responding on IP address " + link.panel.address() +
                                                            ": Port 6918 \n Check the network connections"});
    }
    {
        LinkFixture link(Route::kEthernet);
        LinkProbe probe;
        probe.link.route = transfer::kRouteEthernet;
        EXPECT_TRUE(ProbePanelLink(probe).passed);
    }
    // This build has no MPI adapter: the link does not open, so the probe
    // says nothing of an opened link.
    LinkProbe probe;
    probe.link.route = transfer::kRouteMpi;
    probe.link.mpiAddress = 3;
    const transferdialogs::ProbeResult result = ProbePanelLink(probe);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.messages,
              std::vector<std::string>{"Panel not responding on MPI port 3 \n Check the network connections."});
}

TEST(LinkProbeTest, TheLoaderTakesItsFolderPortAndRateCode) {
    const std::pair<int, int> rates[] = {{150, 0},  {300, 1},  {600, 2},   {1200, 3},  {2400, 4},
                                         {4800, 5}, {9600, 6}, {19200, 7}, {38400, 8}, {57600, 9}, {115200, 6}};
    for (const auto& [baud, code] : rates) EXPECT_EQ(transferdialogs::LoaderBaudCode(baud), code) << baud;
    EXPECT_EQ(transferdialogs::RescueLoaderArguments("/opt/pav/FIRMWARE/", 0, 38400),
              (std::vector<std::string>{"/FWDir", "/opt/pav/FIRMWARE/", "/Com", "0", "/Baud", "8"}));
    EXPECT_EQ(transferdialogs::RescueFirmwareFolder("/opt/pav", "/nonexistent/Pavimo32.ini"), "/opt/pav/FIRMWARE/");
}

// A silent panel on the Ethernet link is waited for under the transfer
// dialog: its Cancel ends the wait, and a stopped probe shows nothing more.
// A panel that answers closes the dialog by itself.
TEST(LinkProbeTest, TheEthernetProbeWaitsUnderTheTransferDialogWithItsCancel) {
    {
        LinkFixture link(Route::kEthernet, 1, kUnansweredDivisor);
        link.panel.misbehave({.alwaysSilent = true});
        LinkProbe probe;
        probe.link.route = transfer::kRouteEthernet;
        probe.link.ipAddress = link.panel.address();
        probe.link.portNumber = 6918;
        std::string caption;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            pilot.press(IDCANCEL);
        });
        const transferdialogs::ShownProbeResult result =
            transferdialogs::ProbePanelLinkShowingProgress(probe, transferdialogs::kModeDownload, nullptr);
        win32::clearDialogScripts();
        EXPECT_FALSE(caption.empty()) << "the dialog was shown";
        EXPECT_FALSE(result.passed);
        EXPECT_TRUE(result.cancelled);
        EXPECT_TRUE(result.messages.empty());
    }
    {
        LinkFixture link(Route::kEthernet);
        LinkProbe probe;
        probe.link.route = transfer::kRouteEthernet;
        const transferdialogs::ShownProbeResult result =
            transferdialogs::ProbePanelLinkShowingProgress(probe, transferdialogs::kModeUpload, nullptr);
        EXPECT_TRUE(result.passed);
        EXPECT_FALSE(result.cancelled);
    }
}
