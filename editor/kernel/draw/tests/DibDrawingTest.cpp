/*
 * Tests drawing DIBs into a device context and reading bitmaps back as DIBs. The fixture paints an
 * 8 x 8 target green, so pixels that a draw leaves alone can be told from those it writes.
 * TwoPixels supplies a minimal picture whose colour table EntryOf reads back, because some stretch
 * modes rewrite that table as well as the target. The display colours are global to the draw code
 * and are set and reset around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../core/tests/TestPanel.h"
#include "DibFunctions.h"
#include "draw/DibDrawing.h"
#include "drawcore/PanelColours.h"
#include "model/pages/DibLayout.h"
#include "win32/memory.h"
#include "win32ui/application.h"

namespace {

// A 1-bit DIB of 2 x 1 pixels, index 0 then 1, with the given two colours.
HGLOBAL TwoPixels(RGBQUAD first, RGBQUAD second) {
    const HGLOBAL dib = CreateDIB(2, 1, 1);
    auto bytes = win32::resolve(dib, GlobalSize(dib));
    // The table follows the 40-byte header with 4 bytes an entry: entry 0 at 40, entry 1 at 44,
    // pixels from 48.
    std::memcpy(bytes.data() + 40, &first, 4);
    std::memcpy(bytes.data() + 44, &second, 4);
    bytes[48] = 0x40;  // pixel 0: index 0, pixel 1: index 1
    return dib;
}

RGBQUAD EntryOf(HGLOBAL dib, int i) {
    RGBQUAD entry;
    std::memcpy(&entry, win32::resolve(dib, GlobalSize(dib)).data() + 40 + 4 * i, 4);
    return entry;
}

// Leaves out rgbReserved, which carries no colour.
bool Same(RGBQUAD a, RGBQUAD b) { return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue; }

class DibDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        target = CreateCompatibleBitmap(dc, 8, 8);
        old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(target));
        const RECT all{0, 0, 8, 8};
        const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(dc, &all, green);
        DeleteObject(reinterpret_cast<HGDIOBJ>(green));
        // The values are COLORREFs, with red in the low byte: 0x00FFFF is red plus green, 0x400000
        // is blue at 0x40.
        draw::SetDisplayColours({0x00FFFF, 0, 0, 0, 0x400000, 0, 0});  // bright yellow text on dark blue
    }
    void TearDown() override {
        draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0});
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(target));
        DeleteDC(dc);
    }
    drawtest::TestPanel panel;
    HDC dc = nullptr;
    HBITMAP target = nullptr;
    HGDIOBJ old = nullptr;
};

// RGBQUAD stores blue, green, red, so the third value makes red and the first makes blue.
constexpr RGBQUAD kRed{0, 0, 255, 0}, kBlue{255, 0, 0, 0};

TEST_F(DibDrawingTest, TwoColourModesDrawInThePanelColoursAndLeaveBlackAndWhite) {
    const HGLOBAL dib = TwoPixels(kRed, kBlue);
    const RECT destination{0, 0, 2, 1};
    ASSERT_TRUE(draw::DrawDib(dc, destination, dib, nullptr, COLORONCOLOR, true));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_TRUE(Same(EntryOf(dib, 0), kRed)) << "colour on colour leaves the table";

    // With the last argument true, a two-colour mode draws in the display colours; with false,
    // further down, it draws plain black and white. Either way the DIB's own table ends as black
    // and white, so the red and blue are gone for the later steps.
    ASSERT_TRUE(draw::DrawDib(dc, destination, dib, nullptr, BLACKONWHITE, true));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0x40)) << "the darker display colour";
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 0)) << "the brighter one";
    EXPECT_TRUE(Same(EntryOf(dib, 0), RGBQUAD{0, 0, 0, 0}));
    EXPECT_TRUE(Same(EntryOf(dib, 1), RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE) << "the DC's mode is restored";

    // The DC now starts in a mode other than the one being drawn with, so the check below can tell
    // a restored mode from one left behind.
    SetStretchBltMode(dc, COLORONCOLOR);
    ASSERT_TRUE(draw::DrawDib(dc, destination, dib, nullptr, WHITEONBLACK, false));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
    // Part of the picture, stretched.
    const RECT second{1, 0, 2, 1};
    const RECT wide{0, 2, 4, 4};
    // The source rectangle holds just pixel 1, which is white since the table was rewritten, so
    // the whole 4 x 2 destination turns white.
    ASSERT_TRUE(draw::DrawDib(dc, wide, dib, &second, COLORONCOLOR, false));
    EXPECT_EQ(GetPixel(dc, 0, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
    GlobalFree(dib);
    // Thirty bytes cannot hold the 40-byte header, so drawing must report failure.
    const HGLOBAL damaged = GlobalAlloc(GHND, 30);
    EXPECT_FALSE(draw::DrawDib(dc, destination, damaged, nullptr, COLORONCOLOR, false));
    GlobalFree(damaged);
}

TEST_F(DibDrawingTest, TransparentPixelsLeaveTheDestination) {
    const HGLOBAL dib = TwoPixels(kRed, kBlue);
    // Two pixels drawn 4 wide and 2 high take two columns each: red fills columns 0-1, blue would
    // fill 2-3 and is skipped.
    ASSERT_TRUE(draw::DrawDibTransparent(dc, dib, 0, 0, 4, 2, RGB(0, 0, 255)));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 255, 0)) << "blue is transparent";
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0, 255, 0));
    GlobalFree(dib);
}

TEST_F(DibDrawingTest, BitmapsReadBackAtThePanelDepth) {
    panel.bits = 4;
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
    {
        const HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        SetPixel(memory, 0, 0, RGB(128, 128, 128));
        SetPixel(memory, 1, 0, RGB(255, 0, 0));
        // The bitmap is taken out of the memory DC before BitmapToDIB uses it, since a bitmap can
        // be selected into one DC at a time.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    const HGLOBAL dib = draw::BitmapToDIB(dc, bitmap, nullptr);
    ASSERT_NE(dib, 0u);
    const auto layout = model::ReadDibLayout(win32::resolve(dib, GlobalSize(dib)));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->bitCount, 4);
    EXPECT_EQ(layout->width, 3);
    GlobalFree(dib);

    // Through the panel palette: the pixels are its indexes.
    std::vector<BYTE> record(8 + 16 * 4);
    const WORD version = 0x300, count = 16;
    std::memcpy(record.data(), &version, 2);
    std::memcpy(record.data() + 2, &count, 2);
    for (int i = 0; i < 16; ++i) {
        const DWORD c = draw::PanelOrder16Colours()[static_cast<std::size_t>(i)];
        record[4 + 4 * i] = static_cast<BYTE>(c);
        record[5 + 4 * i] = static_cast<BYTE>(c >> 8);
        record[6 + 4 * i] = static_cast<BYTE>(c >> 16);
    }
    const HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(record.data()));
    const HGLOBAL indexed = draw::BitmapToDIB(dc, bitmap, palette);
    ASSERT_NE(indexed, 0u);
    const auto bytes = win32::resolve(indexed, GlobalSize(indexed));
    // Three 4-bit pixels need 12 bits, padded to a 4-byte row. After the 40-byte header and
    // 64-byte table comes the bottom row, so the top one starts 4 bytes later.
    const BYTE topRow = bytes[40 + 64 + 4];  // rows bottom up, 4 bytes each
    EXPECT_EQ(topRow, 0x79) << "grey is panel index 7, red 9";
    GlobalFree(indexed);
    DeleteObject(reinterpret_cast<HGDIOBJ>(palette));
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    EXPECT_EQ(draw::BitmapToDIB(dc, nullptr, nullptr), 0u);
}

}  // namespace
