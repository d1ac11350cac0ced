// The first reply wait of a request, chosen from the panel model in the
// identification cache.
#include <gtest/gtest.h>

#include <algorithm>

#include "panellink/EthLink.h"
#include "panellink/EthLinkState.h"

using namespace panellink;

namespace {

// Fills the cache as an identification of the serial link does, and empties
// it again afterwards.
class ReplyWait : public testing::Test {
protected:
    void TearDown() override {
        std::fill_n(ethpanlink_sysid_cacheptr, kIdentificationSize, BYTE{0});
        ethpanlink_sysid_res = 2;
    }
    static void identify(BYTE model, bool fastFlag, BYTE major, BYTE minor) {
        std::fill_n(ethpanlink_sysid_cacheptr, kIdentificationSize, BYTE{0});
        ethpanlink_sysid_cacheptr[1] = major;
        ethpanlink_sysid_cacheptr[2] = minor;
        ethpanlink_sysid_cacheptr[3] = model;
        ethpanlink_sysid_cacheptr[37] = fastFlag ? 0x80 : 0x00;
        ethpanlink_sysid_res = 0;
    }
};

TEST_F(ReplyWait, FollowsThePanelModelAndFirmware) {
    struct Row {
        BYTE model;
        bool fastFlag;  // byte 37 bit 7
        BYTE major, minor;
        DWORD wait;
    };
    const Row rows[] = {
        {0x20, false, 1, 0, 3500}, {0x21, false, 1, 0, 3500}, {0x25, false, 1, 0, 3500},
        {0x34, false, 1, 0, 3500}, {0x35, true, 1, 0, 3500},
        {0x3A, true, 1, 0, 3500},  {0x3B, true, 1, 0, 3500},  {0x3C, true, 1, 0, 3500},
        {0x3A, false, 1, 0, 7000}, {0x3C, false, 9, 99, 7000},
        // Firmware 5.80 or later, compared as a version.
        {0x46, true, 5, 80, 2000}, {0x46, true, 5, 99, 2000}, {0x46, true, 6, 10, 2000},
        {0x46, true, 6, 0, 2000},  {0x46, true, 5, 79, 3500}, {0x46, true, 4, 99, 3500},
        {0x46, false, 6, 10, 7000},
        {0x30, true, 6, 10, 7000}, {0x00, false, 0, 0, 7000},
    };
    for (const Row& row : rows) {
        identify(row.model, row.fastFlag, row.major, row.minor);
        EXPECT_EQ(EthLink::firstWaitFor(kDataLink), row.wait)
            << "model 0x" << std::hex << int{row.model} << std::dec << (row.fastFlag ? " fast" : "") << " firmware "
            << int{row.major} << '.' << int{row.minor};
    }
}

TEST_F(ReplyWait, ModeQueryAndAnUnfilledCacheIgnoreTheModel) {
    identify(0x46, true, 6, 10);
    EXPECT_EQ(EthLink::firstWaitFor(kModeQuery), 3500u);
    ethpanlink_sysid_res = 2;
    EXPECT_EQ(EthLink::firstWaitFor(kModeQuery), 3500u);
    for (BYTE type : {kDiscovery, kDataLink, kAddressQuery}) EXPECT_EQ(EthLink::firstWaitFor(type), 7000u) << int{type};
}

}  // namespace
