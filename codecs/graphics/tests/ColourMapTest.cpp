// Colour mode codes and the map from a 256-colour picture to the panel's
// 256-colour palette.
#include <gtest/gtest.h>

#include "ColourMap.h"
#include "GraphicsTestProject.h"
#include "GraphicsWriter.h"

namespace {

TEST(XsgColourMap, ModeCodes) {
    struct Case {
        DWORD colours;
        bool onePixelPerByte;
        WORD mode;
    };
    const Case cases[] = {{256, false, 8}, {65536, false, 16}, {64, false, 6}, {16, false, 4}, {16, true, 3},
                          {8, false, 2},   {8, true, 3},       {2, false, 2},  {0, false, 2},  {32, true, 2}};
    for (const Case& c : cases) EXPECT_EQ(xsg::ColourModeCode(c.colours, c.onePixelPerByte), c.mode) << c.colours;
}

TEST(XsgColourMap, NearestEntryWithLowestIndexOnTies) {
    std::vector<BYTE> palette(1024, 0);
    auto set = [&](int i, BYTE r, BYTE g, BYTE b) {
        palette[4 * i] = r;
        palette[4 * i + 1] = g;
        palette[4 * i + 2] = b;
        palette[4 * i + 3] = 0xEE;  // never read
    };
    for (int i = 0; i < 256; ++i) set(i, 255, 255, 255);
    set(3, 10, 20, 30);
    set(7, 12, 20, 30);
    set(9, 100, 100, 100);
    set(12, 100, 100, 100);
    struct Case {
        BYTE r, g, b;
        BYTE index;
    };
    const Case cases[] = {
        {10, 20, 30, 3},    // exact
        {11, 20, 30, 3},    // equally near 3 and 7: the lower index
        {12, 21, 30, 7},    // nearer 7
        {100, 100, 100, 9}, // exact, first of two
        {255, 255, 255, 0}, // white everywhere else: index 0 first
    };
    for (const Case& c : cases) EXPECT_EQ(xsg::NearestPaletteIndex(c.r, c.g, c.b, palette), c.index);
}

TEST(XsgColourMap, MapsEachPictureColour) {
    // The test pictures carry a grey ramp; the panel palette maps grey g to 255 - g.
    const HGLOBAL picture = xsgtest::makePicture(4, 4, 8, 0, [](DWORD x, DWORD) { return x; });
    std::vector<BYTE> palette(1024);
    for (int i = 0; i < 256; ++i) std::fill_n(palette.begin() + 4 * i, 3, static_cast<BYTE>(255 - i));
    const auto view = xsg::viewPicture(picture);
    ASSERT_TRUE(view);
    const xsg::ColourMap map = xsg::BuildColourMap(*view, palette);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(map[i], 255 - i) << i;
    GlobalFree(picture);
}

TEST(XsgColourMap, DisplaysHereHaveNoPalette) { EXPECT_EQ(xsg::displayPaletteSize(), 0U); }

}  // namespace
