// P32MPLC167 through the driver manager: identity, panel-side driver, the
// address texts of the IEC types, arrays and node areas, and the 10-byte
// panel form of an array element.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AdsMember.h"
#include "MemberFixture.h"
#include "plcframework/PlcExports.h"
#include "win32/resources.h"

namespace {

// The values count up from 1, so kReal is 9. The Long Real case below passes 10 as its format, one
// past the last name here.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kReal };
constexpr WORD kBoolean = 1, kInteger = 6, kIntArray = 20, kNodeIp = 23, kNodePort = 24, kNodeEnabled = 27;

class Ads : public plctest::MemberFixture {
protected:
    void SetUp() override {
        load(167);
        setup = setupOf(1);
    }
    // GoogleTest builds a new fixture for each test, so whatever a call does to this setup cannot
    // reach the next test.
    uPLCSETUP setup{};
};

TEST_F(Ads, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 185u);
    EXPECT_EQ(text(1), "185.185.70");
    EXPECT_EQ(text(2), "Beckhoff ADS ETH");
    EXPECT_EQ(text(301), "BC/BX");
    EXPECT_EQ(text(302), "PC/CX");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 10u);
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    // A wrong size must end the test here, because the checks below read at fixed offsets into the
    // resource, up to the text that starts at 0x107.
    ASSERT_EQ(SizeofResource(driver.GetHandle(), found), 32768u);
    const auto* bin = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bin[0x0F], 0x88);
    EXPECT_EQ(bin[0x10], 2);
    // This byte and the next repeat the identity checked above: 185 is the PLC type, and 0x46 is
    // 70, the last number of "185.185.70".
    EXPECT_EQ(bin[0x100], 185);
    EXPECT_EQ(bin[0x101], 0x46);
    EXPECT_STREQ(reinterpret_cast<const char*>(bin + 0x107), "Beckhoff ADS v4.06");
}

TEST_F(Ads, FormatsEachKindOfAddress) {
    // The initializers run area, offset, format, bit, array flag, element index, lower and upper
    // bound. The text shows the bounds but not the element: index 3 of 1..10 still gives
    // "INT[1..10]". The stored bit counts from 1 and the text from 0, so bit 1 is written as
    // ".00".
    const struct { AdsAddress address; const char* text; } cases[] = {
        {{kInteger, 0x4020000A, kWord}, "INT 4020000A"},
        {{kIntArray, 0x4020000A, kWord, 0, 1, 3, 1, 10}, "INT[1..10] 4020000A"},
        {{kBoolean, 0xF0210003, kBit, 1}, "BOOL F0210003.00"},
        {{kNodeIp, 5, kByte, 0, 0, 2}, "IP_NO[5"},
        {{kNodePort, 31, kWord}, "PORT_NO31"},
        // Long Real has a prefix but is no area of either model.
        {{9, 4, 10}, "LREAL 4"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(addressOf(c.address), setup), c.text) << c.text;
}

TEST_F(Ads, ParsesOffsetsOfThirtyTwoBitsAndArrayBounds) {
    // Each row gives the address before and after the parse. In the failing rows both are the
    // same, which pins down that a rejected text leaves these fields unchanged. The highest offset
    // accepted is FFFFFFFE; FFFFFFFF is refused although it fits in 32 bits.
    const struct { const char* text; AdsAddress before; bool ok; AdsAddress after; } cases[] = {
        {"INT 4020000A", {kInteger, 0, kWord}, true, {kInteger, 0x4020000A, kWord}},
        // A word area reads no bit or byte suffix: it is ignored.
        {"INT 4020000A.3", {kInteger, 0, kWord}, true, {kInteger, 0x4020000A, kWord}},
        {"  int[0..9] 4020000a", {kInteger, 0, kWord}, true, {kIntArray, 0x4020000A, kWord, 0, 1, 0, 0, 9}},
        // An array text leaves the array flag of a plain one cleared.
        {"INT 10", {kIntArray, 0, kWord, 0, 1, 0, 0, 9}, true, {kInteger, 0x10, kWord, 0, 0, 0, 0, 9}},
        {"BOOL F0210003.05", {kBoolean, 0, kBit}, true, {kBoolean, 0xF0210003, kBit, 6}},
        {"INT FFFFFFFE", {kInteger, 0, kWord}, true, {kInteger, 0xFFFFFFFE, kWord}},
        {"INT FFFFFFFF", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"INT 100000000", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"INT[1..2 5", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"INT 5 X", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        // Node areas count the controllers of the node list: 0..31.
        {"PORT_NO31", {kInteger, 0, kWord}, true, {kNodePort, 31, kWord}},
        {"PORT_NO32", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"NO_EN 3", {kInteger, 0, kWord}, true, {kNodeEnabled, 3, kBit}},
        // Areas 9 to 13 exist in no model.
        {"LREAL 4", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
    };
    for (const auto& c : cases) {
        // Each row starts from its own address, since the parse result depends on the fields
        // already there: "INT 10" clears the array flag but keeps the old upper bound of 9. The
        // element index is not compared.
        uPLCADR address = addressOf(c.before);
        EXPECT_EQ(parse(c.text, address, setup), c.ok) << c.text;
        const AdsAddress s = adsOf(address);
        const AdsAddress& e = c.after;
        EXPECT_EQ(s.area, e.area) << c.text;
        EXPECT_EQ(s.offset, e.offset) << c.text;
        EXPECT_EQ(s.format, e.format) << c.text;
        EXPECT_EQ(s.bit, e.bit) << c.text;
        EXPECT_EQ(s.array, e.array) << c.text;
        EXPECT_EQ(s.lower, e.lower) << c.text;
        EXPECT_EQ(s.upper, e.upper) << c.text;
    }
}

// The text is well formed; the failure comes from area 29, which the address holds before the
// parse begins.
TEST_F(Ads, ParsingACurrentAreaBeyondTheTablesFails) {
    uPLCADR address = addressOf({29, 0, kWord});
    EXPECT_FALSE(parse("INT 5", address, setup));
}

// An element goes to the panel as its distance from the lower bound; back
// from the panel it keeps its position but counts from 1.
TEST_F(Ads, CarriesAnArrayElementThroughThePanelForm) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // Element 0x105 with lower bound 3 lies 0x102 elements into the array.
    uPLCADR element = addressOf({kIntArray, 0x40200000, kWord, 0, 1, 0x105, 3, 0x200});
    BYTE panel[10];
    // The filler shows which bytes the export writes. Bytes 6 and 7, the place of the tag index,
    // must still hold 0xCC afterwards.
    std::memset(panel, 0xCC, sizeof panel);
    BYTE bit = 9;
    ASSERT_EQ(toPanel(panel, &element, &setup, &bit, 0, 0), 1u);
    // The offset already points at the element: 0x102 words of 2 bytes are 0x204, so 0x40200000
    // becomes 0x40200204, stored low byte first. The distance 0x102 follows in the last two bytes,
    // high byte first.
    const BYTE expected[10] = {0, kIntArray, 0x04, 0x02, 0x20, 0x40, 0xCC, 0xCC, 0x01, 0x02};
    EXPECT_EQ(std::memcmp(panel, expected, sizeof panel), 0);
    EXPECT_EQ(bit, 0);

    uPLCADR back = addressOf({kInteger, 0, kWord});
    // The way back takes the 0x204 bytes off the offset again and returns the start of the array.
    // Distance 0x102 counted from 1 gives index 0x103. The panel form carries no bounds, so the
    // original 3 and 0x200 come back as 1 and 0xFFFF.
    ASSERT_EQ(fromPanel(&back, panel, &setup, nullptr, 0, 10), 1u);
    const AdsAddress s = adsOf(back);
    EXPECT_EQ(s.area, kIntArray);
    EXPECT_EQ(s.offset, 0x40200000u);
    EXPECT_EQ(s.array, 1);
    EXPECT_EQ(s.index, 0x103);
    EXPECT_EQ(s.lower, 1);
    EXPECT_EQ(s.upper, 0xFFFF);

    // An address outside an array has 0xFFFF in the element bytes. Its bit 3, counted from 1,
    // leaves as bit 2, counted from 0.
    uPLCADR plain = addressOf({kBoolean, 0x12345678, kBit, 3});
    ASSERT_EQ(toPanel(panel, &plain, &setup, &bit, 0, 0), 1u);
    EXPECT_EQ(panel[8], 0xFF);
    EXPECT_EQ(panel[9], 0xFF);
    EXPECT_EQ(bit, 2);
    // The target starts out as an array element, so the checks below prove that a plain panel
    // address replaces the area and clears the array flag.
    uPLCADR again = addressOf({kIntArray, 0, kBit, 0, 1, 4, 1, 9});
    const BYTE form[2] = {0, 2};
    ASSERT_EQ(fromPanel(&again, panel, &setup, const_cast<BYTE*>(form), 0, 10), 1u);
    EXPECT_EQ(adsOf(again).area, kBoolean);
    EXPECT_EQ(adsOf(again).offset, 0x12345678u);
    EXPECT_EQ(adsOf(again).array, 0);
}

TEST_F(Ads, KeepsTheTagIndexInBytesSixAndSeven) {
    auto tagIndex = exportOf<DWORD (*)(BYTE*, int, DWORD, DWORD)>("ExpGetSetGATagIndex");
    BYTE panel[10] = {};
    // The index is stored low byte first, unlike the element number in bytes 8 and 9. The last
    // argument is the length of the panel address; 7 is one byte too short to hold byte 7.
    EXPECT_EQ(tagIndex(panel, 1, 0x1234, 10), 0x1234u);
    EXPECT_EQ(panel[6], 0x34);
    EXPECT_EQ(panel[7], 0x12);
    // A caller that hands fewer than 8 bytes gets nothing written.
    BYTE shortPanel[10] = {};
    EXPECT_EQ(tagIndex(shortPanel, 1, 0x1234, 7), 0u);
    EXPECT_EQ(shortPanel[6], 0);
}

}  // namespace
