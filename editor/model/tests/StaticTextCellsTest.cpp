/*
 * Turns character cells into static texts and static texts back into cells, and checks both
 * directions. A test fills cells through Put or WriteToCells, lets a text or a list of texts read
 * them, and compares strings, record fields and the cells left behind. The fixture shares one
 * environment, one image and one buffer between these steps, so settings on the simulated host or
 * panel stay in force until the test ends. A language has to be loaded into the buffer before its
 * cells are touched, and stored before another one is loaded if its cells are needed later.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "TextTestSupport.h"
#include "model/project/EditBuffer.h"
#include "model/text/StaticText.h"
#include "model/text/StaticTextVector.h"

namespace {

using model::EditCell;

// The colour byte of a cell: text colour in the foreground nibble.
constexpr BYTE Colours(int text, int background) { return static_cast<BYTE>((background << 4) | text); }

class StaticTextCellsTest : public ::testing::Test {
protected:
    // The members already exist when this body runs, so the work buffer is allocated after the
    // image and the cell buffer are built, but before the first language is loaded.
    StaticTextCellsTest() {
        model::AllocWorkBuffer();
        buffer.LoadLanguage(0);
    }
    // A destructor body runs before the members are destroyed, so the cells are given back while
    // the environment and the image still exist, and before the work buffer goes.
    ~StaticTextCellsTest() override {
        buffer.ReleaseCells();
        model::FreeWorkBuffer();
    }

    // Writes characters into a row of cells from a column, with one colour
    // byte; '_' leaves a blank of that colour.
    void Put(int row, int column, const std::string& characters, BYTE colour = Colours(15, 0)) {
        // The row and all columns up to column + size - 1 must lie in the loaded buffer, because
        // the cell pointer is used without a check.
        for (std::size_t i = 0; i < characters.size(); ++i) {
            EditCell* cell = buffer.CellAt(row, column + static_cast<int>(i));
            // A blank still receives the kind and colour below, so "_C" gives a coloured space
            // followed by a coloured C. That lets a test tell blanks inside a text from a change
            // of colour.
            cell->character = characters[i] == '_' ? ' ' : static_cast<BYTE>(characters[i]);
            cell->kind = CELL_ORDINARY;
            cell->colour = colour;
        }
    }
    // Only the characters are returned, blanks included, so an expected string must be padded to
    // exactly count characters; colours need a check of their own.
    std::string Row(int row, int column, int count) const {
        std::string text;
        for (int c = column; c < column + count; ++c) text.push_back(static_cast<char>(buffer.CellAt(row, c)->character));
        return text;
    }
    // The result keeps the order of the list, so one comparison covers the number of texts, their
    // order and their contents.
    std::vector<std::string> Texts(const CStaticTextVector& list, int language = 0) const {
        std::vector<std::string> texts;
        for (const CStaticText* t : list) texts.push_back(t->GetText(language));
        return texts;
    }

    // Members are built in this order and destroyed in reverse: the image takes its document from
    // text, so text has to come first.
    TextEnvironment text;
    TestImage image{text.env.document};
    CEditBuffer buffer{1};
};

TEST_F(StaticTextCellsTest, RunsEndAtThreeBlanksAndAtColourChanges) {
    // The first two characters are always written in text colour 15 on 0 and the rest in
    // tailColour. The cells string needs at least two characters, since substr(2) throws on a
    // shorter one.
    struct Case {
        const char* name;
        std::string cells;
        BYTE tailColour;  // colour byte from column 2 on
        std::vector<std::string> texts;
    };
    // In the first row A and B fill columns 0 and 1, columns 2 to 4 are blank and C stands in
    // column 5. In the last row no blank separates the halves; only the step from colour 15 to 12
    // at column 2 does.
    const Case cases[] = {
        {"three blanks part two texts", "AB___C", Colours(15, 0), {"AB", "C"}},
        {"two blanks stay one text", "AB__C", Colours(15, 0), {"AB  C"}},
        {"a colour change ends a run", "ABCD", Colours(12, 0), {"AB", "CD"}},
    };
    for (const Case& c : cases) {
        buffer.LoadLanguage(0);
        Put(0, 0, c.cells.substr(0, 2));
        Put(0, 2, c.cells.substr(2), c.tailColour);
        CStaticTextVector texts;
        // With no run entries the texts have to be found from characters and colours alone.
        texts.BuildFromCells(0, buffer, {}, true);
        EXPECT_EQ(Texts(texts), c.texts) << c.name;
        // Six columns cover the longest case, so shorter cases also check that nothing stands
        // behind them.
        EXPECT_EQ(Row(0, 0, 6), "      ") << c.name;  // the cells taken are cleared
        for (const CStaticText* t : texts) EXPECT_TRUE(t->IsCreatedFromCells()) << c.name;
    }
}

// A run entry is ten bytes long and names the row before the column and the height before the
// width, the reverse of Point and Size. The low digit of 0x13 is the alignment 3, the next byte
// holds the colours and the last byte is 1 for an opaque text.
TEST_F(StaticTextCellsTest, RunEntriesDescribeTexts) {
    Put(3, 4, "HI");
    Put(5, 4, "NO");
    const std::array<BYTE, 30> entries = {
        0, 0, 3, 4, 1, 2, 0x13, Colours(2, 1), 0, 1,   // row 3, column 4, 2 x 1, right-aligned, opaque
        0, 0, 5, 4, 0, 2, 0x11, 0, 0, 0,                // height 0: no text
        0, 0, 50, 4, 9, 2, 0x11, 0, 0, 0,               // below the buffer: skipped
    };
    CStaticTextVector texts;
    // The result counts the texts made, not the entries read: one of three here.
    EXPECT_EQ(texts.BuildFromCells(0, buffer, entries, false), 1);
    ASSERT_EQ(texts.size(), 1u);
    const CStaticText& t = *texts[0];
    EXPECT_EQ(t.GetText(0), "HI");
    EXPECT_EQ(t.GetPositionInCells(), (model::Point{4, 3}));
    EXPECT_EQ(t.GetSizeInCells(), (model::Size{2, 1}));
    EXPECT_EQ(t.GetRecord()->alignment, 3);
    EXPECT_EQ(t.GetRecord()->drawMode, STATIC_TEXT_OPAQUE);
    // The entry of height 0 makes no text and also leaves its cells alone, unlike cells that are
    // taken into a text.
    EXPECT_EQ(Row(5, 4, 2), "NO");

    std::array<BYTE, 10> back{};
    // The list hands out plain CStaticText pointers, so the object itself is not const and the
    // cast only undoes the const of the reference above.
    auto* copy = const_cast<CStaticText*>(&t);
    // Storing is the inverse of reading: the ten bytes must come back unchanged, and the draw mode
    // is returned as well.
    EXPECT_EQ(copy->StoreRunEntry(back.data()), STATIC_TEXT_OPAQUE);
    EXPECT_EQ(std::vector<BYTE>(back.begin(), back.end()), std::vector<BYTE>(entries.begin(), entries.begin() + 10));
}

// Rows of cells are joined with '|'. For alignment 3 the blank before C is only padding and is
// dropped, while for alignment 1 it belongs to the text and stays, so the same cells give two
// strings.
TEST_F(StaticTextCellsTest, MultiLineTextsReadWithSeparators) {
    Put(0, 0, "AB");
    Put(1, 0, "_C");
    CTTFText t;
    t.GetRecord()->alignment = 3;
    t.ReadTextFromCells(0, buffer, 0, 0, 2, 2, 1);
    EXPECT_EQ(t.GetText(0), "AB|C");
    t.GetRecord()->alignment = 1;
    t.ReadTextFromCells(0, buffer, 0, 0, 2, 2, 1);
    EXPECT_EQ(t.GetText(0), "AB| C");
}

// emptyLanguages holds one bit per language, a set bit meaning that the text is not shown there.
// Language 1 is bit 1, value 2.
TEST_F(StaticTextCellsTest, ABlankAreaMarksTheLanguageEmptyUntilAllLanguagesAreOn) {
    image.AddLanguages(2);
    Put(0, 0, "AB");
    Put(2, 0, "XY");
    CStaticTextVector texts;
    texts.BuildFromCells(0, buffer, {}, true);
    ASSERT_EQ(texts.size(), 2u);

    // Against language 0, row 0 has new characters, row 2 stays blank and row 4 holds a text that
    // has no counterpart. These are the three outcomes checked below.
    buffer.LoadLanguage(1);
    Put(0, 0, "ab");
    Put(4, 0, "NEW");
    // Existing texts are filled from their own areas first; characters that belong to none of
    // them, such as NEW, become a further text at the end of the list.
    texts.AddLanguageFromCells(1, 2, buffer, false);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->GetText(1), "ab");
    EXPECT_EQ(texts[0]->GetRecord()->emptyLanguages & 2, 0);
    EXPECT_EQ(texts[1]->GetRecord()->emptyLanguages & 2, 2);
    EXPECT_FALSE(texts[1]->IsShownInLanguage(1));
    EXPECT_EQ(texts[2]->GetText(1), "NEW");
    // 0xFD is 1111 1101 in binary: the text exists in language 1 only, so each bit but bit 1 is
    // set.
    EXPECT_EQ(texts[2]->GetRecord()->emptyLanguages, 0xFD);

    // Once all languages are on, the same call has to leave the mask of every text at 0, including
    // XY, whose bit 1 was set before.
    text.host.allLanguages = true;
    buffer.LoadLanguage(1);
    texts.AddLanguageFromCells(1, 2, buffer, false);
    for (const CStaticText* t : texts) EXPECT_EQ(t->GetRecord()->emptyLanguages, 0);
}

// Two characters in five columns leave three blanks. Right alignment puts all three in front, left
// alignment puts them behind, and centring puts 3 / 2 = 1 in front and the other two behind.
TEST_F(StaticTextCellsTest, WritingAlignsAndColoursTheArea) {
    struct Case {
        const char* name;
        BYTE alignment;
        BYTE mode;
        std::string cells;
        BYTE background;  // expected background nibble
    };
    const Case cases[] = {
        {"right-aligned", 3, STATIC_TEXT_TRANSPARENT, "   AB", 7},
        {"centred", 2, STATIC_TEXT_OPAQUE, " AB  ", 4},
        {"left", 1, STATIC_TEXT_OPAQUE, "AB   ", 4},
    };
    for (const Case& c : cases) {
        buffer.LoadLanguage(0);
        // Background 7 is set first so that the modes can be told apart: a transparent text keeps
        // the 7, an opaque one replaces it with its colour2, which is 4.
        for (int column = 0; column < 5; ++column) buffer.SetBackColor(0, column, 7);
        CTTFText t;
        t.SetText(0, "AB");
        t.SetPositionInCells({0, 0});
        t.SetSizeInCells({5, 1});
        t.GetRecord()->alignment = c.alignment;
        t.GetRecord()->drawMode = c.mode;
        t.GetRecord()->paletteKind = model::kPalette16Colours;
        t.GetRecord()->colour2 = 4;
        t.GetRecord()->colour3 = 9;
        EXPECT_EQ(t.WriteToCells(buffer, 0), 1) << c.name;
        EXPECT_EQ(Row(0, 0, 5), c.cells) << c.name;
        // All five columns are checked because the padding blanks take the colours too, not just
        // the two letters.
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(buffer.GetBackColor(0, column), c.background) << c.name;
            EXPECT_EQ(buffer.GetForeColor(0, column), 9) << c.name;
        }
    }
}

// A large text placed at the page's last rows is cut to the page: its area
// is smaller than one of its characters. Its first character is still
// written, so that the text is found in the cells again.
TEST_F(StaticTextCellsTest, ALargeTextCutByThePageEdgeKeepsItsFirstCharacter) {
    for (const BYTE gridCode : {BYTE{CELL_LARGE_BLOCK}, BYTE{CELL_LARGE_FULL}}) {
        buffer.LoadLanguage(0);
        const model::Size step = CObDataChunk::GetCharCellSize(gridCode);
        // With a step of one row the height below would be 0, and the test would no longer show a
        // text that is cut.
        ASSERT_GT(step.cy, 1) << int(gridCode);
        CTTFText t;
        t.SetText(0, "CD");
        t.SetPositionInCells({0, 0});
        // Two characters wide but one row lower than a character needs.
        t.SetSizeInCells({2 * step.cx, step.cy - 1});
        t.GetRecord()->gridCode = gridCode;
        EXPECT_EQ(t.WriteToCells(buffer, 0), 1) << int(gridCode);
        EXPECT_EQ(buffer.CellAt(0, 0)->character, 'C') << int(gridCode);
        EXPECT_EQ(buffer.CellAt(0, 0)->kind & CELL_KIND_MASK, gridCode) << int(gridCode);
        // A large character spans step.cx columns, so the second one starts at that column and not
        // at column 1.
        EXPECT_EQ(buffer.CellAt(0, step.cx)->character, 'D') << int(gridCode);
    }
}

TEST_F(StaticTextCellsTest, NothingIsWrittenForAnEmptyLanguageOrOutsideTheBuffer) {
    CTTFText t;
    t.SetText(0, "AB");
    t.SetSizeInCells({2, 1});
    t.GetRecord()->emptyLanguages = 1;
    EXPECT_EQ(t.WriteToCells(buffer, 0), 0);
    // The mask is cleared first, so that only the position can be the reason for the second 0.
    t.GetRecord()->emptyLanguages = 0;
    t.SetPositionInCells({41, 0});
    EXPECT_EQ(t.WriteToCells(buffer, 0), 0);
}

TEST_F(StaticTextCellsTest, PredicatesOverCharacters) {
    CTTFText frame;
    // Blanks and the separator '|' do not keep a text from being a frame drawing, but the letter
    // below does.
    frame.SetText(0, std::string("\xB3 \xC4|", 4));
    EXPECT_TRUE(frame.IsFrameDrawing());
    frame.SetText(0, "a");
    EXPECT_FALSE(frame.IsFrameDrawing());

    CTTFText t;
    t.SetText(0, "Az");
    t.GetRecord()->gridCode = 4;
    model::UsedCharacterTable table;
    // Characters are entered only when the size class of the table matches that of the text.
    // gridCode 4 belongs to class 2, so the table of class 1 further down stays untouched.
    table.sizeClass = 2;
    t.CollectCharacters(table);
    EXPECT_TRUE(table.used['A'] && table.used['z']);
    EXPECT_FALSE(table.used['B']);
    model::UsedCharacterTable other;
    other.sizeClass = 1;
    t.CollectCharacters(other);
    EXPECT_FALSE(other.used['A']);

    t.SetPositionInCells({2, 1});
    t.SetSizeInCells({3, 1});
    // Width 3 from column 2 covers columns 2 to 4, so 4 is the last cell inside and 5 the first
    // outside.
    EXPECT_TRUE(t.ContainsCell(4, 1));
    EXPECT_FALSE(t.ContainsCell(5, 1));
    // The touch object begins in column 4, the last column of the text, so a single shared cell
    // counts as an overlap.
    text.host.touchCells = {{4, 0, 6, 3}};
    EXPECT_TRUE(t.OverlapsTouchObject(1));
    // On a pixel-addressed panel both cell tests answer false, even for the cell and the touch
    // object that matched just before.
    text.panel.pixelAddressed = true;
    EXPECT_FALSE(t.OverlapsTouchObject(1));
    EXPECT_FALSE(t.ContainsCell(4, 1));
}

TEST_F(StaticTextCellsTest, TextsOfTwoLanguagesSurviveTheLayers) {
    image.AddLanguages(2);
    // The fixture loaded language 0 before the image got its further languages, so those cells are
    // dropped and each language is loaded afresh below.
    buffer.ReleaseCells();
    CStaticTextVector written;
    auto add = [&written](model::Point at, const char* first, const char* second) {
        auto* t = new CTTFText();
        t->SetText(0, first);
        t->SetText(1, second);
        t->SetPositionInCells(at);
        // The box takes the longer of the two strings so that neither is cut: PAGE and SEITE give
        // a width of 5.
        t->SetSizeInCells({static_cast<LONG>(std::max(std::string(first).size(), std::string(second).size())), 1});
        t->GetRecord()->alignment = 1;
        if (!*second) t->GetRecord()->emptyLanguages = 2;
        written.push_back(t);
    };
    // The texts stand from top to bottom because the rebuilt list is compared with this one index
    // by index.
    add({0, 0}, "HELLO", "HALLO");
    add({5, 2}, "WORLD", "");
    add({1, 5}, "PAGE", "SEITE");

    for (int language : {0, 1}) {
        buffer.LoadLanguage(language);
        for (CStaticText* t : written) t->WriteToCells(buffer, language);
        // Each language is stored before the next is loaded, since one buffer serves both and the
        // rebuild below reads the stored cells.
        buffer.StoreLanguage(language);
    }

    CStaticTextVector rebuilt;
    buffer.LoadLanguage(0);
    // Language 0 creates the texts and language 1 is then merged into them, so this order has to
    // stay.
    rebuilt.BuildFromCells(0, buffer, {}, true);
    buffer.LoadLanguage(1);
    rebuilt.AddLanguageFromCells(1, 2, buffer, true);
    buffer.ReleaseCells();

    ASSERT_EQ(rebuilt.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(rebuilt[i]->GetPositionInCells(), written[i]->GetPositionInCells()) << i;
        for (int language : {0, 1}) {
            EXPECT_EQ(rebuilt[i]->IsShownInLanguage(language), written[i]->IsShownInLanguage(language)) << i;
            // Where a text is hidden only its visibility is compared, as with WORLD in language 1.
            if (written[i]->IsShownInLanguage(language)) {
                EXPECT_EQ(rebuilt[i]->GetText(language), written[i]->GetText(language)) << i;
            }
        }
    }
}

// From cells alone, a text is opaque when its own colour is the default background. With an entry,
// any other background makes it opaque; on the default background the opaque bit or a touch object
// decides, except that a pixel panel ignores the bit.
TEST_F(StaticTextCellsTest, ColoursOfCellsDecideTheBackgroundMode) {
    struct Case {
        const char* name;
        bool pixel;
        BYTE colour;           // cell colour byte (text in the low nibble)
        bool withEntry;
        BYTE opaqueBit;
        bool touchObject;
        BYTE mode;
    };
    // Default background and default colour index are both 0.
    const Case cases[] = {
        {"cells: text colour not the background", false, Colours(15, 0), false, 0, false, STATIC_TEXT_TRANSPARENT},
        {"cells: text in the background colour", false, Colours(0, 3), false, 0, false, STATIC_TEXT_OPAQUE},
        {"entry: default background, bit clear", false, Colours(15, 0), true, 0, false, STATIC_TEXT_TRANSPARENT},
        {"entry: default background, bit set", false, Colours(15, 0), true, 1, false, STATIC_TEXT_OPAQUE},
        {"entry: over a touch object", false, Colours(15, 0), true, 0, true, STATIC_TEXT_OPAQUE},
        {"entry: other background", false, Colours(15, 5), true, 0, false, STATIC_TEXT_OPAQUE},
        {"pixel panel: default background", true, Colours(15, 0), true, 1, false, STATIC_TEXT_TRANSPARENT},
        {"pixel panel: other background", true, Colours(15, 5), true, 0, false, STATIC_TEXT_OPAQUE},
    };
    for (const Case& c : cases) {
        // The environment lives through the whole loop, so panel kind and touch cells are set anew
        // for each case.
        text.panel.pixelAddressed = c.pixel;
        text.host.touchCells.clear();
        if (c.touchObject) text.host.touchCells = {{0, 0, 1, 1}};
        buffer.LoadLanguage(0);
        Put(0, 0, "AB", c.colour);
        // The two masks together give back the colour byte unchanged, for example 0x0F | 0x50 =
        // 0x5F. The entry describes one row of two columns at row 0, column 0.
        const BYTE entry[10] = {0, 0, 0, 0, 1, 2, 0x11, static_cast<BYTE>(((c.colour & 0x0F)) | (c.colour & 0xF0)),
                                0, c.opaqueBit};
        CTTFText t;
        t.ReadFromCells(0, buffer, c.withEntry ? entry : nullptr, 0, 0);
        EXPECT_EQ(t.GetRecord()->drawMode, c.mode) << c.name;
        // The low nibble becomes colour3 and the high nibble colour2, so Colours(0, 3) gives 0 and
        // 3.
        EXPECT_EQ(t.GetRecord()->colour3, c.colour & 0x0F) << c.name;
        EXPECT_EQ(t.GetRecord()->colour2, c.colour >> 4) << c.name;
    }
}

TEST_F(StaticTextCellsTest, MonochromeCellsGiveOpaqueTextsInTheDefaultColours) {
    // Without colour the cell colours 3 on 2 are ignored, and text 15 on background 0 is used
    // instead.
    text.panel.colour = false;
    Put(0, 0, "AB", Colours(3, 2));
    CTTFText t;
    t.ReadFromCells(0, buffer, nullptr, 0, 0);
    EXPECT_EQ(t.GetRecord()->drawMode, STATIC_TEXT_OPAQUE);
    EXPECT_EQ(t.GetRecord()->colour3, 15);
    EXPECT_EQ(t.GetRecord()->colour2, 0);
}

}  // namespace
