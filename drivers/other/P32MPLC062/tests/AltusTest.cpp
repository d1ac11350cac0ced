// The Altus plug-in through the driver manager: identity, address texts,
// the neutral address, read blocks, the setup and its dialog, the page.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// Drives the loaded plug-in through its exports and the driver manager, and checks the results
// against tables of cases. addressOf and read translate between a plain struct and the raw address
// bytes, so that a case can be written as numbers; toNeutral and back wrap the two conversion
// exports. Dialog tests queue a script first and then make the call that opens the dialog, since
// the script runs during that call. The Format values must keep the driver's numbering, because
// they go into the address as they are.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kAltusBcd, kFloat };

// The Altus member of uPLCADR; the bit counts from 1.
struct Altus {
    // The zero defaults let a case name just its leading members: {kWord, 4, 100} has no bit, no
    // table position and byte index 0.
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
    WORD table = 0;
    BYTE byteIndex = 0;
};
uPLCADR addressOf(const Altus& t) {
    // Zeroed first, so byte 0, which no member of the struct covers, has a known value and whole
    // addresses can be compared with memcmp.
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &t.format, 2);
    std::memcpy(a.bytes + 3, &t.area, 2);
    std::memcpy(a.bytes + 5, &t.offset, 2);
    std::memcpy(a.bytes + 7, &t.bit, 2);
    a.bytes[9] = t.byteIndex;
    std::memcpy(a.bytes + 10, &t.table, 2);
    return a;
}
// Reverses addressOf, except that byte 0 is left out; a test that cares about it looks at bytes[0]
// itself.
Altus read(const uPLCADR& a) {
    Altus t;
    std::memcpy(&t.format, a.bytes + 1, 2);
    std::memcpy(&t.area, a.bytes + 3, 2);
    std::memcpy(&t.offset, a.bytes + 5, 2);
    std::memcpy(&t.bit, a.bytes + 7, 2);
    t.byteIndex = a.bytes[9];
    std::memcpy(&t.table, a.bytes + 10, 2);
    return t;
}
WORD wordAt(const uPLCSETUP& s, std::size_t at) { return static_cast<WORD>(s.bytes[at] | s.bytes[at + 1] << 8); }

class AltusPlugin : public plctest::MemberFixture {
protected:
    void SetUp() override { load(62); }
};

TEST_F(AltusPlugin, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 80u);
    EXPECT_EQ(text(1), "80.80.66");
    EXPECT_EQ(text(2), "Altus             ");
    EXPECT_EQ(text(3), "5.07");
    EXPECT_EQ(text(604), "M");
    EXPECT_EQ(text(904), "Memoria");
    expectPanelDriver(0xC0, 80, 0x42, "Altus V4.02");
    // GetProcAddress gives null for a name the module does not export, so these two lines pin the
    // absence of both exports.
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpFixNumericbase"), nullptr);
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "GetProjectElement"), nullptr);
}

struct TextCase {
    const char* input;
    // Format already in the address when the text is parsed; E12 starts from kBit and ends as
    // kByte because the text names no bit.
    WORD startFormat;
    bool taken;
    Altus expected;
    const char* written;
};

TEST_F(AltusPlugin, AddressTextsReadAndWriteBack) {
    // Texts count bits from 0 and the address from 1, so M100.15 is stored as bit 16. In a table
    // the first suffix is the position and the second the bit: TM10.5.03 is position 5, bit 4. The
    // last column is the normal form, with capitals, no blanks and two bit digits, so E8.7 comes
    // back as E8.07.
    const TextCase cases[] = {
        {"M100.15", kWord, true, {kBit, 4, 100, 16}, "M100.15"},
        {"m100", kWord, true, {kWord, 4, 100}, "M100"},
        {"  E12.07", kWord, true, {kBit, 1, 12, 8}, "E12.07"},
        {"E12", kBit, true, {kByte, 1, 12}, "E12"},
        {"M7", kBit, true, {kWord, 4, 7}, "M7"},
        {"D5", kBit, true, {kDword, 5, 5}, "D5"},
        {"D20", kWord, true, {kDword, 5, 20}, "D20"},
        {"TM10.5", kWord, true, {kWord, 6, 10, 0, 5}, "TM10.5"},
        {"TM10 .5", kWord, true, {kWord, 6, 10, 0, 5}, "TM10.5"},
        {"TM10.255", kWord, true, {kWord, 6, 10, 0, 255}, "TM10.255"},
        {"TD3.255", kWord, true, {kDword, 7, 3, 0, 255}, "TD3.255"},
        {"TM10.5.03", kWord, true, {kBit, 6, 10, 4, 5}, "TM10.5.03"},
        {"TD3.2", kWord, true, {kDword, 7, 3, 0, 2}, "TD3.2"},
        {"A512", kBit, true, {kByte, 3, 512}, "A512"},
        {"E8.7", kBit, true, {kBit, 1, 8, 8}, "E8.07"},
        // A table needs its position; offsets past the areas; a bit the
        // element lacks; no number.
        {"TM10", kWord, false, {}, ""},
        {"TM10.256", kWord, false, {}, ""},  // the panel's position byte cannot hold it
        {"TM10.300", kWord, false, {}, ""},
        {"TMX", kWord, false, {}, ""},
        {"M9999", kWord, false, {}, ""},
        {"E255", kBit, false, {}, ""},
        {"E12.08", kBit, false, {}, ""},
        {"M", kWord, false, {}, ""},
        {"", kWord, false, {}, ""},
        {"Q12", kWord, false, {}, ""},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf({c.startFormat, 4, 3});
        // A mark in byte 0: the parser has to leave it alone, which is checked again after a
        // successful parse.
        address.bytes[0] = 7;
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        const Altus got = read(address);
        EXPECT_EQ(got.format, c.expected.format) << c.input;
        EXPECT_EQ(got.area, c.expected.area) << c.input;
        EXPECT_EQ(got.offset, c.expected.offset) << c.input;
        EXPECT_EQ(got.bit, c.expected.bit) << c.input;
        EXPECT_EQ(got.table, c.expected.table) << c.input;
        EXPECT_EQ(address.bytes[0], 7) << c.input;
        EXPECT_EQ(format(address, setupOf(1)), c.written) << c.input;
    }
}

class AltusConversions : public AltusPlugin {
protected:
    // Returns the panel form and fills bit. The check is an EXPECT because a googletest ASSERT
    // returns without a value and so cannot stand in a function that returns one.
    std::array<BYTE, 8> toNeutral(const Altus& t, BYTE& bit, uPLCSETUP setup) {
        uPLCADR a = addressOf(t);
        std::array<BYTE, 8> panel{};
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel.data(), &a,
                                                                                                    &setup, &bit, 0, 0),
                  1u);
        return panel;
    }
    Altus back(std::array<BYTE, 8> panel, BYTE* form, uPLCSETUP setup) {
        uPLCADR a{};
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&a, panel.data(),
                                                                                                    &setup, form, 0, 0),
                  1u);
        return read(a);
    }
};

TEST_F(AltusConversions, AddressesGoToTheNeutralFormAndBack) {
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
    uPLCSETUP setup = setupOf(1);
    // The node number is given here with its flag. Byte 0 of the address is 0, so the 4 expected
    // first in the neutral form comes from the setup.
    setup.common.nodeId = 4;
    setup.common.flags = kPlcSetupNodeIdSet;
    // Neutral bytes are node, area, byte offset low and high, then the table position. Offsets are
    // scaled by the element size: M100 gives 200, D20 gives 80. Bit 16 of M100 is bit 15 counted
    // from zero, which is bit 7 of the second byte, hence 201 and 7. Byte index 1 of M3 gives 3 *
    // 2 + 1 = 7.
    const struct {
        Altus address;
        std::array<BYTE, 6> neutral;
        BYTE bit;
        BYTE formClass;
    } cases[] = {
        {{kWord, 4, 100}, {4, 4, 200, 0, 0, 0}, 0, 2},
        {{kBit, 4, 100, 16}, {4, 4, 201, 0, 0, 0}, 7, 0},
        {{kBit, 1, 12, 8}, {4, 1, 12, 0, 0, 0}, 7, 0},
        {{kDword, 5, 20}, {4, 5, 80, 0, 0, 0}, 0, 3},
        {{kWord, 6, 10, 0, 5}, {4, 6, 20, 0, 5, 0}, 0, 2},
        {{kByte, 4, 3, 0, 0, 1}, {4, 4, 7, 0, 0, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        // A value no case expects, so a conversion that does not write the bit is noticed even
        // where 0 is expected.
        BYTE bit = 0xEE;
        const auto n = toNeutral(c.address, bit, setup);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(n[i], c.neutral[i]) << c.address.area << " byte " << i;
        EXPECT_EQ(bit, c.bit) << c.address.area;
        // The neutral bytes do not tell a bit from a byte or a word, so class and bit travel
        // beside them; 201 needs both to become M100.15 again.
        BYTE form[2] = {c.formClass, bit};
        const Altus t = back(n, form, setup);
        EXPECT_EQ(t.area, c.address.area);
        EXPECT_EQ(t.offset, c.address.offset) << c.address.area;
        EXPECT_EQ(t.bit, c.address.bit) << c.address.area;
        EXPECT_EQ(t.table, c.address.table) << c.address.area;
        EXPECT_EQ(t.byteIndex, c.address.byteIndex) << c.address.area;
    }
    // A code no area has: Memoria at its lowest offset.
    EXPECT_EQ(back({0, 42, 8, 0, 0, 0}, nullptr, setup).area, 4);
}

TEST_F(AltusConversions, ReadBlocksKeepToOneTable) {
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    // In a table the offsets have to agree and the position may differ, while Memoria offsets 20
    // and 40 join. Another node or another area keeps two addresses apart.
    const struct {
        std::array<BYTE, 6> first, second;
        DWORD joined;
    } cases[] = {
        {{1, 6, 20, 0, 5}, {1, 6, 20, 0, 9}, 1},  // one table, other positions
        {{1, 6, 20, 0, 5}, {1, 6, 22, 0, 5}, 0},
        {{1, 4, 20, 0, 0}, {1, 4, 40, 0, 0}, 1},
        {{1, 4, 20, 0, 0}, {1, 5, 20, 0, 0}, 0},
        {{1, 4, 20, 0, 0}, {2, 4, 20, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        auto a = c.first, b = c.second;
        EXPECT_EQ(compatible(a.data(), b.data()), c.joined);
    }
    const auto offsetOf = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    DWORD length = 0;
    // Table position 3 does not enter the expected offset of 12. The second address has low byte
    // 12 and high byte 1, which makes 12 + 256 = 268.
    std::array<BYTE, 6> table{1, 7, 12, 0, 3}, word{1, 4, 12, 1, 0};
    EXPECT_EQ(offsetOf(table.data(), nullptr, 4, 0, &length), 12u);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(offsetOf(word.data(), nullptr, 2, 0, &length), 268u);
}

TEST_F(AltusPlugin, ANewSetupAndItsDialogKeepTheLineValuesInRange) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(wordAt(setup, 6), 9000);
    EXPECT_EQ(setup.bytes[8], 1);
    EXPECT_EQ(setup.bytes[5], 0);
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(bytes[407], 100);
    EXPECT_EQ(bytes[408], 100);

    // 30 is below the minimum and 25000 above the maximum, and both end at 50; 7 repeats end at 1.
    // The setup is carried from case to case, and the last case has to stay last: the record
    // checks after the loop expect its 20000, 3 and RTS/CTS on.
    const struct {
        const char* timeout;
        const char* repeats;
        bool rtsCts;
        WORD timeoutAfter;
        BYTE repeatsAfter;
    } cases[] = {{"30", "2", true, 50, 2}, {"25000", "7", false, 50, 1}, {"20000", "3", true, 20000, 3}};
    for (const auto& c : cases) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "ALTUS Setup");
            pilot.setText(525, c.timeout);
            pilot.setText(533, c.repeats);
            pilot.check(524, c.rtsCts);
            pilot.check(523, !c.rtsCts);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        EXPECT_EQ(wordAt(setup, 6), c.timeoutAfter) << c.timeout;
        EXPECT_EQ(setup.bytes[8], c.repeatsAfter) << c.repeats;
        EXPECT_EQ(setup.bytes[5], c.rtsCts ? 1 : 0);
    }
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                        nullptr);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[1] | record[2] << 8, 20000);
    EXPECT_EQ(record[3], 3);
    EXPECT_EQ(record[10], 1);

    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        picture(pilot.dialog(), "P32MPLC062-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

// A host that edits one node of the list locks the serial line: "PLC Comm ..."
// goes and the RTS/CTS choice, a setting of the line, cannot be changed.
TEST_F(AltusPlugin, ANodeOfTheListLeavesTheLineSettingsAlone) {
    const auto exec = exportOf<decltype(&ExecPlcSetupDlg)>("ExecPlcSetupDlg");
    // Flag value 1 is the host's lock; with 0 the same controls have to be visible and enabled,
    // which shows that the flag makes the difference.
    for (const WORD flags : {WORD{0}, WORD{1}}) {
        PlcSetupDlgRecord record{};
        record.size = sizeof record;
        reinterpret_cast<uPLCSETUP*>(record.plcSetup)->common.model = 1;
        record.flags = flags;
        // The checks sit in the script, so if no dialog opened they would not run and the test
        // would pass; seen turns that into a failure.
        bool seen = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            seen = true;
            EXPECT_EQ(pilot.isVisible(510), flags == 0) << flags;
            EXPECT_EQ(pilot.isEnabled(523), flags == 0) << flags;
            EXPECT_EQ(pilot.isEnabled(524), flags == 0) << flags;
            pilot.press(IDCANCEL);
        });
        exec(nullptr, &record);
        EXPECT_TRUE(seen) << flags;
        // Drops a script that was not used, so it cannot run in the next round or in another test.
        win32::clearDialogScripts();
    }
}

// The formats each kind of field may take in an area, the bases of numeric
// fields, and which fields may write.
TEST_F(AltusPlugin, FieldKindsTakeTheFormatsOfTheirArea) {
    // The lists are compared with their order. Area 4 shows the rules side by side: numeric fields
    // get bits, words and floats, message fields lose the float, and bargraphs lose the bit.
    const struct {
        BYTE displayType;
        Altus address;
        std::vector<std::string> formats;
    } cases[] = {
        {0, {kWord, 4, 1}, {"BIT", "WORD(Bin)", "Float"}},
        {1, {kWord, 4, 1}, {"BIT", "WORD(Bin)"}},
        {3, {kWord, 4, 1}, {"WORD(Bin)", "Float"}},
        {5, {kWord, 6, 1}, {"WORD(Bin)"}},
        {0, {kDword, 5, 1}, {"DBLE WORD(Bin)"}},
        {2, {kAscii, 7, 1}, {"ASCII"}},
        {3, {kBit, 3, 1}, {"BIT"}},
    };
    for (const auto& c : cases) {
        ReferencePage page(driver.GetHandle(), addressOf(c.address), setupOf(1), 0, c.displayType);
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().items(402), c.formats) << int{c.displayType} << " in area " << c.address.area;
    }
    ReferencePage ascii(driver.GetHandle(), addressOf({kAscii, 5, 1}), setupOf(1), 0, 2);
    EXPECT_EQ(ascii.pilot().items(403), (std::vector<std::string>{"Decimal", "Tabela Decimal"}));

    uPLCSETUP setup = setupOf(1);
    const auto base = exportOf<decltype(&ExpIsNumericBaseSupported)>("ExpIsNumericBaseSupported");
    uPLCADR word = addressOf({kWord, 4, 1}), real = addressOf({kFloat, 4, 1}), realTable = addressOf({kFloat, 6, 1, 0, 2});
    // Base 2 is decimal and 3 hexadecimal, matching bits 2 and 3 of the masks the driver gives to
    // t.bases; floats have bit 2 alone.
    EXPECT_TRUE(base(&setup, 0, 3, &word, 2)) << "hexadecimal WORD(Bin)";
    EXPECT_TRUE(base(&setup, 0, 2, &real, 2));
    EXPECT_TRUE(base(&setup, 0, 2, &realTable, 2));
    EXPECT_FALSE(base(&setup, 0, 3, &real, 2)) << "Float in decimal only";
    const auto readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    // Kinds 0 to 4 match the five low bits of the driver's 0x1F access mask; 5 and 6 lie above
    // them and may not write. 9998 is the highest offset of Memoria.
    for (const BYTE kind : {0, 1, 2, 3, 4}) {
        uPLCADR address = addressOf({kWord, 4, 9998});
        EXPECT_TRUE(readWrite(&setup, kind, &address, 2)) << int{kind};
    }
    for (const BYTE kind : {5, 6}) {
        uPLCADR address = addressOf({kWord, 4, 1});
        EXPECT_FALSE(readWrite(&setup, kind, &address, 2)) << "pictures only read, kind " << int{kind};
    }
}

TEST_F(AltusPlugin, TheReservedAreaLiesInMemoriaForEveryModel) {
    // The driver has one model, so 0 and 2 lie outside its range and still have to lead to area 4.
    for (const WORD model : {0, 1, 2}) {
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup = setupOf(model);
        driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 3);
        for (const sRDAADDRESS* area : {&target->keysArea, &target->panelArea, &target->controllerArea, &target->alarmArea}) {
            WORD id = 0;
            std::memcpy(&id, area->bytes + 3, 2);
            EXPECT_EQ(id, 4) << "model " << model;
        }
    }
}

TEST_F(AltusPlugin, PageOffersTheTableIndexOnlyInTables) {
    {
        // The enclosing block ends this page's life before the next one is created; the checks of
        // both go through the shared g_page.
        ReferencePage page(driver.GetHandle(), addressOf({kWord, 6, 10, 0, 5}), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "TM10.5");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(g_page, 405)));
        page.enter(405, "7");
        EXPECT_EQ(read(page.field->address).table, 7);
        EXPECT_EQ(page.pilot().text(407), "TM10.7");
        picture(g_page, "P32MPLC062-FIELDREFPPG.png");
    }
    {
        ReferencePage page(driver.GetHandle(), addressOf({kWord, 4, 100}), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "M100");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page, 405))) << "Memoria has no tables";
    }
}

}  // namespace
