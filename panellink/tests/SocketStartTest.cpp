// The Ethernet link when Windows Sockets cannot be started: every request
// fails at once with "not ready", and the target stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "panellink/EthLink.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "win32/winsock.h"

namespace {

// Sockets fail to start for links made while this lives.
class SocketsDown {
public:
    SocketsDown() { win32::setWinsockStartupFailure(WSASYSNOTREADY); }
    ~SocketsDown() { win32::setWinsockStartupFailure(0); }
};

}  // namespace

TEST(SocketStart, LinkMadeWithoutSocketsRefusesEveryRequest) {
    SocketsDown down;
    panellink::EthLink link;
    EXPECT_FALSE(link.ensureSocket());
    EXPECT_EQ(link.lastError(), "Fatal Error: Can't start WSA");
    EXPECT_EQ(link.setTarget("127.0.0.1"), panellink::kEthNotReady);
    EXPECT_EQ(link.target(), "");

    std::vector<BYTE> reply;
    const BYTE request[2] = {0, 0};
    BYTE mode = 0;
    panellink::MacAddress mac{};
    panellink::NodeRecord node{};
    EXPECT_EQ(link.dataLink(64, request, 66, reply), panellink::kEthNotReady);
    EXPECT_EQ(link.queryMode(mode), panellink::kEthNotReady);
    EXPECT_EQ(link.changeMode(0), panellink::kEthNotReady);
    EXPECT_EQ(link.queryAddressOfMac(mac, node), panellink::kEthNotReady);
    EXPECT_EQ(link.queryMacOfAddress("127.0.0.1", mac), panellink::kEthNotReady);
    EXPECT_EQ(link.lastError(), "Fatal Error: Can't start WSA") << "the start-up failure stays the error";
}

// The library's own link is made on first use, so this program makes no
// other use of it before this test.
TEST(SocketStart, LibraryLinkAndTheEthernetRouteFailWithoutSockets) {
    SocketsDown down;
    EXPECT_EQ(EthSetIPAddress("127.0.0.1"), 1);
    char address[16] = "x";
    EthGetCurIPAddress(address);
    EXPECT_STREQ(address, "") << "the old target is kept";
    EXPECT_STREQ(EthGetLastError(), "Fatal Error: Can't start WSA");
    BYTE mode = 0;
    EXPECT_EQ(EthGetMode(&mode), 1);

    // The serial link's requests over the Ethernet route see no exchange.
    SetEthAccess(1);
    BYTE settings = 0x07;
    EXPECT_EQ(StartComm(0, 3, 1000, nullptr, &settings), 0u);
    BYTE record[65] = {};
    EXPECT_EQ(GetSystemIdentification(record), 1u);
    EXPECT_EQ(CommunicationDoneOK(), 0u);
    EndComm();
    SetEthAccess(0);
}
