// The Westinghouse plug-in through the driver manager: identity, address
// texts, the 1-based offsets in the neutral address, the setup and the page.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
    WORD bit = 0;
};
uPLCADR addressOf(const Address& t) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &t.format, 2);
    std::memcpy(a.bytes + 3, &t.area, 2);
    std::memcpy(a.bytes + 5, &t.offset, 2);
    std::memcpy(a.bytes + 7, &t.bit, 2);
    return a;
}
Address read(const uPLCADR& a) {
    Address t;
    std::memcpy(&t.format, a.bytes + 1, 2);
    std::memcpy(&t.area, a.bytes + 3, 2);
    std::memcpy(&t.offset, a.bytes + 5, 2);
    std::memcpy(&t.bit, a.bytes + 7, 2);
    return t;
}

class Westinghouse : public plctest::MemberFixture {
protected:
    void SetUp() override { load(13); }
};

TEST_F(Westinghouse, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 33u);
    EXPECT_EQ(text(1), "33.33.64");
    EXPECT_EQ(text(2), "Westinghouse I");
    EXPECT_EQ(text(1001), "01");
    EXPECT_EQ(text(1016), "16");
    EXPECT_EQ(text(907), "HR Holding Register");
    expectPanelDriver(0xC0, 33, 0x40, "WESTINGHOUSE 1 v4.00");
}

TEST_F(Westinghouse, AddressTextsReadAndWriteBack) {
    const struct {
        const char* input;
        WORD model;
        Address start;
        bool taken;
        Address expected;
        const char* written;
    } cases[] = {
        {"HR1", 1, {kWord, 7, 10}, true, {kWord, 7, 1}, "HR1"},
        {"hr1792", 1, {kWord, 7, 10}, true, {kWord, 7, 1792}, "HR1792"},
        {"  HR100", 1, {kWord, 7, 10}, true, {kWord, 7, 100}, "HR100"},
        {"HR0", 1, {kWord, 7, 10}, false, {}, ""},
        {"HR1793", 1, {kWord, 7, 10}, false, {}, ""},
        {"IN17", 1, {kBit, 1, 1}, true, {kBit, 1, 17}, "IN17"},
        {"IN65", 2, {kBit, 1, 1}, false, {}, ""},
        {"IN65", 3, {kBit, 1, 1}, true, {kBit, 1, 65}, "IN65"},
        {"CR512", 2, {kBit, 3, 1}, true, {kBit, 3, 512}, "CR512"},
        {"CR512", 1, {kBit, 3, 1}, false, {}, ""},
        {"OG16", 1, {kWord, 4, 1}, true, {kWord, 4, 16}, "OG16"},
        // The suffix is no part of any area here: the field keeps its format and bit.
        {"HR5.16", 1, {kBit, 7, 10, 3}, true, {kWord, 7, 5, 3}, "HR5"},
        {"HR5X", 1, {kWord, 7, 10}, false, {}, ""},
        {"IG2.05", 1, {kBit, 2, 1, 5}, true, {kWord, 2, 2, 5}, "IG2"},
        {"", 1, {kWord, 7, 10}, false, {}, ""},
        {"XX1", 1, {kWord, 7, 10}, false, {}, ""},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.start);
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
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
    // A graphics field's BIT at position 5 of an input group word.
    EXPECT_EQ(format(addressOf({kBit, 2, 2, 5}), setupOf(1)), "IG2.05");
}

TEST_F(Westinghouse, NeutralOffsetsCountFromZero) {
    uPLCADR a = addressOf({kWord, 7, 1});
    uPLCSETUP setup = setupOf(1);
    BYTE panel[8] = {}, bit = 0;
    exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &setup, &bit, 0, 0);
    EXPECT_EQ(panel[1], 6);
    EXPECT_EQ(panel[2] | panel[3] << 8, 0);
    uPLCADR back{};
    BYTE form[2] = {2, 0};
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &setup, form, 0, 5);
    EXPECT_EQ(read(back).area, 7);
    EXPECT_EQ(read(back).offset, 1);
}

// Bit and word areas alike count their 1-based elements from byte 0 of the
// neutral address; a bit of a word lies in its low or high byte.
TEST_F(Westinghouse, ElementsOfEveryAreaStartAtNeutralByteZero) {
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
        {1, {kBit, 1, 1}, 0, 0, 0, 0},       {1, {kBit, 1, 17}, 0, 2, 0, 0},  {2, {kBit, 3, 512}, 2, 63, 7, 0},
        {1, {kWord, 4, 16}, 3, 30, 0, 2},    {4, {kWord, 5, 128}, 4, 254, 0, 2}, {1, {kBit, 2, 2, 5}, 1, 2, 4, 0},
        {1, {kBit, 2, 2, 12}, 1, 3, 3, 0},   {1, {kWord, 6, 8}, 5, 14, 0, 2},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.address);
        BYTE panel[8] = {}, bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u);
        EXPECT_EQ(panel[1], c.code) << c.address.area << "/" << c.address.offset;
        EXPECT_EQ(panel[2] | panel[3] << 8, c.byteOffset) << c.address.area << "/" << c.address.offset;
        EXPECT_EQ(bit, c.bit) << c.address.area << "/" << c.address.offset;
        uPLCADR back{};
        BYTE form[2] = {c.form, bit};
        ASSERT_EQ(toProject(&back, panel, &setup, form, 0, 0), 1u);
        EXPECT_EQ(read(back).area, c.address.area) << c.address.area << "/" << c.address.offset;
        EXPECT_EQ(read(back).offset, c.address.offset) << c.address.area << "/" << c.address.offset;
        EXPECT_EQ(read(back).bit, c.address.bit) << c.address.area << "/" << c.address.offset;
    }
}

TEST_F(Westinghouse, ANewSetupWritesItsProtocolAndOffersFourModels) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 2));
    const WORD protocol = target->protocolNumber;
    EXPECT_EQ(protocol, 33);
    EXPECT_EQ(target->protocolVersion, 0x04);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 1);
    EXPECT_EQ(setup.bytes[0], 6 | 1 << 4 | 1 << 5) << "9600 baud, 8 data bits, odd parity";
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Westinghouse PC Setup");
        EXPECT_EQ(pilot.items(518).size(), 4u);
        picture(pilot.dialog(), "P32MPLC013-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

TEST_F(Westinghouse, PageShowsTheHoldingRegister) {
    ReferencePage page(driver.GetHandle(), addressOf({kWord, 7, 100}), setupOf(1));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(407), "HR100");
    EXPECT_EQ(page.pilot().text(404), "100");
    picture(g_page, "P32MPLC013-FIELDREFPPG.png");
}

// Which fields may write where and how their numbers are shown: the output
// groups are writable only up to their writable top, inputs never; fixed
// point only in decimal.
TEST_F(Westinghouse, FieldsWriteOnlyTheWritableRangeOfOutputs) {
    const auto readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    const struct {
        WORD model;
        BYTE displayType;
        Address address;
        bool writes;
    } cases[] = {
        {1, 0, {kWord, 4, 4}, true},   {1, 0, {kWord, 4, 5}, false}, {1, 0, {kWord, 4, 16}, false},
        {4, 0, {kWord, 4, 16}, true},  {4, 0, {kWord, 4, 17}, false}, {1, 1, {kWord, 4, 4}, true},
        {1, 3, {kWord, 4, 4}, false},  {1, 5, {kWord, 4, 4}, false},  {1, 0, {kBit, 1, 5}, false},
        {1, 0, {kWord, 2, 1}, false},  {1, 0, {kWord, 5, 1}, false},  {1, 0, {kWord, 7, 1792}, true},
        {1, 0, {kBit, 3, 256}, true},  {1, 2, {kAscii, 6, 8}, true},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.address);
        EXPECT_EQ(readWrite(&setup, c.displayType, &address, 2) != 0, c.writes)
            << "model " << c.model << " area " << c.address.area << " offset " << c.address.offset << " kind "
            << int{c.displayType};
    }
    const auto base = exportOf<decltype(&ExpIsNumericBaseSupported)>("ExpIsNumericBaseSupported");
    const auto fixedPoint = exportOf<decltype(&ExpIsFixedPointSupported)>("ExpIsFixedPointSupported");
    uPLCSETUP setup = setupOf(1);
    for (const WORD format : {kBit, kByte, kWord, kWordBcd, kDword, kDwordBcd}) {
        uPLCADR address = addressOf({format, format == kBit ? WORD{3} : WORD{7}, 1});
        EXPECT_TRUE(base(&setup, 0, 2, &address, 2)) << "decimal, format " << format;
        EXPECT_TRUE(base(&setup, 0, 3, &address, 2)) << "hexadecimal, format " << format;
    }
    uPLCADR word = addressOf({kWord, 7, 1}), byte = addressOf({kByte, 7, 1});
    EXPECT_TRUE(fixedPoint(&setup, 0, &word, 2, 2));
    EXPECT_FALSE(fixedPoint(&setup, 0, &word, 3, 2)) << "fixed point in decimal only";
    EXPECT_FALSE(fixedPoint(&setup, 0, &byte, 2, 2)) << "fixed point for WORD and DWORD formats only";
}

}  // namespace
