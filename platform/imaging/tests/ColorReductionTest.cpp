#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestPictures.h"
#include "imaging/ColorReduction.h"
#include "imaging/Dib.h"

namespace imaging {
namespace {

using testing::gradient;
using testing::pixel;
using testing::uniform;

const Dither kAllMethods[] = {Dither::None,   Dither::FloydSteinberg, Dither::Stucki, Dither::Burkes,
                              Dither::Sierra, Dither::StevensonArce,  Dither::Jarvis, Dither::Ordered};

const std::vector<QRgb> kPanelPalette = {qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(200, 30, 30),
                                         qRgb(30, 200, 30), qRgb(30, 30, 200),   qRgb(128, 128, 0)};

TEST(ColorReduction, EveryPixelIsAnEntryOfTheUserPaletteAndTheResultRepeats) {
    const Picture source = gradient(40, 30);
    for (Dither dither : kAllMethods) {
        SCOPED_TRACE(int(dither));
        Picture reduced = reduceColors(source, 4, kUserPalette, dither, 16, kPanelPalette);
        ASSERT_FALSE(reduced.isNull());
        EXPECT_EQ(reduced.bits, 4);
        EXPECT_EQ(reduced.image.colorCount(), int(kPanelPalette.size()));
        for (int y = 0; y < reduced.height(); ++y)
            for (int x = 0; x < reduced.width(); ++x)
                ASSERT_NE(std::find(kPanelPalette.begin(), kPanelPalette.end(), pixel(reduced, x, y)),
                          kPanelPalette.end());
        EXPECT_EQ(toPackedDib(reduced), toPackedDib(reduceColors(source, 4, kUserPalette, dither, 16, kPanelPalette)));
    }
}

TEST(ColorReduction, ColourInThePaletteStaysExactWithoutDitherAndWithErrorDiffusion) {
    // No error arises, so none may spread (the ordered matrix moves every
    // pixel by design and is left out).
    const Picture source = uniform(17, 9, qRgb(200, 30, 30));
    for (Dither dither : kAllMethods) {
        if (dither == Dither::Ordered) continue;
        SCOPED_TRACE(int(dither));
        Picture reduced = reduceColors(source, 8, kUserPalette, dither, 256, kPanelPalette);
        for (int y = 0; y < reduced.height(); ++y)
            for (int x = 0; x < reduced.width(); ++x) ASSERT_EQ(pixel(reduced, x, y), qRgb(200, 30, 30));
    }
}

TEST(ColorReduction, DitheringMiddleGreyToBlackAndWhiteGivesAboutHalfWhite) {
    // Without dithering every pixel would fall to one side; each method
    // spreads the error so the mean stays near the grey.
    const Picture source = uniform(64, 64, qRgb(128, 128, 128));
    for (Dither dither : kAllMethods) {
        if (dither == Dither::None) continue;
        SCOPED_TRACE(int(dither));
        Picture reduced = reduceColors(source, 1, kFixedPalette, dither, 2);
        int white = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) white += pixel(reduced, x, y) == qRgb(255, 255, 255);
        EXPECT_NEAR(white, 64 * 64 / 2, 64 * 64 / 20);
    }
    Picture plain = reduceColors(source, 1, kFixedPalette, Dither::None, 2);
    EXPECT_EQ(pixel(plain, 0, 0), pixel(plain, 63, 63));
}

TEST(ColorReduction, CarriedErrorIsRoundedToTheNearestLevel) {
    // A first grey pixel falls to black and hands part of its error to the
    // next pixel the kernel reaches on the same row. Each second grey is
    // chosen so that the carried share, which is just above a half,
    // lifts it to 128 (nearer white) when rounded but only to 127 (nearer
    // black) when the fraction is dropped.
    const struct {
        Dither dither;
        int first, reached, second;  // reached: the column the first tap lands on
    } cases[] = {
        {Dither::FloydSteinberg, 127, 1, 72},  // 127 * 7 / 16 = 55.56
        {Dither::Stucki, 125, 1, 104},         // 125 * 8 / 42 = 23.81
        {Dither::Burkes, 127, 1, 96},          // 127 * 8 / 32 = 31.75
        {Dither::Sierra, 127, 1, 108},         // 127 * 5 / 32 = 19.84
        {Dither::StevensonArce, 124, 2, 108},  // 124 * 32 / 200 = 19.84
        {Dither::Jarvis, 127, 1, 109},         // 127 * 7 / 48 = 18.52
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.dither));
        QImage image(3, 1, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        image.setPixel(0, 0, qRgb(c.first, c.first, c.first));
        image.setPixel(c.reached, 0, qRgb(c.second, c.second, c.second));
        const Picture reduced = reduceColors({image, 24}, 1, kFixedPalette, c.dither, 2);
        EXPECT_EQ(pixel(reduced, 0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(pixel(reduced, c.reached, 0), qRgb(255, 255, 255));
    }
}

TEST(ColorReduction, FixedPalettesFillTheirDepth) {
    for (int bits = 1; bits <= 8; ++bits) {
        SCOPED_TRACE(bits);
        std::vector<QRgb> palette = fixedPalette(bits);
        EXPECT_EQ(palette.size(), std::size_t(1) << bits);
        EXPECT_NE(std::find(palette.begin(), palette.end(), qRgb(0, 0, 0)), palette.end());
        EXPECT_NE(std::find(palette.begin(), palette.end(), qRgb(255, 255, 255)), palette.end());
    }
}

TEST(ColorReduction, ColourCountAndModesBoundThePalette) {
    const Picture source = gradient(8, 8);
    // Only the first two user entries may be used.
    Picture two = reduceColors(source, 8, kUserPalette, Dither::FloydSteinberg, 2, kPanelPalette);
    EXPECT_EQ(two.image.colorCount(), 2);
    // True colour keeps the picture as it is.
    Picture trueColor = reduceColors(source, 24, kTrueColor, Dither::None, 0);
    EXPECT_EQ(trueColor.bits, 24);
    EXPECT_EQ(trueColor.image, source.image);
    // Bad values give nothing.
    EXPECT_TRUE(reduceColors(source, 4, kUserPalette, Dither::None, 16, {}).isNull());
    EXPECT_TRUE(reduceColors(source, 0, kFixedPalette, Dither::None, 16).isNull());
    EXPECT_TRUE(reduceColors(source, 4, kFixedPalette, Dither::None, 0).isNull());
    EXPECT_EQ(ditherFromValue(9), Dither::None);
    EXPECT_EQ(ditherFromValue(7), Dither::Ordered);
}

}  // namespace
}  // namespace imaging
