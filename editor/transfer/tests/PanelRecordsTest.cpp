/*
 * Checks the decisions made before a transfer from two byte records, the panel's identification
 * and its application resource, together with the user's memory options. The tests set single
 * bytes by offset and pass the records to free functions, so each decision is checked without a
 * panel or a link. The decisions build on one another: locations are chosen first, then packet
 * sizes, then whether protocol and project are sent, and from that the memory plan. Sizes are
 * mostly counted in 16 KB units, and many cases sit exactly on a limit or at a 32-bit overflow.
 * The last test walks the variable-length entries of a card listing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "transfer/PanelRecords.h"

using namespace transfer;

namespace {

// An identification record built field by field.
struct Identification {
    SystemIdentification record;
    // Returns the object itself so that several bytes can be set in one chain. Bytes that are not
    // set read as zero.
    Identification& set(std::size_t offset, BYTE value) {
        record.setByte(offset, value);
        return *this;
    }
};

// Offsets that are not listed stay zero, which the functions under test take as "nothing stored"
// in that place.
ApplicationResource Resource(std::initializer_list<std::pair<std::size_t, BYTE>> fields) {
    ApplicationResource resource;
    for (const auto& [offset, value] : fields) resource.setByte(offset, value);
    return resource;
}

// Descriptor bytes of locations 1, 2 and 3 start at 1, 6 and 11.
constexpr std::size_t kLoc1 = 1, kLoc2 = 6, kLoc3 = 11;

// With this option on, the number and version stored in the panel decide. With it off, the
// protocol is sent even if the same one is present.
TransferMemoryOptions SkippingPresentProtocol() {
    TransferMemoryOptions options;
    options.skipProtocolIfPresent = true;
    return options;
}

}  // namespace

TEST(PanelRecordsTest, ShortAnswersReadAsZerosPastTheirEnd) {
    const BYTE sent[] = {0, 4, 40, 58};
    SystemIdentification identification(sent, sizeof sent);
    // Byte 1 counts hundreds and byte 2 the rest: 4 * 100 + 40 = 440.
    EXPECT_EQ(identification.firmwareVersion(), 440u);
    EXPECT_TRUE(identification.canTakeFirmware());
    EXPECT_EQ(identification.byteAt(60), 0);
    // An offset far beyond the record must also give zero instead of reading foreign memory.
    EXPECT_EQ(identification.byteAt(5000), 0);
    EXPECT_EQ(identification.modelId(), 0);
}

TEST(PanelRecordsTest, PacketSizeCodes) {
    // Codes 17 to 24 double from 8 bytes up, so code 20 gives 8 << 3 = 64. Zero gives no packet
    // size, and the codes tried outside the range, 16 and 255, give 1024.
    const std::vector<std::pair<BYTE, DWORD>> cases = {{0, 0},     {17, 8},    {18, 16},   {19, 32},  {20, 64},
                                                       {21, 128},  {22, 256},  {23, 512},  {24, 1024}, {16, 1024},
                                                       {255, 1024}};
    for (const auto& [code, size] : cases) EXPECT_EQ(PacketSizeFromCode(code), size) << int(code);
}

TEST(PanelRecordsTest, LocationSizeCode255IsSixteenKilobytes) {
    // 255 is a special value and does not mean 255 units. The largest plain count tried is 254,
    // which gives 254 * 16 KB.
    EXPECT_EQ(LocationBytes(255), kSixteenKb);
    EXPECT_EQ(LocationBytes(254), 254u * kSixteenKb);
    EXPECT_EQ(LocationBytes(0), 0u);
}

TEST(PanelRecordsTest, TransferLocationsFromTheOptionsAndTheRecord) {
    // Bytes 16 and 18 are the record's default locations for protocol and project. They have no
    // effect until an override is active, so the protocol first goes to location 2.
    const ApplicationResource resource = Resource({{16, 1}, {18, 7}});
    TransferMemoryOptions options;
    EXPECT_EQ(GetTransferLocations(resource, options).protocol, 2);
    options.externalMemory = true;
    EXPECT_EQ(GetTransferLocations(resource, options).project, 3);
    // An active override takes the record's defaults where it names none;
    // the record's 7 stands for location 2.
    options.override.active = true;
    // External memory is still switched on here, yet the project goes to location 2: an active
    // override puts that option aside.
    TransferLocations locations = GetTransferLocations(resource, options);
    EXPECT_EQ(locations.protocol, 1);
    EXPECT_EQ(locations.project, 2);
    options.override.protocolLocation = 3;
    options.override.projectLocation = 3;
    locations = GetTransferLocations(resource, options);
    EXPECT_EQ(locations.protocol, 3);
    EXPECT_EQ(locations.project, 3);
}

TEST(PanelRecordsTest, BankParametersOfEachLocation) {
    Identification id;
    // Bytes 8 and 10 are the sub id and packet size code of location 1, bytes 15 and 17 those of
    // location 2. Code 19 stands for 32 bytes and code 23 for 512.
    id.set(8, 5).set(10, 19).set(15, 'd').set(17, 23);
    TransferMemoryOptions options;
    options.override.active = true;
    options.override.protocolLocation = 1;
    options.override.projectLocation = 3;
    // Location 3 takes its values from the options and not from the identification; code 21 gives
    // 128 bytes.
    options.externalMemoryDescription.packetSizeCode = 21;
    options.externalMemoryDescription.subId = 9;
    TransferBanks banks = GetBankParameters(id.record, ApplicationResource(), options);
    EXPECT_EQ(banks.protocol.packetSize, 32u);
    EXPECT_EQ(banks.protocol.subId, 5);
    EXPECT_EQ(banks.project.location, 3);
    EXPECT_EQ(banks.project.packetSize, 128u);
    EXPECT_EQ(banks.project.subId, 9);
    // Without the override the project falls back to location 2, so its values now come from bytes
    // 15 and 17.
    options.override.active = false;
    banks = GetBankParameters(id.record, ApplicationResource(), options);
    EXPECT_EQ(banks.project.location, 2);
    EXPECT_EQ(banks.project.packetSize, 512u);
    EXPECT_EQ(banks.project.subId, 'd');
}

TEST(PanelRecordsTest, ProtocolIsSentOnlyWhenThePanelsIsOlder) {
    // Number, version and size of the editor's driver. The version holds one digit in each half
    // byte, so 0x21 is 2.1 and a plain numeric comparison orders versions correctly.
    const DriverIdentity editor{14, 0x21, 32768};
    struct Case {
        BYTE panelVersion;
        bool needed;
    };
    // 2.3 and 2.1 in the panel keep theirs; 1.9 and 2.0 are replaced.
    for (const Case& c : {Case{0x23, false}, Case{0x21, false}, Case{0x30, false}, Case{0x19, true},
                          Case{0x20, true}}) {
        const ApplicationResource resource = Resource({{kLoc2, 14}, {kLoc2 + 1, c.panelVersion}});
        const ProtocolDecision decision =
            IsProtocolDownloadNeeded(resource, SkippingPresentProtocol(), editor, {}, false);
        EXPECT_EQ(decision.needed, c.needed) << std::hex << int(c.panelVersion);
        EXPECT_EQ(decision.samePresent, !c.needed);
    }
    // Another protocol in the location is always replaced.
    const ApplicationResource other = Resource({{kLoc2, 15}, {kLoc2 + 1, 0x99}});
    EXPECT_TRUE(IsProtocolDownloadNeeded(other, SkippingPresentProtocol(), editor, {}, false).needed);
}

TEST(PanelRecordsTest, ProtocolSwitchesDecideFirst) {
    const DriverIdentity editor{14, 0x21, 32768};
    const ApplicationResource same = Resource({{kLoc2, 14}, {kLoc2 + 1, 0x21}});
    TransferMemoryOptions options;
    // Switching the protocol download off wins over everything else. Once it is on and skipping is
    // off, the identical protocol is sent again.
    options.downloadProtocol = false;
    EXPECT_FALSE(IsProtocolDownloadNeeded(same, options, editor, {}, false).needed);
    options.downloadProtocol = true;
    options.skipProtocolIfPresent = false;
    EXPECT_TRUE(IsProtocolDownloadNeeded(same, options, editor, {}, false).needed);
}

TEST(PanelRecordsTest, ProtocolInLocationOneServesAndLocationTwoIsCleared) {
    const DriverIdentity editor{14, 0x21, 32768};
    // Location 1 holds protocol 14 in version 2.2, which is new enough for the editor's 2.1.
    // Location 2 holds the unrelated protocol 3, which has to go.
    const ApplicationResource resource = Resource({{kLoc1, 14}, {kLoc1 + 1, 0x22}, {kLoc2, 3}, {kLoc2 + 1, 0x10}});
    const ProtocolDecision decision = IsProtocolDownloadNeeded(resource, SkippingPresentProtocol(), editor, {}, false);
    EXPECT_FALSE(decision.needed);
    // This flag speaks of location 2, so a usable protocol in location 1 does not set it.
    EXPECT_FALSE(decision.samePresent);
    EXPECT_TRUE(decision.clearLocation2);
    // With location 2 empty there is nothing to clear.
    const ApplicationResource empty2 = Resource({{kLoc1, 14}, {kLoc1 + 1, 0x22}});
    EXPECT_FALSE(IsProtocolDownloadNeeded(empty2, SkippingPresentProtocol(), editor, {}, false).clearLocation2);
}

TEST(PanelRecordsTest, SecondProtocolDecidesWhenTheFirstIsPresent) {
    const DriverIdentity first{14, 0x21, 32768};
    const DriverIdentity second{20, 0x12, 16384};
    // Bytes 20 and 21 hold the second protocol's number and version. The first protocol is always
    // up to date here, so the second alone decides the result.
    const auto resource = [](BYTE secondNumber, BYTE secondVersion) {
        return Resource({{kLoc2, 14}, {kLoc2 + 1, 0x21}, {20, secondNumber}, {21, secondVersion}});
    };
    EXPECT_FALSE(IsProtocolDownloadNeeded(resource(20, 0x12), SkippingPresentProtocol(), first, second, true).needed);
    EXPECT_TRUE(IsProtocolDownloadNeeded(resource(20, 0x11), SkippingPresentProtocol(), first, second, true).needed);
    EXPECT_TRUE(IsProtocolDownloadNeeded(resource(21, 0x12), SkippingPresentProtocol(), first, second, true).needed);
    // Without double protocol a second protocol left in the panel is replaced.
    EXPECT_TRUE(IsProtocolDownloadNeeded(resource(20, 0x12), SkippingPresentProtocol(), first, second, false).needed);
    // Number 0 means that no second protocol is stored, so there is none to replace.
    EXPECT_FALSE(IsProtocolDownloadNeeded(resource(0, 0), SkippingPresentProtocol(), first, second, false).needed);
}

TEST(PanelRecordsTest, ProjectDownloadFollowsTheOverride) {
    TransferMemoryOptions options;
    // The override's own project switch counts only while the override is active.
    options.override.downloadProject = false;
    EXPECT_TRUE(IsProjectDownloadNeeded(options));
    options.override.active = true;
    EXPECT_FALSE(IsProjectDownloadNeeded(options));
}

TEST(PanelMemoryPlanTest, ReservedProtocolAreaTakesSixtyFourKilobytes) {
    Identification id;
    id.set(15, 'd').set(18, 32);  // location 2: 512 KB
    MemoryPlanInput input;
    input.driverSize = 60 * 1024;
    input.projectSize = 100;
    input.projectMemoryCode = 16;
    input.protocol.needed = true;
    MemoryPlan plan = PlanPanelMemory(id.record, ApplicationResource(), TransferMemoryOptions(), input);
    EXPECT_TRUE(plan.fits);
    // The panel type in byte 15 reserves a fixed 64 KB although the driver has 60 KB: 524288 -
    // 65536 = 458752 bytes stay free. The planned bytes still count the driver's real size, 61440
    // + 100 = 61540.
    EXPECT_EQ(plan.freeBytes, 32u * kSixteenKb - 65536u);
    EXPECT_EQ(plan.planned, 60u * 1024 + 100);
    // Another family pays the driver's own size.
    id.set(15, 'x');
    plan = PlanPanelMemory(id.record, ApplicationResource(), TransferMemoryOptions(), input);
    EXPECT_EQ(plan.freeBytes, 32u * kSixteenKb - 60u * 1024);
    // A project memory code above 31 keeps the driver out of location 2.
    input.projectMemoryCode = 32;
    plan = PlanPanelMemory(id.record, ApplicationResource(), TransferMemoryOptions(), input);
    EXPECT_EQ(plan.freeBytes, 32u * kSixteenKb);
}

TEST(PanelMemoryPlanTest, PresentProtocolKeepsPaying) {
    Identification id;
    // Byte 11 gives location 1 four units and byte 18 gives location 2 thirty-two. The third byte
    // of each location's descriptor is the stored driver's size, one unit in location 1 and three
    // in location 2.
    id.set(15, 'd').set(18, 32).set(11, 4);
    const ApplicationResource resource = Resource({{kLoc1 + 2, 1}, {kLoc2 + 2, 3}});
    MemoryPlanInput input;
    input.protocol.samePresent = true;
    input.projectSize = 10;
    // Location 2 with a stored 48 KB driver on a reserved-area panel: 64 KB.
    MemoryPlan plan = PlanPanelMemory(id.record, resource, TransferMemoryOptions(), input);
    EXPECT_EQ(plan.freeBytes, 32u * kSixteenKb - 65536u);
    // No driver is sent, so the project's 10 bytes are all that is planned, although the stored
    // driver still reduces the free space.
    EXPECT_EQ(plan.planned, 10u);
    // Location 1 pays its own descriptor's size.
    TransferMemoryOptions options;
    options.override.active = true;
    options.override.protocolLocation = 1;
    options.override.projectLocation = 1;
    plan = PlanPanelMemory(id.record, resource, options, input);
    // Four units less the stored one leave three, or 48 KB. The 64 KB reservation does not apply
    // to location 1.
    EXPECT_EQ(plan.freeBytes, 3u * kSixteenKb);
}

TEST(PanelMemoryPlanTest, LocationsThatRunOutFailThePlan) {
    Identification id;
    id.set(18, 2);  // 32 KB
    MemoryPlanInput input;
    input.protocol.needed = true;
    input.driverSize = 40000;
    input.projectMemoryCode = 1;
    // The driver alone is larger than the location: 40000 against 32768 bytes.
    EXPECT_FALSE(PlanPanelMemory(id.record, ApplicationResource(), TransferMemoryOptions(), input).fits);
    input.driverSize = 16384;
    input.projectSize = 16384;
    // An exact fit is accepted: 16384 + 16384 = 32768. Byte 15 is not set, so the driver costs its
    // own size and not a reserved 64 KB.
    EXPECT_TRUE(PlanPanelMemory(id.record, ApplicationResource(), TransferMemoryOptions(), input).fits);
    input.projectSize = 16385;
    const MemoryPlan plan = PlanPanelMemory(id.record, ApplicationResource(), TransferMemoryOptions(), input);
    EXPECT_FALSE(plan.fits);
    // A failed plan still reports the space left after the driver, here 32768 - 16384.
    EXPECT_EQ(plan.freeBytes, 16384u);
    // A card-based panel without a card fails at once.
    Identification card;
    // Byte 18 claims 200 units, so the refusal comes from the card code in byte 16, which stays
    // zero.
    card.set(15, kCardFamily).set(18, 200);
    input.projectSize = 1;
    EXPECT_FALSE(PlanPanelMemory(card.record, ApplicationResource(), TransferMemoryOptions(), input).fits);
}

TEST(PanelMemoryPlanTest, ExternalMemoryIsTheSmallerOfOptionAndPanel) {
    Identification id;
    id.set(21, 8);  // 128 KB in the panel
    TransferMemoryOptions options;
    options.externalMemory = true;
    MemoryPlanInput input;
    // With no project and no driver to place, the free bytes are simply the size of the location.
    input.projectNeeded = false;
    options.externalMemoryDescription.size = 4;
    EXPECT_EQ(PlanPanelMemory(id.record, ApplicationResource(), options, input).freeBytes, 4u * kSixteenKb);
    options.externalMemoryDescription.size = 20;
    EXPECT_EQ(PlanPanelMemory(id.record, ApplicationResource(), options, input).freeBytes, 8u * kSixteenKb);
    options.externalMemoryDescription.size = 255;
    // Code 255 counts as one unit, so the option is smaller than the panel's 8 units although its
    // number is larger.
    EXPECT_EQ(PlanPanelMemory(id.record, ApplicationResource(), options, input).freeBytes, kSixteenKb);
}

TEST(PanelMemoryPlanTest, CardAndGraphicsSpace) {
    // Code 128 is 2 MB and each further code doubles it. Code 138 gives 2 MB << 10 = 0x80000000,
    // the last size that fits 32 bits; 139 would be 4 GB and gives 0, as codes below 128 do.
    EXPECT_EQ(CardCapacity(128), 2u * 1024 * 1024);
    EXPECT_EQ(CardCapacity(138), 0x80000000u);
    EXPECT_EQ(CardCapacity(139), 0u);
    EXPECT_EQ(CardCapacity(127), 0u);
    Identification card;
    card.set(15, kCardFamily).set(16, 138);
    EXPECT_TRUE(FitsGraphicsMemory(card.record, 1u << 30, 0));
    EXPECT_TRUE(FitsCardMemory(card.record, 1u << 30, 0));
    // 98 % of 2 GB, truncated, less what is planned.
    const DWORD usable = DWORD(0x80000000ull * 98 / 100);
    // The sum must stay below the limit: usable - 100 + 100 equals it and fails, one byte less
    // passes.
    EXPECT_FALSE(FitsCardMemory(card.record, usable - 100, 100));
    EXPECT_TRUE(FitsCardMemory(card.record, usable - 101, 100));
    // In 32 bits 1 + 0xFFFFFFFF would wrap to 0 and seem to fit, so the addition must not
    // overflow.
    EXPECT_FALSE(FitsCardMemory(card.record, 1, 0xFFFFFFFFu));
    Identification plain;
    EXPECT_FALSE(FitsCardMemory(plain.record, 1, 0));
    // Other panels: 1 MB unless location 2 is larger.
    EXPECT_TRUE(FitsGraphicsMemory(plain.record, kOneMb - 1, 0));
    EXPECT_FALSE(FitsGraphicsMemory(plain.record, kOneMb, 0));
    plain.set(18, 128);  // 2 MB
    // 2 MB - 11 + 10 is one byte below the limit; the next line reaches it exactly and fails.
    EXPECT_TRUE(FitsGraphicsMemory(plain.record, 2 * kOneMb - 11, 10));
    EXPECT_FALSE(FitsGraphicsMemory(plain.record, 2 * kOneMb - 10, 10));
}

TEST(PanelMemoryPlanTest, ProjectMemoryRoundsToTheModelsBlocks) {
    // Block size value 1: 64 KB blocks; 1 + 64 KB rounds to 128 KB.
    EXPECT_TRUE(FitsProjectMemory(1, 65536, 1, 0, 5));           // 128 KB < 160 KB
    EXPECT_FALSE(FitsProjectMemory(1, 65536, 1, 32768, 5));      // 160 KB is not below 160 KB
    // The last argument counts 32 KB units. Block size value 0 leaves 32768 as it is, and 32768 +
    // 32767 = 65535 is one byte below two units.
    EXPECT_TRUE(FitsProjectMemory(0, 32768, 0, 32767, 2));
    // The sum of the first two sizes does not fit 32 bits. A wrapped result could look small, so
    // the check must still refuse it.
    EXPECT_FALSE(FitsProjectMemory(0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 255));
}

TEST(PanelStartTest, StartLocationsAndRefusals) {
    // In the resource, the fourth byte of a location's descriptor is the number of the protocol
    // its project needs. Refusal 0 means the panel can start, 1 that the protocol is missing, 2
    // that there is no project, and 3 that the stored protocol is not the project's.
    struct Case {
        const char* what;
        ApplicationResource resource;
        BYTE protocolLocation;
        int refusal;
    };
    const std::vector<Case> cases = {
        {"nothing stored", ApplicationResource(), 2, 2},
        {"project, no protocol", Resource({{kLoc2 + 3, 14}}), 1, 1},
        {"project and its protocol in 2", Resource({{kLoc2, 14}, {kLoc2 + 3, 14}}), 2, 0},
        {"protocol for the project in 1", Resource({{kLoc1, 14}, {kLoc2, 3}, {kLoc2 + 3, 14}}), 1, 0},
        {"another protocol in 1", Resource({{kLoc1, 7}, {kLoc2, 3}, {kLoc2 + 3, 14}}), 1, 3},
    };
    for (const Case& c : cases) {
        const StartSelection selection = SelectStartLocations(c.resource, TransferMemoryOptions());
        // Bytes 1 and 3 of the selection carry the protocol and project locations. They are filled
        // in even when the start is refused.
        EXPECT_EQ(selection.record[1], c.protocolLocation) << c.what;
        EXPECT_EQ(selection.record[3], 2) << c.what;
        EXPECT_EQ(selection.refusal, c.refusal) << c.what;
    }
    // An active override names the locations as they are.
    TransferMemoryOptions options;
    options.override.active = true;
    options.override.protocolLocation = 2;
    options.override.projectLocation = 3;
    // The project in location 3 needs protocol 14 but location 2 holds 9. The override's locations
    // are kept and the mismatch is reported as refusal 3.
    const StartSelection selection = SelectStartLocations(Resource({{kLoc3 + 3, 14}, {kLoc2, 9}}), options);
    EXPECT_EQ(selection.record[1], 2);
    EXPECT_EQ(selection.record[3], 3);
    EXPECT_EQ(selection.refusal, 3);
    EXPECT_TRUE(HasProjectInLocation(Resource({{kLoc3 + 3, 14}}), options));
    EXPECT_FALSE(HasProjectInLocation(Resource({{kLoc2 + 3, 14}}), options));
}

TEST(CardListingTest, EntriesAreReadWithinTheListing) {
    std::vector<BYTE> listing;
    const auto add = [&](BYTE type, BYTE subtype, const std::string& name) {
        // An entry is an 18-byte header followed by the name. Byte 0 is the length of the whole
        // entry and byte 17 that of the name, so "Recipe.DAT" gives 18 + 10 = 28.
        std::vector<BYTE> entry(18 + name.size(), 0);
        entry[0] = static_cast<BYTE>(entry.size());
        entry[1] = type;
        entry[2] = subtype;
        entry[17] = static_cast<BYTE>(name.size());
        std::copy(name.begin(), name.end(), entry.begin() + 18);
        listing.insert(listing.end(), entry.begin(), entry.end());
    };
    add(0x42, 3, "Recipe.DAT");
    add(0x02, 4, "");
    add(0x41, 1, "logo.png");
    std::vector<CardListingEntry> entries = ParseCardListing(listing.data(), listing.size());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Recipe.DAT");
    EXPECT_TRUE(entries[0].named);
    // An entry without a name is still listed, and the walk goes on to the one after it.
    EXPECT_FALSE(entries[1].named);
    EXPECT_EQ(entries[2].subtype, 1);

    // An entry whose length runs past the listing, or whose name runs past
    // the entry, ends the walk.
    std::vector<BYTE> cut(listing.begin(), listing.end() - 1);
    // The last entry claims 26 bytes but 25 are left, so it is dropped and the two before it
    // remain.
    EXPECT_EQ(ParseCardListing(cut.data(), cut.size()).size(), 2u);
    std::vector<BYTE> longName = listing;
    // This is the name length of the first entry: 18 + 200 goes past its 28 bytes, so the walk
    // ends before anything is listed.
    longName[17] = 200;
    EXPECT_TRUE(ParseCardListing(longName.data(), longName.size()).empty());
    // A length of 2 is shorter than the header. It must be refused before byte 17 is read, which
    // lies outside this array.
    const BYTE tiny[] = {2, 0x40, 0, 0};
    EXPECT_TRUE(ParseCardListing(tiny, sizeof tiny).empty());
    EXPECT_TRUE(ParseCardListing(nullptr, 100).empty());
}
