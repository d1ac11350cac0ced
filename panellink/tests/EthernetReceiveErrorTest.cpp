// A receive that fails while a request waits for its reply: the request
// sends again at once, and only the last of its five sends ends in the
// time-out.
#include <gtest/gtest.h>

#include <string>

#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "simpanel/SimPanel.h"

TEST(EthernetReceiveError, FailedReceiveTakesTheNextAttempt) {
    struct Case {
        const char* name;
        simpanel::Misbehaviour faults;
        int result;
        std::size_t sends;
        const char* lastError;
    };
    // A reply padded past the largest datagram fails the receive with
    // WSAEMSGSIZE (10040).
    const Case cases[] = {
        {"one oversized reply", {.oversized = 1}, 0, 2, "Error: 10040"},
        {"oversized to the end", {.oversized = 5}, 5, 5, "Error: timeout"},
        {"oversized from another port is foreign", {.impostor = 1, .oversized = 1}, 0, 2, "Error: timeout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The replies that come must be taken within the shortened waits
        // (3.5 s for the first send of a mode query, cut to 350 ms).
        panellink::setWaitDivisor(10);
        simpanel::SimPanel panel;
        ASSERT_TRUE(panel.startUdp());
        ASSERT_EQ(EthSetIPAddress(panel.address().c_str()), 0);
        EthSetCommStatus(0);
        panel.misbehave(c.faults);
        BYTE mode = 0xEE;
        EXPECT_EQ(EthGetMode(&mode), c.result);
        EXPECT_EQ(panel.datagrams().size(), c.sends);
        EXPECT_EQ(std::string(EthGetLastError()), c.lastError);
        if (c.result == 0) {
            EXPECT_EQ(mode, panel.mode());
        }
    }
    panellink::setWaitDivisor(1);
}
