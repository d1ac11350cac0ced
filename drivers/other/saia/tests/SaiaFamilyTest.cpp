// The SAIA family through the driver manager: identity, address texts, the
// neutral address with its block and clock element, data formats, special
// limits, the tag list import, the setup dialog and the reference page.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "_tagDEFIELD.h"
#include "mec/MECPlcDriver.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "sP32TAG.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// The test's own copy of the format numbers, counted from 1, so kIeee is 10, kDwordInv 11 and
// kTimeDate 12. The order is part of the expectation: moving a name changes the number written
// into each test address below.
enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kIeee, kDwordInv, kTimeDate,
};
// Area numbers counted from 1, which gives kBlock 8, kClock 9, kNodeOverride 10 and kRegInv 11.
// For the S-Bus member the same numbers appear as area codes in the neutral address, such as 8 for
// a data block; the serial member uses letters there.
enum Area : WORD { kReg = 1, kCounter, kTimer, kFlag, kInput, kOutput, kDisplay, kBlock, kClock, kNodeOverride, kRegInv };

// The S-Bus address: format, area, offset, bit + 1, byte position, block, clock element.
struct Sbus {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    // Holds the bit number plus one, so that 0 can mean that no bit is named. Bit 31 is stored as
    // 32, and "R100.05" is stored as 6.
    WORD bit = 0;
    // The byte position within the register. A word in the upper half therefore has position 2,
    // not 1.
    BYTE position = 0;
    WORD block = 0;
    BYTE clock = 0;
};
// Starts from a zeroed address and copies each part to its byte offset. The two-byte parts begin
// at odd offsets (1, 3, 5 and 7), hence memcpy in place of a typed pointer. Bytes this function
// does not name stay 0, so whole addresses can be compared with memcmp.
uPLCADR addressOf(const Sbus& s) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &s.format, 2);
    std::memcpy(a.bytes + 3, &s.area, 2);
    std::memcpy(a.bytes + 5, &s.offset, 2);
    std::memcpy(a.bytes + 7, &s.bit, 2);
    a.bytes[9] = s.position;
    std::memcpy(a.bytes + 10, &s.block, 2);
    a.bytes[12] = s.clock;
    return a;
}
// The inverse of addressOf, with the same offsets; a change to one must be made in the other. Byte
// 0 and the bytes from 13 on are not carried over, so tests that care about them compare the raw
// address.
Sbus sbusOf(const uPLCADR& a) {
    Sbus s{};
    std::memcpy(&s.format, a.bytes + 1, 2);
    std::memcpy(&s.area, a.bytes + 3, 2);
    std::memcpy(&s.offset, a.bytes + 5, 2);
    std::memcpy(&s.bit, a.bytes + 7, 2);
    s.position = a.bytes[9];
    std::memcpy(&s.block, a.bytes + 10, 2);
    s.clock = a.bytes[12];
    return s;
}
// Compares part by part and goes on after a mismatch, so one run shows all parts that differ, each
// labelled with the text or case it came from.
void expectSame(const Sbus& got, const Sbus& want, const std::string& what) {
    EXPECT_EQ(got.format, want.format) << what;
    EXPECT_EQ(got.area, want.area) << what;
    EXPECT_EQ(got.offset, want.offset) << what;
    EXPECT_EQ(got.bit, want.bit) << what;
    EXPECT_EQ(got.position, want.position) << what;
    EXPECT_EQ(got.block, want.block) << what;
    EXPECT_EQ(got.clock, want.clock) << what;
}

// Base of the tests for member 83, the number that is also found in the names of its dialog
// pictures. The fixture supplies the driver, setupOf, parse, format, text and exportOf used below.
class SbusMember : public plctest::MemberFixture {
protected:
    void SetUp() override { load(83); }
};

TEST_F(SbusMember, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 101u);
    EXPECT_EQ(text(1), "101.101.71");
    EXPECT_EQ(text(2), "SAIA S-BUS  ");
    EXPECT_EQ(text(3), "5.18");
    EXPECT_EQ(text(4), "9");
    EXPECT_EQ(text(5), "5.01");
    EXPECT_EQ(text(301), "1) PCD1");
    EXPECT_EQ(text(302), "2) PCD2");
    EXPECT_EQ(text(162), "Time & Date");
    EXPECT_EQ(text(911), "R# -Register INV");
    expectPanelDriver(0xC0, 101, 0x47, "S-BUS V4.07");
    char filter[256] = {};
    exportOf<decltype(&ExpGetCustomTagFileFilters)>("ExpGetCustomTagFileFilters")(filter, sizeof filter);
    EXPECT_STREQ(filter, "SAIA Plc Software Format (*.xls)|*.xls|SAIA Plc Software Format (*.csv)|*.csv");

    // The controller string of a model, model 1 for one the plug-in lacks; the answer is 0.
    const auto plcString = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    // The pairs are model and expected string. Model 7 is one the member lacks, so it must give
    // the string of model 1.
    for (const auto& [model, expected] : {std::pair<WORD, const char*>{1, "S-BUS-PCD4."}, {2, "S-BUS-PCD6."},
                                          {7, "S-BUS-PCD4."}}) {
        auto project = std::make_unique<sPROJECT>();
        // The model is written straight to byte 18 of the project record, the place from which the
        // plug-in is expected to read it. An answer of "S-BUS-PCD6." for model 2 shows that it
        // does.
        std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 18, &model, 2);
        char out[64] = {};
        EXPECT_EQ(plcString(out, project.get()), 0u);
        EXPECT_STREQ(out, expected);
    }
}

// Each case gives a typed text, the model, the field's address before typing and the address
// expected after it. The start matters because the text alone does not settle the result: "R10.3"
// in a byte field names byte 3, while "R100.31" in a bit field names bit 31. "R100" without a bit
// turns the bit field into a double word.
TEST_F(SbusMember, AddressTextsReadAndWriteBack) {
    const struct {
        const char* input;
        WORD model;
        // The state of the field before the text is read. For "R100.32" it holds bit field 4: the
        // bit number is out of range, so the old one stays and the address is written back as
        // "R100.03".
        Sbus start;
        bool taken;
        Sbus expected;
        const char* written;  // null: the text does not read back (the clock area's names)
    } cases[] = {
        {"DB 12:100", 1, {kDword, kReg, 5}, true, {kDword, kBlock, 100, 0, 0, 12, 0}, "DB 12:100"},
        {"db 7 12", 1, {kDword, kReg, 5}, true, {kDword, kBlock, 12, 0, 0, 7, 0}, "DB 7:12"},
        {"DB12:100", 1, {kDword, kReg, 5}, false, {}, ""},
        {"DB 70000:1", 1, {kDword, kReg, 5}, false, {}, ""},
        {"DB 7", 1, {kDword, kReg, 5}, false, {}, ""},
        {"5", 1, {kByteBcd, kReg, 5}, true, {kByteBcd, kClock, 5, 0, 0, 0, 0}, nullptr},
        {"R100", 1, {kBit, kReg, 5}, true, {kDword, kReg, 100, 0, 0, 0, 0}, "R100"},
        {"R100.31", 1, {kBit, kReg, 5}, true, {kBit, kReg, 100, 32, 0, 0, 0}, "R100.31"},
        {"R100.05", 1, {kBit, kReg, 5}, true, {kBit, kReg, 100, 6, 0, 0, 0}, "R100.05"},
        {"R100.32", 1, {kBit, kReg, 5, 4}, true, {kBit, kReg, 100, 4, 0, 0, 0}, "R100.03"},
        {"R100.2", 1, {kByte, kReg, 5}, true, {kByte, kReg, 100, 0, 2, 0, 0}, "R100.2"},
        {"R10.3", 1, {kByte, kReg, 5}, true, {kByte, kReg, 10, 0, 3, 0, 0}, "R10.3"},
        {"R10.1", 1, {kWord, kReg, 5}, true, {kWord, kReg, 10, 0, 2, 0, 0}, "R10.1"},
        {"  r4095", 1, {kDword, kReg, 5}, true, {kDword, kReg, 4095, 0, 0, 0, 0}, "R4095"},
        {"R4096", 1, {kDword, kReg, 5}, false, {}, ""},
        {"R100X", 1, {kDword, kReg, 5}, false, {}, ""},
        {"F100", 1, {kBit, kReg, 5}, true, {kBit, kFlag, 100, 0, 0, 0, 0}, "F100"},
        {"C1599", 1, {kDword, kReg, 5}, true, {kDword, kCounter, 1599, 0, 0, 0, 0}, "C1599"},
        {"T1600", 1, {kDword, kReg, 5}, false, {}, ""},
        {"NO", 1, {kWord, kReg, 5}, true, {kWord, kNodeOverride, 0, 0, 0, 0, 0}, "NO"},
        {"NO5", 1, {kWord, kReg, 5}, false, {}, ""},
        {"I600", 1, {kBit, kReg, 5}, false, {}, ""},
        {"I600", 2, {kBit, kReg, 5}, true, {kBit, kInput, 600, 0, 0, 0, 0}, "I600"},
        {"O8192", 2, {kBit, kReg, 5}, true, {kBit, kOutput, 8192, 0, 0, 0, 0}, "O8192"},
        {"D0", 1, {kDword, kReg, 5}, false, {}, ""},  // no model has the display register
        {"R-I100", 1, {kDword, kReg, 5}, false, {}, ""},  // only special-usage fields
        // A "Time & Date" field names its clock element before the offset.
        {"R3:100", 1, {kTimeDate, kReg, 5}, true, {kTimeDate, kReg, 100, 0, 0, 0, 3}, "R3:100"},
        {"R9:100", 1, {kTimeDate, kReg, 5}, false, {}, ""},
        {"R0:100", 1, {kTimeDate, kReg, 5}, false, {}, ""},
        {"R100", 1, {kTimeDate, kReg, 5}, false, {}, ""},
        // An ASCII field keeps its format.
        {"DB 3:40", 1, {kAscii, kReg, 5}, true, {kAscii, kBlock, 40, 0, 0, 3, 0}, "DB 3:40"},
        {"", 1, {kDword, kReg, 5}, false, {}, ""},
        {"X1", 1, {kDword, kReg, 5}, false, {}, ""},
    };
    // In a word field the digit after the point counts words, so "R10.1" is stored as byte
    // position 2 and written back as ".1". The Ethernet member reads and writes the byte position
    // instead, so the two tables must not be merged.
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.start);
        // A copy of the full address. A refused text must leave each byte as it was, including
        // those that expectSame does not look at.
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        expectSame(sbusOf(address), c.expected, c.input);
        if (c.written) {
            EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
            // What the plug-in writes reads back to the same address.
            uPLCADR again = addressOf(c.start);
            // The second reading starts from the same address as the first, not from its result,
            // so it shows that the written text carries all that is needed to reach the same
            // place.
            EXPECT_TRUE(parse(c.written, again, setupOf(c.model))) << c.written;
            expectSame(sbusOf(again), c.expected, c.written);
        }
    }
}

// The same decoder is called with its last two arguments set to 1. Under these, "R-I100" is
// accepted, which an ordinary field refuses, while data blocks and flags, which ordinary fields
// accept, are refused.
TEST_F(SbusMember, SpecialUsageTextsReadOnlyTheRegisterAreas) {
    const auto decode = exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString");
    const struct {
        const char* input;
        bool taken;
        Sbus expected;
    } cases[] = {
        {"R-I100", true, {kDword, kRegInv, 100}},
        {"R100", true, {kDword, kReg, 100}},
        {"DB 1:100", false, {}},
        {"F100", false, {}},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        // Starts as a byte in the counter area, which none of the expected results share. An
        // accepted text must therefore replace both format and area, here with a double word in a
        // register area.
        uPLCADR address = addressOf({kByte, kCounter, 5});
        const uPLCADR before = address;
        char text[32] = {};
        // The decoder gets a writable buffer of its own in place of the string literal.
        std::snprintf(text, sizeof text, "%s", c.input);
        EXPECT_EQ(decode(text, nullptr, &setup, &address, 0, 1, 1) != FALSE, c.taken) << c.input;
        if (c.taken) {
            expectSame(sbusOf(address), c.expected, c.input);
        } else {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input;
        }
    }
}

// Pins the printout texts character by character. Those with %d or %s are format strings, so the
// number, order and width of their fields matter as much as the wording; the row of text 704 has
// nineteen columns.
TEST_F(SbusMember, PrintoutTextsAreTheDriversOwn) {
    EXPECT_EQ(text(701), "PLC slave address   %d");
    EXPECT_EQ(text(702), "PLC model           %s");
    EXPECT_EQ(text(703), "ERR");
    EXPECT_EQ(text(704), "%3d %3d %3d %5s|%3d |%3d %18s %8s|%4s %10s %10s %3d %4d %8s|%6s %6s %6s");
    EXPECT_EQ(text(707), "RW");
    EXPECT_EQ(text(708), "RO");
    EXPECT_EQ(text(810), " - Recipe Item");
    EXPECT_EQ(text(811), " - Indexed Reference");
    EXPECT_EQ(text(812), " - Index");
    EXPECT_EQ(text(2501), "Changing the model type will reset the reserved block addresses to default values. Continue ?");
    EXPECT_EQ(text(2510), "Do you really want to modify the existing Tag ?");
}

// In the clock area the offset is the element number, 1 to 8, and the text shown is a name instead
// of a letter and number. The empty name at index 0 only makes the array index equal the element
// number.
TEST_F(SbusMember, ClockAreaShowsElementNamesInLowerCase) {
    const char* names[] = {"", "week-year", "day-week", "year", "month", "day", "hour", "minute", "second"};
    for (WORD element = 1; element <= 8; ++element)
        EXPECT_EQ(format(addressOf({kByteBcd, kClock, element}), setupOf(1)), names[element]);
    // Area 12 is one past the last area of the member. The formatter must answer with an empty
    // text, not with the name of a neighbouring entry.
    EXPECT_EQ(format(addressOf({kDword, 12, 0}), setupOf(1)), "") << "an area the plug-in lacks has no text";
}

// The result is 1 when the element is left as it is and 0 when it had to be replaced. Elements 0
// and 1 pass for both formats; 5 is replaced by 1 in a "Time & Date" field and by 0 in a double
// word field. The field's area is left at 0 throughout.
TEST_F(SbusMember, FixExtraAddressElementRepairsTimeAndDateFields) {
    const auto fix = exportOf<int (*)(uPLCSETUP*, tagFIELDREC*)>("ExpFixExtraAddrElem2");
    const struct {
        WORD format;
        BYTE element;
        int result;
        BYTE after;
    } cases[] = {{kTimeDate, 0, 1, 0}, {kTimeDate, 1, 1, 1}, {kTimeDate, 5, 0, 1}, {kDword, 5, 0, 0}, {kDword, 1, 1, 1}};
    for (const auto& c : cases) {
        auto field = std::make_unique<tagFIELDREC>();
        auto* bytes = reinterpret_cast<BYTE*>(field.get());
        // The address begins at byte 63 of the field record. Its format, at byte 1 of the address,
        // is therefore at 64, and its clock element, at byte 12, is at 75.
        std::memcpy(bytes + 64, &c.format, 2);
        bytes[75] = c.element;
        uPLCSETUP setup = setupOf(1);
        EXPECT_EQ(fix(&setup, field.get()), c.result) << c.format << "/" << int{c.element};
        EXPECT_EQ(bytes[75], c.after) << c.format << "/" << int{c.element};
    }
}

// The seven bytes hold the area code at 1, the offset in bytes at 2 and 3 with the low byte first,
// the data block from 4 and the clock element at 6. Register 10 has the byte offset 10 * 4 = 40.
// Each address is sent to this form and back, and must return unchanged.
TEST_F(SbusMember, NeutralAddressCarriesBlockAndClockElement) {
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 7u);
    // Bytes count backwards within a register: byte 0 of register 10 is at 40 + 3 = 43. Bit 5 of
    // register 100 is at 400 + 3 = 403, which is 147 + 256 and so gives the bytes 147 and 1. Flags
    // are packed eight to a byte: flag 100 is bit 4 of byte 12.
    const struct {
        Sbus address;
        BYTE panel[7];
        BYTE bit;
        BYTE form[2];
    } cases[] = {
        // Register 10 as a double word; the data block and clock element ride behind.
        {{kDword, kReg, 10}, {0, 1, 40, 0, 0, 0, 0}, 0, {0x83, 1}},
        {{kTimeDate, kReg, 10, 0, 0, 0, 5}, {0, 1, 40, 0, 0, 0, 5}, 0, {0x03, 1}},
        {{kDword, kBlock, 3, 0, 0, 12, 0}, {0, 8, 12, 0, 12, 0, 0}, 0, {0x83, 1}},
        // Byte positions are mirrored in the register: byte 0 is the register's last byte.
        {{kByte, kReg, 10, 0, 0}, {0, 1, 43, 0, 0, 0, 0}, 0, {0x01, 1}},
        {{kWord, kReg, 10, 0, 2}, {0, 1, 40, 0, 0, 0, 0}, 0, {0x82, 1}},
        // Bit 5 of register 100 (bit field 6) lies in the register's last byte.
        {{kBit, kReg, 100, 6}, {0, 1, 147, 1, 0, 0, 0}, 5, {0x00, 5}},
        {{kBit, kFlag, 100}, {0, 4, 12, 0, 0, 0, 0}, 4, {0x00, 4}},
        {{kWord, kNodeOverride, 0}, {0, 10, 0, 0, 0, 0, 0}, 0, {0x82, 1}},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR address = addressOf(c.address);
        // Filled with 0xEE, so a byte that the conversion fails to write shows up in the
        // comparison and is not mistaken for a correct 0. The bit number below is treated the same
        // way.
        BYTE panel[7] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u);
        EXPECT_EQ(std::memcmp(panel, c.panel, 7), 0) << int{panel[1]} << " " << int{panel[2]} << " " << int{panel[3]};
        EXPECT_EQ(bit, c.bit) << int{c.panel[1]};
        // The format comes with the data form's own conversion.
        uPLCADR back = addressOf({c.address.format, kReg, 0});
        // The second form byte supplies the bit number on the way back, since the seven bytes have
        // no room for it. The last argument is the length of the neutral address.
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(c.form), 0, 7), 1u);
        expectSame(sbusOf(back), c.address, "back from area code " + std::to_string(c.panel[1]));
    }
    // A caller with a shorter neutral address hands no block or element.
    BYTE shortPanel[5] = {0, 8, 12, 0, 0};
    uPLCSETUP setup = setupOf(1);
    // Block 44 and clock element 4 are put in beforehand. With just five bytes handed over, both
    // must come back as 0; values left from before would point the field at the wrong data block.
    uPLCADR back = addressOf({kDword, kReg, 0, 0, 0, 44, 4});
    BYTE form[2] = {0x83, 1};
    fromPanel(&back, shortPanel, &setup, form, 0, 5);
    EXPECT_EQ(sbusOf(back).block, 0);
    EXPECT_EQ(sbusOf(back).clock, 0);
}

TEST_F(SbusMember, OptimisedReadsKeepBlocksAndClockElementsApart) {
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE a[7] = {1, 8, 0, 0, 12, 0, 0}, b[7] = {1, 8, 40, 0, 12, 0, 0}, otherBlock[7] = {1, 8, 0, 0, 13, 0, 0},
         otherClock[7] = {1, 8, 0, 0, 12, 0, 3};
    // The first two addresses differ in the offset alone, so one read may serve both. Another data
    // block or another clock element names different data at the same offset, and a shared read
    // would return the wrong values.
    EXPECT_EQ(compatible(a, b), 1u);
    EXPECT_EQ(compatible(a, otherBlock), 0u);
    EXPECT_EQ(compatible(a, otherClock), 0u);

    const auto setForOpt = exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt");
    // Offset 7 is rounded down to 4, the start of its register. The first byte, the area, the
    // block 12 and the clock element 3 must come through unchanged.
    BYTE in[7] = {1, 1, 7, 0, 12, 0, 3}, out[7] = {};
    setForOpt(out, in, nullptr);
    const BYTE rounded[7] = {1, 1, 4, 0, 12, 0, 3};
    EXPECT_EQ(std::memcmp(out, rounded, 7), 0);

    const auto offsetAndLength = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    // With alignment on, the start goes down to a multiple of 4 and the length grows to cover
    // whole registers. Four bytes from 7 end at 11, so 4 to 12 is read, 8 bytes; two bytes from 9
    // fit into 8 to 12, 4 bytes. With alignment off, start and length pass through as given.
    const struct {
        WORD offset;
        DWORD length;
        DWORD align;
        DWORD start;
        DWORD covered;
    } cases[] = {{7, 4, 1, 4, 8}, {8, 4, 1, 8, 4}, {9, 2, 1, 8, 4}, {7, 4, 0, 7, 4}};
    for (const auto& c : cases) {
        // The offset is split into two bytes, low byte first, as the neutral address stores it.
        BYTE panel[7] = {1, 1, static_cast<BYTE>(c.offset), static_cast<BYTE>(c.offset >> 8), 0, 0, 0};
        DWORD length = 0;
        EXPECT_EQ(offsetAndLength(panel, nullptr, c.length, c.align, &length), c.start) << c.offset;
        EXPECT_EQ(length, c.covered) << c.offset << " " << c.length;
    }
}

// Converts each format to its pair and back. A word gives 0x82, class 2 with the byte-order mark,
// and the inverted double word gives 0x43, class 3 with the other mark. The second byte says
// signed (0), unsigned (1), BCD (2) or IEEE (3), except for a bit, where it is the bit number 7,
// and for a text, where it is the length 12.
TEST_F(SbusMember, DataFormatsTravelWithTheirMarks) {
    const auto toPair = exportOf<decltype(&ExpConvertDataFormProject2PLC)>("ExpConvertDataFormProject2PLC");
    const auto fromPair = exportOf<decltype(&ExpConvertDataFormPLC2Project)>("ExpConvertDataFormPLC2Project");
    const struct {
        WORD format;
        int isSigned;
        BYTE pair[2];
    } cases[] = {
        {kBit, 0, {0x00, 7}},       {kByteBcd, 0, {0x01, 2}},  {kWord, 1, {0x82, 0}}, {kWord, 0, {0x82, 1}},
        {kDwordBcd, 0, {0x83, 2}},  {kIeee, 0, {0x83, 3}},     {kDwordInv, 1, {0x43, 0}}, {kAscii, 0, {0x04, 12}},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf({c.format, kReg, 0});
        BYTE pair[2] = {};
        ASSERT_EQ(toPair(&address, c.isSigned, 7, 12, pair), 1u);
        EXPECT_EQ(pair[0], c.pair[0]) << c.format;
        EXPECT_EQ(pair[1], c.pair[1]) << c.format;
        // Starts as a double word, so for each case in the table the format has to come from the
        // pair and cannot be left over from the start.
        uPLCADR back = addressOf({kDword, kReg, 0});
        sDISPFORMAT display{};
        // The signed flag starts as the opposite of what the case asks for. The conversion must
        // therefore set it as well as clear it; one that did only one of the two would be caught.
        display.flags = c.isSigned ? 0 : 0x04;
        ASSERT_EQ(fromPair(&back, &display, pair, 0), 1u);
        EXPECT_EQ(sbusOf(back).format, c.format) << c.format;
        // An IEEE value comes back as signed although it was sent as unsigned, because its pair
        // has no place for a sign. Bits and texts come back without the flag.
        const bool signedBack = c.format == kIeee || (c.isSigned && c.format != kBit && c.format != kAscii);
        EXPECT_EQ((display.flags & 0x04) != 0, signedBack) << c.format;
    }
}

// Action 0 reads the text, 1 asks for the maximum and 2 for the minimum, both of which ignore the
// text. Floats are passed as their bit pattern in a DWORD. "1e40" is cut to the largest float and
// a "Time & Date" limit of 150 to 99, while "abc" gives 0 and is not an error.
TEST_F(SbusMember, FloatAndTimeAndDateLimitsHaveTheirOwnRules) {
    const auto toValue = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    const auto toText = exportOf<decltype(&ExpConvertMaxMin2String)>("ExpConvertMaxMin2String");
    const auto bitsOf = [](float f) {
        DWORD d;
        std::memcpy(&d, &f, 4);
        return d;
    };
    const struct {
        WORD format;
        const char* input;
        int action;
        DWORD value;
        // The text after the value is converted back. Floats show seven significant digits, so
        // 3.14159265 comes back as "3.141593"; the trip through the text need not return the same
        // bits.
        const char* shown;
    } cases[] = {
        {kFloat, "1.5", 0, bitsOf(1.5f), "1.5"},
        {kFloat, " -2.25e3", 0, bitsOf(-2250.0f), "-2250"},
        {kFloat, "abc", 0, 0, "0"},
        {kFloat, "1e40", 0, bitsOf(3.4028235e38f), "3.402823e+38"},
        {kFloat, "", 1, bitsOf(3.4028235e38f), "3.402823e+38"},
        {kFloat, "", 2, bitsOf(-3.4028235e38f), "-3.402823e+38"},
        {kFloat, "3.14159265", 0, bitsOf(3.14159265f), "3.141593"},
        {kTimeDate, "42", 0, 42, "42"},
        {kTimeDate, "150", 0, 99, "99"},
        {kTimeDate, "", 1, 99, "99"},
        {kTimeDate, "", 2, 0, "0"},
    };
    for (const auto& c : cases) {
        sDISPFORMAT display{};
        display.flags = 2 << 3;  // decimal
        uPLCADR address = addressOf({c.format, kReg, 0});
        // A value that none of the cases expects, so a conversion that reports success without
        // storing anything is noticed.
        DWORD value = 0xDEADBEEF;
        EXPECT_TRUE(toValue(&display, &value, const_cast<char*>(c.input), &address, c.action)) << c.input;
        EXPECT_EQ(value, c.value) << c.input;
        char shown[64] = {};
        toText(&display, value, shown, &address);
        EXPECT_STREQ(shown, c.shown) << c.input;
    }
}

// The import's short records: five 40-byte texts and the address from 200.
struct ShortTag {
    char group[40];
    char name[40];
    char address[40];
    char format[40];
    char comment[40];
    uPLCADR plcAddress;
};
// Five texts of 40 bytes and an address of 32 make 232. The same figure is what the plug-in must
// report as its record size, and it is the step from one record to the next.
static_assert(sizeof(ShortTag) == 232);

// Four of the eight symbol lines survive. Refused are the lower-case letter, the unknown letter X,
// the line without a name and the offset 99999, which exceeds 16 bits. The first line is taken as
// a heading. Commas and semicolons are mixed on purpose, as are the two kinds of line end; the
// empty line between CR and LF yields no symbol.
TEST_F(SbusMember, TagListImportMakesShortRecords) {
    const auto import = exportOf<decltype(&ExpParseCustomTagFile)>("ExpParseCustomTagFile");
    EXPECT_EQ(exportOf<WORD (*)()>("ExpGetSizeofP32Tag")(), 232);
    std::string text =
        "Symbol;Type;Address;Comment\r\n"
        "Level,R,100,\"Tank level\"\r\n"
        "Pump\t;F;17\n"
        "Block;D;40;a comment, with a comma\n"
        "lower;r;5;skipped\n"
        "Unknown;X;5;skipped\n"
        ";R;5;no name\n"
        "Far;R;99999;too far\n"
        "TheNameOfThisSymbolIsLongerThanItsFieldHolds;T;3;" + std::string(60, 'c') + "\n";
    // Starts at -1 so that the test can tell a count that was written from one that was left
    // alone.
    LONG count = -1;
    uPLCSETUP setup = setupOf(1);
    void* block = import(text.data(), &setup, nullptr, static_cast<LONG>(text.size()), &count);
    ASSERT_EQ(count, 4);
    ASSERT_NE(block, nullptr);
    const auto* tags = static_cast<const ShortTag*>(block);
    // The comment is the rest of the line, which is why its comma survives in the third record.
    // The tab after "Pump" becomes a blank and is trimmed. Texts of 40 bytes hold 39 characters
    // and the terminator, so the long name and the 60 letters c are both cut to 39.
    const struct {
        const char* name;
        const char* address;
        const char* format;
        const char* comment;
        Sbus plc;
    } expected[] = {
        {"Level", "R100", "DBLE WORD(Bin)", "Tank level", {kDword, kReg, 100}},
        {"Pump", "F17", "BIT", "", {kBit, kFlag, 17}},
        {"Block", "DB 0:40", "DBLE WORD(Bin)", "a comment, with a comma", {kDword, kBlock, 40}},
        {"TheNameOfThisSymbolIsLongerThanItsField", "T3", "DBLE WORD(Bin)", "ccccccccccccccccccccccccccccccccccccccc",
         {kDword, kTimer, 3}},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(tags[i].group, "") << i;
        EXPECT_STREQ(tags[i].name, expected[i].name) << i;
        EXPECT_STREQ(tags[i].address, expected[i].address) << i;
        EXPECT_STREQ(tags[i].format, expected[i].format) << i;
        EXPECT_STREQ(tags[i].comment, expected[i].comment) << i;
        expectSame(sbusOf(tags[i].plcAddress), expected[i].plc, expected[i].name);
    }
    // The block grows by realloc in the parser and belongs to the caller afterwards, who releases
    // it with free.
    std::free(block);

    // A list with nothing after its heading hands the given block back.
    std::string heading = "Symbol;Type;Address;Comment\r\n";
    // With no symbol found, the parser does not reallocate, so the same pointer must come back and
    // is still the caller's to free. The import also has to manage without a setup here.
    void* given = std::malloc(8);
    count = -1;
    EXPECT_EQ(import(heading.data(), nullptr, given, static_cast<LONG>(heading.size()), &count), given);
    EXPECT_EQ(count, 0);
    std::free(given);
}

// First the defaults of a new project are checked, then the same setup goes through the dialog.
// The order matters, as the dialog starts from the values that InitPlcDefaults has filled in.
TEST_F(SbusMember, NewProjectTakesProtocolAndSetupDefaults) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    WORD protocol = 0;
    // The protocol number is a WORD at the odd offset 15 of the target record, so it is copied out
    // byte by byte. The same number, 101, must also be at byte 81, next to the version.
    std::memcpy(&protocol, bytes + 15, 2);
    EXPECT_EQ(protocol, 101);
    EXPECT_EQ(bytes[81], 101);
    EXPECT_EQ(bytes[82], 0x74) << "version 71 = 0x47, nibbles swapped";
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 1);
    EXPECT_EQ(setup.bytes[0], 0x16);

    // A slave address outside 0-255 is replaced by the model's default 0.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "SAIA - Setup");
        picture(pilot.dialog(), "P32MPLC083-500.png");
        pilot.setText(517, "300");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    const WORD node = setup.common.nodeId;
    EXPECT_EQ(node, 0);
}

// No target is passed, just a setup and a field. The result must be a double word at register 0
// with no bit, block or clock element, as a double word field has no use for the last.
TEST_F(SbusMember, NewFieldTakesTheModelsDefaults) {
    auto field = std::make_unique<tagFIELDREC>();
    uPLCSETUP setup = setupOf(1);
    ASSERT_TRUE(driver.InitPlcDefaults(nullptr, nullptr, &setup, field.get(), 6));
    expectSame(sbusOf(field->address), {kDword, kReg, 0, 0, 0, 0, 0}, "new field");
}

// Follows one field through the page: 402 is the list of formats, 406 the list of clock elements,
// 407 the address text and 419 the spin. For a "Time & Date" field the list and spin replace the
// address text, and any other format brings the text back.
TEST_F(SbusMember, PageOffersClockElementsForTimeAndDateFields) {
    ReferencePage page(driver.GetHandle(), addressOf({kTimeDate, kReg, 10, 0, 0, 0, 0}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_TRUE(pilot.isVisible(406));
    EXPECT_TRUE(pilot.isVisible(419));
    EXPECT_FALSE(pilot.isVisible(407));
    EXPECT_EQ(page.field->address.bytes[12], 1) << "a field that gains a clock element starts at 1";
    EXPECT_EQ(SendMessage(GetDlgItem(g_page, 406), CB_GETCOUNT, 0, 0), 8);
    picture(g_page, "P32MPLC083-FIELDREFPPG.png");

    ASSERT_TRUE(pilot.chooseText(406, "hour"));
    // In this list "hour" is element 3, while in the clock area the name "hour" belongs to element
    // 6. The two numberings are separate, so neither list of names can stand in for the other.
    EXPECT_EQ(page.field->address.bytes[12], 3);

    // The spin wraps at both ends of the range 1 to 8.
    page.field->address.bytes[12] = 1;
    // Direction 1 steps down, so 1 wraps to 8; direction 0 below steps up and wraps 8 to 1. The
    // element is written into the field directly beforehand, which shows that the spin works from
    // the field and not from the list's selection.
    page.spin(419, 1);
    EXPECT_EQ(page.field->address.bytes[12], 8);
    page.spin(419, 0);
    EXPECT_EQ(page.field->address.bytes[12], 1);

    // Another format hides the list and drops the element.
    ASSERT_TRUE(pilot.chooseText(402, "DBLE WORD(Bin)"));
    EXPECT_FALSE(pilot.isVisible(406));
    EXPECT_TRUE(pilot.isVisible(407));
    // The element must go back to 0 with the format, or an ordinary field would carry a clock
    // element into its neutral address.
    EXPECT_EQ(page.field->address.bytes[12], 0);
}

TEST_F(SbusMember, PageShowsTheDataBlockOnlyInTheDataBlockArea) {
    {
        // This page lives in a scope of its own, so it is gone before the second page for the
        // register field is opened below.
        ReferencePage page(driver.GetHandle(), addressOf({kDword, kBlock, 10, 0, 0, 12, 0}), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_TRUE(page.pilot().isVisible(405));
        EXPECT_EQ(page.pilot().text(405), "12");
        page.enter(405, "33");
        // A typed block number has two effects: it is stored in the field's address, and the
        // address text is written anew from it, with the offset 10 untouched.
        EXPECT_EQ(sbusOf(page.field->address).block, 33);
        EXPECT_EQ(page.pilot().text(407), "DB 33:10");
    }
    ReferencePage page(driver.GetHandle(), addressOf({kDword, kReg, 10}), setupOf(1));
    EXPECT_FALSE(page.pilot().isVisible(405));
    EXPECT_EQ(page.pilot().text(407), "R10");
}

// The serial member: the S-Bus syntax without data blocks, clock area and
// clock element, area codes that are letters, its own read blocks.
class SerialMember : public plctest::MemberFixture {
protected:
    // Loads member 16. The address helpers above still apply to it, since the parts up to the byte
    // position lie at the same offsets; block and clock element remain 0 in its tests.
    void SetUp() override { load(16); }
};

TEST_F(SerialMember, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 34u);
    EXPECT_EQ(text(1), "34.34.65");
    EXPECT_EQ(text(2), "SAIA PCD    ");
    EXPECT_EQ(text(3), "5.13");
    EXPECT_EQ(text(4), "") << "the serial member has no compatibility string";
    EXPECT_EQ(text(5), "5.01");
    EXPECT_EQ(text(50), "The Attached Panel is Made for SAIA PCD PLCs but the Current Project Specifies a Different Type");
    EXPECT_EQ(text(162), "SPC FORM 4");
    expectPanelDriver(0xC0, 34, 0x41, "SAIA PCD V4.01");
    // Five bytes are two fewer than in the S-Bus member, as neither a data block nor a clock
    // element follows the offset. For the same reason the export that repairs clock elements must
    // be absent.
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 5u);
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpFixExtraAddrElem2"), nullptr);
    const auto plcString = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    auto project = std::make_unique<sPROJECT>();
    const WORD model = 2;
    std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 18, &model, 2);
    char out[64] = {};
    EXPECT_EQ(plcString(out, project.get()), 0u);
    EXPECT_STREQ(out, "SAIA-P8-PCD6.");
}

// The syntax is that of the S-Bus member with other limits: timers end at 450 for model 1, where
// the S-Bus member still takes counter 1599. A data block and a bare number, which names a clock
// element there, are both refused here and must leave the address untouched.
TEST_F(SerialMember, AddressTextsReadAndWriteBack) {
    const struct {
        const char* input;
        WORD model;
        Sbus start;
        bool taken;
        Sbus expected;
        const char* written;
    } cases[] = {
        {"T450", 1, {kDword, kReg, 5}, true, {kDword, kTimer, 450}, "T450"},
        {"T451", 1, {kDword, kReg, 5}, false, {}, ""},
        {"R100.05", 1, {kBit, kReg, 5}, true, {kBit, kReg, 100, 6}, "R100.05"},
        {"R100", 1, {kBit, kReg, 5}, true, {kDword, kReg, 100}, "R100"},
        {"R10.1", 1, {kWord, kReg, 5}, true, {kWord, kReg, 10, 0, 2}, "R10.1"},
        {"f200", 1, {kBit, kReg, 5}, true, {kBit, kFlag, 200}, "F200"},
        {"O17", 1, {kBit, kReg, 5}, true, {kBit, kOutput, 17}, "O17"},
        {"I8192", 2, {kBit, kReg, 5}, true, {kBit, kInput, 8192}, "I8192"},
        {"DB 1:1", 1, {kDword, kReg, 5}, false, {}, ""},
        {"5", 1, {kByteBcd, kReg, 5}, false, {}, ""},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        expectSame(sbusOf(address), c.expected, c.input);
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
}

// The second byte is the letter of the area instead of its number. The offsets follow the same
// rules as in the S-Bus member: register 10 is 40, its byte 0 is 43, flag 100 is byte 12. Timer
// 450 is 450 * 4 = 1800, which is 0x0708 and is stored with the low byte first.
TEST_F(SerialMember, NeutralAddressesUseTheAreaLetters) {
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const struct {
        Sbus address;
        BYTE panel[5];
        BYTE form[2];
    } cases[] = {
        {{kDword, kReg, 10}, {0, 'R', 40, 0, 0}, {0x83, 1}},
        {{kByte, kReg, 10}, {0, 'R', 43, 0, 0}, {0x01, 1}},
        {{kBit, kFlag, 100}, {0, 'F', 12, 0, 0}, {0x00, 4}},
        {{kDword, kTimer, 450}, {0, 'T', 0x08, 0x07, 0}, {0x83, 1}},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR address = addressOf(c.address);
        BYTE panel[5] = {};
        BYTE bit = 0;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u);
        EXPECT_EQ(std::memcmp(panel, c.panel, 5), 0) << char(c.panel[1]);
        // Starts in the counter area, which no case uses, so the area that comes back has to be
        // derived from the letter.
        uPLCADR back = addressOf({c.address.format, kCounter, 0});
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(c.form), 0, 5), 1u);
        expectSame(sbusOf(back), c.address, std::string("back from ") + char(c.panel[1]));
    }
    // A code no area has leaves the default area at its lowest offset.
    BYTE unknown[5] = {0, 'X', 40, 0, 0};
    uPLCSETUP setup = setupOf(1);
    // Counter 9 is set beforehand to show that an unknown letter does not leave the old location
    // in place: both area and offset are replaced.
    uPLCADR back = addressOf({kDword, kCounter, 9});
    BYTE form[2] = {0x83, 1};
    fromPanel(&back, unknown, &setup, form, 0, 5);
    EXPECT_EQ(sbusOf(back).area, kReg);
    EXPECT_EQ(sbusOf(back).offset, 0);
}

// Without a set length a register read covers 60 bytes; with a length of 32 it covers 32. Flags
// stay at one byte in both cases, and an area the member lacks gives 0, which leaves nothing to
// read together.
TEST_F(SerialMember, ReadBlocksFollowTheAreaAndTheSetMessageLength) {
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    const auto setLength = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    uPLCSETUP setup = setupOf(1);
    uPLCADR reg = addressOf({kDword, kReg, 0}), flag = addressOf({kBit, kFlag, 0}), none = addressOf({kDword, 9, 0});
    setLength(0);
    EXPECT_EQ(bytes(&setup, &reg), 60u);
    EXPECT_EQ(bytes(&setup, &flag), 1u);
    EXPECT_EQ(bytes(&setup, &none), 0u);
    setLength(32);
    EXPECT_EQ(bytes(&setup, &reg), 32u);
    EXPECT_EQ(bytes(&setup, &flag), 1u);
    // The length is kept inside the plug-in between calls, so it is put back to 0 at the end.
    setLength(0);

    const auto setForOpt = exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt");
    // Both inputs begin with 3 and differ in the letter. The register's offset 7 is rounded down
    // to 4 and the distance of 3 is returned; the flag keeps its 7 and returns 0. The 0x55 at the
    // end shows how far the copy goes.
    BYTE regIn[5] = {3, 'R', 7, 0, 0x55}, flagIn[5] = {3, 'F', 7, 0, 0x55};
    BYTE out[5] = {};
    EXPECT_EQ(setForOpt(out, regIn, &setup), 3u);
    EXPECT_EQ(out[2], 4);
    EXPECT_EQ(out[4], 0) << "four bytes are copied";
    // Cleared so that the 7 checked below must come from the flag's call and not from the one
    // before.
    std::memset(out, 0, sizeof out);
    EXPECT_EQ(setForOpt(out, flagIn, &setup), 0u);
    EXPECT_EQ(out[2], 7);
}

// This member fills the long record, sP32TAG, so its size and field names differ from the short
// form used above. It also gives a meaning to letters that are not in the list: X names the
// display register, where the S-Bus member skips the line.
TEST_F(SerialMember, TagListImportMakesFullRecords) {
    const auto import = exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt");
    EXPECT_EQ(exportOf<WORD (*)()>("ExpGetSizeofP32Tag")(), sizeof(sP32TAG));
    std::string text = "Symbol,Type,Address,Comment\nLevel,R,100,\"Tank level\"\nDisplay,X,0,shown\n";
    uPLCSETUP setup = setupOf(1);
    LONG count = 0;
    void* block = import(text.data(), &setup, nullptr, static_cast<LONG>(text.size()), &count, 0);
    ASSERT_EQ(count, 2);
    const auto* tags = static_cast<const sP32TAG*>(block);
    EXPECT_STREQ(tags[0].name, "Level");
    EXPECT_STREQ(tags[0].address, "R100");
    EXPECT_STREQ(tags[0].formatName, "DBLE WORD(Bin)");
    EXPECT_STREQ(tags[0].text, "Tank level");
    expectSame(sbusOf(tags[0].plcAddress), {kDword, kReg, 100}, "Level");
    EXPECT_STREQ(tags[1].name, "Display");
    EXPECT_EQ(sbusOf(tags[1].plcAddress).area, kDisplay) << "another letter names the display register";
    std::free(block);
}

// Byte 3 of the setup holds the choice of port, 0 for the first button (523) and 1 for the second
// (524). Defaults, dialog and result share one setup, so the checked button also shows that the
// dialog reads the byte before it writes it.
TEST_F(SerialMember, SetupChoosesThePort) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[0], 0x46);
    EXPECT_EQ(setup.bytes[3], 0) << "the PGU port";
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "SAIA-P8 - PLC Setup");
        EXPECT_TRUE(pilot.isChecked(523));
        EXPECT_TRUE(pilot.isEnabled(510));
        picture(pilot.dialog(), "P32MPLC016-500.png");
        // Both buttons are set explicitly, so that exactly one is checked when OK reads them.
        pilot.check(524, true);
        pilot.check(523, false);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 1) << "another port";
}

// Runs the dialog twice through its own export, with flags 0 and 1. With 1 the port buttons are
// disabled and control 510 is hidden; with 0 they can be used. Each run is cancelled, as only the
// state of the controls is of interest.
TEST_F(SerialMember, DisplayOnlySetupLocksThePortAndSerialSettings) {
    const auto exec = exportOf<decltype(&ExecPlcSetupDlg)>("ExecPlcSetupDlg");
    for (const WORD flags : {WORD{0}, WORD{1}}) {
        PlcSetupDlgRecord record{};
        record.size = sizeof record;
        // The setup is embedded in the record as raw bytes. The model has to be set because the
        // record starts zeroed and models count from 1.
        reinterpret_cast<uPLCSETUP*>(record.plcSetup)->common.model = 1;
        record.flags = flags;
        // The checks sit inside the script, so they would be passed over silently if no dialog
        // opened. This flag turns that case into a failure.
        bool seen = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            seen = true;
            EXPECT_EQ(pilot.isEnabled(523), flags == 0) << flags;
            EXPECT_EQ(pilot.isEnabled(524), flags == 0) << flags;
            EXPECT_EQ(pilot.isVisible(510), flags == 0) << flags;
            pilot.press(IDCANCEL);
        });
        exec(nullptr, &record);
        EXPECT_TRUE(seen) << flags;
        // Removes a script that was not used, so that it cannot answer the dialog of the next run
        // or the next test.
        win32::clearDialogScripts();
    }
}

// The controls for data block and clock element must not exist at all in this member's page, which
// is a stronger demand than being hidden. The start has bit field 4, shown as "R10.03".
TEST_F(SerialMember, PageHasNoDataBlockOrClockElement) {
    ReferencePage page(driver.GetHandle(), addressOf({kBit, kReg, 10, 4}), setupOf(1));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(GetDlgItem(g_page, 405), nullptr);
    EXPECT_EQ(GetDlgItem(g_page, 406), nullptr);
    EXPECT_EQ(page.pilot().text(411), "Address &Offset");
    EXPECT_EQ(page.pilot().text(407), "R10.03");
    EXPECT_TRUE(page.pilot().isVisible(428));
    picture(g_page, "P32MPLC016-FIELDREFPPG.png");
}

// The Ethernet member: three models, the data block in the neutral address,
// its own setup, quoted tag lists and its own tag checks.
class EthernetMember : public plctest::MemberFixture {
protected:
    void SetUp() override { load(176); }
    // Builds a setup with the IP address in bytes 3 to 6 and the slave number in byte 7. The list
    // must have exactly four entries: a fifth would land on the slave byte, which is then
    // overwritten.
    static uPLCSETUP ethernet(WORD model, std::initializer_list<BYTE> ip, BYTE slave) {
        uPLCSETUP s = setupOf(model);
        std::copy(ip.begin(), ip.end(), s.bytes + 3);
        s.bytes[7] = slave;
        return s;
    }
};

TEST_F(EthernetMember, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 194u);
    EXPECT_EQ(text(1), "194.194.75");
    EXPECT_EQ(text(2), "SAIA Ethernet");
    EXPECT_EQ(text(4), "9");
    EXPECT_EQ(text(303), "3) PCD3");
    expectPanelDriver(0x88, 194, 0x4B, "SBUS Ethernet v4.11");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 6u);
    DWORD capability[5] = {};
    exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability);
    EXPECT_EQ(capability[0], 0x121u);
    EXPECT_TRUE(exportOf<decltype(&ExpIsGenericTagImportSupported)>("ExpIsGenericTagImportSupported")(capability));
    EXPECT_TRUE(exportOf<BOOL (*)()>("ExpUseCustomTagValidation")());
    EXPECT_FALSE(exportOf<BOOL (*)()>("ExpUseTagforAllFormats")());
    uPLCSETUP setup = setupOf(1);
    uPLCADR word = addressOf({kWord, kReg, 0});
    EXPECT_FALSE(exportOf<decltype(&ExpIsSignedUnsignedSupported)>("ExpIsSignedUnsignedSupported")(&setup, 0, &word, 2, 2));

    const auto plcString = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    auto project = std::make_unique<sPROJECT>();
    const WORD model = 3;
    std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 18, &model, 2);
    char out[64] = {};
    // Here the return value is the length of the string with its terminator: "SAIA-Ethernet-PCD3."
    // has 19 characters, so 20. The S-Bus and serial members answer 0 to the same call, so a
    // caller cannot rely on the length in general.
    EXPECT_EQ(plcString(out, project.get()), 20u) << "the length with the terminator";
    EXPECT_STREQ(out, "SAIA-Ethernet-PCD3.");

    char node[64] = {};
    uPLCSETUP slave = ethernet(1, {10, 0, 0, 1}, 0);
    exportOf<void (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP")(&slave, node);
    // Each part of the IP address is padded to three places with blanks, so the text starts with a
    // blank when the first part has just two digits.
    EXPECT_STREQ(node, " 10.  0.  0.  1 SlaveID 0");
}

// The limits depend on the model: blocks go up to 65535 for model 2 but to 7999 for model 3,
// registers to 4095 for model 1 and 16383 for model 3. For model 3 input 5120 is the last one
// taken. As in the S-Bus member, a bit beyond 31 keeps the field's old bit, so "R100.32" with bit
// field 9 becomes "R100.08".
TEST_F(EthernetMember, AddressTextsReadAndWriteBack) {
    const struct {
        const char* input;
        WORD model;
        Sbus start;
        bool taken;
        Sbus expected;
        const char* written;
    } cases[] = {
        {"DB 7:12", 1, {kDword, kReg, 5}, true, {kDword, kBlock, 12, 0, 0, 7}, "DB 7:12"},
        {"DB 7 12", 1, {kDword, kReg, 5}, true, {kDword, kBlock, 12, 0, 0, 7}, "DB 7:12"},
        {"DB 7", 1, {kDword, kReg, 5}, false, {}, ""},
        {"DB 65535:3333", 2, {kDword, kReg, 5}, true, {kDword, kBlock, 3333, 0, 0, 65535}, "DB 65535:3333"},
        {"DB 7999:16383", 3, {kDword, kReg, 5}, true, {kDword, kBlock, 16383, 0, 0, 7999}, "DB 7999:16383"},
        {"DB 8000:1", 3, {kDword, kReg, 5}, false, {}, ""},
        {"R100", 1, {kBit, kReg, 5}, true, {kDword, kReg, 100}, "R100"},
        {"R100.31", 1, {kBit, kReg, 5}, true, {kBit, kReg, 100, 32}, "R100.31"},
        {"R100.32", 1, {kBit, kReg, 5, 9}, true, {kBit, kReg, 100, 9}, "R100.08"},
        {"R10.3", 1, {kByte, kReg, 5}, true, {kByte, kReg, 10, 0, 3}, "R10.3"},
        // The digit after a word is its byte position, as the formatter writes it.
        {"R10.2", 1, {kWord, kReg, 5}, true, {kWord, kReg, 10, 0, 2}, "R10.2"},
        {"R100.2", 1, {kWord, kReg, 5, 0, 0}, true, {kWord, kReg, 100, 0, 2}, "R100.2"},
        {"R100.0", 1, {kWord, kReg, 5, 0, 2}, true, {kWord, kReg, 100, 0, 0}, "R100.0"},
        {"R16383", 3, {kDword, kReg, 5}, true, {kDword, kReg, 16383}, "R16383"},
        {"R4096", 1, {kDword, kReg, 5}, false, {}, ""},
        {"I5120", 3, {kBit, kReg, 5}, true, {kBit, kInput, 5120}, "I5120"},
        {"I5121", 3, {kBit, kReg, 5}, false, {}, ""},
        {"8", 1, {kByteBcd, kReg, 5}, true, {kByteBcd, kClock, 8}, nullptr},
    };
    // Word fields are covered from both sides: "R100.2" must move position 0 to 2, and "R100.0"
    // must move position 2 back to 0. A reader that ignored the digit would pass one of them at
    // most.
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        expectSame(sbusOf(address), c.expected, c.input);
        if (c.written) {
            EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
            // What the plug-in writes reads back to the same address.
            uPLCADR again = addressOf(c.start);
            EXPECT_TRUE(parse(c.written, again, setupOf(c.model))) << c.written;
            expectSame(sbusOf(again), c.expected, c.written);
        }
    }
    EXPECT_EQ(format(addressOf({kByteBcd, kClock, 8}), setupOf(1)), "second");
    // The word position is written as the byte position it is stored as.
    EXPECT_EQ(format(addressOf({kWord, kReg, 10, 0, 2}), setupOf(1)), "R10.2");
}

// The neutral address has six bytes, with the data block as the last two, low byte first: 700 is
// 0x02BC and gives 0xBC and 0x02. The offset 3 becomes 12 bytes. No clock element follows. The
// call also shows that the place for the bit number may be null for a double word.
TEST_F(EthernetMember, NeutralAddressCarriesTheDataBlock) {
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = setupOf(1);
    uPLCADR address = addressOf({kDword, kBlock, 3, 0, 0, 700});
    BYTE panel[6] = {};
    ASSERT_EQ(toPanel(panel, &address, &setup, nullptr, 0, 0), 1u);
    const BYTE expected[6] = {0, 8, 12, 0, 0xBC, 0x02};
    EXPECT_EQ(std::memcmp(panel, expected, 6), 0);
    uPLCADR back = addressOf({kDword, kReg, 0});
    BYTE form[2] = {0x83, 1};
    ASSERT_EQ(fromPanel(&back, panel, &setup, form, 0, 6), 1u);
    expectSame(sbusOf(back), {kDword, kBlock, 3, 0, 0, 700}, "back");

    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    // The offsets 0 and 40 of block 1 may share a read; block 2 may not join them, although its
    // area and offset match the first address.
    BYTE a[6] = {0, 8, 0, 0, 1, 0}, b[6] = {0, 8, 40, 0, 1, 0}, c[6] = {0, 8, 0, 0, 2, 0};
    EXPECT_EQ(compatible(a, b), 1u);
    EXPECT_EQ(compatible(a, c), 0u);
}

TEST_F(EthernetMember, ReadBlocksFollowTheAreaAndTheSetMessageLength) {
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    const auto setLength = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    uPLCSETUP setup = setupOf(1);
    // The columns are the sizes with no length set, with 200 and with 32. Registers and data
    // blocks use 60 by default and follow the set length, but 200 is cut to 128. Flags keep 16 and
    // the display register 4 whatever is set, and the clock area has no joint reads.
    const struct {
        WORD area;
        DWORD unset, at200, at32;
    } cases[] = {{kReg, 60, 128, 32}, {kBlock, 60, 128, 32}, {kFlag, 16, 16, 16}, {kDisplay, 4, 4, 4}, {kClock, 0, 0, 0}};
    for (const auto& c : cases) {
        uPLCADR address = addressOf({kDword, c.area, 1});
        setLength(0);
        EXPECT_EQ(bytes(&setup, &address), c.unset) << c.area;
        setLength(200);
        EXPECT_EQ(bytes(&setup, &address), c.at200) << c.area;
        setLength(32);
        EXPECT_EQ(bytes(&setup, &address), c.at32) << c.area;
    }
    // Puts the length kept in the plug-in back to its unset state after the last case.
    setLength(0);
}

// The record has 13 bytes: the IP address, the slave number 7, the port with its low byte first,
// the time-out, and the model and node at 10 and 11. The setup holds 0 for port and time-out, so
// the defaults must go out: 5050 is 0x13BA, stored as 0xBA and 0x13, and the time-out is 10.
TEST_F(EthernetMember, ProtocolParametersCarryTheSlavesAddress) {
    const auto pack = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    const auto unpack = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    uPLCSETUP setup = ethernet(3, {192, 168, 1, 20}, 7);  // port and time-out 0: their defaults go out
    setup.common.nodeId = 12;
    setup.common.flags = 0x02;
    BYTE record[13] = {};
    ASSERT_TRUE(pack(record, &setup, nullptr));
    const BYTE expected[13] = {192, 168, 1, 20, 7, 0xBA, 0x13, 10, 0, 0, 3, 12, 0x80};
    EXPECT_EQ(std::memcmp(record, expected, 13), 0);
    uPLCSETUP back{};
    ASSERT_TRUE(unpack(record, &back, nullptr));
    // Compares the five bytes from 3 on, the IP address and the slave number. The port is checked
    // by itself because it does not return as it was: 0 went out as the default 5050 and comes
    // back as 5050.
    EXPECT_EQ(std::memcmp(back.bytes + 3, setup.bytes + 3, 5), 0);
    EXPECT_EQ(back.bytes[9] | back.bytes[10] << 8, 5050);
    const WORD model = back.common.model, node = back.common.nodeId;
    EXPECT_EQ(model, 3);
    EXPECT_EQ(node, 12);
}

// The time-out is kept in units of 100 ms, so 10 means 1000 ms. One setup passes through all the
// cases, each starting with the values the last one left, so a value that was not replaced would
// show.
TEST_F(EthernetMember, SetupReplacesValuesOutOfRange) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[8], 10) << "1000 ms";
    EXPECT_EQ(setup.bytes[9] | setup.bytes[10] << 8, 5050);
    // Values out of range are replaced, not refused. Slave 300 becomes 0 and port 0 becomes 1. A
    // time-out of 30000 becomes 300 ms, just as 50 does: values above the range go to the lower
    // limit, not the upper one. 20000 itself is still allowed and is stored as 200.
    const struct {
        const char* slave;
        const char* port;
        const char* timeout;
        BYTE slaveAfter;
        WORD portAfter;
        BYTE timeoutAfter;
    } cases[] = {
        {"300", "0", "50", 0, 1, 3},
        {"12", "5051", "30000", 12, 5051, 3},
        {"255", "80", "20000", 255, 80, 200},
    };
    for (const auto& c : cases) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "SAIA - Setup");
            EXPECT_FALSE(pilot.isVisible(517));
            picture(pilot.dialog(), "P32MPLC176-500.png");
            pilot.setText(550, "10");
            pilot.setText(551, "300");
            pilot.setText(525, c.slave);
            pilot.setText(545, c.port);
            pilot.setText(546, c.timeout);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        EXPECT_EQ(setup.bytes[3], 10);
        EXPECT_EQ(setup.bytes[4], 0) << "an IP byte above 255";
        EXPECT_EQ(setup.bytes[7], c.slaveAfter) << c.slave;
        EXPECT_EQ(setup.bytes[9] | setup.bytes[10] << 8, c.portAfter) << c.port;
        EXPECT_EQ(setup.bytes[8], c.timeoutAfter) << c.timeout;
    }
    // The spin steps the time-out by 200 ms within 300 and 20000.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(546, "1050");
        // Sends the page message of a spin click with the control as its first parameter and the
        // direction as its second, 0 for up and 1 for down. From 1050 the step gives 1200 and not
        // 1250, so it lands on a multiple of 200. 350 going down stops at 300, and 19900 going up
        // stops at 20000.
        SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(GetDlgItem(pilot.dialog(), 417)), 0);
        EXPECT_EQ(pilot.text(546), "1200");
        pilot.setText(546, "350");
        SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(GetDlgItem(pilot.dialog(), 417)), 1);
        EXPECT_EQ(pilot.text(546), "300");
        pilot.setText(546, "19900");
        SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(GetDlgItem(pilot.dialog(), 417)), 0);
        EXPECT_EQ(pilot.text(546), "20000");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

// Quoted lists have no heading, so the first line must already yield a tag. Four of seven lines
// are kept. "Bad" has no number for its offset, whereas the zeros of "Valve" and "Zero" count
// because the text opens with the digit 0. "Block" shows that the comment may be missing.
TEST_F(EthernetMember, QuotedTagListsStartEachImportAfresh) {
    const auto import = exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt");
    std::string text =
        "Level,R,100,level of the tank\r\n"
        "\"Valve\";\"F\";\"0\";\"open\"\n"
        "lower,r,5,skipped\n"
        "Bad,R,x,skipped\n"
        "Zero,R,0,kept\n"
        ",R,5,no name\n"
        "Block,D,12\n";
    uPLCSETUP setup = setupOf(1);
    // The same text is imported twice with a fresh block. Four tags must come out each time, so
    // nothing may carry over from one import to the next.
    for (int run = 0; run < 2; ++run) {
        LONG count = 0;
        void* block = import(text.data(), &setup, nullptr, static_cast<LONG>(text.size()), &count, 0);
        ASSERT_EQ(count, 4) << run;
        const auto* tags = static_cast<const sP32TAG*>(block);
        EXPECT_STREQ(tags[0].name, "Level");
        EXPECT_STREQ(tags[0].address, "R100");
        EXPECT_STREQ(tags[0].formatName, "DBLE WORD(Bin)");
        EXPECT_STREQ(tags[0].text, "level of the tank");
        EXPECT_STREQ(tags[1].name, "Valve");
        EXPECT_STREQ(tags[1].address, "F0");
        EXPECT_STREQ(tags[1].text, "open");
        EXPECT_STREQ(tags[2].name, "Zero");
        EXPECT_STREQ(tags[3].address, "DB 0:12");
        std::free(block);
    }
}

// A number outside 16 bits names no register: the line is refused instead of
// landing on another register.
TEST_F(EthernetMember, QuotedTagListsRefuseOffsetsBeyondSixteenBits) {
    // "-5" has no leading digits and does not open with 0, so it is refused. The long number is
    // given up as soon as its value passes 65535, before the sum could overflow and wrap to some
    // small register. 65536 is the first value refused and 65535 the last one kept.
    const auto import = exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt");
    std::string text =
        "Negative,R,-5,refused\n"
        "Long,R,1234567890123456789012345678901234567890,refused\n"
        "Over,R,65536,refused\n"
        "Top,R,65535,kept\n";
    uPLCSETUP setup = setupOf(1);
    LONG count = 0;
    void* block = import(text.data(), &setup, nullptr, static_cast<LONG>(text.size()), &count, 0);
    ASSERT_EQ(count, 1);
    const auto* tags = static_cast<const sP32TAG*>(block);
    EXPECT_STREQ(tags[0].name, "Top");
    EXPECT_STREQ(tags[0].address, "R65535");
    std::free(block);
}

// A tag fits a field when both name the same place and the tag is at least as large: a double word
// tag serves a word field, but not the other way round. Bits must agree exactly, so "R100.05" fits
// bit field 6 and not 7, and so must the data block.
TEST_F(EthernetMember, TagsFitFieldsOfTheSameLocation) {
    const auto compatible = exportOf<mec::exports::ExpIsCompatibleTag>("ExpIsCompatibleTag");
    const auto update = exportOf<mec::exports::ExpUpdateFieldFromTagDb>("ExpUpdateFieldFromTagDb");
    uPLCSETUP setup = setupOf(1);
    const struct {
        const char* tag;
        WORD tagFormat;
        Sbus field;
        bool fits;
    } cases[] = {
        {"R100", kDword, {kDword, kReg, 100}, true},
        {"R100", kDword, {kWord, kReg, 100}, true},
        {"R100", kWord, {kDword, kReg, 100}, false},   // the tag's class is smaller
        {"R101", kDword, {kDword, kReg, 100}, false},
        {"R100.05", kBit, {kBit, kReg, 100, 6}, true},
        {"R100.05", kBit, {kBit, kReg, 100, 7}, false},
        {"DB 3:10", kDword, {kDword, kBlock, 10, 0, 0, 4}, false},
        {"DB 3:10", kDword, {kDword, kBlock, 10, 0, 0, 3}, true},
        {"R100", kAscii, {kAscii, kReg, 100}, true},
    };
    for (const auto& c : cases) {
        uPLCADR field = addressOf(c.field);
        EXPECT_EQ(compatible(const_cast<char*>(c.tag), c.tagFormat, &setup, &field) != FALSE, c.fits) << c.tag;
    }
    // The field starts as a double word in a register. Taking over a word tag must bring offset,
    // block and the smaller format with it; keeping the double word would read beyond the tag.
    uPLCADR field = addressOf({kDword, kReg, 1});
    update(const_cast<char*>("DB 9:40"), kWord, &setup, &field);
    const Sbus got = sbusOf(field);
    EXPECT_EQ(got.offset, 40);
    EXPECT_EQ(got.block, 9);
    EXPECT_EQ(got.format, kWord) << "the tag's smaller format";
}

// 7999 is the highest block of model 3, so a step up must give 0. The page checks this against the
// model's own limit: for model 2 the number would be well inside the range.
TEST_F(EthernetMember, PageEditsTheDataBlockWithinThePcd3Range) {
    ReferencePage page(driver.GetHandle(), addressOf({kDword, kBlock, 10, 0, 0, 7999}), setupOf(3));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(407), "DB 7999:10");
    page.spin(418, 0);
    EXPECT_EQ(sbusOf(page.field->address).block, 0) << "the block number wraps";
    EXPECT_FALSE(page.pilot().isVisible(406)) << "no clock element in this member";
    picture(g_page, "P32MPLC176-FIELDREFPPG.png");
}

// The Opto 22 Mistic member: 46 data types, table indexes, the tag index in
// the neutral address, the suite's own tag file and the tags that fit.
class MisticMember : public plctest::MemberFixture {
protected:
    void SetUp() override { load(78); }
    // The address with a table index in the double word at 10.
    static uPLCADR mistic(WORD format, WORD area, WORD offset, DWORD table, BYTE position = 0, WORD bit = 0) {
        // The ordinary address is built first, then the table index is laid over bytes 10 to 13.
        // It replaces what the other members keep there, the data block and the clock element, so
        // this order must be kept.
        uPLCADR a = addressOf({format, area, offset, bit, position});
        std::memcpy(a.bytes + 10, &table, 4);
        return a;
    }
    // Reads all four bytes of the index. sbusOf sees the same bytes as a block number and a clock
    // element, and would cut an index such as 1000000.
    static DWORD tableOf(const uPLCADR& a) {
        DWORD t;
        std::memcpy(&t, a.bytes + 10, 4);
        return t;
    }
};
// Just the data types the tests need, with their area numbers; the gaps are types that are not
// tried here. The numbers go up to 46, the last of the member's types.
enum MisticArea : WORD { kAif = 1, kAiv = 5, kDic = 12, kDiv = 24, kSn = 37, kTexp = 39, kVf = 40, kVi = 41, kTv = 42,
                         kVit = 43, kVft = 44, kVst = 46 };

TEST_F(MisticMember, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 96u);
    EXPECT_EQ(text(1), "96.96.64");
    EXPECT_EQ(text(2), "Opto 22 Mistic");
    EXPECT_EQ(text(159), "FLOAT");
    EXPECT_EQ(text(943), "Numeric Table - Integer");
    EXPECT_EQ(text(643), "VFT");
    expectPanelDriver(0xC0, 96, 0x40, "Opto 22 Mistic V4.0");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 9u);
    DWORD capability[5] = {};
    exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability);
    EXPECT_EQ(capability[0], 0x300u);
    EXPECT_FALSE(exportOf<decltype(&ExpIsGenericTagImportSupported)>("ExpIsGenericTagImportSupported")(capability));
    char filter[64] = {};
    exportOf<decltype(&ExpGetCustomTagFileFilters)>("ExpGetCustomTagFileFilters")(filter, sizeof filter);
    EXPECT_STREQ(filter, "Pavimo Tag Files (*.utg)|*.utg|");
}

// A table text holds the type, the table index, a point and the offset: "VIT5.3" is index 5 and
// offset 3. For the float and string tables the text ends with the point. Types that are no tables
// have no index, and the number after the point is a position: "DIC.1" is the second word, byte
// position 2, and "VI.31" is bit field 32.
TEST_F(MisticMember, AddressTextsNameTheDataTypeTableAndOffset) {
    const struct {
        const char* input;
        uPLCADR start;
        bool taken;
        uPLCADR expected;
        const char* written;
    } cases[] = {
        {"VIT5.3", mistic(kDword, 1, 0, 0), true, mistic(kDword, kVit, 3, 5), "VIT5.3"},
        {"VFT12.", mistic(kFloat, 1, 0, 0), true, mistic(kFloat, kVft, 0, 12), "VFT12."},
        {"VST1000000.", mistic(kAscii, 1, 0, 0), true, mistic(kAscii, kVst, 0, 1000000), "VST1000000."},
        {"VST1000001.", mistic(kAscii, 1, 0, 0), false, {}, ""},
        {"VIT5.64", mistic(kDword, 1, 0, 0), false, {}, ""},
        {"AIV", mistic(kFloat, 1, 0, 0), true, mistic(kFloat, kAiv, 0, 0), "AIV"},
        {"DIC.1", mistic(kWord, 1, 0, 0), true, mistic(kWord, kDic, 0, 0, 2), "DIC.1"},
        {"DIC.3", mistic(kByte, 1, 0, 0), true, mistic(kByte, kDic, 0, 0, 3), "DIC.3"},
        {"VI.31", mistic(kBit, 1, 0, 0), true, mistic(kBit, kVi, 0, 0, 0, 32), "VI.31"},
        {"DIV", mistic(kBit, 1, 0, 0), true, mistic(kBit, kDiv, 0, 0), "DIV"},
        {"XYZ", mistic(kBit, 1, 0, 0), false, {}, ""},
    };
    // The index ends at 1000000, so 1000001 is refused, and the offset 64 is refused for a double
    // word. Both limits are tested with the address expected to stay as it was.
    for (const auto& c : cases) {
        uPLCADR address = c.start;
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        expectSame(sbusOf(address), sbusOf(c.expected), c.input);
        // Needed in addition to expectSame, which covers just the first three of the four index
        // bytes.
        EXPECT_EQ(tableOf(address), tableOf(c.expected)) << c.input;
        EXPECT_EQ(format(address, setupOf(1)), c.written) << c.input;
    }
}

// The nine bytes hold the area code at 1, the offset at 2, the tag index at 3 and 4 and the table
// index at 5 to 8. Offset 3 becomes 12. The index 70000 is 0x00011170, stored as 0x70, 0x11, 0x01
// and 0.
TEST_F(MisticMember, NeutralAddressCarriesTagAndTableIndexes) {
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const auto tagIndex = exportOf<decltype(&ExpGetSetGATagIndex)>("ExpGetSetGATagIndex");
    uPLCSETUP setup = setupOf(1);
    uPLCADR address = mistic(kDword, kVit, 3, 70000);
    BYTE panel[9];
    std::memset(panel, 0xEE, sizeof panel);
    ASSERT_EQ(toPanel(panel, &address, &setup, nullptr, 0, 0), 1u);
    const BYTE expected[9] = {0, 0xB1, 12, 0, 0, 0x70, 0x11, 0x01, 0};
    EXPECT_EQ(std::memcmp(panel, expected, 9), 0);
    // The second argument chooses between writing (1) and reading (0), and the last one is the
    // length of the neutral address. Writing returns the new index. It lands in bytes 3 and 4, the
    // place where other members keep the high byte of the offset.
    EXPECT_EQ(tagIndex(panel, 1, 0x1234, 9), 0x1234u);
    EXPECT_EQ(panel[3], 0x34);
    EXPECT_EQ(panel[4], 0x12);
    EXPECT_EQ(tagIndex(panel, 0, 0, 9), 0x1234u);
    EXPECT_EQ(tagIndex(panel, 1, 7, 4), 0u) << "too short for a tag index";
    uPLCADR back = mistic(kDword, 1, 0, 0);
    BYTE form[2] = {0x03, 1};
    ASSERT_EQ(fromPanel(&back, panel, &setup, form, 0, 9), 1u);
    EXPECT_EQ(sbusOf(back).area, kVit);
    // The tag index 0x1234 is still in the bytes at this point. An offset read as two or more
    // bytes would take it in, so just one byte may count here.
    EXPECT_EQ(sbusOf(back).offset, 3) << "the tag index is no part of the offset";
    EXPECT_EQ(tableOf(back), 70000u);

    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE other[9];
    std::memcpy(other, panel, 9);
    // From here one byte is changed at a time: the offset may differ within a joint read, while
    // the tag index and the table index may not. The copy is restored in between so that the last
    // check fails for the table index alone.
    other[2] = 40;
    EXPECT_EQ(compatible(panel, other), 1u) << "another offset of the same table";
    other[3] = 0x35;
    EXPECT_EQ(compatible(panel, other), 0u) << "another tag";
    std::memcpy(other, panel, 9);
    other[5] = 0x71;
    EXPECT_EQ(compatible(panel, other), 0u) << "another table";
    BYTE copy[9] = {};
    exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt")(copy, panel, &setup);
    // All nine bytes must arrive unchanged, with no rounding of the offset and no part of the
    // table index lost.
    EXPECT_EQ(std::memcmp(copy, panel, 9), 0);
}

// The rule is more than equal classes: kTexp fits kVf, and kTv fits kVf, yet kTexp and kTv do not
// fit each other in either order. Tables fit tables, as kVit and kVft show, but a table does not
// fit a single value of its kind. kSn fits itself but not the string table kVst.
TEST_F(MisticMember, TagsFitByDataTypeClass) {
    const auto check = exportOf<decltype(&TagCheckFunction)>("TagCheckFunction");
    const struct {
        WORD first, second;
        bool fits;
    } cases[] = {
        {kAiv, kAiv, true},  {kAiv, kDiv, true},  {kAiv, kAif, false}, {kDiv, kAiv, true}, {kDic, kDiv, false},
        {kTexp, kVf, true},  {kTexp, kTv, false}, {kVi, kTv, true},    {kVi, kVf, true},   {kTv, kVf, true},
        {kTv, kTexp, false}, {kVit, kVft, true},  {kVit, kVi, false},  {kSn, kVst, false}, {kSn, kSn, true},
    };
    for (const auto& c : cases) {
        uPLCADR first = mistic(kDword, c.first, 0, 0), second = mistic(kDword, c.second, 0, 0);
        EXPECT_EQ(check(&first, &second, 0) != FALSE, c.fits) << c.first << " / " << c.second;
    }
}

// A tag file: header, count, entries of 45 bytes, names.
std::string tagFile(const std::vector<std::tuple<WORD, WORD, bool, uPLCADR, std::string>>& entries) {
    // The signature has 15 characters and the byte 0x1A. With the count of two bytes and 18 zero
    // bytes the header comes to 36 bytes, after which the entries begin.
    std::string file = "Pavimo tag file\x1A";
    const WORD count = static_cast<WORD>(entries.size());
    file.append(reinterpret_cast<const char*>(&count), 2);
    file.append(18, '\0');
    for (const auto& [id, parent, group, address, name] : entries) {
        std::string entry(45, '\0');
        // In an entry of 45 bytes the id is at 0, the 32 bytes of the address at 4, the parent's
        // id at 36 and the group mark at 38. All other bytes stay 0.
        std::memcpy(entry.data(), &id, 2);
        std::memcpy(entry.data() + 4, address.bytes, 32);
        std::memcpy(entry.data() + 36, &parent, 2);
        entry[38] = group ? 1 : 0;
        file += entry;
    }
    // The names follow after the last entry, in the order of the entries, each with its
    // terminator. A reader has to walk through them in step with the entries, counting the groups
    // too.
    for (const auto& entry : entries) file += std::get<4>(entry) + '\0';
    return file;
}

// Five texts of 40 bytes and then the address, the same shape as the short record of the S-Bus
// test, except that the last text is not used by these tags.
struct MisticTag {
    char group[40];
    char name[40];
    char address[40];
    char format[40];
    char unused[40];
    uPLCADR plcAddress;
};

TEST_F(MisticMember, TagFileGivesTagsWithTheirGroups) {
    const auto import = exportOf<decltype(&ExpParseCustomTagFile)>("ExpParseCustomTagFile");
    // Four entries give three tags, as the group "Pumps_t" is no tag itself. "Setpoints" names the
    // parent id 9, which belongs to the last entry, so parents must be found by id and may come
    // later in the file than their children.
    const std::string file = tagFile({
        {1, 0, true, {}, "Pumps_t"},
        {2, 1, false, mistic(kFloat, kAiv, 0, 0), "Pressure"},
        {3, 9, false, mistic(kDword, kVit, 3, 5), "Setpoints"},
        {9, 0, false, mistic(kBit, kDiv, 0, 0), "Parent"},
    });
    uPLCSETUP setup = setupOf(1);
    for (const LONG option : {0, 1}) {
        // The count is an input as well: its value on entry is the option, and the number of tags
        // replaces it. With option 1 the group name "Pumps_t" is given as "Timer" and "Parent" as
        // "Default"; with 0 the names appear as they are in the file.
        LONG count = option;
        std::string copy = file;
        void* block = import(copy.data(), &setup, nullptr, static_cast<LONG>(copy.size()), &count);
        ASSERT_EQ(count, 3) << option;
        const auto* tags = static_cast<const MisticTag*>(block);
        EXPECT_STREQ(tags[0].name, "Pressure");
        EXPECT_STREQ(tags[0].group, option == 1 ? "Timer" : "Pumps_t");
        EXPECT_STREQ(tags[0].address, "AIV");
        EXPECT_STREQ(tags[0].format, "FLOAT");
        EXPECT_STREQ(tags[1].group, option == 1 ? "Default" : "Parent") << "named after the entry with its parent's id";
        EXPECT_STREQ(tags[1].address, "VIT5.3");
        EXPECT_EQ(tableOf(tags[1].plcAddress), 5u);
        std::free(block);
    }
    // A file cut anywhere gives what it holds in full and reads nothing past its end.
    for (std::size_t cut = 0; cut < file.size(); cut += 7) {
        // The file is 250 bytes long, so steps of 7 put cuts into the header, the entries and the
        // names. The first cut is empty and must not fail either. A shortened file may give fewer
        // tags but not more than the three of the full one.
        std::string part = file.substr(0, cut);
        LONG count = 0;
        void* block = import(part.data(), &setup, nullptr, static_cast<LONG>(part.size()), &count);
        EXPECT_LE(count, 3);
        std::free(block);
    }
}

// The mode is byte 3 of the setup: 0 for "OptoControl", the default, and 1 for "HostWords". The
// byte equals the position in the list, so the order of the items checked here is part of the
// stored format.
TEST_F(MisticMember, SetupReadsTheProtocolMode) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[3], 0);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Opto 22 Mistic - Setup");
        EXPECT_EQ(pilot.items(534), (std::vector<std::string>{"OptoControl", "HostWords"}));
        picture(pilot.dialog(), "P32MPLC078-500.png");
        pilot.chooseText(534, "HostWords");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 1);
}

// The index uses the same controls as the data block, 405 and the spin 418, but runs to 1000000,
// more than a WORD can hold. It wraps from there to 0 and back. A typed index must also appear in
// the address text, before the point.
TEST_F(MisticMember, PageEditsTheTableIndexOfTables) {
    ReferencePage page(driver.GetHandle(), mistic(kDword, kVit, 3, 1000000), setupOf(1));
    ASSERT_TRUE(page.attached);
    EXPECT_TRUE(page.pilot().isVisible(405));
    EXPECT_EQ(page.pilot().text(405), "1000000");
    page.spin(418, 0);
    EXPECT_EQ(tableOf(page.field->address), 0u) << "wraps past 1,000,000";
    page.spin(418, 1);
    EXPECT_EQ(tableOf(page.field->address), 1000000u);
    page.enter(405, "77");
    EXPECT_EQ(tableOf(page.field->address), 77u);
    EXPECT_EQ(page.pilot().text(407), "VIT77.3");
    picture(g_page, "P32MPLC078-FIELDREFPPG.png");
}

// A field with this flag has the highest index 999981 instead of 1000000. Stepping up from it
// gives 0 and stepping down from 0 returns to it. The last step, to 999980, shows that below the
// limit the spin moves by one as usual.
TEST_F(MisticMember, SpecialUsageFieldsWrapTheTableIndexEarlier) {
    constexpr DWORD kSpecialUsage = 1u << 22;
    ReferencePage page(driver.GetHandle(), mistic(kDword, kVit, 3, 999981), setupOf(1), kSpecialUsage);
    ASSERT_TRUE(page.attached);
    page.spin(418, 0);
    EXPECT_EQ(tableOf(page.field->address), 0u);
    page.spin(418, 1);
    EXPECT_EQ(tableOf(page.field->address), 999981u);
    page.spin(418, 1);
    EXPECT_EQ(tableOf(page.field->address), 999980u);
}

// The Selectron PMC member: a base area before the offset, its own step
// rule, blanks before bits, the base area in the neutral address.
class SelectronMember : public plctest::MemberFixture {
protected:
    // Loads member 39. Its tests keep the base area in the block field of Sbus, since both lie at
    // byte 10 of the address.
    void SetUp() override { load(39); }
};
// The areas of this member, counted from 1. In the neutral address their codes start at 0 instead,
// so kDigitalIn is 0 there.
enum SelectronArea : WORD { kDigitalIn = 1, kDigitalOut, kMarker, kSpecialMarker, kStep, kDataReg, kRealReg };

TEST_F(SelectronMember, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 57u);
    EXPECT_EQ(text(1), "57.57.64");
    EXPECT_EQ(text(2), "Selectron PMC");
    EXPECT_EQ(text(4), "");
    EXPECT_EQ(text(159), "SPC FORM 1");
    EXPECT_EQ(text(906), "Data Register");
    expectPanelDriver(0xC0, 57, 0x40, "Selectron PMC V4.00");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 5u);
    // Looks up the three dialogs by name in the plug-in's own module, without opening them.
    for (const char* dialog : {"DEFINEFIELDDLG", "FIELDREFPPG", "ALARMDLG"})
        EXPECT_NE(FindResource(driver.GetHandle(), dialog, RT_DIALOG), nullptr) << dialog;
    const auto plcString = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    auto project = std::make_unique<sPROJECT>();
    const WORD model = 1;
    std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 18, &model, 2);
    char out[64] = {};
    plcString(out, project.get());
    EXPECT_STREQ(out, "Selectron PMC-PMC-10.");
}

// A text is letter, base area of two digits, point and offset. "o1.15" shows that a short base
// area and a small letter are read and written back as "O01.15". For model 1, I03 and O04 are
// refused while I02 and O01 are taken; I10 exists only for model 2. Offsets end at 15 for inputs
// and at 63 for data registers.
TEST_F(SelectronMember, AddressTextsNameBaseAreaAndOffset) {
    const struct {
        const char* input;
        WORD model;
        Sbus start;
        bool taken;
        Sbus expected;
        const char* written;
    } cases[] = {
        {"I02.05", 1, {kBit, kDataReg, 5}, true, {kBit, kDigitalIn, 5, 0, 0, 2}, "I02.05"},
        {"I03.05", 1, {kBit, kDataReg, 5}, false, {}, ""},
        {"O04.01", 1, {kBit, kDataReg, 5}, false, {}, ""},
        {"o1.15", 1, {kBit, kDataReg, 5}, true, {kBit, kDigitalOut, 15, 0, 0, 1}, "O01.15"},
        {"I10.00", 1, {kBit, kDataReg, 5}, false, {}, ""},
        {"I10.00", 2, {kBit, kDataReg, 5}, true, {kBit, kDigitalIn, 0, 0, 0, 10}, "I10.00"},
        {"M16.05", 1, {kBit, kDataReg, 5}, true, {kBit, kMarker, 5, 0, 0, 16}, "M16.05"},
        {"M40.05", 1, {kBit, kDataReg, 5}, false, {}, ""},
        {"D12.40", 1, {kWordBcd, kDataReg, 5}, true, {kWordBcd, kDataReg, 40, 0, 0, 12}, "D12.40"},
        {"D12.64", 1, {kWordBcd, kDataReg, 5}, false, {}, ""},
        {"D12", 1, {kWordBcd, kDataReg, 5}, false, {}, ""},
        {"I02.16", 1, {kBit, kDataReg, 5}, false, {}, ""},
        {"R03.06 04", 1, {kBit, kDataReg, 5}, false, {}, ""},  // no model has real registers
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        expectSame(sbusOf(address), c.expected, c.input);
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
    // Written forms of areas no model offers: the bit and byte after a blank.
    EXPECT_EQ(format(addressOf({kBit, kRealReg, 6, 5, 0, 3}), setupOf(1)), "R03.06 04");
    // The number after the blank is a bit number in both forms: bit field 5 is written as 04, and
    // byte position 1 as 08, the first bit of that byte.
    EXPECT_EQ(format(addressOf({kByteBcd, kRealReg, 6, 0, 1, 3}), setupOf(1)), "R03.06 08");
}

// Inputs move through even base areas and outputs through odd ones, so 8 goes to 10 for model 2
// but wraps to 0 for model 1, and output 1 going down gives 9. Markers run from 16 to a top that
// depends on the model: 23 for model 1 and 30 for model 2. Data registers step by one and wrap
// after 15.
TEST_F(SelectronMember, BaseAreasStepWithinTheirNumbers) {
    const struct {
        WORD model, area;
        WORD start;
        LPARAM direction;
        WORD expected;
    } cases[] = {
        {2, kDigitalIn, 8, 0, 10}, {1, kDigitalIn, 8, 0, 0}, {1, kDigitalOut, 1, 1, 9}, {2, kMarker, 30, 0, 16},
        {1, kMarker, 16, 1, 23},  {1, kDataReg, 15, 0, 0},
    };
    for (const auto& c : cases) {
        // The spin 419, which moves the clock element in the S-Bus member, moves the base area
        // here. Each case opens a page of its own, so that no step builds on an earlier one.
        ReferencePage page(driver.GetHandle(), addressOf({kBit, c.area, 0, 0, 0, c.start}), setupOf(c.model));
        ASSERT_TRUE(page.attached);
        page.spin(419, c.direction);
        EXPECT_EQ(sbusOf(page.field->address).block, c.expected) << c.area << " from " << c.start;
        if (c.area == kDigitalIn && c.model == 2) picture(g_page, "P32MPLC039-FIELDREFPPG.png");
    }
}

// The base area has byte 2 to itself and the offset follows at byte 3. Input 13 lies in byte 1 as
// bit 5, since 13 = 8 + 5; on the way back the bit comes from the second form byte. The word
// register keeps its offset of 40 unscaled.
TEST_F(SelectronMember, NeutralAddressCarriesTheBaseArea) {
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const struct {
        Sbus address;
        BYTE panel[5];
        BYTE form[2];
    } cases[] = {
        {{kBit, kDigitalIn, 13, 0, 0, 4}, {0, 0, 4, 1, 0}, {0x00, 5}},
        {{kWordBcd, kDataReg, 40, 0, 0, 12}, {0, 4, 12, 40, 0}, {0x02, 2}},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR address = addressOf(c.address);
        BYTE panel[5] = {};
        ASSERT_EQ(toPanel(panel, &address, &setup, nullptr, 0, 0), 1u);
        EXPECT_EQ(std::memcmp(panel, c.panel, 5), 0) << int{panel[2]} << " " << int{panel[3]};
        uPLCADR back = addressOf({c.address.format, kMarker, 0});
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(c.form), 0, 5), 1u);
        expectSame(sbusOf(back), c.address, "back");
    }
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    // The offsets 0 and 8 within base area 12 may share a read, but base area 13 may not join,
    // although its offset equals the first one's.
    BYTE a[5] = {0, 4, 12, 0, 0}, b[5] = {0, 4, 12, 8, 0}, c[5] = {0, 4, 13, 0, 0};
    EXPECT_EQ(compatible(a, b), 1u);
    EXPECT_EQ(compatible(a, c), 0u) << "offsets of two base areas never share a read";
    DWORD length = 0;
    // The start returned is 8, the offset byte alone. The base area 12 beside it must not be taken
    // as part of the number.
    EXPECT_EQ(exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt")(b, nullptr, 3, 1, &length), 8u);
}

// The setup filled in first is then used for the new field, whose default is a BCD word in the
// data registers, where the other SAIA members tested here start with a double word. The dialog is
// opened for its caption and picture and then cancelled.
TEST_F(SelectronMember, NewFieldsAndSetupTakeTheModelsDefaults) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[0], 0x46);
    auto field = std::make_unique<tagFIELDREC>();
    ASSERT_TRUE(driver.InitPlcDefaults(nullptr, nullptr, &setup, field.get(), 6));
    expectSame(sbusOf(field->address), {kWordBcd, kDataReg, 0}, "new field");
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Selectron PMC - PLC Setup");
        picture(pilot.dialog(), "P32MPLC039-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

}  // namespace
