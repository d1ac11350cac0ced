#include "LinkFixture.h"

#include <cstdlib>

#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"

LinkFixture::LinkFixture(Route route, LONG retries, DWORD divisor) {
    panellink::setWaitDivisor(divisor);
    panellink::setMessageSink([this](const panellink::LinkMessage& message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    });
    BYTE settings = 0x07;  // 19200 baud, no parity, one stop bit
    if (route == Route::kSerial) {
        SetEthAccess(0);
        EXPECT_TRUE(panel.startSerial());
        setenv("PAVIMO_COM7", panel.serialDevice().c_str(), 1);
        EXPECT_EQ(StartComm(6, retries, 1000, window(), &settings), 0u);
    } else {
        // The Ethernet route keeps the retry count that the last serial
        // StartComm stored, as the editor's transfers rely on; store it so.
        EXPECT_TRUE(panel.startSerial());
        setenv("PAVIMO_COM7", panel.serialDevice().c_str(), 1);
        SetEthAccess(0);
        EXPECT_EQ(StartComm(6, retries, 1000, window(), &settings), 0u);
        EndComm();
        EXPECT_TRUE(panel.startUdp());
        EXPECT_EQ(EthSetIPAddress(panel.address().c_str()), 0);
        SetEthAccess(1);
        EXPECT_EQ(StartComm(6, retries, 1000, window(), &settings), 0u);
    }
    SetCommPortStatus(0);
}

LinkFixture::~LinkFixture() {
    EndComm();
    SetEthAccess(0);
    panellink::setMessageSink({});
    panellink::setWaitDivisor(1);
}

bool LinkFixture::panelEndedExchanges(std::size_t count) const {
    return panel.waitUntil([&] { return panel.exchangesEnded() >= count; });
}

std::vector<panellink::LinkMessage> LinkFixture::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<LPARAM> LinkFixture::valuesOf(WPARAM kind) const {
    std::vector<LPARAM> values;
    for (const auto& message : messages())
        if (message.kind == kind) values.push_back(message.value);
    return values;
}

std::string routeName(const testing::TestParamInfo<Route>& info) {
    return info.param == Route::kSerial ? "Serial" : "Ethernet";
}
