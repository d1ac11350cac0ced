/*
 * Runs each filter on small pictures whose result can be worked out by hand or by a simple rule,
 * such as a uniform area staying uniform. The filters change the picture they are given, so tests
 * that need the original work on copies; resize returns a new picture, null when it refuses.
 */
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "imaging/Filters.h"

namespace imaging {
namespace {

using testing::gradient;
using testing::pixel;
using testing::uniform;

TEST(Filters, PointOperationsMapEachChannel) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which lets calls with
        // different arguments share one table.
        void (*apply)(Picture&);
        QRgb expected;
    };
    // From (100, 20, 0), contrast scales the distance to 128: at 1000, 128 - 28 x 2 = 72, while 20
    // and 0 fall below zero and clamp. At -400 the distance -28 shrinks to -16.8, cut to -16,
    // giving 112. Intensity adds 255 x value / 1000: 200 adds 51, and -400 takes 102, which clamps
    // every channel to 0.
    const Case cases[] = {
        {"invert", [](Picture& p) { invert(p); }, qRgb(155, 235, 255)},
        {"contrast -1000 flattens to 128", [](Picture& p) { changeContrast(p, -1000); }, qRgb(128, 128, 128)},
        {"contrast 1000 doubles the distance", [](Picture& p) { changeContrast(p, 1000); }, qRgb(72, 0, 0)},
        {"contrast -400", [](Picture& p) { changeContrast(p, -400); }, qRgb(112, 64, 52)},
        {"intensity 1000 is white", [](Picture& p) { changeIntensity(p, 1000); }, qRgb(255, 255, 255)},
        {"intensity -400", [](Picture& p) { changeIntensity(p, -400); }, qRgb(0, 0, 0)},
        {"intensity 200", [](Picture& p) { changeIntensity(p, 200); }, qRgb(151, 71, 51)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = uniform(3, 2, qRgb(100, 20, 0));
        c.apply(picture);
        // The last pixel of the 3 x 2 picture is read, so a loop that stops early shows.
        EXPECT_EQ(pixel(picture, 2, 1), c.expected);
    }
}

TEST(Filters, FlipAndReverseMoveCorners) {
    Picture picture = gradient(4, 3);
    const QRgb topLeft = pixel(picture, 0, 0), topRight = pixel(picture, 3, 0), bottomLeft = pixel(picture, 0, 2);
    Picture flipped = picture;
    flip(flipped);
    EXPECT_EQ(pixel(flipped, 0, 2), topLeft);
    Picture reversed = picture;
    reverse(reversed);
    EXPECT_EQ(pixel(reversed, 3, 0), topLeft);
    EXPECT_EQ(pixel(reversed, 0, 0), topRight);
    EXPECT_EQ(pixel(flipped, 0, 0), bottomLeft);
}

TEST(Filters, NeighbourhoodFiltersKeepUniformAreasAndMedianDropsALonePixel) {
    // The unary plus turns each lambda into a function pointer; without it the three would have
    // different types and the list could not be deduced. The check below includes the border,
    // where neighbourhoods reach outside the picture.
    for (auto apply : {+[](Picture& p) { medianFilter(p, 4); }, +[](Picture& p) { averageFilter(p, 4); },
                       +[](Picture& p) { sharpen(p, 800); }}) {
        Picture picture = uniform(6, 5, qRgb(10, 90, 200));
        apply(picture);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) ASSERT_EQ(pixel(picture, x, y), qRgb(10, 90, 200));
    }
    Picture speck = uniform(7, 7, qRgb(0, 0, 0));
    speck.image.setPixel(3, 3, qRgb(255, 255, 255));
    medianFilter(speck, 4);
    // A lone white value among black ones is never the middle one, whereas an average would keep a
    // trace of it.
    EXPECT_EQ(pixel(speck, 3, 3), qRgb(0, 0, 0));

    // Sharpening pushes an edge apart; averaging pulls it together.
    Picture edge = uniform(6, 1, qRgb(100, 100, 100));
    for (int x = 3; x < 6; ++x) edge.image.setPixel(x, 0, qRgb(150, 150, 150));
    Picture sharp = edge, soft = edge;
    sharpen(sharp, 800);
    averageFilter(soft, 4);
    // Columns 2 and 3 lie on either side of the step from 100 to 150.
    EXPECT_LT(qRed(pixel(sharp, 2, 0)), 100);
    EXPECT_GT(qRed(pixel(sharp, 3, 0)), 150);
    EXPECT_GT(qRed(pixel(soft, 2, 0)), 100);
}

TEST(Filters, ResizeSamplesAndRefusesBadSizes) {
    // The width shrinks from 10 to 3 while the height grows from 10 to 17, so both directions run
    // in one call.
    Picture small = resize(uniform(10, 10, qRgb(1, 2, 3)), 3, 17);
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.width(), 3);
    EXPECT_EQ(small.height(), 17);
    EXPECT_EQ(pixel(small, 2, 16), qRgb(1, 2, 3));
    // Corners of an enlarged gradient keep the source corners.
    Picture source = gradient(5, 5);
    Picture big = resize(source, 20, 20);
    EXPECT_EQ(pixel(big, 0, 0), pixel(source, 0, 0));
    EXPECT_EQ(pixel(big, 19, 19), pixel(source, 4, 4));
    EXPECT_EQ(resize(source, 20, 20).image, big.image);
    EXPECT_TRUE(resize(source, 0, 5).isNull());
    // 2^15 x 2^14 is 2^29 pixels, refused although each side alone is modest.
    EXPECT_TRUE(resize(source, 1 << 15, 1 << 14).isNull());
    EXPECT_TRUE(resize(Picture{}, 5, 5).isNull());
}

}  // namespace
}  // namespace imaging
