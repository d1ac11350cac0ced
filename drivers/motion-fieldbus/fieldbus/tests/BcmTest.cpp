// The BCM Passive plug-in (P32MPLC081) through the driver manager: identity,
// the four areas' hexadecimal texts, the long and short neutral forms, the
// slave id of the setup and what restricted and ASCII fields may use.
#include "FieldbusFixture.h"

#include "tagFIELDREC.h"

namespace {

using namespace fieldbus_test;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
enum Area : WORD { kVariables = 1, kIo, kMemory, kMemoryBlock };
constexpr DWORD kRestrictedField = 1u << 22;

class Bcm : public FieldbusMember {
protected:
    void SetUp() override { load(81); }
};

TEST_F(Bcm, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 99u);
    EXPECT_EQ(text(1), "99.99.64");
    EXPECT_EQ(text(2), "BCM Passive     ");
    expectPanelDriver(0xC0, 99, 0x40, "BCM Passive V4.00");
    EXPECT_EQ(controllerString(1), "BCM -");
    uPLCSETUP setup = newSetup();
    EXPECT_EQ(setup.common.serial, 0xC6);  // index 6, even parity, 7 data bits, 2 stop bits
    EXPECT_EQ(WORD{setup.common.nodeId}, 1);
}

struct TextCase {
    Address start;
    const char* input;
    bool taken;
    Address expected;
    const char* written;
};

TEST_F(Bcm, AreaTextsInHexadecimal) {
    const TextCase cases[] = {
        {{kVariables, 0, kWord}, "var1a0", true, {kVariables, 0x1A0, kWord}, "VAR1A0"},
        {{kIo, 0, kBit, 1}, "IO10.03", true, {kIo, 0x10, kBit, 4}, "IO10.03"},
        {{kIo, 0, kBit, 1}, "IO5", true, {kIo, 5, kByte}, "IO5"},
        {{kMemory, 0, kByte}, "MEM7FFE", true, {kMemory, 0x7FFE, kByte}, "MEM7FFE"},
        {{kMemory, 0, kWord}, "MEMFFFF", false, {}, nullptr},
        {{kMemory, 0, kByte}, "MEMFFFF", true, {kMemory, 0xFFFF, kByte}, "MEMFFFF"},
        {{kMemoryBlock, 0, kByte}, "IREG20", true, {kMemoryBlock, 0x20, kByte}, "IREG20"},
        // A BYTE field written with a bit becomes BIT: every prefix is the area's own.
        {{kMemory, 0, kByte}, "MEM3.07", true, {kMemory, 3, kBit, 8}, "MEM3.07"},
        {{kMemory, 0, kByte}, "MEM3.08", true, {kMemory, 3, kByte}, "MEM3"},
        {{kMemory, 0, kByte}, "MB3", false, {}, nullptr},
        {{kMemory, 0, kByte}, "MEM10000", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = toRecord(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(fromRecord(address), c.expected) << c.input;
        EXPECT_EQ(encode(address, setupOf(1)), c.written) << c.input;
    }
}

// The long form carries 32 bits; a short one is read without the bytes it
// lacks, whatever lies behind them.
TEST_F(Bcm, LongAndShortNeutralForms) {
    auto length = exportOf<decltype(&ExpGetGALength)>("ExpGetGALength");
    EXPECT_EQ(length(), 6u);
    const Neutral n = toNeutral(addressOf(kMemory, 0xFFF0, kBit, 10), setupOf(1));
    EXPECT_EQ(n.bytes[1], kMemory);
    EXPECT_EQ(n.bytes[2] | n.bytes[3] << 8 | n.bytes[4] << 16 | n.bytes[5] << 24, 0xFFF1);
    EXPECT_EQ(n.bit, 1);
    const uPLCADR back = fromNeutral(n.bytes, setupOf(1), 0, n.bit);
    EXPECT_EQ(fromRecord(back), (Address{kMemory, 0xFFF1, 0, 2}));

    BYTE shortForm[8] = {1, kVariables, 0x34, 0x12, 0xEE, 0xEE, 0xEE, 0xEE};
    const uPLCADR fromShort = fromNeutral(shortForm, setupOf(1), 2, 0, 4);
    EXPECT_EQ(areaOf(fromShort), kVariables);
    EXPECT_EQ(offsetOf(fromShort), 0x1234);
}

TEST_F(Bcm, SlaveIdOutsideItsRangeBecomesOne) {
    win32::MessageBoxSink boxes;
    const struct { const char* typed; WORD stored; } cases[] = {{"0", 1}, {"255", 1}, {"254", 254}, {"17", 17}};
    for (const auto& c : cases) {
        uPLCSETUP setup = newSetup();
        ASSERT_TRUE(runSetup(setup, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "BCM - Setup");
            pilot.setText(517, c.typed);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(WORD{setup.common.nodeId}, c.stored) << c.typed;
    }
    uPLCSETUP setup = newSetup();
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        picture(pilot.dialog(), "P32MPLC081-500.png");
        pilot.press(IDCANCEL);
    });
}

TEST_F(Bcm, RestrictedAndAsciiFieldsAreas) {
    {
        ReferencePage page(driver.GetHandle(), addressOf(kMemoryBlock, 0x20, kByte), setupOf(1), kRestrictedField);
        ASSERT_TRUE(page.attached);
        fillPage(page);
        EXPECT_EQ(page.pilot().items(403), std::vector<std::string>{"Memory Block"});
        EXPECT_EQ(page.pilot().text(407), "IREG20");
        picture(plctest::g_page, "P32MPLC081-FIELDREFPPG.png");
    }
    ReferencePage ascii(driver.GetHandle(), addressOf(kVariables, 0, kAscii), setupOf(1), 0, 2);
    ASSERT_TRUE(ascii.attached);
    fillPage(ascii);
    EXPECT_EQ(ascii.pilot().items(403), (std::vector<std::string>{"Variables", "Memory Block"}));
    // Only the Memory Block joins optimised reads, in blocks of 30 bytes.
    auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    uPLCSETUP setup = setupOf(1);
    uPLCADR block = addressOf(kMemoryBlock, 0, kByte), memory = addressOf(kMemory, 0, kByte);
    EXPECT_EQ(bytes(&setup, &block), 30u);
    EXPECT_EQ(bytes(&setup, &memory), 0u);
}

}  // namespace
