/*
 * Checks glyph tables and TrueType font tables against synthetic data whose bytes can be worked
 * out by hand. Glyph tables built here go into a CFontData, which draws large characters as text,
 * recognises them back, matches glyph rows and loads fonts from a project image. The font table
 * tests pass logical fonts to a CTTFTable and read them back, by index or through image records.
 * The glyph renderer and the file lookup are process-wide hooks pointing at objects local to a
 * test, so the tests that set them also reset them to null.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "model/text/FontData.h"
#include "model/text/TTFData.h"
#include "win32/memory.h"

namespace {

// An 8 x 8 font whose glyph of code c has row r = c ^ (r * 17); code 'a'
// and code 'A' share their glyph, code 200 is empty.
std::vector<BYTE> TestGlyph(int code) {
    // Row 0 equals the code itself, so glyphs differ between codes apart from the 'A' and 'a'
    // pair. For 'a' (0x61) the rows begin 0x61, 0x70, 0x43, 0x52.
    std::vector<BYTE> rows(8);
    const int shown = code == 'A' ? 'a' : code;
    for (int r = 0; r < 8; ++r) rows[r] = code == 200 ? 0 : static_cast<BYTE>(shown ^ (r * 17));
    return rows;
}

// Glyphs lie back to back, 8 bytes each: the glyph of code c starts at c * 8 and the table has
// 2048 bytes.
std::vector<BYTE> PlainTable() {
    std::vector<BYTE> table;
    for (int code = 0; code < 256; ++code) {
        const auto glyph = TestGlyph(code);
        table.insert(table.end(), glyph.begin(), glyph.end());
    }
    return table;
}

// Each glyph follows a two-byte prefix, the code and a zero, so the rows of code c start at c * 10
// + 2; for 'a' (97) that is byte 972. SetGlyphs must be told of the prefix by its second argument.
std::vector<BYTE> PrefixedTable() {
    std::vector<BYTE> table;
    for (int code = 0; code < 256; ++code) {
        table.push_back(static_cast<BYTE>(code));
        table.push_back(0);
        const auto glyph = TestGlyph(code);
        table.insert(table.end(), glyph.begin(), glyph.end());
    }
    return table;
}

class FontDataTest : public ::testing::Test {
protected:
    ModelEnvironment env;
};

// Height 14 gives 7 and 14 text rows, while height 16 gives 4 and 8, so the size is not a fixed
// fraction of the glyph height. No glyph bytes are needed for this, hence the empty table.
TEST_F(FontDataTest, LargeCharacterSizesFollowTheGlyphHeight) {
    CFontData font;
    font.SetGlyphs({}, false, 8, 14, 127);
    EXPECT_EQ(font.BlockSize(), (model::Size{4, 7}));
    EXPECT_EQ(font.FullSize(), (model::Size{8, 14}));
    font.SetGlyphs({}, false, 8, 16, 127);
    EXPECT_EQ(font.BlockSize(), (model::Size{4, 4}));
    EXPECT_EQ(font.FullSize(), (model::Size{8, 8}));
}

// Code 200 has all rows zero, so a drawn character must still have its full text, made of nothing
// but spaces.
TEST_F(FontDataTest, AnEmptyGlyphDrawsOnlySpacesWithoutDescriptor) {
    CFontData font;
    font.SetGlyphs(PrefixedTable(), true, 8, 8, 127);
    for (int kind : {2, 3}) {
        std::string text;
        ASSERT_TRUE(font.DrawLargeChar(200, kind, text));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_not_of(' '), std::string::npos) << kind;
    }
}

TEST_F(FontDataTest, DrawnCharactersAreRecognisedBack) {
    struct Case {
        const char* name;
        bool descriptor;
        int kind;
    };
    for (const Case c : {Case{"blocks", false, 2}, Case{"full", false, 3}, Case{"descriptor blocks", true, 2},
                         Case{"descriptor full", true, 3}}) {
        // The panel's descriptor flag goes together with the table layout chosen below: plain
        // glyphs with a descriptor, prefixed ones without.
        env.panel.fontDescriptor = c.descriptor;
        CFontData font;
        font.SetGlyphs(c.descriptor ? PlainTable() : PrefixedTable(), !c.descriptor, 8, 8, 127);
        std::string text;
        ASSERT_TRUE(font.DrawLargeChar('q', c.kind, text)) << c.name;
        const model::Size size = c.kind == 2 ? font.BlockSize() : font.FullSize();
        // The text holds one character per cell with no line separators, so its length is exactly
        // columns times rows.
        EXPECT_EQ(text.size(), static_cast<std::size_t>(size.cx * size.cy)) << c.name;
        // Starting from 0 makes sure that a 'q' found below was written by the recognition.
        BYTE character = 0;
        EXPECT_TRUE(font.RecogniseLargeChar(text, c.kind, character)) << c.name;
        EXPECT_EQ(character, 'q') << c.name;
    }
}

TEST_F(FontDataTest, MatchingSearchesTheLetterRangeFirst) {
    CFontData font;
    font.SetGlyphs(PrefixedTable(), true, 8, 8, 127);
    const auto rows = TestGlyph('a');
    BYTE character = 0;
    ASSERT_TRUE(font.MatchGlyph(rows, 1, character));
    EXPECT_EQ(character, 'a');  // 'A' has the same glyph but is searched later
    // Row 0 would fit code 1 alone, whose row 1 is 0x10 and not 2, so no glyph in the table
    // matches.
    const BYTE unknown[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(font.MatchGlyph(unknown, 1, character));
    // A failed match overwrites the 'a' left by the match before it, so callers cannot mistake an
    // old result for a new one.
    EXPECT_EQ(character, 0);
}

// Fills the rows with code + column byte, which makes a dropped or shifted byte column visible. It
// writes height * rowBytes bytes and does not resize the vector, so the caller must have sized it.
class FakeRenderer : public model::GlyphRenderer {
public:
    bool RenderGlyph(HGLOBAL, BYTE code, int height, int rowBytes, bool, std::vector<BYTE>& rows) override {
        for (int r = 0; r < height; ++r)
            for (int b = 0; b < rowBytes; ++b) rows[r * rowBytes + b] = static_cast<BYTE>(code + b);
        return true;
    }
};

TEST_F(FontDataTest, RenderedGlyphsKeepEveryByteOfTheirWidth) {
    FakeRenderer renderer;
    model::SetGlyphRenderer(&renderer);
    // A width of 20 pixels needs 3 bytes a row, as 2 bytes cover just 16; with 4 rows a glyph
    // takes 12 bytes.
    env.panel.charWidth = 20;
    env.panel.charHeight = 4;
    TestImage image(env.document);
    const HGLOBAL handle = GlobalAlloc(GHND, 4);
    // The font record is a plain byte array, so the handle is copied bytewise and needs no
    // alignment at its offset.
    std::memcpy(image.Project().textPanelFont + FONTREC_HANDLE_OFFSET, &handle, sizeof handle);
    image.Project().textPanelFont[FONTREC_FIRST_CODE_OFFSET] = 128;
    std::memcpy(image.Project().textPanelFont + FONTREC_NAME_OFFSET, "Panel", 5);

    CFontData font;
    ASSERT_TRUE(font.LoadFromImage(image.Project()));
    // The stored first code 128 is reported as 127, one lower, and the last code lies 15 above
    // that.
    EXPECT_EQ(font.GetFirstCode(), 127);
    EXPECT_EQ(font.GetLastCode(), 142);
    EXPECT_EQ(font.GetFontName(), "Panel");
    const auto glyph = font.GlyphOf('x');
    ASSERT_EQ(glyph.size(), 12u);  // 3 bytes a row
    EXPECT_EQ(glyph[0], 'x');
    EXPECT_EQ(glyph[2], 'x' + 2);
    // The hook would otherwise keep pointing at a renderer that dies with this test.
    model::SetGlyphRenderer(nullptr);
    GlobalFree(handle);
}

TEST_F(FontDataTest, DescriptorsGiveOnlyTheGlyphsTheyHold) {
    env.panel.fontDescriptor = true;
    TestImage image(env.document);
    CFontData font;
    EXPECT_FALSE(font.LoadFromImage(image.Project()));  // no descriptor

    // The block ends right after glyph 99, whose rows fill the last 8 of the 800 glyph bytes.
    // Being zeroed, it also ends the seven-letter name copied in below.
    const VADDR descriptor = win32::heapCalloc(FONTDESC_GLYPHS_OFFSET + 8 * 100);  // 100 glyphs only
    BYTE* bytes = win32::resolve(descriptor).data();
    bytes[FONTDESC_WIDTH_OFFSET] = 8;
    bytes[FONTDESC_HEIGHT_OFFSET] = 8;
    bytes[FONTDESC_FIRST_CODE_OFFSET] = 0x90;
    std::memcpy(bytes + FONTDESC_NAME_OFFSET, "Graphic", 7);
    bytes[FONTDESC_GLYPHS_OFFSET + 8 * 99] = 0x5A;
    image.Project().graphicFont = descriptor;
    ASSERT_TRUE(font.LoadFromImage(image.Project()));
    // Here the first code comes back as stored, unlike that of the panel font, which is reported
    // one lower.
    EXPECT_EQ(font.GetFirstCode(), 0x90);
    EXPECT_EQ(font.GetFontName(), "Graphic");
    EXPECT_EQ(font.GlyphOf(99)[0], 0x5A);
    // Glyph 100 would start exactly at the end of the block, so an empty vector is returned and
    // nothing past the end is read.
    EXPECT_TRUE(font.GlyphOf(100).empty());
    win32::heapFree(descriptor);
    // The image releases the blocks it names when it goes, so the address of the freed descriptor
    // must not stay in it.
    image.Project().graphicFont = 0;
}

// Builds a font from raw LOGFONT bytes: the height at offset 0 and the face name at 28. At most 31
// characters are copied into the zeroed buffer, so the name stays terminated.
CTTFData Face(const char* face, LONG height, BYTE kind = 1) {
    BYTE logFont[TTF_LOGFONT_SIZE] = {};
    std::memcpy(logFont, &height, 4);
    std::strncpy(reinterpret_cast<char*>(logFont + 28), face, 31);
    CTTFData font;
    font.SetKind(kind);
    font.SetLogFont(logFont);
    return font;
}

// Indices start at 1. A change of height or face makes a new entry, and both 0 and count + 1 give
// null.
TEST(TrueTypeTable, EqualDescriptionsShareAnIndex) {
    CTTFTable table;
    EXPECT_EQ(table.FindOrAdd(Face("Arial", 10)), 1u);
    EXPECT_EQ(table.FindOrAdd(Face("Arial", 12)), 2u);
    EXPECT_EQ(table.FindOrAdd(Face("Courier", 12)), 3u);
    EXPECT_EQ(table.FindOrAdd(Face("Courier", 12, 7)), 3u);  // kind bytes are not compared
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(table.GetByIndex(0), nullptr);
    EXPECT_EQ(table.GetByIndex(4), nullptr);
    EXPECT_EQ(table.GetByIndex(2)->GetFaceName(), "Arial");
}

class FakeFileLookup : public model::TrueTypeFileLookup {
public:
    // "Courier" becomes a name of 47 characters, so storing it has to cut it.
    std::string FileOf(const std::string& face, LONG, bool) const override {
        return face + std::string(40, 'f');  // longer than a record holds
    }
};

TEST(TrueTypeTable, RecordsRoundTripThroughTheImage) {
    FakeFileLookup lookup;
    model::SetTrueTypeFileLookup(&lookup);
    CTTFTable table;
    table.FindOrAdd(Face("Arial", 10));
    table.FindOrAdd(Face("Courier", 14));
    sTTFTABLE image{};
    ASSERT_TRUE(table.StoreIntoImage(image));
    ASSERT_EQ(image.count, 2u);
    // Records lie back to back, so the second one, Courier's, starts one record size into the
    // block.
    const auto* record = win32::resolveAs<sTTFREC>(image.records + sizeof(sTTFREC));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, TTFREC_KIND);
    // The explicit length matters: the cut name fills all 32 bytes (7 letters and 25 times 'f')
    // and leaves no terminator among them.
    EXPECT_EQ(std::string(record->fileName, 32), "Courier" + std::string(25, 'f'));

    CTTFTable back;
    back.LoadFromImage(image);
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_TRUE(back.GetByIndex(2)->Equals(Face("Courier", 14)));

    // The damaged table borrows the same record block, which is why a single heapFree ends the
    // test. Loading stops at the 2 records the block really holds.
    sTTFTABLE damaged{5, image.records};  // claims more records than its block holds
    CTTFTable partial;
    partial.LoadFromImage(damaged);
    EXPECT_EQ(partial.GetCount(), 2u);
    win32::heapFree(image.records);
    model::SetTrueTypeFileLookup(nullptr);
}

}  // namespace
