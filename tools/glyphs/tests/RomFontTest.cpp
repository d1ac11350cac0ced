// The panel font inside a panel ROM file: finding it through the headers,
// importing its glyphs into the cell table, and files that name positions
// they do not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "RomWriter.h"
#include "glyphs/RomFont.h"

namespace glyphs::testing {
namespace {

// Copies the characters into bytes. Values above 127 keep their bits.
RomFont romOf(const std::string& bytes) { return RomFont(std::vector<BYTE>(bytes.begin(), bytes.end())); }

// Gives each cell a pattern that is neither white nor a glyph: its index in the first byte and
// zeros after it. A cell the import skipped can then be told from one it made white. Even cell
// 255, whose first byte is 0xFF, has zeros behind it.
CellTable markedTable() {
    CellTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::fill(std::begin(table[i].bytes), std::end(table[i].bytes), BYTE{0});
        table[i].bytes[0] = static_cast<BYTE>(i);
    }
    return table;
}

// The cell holds the ROM glyph of `code`, complemented, in its first bytes,
// with everything else white.
void expectGlyph(const GlyphCell& cell, int code, int height) {
    // A cell row has two bytes, and the 8 pixel wide ROM glyph fills the first. A cleared bit is
    // ink here, so a ROM row of 0x18 becomes 0xE7, and 0xFF is an empty half row.
    for (int r = 0; r < kCellRows; ++r) {
        const BYTE want = r < height ? static_cast<BYTE>(~romRow(code, r)) : 0xFF;
        ASSERT_EQ(cell.bytes[2 * r], want) << "code " << code << " row " << r;
        ASSERT_EQ(cell.bytes[2 * r + 1], 0xFF) << "code " << code << " row " << r;
    }
}

void expectWhite(const GlyphCell& cell) {
    for (BYTE b : cell.bytes) ASSERT_EQ(b, 0xFF);
}

// locate() reads the headers and has to succeed before the font's properties and glyphs are asked
// for. All the tests here keep to that order.
TEST(RomFontTest, AFixedFontFillsEveryCell) {
    RomFont rom = romOf(writeRom(RomSpec{}));
    ASSERT_TRUE(rom.locate());
    EXPECT_FALSE(rom.downloadable());
    EXPECT_FALSE(rom.incomplete());
    EXPECT_EQ(rom.height(), 8);
    CellTable table = markedTable();
    ASSERT_TRUE(rom.importInto(table, 0, 255));
    for (int code = 0; code < 256; ++code) expectGlyph(table[code], code, 8);
}

TEST(RomFontTest, AnIncompleteDownloadableTableLeavesTheOtherCellsWhite) {
    RomSpec spec;
    spec.downloadable = true;
    // Codes 32 to 127 make 96 glyphs. The other 160 cells must be overwritten with white, not left
    // with their marks.
    for (int code = 32; code < 128; ++code) spec.codes.push_back(code);
    RomFont rom = romOf(writeRom(spec));
    ASSERT_TRUE(rom.locate());
    EXPECT_TRUE(rom.incomplete());
    EXPECT_EQ(rom.glyphCount(), 96);
    CellTable table = markedTable();
    ASSERT_TRUE(rom.importInto(table, 0, 255));
    for (int code = 0; code < 256; ++code) {
        if (code >= 32 && code < 128) expectGlyph(table[code], code, 8);
        else expectWhite(table[code]);
    }
}

TEST(RomFontTest, CodesLandInTheirCellsOfAFontThatStartsLater) {
    // Code c goes to cell c - first; codes outside the font are dropped.
    RomSpec spec;
    spec.downloadable = true;
    // The font covers 32 to 200, so 10 and 250 are outside. Code 10 would land at index -22,
    // before the table, and 250 at 218, which is inside the table but beyond the font's last cell,
    // 168.
    spec.codes = {10, 32, 65, 200, 250};
    CellTable table = markedTable();
    RomFont rom = romOf(writeRom(spec));
    ASSERT_TRUE(rom.locate());
    ASSERT_TRUE(rom.importInto(table, 32, 200));
    expectGlyph(table[0], 32, 8);
    expectGlyph(table[65 - 32], 65, 8);
    expectGlyph(table[200 - 32], 200, 8);
    expectWhite(table[250 - 32]);
    expectWhite(table[255]);
}

TEST(RomFontTest, TheFileHeaderKindDecidesWhereTheImageStarts) {
    struct Case {
        int kind;
        // The start counts only for kind 1. The value 0x10020 does not fit into 16 bits, so a
        // reader that took only the low half of the number would look in the wrong place.
        unsigned start;
    } cases[] = {{0, 0}, {1, 0}, {1, 0x1234}, {1, 0x10020}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " start " << c.start);
        RomSpec spec;
        spec.headerKind = c.kind;
        spec.embeddedStart = c.start;
        // Differs from the height of 8 that a default RomSpec has, so the value must come from
        // this file's own font header.
        spec.height = 7;
        std::string bytes = writeRom(spec);
        if (c.kind != 1) {
            // Another kind ignores the number at 8, even a wrong one.
            bytes[8] = 0x40;
        }
        RomFont rom = romOf(bytes);
        ASSERT_TRUE(rom.locate());
        EXPECT_EQ(rom.height(), 7);
        CellTable table = markedTable();
        ASSERT_TRUE(rom.importInto(table, 0, 255));
        expectGlyph(table['A'], 'A', 7);
    }
}

TEST(RomFontTest, FontDataInALaterBank) {
    RomSpec spec;
    spec.fontBank = 2;
    spec.fontOffset = 0x10;
    RomFont rom = romOf(writeRom(spec));
    ASSERT_TRUE(rom.locate());
    CellTable table = markedTable();
    ASSERT_TRUE(rom.importInto(table, 0, 255));
    // The last glyph lies farthest from the start of the font data, so an error in the bank, the
    // offset or the glyph size would show here.
    expectGlyph(table[255], 255, 8);
}

TEST(RomFontTest, FilesThatDoNotHoldWhatTheyNameImportNothing) {
    RomSpec fixed;
    RomSpec downloadable;
    downloadable.downloadable = true;
    downloadable.codes = {65, 66, 67};
    const std::string fixedBytes = writeRom(fixed);
    const std::string tableBytes = writeRom(downloadable);
    RomSpec noFixed;
    noFixed.noFixedFont = true;
    std::string bankZero = fixedBytes;
    bankZero[0x100 + 42] = 0;  // bank 0 lies before the image
    bankZero[0x100 + 43] = 0x10;
    std::string embeddedFar = fixedBytes;
    embeddedFar[0] = 1;
    // The number at 8 is stored with its lowest byte first, so byte 11 is the highest and 0xFF
    // there means at least 0xFF000000.
    embeddedFar[11] = static_cast<char>(0xFF);  // the image would start near 4 GiB
    std::string farAddress = tableBytes;
    farAddress[13] = static_cast<char>(200);
    struct Case {
        const char* name;
        std::string bytes;
        // False where the headers already lead nowhere, so locate() fails. True where the headers
        // are sound but the glyph data is one byte short, which shows only on import.
        bool located;
    } cases[] = {
        {"shorter than the file header", fixedBytes.substr(0, 20), false},
        {"no fixed font address", writeRom(noFixed), false},
        {"bank 0", bankZero, false},
        {"image past the end", embeddedFar, false},
        {"table past the end", farAddress, false},
        {"table header cut", tableBytes.substr(0, 0x200 + 10), false},
        {"fixed glyphs cut", fixedBytes.substr(0, fixedBytes.size() - 1), true},
        {"records cut", tableBytes.substr(0, tableBytes.size() - 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RomFont rom = romOf(c.bytes);
        ASSERT_EQ(rom.locate(), c.located);
        if (!c.located) continue;
        CellTable table = markedTable();
        // The copy proves that a failed import changes nothing. The missing byte belongs to the
        // end of the data, so the import has to check the whole extent before it writes the first
        // cell.
        const CellTable before = table;
        EXPECT_FALSE(rom.importInto(table, 0, 255));
        EXPECT_EQ(0, std::memcmp(&table, &before, sizeof table));
    }
}

TEST(RomFontTest, HeightsThatNoCellHoldsAreNotImported) {
    // Neither 0 rows nor 17 can be stored in a cell. The font is still found, and the refusal
    // comes from importInto.
    for (int height : {0, 17}) {
        RomSpec spec;
        spec.height = height;
        RomFont rom = romOf(writeRom(spec));
        ASSERT_TRUE(rom.locate());
        CellTable table = markedTable();
        EXPECT_FALSE(rom.importInto(table, 0, 255)) << height;
    }
}

}  // namespace
}  // namespace glyphs::testing
