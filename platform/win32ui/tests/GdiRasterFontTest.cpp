// Raster fonts of .fon files: every size the file holds is enumerated, text
// is drawn from the glyph bitmaps pixel for pixel, a missing size is drawn at
// a whole-number scale, and damaged files add no font.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "glyphs/FonWriter.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

namespace {

using glyphs::FonFileSpec;
using glyphs::FonFontSpec;
using glyphs::patternByte;

// Writes .fon files to a temporary folder, registers them and compares what GDI enumerates and
// draws with the bits that patternByte defines. A test describes its fonts with sizeOf, passes the
// bytes through write and add, then either lets collect gather the enumerated sizes or reads drawn
// pixels back and checks them against written. TearDown unregisters what was added, so the next
// test starts without the face; the damaged-file test depends on that, since it expects an
// enumeration of the same name to find nothing.
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);

// The fonts share one face name, so a request picks among them by height and width. The range 32
// to 255 covers the codes drawn here: 'A' (65), 'M' (77) and 0xC4 (196).
FonFontSpec sizeOf(int width, int height, int version = 0x0300) {
    FonFontSpec font;
    font.width = width;
    font.height = height;
    font.first = 32;
    font.last = 255;
    font.version = version;
    font.faceName = "RASTERT";
    return font;
}

class GdiRasterFontTest : public ::testing::Test {
protected:
    void SetUp() override { win32::ensureGuiApplication(); }
    void TearDown() override {
        // Fonts are unregistered while their files still exist; the folder goes afterwards.
        for (const std::string& file : added) RemoveFontResource(file.c_str());
        std::filesystem::remove_all(folder);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(folder);
        const std::string path = (folder / name).string();
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the file is complete before add opens it. Binary mode keeps the bytes from being
        // translated.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    int add(const std::string& path) {
        const int fonts = AddFontResource(path.c_str());
        // A refused file returns 0 and is not remembered, so TearDown unregisters just the
        // accepted ones.
        if (fonts > 0) added.push_back(path);
        return fonts;
    }
    // The pixels of one character drawn at (0, 0), ink = true.
    static std::vector<std::vector<bool>> draw(const char* face, int height, int width, BYTE code, int cellW, int cellH) {
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateBitmap(cellW, cellH, 1, 32, nullptr);
        const HGDIOBJ oldBitmap = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        // The bitmap was created without initial bits, so it is whitened first; pixels the
        // character does not reach then read as no ink.
        PatBlt(dc, 0, 0, cellW, cellH, WHITENESS);
        LOGFONT request{};
        request.lfHeight = height;
        request.lfWidth = width;
        std::strcpy(request.lfFaceName, face);
        const HFONT font = CreateFontIndirect(&request);
        const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
        SetTextColor(dc, kInk);
        SetBkColor(dc, kPaper);
        SetBkMode(dc, OPAQUE);
        // 0xC4 may turn negative as a char, but the byte TextOut reads is the same. The length of
        // 1 makes a terminator unnecessary.
        const char text = static_cast<char>(code);
        TextOut(dc, 0, 0, &text, 1);
        std::vector<std::vector<bool>> pixels(cellH, std::vector<bool>(cellW));
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x) pixels[y][x] = GetPixel(dc, x, y) == kInk;
        // The old objects go back in before the font and bitmap are deleted, so neither is still
        // in use by the DC.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
        return pixels;
    }
    // The expected bit of a glyph: rows are split into bytes of eight columns, the leftmost column
    // in the highest bit. Column 9 is in byte 1, shifted right by 7 - 1 = 6.
    static bool written(int code, int x, int y, int width) {
        return (patternByte(code, x / 8, y, width) >> (7 - x % 8)) & 1;
    }

    // The process id keeps test processes that run side by side out of each other's folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rasterfont-" + std::to_string(::getpid()));
    std::vector<std::string> added;
};

// Sizes are (height, average width), the reverse of sizeOf's argument order: sizeOf(6, 8) is
// reported as {8, 6}.
struct Reported {
    std::vector<std::pair<int, int>> sizes;
    std::vector<DWORD> types;
};

// Enumeration callback; the LPARAM carries the address of the caller's Reported. Returning 0 would
// end the enumeration after the first size.
int collect(const LOGFONT*, const TEXTMETRIC* metrics, DWORD type, LPARAM data) {
    auto* out = reinterpret_cast<Reported*>(data);
    out->sizes.emplace_back(metrics->tmHeight, metrics->tmAveCharWidth);
    out->types.push_back(type);
    return 1;
}

TEST_F(GdiRasterFontTest, EverySizeOfTheFileIsEnumeratedAsARasterFont) {
    FonFileSpec layout;
    layout.fonts = {sizeOf(6, 8, 0x0200), sizeOf(12, 16), sizeOf(24, 32)};
    ASSERT_EQ(add(write("three.fon", glyphs::writeFon(layout).bytes)), 3);
    Reported reported;
    // The name is asked for in lower case although the file says RASTERT, so this also checks that
    // case is ignored.
    EnumFontFamilies(nullptr, "rastert", collect, reinterpret_cast<LPARAM>(&reported));
    EXPECT_EQ(reported.sizes, (std::vector<std::pair<int, int>>{{8, 6}, {16, 12}, {32, 24}}));
    EXPECT_EQ(reported.types, (std::vector<DWORD>(3, RASTER_FONTTYPE)));
}

TEST_F(GdiRasterFontTest, TextIsDrawnFromTheGlyphsAndAMissingSizeAtAWholeScale) {
    FonFileSpec layout;
    layout.fonts = {sizeOf(8, 8), sizeOf(10, 12)};
    ASSERT_EQ(add(write("two.fon", glyphs::writeFon(layout).bytes)), 2);
    // The first two numbers are the request, the next two the font expected to serve it, the last
    // its enlargement. For {16, 16, 8, 8, 2}, pixel (5, 9) must equal glyph bit (5 / 2, 9 / 2) =
    // (2, 4).
    struct Case {
        int height, width, glyphW, glyphH, scale;
    } cases[] = {{8, 8, 8, 8, 1}, {12, 10, 10, 12, 1}, {16, 16, 8, 8, 2} /* no 16-pixel size: the 8 x 8 one doubled */,
                 {32, 32, 8, 8, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        for (const BYTE code : {BYTE{'A'}, BYTE{0xC4}}) {
            const auto pixels = draw("RASTERT", c.height, c.width, code, 40, 40);
            bool same = true;
            for (int y = 0; y < 40 && same; ++y)
                for (int x = 0; x < 40 && same; ++x) {
                    // The 40 x 40 area is larger than the biggest result, 8 * 4 = 32, so stray ink
                    // beyond the glyph is caught too.
                    const bool inside = x < c.glyphW * c.scale && y < c.glyphH * c.scale;
                    same = pixels[y][x] == (inside && written(code, x / c.scale, y / c.scale, c.glyphW));
                }
            // Failure picture with two characters per pixel, drawn then expected: ".#" is missing
            // ink and "#." is ink too many.
            std::string shown;
            for (int y = 0; y < c.glyphH * c.scale; ++y) {
                for (int x = 0; x < c.glyphW * c.scale; ++x)
                    shown += std::string(pixels[y][x] ? "#" : ".") + (written(code, x / c.scale, y / c.scale, c.glyphW) ? "#" : ".");
                shown += "\n";
            }
            EXPECT_TRUE(same) << int(code) << "\n" << shown;
        }
    }
}

TEST_F(GdiRasterFontTest, TextGoesIntoAMonochromeBitmap) {
    FonFileSpec layout;
    layout.fonts = {sizeOf(8, 8)};
    ASSERT_EQ(add(write("mono.fon", glyphs::writeFon(layout).bytes)), 1);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateBitmap(16, 8, 1, 1, nullptr);
    const HGDIOBJ oldBitmap = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    LOGFONT request{};
    // The width stays 0, which leaves the choice of font to the height.
    request.lfHeight = 8;
    std::strcpy(request.lfFaceName, "RASTERT");
    const HFONT font = CreateFontIndirect(&request);
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    // Ink is white here, the reverse of draw, so the comparison below looks for white pixels.
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 8, 0, "M", 1);
    bool same = true;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) same = same && ((GetPixel(dc, x, y) == RGB(255, 255, 255)) == (x >= 8 && written('M', x - 8, y, 8)));
    EXPECT_TRUE(same);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(dc);
}

TEST_F(GdiRasterFontTest, DamagedFilesAddNoFont) {
    FonFileSpec layout;
    layout.fonts = {sizeOf(8, 8)};
    const std::string good = glyphs::writeFon(layout).bytes;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"cut.fon", good.substr(0, good.size() / 3)},
                 {"header.fon", good.substr(0, 0x40)},
                 {"empty.fon", std::string()},
                 {"noise.fon", std::string(400, '\x7f')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(add(write(c.name, c.bytes)), 0);
    }
    // A refused file could still have left a font behind, so the face is enumerated as well.
    Reported reported;
    EnumFontFamilies(nullptr, "RASTERT", collect, reinterpret_cast<LPARAM>(&reported));
    EXPECT_TRUE(reported.sizes.empty());
}

}  // namespace
