// The Telemecanique TSX plug-in loaded from the program folder through the
// driver manager: identity, both notations of the address text, the ten-byte
// neutral address, read blocks, the station record, defaults, the setup
// dialog and the reference page.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace {

// The enum is unscoped with WORD as its base, so a format goes into WORD parameters and table
// columns without a cast. Counting runs on from kBit = 1, which makes kWord 4 and kDword 6.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword };
constexpr unsigned short kPlugin = 45;

// Station and module are set through raw bytes 10 and 11 of the address, not through `common`. The
// bit number counts from 1: bit 11 is written A and bit 16 is written F, the hex digit of the
// number less one. The address is zeroed first, so an argument left out reads 0.
uPLCADR tsxAddress(WORD area, WORD offset, WORD format, WORD bit = 0, BYTE station = 0, BYTE module = 0,
                   BYTE byteIndex = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    address.common.byteIndex = byteIndex;
    address.bytes[10] = station;
    address.bytes[11] = module;
    return address;
}

class Tsx : public plctest::MemberFixture {
protected:
    void SetUp() override { load(kPlugin); }
};

TEST_F(Tsx, IdentifiesItselfAndCarriesTheSerialDriver) {
    EXPECT_EQ(driver.GetPlcType(), 63);
    // The one-letter texts 1011 and 1016 agree with the address notation, where bit numbers 11 and
    // 16 are written A and F.
    const struct { UINT id; const char* text; } strings[] = {
        {1, "63.63.64"}, {2, "Telem TSX"}, {3, "5.02"}, {4, ""}, {5, "5.01"},
        {50, "The Attached Mirak Panel is Made for Telemecanique TSX PLCs but the Current Project Specifies a Different Type"},
        {304, "1) TSX07 Nano"}, {608, "COM"}, {917, "Grafset Step Val."}, {1011, "A"}, {1016, "F"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
    expectPanelDriver(0xC0, 63, 0x40, "Telem TSX V4.00");
}

TEST_F(Tsx, AddressesAreWrittenInTheModelsNotation) {
    // The model picks the notation: model 1 puts commas between the parts, model 4 starts with a
    // percent sign, sets the module off with a point and the bit with a colon. What the suffix
    // means depends on the format. After W100 a BIT address writes its bit digit and a BYTE
    // address its byte index, so the text "W100,1" alone does not tell which is meant.
    const struct { WORD model; uPLCADR address; const char* written; } cases[] = {
        {1, tsxAddress(1, 5, kBit, 0, 0, 1), "I1,5"},
        {1, tsxAddress(7, 100, kBit, 11), "W100,A"},
        {1, tsxAddress(8, 2, kWord, 0, 3), "COM3,2"},
        {1, tsxAddress(3, 3, kBit, 16, 0, 1), "IW1,3,F"},
        {1, tsxAddress(7, 100, kByte, 0, 0, 0, 1), "W100,1"},
        {4, tsxAddress(1, 5, kBit, 0, 0, 1), "%I1.5"},
        {4, tsxAddress(4, 2, kWord, 0, 0, 1), "%QW1.2"},
        {4, tsxAddress(7, 100, kBit, 11), "%MW100:A"},
        {4, tsxAddress(9, 5, kWord), "%KW5"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.address, setupOf(c.model)), c.written) << c.written;
}

// The result depends on the format the field has before the text is read, because the same suffix
// is a bit for a BIT field and a byte position for a BYTE field. The format can change too: "%MW7"
// names no bit, so a BIT field comes back as a WORD field.
TEST_F(Tsx, TypedTextsFindAreaStationModuleAndSuffix) {
    const struct {
        WORD model;
        WORD fieldFormat;
        const char* input;
        WORD area, offset, format, bit;
        BYTE station, module, byteIndex;
    } cases[] = {
        {1, kBit, "W100,A", 7, 100, kBit, 11, 0, 0, 0},
        {1, kWord, "W100,A", 7, 100, kWord, 0, 0, 0, 0},  // a word takes no bit
        {1, kByte, "W100,1", 7, 100, kByte, 0, 0, 0, 1},
        {1, kWord, "COM3,2", 8, 2, kWord, 0, 3, 0, 0},
        {1, kWord, "COM16,2", 8, 2, kWord, 0, 16, 0, 0},  // only the page keeps stations to 0-15
        {3, kWord, "IW1,3", 3, 3, kWord, 0, 0, 1, 0},     // read although the page does not offer it
        {1, kBit, "I1,5", 1, 5, kBit, 0, 0, 1, 0},
        {4, kBit, "%mw100:a", 7, 100, kBit, 11, 0, 0, 0},
        {4, kBit, "%I1.5", 1, 5, kBit, 0, 0, 1, 0},
        {4, kBit, "%MW7", 7, 7, kWord, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The starting offset 1 occurs in none of the expected results, so an address the parser
        // left as it was cannot pass for a parsed one.
        uPLCADR address = tsxAddress(7, 1, c.fieldFormat);
        ASSERT_TRUE(parse(c.input, address, setupOf(c.model))) << c.input;
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.input;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.input;
        EXPECT_EQ(WORD{address.common.format}, c.format) << c.input;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.input;
        EXPECT_EQ(address.bytes[10], c.station) << c.input;
        EXPECT_EQ(address.bytes[11], c.module) << c.input;
        EXPECT_EQ(address.common.byteIndex, c.byteIndex) << c.input;
    }
}

// A refused text must leave the caller's offset as it was, since the address passed in is the
// field's current one. Syntax and range are both grounds for refusal: "W100;A" has the wrong
// separator, while "IW9,3" is well formed but names a module out of range.
TEST_F(Tsx, TextsOutsideTheNotationOrTheAreasAreRefused) {
    const struct { WORD model; const char* input; } cases[] = {
        {4, "W100"},      // the older notation on a newer model
        {1, "%MW100"},
        {1, "W1024"},
        {1, "W100;A"},
        {1, "W100,G"},
        {1, "COM32,2"},   // beyond what the neutral address carries
        {1, "IW9,3"},
        {1, "COM3,4"},
        {1, ""},
        {1, "W99999999"},
    };
    // The limit behind "COM32,2" follows from byte 9 of the neutral address, where the station
    // sits above three module bits. Station 31 gives 31 << 3 = 248 and still fits the byte, 32
    // would give 256.
    for (const auto& c : cases) {
        uPLCADR address = tsxAddress(7, 4, kWord);
        EXPECT_FALSE(parse(c.input, address, setupOf(c.model))) << c.input << " on model " << c.model;
        EXPECT_EQ(WORD{address.common.offset}, 4) << c.input;
    }
}

TEST_F(Tsx, NeutralAddressesCarryStationAndModuleInByte9) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    ASSERT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 10u);
    // The position counts bytes, the bit counts from 0 within that byte. COM3,2 is word 2, so byte
    // 4. Input bit 13 is byte 1, bit 5. Bit number 11 of W100 is bit 10 from 0, which lies in the
    // second byte: 200 + 1 = 201, bit 2. `form` is what the way back needs besides the address: 0,
    // 1 or 2 for bit, byte or word, then the bit within the byte.
    const struct { uPLCADR address; BYTE code; WORD position; BYTE bit; BYTE place; BYTE form[2]; } cases[] = {
        {tsxAddress(8, 2, kWord, 0, 3), 13, 4, 0, 3 << 3, {2, 0}},
        {tsxAddress(1, 13, kBit, 0, 0, 1), 8, 1, 5, 1, {0, 5}},
        {tsxAddress(7, 100, kBit, 11), 1, 201, 2, 0, {0, 2}},
        {tsxAddress(7, 100, kByte, 0, 0, 0, 1), 1, 201, 0, 0, {1, 0}},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        setup.common.nodeId = 4;
        setup.common.flags = kPlcSetupNodeIdSet;
        uPLCADR address = c.address;
        BYTE panel[12];
        // The array is two bytes longer than the address and filled with 0xEE, so a write past the
        // tenth byte shows at panel[10].
        std::memset(panel, 0xEE, sizeof panel);
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 2), 1u);
        EXPECT_EQ(panel[0], 4);
        // Bytes 1 to 5 stay 0 for this driver; UNITELWAY uses the same places for the controller's
        // bus address.
        for (int i = 1; i < 6; ++i) EXPECT_EQ(panel[i], 0) << i;
        EXPECT_EQ(panel[6], c.code);
        EXPECT_EQ(panel[7] | panel[8] << 8, c.position) << int{c.code};
        EXPECT_EQ(bit, c.bit) << int{c.code};
        EXPECT_EQ(panel[9], c.place) << int{c.code};
        EXPECT_EQ(panel[10], 0xEE) << "ten bytes only";
        // The block optimiser gets its byte offset from the finished neutral address alone, so it
        // must give the same number as bytes 7 and 8.
        EXPECT_EQ(exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt")(
                      panel, &setup, 2, 0, nullptr),
                  c.position);

        uPLCADR back{};
        // The panel form is turned back into a project address: position 201 with bit 2 becomes
        // word 100, and 8 + 2 + 1 gives bit number 11 again. The cast is needed because the export
        // takes a non-const pointer.
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(c.form), 0, 10), 1u);
        EXPECT_EQ(WORD{back.common.area}, WORD{c.address.common.area}) << int{c.code};
        EXPECT_EQ(WORD{back.common.offset}, WORD{c.address.common.offset}) << int{c.code};
        EXPECT_EQ(WORD{back.common.bit}, WORD{c.address.common.bit}) << int{c.code};
        EXPECT_EQ(back.bytes[10], c.address.bytes[10]) << int{c.code};
        EXPECT_EQ(back.bytes[11], c.address.bytes[11]) << int{c.code};
    }
    // A neutral address shorter than the layout is not read; an unknown code
    // falls back to the internal words.
    uPLCSETUP setup = setupOf(1);
    BYTE shortPanel[5] = {0, 1, 0, 0, 0};
    // The address starts in area 3, so the area still being 3 afterwards shows that the refused
    // call wrote none.
    uPLCADR back = tsxAddress(3, 3, kWord);
    EXPECT_EQ(fromPanel(&back, shortPanel, &setup, nullptr, 0, 5), 0u);
    EXPECT_EQ(WORD{back.common.area}, 3);
    // The position 5 is dropped along with the unknown code 99: the result is offset 0 of area 7,
    // not the word that byte 5 would fall in.
    BYTE unknown[10] = {0, 0, 0, 0, 0, 0, 99, 5, 0, 0};
    fromPanel(&back, unknown, &setup, nullptr, 0, 10);
    EXPECT_EQ(WORD{back.common.area}, 7);
    EXPECT_EQ(WORD{back.common.offset}, 0);
}

TEST_F(Tsx, ReadBlocksKeepToOneStationAndModule) {
    auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    // The two addresses differ in bytes 1 to 5 and in position (4 against 40 + 256 = 296), yet
    // they may share a block. Only node, area code and the station and module byte have to agree;
    // 24 is station 3, module 0.
    BYTE first[10] = {1, 0, 0, 0, 0, 0, 13, 4, 0, 24}, second[10] = {1, 9, 9, 9, 9, 9, 13, 40, 1, 24};
    EXPECT_EQ(compatible(first, second), 1u);
    for (const int at : {0, 6, 9}) {
        BYTE other[10];
        std::memcpy(other, second, sizeof other);
        // Flipping the lowest bit is enough in each place. In byte 9 it turns 24 into 25, which
        // keeps station 3 but changes module 0 to module 1.
        other[at] ^= 1;
        EXPECT_EQ(compatible(first, other), 0u) << "byte " << at;
    }
    auto readBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    // The limit depends on model and area together: area 7 allows 58 bytes on models 1 and 5 but
    // 10 on model 3, and model 1 itself drops to 10 in area 3.
    const struct { WORD model, area; DWORD bytes; } limits[] = {{1, 7, 58}, {3, 7, 10}, {5, 7, 58}, {1, 3, 10}, {4, 18, 10}};
    for (const auto& l : limits) {
        uPLCSETUP setup = setupOf(l.model);
        uPLCADR address = tsxAddress(l.area, 0, kWord);
        EXPECT_EQ(readBytes(&setup, &address), l.bytes) << l.model << "/" << l.area;
    }
}

TEST_F(Tsx, TheStationRecordCarriesLineTurnAroundAndModelMarks) {
    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    // Models 2 and 4 have the same pair of marks, so the marks cannot identify the model; byte 10
    // of the record carries its number.
    const struct { WORD model; BYTE second, third; } models[] = {{1, 0, 1}, {2, 1, 1}, {3, 1, 0}, {4, 1, 1}};
    for (const auto& m : models) {
        uPLCSETUP setup = setupOf(m.model);
        setup.bytes[3] = 1;
        setup.bytes[4] = 20;
        setup.common.nodeId = 7;
        setup.common.flags = kPlcSetupNodeIdSet;
        BYTE record[13] = {};
        ASSERT_EQ(toPanel(record, &setup, nullptr), 1u);
        EXPECT_EQ(record[0], 1);
        EXPECT_EQ(record[1], 20);
        EXPECT_EQ(record[2], m.second) << "model " << m.model;
        EXPECT_EQ(record[3], m.third) << "model " << m.model;
        EXPECT_EQ(record[10], m.model);
        // The last two bytes form a word, low byte first: the node ID 7 with the top bit set
        // beside it. Reading the record back has to drop that bit to get 7 again.
        EXPECT_EQ(record[11] | record[12] << 8, 0x8007);
        uPLCSETUP back{};
        fromPanel(record, &back, nullptr);
        EXPECT_EQ(back.bytes[3], 1);
        EXPECT_EQ(back.bytes[4], 20);
        EXPECT_EQ(WORD{back.common.nodeId}, 7);
    }
}

TEST_F(Tsx, ANewProjectTakesTheNanoWhichTheListDoesNotOffer) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(WORD{setup.common.model}, 4);
    // The sum is 6 + 16 + 32 = 0x36: value 6 in the low four bits, with bits 4 and 5 set.
    EXPECT_EQ(setup.common.serial, 6 | 1 << 4 | 1 << 5);
    EXPECT_EQ(WORD{field.address.common.area}, 7);
    EXPECT_EQ(WORD{field.address.common.format}, kWord);

    // There is room for six IDs although three are returned, so only the first three entries are
    // compared.
    std::vector<int> ids(6);
    std::vector<char> names(256);
    EXPECT_EQ(driver.GetModelIDandNameArrays(nullptr, ids.data(), names.data()), 3);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 3), (std::vector<int>{1, 2, 3}));

    auto project = std::make_unique<sPROJECT>();
    // The PLC setup lies 17 bytes into the project record. The string exports get just the project
    // pointer, so this view is how the model is set for them and read back.
    auto* projectSetup = reinterpret_cast<uPLCSETUP*>(reinterpret_cast<BYTE*>(project.get()) + 17);
    char text[64] = {};
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    // Model 9 has no text of its own, so the string falls back to that of the Nano, the default
    // model 4.
    projectSetup->common.model = 9;
    toPanel(text, project.get());
    EXPECT_STREQ(text, "Telem TSX-TSX07 Nano.");
    auto toProject = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    // The order of the rows matters: the row before "other" leaves model 6 in the project, so the
    // 4 found afterwards comes from the fallback and is not a leftover.
    const struct { const char* stored; WORD model; } stored[] = {
        {"Telem TSX-TSX47-1.", 3}, {"Telem TSX-TSX57 Premium.", 6}, {"other", 4}};
    for (const auto& s : stored) {
        toProject(s.stored, project.get());
        EXPECT_EQ(WORD{projectSetup->common.model}, s.model) << s.stored;
    }
}

TEST_F(Tsx, TheSetupDialogSetsTheLineAndKeepsANewerModel) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(4);
    setup.common.flags = kPlcSetupNodeIdSet;
    // The script is only registered here and runs when DoPlc opens the dialog, so it has to come
    // before that call. The lambda's captures by reference are still alive then.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Telem TSX - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC045-500.png");
        EXPECT_EQ(pilot.items(518).size(), 3u);
        EXPECT_EQ(pilot.selection(518), -1) << "the list has no newer model";
        EXPECT_FALSE(pilot.isEnabled(517));
        pilot.check(520, true);
        EXPECT_TRUE(pilot.isEnabled(517));
        pilot.setText(517, "40");
        pilot.setText(534, "200");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    // The list had no selection when OK was pressed, and model 4 must survive that. An empty
    // selection therefore means keep the model, not store -1 or the first entry.
    EXPECT_EQ(WORD{setup.common.model}, 4);
    EXPECT_EQ(setup.bytes[3], 1);
    // The turn-around time typed as 200 is clipped to 150, whereas an ID out of range is replaced
    // by 0.
    EXPECT_EQ(setup.bytes[4], 150);
    EXPECT_EQ(WORD{setup.common.nodeId}, 0) << "a PLC ID outside 0-31 becomes 0";
}

TEST_F(Tsx, TheReferencePageEditsStationModuleAndOffset) {
    {
        // Each page lives in a block of its own, so the first one is destroyed before the second
        // is built.
        plctest::ReferencePage page(driver.GetHandle(), tsxAddress(8, 2, kWord, 0, 14), setupOf(1));
        ASSERT_TRUE(page.attached);
        plctest::picture(plctest::g_page, "P32MPLC045-FIELDREFPPG.png");
        auto pilot = page.pilot();
        EXPECT_EQ(pilot.text(407), "COM14,2");
        EXPECT_TRUE(pilot.isEnabled(405));
        EXPECT_FALSE(pilot.isEnabled(406)) << "the common words have no module";
        // A spin changes the field's address at once, and the address text follows. From station
        // 14 two steps give 15 and then 0, although the parser itself takes station 16.
        page.spin(418, 0);
        EXPECT_EQ(page.field->address.bytes[10], 15);
        page.spin(418, 0);
        EXPECT_EQ(page.field->address.bytes[10], 0) << "the station spin wraps";
        EXPECT_EQ(pilot.text(407), "COM0,2");
    }
    {
        plctest::ReferencePage page(driver.GetHandle(), tsxAddress(1, 5, kBit, 0, 0, 3), setupOf(1));
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        EXPECT_EQ(pilot.text(407), "I3,5");
        EXPECT_FALSE(pilot.isEnabled(405));
        EXPECT_TRUE(pilot.isEnabled(406));
        // Module 3 is the last one of model 1 in this area, so a single step up goes to 0.
        page.spin(419, 0);
        EXPECT_EQ(page.field->address.bytes[11], 0) << "the module spin wraps at the model's last module";
    }
}

}  // namespace
