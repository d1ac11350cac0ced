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

class LinkFixture {
public:
    // Opens the link to a fresh panel; `divisor` shortens every wait.
    LinkFixture(Route route, LONG retries = 3, DWORD divisor = 20);
    ~LinkFixture();

    simpanel::SimPanel panel;
    std::vector<panellink::LinkMessage> messages() const;
    std::vector<LPARAM> valuesOf(WPARAM kind) const;
    HWND window() const { return reinterpret_cast<HWND>(0x1234); }

private:
    mutable std::mutex mutex_;
    std::vector<panellink::LinkMessage> messages_;
};

std::string routeName(const testing::TestParamInfo<Route>& info);
