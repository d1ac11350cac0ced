// Pixel-by-pixel painting must cost each pixel, not each image: a million
// SetPixel and GetPixel calls and a whole-image flood fill on a 1024 x 1024
// 8-bit image. The optimised build holds each to a second; the sanitizer
// build, some twenty times slower, only to a minute, which still catches a
// cost per image instead of per pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "paint/CDIBSection.h"
#include "win32ui/application.h"

namespace {

#ifdef NDEBUG
constexpr double kLimitSeconds = 1.0;
#else
constexpr double kLimitSeconds = 60.0;
#endif

template <class Work>
double seconds(const Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(DIBSectionSpeedTest, PixelsAndFloodFillCostInProportionToThePixels) {
    win32::ensureGuiApplication();
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(1024, 1024, 1, 8));
    const double set = seconds([&] {
        for (int i = 0; i < 1000000; ++i) image.SetPixel(i % 1024, (i / 1024) % 1024, RGB(255, 0, 0));
    });
    COLORREF last = 0;
    const double get = seconds([&] {
        for (int i = 0; i < 1000000; ++i) last = image.GetPixel(i % 1024, (i / 1024) % 1024);
    });
    EXPECT_EQ(last, RGB(255, 0, 0));
    const double fill = seconds([&] { EXPECT_TRUE(image.FloodFill(POINT{512, 512}, RGB(0, 0, 255))); });
    EXPECT_EQ(image.GetPixel(0, 0), RGB(0, 0, 255));
    std::printf("SetPixel x 1e6: %.3f s, GetPixel x 1e6: %.3f s, flood fill 1024 x 1024: %.3f s\n", set, get, fill);
    EXPECT_LT(set, kLimitSeconds);
    EXPECT_LT(get, kLimitSeconds);
    EXPECT_LT(fill, kLimitSeconds);
}

}  // namespace
