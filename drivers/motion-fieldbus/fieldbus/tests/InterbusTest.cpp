// The Interbus plug-in (P32MPLC120) through the driver manager: its
// variable area in bytes (model 1) or words (model 2), the byte of a word
// after the separator, neutral byte addresses and the page's byte buttons.
#include "FieldbusFixture.h"

#include "tagFIELDREC.h"

namespace {

using namespace fieldbus_test;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword };
constexpr WORD kVariable = 1;

// The tests feed addresses through the text, neutral and page paths of one loaded plug-in. The
// model in the setup is passed to each conversion, because the same offset means a byte in model 1
// and a word in model 2.
class Interbus : public FieldbusMember {
protected:
    void SetUp() override { load(120); }
};

// Version byte 0x40 is 64 in text 1 and V4.00 in the name. Texts 301 and 302 are the model names
// that the setup dialog lists.
TEST_F(Interbus, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 138u);
    EXPECT_EQ(text(1), "138.138.64");
    EXPECT_EQ(text(2), "Interbus  ");
    expectPanelDriver(0x90, 138, 0x40, "Interbus V4.00");
    EXPECT_EQ(text(301), "MMICOM Byte");
    EXPECT_EQ(text(302), "MMICOM Word");
}

struct TextCase {
    WORD model;
    Address start;
    const char* input;
    bool taken;
    Address expected;
    const char* written;
};

TEST_F(Interbus, VariableTextsOfBothModels) {
    // A bare number turns a bit field into the model's own element, a byte or a word. A bit or
    // byte part outside the element is dropped and the start's part stays: "V7.12" in model 1
    // keeps stored bit 3 and is written as V7.02, and "V40.2" keeps byte 1. The limit is 65536
    // bytes in all: a model 1 word at 65535 would need one byte more, and word 32767 of model 2 is
    // the last, as it covers bytes 65534 and 65535.
    const TextCase cases[] = {
        {1, {kVariable, 0, kByte}, "v100", true, {kVariable, 100, kByte}, "V100"},
        {1, {kVariable, 0, kBit, 1}, "V5", true, {kVariable, 5, kByte}, "V5"},
        {2, {kVariable, 0, kBit, 1}, "V5", true, {kVariable, 5, kWord}, "V5"},
        {1, {kVariable, 0, kBit, 1}, "V7.07", true, {kVariable, 7, kBit, 8}, "V7.07"},
        {1, {kVariable, 0, kBit, 3}, "V7.12", true, {kVariable, 7, kBit, 3}, "V7.02"},
        {2, {kVariable, 0, kBit, 1}, "V7.12", true, {kVariable, 7, kBit, 13}, "V7.12"},
        {2, {kVariable, 0, kByte}, "V40.1", true, {kVariable, 40, kByte, 0, 1}, "V40.1"},
        {2, {kVariable, 0, kByte, 0, 1}, "V40.2", true, {kVariable, 40, kByte, 0, 1}, "V40.1"},
        {2, {kVariable, 0, kWord}, "V40.1", true, {kVariable, 40, kWord}, "V40"},
        {1, {kVariable, 0, kByte}, "V65535", true, {kVariable, 65535, kByte}, "V65535"},
        {1, {kVariable, 0, kWord}, "V65535", false, {}, nullptr},
        {2, {kVariable, 0, kWord}, "V40000", false, {}, nullptr},
        {2, {kVariable, 0, kWord}, "V32767", true, {kVariable, 32767, kWord}, "V32767"},
        {1, {kVariable, 0, kByte}, "V", false, {}, nullptr},
        {1, {kVariable, 0, kByte}, "W5", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = toRecord(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.model << " " << c.input;
        if (!c.taken) {
            // A refused text must leave each byte of the record as it was.
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(fromRecord(address), c.expected) << c.model << " " << c.input;
        EXPECT_EQ(encode(address, setupOf(c.model)), c.written) << c.model << " " << c.input;
    }
}

// Offsets count elements; the neutral form counts bytes.
TEST_F(Interbus, NeutralByteAddresses) {
    // In model 2 the offset is doubled and the part added: byte 1 of word 40 is 40 * 2 + 1 = 81.
    // Stored bit 13 is bit 12 counted from 0, so it lies in the high byte, 7 * 2 + 1 = 15, as bit
    // 12 - 8 = 4. Model 1 keeps its offset, and stored bit 8 becomes bit 7.
    const struct {
        WORD model;
        Address field;
        WORD offset;
        BYTE bit;
    } cases[] = {
        {2, {kVariable, 40, kByte, 0, 1}, 81, 0},
        {2, {kVariable, 7, kBit, 13}, 15, 4},
        {2, {kVariable, 7, kWord}, 14, 0},
        {1, {kVariable, 7, kBit, 8}, 7, 7},
        {1, {kVariable, 300, kByte}, 300, 0},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(toRecord(c.field), setupOf(c.model));
        // The neutral area code counts from 0, one below kVariable.
        EXPECT_EQ(n.bytes[1], 0) << c.field;
        EXPECT_EQ(n.bytes[2] | n.bytes[3] << 8, c.offset) << c.model << " " << c.field;
        if (c.field.format == kBit) {
            EXPECT_EQ(n.bit, c.bit) << c.field;
        }
        const uPLCADR back = fromNeutral(n.bytes, setupOf(c.model), c.field.format == kBit ? 0 : 1, n.bit);
        EXPECT_EQ(areaOf(back), kVariable);
        // Halving has to drop the odd byte again: 81 returns to word 40 and 15 to word 7.
        EXPECT_EQ(offsetOf(back), c.field.offset) << c.model << " " << c.field;
    }
}

TEST_F(Interbus, SetupDialogHoldsTheModelsOnly) {
    win32::MessageBoxSink boxes;
    uPLCSETUP setup = newSetup();
    // No control shows this byte. The 9 is there so that the 1 expected after OK must have been
    // written by the dialog.
    setup.bytes[4] = 9;
    ASSERT_TRUE(runSetup(setup, [&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Interbus-S - Controller Setup");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"MMICOM Byte", "MMICOM Word"}));
        picture(pilot.dialog(), "P32MPLC120-500.png");
        pilot.chooseText(518, "MMICOM Word");
        pilot.press(IDOK);
    }));
    // Models are numbered from 1 in the order of the list, so the second entry is stored as 2.
    EXPECT_EQ(WORD{setup.common.model}, 2);
    EXPECT_EQ(setup.bytes[4], 1);
}

TEST_F(Interbus, PageShowsTheBytesOfAWord) {
    {
        // The inner scope closes this page before the second one is opened.
        ReferencePage page(driver.GetHandle(), addressOf(kVariable, 40, kByte, 0, 1), setupOf(2));
        ASSERT_TRUE(page.attached);
        fillPage(page);
        EXPECT_EQ(page.pilot().text(407), "V40.1");
        EXPECT_EQ(page.pilot().text(411), "Number");
        EXPECT_TRUE(page.pilot().isVisible(495));
        // A word has two bytes, so byte button 495 is shown and checked for byte 1, while 496
        // stays hidden.
        EXPECT_FALSE(page.pilot().isVisible(496));
        EXPECT_TRUE(page.pilot().isChecked(495));
        picture(plctest::g_page, "P32MPLC120-FIELDREFPPG.png");
    }
    ReferencePage bytes(driver.GetHandle(), addressOf(kVariable, 40, kByte), setupOf(1));
    ASSERT_TRUE(bytes.attached);
    fillPage(bytes);
    // In model 1 the variable is itself a byte and there is nothing to select inside it.
    EXPECT_FALSE(bytes.pilot().isVisible(493));
    EXPECT_FALSE(bytes.pilot().isVisible(490));
}

}  // namespace
