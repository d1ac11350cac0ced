/*
 * Tests panel text, magnified text, patterned rectangles and font selection by reading pixels back
 * from a 40 x 40 bitmap. StretchedFonts stands between the tests and the drawing code: its
 * everySize switch decides whether text is drawn at full size or drawn small and magnified. Most
 * checks use empty text, so that just the background rectangle shows and its edges can be counted
 * exactly. The fixture registers the fonts before each test and withdraws them afterwards.
 */
#include <gtest/gtest.h>

#include "../core/tests/TestPanel.h"
#include "draw/PanelTextDrawing.h"
#include "win32ui/application.h"

namespace {

// Panel fonts that stretch the normal-size font (no face for each size).
class StretchedFonts : public draw::PanelFonts {
public:
    // Ignores the requested size and returns the same handle, which is null until a test assigns
    // one.
    HFONT Font(int, int) const override { return font; }
    bool HasFacesAtEverySize(int) const override { return everySize; }
    int CurrentFontIndex() const override { return 0; }
    HFONT font = nullptr;
    bool everySize = false;
};

class PanelTextDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        target = CreateCompatibleBitmap(dc, 40, 40);
        old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(target));
        Clear(RGB(255, 255, 255));
        // The draw code is given the address of a fixture member, so TearDown must withdraw it
        // before the fixture is destroyed.
        draw::SetPanelFonts(&fonts);
        // Centring works in whole character columns, so the expected numbers below depend on this
        // 4-pixel cell width.
        panel.cellWidth = 4;
        panel.cellHeight = 4;
    }
    void TearDown() override {
        draw::SetPanelFonts(nullptr);
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(target));
        DeleteDC(dc);
    }
    void Clear(COLORREF colour) {
        const RECT all{0, 0, 40, 40};
        const HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    // The columns (at row y) whose pixel is `colour`.
    int CountInRow(int y, COLORREF colour) {
        int count = 0;
        for (int x = 0; x < 40; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
        return count;
    }

    drawtest::TestPanel panel;
    StretchedFonts fonts;
    HDC dc = nullptr;
    HBITMAP target = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(PanelTextDrawingTest, OpaqueTextCoversItsDestinationWithTheBackground) {
    SetBkColor(dc, RGB(255, 0, 0));
    struct Case {
        UINT flags;
        bool everySize;
        LONG width;
        int covered;  // pixels of the row that take the background
        int firstColumn;
    };
    // Width 21 at magnification 2 holds 21 / 2 = 10 small pixels, so 20 are covered. Centred text
    // uses columns of 4 x 2 = 8 pixels: 21 / 8 = 2 columns cover 16, and (21 - 16) / 2 = 2 is the
    // first one.
    const Case cases[] = {
        // Stretched 2 x 2 into an odd width: the last pixel is left out.
        {draw::kPanelTextOpaque, false, 21, 20, 0},
        // Right aligned: the odd pixel is left out on the left.
        {draw::kPanelTextOpaque | draw::kPanelTextRight, false, 21, 20, 1},
        // Centred in whole columns (4 x 2 pixels each): 16 of 21, centred.
        {draw::kPanelTextOpaque | draw::kPanelTextCentre, false, 21, 16, 2},
        // Fonts of every size draw at full size: nothing is left out.
        {draw::kPanelTextOpaque, true, 21, 21, 0},
    };
    for (const Case& c : cases) {
        // Wiped for each case, or red from a wider case would be counted again.
        Clear(RGB(255, 255, 255));
        fonts.everySize = c.everySize;
        const RECT rect{0, 0, c.width, 16};
        draw::DrawPanelText(dc, "", rect, c.flags, SIZE{2, 2}, 0);
        EXPECT_EQ(CountInRow(5, RGB(255, 0, 0)), c.covered) << c.flags << "/" << c.everySize;
        EXPECT_EQ(GetPixel(dc, c.firstColumn, 5), RGB(255, 0, 0)) << c.flags << "/" << c.everySize;
    }
}

TEST_F(PanelTextDrawingTest, TransparentTextLeavesTheBackground) {
    Clear(RGB(0, 0, 255));
    SetBkColor(dc, RGB(255, 0, 0));
    const RECT rect{0, 0, 21, 16};
    // Flags of 0 leave out the opaque flag, so the red background colour must not appear anywhere
    // in the row.
    draw::DrawPanelText(dc, "", rect, 0, SIZE{2, 2}, 0);
    EXPECT_EQ(CountInRow(5, RGB(0, 0, 255)), 40);
    SetTextColor(dc, RGB(0, 255, 0));
    draw::DrawPanelText(dc, "WWWW", rect, 0, SIZE{2, 2}, 0);
    int drawn = 0;
    for (int y = 0; y < 16; ++y) drawn += CountInRow(y, RGB(0, 255, 0));
    EXPECT_GT(drawn, 0) << "the text shows in the DC's text colour";
    // Column 20 lies inside the 21-wide rectangle but is the odd pixel that 2 x magnification
    // cannot fill, so even clipped text must stay out of it.
    for (int y = 0; y < 40; ++y) EXPECT_EQ(GetPixel(dc, 20, y), RGB(0, 0, 255)) << "column 20 is outside " << y;
}

TEST_F(PanelTextDrawingTest, MagnifiedTextFillsItsMagnifiedSize) {
    SetBkColor(dc, RGB(255, 0, 0));
    const RECT rect{0, 0, 7, 5};
    // The block covers columns 2-7 and rows 3-6, so (2, 7) is the first row below it and (8, 3)
    // the first column to its right.
    draw::DrawMagnifiedText(dc, 2, 3, ETO_OPAQUE, &rect, "", nullptr, SIZE{3, 2});
    // 7 / 3 = 2 and 5 / 2 = 2 unmagnified pixels, drawn 6 x 4 at (2, 3).
    EXPECT_EQ(CountInRow(3, RGB(255, 0, 0)), 6);
    EXPECT_EQ(GetPixel(dc, 2, 6), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 7), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 8, 3), RGB(255, 255, 255));
}

TEST_F(PanelTextDrawingTest, BrushRectanglesStartTheirPatternAtTheirCorner) {
    // Each row of a monochrome bitmap is padded to a WORD. 0xAA is 10101010 and 0x55 is 01010101,
    // which makes a one-pixel checkerboard.
    const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    const HBRUSH brush = CreatePatternBrush(pattern);
    SetTextColor(dc, RGB(0, 0, 0));
    const RECT rect{3, 3, 11, 5};
    draw::PaintBrushRect(dc, brush, rect, RGB(0, 255, 0));
    // The pattern's first bit (1: background colour) lands on the corner.
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 4, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(0, 0, 0));
    // The right edge is exclusive: x = 11 keeps the white of the cleared bitmap.
    EXPECT_EQ(GetPixel(dc, 11, 3), RGB(255, 255, 255));
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    DeleteObject(reinterpret_cast<HGDIOBJ>(pattern));
}

TEST_F(PanelTextDrawingTest, PanelFontsAreSelectedBySizeCode) {
    LOGFONT logFont{};
    logFont.lfHeight = -8;
    fonts.font = CreateFontIndirect(&logFont);
    const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
    // Like SelectObject, the call returns the font it replaced, which the test needs to put back
    // before deleting its own.
    EXPECT_EQ(draw::SelectPanelFont(dc, 4, 0), before);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), reinterpret_cast<HGDIOBJ>(fonts.font));
    SelectObject(dc, before);
    DeleteObject(reinterpret_cast<HGDIOBJ>(fonts.font));
    draw::SetPanelFonts(nullptr);
    // With no fonts registered there is nothing to select, and null is returned.
    EXPECT_EQ(draw::SelectPanelFont(dc, 4, 0), nullptr);
}

}  // namespace
