// The ABB T200 plug-in through the driver manager: identity, address texts,
// the neutral address, the protocol parameters, the setup and the page.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <cstdio>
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

// Reads a 16-bit value stored low byte first, at any alignment.
WORD wordAt(const BYTE* bytes, std::size_t at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }

// The test's own copy of the format numbers. A renumbering in the driver therefore shows up as
// failing tests rather than being followed silently.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };

// The T200 member of uPLCADR.
struct T200 {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
    BYTE line = 0, substation = 0, slot = 0;
    BYTE byteIndex = 0;
};
// Writes the fixed byte positions directly instead of using the driver's accessors, so the tests
// also pin the stored layout. The fields start at odd bytes, hence memcpy. The node at byte 0
// stays 0.
uPLCADR addressOf(const T200& t) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &t.format, 2);
    std::memcpy(a.bytes + 3, &t.area, 2);
    std::memcpy(a.bytes + 5, &t.offset, 2);
    std::memcpy(a.bytes + 7, &t.bit, 2);
    a.bytes[9] = t.byteIndex;
    a.bytes[10] = t.line;
    a.bytes[11] = t.substation;
    a.bytes[12] = t.slot;
    return a;
}
// The inverse of addressOf. The node is not part of the result, so tests look at byte 0
// themselves.
T200 read(const uPLCADR& a) {
    T200 t;
    std::memcpy(&t.format, a.bytes + 1, 2);
    std::memcpy(&t.area, a.bytes + 3, 2);
    std::memcpy(&t.offset, a.bytes + 5, 2);
    std::memcpy(&t.bit, a.bytes + 7, 2);
    t.byteIndex = a.bytes[9];
    t.line = a.bytes[10];
    t.substation = a.bytes[11];
    t.slot = a.bytes[12];
    return t;
}

class T200Plugin : public plctest::MemberFixture {
protected:
    void SetUp() override { load(51); }
};

TEST_F(T200Plugin, NamesItselfAndCarriesItsPanelDriver) {
    // The export is found by its name at run time; decltype takes just the signature from the
    // header.
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 69u);
    EXPECT_EQ(text(1), "69.69.65");
    EXPECT_EQ(text(2), "ABB T200 series  ");
    EXPECT_EQ(text(3), "5.01");
    EXPECT_EQ(text(301), "1) PS 60/61");
    EXPECT_EQ(text(911), "Word Flags MW'");
    expectPanelDriver(0xC0, 69, 0x41, "ABB T200 V4.01");
}

// One text to parse. When taken is false, the expected address and the written text are not looked
// at.
struct TextCase {
    const char* input;
    WORD model;
    WORD startFormat;
    bool taken;
    T200 expected;
    const char* written;  // what the address formats back to
};

class T200Texts : public T200Plugin {
protected:
    void check(std::initializer_list<TextCase> cases) {
        for (const auto& c : cases) {
            // The start address is a valid one in MW', so a parser that fills in only some fields
            // would leave traces of area 11 and offset 3.
            uPLCADR address = addressOf({c.startFormat, 11, 3});
            // Node 7 and byte index 1 are marks: a text names neither, so both must come through
            // parsing unchanged.
            address.bytes[0] = 7;
            address.bytes[9] = 1;
            const uPLCADR before = address;
            EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
            if (!c.taken) {
                // A refused text must leave the whole address as it was, so parts already
                // recognised may not be stored before the rest is known to be good.
                EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
                continue;
            }
            const T200 got = read(address);
            EXPECT_EQ(got.format, c.expected.format) << c.input;
            EXPECT_EQ(got.area, c.expected.area) << c.input;
            EXPECT_EQ(got.offset, c.expected.offset) << c.input;
            EXPECT_EQ(got.line, c.expected.line) << c.input;
            EXPECT_EQ(got.substation, c.expected.substation) << c.input;
            EXPECT_EQ(got.slot, c.expected.slot) << c.input;
            EXPECT_EQ(address.bytes[0], 7) << c.input << " changed the node";
            EXPECT_EQ(address.bytes[9], 1) << c.input << " changed the byte index";
            // Compares with the full spelling, which can differ from the input: E012,05 and e0 12
            // 05 both come back as E0.12,05.
            EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
        }
    }
};

// The digits behind the comma count within a group whose size depends on the area. MW63,15 is 63 *
// 16 + 15 = 1023 and MW'383,01 is 383 * 2 + 1 = 767. MW64,00 would be 1024, one above the limit of
// model 1, but is accepted for models 2 and 3, which write it with four digits. MW4096,00 is
// stored as 61440, the start of the special word flags.
TEST_F(T200Texts, AddressTextsReadAndWriteBack) {
    check({
        {"E0.12,05", 3, kWord, true, {kBit, 1, 5, 0, 0, 1, 2}, "E0.12,05"},
        {"E012,05", 3, kWord, true, {kBit, 1, 5, 0, 0, 1, 2}, "E0.12,05"},
        {"e0 12 05", 3, kWord, true, {kBit, 1, 5, 0, 0, 1, 2}, "E0.12,05"},
        {"A3.04,17", 3, kWord, true, {kBit, 7, 17, 0, 3, 0, 4}, "A3.04,17"},
        {"E'1023,15", 3, kWord, true, {kBit, 23, 16383}, "E'1023,15"},
        {"E'1024,00", 3, kWord, true, {kBit, 24, 16384}, "E'1024,00"},
        {"MW'383,01", 3, kWord, true, {kWord, 11, 767}, "MW'383,01"},
        {"MW'001,01", 3, kWord, true, {kWord, 11, 3}, "MW'001,01"},
        {"MW'383,02", 3, kWord, false, {}, ""},
        {"MW63,15", 1, kWord, true, {kWord, 14, 1023}, "MW63,15"},
        {"MW64,00", 1, kWord, false, {}, ""},
        {"MW64,00", 2, kWord, true, {kWord, 14, 1024}, "MW0064,00"},
        {"MW64,00", 3, kWord, true, {kWord, 14, 1024}, "MW0064,00"},
        {"MW02,05", 1, kWord, true, {kWord, 14, 37}, "MW02,05"},
        {"MD02,05", 1, kWord, true, {kDword, 14, 37}, "MD02,05"},
        {"MW4096,00", 1, kWord, true, {kWord, 15, 61440}, "MW4096,00"},
        {"MW4096,05", 3, kWord, true, {kWord, 15, 61445}, "MW4096,05"},
        {"EW'0005,00", 3, kWord, true, {kWord, 9, 5}, "EW'0005,00"},
        {"T02,03", 3, kWord, true, {kBit, 16, 35}, "T02,03"},
        {"TI02,03", 3, kWord, true, {kWord, 17, 35}, "TI02,03"},
        {"ZI00,01", 3, kWord, true, {kWord, 26, 1}, "ZI00,01"},
        // Line above 4, an element above 31, areas no model has, no number.
        {"E5.12,05", 3, kWord, false, {}, ""},
        {"E0.12,32", 3, kWord, false, {}, ""},
        {"CL00,01", 3, kWord, false, {}, ""},
        {"DIF01", 3, kWord, false, {}, ""},
        {"DFN01", 3, kWord, false, {}, ""},
        {"MW'", 3, kWord, false, {}, ""},
        {"", 3, kWord, false, {}, ""},
        {"XY12", 3, kWord, false, {}, ""},
        {"MW99999999999999", 3, kWord, false, {}, ""},
    });
}

// Block addresses lie in the word flags MW' in their default format, with the
// whole block inside the area.
TEST_F(T200Texts, BlockAddressesKeepToTheWordFlags) {
    const auto decode = exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString");
    const auto write = exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString");
    const struct {
        const char* input;
        bool taken;
        WORD offset;
        const char* written;
    } cases[] = {
        {"MW'382,00", true, 764, "MW'382,00"},  // 4 words from 764 end at the top, 767
        {"MW'382,01", false, 0, ""},
        {"MW'383,01", false, 0, ""},
        {"MW'000,00", true, 0, "MW'000,00"},
        {"MD'000,00", false, 0, ""},  // a block is read in the area's own format
        {"MW02,05", false, 0, ""},
        {"E0.12,05", false, 0, ""},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(3);
        // Starts as a double word, so finding a word format afterwards shows that decoding set it.
        uPLCADR address = addressOf({kDword, 11, 3});
        const uPLCADR before = address;
        char text[32] = {};
        std::snprintf(text, sizeof text, "%s", c.input);
        // The 8 is the block length in bytes, hence four words. From 764 they end at 767, the top
        // of MW'; from 765 they would reach 768 and the text is refused.
        EXPECT_EQ(decode(text, nullptr, &setup, &address, 8, 1, 1) != 0, c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address).area, 11) << c.input;
        EXPECT_EQ(read(address).offset, c.offset) << c.input;
        EXPECT_EQ(read(address).format, kWord) << c.input;
        const WORD dword = kDword;
        // Puts a format into the address that a block does not use. Writing must ignore it and
        // still give the MW' prefix, not MD'.
        std::memcpy(address.bytes + 1, &dword, 2);
        char out[32] = {};
        ASSERT_TRUE(write(out, nullptr, &setup, &address, 8, 1, 1)) << c.input;
        EXPECT_STREQ(out, c.written) << "a block is written in the area's own format";
    }
}

// The neutral address taken apart: parts holds the line in its low and the substation in its high
// four bits.
struct Neutral {
    BYTE node, code, parts, slot;
    DWORD offset;
};

class T200Conversions : public T200Plugin {
protected:
    // Converts through the export and splits the result. The buffer is twice as long as needed, so
    // a write behind the eighth byte is noticed.
    Neutral toNeutral(const T200& t, BYTE& bit, uPLCSETUP setup, int raw = 0) {
        uPLCADR a = addressOf(t);
        BYTE panel[16] = {};
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &setup,
                                                                                                    &bit, raw, 0),
                  1u);
        Neutral n{panel[0], panel[1], panel[2], panel[3], 0};
        std::memcpy(&n.offset, panel + 4, 4);
        for (int i = 8; i < 16; ++i) EXPECT_EQ(panel[i], 0) << "the neutral address has 8 bytes";
        return n;
    }
    // Rebuilds the eight bytes and converts them back. A null form asks for a raw conversion,
    // which takes the node into the address.
    uPLCADR back(const Neutral& n, BYTE* form, uPLCSETUP setup) {
        BYTE panel[8] = {n.node, n.code, n.parts, n.slot};
        std::memcpy(panel + 4, &n.offset, 4);
        uPLCADR a{};
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&a, panel, &setup,
                                                                                                    form, 0, 0),
                  1u);
        return a;
    }
};

// Sends addresses both ways. Counter value 1 has bias 256, so it becomes word 257 and byte 514;
// step 7 becomes bit 12295, which is byte 1536, bit 7. On the way back the bias is taken off
// again, and the area must be found from the code and the offset together.
TEST_F(T200Conversions, AddressesGoToTheNeutralFormAndBack) {
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 8u);
    uPLCSETUP setup = setupOf(3);
    setup.common.nodeId = 5;
    setup.common.flags = kPlcSetupNodeIdSet;
    const struct {
        T200 address;
        Neutral neutral;
        BYTE bit;
        BYTE form[2];  // the field's panel data form: class 0 is a bit, with its number in the second byte
    } cases[] = {
        {{kWord, 10, 1024}, {5, 11, 0, 0, 8192}, 0, {2, 0}},
        {{kByte, 14, 37, 0, 0, 0, 0, 1}, {5, 10, 0, 0, 75}, 0, {1, 0}},
        {{kBit, 1, 5, 0, 0, 1, 2}, {5, 0, 0x10, 2, 0}, 5, {0, 5}},
        {{kBit, 7, 17, 0, 3, 0, 4}, {5, 1, 0x03, 4, 2}, 1, {0, 1}},
        {{kBit, 14, 37, 12}, {5, 10, 0, 0, 75}, 4, {0, 4}},
        {{kBit, 24, 16384}, {5, 3, 0, 0, 8192}, 0, {0, 0}},
        {{kBit, 22, 7}, {5, 4, 0, 0, 1536}, 7, {0, 7}},
        {{kWord, 26, 1}, {5, 13, 0, 0, 514}, 0, {2, 0}},
    };
    for (const auto& c : cases) {
        // Starts from a value that no bit number has, so the conversion must write the bit even
        // when it is 0.
        BYTE bit = 0xEE;
        const Neutral n = toNeutral(c.address, bit, setup);
        EXPECT_EQ(n.node, c.neutral.node);
        EXPECT_EQ(n.code, c.neutral.code) << c.address.area;
        EXPECT_EQ(n.parts, c.neutral.parts) << c.address.area;
        EXPECT_EQ(n.slot, c.neutral.slot) << c.address.area;
        EXPECT_EQ(n.offset, c.neutral.offset) << c.address.area;
        EXPECT_EQ(bit, c.bit) << c.address.area;
        // The class comes from the table but the bit number from the first conversion, because the
        // eight neutral bytes do not hold it.
        BYTE form[2] = {c.form[0], bit};
        const uPLCADR a = back(n, form, setup);
        const T200 t = read(a);
        EXPECT_EQ(t.area, c.address.area);
        EXPECT_EQ(t.offset, c.address.offset) << c.address.area;
        EXPECT_EQ(t.bit, c.address.bit) << c.address.area;
        EXPECT_EQ(t.byteIndex, c.address.byteIndex) << c.address.area;
        EXPECT_EQ(t.line, c.address.line);
        EXPECT_EQ(t.substation, c.address.substation);
        EXPECT_EQ(t.slot, c.address.slot);
        EXPECT_EQ(a.bytes[0], 255) << "a field's conversion marks the node";
        // The real node is kept here because the setup has its node flag set.
        EXPECT_EQ(a.record.nodeKey, 5);
    }
}

TEST_F(T200Conversions, AnAddressNoAreaHoldsStaysInsideAnArea) {
    // Model 1 has the smallest MW. Byte 4000 is word 2000, which lies above 1023 and below the
    // special word flags, so no area of code 10 holds it.
    uPLCSETUP setup = setupOf(1);
    // Word flags of model 1 end at offset 1023: the last area of the code,
    // the special word flags, takes the offset wrapped into its range.
    uPLCADR a = back({0, 10, 0, 0, 4000}, nullptr, setup);
    EXPECT_EQ(read(a).area, 15);
    // Checks the bounds alone; where exactly inside the area the offset lands is left open.
    EXPECT_GE(read(a).offset, 61440);
    EXPECT_LE(read(a).offset, 61951);
    EXPECT_EQ(a.bytes[0], 0) << "a raw conversion takes the node";
    // A code no area has: the word flags MW' at their lowest offset.
    a = back({0, 99, 0, 0, 12}, nullptr, setup);
    EXPECT_EQ(read(a).area, 11);
    EXPECT_EQ(read(a).offset, 0);
    // Only remote I/O carries a line: a local input with a line is the remote one.
    a = back({0, 0, 0x12, 3, 1}, nullptr, setup);
    EXPECT_EQ(read(a).area, 5);
    EXPECT_EQ(read(a).line, 2);
    EXPECT_EQ(read(a).substation, 1);
}

// Two addresses may share a read block when the station bytes agree and the codes are equal or are
// the two views of one memory. The rows change one station byte at a time to show that each of
// them is compared.
TEST_F(T200Conversions, ReadBlocksJoinTheBitAndWordViewsOfOneMemory) {
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    const struct {
        BYTE first[8], second[8];
        DWORD joined;
    } cases[] = {
        {{1, 0, 0x12, 3}, {1, 8, 0x12, 3}, 1},
        {{1, 12, 0, 0}, {1, 4, 0, 0}, 1},
        {{1, 2, 0, 0}, {1, 10, 0, 0}, 0},  // M and MW are not one memory
        {{1, 9, 0, 0}, {1, 9, 0, 0}, 1},
        {{1, 0, 0x12, 3}, {1, 8, 0x13, 3}, 0},
        {{1, 0, 0, 3}, {1, 8, 0, 4}, 0},
        {{1, 0, 0, 0}, {2, 8, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        BYTE a[8], b[8];
        std::memcpy(a, c.first, 8);
        std::memcpy(b, c.second, 8);
        // The casts make the codes print as numbers; a BYTE would be printed as a character.
        EXPECT_EQ(compatible(a, b), c.joined) << int{c.first[1]} << " " << int{c.second[1]};
    }
    // Code 3 at byte 7, an odd byte of E', must become code 11 at byte 6, the start of the word
    // that holds it.
    BYTE in[8] = {1, 3, 0, 0, 7, 0, 0, 0}, out[8] = {};
    exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt")(out, in, nullptr);
    EXPECT_EQ(out[1], 11);
    EXPECT_EQ(out[4], 6);
}

// The read optimiser pairs fields by the byte position of their neutral
// addresses: the byte offset, not the line, substation and slot before it.
TEST_F(T200Conversions, ReadPositionIsTheByteOffset) {
    // With the station bytes counted in, EW4.99,03 would not give 3 * 2 = 6. MW word 40000 lies at
    // byte 80000, which shows that the position is not cut to 16 bits.
    const auto position = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    uPLCSETUP setup = setupOf(3);
    const struct {
        T200 address;
        DWORD position;
    } cases[] = {
        {{kWord, 2, 0, 0, 0, 1, 2}, 0},           // EW0.12,00
        {{kWord, 2, 7, 0, 0, 1, 2}, 14},          // EW0.12,07
        {{kWord, 6, 3, 0, 4, 9, 9}, 6},           // EW4.99,03
        {{kBit, 1, 17, 0, 0, 1, 2}, 2},           // E0.12,17
        {{kWord, 14, 32768}, 65536},              // MW words beyond 16 bits
        {{kWord, 14, 40000}, 80000},
        {{kByte, 11, 3, 0, 0, 0, 0, 1}, 7},       // the right-hand byte of MW'001,01
    };
    for (const auto& c : cases) {
        BYTE bit = 0;
        const Neutral n = toNeutral(c.address, bit, setup);
        BYTE panel[8] = {n.node, n.code, n.parts, n.slot};
        std::memcpy(panel + 4, &n.offset, 4);
        DWORD length = 0;
        EXPECT_EQ(position(panel, &setup, 2, 1, &length), c.position) << c.address.area << " " << c.address.offset;
        EXPECT_EQ(length, 2u);
    }
}

// Packs a setup into the parameter record and unpacks it into an empty one, so whatever arrives
// there must have come through the record.
TEST_F(T200Plugin, ProtocolParametersCarryModelAndNode) {
    uPLCSETUP setup = setupOf(2);
    setup.common.nodeId = 9;
    setup.common.flags = kPlcSetupNodeIdSet;
    BYTE record[13];
    // The filler shows up any of the 13 bytes that packing leaves unwritten.
    std::memset(record, 0xAA, sizeof record);
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                        nullptr);
    // The first six bytes are the driver's constants. Model 2 stands at byte 10, node 9 at byte
    // 11, and the node flag comes back from the last byte.
    const BYTE expected[13] = {0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 2, 9, 0x80};
    EXPECT_EQ(std::memcmp(record, expected, sizeof record), 0);
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                        nullptr);
    const WORD model = back.common.model, node = back.common.nodeId;
    EXPECT_EQ(model, 2);
    EXPECT_EQ(node, 9);
    EXPECT_TRUE(back.common.flags & kPlcSetupNodeIdSet);
    EXPECT_EQ(std::memcmp(back.bytes + 3, expected, 6), 0) << "bytes 0-5 land in setup bytes 3-8";
}

TEST_F(T200Plugin, ANewSetupIsAPsPr63WithItsReservedAreaInTheWordFlags) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    // The two calls differ in their last argument: after the one with 0 the setup is checked,
    // after the one with 2 the target.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 3);
    EXPECT_EQ(setup.bytes[0] & 0x0F, 6) << "9600 baud";
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);

    // A second, empty target makes sure the protocol values come from this call and not from the
    // one before.
    auto fresh = std::make_unique<sTARGSETUP>();
    ASSERT_TRUE(driver.InitPlcDefaults(fresh.get(), nullptr, &setup, nullptr, 2));
    const WORD protocol = fresh->protocolNumber;
    EXPECT_EQ(protocol, 69);
    EXPECT_EQ(fresh->protocolVersionMinor, 69);
    EXPECT_EQ(fresh->protocolVersion, 0x14);

    // Must be set up before DoPlc opens the dialog. The script runs while DoPlc is on the stack
    // and closes the dialog with Cancel.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "ABB T200 Series - PLC Setup");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) PS 60/61", "2) PS/PR 62", "3) PS/PR 63"}));
        picture(pilot.dialog(), "P32MPLC051-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

T200 addressOn(const ReferencePage& page) { return read(page.field->address); }

// Drives the page as a user would and compares the stored address with the text the page shows.
// The first part uses a remote output, which has a line, substation and slot; the second uses word
// flags, which have none.
TEST_F(T200Plugin, PageEditsLineSubstationSlotAndTheDataNumber) {
    {
        ReferencePage page(driver.GetHandle(), addressOf({kBit, 7, 17, 0, 3, 0, 4}), setupOf(3));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(404), "3");
        EXPECT_EQ(page.pilot().text(405), "17") << "I/O elements are numbered as they are";
        EXPECT_EQ(page.pilot().text(407), "A3.04,17");
        // The page wraps a value above the range; the test accepts any line from 1 to 4 and does
        // not fix which one results.
        page.enter(404, "7");  // above 1 to 4
        EXPECT_GE(addressOn(page).line, 1);
        EXPECT_LE(addressOn(page).line, 4);
        page.enter(404, "2");
        page.enter(406, "5");
        page.enter(405, "31");
        EXPECT_EQ(addressOn(page).offset, 31);
        EXPECT_EQ(page.pilot().text(407), "A2.54,31");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(g_page, 428))) << "a bit area has no bit number";
        picture(g_page, "P32MPLC051-FIELDREFPPG.png");
    }
    {
        ReferencePage page(driver.GetHandle(), addressOf({kWord, 11, 3}), setupOf(3));
        ASSERT_TRUE(page.attached);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(g_page, 404))) << "the word flags have no line";
        // Offset 3 is the second word of pair 1, so it is shown as 1 and 01 without the comma.
        EXPECT_EQ(page.pilot().text(405), "101");
        // Read as pair 383, word 01: 383 * 2 + 1 = 767, the last word of the area.
        page.enter(405, "38301");
        EXPECT_EQ(addressOn(page).offset, 767);
        EXPECT_EQ(page.pilot().text(407), "MW'383,01");
    }
}

// What each kind of field may use: the areas the page offers and the formats
// of the area, and the areas a field may write.
TEST_F(T200Plugin, FieldKindsTakeTheirAreasAndFormats) {
    // The areas an ASCII field is offered, in the order of the area numbers; bit areas are missing
    // because they hold no text.
    const std::vector<std::string> wordAreas = {"Word Input", "Word Output", "Word Input Remote", "Word Out. Remote",
                                                "Word Out. coupler 1", "Word Out. coupler 2", "Word Flags MW'",
                                                "Word Flags MW", "Special Word Flags", "Timer Value", "Counter Value"};
    // MW and the special word flags offer BIT for numeric and message fields, while MW' does not.
    // The BCD formats appear for numeric fields and are missing for messages and bargraphs.
    const struct {
        BYTE displayType;
        T200 address;
        std::vector<std::string> areas;  // empty: not checked
        std::vector<std::string> formats;
    } cases[] = {
        {0, {kWord, 14, 37}, {}, {"BIT", "WORD(Bin)", "WORD(BCD)", "DBLE WORD(Bin)", "DBLE WORD(BCD)"}},
        {0, {kWord, 11, 3}, {}, {"WORD(Bin)", "WORD(BCD)", "DBLE WORD(Bin)", "DBLE WORD(BCD)"}},
        {0, {kBit, 12, 3}, {}, {"BIT"}},
        {1, {kWord, 15, 61440}, {}, {"BIT", "WORD(Bin)", "DBLE WORD(Bin)"}},
        {1, {kWord, 11, 3}, {}, {"WORD(Bin)", "DBLE WORD(Bin)"}},
        {2, {kAscii, 11, 3}, wordAreas, {"ASCII"}},
        {3, {kWord, 14, 37}, {}, {"WORD(Bin)", "DBLE WORD(Bin)"}},
        {5, {kWord, 15, 61440}, {}, {"BIT", "WORD(Bin)", "DBLE WORD(Bin)"}},
    };
    for (const auto& c : cases) {
        ReferencePage page(driver.GetHandle(), addressOf(c.address), setupOf(3), 0, c.displayType);
        ASSERT_TRUE(page.attached);
        if (!c.areas.empty()) EXPECT_EQ(page.pilot().items(403), c.areas) << int{c.displayType};
        EXPECT_EQ(page.pilot().items(402), c.formats) << int{c.displayType} << " in area " << c.address.area;
    }
    // Bargraphs read no special word flags and no bit area; the edge detectors are never offered.
    ReferencePage bargraph(driver.GetHandle(), addressOf({kWord, 14, 37}), setupOf(3), 0, 3);
    // Names are compared in the short form the page lists them in, so these texts have to follow
    // the driver's area names.
    for (const std::string& name : bargraph.pilot().items(403)) {
        EXPECT_NE(name, "Special Word Flags");
        EXPECT_NE(name, "Timer");
    }
    ReferencePage numeric(driver.GetHandle(), addressOf({kWord, 14, 37}), setupOf(3), 0, 0);
    EXPECT_EQ(numeric.pilot().items(403).size(), 23u) << "26 areas less the three edge detectors";

    const auto readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    uPLCSETUP setup = setupOf(3);
    const struct {
        BYTE displayType;
        T200 address;
        bool writes;
    } access[] = {
        {0, {kBit, 1, 5}, false},  {0, {kWord, 2, 5}, false}, {0, {kBit, 3, 5}, true},
        {0, {kWord, 6, 5}, false}, {1, {kWord, 11, 3}, true}, {2, {kAscii, 11, 3}, true},
        {3, {kWord, 11, 3}, false}, {5, {kBit, 12, 3}, false}, {0, {kWord, 26, 3}, true},
    };
    for (const auto& a : access) {
        uPLCADR address = addressOf(a.address);
        EXPECT_EQ(readWrite(&setup, a.displayType, &address, 2) != 0, a.writes)
            << "area " << a.address.area << " field kind " << int{a.displayType};
    }
}

// An image block with room for the codec's message entries (8-byte neutral
// address and length byte) and the datagrams written behind them.
class T200Datagrams : public T200Plugin {
protected:
    // The driver has to be loaded first, since align() calls one of its exports. The block is
    // zeroed and movable, so it must be locked to get an address.
    void SetUp() override {
        T200Plugin::SetUp();
        block_ = GlobalAlloc(GHND, kImageBytes);
        image = static_cast<BYTE*>(GlobalLock(block_));
        // Empties the driver's list of datagrams, so a test does not begin with those of an
        // earlier one.
        align(0);
    }
    void TearDown() override {
        // Done while the block still exists and the driver is still loaded: the list refers to
        // entries inside the block, which is about to be freed.
        align(0);
        GlobalUnlock(block_);
        GlobalFree(block_);
        T200Plugin::TearDown();
    }
    void align(LONG shift) {
        exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(shift);
    }
    // Entries lie 9 bytes apart: eight for the address and one for the length.
    BYTE* entry(int k) { return image + kEntries + 9 * k; }
    static std::vector<BYTE> neutral(BYTE node, BYTE code, DWORD byteOffset, BYTE parts = 0, BYTE slot = 0) {
        std::vector<BYTE> a{node, code, parts, slot, 0, 0, 0, 0};
        std::memcpy(a.data() + 4, &byteOffset, 4);
        return a;
    }
    // Offers the driver the next free entry, which is the one numbered by the count of datagrams
    // so far. A field that joins an open datagram leaves the count alone, so the same entry is
    // offered again next time. The driver advances both counters through the pointers.
    DWORD place(DWORD length, std::vector<BYTE> address, DWORD request = 7) {
        BYTE* message = entry(datagrams);
        return exportOf<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            length, address.data(), message, message + 8, &datagrams, &items, request, 0, nullptr);
    }
    // Asks whether datagram k holds the address; if so, at receives the field's byte position
    // among the values read.
    DWORD locate(int k, std::vector<BYTE> address, DWORD& at) {
        return exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(entry(k), 1, image, nullptr,
                                                                                  address.data(), &at);
    }
    // The entries start at 100, and the tests write datagrams from 1000 on, so the handful of
    // entries used never reaches them.
    static constexpr DWORD kImageBytes = 4096, kEntries = 100;
    HGLOBAL block_ = 0;
    BYTE* image = nullptr;
    WORD datagrams = 0, items = 0;
};

TEST_F(T200Datagrams, FlagsOfOneRequestAndNodeBecomeWordItemsOfOneDatagram) {
    ASSERT_EQ(place(2, neutral(1, 12, 4)), 1u) << "a word of the word flags MW'";
    EXPECT_EQ(datagrams, 1);
    EXPECT_EQ(entry(0)[0], 1);
    EXPECT_EQ(entry(0)[1], 128) << "the entry marks a datagram";
    ASSERT_EQ(place(2, neutral(1, 12, 6)), 1u) << "the next word joins the item";
    // Byte 7 of M' belongs to the word at 6, which the first item already covers, so the item
    // stays at bytes 4 to 7.
    ASSERT_EQ(place(0, neutral(1, 4, 7)), 1u) << "a bit of M' is read with its word of MW'";
    ASSERT_EQ(place(4, neutral(1, 10, 100)), 1u) << "a double word of MW";
    ASSERT_EQ(place(2, neutral(2, 12, 4)), 1u) << "another node opens its own datagram";
    EXPECT_EQ(datagrams, 2);
    // 32 bytes exceed the limit of 30 for code 2, so the field is refused instead of being split.
    EXPECT_EQ(place(32, neutral(1, 2, 0)), 0u) << "bit flags are read 30 bytes at a time";

    const DWORD end =
        exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(image, 1000);
    // A datagram takes two bytes for its size, one for its count and four per item: 11 bytes with
    // two items, 7 with one.
    EXPECT_EQ(end, 1000u + (3 + 2 * 4) + (3 + 4));
    // Size 11 and two items: code 12 from byte 4 with length 4, then code 10 from byte 100 with
    // length 4. The start takes two bytes, low byte first.
    const BYTE first[] = {3 + 2 * 4, 0, 2, 12, 4, 0, 4, 10, 100, 0, 4};
    EXPECT_EQ(std::memcmp(image + 1000, first, sizeof first), 0);
    EXPECT_EQ(entry(0)[8], 4) << "two per item";
    EXPECT_EQ(entry(0)[4], 1) << "the first 32 KB page, behind the start record";
    EXPECT_EQ(wordAt(entry(0), 5), 1000);
    // The second datagram follows straight behind the 11 bytes of the first.
    EXPECT_EQ(wordAt(entry(1), 5), 1011);

    DWORD at = 0xEE;
    EXPECT_EQ(locate(0, neutral(1, 4, 7), at), 1u);
    EXPECT_EQ(at, 2u) << "the bit's word is the second of the first item";
    EXPECT_EQ(locate(0, neutral(1, 10, 100), at), 1u);
    // The values of the items follow one another, so the second item starts behind the four bytes
    // of the first.
    EXPECT_EQ(at, 4u);
    EXPECT_EQ(locate(0, neutral(2, 12, 4), at), 0u) << "another node's field";

    // The image moved: the positions follow and the list empties.
    std::memmove(entry(0) + 18, entry(0), 18);
    align(18);
    EXPECT_EQ(wordAt(entry(0) + 18, 5), 1018);
    // Returning the start position unchanged means that nothing was written, so the list is empty.
    EXPECT_EQ(exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(image, 2000),
              2000u);
}

// Items carry no line, substation or slot: each datagram's start record (in
// its entry) does, so I/O fields join only a datagram of their own station.
TEST_F(T200Datagrams, IoFieldsShareADatagramOnlyWithTheirLineSubstationAndSlot) {
    const struct {
        DWORD length;
        std::vector<BYTE> address;
        int datagram;
        const char* what;
    } fields[] = {
        {2, neutral(1, 8, 0, 0x12, 3), 0, "input word, line 2, substation 1, slot 3"},
        {2, neutral(1, 8, 2, 0x12, 3), 0, "the next input word joins its item"},
        {0, neutral(1, 0, 5, 0x12, 3), 0, "an input bit is read with its word"},
        {2, neutral(1, 9, 0, 0x12, 3), 0, "an output word of the same station: another item"},
        {2, neutral(1, 8, 0, 0x13, 3), 1, "another line"},
        {2, neutral(1, 8, 0, 0x22, 3), 2, "another substation"},
        {2, neutral(1, 8, 0, 0x12, 4), 3, "another slot"},
        {2, neutral(2, 8, 0, 0x12, 3), 4, "another node"},
        {2, neutral(1, 12, 4), 5, "a word flag: no line, substation or slot"},
        {2, neutral(1, 8, 4, 0x13, 3), 1, "back to the second line's datagram"},
    };
    // Counts the datagrams expected so far. The last field returns to an earlier one, so the count
    // must not rise with it.
    int opened = 0;
    for (const auto& f : fields) {
        ASSERT_EQ(place(f.length, f.address), 1u) << f.what;
        opened = std::max(opened, f.datagram + 1);
        EXPECT_EQ(datagrams, opened) << f.what;
    }
    EXPECT_EQ(datagrams, 6);
    // Node, marker, parts and slot of each start record. The marker replaces the area code, which
    // the items carry themselves.
    const BYTE starts[][4] = {{1, 128, 0x12, 3}, {1, 128, 0x13, 3}, {1, 128, 0x22, 3},
                              {1, 128, 0x12, 4}, {2, 128, 0x12, 3}, {1, 128, 0, 0}};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(std::memcmp(entry(k), starts[k], 4), 0) << "start record of datagram " << k;

    exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(image, 1000);
    // The first item covers the words at 0 and 2 and the one at 4 that holds the bit of byte 5, so
    // its length is 6. The output word has another code and gets an item of its own.
    const BYTE first[] = {3 + 2 * 4, 0, 2, 8, 0, 0, 6, 9, 0, 0, 2};
    EXPECT_EQ(std::memcmp(image + 1000, first, sizeof first), 0) << "words 0 to 2 and the output word";
    EXPECT_EQ(std::memcmp(entry(0), starts[0], 4), 0) << "the position leaves the start record";
    for (const auto& f : fields) {
        DWORD at = 0xEE;
        // Asks each datagram for each field, because a field found in a foreign one would be read
        // from the wrong station.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(locate(k, f.address, at), k == f.datagram ? 1u : 0u) << f.what << ", datagram " << k;
    }
    DWORD at = 0xEE;
    ASSERT_EQ(locate(0, neutral(1, 0, 5, 0x12, 3), at), 1u);
    EXPECT_EQ(at, 4u) << "the bit's word is the third of the first item";
    ASSERT_EQ(locate(1, neutral(1, 8, 4, 0x13, 3), at), 1u);
    // Bytes 0 to 1 and 4 to 5 became one item of 6 bytes, gap included, so the later word is found
    // at position 4.
    EXPECT_EQ(at, 4u) << "the word at 4 widened the second line's item from 0";
}

// The codec opens a request's first datagram for its reserved data area; an
// I/O field of a line of its own does not join it.
TEST_F(T200Datagrams, TheCodecsFirstDatagramKeepsItsStartRecord) {
    const auto create = exportOf<decltype(&ExpCreateNewDataGram)>("ExpCreateNewDataGram");
    std::vector<BYTE> reserved = neutral(1, 12, 0);
    // Opens the datagram directly, without adding a field. Its address has no line, substation or
    // slot, and these become its start record.
    ASSERT_EQ(create(entry(0), entry(0) + 8, &datagrams, &items, 7, nullptr, 0, nullptr, reserved.data()), 1u);
    ASSERT_EQ(place(2, neutral(1, 8, 0, 0x05, 2)), 1u);
    EXPECT_EQ(datagrams, 2) << "the input word opens its own datagram";
    const BYTE start[] = {1, 128, 0x05, 2};
    EXPECT_EQ(std::memcmp(entry(1), start, 4), 0);
    ASSERT_EQ(place(2, neutral(1, 12, 2)), 1u);
    EXPECT_EQ(datagrams, 2) << "a word flag joins the first one";
}

TEST_F(T200Datagrams, ADatagramReadsAtMostSixtyBytes) {
    // The fields start 8 bytes apart, from 0 to 112: they ask for 15 * 4 = 60 bytes but span 116.
    // The one at 400 lies too far off to share an item with them. The test checks the final number
    // of datagrams, not which field opened the second.
    for (DWORD k = 0; k < 15; ++k) ASSERT_EQ(place(4, neutral(1, 10, 8 * k)), 1u) << k;
    EXPECT_EQ(place(4, neutral(1, 10, 400)), 1u) << "the sixteenth item opens a second datagram";
    EXPECT_EQ(datagrams, 2);
}

}  // namespace
