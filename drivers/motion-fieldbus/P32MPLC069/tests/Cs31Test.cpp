// The ABB CS31 plug-in through the driver manager: operand texts with group
// numbers both ways, the neutral address and the page's group number.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "plcframework/PlcExports.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
enum Area : WORD { kE = 1, kA, kM, kK, kS, kEW, kAW, kMW, kKW, kMD, kKD };

struct Cs31 {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
    WORD group = 0;
};

uPLCADR addressOf(const Cs31& c) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &c.format, 2);
    std::memcpy(a.bytes + 3, &c.area, 2);
    std::memcpy(a.bytes + 5, &c.offset, 2);
    std::memcpy(a.bytes + 7, &c.bit, 2);
    std::memcpy(a.bytes + 10, &c.group, 2);
    return a;
}

Cs31 readAddress(const uPLCADR& a) {
    Cs31 c;
    std::memcpy(&c.format, a.bytes + 1, 2);
    std::memcpy(&c.area, a.bytes + 3, 2);
    std::memcpy(&c.offset, a.bytes + 5, 2);
    std::memcpy(&c.bit, a.bytes + 7, 2);
    std::memcpy(&c.group, a.bytes + 10, 2);
    return c;
}

class Cs31Member : public plctest::MemberFixture {
protected:
    void SetUp() override { load(69); }
};

TEST_F(Cs31Member, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 87u);
    EXPECT_EQ(text(1), "87.87.64");
    EXPECT_EQ(text(2), "ABB CS31");
    EXPECT_EQ(text(302), "2) 07KT92");
    expectPanelDriver(0xC0, 87, 0x40, "ABB CS31 V4.00");
    sPROJECT project{};
    const WORD model = 2;
    std::memcpy(project.targetSetup.plcSetup + 1, &model, 2);
    char controller[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(controller, &project);
    EXPECT_STREQ(controller, "ABB-CS31-07KT92.");
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
}

TEST_F(Cs31Member, OperandTextsWriteAndReadBack) {
    const struct {
        Cs31 address;
        const char* text;
    } written[] = {
        {{kBit, kE, 12, 8}, "E12,07"},    {{kBit, kM, 255, 16}, "M255,15"},   {{kBit, kK, 0, 4}, "K,03"},
        {{kBit, kS, 9, 1}, "S9,00"},      {{kWord, kEW, 12, 0, 3}, "EW3,12"}, {{kBit, kMW, 15, 6, 200}, "MW200,15,05"},
        {{kDword, kKD, 4, 0, 1}, "KD1,4"},
    };
    for (const auto& c : written) EXPECT_EQ(format(addressOf(c.address), setupOf(1)), c.text);
    const struct {
        const char* text;
        WORD model;
        Cs31 start;
        bool taken;
        Cs31 expected;
    } read[] = {
        {"e12,7", 1, {kBit, kMW}, true, {kBit, kE, 12, 8}},
        {"E64", 1, {kBit, kE}, false, {}},
        {"S127", 2, {kBit, kE}, true, {kWord, kS, 127}},
        {"S128", 2, {kBit, kE}, false, {}},
        {"S16", 1, {kBit, kE}, false, {}},
        {"KW39,0", 1, {kWord, kE}, true, {kWord, kKW, 0, 0, 39}},
        {"KW39,0", 2, {kWord, kE}, true, {kWord, kKW, 0, 0, 39}},
        {"EW3", 1, {kWord, kE}, false, {}},
        {"EW3,12", 1, {kWord, kE}, true, {kWord, kEW, 12, 0, 3}},
        {"MW10,3", 1, {kBit, kE}, true, {kWord, kMW, 3, 0, 10}},
        {"MW10,3,15", 1, {kWord, kE}, true, {kBit, kMW, 3, 16, 10}},
        {"MW10,3,16", 1, {kBit, kMW, 0, 5}, true, {kBit, kMW, 3, 5, 10}},
        {"MW10,3X", 1, {kWord, kE}, false, {}},
        {"KD1,4", 1, {kDword, kE}, true, {kDword, kKD, 4, 0, 1}},
    };
    for (const auto& c : read) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.text, address, setupOf(c.model)), c.taken) << c.text << " on model " << c.model;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.text;
            continue;
        }
        const Cs31 got = readAddress(address);
        EXPECT_EQ(got.area, c.expected.area) << c.text;
        EXPECT_EQ(got.offset, c.expected.offset) << c.text;
        EXPECT_EQ(got.format, c.expected.format) << c.text;
        EXPECT_EQ(got.bit, c.expected.bit) << c.text;
        EXPECT_EQ(got.group, c.expected.group) << c.text;
    }
}

TEST_F(Cs31Member, NeutralAddressCarriesTheGroup) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    std::array<BYTE, 6> panel = {0, 7, 4, 0, 6, 0};  // area code 7, group 4, byte offset 6
    uPLCSETUP setup = setupOf(1);
    uPLCADR address = addressOf({kWord, kE});
    ASSERT_EQ(fromPanel(&address, panel.data(), &setup, nullptr, 0, 6), 1u);
    EXPECT_EQ(format(address, setup), "MW4,3");
    std::array<BYTE, 6> back{};
    BYTE bit = 0;
    uPLCADR bitAddress = addressOf({kBit, kMW, 3, 10, 4});
    toPanel(back.data(), &bitAddress, &setup, &bit, 0, 0);
    EXPECT_EQ(back[1], 7);
    EXPECT_EQ(back[2] | back[3] << 8, 4);
    EXPECT_EQ(back[4] | back[5] << 8, 7) << "bit number 10 lies in the word's second byte";
    EXPECT_EQ(bit, 1);
    std::array<BYTE, 6> other = back;
    other[2] = 5;
    EXPECT_EQ(exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible")(back.data(), other.data()), 0u)
        << "another group is another block";
}

TEST_F(Cs31Member, PageWrapsTheGroupIntoTheModelsRange) {
    ReferencePage page(driver.GetHandle(), addressOf({kWord, kKW, 0, 0, 39}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(readAddress(page.field->address).group, 0) << "group 39 lies above 07KR31's 0..7";
    EXPECT_EQ(pilot.text(405), "0");
    EXPECT_TRUE(pilot.isEnabled(405));
    page.spin(418, 1);
    EXPECT_EQ(readAddress(page.field->address).group, 7) << "below the lowest wraps to the highest";
    EXPECT_EQ(pilot.text(407), "KW7,0");
    picture(g_page, "P32MPLC069-FIELDREFPPG.png");
    ASSERT_TRUE(pilot.chooseText(403, "Binary Input"));
    EXPECT_FALSE(pilot.isEnabled(405)) << "binary inputs have no group";
}

TEST_F(Cs31Member, AsciiFieldsFindNoFormat) {
    auto supported = exportOf<decltype(&ExpIsFormatSupported)>("ExpIsFormatSupported");
    uPLCSETUP setup = setupOf(1);
    uPLCADR address = addressOf({kAscii, kMW});
    EXPECT_FALSE(supported(&setup, 2, &address, 2, 0));
    EXPECT_TRUE(supported(&setup, 0, &address, 2, 0));
}


// Random addresses, panel records and texts: nothing reads or writes outside
// its record.
TEST_F(Cs31Member, ScrambledAddressesNeverCrash) {
    std::uint32_t state = 777;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<BYTE>(state >> 16);
    };
    auto write = exportOf<decltype(&ExpGetLogicalTag)>("ExpGetLogicalTag");
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    for (int round = 0; round < 500; ++round) {
        uPLCADR address{};
        for (BYTE& b : address.bytes) b = next();
        uPLCSETUP setup = setupOf(static_cast<WORD>(next() % 4));
        char text[256] = {};
        write(text, &setup, &address);
        EXPECT_LT(std::strlen(text), sizeof text);
        std::array<BYTE, 16> panel{};
        BYTE bit = 0;
        toPanel(panel.data(), &address, &setup, &bit, next() & 1, 0);
        for (BYTE& b : panel) b = next();
        const BYTE form[2] = {static_cast<BYTE>(next() & 0x3F), next()};
        fromPanel(&address, panel.data(), &setup, (round & 1) ? const_cast<BYTE*>(form) : nullptr, 0, 6);
        char typed[24] = {};
        for (int i = 0; i < 23; ++i) typed[i] = static_cast<char>(next() % 95 + 32);
        parse(typed, address, setup);
    }
}

}  // namespace
