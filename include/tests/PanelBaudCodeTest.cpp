// The panel's baud-rate code, both ways, for every rate the panel offers.
#include <gtest/gtest.h>

#include "PanelBaudCode.h"

namespace {

TEST(PanelBaudCode, EveryRateAndCodeBothWays) {
    const struct {
        DWORD baud;
        BYTE code;
    } rows[] = {{150, 0},  {300, 1},  {600, 2},   {1200, 3},  {2400, 4},
                {4800, 5}, {9600, 6}, {19200, 7}, {38400, 8}, {57600, 9}};
    for (const auto& row : rows) {
        EXPECT_EQ(panelBaudCode(row.baud), row.code) << row.baud;
        EXPECT_EQ(findPanelBaudCode(row.baud), row.code) << row.baud;
        EXPECT_EQ(baudOfPanelCode(row.code), row.baud) << int(row.code);
    }
}

TEST(PanelBaudCode, RatesThePanelDoesNotOfferTakeTheCodeOf9600) {
    for (const long baud : {0L, -150L, 110L, 14400L, 56000L, 115200L, 150L - 0x100000000L}) {
        EXPECT_EQ(panelBaudCode(baud), 6) << baud;
        EXPECT_EQ(findPanelBaudCode(baud), std::nullopt) << baud;
    }
}

TEST(PanelBaudCode, CodesAboveTheTableAreTheFastestRate) {
    for (int code = 10; code <= 15; ++code) EXPECT_EQ(baudOfPanelCode(BYTE(code)), 57600u) << code;
}

}  // namespace
