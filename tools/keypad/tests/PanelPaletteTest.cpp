// The panel palette: the tables, nearest colours and indexes on each colour
// count, and brushes that show colours as the panel does.
#include <gtest/gtest.h>

#include <set>

#include "keypad/KeypadPalette.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/testing.h"

namespace keypad {
namespace {

constexpr COLORREF rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr COLORREF flagged(unsigned r, unsigned g, unsigned b) { return 0x02000000 | rgb(r, g, b); }

TEST(PanelPaletteTest, CountsAndTheirEntryCountsAndPixelWidths) {
    struct Case {
        int set, count, entries, bits;
    };
    for (const Case c : {Case{2, 2, 16, 1}, Case{16, 16, 16, 4}, Case{256, 256, 256, 8}, Case{8, 0, 0, 8}}) {
        SCOPED_TRACE(c.set);
        CPanelPalette palette;
        palette.SetColorCount(c.set);
        EXPECT_EQ(palette.GetColorCount(), c.count);
        EXPECT_EQ(palette.GetEntryCount(), c.entries);
        EXPECT_EQ(palette.GetBitsPerPixel(), c.bits);
    }
    EXPECT_EQ(CPanelPalette().GetColorCount(), 2);
}

TEST(PanelPaletteTest, TablesCarryThePaletteFlag) {
    CPanelPalette palette;
    palette.SetColorCount(16);
    EXPECT_EQ(palette.GetEntry(7), flagged(128, 128, 128));
    EXPECT_EQ(palette.GetEntry(8), flagged(192, 192, 192));
    EXPECT_EQ(palette.GetEntry(15), flagged(255, 255, 255));
    palette.SetColorCount(256);
    EXPECT_EQ(palette.GetEntry(0), flagged(0, 0, 0));
    EXPECT_EQ(palette.GetEntry(224), flagged(255, 0, 0));
    EXPECT_EQ(palette.GetEntry(255), flagged(255, 255, 255));
    EXPECT_EQ(palette.GetEntry(32 * 3 + 4 * 5 + 2), flagged(109, 182, 170));
    // Going back to 16 colours reloads the small table over the large one.
    palette.SetColorCount(16);
    EXPECT_EQ(palette.GetEntry(9), flagged(255, 0, 0));
    // Another count keeps what was there.
    palette.SetColorCount(3);
    EXPECT_EQ(palette.GetEntry(9), flagged(255, 0, 0));
    EXPECT_EQ(palette.GetEntry(-1), 0u);
    EXPECT_EQ(palette.GetEntry(256), 0u);
}

TEST(PanelPaletteTest, NearestIndexOnEachCount) {
    struct Case {
        int count;
        COLORREF colour;
        int index;
    };
    const Case cases[] = {
        {16, rgb(100, 100, 100), 7},  // 84 from entry 7, 276 from entry 8
        {16, rgb(250, 5, 5), 9},
        {16, 0x02000000 | rgb(192, 192, 192), 8},  // the flag byte is not a colour
        {2, rgb(201, 0, 0), 0},  // any channel above 200 is white on the panel
        {2, rgb(200, 200, 200), 1},
        {2, rgb(0, 0, 255), 0},
        {256, rgb(18, 0, 0), 0},  // as far from entry 0 as from entry 32: the lower wins
        {256, rgb(255, 0, 0), 224},
        {256, rgb(255, 255, 255), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " colours, " << std::hex << c.colour);
        CPanelPalette palette;
        palette.SetColorCount(c.count);
        EXPECT_EQ(palette.GetNearestIndex(c.colour), c.index);
    }
}

TEST(PanelPaletteTest, NearestColourLooksOnlyAtTheChoosableEntries) {
    CPanelPalette palette;
    palette.SetColorCount(16);
    EXPECT_EQ(palette.GetNearestColor(rgb(100, 100, 100)), flagged(128, 128, 128));
    palette.SetColorCount(2);  // the 16 colours are still offered
    EXPECT_EQ(palette.GetNearestColor(rgb(250, 5, 5)), flagged(255, 0, 0));
    palette.SetColorCount(256);
    EXPECT_EQ(palette.GetNearestColor(rgb(18, 0, 0)), flagged(0, 0, 0));
    palette.SetColorCount(5);  // nothing to choose from: entry 0
    EXPECT_EQ(palette.GetNearestColor(rgb(255, 255, 255)), palette.GetEntry(0));
}

TEST(PanelPaletteTest, AnIndexOnAnUnknownCountIsZeroAfterAMessage) {
    win32::MessageBoxSink boxes;
    CPanelPalette palette;
    palette.SetColorCount(8);
    EXPECT_EQ(palette.GetNearestIndex(rgb(255, 255, 255)), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Wrong number of colors");
}

// The colours an 8 x 8 true-colour surface shows after filling it with a brush.
std::set<COLORREF> coloursFilledBy(HBRUSH brush) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(surface));
    SetTextColor(dc, rgb(0, 0, 0));
    SetBkColor(dc, rgb(255, 255, 255));
    const RECT all{0, 0, 8, 8};
    FillRect(dc, &all, brush);
    std::set<COLORREF> seen;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) seen.insert(GetPixel(dc, x, y) & 0x00FFFFFF);
    SelectObject(dc, previous);
    DeleteObject(reinterpret_cast<HGDIOBJ>(surface));
    DeleteDC(dc);
    return seen;
}

TEST(PanelPaletteTest, BrushesShowThePanelColour) {
    CPanelPalette palette;
    palette.SetColorCount(16);
    HBRUSH brush = palette.CreateBrush(rgb(100, 100, 100));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(coloursFilledBy(brush), std::set<COLORREF>{rgb(128, 128, 128)});
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));

    // A 2-colour panel shows only black and white, whatever the colour.
    palette.SetColorCount(2);
    for (const COLORREF colour : {rgb(0, 0, 0), rgb(255, 255, 255), rgb(128, 0, 0), rgb(192, 192, 192)}) {
        SCOPED_TRACE(colour);
        brush = palette.CreateBrush(colour);
        ASSERT_NE(brush, nullptr);
        for (const COLORREF seen : coloursFilledBy(brush))
            EXPECT_TRUE(seen == rgb(0, 0, 0) || seen == rgb(255, 255, 255)) << std::hex << seen;
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    for (const COLORREF colour : {rgb(0, 0, 0), rgb(255, 255, 255)}) {
        brush = palette.CreateBrush(colour);
        EXPECT_EQ(coloursFilledBy(brush), std::set<COLORREF>{colour});
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
}

}  // namespace
}  // namespace keypad
