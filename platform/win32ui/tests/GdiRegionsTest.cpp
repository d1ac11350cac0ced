// Regions combined from others, and logical points on a memory DC.
#include <gtest/gtest.h>

#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GdiRegionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 40, 40);
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        PatBlt(dc, 0, 0, 40, 40, WHITENESS);
        brush = CreateSolidBrush(kRed);
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    }
    void TearDown() override {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    HBRUSH brush = nullptr;
};

// Combined regions: the ring of an ellipse minus a smaller one, as an
// unfilled oval's outline is made.
TEST_F(GdiRegionsTest, CombinedRegionsClipLikeTheirParts) {
    const HRGN outer = CreateEllipticRgn(0, 0, 40, 40);
    const HRGN inner = CreateEllipticRgn(10, 10, 30, 30);
    const HRGN ring = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(ring, outer, inner, RGN_DIFF), COMPLEXREGION);
    SelectClipRgn(dc, ring);
    PatBlt(dc, 0, 0, 40, 40, PATCOPY);
    EXPECT_EQ(GetPixel(dc, 20, 4), kRed) << "on the ring";
    EXPECT_EQ(GetPixel(dc, 20, 20), kWhite) << "in the hole";
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite) << "outside";
    SelectClipRgn(dc, nullptr);

    const struct {
        int mode;
        int kind;
    } kinds[] = {{RGN_AND, COMPLEXREGION}, {RGN_OR, COMPLEXREGION}, {RGN_COPY, COMPLEXREGION}, {99, RGN_ERROR}};
    for (const auto& k : kinds) EXPECT_EQ(CombineRgn(ring, outer, inner, k.mode), k.kind) << k.mode;
    const HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(20, 20, 30, 30);
    EXPECT_EQ(CombineRgn(ring, a, b, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(ring, a, a, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(ring, a, reinterpret_cast<HRGN>(brush), RGN_OR), RGN_ERROR) << "a brush is no region";
    for (HRGN r : {outer, inner, ring, a, b}) DeleteObject(reinterpret_cast<HGDIOBJ>(r));

    POINT corners[2] = {{3, 4}, {30, 40}};
    EXPECT_TRUE(LPtoDP(dc, corners, 2));
    EXPECT_EQ(corners[1].x, 30);
    EXPECT_EQ(corners[1].y, 40);
}

// MM_ANISOTROPIC maps the window onto the viewport: a 10 x 10 window on a
// 20 x 20 viewport doubles what is drawn, clip regions stay in device
// pixels, and equal extents (the object preview's) draw one to one.
TEST_F(GdiRegionsTest, AnAnisotropicMappingScalesTheWindowOntoTheViewport) {
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 3), 0) << "a mode the layer does not offer";
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    SIZE before{};
    EXPECT_TRUE(SetWindowExtEx(dc, 10, 10, &before));
    EXPECT_EQ(before.cx, 1);
    EXPECT_TRUE(SetViewportExtEx(dc, 20, 20, nullptr));
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr)) << "a zero extent";
    POINT point[1] = {{5, 3}};
    ASSERT_TRUE(LPtoDP(dc, point, 1));
    EXPECT_EQ(point[0].x, 10);
    EXPECT_EQ(point[0].y, 6);
    ASSERT_TRUE(DPtoLP(dc, point, 1));
    EXPECT_EQ(point[0].x, 5);
    EXPECT_EQ(point[0].y, 3);

    PatBlt(dc, 1, 1, 4, 4, PATCOPY);  // logical 1..5, device 2..10
    EXPECT_EQ(GetPixel(dc, 1, 1), kRed) << "read through the mapping too";
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(GetPixel(dc, 2, 2), kRed);
    EXPECT_EQ(GetPixel(dc, 9, 9), kRed);
    EXPECT_EQ(GetPixel(dc, 10, 10), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);

    // A clip region of device columns 0..3 under the mapping.
    SetMapMode(dc, MM_ANISOTROPIC);
    const HRGN left = CreateRectRgn(0, 0, 4, 40);
    SelectClipRgn(dc, left);
    PatBlt(dc, 0, 10, 20, 10, PATCOPY);  // device rows 20..40, all columns but for the clip
    SelectClipRgn(dc, nullptr);
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(GetPixel(dc, 3, 30), kRed);
    EXPECT_EQ(GetPixel(dc, 5, 30), kWhite) << "outside the clip";

    // Equal extents map one to one.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 40, 40, nullptr);
    SetViewportExtEx(dc, 40, 40, nullptr);
    PatBlt(dc, 30, 5, 2, 2, PATCOPY);
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(GetPixel(dc, 30, 5), kRed);
    EXPECT_EQ(GetPixel(dc, 32, 5), kWhite);
    DeleteObject(reinterpret_cast<HGDIOBJ>(left));
}

}  // namespace
