// The K-M SUCOM A plug-in loaded from the program folder through the driver
// manager: its identity, the family's address texts and neutral addresses
// over its own tables (extra elements, biases, the PS416's split markers),
// the protocol record, the controller string, the read limit, the setup
// dialog with the clock coding and the reference page's element edits.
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
#include "testsupport/DialogPictures.h"
#include "win32ui/controls.h"
#include "win32ui/testing.h"

namespace {

// Numbered from 1 without gaps, so kWord is 4 and kFloat is 9. The tests compare these numbers
// with the format member that the plug-in fills in, so a value inserted in the middle would shift
// the ones after it.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };
// The two marker areas are separate numbers, 3 and 4, although both are written with the letter M;
// the offset decides between them on the word models. The last value is 6, which lets a later test
// use 9 as an area that does not exist.
enum Area : WORD { kInput = 1, kOutput, kMarkerLow, kMarker, kPage0, kPage1 };
constexpr unsigned short kPlugin = 22;

// The three extra numbers of a PS 4 input or output. The zero defaults are also what models
// without elements are expected to leave in an address.
struct Elements {
    BYTE line = 0, station = 0, module = 0;
};

// Builds an address from zeroed memory, so that bytes not named here compare equal. The bit counts
// from 1 and 0 means no bit: the text I63.15 has bit 16. A byteIndex of 1 picks the upper byte of
// a word. The elements have no named members and go into bytes 10 to 12.
uPLCADR sucomAddress(WORD area, WORD offset, WORD format, WORD bit = 0, Elements e = {}, BYTE byteIndex = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    address.common.byteIndex = byteIndex;
    address.bytes[10] = e.line;
    address.bytes[11] = e.station;
    address.bytes[12] = e.module;
    return address;
}

// The clock coding has no named member and sits in byte 3, where 0 is BCD and 1 is Decimal. The
// node flag is set because the protocol record shows it as the top bit of the node word.
uPLCSETUP portSetup(WORD model, BYTE clockCoding = 0) {
    uPLCSETUP setup{};
    setup.common.model = model;
    setup.common.flags = kPlcSetupNodeIdSet;
    setup.bytes[3] = clockCoding;
    return setup;
}

class SucomA : public plctest::MemberFixture {
protected:
    // Runs before every test, so each one starts with the plug-in loaded and can use the driver
    // and the exports at once.
    void SetUp() override { load(kPlugin); }
    // The setup is built anew from the model for each call, because the same text is valid on one
    // model and refused on another: IW1 parses on model 1 but not on model 2.
    std::string written(uPLCADR address, WORD model) { return format(address, portSetup(model)); }
    bool parsed(const char* text, uPLCADR& address, WORD model) { return parse(text, address, portSetup(model)); }
};

TEST_F(SucomA, IdentifiesItselfAndCarriesTheSerialDriver) {
    EXPECT_EQ(driver.GetPlcType(), 40);
    // The strings from 301 are model names at 300 plus the model number. The figure in front is
    // the place in the dialog's list and not the model: 302 is model 2 yet reads "5) PS4-201-MM1".
    // Models 3 and 8 are not offered and have empty names.
    const struct { UINT id; const char* text; } strings[] = {
        {1, "40.40.65"}, {2, "K-M SUCOM A"}, {3, "5.07"}, {5, "5.01"},
        {50, "The Attached Panel is Made for K-M SUCOM A PLCs but the Current Project Specifies a Different Type"},
        {301, "1) PS306"}, {302, "5) PS4-201-MM1"}, {303, ""}, {308, ""}, {309, "7) PS4-341-MM1"},
        {509, "SPCF1"}, {159, "FLOAT"}, {906, "Memory Page 1"}, {1101, "BCD"}, {1102, "Decimal"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
    expectPanelDriver(0xC0, 40, 0x41, "K-M SUCOM A V4.01");
    // Request 2 names the protocol in the target setup (the version with its
    // nibbles exchanged).
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 2));
    // The target setup is checked as raw bytes. The type 40 stands low byte first at 15 and 16 and
    // once more as a single byte at 81, and the version 0x41 appears at 82 as 0x14.
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(bytes[15] | bytes[16] << 8, 40);
    EXPECT_EQ(bytes[81], 40);
    EXPECT_EQ(bytes[82], 0x14);
}

// Texts by model: what they parse into and how the address is written back.
TEST_F(SucomA, TextsParseAndFormatBackWithTheirElements) {
    const struct {
        WORD model;
        const char* input;
        WORD area, offset, format, bit;
        Elements elements;
        const char* written;
    } cases[] = {
        // The byte-counting PS 4 models address their inputs and outputs by
        // line, station and module.
        {2, "IW1.3.2.1", kInput, 1, kWord, 0, {1, 3, 2}, "IW1.3.2.1"},
        {2, "I0.8.6.2.7", kInput, 2, kBit, 8, {0, 8, 6}, "I0.8.6.2.7"},
        {4, "QB1.0.0.0", kOutput, 0, kByte, 0, {1, 0, 0}, "QB1.0.0.0"},
        {5, "q 1.2.3.1.0", kOutput, 1, kBit, 1, {1, 2, 3}, "Q1.2.3.1.0"},
        // PS306 counts words and has no elements.
        {1, "IW1", kInput, 1, kWord, 0, {}, "IW1"},
        {1, "I63.15", kInput, 63, kBit, 16, {}, "I63.15"},
        {1, "MW124", kMarkerLow, 124, kWord, 0, {}, "MW124"},
        {1, "MW125", kMarker, 125, kWord, 0, {}, "MW125"},
        {7, "MB130.8", kMarker, 130, kByte, 0, {}, "MB130.8"},
        // Memory page 1 is written in hexadecimal; its one prefix keeps the
        // field's format (a word here).
        {1, "DH5000", kPage1, 20480, kWord, 0, {}, "DH5000"},
        {7, "DH7FFE", kPage1, 32766, kWord, 0, {}, "DH7FFE"},
        {6, "MW4344", kMarker, 4344, kWord, 0, {}, "MW4344"},
        {9, "MB14999", kMarker, 14999, kByte, 0, {}, "MB14999"},
    };
    for (const auto& c : cases) {
        // Starts with every element at 1, so a text without elements has to clear them: after
        // MW124 the three bytes must be 0, not a leftover 1.
        uPLCADR address = sucomAddress(kMarker, 0, kWord, 0, {1, 1, 1});
        ASSERT_TRUE(parsed(c.input, address, c.model)) << c.input << " on model " << c.model;
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.input;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.input;
        EXPECT_EQ(WORD{address.common.format}, c.format) << c.input;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.input;
        EXPECT_EQ(address.bytes[10], c.elements.line) << c.input;
        EXPECT_EQ(address.bytes[11], c.elements.station) << c.input;
        EXPECT_EQ(address.bytes[12], c.elements.module) << c.input;
        // Formats the address just parsed, under the same model, so an error in either direction
        // shows up here even where the numbers above agree.
        EXPECT_EQ(written(address, c.model), c.written) << c.input;
    }
}

TEST_F(SucomA, TextsOutsideTheModelsAreasAndElementsAreRefused) {
    // Each text breaks one rule of its model, mostly by a single step past a bound. MW4345 is
    // refused on the PS416 while MW4344 is accepted above, since a word needs its second byte
    // inside the area as well.
    const struct { WORD model; const char* input; } cases[] = {
        {1, "MW125X"},
        {1, "MW2173"},
        {7, "MW2173"},
        {2, "IW1"},          // the PS 4 inputs need their elements
        {1, "IW0.0.0.1"},    // PS306 has none
        {2, "IW2.0.0.1"},    // line 0 or 1
        {2, "IW1.9.0.1"},    // station 0 to 8
        {2, "IW1.0.7.1"},    // module 0 to 6
        {2, "IW1.0.1"},      // an element missing
        {2, "IW1.0.0.3"},    // offsets 0 to 2
        {9, "IW0.0.0.0"},    // the PS4-341 offers no inputs
        {6, "MW4345"},       // the word's second byte lies past the markers
        {2, "DH5000"},       // memory page 1 only on PS306 and PS316
        {1, "DL6000"},       // memory page 0 is offered nowhere
        {7, "DH7FFF"},       // the word's second byte lies past the page
        {2, "MB16384"},
        {3, "MW0"},          // never offered models have no areas
        {2, "M12.9"},
        {2, ""},
    };
    for (const auto& c : cases) {
        // The offset 7 is a marker value: a refused text must leave it as it was, so a parser that
        // stores before it has checked everything would fail here.
        uPLCADR address = sucomAddress(kMarker, 7, kWord);
        EXPECT_FALSE(parsed(c.input, address, c.model)) << c.input << " on model " << c.model;
        EXPECT_EQ(WORD{address.common.offset}, 7) << c.input;
    }
}

TEST_F(SucomA, AddressesBecomeNeutralAddressesAtTheAreasBiases) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // A form tells the way back what to make of a bare position. The first byte is the size in
    // bytes, with 0 for a bit, and the second is the bit number from 0, so {0, 5} gives the stored
    // bit 6.
    const BYTE wordForm[2] = {2, 0}, byteForm[2] = {1, 0}, bitForm[2] = {0, 5};
    const struct {
        WORD model;
        uPLCADR address;
        const BYTE* form;
        BYTE code;
        WORD position;
        BYTE elements, module;
    } cases[] = {
        {1, sucomAddress(kInput, 3, kBit, 6), bitForm, 0, (8192 + 3) * 2, 0, 0},
        {1, sucomAddress(kOutput, 0, kWord), wordForm, 0, 8384 * 2, 0, 0},
        {1, sucomAddress(kMarkerLow, 5, kWord), wordForm, 0, (8256 + 5) * 2, 0, 0},
        {7, sucomAddress(kMarker, 125, kWord), wordForm, 0, (8323 + 125) * 2, 0, 0},
        {1, sucomAddress(kMarker, 130, kByte, 0, {}, 1), byteForm, 0, (8323 + 130) * 2 + 1, 0, 0},
        {1, sucomAddress(kPage1, 20480, kByte), byteForm, 1, 20480, 0, 0},
        {2, sucomAddress(kInput, 1, kWord, 0, {1, 3, 2}), wordForm, 10, 1, 0x31, 2},
        {4, sucomAddress(kOutput, 2, kByte, 0, {0, 8, 6}), byteForm, 11, 2, 0x80, 6},
        {9, sucomAddress(kMarker, 14999, kByte), byteForm, 12, 14999, 0, 0},
        // The PS416 keeps its markers below 250 at the low markers' bias.
        {6, sucomAddress(kMarker, 100, kWord), wordForm, 0, 16512 + 100, 0, 0},
        {6, sucomAddress(kMarker, 249, kByte), byteForm, 0, 16512 + 249, 0, 0},
        {6, sucomAddress(kMarker, 250, kWord), wordForm, 0, 16646 + 250, 0, 0},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = portSetup(c.model);
        uPLCADR address = c.address;
        BYTE panel[6] = {};
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 2), 1u);
        EXPECT_EQ(panel[1], c.code) << c.position;
        // The position is stored low byte first, so 16522 or 0x408A is 0x8A in byte 2 and 0x40 in
        // byte 3.
        EXPECT_EQ(panel[2] | panel[3] << 8, c.position) << "model " << c.model;
        EXPECT_EQ(panel[4], c.elements) << c.position;
        EXPECT_EQ(panel[5], c.module) << c.position;
        // The way back starts from marker 0 without elements, so nothing of the original address
        // can reach the comparison except through the six panel bytes and the form.
        uPLCADR back = sucomAddress(kMarker, 0, kWord);
        // The cast is needed because the export takes a pointer to non-const. The last argument is
        // the length of the neutral address; the elements in bytes 4 and 5 are read only when it
        // covers all six bytes.
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(c.form), 0, 6), 1u);
        EXPECT_EQ(WORD{back.common.area}, WORD{c.address.common.area}) << c.position << " on model " << c.model;
        EXPECT_EQ(WORD{back.common.offset}, WORD{c.address.common.offset}) << c.position << " on model " << c.model;
        EXPECT_EQ(WORD{back.common.bit}, WORD{c.address.common.bit}) << c.position;
        EXPECT_EQ(back.common.byteIndex, c.address.common.byteIndex) << c.position;
        EXPECT_EQ(back.bytes[10], c.address.bytes[10]) << c.position;
        EXPECT_EQ(back.bytes[11], c.address.bytes[11]) << c.position;
        EXPECT_EQ(back.bytes[12], c.address.bytes[12]) << c.position;
    }
}

TEST_F(SucomA, ANewProjectTakesThePs4ModelWithItsDefaults) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    // Request 0 fills the project setup and the first field together; both start zeroed, so the
    // model, line settings, area and format checked below come from the plug-in.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(WORD{setup.common.model}, 2);
    // The value is 0x16: 6 in the low half and 1 in the high half.
    EXPECT_EQ(setup.common.serial, 6 | 1 << 4);
    EXPECT_EQ(WORD{field.address.common.area}, kMarker);
    EXPECT_EQ(WORD{field.address.common.format}, kByte);
}

TEST_F(SucomA, TheProtocolRecordCarriesFamilyCodeAndClockCoding) {
    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    // The family code is coarser than the model. Models 2 and 4 share code 1, and the models 3 and
    // 12, which have no family of their own, get the same 0 as PS306.
    const struct { WORD model; BYTE family; } models[] = {{1, 0}, {2, 1}, {3, 0}, {4, 1}, {6, 2}, {9, 3}, {12, 0}};
    for (const auto& m : models) {
        uPLCSETUP setup = portSetup(m.model, 1);
        setup.common.nodeId = 5;
        BYTE record[13];
        // Filled with 0xEE so that a byte the export forgets to write cannot pass as a correct 0,
        // which matters for the family code of PS306.
        std::memset(record, 0xEE, sizeof record);
        ASSERT_EQ(toPanel(record, &setup, nullptr), 1u);
        EXPECT_EQ(record[0], m.family) << "model " << m.model;
        EXPECT_EQ(record[1], 1);
        EXPECT_EQ(record[10], m.model);
        // Node 5 with the flag in the top bit: 0x0005 | 0x8000 = 0x8005, stored low byte first.
        EXPECT_EQ(record[11] | record[12] << 8, 0x8005);
        uPLCSETUP back{};
        // A mark that the way back must not overwrite. The model is restored from record byte 10,
        // since several models share one family code and it could not tell them apart.
        back.bytes[0] = 0x77;
        ASSERT_EQ(fromPanel(record, &back, nullptr), 1u);
        EXPECT_EQ(WORD{back.common.model}, m.model);
        EXPECT_EQ(back.bytes[3], 1);
        EXPECT_EQ(WORD{back.common.nodeId}, 5);
        EXPECT_TRUE(back.common.flags & kPlcSetupNodeIdSet);
        EXPECT_EQ(back.bytes[0], 0x77) << "the family code is not read back";
    }
}

TEST_F(SucomA, TheControllerStringNamesEveryModelWithAString) {
    auto project = std::make_unique<sPROJECT>();
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    // The project holds its controller setup 17 bytes from its start. The export reads the model
    // from there, so this offset must follow any change in the layout of sPROJECT.
    auto* projectSetup = reinterpret_cast<uPLCSETUP*>(reinterpret_cast<BYTE*>(project.get()) + 17);
    // Models 3 and 8 have a text here although the dialog does not offer them. Models 0 and 10
    // have none and get the text of the PS 4 default.
    const struct { WORD model; const char* text; } cases[] = {
        {4, "K-M SUCOS PS-PS 4-141."}, {3, "K-M SUCOS PS-PS 4-100."}, {8, "K-M SUCOS PS-PS 3....."},
        {0, "K-M SUCOS PS-PS 4."}, {10, "K-M SUCOS PS-PS 4."},
    };
    for (const auto& c : cases) {
        char text[64] = {};
        projectSetup->common.model = c.model;
        // The returned length counts the closing zero: "K-M SUCOS PS-PS 4." has 18 characters and
        // gives 19.
        EXPECT_EQ(toPanel(text, project.get()), std::strlen(c.text) + 1) << c.model;
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(SucomA, ReadRequestsHold58BytesWhateverTheMessageLength) {
    auto readBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    // Sets a message length below 58 first, so the 58 expected next shows that the limit does not
    // follow this setting.
    exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(20);
    uPLCSETUP setup = portSetup(2);
    // Area 9 exists on no model, so the answer is 0 bytes. The unknown model 12 below gives 0 even
    // for a proper marker.
    uPLCADR marker = sucomAddress(kMarker, 0, kWord), none = sucomAddress(9, 0, kWord);
    EXPECT_EQ(readBytes(&setup, &marker), 58u);
    EXPECT_EQ(readBytes(&setup, &none), 0u);
    uPLCSETUP unknown = portSetup(12);
    EXPECT_EQ(readBytes(&unknown, &marker), 0u);
    // The call takes no setup, so its value is kept inside the plug-in; it goes back to 0 before
    // the other exports are tried.
    exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(0);

    // The low markers of the word models join no optimised read.
    auto optimised = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    uPLCSETUP ps306 = portSetup(1);
    tagFIELDREC field{};
    // Class and width stay the same for both calls below, so the change from 0 to 1 comes from the
    // address alone.
    field.fieldClass = 2;
    field.width = 2;
    field.address = sucomAddress(kMarkerLow, 5, kWord);
    BYTE count = 0;
    EXPECT_EQ(optimised(&ps306, &field, &count), 0u);
    field.address = sucomAddress(kMarker, 500, kWord);
    EXPECT_EQ(optimised(&ps306, &field, &count), 1u);
}

TEST_F(SucomA, TheSetupDialogStoresModelAndClockCoding) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = portSetup(2, 7);  // a coding out of range shows as Decimal
    // The script has to be registered before DoPlc, because the dialog runs inside that call and
    // does not return until a button is pressed. The lambda may capture by reference since DoPlc
    // ends before the locals do.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "SUCOM A - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC022-500.png");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) PS306", "2) PS316", "3) PS4-141-MM1",
                                                              "4) PS4-151-MM1", "5) PS4-201-MM1", "6) PS416",
                                                              "7) PS4-341-MM1"}));
        EXPECT_EQ(pilot.items(534), (std::vector<std::string>{"BCD", "Decimal"}));
        EXPECT_EQ(pilot.text(534), "Decimal");
        ASSERT_TRUE(pilot.chooseText(518, "6) PS416"));
        ASSERT_TRUE(pilot.chooseText(534, "BCD"));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.model}, 6);
    EXPECT_EQ(setup.bytes[3], 0);

    // A line whose text names neither coding stores Decimal.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Adds a third line to the clock list from outside, the one way here to have a text chosen
        // that is neither BCD nor Decimal.
        HWND combo = GetDlgItem(pilot.dialog(), 534);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Packed"));
        ASSERT_TRUE(pilot.chooseText(534, "Packed"));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 1);

    // Cancel makes DoPlc return false, and the clock coding set before the call must still be
    // there afterwards.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    setup.bytes[3] = 0;
    EXPECT_FALSE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 0);
}

TEST_F(SucomA, TheReferencePageShowsTheElementsOfTheInputs) {
    {
        // The braces end the first page's life before the second one is opened. The controls 404,
        // 406 and 408 show line, station and module, and 407 shows the whole address as text.
        plctest::ReferencePage page(driver.GetHandle(), sucomAddress(kInput, 1, kWord, 0, {1, 3, 2}), portSetup(2));
        ASSERT_TRUE(page.attached);
        plctest::picture(plctest::g_page, "P32MPLC022-FIELDREFPPG.png");
        const auto pilot = page.pilot();
        EXPECT_EQ(pilot.text(407), "IW1.3.2.1");
        EXPECT_EQ(pilot.text(404), "1");
        EXPECT_EQ(pilot.text(406), "3");
        EXPECT_EQ(pilot.text(408), "2");
        EXPECT_TRUE(pilot.isVisible(406));
        // Direction 0 steps up and 1 steps down. The line has the values 0 and 1, so one step up
        // from 1 gives 0.
        page.spin(417, 0);
        EXPECT_EQ(page.field->address.bytes[10], 0) << "the line wraps from 1 to 0";
        // Three steps down from module 2 run through 1 and 0 and then wrap to the highest module,
        // 6.
        page.spin(421, 1);
        page.spin(421, 1);
        page.spin(421, 1);
        EXPECT_EQ(page.field->address.bytes[12], 6) << "the module wraps from 0 to 6";
        // A typed number is held at the nearest bound, unlike a spin, which wraps. The text field
        // then shows all three changes together with the unchanged offset 1.
        page.enter(406, "12");
        EXPECT_EQ(page.field->address.bytes[11], 8) << "a station beyond 8 is kept at 8";
        EXPECT_EQ(pilot.text(407), "IW0.8.6.1");
        // Typing an address of another area switches the area too, and the page has to hide the
        // element controls at once.
        page.enter(407, "MW100");
        EXPECT_EQ(WORD{page.field->address.common.area}, kMarker);
        EXPECT_FALSE(pilot.isVisible(406)) << "the markers have no elements";
    }
    {
        plctest::ReferencePage page(driver.GetHandle(), sucomAddress(kMarker, 130, kByte, 0, {}, 1), portSetup(1));
        ASSERT_TRUE(page.attached);
        const auto pilot = page.pilot();
        EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Digital Input", "Digital Output", "Intern. Relay (Low)",
                                                              "Internal Relay", "Memory Page 1"}));
        EXPECT_EQ(pilot.text(407), "MB130.8");
        EXPECT_FALSE(pilot.isVisible(404));
        // Command 494 chooses the lower byte of the word, so the text changes from .8 to .0 while
        // the offset stays 130.
        page.command(494);
        EXPECT_EQ(pilot.text(407), "MB130.0");
    }
}

}  // namespace
