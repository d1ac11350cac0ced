// P32MPLC219 through the driver manager: identity, panel-side driver, the
// address texts over the keyed member, the 12-byte panel form, the binding
// of fields to tags and the choice of a format from the panel's data form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MemberFixture.h"
#include "ProconosMember.h"
#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "win32/resources.h"

namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kReal, kLreal, kTime,
                     kWordInv, kDwordInv, kRealInv };
constexpr WORD kBoolean = 1, kInteger = 3, kDint = 4, kRealArea = 8, kDwordArea = 14, kDintArray = 18, kIntArray = 17,
               kStringArray = 25, kNodeIp = 29;
constexpr BYTE kArray = 0x04;

class Proconos : public plctest::MemberFixture {
protected:
    void SetUp() override {
        load(219);
        setup = setupOf(1);
    }
    uPLCSETUP setup{};
};

TEST_F(Proconos, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 237u);
    EXPECT_EQ(text(1), "237.237.73");
    EXPECT_EQ(text(2), "ProConOS ETH");
    EXPECT_EQ(text(301), "Generic ProConOS Controller");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 12u);
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(driver.GetHandle(), found), 65536u);
    const auto* bin = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bin[0x0F], 0x88);
    EXPECT_EQ(bin[0x10], 4);
    EXPECT_EQ(bin[0x100], 237);
    EXPECT_EQ(bin[0x101], 0x49);
    EXPECT_STREQ(reinterpret_cast<const char*>(bin + 0x107), "ProConOS ETH 4.09");
}

TEST_F(Proconos, FormatsEachKindOfAddress) {
    const struct { KeyedAddress address; const char* text; } cases[] = {
        {{kInteger, 0x1A2B3C4D, kWord}, "INT 1A2B3C4D "},
        {{kIntArray, 0x1A2B3C4D, kWord, 0, kArray, 3, 1, 10}, "INT[1..10] 1A2B3C4D "},
        {{kBoolean, 0x1A2B3C4D, kBit, 6}, "BOOL 1A2B3C4D .05"},
        {{kNodeIp, 5, kByte}, "IP_NO[00000005 "},
        {{kDint, 0x10, kByte, 0, 0}, "DINT 00000010 "},
        {{kStringArray, 0xAB, kAscii, 0, kArray, 0, 0, 4}, "0..4] 000000AB "},
    };
    for (const auto& c : cases) EXPECT_EQ(format(addressOf(c.address), setup), c.text) << c.text;
}

TEST_F(Proconos, ParsesKeysArraysAndSuffixes) {
    const struct { const char* text; KeyedAddress before; bool ok; KeyedAddress after; } cases[] = {
        {"INT 1A2B3C4D ", {kInteger, 0, kWord}, true, {kInteger, 0x1A2B3C4D, kWord}},
        {" dint[0..9] 00001000", {kInteger, 0, kWord}, true, {kDintArray, 0x1000, kDword, 0, kArray, 0, 0, 9}},
        {"INT 1A2B3C4D X", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"INT 100000000", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"BOOL 1A2B3C4D .15", {kBoolean, 0, kBit}, true, {kBoolean, 0x1A2B3C4D, kBit, 16}},
        // A BIT address that names no bit reads the whole 16-bit element.
        {"BOOL 1A2B3C4D", {kBoolean, 0, kBit}, true, {kBoolean, 0x1A2B3C4D, kWord}},
        {"IP_NO[00000031", {kInteger, 0, kWord}, true, {kNodeIp, 31, kByte}},
        {"IP_NO[00000032", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        // String[] has no prefix: it is written, never typed.
        {"0..4] 000000AB", {kStringArray, 0, kAscii}, false, {kStringArray, 0, kAscii}},
        {"INT 5", {32, 0, kWord}, false, {32, 0, kWord}},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.before);
        EXPECT_EQ(parse(c.text, address, setup), c.ok) << c.text;
        const KeyedAddress s = keyedOf(address);
        const KeyedAddress& e = c.after;
        EXPECT_EQ(s.area, e.area) << c.text;
        EXPECT_EQ(s.key, e.key) << c.text;
        EXPECT_EQ(s.format, e.format) << c.text;
        EXPECT_EQ(s.bit, e.bit) << c.text;
        EXPECT_EQ(s.flags, e.flags) << c.text;
        EXPECT_EQ(s.lower, e.lower) << c.text;
        EXPECT_EQ(s.upper, e.upper) << c.text;
    }
}

// The array flag is bit 2 of the flags byte: setting or clearing it leaves
// the input and output bits of an imported variable alone.
TEST_F(Proconos, KeepsTheInputAndOutputBitsBesideTheArrayFlag) {
    uPLCADR address = addressOf({kInteger, 0, kWord, 0, kArray | 0x18});
    ASSERT_TRUE(parse("INT 00000010", address, setup));
    EXPECT_EQ(keyedOf(address).flags, 0x18);
    ASSERT_TRUE(parse("INT[1..3] 00000010", address, setup));
    EXPECT_EQ(keyedOf(address).flags, kArray | 0x18);
}

TEST_F(Proconos, CarriesAnArrayElementThroughThePanelForm) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCADR element = addressOf({kDintArray, 0x1A2B3C4D, kDword, 0, kArray, 0x107, 2, 0x300});
    BYTE panel[12];
    std::memset(panel, 0xCC, sizeof panel);
    BYTE bit = 9;
    ASSERT_EQ(toPanel(panel, &element, &setup, &bit, 0, 0), 1u);
    const BYTE expected[12] = {0, kDintArray, 0x4D, 0x3C, 0x2B, 0x1A, 0xCC, 0xCC, 0x01, 0x05, 0x02, 0x00};
    EXPECT_EQ(std::memcmp(panel, expected, sizeof panel), 0);
    EXPECT_EQ(bit, 0);

    // The rebuilt address takes the panel's area and keeps its own format.
    uPLCADR back = addressOf({kInteger, 0, kWord});
    ASSERT_EQ(fromPanel(&back, panel, &setup, nullptr, 0, 12), 1u);
    const KeyedAddress s = keyedOf(back);
    EXPECT_EQ(s.area, kDintArray);
    EXPECT_EQ(s.format, kWord);
    EXPECT_EQ(s.key, 0x1A2B3C4Du);
    EXPECT_EQ(s.flags, kArray);
    EXPECT_EQ(s.index, 0x107);
    EXPECT_EQ(s.lower, 2);
    EXPECT_EQ(s.upper, 0xFFFF);

    uPLCADR bitAddress = addressOf({kBoolean, 7, kBit, 6});
    ASSERT_EQ(toPanel(panel, &bitAddress, &setup, &bit, 0, 0), 1u);
    EXPECT_EQ(bit, 5);
    EXPECT_EQ(panel[8], 0xFF);
    EXPECT_EQ(panel[9], 0xFF);
    back = addressOf({kInteger, 0, kWord, 0, kArray});
    ASSERT_EQ(fromPanel(&back, panel, &setup, nullptr, 0, 12), 1u);
    EXPECT_EQ(keyedOf(back).area, kBoolean);
    EXPECT_EQ(keyedOf(back).flags, 0);
}

TEST_F(Proconos, BindsFieldsToTheWholeTagAddress) {
    auto bind = exportOf<void (*)(uPLCADR*, const uPLCADR*, uPLCSETUP*)>("SetToTagAddress");
    uPLCADR tag = addressOf({kDintArray, 0x55AA, kDword, 0, kArray | 0x08, 4, 1, 9});
    tag.record.nodeKey = 3;
    uPLCADR field = addressOf({kDintArray, 0x1234, kByte, 0, 0x02});
    bind(&field, &tag, &setup);
    KeyedAddress s = keyedOf(field);
    EXPECT_EQ(s.key, 0x55AAu);
    EXPECT_EQ(s.format, kByte) << "the same area keeps the field's format";
    EXPECT_EQ(s.flags, kArray | 0x08 | 0x02) << "and its byte position";
    EXPECT_EQ(s.index, 4);
    EXPECT_EQ(s.upper, 9);
    EXPECT_EQ(field.record.nodeKey, 3);
    field = addressOf({kInteger, 0x1234, kByte, 0, 0x02});
    bind(&field, &tag, &setup);
    s = keyedOf(field);
    EXPECT_EQ(s.area, kDintArray);
    EXPECT_EQ(s.format, kDword);
    EXPECT_EQ(s.flags, kArray | 0x08);
}

TEST_F(Proconos, ChoosesAFormatForThePanelsDataForm) {
    auto choose = exportOf<decltype(&ExpConvertDataFormPLC2Project)>("ExpConvertDataFormPLC2Project");
    const struct { BYTE pair[2]; int code; WORD format; bool isSigned; } cases[] = {
        {{3, 3}, 4, kReal, true},        // a float double word, decimal
        {{3 | 0x80, 3}, 4, kRealInv, true},
        {{2 | 0x80, 0}, 2, kWordInv, true},
        {{2, 2}, 2, kWordBcd, false},
        {{3, 1}, 2, kDword, false},
        {{0, 0}, 0, kBit, true},         // class 0 takes the sign of its form too
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf({kRealArea, 0, kWord});
        sDISPFORMAT display{};
        BYTE pair[2] = {c.pair[0], c.pair[1]};
        ASSERT_EQ(choose(&address, &display, pair, c.code), 1u);
        EXPECT_EQ(keyedOf(address).format, c.format) << int{c.pair[0]} << "/" << int{c.pair[1]};
        EXPECT_EQ((display.flags & kDispSigned) != 0, c.isSigned) << int{c.pair[0]} << "/" << int{c.pair[1]};
    }
}

}  // namespace
