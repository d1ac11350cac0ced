#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"

using panellink::kProgressBytesKind;
using panellink::kProgressPercentKind;

namespace {

using Bytes = std::vector<BYTE>;

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 7 + (i >> 8));
    return bytes;
}

struct Block {
    int window, offset, length;
    bool operator==(const Block&) const = default;
};

std::vector<Block> downloadBlocks(const simpanel::SimPanel& panel) {
    std::vector<Block> blocks;
    for (const auto& r : panel.requests()) {
        if (r.command != 67 || r.request.size() < 12) continue;
        blocks.push_back({r.request[5], r.request[6] | r.request[7] << 8,
                          r.request[10] | ((r.request[2] >> 6) & 3) << 8});
    }
    return blocks;
}

class BankTransfer : public testing::TestWithParam<Route> {};

}  // namespace

TEST_P(BankTransfer, DownloadNeverCrossesAWindow) {
    LinkFixture link(GetParam());
    link.panel.setModel(0x30, true);
    Bytes data = pattern(300);
    ASSERT_EQ(ExBankTransferAll(67, data.data(), 2, 1, 0, 0, 300, 300, 32768, 128, 1, 32700), 0u);
    EXPECT_EQ(downloadBlocks(link.panel), (std::vector<Block>{{1, 32700, 68}, {2, 0, 232}}));
    Bytes bank = link.panel.bank(2, 1, 32768);
    ASSERT_EQ(bank.size(), 32768u + 232);
    EXPECT_EQ(Bytes(bank.begin() + 32700, bank.end()), data);
}

TEST_P(BankTransfer, SmallTransfersUseTheShortFormEvenOnWidePanels) {
    LinkFixture link(GetParam());
    link.panel.setModel(0x30, true);
    Bytes data = pattern(100);
    ASSERT_EQ(BankTransferAll(67, data.data(), 2, 1, 0, 0, 100, 100, 32768, 128, 0), 0u);
    EXPECT_EQ(downloadBlocks(link.panel), (std::vector<Block>{{1, 0, 100}}));
}

TEST_P(BankTransfer, WholeImageRoundTripsWithProgressInOrder) {
    struct Case {
        bool wide;
        std::size_t size;
    };
    for (const Case c : {Case{false, 70000}, Case{true, 70000}}) {
        SCOPED_TRACE(c.wide ? "512-byte blocks" : "128-byte blocks");
        LinkFixture link(GetParam());
        link.panel.setModel(0x30, c.wide);
        Bytes image = pattern(c.size);
        ASSERT_EQ(BankTransferAll(67, image.data(), 2, 1, 0, 0, c.size, c.size, 32768, 128, 1), 0u);
        EXPECT_EQ(link.panel.bank(2, 1, 32768), image);
        for (const Block& block : downloadBlocks(link.panel))
            ASSERT_LE(block.length, c.wide ? 512 : 128);

        Bytes back(c.size, 0);
        ASSERT_EQ(BankTransferAll(68, back.data(), 2, 1, 0, 0, c.size, c.size, 32768, 128, 1), 0u);
        EXPECT_EQ(back, image);

        auto percents = link.valuesOf(kProgressPercentKind);
        auto bytes = link.valuesOf(kProgressBytesKind);
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        EXPECT_EQ(bytes.back(), static_cast<LPARAM>(c.size));
        // Each transfer reports from 0 upwards and ends at 100.
        std::size_t ends = 0;
        for (std::size_t i = 1; i < percents.size(); ++i) {
            if (percents[i - 1] == 100) {
                ++ends;
                EXPECT_EQ(percents[i], 0);
            } else {
                EXPECT_GE(percents[i], percents[i - 1]);
            }
        }
        EXPECT_EQ(ends, 1u);
    }
}

TEST_P(BankTransfer, RefusedAndBadBlocksAreRetriedThenGivenUp) {
    LinkFixture link(GetParam(), 2);
    Bytes data = pattern(64);
    link.panel.misbehave({.refuseBlocks = 1});
    EXPECT_EQ(BankTransferAll(67, data.data(), 2, 1, 0, 0, 64, 64, 32768, 128, 0), 0u);
    EXPECT_EQ(downloadBlocks(link.panel).size(), 2u);

    link.panel.misbehave({.refuseBlocks = 100});
    EXPECT_EQ(BankTransferAll(67, data.data(), 2, 1, 0, 0, 64, 64, 32768, 128, 0), 1u);
}

TEST_P(BankTransfer, BlockDownloadResultCodes) {
    LinkFixture link(GetParam());
    Bytes data = pattern(16);
    EXPECT_EQ(DownloadToBank(1, 0, 16, data.data(), 4, 0, 0), 0u);
    link.panel.misbehave({.refuseBlocks = 1});
    EXPECT_EQ(DownloadToBank(1, 0, 16, data.data(), 4, 0, 0), 5u);
    EXPECT_EQ(DownloadToBank(1, 0, 0, data.data(), 4, 0, 0), 1u) << "no block of 0 bytes";
    EXPECT_EQ(DownloadToBank(1, 0, 513, data.data(), 4, 0, 0), 1u) << "no block above 512 bytes";
}

TEST_P(BankTransfer, BadArgumentsFailInsteadOfLooping) {
    LinkFixture link(GetParam());
    Bytes data = pattern(64);
    EXPECT_EQ(BankTransferAll(67, data.data(), 2, 1, 0, 0, 64, 64, 0, 128, 0), 1u) << "window size 0";
    EXPECT_EQ(BankTransferAll(67, data.data(), 2, 1, 0, 0, 64, 64, 32768, 0, 0), 1u) << "largest block 0";
    EXPECT_EQ(ExBankTransferAll(67, data.data(), 2, 1, 0, 0, 64, 64, 128, 128, 0, 255 * 128), 1u)
        << "window number beyond 255";
}

TEST_P(BankTransfer, ConfigurationBlocks) {
    LinkFixture link(GetParam());
    Bytes configuration = pattern(64);
    ASSERT_EQ(PutSystemConfiguration(configuration.data()), 0u);
    Bytes back(64, 0);
    ASSERT_EQ(GetSystemConfiguration(back.data()), 0u);
    EXPECT_EQ(back, configuration);
    BYTE password[9] = {'s', 'e', 'c', 'r', 'e', 't', 0, 0, 0};
    EXPECT_EQ(PutUploadPassword(password), 0u);
    EXPECT_EQ(link.panel.bank(7, 7, 32768).size(), 0u) << "window 0 is not a numbered window";
}

TEST_P(BankTransfer, HistoriesReadUpToTheirLastPartialBlock) {
    LinkFixture link(GetParam());
    Bytes events = pattern(300);
    link.panel.setListing(15, events);
    Bytes out(1000, 0xEE);
    EXPECT_EQ(UploadEventsData(1000, out.data()), 300u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 300), events);
    EXPECT_EQ(out[300], 0) << "the rest of the destination is cleared";

    // Less room than the history: all is read and counted, size bytes kept.
    link.panel.setListing(16, pattern(50));
    std::fill(out.begin(), out.end(), 0xEE);
    EXPECT_EQ(UploadAlarmsData(10, out.data()), 50u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 10), pattern(10));
    EXPECT_EQ(out[10], 0xEE);

    Bytes trends = pattern(200);
    link.panel.setListing(12, trends);
    EXPECT_EQ(UploadTrendsData(1000, out.data(), 0, 0), 200u);
    EXPECT_EQ(UploadTrendsData(200, out.data(), 0, 0), 0u) << "one byte of room must stay free";
}

TEST_P(BankTransfer, MemoryCardCommands) {
    LinkFixture link(GetParam());
    Bytes listing{5, 'A', 'B', 'C', 'D', 0};
    link.panel.setListing(137, listing);
    Bytes out(64, 0);
    ASSERT_EQ(UploadSSFDCFileProperties(64, out.data()), 1u);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(Bytes(out.begin() + 4, out.begin() + 10), listing);
    EXPECT_EQ(UploadSSFDCFileProperties2(64, out.data()), 6u);
    EXPECT_EQ(UploadSSFDCFileProperties2(6, out.data()), 0u) << "the listing must leave a byte free";

    Bytes properties(30, 0);
    properties[12] = 0x01;
    properties[13] = 0x02;
    properties[18] = 0x00;
    properties[19] = 0x01;
    properties[20] = 0x00;
    properties[21] = 0x00;
    link.panel.setCardProperties(properties);
    sSSFDCPROPERTY record{};
    ASSERT_EQ(UploadSSFDCProperties(&record), 1u);
    const WORD value12 = record.value12;  // packed fields are copied out before comparing
    const DWORD value18 = record.value18;
    EXPECT_EQ(value12, 0x0102);
    EXPECT_EQ(value18, 0x00010000u);
    EXPECT_EQ(UploadSSFDCProperties(nullptr), 0u);

    Bytes status(29, 3);
    link.panel.setCardStatus(status);
    BYTE statusOut[29] = {};
    EXPECT_EQ(GetManageSsfdcStatus(statusOut), 0u);
    EXPECT_EQ(statusOut[28], 3);
    EXPECT_EQ(SetActiveSSFDC(1), 0u);
    EXPECT_EQ(FormatActiveSSFDC(), 0u);
    EXPECT_EQ(DeleteFileOnMirak(9, 6, 2), 0u);
}

INSTANTIATE_TEST_SUITE_P(Routes, BankTransfer, testing::Values(Route::kSerial, Route::kEthernet), routeName);
