// Bank clearing and card file deletion against the simulated panel, over the
// serial line and over Ethernet.
#include <gtest/gtest.h>

#include <string>

#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"
#include "transfer/PanelRecords.h"
#include "transfer/TransferState.h"

using simpanel::Bytes;

namespace {

// Builds one directory entry: its total length at byte 0, type and subtype next, the name length
// at byte 17 and the name from byte 18. "a.dat" gives an entry of 23 bytes.
Bytes CardEntry(BYTE type, BYTE subtype, const std::string& name) {
    Bytes entry(18 + name.size(), 0);
    entry[0] = static_cast<BYTE>(entry.size());
    entry[1] = type;
    entry[2] = subtype;
    entry[17] = static_cast<BYTE>(name.size());
    std::copy(name.begin(), name.end(), entry.begin() + 18);
    return entry;
}

// The deletions the panel took: one-byte block downloads to area 137.
std::vector<std::pair<BYTE, BYTE>> CardDeletions(const simpanel::SimPanel& panel) {
    std::vector<std::pair<BYTE, BYTE>> deletions;
    for (const auto& taken : panel.requests())
        if (taken.request.size() == 13 && taken.request[1] == 137 && taken.request[2] == 6)
            deletions.emplace_back(taken.request[3], taken.request[4]);
    return deletions;
}

class BankMaintenance : public testing::TestWithParam<Route> {};

}  // namespace

TEST_P(BankMaintenance, ClearingABankZeroesItsFirstTwentyBytes) {
    LinkFixture link(GetParam());
    // The fill is longer than the cleared part, so the check of byte 20 below shows that the
    // clearing stops there.
    link.panel.setBank(1, 2, 32768, Bytes(64, 0xAA));
    ASSERT_EQ(transfer::EraseBank(1, 2, 5), 0u);
    const Bytes bank = link.panel.bank(1, 2, 32768);
    ASSERT_GE(bank.size(), 64u);
    EXPECT_EQ(Bytes(bank.begin(), bank.begin() + 20), Bytes(20, 0));
    EXPECT_EQ(bank[20], 0xAA);
}

TEST_P(BankMaintenance, CardFilesAreDeletedByTheirExtension) {
    LinkFixture link(GetParam());
    Bytes listing;
    // The entries cover a mixed-case extension, an empty name, another extension, a lower-case
    // match, and a name "dat" that has no dot and so no extension.
    for (const Bytes& entry : {CardEntry(0x42, 3, "Recipe.DAT"), CardEntry(0x02, 9, ""), CardEntry(0x41, 1, "logo.png"),
                               CardEntry(0x44, 7, "trend.dat"), CardEntry(0x45, 8, "dat")})
        listing.insert(listing.end(), entry.begin(), entry.end());
    // A zero length byte ends the listing.
    listing.push_back(0);
    link.panel.setListing(137, listing);

    EXPECT_EQ(transfer::DeleteCardDataFiles(), 2);
    const std::vector<std::pair<BYTE, BYTE>> expected = {{0x42, 3}, {0x44, 7}};
    EXPECT_EQ(CardDeletions(link.panel), expected);
    // The argument is upper case and the file is logo.png, so case does not count.
    EXPECT_EQ(transfer::DeleteCardFilesByExtension("PNG"), 1);
    // An empty extension matches nothing, not even the entry without a name or the one without a
    // dot.
    EXPECT_EQ(transfer::DeleteCardFilesByExtension(""), 0);
}

TEST_P(BankMaintenance, ASilentPanelDeletesNothing) {
    LinkFixture link(GetParam(), 1, kUnansweredDivisor);
    link.panel.setListing(137, CardEntry(0x42, 3, "a.dat"));
    simpanel::Misbehaviour faults;
    faults.alwaysSilent = true;
    link.panel.misbehave(faults);
    // The deletion call has no error value here: a panel that does not answer reads as zero files
    // deleted, while EraseBank reports a nonzero result.
    EXPECT_EQ(transfer::DeleteCardDataFiles(), 0);
    EXPECT_NE(transfer::EraseBank(1, 2, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Routes, BankMaintenance, testing::Values(Route::kSerial, Route::kEthernet), routeName);

namespace {

// The erase commands open the link themselves, on the fixture's port.
class EraseCommands : public testing::Test {
protected:
    void SetUp() override {
        transfer::LinkOptions options;
        options.commPort = 6;
        transfer::SetLinkOptions(options);
    }
    // The link options are shared by the whole process, so the defaults are put back for the tests
    // that follow.
    void TearDown() override { transfer::SetLinkOptions({}); }
};

}  // namespace

TEST_F(EraseCommands, TheProtocolBankIsClearedWhenItIsWritable) {
    LinkFixture link(Route::kSerial);
    // Closes the fixture's link first, because the command under test opens its own.
    EndComm();
    Bytes identification(65, 0);
    identification[15] = 'x';
    // Byte 17 is the one identification byte that differs between the two halves: 23 makes the
    // location writable, 0 makes it read-only.
    identification[17] = 23;
    link.panel.setIdentification(identification);
    link.panel.setApplicationResource(Bytes(64, 0));
    link.panel.setBank(1, 2, 32768, Bytes(40, 0xAA));
    EXPECT_EQ(transfer::EraseProtocolsInPanel({}), 0u);
    Bytes bank = link.panel.bank(1, 2, 32768);
    EXPECT_EQ(Bytes(bank.begin(), bank.begin() + 20), Bytes(20, 0));
    EXPECT_EQ(bank[20], 0xAA);

    // A read-only location is not touched.
    identification[17] = 0;
    link.panel.setIdentification(identification);
    // The bank is refilled because the first half zeroed its start; only then can an untouched
    // bank be told from a cleared one.
    link.panel.setBank(1, 2, 32768, Bytes(40, 0xAA));
    EXPECT_EQ(transfer::EraseProtocolsInPanel({}), 1u);
    EXPECT_EQ(link.panel.bank(1, 2, 32768), Bytes(40, 0xAA));
}

TEST_F(EraseCommands, SmoothFontsAreDeletedFromTheCard) {
    LinkFixture link(Route::kSerial);
    EndComm();
    EXPECT_EQ(transfer::EraseSmoothFontsInPanel(), 0u);
    // Three files of type 2 are expected, subtypes 2 to 4, in this order.
    const std::vector<std::pair<BYTE, BYTE>> expected = {{2, 2}, {2, 3}, {2, 4}};
    EXPECT_EQ(CardDeletions(link.panel), expected);
}

TEST_F(EraseCommands, ASilentPanelFailsTheCommands) {
    LinkFixture link(Route::kSerial, 1, kUnansweredDivisor);
    EndComm();
    simpanel::Misbehaviour faults;
    faults.alwaysSilent = true;
    link.panel.misbehave(faults);
    // Both commands report failure as 1, unlike the deletion count, which stays 0 on silence.
    EXPECT_EQ(transfer::EraseProtocolsInPanel({}), 1u);
    EXPECT_EQ(transfer::EraseSmoothFontsInPanel(), 1u);
}
