// The page frame: body sizes from guides, the page and shadow at a zoom, and
// the guides drawn, saved as a picture a reader can look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "reportlayout/CPageLayout.h"
#include "win32ui/application.h"
#include "Canvas.h"

namespace {

TEST(PageLayoutTest, TheBodyIsReadBackFromTheGuidesInMillimetres) {
    CPageLayout page;
    // The two resolutions differ on purpose: mixing up the axes would change the results below.
    page.SetResolution(600.0f, 300.0f);
    page.SetVerticalGuide(0, 0.5, TRUE);  // 300 pixels
    page.SetVerticalGuide(1, 7.5, TRUE);  // 4500
    page.SetHorizontalGuide(2, 2.0, TRUE);  // 600
    page.SetHorizontalGuide(3, 10.0, TRUE);  // 3000
    // Vertical guides 0 and 1 bound the width: (4500 - 300) / 600 is 7 inches, or 177.8 mm.
    EXPECT_NEAR(page.GetBodyWidth(FALSE), 177.8f, 0.01f);
    // Horizontal guides 2 and 3 bound the height: (3000 - 600) / 300 is 8 inches, or 203.2 mm.
    // With TRUE the same distance is returned in inches.
    EXPECT_NEAR(page.GetBodyHeight(FALSE), 203.2f, 0.01f);
    EXPECT_NEAR(page.GetBodyHeight(TRUE), 8.0f, 0.001f);
    EXPECT_NEAR(page.GetHorizontalGuide(2, FALSE), 50.8f, 0.01f);
    EXPECT_NEAR(page.GetVerticalGuide(0, TRUE), 0.5f, 0.001f);
    // Guide 5 was not set and still has its starting position of -100 pixels, about -4.23 mm.
    EXPECT_NEAR(page.GetVerticalGuide(5, FALSE), -100 * 25.4f / 600, 0.001f);
}

// Black columns right of the page at its middle height.
int shadowWidth(const QImage& image, const CRect& page) {
    // The right edge of a CRect lies just outside it, so counting starts at the first column past
    // the page. The canvas must be wide enough to show a column that is not black behind the
    // shadow, or the count has no proper end.
    int width = 0;
    while (image.pixel(page.right + width, (page.top + page.bottom) / 2) == qRgb(0, 0, 0)) ++width;
    return width;
}

TEST(PageLayoutTest, AtHalfZoomThePageAndItsShadowAreHalved) {
    // At 50 percent the 400 pixels of the page become 200 and the 4 of the shadow become 2.
    for (const auto& [zoom, pageWidth, shadow] : {std::tuple{100, 400, 4}, std::tuple{50, 200, 2}}) {
        Canvas canvas(500, 400);
        CPageLayout page;
        page.SetPageSize(400, 300);
        page.SetOrigin(20, 20);
        page.SetZoom(zoom);
        EXPECT_EQ(page.GetPageRect().Width(), pageWidth);
        page.DrawPage(canvas.dc);
        EXPECT_EQ(shadowWidth(canvas.image(), page.GetPageRect()), shadow) << zoom;
        EXPECT_EQ(canvas.image().pixel(page.GetPageRect().left + 5, page.GetPageRect().top + 5), qRgb(255, 255, 255));
    }
}

TEST(PageLayoutTest, OnlyGuidesAboveZeroAreDrawnAndOnlyWhenShown) {
    Canvas canvas(260, 200);
    CPageLayout page;
    page.SetPageSize(200, 150);
    page.SetOrigin(10, 10);
    page.SetResolution(100.0f, 100.0f);
    page.DrawPage(canvas.dc);
    // At 100 pixels an inch, 0.2 inch is 20 pixels; with the page origin at 10, the line falls on
    // column 30 of the canvas. The horizontal guide likewise falls on row 10 + 40 = 50.
    page.SetVerticalGuide(0, 0.2, TRUE);  // x 20
    page.SetHorizontalGuide(2, 0.4, TRUE);  // y 40
    page.SetHorizontalGuide(3, -1.0, TRUE);
    page.DrawGuides(canvas.dc);
    // The guides are set but not yet switched on, so this first DrawGuides must leave the column
    // as it was.
    EXPECT_FALSE(canvas.image().pixel(30, 100) == qRgb(255, 0, 0));
    page.SetShowGuides(1);
    page.DrawGuides(canvas.dc);
    const QImage image = canvas.image();
    int red = 0;
    // Rows 10 to 159 are the 150 rows of the page. A solid line would count all of them, hence the
    // upper bound below.
    for (int y = 10; y < 160; ++y) red += image.pixel(30, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 20);      // dotted, down the page
    EXPECT_LT(red, 150);
    int redAcross = 0;
    for (int x = 10; x < 210; ++x) redAcross += image.pixel(x, 50) == qRgb(255, 0, 0);
    EXPECT_GT(redAcross, 20);
    for (int x = 0; x < 260; ++x) EXPECT_NE(image.pixel(x, 0), qRgb(255, 0, 0));  // -100 would sit above the page

    QTemporaryDir folder;
    const QString file = folder.path() + "/page.png";
    ASSERT_TRUE(image.save(file, "PNG"));
    const QImage read(file);
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
    // The page ends at column 10 + 200 = 210, so column 211 lies in the shadow beside it.
    EXPECT_EQ(read.pixel(211, 80), qRgb(0, 0, 0));  // shadow
}

}  // namespace
