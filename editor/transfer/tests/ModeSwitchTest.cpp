// The mode switching dialog against the simulated panel over UDP.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "TransferTestWaits.h"
#include "LinkFixture.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "testsupport/DialogPictures.h"
#include "transfer/TransferState.h"
#include "transferdialogs/EthCommStatusDlg.h"
#include "win32ui/testing.h"

namespace {

using transfertest::Until;

constexpr int kStatus = 1703;

// Copies of what the dialog shows, taken while it is still open, because the pilot is handed to
// the script and not to the test.
struct Outcome {
    std::string caption;
    std::string status;
    bool okEnabled = false;
    bool cancelEnabled = false;
};

// Runs the dialog until the worker's last step shows.
Outcome RunSwitch(int target, const std::string& awaited, const char* picture = nullptr) {
    Outcome outcome;
    // The script has to be queued before DoModal, which does not return until the dialog closes.
    // The lambda can capture locals by reference because they outlive that call.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        outcome.caption = pilot.caption();
        // The awaited fragment must occur in the final text and in no earlier one, or the wait
        // would end early and the button states would be read too soon.
        EXPECT_TRUE(Until([&] { return pilot.text(kStatus).find(awaited) != std::string::npos; }))
            << pilot.text(kStatus);
        outcome.status = pilot.text(kStatus);
        outcome.okEnabled = pilot.isEnabled(IDOK);
        outcome.cancelEnabled = pilot.isEnabled(IDCANCEL);
        if (picture) {
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                                 (testsupport::dialogPictureFolder() / picture).string()));
        }
        // Closes the dialog with the button the outcome left enabled, so that DoModal returns
        // after a switch as well as after a refusal.
        pilot.press(outcome.okEnabled ? IDOK : IDCANCEL);
    });
    transferdialogs::CEthCommStatusDlg dialog(nullptr);
    dialog.targetMode = target;
    dialog.DoModal();
    return outcome;
}

class ModeSwitchTest : public testing::Test {
protected:
    // The link options outlive a single test, so the route is set before each one and TearDown
    // puts the defaults back.
    void SetUp() override {
        transfer::LinkOptions options;
        options.route = transfer::kRouteEthernet;
        transfer::SetLinkOptions(options);
        EthSetPortNumber(6918);  // the port the editor hands the link from its options
    }
    void TearDown() override { transfer::SetLinkOptions({}); }
};

}  // namespace

TEST_F(ModeSwitchTest, APanelInConfigurationModeStaysThere) {
    LinkFixture link(Route::kEthernet);
    link.panel.setMode(0);
    const std::string prefix = "Panel at IP Address " + link.panel.address() + " : Port 6918";
    const Outcome outcome = RunSwitch(0, "already", "Transfer-517.png");
    EXPECT_EQ(outcome.caption, "Switch To Configuration Mode...");
    // The text is compared exactly: one space precedes "is already" here, while the switched text
    // has two and also ends in a space.
    EXPECT_EQ(outcome.status, prefix + " is already in Configuration Mode.");
    EXPECT_FALSE(outcome.okEnabled);
    EXPECT_TRUE(outcome.cancelEnabled);
    EXPECT_EQ(link.panel.mode(), 0);
}

TEST_F(ModeSwitchTest, BothWaysSwitchThePanel) {
    LinkFixture link(Route::kEthernet);
    link.panel.setMode(1);
    const std::string prefix = "Panel at IP Address " + link.panel.address() + " : Port 6918";
    Outcome outcome = RunSwitch(0, "switched");
    EXPECT_EQ(outcome.status, prefix + "  is switched to Configuration Mode. ");
    EXPECT_TRUE(outcome.okEnabled);
    EXPECT_FALSE(outcome.cancelEnabled);
    EXPECT_EQ(link.panel.mode(), 0);

    // This run starts from mode 0, which the first one left in the panel, so it is a real change
    // and not the "already" case.
    outcome = RunSwitch(1, "switched");
    EXPECT_EQ(outcome.caption, "Switch To Operation Mode...");
    EXPECT_EQ(outcome.status, prefix + "  is switched to Operation Mode. ");
    EXPECT_EQ(link.panel.mode(), 1);
}

TEST_F(ModeSwitchTest, ASilentPanelIsReportedNotResponding) {
    LinkFixture link(Route::kEthernet, 1, kUnansweredDivisor);
    simpanel::Misbehaviour faults;
    faults.alwaysSilent = true;
    link.panel.misbehave(faults);
    const Outcome outcome = RunSwitch(0, "not responding");
    EXPECT_FALSE(outcome.okEnabled);
    EXPECT_TRUE(outcome.cancelEnabled);
}
