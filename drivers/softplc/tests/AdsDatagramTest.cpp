// The sum-read datagrams of P32MPLC167, driven as the image codec drives
// them: items offered into message entries of a global image block, written
// behind them and found again.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "DatagramFixture.h"

namespace {

constexpr BYTE kInteger = 6, kBoolArray = 15, kNodeIp = 23, kNodeAmsPort = 26, kNodeEnabled = 27, kNodeControl = 28;

// A panel address: node, area code, 32-bit byte offset, tag index, element (high byte first).
using Panel = std::array<BYTE, 10>;
Panel panel(WORD tagIndex, BYTE code = kInteger, DWORD offset = 0x40200000, WORD element = 0xFFFF, BYTE node = 0) {
    return {node, code, static_cast<BYTE>(offset), static_cast<BYTE>(offset >> 8), static_cast<BYTE>(offset >> 16),
            static_cast<BYTE>(offset >> 24), static_cast<BYTE>(tagIndex), static_cast<BYTE>(tagIndex >> 8),
            static_cast<BYTE>(element >> 8), static_cast<BYTE>(element)};
}

class AdsDatagrams : public softplctest::DatagramFixture {
protected:
    void SetUp() override { load(167, 10); }
    DWORD place(Panel address, DWORD valueBytes = 2, DWORD key = 0) {
        return DatagramFixture::place(address.data(), valueBytes, key);
    }
    DWORD locate(DWORD n, Panel address, DWORD* offset) { return DatagramFixture::locate(n, address.data(), offset); }
};

TEST_F(AdsDatagrams, WritesTenByteItemsAndFindsThemAgain) {
    ASSERT_EQ(place(panel(1)), 1u);
    ASSERT_EQ(place(panel(2, kBoolArray, 0x40400010, 3), 1), 1u);
    ASSERT_EQ(place(panel(2, kBoolArray, 0x40400011, 4), 1), 1u) << "another element of the same tag";
    ASSERT_EQ(place(panel(2, kBoolArray, 0x40400010, 3), 1), 1u) << "the same element again";
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(write(40000), 40000u + 3 + 3 * 10);
    EXPECT_EQ(entry(0)[1], 0x80);
    EXPECT_EQ(entry(0)[2], 2) << "the second 32-KB page";
    EXPECT_EQ(entry(0)[3] | entry(0)[4] << 8, 40000 - 32768);
    EXPECT_EQ(entry(0)[10], 4) << "the values' bytes";
    const BYTE* block = bytes + 40000;
    EXPECT_EQ(block[0] | block[1] << 8, 33);
    EXPECT_EQ(block[2], 3);
    const std::array<BYTE, 10> second = {1, kBoolArray, 2, 0, 0, 3, 0x10, 0x00, 0x40, 0x40};
    EXPECT_EQ(std::memcmp(block + 13, second.data(), second.size()), 0);

    DWORD offset = 99;
    ASSERT_EQ(locate(0, panel(2, kBoolArray, 0x40400011, 4), &offset), 1u);
    EXPECT_EQ(offset, 3u) << "after a 2-byte and a 1-byte value";
    EXPECT_EQ(locate(0, panel(2, kBoolArray, 0x40400011, 5), &offset), 0u);
}

TEST_F(AdsDatagrams, NodeOverridesAndUntaggedAddressesAreNeverRead) {
    for (const BYTE area : {kNodeIp, BYTE(24), BYTE(25), kNodeAmsPort, kNodeControl})
        EXPECT_EQ(place(panel(1, area, 3)), 0u) << int{area};
    EXPECT_EQ(place(panel(0)), 0u);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(place(panel(1, kNodeEnabled, 3), 0), 1u) << "Node Override Enabled is read like any other";
}

// A request estimate of 54 + 16 per item and a reply of 38 + 16 and the
// value per item stay within 400 bytes; the values within the message length.
TEST_F(AdsDatagrams, TheEstimatesAndTheMessageLengthLimitADatagram) {
    const struct { WORD set; DWORD valueBytes; WORD items; WORD datagrams; } cases[] = {
        {0, 1, 21, 1}, {0, 1, 22, 2}, {0, 4, 15, 1}, {0, 4, 16, 2}, {100, 4, 18, 1}, {100, 4, 19, 2},
    };
    for (const auto& c : cases) {
        restart(c.set);
        for (WORD tag = 1; tag <= c.items; ++tag) ASSERT_EQ(place(panel(tag), c.valueBytes), 1u);
        EXPECT_EQ(messages, c.datagrams) << c.valueBytes << " x " << c.items;
    }
    EXPECT_EQ(place(panel(1), 225), 0u) << "a value beyond 224 bytes";
}

}  // namespace
