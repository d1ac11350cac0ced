#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "simpanel/SimPanel.h"

namespace {

// One divisor shortens every wait of the link. A reply the panel's thread
// must deliver in time keeps at least a third of a second on a loaded
// machine (a mode query waits 3500 ms, cut to 350); only where the panel
// stays silent are the waits cut far, as the test just waits them out.
constexpr DWORD kAnsweredDivisor = 10;
constexpr DWORD kUnansweredDivisor = 100;

// A simulated panel on its own loopback address, as the library's target.
class EthernetLink : public testing::Test {
protected:
    void SetUp() override {
        panellink::setWaitDivisor(kAnsweredDivisor);
        ASSERT_TRUE(panel.startUdp());
        ASSERT_EQ(EthSetIPAddress(panel.address().c_str()), 0);
        EthSetCommStatus(0);
    }
    void TearDown() override { panellink::setWaitDivisor(1); }

    std::size_t sends() const { return panel.datagrams().size(); }

    simpanel::SimPanel panel;
};

}  // namespace

TEST_F(EthernetLink, ModeQuerySendsTheBareHeaderAndReturnsTheModeByte) {
    panel.setMode(0);
    BYTE mode = 0xEE;
    ASSERT_EQ(EthGetMode(&mode), 0);
    EXPECT_EQ(mode, 0);
    auto sent = panel.datagrams();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 8u);
    EXPECT_EQ(sent[0][0], 0x01);
    EXPECT_EQ(sent[0][1], 0x01);
    EXPECT_EQ(std::vector<BYTE>(sent[0].begin() + 4, sent[0].end()), (std::vector<BYTE>{1, 0, 0, 0}));

    // Every request takes the next sequence number.
    ASSERT_EQ(EthGetMode(&mode), 0);
    sent = panel.datagrams();
    EXPECT_EQ(static_cast<WORD>(sent[1][2] | sent[1][3] << 8), static_cast<WORD>((sent[0][2] | sent[0][3] << 8) + 1));
}

TEST_F(EthernetLink, SilentPanelGetsFiveSendsAndTheTimeOut) {
    panellink::setWaitDivisor(kUnansweredDivisor);
    panel.misbehave({.alwaysSilent = true});
    BYTE mode = 0;
    EXPECT_EQ(EthGetMode(&mode), 5);
    // The last send is never answered: the panel may take it only now.
    panel.waitUntil([this] { return sends() >= 5; });
    EXPECT_EQ(sends(), 5u);
    EXPECT_STREQ(EthGetLastError(), "Error: timeout");
}

TEST_F(EthernetLink, RepliesThatAreNotThePanelsOwnAreIgnored) {
    struct Case {
        const char* name;
        simpanel::Misbehaviour faults;
        std::size_t expectedSends;
    };
    const Case cases[] = {
        // The stale copy arrives first and must neither count nor end the wait.
        {"foreign sequence number", {.foreignSequence = 1}, 1},
        // The only reply of the first send comes from another port: the
        // request times out once and takes the genuine reply to the resend.
        {"reply from another port", {.impostor = 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simpanel::SimPanel other;
        ASSERT_TRUE(other.startUdp());
        ASSERT_EQ(EthSetIPAddress(other.address().c_str()), 0);
        other.setMode(0);
        other.misbehave(c.faults);
        BYTE mode = 0xEE;
        EXPECT_EQ(EthGetMode(&mode), 0);
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(other.datagrams().size(), c.expectedSends);
    }
}

TEST_F(EthernetLink, ReplyStatusIsRetriedUntilTheLastSend) {
    panel.misbehave({.badStatus = 5});
    BYTE mode = 0;
    EXPECT_EQ(EthGetMode(&mode), 5);
    EXPECT_EQ(sends(), 5u);
    EXPECT_STREQ(EthGetLastError(), "Error: rcd status ");

    panel.misbehave({.badStatus = 2});
    EXPECT_EQ(EthGetMode(&mode), 0);
}

TEST_F(EthernetLink, DataLinkTunnelsTheSerialRequestAndCutsToTheCallersRoom) {
    BYTE request[18] = {};
    BYTE reply[66] = {};
    DWORD length = sizeof reply;
    ASSERT_EQ(EthDataLink(64, sizeof request, request, &length, reply), 0);
    EXPECT_EQ(length, 66u);
    auto sent = panel.datagrams();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], 5);
    EXPECT_EQ(sent[0][5], 64) << "the command byte rides in the header";

    length = 10;
    ASSERT_EQ(EthDataLink(64, sizeof request, request, &length, reply), 0);
    EXPECT_EQ(length, 10u);
}

TEST_F(EthernetLink, DataLinkRefusesARequestLongerThanOneDatagram) {
    struct Case {
        DWORD requestLength;
        int result;
        std::size_t datagramSize;  // 0: nothing reaches the panel
    };
    const Case cases[] = {{544, 0, 552}, {545, 2, 0}, {1000, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestLength);
        const std::vector<BYTE> request(c.requestLength, 0x5A);
        BYTE reply[66] = {};
        DWORD length = sizeof reply;
        const std::size_t before = sends();
        EXPECT_EQ(EthDataLink(64, c.requestLength, request.data(), &length, reply), c.result);
        if (c.result != 0) {
            EXPECT_STREQ(EthGetLastError(), "Send error: 10040");
            EXPECT_EQ(length, sizeof reply) << "the reply length stays as it was";
            // A request that follows is the next thing the panel sees.
            BYTE mode = 0;
            ASSERT_EQ(EthGetMode(&mode), 0);
        }
        const auto sent = panel.datagrams();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back()[4], c.datagramSize ? 5 : 1) << "the data link sent nothing";
        if (c.datagramSize) EXPECT_EQ(sent.back().size(), c.datagramSize);
    }
}

TEST_F(EthernetLink, ModeChangeWaitsForThePanelsAnnouncement) {
    panel.setMode(1);
    EXPECT_EQ(EthSetConfig(), 0);
    EXPECT_EQ(panel.mode(), 0);
    EXPECT_EQ(EthSetOper(), 0);
    EXPECT_EQ(panel.mode(), 1);

    panellink::setWaitDivisor(kUnansweredDivisor);
    panel.misbehave({.announceModes = false});
    EXPECT_EQ(EthSetConfig(), 4);
}

TEST_F(EthernetLink, AbortEndsAModeChangeAtOnce) {
    panel.misbehave({.announceModes = false});
    panellink::setWaitDivisor(1);  // the 45 s wait must be cut short, not run out
    // The abort comes once the mode change is on its way: the change clears
    // an earlier one before it sends.
    std::thread aborter([this] {
        panel.waitUntil([this] {
            for (const auto& datagram : panel.datagrams())
                if (datagram.size() >= 8 && datagram[4] == 2) return true;
            return false;
        });
        EthSetCommStatus(1);
    });
    EXPECT_EQ(EthSetConfig(), 6);
    aborter.join();
    EthSetCommStatus(0);
}

TEST_F(EthernetLink, AddressManagementByMac) {
    auto mac = panel.mac();
    char ip[16] = {}, subnet[16] = {}, gateway[16] = {};
    panellink::setBroadcastAddress(panel.address());
    ASSERT_EQ(EthGetIPOfMAC(mac.data(), ip, subnet, gateway), 0);
    EXPECT_EQ(std::string(ip), panel.address());
    EXPECT_STREQ(subnet, "255.0.0.0");

    BYTE found[6] = {};
    ASSERT_EQ(EthGetMACofIP(found, panel.address().c_str(), 0, 0), 0);
    EXPECT_EQ(0, std::memcmp(found, mac.data(), 6));

    // A MAC that no panel has gets no answer.
    panellink::setWaitDivisor(kUnansweredDivisor);
    BYTE unknown[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(EthGetIPOfMAC(unknown, ip, subnet, gateway), 5);

    EXPECT_EQ(EthSetIPOfMAC(mac.data(), panel.address().c_str(), "255.255.0.0", "127.0.0.1"), 0);
    panellink::setBroadcastAddress("255.255.255.255");
}

TEST_F(EthernetLink, PortNumberIsOnlyRemembered) {
    DWORD port = 1;
    EthSetPortNumber(7000);
    EthGetPortNumber(&port);
    EXPECT_EQ(port, 7000u);
    BYTE mode;
    ASSERT_EQ(EthGetMode(&mode), 0) << "requests still go to port 6918";
}
