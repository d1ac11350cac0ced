// The slot-addressed family through the driver manager: identity, address
// texts, the controller form, formats and limits, the setup and the page.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "_tagDEFIELD.h"
#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32/messagebox.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// Tests loaded driver plug-ins through their exports, covering identity, address text, controller
// bytes, limits, setup dialogs and the reference page. A fixture loads one plug-in by number, and
// a small struct mirrors how that plug-in lays out uPLCADR, with a pack and an unpack function
// that copy by memcpy because fields may sit at odd offsets. Round trips go from text to address
// and back to text, or from address to panel bytes and back. A refused text must leave the address
// bytes as they were. The numbers in this enum are the format values stored in those bytes.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kInt24 };
// One-based area numbers as stored in the address. In the conversion cases below, plug-in 208
// sends the same number to the controller (kReg goes out as 4), while 113 and 218 send one less
// (kReg goes out as 3), so an expected code can't be carried from one fixture to another.
enum Area : WORD { kIn = 1, kOut, kFlag, kReg, kRegW, kInEx, kOutEx };

// The member of uPLCADR.
struct Jetter {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    // One-based, with 0 for no bit. The text of a register counts from 0, so REG100.15 is stored
    // as 16.
    WORD bit = 0;
    // Byte position inside the element. A WORD field stores the byte its word starts at, so the
    // text REG20.1 gives 2 here, not 1.
    BYTE position = 0;
    // Slot of the input and output areas, 0 for flags and registers. It is one byte wide, which is
    // why IN300.1 has to be refused.
    BYTE slot = 0;
};
// Bytes 0 and 11 onward stay zero. Byte 0 is the node and byte 12 the signed flag in this layout,
// so a test that needs either one sets it on the result.
uPLCADR addressOf(const Jetter& j) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &j.format, 2);
    std::memcpy(a.bytes + 3, &j.area, 2);
    std::memcpy(a.bytes + 5, &j.offset, 2);
    std::memcpy(a.bytes + 7, &j.bit, 2);
    a.bytes[9] = j.position;
    a.bytes[10] = j.slot;
    return a;
}
// Leaves out byte 0 and the bytes from 11 up. Two addresses that compare equal as Jetter may still
// differ in node or sign, so the tests that care about those read the bytes directly.
Jetter read(const uPLCADR& a) {
    Jetter j;
    std::memcpy(&j.format, a.bytes + 1, 2);
    std::memcpy(&j.area, a.bytes + 3, 2);
    std::memcpy(&j.offset, a.bytes + 5, 2);
    std::memcpy(&j.bit, a.bytes + 7, 2);
    j.position = a.bytes[9];
    j.slot = a.bytes[10];
    return j;
}
// EXPECT_EQ on a Jetter needs this operator. A field added to the struct must be added here too,
// or a wrong value in it would pass unnoticed.
bool operator==(const Jetter& a, const Jetter& b) {
    return a.format == b.format && a.area == b.area && a.offset == b.offset && a.bit == b.bit &&
           a.position == b.position && a.slot == b.slot;
}
// GoogleTest prints a failed comparison through this operator and would otherwise dump raw bytes.
// The int{} around position and slot makes them print as numbers, since a BYTE streams as a
// character.
std::ostream& operator<<(std::ostream& out, const Jetter& j) {
    return out << "{format " << j.format << ", area " << j.area << ", offset " << j.offset << ", bit " << j.bit
               << ", position " << int{j.position} << ", slot " << int{j.slot} << "}";
}

// Fixture for plug-in 208. The text, conversion and setup fixtures derive from it, so they start
// with the same plug-in loaded and can call its exports at once.
class JetterEth : public plctest::MemberFixture {
protected:
    void SetUp() override { load(208); }
};

// Pins what identifies the plug-in: its type number, its strings, the panel binary in its
// resources and the defaults of a new project. These values are compared exactly, so changing one
// of them in the plug-in means changing it here as well.
TEST_F(JetterEth, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 226u);
    EXPECT_EQ(text(1), "226.226.69");
    EXPECT_EQ(text(2), "Jetter ETH");
    EXPECT_EQ(text(3), "5.06");
    EXPECT_EQ(text(5), "5.01");
    EXPECT_EQ(text(50), "The Attached Panel is Made for Jetter ETH but the Current Project Specifies a Different Type");
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(driver.GetHandle(), found), 49152u);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0x0F], 0x88);
    EXPECT_EQ(bytes[0x10], 3);
    // The panel binary repeats the plug-in's identity: 226 is the type number returned above, and
    // 0x45 in the next check is 69, the last part of the string "226.226.69". Exchanging the
    // binary without the string, or the reverse, fails here.
    EXPECT_EQ(bytes[0x100], 226);
    EXPECT_EQ(bytes[0x101], 0x45);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 0x107), "Jetter ETH V4.05");
    // The capability record is the host's default: the plug-in has none.
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpGetDriverCapability"), nullptr);

    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    // Request 0 with no field asks for the defaults of a new project. The tests at the end of the
    // file pass a field and request 6 to get a new field's address instead.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(int{target->protocolNumber}, 226);
    EXPECT_EQ(int{target->protocolVersionMinor}, 226);
    EXPECT_EQ(int{target->protocolVersion}, 0x54);
    // A new project: the default model, which the setup list does not offer,
    // baud-rate index 6, even parity, 8 data bits, 1 stop bit, node 0.
    EXPECT_EQ(int{setup.common.model}, 1);
    // Adds up to 0x56. Set beside the other plug-ins' expected values, the baud-rate index sits in
    // the low bits, 1 << 4 goes with 8 data bits and 2 << 5 with even parity; a second stop bit
    // would add 1 << 7.
    EXPECT_EQ(int{setup.common.serial}, 6 | 1 << 4 | 2 << 5);
    EXPECT_EQ(int{setup.common.nodeId}, 0);
}

TEST_F(JetterEth, TheModelListOffersTheJetControlModels) {
    int ids[16] = {};
    char names[16 * 64] = {};
    // The returned count says how much of the two arrays is filled. The ids are model numbers, not
    // list positions: the first entry is model 4, although its own text begins with "1)".
    const LONG count = driver.GetModelIDandNameArrays(nullptr, ids, names);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<int>(ids, ids + 3), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(text(304), "1) JetControl 647");
}

// One text tried against one model. The same text can mean different things depending on the field
// it is typed into, so the starting address is part of the input.
struct TextCase {
    const char* input;
    WORD model;
    // The field before the text is read. Its format decides what a suffix means: with a BYTE start
    // REG20.3 is byte position 3, with a BIT start REG100.15 is a bit.
    Jetter start;
    bool taken;
    // Left empty for refused texts, where check compares the address with its earlier copy and
    // skips this value.
    Jetter expected;
    const char* written;  // what the address formats back to
};

class JetterTexts : public JetterEth {
protected:
    // Runs parse and format as a pair on each case. The starting address is rebuilt for every
    // case, so the result of one text can't influence the next.
    void check(std::initializer_list<TextCase> cases) {
        for (const auto& c : cases) {
            uPLCADR address = addressOf(c.start);
            const uPLCADR before = address;
            EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
            if (!c.taken) {
                // Compares the whole record, including the bytes that read leaves out. A parser
                // that stored the area first and then found the offset out of range would be
                // caught here.
                EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
                continue;
            }
            EXPECT_EQ(read(address), c.expected) << c.input;
            // The written text is the canonical one and may differ from the input: "regw17" comes
            // back as REGW17, and REG20.2 in a WORD field comes back as REG20.0.
            EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
        }
    }
};

// Covers prefixes, suffixes and the ends of the ranges. Ends are tried in pairs where the limit
// matters, such as FLAG2303 taken and FLAG2304 refused, so a limit that moves by one shows up as a
// failure.
TEST_F(JetterTexts, TextsReadAndWriteBack) {
    // Used for the bit areas too. A format the new area can't hold gives way to one it can, so
    // IN1.5 typed into this DWORD field ends as BIT.
    const Jetter dword{kDword, kReg, 0};
    // The three starts below differ in format alone, which isolates how the suffix is read. Their
    // bit and position are 0, so a nonzero value in the result must have come from the text.
    const Jetter bit{kBit, kReg, 0};
    const Jetter byte{kByte, kReg, 0};
    const Jetter word{kWord, kReg, 0};
    // A suffix counts from 0 in registers but is stored by format: bit .15 becomes 16, byte .3
    // stays 3, and word .1 becomes 2 because the second word starts at byte 2. In the slot areas
    // the number before the dot is the slot and the number after it the offset, so no bit is
    // stored there.
    check({
        {"IN1.5", 4, dword, true, {kBit, kIn, 5, 0, 0, 1}, "IN1.5"},
        // Case, leading blanks and a blank after the prefix do not matter.
        {"in1.1", 4, dword, true, {kBit, kIn, 1, 0, 0, 1}, "IN1.1"},
        {"IN 1.1", 4, dword, true, {kBit, kIn, 1, 0, 0, 1}, "IN1.1"},
        {"   IN1.1", 4, dword, true, {kBit, kIn, 1, 0, 0, 1}, "IN1.1"},
        // The longer prefixes are not taken for the shorter ones.
        {"INEX70.1", 4, dword, true, {kBit, kInEx, 1, 0, 0, 70}, "INEX70.1"},
        {"OUTEX70.3", 4, dword, true, {kBit, kOutEx, 3, 0, 0, 70}, "OUTEX70.3"},
        {"OUT8.16", 4, dword, true, {kBit, kOut, 16, 0, 0, 8}, "OUT8.16"},
        {"FLAG100", 4, dword, true, {kBit, kFlag, 100}, "FLAG100"},
        {"FLAG2303", 4, dword, true, {kBit, kFlag, 2303}, "FLAG2303"},
        {"REG1000", 4, dword, true, {kDword, kReg, 1000}, "REG1000"},
        // A BIT field without a bit takes the register's whole width.
        {"REG100", 4, bit, true, {kDword, kReg, 100}, "REG100"},
        {"REG100.15", 4, bit, true, {kBit, kReg, 100, 16}, "REG100.15"},
        {"REG1000.31", 4, bit, true, {kBit, kReg, 1000, 32}, "REG1000.31"},
        {"REG20.3", 4, byte, true, {kByte, kReg, 20, 0, 3}, "REG20.3"},
        {"REG20.0", 4, byte, true, {kByte, kReg, 20, 0, 0}, "REG20.0"},
        {"REG20.1", 4, word, true, {kWord, kReg, 20, 0, 2}, "REG20.1"},
        {"REGW17", 4, word, true, {kWord, kRegW, 17}, "REGW17"},
        {"regw17", 4, word, true, {kWord, kRegW, 17}, "REGW17"},
        // A word position beyond the register keeps the position it had.
        {"REG20.2", 4, word, true, {kWord, kReg, 20, 0, 0}, "REG20.0"},
        // JetControl 24x has 64 inputs in 24 slots, the NANO 8 in 32.
        {"IN24.64", 3, dword, true, {kBit, kIn, 64, 0, 0, 24}, "IN24.64"},
        {"IN32.8", 1, dword, true, {kBit, kIn, 8, 0, 0, 32}, "IN32.8"},
        // The slot is held to its byte only; the page wraps it into the area's slots.
        {"IN33.1", 1, dword, true, {kBit, kIn, 1, 0, 0, 33}, "IN33.1"},
        {"INEX69.1", 4, dword, true, {kBit, kInEx, 1, 0, 0, 69}, "INEX69.1"},
        // Refused: beyond the area, a slot beyond its byte, text after the
        // number, no number, nothing.
        {"IN1.9", 1, dword, false, {}, ""},
        {"IN300.1", 1, dword, false, {}, ""},
        {"FLAG2304", 4, dword, false, {}, ""},
        {"REGW2000", 4, word, false, {}, ""},
        {"REG70000", 4, dword, false, {}, ""},
        {"REG12X", 4, dword, false, {}, ""},
        {"REG", 4, dword, false, {}, ""},
        {"XYZ1", 4, dword, false, {}, ""},
        {"", 4, dword, false, {}, ""},
        {"   ", 4, dword, false, {}, ""},
    });
}

// The nine bytes plug-in 208 exchanges with the panel: node, area code, a four-byte address, then
// slot, format and sign. The other fixtures check raw panel bytes instead, since their forms have
// other lengths and orders.
struct Controller {
    BYTE node, code;
    // Counts bytes, not elements. Byte position 2 of register 7 is 7 * 4 + 2 = 30.
    DWORD byteAddress;
    BYTE slot, format, sign;
};
Controller controllerOf(const BYTE* p) {
    Controller c{p[0], p[1], 0, p[6], p[7], p[8]};
    // The address starts at byte 2 with no padding before it, so it is copied instead of being
    // read through a DWORD pointer.
    std::memcpy(&c.byteAddress, p + 2, 4);
    return c;
}

class JetterConversions : public JetterEth {
protected:
    // Converts one address with a node id of 7 in the setup and returns the decoded panel bytes.
    // The bit number comes back separately through the reference, since the panel form holds whole
    // bytes. A raw value of 1 asks for the start of the element, without bit or byte position.
    Controller toController(uPLCADR a, BYTE& bit, WORD model = 4, int raw = 0) {
        uPLCSETUP s = setupOf(model);
        // The address carries 0 in its node byte, so the 7 expected in the result can only have
        // come from this setup. The flag marks that id as set.
        s.common.flags = kPlcSetupNodeIdSet;
        s.common.nodeId = 7;
        BYTE panel[16] = {};
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &s, &bit,
                                                                                                     raw, 4),
                  1u);
        return controllerOf(panel);
    }
    // Rebuilds the panel bytes from the decoded form and converts them back. The dataForm argument
    // changes the result: with two bytes given, the node byte comes back as 0xFF and the bit or
    // byte position is restored; with null, the panel's node is returned and the remainder is
    // dropped.
    uPLCADR back(const Controller& c, BYTE* dataForm, WORD model = 4) {
        BYTE panel[9] = {c.node, c.code, 0, 0, 0, 0, c.slot, c.format, c.sign};
        std::memcpy(panel + 2, &c.byteAddress, 4);
        uPLCADR a{};
        uPLCSETUP s = setupOf(model);
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&a, panel, &s,
                                                                                                     dataForm, 4, 9),
                  1u);
        return a;
    }
};

TEST_F(JetterConversions, AddressesTravelThroughTheControllerForm) {
    // Bit areas turn the offset itself into byte and bit. Flags count from 0, so flag 9 is byte 1,
    // bit 1, and flag 2303 is byte 287, bit 7. Inputs and outputs count from 1, so output 64 is
    // bit 63, which is byte 7, bit 7. Register bits add to the register's start: bit 11 of
    // register 7 is 28 + 1 = 29, bit 3.
    const struct {
        Jetter address;
        DWORD byteAddress;
        BYTE bit;
        BYTE code;
    } cases[] = {
        {{kBit, kIn, 1, 0, 0, 3}, 0, 0, 1},  // input 1 of any slot is bit 0 of byte 0
        {{kBit, kFlag, 9}, 1, 1, 3},
        {{kBit, kFlag, 2303}, 287, 7, 3},
        {{kByte, kReg, 7, 0, 2}, 30, 0, 4},
        {{kWord, kReg, 7, 0, 2}, 30, 0, 4},   // word position 1 of register 7
        {{kBit, kReg, 7, 12}, 29, 3, 4},      // bit 11 lies in the register's second byte
        {{kDword, kReg, 1000}, 4000, 0, 4},
        {{kWord, kRegW, 17}, 34, 0, 5},
        {{kBit, kOutEx, 64, 0, 0, 79}, 7, 7, 7},
    };
    for (const auto& c : cases) {
        // Several cases expect bit 0. Starting from 0xEE proves that the call wrote the zero.
        BYTE bit = 0xEE;
        uPLCADR a = addressOf(c.address);
        // Byte 12 is the signed flag of this layout. It must arrive in the last panel byte and
        // come back in the same place, which the sign check and the last check of the loop
        // confirm.
        a.bytes[12] = 1;
        const Controller got = toController(a, bit);
        EXPECT_EQ(got.node, 7) << c.address;
        EXPECT_EQ(got.code, c.code) << c.address;
        EXPECT_EQ(got.byteAddress, c.byteAddress) << c.address;
        EXPECT_EQ(bit, c.bit) << c.address;
        EXPECT_EQ(got.slot, c.address.slot) << c.address;
        EXPECT_EQ(got.format, c.address.format) << c.address;
        EXPECT_EQ(got.sign, 1) << c.address;
        // Back again with the field's data form: the same place.
        BYTE form[2] = {static_cast<BYTE>(c.address.format == kBit ? 0 : c.address.format == kWord ? 2 : 1), bit};
        const uPLCADR again = back(got, form);
        const Jetter j = read(again);
        EXPECT_EQ(j.area, c.address.area) << c.address;
        EXPECT_EQ(j.offset, c.address.offset) << c.address;
        EXPECT_EQ(j.slot, c.address.slot) << c.address;
        // In the bit areas the offset already names the bit, and that was compared above.
        // Registers are the one area in this table where the bit is a separate, one-based number.
        if (c.address.format == kBit && c.address.area == kReg) {
            EXPECT_EQ(j.bit, c.address.bit) << c.address;
        }
        EXPECT_EQ(again.bytes[0], 0xFF) << "format bytes given: no node";
        // The format byte of the panel form is kept in byte 11, beside the format word at byte 1
        // that read returns.
        EXPECT_EQ(again.bytes[11], c.address.format);
        EXPECT_EQ(again.bytes[12], 1);
    }
    // The raw form leaves the position and the bit out.
    BYTE bit = 0;
    // Register 7 starts at 7 * 4 = 28. Byte position 2 here and bit 12 in the next check both give
    // 28 in the raw form, where the normal form gives 30 and 29.
    EXPECT_EQ(toController(addressOf({kByte, kReg, 7, 0, 2}), bit, 4, 1).byteAddress, 28u);
    EXPECT_EQ(toController(addressOf({kBit, kReg, 7, 12}), bit, 4, 1).byteAddress, 28u);
}

// The panel may hold addresses the chosen model doesn't have. The conversion still reports success
// and gives a usable place, so a project read back from a panel has no field without an area.
TEST_F(JetterConversions, UnknownControllerAddressesNameAPlaceOfTheirArea) {
    // Without format bytes the remainder is dropped and the node comes back.
    uPLCADR a = back({9, 4, 30, 0, kByte, 0}, nullptr);
    // 30 bytes at 4 per register is register 7 with 2 bytes over; with no format bytes those 2
    // don't become a position.
    EXPECT_EQ(read(a).offset, 7);
    EXPECT_EQ(read(a).position, 0);
    EXPECT_EQ(a.bytes[0], 9);
    // Register as Word exists only as the reserved area of models 1 to 4: on
    // model 6 no area has its code, so the default area's first register.
    a = back({0, 5, 34, 0, kWord, 0}, nullptr, 6);
    EXPECT_EQ(read(a).area, kReg);
    EXPECT_EQ(read(a).offset, 0);
    // The fallback gives bit 1, the first of the one-based bits, where 0 would mean no bit at all.
    EXPECT_EQ(read(a).bit, 1);
    // An address beyond every flag stays in the flag area, at one it has.
    a = back({0, 3, 0xFFFFFF, 0, kBit, 0}, nullptr);
    EXPECT_EQ(read(a).area, kFlag);
    // Byte 0xFFFFFF would be flag 134217720, which doesn't fit the 16-bit offset. The test asks
    // for some flag within the range and leaves open which one.
    EXPECT_LE(read(a).offset, 2303);
    // An unknown area code.
    a = back({0, 99, 5, 0, kBit, 0}, nullptr);
    EXPECT_EQ(read(a).area, kReg);
}

// Reads may be merged when two panel addresses share node, area code and slot, whatever their byte
// addresses. The second half checks how long a merged read may become and which fields can take
// part.
TEST_F(JetterConversions, ReadsMergeWithinOneNodeAreaAndSlot) {
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    // Two register addresses of node 1, the second 8 bytes further on. Their formats differ too,
    // DWORD and WORD, and that alone must not keep them apart.
    BYTE a[9] = {1, 4, 0, 0, 0, 0, 0, kDword, 0};
    BYTE b[9] = {1, 4, 8, 0, 0, 0, 0, kWord, 0};
    EXPECT_EQ(compatible(a, b), 1u);
    b[6] = 2;
    EXPECT_EQ(compatible(a, b), 0u) << "another slot";
    // Put back to 0 before the next change, so that each refusal below has a single cause.
    b[6] = 0;
    b[7] = kFloat;
    EXPECT_EQ(compatible(a, b), 0u) << "a float";
    b[7] = kAscii;
    EXPECT_EQ(compatible(a, b), 0u) << "a text";

    uPLCSETUP s = setupOf(4);
    uPLCADR reg = addressOf({kDword, kReg, 0}), flag = addressOf({kBit, kFlag, 0});
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    const auto setLength = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    // 60 is the register area's normal span. The flag area has none, so it answers 0 and is left
    // out of merged reads.
    EXPECT_EQ(bytes(&s, &reg), 60u);
    EXPECT_EQ(bytes(&s, &flag), 0u);
    // The host's length replaces the 60 while it lies below the area's longest read. 300 exceeds
    // that and is cut to 224.
    setLength(100);
    EXPECT_EQ(bytes(&s, &reg), 100u);
    setLength(300);
    EXPECT_EQ(bytes(&s, &reg), 224u);
    // The length stays in the plug-in between calls, as the results above show. Setting 0 drops
    // the 300, so later queries in this process start from the default.
    setLength(0);

    auto field = std::make_unique<tagFIELDREC>();
    field->fieldClass = 2;
    field->address = reg;
    BYTE count = 0;
    const auto supported = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    // A supported field also reports how many bytes it needs, 4 for a DWORD. The same register as
    // a BIT is refused further down, so the answer depends on the format as well as on the area.
    EXPECT_EQ(supported(&s, field.get(), &count), 1u);
    EXPECT_EQ(count, 4);
    field->address = addressOf({kBit, kReg, 0, 1});
    EXPECT_EQ(supported(&s, field.get(), &count), 0u) << "no BIT in an optimised read";
    EXPECT_EQ(exportOf<decltype(&ExpIsWriteOptimizationSupported)>("ExpIsWriteOptimizationSupported")(&s, field.get(),
                                                                                                       &count),
              0u);
}

TEST_F(JetterEth, FormatsFollowTheModelGroup) {
    // The page's format list of a register field: FLOAT numeric fields on
    // models 5 and 6 only, 24-bit values on models 1 to 4 only.
    const std::vector<std::string> common = {"BYTE(Bin)", "BYTE(BCD)", "WORD(Bin)", "WORD(BCD)", "DBLE WORD(Bin)",
                                             "DBLE WORD(BCD)"};
    // Appends the one format that differs between model groups to the shared list. It works on a
    // copy, so the shared list stays the same for the next case.
    const auto with = [&](const char* last) {
        std::vector<std::string> names = common;
        names.push_back(last);
        return names;
    };
    // Takes its list by value for the same reason. Matching the substring "BCD" removes the three
    // BCD entries, whatever their width.
    const auto withoutBcd = [](std::vector<std::string> names) {
        std::erase_if(names, [](const std::string& n) { return n.find("BCD") != std::string::npos; });
        return names;
    };
    // The list depends on model and display type together. Model 1 offers the 24-bit form to
    // display type 0 but FLOAT to type 3, and display type 2 gets ASCII alone on a register that
    // was opened as DWORD.
    const struct {
        WORD model;
        BYTE displayType;
        std::vector<std::string> formats;
    } cases[] = {
        {6, 0, with("FLOAT")},
        {5, 0, with("FLOAT")},
        {4, 0, with("SIGNED INT(24 Bit)")},
        {1, 0, with("SIGNED INT(24 Bit)")},
        {1, 3, withoutBcd(with("FLOAT"))},
        {6, 4, withoutBcd(with("FLOAT"))},
        {1, 1, withoutBcd(common)},
        {6, 5, withoutBcd(common)},
        {4, 2, {"ASCII"}},
    };
    for (const auto& c : cases) {
        ReferencePage page(driver.GetHandle(), addressOf({kDword, kReg, 1000}), setupOf(c.model), 0, c.displayType);
        std::vector<std::string> formats = page.pilot().items(402);
        // BIT is taken out before the comparison, so this test says nothing about when BIT is
        // offered. The order of the remaining entries does count.
        std::erase(formats, "BIT");
        EXPECT_EQ(formats, c.formats) << "model " << c.model << " display type " << int{c.displayType};
    }
}

// Takes limits of the 24-bit form through text, panel block and recipe image. The address's format
// selects the form for the text exports, while the block and recipe exports get it as class 3 and
// code 129.
TEST_F(JetterEth, SignedTwentyFourBitLimits) {
    sDISPFORMAT display{};
    display.displayType = 0;
    display.flags = 2 << 3 | kDispSigned;
    uPLCADR a = addressOf({kInt24, kReg, 0});
    const struct {
        const char* text;
        // 0 reads the text, 1 asks for the largest value and 2 for the smallest. For 1 and 2 the
        // text plays no part, which is why those cases leave it empty.
        int action;
        LONG value;
        const char* written;
    } cases[] = {
        {"123", 0, 123, "123"},
        {"-8388608", 0, -8388608, "-8388608"},
        {"9999999", 0, 8388607, "8388607"},
        {"-9999999", 0, -8388608, "-8388608"},
        {"", 1, 8388607, "8388607"},
        {"", 2, -8388608, "-8388608"},
    };
    for (const auto& c : cases) {
        DWORD value = 0;
        char text[64] = {};
        // The export takes a writable char pointer, so the literal is copied into a buffer first.
        std::strcpy(text, c.text);
        ASSERT_TRUE(exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin")(&display, &value, text, &a,
                                                                                             c.action));
        EXPECT_EQ(static_cast<LONG>(value), c.value) << c.text;
        char out[64] = {};
        exportOf<decltype(&ExpConvertMaxMin2String)>("ExpConvertMaxMin2String")(&display, value, out, &a);
        EXPECT_STREQ(out, c.written) << c.text;
    }
    // The panel keeps the low 24 bits; they come back sign-extended.
    display.minimum = static_cast<DWORD>(-5);
    display.maximum = 8388607;
    BYTE block[8] = {};
    // Class 3 with bit 7 clear means the normal byte order. The recipe case below uses 0x83, the
    // same class with the bytes reversed.
    BYTE pair[2] = {3, 0};
    const auto toPanel = exportOf<decltype(&ExpConvertMaxMinProject2PLC)>("ExpConvertMaxMinProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertMaxMinPLC2Project)>("ExpConvertMaxMinPLC2Project");
    ASSERT_EQ(toPanel(block, &display, 3, 129, 0, pair), 1u);
    // -5 is 0xFFFFFFFB; masked to 24 bits and stored low byte first it is FB FF FF 00. The maximum
    // 0x7FFFFF gives FF FF 7F 00. The minimum takes the first four bytes.
    EXPECT_EQ(std::vector<BYTE>(block, block + 8), (std::vector<BYTE>{0xFB, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0x7F, 0}));
    // Both limits are cleared, so the values checked next must have been read from the block.
    display.minimum = display.maximum = 0;
    ASSERT_EQ(fromPanel(block, &display, 3, 129, 0, pair), 1u);
    EXPECT_EQ(static_cast<LONG>(display.minimum), -5);
    EXPECT_EQ(display.maximum, 8388607u);
    // A recipe value in the other byte order.
    BYTE image[4] = {};
    BYTE reversed[2] = {0x83, 0};
    ASSERT_EQ(exportOf<decltype(&ExpConvertRecDefProject2PLC)>("ExpConvertRecDefProject2PLC")(
                  image, static_cast<DWORD>(-2), &display, reversed, 129),
              1u);
    // -2 masks to 0x00FFFFFE. Reversal covers the full four bytes, so the zero byte moves to the
    // front; the way back has to undo the reversal before it can extend the sign.
    EXPECT_EQ(std::vector<BYTE>(image, image + 4), (std::vector<BYTE>{0, 0xFF, 0xFF, 0xFE}));
    DWORD value = 0;
    ASSERT_EQ(exportOf<decltype(&ExpConvertRecDefPLC2Project)>("ExpConvertRecDefPLC2Project")(image, &value, &display,
                                                                                               reversed, 129),
              1u);
    EXPECT_EQ(static_cast<LONG>(value), -2);
}

// Adds a project's default setup to the loaded plug-in. The dialog tests change this setup from
// one opening to the next, while each test starts with a new one.
class JetterSetup : public JetterEth {
protected:
    // The base SetUp has to run first because it loads the plug-in that InitPlcDefaults then
    // calls. An assertion here stops the test before it works on a half-filled setup.
    void SetUp() override {
        JetterEth::SetUp();
        target = std::make_unique<sTARGSETUP>();
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    }
    std::unique_ptr<sTARGSETUP> target;
    uPLCSETUP setup{};
};

// Opens the dialog twice on one setup. The first run types values and confirms, the second shows
// that the stored bytes come back into the edits.
TEST_F(JetterSetup, TheDialogKeepsUnlistedModelsAndOctetsInRange) {
    // Model 1 is not offered: the list shows no choice and OK keeps it.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Jetter ETH - Setup");
        EXPECT_EQ(pilot.items(518),
                  (std::vector<std::string>{"1) JetControl 647", "2) JetControl 24x pcom7", "3) JetControl 647 pcom7"}));
        // CB_ERR means that no entry is selected. The default model 1 isn't in the list, so
        // selecting the first entry instead would silently change the model on OK.
        EXPECT_EQ(SendMessage(GetDlgItem(pilot.dialog(), 518), CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(pilot.dialog(), 517)));
        pilot.setText(550, "192");
        // An octet above 255 is stored as 0, not cut to its low byte: 300 would otherwise become
        // 44.
        pilot.setText(551, "300");
        pilot.setText(552, "0");
        pilot.setText(553, "12");
        pilot.press(IDOK);
    });
    // DoPlc runs the dialog inside this call, so the script had to be queued beforehand. The
    // checks after it see the setup as OK left it.
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(int{setup.common.model}, 1);
    EXPECT_EQ(std::vector<BYTE>(setup.bytes + 3, setup.bytes + 7), (std::vector<BYTE>{192, 0, 0, 12}));
    // The dialog sets this flag when it finds it clear, together with the model's lowest node id.
    // The node edit is hidden, so the user has no way to supply one.
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(550), "192");
        picture(pilot.dialog(), "P32MPLC208-500.png");
        // Cancel closes the second run without storing anything. The return value of the call that
        // follows is not checked, since this run is there for the edit's text and the picture.
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

// Adds controllers through a second dialog opened from the first. The same address is entered
// twice, and the second entry must be turned down with a message.
TEST_F(JetterSetup, ControllersAreToldApartByIpAddress) {
    // Collects message boxes so the refusal can be inspected afterwards. It has to exist before
    // the dialog opens.
    win32::MessageBoxSink boxes;
    // Builds a script for the inner dialog that differs in the last octet alone. The pointer is
    // captured by value and refers to a string literal, so it stays valid after the loop variable
    // is gone.
    const auto controller = [](const char* last) {
        return [last](win32::DialogPilot& pilot) {
            pilot.setText(550, "10");
            pilot.setText(551, "0");
            pilot.setText(552, "0");
            pilot.setText(553, last);
            pilot.press(IDOK);
        };
    };
    std::vector<std::string> lines;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Allowing several controllers locks the address edits of this dialog at once, because the
        // address then belongs to an entry of the list.
        pilot.check(537, true);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pilot.dialog(), 550))) << "each controller has its own address";
        for (const char* last : {"7", "7", "8"}) {
            // The inner script is queued while the outer one is running, just before the press
            // that opens the inner dialog. Queued after it, the inner dialog would have no script
            // to answer it.
            win32::scriptNextDialog(controller(last));
            pilot.press(539);
        }
        // Read before OK, because the list goes away with the dialog.
        lines = pilot.items(528);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    // Three entries were attempted, 7, 7 and 8, and two remain. The order below shows that the
    // first 7 was kept and that the 8 was still accepted after the refusal.
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 tests for a prefix. Each octet is padded to three characters, and the
    // tab ends the address column; what follows it is not compared.
    EXPECT_EQ(lines[0].rfind(" 10.  0.  0.  7\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(" 10.  0.  0.  8\t", 0), 0u) << lines[1];
    // Checked with ASSERT because calling back() on an empty list would be undefined.
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text.rfind("Entry not accepted. An IP address already exists.", 0), 0u);
}

// Fills a setup by hand, writes it to the panel's 13-byte record and reads it into an empty setup.
// The same address is then fetched as text.
TEST_F(JetterSetup, ProtocolRecordAndNodeText) {
    const BYTE ip[] = {192, 168, 0, 9};
    std::memcpy(setup.bytes + 3, ip, 4);
    setup.common.model = 5;
    setup.common.nodeId = 3;
    setup.common.flags = kPlcSetupNodeIdSet;
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                         nullptr);
    EXPECT_EQ(std::vector<BYTE>(record, record + 4), (std::vector<BYTE>{192, 168, 0, 9}));
    EXPECT_EQ(record[10], 5);
    // A little-endian word at byte 11 holds node id 3 with bit 15 set. The model number is the
    // byte before it.
    EXPECT_EQ(record[11] | record[12] << 8, 0x8003);
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                         nullptr);
    // Compares chosen bytes, the four address octets among them, instead of the whole setup. The
    // record doesn't claim to carry everything a setup holds.
    for (const std::size_t at : {1, 3, 4, 5, 6, 36}) EXPECT_EQ(back.bytes[at], setup.bytes[at]) << at;

    using NodeText = DWORD (*)(uPLCSETUP*, char*);
    const auto nodeText = exportOf<NodeText>("ExpGetPLCNodeStringAsIP");
    // Stops the test if the export is not found, since the next step calls through this pointer.
    ASSERT_NE(nodeText, nullptr);
    char text[32] = {};
    EXPECT_EQ(nodeText(&setup, text), 1u);
    // The padding is part of the format: a 0 takes three characters, so the text has the same
    // length for every address.
    EXPECT_STREQ(text, "192.168.  0.  9");
}

// Reads the field behind the page, not the controls. Comparing it with a control's text elsewhere
// shows that both sides were updated.
Jetter addressOn(const ReferencePage& page) { return read(page.field->address); }

// Typed and spun values are corrected by the page, after the parser has had its say. The three
// blocks cover a slot area, a register without slot, and a register field showing a bit.
TEST_F(JetterEth, PageEditsSlotOffsetAndPositions) {
    {
        // The field starts at slot 2, input 5 on a model with slots 1 to 8 and inputs 1 to 16.
        // These ranges decide the wrapped values below.
        ReferencePage page(driver.GetHandle(), addressOf({kBit, kIn, 5, 0, 0, 2}), setupOf(4));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "IN2.5");
        EXPECT_EQ(page.pilot().text(405), "2");
        // 9 lies above the last slot and becomes the first, not the last. Slots wrap in this way
        // whether typed or spun.
        page.enter(405, "9");  // JetControl 647: slots 1 to 8
        EXPECT_EQ(addressOn(page).slot, 1);
        // Control 418 is the slot's spin and the 1 steps down. From slot 1 that leads to 8.
        page.spin(418, 1);
        EXPECT_EQ(addressOn(page).slot, 8) << "the slot wraps below its first";
        // 17 is one above the slot's 16 inputs and wraps to 1. The slot keeps the 8 it had.
        page.enter(404, "17");
        EXPECT_EQ(addressOn(page).offset, 1);
        EXPECT_EQ(page.pilot().text(407), "IN8.1");
        // The parser accepts slot 9 because it fits a byte, and the page then wraps it to 1. Both
        // stages are needed: without the second, an address outside the model would reach the
        // field.
        page.enter(407, "IN9.3");
        EXPECT_EQ(addressOn(page).slot, 1) << "a typed slot beyond the area's wraps";
        // Puts the field back on a known address before the picture is taken.
        page.enter(407, "IN8.1");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(g_page, 428))) << "a bit area has no bit list";
        picture(g_page, "P32MPLC208-FIELDREFPPG.png");
    }
    {
        ReferencePage page(driver.GetHandle(), addressOf({kDword, kReg, 20}), setupOf(4));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page, 405))) << "registers have no slot";
        page.enter(407, "REG20.3");
        // The suffix is accepted and then dropped, so the DWORD still starts at byte 0. The
        // comparison covers position and bit together.
        EXPECT_EQ(addressOn(page), (Jetter{kDword, kReg, 20})) << "a DWORD has no byte position";
        page.enter(407, "FLAG9");
        EXPECT_EQ(addressOn(page).area, kFlag);
        // A refused text must leave the field alone and also restore the edit, which shows the
        // last valid address again.
        page.enter(407, "nonsense");
        EXPECT_EQ(addressOn(page).area, kFlag) << "a text no area takes leaves the field";
        EXPECT_EQ(page.pilot().text(407), "FLAG9");
    }
    {
        ReferencePage page(driver.GetHandle(), addressOf({kBit, kReg, 100, 3}), setupOf(4));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(g_page, 428)));
        // One entry for each bit of a four-byte register. The stored bit 3 appears in the text as
        // .2, since the text counts from 0.
        EXPECT_EQ(page.pilot().items(428).size(), 32u);
        EXPECT_EQ(page.pilot().text(407), "REG100.2");
    }
}

// Parsing a text and being allowed to use its area are separate questions. REGW5 is a valid
// address on model 2, yet the page won't leave an ordinary field there.
TEST_F(JetterEth, PageMovesFieldsToAreasTheyMayUse) {
    // Register as Word is only the reserved area of models 1 to 4: an
    // ordinary field typed there moves to the first area it may use.
    ReferencePage page(driver.GetHandle(), addressOf({kDword, kReg, 20}), setupOf(2));
    page.enter(407, "REGW5");
    // The replacement is complete: the format changes to BIT and slot and offset take the area's
    // first values, 1 and 1. Nothing of the typed 5 is kept.
    EXPECT_EQ(addressOn(page), (Jetter{kBit, kIn, 1, 0, 0, 1}));
    EXPECT_EQ(page.pilot().text(407), "IN1.1");
    // A reserved-area field is offered Register as Word alone.
    ReferencePage block(driver.GetHandle(), addressOf({kWord, kRegW, 5}), setupOf(2), 1u << 22);
    EXPECT_EQ(block.pilot().items(403), (std::vector<std::string>{"Register as Word"}));
}

// FLOAT values live in part of the register area, and which part depends on the model. The test
// walks both ends of that part by typing and by spinning.
TEST_F(JetterEth, FloatFieldsKeepToTheFloatRegisters) {
    const struct {
        WORD model;
        BYTE displayType;
        // First and last register a FLOAT may use. Model 5 has its own range; models 2 and 6 share
        // one.
        DWORD low, high;
    } cases[] = {{6, 0, 1000, 62463}, {6, 3, 1000, 62463}, {5, 0, 12000, 65279}, {2, 4, 1000, 62463}};
    for (const auto& c : cases) {
        ReferencePage page(driver.GetHandle(), addressOf({kFloat, kReg, 5000}), setupOf(c.model), 0, c.displayType);
        // Without this stop, a page that changed the format would go on to be tested against the
        // ordinary register range, and the later failures would mislead.
        ASSERT_EQ(addressOn(page).format, kFloat) << c.model;
        // A typed register is pulled to the nearer end, 5 up to the low limit here and 65535 down
        // to the high one below. Slots behave differently and wrap.
        page.enter(404, "5");
        EXPECT_EQ(addressOn(page).offset, c.low) << c.model;
        // Spinning does wrap. One step down from the low end gives the high end, and one step up
        // returns to the low end.
        page.spin(1);
        EXPECT_EQ(addressOn(page).offset, c.high) << c.model << ": the spin wraps below the first";
        page.spin(0);
        EXPECT_EQ(addressOn(page).offset, c.low) << c.model;
        page.enter(404, "65535");
        EXPECT_EQ(addressOn(page).offset, c.high) << c.model;
    }
    // Models 1 to 4 offer FLOAT to bargraphs only.
    ReferencePage numeric(driver.GetHandle(), addressOf({kFloat, kReg, 5000}), setupOf(2));
    EXPECT_NE(addressOn(numeric).format, kFloat);
}

// Sends the page the two notifications that sign and unsign a field. The flag in the display
// format and the copy in address byte 12 must change together, since the address conversion takes
// the sign from that byte.
TEST_F(JetterEth, TheSignedFlagTravelsWithTheAddress) {
    ReferencePage page(driver.GetHandle(), addressOf({kWord, kReg, 20}), setupOf(4));
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(2563, 0), 0);
    EXPECT_TRUE(page.field->display.flags & kDispSigned);
    EXPECT_EQ(page.field->address.bytes[12], 1);
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(2564, 0), 0);
    EXPECT_FALSE(page.field->display.flags & kDispSigned);
    EXPECT_EQ(page.field->address.bytes[12], 0);
}

}  // namespace

namespace {

// The axis-and-motor member of uPLCADR.
struct Pmac {
    WORD format = 0;
    WORD area = 0;
    // Four bytes wide, unlike the slot layout. That moves the bit to byte 9 and the byte position
    // to 11.
    DWORD offset = 0;
    WORD bit = 0;
    // Position, axis and motor take bytes 11, 12 and 13. Byte 12 is the signed flag in plug-in
    // 208's layout, so code that handles the sign has to know which layout it works on.
    BYTE position = 0, axis = 0, motor = 0;
};
// The packed counterpart of readPmac. The node in byte 0 stays zero; change both functions
// together if an offset moves, or round trips would agree on the wrong byte.
uPLCADR pmacAddress(const Pmac& p) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &p.format, 2);
    std::memcpy(a.bytes + 3, &p.area, 2);
    std::memcpy(a.bytes + 5, &p.offset, 4);
    std::memcpy(a.bytes + 9, &p.bit, 2);
    a.bytes[11] = p.position;
    a.bytes[12] = p.axis;
    a.bytes[13] = p.motor;
    return a;
}
Pmac readPmac(const uPLCADR& a) {
    Pmac p;
    std::memcpy(&p.format, a.bytes + 1, 2);
    std::memcpy(&p.area, a.bytes + 3, 2);
    std::memcpy(&p.offset, a.bytes + 5, 4);
    std::memcpy(&p.bit, a.bytes + 9, 2);
    p.position = a.bytes[11];
    p.axis = a.bytes[12];
    p.motor = a.bytes[13];
    return p;
}
// Includes axis and motor, so an address that lands on the right register of the wrong axis does
// not compare equal.
bool operator==(const Pmac& a, const Pmac& b) {
    return a.format == b.format && a.area == b.area && a.offset == b.offset && a.bit == b.bit &&
           a.position == b.position && a.axis == b.axis && a.motor == b.motor;
}
std::ostream& operator<<(std::ostream& out, const Pmac& p) {
    return out << "{format " << p.format << ", area " << p.area << ", offset " << p.offset << ", bit " << p.bit
               << ", position " << int{p.position} << ", axis " << int{p.axis} << ", motor " << int{p.motor} << "}";
}

// The same number as kInt24 in the slot-addressed plug-in. Formats 1 to 9 are shared by the tests,
// but 10 has a meaning of its own here.
constexpr WORD kRaw = 10;
// Lists the areas the tests use, with gaps where an area is left out. The numbers count on from
// the last one written: kI is 11, kIFloat 12, kIRaw 13 and kP 14. The controller's area code is
// one less.
enum PmacArea : WORD {
    kMotorStatus = 1, kMotorPosition, kAxisDefinition = 5, kQ = 8, kGlobalStatus = 10, kI, kIFloat, kIRaw, kP,
    kXMemory = 19, kLMemory = 21, kCommand = 22
};
constexpr WORD kPmacModel = 1, kTurbo = 2;

// Fixture for plug-in 106, whose addresses hold an axis and a motor where the slot-addressed ones
// hold a slot.
class DeltaTauPmac : public plctest::MemberFixture {
protected:
    void SetUp() override { load(106); }
};

TEST_F(DeltaTauPmac, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 124u);
    EXPECT_EQ(text(1), "124.124.64");
    EXPECT_EQ(text(2), "Delta Tau PMAC ");
    EXPECT_EQ(text(50), "The Attached Panel is Made for Delta Tau PMAC but the Current Project Specifies a Different Type");
    expectPanelDriver(0xC0, 124, 0x40, "Delta Tau PMAC V4.00");
    // Filled with 7 so that the four zeros expected below prove that the export wrote all five
    // values.
    DWORD capability[5] = {7, 7, 7, 7, 7};
    ASSERT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(std::vector<DWORD>(capability, capability + 5), (std::vector<DWORD>{1, 0, 0, 0, 0}));
    // The length of the panel form in bytes. The conversion test checks the same limit by looking
    // at the ninth byte.
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 8u);

    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(int{target->protocolNumber}, 124);
    EXPECT_EQ(int{setup.common.model}, kPmacModel);
    // Baud-rate index 6, no parity, 8 data bits, 1 stop bit.
    EXPECT_EQ(int{setup.common.serial}, 6 | 1 << 4);
}

// The number before the dot is a motor in some areas and an axis in others, and one area has both.
// Formats follow the area: the same DWORD start ends as FLOAT in kQ and as RAW in kIRaw.
TEST_F(DeltaTauPmac, TextsReadAndWriteBack) {
    struct Case {
        const char* input;
        WORD model;
        Pmac start;
        bool taken;
        Pmac expected;
        const char* written;
    };
    // The bit start holds bit 3 on purpose. L10.33 names a bit beyond the 32 of its element, and
    // the result keeps the 3 instead of refusing the text.
    const Pmac dword{kDword, kI, 0}, bit{kBit, kI, 0, 3};
    // The dot belongs to the text even where no offset follows: MPOS3. ends with it, and MSTA3 is
    // refused for want of it. An area that is a single place has no number at all, so CMND is
    // taken and CMND5 is not. Hexadecimal areas read 10 as 16, and X10000 exceeds their last
    // offset.
    const Case cases[] = {
        {"MSTA3.1", kPmacModel, dword, true, {kDword, kMotorStatus, 1, 0, 0, 0, 3}, "MSTA3.1"},
        {"MPOS3.", kPmacModel, dword, true, {kFloat, kMotorPosition, 0, 0, 0, 0, 3}, "MPOS3."},
        {"Q2.100", kPmacModel, dword, true, {kFloat, kQ, 100, 0, 0, 2, 0}, "Q2.100"},
        {"ADEF2.5.", kPmacModel, dword, true, {kRaw, kAxisDefinition, 0, 0, 0, 2, 5}, "ADEF2.5."},
        {"I130", kPmacModel, dword, true, {kDword, kI, 130}, "I130"},
        {"IF130", kPmacModel, dword, true, {kFloat, kIFloat, 130}, "IF130"},
        {"ir7", kPmacModel, dword, true, {kRaw, kIRaw, 7}, "IR7"},
        {"P1000", kPmacModel, dword, true, {kFloat, kP, 1000}, "P1000"},
        {"P8191", kTurbo, dword, true, {kFloat, kP, 8191}, "P8191"},
        // The X, Y and L memories count in hexadecimal.
        {"X1A2F", kPmacModel, dword, true, {kDword, kXMemory, 0x1A2F}, "X1A2F"},
        {"X10", kPmacModel, dword, true, {kDword, kXMemory, 16}, "X10"},
        // Bit texts count from 1.
        {"L10.17", kPmacModel, bit, true, {kBit, kLMemory, 16, 17}, "L10.17"},
        {"L10.32", kPmacModel, bit, true, {kBit, kLMemory, 16, 32}, "L10.32"},
        {"L10.33", kPmacModel, bit, true, {kBit, kLMemory, 16, 3}, "L10.3"},
        {"GSTA0.5", kPmacModel, bit, true, {kBit, kGlobalStatus, 0, 5}, "GSTA0.5"},
        {"CMND", kPmacModel, dword, true, {kRaw, kCommand, 0}, "CMND"},
        // Axis and motor numbers are held to their byte only (the page wraps them).
        {"Q9.5", kPmacModel, dword, true, {kFloat, kQ, 5, 0, 0, 9, 0}, "Q9.5"},
        {"Q300.5", kPmacModel, dword, false, {}, ""},
        {"P1024", kPmacModel, dword, false, {}, ""},
        {"X10000", kPmacModel, dword, false, {}, ""},
        {"MSTA3", kPmacModel, dword, false, {}, ""},
        {"CMND5", kPmacModel, dword, false, {}, ""},
    };
    for (const auto& c : cases) {
        uPLCADR address = pmacAddress(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(readPmac(address), c.expected) << c.input;
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
}

// Checks the eight-byte form, which carries axis and motor in place of slot, format and sign.
// Elements here are four bytes wide.
TEST_F(DeltaTauPmac, AddressesTravelThroughTheControllerForm) {
    const struct {
        Pmac address;
        DWORD byteAddress;
        BYTE bit;
    } cases[] = {
        {{kDword, kGlobalStatus, 1}, 4, 0},
        {{kBit, kLMemory, 16, 17}, 66, 0},
        {{kByte, kXMemory, 3, 0, 2}, 14, 0},
        {{kDword, kMotorStatus, 1, 0, 0, 0, 7}, 4, 0},
        {{kFloat, kQ, 1000, 0, 0, 4}, 4000, 0},
        {{kDword, kP, 0x1000000}, 0, 0},  // beyond the area: still no wrap of 32 bits
    };
    for (const auto& c : cases) {
        uPLCADR a = pmacAddress(c.address);
        uPLCSETUP s = setupOf(kTurbo);
        BYTE panel[16] = {};
        // Every case expects bit 0, so the variable starts with another value to show that the
        // call sets it.
        BYTE bit = 0xEE;
        ASSERT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &s, &bit,
                                                                                                     0, 4),
                  1u);
        // For the offset beyond the area, the area code is the one thing compared. The conversion
        // has to finish and name the right area; the address it gives is left open.
        if (c.address.offset > 0xFFFF) {
            EXPECT_EQ(panel[1], kP - 1);
            continue;
        }
        DWORD byteAddress = 0;
        std::memcpy(&byteAddress, panel + 2, 4);
        // Area numbers start at 1 and the controller's codes at 0.
        EXPECT_EQ(panel[1], c.address.area - 1) << c.address;
        EXPECT_EQ(byteAddress, c.byteAddress) << c.address;
        EXPECT_EQ(bit, c.bit) << c.address;
        EXPECT_EQ(panel[6], c.address.axis) << c.address;
        EXPECT_EQ(panel[7], c.address.motor) << c.address;
        // The buffer was cleared to 0 and is longer than the form, so a ninth byte written by the
        // call with another value would show.
        EXPECT_EQ(panel[8], 0) << "the controller form ends at 8 bytes";
        uPLCADR back{};
        // The first byte tells a bit from a whole value and the second gives the bit inside the
        // addressed byte. Together with address 66 this restores bit 17: (66 - 64) * 8 + 0 + 1.
        BYTE form[2] = {static_cast<BYTE>(c.address.format == kBit ? 0 : 3), bit};
        ASSERT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &s,
                                                                                                     form, 4, 8),
                  1u);
        const Pmac got = readPmac(back);
        EXPECT_EQ(got.area, c.address.area) << c.address;
        EXPECT_EQ(got.offset, c.address.offset) << c.address;
        EXPECT_EQ(got.axis, c.address.axis) << c.address;
        EXPECT_EQ(got.motor, c.address.motor) << c.address;
        if (c.address.format == kBit) {
            EXPECT_EQ(got.bit, c.address.bit) << c.address;
        }
    }
    // An unknown area code: I Variable INTEGER at offset 0.
    BYTE panel[8] = {0, 77, 4, 0, 0, 0, 0, 0};
    uPLCADR back{};
    uPLCSETUP s = setupOf(kPmacModel);
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &s, nullptr, 4, 8);
    // Format 0 follows from passing no format bytes. The offset in the panel bytes is ignored once
    // the area code is unknown.
    EXPECT_EQ(readPmac(back), (Pmac{0, kI, 0, 1}));
}

// Axis and motor are the last two bytes of the form and both take part in the decision. Addresses
// 0 and 4 of one motor may share a read; another motor ends it.
TEST_F(DeltaTauPmac, ReadsMergeWithinOneAxisAndMotor) {
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE a[8] = {1, 0, 0, 0, 0, 0, 0, 3};
    BYTE b[8] = {1, 0, 4, 0, 0, 0, 0, 3};
    EXPECT_EQ(compatible(a, b), 1u);
    b[7] = 4;
    EXPECT_EQ(compatible(a, b), 0u) << "another motor";
    uPLCSETUP s = setupOf(kPmacModel);
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    // The span is set per area: 8 bytes for the status areas, 32 for the two memories. 0 means
    // that the area takes no part in merged reads.
    for (const auto& [area, expected] : {std::pair<WORD, DWORD>{kMotorStatus, 8}, {kGlobalStatus, 8}, {kXMemory, 32},
                                         {kLMemory, 32}, {kI, 0}}) {
        uPLCADR address = pmacAddress({kDword, area, 0});
        EXPECT_EQ(bytes(&s, &address), expected) << area;
    }
    const auto isText = exportOf<decltype(&ExpIsASCIIDataFormat)>("ExpIsASCIIDataFormat");
    uPLCADR raw = pmacAddress({kRaw, kIRaw, 0}), text = pmacAddress({kAscii, kIRaw, 0}), value = pmacAddress({kDword, kI, 0});
    // RAW counts as text although it is a format of its own. The area of the address is the same
    // for both positive checks, so the format alone decides.
    EXPECT_TRUE(isText(&raw));
    EXPECT_TRUE(isText(&text));
    EXPECT_FALSE(isText(&value));
}

Pmac pmacOn(const ReferencePage& page) { return readPmac(page.field->address); }

// The same typed axis gives different results on the two models, because the page wraps against
// the model's range and not against a fixed one.
TEST_F(DeltaTauPmac, PageWrapsAxisAndMotorIntoTheModelsRange) {
    {
        ReferencePage page(driver.GetHandle(), pmacAddress({kFloat, kQ, 5, 0, 0, 2}), setupOf(kPmacModel));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "Q2.5");
        page.enter(407, "Q9.5");
        EXPECT_EQ(pmacOn(page).axis, 1) << "9 lies above the PMAC's axes 1 to 8";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page, 406))) << "Q variables have no motor";
        picture(g_page, "P32MPLC106-FIELDREFPPG.png");
    }
    {
        ReferencePage page(driver.GetHandle(), pmacAddress({kFloat, kQ, 5, 0, 0, 2}), setupOf(kTurbo));
        page.enter(407, "Q9.5");
        // 9 is within this model's axes, so it stays where the smaller model turned it into 1.
        EXPECT_EQ(pmacOn(page).axis, 9);
        page.enter(407, "MSTA40.0");
        // The axis returns to 0 because this area has none, and the format moves from FLOAT to the
        // area's DWORD. A value left over from the kQ address would show in this comparison.
        EXPECT_EQ(pmacOn(page), (Pmac{kDword, kMotorStatus, 0, 0, 0, 0, 1})) << "motor 40 wraps to the first";
        // Control 419 is the motor's spin, beside 418 for slot or axis. One step down from motor 1
        // gives 32, the last one of this model.
        page.spin(419, 1);
        EXPECT_EQ(pmacOn(page).motor, 32);
        EXPECT_EQ(page.pilot().text(407), "MSTA32.0");
    }
    {
        // A RAW area takes ASCII fields only: a numeric field moves on.
        ReferencePage numeric(driver.GetHandle(), pmacAddress({kRaw, kIRaw, 5}), setupOf(kPmacModel));
        EXPECT_NE(pmacOn(numeric).area, kIRaw);
    }
    {
        // Display type 2 is the text field, for which a RAW area is allowed. The field stays, and
        // RAW is the one format on offer.
        ReferencePage text(driver.GetHandle(), pmacAddress({kRaw, kIRaw, 5}), setupOf(kPmacModel), 0, 2);
        EXPECT_EQ(pmacOn(text).area, kIRaw);
        EXPECT_EQ(text.pilot().items(402), (std::vector<std::string>{"RAW"}));
    }
}

// This layout has no byte for the sign. The flag must change in the display format alone, because
// the byte where plug-in 208 keeps its copy holds the axis here.
TEST_F(DeltaTauPmac, TheSignLeavesTheAxisAlone) {
    auto field = std::make_unique<tagFIELDREC>();
    // Axis 6 is neither 0 nor 1, the two values a stray sign write would leave behind.
    field->address = pmacAddress({kDword, kI, 5, 0, 0, 6});
    exportOf<decltype(&ExpOnSignedUnsigned)>("ExpOnSignedUnsigned")(field.get(), 1);
    EXPECT_TRUE(field->display.flags & kDispSigned);
    EXPECT_EQ(readPmac(field->address).axis, 6);
}

// Both models are listed here, in contrast to plug-in 208, whose list leaves some out. Cancel
// leaves the default setup untouched.
TEST_F(DeltaTauPmac, TheSetupDialogOffersBothModels) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Delta-Tau PMAC Setup");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) PMAC", "2) Turbo PMAC"}));
        picture(pilot.dialog(), "P32MPLC106-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

}  // namespace

namespace {

// Areas of plug-in 121 as used in the tests, with gaps as before: kRunProgram is 8, kServoOn 11
// and kServoOff 12. The page reports a command area as 900 plus this number.
enum SelArea : WORD {
    kGlobal = 1, kFlags, kInputs, kOutputs, kPoint, kJogVelocity, kJogAcceleration, kRunProgram, kHome = 10,
    kServoOn, kServoOff, kPointMove = 16, kReset = 18
};

// The point-data member: the 10-byte member with a 16-bit axis at 10.
struct Sel {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
    BYTE position = 0;
    // Two bytes wide in the address, although the panel form gives it one. The word starts at byte
    // 10, where the slot-addressed layout has its slot.
    WORD axis = 0;
};
// Clears the record first, so the tag bytes further up are zero until a test sets them.
uPLCADR selAddress(const Sel& s) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &s.format, 2);
    std::memcpy(a.bytes + 3, &s.area, 2);
    std::memcpy(a.bytes + 5, &s.offset, 2);
    std::memcpy(a.bytes + 7, &s.bit, 2);
    a.bytes[9] = s.position;
    std::memcpy(a.bytes + 10, &s.axis, 2);
    return a;
}
Sel readSel(const uPLCADR& a) {
    Sel s;
    std::memcpy(&s.format, a.bytes + 1, 2);
    std::memcpy(&s.area, a.bytes + 3, 2);
    std::memcpy(&s.offset, a.bytes + 5, 2);
    std::memcpy(&s.bit, a.bytes + 7, 2);
    s.position = a.bytes[9];
    std::memcpy(&s.axis, a.bytes + 10, 2);
    return s;
}
bool operator==(const Sel& a, const Sel& b) {
    return a.format == b.format && a.area == b.area && a.offset == b.offset && a.bit == b.bit &&
           a.position == b.position && a.axis == b.axis;
}
std::ostream& operator<<(std::ostream& out, const Sel& s) {
    return out << "{format " << s.format << ", area " << s.area << ", offset " << s.offset << ", bit " << s.bit
               << ", position " << int{s.position} << ", axis " << s.axis << "}";
}

// Fixture for plug-in 121. Its areas have long names with blanks in them, and some are commands
// instead of data.
class SuperSelNet : public plctest::MemberFixture {
protected:
    void SetUp() override { load(121); }
};

// Pins the plug-in's identity and new-project defaults, and also which exports are absent. A host
// can choose its own behaviour by finding no export, so adding one would change more than this
// plug-in.
TEST_F(SuperSelNet, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 139u);
    EXPECT_EQ(text(1), "139.139.64");
    EXPECT_EQ(text(2), "SuperSelNet   ");
    EXPECT_EQ(text(50), "The Attached Panel is Made for IAI Sellnet port but the Current Project Specifies a Different Type");
    expectPanelDriver(0xC0, 139, 0x40, "SellNet 4.00");
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 5u);
    // The host answers merged writes itself.
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpIsWriteOptimizationSupported"), nullptr);
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpNumBytesForWriteOptimization"), nullptr);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // Differs from plug-in 106 in the baud-rate index alone, 7 instead of 6.
    EXPECT_EQ(int{setup.common.serial}, 7 | 1 << 4);
    EXPECT_EQ(setup.bytes[3] | setup.bytes[4] << 8, 1);
    uPLCSETUP s = setupOf(1);
    // Runs through areas 1 to 19, including the command areas and the ones hidden from the page. A
    // merged read spans 1 in each of them.
    for (WORD area = 1; area <= 19; ++area) {
        uPLCADR address = selAddress({kDword, area, 1});
        EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&s, &address), 1u);
    }
}

// Blanks inside a name make prefixes overlap, so the parser has to settle on the area whose name
// is followed directly by a number, or by nothing for an area without one.
TEST_F(SuperSelNet, LongMnemonicsReadAndWriteBack) {
    const struct {
        const char* input;
        Sel start;
        bool taken;
        Sel expected;
        const char* written;
    } cases[] = {
        {"GLOBAL VARIABLE250", {kDword, kGlobal, 200}, true, {kDword, kGlobal, 250}, "GLOBAL VARIABLE250"},
        {"Global Variable250", {kDword, kGlobal, 200}, true, {kDword, kGlobal, 250}, "GLOBAL VARIABLE250"},
        {"FLAG700", {kDword, kGlobal, 200}, true, {kBit, kFlags, 700}, "FLAG700"},
        {"OUTPUT PORT310", {kDword, kGlobal, 200}, true, {kBit, kOutputs, 310}, "OUTPUT PORT310"},
        {"POINT3.120", {kDword, kGlobal, 200}, true, {kDword, kPoint, 120, 0, 0, 3}, "POINT3.120"},
        // "Point Move" begins with "Point": a number must follow the prefix.
        {"POINT MOVE5", {kDword, kGlobal, 200}, true, {kDword, kPointMove, 5}, "POINT MOVE5"},
        {"RUN PROGRAM5", {kDword, kGlobal, 200}, true, {kDword, kRunProgram, 5}, "RUN PROGRAM5"},
        {"SERVO OFF3", {kDword, kGlobal, 200}, true, {kDword, kServoOff, 3}, "SERVO OFF3"},
        {"SERVO ON3", {kDword, kGlobal, 200}, true, {kDword, kServoOn, 3}, "SERVO ON3"},
        {"RESET", {kDword, kGlobal, 200}, true, {kAscii, kReset, 1}, "RESET"},
        // A numeric field takes no BIT in Global Variable: the text names the whole value.
        {"GLOBAL VARIABLE250.15", {kBit, kGlobal, 200, 2}, true, {kDword, kGlobal, 250}, "GLOBAL VARIABLE250"},
        {"GLOBAL VARIABLE199", {kDword, kGlobal, 200}, false, {}, ""},
        {"HOME12", {kDword, kGlobal, 200}, false, {}, ""},
    };
    for (const auto& c : cases) {
        uPLCADR address = selAddress(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(readSel(address), c.expected) << c.input;
        EXPECT_EQ(format(address, setupOf(1)), c.written) << c.input;
    }
}

// The controller address counts in units that depend on the area. Areas with mirrored words
// exchange the two bytes, which changes both the byte position and the place of a bit.
TEST_F(SuperSelNet, ElementAddressesAndMirroredJogWords) {
    const struct {
        Sel address;
        // Flag 700 is byte 87, bit 4. Word 3 of a jog area starts at byte 6, and with the bytes
        // mirrored position 0 is at 7 and position 1 at 6. The 32-bit areas count whole elements,
        // so variable 250 stays 250.
        WORD element;
        BYTE bit;
    } cases[] = {
        {{kBit, kFlags, 700}, 87, 4},
        {{kWord, kJogVelocity, 3}, 6, 0},
        {{kByte, kJogVelocity, 3, 0, 0}, 7, 0},   // the byte positions are mirrored
        {{kByte, kJogVelocity, 3, 0, 1}, 6, 0},
        {{kBit, kJogAcceleration, 3, 2}, 7, 1},   // bit 1 lies in the controller's second byte
        {{kDword, kGlobal, 250}, 250, 0},
        {{kDword, kPoint, 120, 0, 0, 3}, 120, 0},
    };
    for (const auto& c : cases) {
        uPLCADR a = selAddress(c.address);
        uPLCSETUP s = setupOf(1);
        // Filled with 0xEE for two reasons: expected zeros are proved to be written, and byte 5
        // shows that the form ends after five bytes.
        BYTE panel[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        BYTE bit = 0xEE;
        ASSERT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &s, &bit,
                                                                                                     0, 4),
                  1u);
        EXPECT_EQ(panel[2] | panel[3] << 8, c.element) << c.address;
        EXPECT_EQ(bit, c.bit) << c.address;
        // One byte carries the axis, which is enough for the axes 1 to 8 the page allows.
        EXPECT_EQ(panel[4], c.address.axis) << c.address;
        EXPECT_EQ(panel[5], 0xEE) << "the controller form ends at 5 bytes";
        uPLCADR back{};
        const bool bitForm = c.address.format == kBit;
        BYTE form[2] = {static_cast<BYTE>(bitForm ? 0 : c.address.format == kByte ? 1 : 2), bit};
        ASSERT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &s,
                                                                                                     form, 4, 5),
                  1u);
        const Sel got = readSel(back);
        // These two areas convert towards the panel but not back. Their code leads to the default
        // area at its first offset, 200, so the remaining comparisons don't apply to them.
        if (c.address.area == kJogVelocity || c.address.area == kJogAcceleration) {
            // The jog settings are offered to no field: their code comes back as the default area.
            EXPECT_EQ(got, (Sel{0, kGlobal, 200, 1})) << c.address;
            continue;
        }
        EXPECT_EQ(got.area, c.address.area) << c.address;
        EXPECT_EQ(got.offset, c.address.offset) << c.address;
        EXPECT_EQ(got.axis, c.address.axis) << c.address;
        if (c.address.format == kByte) {
            EXPECT_EQ(got.position, c.address.position) << c.address;
        }
        if (bitForm && c.address.area == kJogAcceleration) {
            EXPECT_EQ(got.bit, c.address.bit) << c.address;
        }
    }
    BYTE panel[5] = {0, 99, 1, 0, 0};
    uPLCADR back{};
    uPLCSETUP s = setupOf(1);
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &s, nullptr, 4, 5);
    // An unknown code takes the same way out as the hidden areas: no format, the first variable,
    // and bit 1.
    EXPECT_EQ(readSel(back), (Sel{0, kGlobal, 200, 1}));
}

Sel selOn(const ReferencePage& page) { return readSel(page.field->address); }

// Separates data areas from command areas. OK on a data area clears the report flag; OK on a
// command area sets it and passes a number to the host.
TEST_F(SuperSelNet, PageOffersFieldAreasAndReportsCommandAreas) {
    {
        ReferencePage page(driver.GetHandle(), selAddress({kDword, kGlobal, 250}), setupOf(1));
        ASSERT_TRUE(page.attached);
        const std::vector<std::string> areas = page.pilot().items(403);
        // Hidden areas are checked by name and must be absent, while a command such as Run Program
        // must be present. The complete list isn't compared.
        for (const char* hidden : {"Jog Velocity", "Jog Acceleration", "Jog fwd", "Jog rev", "Halt"})
            EXPECT_EQ(std::find(areas.begin(), areas.end(), hidden), areas.end()) << hidden;
        EXPECT_NE(std::find(areas.begin(), areas.end(), "Run Program"), areas.end());
        const std::vector<std::string> formats = page.pilot().items(402);
        EXPECT_NE(std::find(formats.begin(), formats.end(), "FLOAT"), formats.end());
        picture(g_page, "P32MPLC121-FIELDREFPPG.png");
        // OK drops the field's tag link (record byte 88 bit 7, the tag index word at 91).
        page.field->address.bytes[25] |= 0x80;
        // Gives the field a tag index to lose. Without these two writes, the zeros checked after
        // OK would have been there from the start.
        page.field->address.bytes[28] = 5;
        page.command(IDOK);
        // Bit 0x2 is the report flag. Compare the command area below, where OK sets the same bit.
        EXPECT_EQ(page.context->kindFlags & 0x2, 0u);
        EXPECT_EQ(page.field->address.bytes[25] & 0x80, 0);
        EXPECT_EQ(page.field->address.bytes[28] | page.field->address.bytes[29] << 8, 0);
    }
    {
        // FLOAT is a Global Variable format only.
        ReferencePage page(driver.GetHandle(), selAddress({kFloat, kPoint, 120, 0, 0, 3}), setupOf(1));
        // The format is replaced while the address stays, as the unchanged text shows. An area the
        // field may not use would have moved it elsewhere.
        EXPECT_NE(selOn(page).format, kFloat);
        EXPECT_EQ(page.pilot().text(407), "POINT3.120");
        // The page's slot edit serves as the axis edit in this plug-in. 12 lies above the last
        // axis and wraps to the first.
        page.enter(405, "12");
        EXPECT_EQ(selOn(page).axis, 1) << "axes 1 to 8";
    }
    {
        // A command is fixed when it is chosen: the format list and the address text are both
        // locked, and its area number can be changed through the area list alone.
        ReferencePage page(driver.GetHandle(), selAddress({kDword, kHome, 3}), setupOf(1));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page, 402))) << "a command area's format is fixed";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page, 407)));
        page.command(IDOK);
        EXPECT_EQ(page.context->kindFlags & 0x2, 0x2u);
        // 900 plus the area number, here 910. The host learns from it which command was chosen.
        EXPECT_EQ(page.context->reportWord, 900u + kHome);
    }
}

// The node edit is visible and used in this plug-in. 200 must survive OK, so the value is kept
// within a byte and not within a smaller range.
TEST_F(SuperSelNet, TheSetupDialog) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "SuperSEL - Setup");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) SuperSelNet "}));
        pilot.setText(517, "200");
        picture(pilot.dialog(), "P32MPLC121-500.png");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(int{setup.common.nodeId}, 200) << "slave ids 0 to 255";
}

}  // namespace

namespace {

// The ASIC/2 member: controller id word 0, format 2, object type 4, index 6,
// bit 8, byte position 10, attribute word 11.
struct Asic {
    WORD format = 0;
    WORD area = 0;
    // Takes the place of the offset in the other layouts. The fields before it sit one byte
    // higher, because the controller id needs two bytes at the start.
    WORD index = 0;
    WORD bit = 0;
    BYTE position = 0;
    // A word in the address and one byte in the panel form. Reading back must therefore clear the
    // upper byte, which the conversion test checks.
    WORD attribute = 0;
};
// Leaves the controller id in bytes 0 and 1 at zero. The conversions take the id from the setup.
uPLCADR asicAddress(const Asic& x) {
    uPLCADR a{};
    std::memcpy(a.bytes + 2, &x.format, 2);
    std::memcpy(a.bytes + 4, &x.area, 2);
    std::memcpy(a.bytes + 6, &x.index, 2);
    std::memcpy(a.bytes + 8, &x.bit, 2);
    a.bytes[10] = x.position;
    std::memcpy(a.bytes + 11, &x.attribute, 2);
    return a;
}
Asic readAsic(const uPLCADR& a) {
    Asic x;
    std::memcpy(&x.format, a.bytes + 2, 2);
    std::memcpy(&x.area, a.bytes + 4, 2);
    std::memcpy(&x.index, a.bytes + 6, 2);
    std::memcpy(&x.bit, a.bytes + 8, 2);
    x.position = a.bytes[10];
    std::memcpy(&x.attribute, a.bytes + 11, 2);
    return x;
}
// The controller id is not part of the comparison, so the tests that need it read bytes 0 and 1
// themselves.
bool operator==(const Asic& a, const Asic& b) {
    return a.format == b.format && a.area == b.area && a.index == b.index && a.bit == b.bit &&
           a.position == b.position && a.attribute == b.attribute;
}
std::ostream& operator<<(std::ostream& out, const Asic& x) {
    return out << "{format " << x.format << ", object " << x.area << ", index " << x.index << ", bit " << x.bit
               << ", position " << int{x.position} << ", attribute " << x.attribute << "}";
}

// One above the object's own number: kAlarm is 15 here and 14 in the controller form. The last two
// values are 38 and 39.
enum AsicObject : WORD {
    kNotAssigned = 1, kSystem, kRemote, kOutput, kAlarm = 15, kMonitor = 34, kSetClock = 38, kVariables
};

// Fixture for plug-in 155, whose addresses name an object, an attribute and an index.
class Asic2 : public plctest::MemberFixture {
protected:
    void SetUp() override { load(155); }
};

TEST_F(Asic2, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 173u);
    EXPECT_EQ(text(1), "173.173.67");
    EXPECT_EQ(text(2), "ASIC/2");
    EXPECT_EQ(text(50), "The Attached Panel is Made for ASIC/2 PLCs but the Current Project Specifies a Different Type");
    expectPanelDriver(0xC0, 173, 0x43, "ASIC/2 v4.03");
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(int{target->protocolNumber}, 173);
    // Baud-rate index 6, no parity, 8 data bits, 2 stop bits; gap 50 ms; controller id 1.
    EXPECT_EQ(int{setup.common.serial}, 6 | 1 << 4 | 1 << 7);
    EXPECT_EQ(setup.bytes[3] | setup.bytes[4] << 8, 50);
    EXPECT_EQ(int{setup.common.nodeId}, 1);
    auto project = std::make_unique<sPROJECT>();
    // The record is cleared by hand so that the string comes from the plug-in's defaults and not
    // from leftover memory.
    std::memset(project.get(), 0, sizeof(sPROJECT));
    char stored[64] = {};
    // The result 14 counts the 13 characters and the terminating null.
    EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(stored,
                                                                                                     project.get()),
              14u);
    EXPECT_STREQ(stored, "ASIC/2-ASIC/2");
}

// A text is the object, a hyphen, the attribute, a blank and the index. Objects without attributes
// drop the hyphen, as in VAR7, and objects without an index keep the blank at the end when
// written.
TEST_F(Asic2, ObjectAttributeAndIndexTexts) {
    const struct {
        const char* input;
        Asic start;
        bool taken;
        Asic expected;
        // The bit suffix has two digits when written and counts from 0, so .07 is stored as bit 8.
        // A WORD at index 268 fails because it would also need 269, while a BYTE at the same index
        // fits. Attribute 70000 is refused because it exceeds the word that stores it; 32 passes
        // and is left to the page.
        const char* written;
    } cases[] = {
        // System-01 has no index: the attribute and its blank.
        {"SYS-3", {kWord, kSystem}, true, {kWord, kSystem, 0, 0, 0, 3}, "SYS-3 "},
        {"sys-3 ", {kWord, kSystem}, true, {kWord, kSystem, 0, 0, 0, 3}, "SYS-3 "},
        {"OUT-5 12", {kWord, kSystem}, true, {kWord, kOutput, 12, 0, 0, 5}, "OUT-5 12"},
        {"OUT-5 12.07", {kBit, kSystem}, true, {kBit, kOutput, 12, 8, 0, 5}, "OUT-5 12.07"},
        {"ALR-31 268", {kByte, kSystem}, true, {kByte, kAlarm, 268, 0, 0, 31}, "ALR-31 268"},
        // A WORD needs two of Alarm-14's one-byte elements: the last index is 267.
        {"ALR-31 268", {kWord, kSystem}, false, {}, ""},
        {"REM-1 10.1", {kByte, kSystem}, true, {kByte, kRemote, 10, 0, 1, 1}, "REM-1 10.1"},
        {"SET", {kWord, kSystem}, true, {kAscii, kSetClock, 0}, "SET"},
        {"VAR7", {kWord, kSystem}, true, {kWord, kVariables, 7}, "VAR7"},
        // The attribute is not held to the object's range here (the page wraps it).
        {"ALR-32 0", {kByte, kSystem}, true, {kByte, kAlarm, 0, 0, 0, 32}, "ALR-32 0"},
        {"ALR-2 269", {kWord, kSystem}, false, {}, ""},
        {"ALR-70000 1", {kWord, kSystem}, false, {}, ""},
        {"VAR25", {kWord, kSystem}, false, {}, ""},
        {"XYZ-1 1", {kWord, kSystem}, false, {}, ""},
    };
    for (const auto& c : cases) {
        uPLCADR address = asicAddress(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(readAsic(address), c.expected) << c.input;
        EXPECT_EQ(format(address, setupOf(1)), c.written) << c.input;
    }
}

// Converts with a controller id above 255, which uses both id bytes at the front of the form. The
// rest of the form is object code, a two-byte element address and the attribute.
TEST_F(Asic2, ControllerIdAndElementAddresses) {
    uPLCSETUP s = setupOf(1);
    s.common.flags = kPlcSetupNodeIdSet;
    // 1000 is 0x03E8. A conversion that kept one byte would give 232.
    s.common.nodeId = 1000;
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto back = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const struct {
        Asic address;
        // Most objects hold two-byte elements: index 10 with byte position 1 is 21, and index 12
        // is 24. Bit 8 is still bit 7 of byte 24, and bit 9 moves on to bit 0 of byte 25. The
        // alarm object has one-byte elements, so 268 stays 268.
        WORD element;
        BYTE bit;
    } cases[] = {
        {{kByte, kRemote, 10, 0, 1, 4}, 21, 0},  // the high byte of index 10
        {{kWord, kOutput, 12, 0, 0, 5}, 24, 0},
        {{kBit, kOutput, 12, 8, 0, 5}, 24, 7},
        {{kBit, kOutput, 12, 9, 0, 5}, 25, 0},
        {{kByte, kAlarm, 268, 0, 0, 31}, 268, 0},
    };
    for (const auto& c : cases) {
        uPLCADR a = asicAddress(c.address);
        BYTE panel[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &a, &s, &bit, 0, 2), 1u);
        EXPECT_EQ(panel[0] | panel[1] << 8, 1000) << c.address;
        EXPECT_EQ(panel[2], c.address.area - 1) << c.address;
        EXPECT_EQ(panel[3] | panel[4] << 8, c.element) << c.address;
        EXPECT_EQ(panel[5], c.address.attribute) << c.address;
        EXPECT_EQ(panel[6], 0xEE) << "the controller form ends at 6 bytes";
        EXPECT_EQ(bit, c.bit) << c.address;
        uPLCADR got{};
        // Puts a stale value in the upper attribute byte. The panel sends a single byte, so
        // attribute 5 would read back as 0x7705 if the conversion didn't write the whole word.
        got.bytes[12] = 0x77;
        BYTE form[2] = {static_cast<BYTE>(c.address.format == kBit ? 0 : 1), bit};
        ASSERT_EQ(back(&got, panel, &s, form, 2, 6), 1u);
        const Asic x = readAsic(got);
        EXPECT_EQ(x.area, c.address.area) << c.address;
        EXPECT_EQ(x.index, c.address.index) << c.address;
        EXPECT_EQ(x.attribute, c.address.attribute) << c.address;
        // A bit case restores the bit and other cases the byte position, so one of the two is
        // compared. The 21 in the first case gives index 10 and position 1 again.
        if (c.address.format == kBit) {
            EXPECT_EQ(x.bit, c.address.bit) << c.address;
        } else {
            EXPECT_EQ(x.position, c.address.position) << c.address;
        }
        EXPECT_EQ(got.bytes[0] | got.bytes[1] << 8, 0) << "format bytes given: no controller id";
        EXPECT_EQ(got.bytes[26] | got.bytes[27] << 8, 1000) << "the field's controller";
    }
    // Without format bytes the id comes back; an unknown code gives System-01.
    BYTE panel[6] = {0x34, 0x12, 99, 0, 0, 0};
    uPLCADR got{};
    ASSERT_EQ(back(&got, panel, &s, nullptr, 2, 6), 1u);
    // Low byte first: 0x34 and 0x12 give 0x1234. With format bytes the same two address bytes
    // would be 0.
    EXPECT_EQ(got.bytes[0] | got.bytes[1] << 8, 0x1234);
    EXPECT_EQ(readAsic(got), (Asic{0, kSystem, 0, 1}));
    WORD id = 0;
    // Reads the id straight from the panel bytes, without going through an address.
    EXPECT_EQ(exportOf<decltype(&ExpGetSlaveIDFromGA)>("ExpGetSlaveIDFromGA")(panel, &s, &id), 1u);
    EXPECT_EQ(id, 0x1234);

    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE a[6] = {1, 0, 3, 0, 0, 5}, b[6] = {1, 0, 3, 8, 0, 5};
    // The addresses 0 and 8 differ, and the reads may still be merged. Controller, object and
    // attribute are what has to match.
    EXPECT_EQ(compatible(a, b), 1u);
    b[5] = 6;
    EXPECT_EQ(compatible(a, b), 0u) << "another attribute";
    b[5] = 5;
    // Changes the upper id byte, making the second controller 257. A comparison of the low byte
    // alone would take both for controller 1.
    b[1] = 1;
    EXPECT_EQ(compatible(a, b), 0u) << "another controller";
}

// Asks for write access for field types 0 to 6. The unassigned object refuses them all, ordinary
// objects accept types 0 to 2, and the clock accepts type 6 as well.
TEST_F(Asic2, TheUnassignedObjectIsReadOnly) {
    uPLCSETUP s = setupOf(1);
    for (WORD type = 0; type <= 6; ++type) {
        uPLCADR unassigned = asicAddress({kWord, kNotAssigned, 0}), system = asicAddress({kWord, kSystem, 0});
        uPLCADR clock = asicAddress({kAscii, kSetClock, 0});
        EXPECT_FALSE(driver.IsReadWriteSupported(&s, type, &unassigned, 2)) << type;
        // The comparison with FALSE turns the BOOL into a bool, so it can be compared with the
        // condition for the type.
        EXPECT_EQ(driver.IsReadWriteSupported(&s, type, &system, 2) != FALSE, type <= 2) << type;
        EXPECT_EQ(driver.IsReadWriteSupported(&s, type, &clock, 2) != FALSE, type <= 2 || type == 6) << type;
    }
}

Asic asicOn(const ReferencePage& page) { return readAsic(page.field->address); }

// The parser lets attribute 32 through and the page corrects it. The second block shows the clock
// object, which is locked like a command area.
TEST_F(Asic2, PageWrapsTheAttributeAndLocksTheClock) {
    {
        ReferencePage page(driver.GetHandle(), asicAddress({kByte, kAlarm, 3, 0, 0, 2}), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "ALR-2 3");
        page.enter(407, "ALR-32 0");
        // Attributes start at 0, so wrapping gives 0 and not 1 as with slots and axes.
        EXPECT_EQ(asicOn(page).attribute, 0) << "32 lies above Alarm-14's attributes 0 to 31";
        page.spin(418, 1);
        EXPECT_EQ(asicOn(page).attribute, 31);
        picture(g_page, "P32MPLC155-FIELDREFPPG.png");
        // An ordinary object leaves the report flag clear. The clock sets it below, and its report
        // number is 900 + 38 = 938.
        page.command(IDOK);
        EXPECT_EQ(page.context->kindFlags & 0x2, 0u);
    }
    {
        ReferencePage page(driver.GetHandle(), asicAddress({kAscii, kSetClock, 0}), setupOf(1));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page, 402)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page, 407)));
        page.command(IDOK);
        EXPECT_EQ(page.context->kindFlags & 0x2, 0x2u);
        EXPECT_EQ(page.context->reportWord, 900u + kSetClock);
    }
}

// Out-of-range input is treated in two ways. A controller id outside its range goes back to 1, at
// either end, while a gap above 3000 is cut to 3000 and a gap of 0 is allowed.
TEST_F(Asic2, TheSetupKeepsIdAndGapInRange) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const struct {
        const char* id;
        const char* gap;
        // What the setup must hold after OK. 32255 is accepted unchanged, so it lies inside the
        // range; 0 and 40000 do not.
        WORD idAfter, gapAfter;
    } cases[] = {{"0", "5000", 1, 3000}, {"40000", "20", 1, 20}, {"32255", "3000", 32255, 3000}, {"7", "0", 7, 0}};
    for (const auto& c : cases) {
        // The script runs inside the DoPlc call of the same round, so capturing the case by
        // reference is sound. The setup carries over from round to round, and both edits are
        // written each time.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "ASIC/2 - PLC Setup");
            pilot.setText(517, c.id);
            pilot.setText(534, c.gap);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        EXPECT_EQ(int{setup.common.nodeId}, c.idAfter) << c.id;
        EXPECT_EQ(setup.bytes[3] | setup.bytes[4] << 8, c.gapAfter) << c.gap;
    }
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        picture(pilot.dialog(), "P32MPLC155-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                         nullptr);
    // The last round stored a gap of 0 and the dialog after it was cancelled, so the record holds
    // 0 in its first word.
    EXPECT_EQ(record[0] | record[1] << 8, 0) << "the gap in word 0";
}

}  // namespace

namespace {

// Fixture for plug-in 113. It shares the address layout and texts of plug-in 208 but is stricter
// about slots and uses a shorter panel form.
class JetterSerial : public plctest::MemberFixture {
protected:
    void SetUp() override { load(113); }
};

// Checks identity and defaults in the same way as for plug-in 208. The type number is at 0x100 of
// the binary, and 0x4B after it is 75, the last part of the identity string.
TEST_F(JetterSerial, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 131u);
    EXPECT_EQ(text(1), "131.131.75");
    EXPECT_EQ(text(2), "Jetter        ");
    EXPECT_EQ(text(3), "5.15");
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(driver.GetHandle(), found), 49152u);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bytes[0x0F], 0xC0);
    EXPECT_EQ(bytes[0x10], 3);
    EXPECT_EQ(bytes[0x100], 131);
    EXPECT_EQ(bytes[0x101], 0x4B);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 0x107), "Jetter V4.11");
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(int{target->protocolNumber}, 131);
    EXPECT_EQ(int{target->protocolVersion}, 0xB4);
    EXPECT_EQ(int{setup.common.serial}, 0x56);
    // JetControl 24x is left out of the model lists.
    int ids[16] = {};
    char names[16 * 64] = {};
    // Five ids for six models, with 3 passed over. The setup dialog test below uses that gap.
    ASSERT_EQ(driver.GetModelIDandNameArrays(nullptr, ids, names), 5);
    EXPECT_EQ(std::vector<int>(ids, ids + 5), (std::vector<int>{1, 2, 4, 5, 6}));
    // The controller string, answered with 0.
    auto project = std::make_unique<sPROJECT>();
    std::memset(project.get(), 0, sizeof(sPROJECT));
    char stored[64] = {};
    // The return value is 0 although the string is written, so the two are checked separately.
    // Plug-in 155 returns the length from the same export.
    EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(stored,
                                                                                                     project.get()),
              0u);
    EXPECT_STREQ(stored, "Jetter-NANO-B.");
}

// IN33.1 on model 1 and INEX69.1 on model 4 are refused here, while plug-in 208 takes both and
// leaves the slot to its page. The parser is where the two plug-ins differ, so the shared page
// tests would not show it.
TEST_F(JetterSerial, SlotsAreHeldToTheModelsRange) {
    const struct {
        const char* input;
        WORD model;
        bool taken;
        // The format follows the area as before: the start is a DWORD register, and the inputs,
        // outputs and flags come back as BIT.
        Jetter expected;
        const char* written;
    } cases[] = {
        {"IN32.1", 1, true, {kBit, kIn, 1, 0, 0, 32}, "IN32.1"},
        {"IN33.1", 1, false, {}, ""},
        {"IN3.5", 1, true, {kBit, kIn, 5, 0, 0, 3}, "IN3.5"},
        {"IN1.9", 1, false, {}, ""},      // the NANO has 8 inputs a slot
        {"IN8.64", 2, true, {kBit, kIn, 64, 0, 0, 8}, "IN8.64"},
        {"IN9.1", 2, false, {}, ""},
        {"IN9.1", 4, false, {}, ""},
        {"IN9.1", 6, false, {}, ""},
        {"INEX69.1", 4, false, {}, ""},
        {"INEX70.1", 4, true, {kBit, kInEx, 1, 0, 0, 70}, "INEX70.1"},
        {"OUTEX71.12", 4, true, {kBit, kOutEx, 12, 0, 0, 71}, "OUTEX71.12"},
        {"FLAG100", 4, true, {kBit, kFlag, 100}, "FLAG100"},
        {"REG2000", 4, true, {kDword, kReg, 2000}, "REG2000"},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf({kDword, kReg, 0});
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input << " model " << c.model;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
    // The cases above start from DWORD, where a bit suffix has no effect. This one starts from BIT
    // to show that .7 survives the way through parse and format.
    uPLCADR bit = addressOf({kBit, kReg, 0});
    ASSERT_TRUE(parse("REG2000.7", bit, setupOf(4)));
    EXPECT_EQ(format(bit, setupOf(4)), "REG2000.7");
}

// Five bytes instead of the nine of plug-in 208, with no room for format or sign. The code for
// registers is 3 here, one below the area number.
TEST_F(JetterSerial, ThePanelTakesTheFrameworksNeutralAddress) {
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 5u);
    uPLCADR a = addressOf({kDword, kReg, 7});
    uPLCSETUP s = setupOf(4);
    BYTE panel[8] = {};
    BYTE bit = 0;
    ASSERT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &s, &bit,
                                                                                                 0, 4),
              1u);
    EXPECT_EQ(panel[1], 3) << "Register's code";
    uPLCADR back{};
    ASSERT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &s,
                                                                                                 nullptr, 4, 5),
              1u);
    EXPECT_EQ(read(back).area, kReg);
    // Comes back as register 7 without format bytes, so the area and its element size are enough
    // to undo the address.
    EXPECT_EQ(read(back).offset, 7);
}

// The dialog has no entry for model 3. OK must leave the model as it is, and not take over the
// first entry of the list.
TEST_F(JetterSerial, TheSetupDialogKeepsAnUnlistedModel) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // Set after the defaults, which would otherwise overwrite it with the default model.
    setup.common.model = 3;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Jetter - Setup");
        EXPECT_EQ(pilot.items(518).size(), 5u);
        picture(pilot.dialog(), "P32MPLC113-500.png");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(int{setup.common.model}, 3);
}

}  // namespace

namespace {

// The JetControl Ethernet member: a 32-bit offset at 5, the bit at 9, the
// byte position at 11, the module at 12 and the signed flag at 14.
struct Wide {
    WORD format = 0;
    WORD area = 0;
    // Uses the full 32 bits. Kept in a signed 32-bit variable, offsets above 2147483647 would turn
    // negative and fail the range checks.
    DWORD offset = 0;
    WORD bit = 0;
    BYTE position = 0;
};
// Module and signed flag are left at zero. The tests that need bytes 12 and 14 set them on the
// result.
uPLCADR wideAddress(const Wide& w) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &w.format, 2);
    std::memcpy(a.bytes + 3, &w.area, 2);
    std::memcpy(a.bytes + 5, &w.offset, 4);
    std::memcpy(a.bytes + 9, &w.bit, 2);
    a.bytes[11] = w.position;
    return a;
}
Wide readWide(const uPLCADR& a) {
    Wide w;
    std::memcpy(&w.format, a.bytes + 1, 2);
    std::memcpy(&w.area, a.bytes + 3, 2);
    std::memcpy(&w.offset, a.bytes + 5, 4);
    std::memcpy(&w.bit, a.bytes + 9, 2);
    w.position = a.bytes[11];
    return w;
}
// Leaves module and sign out of the comparison, so those bytes have checks of their own.
bool operator==(const Wide& a, const Wide& b) {
    return a.format == b.format && a.area == b.area && a.offset == b.offset && a.bit == b.bit &&
           a.position == b.position;
}
std::ostream& operator<<(std::ostream& out, const Wide& w) {
    return out << "{format " << w.format << ", area " << w.area << ", offset " << w.offset << ", bit " << w.bit
               << ", position " << int{w.position} << "}";
}

// Fixture for plug-in 218. Inputs and outputs have no slot in their text, and register numbers
// reach 4294967295.
class JetterExtEth : public plctest::MemberFixture {
protected:
    void SetUp() override { load(218); }
};

TEST_F(JetterExtEth, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 236u);
    EXPECT_EQ(text(1), "236.236.64");
    EXPECT_EQ(text(2), "Jetter Ext ETH");
    EXPECT_EQ(text(3), "5.03");
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(driver.GetHandle(), found), 49152u);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bytes[0x0F], 0x88);
    EXPECT_EQ(bytes[0x10], 3);
    EXPECT_EQ(bytes[0x100], 236);
    EXPECT_EQ(bytes[0x101], 0x40);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 0x107), "Jetter Ext ETH V4.00");
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(int{target->protocolNumber}, 236);
    EXPECT_EQ(int{setup.common.serial}, 0x56);
    // The reserved data area lies in the first 4096 registers, not at the end of the 32-bit range.
    for (const std::size_t at : {std::size_t{83}, std::size_t{116}, std::size_t{151}}) {
        uPLCADR rda{};
        // The reserved addresses lie at odd places in the target record, so they are copied out
        // before their fields are read.
        std::memcpy(&rda, reinterpret_cast<const BYTE*>(target.get()) + at, sizeof rda);
        EXPECT_EQ(readWide(rda).area, kReg) << at;
        EXPECT_LT(readWide(rda).offset, 4096u) << at;
    }
    auto project = std::make_unique<sPROJECT>();
    // Cleared first, so that the one byte set afterwards is the only nonzero part of the project.
    std::memset(project.get(), 0, sizeof(sPROJECT));
    project->targetSetup.plcSetup[1] = 1;
    char stored[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(stored, project.get());
    EXPECT_STREQ(stored, "Jetter ETH2   -JC-340-0.");
}

// Tries the last register and the number after it. 4294967296 has to be refused and not cut to 32
// bits, which would give register 0.
TEST_F(JetterExtEth, TextsWithThirtyTwoBitOffsets) {
    const struct {
        // IN17 is a plain number here, where the slot layouts need a slot, a dot and an input.
        // Suffixes keep their meaning: .5 in a BIT field is stored as bit 6, and .2 in a BYTE
        // field as position 2.
        const char* input;
        Wide start;
        bool taken;
        Wide expected;
        const char* written;
    } cases[] = {
        {"REG4294967295", {kDword, kReg}, true, {kDword, kReg, 4294967295u}, "REG4294967295"},
        {"REG3000000000", {kDword, kReg}, true, {kDword, kReg, 3000000000u}, "REG3000000000"},
        {"IN17", {kDword, kReg}, true, {kBit, kIn, 17}, "IN17"},
        {"REG100", {kDword, kReg}, true, {kDword, kReg, 100}, "REG100"},
        {"REG100.5", {kBit, kReg}, true, {kBit, kReg, 100, 6}, "REG100.5"},
        {"REG10.7", {kBit, kReg}, true, {kBit, kReg, 10, 8}, "REG10.7"},
        {"REG100.2", {kByte, kReg}, true, {kByte, kReg, 100, 0, 2}, "REG100.2"},
        {"OUTEX2001", {kDword, kReg}, true, {kBit, kOutEx, 2001}, "OUTEX2001"},
        {"INEX5", {kDword, kReg}, true, {kBit, kInEx, 5}, "INEX5"},
        // Register as Word's prefix holds a lower-case letter.
        {"REGW5", {kDword, kReg}, false, {}, ""},
        {"regw5", {kDword, kReg}, false, {}, ""},
        {"REG4294967296", {kDword, kReg}, false, {}, ""},
    };
    for (const auto& c : cases) {
        uPLCADR address = wideAddress(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(readWide(address), c.expected) << c.input;
        EXPECT_EQ(format(address, setupOf(1)), c.written) << c.input;
    }
}

// Follows the sign from the field into the address, on to the panel and back. It sits in byte 14
// of the address and in byte 8 of the panel form, while byte 12 belongs to the module.
TEST_F(JetterExtEth, SignReadsAndControllerForm) {
    auto field = std::make_unique<tagFIELDREC>();
    field->address = wideAddress({kDword, kReg, 100});
    field->address.bytes[12] = 0;
    const auto sign = exportOf<decltype(&ExpOnSignedUnsigned)>("ExpOnSignedUnsigned");
    sign(field.get(), 1);
    EXPECT_TRUE(field->display.flags & kDispSigned);
    EXPECT_EQ(field->address.bytes[14], 1);
    sign(field.get(), 0);
    EXPECT_FALSE(field->display.flags & kDispSigned);
    EXPECT_EQ(field->address.bytes[14], 0);

    uPLCSETUP s = setupOf(1);
    uPLCADR reg = wideAddress({kDword, kReg, 100});
    reg.bytes[14] = 1;
    BYTE panel[12] = {};
    BYTE bit = 0;
    ASSERT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &reg, &s, &bit,
                                                                                                 0, 4),
              1u);
    EXPECT_EQ(panel[1], 3);
    // Register 100 at four bytes each. The two low bytes of the address are compared, which is
    // enough for 400.
    EXPECT_EQ(panel[2] | panel[3] << 8, 400);
    EXPECT_EQ(panel[7], kDword);
    EXPECT_EQ(panel[8], 1);
    uPLCADR back{};
    ASSERT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &s,
                                                                                                 nullptr, 4, 9),
              1u);
    EXPECT_EQ(readWide(back).area, kReg) << "the first area of code 3 that exists";
    EXPECT_EQ(readWide(back).offset, 100u);
    EXPECT_EQ(back.bytes[14], 1);

    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    const auto setLength = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    // The same default and the same host length as in plug-in 208. The 0 at the end removes the
    // length again.
    EXPECT_EQ(bytes(&s, &reg), 60u);
    setLength(100);
    EXPECT_EQ(bytes(&s, &reg), 100u);
    setLength(0);
}

// Typed and spun offsets must pass through the page without being narrowed to 31 bits. The module
// edit is locked because an area with a single module leaves nothing to choose.
TEST_F(JetterExtEth, PageKeepsThirtyTwoBitOffsets) {
    ReferencePage page(driver.GetHandle(), wideAddress({kDword, kReg, 100}), setupOf(1));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(407), "REG100");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page, 405))) << "no area has more than module 0";
    page.enter(404, "3000000000");
    // Above 2147483647, so a page that read the edit as a signed 32-bit number could not store it.
    EXPECT_EQ(readWide(page.field->address).offset, 3000000000u);
    page.enter(404, "4294967295");
    // Steps up from the last register. The sum is formed in 64 bits, gives 4294967296, is found to
    // exceed the upper end and is replaced by the lower end, 0.
    page.spin(0);
    EXPECT_EQ(readWide(page.field->address).offset, 0u) << "the spin wraps above the last register";
    picture(g_page, "P32MPLC218-FIELDREFPPG.png");
}

}  // namespace

namespace {

// The limits depend on the width, the coding and the sign flag of the field. A typed value outside
// them is cut to the nearer one, so 300 in a BYTE gives 255.
TEST_F(Asic2, LimitsFollowTheFormatsClass) {
    const auto toValue = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    const struct {
        WORD format;
        bool isSigned;
        int action;
        const char* text;
        // BCD stops at the largest number its digits can hold, 9999 for four and 99999999 for
        // eight. The signed DWORD minimum is -2147483647, one above the smallest value the type
        // could hold.
        LONG value;
    } cases[] = {
        {kByte, false, 1, "", 255},          {kByte, false, 2, "", 0},
        {kByte, true, 1, "", 127},           {kByte, true, 2, "", -128},
        {kByte, false, 0, "300", 255},       {kWord, true, 2, "", -32768},
        {kWord, true, 1, "", 32767},         {kWord, false, 1, "", 65535},
        {kWordBcd, false, 1, "", 9999},      {kWordBcd, false, 0, "12345", 9999},
        {kDword, true, 2, "", -2147483647},  {kDwordBcd, false, 1, "", 99999999},
    };
    for (const auto& c : cases) {
        sDISPFORMAT display{};
        // Bit 0x10 is common to the cases and the sign flag is added where a case asks for it, so
        // the sign is the one display setting that varies.
        display.flags = static_cast<BYTE>(2 << 3 | (c.isSigned ? kDispSigned : 0));
        uPLCADR a = asicAddress({c.format, kSystem});
        DWORD value = 0;
        char text[64] = {};
        std::strcpy(text, c.text);
        ASSERT_TRUE(toValue(&display, &value, text, &a, c.action));
        EXPECT_EQ(static_cast<LONG>(value), c.value)
            << "format " << c.format << (c.isSigned ? " signed" : "") << " action " << c.action << " " << c.text;
    }
}

}  // namespace

namespace {

// Scale factors use signed ranges even though the sign flag isn't set here: 40000 in a WORD
// becomes 32767, not 40000. For the DWORD the lower end is again -2147483647.
TEST_F(Asic2, ScaleFactorsKeepToTheFormatsClass) {
    const auto toValue = exportOf<decltype(&ExpConvertString2ScaleFac)>("ExpConvertString2ScaleFac");
    const struct {
        WORD format;
        // Types 0 and 1 turn a 0 into 1, as the two cases with "0" show. Type 2 is used here for
        // values that run past either end of the range.
        int type;
        const char* text;
        LONG value;
    } cases[] = {
        {kWord, 0, "40000", 32767}, {kWord, 2, "-40000", -32768}, {kWord, 0, "0", 1}, {kWord, 1, "0", 1},
        {kByte, 2, "200", 127},     {kDword, 2, "-2147483648", -2147483647},
    };
    for (const auto& c : cases) {
        sDISPFORMAT display{};
        display.flags = 2 << 3;
        uPLCADR a = asicAddress({c.format, kSystem});
        DWORD value = 0;
        char text[64] = {};
        std::strcpy(text, c.text);
        toValue(c.type, &display, &value, text, &a);
        EXPECT_EQ(static_cast<LONG>(value), c.value) << "format " << c.format << " type " << c.type << " " << c.text;
    }
}

}  // namespace

namespace {

// A new field's address (InitPlcDefaults request 6) of the members that give one.
TEST_F(Asic2, NewFieldsStartInTheSystemObject) {
    auto field = std::make_unique<tagFIELDREC>();
    field->fieldClass = 2;
    field->display.flags = 2 << 3;
    // Each part starts with a value that the new address must not keep. Zeros in the result are
    // therefore known to have been written.
    field->address = asicAddress({kBit, kAlarm, 7, 3, 1, 9});
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(1);
    // Request 6 works on the field passed in and uses the setup for its model, so the model has to
    // be set before the call.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, field.get(), 6));
    EXPECT_EQ(readAsic(field->address), (Asic{kWord, kSystem, 0, 0, 0, 0}));
    EXPECT_EQ(field->address.bytes[0] | field->address.bytes[1] << 8, 0) << "no controller id in a new field";
    EXPECT_TRUE(field->display.flags & kDispSigned) << "decimal: signed";
    const DWORD minimum = field->display.minimum, maximum = field->display.maximum;
    // The range comes from the new WORD format combined with the sign: -32768 to 32767. The BIT
    // format the field had before plays no part.
    EXPECT_EQ(static_cast<LONG>(minimum), -32768) << "the format's full range";
    EXPECT_EQ(maximum, 32767u);
}

// The counterpart for the 32-bit layout. Area, format, offset, bit and position are reset
// together, and the new field becomes a DWORD at register 0.
TEST_F(JetterExtEth, NewFieldsStartInTheRegisters) {
    auto field = std::make_unique<tagFIELDREC>();
    field->fieldClass = 2;
    field->display.flags = 2 << 3;
    field->address = wideAddress({kBit, kFlag, 7, 3, 1});
    // The module isn't part of Wide, so it is set here by hand and checked by hand after the call.
    field->address.bytes[12] = 5;
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(1);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, field.get(), 6));
    EXPECT_EQ(readWide(field->address), (Wide{kDword, kReg, 0, 0, 0}));
    EXPECT_EQ(field->address.bytes[12], 0) << "module 0";
    EXPECT_TRUE(field->display.flags & kDispSigned);
}

}  // namespace
