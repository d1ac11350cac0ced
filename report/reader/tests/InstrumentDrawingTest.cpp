// Drawing meters, trend windows, text boxes and time boxes: each case is
// painted again by the test from the drawing rules (for curved shapes, at the
// points the rules fix).
#include <gtest/gtest.h>

#include <cmath>

#include "TouchScene.h"
#include "rpproject/CRPFont.h"
#include "glyphs/FonWriter.h"

namespace {

using glyphs::FonFileSpec;
using glyphs::FonFontSpec;
using glyphs::patternByte;
using rpproject::testing::DrawingCanvas;
using rpproject::testing::rgbOf;
using rpproject::testing::samePicture;
using rptest::Painter;
using rptest::TouchRecord;
using rptest::TouchScene;
namespace tr = touchreader;

constexpr double kPi = 3.1415926535;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The top byte of a pixel holds its opacity, which is no part of the drawing. It is masked off
// here and in plain(), so that the two results can be compared.
QRgb at(const QImage& picture, int x, int y) { return picture.pixel(x, y) & 0xFFFFFF; }
QRgb plain(COLORREF colour) { return rgbOf(colour) & 0xFFFFFF; }

// The y axis points down, so growing angles turn clockwise on the screen: -90 degrees at radius 48
// around (56, 64) is the point (56, 16) at the top. The casts cut off the fraction of the finished
// coordinate.
POINT polar(double cx, double cy, double degrees, double radius) {
    return POINT{static_cast<LONG>(cx + std::cos(degrees * kPi / 180) * radius),
                 static_cast<LONG>(cy + std::sin(degrees * kPi / 180) * radius)};
}

// A meter over 12 x 6 cells from column 2, row 2: (8, 16) to (104, 112), a
// dial of 96 pixels centred at (56, 64), radius 48. Its frame is left out.
TouchRecord meter() {
    TouchRecord record(9, 0);
    // Cells count from 1 and measure 8 x 16 pixels, so column 2 starts at x = 8 and row 2 at y =
    // 16, and 12 x 6 cells make a square of 96. Size and centre are percentages of it: 50 gives 8
    // + 48 = 56 and 16 + 48 = 64.
    record.cells(2, 2, 12, 6).colours(15, 0, 0, 0).set8(tr::common::kBackground, 1);
    record.set8(tr::meter::kDialSize, 100).set8(tr::meter::kCentreX, 50).set8(tr::meter::kCentreY, 50);
    return record;
}
// These repeat by hand what meter() sets up and have to change together with it.
constexpr double kCx = 56, kCy = 64;
constexpr int kRadius = 48;

// Looks at the pixel and its eight neighbours, since rounding may move a curved or slanted shape
// by one pixel. Points outside the picture are skipped.
bool inkNear(const QImage& picture, POINT p, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (picture.valid(p.x + dx, p.y + dy) && at(picture, p.x + dx, p.y + dy) == colour) return true;
    return false;
}

TEST(InstrumentDrawingTest, TheNeedleLiesAtTheStartOfTheScaleForEveryOrientation) {
    TouchScene scene(true);
    // Each orientation turns the start of the scale a further quarter anticlockwise; the start
    // angle of 30 is added to it. Orientation 1 thus puts the needle at -60 degrees.
    const double bases[] = {0, -90, -180, -270};
    for (int orientation = 0; orientation <= 3; ++orientation) {
        DrawingCanvas canvas(120, 130);
        TouchRecord record = meter();
        record.set32(tr::meter::kOrientation, orientation).set16(tr::meter::kStartAngle, 30);
        record.set16(tr::meter::kSweep, 120).set32(tr::meter::kMinimum, 10).set32(tr::meter::kMaximum, 50);
        record.set8(tr::meter::kNeedleFront, 90).set8(tr::meter::kNeedleColour, 9).set16(tr::meter::kNeedleWidth, 1);
        auto desc = record.descriptor();
        rptest::draw(scene, *desc, canvas.dc());
        const QImage drawn = canvas.image();
        const double angle = bases[orientation] + 30;
        const QRgb red = plain(rptest::kPanel[9]);
        // The needle reaches 90 percent of the radius: 48 * 0.9 = 43.2, cut to 43. The tip is
        // checked at the exact pixel, the shaft below with a tolerance.
        EXPECT_EQ(at(drawn, polar(kCx, kCy, angle, 43).x, polar(kCx, kCy, angle, 43).y), red)
            << "the tip, orientation " << orientation;
        EXPECT_TRUE(inkNear(drawn, polar(kCx, kCy, angle, 20), red)) << "orientation " << orientation;
        // A quarter turn away there must be no red, so a filled dial or a needle at another
        // orientation's place would fail.
        EXPECT_FALSE(inkNear(drawn, polar(kCx, kCy, angle + 90, 20), red)) << "orientation " << orientation;
        EXPECT_EQ(desc->Record()[tr::meter::kDirection], 1) << "the scale always rises";
    }
}

// Scale numbers: as many as the count on a full circle, one more otherwise,
// so both ends are labelled. The expected picture puts each number's text
// where the rule puts it.
TEST(InstrumentDrawingTest, AFullCircleGetsAsManyNumbersAsItsCountOtherSweepsOneMore) {
    TouchScene scene(true);
    for (int sweep : {360, 180, 90}) {
        DrawingCanvas canvas(120, 130);
        TouchRecord record = meter();
        // The scale runs up to 8 in four steps, which makes the numbers 0, 2, 4, 6 and 8 in the
        // reference loop.
        record.set16(tr::meter::kSweep, sweep).set32(tr::meter::kMaximum, 8);
        record.set8(tr::meter::kNumberCount, 4).set8(tr::meter::kNumberRadius, 80).set8(tr::meter::kNumberColour, 0);
        LOGFONT font{};
        font.lfHeight = -10;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        // The record holds the LOGFONT as raw bytes, and the reference creates its font from the
        // same structure, so both texts have the same glyphs.
        std::memcpy(record.bytes().data() + tr::meter::kNumberFont, &font, sizeof font);
        auto desc = record.descriptor();
        rptest::draw(scene, *desc, canvas.dc());

        DrawingCanvas reference(120, 130);
        const HFONT made = CreateFontIndirect(&font);
        const HGDIOBJ old = SelectObject(reference.dc(), reinterpret_cast<HGDIOBJ>(made));
        SetBkMode(reference.dc(), TRANSPARENT);
        // On a full circle the fifth number would lie at 4 * 360 / 4 = 360 degrees, on top of the
        // first one.
        const int labels = sweep == 360 ? 4 : 5;
        // 80 percent of 48 is 38.4, so the numbers lie on a circle of radius 38.
        const int rn = static_cast<int>(std::trunc(kRadius * 80 / 100.0));
        for (int i = 0; i < labels; ++i) {
            const double t = i * sweep / 4.0 * kPi / 180;
            // Here the offset is cut before the centre is added, unlike in polar(), which cuts the
            // sum. For an offset of -0.5 this gives 56 where polar() would give 55, and with an
            // exact comparison one pixel matters.
            const int x = static_cast<int>(kCx + std::trunc(std::cos(t) * rn));
            const int y = static_cast<int>(kCy + std::trunc(std::sin(t) * rn));
            const std::string text = std::to_string(i * 2);
            // The box is centred on the point, so centring the text in it puts the middle of the
            // text there. DT_NOCLIP lets a wider text run over.
            RECT box{x - 48, y - 48, x + 48, y + 48};
            DrawText(reference.dc(), text.c_str(), static_cast<int>(text.size()), &box,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
        // A font must be out of the device context before it is deleted.
        SelectObject(reference.dc(), old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(made));
        EXPECT_TRUE(samePicture(canvas.image(), reference.image(), "meter-numbers-" + std::to_string(sweep)));
    }
}

TEST(InstrumentDrawingTest, EqualLimitsPutEveryBandAtTheBaseAngle) {
    TouchScene scene(true);
    DrawingCanvas canvas(120, 130);
    TouchRecord record = meter();
    record.set32(tr::meter::kOrientation, 2).set16(tr::meter::kStartAngle, 45).set16(tr::meter::kSweep, 90);
    // Equal limits leave no span to divide by, so a band's ends cannot be turned into a share of
    // the sweep.
    record.set32(tr::meter::kMinimum, 5).set32(tr::meter::kMaximum, 5);
    record.set8(tr::meter::kBandCount, 1).set32(tr::meter::kBandStarts, 0).set32(tr::meter::kBandEnds, 10);
    record.set8(tr::meter::kBandWidth, 6).set8(tr::meter::kBandColours, 12);
    auto desc = record.descriptor();
    rptest::draw(scene, *desc, canvas.dc());
    const QImage drawn = canvas.image();
    const QRgb blue = plain(rptest::kPanel[12]);
    // The radius less 3 is the middle of a band 6 pixels wide. With orientation 2 the base is -180
    // degrees; the start angle would be -135 and the end of the sweep -90, and both must stay
    // free.
    EXPECT_TRUE(inkNear(drawn, polar(kCx, kCy, -180, kRadius - 3), blue)) << "at the base angle";
    EXPECT_FALSE(inkNear(drawn, polar(kCx, kCy, -180 + 45, kRadius - 3), blue)) << "not at the start angle";
    EXPECT_FALSE(inkNear(drawn, polar(kCx, kCy, -180 + 90, kRadius - 3), blue));
}

// More bands than ten in the count byte: only ten are read.
TEST(InstrumentDrawingTest, BandsStopAtTen) {
    TouchScene scene(true);
    DrawingCanvas canvas(120, 130);
    TouchRecord record = meter();
    // A scale of 360 on a sweep of 360 makes one unit one degree, so band i covers the degrees
    // from 36 * i to 36 * i + 5.
    record.set16(tr::meter::kSweep, 360).set32(tr::meter::kMaximum, 360).set8(tr::meter::kBandWidth, 4);
    // The count is far above the ten entries filled in below.
    record.set8(tr::meter::kBandCount, 200);
    for (int i = 0; i < 10; ++i) {
        record.set32(tr::meter::kBandStarts + 4 * i, 36 * i).set32(tr::meter::kBandEnds + 4 * i, 36 * i + 5);
        record.set8(tr::meter::kBandColours + i, 12);
    }
    auto desc = record.descriptor();
    rptest::draw(scene, *desc, canvas.dc());
    const QImage drawn = canvas.image();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(inkNear(drawn, polar(kCx, kCy, 36 * i + 2, kRadius - 2), plain(rptest::kPanel[12]))) << i;
    // An eleventh band would be read from the band ends and colours and
    // drawn in black between the ten.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(inkNear(drawn, polar(kCx, kCy, 36 * i + 20, kRadius - 2), plain(rptest::kPanel[0]))) << i;
}

// A trend window over 20 x 6 cells: (8, 16) to (168, 112).
TouchRecord trendWindow(BYTE background) {
    TouchRecord record(8, 0);
    record.cells(2, 2, 20, 6).set8(tr::common::kBackground, background);
    record.set8(tr::trendWindow::kBorderWidth, 1).set8(tr::trendWindow::kBorderColour, 4);
    record.set8(tr::trendWindow::kFillColour, 14).set8(tr::trendWindow::kPlotFrameWidth, 1);
    record.set8(tr::trendWindow::kPlotFrameColour, 1).set8(tr::trendWindow::kPlotFillColour, 11);
    // Position and size of the plot are percentages of the window, not pixels.
    record.set32(tr::trendWindow::kPlotX, 10).set32(tr::trendWindow::kPlotY, 20);
    record.set32(tr::trendWindow::kPlotWidth, 80).set32(tr::trendWindow::kPlotHeight, 60);
    return record;
}

TEST(InstrumentDrawingTest, ATrendWindowWithBackgroundOneGetsOutlinesOnly) {
    TouchScene scene(true);
    const RECT o{8, 16, 168, 112};
    // The window measures 160 x 96 pixels. 10 percent of 160 is 16 and 20 percent of 96 is 19.2,
    // cut to 19; 80 percent of 160 is 128 and 60 percent of 96 is 57.6, cut to 57. The plot thus
    // runs from (24, 35) to (152, 92).
    const int x0 = 8 + 16, y0 = 16 + 19, x1 = x0 + 128, y1 = y0 + 57;
    for (BYTE background : {BYTE{1}, BYTE{0}}) {
        DrawingCanvas canvas(180, 130);
        auto desc = trendWindow(background).descriptor();
        rptest::draw(scene, *desc, canvas.dc());
        QImage expected = canvas.blank();
        Painter p(expected);
        // With background 1 the two fill colours of the record go unused and the canvas shows
        // through inside the frames.
        if (background == 1) {
            p.frame(o.left, o.top, o.right, o.bottom, rptest::kPanel[4]);
            p.frame(x0, y0, x1, y1, rptest::kPanel[1]);
        } else {
            p.rectangle(o.left, o.top, o.right, o.bottom, rptest::kPanel[4], rptest::kPanel[14]);
            p.rectangle(x0, y0, x1, y1, rptest::kPanel[1], rptest::kPanel[11]);
        }
        EXPECT_TRUE(samePicture(canvas.image(), expected, "trend-window-background-" + std::to_string(background)));
    }
}

// Vertical lines from the window's own count; horizontal ones from the first
// curve in use with a line count.
TEST(InstrumentDrawingTest, TheGridComesFromTheWindowAndTheFirstCurveInUse) {
    TouchScene scene(true);
    // Room for three curve records of 400 bytes each, which the window finds through the address
    // stored in kCurves.
    const VADDR curves = scene.image.block(3 * 400);
    BYTE* curve = scene.image.bytes(curves);
    curve[tr::curve::kGridLines] = 5;  // curve 0: not in use
    // Curve 1 is the first one marked in use, so its two lines are expected. The 5 of curve 0 and
    // the 7 of curve 2 would each give another picture if the wrong curve were picked.
    curve[400 + tr::curve::kInUse] = 1;
    curve[400 + tr::curve::kGridLines] = 2;
    curve[400 + tr::curve::kGridColour] = 2;
    curve[800 + tr::curve::kInUse] = 1;
    curve[800 + tr::curve::kGridLines] = 7;
    TouchRecord record = trendWindow(0);
    record.set32(tr::trendWindow::kVerticalGrid, 1).set8(tr::trendWindow::kVerticalGridLines, 3);
    record.set8(tr::trendWindow::kVerticalGridColour, 13).set8(tr::trendWindow::kCurveCount, 3);
    record.set32(tr::trendWindow::kCurves, curves);
    auto desc = record.descriptor();
    DrawingCanvas canvas(180, 130);
    rptest::draw(scene, *desc, canvas.dc());
    const int x0 = 24, y0 = 35, x1 = 152, y1 = 92;
    QImage expected = canvas.blank();
    Painter p(expected);
    p.rectangle(8, 16, 168, 112, rptest::kPanel[4], rptest::kPanel[14]);
    p.rectangle(x0, y0, x1, y1, rptest::kPanel[1], rptest::kPanel[11]);
    // Three lines cut the width of 128 into four parts, at x = 56, 88 and 120. The two horizontal
    // ones cut the height of 57 into three, at y = 54 and 73. They are painted second, so their
    // colour shows where the lines cross.
    for (int i = 1; i <= 3; ++i) p.fill(x0 + i * (x1 - x0) / 4, y0, x0 + i * (x1 - x0) / 4 + 1, y1, rptest::kPanel[13]);
    for (int j = 1; j <= 2; ++j) p.fill(x0, y0 + j * (y1 - y0) / 3, x1, y0 + j * (y1 - y0) / 3 + 1, rptest::kPanel[2]);
    EXPECT_TRUE(samePicture(canvas.image(), expected, "trend-window-grid"));
}

// Panel-font text: an 8 x 16 font, the panel's cell.
class PanelTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        spec.width = 8;
        spec.height = 16;
        spec.first = 32;
        spec.last = 127;
        // The font is written to a file first because CRPFont takes a path. It covers the
        // characters 32 to 127, which includes all the texts used below.
        const auto path = folder.write("panel.fon", glyphs::writeFon(FonFileSpec{{spec}}).bytes);
        font = std::make_unique<CRPFont>(path.string().c_str());
        ASSERT_TRUE(font->IsFound());
    }
    // Paints the expected text from patternByte and not through CRPFont, so a mistake in reading
    // the font cannot appear on both sides. The highest bit of a byte is the leftmost pixel.
    // Spaces are left out, which keeps the background.
    void paintText(QImage& picture, const std::string& text, int left, int top, COLORREF colour) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    if (patternByte(static_cast<unsigned char>(text[i]), 0, y, 8) & (0x80 >> x))
                        Painter(picture).pixel(left + static_cast<int>(i) * 8 + x, top + y, colour);
        }
    }
    // Members are destroyed in reverse order, so the font is gone before the folder that holds its
    // file.
    testsupport::TempFolder folder;
    FonFontSpec spec;
    std::unique_ptr<CRPFont> font;
};

TEST_F(PanelTextTest, ATextBoxStopsAtItsFirstEmptyLine) {
    TouchScene scene(true);
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int drawn;
        WORD placement;
    };
    const Case cases[] = {
        {"an empty line ends the box", {"AB", "CD", "", "EF"}, 2, 0x4000},
        {"48 lines", std::vector<std::string>(48, "Q"), 48, 0x4000},
        {"not in the panel font: nothing", {"AB"}, 0, 2},
    };
    for (const Case& c : cases) {
        // 48 lines of 16 pixels starting at y = 16 end at 784, within the height of 800.
        DrawingCanvas canvas(100, 48 * 16 + 32);
        TouchRecord record(10, 0);
        // The box is four rows high, yet 48 lines are expected in the second case: the cells give
        // the place of the text but do not limit its lines.
        record.cells(2, 2, 10, 4).textColours(12, 15).set16(tr::common::kPlacement, c.placement);
        record.set16(tr::common::kAlignment, 1);
        // An empty line is stored as address 0, and this is what ends the box: "EF" after it is
        // not drawn.
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            record.set32(tr::textBox::kLines + 4 * i, c.lines[i].empty() ? 0 : scene.text(c.lines[i]));
        auto desc = record.descriptor();
        rptest::draw(scene, *desc, canvas.dc(), font.get());
        QImage expected = canvas.blank();
        for (int i = 0; i < c.drawn; ++i) paintText(expected, c.lines[i], 8, 16 + 16 * i, rptest::kPanel[12]);
        EXPECT_TRUE(samePicture(canvas.image(), expected, std::string("text-box-") + c.name)) << c.name;
    }
}

TEST_F(PanelTextTest, ATimeBoxShowsThePlaceholdersOfItsParts) {
    TouchScene scene(true);
    struct Case {
        const char* name;
        WORD shown;
        DWORD placement;
        std::vector<std::string> lines;
    };
    // The cases fix the bits of the shown parts: 0x01 is ss, 0x02 minutes, 0x04 hh, 0x08 dd, 0x10
    // months, 0x20 yy and 0x40 AM. So 0x0E is hh:mm and dd. Placement 0 puts the date before the
    // time on one line and 1 the time before the date; 2 and 3 do the same on two lines.
    const Case cases[] = {
        {"hours and seconds", 0x05, 0, {"hh:ss"}},
        {"date only, placement 0", 0x38, 0, {"dd/mm/yy"}},
        {"date only, placement 1", 0x18, 1, {"dd/mm"}},
        {"date then time", 0x4F, 0, {"dd hh:mm:ss AM"}},
        {"time then date", 0x0E, 1, {"hh:mm dd"}},
        {"two lines, date first", 0x29, 2, {"dd/yy", "ss"}},
        {"two lines, time first", 0x3F, 3, {"hh:mm:ss", "dd/mm/yy"}},
        {"placement 4: nothing", 0x3F, 4, {}},
        {"no parts", 0x00, 0, {}},
    };
    for (const Case& c : cases) {
        DrawingCanvas canvas(160, 80);
        TouchRecord record(11, 0);
        record.cells(2, 2, 16, 2).textColours(12, 15).set16(tr::common::kPlacement, 0x4000);
        record.set16(tr::common::kAlignment, 1).set16(tr::timeBox::kShown, c.shown);
        record.set32(tr::timeBox::kPlacement, c.placement);
        auto desc = record.descriptor();
        rptest::draw(scene, *desc, canvas.dc(), font.get());
        QImage expected = canvas.blank();
        // Cases without lines skip this loop, so the canvas must have stayed blank.
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            paintText(expected, c.lines[i], 8, 16 + 16 * static_cast<int>(i), rptest::kPanel[12]);
        EXPECT_TRUE(samePicture(canvas.image(), expected, std::string("time-box-") + c.name)) << c.name;
    }
}

// Text boxes take their size from the style byte and their alignment from
// the record.
TEST_F(PanelTextTest, ATextBoxSizeAndAlignment) {
    TouchScene scene(true);
    DrawingCanvas canvas(120, 80);
    // The second argument is the style byte; 2 gives the double size, where the text boxes above
    // pass 0.
    TouchRecord record(10, 2);
    record.cells(2, 2, 12, 4).textColours(12, 15).set16(tr::common::kPlacement, 0x4000);
    // Alignment 3 is right, where the other tests use 1 for left.
    record.set16(tr::common::kAlignment, 3).set32(tr::textBox::kLines, scene.text("AB"));
    auto desc = record.descriptor();
    rptest::draw(scene, *desc, canvas.dc(), font.get());
    // A doubled character is 16 x 32 pixels, so "AB" takes 32 and starts at 104 - 32 = 72. Each
    // set bit of the pattern becomes a block of 2 x 2 pixels.
    QImage expected = canvas.blank();
    // Double size, right-aligned in (8 .. 104): the two 16-pixel cells end at 104.
    for (int i = 0; i < 2; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (patternByte('A' + i, 0, y, 8) & (0x80 >> x))
                    Painter(expected).fill(72 + 16 * i + 2 * x, 16 + 2 * y, 72 + 16 * i + 2 * x + 2, 16 + 2 * y + 2,
                                           rptest::kPanel[12]);
    EXPECT_TRUE(samePicture(canvas.image(), expected, "text-box-double-right"));
}

}  // namespace

namespace {

// A key whose label is in the panel font: one cell row at the top, centred,
// its cells in the text background, the button below it.
TEST_F(PanelTextTest, AButtonLabelInThePanelFontTakesOneCellRow) {
    TouchScene scene(true);
    DrawingCanvas canvas(70, 60);
    TouchRecord record(0, 3);
    record.cells(2, 2, 6, 3).colours(1, 2, 12, 4).textColours(0, 11).set16(tr::common::kPlacement, 0x4000);
    record.set32(tr::common::kLabel, scene.text("AB"));
    auto desc = record.descriptor();
    rptest::draw(scene, *desc, canvas.dc(), font.get());
    QImage expected = canvas.blank();
    Painter p(expected);
    // 6 x 3 cells less the label row: (8, 16) to (56, 48).
    p.fill(24, 16, 40, 32, rptest::kPanel[11]);
    // "AB" is 16 pixels wide in a key of 48, so it starts at 8 + (48 - 16) / 2 = 24. The text has
    // to follow the fill of its cells, which would cover it otherwise.
    paintText(expected, "AB", 24, 16, rptest::kPanel[0]);
    p.rectangle(8, 32, 56, 48, rptest::kPanel[12], rptest::kPanel[12]);
    EXPECT_TRUE(samePicture(canvas.image(), expected, "panel-font-label"));

    // Without a panel font the cells are kept, the characters left out.
    canvas.clear();
    // The same descriptor is drawn a second time. Without the clearing before it, the letters of
    // the first drawing could remain and hide a mistake.
    rptest::draw(scene, *desc, canvas.dc(), nullptr);
    QImage withoutFont = canvas.blank();
    Painter(withoutFont).fill(24, 16, 40, 32, rptest::kPanel[11]);
    Painter(withoutFont).rectangle(8, 32, 56, 48, rptest::kPanel[12], rptest::kPanel[12]);
    EXPECT_TRUE(samePicture(canvas.image(), withoutFont, "panel-font-label-no-font"));
}

}  // namespace
