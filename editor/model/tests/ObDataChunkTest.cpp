/*
 * Checks the page object base class through TestObject, with ModelEnvironment supplying the
 * document, panel and editor settings that the objects consult. A test sets env up first, because
 * a new object takes its colours and layer from it, then calls methods and reads back both the
 * getters and the raw sOBHDR record, so stored offsets and values are pinned along with behaviour.
 * The archive tests write an object to bytes, sometimes damage them, and load them into a second
 * object. Tests of DisplayRecordPanel, which answers panel questions from a display record, need
 * no environment.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "ModelTestSupport.h"
#include "afx/Exceptions.h"
#include "model/chunks/ChunkNumbering.h"
#include "model/project/ModelStrings.h"
#include "win32/messagebox.h"
#include "model/panel/DisplayRecordPanel.h"
#include "model/touch/TouchCellData.h"

namespace {

class ObjectTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so changes to the document, panel or editor
    // settings do not reach the next one. As a fixture member it also outlives the objects local
    // to a test body.
    ModelEnvironment env;
};

// The search starts at the wanted number and steps up until no object in the document has it. With
// 3, 5, 6 and 8 taken, a wish for 5 tries 5 and 6 and ends at 7. 0x7FFFFFFE is the highest number
// handed out; past it the walk restarts at 1, never at 0.
TEST_F(ObjectTest, FreeObjectNumberSkipsTakenNumbers) {
    struct Case {
        const char* name;
        std::vector<DWORD> taken;
        DWORD wanted;
        DWORD expected;
    };
    const Case cases[] = {
        {"walk passes a run", {3, 5, 6, 8}, 5, 7},
        {"wanted is free", {3, 5, 6, 8}, 4, 4},
        {"highest number wraps to 1", {0x7FFFFFFE}, 0x7FFFFFFE, 1},
        {"wrap continues past taken low numbers", {1, 2, 0x7FFFFFFE}, 0x7FFFFFFE, 3},
        {"unsorted numbers", {8, 7, 6}, 6, 9},
    };
    for (const auto& c : cases) {
        // Sized once before any address is taken: growing the vector later would move the objects
        // and leave the document with dangling pointers.
        std::vector<TestObject> objects(c.taken.size());
        env.document.objects.clear();
        for (std::size_t i = 0; i < c.taken.size(); ++i) {
            objects[i].SetNumber(c.taken[i]);
            env.document.objects.push_back(&objects[i]);
        }
        // The counter outlives a single call, so each row starts it at 1. Handing out a number
        // then has to push it to one past that number, for example 8 after 7.
        model::SetNextChunkNumber(1);
        EXPECT_EQ(CObDataChunk::GetFreeObjectNumber(&env.document, c.wanted), c.expected) << c.name;
        EXPECT_EQ(model::NextChunkNumber(), c.expected + 1) << c.name;
    }
}

// The counter only moves up. Handing out 5 would suggest 6 as the next number, but 100 is already
// higher and stays.
TEST_F(ObjectTest, FreeObjectNumberNeverLowersTheCounter) {
    model::SetNextChunkNumber(100);
    EXPECT_EQ(CObDataChunk::GetFreeObjectNumber(&env.document, 5), 5u);
    EXPECT_EQ(model::NextChunkNumber(), 100u);
}

TEST_F(ObjectTest, JoiningTheDocumentTakesAFreeNumberAndRegistersBitmaps) {
    TestObject existing;
    existing.SetNumber(1);
    env.document.objects = {&existing};
    // Both objects claim number 1, so joining has to renumber the newcomer to 2, in the object and
    // in its record alike. The existing object keeps its number.
    TestObject added(OBTYPE_BITMAP, 2);
    added.SetNumber(1);
    added.bitmaps = 1;

    added.AddToDocument(&env.document);
    EXPECT_EQ(added.GetNumber(), 2u);
    // Unary plus passes a temporary value, as EXPECT_EQ takes its arguments by reference and would
    // otherwise bind to the field inside the record.
    EXPECT_EQ(+added.GetRecord()->objectNumber, 2u);
    EXPECT_EQ(env.document.registered, std::vector<CObDataChunk*>{&added});
    added.RemoveFromDocument(&env.document);
    EXPECT_EQ(env.document.released, std::vector<CObDataChunk*>{&added});

    // An object without bitmaps must not be registered, so the list still holds just the one entry
    // made by the earlier object.
    TestObject plain;
    plain.AddToDocument(nullptr);  // the current document
    EXPECT_EQ(env.document.registered.size(), 1u);
}

TEST_F(ObjectTest, DefaultNameHasThreeDigitsAtLeast) {
    TestObject object;
    object.SetNumber(7);
    EXPECT_EQ(object.GetDefaultName(), "ob007");
    object.SetNumber(1234);
    EXPECT_EQ(object.GetDefaultName(), "ob1234");
}

// On page 32813 level 3 is stored as 104 and read back as 3, while on page 12 a 104 is a plain
// level and passes through both ways. The stored byte alone is therefore ambiguous: storing and
// loading must be given the same page number.
TEST_F(ObjectTest, SpecialPagesKeepTheDrawingLevelRaisedInTheImage) {
    struct Case {
        int page;
        BYTE level;
        BYTE stored;
    };
    for (const Case c : {Case{32813, 3, 104}, Case{12, 104, 104}, Case{12, 3, 3}}) {
        TestObject object;
        object.GetRecord()->drawingLevel = c.level;
        std::vector<BYTE> image(sizeof(TestRecord));
        object.StoreObjectRecord(image, nullptr, c.page);
        EXPECT_EQ(reinterpret_cast<sOBHDR*>(image.data())->drawingLevel, c.stored) << c.page;
        EXPECT_EQ(object.GetRecord()->drawingLevel, c.level) << "the object's own record is unchanged";

        TestObject loaded;
        loaded.LoadObjectRecord(image, nullptr, c.page);
        EXPECT_EQ(loaded.GetRecord()->drawingLevel, c.level) << c.page;
    }
}

// One byte less than a head is enough to refuse both directions: loading leaves the number at 5,
// and storing leaves the 0xAB fill in place.
TEST_F(ObjectTest, ImageRecordTooShortIsIgnored) {
    TestObject object;
    object.SetNumber(5);
    std::vector<BYTE> shortImage(sizeof(sOBHDR) - 1, 0xAB);
    object.LoadObjectRecord(shortImage, nullptr, 1);
    object.StoreObjectRecord(shortImage, nullptr, 1);
    EXPECT_EQ(object.GetNumber(), 5u);
    EXPECT_EQ(shortImage.front(), 0xAB);
}

// The record has no room for a font description, only an index into the document's font list. The
// index counts from 1, with 0 for no font, so the first font stored in an emptied list gets 1.
// Kinds without text, such as a bitmap, store neither index nor flag, and the font does not come
// back.
TEST_F(ObjectTest, TrueTypeFontTravelsThroughTheDocumentList) {
    CTTFData font;
    font.SetKind(1);
    BYTE face[TTF_LOGFONT_SIZE] = {12};
    font.SetLogFontBytes(face);

    struct Case {
        BYTE type;
        bool textKind;
    };
    for (const Case c : {Case{OBTYPE_NUMERIC_FIELD, true}, Case{OBTYPE_BITMAP, false}}) {
        // Without this the font added by an earlier row would still be listed, and the expected
        // index of 1 would depend on the order of the rows.
        env.document.fonts.clear();
        TestObject object(c.type, 6);
        object.SetFontKind(CHUNK_FONT_TRUETYPE);
        object.SetTrueTypeFont(font);
        std::vector<BYTE> image(sizeof(TestRecord));
        object.StoreObjectRecord(image, nullptr, 1);
        const auto* stored = reinterpret_cast<const sOBHDR*>(image.data());
        EXPECT_EQ(+stored->trueTypeIndex, c.textKind ? 1u : 0u) << int(c.type);
        EXPECT_EQ((stored->flags & OBHDR_FLAG_TRUETYPE) != 0, c.textKind) << int(c.type);

        TestObject loaded(c.type, 6);
        loaded.LoadObjectRecord(image, nullptr, 1);
        CTTFData back;
        loaded.GetTrueTypeFont(back);
        EXPECT_EQ(back == font, c.textKind) << int(c.type);
    }
}

TEST_F(ObjectTest, UnknownTrueTypeIndexGivesAResetDescription) {
    TestObject object(OBTYPE_DATE_FIELD, 6);
    object.GetRecord()->flags |= OBHDR_FLAG_TRUETYPE;
    object.GetRecord()->trueTypeIndex = 9;
    std::vector<BYTE> image(sizeof(TestRecord));
    // Only the head is copied, byte for byte, so that the index 9 reaches the image without
    // StoreObjectRecord replacing it.
    std::memcpy(image.data(), object.GetRecord(), sizeof(sOBHDR));
    TestObject loaded(OBTYPE_DATE_FIELD, 6);
    loaded.LoadObjectRecord(image, nullptr, 1);
    CTTFData font;
    // Starting from a kind other than the default shows that the getter overwrites its argument
    // even when the index finds nothing.
    font.SetKind(3);
    loaded.GetTrueTypeFont(font);
    EXPECT_EQ(font, CTTFData{});
}

// The two directions do not scale alike. Code 2 halves the width, giving 3 for 6 and 4 for 8, but
// the height step is 4 for cells both 8 and 16 high. Code 3 gives the full width, with a height
// step of 8 even for a cell 15 high. An unknown code such as 9 falls back to single pixels.
TEST_F(ObjectTest, GridStepsFollowTheCharacterCell) {
    struct Case {
        int width, height, gridCode;
        model::Size step;
    };
    const Case cases[] = {
        {8, 16, 2, {4, 4}}, {6, 8, 2, {3, 4}}, {8, 15, 3, {8, 8}}, {6, 8, 3, {6, 8}},
        {6, 8, 1, {1, 1}},  {6, 8, 4, {2, 2}}, {6, 8, 9, {1, 1}},
    };
    for (const auto& c : cases) {
        env.panel.charWidth = c.width;
        env.panel.charHeight = c.height;
        EXPECT_EQ(CObDataChunk::GetCharCellSize(c.gridCode), c.step) << c.width << "x" << c.height << " code " << c.gridCode;
    }
}

// A count of 0 is raised to 1, so an object never collapses to nothing. The smallest size is one
// pixel when steps are pixels and one character cell, 6 by 8 here, when they are cells.
TEST_F(ObjectTest, ZeroGridStepsGiveTheSmallestSize) {
    TestObject object;
    object.SetPixelSizeInGridSteps({0, 0});
    EXPECT_EQ(object.GetSize(), (model::Size{1, 1}));
    object.SetSizeInGridSteps({0, 0});
    EXPECT_EQ(object.GetSize(), (model::Size{6, 8}));
    EXPECT_EQ(object.GetSizeInGridSteps(), (model::Size{1, 1}));
}

// A zero cell dimension counts as 1, so pixel 10 becomes cell 10.
TEST_F(ObjectTest, ZeroCharacterSizeDoesNotDivideByZero) {
    env.panel.charWidth = 0;
    env.panel.charHeight = 0;
    TestObject object(0, 0, {10, 10, 20, 20});
    EXPECT_EQ(object.GetPositionInCells(), (model::Point{10, 10}));
}

// Cell and grid-step counts from damaged records reach past the pixel
// range; the conversions stop at its ends instead of wrapping.
TEST_F(ObjectTest, CellCountsBeyondThePixelRangeSaturate) {
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    TestObject object;
    object.SetPositionInCells({kMax, kMin});
    EXPECT_EQ(object.GetPosition(), (model::Point{kMax, kMin}));
    // Half the maximum times 6 overflows upwards and the negative count times 8 overflows
    // downwards; each direction has to stop at its own end.
    object.SetSizeInCells({kMax / 2, -kMax});
    EXPECT_EQ(object.GetSize(), (model::Size{kMax, kMin}));
    // Each side saturates by itself: 1 times 8 and 2 times 6 still come out as 8 and 12 beside two
    // clamped sides.
    EXPECT_EQ(model::CellRectToPixels({kMin, 1, 2, kMax}), (model::Rect{kMin, 8, 12, kMax}));
    object.GetRecord()->gridCode = 3;  // steps of a whole cell
    // The height is 3 steps times the step of 8 times the cell height of 8, that is 192.
    object.SetSizeInGridSteps({kMax, 3});
    EXPECT_EQ(object.GetSize(), (model::Size{kMax, 24 * 8}));
    // A negative count ends at the smallest size of 1, not at the negative limit, unlike the cell
    // conversion above.
    object.SetPixelSizeInGridSteps({kMax, kMin});
    EXPECT_EQ(object.GetSize(), (model::Size{kMax, 1}));
    EXPECT_EQ(model::CellPointToPixels({3, 2}), (model::Point{18, 16})) << "panel-sized values unchanged";
}

// Right and bottom are exclusive, so a right side of 240 fits a page 240 wide. The last argument
// is false to keep the refusals from showing a message.
TEST_F(ObjectTest, PlacementMayTouchTheRightAndBottomEdge) {
    TestObject object;
    const model::Rect page{0, 0, 240, 128};
    EXPECT_TRUE(object.CheckPlacement({0, 0, 240, 128}, page, false));
    EXPECT_FALSE(object.CheckPlacement({0, 0, 242, 128}, page, false));
    EXPECT_FALSE(object.CheckPlacement({-1, 0, 6, 8}, page, false));
}

// The defaults are taken while the object is constructed, so each row sets the panel before
// creating one. The second colour becomes the highest index the panel offers: 1, 7, 15 or 255.
TEST_F(ObjectTest, NewRecordDefaultsFollowThePanelColours) {
    struct Case {
        const char* name;
        bool colour;
        int bits;
        bool objects256;
        BYTE palette, colour2, colourFlags;
    };
    const Case cases[] = {
        {"monochrome", false, 1, false, 1, 1, 0},
        {"8 colours", true, 3, false, 4, 7, OBHDR_COLOUR_8},
        {"16 colours", true, 4, false, 0, 15, 0},
        {"256-colour objects", true, 8, true, 2, 255, OBHDR_COLOUR_256},
    };
    env.editor.layer = 3;
    for (const auto& c : cases) {
        env.panel.colour = c.colour;
        env.panel.colourBits = c.bits;
        env.panel.objects256 = c.objects256;
        TestObject object;
        const sOBHDR& r = *object.GetRecord();
        EXPECT_EQ(r.paletteKind, c.palette) << c.name;
        EXPECT_EQ(r.colour2, c.colour2) << c.name;
        EXPECT_EQ(r.colourFlags, c.colourFlags) << c.name;
        EXPECT_EQ(+r.layer, 3) << c.name;
        EXPECT_EQ(+r.format, OBHDR_FORMAT_CURRENT) << c.name;
        EXPECT_EQ(r.drawingLevel, 1) << c.name;
    }
}

// The old cell size turns pixels into cells and the new one turns them back: 12 / 6 = 2 and 2 * 8
// = 16 across, 16 / 8 = 2 and 2 * 16 = 32 down.
TEST_F(ObjectTest, FittingToANewPanelRescalesCells) {
    env.editor.previous = {6, 8};
    FakePanel bigger;
    bigger.charWidth = 8;
    bigger.charHeight = 16;
    bigger.columns = 40;
    bigger.rows = 16;

    TestObject object(0, 0, {12, 16, 24, 24});  // cells (2,2)-(4,3)
    EXPECT_TRUE(object.AdaptToPanelModel(&env.document, bigger, false));
    EXPECT_EQ(object.GetRect(), (model::Rect{16, 32, 32, 48}));

    // Cells 39 to 41 reach past the 40 columns of the new panel, so the fit is refused. The object
    // after it is refused for having no height.
    TestObject outside(0, 0, {6 * 39, 0, 6 * 41, 8});
    EXPECT_FALSE(outside.AdaptToPanelModel(&env.document, bigger, false));

    TestObject flat(0, 0, {0, 0, 12, 0});
    EXPECT_FALSE(flat.AdaptToPanelModel(&env.document, bigger, false));
}

// A page may hold more rows than the display shows, so row 20 is accepted on a display of 16.
// Cells measure 6 by 8 before and after, which leaves the rectangle as it was.
TEST_F(ObjectTest, FittingToANewPanelUsesPageRowsNotDisplayRows) {
    FakePanel shortDisplay;  // 16 display rows, 6 x 8 cells
    TestObject onRow20(0, 0, {0, 8 * 20, 12, 8 * 21});
    EXPECT_TRUE(onRow20.AdaptToPanelModel(&env.document, shortDisplay, false));
    EXPECT_EQ(onRow20.GetRect(), (model::Rect{0, 160, 12, 168}));

    // Page rows are at least 32; a larger setup word raises them.
    TestObject onRow40(0, 0, {0, 8 * 40, 12, 8 * 41});
    EXPECT_FALSE(onRow40.AdaptToPanelModel(&env.document, shortDisplay, false));
    env.editor.pageRows = 48;
    EXPECT_TRUE(onRow40.AdaptToPanelModel(&env.document, shortDisplay, false));
}

TEST_F(ObjectTest, TextsComeFromTheStringTable) {
    std::vector<std::string> shown;
    // The presenter collects the texts instead of opening a box that would wait for a user. It
    // holds a reference to the local vector, so the previous presenter must be back in place
    // before this test ends.
    const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    TestObject object;
    EXPECT_EQ(object.GetTypeName(), model::LoadModelString(10355));
    EXPECT_EQ(object.GetTypeName(), "Pavimo object");
    EXPECT_FALSE(object.CheckPlacement({0, 0, 300, 8}, {0, 0, 240, 128}, true));
    // Restored before the ASSERT, which leaves the function on failure and would otherwise skip
    // this step.
    win32::setMessageBoxPresenter(previous);
    ASSERT_EQ(shown.size(), 1u);
    // Comparing with the table proves which string is used; the literal after it proves what that
    // string says.
    EXPECT_EQ(shown[0], model::LoadModelString(1614));
    EXPECT_EQ(shown[0], "The size of the object is invalid.");
}

// The payload lies outside the common head, so it shows that the whole record is copied. The clone
// belongs to the caller, who deletes it.
TEST_F(ObjectTest, CloneCopiesRecordAndNumber) {
    TestObject object(OBTYPE_NUMERIC_FIELD, 6, {1, 2, 3, 4});
    object.SetNumber(77);
    object.Record().payload = 0xCAFE;
    CObDataChunk* clone = object.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetNumber(), 77u);
    EXPECT_EQ(clone->GetRect(), object.GetRect());
    EXPECT_EQ(+static_cast<TestObject*>(clone)->Record().payload, 0xCAFEu);
    delete clone;
}

TEST_F(ObjectTest, PrepareForStoreResetsLinkAndNumber) {
    TestObject object;
    object.SetNumber(12);
    object.GetRecord()->link = 3;
    // The record's number is made to disagree on purpose: the object's own number, 12, has to win
    // when the record is prepared.
    object.GetRecord()->objectNumber = 1;
    object.PrepareForStore();
    EXPECT_EQ(+object.GetRecord()->link, OBHDR_NO_LINK);
    EXPECT_EQ(+object.GetRecord()->objectNumber, 12u);
    EXPECT_EQ(object.updates, 1);
}

// Bits 0x1000 and 0x2000 are exchanged and the rest of the word is kept. With both set, as in
// 0x3001, only 0x2000 remains; with neither, nothing changes.
TEST_F(ObjectTest, ReferenceDirectionSwaps) {
    struct Case {
        WORD before, after;
    };
    for (const Case c : {Case{0x1000, 0x2000}, Case{0x2000, 0x1000}, Case{0x3001, 0x2001}, Case{0x0004, 0x0004}}) {
        TestObject object;
        std::memcpy(object.GetRecord()->fieldRef + FIELDREF_ADDRESS_FLAGS_OFFSET, &c.before, 2);
        object.SwapRefAddressDirection();
        WORD after;
        // Written by way of the named offset but read back at record offset 138, which pins the
        // place of the word in the stored layout. Copying with memcpy avoids any demand on
        // alignment.
        std::memcpy(&after, reinterpret_cast<BYTE*>(object.GetRecord()) + 138, 2);
        EXPECT_EQ(after, c.after) << std::hex << c.before;
    }
}

// Without the reference flag the answer is 0 and the document is not asked at all. With it, the
// document receives the address of the reference, at record offset 116, and the network kind of
// the project, 2.
TEST_F(ObjectTest, ReferenceAddressIsCheckedWithTheNetworkByte) {
    sPROJECT project{};
    project.targetSetup.networkKind = 2;
    env.document.project = &project;
    TestObject plain;
    EXPECT_EQ(plain.ValidateRefAddress(7), 0) << "no reference, nothing to check";
    EXPECT_EQ(env.document.checkedAddress, nullptr);
    TestObject object;
    object.GetRecord()->refFlags = OBHDR_REF_PRESENT;
    EXPECT_EQ(object.ValidateRefAddress(7), 7);
    EXPECT_EQ(env.document.checkedAddress, reinterpret_cast<BYTE*>(object.GetRecord()) + 116);
    EXPECT_EQ(env.document.checkedNetwork, 2);
}

// The corners are first put in order, giving 3, 1, 13, 9, and then the top left corner goes to the
// nearest multiple of 4, which is 4, 0. The size of 10 by 8 is kept, so the far corner moves along
// to 14, 8 without being snapped itself.
TEST_F(ObjectTest, SetRectNormalisesAndSnapsTheCorner) {
    env.editor.snap = 4;
    TestObject object;
    object.SetRect({13, 9, 3, 1});
    EXPECT_EQ(object.GetRect(), (model::Rect{4, 0, 14, 8}));
    object.SetRectExact({13, 9, 15, 11});
    EXPECT_EQ(object.GetRect(), (model::Rect{13, 9, 15, 11}));
}

TEST(DisplayRecordPanel, ReadsTheDisplayRecord) {
    sDISPLAYREC record{};
    record.rows = 16;
    record.columns = 40;
    record.charWidth = 8;
    record.charHeight = 16;
    model::DisplayRecordPanel panel(record);
    EXPECT_EQ(panel.TextRows(), 16);
    EXPECT_EQ(panel.CharHeight(), 16);
    EXPECT_FALSE(panel.IsPixelAddressed());
    // The panel reads the record on each question, so a change made after construction shows at
    // once. The tests below rely on this too.
    record.capabilities = DISPLAY_CAP_PIXEL_ZORDER | DISPLAY_CAP_256_COLOUR_OBJECTS;
    EXPECT_TRUE(panel.IsPixelAddressed());
    EXPECT_TRUE(panel.Has256ColourObjects());
}

// A colour panel is one with display flag bit 9; its colour code (the word
// at 114) is 3 for 8 colours, 4 or more for 16 and 8 or more for 256. The
// touch colour defaults follow from both with the 256-colour flag.
TEST(DisplayRecordPanel, ColoursFollowTheColourFlagAndCode) {
    struct Case {
        WORD displayFlags;
        WORD colourCode;
        WORD capabilities;
        bool colour;
        int bits;
        WORD touchBackground;  // touch record word 266
    };
    const WORD colour = DISPLAY_FLAG_FOUR_COLOURS, deep = DISPLAY_CAP_256_COLOUR_OBJECTS;
    // The bit count comes from the code alone, so code 8 gives 8 bits even without the colour
    // flag; code 7 rounds down to 4. The background needs more: 182 takes the colour flag, a code
    // of at least 8 and the 256-colour capability, and without the last it stays at the 16-colour
    // value of 8.
    const Case cases[] = {
        {0, 1, 0, false, 1, 1},           {0, 8, deep, false, 8, 1},     // no colour flag: monochrome
        {colour, 3, 0, true, 3, 5},       {colour, 4, 0, true, 4, 8},    // 8 and 16 colours
        {colour, 7, 0, true, 4, 8},       {colour, 8, deep, true, 8, 182},
        {colour, 8, 0, true, 8, 8},       {colour, 16, deep, true, 16, 182},
    };
    sDISPLAYREC record{};
    model::DisplayRecordPanel panel(record);
    for (const Case& c : cases) {
        record.displayFlags = c.displayFlags;
        record.colourCode = c.colourCode;
        record.capabilities = c.capabilities;
        EXPECT_EQ(panel.HasColour(), c.colour) << c.displayFlags << "/" << c.colourCode;
        EXPECT_EQ(panel.ColourBits(), c.bits) << c.colourCode;
        sTOUCHREC touch{};
        CTouchCellData::InitTouchColours(touch, panel);
        EXPECT_EQ(touch.background, c.touchBackground) << c.displayFlags << "/" << c.colourCode;
    }
}

// The capabilities the model asks of the display flags word (offset 102)
// and the firmware version (bytes 112 and 113).
TEST(DisplayRecordPanel, CapabilitiesComeFromTheRecord) {
    sDISPLAYREC record{};
    model::DisplayRecordPanel panel(record);
    EXPECT_FALSE(panel.HasCharAttributes() || panel.HasCustomScreens() || panel.HasFontDescriptor() ||
                 panel.StoresAllRows());
    EXPECT_EQ(panel.ModelLevel(), 0);
    // The first three rows set one bit each, to show that it switches on its own answers and no
    // others; 0x0098 is the three together.
    const struct {
        WORD displayFlags;
        bool attributesAndScreens, fontDescriptor, allRows;
    } flags[] = {{0x0080, true, false, false}, {0x0010, false, true, false}, {0x0008, false, false, true},
                 {0x0098, true, true, true}};
    for (const auto& f : flags) {
        record.displayFlags = f.displayFlags;
        EXPECT_EQ(panel.HasCharAttributes(), f.attributesAndScreens) << f.displayFlags;
        EXPECT_EQ(panel.HasCustomScreens(), f.attributesAndScreens) << f.displayFlags;
        EXPECT_EQ(panel.HasFontDescriptor(), f.fontDescriptor) << f.displayFlags;
        EXPECT_EQ(panel.StoresAllRows(), f.allRows) << f.displayFlags;
    }
    // The level is the major number times 100 plus the minor: 5 * 100 + 51 = 551.
    record.firmwareMajor = 5;
    record.firmwareMinor = 51;
    EXPECT_EQ(panel.ModelLevel(), 551);
}

// The archive form carries the head to the clipboard and catalogue files.
class ObjectArchiveTest : public ObjectTest {};

TEST_F(ObjectArchiveTest, RoundTripKeepsTheHeadAndReference) {
    TestObject object(OBTYPE_NUMERIC_FIELD, 6, {-12, -3, 30, 16});
    object.SetNumber(9);
    sOBHDR& r = *object.GetRecord();
    r.flags = OBHDR_FLAG_TRUETYPE;
    // The extra bit 0x80 is there to be lost: loading keeps only the reference flag.
    r.refFlags = OBHDR_REF_PRESENT | 0x80;
    r.fieldRef[0] = 0x11;
    r.fieldRef[110] = 0x22;
    r.trueTypeIndex = 2;
    r.colour5Value = -1;
    r.ownerGroup = 4;
    object.SetReferenceText("Motor.Speed");

    const std::vector<BYTE> bytes = SerializeToBytes(object);
    // The parts are two leading bytes, a block of 54, a block of 116, a 4-byte text length, the 11
    // characters of the text and the 111 bytes of the reference, 298 in all. Stopping here on a
    // mismatch protects the indexing below.
    ASSERT_EQ(bytes.size(), 2u + 54 + 116 + 4 + 11 + 111);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x01);

    TestObject loaded;
    SerializeFromBytes(loaded, bytes);
    const sOBHDR& l = *loaded.GetRecord();
    EXPECT_EQ(loaded.GetPosition(), (model::Point{-12, -3})) << "positions left of or above the page survive";
    EXPECT_EQ(loaded.GetSize(), (model::Size{42, 19}));
    EXPECT_EQ(loaded.GetNumber(), 9u);
    EXPECT_EQ(l.type, OBTYPE_NUMERIC_FIELD);
    EXPECT_EQ(l.refFlags, OBHDR_REF_PRESENT);
    EXPECT_EQ(l.fieldRef[0], 0x11);
    EXPECT_EQ(l.fieldRef[110], 0x22);
    EXPECT_EQ(+l.trueTypeIndex, 2u);
    EXPECT_EQ(+l.colour5Value, -1);
    EXPECT_EQ(+l.ownerGroup, 4);
    EXPECT_EQ(loaded.GetFontKind(), CHUNK_FONT_TRUETYPE);
    EXPECT_EQ(loaded.GetReferenceText(), "Motor.Speed");
    EXPECT_EQ(env.document.nodeFixes, 1);
}

// An object marked as format 4 is written in the short form, which ends after the first block.
// Loading must therefore clear what that form cannot carry, and the target is filled with a
// reference, a black mark and a font index beforehand to show it. The loaded object counts as
// current format from then on.
TEST_F(ObjectArchiveTest, OlderFormatLoadsWithAnEmptyReference) {
    TestObject object(OBTYPE_DATE_FIELD, 6, {6, 8, 12, 16});
    object.GetRecord()->format = 4;
    const std::vector<BYTE> bytes = SerializeToBytes(object);
    EXPECT_EQ(bytes.size(), 2u + 54);

    TestObject loaded;
    loaded.GetRecord()->refFlags = OBHDR_REF_PRESENT | OBHDR_REF_COLOUR5_BLACK;
    loaded.GetRecord()->fieldRef[5] = 9;
    loaded.GetRecord()->trueTypeIndex = 4;
    SerializeFromBytes(loaded, bytes);
    EXPECT_EQ(+loaded.GetRecord()->format, OBHDR_FORMAT_CURRENT);
    EXPECT_EQ(loaded.GetRecord()->refFlags & OBHDR_REF_PRESENT, 0);
    EXPECT_EQ(loaded.GetRecord()->refFlags & OBHDR_REF_COLOUR5_BLACK, 0) << "an older form has no black fifth colour";
    EXPECT_EQ(loaded.GetRecord()->fieldRef[5], 0);
    EXPECT_EQ(+loaded.GetRecord()->trueTypeIndex, 0u);
    EXPECT_EQ(loaded.GetRect(), (model::Rect{6, 8, 12, 16}));
}

TEST_F(ObjectArchiveTest, DamagedArchivesRaiseEndOfFile) {
    TestObject object(OBTYPE_NUMERIC_FIELD, 6);
    object.SetReferenceText("abc");
    const std::vector<BYTE> good = SerializeToBytes(object);

    std::vector<BYTE> truncated(good.begin(), good.end() - 1);
    std::vector<BYTE> hugeText = good;
    // Offset 172 is where the text length stands. A length of nearly 2 GB has to end as a read
    // past the end of the data, not as an attempt to build such a string.
    const std::size_t lengthAt = 2 + 54 + 116;
    const DWORD huge = 0x7FFFFFF0;
    std::memcpy(&hugeText[lengthAt], &huge, sizeof huge);

    // The 30-byte form breaks off inside the first block, the others at the very end and in the
    // text.
    for (const auto& bytes : {truncated, hugeText, std::vector<BYTE>(good.begin(), good.begin() + 30)}) {
        TestObject loaded;
        try {
            SerializeFromBytes(loaded, bytes);
            ADD_FAILURE() << "a damaged archive of " << bytes.size() << " bytes was read";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            // MFC exceptions caught by pointer are released with Delete, which also copes with
            // objects that were not allocated on the heap.
            e->Delete();
        }
    }
}

}  // namespace
