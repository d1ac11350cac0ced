// The GE Fanuc CCM plug-in loaded from the program folder through the driver
// manager: identity, the address texts by model (the register areas found by
// range), neutral codes, the station record, defaults and the setup dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace {

// The values are row ids of the shared format table: row 1 is the bit and row 4 the two-byte
// binary word.
enum Format : WORD { kBit = 1, kWord = 4 };

uPLCADR ccmAddress(WORD area, WORD offset, WORD format, WORD bit = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    return address;
}

class Ccm : public plctest::MemberFixture {
protected:
    // The fixture runs this before each test, so every test begins with plug-in 12 freshly
    // requested and shares no state with its neighbours through this class.
    void SetUp() override { load(12); }
};

TEST_F(Ccm, IdentifiesItselfAndCarriesTheSerialDriver) {
    EXPECT_EQ(driver.GetPlcType(), 32);
    // Strings 1001 and 1016 belong to the bit texts (1000 + bit) that the address cases rely on: a
    // changed text there also changes how a bit suffix is read and written.
    const struct { UINT id; const char* text; } strings[] = {
        {1, "32.32.64"}, {2, "GE Fanuc CCM"}, {3, "5.03"}, {4, ""}, {5, "5.01"},
        {50, "The Attached Panel is Made for GE Fanuc CCM PLCs but the Current Project Specifies a Different Type"},
        {305, "5) Series 5"}, {907, "O1- Internal Coil"}, {1001, "01"}, {1016, "16"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    expectPanelDriver(0xC0, 32, 0x40, "GE Fanuc CCM V4.00");
}

TEST_F(Ccm, AddressTextsFindTheirAreaByPrefixAndRange) {
    // The three R cases share one prefix, so only the number picks the area: on model 5, R3849
    // lands in area 10, R3850 in area 12 and R4097 in area 11. The last two cases start from a
    // word field and must come back as BIT, because the suffix names a bit.
    const struct { WORD model; WORD fieldFormat; const char* input; WORD area, offset, format, bit; const char* written; }
        cases[] = {
            {1, kBit, "I17", 1, 17, kBit, 0, "I17"},
            {5, kBit, "O1-200", 7, 200, kBit, 0, "O1-200"},
            {5, kBit, "I1+1", 3, 1, kBit, 0, "I1+1"},
            {5, kWord, "R3849", 10, 3849, kWord, 0, "R3849"},
            {5, kWord, "R3850", 12, 3850, kWord, 0, "R3850"},
            {5, kWord, "R4097", 11, 4097, kWord, 0, "R4097"},
            {5, kBit, "O2-1000", 8, 1000, kBit, 0, "O2-1000"},
            {1, kWord, "R100 16", 10, 100, kBit, 16, "R100 16"},
            {1, kWord, "R100 01", 10, 100, kBit, 1, "R100 01"},
        };
    for (const auto& c : cases) {
        uPLCADR address = ccmAddress(10, 1, c.fieldFormat);
        ASSERT_TRUE(parse(c.input, address, setupOf(c.model))) << c.input << " on model " << c.model;
        // The macro takes its arguments by reference; WORD{} passes a copy instead of the member
        // itself, and its braces refuse to compile if the value would be narrowed.
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.input;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.input;
        EXPECT_EQ(WORD{address.common.format}, c.format) << c.input;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.input;
        // The parsed address is written out again with the same model, so each case also proves
        // that reading and writing agree.
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
    // Validity depends on the model: I1+1 is refused on model 1 although model 5 takes it above.
    // R100 17 goes one past the 16 bits of a register.
    const struct { WORD model; const char* input; } refused[] = {
        {1, "I1+1"}, {1, "I0"}, {1, "R2049"}, {5, "R16385"}, {5, "I1-513"}, {1, ""}, {1, "R100 17"},
    };
    for (const auto& r : refused) {
        // The address already holds bit 2 as a BIT. A parser that merely skipped the unknown
        // suffix 17 would keep that bit and succeed, which is what the last case catches.
        uPLCADR address = ccmAddress(10, 4, kBit, 2);
        EXPECT_FALSE(parse(r.input, address, setupOf(r.model))) << r.input << " on model " << r.model;
    }
}

TEST_F(Ccm, NeutralAddressesCarryTheMemoryTypeCharacters) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    // A register's position counts bytes from zero: register 100 gives (100 - 1) * 2 = 198. For
    // bits the shifted number is divided by 8, so 2056 gives byte 257 and 4104 gives byte 513,
    // both with remainder 0.
    const struct { WORD model; uPLCADR address; BYTE code; WORD position; BYTE bit; } cases[] = {
        {1, ccmAddress(10, 100, kWord), '1', 198, 0},
        {1, ccmAddress(1, 17, kBit), '2', 3, 0},        // bit 17 + 7 = 24: byte 3, bit 0
        {5, ccmAddress(2, 1, kBit), '3', 257, 0},       // bit 1 + 2055 = 2056
        {5, ccmAddress(8, 1, kBit), '3', 513, 0},       // bit 1 + 4103 = 4104
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = c.address;
        BYTE panel[6] = {};
        // Every case expects bit 0, so a zero start value would hide an export that never writes
        // the bit.
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 2), 1u);
        EXPECT_EQ(panel[1], c.code);
        // The position is stored low byte first: 513 (0x0201) arrives as 0x01 in panel[2] and 0x02
        // in panel[3]. In the message, int{} prints the code as a number rather than a character.
        EXPECT_EQ(panel[2] | panel[3] << 8, c.position) << int{c.code};
        EXPECT_EQ(bit, c.bit);
    }
}

TEST_F(Ccm, DefaultsStationRecordAndSetup) {
    auto target = std::make_unique<sTARGSETUP>();
    // Setup and field start zeroed while all four expected defaults are non-zero, so a default
    // that is not written fails the test.
    uPLCSETUP setup{};
    tagFIELDREC field{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(WORD{setup.common.model}, 5);
    EXPECT_EQ(setup.common.serial, 0x37);
    EXPECT_EQ(WORD{setup.common.nodeId}, 1);
    EXPECT_EQ(WORD{field.address.common.area}, 10);

    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    for (const WORD model : {1, 5, 6}) {
        uPLCSETUP station = setupOf(model);
        station.common.nodeId = 12;
        station.common.flags = kPlcSetupNodeIdSet;
        BYTE record[13];
        // The filler differs from every expected byte, so a position the export leaves alone
        // cannot pass as a written 0 or 1.
        std::memset(record, 0xEE, sizeof record);
        toPanel(record, &station, nullptr);
        // Only the fourth byte depends on the model here: 0 for model 5, 1 for models 1 and 6.
        const BYTE expected[4] = {1, 0, 0, static_cast<BYTE>(model == 5 ? 0 : 1)};
        EXPECT_EQ(std::memcmp(record, expected, 4), 0) << "model " << model;
        EXPECT_EQ(record[10], model);
        // 0x800C is node id 12 (0x0C) with the top bit set, low byte first: record[11] is 0x0C and
        // record[12] is 0x80.
        EXPECT_EQ(record[11] | record[12] << 8, 0x800C);
    }

    auto project = std::make_unique<sPROJECT>();
    // The setup is reached 17 bytes into the project. The cast to BYTE* comes first so that the
    // addition counts bytes, and the number must follow any change to the layout before it.
    auto* projectSetup = reinterpret_cast<uPLCSETUP*>(reinterpret_cast<BYTE*>(project.get()) + 17);
    projectSetup->common.model = 1;
    char text[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get());
    EXPECT_STREQ(text, "GE-Fanuc CCM-90-30 331.");

    uPLCSETUP edited = setupOf(5);
    // The script has to be registered before DoPlc, which opens the dialog it drives. The
    // expectations inside run during that call, and the result is read from edited afterwards.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "GE Fanuc CCM - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC012-500.png");
        EXPECT_EQ(pilot.items(518).size(), 6u);
        pilot.setText(517, "91");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &edited, nullptr, 0, 0));
    EXPECT_EQ(WORD{edited.common.nodeId}, 1) << "a CPU id outside 1-90 becomes 1";
}

TEST_F(Ccm, TheReferencePageOffersTheModelsAreas) {
    // The page starts from bit 1 of register 100 on model 1, the same address that the parser case
    // R100 01 yields, so both tests pin one spelling.
    plctest::ReferencePage page(driver.GetHandle(), ccmAddress(10, 100, kBit, 1), setupOf(1));
    ASSERT_TRUE(page.attached);
    plctest::picture(plctest::g_page, "P32MPLC012-FIELDREFPPG.png");
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.items(403).size(), 3u);
    EXPECT_EQ(pilot.text(407), "R100 01");
    EXPECT_EQ(pilot.items(428).front(), "01") << "bits count from 1";
}

}  // namespace
