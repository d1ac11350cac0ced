// The download characters and the panel font block, built from test fonts
// (.fon files of the font editor's writer) and a display description of the
// test's own; the glyph bytes are compared with the pixels the writer put
// into the font file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "glyphs/FonWriter.h"
#include "model/panel/PanelFile.h"
#include "testsupport/TempFolder.h"
#include "projecttext/PanelFontBlock.h"
#include "projecttext/PanelFontServices.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using glyphs::FonFileSpec;
using glyphs::FonFontSpec;
using glyphs::patternByte;

// Builds one font file with a font for each size, all under the same face name. The spec starts
// out with a font of its own, so the list is cleared first.
std::string fonFile(const std::string& face, std::vector<std::pair<int, int>> sizes) {
    FonFileSpec layout;
    layout.fonts.clear();
    for (const auto& [width, height] : sizes) {
        FonFontSpec font;
        font.width = width;
        font.height = height;
        font.first = 0;
        font.last = 255;
        font.faceName = face;
        layout.fonts.push_back(font);
    }
    return glyphs::writeFon(layout).bytes;
}

WORD u16(const BYTE* p) {
    WORD v;
    std::memcpy(&v, p, 2);
    return v;
}

class PanelFontBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        // The name of the displays file is shared by the whole process. It is kept here and put
        // back in TearDown, so later tests read their own file.
        previousDisplays = model::DisplaysFileName();
        std::memset(&project, 0, sizeof project);
        addFont("blockfa", {{8, 8}});
        addFont("blockfb", {{8, 8}});
        addFont("wide20", {{20, 8}});
    }
    void TearDown() override {
        // Frees the table whose handle is stored in the project record, so a test that wants this
        // cleanup has to copy its handle there.
        text::ReleaseDownloadCharSet(project);
        // heapFree is tried first. A handle it does not know is released with GlobalFree, and a
        // project without a font block is skipped.
        if (project.graphicFont && !win32::heapFree(project.graphicFont)) GlobalFree(project.graphicFont);
        // The fonts are removed while the temporary folder still exists, since the folder member
        // is destroyed only after TearDown.
        for (const std::string& path : fonts) RemoveFontResource(path.c_str());
        model::SetDisplaysFileName(previousDisplays);
    }
    // Writes and registers a font under a file name made from the face. The path is noted only
    // after the registration worked, so TearDown removes only fonts that are installed.
    void addFont(const std::string& face, std::vector<std::pair<int, int>> sizes) {
        const std::string path = folder.write(face + ".fon", fonFile(face, std::move(sizes))).string();
        ASSERT_GT(AddFontResource(path.c_str()), 0);
        fonts.push_back(path);
    }
    // Writes the display description and makes the model read it. A second call in the same test
    // replaces the first text.
    void displays(const std::string& text) { model::SetDisplaysFileName(folder.write("DISPLAYS32.INI", text).string()); }
    // One character set entry is made for each face, so the two lists always have the same length.
    // The section name has to match the [DTYPE7] used in the descriptions.
    text::PanelFontSetup setup(std::vector<std::string> faces, int width = 8, int height = 8) const {
        text::PanelFontSetup s;
        s.width = width;
        s.height = height;
        s.faces = std::move(faces);
        s.charSets.assign(s.faces.size(), 0);
        s.modelSection = "DTYPE7";
        return s;
    }
    // The tests check the project record by byte offset, because the positions of the fields are
    // part of what is being tested.
    const BYTE* at(std::size_t offset) const { return reinterpret_cast<const BYTE*>(&project) + offset; }
    // Returns a copy, so the memory is unlocked again before the bytes are compared.
    std::vector<BYTE> locked(HGLOBAL table) const {
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(table));
        std::vector<BYTE> copy(bytes, bytes + GlobalSize(table));
        GlobalUnlock(table);
        return copy;
    }

    testsupport::TempFolder folder;
    std::vector<std::string> fonts;
    std::string previousDisplays;
    sPROJECT project{};
    WORD state = 0;
};

TEST_F(PanelFontBlockTest, OneRangeGivesItsCodesAndTheRightAlignedGlyphs) {
    displays("[DTYPE7]\nDownloadChar=0x80,0x9F\n");
    const HGLOBAL table = text::BuildDownloadCharSet(project, setup({"blockfa"}), false, state);
    ASSERT_NE(table, 0u);
    // Stores the handle where TearDown looks for it. It is copied as bytes, so the offset need not
    // be aligned.
    std::memcpy(reinterpret_cast<BYTE*>(&project) + text::kDownloadTableAt, &table, sizeof table);
    const std::vector<BYTE> bytes = locked(table);
    // 0x80 to 0x9F are 32 codes. Each entry holds a two-byte code and eight rows of one byte, so
    // 32 * 10 = 320.
    ASSERT_EQ(bytes.size(), 320u);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        const BYTE* entry = bytes.data() + 10 * i;
        EXPECT_EQ(u16(entry), 0x80 + i);
        for (int row = 0; row < 8; ++row) EXPECT_EQ(entry[2 + row], patternByte(0x80 + i, 0, row, 8));
    }
    // 492 holds the number of characters, 503 the bytes per glyph, and the face name between them
    // is stored in capitals. 509 and 510 stay 0 because big characters are off.
    EXPECT_EQ(u16(at(492)), 32);
    EXPECT_EQ(u16(at(503)), 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(at(494)), "BLOCKFA");
    EXPECT_EQ(*at(509), 0);
    EXPECT_EQ(*at(510), 0);
    EXPECT_TRUE(state & text::kDownloadCharsState);
    // BargraphStart at its default 256: no bargraph lists.
    EXPECT_EQ(std::vector<BYTE>(at(525), at(551)), std::vector<BYTE>(26, 0));
}

TEST_F(PanelFontBlockTest, BigCharactersAddEveryOtherCodeAndTheIndex) {
    displays("[DTYPE7]\nDownloadChar=0x80,0x9F\n[blockfa Font]\nBigCharStart=160\nBargraphStart=200\n");
    const HGLOBAL table = text::BuildDownloadCharSet(project, setup({"blockfa"}), true, state);
    ASSERT_NE(table, 0u);
    std::memcpy(reinterpret_cast<BYTE*>(&project) + text::kDownloadTableAt, &table, sizeof table);
    const std::vector<BYTE> bytes = locked(table);
    // All 256 codes take 10 bytes each, 2560 in total. Another 257 bytes follow: a leading 0 and
    // one index byte for each code.
    ASSERT_EQ(bytes.size(), 2817u);
    EXPECT_EQ(u16(at(492)), 256);
    EXPECT_EQ(*at(509), 8);
    EXPECT_EQ(*at(510), 160);
    const BYTE* index = bytes.data() + 2560 + 1;
    EXPECT_EQ(bytes[2560], 0);
    // The downloaded range comes first and fills entries 0 to 31. The remaining codes follow in
    // rising order: 0 is entry 32, 0x7F is entry 159, and 0xA0 lands on entry 160, equal to its
    // code.
    EXPECT_EQ(index[0x80], 0);
    EXPECT_EQ(index[0], 32);
    EXPECT_EQ(index[0x7F], 32 + 0x7F);
    EXPECT_EQ(index[0xA0], 0xA0);
    for (int code : {0, 0x41, 0x9F, 0xFF}) {
        SCOPED_TRACE(code);
        // The index turns a code into its entry number, and the entry repeats the code, so a wrong
        // index shows at once.
        const BYTE* entry = bytes.data() + 10 * index[code];
        EXPECT_EQ(u16(entry), code);
        EXPECT_EQ(entry[2 + 3], patternByte(code, 0, 3, 8));
    }
    // BargraphStart 200 below 257 - 8: W - 1 codes from 200, then H - 1 more.
    EXPECT_EQ(*at(525), 8);
    EXPECT_EQ(*at(526), 8);
    // Two handles, each for a list of seven codes: 200 to 206 at offset 527 and 207 to 213 at 531.
    for (const auto& [offset, first] : {std::pair{527u, 200}, std::pair{531u, 207}}) {
        HGLOBAL list;
        std::memcpy(&list, at(offset), 4);
        EXPECT_EQ(locked(list), (std::vector<BYTE>{BYTE(first), BYTE(first + 1), BYTE(first + 2), BYTE(first + 3),
                                                   BYTE(first + 4), BYTE(first + 5), BYTE(first + 6)}));
    }
}

TEST_F(PanelFontBlockTest, WithoutAUsableListThereIsNoTableButTheNameIsStored) {
    // Each description has one reason for refusal: a missing key, a range that runs backwards, a
    // code that does not fit a byte, codes named twice, or 33 ranges.
    const struct {
        const char* name;
        const char* ini;
    } cases[] = {{"no key", "[DTYPE7]\nFont=blockfa\n"},
                 {"reversed range", "[DTYPE7]\nDownloadChar=0x9F,0x80\n"},
                 {"code above 255", "[DTYPE7]\nDownloadChar=0x80,0x100\n"},
                 {"overlapping ranges", "[DTYPE7]\nDownloadChar=0x80,0x90;0x85,0x95\n"},
                 {"33 ranges", "[DTYPE7]\nDownloadChar=0,0;1,1;2,2;3,3;4,4;5,5;6,6;7,7;8,8;9,9;10,10;11,11;12,12;13,13;"
                               "14,14;15,15;16,16;17,17;18,18;19,19;20,20;21,21;22,22;23,23;24,24;25,25;26,26;27,27;"
                               "28,28;29,29;30,30;31,31;32,32\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        displays(c.ini);
        // Set before the call, so the check proves that a refusal clears the flag and does not
        // just leave it unset.
        state = text::kDownloadCharsState;
        EXPECT_EQ(text::BuildDownloadCharSet(project, setup({"blockfa"}), true, state), 0u);
        EXPECT_FALSE(state & text::kDownloadCharsState);
        // The count is 0 but the name is written all the same, so the record tells which font was
        // asked for.
        EXPECT_EQ(u16(at(492)), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(at(494)), "BLOCKFA");
    }
}

TEST_F(PanelFontBlockTest, ATableAbove32768BytesIsRefusedWithAWarning) {
    displays("[DTYPE7]\nDownloadChar=0x80,0x9F\n[blockfa Font]\nBigCharStart=160\n");
    win32::MessageBoxSink boxes;
    // 16 x 64 cells: 128 bytes a glyph, 256 x 130 + 257 bytes with the big characters.
    EXPECT_EQ(text::BuildDownloadCharSet(project, setup({"blockfa"}, 16, 64), true, state), 0u);
    // 256 * 130 + 257 = 33537 bytes is above the limit. The count and the glyph size both stay 0,
    // and one message box appears.
    EXPECT_EQ(u16(at(492)), 0);
    EXPECT_EQ(u16(at(503)), 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    // Without the big characters the same cells fit.
    const HGLOBAL table = text::BuildDownloadCharSet(project, setup({"blockfa"}, 16, 64), false, state);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(GlobalSize(table), 32u * 130);
    // This handle was never stored in the project, so TearDown would not free it. The 33 bytes
    // from 492 up to 524 are cleared as well, so the record no longer describes the freed table.
    GlobalFree(table);
    std::memset(reinterpret_cast<BYTE*>(&project) + 492, 0, 33);
}

TEST_F(PanelFontBlockTest, TheFontBlockHoldsEveryFontAndLeavesTheTouchBlockAlone) {
    displays("[blockfa Font]\nBigCharStart=160\nBargraphStart=200\n");
    // The touch block's flags at 742 and its pointer at 746 follow the name.
    BYTE* record = reinterpret_cast<BYTE*>(&project);
    // Every byte gets a value made from its offset, so a write that runs over the eight-byte name
    // at 734 changes at least one of them.
    for (std::size_t i = 742; i < 766; ++i) record[i] = static_cast<BYTE>(i);
    ASSERT_TRUE(text::BuildPanelFontBitmap(project, setup({"blockfa", "blockfb"}), state));
    const auto block = win32::resolve(project.graphicFont);
    // A head of 44 bytes and two fonts of 256 glyphs with 8 bytes each: 44 + 4096 = 4140.
    ASSERT_EQ(block.size(), 4140u);
    EXPECT_EQ(block[36], 8);
    EXPECT_EQ(block[37], 8);
    // The head stores the last code before each special range: 200 - 1 = 199 and 160 - 1 = 159.
    // The 512 counts the glyphs of both fonts together.
    EXPECT_EQ(u16(&block[38]), 199);
    EXPECT_EQ(u16(&block[40]), 159);
    EXPECT_EQ(u16(&block[42]), 512);
    // Each name fills eight bytes, padded with zeros. The explicit length keeps the zeros in the
    // expected string, which would otherwise end at the first one.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[4]), 16), std::string("BLOCKFA\0BLOCKFB\0", 16));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at(734)), 8), std::string("BLOCKFA\0", 8));
    for (std::size_t i = 742; i < 766; ++i) EXPECT_EQ(record[i], static_cast<BYTE>(i)) << i;
    // Dark text on light: character pixels are 0 bits.
    for (int code : {0x41, 0xC4}) EXPECT_EQ(block[44 + 8 * code + 2], BYTE(~patternByte(code, 0, 2, 8)));
    // The second font's glyphs start 2048 bytes after the first font's, behind its 256 glyphs of 8
    // bytes.
    EXPECT_EQ(block[44 + 2048 + 8 * 0x41 + 5], BYTE(~patternByte(0x41, 0, 5, 8)));
    // 199 < 254 - 8 - 8: room for the bargraph characters.
    EXPECT_TRUE(state & text::kDownloadCharsState);
}

TEST_F(PanelFontBlockTest, InverseVideoInvertsEveryGlyphByte) {
    displays("");
    ASSERT_TRUE(text::BuildPanelFontBitmap(project, setup({"blockfa"}), state));
    const auto dark = win32::resolve(project.graphicFont);
    // The glyphs are copied out because the next build puts a new block into the same project
    // field.
    const std::vector<BYTE> darkGlyphs(dark.begin() + 44, dark.end());
    text::PanelFontSetup light = setup({"blockfa"});
    light.lightOnDark = true;
    ASSERT_TRUE(text::BuildPanelFontBitmap(project, light, state));
    const auto lit = win32::resolve(project.graphicFont);
    ASSERT_EQ(lit.size(), dark.size());
    for (std::size_t i = 0; i < darkGlyphs.size(); ++i) ASSERT_EQ(lit[44 + i], BYTE(~darkGlyphs[i])) << i;
    // With light text on a dark ground the block holds the font's pixels as they are, so ink is a
    // 1 bit.
    EXPECT_EQ(lit[44 + 8 * 0x41], patternByte(0x41, 0, 0, 8));
    // The default BargraphStart 256 leaves no room (255 >= 254 - 16).
    EXPECT_FALSE(state & text::kDownloadCharsState);
}

TEST_F(PanelFontBlockTest, ATwentyPixelFontKeepsThreeBytesPerRow) {
    displays("");
    // 20 pixels need three bytes a row, so a glyph has 3 * 8 = 24 bytes and the glyph of 0x52
    // starts at 44 + 24 * 0x52.
    ASSERT_TRUE(text::BuildPanelFontBitmap(project, setup({"wide20"}, 20, 8), state));
    const auto block = win32::resolve(project.graphicFont);
    ASSERT_EQ(block.size(), 3u * 8 * 256 + 44);
    const BYTE* glyph = &block[44 + 24 * 0x52];
    // The third byte holds the last four pixels of a row. It is compared whole, so its unused low
    // bits have to be inverted too.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(glyph[row * 3 + column], BYTE(~patternByte(0x52, column, row, 20))) << row << "," << column;
}

// The sizes in the order they go into the font file, and the height expected from them.
struct Sizes {
    std::vector<std::pair<int, int>> sizes;
    int height;
};

TEST_F(PanelFontBlockTest, TheSmallestOfTheFirstFiveSizesIsTheCell) {
    // In the first case 6 x 8 is the smallest of three sizes. In the second it stands sixth and is
    // not considered, so 9 x 12 wins among the first five.
    const Sizes cases[] = {{{{12, 16}, {6, 8}, {9, 12}}, 8}, {{{12, 16}, {11, 15}, {10, 14}, {10, 13}, {9, 12}, {6, 8}}, 12}};
    int n = 0;
    for (const Sizes& c : cases) {
        // A new face name for each case, because the font of the case before stays registered
        // until TearDown.
        const std::string face = "sizes" + std::to_string(n++);
        addFont(face, c.sizes);
        LOGFONT font{};
        std::strcpy(font.lfFaceName, face.c_str());
        text::EnumPanelFontSizes(nullptr, &font);
        EXPECT_EQ(text::EnumeratedFontHeight(), c.height) << face;
        EXPECT_EQ(text::EnumeratedFontWidth(), c.height == 8 ? 6 : 9) << face;
    }
}

// The project font of a text panel is drawn from the panel font through the
// same cell renderer as the download characters: light on dark as the font
// file holds the ink, dark on light its negative, the cell's second byte
// included.
TEST_F(PanelFontBlockTest, TheProjectFontsGlyphsAreThePanelFontsPixels) {
    text::CPanelGlyphRenderer renderer;
    // The renderer gets its font setup through this function, so the test can later replace the
    // font without making a new renderer.
    renderer.setupSource = [this] { return setup({"blockfa"}); };
    const HGLOBAL handle = GlobalAlloc(GHND, 4);
    std::vector<BYTE> rows;
    for (const BYTE code : {BYTE{'A'}, BYTE{0x80}, BYTE{0xFF}}) {
        SCOPED_TRACE(code);
        // Asks for 8 rows of 2 bytes although the font is 8 pixels wide. The pixels fill the first
        // byte of each row, and the second is background: 0 for light on dark, 0xFF for the
        // negative.
        ASSERT_TRUE(renderer.RenderGlyph(handle, code, 8, 2, true, rows));
        ASSERT_EQ(rows.size(), 16u);
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(rows[2 * row], patternByte(code, 0, row, 8));
            EXPECT_EQ(rows[2 * row + 1], 0);
        }
        ASSERT_TRUE(renderer.RenderGlyph(handle, code, 8, 2, false, rows));
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(rows[2 * row], static_cast<BYTE>(~patternByte(code, 0, row, 8)));
            EXPECT_EQ(rows[2 * row + 1], 0xFF);
        }
    }
    GlobalFree(handle);
    // The setup still names a font here, so the missing handle alone causes the refusal.
    EXPECT_FALSE(renderer.RenderGlyph(HGLOBAL{0}, 'A', 8, 2, true, rows)) << "no font record handle, no glyphs";
    renderer.setupSource = [] { return text::PanelFontSetup{}; };
    // A new handle, because the first one is already freed. With a valid handle only the empty
    // setup is left as the reason for the refusal.
    const HGLOBAL other = GlobalAlloc(GHND, 4);
    EXPECT_FALSE(renderer.RenderGlyph(other, 'A', 8, 2, true, rows)) << "no panel font loaded";
    GlobalFree(other);
}

}  // namespace
