// The Entrelec plug-in through the driver manager: identity, address texts
// whose prefixes carry a blank, the reserved areas, and the neutral address.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <cstring>
#include <memory>

#include "plcframework/PlcExports.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

using plctest::picture;

// Numbering starts at 1, so kWord is 4. kByteBcd appears in no case below but keeps kWord at that
// value.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord };

// A plain view of the four words a case compares. The bit counts from 1, so the text "M 12.03"
// gives bit 4, and 0 means the address names no bit.
struct Address {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
};
// Packs the words from byte 1 on, format first and bit last. They start at odd positions, so
// memcpy moves them rather than a WORD pointer, and byte 0 stays zero. read() must keep to the
// same positions.
uPLCADR addressOf(const Address& t) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &t.format, 2);
    std::memcpy(a.bytes + 3, &t.area, 2);
    std::memcpy(a.bytes + 5, &t.offset, 2);
    std::memcpy(a.bytes + 7, &t.bit, 2);
    return a;
}
Address read(const uPLCADR& a) {
    Address t;
    std::memcpy(&t.format, a.bytes + 1, 2);
    std::memcpy(&t.area, a.bytes + 3, 2);
    std::memcpy(&t.offset, a.bytes + 5, 2);
    std::memcpy(&t.bit, a.bytes + 7, 2);
    return t;
}

// GoogleTest builds a new fixture for each test, so SetUp loads the driver again before each one.
class Entrelec : public plctest::MemberFixture {
protected:
    void SetUp() override { load(144); }
    // Whether a numeric field may use the address.
    bool valid(const uPLCADR& address) {
        // GHND gives a zero-filled movable block, so record members not set here are zero. A
        // movable block has no usable pointer until it is locked.
        HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = 2;
        field->address = address;
        _tagDEFIELD context{};
        context.version = kDeFieldVersion;
        // The qualified name is needed: the addressOf of this file builds a uPLCADR instead. The
        // context now refers to the locked record, so the block must stay locked until the export
        // has returned.
        context.field = win32::addressOf(field);
        context.nodeSetup.common.model = 1;
        // The export takes a pointer to a changeable address, so it gets a copy and the caller's
        // constant one cannot be altered.
        uPLCADR copy = address;
        const bool result = exportOf<decltype(&ExpIsValidAddressAndDataFormat)>("ExpIsValidAddressAndDataFormat")(
                                &context, &copy, read(address).format) != FALSE;
        GlobalUnlock(block);
        GlobalFree(block);
        return result;
    }
};

TEST_F(Entrelec, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 162u);
    EXPECT_EQ(text(1), "162.162.65");
    EXPECT_EQ(text(2), "Entrelec SCHIELE");
    EXPECT_EQ(text(913), "Reserv11");
    expectPanelDriver(0xC0, 162, 0x41, "SCHIELE ver 4.01");
}

TEST_F(Entrelec, AddressTextsReadAndWriteBack) {
    // The start format is what the address holds before the text is read, and the text can
    // override it. "m 12.03" turns a word address into a bit, and "M 12" turns a bit address into
    // a word. Bit 15 in the text is 16 in the address. "R1159" splits into the prefix R11 and
    // offset 59, giving area 13.
    const struct {
        const char* input;
        WORD startFormat;
        bool taken;
        Address expected;
        const char* written;
    } cases[] = {
        {"M 31", kWord, true, {kWord, 1, 31}, "M 31"},
        {"m 12.03", kWord, true, {kBit, 1, 12, 4}, "M 12.03"},
        {"M 12.15", kBit, true, {kBit, 1, 12, 16}, "M 12.15"},
        {"M 12", kBit, true, {kWord, 1, 12}, "M 12"},
        {"MW 200", kWord, true, {kWord, 2, 200}, "MW 200"},
        {"MW 255", kWord, true, {kWord, 2, 255}, "MW 255"},
        {"MW 5", kBit, true, {kWord, 2, 5}, "MW 5"},
        {"R1 5", kWord, true, {kWord, 3, 5}, "R1 5"},
        {"R1159", kWord, true, {kWord, 13, 59}, "R1159"},
        {"R11 59", kWord, false, {}, ""},  // the last two prefixes have no blank
        {"M 32", kWord, false, {}, ""},
        {"M12", kWord, false, {}, ""},
        {"MW 256", kWord, false, {}, ""},
        {"M 12.16", kBit, false, {}, ""},
        {"", kWord, false, {}, ""},
    };
    for (const auto& c : cases) {
        // Area 2 and offset 9 are filler that differs from every expected result, so a taken text
        // that left the address alone would be noticed.
        uPLCADR address = addressOf({c.startFormat, 2, 9});
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            // The whole structure is compared, which also covers bytes that read() does not look
            // at.
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        const Address got = read(address);
        EXPECT_EQ(got.format, c.expected.format) << c.input;
        EXPECT_EQ(got.area, c.expected.area) << c.input;
        EXPECT_EQ(got.offset, c.expected.offset) << c.input;
        EXPECT_EQ(got.bit, c.expected.bit) << c.input;
        // The text is written from the parsed address, so case is normalised: "m 12.03" comes back
        // as "M 12.03".
        EXPECT_EQ(format(address, setupOf(1)), c.written) << c.input;
    }
}

TEST_F(Entrelec, AReservedAreaIsTakenButRefusedForAField) {
    uPLCADR address = addressOf({kWord, 2, 9});
    // Parsing has to succeed first. It shows that the refusal below comes from the validity check
    // and not from the text.
    ASSERT_TRUE(parse("R1 5", address, setupOf(1)));
    EXPECT_FALSE(valid(address));
    // The counter-check: an MW address in the same kind of field passes, so the refusal above
    // depends on the area.
    EXPECT_TRUE(valid(addressOf({kWord, 2, 5})));
}

TEST_F(Entrelec, FlagsAndFlagWordsShareTheNeutralCode) {
    uPLCSETUP setup = setupOf(1);
    // Neutral offsets count bytes, so word 12 starts at 24 and word 200 at 400. Bit 16 of word 12
    // is 15 counted from zero: one byte further on, at 25, and bit 7 within it.
    const struct {
        Address address;
        DWORD offset;
        BYTE bit;
    } cases[] = {
        {{kWord, 1, 12}, 24, 0},
        {{kBit, 1, 12, 16}, 25, 7},
        {{kWord, 2, 200}, 400, 0},
    };
    for (const auto& c : cases) {
        uPLCADR a = addressOf(c.address);
        // 0xEE matches no expected bit, so a conversion that never writes the bit fails the check.
        BYTE panel[8] = {}, bit = 0xEE;
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &setup, &bit, 0, 0);
        DWORD offset = 0;
        std::memcpy(&offset, panel + 2, 4);
        EXPECT_EQ(panel[1], 1);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(bit, c.bit);
        uPLCADR back{};
        // The way back needs the bit found by the first conversion, because the panel bytes
        // checked here hold only the code and the byte offset. The first byte tells a bit (0) from
        // a word (2).
        BYTE form[2] = {static_cast<BYTE>(c.address.format == kBit ? 0 : 2), bit};
        exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &setup, form, 0, 6);
        EXPECT_EQ(read(back).offset, c.address.offset);
        EXPECT_EQ(read(back).bit, c.address.bit);
        // Flag offsets past 31 belong to the flag words.
        EXPECT_EQ(read(back).area, c.address.offset > 31 ? 2 : 1);
    }
}

TEST_F(Entrelec, ANewSetupIsSlaveOne) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD node = setup.common.nodeId;
    EXPECT_EQ(node, 1);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 2));
    const WORD protocol = target->protocolNumber;
    EXPECT_EQ(protocol, 162);
    // The script has to be in place before DoPlc opens the dialog. Pressing Cancel at its end
    // closes the dialog so that DoPlc can return.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Entrelec PLC Setup");
        picture(pilot.dialog(), "P32MPLC144-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

}  // namespace
