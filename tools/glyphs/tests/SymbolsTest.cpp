// Symbol sizes, stored symbols and rectangle characters in the panel model
// description file, and the editor's area over the characters of a symbol.
#include <gtest/gtest.h>

#include "glyphs/CharacterEditor.h"
#include "glyphs/RectangleCharacters.h"
#include "glyphs/SymbolSize.h"
#include "glyphs/SymbolStore.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"

namespace glyphs {
namespace {

std::string iniValue(const std::string& ini, const char* section, const char* key) {
    char text[256] = {};
    GetPrivateProfileString(section, key, "(none)", text, sizeof text, ini.c_str());
    return text;
}

TEST(SymbolSizeTest, EachDimensionKeepsTheSymbolWithin256Characters) {
    SymbolSize size;
    size.setRows(16);
    size.setColumns(17);  // above 256 / 16
    EXPECT_EQ(size.columns(), 1);
    size.setColumns(16);
    EXPECT_EQ(size.columns(), 16);
    EXPECT_EQ(size.pixelSize(), 2);
    size.setRows(0);
    EXPECT_EQ(size.rows(), 1);
    size.setRows(-3);
    EXPECT_EQ(size.rows(), 1);
    EXPECT_FALSE(symbolSizeFits(20, 20));
    EXPECT_TRUE(symbolSizeFits(16, 16));
    EXPECT_FALSE(symbolSizeFits(4000000000LL, 5000000000LL));
    EXPECT_TRUE(symbolSizeFits(0, 1000));  // the 0 becomes 1, and then the 1000 does
}

TEST(SymbolSizeTest, PixelSizeAndLargerPreviewFollowTheLargerDimension) {
    struct Case {
        int columns, rows, pixel;
        bool hides;
    } cases[] = {{1, 1, 20, false}, {2, 1, 10, false}, {1, 3, 10, false}, {4, 4, 5, false},
                 {5, 1, 5, true},   {2, 15, 5, true},  {16, 1, 2, true},  {16, 16, 2, true}};
    for (const auto& c : cases) {
        SymbolSize size;
        size.assign(c.columns, c.rows);
        EXPECT_EQ(size.pixelSize(), c.pixel) << c.columns << "x" << c.rows;
        EXPECT_EQ(size.hidesLargerPreview(), c.hides) << c.columns << "x" << c.rows;
    }
}

struct StoreFixture {
    testsupport::TempFolder folder;
    std::string ini = folder.write("DISPLAYS32.INI", "").string();
    SymbolStore store{ini, "FACE"};
};

TEST(SymbolStoreTest, StoredValuesOfDrawnAndComposedSymbols) {
    StoreFixture f;
    ASSERT_TRUE(f.store.store("ABC", Symbol{3, 2, false, {65}}));
    ASSERT_TRUE(f.store.store("Four", Symbol{2, 2, true, {10, 11, 12, 13}}));
    EXPECT_EQ(iniValue(f.ini, "FACE Symbols", "ABC"), "2,3,0,65");
    EXPECT_EQ(iniValue(f.ini, "FACE Symbols", "Four"), "2,2,1,10,11,12,13");
    EXPECT_EQ(f.store.names(), (std::vector<std::string>{"ABC", "Four"}));
    // A drawn symbol reads back as its consecutive characters.
    const auto drawn = f.store.read("ABC");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->columns, 3);
    EXPECT_EQ(drawn->rows, 2);
    EXPECT_EQ(drawn->cells, (std::vector<int>{65, 66, 67, 68, 69, 70}));
    ASSERT_TRUE(f.store.remove("ABC"));
    EXPECT_EQ(f.store.names(), std::vector<std::string>{"Four"});
}

TEST(SymbolStoreTest, StoredValuesAreCheckedBeforeUse) {
    StoreFixture f;
    struct Case {
        const char* value;
        bool readable;
        std::vector<int> cells;
    } cases[] = {
        {"1,3,1,0,5,300", true, {32, 5, 32}},      // 0 and above 254 show the blank
        {"1,2,1,-7,254", true, {32, 254}},         // so does a negative index
        {"1,3,0,253", true, {253, 254, 32}},       // a drawn symbol running past 254
        {"2,2,1,10,11", true, {10, 11, 32, 32}},   // cells the value lacks
        {"1,2,1", false, {}},                      // no cells at all
        {"20,20,0,65", false, {}},                 // more than 256 characters
        {"0,5,0,65", false, {}},                   // no rows
        {"-4,-4,0,65", false, {}},                 // negative counts
        {"2,2,1,1,2,3,4,5,6,7,8,9", false, {}},    // more cells than the size holds
        {"70000,70000,0,1", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WritePrivateProfileString("FACE Symbols", "S", c.value, f.ini.c_str());
        const auto symbol = f.store.read("S");
        ASSERT_EQ(symbol.has_value(), c.readable);
        if (symbol) EXPECT_EQ(symbol->cells, c.cells);
    }
    EXPECT_FALSE(f.store.read("missing"));
}

struct RectangleFixture {
    testsupport::TempFolder folder;
    std::string ini = folder.write("DISPLAYS32.INI", "").string();
    RectangleCharacters rectangles;
    void stored(const char* value) {
        WritePrivateProfileString("FACE Font", "BoxChars", value, ini.c_str());
        rectangles.read(ini, "FACE");
    }
    std::string value() const { return iniValue(ini, "FACE Font", "BoxChars"); }
};

TEST(RectangleCharactersTest, ReadingTakesEightEntriesOfEachGroup) {
    RectangleFixture f;
    f.stored("201,187,200,188,205,186,205,186,7,8,9");
    EXPECT_EQ(f.rectangles.code(0, kTopLeft), 201);
    EXPECT_EQ(f.rectangles.code(0, kRightEdge), 186);
    EXPECT_TRUE(f.rectangles.styleEmpty(1));  // one group: no second style
    f.stored("0,1,2,3,4,5,6,255,7,8,9;10,11,12,13,14,15,16,17,0,0,0");
    EXPECT_EQ(f.rectangles.code(0, kTopLeft), 32);  // 0 and 255 read as the blank
    EXPECT_EQ(f.rectangles.code(0, kRightEdge), 32);
    EXPECT_EQ(f.rectangles.code(1, kTopLeft), 10);
    EXPECT_EQ(f.rectangles.code(1, kRightEdge), 17);
    for (const char* unusable : {"1,2,3,4,5,6,7", "1,2,3,4,5,6,7,8,9,10,11;1,2", "", "x"}) {
        f.stored(unusable);
        EXPECT_TRUE(f.rectangles.styleEmpty(0) && f.rectangles.styleEmpty(1)) << unusable;
    }
}

TEST(RectangleCharactersTest, StoringKeepsThePanelsNumbers) {
    RectangleFixture f;
    // Only the second style set: it is written as the one group.
    f.stored("");
    for (int e = 0; e < kRectangleEntries; ++e) f.rectangles.setCode(1, e, 100 + e);
    ASSERT_TRUE(f.rectangles.store(f.ini, "FACE"));
    EXPECT_EQ(f.value(), "100,101,102,103,104,105,106,107,0,0,0");

    // Both styles: two groups; the last three numbers of each stay as read,
    // and a code 48 is written as 32.
    f.stored("201,187,200,188,205,186,205,186,7,8,9;1,2,3,4,5,6,7,8,10,11,12");
    f.rectangles.setCode(0, kTopLeft, 48);
    f.rectangles.setCode(1, kBottomEdge, 99);
    ASSERT_TRUE(f.rectangles.store(f.ini, "FACE"));
    EXPECT_EQ(f.value(), "32,187,200,188,205,186,205,186,7,8,9;1,2,3,4,99,6,7,8,10,11,12");

    // Both styles empty: nothing is written.
    f.rectangles.clearStyle(0);
    f.rectangles.clearStyle(1);
    ASSERT_TRUE(f.rectangles.store(f.ini, "FACE"));
    EXPECT_EQ(f.value(), "32,187,200,188,205,186,205,186,7,8,9;1,2,3,4,99,6,7,8,10,11,12");
}

TEST(CharacterEditorSpanTest, ASymbolSpansConsecutiveCharactersAndWhiteBeyondTheLast) {
    CellTable table;
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = whiteCell();
    table[10].bytes[0] = 0x7F;  // pixel 0 of row 0 inked
    CharacterEditor editor(table);
    editor.reset(6, 8, 11);     // characters 0 to 11
    editor.setSpan(3, 2);
    editor.load(10);
    EXPECT_EQ(editor.pixelWidth(), 18);
    EXPECT_EQ(editor.pixelHeight(), 16);
    EXPECT_TRUE(editor.isInk(0, 0));
    // Pixel (7, 9) lies in cell 3 * 1 + 1 = 4, row 1, pixel 1: character 14,
    // past the last one. It can be drawn but never reaches the table.
    ASSERT_TRUE(editor.editPixel(7, 9, PixelEdit::Draw));
    EXPECT_EQ(editor.editCell(4).bytes[2], 0xBF);
    ASSERT_TRUE(editor.editPixel(6, 0, PixelEdit::Draw));  // character 11, pixel 0
    editor.commit();
    EXPECT_EQ(table[11].bytes[0], 0x7F);
    EXPECT_EQ(table[12].bytes[2], 0xFF);
    // Fills and undo cover every cell of the span.
    editor.saveUndo();
    editor.fill(Fill::Black);
    EXPECT_TRUE(editor.isInk(17, 15));
    editor.undo();
    EXPECT_FALSE(editor.isInk(17, 15));
    EXPECT_TRUE(editor.isInk(6, 0));
    // A span past 256 characters falls back to one.
    editor.setSpan(17, 16);
    EXPECT_EQ(editor.cellCount(), 1);
}

}  // namespace
}  // namespace glyphs
