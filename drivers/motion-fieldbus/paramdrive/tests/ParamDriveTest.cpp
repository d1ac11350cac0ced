// The parameter-addressed drives through the driver manager: identity,
// address texts both ways, the logical tag form, the read/write test, the
// neutral form, new setups and the reference page with its parameter index.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "sTARGSETUP.h"
#include "win32ui/testing.h"

namespace {

using plctest::picture;
using plctest::ReferencePage;

// The numbers matter, because they appear as they are in logical tags: a double word is written as
// "6:" and a word as "4:".
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };

// The 10-byte member of uPLCADR.
struct Address {
    // bit counts from 1 and 0 means no bit, so the text ".03" is bit 4. position is the byte
    // inside the element where a narrower value begins.
    WORD format = 0, area = 0, offset = 0, bit = 0;
    BYTE position = 0;
    bool operator==(const Address&) const = default;
};
// The words begin at odd byte offsets, so they are copied with memcpy instead of being read
// through a WORD pointer. Byte 0 and the bytes from 10 on stay zero; a test that needs a parameter
// index sets byte 10 itself.
uPLCADR addressOf(const Address& a) {
    uPLCADR u{};
    std::memcpy(u.bytes + 1, &a.format, 2);
    std::memcpy(u.bytes + 3, &a.area, 2);
    std::memcpy(u.bytes + 5, &a.offset, 2);
    std::memcpy(u.bytes + 7, &a.bit, 2);
    u.bytes[9] = a.position;
    return u;
}
// Reads back the same ten bytes. Byte 0 and the index word are left out, so comparing two Address
// values does not see them; indexOf reads the index.
Address read(const uPLCADR& u) {
    Address a;
    std::memcpy(&a.format, u.bytes + 1, 2);
    std::memcpy(&a.area, u.bytes + 3, 2);
    std::memcpy(&a.offset, u.bytes + 5, 2);
    std::memcpy(&a.bit, u.bytes + 7, 2);
    a.position = u.bytes[9];
    return a;
}
// Lets a failed expectation print the address as numbers. The position is turned into an int
// because a BYTE would be printed as a character.
std::ostream& operator<<(std::ostream& out, const Address& a) {
    return out << "{format " << a.format << ", area " << a.area << ", offset " << a.offset << ", bit " << a.bit
               << ", position " << int{a.position} << "}";
}

class ParamDrive : public plctest::MemberFixture {
protected:
    // The address text as the editor reads and writes it (no tag lookup).
    std::string write(uPLCADR address, uPLCSETUP setup, BOOL* result = nullptr) {
        // The address and setup come in by value, so the export works on copies and the caller's
        // address stays as it was. The buffer is zeroed, so a call that writes nothing reads as an
        // empty text.
        char out[64] = {};
        const BOOL done = exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(
            out, nullptr, &setup, &address, 1, 0, 1);
        // The flag tells a refused address from one whose text is merely empty.
        if (result) *result = done;
        return out;
    }
    // The address is passed by reference because the export changes it in place. Its old area and
    // format steer the reading, so the caller's start value is part of the test. The cast is there
    // because the export takes a non-const text.
    bool decode(const char* text, uPLCADR& address, uPLCSETUP setup) {
        return exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString")(
                   const_cast<char*>(text), nullptr, &setup, &address, 1, 0, 1) != FALSE;
    }
};

// The expected values hang together. The first text is the type twice and then the version in
// decimal, so 0x43 gives "136.136.67". The header shows the version's two hex digits as major and
// minor, so 0x43 is also "V4.03".
TEST_F(ParamDrive, EveryMemberNamesItself) {
    const struct {
        unsigned short dll;
        DWORD type;
        const char* string1;
        const char* name;
        const char* firmware;
        BYTE version;
        const char* header;
    } members[] = {{93, 111, "111.111.64", "SEW Eurodrive", "5.02", 0x40, "SEW Eurodrive V4.00"},
                   {118, 136, "136.136.67", "SEW Movilink", "5.10", 0x43, "SEW Movilink V4.03"},
                   {128, 146, "146.146.64", "API IDRIVE   ", "5.04", 0x40, "API IDRIVE V4.00"},
                   {77, 95, "95.95.64", "API             ", "5.02", 0x40, "API V4.00"},
                   {125, 143, "143.143.66", "Danfoss FC", "5.08", 0x42, "Danfoss FC V4.02"},
                   {56, 74, "74.74.64", "IPM               ", "5.01", 0x40, "IPM V4.00"}};
    // Each round loads another member, and the expectations after it speak to that one. The blanks
    // that pad some names are part of the text compared, while the header has the name without
    // them.
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.type);
        EXPECT_EQ(text(1), m.string1);
        EXPECT_EQ(text(2), m.name);
        EXPECT_EQ(text(3), m.firmware);
        EXPECT_EQ(text(5), "5.01");
        expectPanelDriver(0xC0, static_cast<BYTE>(m.type), m.version, m.header);
    }
}

// start is the address before the text is read: its area is tried first and its format is kept
// where the area allows it. For a text that is refused, expected is unused and written is null.
struct TextCase {
    WORD model;
    Address start;
    const char* input;
    bool taken;
    Address expected;
    const char* written;
};

// Runs each text through the decode and write exports with the same model. The written text is
// often not the typed one, because a parameter is typed by position and shown by name.
TEST_F(ParamDrive, EurodriveAddressTextsReadAndWriteBack) {
    load(93);
    // Refusals have different causes. "30x" leaves a character that is neither blank nor
    // separator, a name has no digit behind the empty prefix, and the twenty-digit number is
    // capped at 0xFFFFFFFF and then fails the 0xFFFF limit. Of the word positions, 2 is kept
    // because 2 % 2 is 0, while 1 falls back to 0.
    const TextCase cases[] = {
        // A parameter is typed by its position in the group and written by its name.
        {1, {kDword, 1, 0, 0}, "1", true, {kDword, 1, 1, 0}, "Speed [rpm]"},
        {1, {kDword, 2, 0, 0}, "5", true, {kDword, 2, 5, 0}, "Fault t-0 Utilization [%]"},
        // The current area cannot hold 30, so the next area that can takes it.
        {1, {kDword, 3, 0, 0}, "30", true, {kDword, 1, 30, 0}, "Max. speed CW [rpm]"},
        {1, {kDword, 3, 0, 0}, "19", true, {kDword, 3, 19, 0}, "CAN synchronisation ID"},
        {1, {kDword, 1, 0, 0}, "  ipOSv12", true, {kDword, 5, 12, 0}, "IPOSV12"},
        {1, {kDword, 1, 0, 0}, "IPOSV255", true, {kDword, 5, 255, 0}, "IPOSV255"},
        {1, {kBit, 1, 0, 0}, "0.03", true, {kBit, 1, 0, 4}, "Unit Status.03"},
        {1, {kBit, 1, 0, 0}, "0 . 03", true, {kBit, 1, 0, 4}, "Unit Status.03"},
        // A BIT text without a bit names the whole element.
        {1, {kBit, 1, 0, 3}, "0", true, {kDword, 1, 0, 0}, "Unit Status"},
        {1, {kDword, 1, 0, 0}, "IPOSV7.31", true, {kBit, 5, 7, 32}, "IPOSV7.31"},
        // No bit text reads 32: the format stays and no bit is set.
        {1, {kDword, 1, 0, 0}, "IPOSV7.32", true, {kDword, 5, 7, 0}, "IPOSV7"},
        // A format the area refuses for numeric fields gives way to the preferred one.
        {1, {kWordBcd, 1, 0, 0}, "20", true, {kDword, 1, 20, 0}, "Operating mode"},
        {1, {kWord, 1, 0, 0, 2}, "20", true, {kWord, 1, 20, 0, 2}, "Operating mode"},
        {1, {kWord, 1, 0, 0, 1}, "20", true, {kWord, 1, 20, 0, 0}, "Operating mode"},
        // MOVITRAC's IPOS variables are its own area 18, not MOVIDYN's area 5.
        {2, {kDword, 6, 0, 0}, "IPOSV255", true, {kDword, 18, 255, 0}, "IPOSV255"},
        {2, {kDword, 6, 0, 0}, "26", true, {kDword, 6, 26, 0}, "PI3 Actual value (hex)"},
        {2, {kDword, 6, 0, 0}, "27", true, {kDword, 7, 27, 0}, "Mix:2st set+n1"},
        {2, {kDword, 8, 0, 0}, "15", true, {kDword, 8, 15, 0}, "Set 2 START/STOP freq [Hz]"},
        {1, {kDword, 1, 0, 0}, "IPOSV300", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "100", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "30x", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "Operating mode", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "   ", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "99999999999999999999", false, {}, nullptr},
        {3, {kDword, 1, 0, 0}, "1", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = addressOf(c.start);
        // The copy lets a refusal be checked over the whole union, including bytes that the
        // Address struct does not cover.
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.input;
        // A refused text must leave the address untouched, and the row has no expected text to
        // compare, so the round ends here.
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        // The text is made from the address just decoded, so this closes the round trip.
        EXPECT_EQ(write(address, setupOf(c.model)), c.written) << c.input;
    }
}

// Addresses that lie outside the model's areas or groups must give both an empty text and a false
// result. The rows cover an offset past the group, areas that belong to the other model, an
// unknown area and the model numbers 0 and 3.
TEST_F(ParamDrive, EurodriveAddressesWithoutParameterWriteNothing) {
    load(93);
    const struct {
        WORD model;
        Address address;
    } refused[] = {
        {1, {kDword, 1, 100, 0}},  // beyond the group
        {2, {kDword, 8, 16, 0}},   // the group's 16 parameters end at 15
        {1, {kDword, 6, 0, 0}},    // a MOVITRAC group
        {1, {kDword, 18, 0, 0}},   // MOVITRAC's variables
        {1, {kDword, 19, 0, 0}},
        {0, {kDword, 1, 0, 0}},
        {3, {kDword, 1, 0, 0}},
    };
    for (const auto& r : refused) {
        // Starts as TRUE, so a false value at the end can only have come from the export.
        BOOL result = TRUE;
        EXPECT_EQ(write(addressOf(r.address), setupOf(r.model), &result), "") << r.address;
        EXPECT_FALSE(result) << r.address;
    }
}

// Long names are cut to the host's text, never written past it.
TEST_F(ParamDrive, EurodriveLongNamesAreCutToTheText) {
    load(93);
    const std::string text = write(addressOf({kDword, 1, 28, 0}), setupOf(1));
    // The name has 35 characters. The host's text has room for 31 and the terminator, so the cut
    // falls right behind the blank that follows "controller".
    EXPECT_EQ(text, std::string("Time constant speed controller [ms]").substr(0, 31));
}

// A tag of this member is five decimal numbers, each followed by a colon: format, area, offset,
// bit and position.
TEST_F(ParamDrive, EurodriveLogicalTagsAreTheAddressNumbers) {
    load(93);
    char out[64] = {};
    uPLCADR address = addressOf({kDword, 1, 30, 0});
    uPLCSETUP setup = setupOf(1);
    driver.GetLogicalAddress(out, &setup, &address);
    EXPECT_STREQ(out, "6:1:30:0:0:");
    // The refused rows break the rules of CheckLogicalAddress one at a time: bit 33 of a 32-bit
    // element, a bit on a double word, a word at odd position 1, a double word at position 4, an
    // offset past the group, and areas of the other model. 70000 does not fit in a word. The last
    // colon may be missing, as "2:5:255:0:3" shows.
    const struct {
        WORD model;
        const char* text;
        bool taken;
        Address expected;
    } cases[] = {
        {1, "6:1:30:0:0:", true, {kDword, 1, 30, 0}},
        {1, "  1:1:1:1:0:", true, {kBit, 1, 1, 1}},
        {1, "1:1:1:32:0:", true, {kBit, 1, 1, 32}},
        {1, "4:5:255:0:2:", true, {kWord, 5, 255, 0, 2}},
        {1, "2:5:255:0:3", true, {kByte, 5, 255, 0, 3}},
        // Nine characters are too few even for a whole address.
        {1, "1:1:1:1:0", false, {}},
        {1, "1:1:1:33:0:", false, {}},
        {1, "6:1:30:1:0:", false, {}},
        {1, "4:1:30:0:1:", false, {}},
        {1, "6:1:30:0:4:", false, {}},
        {1, "6:1:100:0:0:", false, {}},
        {1, "6:6:0:0:0:", false, {}},
        {2, "6:5:0:0:0:", false, {}},
        {1, "15:1:0:0:0:", false, {}},
        {1, "6:1:x:0:0:", false, {}},
        {1, "6:1:70000:0:0:", false, {}},
        {1, "6:1:-1:0:0:", false, {}},
    };
    for (const auto& c : cases) {
        // This start equals none of the expected addresses, so a taken tag has to overwrite it.
        uPLCADR got = addressOf({kWord, 2, 3, 0});
        const uPLCADR before = got;
        EXPECT_EQ(parse(c.text, got, setupOf(c.model)), c.taken) << c.text;
        // A taken tag is compared by its fields, a refused one by the raw bytes, which must be
        // unchanged.
        if (c.taken) EXPECT_EQ(read(got), c.expected) << c.text;
        else EXPECT_EQ(std::memcmp(&got, &before, sizeof got), 0) << c.text;
    }
    // An address the driver cannot have gives no text.
    std::strcpy(out, "old");
    address = addressOf({kDword, 1, 100, 0});
    driver.GetLogicalAddress(out, &setup, &address);
    // The buffer held "old" before the call, so an empty text proves that it was cleared and not
    // just left alone.
    EXPECT_STREQ(out, "");
}

// Checks the request against the parameter's access as well as its address. The last three rows
// fail on the address: offset 100 lies past the group, and areas 1 and 5 do not belong to model 2.
TEST_F(ParamDrive, EurodriveWritesOnlyWritableParameters) {
    load(93);
    const struct {
        WORD model;
        Address address;
        WORD displayType, request;
        bool supported;
    } cases[] = {
        {1, {kDword, 1, 20, 0}, 0, 2, true},   // Operating mode, writable
        {1, {kDword, 1, 1, 0}, 0, 2, false},   // Speed, read only
        {1, {kDword, 5, 200, 0}, 6, 2, true},  // IPOS variables
        {2, {kDword, 18, 0, 0}, 1, 2, true},
        {1, {kDword, 1, 30, 0}, 0, 3, false},
        {1, {kDword, 1, 30, 0}, 7, 2, false},
        {1, {kDword, 1, 100, 0}, 0, 2, false},
        {2, {kDword, 1, 30, 0}, 0, 2, false},
        {2, {kDword, 5, 0, 0}, 0, 2, false},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.address);
        EXPECT_EQ(driver.IsReadWriteSupported(&setup, c.displayType, &address, c.request) != FALSE, c.supported)
            << c.address << " model " << c.model;
    }
}

// Converts an address to the neutral form and back. The code is in byte 1 and the position, a byte
// count, in bytes 2 and 3.
TEST_F(ParamDrive, EurodriveAddressesTravelThroughTheNeutralForm) {
    load(93);
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = setupOf(2);
    // The code is the area less one, so area 7 gives 6 and area 18 gives 17. The position is the
    // offset times the 4-byte element plus the byte position: 3 * 4 = 12, 3 * 4 + 2 = 14 and 255 *
    // 4 = 1020.
    const struct {
        Address address;
        BYTE code;
        WORD position;
    } cases[] = {{{kDword, 7, 3, 0}, 6, 12}, {{kByte, 7, 3, 0, 2}, 6, 14}, {{kDword, 18, 255, 0}, 17, 1020}};
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.address);
        BYTE panel[8] = {};
        BYTE bit = 0;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u) << c.address;
        EXPECT_EQ(panel[1], c.code) << c.address;
        WORD position = 0;
        std::memcpy(&position, panel + 2, 2);
        EXPECT_EQ(position, c.position) << c.address;
        // The first form byte goes with the width of the value: 1 for the byte row and 3 for the
        // double words. The test of member 125 passes 2 for a word.
        BYTE form[2] = {static_cast<BYTE>(c.address.format == kByte ? 1 : 3), 0};
        // The way back starts in area 6, which is in none of the rows, so the expected area has to
        // come from the neutral address.
        uPLCADR back = addressOf({c.address.format, 6, 0, 0});
        ASSERT_EQ(fromPanel(&back, panel, &setup, form, 0, 4), 1u) << c.address;
        EXPECT_EQ(read(back).area, c.address.area) << c.address;
        EXPECT_EQ(read(back).offset, c.address.offset) << c.address;
    }
}

// The setup starts zeroed, so model 1 must have been put there by the driver; it is the
// defaultModel of the description.
TEST_F(ParamDrive, EurodriveNewSetups) {
    load(93);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(WORD{setup.common.model}, 1);
    EXPECT_EQ(setup.common.serial, 0x16);
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 111u);
}

// The texts of this member are a prefix and the position in the group, so they can be read back as
// they were written. Unlike with member 93, a bare number such as "3" is refused, because no area
// has an empty prefix.
TEST_F(ParamDrive, MovilinkAddressTextsAreGroupPositions) {
    load(118);
    // The number behind a narrower format counts values, while the address keeps bytes. "DIS5.1"
    // as a word is 1 * 2 = byte 2, and it is written back as 2 / 2 = 1. "DIS5.2" as a word is out
    // of range, since a 4-byte element holds just words 0 and 1, so the position stays 0. For
    // custom indexes the offset counts bytes: the last double word starts at 24575 and its last
    // byte is 24578.
    const TextCase cases[] = {
        {1, {kDword, 1, 0, 0}, "DIS0", true, {kDword, 1, 0, 0}, "DIS0"},
        {1, {kDword, 1, 0, 0}, " dis10.05", true, {kBit, 1, 10, 6}, "DIS10.05"},
        {1, {kDword, 1, 0, 0}, "SET3", true, {kDword, 2, 3, 0}, "SET3"},
        {1, {kDword, 1, 0, 0}, "ip15", true, {kDword, 10, 15, 0}, "IP15"},
        // The prefixes of the variables and custom indexes end in a blank.
        {1, {kDword, 1, 0, 0}, "IPOSV 12", true, {kDword, 11, 12, 0}, "IPOSV 12"},
        {1, {kDword, 1, 0, 0}, "custom 8300", true, {kDword, 12, 8300, 0}, "CUSTOM 8300"},
        {1, {kByte, 1, 0, 0}, "CUSTOM 24578", true, {kByte, 12, 24578, 0}, "CUSTOM 24578"},
        {1, {kDword, 1, 0, 0}, "CUSTOM 24575", true, {kDword, 12, 24575, 0}, "CUSTOM 24575"},
        // A number after a narrower format is its position in the element.
        {1, {kByte, 1, 0, 0}, "DIS5.2", true, {kByte, 1, 5, 0, 2}, "DIS5.2"},
        {1, {kWord, 1, 0, 0}, "DIS5.1", true, {kWord, 1, 5, 0, 2}, "DIS5.1"},
        {1, {kWord, 1, 0, 0, 2}, "DIS5", true, {kWord, 1, 5, 0, 0}, "DIS5.0"},
        {1, {kWord, 1, 0, 0}, "DIS5.2", true, {kWord, 1, 5, 0, 0}, "DIS5.0"},
        // A format only ASCII fields may use stays; one no field may use gives way.
        {1, {kAscii, 1, 0, 0}, "DIS3", true, {kAscii, 1, 3, 0}, "DIS3"},
        {1, {kAscii, 1, 0, 0}, "UNT27", true, {kAscii, 9, 27, 0}, "UNT27"},
        {1, {kWordBcd, 1, 0, 0}, "DIS3", true, {kDword, 1, 3, 0}, "DIS3"},
        {1, {kDword, 1, 0, 0}, "IPOSV5", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "CUSTOM 7999", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "CUSTOM 24576", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "DIS150", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "IPOSV 1024", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "3", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = addressOf(c.start);
        // Taken before decoding, for the byte comparison of the refused texts.
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        EXPECT_EQ(write(address, setupOf(c.model)), c.written) << c.input;
        // Its logical tag is the address text itself.
        char tag[64] = {};
        uPLCSETUP setup = setupOf(c.model);
        driver.GetLogicalAddress(tag, &setup, &address);
        EXPECT_STREQ(tag, c.written);
        // The second reading begins from the row's start again, so it cannot profit from the
        // result of the first.
        uPLCADR again = addressOf(c.start);
        EXPECT_TRUE(parse(c.input, again, setupOf(c.model))) << c.input;
        // The tag parser must reach the same address as the decode export.
        EXPECT_EQ(read(again), c.expected) << c.input;
    }
}

// Pairs the write test with the number of bytes that may be read ahead. The two parameters give 0,
// while the variables and the custom indexes give 4.
TEST_F(ParamDrive, MovilinkWritesAndReadsAhead) {
    load(118);
    uPLCSETUP setup = setupOf(1);
    const struct {
        Address address;
        bool writable;
        DWORD readBytes;
    } cases[] = {
        {{kDword, 1, 0, 0}, true, 0},      // 8318 Speed, writable
        {{kDword, 1, 1, 0}, false, 0},     // 8501 User Display
        {{kDword, 11, 1023, 0}, true, 4},  // IPOS variables
        {{kByte, 12, 8000, 0}, true, 4},   // custom indexes
    };
    const auto readBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.address);
        // The display type is 0 and the request 2 in these calls, so a difference between the rows
        // comes from the address alone.
        EXPECT_EQ(driver.IsReadWriteSupported(&setup, 0, &address, 2) != FALSE, c.writable) << c.address;
        EXPECT_EQ(readBytes(&setup, &address), c.readBytes) << c.address;
    }
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP fresh{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &fresh, nullptr, 0));
    EXPECT_EQ(fresh.common.serial, 0x56);
    // Custom indexes count single bytes in the neutral form.
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    // Offset 8300 must come out as position 8300 and not four times that, unlike the variables of
    // member 93. The code 11 is area 12 less one.
    uPLCADR custom = addressOf({kByte, 12, 8300, 0});
    BYTE panel[8] = {};
    BYTE bit = 0;
    ASSERT_EQ(toPanel(panel, &custom, &setup, &bit, 0, 0), 1u);
    EXPECT_EQ(panel[1], 11);
    WORD position = 0;
    std::memcpy(&position, panel + 2, 2);
    EXPECT_EQ(position, 8300);
}

// The offsets of this member are hexadecimal, so "UVar 1F" is offset 31. Besides the address texts
// the test covers write access, read blocks and the neutral form.
TEST_F(ParamDrive, IdriveVariablesAndCommands) {
    load(128);
    // The ranges show at their edges: user variables end at 7F, the second group begins at 80, and
    // 10000 exceeds a word. A prefix includes its blank, so "UVar1F" is refused and "CMov " keeps
    // the trailing one; leading blanks alone are dropped. "CMov " turns a double word into a word
    // because the area's default format replaces one it does not support.
    const TextCase cases[] = {
        {1, {kDword, 1, 0, 0}, "UVar 1F", true, {kDword, 1, 0x1F, 0}, "UVAR 1F"},
        {1, {kDword, 1, 0, 0}, "  gvar 80", true, {kDword, 2, 0x80, 0}, "GVAR 80"},
        {1, {kDword, 1, 0, 0}, "DVar FFFF", true, {kDword, 3, 0xFFFF, 0}, "DVAR FFFF"},
        {1, {kBit, 1, 0, 0}, "UVar 1F.03", true, {kBit, 1, 0x1F, 4}, "UVAR 1F.03"},
        {1, {kBit, 1, 0, 0}, "UVar 1F", true, {kDword, 1, 0x1F, 0}, "UVAR 1F"},
        {1, {kByte, 1, 0, 0}, "UVar 1F.2", true, {kByte, 1, 0x1F, 0, 2}, "UVAR 1F.2"},
        {1, {kWord, 1, 0, 0}, "UVar 1F.1", true, {kWord, 1, 0x1F, 0, 2}, "UVAR 1F.1"},
        // A command area is its prefix alone; its format is its own.
        {1, {kDword, 1, 0, 0}, "CMov ", true, {kWord, 4, 0, 0}, "CMOV "},
        {1, {kAscii, 1, 0, 0}, "sdec ", true, {kAscii, 6, 0, 0}, "SDEC "},
        {1, {kDword, 1, 0, 0}, "GVar 7F", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "DVar 10000", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "UVar 80", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "Res1 ", false, {}, nullptr},
        {1, {kDword, 1, 0, 0}, "UVar1F", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = addressOf(c.start);
        // Kept for the refused rows, where the whole union must compare equal afterwards.
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        EXPECT_EQ(write(address, setupOf(c.model)), c.written) << c.input;
    }
    uPLCSETUP setup = setupOf(1);
    // The second number is the display type, and 2 is ASCII, which the double-word variable
    // refuses. Command area 4 accepts type 0 but not type 1, and area 8 refuses even type 0.
    const struct {
        Address address;
        WORD displayType;
        bool writable;
    } access[] = {
        {{kDword, 1, 0, 0}, 1, true}, {{kDword, 1, 0, 0}, 2, false}, {{kWord, 4, 0, 0}, 0, true},
        {{kWord, 4, 0, 0}, 1, false}, {{kWord, 8, 0, 0}, 0, false},
    };
    for (const auto& a : access) {
        uPLCADR address = addressOf(a.address);
        EXPECT_EQ(driver.IsReadWriteSupported(&setup, a.displayType, &address, 2) != FALSE, a.writable) << a.address;
    }
    // Its read blocks are 60 bytes, yet no field joins an optimised read.
    uPLCADR variable = addressOf({kDword, 1, 0, 0});
    // This is the size of a read block. It does not by itself let a field be joined with others,
    // as the next check shows.
    EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&setup, &variable), 60u);
    // The record is zeroed so that the class and the address are the only things the export can
    // judge by.
    auto field = std::make_unique<tagFIELDREC>();
    std::memset(field.get(), 0, sizeof(tagFIELDREC));
    field->fieldClass = 2;
    field->address = variable;
    BYTE count = 0;
    EXPECT_EQ(exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported")(&setup, field.get(), &count), 0u);
    // Device variable 100 is neutral area 3 at byte 400, and back from the short form.
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // The element is 4 bytes wide, so offset 0x100 becomes position 0x400. Area 3 gives code 3 and
    // not 2, so this area has a code of its own in place of the area number less one.
    uPLCADR device = addressOf({kDword, 3, 0x100, 0});
    BYTE panel[8] = {};
    BYTE bit = 0;
    ASSERT_EQ(toPanel(panel, &device, &setup, &bit, 0, 0), 1u);
    EXPECT_EQ(panel[1], 3);
    WORD position = 0;
    std::memcpy(&position, panel + 2, 2);
    EXPECT_EQ(position, 0x400);
    BYTE form[2] = {3, 0};
    // Starting in area 1 shows that the conversion sets the area, and the full comparison below
    // also covers bit and position.
    uPLCADR back = addressOf({kDword, 1, 0, 0});
    ASSERT_EQ(fromPanel(&back, panel, &setup, form, 0, 4), 1u);
    EXPECT_EQ(read(back), (Address{kDword, 3, 0x100, 0}));
    // The optimisation exports read the neutral offset, pass the length and copy the address.
    DWORD length = 0;
    // The 6 passed in must come back through length unchanged.
    EXPECT_EQ(exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt")(
                  panel, &setup, 6, 0, &length),
              0x400u);
    EXPECT_EQ(length, 6u);
    BYTE copy[8] = {};
    EXPECT_EQ(exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt")(copy, panel, &setup), 1u);
    // Compares the first five bytes of the two buffers.
    EXPECT_EQ(std::memcmp(copy, panel, 5), 0);
}

// Covers the texts of member 77 and then the flag in setup byte 4, from a new setup through the
// protocol record to the dialog.
TEST_F(ParamDrive, ApiMotionConversionsAndVariables) {
    load(77);
    // A blank is both separator and part of a prefix here. In "ASCII 1 1" the prefix takes the
    // first blank, the first 1 is the offset, and the second is byte position 1. The edges are
    // offset 1 in the ASCII area and 99 in the variables.
    const TextCase cases[] = {
        {1, {kDword, 4, 0, 0}, "VARIABLE12", true, {kDword, 4, 12, 0}, "VARIABLE12"},
        {1, {kAscii, 2, 0, 0}, "ascii 1", true, {kAscii, 2, 1, 0}, "ASCII 1"},
        {1, {kAscii, 2, 0, 0}, "CONVERT TO BIN1", true, {kAscii, 1, 1, 0}, "CONVERT TO BIN1"},
        {1, {kAscii, 2, 0, 0}, "TERMINAL0", true, {kAscii, 3, 0, 0}, "TERMINAL0"},
        // The separator is a blank.
        {1, {kByte, 2, 0, 0}, "ASCII 1 1", true, {kByte, 2, 1, 0, 1}, "ASCII 1 1"},
        {1, {kAscii, 2, 0, 0}, "ASCII 2", false, {}, nullptr},
        {1, {kDword, 4, 0, 0}, "VARIABLE100", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        EXPECT_EQ(write(address, setupOf(c.model)), c.written) << c.input;
    }
    // A new setup addresses the controller by its slave id; the panel learns it and the model.
    auto target = std::make_unique<sTARGSETUP>();
    // Zeroed first, so the 1 found in byte 4 comes from the modelDefaults hook.
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[4], 1);
    EXPECT_EQ(setup.common.serial, 0x16);
    std::array<BYTE, 13> record{};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
        record.data(), &setup, nullptr);
    // Byte 0 is 0 for model 1 and 1 for other models, and byte 1 repeats the flag from setup byte
    // 4.
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[1], 1);
    EXPECT_EQ(record[10], 1);
    // Clearing the flag in the record and converting back must clear it in the setup too, which is
    // how the dialog below gets its state.
    record[1] = 0;
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(
        record.data(), &setup, nullptr);
    EXPECT_EQ(setup.bytes[4], 0);
    // Without it the slave id cannot be edited.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Control 517 is the entry for the slave id. It is off because the flag is now 0, although
        // a single controller is set up.
        EXPECT_FALSE(pilot.isEnabled(517));
        picture(pilot.dialog(), "P32MPLC077-500.png");
        pilot.press(IDCANCEL);
    });
    // Opens the dialog, which the script queued above then operates. The script has to be queued
    // first and must close the dialog itself.
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

// Reads the index word at bytes 10 and 11, directly behind the part that read() covers.
WORD indexOf(const uPLCADR& address) {
    WORD index = 0;
    std::memcpy(&index, address.bytes + 10, 2);
    return index;
}

// In the areas with indexes, a text has the offset, a separator and the index, and after these
// perhaps a bit. An index is stored outside the ten common bytes, so the test checks it separately
// from the address.
TEST_F(ParamDrive, DanfossParametersHaveAnIndex) {
    load(125);
    // In "PAR102.0.04" the numbers are offset 102, index 0 and the bit text 04, which is bit 5.
    // This member writes bits in hexadecimal, so bit 32 is "1F", where member 93 has "31". "CNT",
    // "STA" and "SID" are areas of one offset and take no number; "SID" also changes the word
    // format to the byte its area prefers.
    const struct {
        Address start;
        const char* input;
        bool taken;
        Address expected;
        WORD index;
        const char* written;
    } cases[] = {
        {{kWord, 1, 0, 0}, "PAR102.0", true, {kWord, 1, 102, 0}, 0, "PAR102.0"},
        {{kWord, 1, 0, 0}, "par2047.255", true, {kWord, 1, 2047, 0}, 255, "PAR2047.255"},
        {{kBit, 1, 0, 0}, "PAR102.0.04", true, {kBit, 1, 102, 5}, 0, "PAR102.0.04"},
        {{kBit, 1, 0, 0}, "PAR102.0.1F", true, {kBit, 1, 102, 32}, 0, "PAR102.0.1F"},
        {{kWord, 1, 0, 0}, "INT12", true, {kWord, 6, 12, 0}, 0, "INT12"},
        {{kWord, 1, 0, 0}, "CNT", true, {kWord, 4, 0, 0}, 0, "CNT"},
        {{kWord, 1, 0, 0}, "sta", true, {kWord, 3, 0, 0}, 0, "STA"},
        {{kWord, 1, 0, 0}, "SID", true, {kByte, 7, 0, 0}, 0, "SID"},
        {{kAscii, 1, 0, 0}, "ASC5.3", true, {kAscii, 2, 5, 0}, 3, "ASC5.3"},
        {{kWord, 1, 0, 0}, "PAR2048.0", false, {}, 0, nullptr},
        // Where the area has indexes, both numbers must be given.
        {{kWord, 1, 0, 0}, "PAR102", false, {}, 0, nullptr},
        {{kWord, 1, 0, 0}, "PAR102.", false, {}, 0, nullptr},
        {{kWord, 1, 0, 0}, "PAR102.256", false, {}, 0, nullptr},
        {{kWord, 1, 0, 0}, "INT256", false, {}, 0, nullptr},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        // The index is not part of this comparison; the next expectation checks it.
        EXPECT_EQ(read(address), c.expected) << c.input;
        EXPECT_EQ(indexOf(address), c.index) << c.input;
        // The text was read with model 1 and is written with model 2, so both models must name
        // these areas alike.
        EXPECT_EQ(write(address, setupOf(2)), c.written) << c.input;
    }
    // The index travels in byte 4 of the neutral address.
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // The neutral address is five bytes long here. The conversion back is therefore called with 5
    // as its last argument, where the other members pass 4.
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 5u);
    uPLCSETUP setup = setupOf(1);
    uPLCADR parameter = addressOf({kWord, 1, 102, 0});
    // Sets the low byte of the index word; the high byte stays zero from addressOf, so the index
    // is 7.
    parameter.bytes[10] = 7;
    BYTE panel[8] = {};
    BYTE bit = 0;
    ASSERT_EQ(toPanel(panel, &parameter, &setup, &bit, 0, 0), 1u);
    EXPECT_EQ(panel[1], 0);
    EXPECT_EQ(panel[4], 7);
    BYTE form[2] = {2, 0};
    // This start has another area and index 0, so both area 1 and index 7 must come from the
    // neutral address.
    uPLCADR back = addressOf({kWord, 6, 0, 0});
    ASSERT_EQ(fromPanel(&back, panel, &setup, form, 0, 5), 1u);
    EXPECT_EQ(read(back), (Address{kWord, 1, 102, 0}));
    EXPECT_EQ(indexOf(back), 7);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP fresh{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &fresh, nullptr, 0));
    EXPECT_EQ(fresh.common.serial, 0x56);
    // A new setup of this member begins with slave id 1, while member 93 begins with 0.
    EXPECT_EQ(WORD{fresh.common.nodeId}, 1);
}

// The three areas have short prefixes and different elements, yet share one neutral memory. The
// test reads the texts first and then checks where each area lies in that memory.
TEST_F(ParamDrive, IpmTimersCountersAndRelayGroups) {
    load(56);
    // Timers end at 31 and relay groups at 255, so "T32" and "R256" are refused. The bit texts
    // count from 00, which makes "R255.07" bit 8 of the last group.
    const TextCase cases[] = {
        {1, {kWord, 3, 0, 0}, "T5", true, {kWord, 1, 5, 0}, "T5"},
        {1, {kWord, 3, 0, 0}, "c31", true, {kWord, 2, 31, 0}, "C31"},
        {1, {kBit, 1, 0, 0}, "R255.07", true, {kBit, 3, 255, 8}, "R255.07"},
        {1, {kBit, 1, 0, 0}, "R12.02", true, {kBit, 3, 12, 3}, "R12.02"},
        {1, {kAscii, 1, 0, 0}, "T3", true, {kAscii, 1, 3, 0}, "T3"},
        // A format no numeric or ASCII field may use gives way to the area's preferred one.
        {1, {kDword, 1, 0, 0}, "T3", true, {kByte, 1, 3, 0}, "T3"},
        {1, {kWord, 3, 0, 0}, "T32", false, {}, nullptr},
        {1, {kWord, 3, 0, 0}, "R256", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        EXPECT_EQ(write(address, setupOf(c.model)), c.written) << c.input;
    }
    // One neutral memory: timers at byte 0, counters at 64, relay groups at 192.
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    uPLCSETUP setup = setupOf(1);
    // Timers and counters take 2 bytes each, so timer 31 is at 62 and counter 31 at 64 + 62 = 126.
    // Relay groups take one byte: group 255 is at 192 + 255 = 447, and its bit number does not
    // move the position.
    const struct {
        Address address;
        WORD position;
    } neutral[] = {{{kWord, 1, 31, 0}, 62}, {{kWord, 2, 31, 0}, 126}, {{kBit, 3, 0, 1}, 192}, {{kBit, 3, 255, 8}, 447}};
    for (const auto& n : neutral) {
        uPLCADR address = addressOf(n.address);
        BYTE panel[8] = {};
        BYTE bit = 0;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u);
        WORD position = 0;
        std::memcpy(&position, panel + 2, 2);
        EXPECT_EQ(position, n.position) << n.address;
    }
    uPLCADR counter = addressOf({kWord, 2, 0, 0});
    EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&setup, &counter), 2u);
    // The controller string names the model.
    auto project = std::make_unique<sPROJECT>();
    // The project is blank, so the text expected below does not depend on project data.
    std::memset(project.get(), 0, sizeof(sPROJECT));
    char out[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(out, project.get());
    EXPECT_STREQ(out, "IPM-IP1612L.");
    // Any slave id typed in the setup becomes 0.
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP fresh{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &fresh, nullptr, 0));
    EXPECT_EQ(fresh.common.serial, 0x13);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The typed 7 is a plain number and is confirmed with OK, so the 0 found afterwards is the
        // driver's doing and not that of a cancelled dialog.
        pilot.setText(517, "7");
        pilot.press(IDOK);
    });
    driver.DoPlc(nullptr, 0, target.get(), &fresh, nullptr, 0, 0);
    EXPECT_EQ(WORD{fresh.common.nodeId}, 0);
}

// The page of a field in a parameter group, driven as the user drives it.
class ParamDrivePage : public ParamDrive {
protected:
    // Loads member 93 for the page tests; a test for another member calls load again before it
    // opens its page.
    void SetUp() override { load(93); }
    static std::string textOf(ReferencePage& page, int id) { return page.pilot().text(id); }
    // These helpers look at g_page, the page that is attached at the moment, and not at a page
    // passed in. A test should therefore have one page open at a time.
    static bool enabled(int id) { return IsWindowEnabled(GetDlgItem(plctest::g_page, id)) != FALSE; }
    static bool visible(int id) { return IsWindowVisible(GetDlgItem(plctest::g_page, id)) != FALSE; }
    // The page attached and filled, as the host's field dialog opens it.
    std::unique_ptr<ReferencePage> open(const Address& address, WORD model) {
        // Attaching comes before InitFieldControls, which fills the controls; without the second
        // call the texts could not be compared. The caller owns the page and must keep it alive
        // while it uses a reference to it.
        auto page = std::make_unique<ReferencePage>(driver.GetHandle(), addressOf(address), setupOf(model));
        // An ASSERT returns without a value and cannot be used in a function that returns one, so
        // a failed attach is reported here with EXPECT.
        EXPECT_TRUE(page->attached);
        driver.InitFieldControls(plctest::g_page, page->context.get(), 0);
        return page;
    }
};

// Control 484 holds the parameter's index, 407 the address text and 486 steps the index. The index
// is a different number from the offset: index 30 is area 1, offset 20.
TEST_F(ParamDrivePage, TheIndexEntryFindsAndStepsParameters) {
    auto opened = open({kDword, 1, 20, 0}, 1);
    ReferencePage& page = *opened;
    EXPECT_EQ(textOf(page, 484), "30");
    EXPECT_EQ(textOf(page, 407), "Operating mode");
    EXPECT_FALSE(visible(404));
    // The lookup may change the area as well as the offset: index 1017 lies in area 4 at offset
    // 33.
    page.enter(484, "1017");
    EXPECT_EQ(read(page.field->address), (Address{kDword, 4, 33, 0}));
    EXPECT_EQ(textOf(page, 407), "Lag distance [incr.]");
    // Up from the highest index wraps to the lowest.
    page.spin(486, 0);
    EXPECT_EQ(read(page.field->address), (Address{kDword, 1, 0, 0}));
    EXPECT_EQ(textOf(page, 484), "0");
    // Direction 1 steps down, so from the lowest index the wrap leads back to the highest.
    page.spin(486, 1);
    EXPECT_EQ(read(page.field->address), (Address{kDword, 4, 33, 0}));
    // An index the model does not list changes nothing.
    page.enter(484, "5");
    EXPECT_EQ(read(page.field->address), (Address{kDword, 4, 33, 0}));
    EXPECT_EQ(textOf(page, 484), "1017");
    // A text that does not begin with a digit is no index either, and the address stays.
    page.enter(484, "x1");
    EXPECT_EQ(read(page.field->address), (Address{kDword, 4, 33, 0}));
    picture(plctest::g_page, "P32MPLC093-FIELDREFPPG.png");
}

// An area of variables has no parameter records, so the index entry shows "NONE" and is locked,
// and the offset is edited in control 404 instead.
TEST_F(ParamDrivePage, VariablesHaveAnOffsetAndNoIndex) {
    auto opened = open({kDword, 5, 12, 0}, 1);
    ReferencePage& page = *opened;
    EXPECT_EQ(textOf(page, 484), "NONE");
    EXPECT_FALSE(enabled(484));
    EXPECT_TRUE(visible(404));
    EXPECT_EQ(textOf(page, 404), "12");
    EXPECT_EQ(textOf(page, 407), "IPOSV12");
    // Control 417 steps the offset, with direction 0 going up: 12 becomes 13.
    page.spin(417, 0);
    EXPECT_EQ(read(page.field->address).offset, 13);
}

// Follows one field through several parameters, because each must replace what the one before it
// left: format, bit, fixed-point flag and number of decimals.
TEST_F(ParamDrivePage, AParameterBringsItsFormatAndDecimals) {
    // A BIT field on a parameter whose format is free keeps BIT.
    auto opened = open({kBit, 1, 0, 4}, 1);
    ReferencePage& page = *opened;
    EXPECT_EQ(textOf(page, 407), "Unit Status.03");
    EXPECT_TRUE(enabled(402));
    // Speed has the fixed format and two decimals.
    page.enter(484, "1");
    // The field came in as BIT with bit 4. The parameter's fixed format turns it into a double
    // word, and the bit is cleared.
    EXPECT_EQ(read(page.field->address), (Address{kDword, 1, 1, 0}));
    EXPECT_FALSE(enabled(402));
    EXPECT_FALSE(visible(428));
    EXPECT_TRUE(page.field->display.flags & kDispFixedPoint);
    EXPECT_EQ(page.field->display.decimals, 2);
    // A parameter without decimals never keeps a fixed point.
    page.enter(484, "30");
    EXPECT_EQ(read(page.field->address), (Address{kDword, 1, 20, 0}));
    // The flag and the two decimals were set by the parameter before, so this checks that they are
    // taken back.
    EXPECT_FALSE(page.field->display.flags & kDispFixedPoint);
    EXPECT_EQ(page.field->display.decimals, 0);
    // A typed position that names a fixed parameter forces its format.
    page.enter(407, "2");
    // The typed 2 is a position in the group and not an index; the group is the current area 1.
    EXPECT_EQ(read(page.field->address), (Address{kDword, 1, 2, 0}));
    EXPECT_EQ(page.field->display.decimals, 2);
}

// The page leaves a field it only shows as it stands: decimals are pushed
// only when the address changes on the page.
TEST_F(ParamDrivePage, OpeningThePageKeepsTheFieldsFixedPoint) {
    // This is the parameter that brought two decimals in the test before. Here it is just opened,
    // so the flag must stay clear.
    auto opened = open({kDword, 1, 1, 0}, 1);
    ReferencePage& page = *opened;
    EXPECT_FALSE(page.field->display.flags & kDispFixedPoint);
}

// An id that is out of range becomes 0 and is not cut to the nearest limit: 300 is stored as 0,
// while 17 is stored as typed. The same setup goes through both rounds.
TEST_F(ParamDrivePage, TheSetupDialogKeepsBlockIdsInRange) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    for (const auto [typed, stored] : {std::pair<const char*, WORD>{"300", 0}, {"17", 17}}) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(SendMessage(GetDlgItem(pilot.dialog(), 518), CB_GETCOUNT, 0, 0), 2);
            picture(pilot.dialog(), "P32MPLC093-500.png");
            pilot.setText(517, typed);
            pilot.press(IDOK);
        });
        // The script runs inside this call, so the references it captures to the loop's values are
        // still valid.
        driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
        EXPECT_EQ(WORD{setup.common.nodeId}, stored) << typed;
    }
}

// Here the index entry has no step control, so 486 does not exist and a parameter is found by
// typing its index. The index is independent of the position: 8747 is area 9, offset 25.
TEST_F(ParamDrivePage, MovilinkFindsParametersByIndex) {
    load(118);
    auto opened = open({kDword, 9, 25, 0}, 1);
    ReferencePage& page = *opened;
    EXPECT_EQ(textOf(page, 407), "Scaling factor numerator");
    EXPECT_EQ(textOf(page, 484), "8747");
    EXPECT_EQ(GetDlgItem(plctest::g_page, 486), nullptr);
    // The first of the names that share an index.
    page.enter(484, "8310");
    EXPECT_EQ(read(page.field->address), (Address{kDword, 1, 10, 0}));
    EXPECT_EQ(textOf(page, 407), "Inverter status");
    // A text parameter makes the field an ASCII field.
    page.enter(484, "8772");
    // Both the address format and the display type follow the parameter: ASCII and type 2 for a
    // text, and back to a double word and type 0 for the numeric one after it.
    EXPECT_EQ(read(page.field->address), (Address{kAscii, 9, 27, 0}));
    EXPECT_EQ(page.field->display.displayType, 2);
    // Another fixed parameter makes it numeric again.
    page.enter(484, "8620");
    EXPECT_EQ(read(page.field->address), (Address{kDword, 9, 29, 0}));
    EXPECT_EQ(page.field->display.displayType, 0);
    // A typed address text is read; the name shown is no address.
    page.enter(407, "SET3");
    // The entry shows a name but reads the prefix form, so "SET3" moves the field to area 2,
    // offset 3. Typing a parameter's name afterwards leaves it there.
    EXPECT_EQ(read(page.field->address), (Address{kDword, 2, 3, 0}));
    page.enter(407, "Ramp t11 UP CW [s]");
    EXPECT_EQ(read(page.field->address), (Address{kDword, 2, 3, 0}));
    picture(plctest::g_page, "P32MPLC118-FIELDREFPPG.png");
}

// The field dialog of the members that have one: its caption, and the controls
// the page's refresh serves there (fixed point, display type).
TEST_F(ParamDrivePage, FieldDialogsNameTheirDriverAndFollowTheParameter) {
    // The two rows of member 118 are opposites. A parameter with fixed properties opens the
    // decimals and locks the display type, while a variable does the reverse.
    const struct {
        unsigned short dll;
        const char* caption;
        Address address;
        bool decimalsOpen;
        bool typeOpen;
    } members[] = {
        {118, "SEW Movilink - Define Field ver. ", {kDword, 2, 2, 0}, true, false},
        {118, "SEW Movilink - Define Field ver. ", {kDword, 11, 5, 0}, false, true},
        // Without text parameters the display type is the dialog's own choice.
        {77, "API Motion Controller Define Field - ver. ", {kDword, 4, 12, 0}, false, true},
    };
    for (const auto& m : members) {
        load(m.dll);
        // The dialog gets its data as global memory handles. GHND makes the blocks movable and
        // zeroed, so they have to be locked before the fields can be set, and fields not set here
        // are 0.
        HGLOBAL fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        field->fieldClass = 2;
        field->width = 4;
        field->display.flags = 2 << 3;
        field->address = addressOf(m.address);
        HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(uPLCSETUP));
        *static_cast<uPLCSETUP*>(GlobalLock(setupBlock)) = setupOf(1);
        // The context carries the two handles, not the locked pointers, along with the version of
        // the structure and a setup by value.
        auto context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = fieldBlock;
        context->plcSetup = setupBlock;
        context->nodeSetup = setupOf(1);
        // Declared outside the script because the dialog is gone when the values are checked; the
        // script just collects them.
        std::string caption;
        bool decimals = false, types = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            decimals = pilot.isEnabled(454);
            types = pilot.isEnabled(401);
            pilot.press(IDCANCEL);
        });
        exportOf<decltype(&ExecPLCFieldDlg)>("ExecPLCFieldDlg")(nullptr, context.get());
        // rfind with position 0 tests whether the caption starts with the expected text. The
        // version number that follows is not compared.
        EXPECT_EQ(caption.rfind(m.caption, 0), 0u) << caption;
        EXPECT_EQ(decimals, m.decimalsOpen) << m.dll << " " << m.address;
        EXPECT_EQ(types, m.typeOpen) << m.dll << " " << m.address;
        // The test allocated both blocks, so it unlocks and frees them once the dialog has
        // returned.
        GlobalUnlock(setupBlock);
        GlobalFree(setupBlock);
        GlobalUnlock(fieldBlock);
        GlobalFree(fieldBlock);
        // Frees the loaded driver before the next round loads its member.
        driver.FreeDrivers();
    }
}

// Stepping up from offset 26 lands on 29, so 27 and 28 are passed over, and stepping down returns
// to 26. With display type 0 the same step stops at 27, the text parameter.
TEST_F(ParamDrivePage, MovilinkStepsPastTextsForGraphics) {
    load(118);
    ReferencePage page(driver.GetHandle(), addressOf({kDword, 9, 26, 0}), setupOf(1), 0, 5);
    ASSERT_TRUE(page.attached);
    driver.InitFieldControls(plctest::g_page, page.context.get(), 0);
    page.spin(417, 0);
    EXPECT_EQ(read(page.field->address).offset, 29);
    EXPECT_EQ(textOf(page, 484), "8620");
    page.spin(417, 1);
    EXPECT_EQ(read(page.field->address).offset, 26);
    // A numeric field steps onto them.
    page.field->display.displayType = 0;
    page.spin(417, 0);
    EXPECT_EQ(read(page.field->address).offset, 27);
}

// In the custom area the offset is itself the index, so control 484 stays editable and the
// separate offset entry is hidden. The range begins at 8000, so 7999 is refused and 9000 remains.
TEST_F(ParamDrivePage, MovilinkCustomIndexIsTheOffset) {
    load(118);
    auto opened = open({kWord, 12, 8300, 0}, 1);
    ReferencePage& page = *opened;
    EXPECT_EQ(textOf(page, 484), "8300");
    EXPECT_TRUE(enabled(484));
    EXPECT_FALSE(visible(404));
    page.enter(484, "9000");
    EXPECT_EQ(read(page.field->address).offset, 9000);
    // An index outside the custom range is not stored.
    page.enter(484, "7999");
    EXPECT_EQ(read(page.field->address).offset, 9000);
    EXPECT_EQ(textOf(page, 407), "CUSTOM 9000");
}

TEST_F(ParamDrivePage, IdriveOffersCommandsToCommandFieldsOnly) {
    load(128);
    // The order counts as well as the names, since the whole list is compared.
    const std::vector<std::string> variables = {"User variable", "GIM variable", "Device variable"};
    {
        // The inner block ends this page's life before the next page is made, as both use g_page.
        auto opened = open({kDword, 1, 0x1F, 0}, 1);
        EXPECT_EQ(opened->pilot().items(403), variables);
        EXPECT_EQ(textOf(*opened, 404), "1F");
        EXPECT_EQ(textOf(*opened, 407), "UVAR 1F");
        picture(plctest::g_page, "P32MPLC128-FIELDREFPPG.png");
    }
    // The 0x4 is bit 2 of the field-kind flags, the one that marks a command field. With it
    // commandAreaAccepted lets the command areas through.
    ReferencePage page(driver.GetHandle(), addressOf({kWord, 4, 0, 0}), setupOf(1), 0x4);
    ASSERT_TRUE(page.attached);
    driver.InitFieldControls(plctest::g_page, page.context.get(), 0);
    // The list grows from three areas to seven. The format and the address text are locked for
    // this field.
    EXPECT_EQ(page.pilot().items(403).size(), 7u);
    EXPECT_EQ(read(page.field->address).area, 4);
    EXPECT_FALSE(enabled(402));
    EXPECT_FALSE(enabled(407));
}

// This page leaves the choice of area and format and hides the offset and the address text.
TEST_F(ParamDrivePage, ApiMotionPageChoosesConversionAndFormat) {
    load(77);
    auto opened = open({kDword, 4, 12, 0}, 1);
    EXPECT_EQ(opened->pilot().items(403).size(), 4u);
    // A numeric data-entry field is a double word only.
    EXPECT_EQ(opened->pilot().items(402), (std::vector<std::string>{"DBLE WORD(Bin)"}));
    EXPECT_FALSE(visible(404));
    EXPECT_FALSE(visible(407));
    picture(plctest::g_page, "P32MPLC077-FIELDREFPPG.png");
}

// Control 405 holds the index and 418 steps it. The typed 300 is past the highest index and
// becomes 0, and one step down from there wraps to 255.
TEST_F(ParamDrivePage, DanfossIndexEntryWraps) {
    load(125);
    uPLCADR start = addressOf({kWord, 1, 102, 0});
    // addressOf leaves the index at 0, so a different one is set to show that the page reads it
    // from the address.
    start.bytes[10] = 4;
    ReferencePage page(driver.GetHandle(), start, setupOf(1));
    ASSERT_TRUE(page.attached);
    driver.InitFieldControls(plctest::g_page, page.context.get(), 0);
    EXPECT_EQ(textOf(page, 405), "4");
    EXPECT_EQ(textOf(page, 407), "PAR102.4");
    // Above the highest index the lowest comes.
    page.enter(405, "300");
    EXPECT_EQ(indexOf(page.field->address), 0);
    page.spin(418, 1);
    EXPECT_EQ(indexOf(page.field->address), 255);
    picture(plctest::g_page, "P32MPLC125-FIELDREFPPG.png");
    // The words of the drive have no index.
    SendMessage(GetDlgItem(plctest::g_page, 403), CB_SETCURSEL, 2, 0);
    // Setting the selection by message does not notify the parent window, so the test sends the
    // change notification itself. List entry 2 is the third line and stands for area 4: the
    // position in the list is not the area number.
    SendMessage(plctest::g_page, WM_COMMAND, MAKEWPARAM(403, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(plctest::g_page, 403)));
    EXPECT_EQ(read(page.field->address).area, 4);
    EXPECT_FALSE(visible(405));
    EXPECT_EQ(textOf(page, 407), "CNT");
}

}  // namespace
