// The Philips PPCCOM plug-in through the driver manager: identity, direct
// variable texts and nibble numbers, the protocol parameters, setup and page.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <string>

#include "plcframework/PlcExports.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };

struct Address {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;  // position from 1, 0 none
    BYTE byteIndex = 0;
};
uPLCADR addressOf(const Address& t) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &t.format, 2);
    std::memcpy(a.bytes + 3, &t.area, 2);
    std::memcpy(a.bytes + 5, &t.offset, 2);
    std::memcpy(a.bytes + 7, &t.bit, 2);
    a.bytes[9] = t.byteIndex;
    return a;
}
Address read(const uPLCADR& a) {
    Address t;
    std::memcpy(&t.format, a.bytes + 1, 2);
    std::memcpy(&t.area, a.bytes + 3, 2);
    std::memcpy(&t.offset, a.bytes + 5, 2);
    std::memcpy(&t.bit, a.bytes + 7, 2);
    t.byteIndex = a.bytes[9];
    return t;
}

class Philips : public plctest::MemberFixture {
protected:
    void SetUp() override { load(65); }
};

TEST_F(Philips, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 83u);
    EXPECT_EQ(text(1), "83.83.64");
    EXPECT_EQ(text(304), "6) PC20 / MC31");
    EXPECT_EQ(text(1001), "07");
    EXPECT_EQ(text(1016), "08");
    expectPanelDriver(0xC0, 83, 0x40, "Philips PPCCOM V4.00");
}

TEST_F(Philips, AddressTextsReadAndWriteBack) {
    const struct {
        const char* input;
        WORD model;
        WORD startFormat;
        bool taken;
        Address expected;
        const char* written;
    } cases[] = {
        {"%MX100.07", 1, kWord, true, {kBit, 3, 100, 1}, "%MX100.07"},
        {"%MX100.08", 1, kWord, true, {kBit, 3, 100, 16}, "%MX100.08"},
        {"%MX100.15", 1, kWord, true, {kBit, 3, 100, 9}, "%MX100.15"},
        {"%MW100", 1, kBit, true, {kWord, 3, 100}, "%MW100"},
        {"%M100", 1, kBit, true, {kWord, 3, 100}, "%MW100"},
        {"%mb20.1", 1, kWord, true, {kByte, 3, 20, 0, 1}, "%MB20.1"},
        {"%ID4", 1, kWord, true, {kDword, 1, 4}, "%ID4"},
        {"%IX5.07", 1, kWord, true, {kBit, 1, 5, 1}, "%IX5.07"},
        {"%QX3.00", 1, kWord, true, {kBit, 2, 3, 8}, "%QX3.00"},
        {"NIBBLE1002", 4, kByte, true, {kByte, 3, 257}, "NIBBLE1002"},
        {"NIBBLE1001", 4, kByte, true, {kByte, 3, 256}, "NIBBLE1000"},
        {"%IX5.07", 4, kWord, false, {}, ""},
        {"%MW3312", 1, kWord, false, {}, ""},
        {"%MX100.16", 1, kWord, false, {}, ""},
        {"%MW", 1, kWord, false, {}, ""},
        {"", 1, kWord, false, {}, ""},
        {"NIBBLE1002", 1, kWord, false, {}, ""},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf({c.startFormat, 3, 7});
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        const Address got = read(address);
        EXPECT_EQ(got.format, c.expected.format) << c.input;
        EXPECT_EQ(got.area, c.expected.area) << c.input;
        EXPECT_EQ(got.offset, c.expected.offset) << c.input;
        EXPECT_EQ(got.bit, c.expected.bit) << c.input;
        EXPECT_EQ(got.byteIndex, c.expected.byteIndex) << c.input;
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
}

TEST_F(Philips, BitsAreInMemoryOrderInTheNeutralAddress) {
    uPLCSETUP setup = setupOf(1);
    BYTE panel[8] = {}, bit = 0;
    uPLCADR a = addressOf({kBit, 2, 3, 8});  // %QX3.00
    exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &setup, &bit, 0, 0);
    EXPECT_EQ(panel[1], 3);
    EXPECT_EQ(panel[2] | panel[3] << 8, (15360 + 3) * 2);
    EXPECT_EQ(bit, 7);
}

// Inputs and outputs lie behind the memory in the neutral address (their
// word bias); bytes of a word and bits of a byte in memory order, both ways.
TEST_F(Philips, AddressesGoToTheNeutralFormAndBack) {
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto toProject = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const struct {
        WORD model;
        Address address;
        BYTE code;
        WORD byteOffset;
        BYTE bit;
        BYTE form;  // the panel data-format class: 0 a bit
    } cases[] = {
        {1, {kBit, 1, 5, 1}, 2, (14336 + 5) * 2, 0, 0},   // %IX5.07
        {1, {kBit, 1, 5, 16}, 2, (14336 + 5) * 2 + 1, 7, 0},  // %IX5.08
        {1, {kWord, 2, 7}, 3, (15360 + 7) * 2, 0, 2},     // %QW7
        {1, {kWord, 3, 100}, 1, 200, 0, 2},               // %MW100
        {1, {kBit, 3, 100, 9}, 1, 201, 0, 0},             // %MX100.15
        {1, {kByte, 3, 20, 0, 1}, 1, 41, 0, 1},           // %MB20.1
        {4, {kByte, 3, 257}, 1, 257, 0, 1},               // NIBBLE1002
        {4, {kBit, 3, 257, 3}, 1, 257, 2, 0},             // NIBBLE1002.05
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.address);
        BYTE panel[8] = {}, bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u);
        const std::string name = std::to_string(c.model) + ":" + std::to_string(c.address.area) + "/" +
                                 std::to_string(c.address.offset);
        EXPECT_EQ(panel[1], c.code) << name;
        EXPECT_EQ(panel[2] | panel[3] << 8, c.byteOffset) << name;
        EXPECT_EQ(bit, c.bit) << name;
        uPLCADR back{};
        BYTE form[2] = {c.form, bit};
        ASSERT_EQ(toProject(&back, panel, &setup, form, 0, 0), 1u);
        EXPECT_EQ(read(back).area, c.address.area) << name;
        EXPECT_EQ(read(back).offset, c.address.offset) << name;
        EXPECT_EQ(read(back).bit, c.address.bit) << name;
        EXPECT_EQ(read(back).byteIndex, c.address.byteIndex) << name;
    }
}

TEST_F(Philips, ProtocolParametersMarkThePc20) {
    for (const WORD model : {1, 4}) {
        uPLCSETUP setup = setupOf(model);
        setup.common.nodeId = 3;
        BYTE record[13] = {};
        exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
            record, &setup, nullptr);
        EXPECT_EQ(record[0], model == 4 ? 1 : 0);
        EXPECT_EQ(record[10], model);
        EXPECT_EQ(record[11], 3);
    }
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 2));
    const WORD protocol = target->protocolNumber;
    EXPECT_EQ(protocol, 83);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Philips PPCCOM Controller Setup");
        EXPECT_EQ(pilot.items(518).size(), 6u);
        picture(pilot.dialog(), "P32MPLC065-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

TEST_F(Philips, PageShowsTheNibbleNumber) {
    ReferencePage page(driver.GetHandle(), addressOf({kByte, 3, 257}), setupOf(4));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(404), "1002");
    EXPECT_EQ(page.pilot().text(407), "NIBBLE1002");
    page.enter(404, "2004");
    EXPECT_EQ(read(page.field->address).offset, 514);
    EXPECT_EQ(page.pilot().text(407), "NIBBLE2004");
    picture(g_page, "P32MPLC065-FIELDREFPPG.png");
}

// The formats each kind of field may take, the bases of numeric fields and
// fixed point: hexadecimal for the binary BYTE, WORD and DWORD only, fixed
// point in decimal for the formats with a value size.
TEST_F(Philips, FieldKindsTakeTheirFormatsAndBases) {
    const struct {
        BYTE displayType;
        Address address;
        std::vector<std::string> formats;
    } cases[] = {
        {0, {kWord, 3, 1}, {"BIT", "BYTE(Bin)", "BYTE(BCD)", "WORD(Bin)", "WORD(BCD)", "DBLE WORD(Bin)", "DBLE WORD(BCD)"}},
        {1, {kWord, 3, 1}, {"BIT", "BYTE(Bin)", "WORD(Bin)", "DBLE WORD(Bin)"}},
        {4, {kWord, 1, 1}, {"BIT", "BYTE(Bin)", "WORD(Bin)", "DBLE WORD(Bin)"}},
        {2, {kAscii, 3, 1}, {"ASCII"}},
    };
    for (const auto& c : cases) {
        ReferencePage page(driver.GetHandle(), addressOf(c.address), setupOf(1), 0, c.displayType);
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().items(402), c.formats) << int{c.displayType} << " in area " << c.address.area;
        if (c.displayType == 2) EXPECT_EQ(page.pilot().items(403).size(), 1u) << "ASCII fields in one area only";
    }
    uPLCSETUP setup = setupOf(1);
    const auto base = exportOf<decltype(&ExpIsNumericBaseSupported)>("ExpIsNumericBaseSupported");
    const auto fixedPoint = exportOf<decltype(&ExpIsFixedPointSupported)>("ExpIsFixedPointSupported");
    const struct {
        WORD format;
        bool hexadecimal, fixed;
    } formats[] = {
        {kBit, false, false},  {kByte, true, true},   {kByteBcd, false, true}, {kWord, true, true},
        {kWordBcd, false, true}, {kDword, true, true}, {kDwordBcd, false, true},
    };
    for (const auto& f : formats) {
        uPLCADR address = addressOf({f.format, 3, 1});
        EXPECT_TRUE(base(&setup, 0, 2, &address, 2)) << "decimal, format " << f.format;
        EXPECT_EQ(base(&setup, 0, 3, &address, 2) != 0, f.hexadecimal) << "hexadecimal, format " << f.format;
        EXPECT_EQ(fixedPoint(&setup, 0, &address, 2, 2) != 0, f.fixed) << "format " << f.format;
        EXPECT_FALSE(fixedPoint(&setup, 0, &address, 3, 2)) << "fixed point in decimal only, format " << f.format;
    }
}

}  // namespace
