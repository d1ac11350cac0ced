// The Indramat plug-ins through the driver manager: parameter areas by their
// identification numbers, the panel record with its 32-bit byte offset, the
// formats each area allows and the DKC's data resolutions.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };

struct Address {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
};

uPLCADR addressOf(const Address& x) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &x.format, 2);
    std::memcpy(a.bytes + 3, &x.area, 2);
    std::memcpy(a.bytes + 5, &x.offset, 2);
    std::memcpy(a.bytes + 7, &x.bit, 2);
    return a;
}

Address readAddress(const uPLCADR& a) {
    Address x;
    std::memcpy(&x.format, a.bytes + 1, 2);
    std::memcpy(&x.area, a.bytes + 3, 2);
    std::memcpy(&x.offset, a.bytes + 5, 2);
    std::memcpy(&x.bit, a.bytes + 7, 2);
    return x;
}

DWORD dwordAt(const BYTE* at) {
    DWORD d;
    std::memcpy(&d, at, 4);
    return d;
}

class IndramatMember : public plctest::MemberFixture {
protected:
    // Whether a field of the display type and class may use the address's format.
    bool valid(Address address, BYTE displayType = 0, WORD fieldClass = 2) {
        auto check = exportOf<decltype(&ExpIsValidAddressAndDataFormat)>("ExpIsValidAddressAndDataFormat");
        HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = fieldClass;
        field->display.displayType = displayType;
        _tagDEFIELD context{};
        context.version = kDeFieldVersion;
        context.field = block;
        context.nodeSetup = setupOf(1);
        uPLCADR a = addressOf(address);
        const bool ok = check(&context, &a, address.format) != FALSE;
        GlobalUnlock(block);
        GlobalFree(block);
        return ok;
    }
};

TEST_F(IndramatMember, DkcNamesItselfAndCarriesItsPanelDriver) {
    load(21);
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 39u);
    EXPECT_EQ(text(1), "39.39.71");
    EXPECT_EQ(text(2), "Indramat DKC ");
    EXPECT_EQ(text(906), "Jog Velocity");
    expectPanelDriver(0xC0, 39, 0x47, "Indramat DKC ver4.07");
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
}

TEST_F(IndramatMember, DkcTextsArePrefixAndOffset) {
    load(21);
    const struct {
        Address address;
        const char* text;
    } written[] = {
        {{kAscii, 5, 95}, "S-0095 "},
        {{kDword, 1, 12}, "POSBLK 12"},
        {{kBit, 29, 135, 4}, "S-0135 .03"},
        {{kDword, 6, 4030}, "P-4030 "},
        {{kDword, 34, 15}, "G 15"},
    };
    for (const auto& c : written) EXPECT_EQ(format(addressOf(c.address), setupOf(1)), c.text);
    uPLCADR a = addressOf({kWord, 11});
    ASSERT_TRUE(parse("intvar 3.10", a, setupOf(1)));
    EXPECT_EQ(readAddress(a).area, 11);
    EXPECT_EQ(readAddress(a).offset, 3);
    EXPECT_EQ(readAddress(a).format, kBit);
    EXPECT_EQ(readAddress(a).bit, 11) << "bit texts read as hexadecimal: 10 is the eleventh";
    uPLCADR b = addressOf({kDword, 1});
    const uPLCADR before = b;
    EXPECT_FALSE(parse("POSBLK 64", b, setupOf(1)));
    EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);
}

TEST_F(IndramatMember, DkcPanelRecordsCountBytesFromTheBias) {
    load(21);
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const struct {
        Address address;
        BYTE code;
        DWORD position;
    } cases[] = {
        {{kAscii, 5, 95}, 5, 380},
        {{kDword, 34, 3}, 12, 1492},
        {{kDword, 34, 15}, 12, 1540},
        {{kDword, 51, 0}, 29, 5480},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR a = addressOf(c.address);
        std::array<BYTE, 6> panel{};
        BYTE bit = 0;
        toPanel(panel.data(), &a, &setup, &bit, 0, 0);
        EXPECT_EQ(panel[1], c.code) << c.address.area;
        EXPECT_EQ(dwordAt(&panel[2]), c.position) << c.address.area;
    }
    std::array<BYTE, 6> panel = {0, 9, 160, 0, 0, 0};
    uPLCSETUP setup = setupOf(1);
    uPLCADR back = addressOf({kDword, 1});
    fromPanel(&back, panel.data(), &setup, nullptr, 0, 6);
    EXPECT_EQ(readAddress(back).area, 17) << "the first area of code 9 whose single offset matches";
    EXPECT_EQ(readAddress(back).offset, 40);
}

TEST_F(IndramatMember, DkcFormatsFollowTheAreaLists) {
    load(21);
    EXPECT_TRUE(valid({kAscii, 5, 95}, 2)) << "the diagnostic message is the ASCII area";
    for (const WORD area : {1, 6, 11, 29, 34}) EXPECT_FALSE(valid({kAscii, area}, 2)) << area;
    EXPECT_TRUE(valid({kDword, 1}, 0));
    EXPECT_FALSE(valid({kDword, 1}, 6)) << "no TOUCH GRAPHICS on the common areas";
    EXPECT_TRUE(valid({kDword, 51}, 6));
    EXPECT_FALSE(valid({kDword, 16}, 5));
    EXPECT_TRUE(valid({kByteBcd, 35}, 4));
    for (const WORD area : {29, 31, 32, 33, 35}) EXPECT_TRUE(valid({kWord, area, 0}, 0, 3)) << area;
    for (const WORD area : {1, 11, 34, 54}) EXPECT_FALSE(valid({kWord, area}, 0, 3)) << area;
    EXPECT_FALSE(valid({kDword, 4}, 0)) << "the jerk blocks are not offered";
}

TEST_F(IndramatMember, DkcPageFixesTheIdentificationNumber) {
    load(21);
    ReferencePage page(driver.GetHandle(), addressOf({kDword, 6, 4030}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(readAddress(page.field->address).offset, 4030);
    EXPECT_FALSE(pilot.isEnabled(404));
    EXPECT_EQ(pilot.text(407), "P-4030 ");
    picture(g_page, "P32MPLC021-FIELDREFPPG.png");
}

TEST_F(IndramatMember, DkcSetupKeepsResolutionsInRange) {
    load(21);
    for (const auto& [typed, stored] : {std::pair{"7", 4}, {"0", 2}, {"3", 3}}) {
        uPLCSETUP setup = setupOf(1);
        auto target = std::make_unique<sTARGSETUP>();
        std::string shown;
        win32::scriptNextDialog([&, typed = typed](win32::DialogPilot& pilot) {
            shown = pilot.text(534);
            pilot.setText(534, typed);
            pilot.setText(536, typed);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        EXPECT_EQ(shown, "2") << "a resolution below 2 is shown as 2";
        EXPECT_EQ(setup.bytes[3], stored) << typed;
        EXPECT_EQ(setup.bytes[4], stored) << typed;
    }
}

TEST_F(IndramatMember, ClcNamesItselfAndWritesItsTexts) {
    load(88);
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 106u);
    EXPECT_EQ(text(1), "106.106.67");
    EXPECT_EQ(text(301), "1) CLC Motion Control");
    expectPanelDriver(0xC0, 106, 0x43, "Indramat CLC ver4.03");
    const struct {
        Address address;
        const char* text;
    } written[] = {
        {{kWord, 1, 17}, "R 17"}, {{kBit, 1, 17, 4}, "R 17.03"}, {{kDword, 2, 4097}, "I 4097"},
        {{kAscii, 5, 122}, "C "},  {{kDword, 6, 5}, "AP5"},
    };
    for (const auto& c : written) EXPECT_EQ(format(addressOf(c.address), setupOf(1)), c.text);
    const struct {
        const char* text;
        Address start;
        WORD area;
        WORD offset;
    } read[] = {
        {"AP5", {kDword, 1}, 6, 5},
        {"AP5", {kDword, 7}, 7, 5},     // the current area comes first
        {"C 124", {kAscii, 1}, 8, 124},  // area 5 takes no offset but 122
        {"R 17", {kWord, 0}, 1, 17},    // no area yet: from area 1 on
        {"R 17", {kWord, 40}, 1, 17},
    };
    for (const auto& c : read) {
        uPLCADR a = addressOf(c.start);
        ASSERT_TRUE(parse(c.text, a, setupOf(1))) << c.text;
        EXPECT_EQ(readAddress(a).area, c.area) << c.text;
        EXPECT_EQ(readAddress(a).offset, c.offset) << c.text;
    }
}

TEST_F(IndramatMember, ClcAreasKeepTheirFormatsAndAccess) {
    load(88);
    EXPECT_TRUE(valid({kAscii, 4, 1}, 0)) << "a NUMERIC field on the drive status shows its text";
    EXPECT_FALSE(valid({kWord, 4, 1}, 0));
    for (const WORD f : {kWord, kDword, kAscii, kBit}) EXPECT_FALSE(valid({f, 4, 1}, 3)) << f;
    for (const WORD area : {1, 2, 3}) EXPECT_TRUE(valid({area == 1 ? kWord : kDword, area, 1}, 0, 3)) << area;
    for (const WORD area : {4, 5, 6, 7, 8}) EXPECT_FALSE(valid({kDword, area, 1}, 0, 3)) << area;
    auto writable = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    uPLCSETUP setup = setupOf(1);
    uPLCADR feedback = addressOf({kDword, 6, 5});
    uPLCADR reg = addressOf({kWord, 1, 5});
    EXPECT_FALSE(writable(&setup, 0, &feedback, 2));
    EXPECT_TRUE(writable(&setup, 0, &reg, 2));
}

TEST_F(IndramatMember, ClcRecordsAndCardAddress) {
    load(88);
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    for (const auto& [address, code, position] : {std::tuple{Address{kWord, 1, 512}, 1, 1024u},
                                                  {Address{kDword, 2, 1}, 2, 4u}}) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR a = addressOf(address);
        std::array<BYTE, 6> panel{};
        BYTE bit = 0;
        toPanel(panel.data(), &a, &setup, &bit, 0, 0);
        EXPECT_EQ(panel[1], code);
        EXPECT_EQ(dwordAt(&panel[2]), position);
    }
    uPLCSETUP setup = setupOf(1);
    setup.common.nodeId = 3;
    auto target = std::make_unique<sTARGSETUP>();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Indramat CLC Setup");
        pilot.setText(517, "17");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.nodeId}, 0) << "a card address outside 0..16 becomes 0";
}


// Random addresses, panel records and texts: nothing reads or writes outside
// its record.
TEST_F(IndramatMember, ScrambledAddressesNeverCrash) {
    for (const unsigned short dll : {21, 88}) {
    load(dll);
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
}

}  // namespace
