// The panel font reader: which files it refuses, the glyphs it reads (judged
// by FreeType), and the characters and strings it draws in four sizes.
#include <gtest/gtest.h>

#include <string>

#include "DrawingCanvas.h"
#include "rpproject/CRPFont.h"
#include "glyphs/FonWriter.h"
#include "testsupport/FreeTypeReader.h"
#include "testsupport/TempFolder.h"

namespace {

using glyphs::FonFileSpec;
using glyphs::FonFontSpec;
using glyphs::patternByte;
using glyphs::writeFon;
using rpproject::testing::DrawingCanvas;
using rpproject::testing::rgbOf;
using rpproject::testing::samePicture;

// A colour other than black, so a glyph drawn in a default black pen would not match the
// reference.
constexpr COLORREF kInk = RGB(0, 0, 128);

FonFontSpec fontOf(int width, int height, int version = 0x0300, int first = 32, int last = 127) {
    FonFontSpec font;
    font.version = version;
    font.width = width;
    font.height = height;
    font.first = first;
    font.last = last;
    return font;
}

// Stores the low 16 bits of the value, lowest byte first, as the module's headers keep their
// words. The two bytes must exist already, because the string does not grow: putWord(b, 60,
// 0xFFF0) puts F0 at 60 and FF at 61.
void putWord(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// The writer's glyph pixel of a character (font pixel x, y).
bool inkOf(int code, const FonFontSpec& font, int x, int y) {
    // The leftmost pixel of a byte is its highest bit. Pixel x = 10 lies in byte column 1 under
    // the mask 0x80 >> 2 = 0x20.
    return patternByte(code, x / 8, y, font.width) & (0x80 >> (x % 8));
}

// The reference picture of one character with its top-left at (left, top),
// every font pixel a square of `scale`.
void paintCharacter(QImage& picture, int code, const FonFontSpec& font, int left, int top, int scale) {
    // Squares are clipped pixel by pixel at the picture's edge, because a centred text that is too
    // long starts left of the canvas. Pixels without ink are left alone, so characters can be
    // painted side by side on one blank picture.
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x)
            if (inkOf(code, font, x, y))
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        if (picture.valid(left + x * scale + dx, top + y * scale + dy))
                            picture.setPixel(left + x * scale + dx, top + y * scale + dy, rgbOf(kInk));
}

class PanelFontTest : public ::testing::Test {
protected:
    // The path is returned by value. In CRPFont font(store(bytes).c_str()) it is gone after that
    // statement, so a test that needs the path again keeps its own string. Calls without a name
    // write to the same file name.
    std::string store(const std::string& bytes, const std::string& name = "panel.fon") {
        return folder.write(name, bytes).string();
    }
    // One folder per test, since gtest builds a new fixture object for each of them.
    testsupport::TempFolder folder;
};

TEST_F(PanelFontTest, AFileThatIsNoWindowsFontModuleIsNotFound) {
    // The word at 60 tells where the NE header is: 40 would place it inside the 64-byte DOS
    // header, 0xFFF0 past the end. Fields of the NE header are written as 64 plus their offset.
    // The resource table follows at 128 with the alignment shift as its first word. Type entries
    // start at 130; the first takes 8 bytes plus one 12-byte record, so the second is at 130 + 20
    // = 150, and both ids must be changed to leave no fonts.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*damage)(std::string&);
        int error;
    };
    // The writer puts the NE header at 64.
    const Case cases[] = {
        {"no MZ", [](std::string& b) { b[0] = 'X'; }, kRPFontBadSignature},
        {"no NE", [](std::string& b) { b[64] = 'X'; }, kRPFontBadSignature},
        {"NE header below 64", [](std::string& b) { putWord(b, 60, 40); }, kRPFontBadNeHeader},
        {"NE header past the end", [](std::string& b) { putWord(b, 60, 0xFFF0); }, kRPFontBadNeHeader},
        {"not for Windows", [](std::string& b) { b[64 + 0x36] = 1; }, kRPFontBadNeHeader},
        {"for Windows 2", [](std::string& b) { putWord(b, 64 + 0x3E, 0x02FF); }, kRPFontBadWindowsVersion},
        {"for a later Windows than ours (5.1)", [](std::string& b) { putWord(b, 64 + 0x3E, 0x0502); },
         kRPFontBadWindowsVersion},
        {"no resource table", [](std::string& b) { putWord(b, 64 + 0x24, 0); }, kRPFontNoResourceTable},
        {"alignment shift 17", [](std::string& b) { putWord(b, 128, 17); }, kRPFontNoResourceTable},
        {"cut inside the resource table", [](std::string& b) { b.resize(140); }, kRPFontReadFailure},
        {"cut inside the DOS header", [](std::string& b) { b.resize(40); }, kRPFontReadFailure},
        {"no font resources", [](std::string& b) { putWord(b, 130, 0x0001); putWord(b, 150, 0x0001); },
         kRPFontNoFonts},
    };
    // A new file is written for each row, so the damage of one row does not carry over into the
    // next.
    for (const Case& c : cases) {
        std::string bytes = writeFon(FonFileSpec{}).bytes;
        c.damage(bytes);
        CRPFont font(store(bytes).c_str());
        EXPECT_FALSE(font.IsFound()) << c.name;
        EXPECT_EQ(font.LastError(), c.error) << c.name;
        EXPECT_EQ(font.FontCount(), 0) << c.name;
    }
    // A file that cannot be opened has its own error, distinct from the read failure that a cut
    // file gives.
    CRPFont missing((folder.path() / "missing.fon").string().c_str());
    EXPECT_FALSE(missing.IsFound());
    EXPECT_EQ(missing.LastError(), kRPFontCannotOpen);

    // Both ends of the accepted range load, 3.0 and 5.1. The values just outside it, 0x02FF and
    // 0x0502, are refused in the table above.
    for (WORD version : {WORD{0x0300}, WORD{0x0501}}) {
        FonFileSpec spec;
        spec.expectedVersion = version;
        CRPFont font(store(writeFon(spec).bytes).c_str());
        EXPECT_TRUE(font.IsFound()) << std::hex << version;
    }
}

// Version 2.0 and 3.0 files with one to four fonts: every glyph that font k
// draws at size k is the glyph FreeType reads from face k.
TEST_F(PanelFontTest, EveryFontDrawsTheGlyphsFreeTypeReads) {
    for (int version : {0x0200, 0x0300})
        for (int count = 1; count <= 4; ++count) {
            FonFileSpec spec;
            spec.fonts.clear();
            // Font k is 8 << k pixels square (8, 16, 32, 64), so a reader that picks the wrong
            // font for a size is caught by the cell size alone. The 16 codes from 60 to 75 keep
            // the run short.
            for (int k = 0; k < count; ++k) spec.fonts.push_back(fontOf(8 << k, 8 << k, version, 60, 75));
            // The path is kept in a variable because FreeType opens the same file again further
            // down.
            const std::string path = store(writeFon(spec).bytes);
            CRPFont font(path.c_str());
            ASSERT_TRUE(font.IsFound());
            ASSERT_EQ(font.FontCount(), count);
            for (int k = 0; k < count; ++k) {
                SCOPED_TRACE(::testing::Message() << "version " << std::hex << version << std::dec << ", " << count
                                                  << " fonts, font " << k);
                const FonFontSpec& spec_k = spec.fonts[k];
                unsigned char width = 0, height = 0;
                font.GetCharSize(&width, &height, k);
                EXPECT_EQ(width, spec_k.width);
                EXPECT_EQ(height, spec_k.height);
                EXPECT_EQ(font.GetFirstDefChar(k), 60);
                EXPECT_EQ(font.GetLastDefChar(k), 75);
                const auto reference = glyphs::testing::readWithFreeType(path, 16, k);
                // The glyph rows are indexed below, so the test must stop here if FreeType could
                // not load the face.
                ASSERT_TRUE(reference.loaded);
                // The canvas is exactly one cell, so the comparison below covers every pixel of
                // it, background included.
                DrawingCanvas canvas(spec_k.width, spec_k.height);
                for (int code = 60; code <= 75; ++code) {
                    canvas.clear();
                    font.DrawTextA(canvas.dc() ? CDC::FromHandle(canvas.dc()) : nullptr,
                                   CRect(0, 0, spec_k.width, spec_k.height), static_cast<char>(code), kInk,
                                   static_cast<CRPFont::eSIZE>(k));
                    const QImage drawn = canvas.image();
                    // Reference glyphs count from 0 at the font's first code: code 60 is entry 0
                    // and code 75 is entry 15.
                    const auto& rows = reference.glyphs[code - 60];
                    ASSERT_EQ(static_cast<int>(rows.size()), spec_k.height) << code;
                    for (int y = 0; y < spec_k.height; ++y)
                        for (int x = 0; x < spec_k.width; ++x) {
                            // Rows are packed with the highest bit leftmost: x = 9 is bit 0x40 of
                            // byte 1. The comparison masks off the alpha byte and expects white
                            // where there is no ink.
                            const bool ink = rows[y][x / 8] & (0x80 >> (x % 8));
                            ASSERT_EQ(drawn.pixel(x, y) & 0xFFFFFF, ink ? rgbOf(kInk) & 0xFFFFFF : 0xFFFFFFu)
                                << "character " << code << " at " << x << ", " << y;
                        }
                }
            }
        }
}

// One 8 x 16 font: the larger sizes scale it, each pixel a square.
TEST_F(PanelFontTest, ASizeWithoutItsOwnFontScalesFontZero) {
    const FonFontSpec spec = fontOf(8, 16);
    CRPFont font(store(writeFon(FonFileSpec{{spec}}).bytes).c_str());
    ASSERT_TRUE(font.IsFound());
    // The largest size needs 3 + 64 = 67 by 2 + 128 = 130 pixels, which just fits. The offset (3,
    // 2) shows that the rectangle's corner is used and not the canvas origin.
    DrawingCanvas canvas(70, 130);
    for (int size = 0; size <= 3; ++size) {
        canvas.clear();
        font.DrawCharacter(canvas.dc(), RECT{3, 2, 3 + (8 << size), 2 + (16 << size)}, 'A', kInk, size);
        QImage expected = canvas.blank();
        paintCharacter(expected, 'A', spec, 3, 2, 1 << size);
        EXPECT_TRUE(samePicture(canvas.image(), expected, "font-size-" + std::to_string(size)));
    }
    // Size 4 is one past the largest size. The blank draws nothing even though code 32 is the
    // first one the font defines.
    canvas.clear();
    font.DrawCharacter(canvas.dc(), RECT{0, 0, 64, 128}, 'A', kInk, 4);
    font.DrawCharacter(canvas.dc(), RECT{0, 0, 64, 128}, ' ', kInk, 1);
    EXPECT_TRUE(samePicture(canvas.image(), canvas.blank(), "font-size-4-and-blank")) << "size 4 and a blank draw nothing";
}

TEST_F(PanelFontTest, AStringStartsByItsAlignmentAndStopsAtTheLastWholeCell) {
    // The range up to 255 is needed for the row with codes 0xB0 and 0xFF.
    const FonFontSpec spec = fontOf(8, 8, 0x0300, 32, 255);
    CRPFont font(store(writeFon(FonFileSpec{{spec}}).bytes).c_str());
    ASSERT_TRUE(font.IsFound());
    struct Case {
        const char* name;
        const char* text;
        int alignment;
        int size;
        int firstX;  // relative to the box
        int drawn;   // characters that fit
    };
    // The box is 100 wide and a cell 8 << size. Ten characters take 80, so they start at 0, 10 or
    // 20 by alignment. Thirteen would take 104, so 12 are drawn. Centring 26 gives (100 - 208) / 2
    // = -54; the 19th ends at -54 + 19 * 8 = 98 and a 20th would end at 106. At double size four
    // start at (100 - 64) / 2 = 18, and six of seven fit in 96.
    const Case cases[] = {
        {"left", "ABCDEFGHIJ", 0, 0, 0, 10},
        {"centred", "ABCDEFGHIJ", 1, 0, 10, 10},
        {"right", "ABCDEFGHIJ", 2, 0, 20, 10},
        {"too long, left", "ABCDEFGHIJKLM", 0, 0, 0, 12},
        {"too long, centred: the first always drawn", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 0, -54, 19},
        {"double, centred", "ABCD", 1, 1, 18, 4},
        {"double, too long", "ABCDEFG", 0, 1, 0, 6},
        {"blanks", "A  B", 0, 0, 0, 4},
        {"codes above 0x7F", "\xB0\xFF", 0, 0, 0, 2},
    };
    DrawingCanvas canvas(180, 40);
    // The margin left of the box makes part of a text that starts before the box visible, so
    // drawing there is compared too.
    const int left = 40;
    for (const Case& c : cases) {
        canvas.clear();
        font.DrawTextA(canvas.dc(), RECT{left, 4, left + 100, 30}, CString(c.text), static_cast<CRPFont::eSIZE>(c.size),
                       kInk, RGB(255, 255, 255), c.alignment);
        QImage expected = canvas.blank();
        // Blanks advance by a whole cell as well, so in "A  B" the B stands at 3 * 8 = 24.
        const int step = 8 << c.size;
        for (int i = 0; i < c.drawn; ++i)
            if (c.text[i] != ' ')
                paintCharacter(expected, static_cast<unsigned char>(c.text[i]), spec, left + c.firstX + i * step, 4,
                               1 << c.size);
        EXPECT_TRUE(samePicture(canvas.image(), expected, std::string("font-string-") + c.name)) << c.name;
    }
    // Without a device context the call only has to return; the canvas shows that size 5 draws
    // nothing.
    canvas.clear();
    font.DrawTextA(static_cast<HDC>(nullptr), RECT{0, 0, 100, 30}, CString("A"), CRPFont::eNORMAL, kInk, 0, 0);
    font.DrawTextA(canvas.dc(), RECT{0, 0, 100, 30}, CString("A"), static_cast<CRPFont::eSIZE>(5), kInk, 0, 0);
    EXPECT_TRUE(samePicture(canvas.image(), canvas.blank(), "font-string-nothing"));
}

TEST_F(PanelFontTest, CharactersOutsideTheFontDrawNothing) {
    const FonFontSpec spec = fontOf(8, 8, 0x0300, 60, 70);
    CRPFont font(store(writeFon(FonFileSpec{{spec}}).bytes).c_str());
    DrawingCanvas canvas(10, 10);
    // 59 and 71 are the direct neighbours of the range 60 to 70. The cast keeps 0xB0 at 176 where
    // plain char is signed and would make it negative.
    for (int code : {59, 71, 0xB0}) font.DrawCharacter(canvas.dc(), RECT{0, 0, 8, 8}, static_cast<unsigned char>(code), kInk, 0);
    EXPECT_TRUE(samePicture(canvas.image(), canvas.blank(), "font-outside"));
}

// A font that cannot be read whole ends the loading; the fonts before it stay.
TEST_F(PanelFontTest, AFontThatDoesNotFitItsBufferEndsTheLoading) {
    struct Case {
        const char* name;
        FonFontSpec third;
        // The second argument is where the third font starts in the file, so the damage offsets
        // are relative to that font's own header.
        void (*damage)(std::string& bytes, std::size_t font);
    };
    // A named pointer instead of a lambda in each row, so that the loop can recognise undamaged
    // rows by comparing with it.
    void (*const none)(std::string&, std::size_t) = [](std::string&, std::size_t) {};
    // In the font header, byte 96 is the last code; 31 is one below the first code 32. The word at
    // 105 is the low half of the face name's offset. The character table starts at 148 in a 3.0
    // font, and the glyph offset follows the 2-byte width of an entry, hence 148 + 2.
    const Case cases[] = {
        // 2 columns x 255 rows x 256 codes = 130,560 bytes: fits.
        {"fits", fontOf(16, 255, 0x0300, 0, 255), none},
        // 8 columns x 255 rows x 256 codes = 522,240 bytes.
        {"glyphs past 262,144 bytes", fontOf(64, 255, 0x0300, 0, 255), none},
        {"last code below the first", fontOf(8, 8), [](std::string& b, std::size_t at) { b[at + 96] = 31; }},
        {"glyphs past the end of the file", fontOf(8, 8),
         [](std::string& b, std::size_t at) { putWord(b, at + 148 + 2, 0xFFF0); }},
        {"face name past the end of the file", fontOf(8, 8),
         [](std::string& b, std::size_t at) { putWord(b, at + 105, 0xFFF0); }},
    };
    for (const Case& c : cases) {
        FonFileSpec spec{{fontOf(8, 8), fontOf(16, 16), c.third}};
        auto file = writeFon(spec);
        c.damage(file.bytes, file.fontOffsets[2]);
        CRPFont font(store(file.bytes).c_str());
        EXPECT_TRUE(font.IsFound()) << c.name << ": the headers were valid";
        // Two rows are undamaged; the width separates the 16-pixel font that fits from the
        // 64-pixel one that is too large.
        const bool fits = c.damage == none && c.third.width <= 16;
        EXPECT_EQ(font.FontCount(), fits ? 3 : 2) << c.name;
        // The file still counts as found when a font fails, so a caller learns of the shortened
        // list from LastError or FontCount.
        EXPECT_EQ(font.LastError(), fits ? kRPFontOk : kRPFontReadFailure) << c.name;
        EXPECT_EQ(font.GetBitmapPointer(2) != nullptr, fits) << c.name;
        EXPECT_NE(font.GetBitmapPointer(1), nullptr) << c.name;
    }
}

TEST_F(PanelFontTest, VectorFontsAreSkippedAndPackedFilesRead) {
    // The vector font comes first on purpose: the bitmap font behind it must become font 0,
    // without a gap in the numbering.
    FonFontSpec vector = fontOf(8, 8);
    vector.vector = true;
    CRPFont vectors(store(writeFon(FonFileSpec{{vector, fontOf(8, 12)}}).bytes).c_str());
    ASSERT_TRUE(vectors.IsFound());
    ASSERT_EQ(vectors.FontCount(), 1);
    unsigned char width = 0, height = 0;
    vectors.GetCharSize(&width, &height, 0);
    EXPECT_EQ(height, 12);

    FonFileSpec packed{{fontOf(8, 8), fontOf(16, 16)}};
    packed.packed = true;
    CRPFont tight(store(writeFon(packed).bytes).c_str());
    EXPECT_EQ(tight.FontCount(), 2) << "the last face name ends with the file";
    EXPECT_STREQ(tight.FaceName(), "TESTFONT");
    // Indexes outside the loaded fonts, above or below, are answered with null or 0.
    EXPECT_EQ(tight.GetBitmapPointer(4), nullptr);
    EXPECT_EQ(tight.GetFirstDefChar(-1), 0);
}

}  // namespace
