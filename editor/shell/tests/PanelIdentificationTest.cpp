// The panel's identification on the link the options name, against the
// simulated panel: the serial line is opened with the options' port and
// closed again, Ethernet asks the link's panel, MPI has no adapter here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "shell/panel/PanelIdentification.h"
#include "simpanel/SimPanel.h"

namespace {

constexpr DWORD kAnsweredDivisor = 2;
constexpr DWORD kUnansweredDivisor = 50;
constexpr DWORD kPortIndex = 6;  // COM7

simpanel::Bytes identificationOfPanel() {
    simpanel::Bytes id(65, 0);
    id[1] = 5;
    id[2] = 30;
    id[38] = 1;
    id[58] = 0x20;
    return id;
}

class PanelIdentificationTest : public testing::Test {
protected:
    void SetUp() override { panellink::setWaitDivisor(kAnsweredDivisor); }
    void TearDown() override {
        SetEthAccess(0);
        panellink::setWaitDivisor(1);
    }
    void serialPanelOnPort() {
        ASSERT_TRUE(panel.startSerial());
        setenv("PAVIMO_COM7", panel.serialDevice().c_str(), 1);
    }

    simpanel::SimPanel panel;
    PanelIdentification reply{};
};

TEST_F(PanelIdentificationTest, TheSerialLineIsOpenedAskedAndClosed) {
    serialPanelOnPort();
    panel.setIdentification(identificationOfPanel());
    // An Ethernet route left by an earlier transfer does not take the request.
    SetEthAccess(1);
    const PanelLinkSettings link{kPanelLinkSerial, kPortIndex, 0x07};
    ASSERT_EQ(AskPanelIdentification(link, reply), IdentificationResult::kAnswered);
    EXPECT_EQ(reply[38], 1);
    EXPECT_EQ(reply[58], 0x20);
    EXPECT_EQ(reply[2], 30);
    // The line is closed again: a second request opens it anew.
    ASSERT_EQ(AskPanelIdentification(link, reply), IdentificationResult::kAnswered);
    EXPECT_EQ(panel.requests().size(), 2u);
}

TEST_F(PanelIdentificationTest, TheEthernetPanelIsAskedWithoutTheSerialLine) {
    // The retry count of the Ethernet route is the last serial line's.
    serialPanelOnPort();
    BYTE settings = 0x07;
    ASSERT_EQ(StartComm(kPortIndex, 3, 1000, nullptr, &settings), 0u);
    EndComm();
    simpanel::SimPanel ethernetPanel;
    ASSERT_TRUE(ethernetPanel.startUdp());
    ASSERT_EQ(EthSetIPAddress(ethernetPanel.address().c_str()), 0);
    ethernetPanel.setIdentification(identificationOfPanel());
    ASSERT_EQ(AskPanelIdentification({kPanelLinkEthernet, kPortIndex, 0x07}, reply), IdentificationResult::kAnswered);
    EXPECT_EQ(reply[58], 0x20);
    EXPECT_TRUE(panel.requests().empty());
}

TEST_F(PanelIdentificationTest, LinksThatDoNotOpenOrPanelsThatDoNotAnswer) {
    // No MPI adapter in this build.
    EXPECT_EQ(AskPanelIdentification({kPanelLinkMpi, 0, 0x07}, reply), IdentificationResult::kLinkNotOpened);
    setenv("PAVIMO_COM9", "/nonexistent/tty", 1);
    EXPECT_EQ(AskPanelIdentification({kPanelLinkSerial, 8, 0x07}, reply), IdentificationResult::kLinkNotOpened);

    panellink::setWaitDivisor(kUnansweredDivisor);
    serialPanelOnPort();
    panel.misbehave({.alwaysSilent = true});
    reply.fill(0xAA);
    EXPECT_EQ(AskPanelIdentification({kPanelLinkSerial, kPortIndex, 0x07}, reply), IdentificationResult::kNoAnswer);
    EXPECT_EQ(reply[58], 0) << "no stale bytes pass for an answer";
}

}  // namespace
