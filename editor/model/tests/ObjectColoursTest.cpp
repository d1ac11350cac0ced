/*
 * Checks how an object's colours pass between colour values and the palette indices kept in its
 * record, and when those colours, a reference or a font call for the extended record. The fixture
 * prepares a 16-colour panel and one object, and the tests write through the setters or straight
 * into the record, then read the other side. In the palette used here index n stands for colour n
 * * 16, so 0x30 is index 3. The fifth colour differs from the rest in having both an index and a
 * direct value.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"

namespace {

class ObjectColoursTest : public ::testing::Test {
protected:
    // The object is a member and already exists when this runs, so the panel settings come too
    // late for its defaults; its palette kind has to be set by hand.
    void SetUp() override {
        env.panel.colour = true;
        env.panel.colourBits = 4;
        object.GetRecord()->paletteKind = model::kPalette16Colours;
    }

    // Declared before the object so that it is built first and destroyed last.
    ModelEnvironment env;
    TestObject object{29, 6};
};

TEST_F(ObjectColoursTest, IndexedColoursGoThroughThePalette) {
    object.SetColour1(0x30);
    object.SetColour3(0xF0);
    // The text colour and the second colour share one record field, so both getters return 0x70
    // after this call.
    object.SetTextColour(0x70);
    EXPECT_EQ(object.GetRecord()->colour1, 3);
    EXPECT_EQ(object.GetRecord()->colour3, 15);
    EXPECT_EQ(object.GetRecord()->colour2, 7);
    EXPECT_EQ(object.GetColour1(), 0x30);
    EXPECT_EQ(object.GetColour2(), 0x70);
    EXPECT_EQ(object.GetTextColour(), 0x70);
    EXPECT_EQ(object.GetColour3(), 0xF0);

    object.GetRecord()->paletteKind = model::kPaletteMonochrome;  // no colours in the double
    EXPECT_EQ(object.GetColour1(), model::kNoColour);
}

TEST_F(ObjectColoursTest, IndexOutsideTheRecordByteIsNotTruncated) {
    // Starts from a value other than 0, so the 0 expected below proves that the setter wrote the
    // field.
    object.GetRecord()->colour1 = 9;
    env.palette.indexAnswer = 0x105;  // would wrap to 5 in a byte
    object.SetColour1(0x123456);
    EXPECT_EQ(object.GetRecord()->colour1, 0);
}

// The value is consulted first: anything but 0 is the answer, even -1 for no colour. A value of 0
// hands over to the index, where 2 gives 0x20 and 0 means there is no colour.
TEST_F(ObjectColoursTest, FifthColour) {
    struct Case {
        const char* name;
        BYTE index;
        LONG value;
        LONG expected;
    };
    const Case cases[] = {
        {"own value wins", 2, 0x123456, 0x123456},
        {"no colour value", 2, -1, -1},
        {"index through the palette", 2, 0, 0x20},
        {"neither", 0, 0, model::kNoColour},
    };
    for (const auto& c : cases) {
        object.GetRecord()->colour5Index = c.index;
        object.GetRecord()->colour5Value = c.value;
        EXPECT_EQ(object.GetColour5(), c.expected) << c.name;
    }
}

TEST_F(ObjectColoursTest, SettingTheFifthColour) {
    struct Case {
        const char* name;
        LONG colour;
        int mode;
        BYTE index;
        LONG value;
    };
    // In palette mode the value is rounded to what the palette holds: 0x35 finds index 3, and 0x30
    // is stored, not the colour asked for.
    const Case cases[] = {
        {"value mode keeps the colour and the index", 0x123456, COLOUR5_MODE_VALUE, 9, 0x123456},
        {"palette mode takes the palette colour", 0x35, 0, 3, 0x30},
        {"no colour clears the index", model::kNoColour, 0, 0, model::kNoColour},
    };
    for (const auto& c : cases) {
        object.GetRecord()->colour5Index = 9;
        object.GetRecord()->colour5Value = 0;
        object.SetColour5(c.colour, c.mode);
        EXPECT_EQ(object.GetRecord()->colour5Index, c.index) << c.name;
        EXPECT_EQ(object.GetRecord()->colour5Value, c.value) << c.name;
    }
}

// A black fifth colour (a bitmap's transparent colour) is kept as black;
// a record of value 0 and index 0 without the mark still has none.
TEST_F(ObjectColoursTest, BlackFifthColourStaysBlack) {
    for (const int mode : {COLOUR5_MODE_VALUE, 0}) {
        object.GetRecord()->colour5Index = 0;
        object.GetRecord()->colour5Value = model::kNoColour;
        object.SetColour5(0, mode);
        EXPECT_EQ(object.GetColour5(), 0) << mode;
        // Choosing another colour, or none, must also take the black mark away; otherwise black
        // would come back later.
        object.SetColour5(0x123456, COLOUR5_MODE_VALUE);
        EXPECT_EQ(object.GetColour5(), 0x123456) << mode;
        object.SetColour5(model::kNoColour, mode);
        EXPECT_EQ(object.GetColour5(), model::kNoColour) << mode;
    }
    object.SetColour5(0, COLOUR5_MODE_VALUE);
    EXPECT_EQ(object.GetRecord()->refFlags & (OBHDR_REF_PRESENT | OBHDR_REF_KEPT), 0) << "no reference comes with it";
    EXPECT_FALSE(object.UsesExtendedRecord());
    // The mark lives in the reference flags, in a bit apart from the two reference bits. Clearing
    // the flags turns black back into no colour, although value and index are unchanged.
    object.GetRecord()->refFlags = 0;
    EXPECT_EQ(object.GetColour5(), model::kNoColour) << "a stored record of value 0 and index 0";
}

TEST_F(ObjectColoursTest, ExtendedRecord) {
    struct Case {
        const char* name;
        BYTE type;
        BYTE drawMode;
        LONG colour5Value;
        BYTE refFlags;
        DWORD trueTypeIndex;
        bool extended;
    };
    // Any one of three things is enough: a direct fifth colour in draw mode 1, a reference that is
    // present, or a font index on a kind that has fonts. A value of -1 is not a direct colour.
    const Case cases[] = {
        {"plain object", 29, 1, 0, 0, 0, false},
        {"direct fifth colour", 29, 1, 0x123456, 0, 0, true},
        {"fifth colour in another draw mode", 29, 2, 0x123456, 0, 0, false},
        {"fifth colour of no colour", 29, 1, -1, 0, 0, false},
        {"embedded reference", 2, 2, 0, OBHDR_REF_PRESENT, 0, true},
        {"kept reference bit alone", 2, 2, 0, OBHDR_REF_KEPT, 0, false},
        {"TrueType numeric field", 29, 2, 0, 0, 3, true},
        {"TrueType index on a kind without fonts", 2, 2, 0, 0, 3, false},
    };
    for (const auto& c : cases) {
        // One object serves all rows, so each row writes every field the decision depends on.
        sOBHDR& r = *object.GetRecord();
        r.type = c.type;
        r.drawMode = c.drawMode;
        r.colour5Index = 0;
        r.colour5Value = c.colour5Value;
        r.refFlags = c.refFlags;
        r.trueTypeIndex = c.trueTypeIndex;
        EXPECT_EQ(object.UsesExtendedRecord(), c.extended) << c.name;
    }
}

}  // namespace
