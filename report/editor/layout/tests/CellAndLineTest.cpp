// Lines and frame cells drawn into memory pictures: mapping, pen styles and
// end caps, the stored line record, cell sizes and the font a cell uses.
#include <gtest/gtest.h>

#include <QImage>

#include "ArchiveBytes.h"
#include "reportlayout/CTableCell.h"
#include "reportshell/CFontContainer.h"
#include "win32ui/application.h"
#include "Canvas.h"

namespace {

// Sets up lines, rectangles and table cells with a mapping and draws them into a Canvas, then
// checks pixels, device coordinates or stored bytes. Most expected numbers follow from the mapping
// record: dots per inch across and down, a zoom in per cent, and an offset in pixels.
const QRgb kBlack = qRgb(0, 0, 0);

TEST(LineTest, MillimetreEndsMapToDevicePixels) {
    CILine line;
    // 254 dots per inch are 10 pixels a millimetre, so 10 mm land on pixel 100 and 110 mm on 1100.
    line.SetMapping(CMappingRecord{254.0f, 254.0f, 100, 0, 0});
    line.SetLogicalEnds(10, 10, 110, 10);
    EXPECT_EQ(line.GetStartX(), 100);
    EXPECT_EQ(line.GetStartY(), 100);
    EXPECT_EQ(line.GetEndX(), 1100);
    EXPECT_EQ(line.GetEndY(), 100);
    // The ends are not set again: the line maps its kept millimetres anew. Across, 10 * 10 * 50% +
    // 7 = 57; down, 10 * 5 * 50% + 9 = 34. The zoom does not scale the offset.
    line.SetMapping(CMappingRecord{254.0f, 127.0f, 50, 7, 9});
    EXPECT_EQ(line.GetStartX(), 57);
    EXPECT_EQ(line.GetStartY(), 34);
}

TEST(LineTest, NoLineDrawsNothingAndADottedSquareEndedLineKeepsItsStoredStyle) {
    Canvas canvas(100, 40);
    CLine line;
    line.SetEnds(20, 20, 80, 20);
    line.SetStyle(5, CLine::kNoLine, 0, 0);
    line.Draw(canvas.dc);
    EXPECT_EQ(canvas.count(kBlack), 0);

    line.SetStyle(5, PS_DOT, 0, PS_ENDCAP_SQUARE);
    line.Draw(canvas.dc);
    const QImage image = canvas.image();
    int gaps = 0;
    for (int x = 20; x < 80; ++x) gaps += image.pixel(x, 20) != kBlack;
    EXPECT_GT(gaps, 0);                       // dotted
    EXPECT_EQ(image.pixel(18, 20), kBlack);   // the square end reaches before the start
    // Four little-endian 32-bit values: width 5, style 2 (PS_DOT), end cap 0x100
    // (PS_ENDCAP_SQUARE) and colour 0.
    const std::vector<BYTE> expected = {5, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(storedBytes(line), expected);
}

TEST(LineTest, AStyleReadWithItsEndCapIsKeptAndDrawn) {
    // 258 is PS_DOT with the square end cap's 0x100 already in it, while the cap also has its own
    // field. Neither may be split or merged on reading, or the bytes stored at the end would
    // differ.
    std::vector<BYTE> bytes = {3, 0, 0, 0, 2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};  // style 258
    CLine line;
    loadBytes(line, bytes);
    int width = 0, style = 0, cap = 0;
    COLORREF colour = 1;
    line.GetStyle(width, style, colour, cap);
    EXPECT_EQ(style, 258);
    EXPECT_EQ(cap, 256);
    Canvas canvas(100, 40);
    line.SetEnds(20, 20, 80, 20);
    line.Draw(canvas.dc);
    EXPECT_GT(canvas.count(kBlack), 0);
    EXPECT_EQ(storedBytes(line), bytes);
}

TEST(RectangleTest, OnlyTheSidesOfTheMaskAreDrawn) {
    Canvas canvas(60, 60);
    CRectangle box;
    box.SetRectangle(CRect(10, 10, 50, 50));
    box.SetSide(CRectangle::kAllSides, 1, PS_SOLID, 0);
    box.SetSideMask(CRectangle::kLeft | CRectangle::kBottom);
    box.DrawSides(canvas.dc);
    const QImage image = canvas.image();
    // Each side is probed at its middle, away from the corners that it shares with a neighbour.
    // The bottom side lies on y = 50 itself, not one pixel above it.
    EXPECT_EQ(image.pixel(10, 30), kBlack);
    EXPECT_EQ(image.pixel(30, 50), kBlack);
    EXPECT_NE(image.pixel(50, 30), kBlack);
    EXPECT_NE(image.pixel(30, 10), kBlack);
}

TEST(TableCellTest, SizeAddsTheMarginsAndTheFramesFollowTheMapping) {
    CTableCell cell;
    cell.SetMapping(CMappingRecord{254.0f, 254.0f, 100, 5, 6});
    cell.SetPosition(10, 20, 0, 0, 0);
    cell.SetSize(50, 10);
    float left, top, right, bottom;
    cell.GetPosition(left, top, right, bottom);
    // Each side adds a margin of 0.25 mm, so 50 becomes 50.5. In pixels the right edge is (10 +
    // 50.5) * 10 + 5 = 610.
    EXPECT_FLOAT_EQ(right - left, 50.5f);
    EXPECT_FLOAT_EQ(bottom - top, 10.5f);
    EXPECT_EQ(cell.left, 105);
    EXPECT_EQ(cell.top, 206);
    EXPECT_EQ(cell.right, 610);
    EXPECT_EQ(cell.bottom, 311);
    EXPECT_EQ(cell.GetInnerFrame().left, 107);  // 0.25 mm at 10 pixels a millimetre
    EXPECT_EQ(cell.GetInnerFrame().right, 608);
    // With 1 as the last argument the numbers are inches: 2 * 25.4 = 50.8 mm.
    cell.SetPosition(1, 1, 2, 2, 1);
    cell.GetPosition(left, top, right, bottom);
    EXPECT_FLOAT_EQ(right, 50.8f);
}

// A cell of red text with the named styles current.
int redPixelsOfText(int styleNumber) {
    CFontContainer styles;
    SetFontContainer(&styles);
    Canvas canvas(200, 60);
    CTableCell cell;
    cell.SetMapping(CMappingRecord{25.4f, 25.4f, 100, 0, 0});  // a pixel a millimetre
    cell.SetPosition(5, 5, 195, 55, 0);
    cell.SetSideMask(0);
    cell.SetText("WWW");
    cell.SetTextColour(RGB(255, 0, 0));
    cell.SetUseStyle(1);
    cell.SetStyleNumber(styleNumber);
    cell.Draw(canvas.dc);
    // The container is a local of this function, so the current pointer must be cleared before it
    // is destroyed.
    SetFontContainer(nullptr);
    return canvas.count(qRgb(255, 0, 0));
}

TEST(TableCellTest, AStyleNumberAtTheCountUsesTheCellsOwnFont) {
    // Red is the cell's own colour, so red pixels show that the style was not used. Numbers 8 and
    // -1 name no style of a new container; 3 does.
    EXPECT_GT(redPixelsOfText(8), 0);
    EXPECT_EQ(redPixelsOfText(3), 0);  // the style draws black
    EXPECT_GT(redPixelsOfText(-1), 0);
}

TEST(TableCellTest, AStretchedPictureKeepsItsProportionsInsideTheCell) {
    win32::ensureGuiApplication();
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    CBitmap bitmap;
    bitmap.Attach(reinterpret_cast<HGDIOBJ>(win32::bitmapFromImage(picture)));
    Canvas canvas(80, 80);
    CTableCell cell;
    cell.SetMapping(CMappingRecord{25.4f, 25.4f, 100, 0, 0});
    cell.SetMargins(0, 0, 0, 0, 0);
    cell.SetPosition(10, 10, 60, 60, 0);
    cell.SetSideMask(0);
    cell.SetKeepProportions(1);
    cell.SetBitmap(&bitmap, CTableCell::kStretched, 0);
    cell.Draw(canvas.dc);
    const QImage image = canvas.image();
    const QRgb blue = qRgb(0, 0, 255);
    // The width limits the scale: 200 by 100 in a cell of 50 by 50 becomes 50 by 25. The picture
    // starts at the cell's top, so rows 10 to 34 are blue and row 35 is not.
    EXPECT_EQ(canvas.count(blue), 50 * 25);
    EXPECT_EQ(image.pixel(10, 10), blue);
    EXPECT_EQ(image.pixel(59, 34), blue);
    EXPECT_NE(image.pixel(10, 35), blue);
    // The bitmap was lent for that drawing only.
    Canvas again(80, 80);
    cell.Draw(again.dc);
    EXPECT_EQ(again.count(blue), 0);
}

TEST(TableCellTest, FittingMeasuresOneLineOrBreaksAtTheMaximumWidth) {
    Canvas canvas(10, 10);
    CTableCell cell;
    cell.SetMapping(CMappingRecord{254.0f, 254.0f, 100, 0, 0});
    cell.SetMargins(0, 0, 0, 0, 0);
    cell.SetText("one two three four five six seven");
    cell.FitText(canvas.dc, 1000.0f);
    float left, top, right, oneLine;
    cell.GetPosition(left, top, right, oneLine);
    const float wide = right - left;
    EXPECT_GT(wide, 5.0f);
    // A third of the unbroken width forces breaks, and the text then needs more than two lines.
    // The height comparison below uses the top read again here, so it relies on fitting to leave
    // the top edge in place.
    cell.FitText(canvas.dc, wide / 3);
    float narrowRight, bottom;
    cell.GetPosition(left, top, narrowRight, bottom);
    EXPECT_LE(narrowRight - left, wide / 3 + 0.01f);
    EXPECT_GT(bottom - top, 2 * (oneLine - top));
}

}  // namespace
