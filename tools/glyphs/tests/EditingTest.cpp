// Editing the current character: pixels in both bytes of a row, rows and
// columns, fills and undo.
#include <gtest/gtest.h>

#include <cstring>

#include "glyphs/CharacterEditor.h"

namespace glyphs {
namespace {

struct EditorFixture {
    CellTable table;
    CharacterEditor editor{table};
    EditorFixture(int width, int height) {
        table.fill(whiteCell());
        editor.reset(width, height, 95);
        editor.load(0);
    }
};

TEST(CharacterEditorTest, ColumnCommandsMoveThePixelsRightOfTheCaret) {
    struct Case {
        int width;
        BYTE first, second;
        bool insert;
        int x;
        BYTE wantFirst, wantSecond;
    } cases[] = {
        {8, 0xCA, 0x12, false, 2, 0xD5, 0x12},  // up to 8 wide the second byte stays
        {8, 0xCA, 0x12, true, 2, 0xE5, 0x12},
        {6, 0xCA, 0xFF, false, 0, 0x95, 0xFF},
        {12, 0xCA, 0x0F, false, 2, 0xD4, 0x1F},  // wider: the pixels cross the byte boundary
        {12, 0xCA, 0x0F, true, 2, 0xE5, 0x07},
        {12, 0xCA, 0x0F, true, 10, 0xCA, 0x27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << (c.insert ? " insert " : " delete ") << c.x);
        EditorFixture f(c.width, 8);
        f.editor.edit().bytes[2] = c.first;  // row 1
        f.editor.edit().bytes[3] = c.second;
        c.insert ? f.editor.insertColumn(c.x) : f.editor.deleteColumn(c.x);
        EXPECT_EQ(f.editor.edit().bytes[2], c.wantFirst);
        EXPECT_EQ(f.editor.edit().bytes[3], c.wantSecond);
        EXPECT_EQ(0, std::memcmp(&f.editor.display(), &f.editor.edit(), sizeof(GlyphCell)));
    }
}

TEST(CharacterEditorTest, PixelTenOfATwelveWideFontIsInTheSecondByte) {
    EditorFixture f(12, 8);
    EXPECT_TRUE(f.editor.editPixel(10, 3, PixelEdit::Toggle));
    EXPECT_EQ(f.editor.edit().bytes[2 * 3 + 1], 0xDF);
    EXPECT_EQ(f.editor.edit().bytes[2 * 3], 0xFF);
    EXPECT_TRUE(f.editor.isInk(10, 3));
    // Draw only inks white pixels, Erase only whitens inked ones.
    EXPECT_FALSE(f.editor.editPixel(10, 3, PixelEdit::Draw));
    EXPECT_TRUE(f.editor.editPixel(10, 3, PixelEdit::Erase));
    EXPECT_FALSE(f.editor.editPixel(10, 3, PixelEdit::Erase));
    EXPECT_FALSE(f.editor.editPixel(12, 3, PixelEdit::Toggle));  // outside the character
}

TEST(CharacterEditorTest, RowCommandsKeepToTheCharacterHeight) {
    EditorFixture f(8, 4);
    const BYTE rows[4] = {0x01, 0x02, 0x03, 0x04};
    for (int r = 0; r < 4; ++r) f.editor.edit().bytes[2 * r] = rows[r];
    f.editor.insertRow(1);
    EXPECT_EQ(f.editor.edit().bytes[0], 0x01);
    EXPECT_EQ(f.editor.edit().bytes[2], 0xFF);
    EXPECT_EQ(f.editor.edit().bytes[4], 0x02);
    EXPECT_EQ(f.editor.edit().bytes[6], 0x03);
    EXPECT_EQ(f.editor.edit().bytes[8], 0xFF);  // row 4 lies below the character and stays
    f.editor.deleteRow(0);
    EXPECT_EQ(f.editor.edit().bytes[0], 0xFF);
    EXPECT_EQ(f.editor.edit().bytes[4], 0x03);
    EXPECT_EQ(f.editor.edit().bytes[6], 0xFF);
}

TEST(CharacterEditorTest, UndoTwiceRestoresAndFillsCoverTheCell) {
    EditorFixture f(8, 8);
    f.editor.edit().bytes[0] = 0x5A;
    const GlyphCell before = f.editor.edit();
    f.editor.saveUndo();
    f.editor.deleteColumn(2);
    const GlyphCell edited = f.editor.edit();
    f.editor.undo();
    EXPECT_EQ(0, std::memcmp(&f.editor.edit(), &before, sizeof before));
    f.editor.undo();
    EXPECT_EQ(0, std::memcmp(&f.editor.edit(), &edited, sizeof edited));
    f.editor.fill(Fill::Invert);
    EXPECT_EQ(f.editor.edit().bytes[31], static_cast<BYTE>(~edited.bytes[31]));
    f.editor.fill(Fill::Black);
    for (BYTE b : f.editor.edit().bytes) ASSERT_EQ(b, 0);
}

TEST(CharacterEditorTest, LoadAndCommitGoThroughTheTable) {
    EditorFixture f(8, 8);
    f.table[3].bytes[0] = 0x11;
    f.editor.load(3);
    EXPECT_EQ(f.editor.edit().bytes[0], 0x11);
    f.editor.edit().bytes[0] = 0x22;
    f.editor.commit();
    EXPECT_EQ(f.table[3].bytes[0], 0x22);
    f.editor.load(200);  // past the last index: white, and never written back
    EXPECT_EQ(f.editor.edit().bytes[0], 0xFF);
    f.editor.edit().bytes[0] = 0;
    f.editor.commit();
    EXPECT_EQ(f.table[200].bytes[0], 0xFF);
}

}  // namespace
}  // namespace glyphs
