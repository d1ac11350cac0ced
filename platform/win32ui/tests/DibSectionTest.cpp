// DIB sections: bits and drawing in step, palette sections storing the
// nearest table entry, row transfers, palettes, flood fills and the blits
// between colour and monochrome bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/windows.h"

namespace {

// BITMAPINFO itself has room for one colour only. This struct puts 256 entries straight after the
// header, enough for the largest table an 8-bit bitmap can have, so a pointer to it can be cast to
// BITMAPINFO. Entries left unset stay zero, which is black.
struct Info {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
};

// Builds a section from a plain 40-byte header. The positive height asks for bottom-up rows, and
// the zero colour count means a full table for the depth: 2, 16 or 256 entries. The table passed
// in may be shorter, since the rest stays black, but must not exceed 256 entries. On success
// pixels receives the address of the section's own bits.
HBITMAP makeSection(int width, int height, int bits, void** pixels, std::vector<RGBQUAD> table = {}) {
    Info info;
    info.header = {40, width, height, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < table.size(); ++i) info.colors[i] = table[i];
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels, nullptr, 0);
}

// RGBQUAD lists blue first, then green and red, so {0, 0, 255, 0} is red. The indexes are 0 black,
// 1 red, 2 green and 3 white.
const std::vector<RGBQUAD> fourColours = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};

class DibSectionTest : public ::testing::Test {
protected:
    // Runs before each test, so each one starts with a new memory DC whose colours, brush and
    // palette are the defaults.
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
    }
    void TearDown() override { DeleteDC(dc); }
    HDC dc = nullptr;
};

TEST_F(DibSectionTest, DrawingReachesTheBottomUpBitsAndWrittenBitsReachDrawing) {
    void* pixels = nullptr;
    std::vector<RGBQUAD> table(fourColours);
    // A 4-bit section reads 16 entries; the twelve added here are black.
    table.resize(16);
    const HBITMAP section = makeSection(10, 4, 4, &pixels, table);
    ASSERT_TRUE(section && pixels);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(section));
    const RECT top{0, 0, 10, 1};
    // A colour near red is stored as the red entry (1).
    FillRect(dc, &top, CreateSolidBrush(RGB(250, 10, 0)));
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(255, 0, 0));
    // GDI may batch drawing calls, so the queue is emptied before the bits are read through the
    // pointer.
    GdiFlush();
    const auto* bytes = static_cast<const BYTE*>(pixels);
    const std::size_t stride = 8;  // 10 pixels of 4 bits padded to 32 bits
    // Offset 24 is the start of the fourth stored row, and 0x11 holds two pixels of index 1, one
    // in each half byte.
    EXPECT_EQ(bytes[3 * stride], 0x11);  // the top row is the last one stored
    EXPECT_EQ(bytes[0], 0x00);
    // Bits written by the program show in the next drawing.
    static_cast<BYTE*>(pixels)[0] = 0x23;  // bottom row: x 0 green, x 1 white
    // The write above went straight to memory, past GDI, so the section leaves the DC and is
    // selected again before it serves as a source.
    SelectObject(dc, old);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(section));
    const HDC other = CreateCompatibleDC(nullptr);
    // Green, white and red are read back from this bitmap, so one compatible with a new memory DC
    // has to hold colour here.
    const HBITMAP target = CreateCompatibleBitmap(other, 10, 4);
    SelectObject(other, reinterpret_cast<HGDIOBJ>(target));
    BitBlt(other, 0, 0, 10, 4, dc, 0, 0, SRCCOPY);
    // The first stored row is y 3 of the four. The high half of 0x23 is the left pixel, index 2,
    // and the low half is index 3. The last check shows that the earlier red fill at the top is
    // untouched.
    EXPECT_EQ(GetPixel(other, 0, 3), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(other, 1, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(other, 5, 0), RGB(255, 0, 0));
    // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
    DeleteDC(other);
    DeleteObject(reinterpret_cast<HGDIOBJ>(target));
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(section));
}

TEST_F(DibSectionTest, PixelFormatsStoreTheirOwnLayouts) {
    struct Case {
        int bits;
        COLORREF colour;
        std::vector<BYTE> stored;  // the first pixel's bytes
        COLORREF readBack;
    };
    // Sixteen bits without masks means 5-5-5: full red is 31 << 10 = 0x7C00, stored low byte
    // first, and RGB(8, 8, 8) is 1 in each channel, 0x0421. The 24 and 32-bit forms store blue
    // first. At 1 bit, grey 200 is nearer to white than to black, so index 1 goes into the top
    // bit, giving 0x80.
    const std::vector<Case> cases = {
        {16, RGB(255, 0, 0), {0x00, 0x7C}, RGB(255, 0, 0)},
        {16, RGB(8, 8, 8), {0x21, 0x04}, RGB(8, 8, 8)},
        {24, RGB(1, 2, 3), {3, 2, 1}, RGB(1, 2, 3)},
        {32, RGB(1, 2, 3), {3, 2, 1, 0}, RGB(1, 2, 3)},
        {1, RGB(200, 200, 200), {0x80}, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        void* pixels = nullptr;
        // The two-entry table matters only for the 1-bit case; the deeper formats hold colours
        // directly.
        const HBITMAP section = makeSection(3, 2, c.bits, &pixels, {{0, 0, 0, 0}, {255, 255, 255, 0}});
        ASSERT_TRUE(section) << c.bits;
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(section));
        SetPixelV(dc, 0, 1, c.colour);  // bottom row, stored first
        EXPECT_EQ(GetPixel(dc, 0, 1), c.readBack) << c.bits;
        SelectObject(dc, old);
        // Only the first pixel's bytes are compared, though at 1 bit that byte also covers the
        // pixels to its right, which must still be zero.
        EXPECT_EQ(std::memcmp(pixels, c.stored.data(), c.stored.size()), 0) << c.bits;
        DeleteObject(reinterpret_cast<HGDIOBJ>(section));
    }
}

TEST_F(DibSectionTest, RefusesHeadersItCannotHold) {
    struct Case {
        LONG width, height;
        WORD bits;
        DWORD compression;
    };
    // In order: no width, no height, top-down rows, an unsupported depth, masks with 8 bits, a
    // compressed format, and a size of 70000 * 70000 * 4 bytes, which does not fit in 32 bits.
    const Case cases[] = {{0, 5, 8, BI_RGB},  {5, 0, 8, BI_RGB},      {5, -5, 8, BI_RGB},
                          {5, 5, 3, BI_RGB},  {5, 5, 8, BI_BITFIELDS}, {5, 5, 8, 1 /* RLE8 */},
                          {70000, 70000, 32, BI_RGB}};
    for (const Case& c : cases) {
        Info info;
        info.header = {40, c.width, c.height, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
        // Starts as a non-null value, so the check below proves that a refused call clears the
        // pointer.
        void* pixels = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0),
                  nullptr)
            << c.width << "x" << c.height << " " << c.bits;
        EXPECT_EQ(pixels, nullptr);
    }
}

TEST_F(DibSectionTest, GetAndSetDIBitsConvertBetweenFormats) {
    void* pixels = nullptr;
    const HBITMAP section = makeSection(4, 2, 24, &pixels);
    Info rows;
    // The 4 near the end is the colour count, so only four table entries are described. A row of
    // four 8-bit pixels is exactly 4 bytes and needs no padding.
    rows.header = {40, 4, 2, 1, 8, BI_RGB, 0, 0, 0, 4, 0};
    std::copy(fourColours.begin(), fourColours.end(), rows.colors);
    const BYTE indexes[8] = {0, 1, 2, 3, 3, 2, 1, 0};  // bottom row first
    EXPECT_EQ(SetDIBits(nullptr, section, 0, 2, indexes, reinterpret_cast<BITMAPINFO*>(&rows), DIB_RGB_COLORS), 2);
    const auto* bytes = static_cast<const BYTE*>(pixels);
    EXPECT_EQ(bytes[3], 0);  // x 1 of the bottom row is red: blue, green, red
    EXPECT_EQ(bytes[5], 255);
    // Back to 8 bits with the section's colours in a table of four.
    Info query;
    // This asks for 16 bits with masks. GetDIBits reports the three channel masks in the first
    // colour slots and fills in the image size: 4 pixels of 2 bytes, times 2 rows, is 16.
    query.header = {40, 4, 2, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
    BYTE packed[16] = {};
    EXPECT_EQ(GetDIBits(dc, section, 0, 2, packed, reinterpret_cast<BITMAPINFO*>(&query), DIB_RGB_COLORS), 2);
    DWORD masks[3];
    std::memcpy(masks, query.colors, sizeof masks);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(masks[1], 0x07E0u);
    EXPECT_EQ(masks[2], 0x001Fu);
    EXPECT_EQ(packed[2] | packed[3] << 8, 0xF800);  // red in 5-6-5
    EXPECT_EQ(query.header.biSizeImage, 16u);
    DeleteObject(reinterpret_cast<HGDIOBJ>(section));
}

TEST_F(DibSectionTest, FloodFillStopsAtOtherColours) {
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    const RECT all{0, 0, 8, 8};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The wall is column 4 over the full height, so the white area splits into columns 0 to 3 and
    // 5 to 7 with no way round.
    const RECT wall{4, 0, 5, 8};
    FillRect(dc, &wall, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // ExtFloodFill paints with the brush selected in the DC, so the blue one has to be in place
    // first.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(CreateSolidBrush(RGB(0, 0, 255))));
    EXPECT_TRUE(ExtFloodFill(dc, 0, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_EQ(GetPixel(dc, 3, 7), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 4, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 3), RGB(255, 255, 255));
    // The seed must have the colour named.
    EXPECT_FALSE(ExtFloodFill(dc, 6, 0, RGB(1, 2, 3), FLOODFILLSURFACE));
    // Column 9 lies outside the 8-pixel bitmap, so there is no seed pixel at all.
    EXPECT_FALSE(ExtFloodFill(dc, 9, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
}

TEST_F(DibSectionTest, MonochromeBlitsFollowBackgroundAndTextColours) {
    const HBITMAP colour = CreateCompatibleBitmap(dc, 2, 1);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(colour));
    SetPixel(dc, 0, 0, RGB(9, 9, 9));
    SetPixel(dc, 1, 0, RGB(200, 0, 0));
    // In a blit from colour to monochrome, pixels equal to the source DC's background colour
    // become white and the others black. It must therefore be set before the blit, and here it
    // matches pixel 0 only.
    SetBkColor(dc, RGB(9, 9, 9));
    const HDC maskDC = CreateCompatibleDC(nullptr);
    const HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
    SelectObject(maskDC, reinterpret_cast<HGDIOBJ>(mask));
    BitBlt(maskDC, 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(maskDC, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(maskDC, 1, 0), RGB(0, 0, 0));
    // Back into colour: black becomes the text colour, white the background.
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkColor(dc, RGB(0, 255, 0));
    BitBlt(dc, 0, 0, 2, 1, maskDC, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
    BITMAP info{};
    GetObject(reinterpret_cast<HGDIOBJ>(mask), sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteDC(maskDC);
}

TEST_F(DibSectionTest, PalettesKeepTheirEntries) {
    // Has the layout of LOGPALETTE with room for three entries; count must agree with the array.
    struct {
        WORD version = 0x300, count = 3;
        PALETTEENTRY entries[3] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
    } record;
    const HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&record));
    ASSERT_TRUE(palette);
    // With no buffer the call returns the number of entries.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
    // Squared distance to blue is 10² + 55² = 3125, against 40100 to black and 100025 to red.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 0, 200)), 2u);
    const HPALETTE previous = SelectPalette(dc, palette, FALSE);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(previous), GetStockObject(DEFAULT_PALETTE));
    // No entries are remapped, in line with the device reporting no palette support below.
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_EQ(SelectPalette(dc, previous, FALSE), palette);
    WORD count = 0;
    // For a palette GetObject writes just the entry count, a 2-byte WORD, and returns that size.
    EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(palette), sizeof count, &count), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
}

}  // namespace

namespace {

TEST_F(DibSectionTest, PatternBrushesRepeatFromTheOriginInTheDcsColours) {
    const HBITMAP target = CreateCompatibleBitmap(dc, 8, 4);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(target));
    // A monochrome 2 x 1 pattern: 0 then 1.
    const BYTE row[2] = {0x40, 0x00};
    const HBITMAP pattern = CreateBitmap(2, 1, 1, 1, row);
    const HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pattern));  // the brush keeps its own copy
    ASSERT_TRUE(brush);
    // A monochrome brush takes its colours from the DC when it draws: 0 bits become the text
    // colour and 1 bits the background. Even columns are thus red and odd ones blue.
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    const RECT all{0, 0, 8, 4};
    FillRect(dc, &all, brush);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 3), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 6, 2), RGB(255, 0, 0));
    // PATINVERT with it twice gives the picture back.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    // The rectangle starts at x 1, yet the pattern still counts from the DC's origin, so x 2 meets
    // red. Counted from the rectangle it would meet blue, and the XOR would give magenta.
    PatBlt(dc, 1, 1, 4, 2, PATINVERT);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));  // red XOR red
    PatBlt(dc, 1, 1, 4, 2, PATINVERT);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 0, 0));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

TEST_F(DibSectionTest, ShrinkingFollowsTheStretchMode) {
    // A 1-bit picture of 4 x 2 pixels: top row black, white, black, white;
    // bottom row black, then white.
    Info info;
    info.header = {40, 4, 2, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    info.colors[1] = {255, 255, 255, 0};
    const BYTE rows[8] = {0x7F, 0, 0, 0, 0x5F, 0, 0, 0};  // stored bottom row first
    const HBITMAP target = CreateCompatibleBitmap(dc, 2, 2);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(target));
    constexpr COLORREF B = RGB(0, 0, 0), W = RGB(255, 255, 255), G = RGB(128, 128, 128);
    struct Case {
        int mode;
        COLORREF pixels[4];  // top left, top right, bottom left, bottom right
    };
    // Each target pixel covers two source pixels side by side, while the rows stay one to one. The
    // pairs are black-white twice on top, then black-white and white-white below. The average of 0
    // and 255 rounds up to 128.
    const Case cases[] = {
        {BLACKONWHITE, {B, B, B, W}},  // dark pixels survive
        {WHITEONBLACK, {W, W, W, W}},  // light pixels survive
        {COLORONCOLOR, {B, B, B, W}},  // the first pixel of each pair
        {HALFTONE, {G, G, G, W}},      // each pair's average
    };
    for (const Case& c : cases) {
        SetStretchBltMode(dc, c.mode);
        ASSERT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 4, 2, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                SRCCOPY),
                  2);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(dc, i % 2, i / 2), c.pixels[i]) << c.mode << " pixel " << i;
    }
    // White on black keeps the single white pixel of a pair the nearest
    // pixel would lose.
    const BYTE pairs[8] = {0x5F, 0, 0, 0, 0x5F, 0, 0, 0};
    SetStretchBltMode(dc, WHITEONBLACK);
    StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 4, 2, pairs, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 0), W);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 4, 2, pairs, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 0), B);
    // Part of the picture: its source rectangle counts from the bottom row.
    SetStretchBltMode(dc, COLORONCOLOR);
    // The result counts source rows, so one row enlarged to two still returns 1.
    ASSERT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 1, 1, 1, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                            SRCCOPY),
              1);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0)) << "the top row's black pixel, enlarged";
    // Without bits nothing is copied and the result is 0.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 4, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                            SRCCOPY),
              0);
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(target));
}

TEST_F(DibSectionTest, PatternCopiesRepeatTheBrushAtEveryDepth) {
    // CreateBitmap wants rows aligned to 16 bits. The low byte comes first in memory and holds the
    // eight pixels, and the high byte is padding. 0x55 is the inverse of 0xAA, which makes a
    // checkerboard.
    const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    const HBRUSH brush = CreatePatternBrush(pattern);
    const std::vector<RGBQUAD> blackWhite = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    for (int bits : {1, 4, 8, 24, 32}) {
        void* pixels = nullptr;
        std::vector<RGBQUAD> table;
        // Depths up to 8 bits need a full table of 2, 16 or 256 entries, with white at index 1;
        // the deeper ones take none.
        if (bits <= 8) {
            table = blackWhite;
            table.resize(std::size_t(1) << bits);
        }
        const HBITMAP section = makeSection(8, 2, bits, &pixels, table);
        ASSERT_TRUE(section) << bits;
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(section));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        const HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        ASSERT_TRUE(PatBlt(dc, 0, 0, 8, 2, PATCOPY)) << bits;
        for (int x = 0; x < 8; ++x) {
            // Set bits take the background colour, clear bits the text colour.
            const COLORREF top = (0xAA >> (7 - x)) & 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
            EXPECT_EQ(GetPixel(dc, x, 0), top) << bits << " x " << x;
            // The second row is the inverse of the first, so each column has to differ.
            EXPECT_NE(GetPixel(dc, x, 1), top) << bits << " x " << x;
        }
        // The brush is used again in the next round and the section is about to be deleted, so
        // both leave the DC here.
        SelectObject(dc, oldBrush);
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(section));
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    DeleteObject(reinterpret_cast<HGDIOBJ>(pattern));
}

}  // namespace
