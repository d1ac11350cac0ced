// The ISaGRAF plug-in's neutral forms through the driver manager: the panel
// address record, the data-format pair of the inverted areas, the ISAGRAF
// TIME limits, the read optimisation's answers and the defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "IsagrafMember.h"
#include "MemberFixture.h"
#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"

namespace {

using namespace isagraf_test;

constexpr BYTE kAnalogInputsInverted = 9, kDigitalOutputsCode = 17;

class IsagrafConversion : public plctest::MemberFixture {
protected:
    void SetUp() override { load(89); }
    void toPanel(const Fields& fields, BYTE* panel, BYTE& bit, int noByteIndex = 0) {
        uPLCADR address = addressOf(fields);
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &address, &setup, &bit,
                                                                                          noByteIndex, 4);
    }
    Fields fromPanel(BYTE* panel, BYTE* dataForm, WORD format = kBit) {
        uPLCADR address = addressOf({format, 0, 0, 0, 0, 0});
        exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&address, panel, &setup,
                                                                                          dataForm, 4, 8);
        return fieldsOf(address);
    }

    uPLCSETUP setup = setupOf(1);
};

TEST_F(IsagrafConversion, AddressesTravelAsAreaCodeByteOffsetAndNetworkAddress) {
    struct Case {
        Fields in;
        BYTE code;
        WORD offset;
        BYTE bit;
    } cases[] = {
        {{kDword, kInteger, 3, 0, 0, 0x20}, 49, 12, 0},
        {{kBit, kBoolean, 19, 0, 0, 0x100}, 48, 2, 3},
        {{kBit, kInteger, 2, 10, 0, 5}, 49, 9, 1},       // bit 9 of the third DWORD
        {{kWord, kInteger, 1, 0, 2, 0x20}, 49, 6, 0},    // the second word of the element
        {{kByte, kAnalogIo, 3, 0, 1, 4}, 3, 7, 0},
        {{kBit, kDigitalIo, 17, 1, 0, 9}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        BYTE panel[8];
        std::memset(panel, 0xEE, sizeof panel);
        BYTE bit = 0xFF;
        toPanel(c.in, panel, bit);
        EXPECT_EQ(panel[0], 0);
        EXPECT_EQ(panel[1], c.code);
        EXPECT_EQ(panel[2] | panel[3] << 8, c.offset) << int(c.code);
        EXPECT_EQ(panel[4] | panel[5] << 8, c.in.network);
        EXPECT_EQ(bit, c.bit) << int(c.code);
        EXPECT_EQ(panel[6], 0xEE) << "the codec's word is not the address's";
    }
    // Without byte indexes the element's first byte.
    BYTE panel[8] = {}, bit = 0;
    toPanel({kWord, kInteger, 1, 0, 2, 0x20}, panel, bit, 1);
    EXPECT_EQ(panel[2], 4);
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 8u);
}

TEST_F(IsagrafConversion, PanelAddressesComeBackIntoTheirArea) {
    BYTE bitForm[2] = {0, 3};       // class 0 (bit), bit 3
    BYTE wordForm[2] = {2, 0};
    BYTE boolean[8] = {0, 48, 2, 0, 0x00, 0x01, 0, 0};
    EXPECT_TRUE(fromPanel(boolean, bitForm) == (Fields{kBit, kBoolean, 19, 0, 0, 0x100}));
    EXPECT_TRUE(fromPanel(boolean, nullptr) == (Fields{kBit, kBoolean, 16, 0, 0, 0x100}));
    BYTE integer[8] = {0, 49, 14, 0, 0x20, 0, 0, 0};
    EXPECT_TRUE(fromPanel(integer, wordForm, kWord) == (Fields{kWord, kInteger, 3, 0, 2, 0x20}));
    EXPECT_TRUE(fromPanel(integer, bitForm) == (Fields{kBit, kInteger, 3, 20, 0, 0x20}));
    // Digital Outputs is no area of the model: the model's default area.
    BYTE outputs[8] = {0, kDigitalOutputsCode, 5, 0, 1, 0, 0, 0};
    const Fields got = fromPanel(outputs, nullptr);
    EXPECT_EQ(got.area, kInteger);
    EXPECT_EQ(got.offset, 0);
    // Past the area's offsets: the area, with the offset its range wraps to.
    BYTE far[8] = {0, 3, 0xFF, 0xFF, 1, 0, 0, 0};
    const Fields clipped = fromPanel(far, wordForm, kWord);
    EXPECT_EQ(clipped.area, kAnalogIo);
    EXPECT_EQ(clipped.offset, 0);
}

TEST_F(IsagrafConversion, InvertedAreasReverseWordsInTheDataFormPair) {
    auto toPair = exportOf<decltype(&ExpConvertDataFormProject2PLC)>("ExpConvertDataFormProject2PLC");
    auto fromPair = exportOf<decltype(&ExpConvertDataFormPLC2Project)>("ExpConvertDataFormPLC2Project");
    struct Case {
        WORD format, area;
        BYTE first, second;
    } cases[] = {
        {kWord, kAnalogInputsInverted, 0x82, 1},
        {kWord, kInteger, 0x02, 1},
        {kFloat, kReal, 0x03, 3},
        {kDwordBcd, kInteger, 0x03, 2},
        {kByte, kAnalogInputsInverted, 0x01, 1},
    };
    for (const Case& c : cases) {
        uPLCADR address = addressOf({c.format, c.area, 0, 0, 0, 1});
        BYTE pair[2] = {};
        toPair(&address, 0, 0, 0, pair);
        EXPECT_EQ(pair[0], c.first) << c.format << "/" << c.area;
        EXPECT_EQ(pair[1], c.second) << c.format << "/" << c.area;
        // Back: the byte order bit is not compared; the sub-kind picks BCD or FLOAT.
        sDISPFORMAT display{};
        uPLCADR back = addressOf({0, c.area, 0, 0, 0, 1});
        fromPair(&back, &display, pair, c.format == kFloat ? 4 : 2);
        EXPECT_EQ(fieldsOf(back).format, c.format) << c.format << "/" << c.area;
    }
}

TEST_F(IsagrafConversion, IsagrafTimeLimitsAreMillisecondsOfOneDay) {
    sDISPFORMAT display{};
    display.flags = 2 << 3;  // decimal
    uPLCADR address = addressOf({kTime, kInteger, 0, 0, 0, 1});
    DWORD value = 0;
    char text[32] = "";
    auto toValue = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    auto toText = exportOf<decltype(&ExpConvertMaxMin2String)>("ExpConvertMaxMin2String");
    ASSERT_TRUE(toValue(&display, &value, text, &address, 1));
    EXPECT_EQ(value, 86399000u);
    EXPECT_STREQ(toText(&display, value, text, &address), "86399000");
    EXPECT_STREQ(toText(&display, 90000000, text, &address), "86399000");
    EXPECT_STREQ(toText(&display, 1500, text, &address), "1500");
    ASSERT_TRUE(toValue(&display, &value, text, &address, 2));
    EXPECT_EQ(value, 0u);
}

TEST_F(IsagrafConversion, ReadOptimisationJoinsInternalVariablesOfOneKind) {
    auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    struct Case {
        BYTE first[8], second[8];
        bool joined;
    } cases[] = {
        {{0, 49, 0, 0, 1, 0, 0, 0}, {0, 50, 4, 0, 9, 0, 0, 0}, true},    // I_ and R_
        {{0, 49, 0, 0, 1, 0, 0, 0}, {0, 51, 4, 0, 9, 0, 0, 0}, true},    // I_ and T_
        {{0, 49, 0, 0, 1, 0, 0, 0}, {0, 50, 4, 0, 9, 0, 1, 0}, false},   // another trailing word
        {{0, 49, 0, 0, 1, 0, 0, 0}, {1, 50, 4, 0, 9, 0, 0, 0}, false},   // another node
        {{0, 48, 0, 0, 1, 0, 0, 0}, {0, 49, 0, 0, 1, 0, 0, 0}, false},   // B_ only with B_
        {{0, 48, 0, 0, 1, 0, 0, 0}, {0, 48, 0, 0, 7, 0, 0, 0}, true},
        {{0, 1, 0, 0, 1, 0, 0, 0}, {0, 3, 0, 0, 1, 0, 0, 0}, false},     // DI_ and AIW_
        {{0, 3, 0, 0, 1, 0, 0, 0}, {0, 3, 2, 0, 2, 0, 0, 0}, false},     // another I/O point
        {{0, 3, 0, 0, 1, 0, 0, 0}, {0, 3, 2, 0, 1, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        BYTE a[8], b[8];
        std::memcpy(a, c.first, 8);
        std::memcpy(b, c.second, 8);
        EXPECT_EQ(compatible(a, b) != 0, c.joined) << int(a[1]) << "/" << int(b[1]);
    }
    auto place = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    BYTE integer[8] = {0, 49, 8, 0, 3, 0, 0, 0}, boolean[8] = {0, 48, 2, 0, 3, 0, 0, 0}, io[8] = {0, 3, 6, 0, 3, 0, 0, 0};
    DWORD length = 0;
    EXPECT_EQ(place(integer, &setup, 4, 0, &length), 20u);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(place(boolean, &setup, 1, 0, &length), 5u);
    EXPECT_EQ(place(io, &setup, 2, 0, &length), 6u);

    BYTE tagged[8] = {};
    auto tagIndex = exportOf<decltype(&ExpGetSetGATagIndex)>("ExpGetSetGATagIndex");
    EXPECT_EQ(tagIndex(tagged, 1, 0x1234, 8), 0x1234u);
    EXPECT_EQ(tagged[6], 0x34);
    EXPECT_EQ(tagIndex(tagged, 1, 7, 6), 0u) << "a record shorter than 8 bytes";
    EXPECT_EQ(tagged[6], 0x34);
}

TEST_F(IsagrafConversion, NewSetupsAndFieldsTakeTheModelsDefaults) {
    auto init = exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults");
    uPLCSETUP fresh{};
    tagFIELDREC field{};
    ASSERT_TRUE(init(nullptr, nullptr, &fresh, &field, 0));
    EXPECT_EQ(fresh.common.serial, 0x16);
    EXPECT_EQ(WORD{fresh.common.model}, 1);
    EXPECT_EQ(WORD{fresh.common.nodeId}, 0);
    EXPECT_NE(fresh.common.flags & 0x02, 0);
    EXPECT_EQ(fresh.bytes[3], 2);
    EXPECT_EQ(fresh.bytes[4], 0);
    EXPECT_TRUE(fieldsOf(field.address) == (Fields{kDword, kInteger, 0, 0, 0, 1}));

    sTARGSETUP target{};
    ASSERT_TRUE(init(&target, nullptr, &fresh, nullptr, 2));
    const auto* bytes = reinterpret_cast<const BYTE*>(&target);
    EXPECT_EQ(bytes[15] | bytes[16] << 8, 107);
    EXPECT_EQ(bytes[81], 107);
    EXPECT_EQ(bytes[82], 0x13);
}

// The reserved data area lies in I_ as double words at network address 1,
// its blocks one after another, with the model's element sizes.
TEST_F(IsagrafConversion, TheReservedDataAreaLiesInTheIntegers) {
    auto init = exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults");
    auto target = std::make_unique<sTARGSETUP>();
    std::memset(target.get(), 0, sizeof(sTARGSETUP));
    uPLCSETUP fresh{};
    ASSERT_TRUE(init(target.get(), nullptr, &fresh, nullptr, 0));
    ASSERT_TRUE(init(target.get(), nullptr, &fresh, nullptr, 7));
    const auto fieldsAt = [](const sRDAADDRESS& rda) {
        uPLCADR address{};
        std::memcpy(&address, &rda, sizeof rda);
        return fieldsOf(address);
    };
    const Fields keys = fieldsAt(target->keysArea), panel = fieldsAt(target->panelArea),
                 controller = fieldsAt(target->controllerArea), alarms = fieldsAt(target->alarmArea);
    for (const Fields& f : {keys, panel, controller, alarms}) {
        EXPECT_EQ(f.area, kInteger);
        EXPECT_EQ(f.format, kDword);
        EXPECT_EQ(f.network, 1);
    }
    EXPECT_LT(keys.offset, panel.offset);
    EXPECT_LT(panel.offset, controller.offset);
    EXPECT_LT(controller.offset, alarms.offset);
    EXPECT_EQ(target->keysAreaSize, 8);
}

}  // namespace
