#include <gtest/gtest.h>

#include "panellink/NodeSelection.h"
#include "panellink/UdpFrame.h"

using namespace panellink;

TEST(UdpFrame, HeaderCarriesLittleEndianSequenceAndBigEndianLength) {
    std::vector<BYTE> payload(300, 0xAB);
    auto datagram = buildDatagram(kDataLink, 0x1234, 0x44, payload);
    ASSERT_EQ(datagram.size(), 308u);
    EXPECT_EQ(std::vector<BYTE>(datagram.begin(), datagram.begin() + 8),
              (std::vector<BYTE>{0x01, 0x01, 0x34, 0x12, 0x05, 0x44, 0x01, 0x2C}));
}

TEST(UdpFrame, PayloadIsCutToTheLargestDatagram) {
    std::vector<BYTE> payload(600, 1);
    EXPECT_EQ(buildDatagram(kDataLink, 1, 0, payload).size(), kMaxDatagram);
}

TEST(UdpFrame, ParsingRejectsWhatDoesNotHoldTogether) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"shorter than a header", {1, 1, 0, 0, 0x81}, false},
        {"length beyond the datagram", {1, 1, 0, 0, 0x81, 0, 0, 3, 9, 9}, false},
        {"exact", {1, 1, 0, 0, 0x81, 0, 0, 2, 9, 9}, true},
        {"trailing bytes ignored", {1, 1, 0, 0, 0x81, 0, 0, 1, 9, 9}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseDatagram(c.bytes).has_value(), c.accepted);
    }
}

TEST(UdpFrame, DottedTextsRoundTripAndRejectJunk) {
    EXPECT_EQ(parseDotted("192.168.1.20").value(), 0x1401A8C0u);
    EXPECT_EQ(dottedText(0x1401A8C0u), "192.168.1.20");
    for (const char* bad : {"", "1.2.3", "1.2.3.256", "1.2.3.4x", "a.b.c.d"}) EXPECT_FALSE(parseDotted(bad)) << bad;
}

namespace {

std::vector<BYTE> discoveryReply(BYTE present, BYTE kind, BYTE mode, BYTE lastMac, BYTE lastIp, BYTE status = 0) {
    std::vector<BYTE> record{present, kind, 9, mode, 10, 0, 0, lastIp, 255, 255, 0, 0, 10, 0, 0, 1,
                             0, 1, 2, 3, 4, lastMac};
    return buildDatagram(kDiscovery | kReplyFlag, 7, status, record, kAnnouncementMark);
}

}  // namespace

TEST(NodeList, ListsOnlyAnsweringPanelsOnceByMac) {
    PanelNodeList list;
    EXPECT_TRUE(list.applyReply(discoveryReply(1, 3, 0, 0xA, 5), "10.0.0.5"));
    EXPECT_FALSE(list.applyReply(discoveryReply(1, 2, 0, 0xB, 6), "10.0.0.6")) << "record byte 1 must be above 2";
    EXPECT_FALSE(list.applyReply(discoveryReply(0, 3, 0, 0xC, 7), "10.0.0.7")) << "record byte 0 must be set";
    EXPECT_FALSE(list.applyReply(discoveryReply(1, 3, 0, 0xD, 8, 1), "10.0.0.8")) << "failed status";
    // The same MAC again updates its line, taking the sender's address.
    EXPECT_EQ(list.applyReply(discoveryReply(1, 3, 1, 0xA, 5), "10.0.0.99"), 0u);
    ASSERT_EQ(list.nodes().size(), 1u);
    EXPECT_EQ(list.columnText(0, PanelNodeList::kIpColumn), "10.0.0.99");
    EXPECT_EQ(list.columnText(0, PanelNodeList::kMacColumn), "00-01-02-03-04-0A");
    EXPECT_EQ(list.columnText(0, PanelNodeList::kHardwareColumn), "9");
    EXPECT_EQ(list.columnText(0, PanelNodeList::kModeColumn), "Operation");
}

TEST(NodeList, RefreshSelectsThePreviousPanelAgainWhenItAnswers) {
    PanelNodeList list;
    list.applyReply(discoveryReply(1, 3, 0, 0xA, 5), "10.0.0.5");
    list.applyReply(discoveryReply(1, 3, 0, 0xB, 6), "10.0.0.6");
    list.refresh(1);
    EXPECT_TRUE(list.nodes().empty());
    list.applyReply(discoveryReply(1, 3, 0, 0xA, 5), "10.0.0.5");
    EXPECT_FALSE(list.reselected());
    list.applyReply(discoveryReply(1, 3, 0, 0xB, 6), "10.0.0.6");
    EXPECT_EQ(list.reselected(), 1u);
}

TEST(NodeList, CommandsFollowTheNodeMode) {
    struct Case {
        DWORD mode;
        bool address, toConfiguration, toOperation;
        const char* text;
    };
    const Case cases[] = {
        {kNodeConfiguration, true, false, true, "Configuration"},
        {kNodeOperation, true, true, false, "Operation"},
        {kNodeSwitchingToConfiguration, false, false, false, "Transient"},
        {kNodeSwitchingToOperation, false, false, false, "Transient"},
    };
    for (const auto& c : cases) {
        PanelNode node;
        node.mode = c.mode;
        EXPECT_EQ(PanelNodeList::canChangeAddress(node), c.address) << c.mode;
        EXPECT_EQ(PanelNodeList::canSwitchToConfiguration(node), c.toConfiguration) << c.mode;
        EXPECT_EQ(PanelNodeList::canSwitchToOperation(node), c.toOperation) << c.mode;
    }
}
