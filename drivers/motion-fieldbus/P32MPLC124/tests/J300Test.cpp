// The Hitachi J300 plug-in through the driver manager: its identity, the
// parameter names as address texts and the page that picks a parameter by
// its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// The numbers go raw into the address bytes, so they have to agree with the driver's own. Counting
// starts at 1, which leaves 0 for "no format".
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };

struct J300 {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
    BYTE position = 0;
};

// Packs the fields at bytes 1, 3, 5 and 7 as words and byte 9 as the position; byte 0 stays zero.
// The words lie at odd places, hence memcpy instead of a cast.
uPLCADR addressOf(const J300& j) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &j.format, 2);
    std::memcpy(a.bytes + 3, &j.area, 2);
    std::memcpy(a.bytes + 5, &j.offset, 2);
    std::memcpy(a.bytes + 7, &j.bit, 2);
    a.bytes[9] = j.position;
    return a;
}

// The exact reverse of addressOf. Both have to change together, or the page tests would compare
// the wrong bytes.
J300 readAddress(const uPLCADR& a) {
    J300 j;
    std::memcpy(&j.format, a.bytes + 1, 2);
    std::memcpy(&j.area, a.bytes + 3, 2);
    std::memcpy(&j.offset, a.bytes + 5, 2);
    std::memcpy(&j.bit, a.bytes + 7, 2);
    j.position = a.bytes[9];
    return j;
}

class J300Member : public plctest::MemberFixture {
protected:
    void SetUp() override { load(124); }
    // Asks the plug-in whether an address and its format suit a field of the given display type.
    // The context takes the field as a global memory handle, so the record is built in a locked
    // block that stays locked during the call and is released afterwards.
    bool valid(J300 address, BYTE displayType = 0) {
        auto check = exportOf<decltype(&ExpIsValidAddressAndDataFormat)>("ExpIsValidAddressAndDataFormat");
        // GHND zeroes the block, so the members not set below reach the driver as 0.
        HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = 2;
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

J300 addressOn(const ReferencePage& page) { return readAddress(page.field->address); }

TEST_F(J300Member, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 142u);
    EXPECT_EQ(text(1), "142.142.64");
    EXPECT_EQ(text(2), "Hitachi J   ");
    EXPECT_EQ(text(50), "The Attached Panel is Made for Hitachi controller series");
    EXPECT_EQ(text(301), "1) Hitachi J300");
    EXPECT_EQ(text(904), "Scratch Register");
    expectPanelDriver(0xC0, 142, 0x40, "Hitachi J V4.00");
}

// The bit field counts from 1 while the text counts from 0, so bit 3 of scratch 7 reads "Scratch
// 7.02". An address without a parameter still succeeds, but with an empty text.
TEST_F(J300Member, AddressTextsAreParameterNamesOrScratchRegisters) {
    const struct {
        J300 address;
        bool written;
        const char* text;
    } cases[] = {
        {{kWord, 1, 15}, true, "Inverter output current"},
        {{kDword, 1, 1}, true, "Setting Frequency"},
        {{kDword, 2, 48}, true, "Option set frequency"},
        {{kByte, 3, 124}, true, "Selection of operation mode"},
        {{kDword, 3, 113}, true, "Multi-speed setting frequency 1"},
        {{kDword, 1, 60}, true, ""},          // no parameter 60 in area 1
        {{kBit, 4, 7, 3}, true, "Scratch 7.02"},
        {{kByte, 4, 7, 0, 1}, true, "Scratch 7"},  // no byte suffix
        {{kWord, 4, 255}, true, "Scratch 255"},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR a = addressOf(c.address);
        // The leading '?' proves that the driver wrote the text: the case that expects "" would
        // fail if the buffer were left alone.
        char out[256] = {'?'};
        EXPECT_EQ(exportOf<decltype(&ExpGetLogicalTag)>("ExpGetLogicalTag")(out, &setup, &a) != FALSE, c.written)
            << c.text;
        EXPECT_STREQ(out, c.text);
    }
    // Texts do not work as input for this driver, not even ones it writes itself such as "Scratch
    // 7".
    for (const char* text : {"Scratch 7", "Setting Frequency", "Parameter 1"}) {
        uPLCADR a = addressOf({kWord, 4, 1});
        EXPECT_FALSE(parse(text, a, setupOf(1))) << text;
    }
}

// Covers the three widths: parameter 2 takes 8-bit formats, parameter 21 takes bit or double word,
// and parameter 15 takes its word. A scratch register refuses BCD.
TEST_F(J300Member, ParameterWidthsLimitTheFormats) {
    EXPECT_TRUE(valid({kWord, 1, 15}));
    EXPECT_TRUE(valid({kByte, 1, 2})) << "status 1 is an 8-bit value";
    EXPECT_FALSE(valid({kWord, 1, 2}));
    EXPECT_FALSE(valid({kDword, 1, 2}));
    EXPECT_TRUE(valid({kDword, 1, 21})) << "terminal information is a 32-bit value";
    EXPECT_FALSE(valid({kByte, 1, 21}));
    EXPECT_TRUE(valid({kBit, 1, 21}));
    EXPECT_FALSE(valid({kWordBcd, 4, 3}));
    // Display type 2 makes this an ASCII field, which is refused in all four areas, the scratch
    // registers included.
    for (const WORD area : {1, 2, 3, 4}) EXPECT_FALSE(valid({kAscii, area, 54}, 2)) << "an ASCII field has no format";
}

// One page is carried through the whole test, so each step starts from the state the step before
// left. Control 484 is the number edit, 407 the name, 402 the format list, 403 the area list and
// 428 the bit list.
TEST_F(J300Member, PageChoosesAParameterByItsNumber) {
    ReferencePage page(driver.GetHandle(), addressOf({kDword, 1, 1}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.text(484), "1");
    EXPECT_EQ(pilot.text(407), "Setting Frequency");
    EXPECT_FALSE(pilot.isVisible(404)) << "the offset edit stays hidden";
    EXPECT_TRUE(pilot.isVisible(417));
    EXPECT_FALSE(pilot.isVisible(486));
    EXPECT_EQ(page.field->display.decimals, 3);

    // Typing the number alone has to move the offset, the format and the decimals together: from a
    // double word with 3 decimals to a word with 1.
    page.enter(484, "15");
    EXPECT_EQ(addressOn(page).area, 1);
    EXPECT_EQ(addressOn(page).offset, 15);
    EXPECT_EQ(addressOn(page).format, kWord);
    EXPECT_EQ(page.field->display.decimals, 1);
    EXPECT_TRUE(page.field->display.flags & kDispFixedPoint);
    EXPECT_EQ(pilot.text(407), "Inverter output current");
    EXPECT_FALSE(pilot.isEnabled(402)) << "the parameter fixes the format";
    picture(g_page, "P32MPLC124-FIELDREFPPG.png");

    // A number without a record has to leave the address as it was, here still on parameter 15.
    page.enter(484, "200");
    EXPECT_EQ(addressOn(page).offset, 15) << "no parameter 200: nothing changes";

    page.enter(484, "21");
    EXPECT_EQ(addressOn(page).offset, 21);
    EXPECT_TRUE(pilot.isEnabled(402));
    EXPECT_EQ(pilot.items(402), (std::vector<std::string>{"BIT", "DBLE WORD(Bin)"}));
    EXPECT_FALSE(page.field->display.flags & kDispFixedPoint) << "no decimals";
    // The bit list follows the width of the parameter, 32 entries for parameter 21 and 8 for
    // parameter 2 below, and its texts count from 00.
    ASSERT_TRUE(pilot.chooseText(402, "BIT"));
    const auto bits = pilot.items(428);
    ASSERT_EQ(bits.size(), 32u);
    EXPECT_EQ(bits.front(), "00");
    EXPECT_EQ(bits.back(), "31");

    page.enter(484, "2");
    EXPECT_EQ(pilot.items(402), (std::vector<std::string>{"BIT", "BYTE(Bin)"}));
    EXPECT_EQ(pilot.items(428).size(), 8u) << "an 8-bit parameter has 8 bits";

    // The same edit now searches the scratch registers, so 200 is accepted although it was refused
    // among the parameters above.
    ASSERT_TRUE(pilot.chooseText(403, "Scratch Register"));
    page.enter(484, "200");
    EXPECT_EQ(addressOn(page).area, 4);
    EXPECT_EQ(addressOn(page).offset, 200);
    EXPECT_EQ(addressOn(page).format, kWord);
    EXPECT_EQ(pilot.text(407), "Scratch 200");
    page.spin(0);
    EXPECT_EQ(addressOn(page).offset, 201) << "the offset spin steps the register";
}

// The field, target and address start zeroed, so the nonzero values checked here must have come
// from InitPlcDefaults.
TEST_F(J300Member, NewFieldIsTheFirstParameterWithThreeDecimals) {
    tagFIELDREC field{};
    uPLCSETUP setup = setupOf(1);
    sTARGSETUP target{};
    ASSERT_TRUE(exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(&target, &setup, &setup, &field, 4));
    const J300 got = readAddress(field.address);
    EXPECT_EQ(got.area, 1);
    EXPECT_EQ(got.offset, 1);
    EXPECT_EQ(got.format, kDword);
    EXPECT_EQ(field.width, 4);
    EXPECT_EQ(field.height, 1);
    EXPECT_TRUE(field.display.flags & kDispFixedPoint);
    EXPECT_EQ(field.display.decimals, 3);
    EXPECT_TRUE(field.display.flags & kDispSigned);
}


// Random addresses, panel records and texts: nothing reads or writes outside
// its record.
TEST_F(J300Member, ScrambledAddressesNeverCrash) {
    // The fixed seed makes a failing round repeat exactly. The unsigned arithmetic wraps by
    // definition, and the byte is taken from bits 16 to 23 because the low bits of such a
    // generator repeat after short cycles.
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
        // Models 0 to 3 include numbers for which FindParameterRecord finds nothing, so the paths
        // for an unknown model run too.
        uPLCSETUP setup = setupOf(static_cast<WORD>(next() % 4));
        char text[256] = {};
        write(text, &setup, &address);
        // The terminator has to lie inside the buffer, so a text of 256 characters or more fails.
        EXPECT_LT(std::strlen(text), sizeof text);
        std::array<BYTE, 16> panel{};
        BYTE bit = 0;
        toPanel(panel.data(), &address, &setup, &bit, next() & 1, 0);
        // The converted record is overwritten with noise, so the way back also sees codes and
        // positions that the forward conversion would not produce.
        for (BYTE& b : panel) b = next();
        const BYTE form[2] = {static_cast<BYTE>(next() & 0x3F), next()};
        // Odd rounds pass a form and even rounds pass null, so both kinds of call are covered. The
        // address that results goes on into parse.
        fromPanel(&address, panel.data(), &setup, (round & 1) ? const_cast<BYTE*>(form) : nullptr, 0, 6);
        char typed[24] = {};
        // Gives printable characters from 32 to 126. Stopping at 23 leaves the last of the 24
        // bytes zero as the terminator.
        for (int i = 0; i < 23; ++i) typed[i] = static_cast<char>(next() % 95 + 32);
        parse(typed, address, setup);
    }
}

}  // namespace
