// A simulated panel reached over the serial route (a pseudo-terminal mapped
// to COM7) or the Ethernet route (its own loopback address), with the link's
// waits shortened and its messages recorded.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "panellink/LinkMessages.h"
#include "simpanel/SimPanel.h"

enum class Route { kSerial, kEthernet };

// One divisor shortens all of the link's waits at once, both those a test
// waits out and those the panel must meet. The simulated panel answers on
// its own thread, which a loaded machine may hold back for tens of
// milliseconds: a wait the panel must meet keeps a quarter of a second at
// least (the serial byte wait of 500 ms halved). Only where the panel never
// answers are the waits cut far, as the test just waits them out.
constexpr DWORD kAnsweredDivisor = 2;
constexpr DWORD kUnansweredDivisor = 50;

class LinkFixture {
public:
    // Opens the link to a fresh panel; `divisor` shortens every wait.
    LinkFixture(Route route, LONG retries = 3, DWORD divisor = kAnsweredDivisor);
    ~LinkFixture();

    simpanel::SimPanel panel;
    // Waits until the panel has ended `count` serial exchanges in all, so it
    // has read what the link wrote for them.
    bool panelEndedExchanges(std::size_t count) const;
    std::vector<panellink::LinkMessage> messages() const;
    std::vector<LPARAM> valuesOf(WPARAM kind) const;
    HWND window() const { return reinterpret_cast<HWND>(0x1234); }

private:
    mutable std::mutex mutex_;
    std::vector<panellink::LinkMessage> messages_;
};

std::string routeName(const testing::TestParamInfo<Route>& info);
