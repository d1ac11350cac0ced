// Pies, chords, clip regions and stroked paths on a memory DC.
#include <gtest/gtest.h>

#include "win32ui/application.h"
#include "win32ui/gdi_paths.h"
#include "win32ui/windows.h"

namespace {

// Draws on a 40 by 40 memory bitmap and checks single pixels, many of them just inside or just
// outside an expected edge. The fixture gives each test a white bitmap with a red brush and a red
// 1-pixel pen selected, so red means drawn and white means untouched. A test that selects its own
// pen or brush puts the fixture's back before deleting it, because a GDI object must not be
// deleted while a DC holds it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GdiArcsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 40, 40);
        // Drawing on a memory DC goes to the bitmap selected into it. The object it held before is
        // kept so that TearDown can put it back.
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        PatBlt(dc, 0, 0, 40, 40, WHITENESS);
        brush = CreateSolidBrush(kRed);
        pen = CreatePen(PS_SOLID, 1, kRed);
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    }
    void TearDown() override {
        // The order matters: the bitmap leaves the DC before it is deleted, and the DC goes before
        // the brush and pen, which are still selected in it.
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
        // These only give the directions of two radials from the centre; they need not lie on the
        // curve. Right (40, 20) to top (20, 0) is a quarter, and the same two points swapped give
        // the other three quarters, so the first two cases also swap their test pixels.
        POINT from, to;
        // The chord runs from the bottom of the ellipse to its right, along about x + y = 58.5.
        // The pixel (31, 31), sum 62, lies beyond it and is filled; (22, 22), sum 44, lies on the
        // centre's side, where a pie would be filled but a chord is not.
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
    // Without its right and bottom edges the box is a single pixel, 5 to 5 each way, so the call
    // returns FALSE.
    EXPECT_FALSE(Pie(dc, 5, 5, 6, 6, 0, 0, 1, 1)) << "no room for an arc";
}

// GDI's shapes leave their right and bottom edges out: a 1-pixel outline
// runs along left .. right - 1 and top .. bottom - 1, and nothing is blended.
TEST_F(GdiArcsTest, RectanglesAndEllipsesLeaveTheirRightAndBottomEdgesOut) {
    // A blue fill can be told from the red outline, which the fixture's red brush would not allow.
    const COLORREF blue = RGB(0, 0, 255);
    HBRUSH fill = CreateSolidBrush(blue);
    HGDIOBJ red = SelectObject(dc, reinterpret_cast<HGDIOBJ>(fill));
    struct Case {
        const char* name;
        BOOL (*shape)(HDC, int, int, int, int);
        POINT outline[4];  // on the outline: leftmost, rightmost, top, bottom
        POINT inside;
    };
    const Case cases[] = {
        {"rectangle", Rectangle, {{4, 10}, {33, 10}, {10, 5}, {10, 24}}, {10, 10}},
        {"ellipse", Ellipse, {{4, 15}, {33, 15}, {19, 5}, {19, 24}}, {19, 15}},
    };
    for (const Case& c : cases) {
        PatBlt(dc, 0, 0, 40, 40, WHITENESS);
        // The box covers columns 4 to 33 and rows 5 to 24, so column 34 and row 25 must stay
        // white.
        EXPECT_TRUE(c.shape(dc, 4, 5, 34, 25)) << c.name;
        for (const POINT& p : c.outline) EXPECT_EQ(GetPixel(dc, p.x, p.y), kRed) << c.name << " " << p.x << ", " << p.y;
        EXPECT_EQ(GetPixel(dc, c.inside.x, c.inside.y), blue) << c.name;
        for (int y = 0; y < 40; ++y) {
            EXPECT_EQ(GetPixel(dc, 34, y), kWhite) << c.name << ": the right edge is outside, row " << y;
            EXPECT_EQ(GetPixel(dc, 3, y), kWhite) << c.name << ": nothing left of the left edge, row " << y;
        }
        for (int x = 0; x < 40; ++x) EXPECT_EQ(GetPixel(dc, x, 25), kWhite) << c.name << ": the bottom edge is outside";
        // An anti-aliased edge would mix two of the three colours. ASSERT stops at the first such
        // pixel instead of reporting up to 1600 of them.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const COLORREF pixel = GetPixel(dc, x, y);
                ASSERT_TRUE(pixel == kWhite || pixel == kRed || pixel == blue) << c.name << ": blended at " << x << ", " << y;
            }
    }
    // The two-pixel squares the panel font scales its pixels to.
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    // Covers pixels 10 and 11 each way. The outline alone fills this square, so no blue interior
    // is left.
    Rectangle(dc, 10, 10, 12, 12);
    EXPECT_EQ(GetPixel(dc, 11, 11), kRed);
    EXPECT_EQ(GetPixel(dc, 12, 11), kWhite);
    EXPECT_EQ(GetPixel(dc, 11, 12), kWhite);
    SelectObject(dc, red);
    DeleteObject(reinterpret_cast<HGDIOBJ>(fill));
}

// An arc is the outline of a pie without its radii and without a fill.
TEST_F(GdiArcsTest, AnArcDrawsOnlyTheCurveCounterClockwise) {
    // The radials are those of the first pie case, so the curve is the upper right quarter. In
    // that pie (28, 12) would be filled and (30, 20) would lie on the horizontal radius; here both
    // must stay white.
    EXPECT_TRUE(Arc(dc, 0, 0, 40, 40, 40, 20, 20, 0));
    EXPECT_EQ(GetPixel(dc, 39, 20), kRed) << "starts on the right";
    EXPECT_EQ(GetPixel(dc, 21, 0), kRed) << "ends at the top";
    EXPECT_EQ(GetPixel(dc, 33, 5), kRed) << "through the upper right";
    EXPECT_EQ(GetPixel(dc, 28, 12), kWhite) << "no fill";
    EXPECT_EQ(GetPixel(dc, 0, 20), kWhite) << "not the left side";
    EXPECT_EQ(GetPixel(dc, 20, 39), kWhite) << "not the bottom";
    EXPECT_EQ(GetPixel(dc, 30, 20), kWhite) << "no radius";
    EXPECT_FALSE(Arc(dc, 5, 5, 6, 6, 0, 0, 1, 1));
}

TEST_F(GdiArcsTest, AnEllipticClipRegionKeepsTheCornersUntilItIsRemoved) {
    const HRGN ellipse = CreateEllipticRgn(0, 0, 40, 40);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(ellipse)), static_cast<DWORD>(OBJ_REGION));
    // The result names the kind of clip now in force: COMPLEXREGION for the ellipse, SIMPLEREGION
    // for the single rectangle below.
    EXPECT_EQ(SelectClipRgn(dc, ellipse), COMPLEXREGION);
    // The DC keeps its own copy: the region may go at once.
    EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(ellipse)));
    // PATCOPY fills with the selected red brush. The red ellipse this leaves is the background for
    // the next step.
    PatBlt(dc, 0, 0, 40, 40, PATCOPY);
    EXPECT_EQ(GetPixel(dc, 20, 20), kRed);
    EXPECT_EQ(GetPixel(dc, 20, 1), kRed) << "top of the ellipse";
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite) << "corner";
    EXPECT_EQ(GetPixel(dc, 38, 38), kWhite) << "corner";

    const HRGN box = CreateRectRgn(10, 10, 20, 20);
    EXPECT_EQ(SelectClipRgn(dc, box), SIMPLEREGION);
    // Whitening through the box cuts a hole of pixels 10 to 19 each way into the red, so (9, 9)
    // and (20, 20) are the nearest diagonal pixels that must stay red.
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    EXPECT_EQ(GetPixel(dc, 10, 10), kWhite);
    EXPECT_EQ(GetPixel(dc, 9, 9), kRed) << "outside the rectangle stays";
    EXPECT_EQ(GetPixel(dc, 20, 20), kRed) << "right and bottom edges are outside";
    DeleteObject(reinterpret_cast<HGDIOBJ>(box));

    // A null region means no clipping at all, not an empty area to draw in.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), NULLREGION);
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
    EXPECT_EQ(GetPixel(dc, 38, 38), kWhite);
    EXPECT_EQ(SelectClipRgn(dc, reinterpret_cast<HRGN>(brush)), RGN_ERROR) << "a brush is no region";
}

// A path collects its lines without drawing them; stroking draws them once
// with the pen, a flat-capped geometric pen ending square at the points.
TEST_F(GdiArcsTest, AStrokedPathDrawsItsLinesWithThePensCaps) {
    // A geometric pen takes its colour from a LOGBRUSH, where CreatePen takes a COLORREF.
    const LOGBRUSH colour{BS_SOLID, kRed, 0};
    HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, 4, &colour, 0, nullptr);
    HGDIOBJ thin = SelectObject(dc, reinterpret_cast<HGDIOBJ>(wide));
    ASSERT_TRUE(BeginPath(dc));
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 30, 20);
    EXPECT_EQ(GetPixel(dc, 20, 20), kWhite) << "nothing drawn inside the bracket";
    // StrokePath works on a finished path, so the bracket has to be closed first.
    ASSERT_TRUE(EndPath(dc));
    ASSERT_TRUE(StrokePath(dc));
    // Four pixels centred on y = 20 cover rows 18 to 21. A square cap would add half the width, 2
    // pixels, at each end and so reach column 8, which must stay white.
    EXPECT_EQ(GetPixel(dc, 20, 18), kRed);
    EXPECT_EQ(GetPixel(dc, 20, 21), kRed);
    EXPECT_EQ(GetPixel(dc, 20, 24), kWhite) << "four pixels wide";
    EXPECT_EQ(GetPixel(dc, 10, 20), kRed);
    EXPECT_EQ(GetPixel(dc, 8, 20), kWhite) << "a flat cap stops at the start";
    EXPECT_EQ(GetPixel(dc, 32, 20), kWhite) << "and at the end";
    EXPECT_FALSE(StrokePath(dc)) << "stroking empties the path";
    // Outside a bracket the lines are drawn at once again.
    MoveToEx(dc, 10, 30, nullptr);
    LineTo(dc, 30, 30);
    EXPECT_EQ(GetPixel(dc, 20, 30), kRed);
    SelectObject(dc, thin);
    DeleteObject(reinterpret_cast<HGDIOBJ>(wide));
}

// A polygon region clips a pattern inversion over its box to the polygon;
// inverting twice restores the picture.
TEST_F(GdiArcsTest, APolygonRegionClipsAnInversionOverItsBox) {
    // The long edge of this triangle falls one row in three columns: y = 5 + (x - 5) / 3. At x =
    // 32 that is 14, so (32, 8) lies above it, inside; at x = 8 it is 6, so (8, 13) lies below it,
    // outside the triangle but within the box.
    const POINT band[] = {{5, 5}, {35, 5}, {35, 15}};
    HRGN region = CreatePolygonRgn(band, 3, ALTERNATE);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 35);
    EXPECT_EQ(box.bottom, 15);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HBRUSH white = CreateSolidBrush(kWhite);
    // PATINVERT combines brush and picture by exclusive or, so a white brush flips each colour
    // bit: white turns black in the first pass and white again in the second.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(white));
    for (int pass = 0; pass < 2; ++pass) {
        SelectClipRgn(dc, region);
        PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
        SelectClipRgn(dc, nullptr);
        const COLORREF inside = pass == 0 ? RGB(0, 0, 0) : kWhite;
        EXPECT_EQ(GetPixel(dc, 32, 8), inside) << pass;
        EXPECT_EQ(GetPixel(dc, 8, 13), kWhite) << pass << ": the box outside the polygon is left alone";
    }
    const POINT tooFew[] = {{1, 1}, {2, 2}};
    // Two points enclose no area, so the region has an empty box; its handle is still deleted with
    // the others.
    HRGN empty = CreatePolygonRgn(tooFew, 2, WINDING);
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    for (HGDIOBJ object : {reinterpret_cast<HGDIOBJ>(region), reinterpret_cast<HGDIOBJ>(empty),
                           reinterpret_cast<HGDIOBJ>(black), reinterpret_cast<HGDIOBJ>(white)})
        DeleteObject(object);
}

}  // namespace
