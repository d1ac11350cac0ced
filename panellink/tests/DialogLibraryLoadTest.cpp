// A host that links the Ethernet link alone (as the transfer programs do)
// still gets the "Pick Panel" dialog: the link loads its dialog library the
// first time a dialog export is called. This program does not link that
// library.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "panellink/EthLinkState.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "simpanel/SimPanel.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

constexpr int kPanelList = 1003;

class DialogLibraryLoad : public testing::Test {
protected:
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        win32::setManualTimers(true);
    }
    void SetUp() override {
        panellink::setWaitDivisor(50);
        ASSERT_TRUE(panel.startUdp());
        panellink::setBroadcastAddress(panel.address());
    }
    void TearDown() override {
        panellink::setBroadcastAddress({});
        panellink::setWaitDivisor(1);
    }

    // Picks the panel's line once the discovery brought it in.
    void scriptPick() {
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Pick Panel");
            for (int round = 0; round < 1000 && pilot.items(kPanelList).empty(); ++round) {
                win32::DialogPilot::settle();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_TRUE(pilot.choose(kPanelList, 0));
            pilot.press(1);  // OK
        });
    }

    simpanel::SimPanel panel;
};

TEST_F(DialogLibraryLoad, DialogExportsLoadTheDialogLibraryThemselves) {
    ASSERT_EQ(GetModuleHandle("EthPanLinkUI.dll"), nullptr) << "this program must not link the dialog library";

    char address[16] = {};
    scriptPick();
    ASSERT_EQ(EthSelectMirakNode(address), 1);
    EXPECT_EQ(std::string(address), panel.address());
    EXPECT_NE(GetModuleHandle("EthPanLinkUI.dll"), nullptr);

    BYTE mac[6] = {};
    char picked[16] = {};
    scriptPick();
    ASSERT_EQ(EthSelectMACAndIP(mac, picked), 1);
    EXPECT_EQ(std::string(picked), panel.address());
    EXPECT_EQ(0, std::memcmp(mac, panel.mac().data(), sizeof mac));
}

}  // namespace
