// Pies, chords and clip regions on a memory DC.
#include <gtest/gtest.h>

#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GdiArcsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 40, 40);
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        PatBlt(dc, 0, 0, 40, 40, WHITENESS);
        brush = CreateSolidBrush(kRed);
        pen = CreatePen(PS_SOLID, 1, kRed);
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    }
    void TearDown() override {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
};

TEST_F(GdiArcsTest, PieAndChordTakeTheArcCounterClockwiseFromTheFirstRadial) {
    struct Case {
        const char* name;
        bool pie;
        POINT from, to;
        POINT inside, outside;
    };
    // The ellipse of (0, 0, 40, 40): centre (19.5, 19.5).
    const Case cases[] = {
        {"pie, upper right quarter", true, {40, 20}, {20, 0}, {28, 10}, {10, 28}},
        {"pie, from the top round to the right: three quarters", true, {20, 0}, {40, 20}, {10, 28}, {28, 10}},
        {"chord, lower right quarter", false, {20, 40}, {40, 20}, {31, 31}, {22, 22}},
        {"equal radials: the whole ellipse", true, {40, 20}, {40, 20}, {10, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        PatBlt(dc, 0, 0, 40, 40, WHITENESS);
        const auto shape = c.pie ? Pie : Chord;
        EXPECT_TRUE(shape(dc, 0, 0, 40, 40, c.from.x, c.from.y, c.to.x, c.to.y)) << c.name;
        EXPECT_EQ(GetPixel(dc, c.inside.x, c.inside.y), kRed) << c.name;
        EXPECT_EQ(GetPixel(dc, c.outside.x, c.outside.y), kWhite) << c.name;
        EXPECT_EQ(GetPixel(dc, 39, 39), kWhite) << c.name << ": nothing outside the ellipse";
    }
    EXPECT_FALSE(Pie(dc, 5, 5, 6, 6, 0, 0, 1, 1)) << "no room for an arc";
}

TEST_F(GdiArcsTest, AnEllipticClipRegionKeepsTheCornersUntilItIsRemoved) {
    const HRGN ellipse = CreateEllipticRgn(0, 0, 40, 40);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(ellipse)), static_cast<DWORD>(OBJ_REGION));
    EXPECT_EQ(SelectClipRgn(dc, ellipse), COMPLEXREGION);
    // The DC keeps its own copy: the region may go at once.
    EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(ellipse)));
    PatBlt(dc, 0, 0, 40, 40, PATCOPY);
    EXPECT_EQ(GetPixel(dc, 20, 20), kRed);
    EXPECT_EQ(GetPixel(dc, 20, 1), kRed) << "top of the ellipse";
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite) << "corner";
    EXPECT_EQ(GetPixel(dc, 38, 38), kWhite) << "corner";

    const HRGN box = CreateRectRgn(10, 10, 20, 20);
    EXPECT_EQ(SelectClipRgn(dc, box), SIMPLEREGION);
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    EXPECT_EQ(GetPixel(dc, 10, 10), kWhite);
    EXPECT_EQ(GetPixel(dc, 9, 9), kRed) << "outside the rectangle stays";
    EXPECT_EQ(GetPixel(dc, 20, 20), kRed) << "right and bottom edges are outside";
    DeleteObject(reinterpret_cast<HGDIOBJ>(box));

    EXPECT_EQ(SelectClipRgn(dc, nullptr), NULLREGION);
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
    EXPECT_EQ(GetPixel(dc, 38, 38), kWhite);
    EXPECT_EQ(SelectClipRgn(dc, reinterpret_cast<HRGN>(brush)), RGN_ERROR) << "a brush is no region";
}

}  // namespace
