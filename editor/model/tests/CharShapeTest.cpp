/*
 * Draws character boxes, lines and colour boxes into an edit buffer and reads the cells back, then
 * recognises, erases, stores and reloads them. Box() builds a shape with fixed colours,
 * DrawIntoBuffer writes it, and Row() or CellAt() show the result; the detection tests work on the
 * cells that drawing left behind. The buffer depends on the global work buffer: it is allocated
 * before LoadLanguage and freed only after the cells are released. Cell positions are given as row
 * then column, while rectangles run left, top, right, bottom with the last two exclusive.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/pages/CharShapeData.h"
#include "model/pages/ShapeData.h"

namespace {

class CharShapeTest : public ::testing::Test {
protected:
    CharShapeTest() {
        env.panel.colour = true;
        env.panel.colourBits = 4;
        model::AllocWorkBuffer();
        buffer.LoadLanguage(0);
    }
    ~CharShapeTest() override {
        buffer.ReleaseCells();
        model::FreeWorkBuffer();
    }

    // Background 2 and text colour 5 combine in a filled cell to the colour byte 0x25, background
    // in the high nibble.
    CCharShapeData Box(BYTE style, model::Rect cells, BYTE mode) {
        CCharShapeData shape;
        shape.SetStyle(style);
        shape.SetRectInCells(cells);
        shape.SetDrawMode(mode);
        shape.GetRecord()->colour1 = 2;
        shape.SetRecordByte(SVG_TEXT_COLOUR_OFFSET, 5);
        return shape;
    }

    std::string Row(int row, int from, int count) {
        std::string text;
        buffer.ReadRect(row, from, 1, count, text);
        return text;
    }

    ModelEnvironment env;
    TestImage image{env.document};
    CEditBuffer buffer{1};
};

TEST_F(CharShapeTest, OutlinedBoxesLeaveTheirInteriorFilledOnesClearIt) {
    buffer.CellAt(1, 1)->character = 'x';
    buffer.CellAt(1, 1)->colour = 0x37;
    CCharShapeData outline = Box(133, {0, 0, 4, 3}, CHARSHAPE_MODE_OUTLINE);
    outline.DrawIntoBuffer(buffer, 0);
    EXPECT_EQ(Row(0, 0, 4), "\xF9--\xF9");
    EXPECT_EQ(Row(1, 0, 4), "|x |");
    EXPECT_EQ(Row(2, 0, 4), "!__!");
    EXPECT_EQ(buffer.CellAt(1, 1)->colour, 0x37);
    EXPECT_EQ(buffer.CellAt(0, 0)->colour, 0x2F);  // background 2, the cell's own foreground

    CCharShapeData filled = Box(133, {0, 0, 4, 3}, CHARSHAPE_MODE_FILLED);
    filled.DrawIntoBuffer(buffer, 0);
    EXPECT_EQ(Row(1, 0, 4), "|  |");
    EXPECT_EQ(buffer.CellAt(1, 1)->colour, 0x25);
}

TEST_F(CharShapeTest, BoxesAreClippedToTheGrid) {
    CCharShapeData box = Box(138, {38, 14, 45, 20}, CHARSHAPE_MODE_FILLED);  // runs off a 40 x 16 grid
    box.DrawIntoBuffer(buffer, 0);
    // Of the seven columns only 38 and 39 lie on the grid, and of the six rows only 14 and 15. The
    // right and bottom sides are lost, so row 15 shows the left side and one cleared cell.
    EXPECT_EQ(Row(14, 38, 2), "++");
    EXPECT_EQ(Row(15, 38, 2), "+ ");
}

TEST_F(CharShapeTest, DrawnBoxesAreRecognisedAndErased) {
    CCharShapeData box = Box(129, {2, 1, 9, 5}, CHARSHAPE_MODE_OUTLINE);
    box.DrawIntoBuffer(buffer, 0);
    CCharShapeData found;
    EXPECT_EQ(found.DetectBox(buffer, 1, 2), (model::Size{7, 4}));
    // With a null record the shape takes its style and rectangle from the cells at the given
    // corner.
    found.LoadFromCellRecord(buffer, nullptr, 1, 2);
    EXPECT_EQ(found.GetStyle(), 129);
    EXPECT_EQ(found.GetRectInCells(), (model::Rect{2, 1, 9, 5}));
    EXPECT_EQ(found.DetectBox(buffer, 2, 2), (model::Size{}));  // not a corner

    buffer.CellAt(1, 4)->character = 'Q';  // not the style's character: stays
    box.EraseFromBuffer(buffer, 1, 2);
    EXPECT_EQ(Row(1, 2, 7), "  Q    ");
    EXPECT_EQ(buffer.GetCellKind(1, 2), CELL_ORDINARY | CELL_MARK_FREED_BY_SHAPE);
}

// A line is drawn with its own characters, one for every cell, and erased
// by them: a vertical line whose style byte carries the vertical bit, as
// one read back from its cell record does, is no double-line box.
TEST_F(CharShapeTest, LinesAreDrawnAndErasedWithTheirOwnCharacters) {
    const struct {
        const char* name;
        BYTE style;  // byte 42
        BYTE vertical;
        model::Rect cells;
        BYTE character;
    } cases[] = {
        {"horizontal", 128, 0, {2, 1, 8, 2}, 0xC4},
        {"vertical as drawn", 128, 1, {5, 3, 6, 8}, 0xB3},
        {"vertical as read back", 129, 1, {5, 3, 6, 8}, 0xB3},
        {"double vertical as read back", 131, 1, {9, 2, 10, 6}, 0xBA},
        {"double horizontal", 130, 0, {1, 9, 4, 10}, 0xCD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the language again starts the round from fresh cells, without what the previous
        // line left behind.
        buffer.LoadLanguage(0);
        CCharLineData line;
        line.SetStyle(c.style);
        line.vertical = c.vertical;
        line.SetRectInCells(c.cells);
        line.DrawIntoBuffer(buffer, 0);
        std::string rows;
        for (int row = c.cells.top; row < c.cells.bottom; ++row) {
            for (int column = c.cells.left; column < c.cells.right; ++column)
                EXPECT_EQ(buffer.CellAt(row, column)->character, c.character) << row << "," << column;
            // A line six cells wide gives one row of six characters, a vertical one five rows of
            // one. The separator stands between rows only, so the last one is dropped below.
            rows += std::string(static_cast<std::size_t>(c.cells.Width()), static_cast<char>(c.character)) + '|';
        }
        rows.pop_back();
        EXPECT_EQ(line.BoxText('|'), rows);
        line.EraseFromBuffer(buffer, c.cells.top, c.cells.left);
        for (int row = c.cells.top; row < c.cells.bottom; ++row)
            for (int column = c.cells.left; column < c.cells.right; ++column) {
                EXPECT_EQ(buffer.CellAt(row, column)->character, ' ') << row << "," << column;
                EXPECT_EQ(buffer.GetCellKind(row, column), CELL_ORDINARY | CELL_MARK_FREED_BY_SHAPE) << row << "," << column;
            }
    }
}

TEST_F(CharShapeTest, GapsInASideAreLimited) {
    // The corners sit in columns 0 and 9. Blanks in columns 1 to 5 still pass as part of the side;
    // a sixth makes the box unrecognisable.
    for (int gap : {5, 6}) {
        buffer.LoadLanguage(0);
        CCharShapeData box = Box(138, {0, 0, 10, 3}, CHARSHAPE_MODE_OUTLINE);
        box.DrawIntoBuffer(buffer, 0);
        for (int c = 1; c <= gap; ++c) buffer.CellAt(0, c)->character = ' ';
        CCharShapeData found;
        const bool recognised = found.DetectBox(buffer, 0, 0) == model::Size{10, 3};
        EXPECT_EQ(recognised, gap <= 5) << gap;
    }
}

TEST_F(CharShapeTest, HiddenLanguagesGetNothing) {
    CCharShapeData box = Box(138, {0, 0, 3, 3}, CHARSHAPE_MODE_OUTLINE);
    // Bit 2 hides language 2. Language 9 has no bit in a one-byte mask and counts as shown.
    box.SetLanguageMask(0x04);
    EXPECT_FALSE(box.IsShownInLanguage(2));
    EXPECT_TRUE(box.IsShownInLanguage(1));
    EXPECT_TRUE(box.IsShownInLanguage(9));
    box.DrawIntoBuffer(buffer, 2);
    EXPECT_EQ(Row(0, 0, 3), "   ");
    box.DrawIntoBuffer(buffer, 1);
    EXPECT_EQ(Row(0, 0, 3), "+++");
}

TEST_F(CharShapeTest, StylesAndRecords) {
    EXPECT_EQ(CCharShapeData::StyleOfCell(42), CCharShapeData::StyleIndex(140));
    EXPECT_EQ(CCharShapeData::StyleOfCell('A'), -1);
    EXPECT_TRUE(CCharShapeData::IsCornerChar(217));
    EXPECT_FALSE(CCharShapeData::IsCornerChar(196));

    CCharShapeData box = Box(130, {3, 4, 8, 6}, CHARSHAPE_MODE_FILLED);
    box.SetLanguageMask(0x02);
    BYTE record[CELLSHAPE_RECORD_SIZE] = {};
    box.StoreToCellRecord(record);
    // Style 130 is followed by top 4, left 3, height 2 and width 5. The colour byte 0x52 has text
    // colour 5 in the high nibble and background 2 in the low one, the reverse of a buffer cell,
    // and the last byte is the language mask.
    EXPECT_EQ(std::vector<BYTE>(record, record + 9), (std::vector<BYTE>{1, 130, 4, 3, 2, 5, 0, 0x52, 0x02}));
    CCharShapeData back;
    // The row and column arguments give way to the position in the record: the rectangle comes
    // back as 3, 4, 8, 6 and not at 0, 0.
    back.LoadFromCellRecord(buffer, record, 0, 0);
    EXPECT_EQ(back.GetRectInCells(), box.GetRectInCells());
    EXPECT_EQ(back.GetLanguageMask(), 0x02);
    EXPECT_EQ(back.TextColourIndex(), 5);
    EXPECT_EQ(back.GetDrawMode(), CHARSHAPE_MODE_FILLED);

    EXPECT_TRUE(box.IsSizeValid({0, 0, 6, 8}));  // one 6 x 8 character cell in character mode
    EXPECT_FALSE(box.IsSizeValid({0, 0, 5, 8}));
    CCharShapeData graphic;
    graphic.SetStyle(3);
    EXPECT_TRUE(graphic.IsSizeValid({0, 0, 2, 2}));  // twice grid code 1
    EXPECT_FALSE(graphic.IsSizeValid({0, 0, 1, 2}));

    CCharShapeData small = Box(138, {0, 0, 3, 2}, CHARSHAPE_MODE_OUTLINE);
    EXPECT_EQ(small.BoxText('|'), "+++|+++");
    small.MarkCovered({0, 0, 1, 2});  // the left column
    EXPECT_EQ(small.GetCoverage() & 0x50, 0x50);
    EXPECT_TRUE(small.IntersectsRect({1, 0, 2, 1}));
}

TEST_F(CharShapeTest, ColourBoxesColourOnlyTheGrid) {
    CColorBoxData box;
    // The 40 x 16 grid keeps 3 of the 5 columns and 2 of the 4 rows.
    box.SetRectInCells({37, 14, 42, 18});
    box.GetRecord()->colour2 = 6;
    EXPECT_EQ(box.ColourBuffer(buffer), 6);
    EXPECT_EQ(buffer.GetForeColor(15, 39), 6);
    EXPECT_EQ(buffer.GetForeColor(13, 39), 15);
    box.MarkInBuffer(buffer, 14, 37);
    EXPECT_EQ(buffer.CellAt(15, 39)->boxMark, 7);

    // The area is measured to the right and down from the given cell, so starting at column 39
    // finds one column and starting at 37 finds three.
    EXPECT_EQ(CColorBoxData::DetectColourArea(buffer, 14, 39), (model::Size{1, 2}));
    EXPECT_EQ(CColorBoxData::DetectColourArea(buffer, 14, 37), (model::Size{3, 2}));
}

TEST_F(CharShapeTest, ColourBoxRecordsRoundTrip) {
    // Bytes 2 to 5 are top 2, left 4, height 3 and width 6. In the colour byte the foreground is
    // the high nibble; with both nibbles at 4 the background is taken as 0, and so 0x44 is written
    // back as 0x40.
    const BYTE record[8] = {3, 0, 2, 4, 3, 6, 0x10, 0x44};  // equal colour nibbles
    CColorBoxData box;
    box.LoadFromCellRecord(buffer, record, 0, 0);
    EXPECT_EQ(box.GetRectInCells(), (model::Rect{4, 2, 10, 5}));
    EXPECT_EQ(box.ForegroundIndex(), 4);
    EXPECT_EQ(box.BackgroundIndex(), 0);
    BYTE out[8] = {};
    box.StoreToCellRecord(out);
    EXPECT_EQ(std::vector<BYTE>(out, out + 8), (std::vector<BYTE>{3, 0, 2, 4, 3, 6, 0x10, 0x40}));
}

}  // namespace
