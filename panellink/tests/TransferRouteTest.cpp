#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LinkFixture.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"

namespace {

using Bytes = std::vector<BYTE>;

// One card listing record: length, type, subtype, flags, size, name.
// A card listing record: head, size, the name's length at 17 and the name
// from 18 (bytes 8 to 16 hold other file data).
Bytes listingRecord(BYTE type, BYTE subtype, DWORD size, const std::string& name) {
    Bytes record{static_cast<BYTE>(18 + name.size()), type, subtype, 0};
    for (int i = 0; i < 4; ++i) record.push_back(static_cast<BYTE>(size >> (8 * i)));
    for (int i = 8; i < 17; ++i) record.push_back(static_cast<BYTE>('a' + i));
    record.push_back(static_cast<BYTE>(name.size()));
    record.insert(record.end(), name.begin(), name.end());
    return record;
}

Bytes cardListing() {
    Bytes listing = listingRecord(2, 0, 1234, "FONT.FNT");
    Bytes keypad = listingRecord(64, 5, 300, "KEYPAD.BIN");
    listing.insert(listing.end(), keypad.begin(), keypad.end());
    listing.push_back(0);
    return listing;
}

class CardFiles : public testing::TestWithParam<Route> {};

}  // namespace

TEST(TransferRoute, MpiIsNotAvailableAndCannotBeChosen) {
    EXPECT_EQ(MPI_IsSupported(), 0u);
    EXPECT_EQ(MPI_SetAdd(2), 0u);
    EXPECT_NE(MPI_OpenLink(), 0u);
    EXPECT_EQ(MPI_IsInitialized(), 0u);
    BYTE mode = 0x55;
    EXPECT_NE(MPI_GetMode(&mode, 1500), 0u);
    EXPECT_EQ(mode, 0x55);
    EXPECT_NE(MPI_SetConfig(1500), 0u);
    EXPECT_NE(MPI_SetOper(1500), 0u);
    EXPECT_EQ(MPI_CloseLink(), 0u);
    EXPECT_NE(SetTransferPort(2), 0u);
}

TEST(TransferRoute, RouteOneSendsRequestsThroughTheEthernetLink) {
    LinkFixture link(Route::kSerial);
    ASSERT_TRUE(link.panel.startUdp());
    ASSERT_EQ(EthSetIPAddress(link.panel.address().c_str()), 0);
    BYTE identification[65]{};

    ASSERT_EQ(SetTransferPort(1), 0u);
    ASSERT_EQ(GetSystemIdentification(identification), 0u);
    EXPECT_FALSE(link.panel.datagrams().empty());
    EXPECT_EQ(link.panel.exchangesEnded(), 0u);
    // Refusing the MPI route leaves the Ethernet route in place.
    EXPECT_NE(SetTransferPort(2), 0u);
    std::size_t datagrams = link.panel.datagrams().size();
    ASSERT_EQ(GetSystemIdentification(identification), 0u);
    EXPECT_GT(link.panel.datagrams().size(), datagrams);

    ASSERT_EQ(SetTransferPort(0), 0u);
    datagrams = link.panel.datagrams().size();
    ASSERT_EQ(GetSystemIdentification(identification), 0u);
    EXPECT_TRUE(link.panelEndedExchanges(1));
    EXPECT_EQ(link.panel.datagrams().size(), datagrams);
}

TEST_P(CardFiles, LookUpFillsTheRecordOfANamedFile) {
    LinkFixture link(GetParam());
    link.panel.setListing(137, cardListing());
    struct Case {
        std::string name;
        bool found;
        BYTE type, subtype;
        DWORD size;
    };
    for (const Case& c : {Case{"KEYPAD.BIN", true, 64, 5, 300}, Case{"font.fnt", true, 2, 0, 1234},
                          Case{"KEYPAD", false, 0, 0, 0}, Case{"", false, 0, 0, 0}}) {
        SCOPED_TRACE(c.name);
        MirakFileType record{};
        std::string buffer = c.name;
        DWORD result = GetMIPSFileTypes(&record, buffer.data(), static_cast<DWORD>(buffer.size()));
        EXPECT_EQ(result == 0, c.found);
        if (!c.found) continue;
        EXPECT_EQ(record.type, c.type);
        EXPECT_EQ(record.subtype, c.subtype);
        EXPECT_EQ(record.size, c.size);
    }
}

TEST_P(CardFiles, GarbageListingsFindNothing) {
    Bytes nameTooLong = listingRecord(64, 5, 1, "K");
    nameTooLong[17] = 2;  // the name would run past its record
    nameTooLong.push_back(0);
    Bytes shortRecord{9, 64, 5, 0, 1, 0, 0, 0, 'K', 0};  // no room for a name length
    for (const Bytes& listing : {Bytes{3, 1, 2}, Bytes{200, 64, 5, 0, 1, 0, 0, 0, 'K'}, Bytes{}, nameTooLong, shortRecord}) {
        LinkFixture link(GetParam());
        link.panel.setListing(137, listing);
        MirakFileType record{};
        char name[] = "K";
        EXPECT_NE(GetMIPSFileTypes(&record, name, 1), 0u);
    }
}

TEST_P(CardFiles, TransferSendsAndReadsAWholeFileAsAreaNineBlocks) {
    LinkFixture link(GetParam());
    link.panel.setListing(137, cardListing());
    Bytes file(300);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<BYTE>(i * 3);

    ASSERT_EQ(TransferEx(file.data(), 1, 5, 300, 1024, 1, 300, 1, "KEYPAD.BIN"), 0u);
    Bytes stored = link.panel.bank(9, 6, 32768);
    ASSERT_GE(stored.size(), file.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 300), file);
    for (const auto& r : link.panel.requests()) {
        if (r.command != 67) continue;
        EXPECT_EQ(r.request[1], 9);
        EXPECT_EQ(r.request[2] & 0x3F, 6);
        EXPECT_EQ(r.request[3], 64);  // the listed type
        EXPECT_EQ(r.request[4], 5);   // the subtype
    }

    Bytes back(300, 0);
    ASSERT_EQ(TransferEx(back.data(), 1, 5, 300, 1024, 2, 300, 1, "KEYPAD.BIN"), 0u);
    EXPECT_EQ(back, file);
}

TEST_P(CardFiles, TransferRefusesWhatItCannotDo) {
    LinkFixture link(GetParam());
    link.panel.setListing(137, cardListing());
    Bytes buffer(16, 0);
    EXPECT_NE(TransferEx(buffer.data(), 1, 0, 16, 1024, 2, 16, 1, "MISSING.BIN"), 0u);
    EXPECT_NE(TransferEx(buffer.data(), 1, 0, 16, 1024, 3, 16, 1, nullptr), 0u);
    EXPECT_NE(TransferEx(nullptr, 1, 0, 16, 1024, 1, 16, 1, nullptr), 0u);
    // A file sent by subtype alone goes out as an other panel file.
    ASSERT_EQ(TransferEx(buffer.data(), 1, 7, 16, 1024, 1, 16, 1, nullptr), 0u);
    const auto requests = link.panel.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().request[3], 64);
    EXPECT_EQ(requests.back().request[4], 7);
}

INSTANTIATE_TEST_SUITE_P(Routes, CardFiles, testing::Values(Route::kSerial, Route::kEthernet), routeName);
