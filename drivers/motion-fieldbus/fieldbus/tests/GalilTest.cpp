// The Galil/Yaskawa plug-in (P32MPLC082) through the driver manager: the
// command mnemonics of both models with their axis index, the formats
// model 2 narrows, the neutral form carrying the index, the command areas,
// the page's index controls, RTS/CTS in the setup and its record.
#include "FieldbusFixture.h"

#include <algorithm>

#include "tagFIELDREC.h"

namespace {

using namespace fieldbus_test;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
constexpr WORD kVariables = 1, kPanelArray = 2, kAcx = 3, kTpx = 24, kStatusByte = 36, kMacro = 45, kAc = 46,
               kTp = 51, kSpeed = 57, kInputs = 59;
constexpr DWORD kCommandField = 1u << 29;

uPLCADR galilAddress(WORD area, WORD offset, WORD format, BYTE index = 0, WORD bit = 0, BYTE position = 0) {
    uPLCADR a = addressOf(area, offset, format, bit, position);
    a.bytes[10] = index;
    return a;
}

class Galil : public FieldbusMember {
protected:
    void SetUp() override { load(82); }
    std::vector<std::string> areasOf(WORD model, DWORD kindFlags = 0) {
        ReferencePage page(driver.GetHandle(), galilAddress(kVariables, 0, kDword), setupOf(model), kindFlags);
        EXPECT_TRUE(page.attached);
        fillPage(page);
        return page.pilot().items(403);
    }
    static bool lists(const std::vector<std::string>& items, const char* name) {
        return std::find(items.begin(), items.end(), name) != items.end();
    }
};

TEST_F(Galil, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 100u);
    EXPECT_EQ(text(1), "100.100.67");
    EXPECT_EQ(text(2), "Galil/Yaskawa     ");
    expectPanelDriver(0xC0, 100, 0x43, "Galil/Yaskawa V4.03");
    const uPLCSETUP setup = newSetup();
    EXPECT_EQ(setup.bytes[3], 1);
    EXPECT_EQ(setup.bytes[5], 0);
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_EQ(setup.common.serial, 0x16);  // index 6, no parity, 8 data bits, one stop bit
}

struct TextCase {
    WORD model;
    uPLCADR start;
    const char* input;
    bool taken;
    WORD area, offset, format, bit;
    BYTE index;
    const char* written;
};

TEST_F(Galil, MnemonicsWithAxisIndexes) {
    const TextCase cases[] = {
        {1, galilAddress(kVariables, 0, kDword), "v123", true, kVariables, 123, kDword, 0, 0, "V123"},
        {1, galilAddress(kVariables, 0, kWord), "mirak[i] i=42", true, kPanelArray, 42, kWord, 0, 0, "MIRAK[I] I=42"},
        {1, galilAddress(kVariables, 0, kWord), "MIRAK[I] I=5001", false, 0, 0, 0, 0, 0, nullptr},
        {1, galilAddress(kVariables, 0, kBit, 0, 1), "V10", true, kVariables, 10, kDword, 0, 0, "V10"},
        {1, galilAddress(kVariables, 0, kBit, 0, 1), "V10.15", true, kVariables, 10, kBit, 16, 0, "V10.15"},
        {1, galilAddress(kVariables, 0, kDword), "TPX", true, kTpx, 0, kDword, 0, 0, "TPX"},
        {2, galilAddress(kVariables, 0, kDword), "TPX", false, 0, 0, 0, 0, 0, nullptr},
        {2, galilAddress(kVariables, 0, kDword), "AC3 ", true, kAc, 0, kDword, 0, 3, "AC3 "},
        {1, galilAddress(kVariables, 0, kDword), "AC3 ", false, 0, 0, 0, 0, 0, nullptr},
        {2, galilAddress(kVariables, 0, kBit, 0, 1), "TI5 .03", true, kInputs, 0, kBit, 4, 5, "TI5 .03"},
        {1, galilAddress(kVariables, 0, kDword), "TB1 ", true, kStatusByte, 0, kDword, 0, 1, "TB1 "},
        {1, galilAddress(kVariables, 0, kDword), "TB", false, 0, 0, 0, 0, 0, nullptr},
        {2, galilAddress(kVariables, 0, kAscii), "MACRO1 ", true, kMacro, 0, kAscii, 0, 1, "MACRO1 "},
        {2, galilAddress(kVariables, 0, kDword), "TP2 ", true, kTp, 0, kDword, 0, 2, "TP2 "},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = c.start;
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.model << " " << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(areaOf(address), c.area) << c.input;
        EXPECT_EQ(offsetOf(address), c.offset) << c.input;
        EXPECT_EQ(formatOf(address), c.format) << c.input;
        if (c.format == kBit) {
            EXPECT_EQ(bitOf(address), c.bit) << c.input;
        }
        EXPECT_EQ(address.bytes[10], c.index) << c.input;
        EXPECT_EQ(encode(address, setupOf(c.model)), c.written) << c.model << " " << c.input;
    }
}

// The axis letters belong to model 1, the indexes to model 2; the variables,
// the panel array, TB, TC and MACRO to both.
TEST_F(Galil, EachModelListsItsOwnAreas) {
    const std::vector<std::string> first = areasOf(1), second = areasOf(2);
    for (const char* name : {"Variable Vnnn", "Mirak[i] array", "Tell Status Byte", "Tell Error Code"}) {
        EXPECT_TRUE(lists(first, name)) << name;
        EXPECT_TRUE(lists(second, name)) << name;
    }
    for (const char* name : {"Acceleration X", "Switches W"}) {
        EXPECT_TRUE(lists(first, name)) << name;
        EXPECT_FALSE(lists(second, name)) << name;
    }
    for (const char* name : {"Acceleration", "Tell Torque"}) {
        EXPECT_FALSE(lists(first, name)) << name;
        EXPECT_TRUE(lists(second, name)) << name;
    }
    EXPECT_FALSE(lists(first, "Command Macro")) << "a command area";
    EXPECT_FALSE(lists(first, "Torque X")) << "no model has it";
    const std::vector<std::string> commands = areasOf(2, kCommandField);
    EXPECT_EQ(commands, (std::vector<std::string>{"Command Macro", "Speed"}));
}

// A text keeps the field's format where the model allows it, else the
// area takes its own.
TEST_F(Galil, ModelTwoRefusesBcdDoubleWordsAndNarrowsTheStatusByte) {
    const struct { WORD model; WORD format; const char* text; WORD kept; } cases[] = {
        {1, kDwordBcd, "V10", kDwordBcd}, {2, kDwordBcd, "V10", kDword},
        {1, kDwordBcd, "ACX", kDwordBcd}, {2, kDwordBcd, "AC1 ", kDword},
        {1, kDword, "TB1 ", kDword},      {2, kDword, "TB1 ", kByte},
        {2, kByte, "TB1 ", kByte},        {2, kByteBcd, "TB1 ", kByte},
    };
    for (const auto& c : cases) {
        uPLCADR address = galilAddress(kVariables, 0, c.format);
        ASSERT_TRUE(decode(c.text, address, setupOf(c.model))) << c.text;
        EXPECT_EQ(formatOf(address), c.kept) << "model " << c.model << " " << c.text << " format " << c.format;
    }
}

TEST_F(Galil, NeutralFormCarriesTheIndex) {
    const struct { WORD model; uPLCADR field; WORD address; } cases[] = {
        {1, galilAddress(kVariables, 10, kWord, 0, 0, 2), 42},
        {2, galilAddress(kAc, 0, kDword, 3), 0},
        {2, galilAddress(kInputs, 0, kBit, 200, 4), 0},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(c.field, setupOf(c.model));
        EXPECT_EQ(n.bytes[1], areaOf(c.field));
        EXPECT_EQ(n.bytes[2] | n.bytes[3] << 8, c.address);
        EXPECT_EQ(n.bytes[4], c.field.bytes[10]);
        const uPLCADR back = fromNeutral(n.bytes, setupOf(c.model), formatOf(c.field) == kBit ? 0 : 2, n.bit, 5);
        EXPECT_EQ(areaOf(back), areaOf(c.field));
        EXPECT_EQ(back.bytes[10], c.field.bytes[10]);
    }
}

TEST_F(Galil, PageShowsTheIndexWithModelTwo) {
    {
        ReferencePage page(driver.GetHandle(), galilAddress(kInputs, 0, kBit, 5, 4), setupOf(2));
        ASSERT_TRUE(page.attached);
        fillPage(page);
        EXPECT_TRUE(page.pilot().isVisible(405));
        EXPECT_EQ(page.pilot().text(412), "Input Set Nr.");
        EXPECT_EQ(page.pilot().text(407), "TI5 .03");
        EXPECT_EQ(page.pilot().items(428).size(), 8u);
        picture(plctest::g_page, "P32MPLC082-FIELDREFPPG.png");
    }
    {
        ReferencePage axes(driver.GetHandle(), galilAddress(kAc, 0, kDword, 8), setupOf(2));
        ASSERT_TRUE(axes.attached);
        fillPage(axes);
        EXPECT_EQ(axes.pilot().text(412), "Axis");
        axes.spin(418, 0);  // past axis 8: axis 1
        EXPECT_EQ(axes.field->address.bytes[10], 1);
    }
    ReferencePage variable(driver.GetHandle(), galilAddress(kVariables, 3, kBit, 0, 1), setupOf(2));
    ASSERT_TRUE(variable.attached);
    fillPage(variable);
    EXPECT_FALSE(variable.pilot().isVisible(405));
    EXPECT_EQ(variable.pilot().items(428).size(), 16u) << "16 bit texts, though the element has 32 bits";
}

TEST_F(Galil, RtsCtsInTheSetupAndItsRecord) {
    win32::MessageBoxSink boxes;
    uPLCSETUP setup = newSetup();
    ASSERT_TRUE(runSetup(setup, [&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Galil/Yaskawa - Setup");
        EXPECT_TRUE(pilot.isChecked(523));
        picture(pilot.dialog(), "P32MPLC082-500.png");
        pilot.check(524, true);
        pilot.check(523, false);
        pilot.setText(517, "300");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[5], 1);
    EXPECT_EQ(setup.bytes[3], 0) << "no check box keeps the multipoint word";
    EXPECT_EQ(WORD{setup.common.nodeId}, 0) << "a slave id outside 0..255";
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                       nullptr);
    EXPECT_EQ(record[1], 1);
    EXPECT_EQ(record[0], 0);
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                       nullptr);
    EXPECT_EQ(back.bytes[5], 1);
}

}  // namespace
