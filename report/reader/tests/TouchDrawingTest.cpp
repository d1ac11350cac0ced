// Drawing keys, buttons, switches and lights: each case is painted again by
// the test from the drawing rules, and the render must equal it.
#include <gtest/gtest.h>

#include <cmath>

#include "TouchScene.h"

namespace {

using rpproject::testing::DrawingCanvas;
using rpproject::testing::rgbOf;
using rpproject::testing::samePicture;
using rpproject::testing::savePicture;
using rptest::Painter;
using rptest::TouchRecord;
using rptest::TouchScene;
namespace tr = touchreader;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Style 8 uses the pen the caller has selected, so the red pen gives the colour. The position and
// size passed to draw replace the record's own cells. The outline covers one pixel more than the
// size each way: from 5 with width 30 it ends before 36, and from 6 with height 20 before 27.
TEST(TouchDrawingTest, TheTransparentStyleDrawsOnlyTheOutlineOfTheGivenRectangle) {
    TouchScene scene(true);
    DrawingCanvas canvas(60, 50);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    const HGDIOBJ old = SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(pen));
    for (int kind = 0; kind <= 11; ++kind) {
        canvas.clear();
        auto desc = TouchRecord(kind, 8).cells(1, 1, 4, 2).colours(1, 2, 3, 4).descriptor();
        rptest::draw(scene, *desc, canvas.dc(), nullptr, CPoint(5, 6), CSize(30, 20));
        QImage expected = canvas.blank();
        Painter(expected).frame(5, 6, 36, 27, RGB(200, 0, 0));
        EXPECT_TRUE(samePicture(canvas.image(), expected, "transparent-kind-" + std::to_string(kind)));
    }
    SelectObject(canvas.dc(), old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

// The Windows style: a dark frame, two highlight and two shadow lines, the
// face in the face colour, or on a monochrome panel the checkerboard of the
// two display colours.
void paintWindowsKey(QImage& picture, RECT r, COLORREF face, bool chequered, COLORREF dark, COLORREF highlight,
                     COLORREF shadow, COLORREF set, COLORREF clear) {
    Painter p(picture);
    const int L = r.left, T = r.top, R = r.right, B = r.bottom, w = R - L, h = B - T;
    if (chequered) p.checkerboard(L + 1, T + 1, R - 1, B - 1, set, clear);
    else p.fill(L + 1, T + 1, R - 1, B - 1, face);
    // The frame lines stop one pixel short of each corner, so the four corner pixels keep the page
    // colour. For a key from 8 to 56 the top line covers x = 9 to 54.
    p.fill(L + 1, T, L + 1 + w - 2, T + 1, dark);
    p.fill(L + 1, B - 1, L + 1 + w - 2, B, dark);
    p.fill(L, T + 1, L + 1, T + 1 + h - 2, dark);
    p.fill(R - 1, T + 1, R, T + 1 + h - 2, dark);
    // Highlight and shadow meet without overlapping, so neither has to be painted first. The
    // second line of each pair is a pixel shorter: at the top right, (R - 2, T + 1) is still
    // highlight and (R - 2, T + 2) begins the shadow.
    p.fill(L + 1, T + 1, L + 2, T + 1 + h - 2, highlight);
    p.fill(L + 1, T + 1, L + 1 + w - 2, T + 2, highlight);
    p.fill(L + 2, T + 1, L + 3, T + 1 + h - 3, highlight);
    p.fill(L + 1, T + 2, L + 1 + w - 3, T + 3, highlight);
    p.fill(R - 2, T + 2, R - 1, T + 2 + h - 3, shadow);
    p.fill(L + 2, B - 2, L + 2 + w - 3, B - 1, shadow);
    p.fill(R - 3, T + 3, R - 2, T + 3 + h - 4, shadow);
    p.fill(L + 3, B - 3, L + 3 + w - 4, B - 2, shadow);
}

TEST(TouchDrawingTest, AWindowsStyleKeyHasItsFrameAndFaceOnBothPanels) {
    for (bool coloured : {true, false}) {
        TouchScene scene(coloured);
        DrawingCanvas canvas(80, 60, coloured ? kWhite : rptest::kDisplay2);
        auto desc = TouchRecord(0, 2).cells(2, 2, 6, 2).colours(1, 2, 12, 4).set16(tr::common::kPlacement, 2)
                              .descriptor();
        rptest::draw(scene, *desc, canvas.dc());
        QImage expected = canvas.blank();
        // Column 2, row 2 and 6 x 2 cells of 8 x 16 pixels: left (2 - 1) * 8 = 8, top (2 - 1) * 16
        // = 16, then 48 wide and 32 high. The face is the third of the record's colours, palette
        // entry 12 on the colour panel.
        const RECT r{8, 16, 56, 48};
        if (coloured)
            paintWindowsKey(expected, r, rptest::kPanel[12], false, RGB(0, 0, 0), kWhite, rptest::kPanel[7], 0, 0);
        else
            paintWindowsKey(expected, r, 0, true, rptest::kDisplay0, rptest::kDisplay2, rptest::kDisplay0,
                            rptest::kDisplay2, rptest::kDisplay0);
        EXPECT_TRUE(samePicture(canvas.image(), expected, coloured ? "windows-key-colour" : "windows-key-mono"));
    }
}

// Every kind in every style on a monochrome panel shows only the two display colours.
TEST(TouchDrawingTest, AMonochromePanelShowsOnlyItsTwoDisplayColours) {
    TouchScene scene(false);
    DrawingCanvas canvas(120, 100, rptest::kDisplay2);
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 8, 9})
        for (int style = 0; style <= 7; ++style) {
            canvas.clear();
            TouchRecord record(kind, style, 909);
            // No label is set: the smoothed edges of letters could add mixed colours and break the
            // two-colour check.
            record.cells(2, 2, 10, 4).colours(3, 5, 9, 12).textColours(14, 7).set16(tr::common::kDepth, 4);
            record.set16(tr::switches::kPositions, 3);
            record.set8(tr::meter::kDialSize, 80).set8(tr::meter::kCentreX, 50).set8(tr::meter::kCentreY, 50);
            record.set8(tr::meter::kMajorTicks, 4).set8(tr::meter::kBandWidth, 4).set8(tr::meter::kNeedleFront, 90);
            record.set16(tr::meter::kSweep, 180).set32(tr::meter::kMaximum, 100);
            auto desc = record.descriptor();
            rptest::draw(scene, *desc, canvas.dc());
            // The record asks for palette entries such as 3, 5, 9 and 12, which this panel cannot
            // show, so each has to be turned into one of its two colours. The mask drops the alpha
            // byte before comparing.
            for (const QRgb colour : rptest::coloursOf(canvas.image()))
                EXPECT_TRUE(colour == (rgbOf(rptest::kDisplay0) & 0xFFFFFF) || colour == (rgbOf(rptest::kDisplay2) & 0xFFFFFF))
                    << "kind " << kind << " style " << style << ": " << std::hex << colour;
        }
}

// A simple square key with its label above: the label at the top in the face
// colour, the button below it.
TEST(TouchDrawingTest, ASquareKeyPutsItsLabelAboveTheButtonInTheFaceColour) {
    TouchScene scene(true);
    DrawingCanvas canvas(80, 70);
    TouchRecord record(0, 3);
    record.cells(2, 2, 6, 3).colours(1, 2, 12, 4).textColours(0, 15).set16(tr::common::kPlacement, 1).font(12);
    record.set32(tr::common::kLabel, scene.text("OK"));
    auto desc = record.descriptor();
    rptest::draw(scene, *desc, canvas.dc());
    // The label's height from the same font.
    LOGFONT font{};
    // The font is read back from the descriptor's record, so the measured height belongs to the
    // font the renderer is given. memcpy avoids reading a LOGFONT at an address that may be
    // unaligned.
    std::memcpy(&font, desc->Record().data() + tr::common::kFont, sizeof font);
    const HFONT made = CreateFontIndirect(&font);
    const HGDIOBJ old = SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(made));
    SIZE extent{};
    GetTextExtentPoint32(canvas.dc(), "OK", 2, &extent);
    SelectObject(canvas.dc(), old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(made));
    ASSERT_GT(extent.cy, 0);

    const QImage drawn = canvas.image();
    const RECT r{8, 16, 56, 64};
    QImage expected = canvas.blank();
    // The button takes the height the label leaves: with a text 14 pixels high it would run from y
    // = 30 to 64.
    Painter(expected).fill(r.left, r.top + extent.cy, r.right, r.bottom, rptest::kPanel[12]);
    // The label strip: text pixels only, in the face colour.
    bool ink = false;
    // Letter shapes depend on the font, so the strip cannot be painted by rule. Its ink is copied
    // into the expected picture after a check that it stays within the key's columns; the
    // comparison at the end then covers the rest of the canvas. The scan takes the full canvas
    // width to catch letters that run out sideways.
    for (int y = r.top; y < r.top + extent.cy; ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb pixel = drawn.pixel(x, y) & 0xFFFFFF;
            if (pixel != (rgbOf(kWhite) & 0xFFFFFF)) {
                ink = true;
                expected.setPixel(x, y, drawn.pixel(x, y));
                EXPECT_TRUE(x >= r.left && x < r.right) << x << ", " << y;
            }
        }
    EXPECT_TRUE(ink) << "the label is drawn";
    // Text is drawn in the face colour (its edges may be blended with the page).
    const QRgb face = rgbOf(rptest::kPanel[12]) & 0xFFFFFF;
    bool faceInk = false;
    for (int y = r.top; y < r.top + extent.cy; ++y)
        for (int x = r.left; x < r.right; ++x) faceInk = faceInk || (drawn.pixel(x, y) & 0xFFFFFF) == face;
    EXPECT_TRUE(faceInk) << "text in the face colour";
    EXPECT_TRUE(samePicture(drawn, expected, "square-key-label-above"));
}

// A round switch wider than high is a circle of the height's diameter in the middle.
TEST(TouchDrawingTest, ARoundSwitchIsACentredCircle) {
    // 60 x 30 pixels: in a project of page objects the record's own pixel rectangle counts.
    DrawingCanvas canvas(100, 60);
    rptest::TouchScene objects(true);
    const VADDR touch = objects.image.block(16);
    objects.image.bytes(touch)[6] = 4;  // page objects: the record's pixel rectangle counts
    objects.image.setDword(projectrecord::kTouchDescriptor, touch);
    // The handle is set again after the image has changed, and the assertion checks that the
    // project now reports page objects. Without them the record's cells would count instead of its
    // pixels, and the positions below would be wrong.
    objects.project.setProjectHandle(objects.image.get());
    ASSERT_TRUE(objects.project.AreObjectsPresent());
    TouchRecord pixels(4, 0, 691);
    pixels.set32(tr::common::kLeft, 10).set32(tr::common::kTop, 10).set32(tr::common::kWidth, 60)
        .set32(tr::common::kHeight, 30).colours(15, 2, 3, 4).textColours(12, 15).set16(tr::switches::kPositions, 2);
    auto placed = pixels.descriptor();
    rptest::draw(objects, *placed, canvas.dc());
    const QImage drawn = canvas.image();
    const QRgb outline = rgbOf(rptest::kPanel[12]) & 0xFFFFFF;  // the frame is the text colour
    // The diameter is the height, 30, so (60 - 30) / 2 = 15 pixels stay free on each side: the
    // circle spans x = 25 to 54 and y = 10 to 39. right and bottom are exclusive, hence the - 1 in
    // the probes.
    const int left = 10 + 15, right = 10 + 45, top = 10, bottom = 40, mid = 25;
    EXPECT_EQ(drawn.pixel(left, mid) & 0xFFFFFF, outline) << "leftmost point";
    EXPECT_EQ(drawn.pixel(right - 1, mid) & 0xFFFFFF, outline) << "rightmost point";
    EXPECT_EQ(drawn.pixel(40, top) & 0xFFFFFF, outline) << "top";
    EXPECT_EQ(drawn.pixel(40, bottom - 1) & 0xFFFFFF, outline) << "bottom";
    // The columns beside the circle, 24 and 55, must stay white over the whole canvas height,
    // which also rules out an ellipse stretched to the full width.
    for (int y = 0; y < canvas.height(); ++y) {
        EXPECT_EQ(drawn.pixel(left - 1, y) & 0xFFFFFF, 0xFFFFFFu) << "nothing left of the circle, row " << y;
        EXPECT_EQ(drawn.pixel(right, y) & 0xFFFFFF, 0xFFFFFFu) << "nothing right of the circle, row " << y;
    }
    // The lever: a 5-pixel line from the top-left to the bottom-right of the inner square.
    EXPECT_EQ(drawn.pixel(40, 25) & 0xFFFFFF, outline) << "the lever crosses the centre";
}

// A square switch: body outline, slot band, position marks when more than 16
// pixels remain, the lever in the first position's cell with its grip bar.
void paintSquareSwitch(QImage& picture, RECT r, int n, COLORREF dark, COLORREF light, COLORREF frame, COLORREF face) {
    Painter p(picture);
    // The cells are laid out inside a border of one pixel. They have equal whole widths, and the
    // remainder is split between both sides: an 80-pixel switch with 4 positions has 78 / 4 = 19
    // per cell, and the 2 left over move the start by 1. n must not be 0.
    r.left += 1, r.top += 1, r.right -= 1, r.bottom -= 1;
    const int width = r.right - r.left, cell = width / n;
    r.left += (width - n * cell) / 2;
    r.right = r.left + n * cell;
    const int room = r.bottom - r.top;
    // room is the height inside the border: 14 for one row, which gives no marks, and 46 for
    // three. The marks use the top quarter, and r.top then moves down by it so that the body
    // starts below them.
    if (room > 16) {
        const int q = room / 4;
        int m = cell / 5;
        // Makes the space beside the mark even, so that the mark is exactly centred: a cell of 26
        // gives m = 5, which leaves 21, so m becomes 6 with 10 pixels on each side.
        if ((cell - m) % 2) ++m;
        for (int i = 0; i < n; ++i) {
            const int x = r.left + (cell - m) / 2 + i * cell;
            p.rectangle(x, r.top + 1, x + m, r.top + q - 2, dark, dark);
        }
        r.top += q;
    }
    // Goes back out by the pixel taken off above, so that the body outline runs around the cells
    // and not over them.
    r.left -= 1, r.top -= 1, r.right += 1, r.bottom += 1;
    p.frame(r.left, r.top, r.right, r.bottom, dark);
    // The slot is a band of about a fifth of the height in the middle: h = 16 gives h / 5 = 3,
    // inset 6 and a band 4 pixels high. It has to be painted before the lever, which covers its
    // part in the first cell.
    const int h = r.bottom - r.top, inset = (h - h / 5) / 2;
    p.rectangle(r.left, r.top + inset, r.right, r.bottom - inset, dark, light);
    r.left += 1, r.top += 1, r.right -= 1, r.bottom -= 1;
    const RECT lever{r.left, r.top, r.left + cell, r.bottom};
    p.rectangle(lever.left, lever.top, lever.right, lever.bottom, frame, face);
    const int w = lever.right - lever.left;
    int g = w / 5;
    if ((w - g) % 2) ++g;
    p.rectangle(lever.left + (w - g) / 2, lever.top, lever.left + (w - g) / 2 + g, lever.bottom, dark, dark);
}

TEST(TouchDrawingTest, ASquareSwitchHasPositionMarksOnlyWhenTallEnough) {
    TouchScene scene(true);
    struct Case {
        const char* name;
        int rows;
        int positions;
    };
    const Case cases[] = {{"one row: 14 pixels, no marks", 1, 2}, {"three rows: marks", 3, 3}, {"four positions", 2, 4}};
    for (const Case& c : cases) {
        DrawingCanvas canvas(100, 70);
        TouchRecord record(4, 3);
        record.cells(2, 2, 10, c.rows).colours(15, 2, 3, 4).textColours(1, 15).set16(tr::switches::kPositions, c.positions);
        auto desc = record.descriptor();
        rptest::draw(scene, *desc, canvas.dc());
        QImage expected = canvas.blank();
        // Styles 0 and 3: face = background, frame = dark shadow = text, light = background.
        const COLORREF text = rptest::kPanel[1], background = rptest::kPanel[15];
        paintSquareSwitch(expected, RECT{8, 16, 88, 16 + 16 * c.rows}, c.positions, text, background, text, background);
        EXPECT_TRUE(samePicture(canvas.image(), expected, std::string("square-switch-") + c.name)) << c.name;
    }
}

// Labels 1 and 2 of a four-position round switch stand on the first row
// between the quarter points, label 1 from the first quarter point on and
// label 2 ending at the third.
TEST(TouchDrawingTest, AFourPositionRoundSwitchPutsItsMiddleLabelsBetweenTheQuarterPoints) {
    TouchScene scene(true);
    const RECT r{8, 16, 168, 80};  // 20 x 4 cells from column 2, row 2
    const int quarter = r.left + (r.right - r.left) / 4, threeQuarters = r.left + 3 * (r.right - r.left) / 4;
    const int mid = (r.left + r.right) / 2;
    for (int which : {1, 2}) {
        DrawingCanvas canvas(180, 90);
        TouchRecord record(4, 0);
        record.cells(2, 2, 20, 4).colours(15, 2, 3, 4).textColours(12, 15).set16(tr::switches::kPositions, 4).font(12);
        record.set32(tr::switches::kLabels + 4 * which, scene.text("WWW"));
        auto desc = record.descriptor();
        rptest::draw(scene, *desc, canvas.dc());
        const QImage drawn = canvas.image();
        int first = -1, last = -1, lowest = -1;
        // Whatever is not white in the top 14 rows counts as label ink, so the body of the switch
        // has to begin below them for the limits to hold. The scan takes the full canvas width, so
        // ink outside the switch is seen too.
        for (int y = r.top; y < r.top + 14; ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if ((drawn.pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu) {
                    if (first < 0 || x < first) first = x;
                    last = std::max(last, x);
                    lowest = y;
                }
        ASSERT_GE(first, 0) << "label " << which << " is drawn";
        if (which == 1) {
            // The three pixels of play allow for the blank margin a font may leave beside its
            // first or last letter.
            EXPECT_GE(first, quarter) << "label 1 starts at the quarter point";
            EXPECT_LT(first, quarter + 3);
            EXPECT_LT(last, mid);
        } else {
            EXPECT_GE(first, mid);
            EXPECT_LT(last, threeQuarters) << "label 2 ends at the three-quarter point";
            EXPECT_GE(last, threeQuarters - 3);
        }
        EXPECT_GE(lowest, r.top);
    }
}

// Every kind and style on both panels, saved for a person to look at; each
// drawn twice gives the same bytes, and the DC keeps its state.
TEST(TouchDrawingTest, EveryKindAndStyleDrawsTheSameTwiceAndLeavesTheDcAsItWas) {
    for (bool coloured : {true, false}) {
        TouchScene scene(coloured);
        const int cw = 12, ch = 4;  // cells per object
        // Nine styles across and twelve kinds down, each in a slot one cell larger than the object
        // so that neighbours stay apart: 9 * 13 * 8 = 936 by 12 * 5 * 16 = 960 pixels.
        DrawingCanvas sheet(9 * (cw + 1) * 8, 12 * (ch + 1) * 16, coloured ? kWhite : rptest::kDisplay2);
        const HDC dc = sheet.dc();
        // The state is noted before the first drawing. Comparing the handles themselves shows that
        // the same pen, brush and font were put back, not merely equal ones.
        const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH);
        const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
        const COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
        const int mode = GetBkMode(dc);
        const auto sheetRecord = [&](int kind, int style) {
            TouchRecord record(kind, style, 909);
            // Style chooses the column and kind the row: style 2 of kind 3 starts at column 2 * 13
            // + 1 = 27 and row 3 * 5 + 1 = 16.
            record.cells(style * (cw + 1) + 1, kind * (ch + 1) + 1, cw, ch).colours(3, 9, 10, 4).textColours(0, 15);
            record.set16(tr::common::kDepth, 4).set16(tr::common::kPlacement, kind % 2 ? 1 : 2).font(10);
            if (kind < 7) record.set32(tr::common::kLabel, scene.text("Key " + std::to_string(style)));
            record.set16(tr::switches::kPositions, 2 + style % 3);
            if (kind == 4)
                for (int i = 0; i < 4; ++i) record.set32(tr::switches::kLabels + 4 * i, scene.text(std::to_string(i)));
            if (kind == 5) record.set16(tr::light::kLampColour, 11);
            if (kind == 9) {
                record.set8(tr::meter::kDialSize, 90).set8(tr::meter::kCentreX, 50).set8(tr::meter::kCentreY, 60);
                record.set8(tr::meter::kMajorTicks, 5).set8(tr::meter::kMinorTicks, 1).set8(tr::meter::kBandWidth, 5);
                record.set16(tr::meter::kStartAngle, 180).set16(tr::meter::kSweep, 180);
                record.set32(tr::meter::kMaximum, 100).set8(tr::meter::kNeedleFront, 90).set8(tr::meter::kNeedleColour, 9);
                record.set8(tr::meter::kBandCount, 1).set32(tr::meter::kBandEnds, 30).set8(tr::meter::kBandColours, 10);
                record.set8(tr::meter::kHubRadius, 10).set8(tr::meter::kFrameColour, 4).set8(tr::meter::kPenWidth, 1);
            }
            if (kind == 8) {
                record.set8(tr::trendWindow::kBorderWidth, 1).set8(tr::trendWindow::kBorderColour, 4);
                record.set8(tr::trendWindow::kFillColour, 15).set8(tr::trendWindow::kPlotFillColour, 7);
                record.set32(tr::trendWindow::kPlotX, 10).set32(tr::trendWindow::kPlotY, 20);
                record.set32(tr::trendWindow::kPlotWidth, 80).set32(tr::trendWindow::kPlotHeight, 60);
                record.set32(tr::trendWindow::kVerticalGrid, 1).set8(tr::trendWindow::kVerticalGridLines, 3);
            }
            return record;
        };
        const auto drawSheet = [&] {
            for (int kind = 0; kind <= 11; ++kind)
                for (int style = 0; style <= 8; ++style) {
                    auto desc = sheetRecord(kind, style).descriptor();
                    rptest::draw(scene, *desc, dc);
                }
        };
        drawSheet();
        const QImage once = sheet.image();
        savePicture(once, coloured ? "touch-kinds-colour" : "touch-kinds-mono");
        // The page has to be cleared first, or the second pass would be painted over the first and
        // anything it left out would not show.
        sheet.clear();
        drawSheet();
        EXPECT_TRUE(samePicture(sheet.image(), once, coloured ? "touch-twice-colour" : "touch-twice-mono"));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
        EXPECT_EQ(GetTextColor(dc), text);
        EXPECT_EQ(GetBkColor(dc), back);
        EXPECT_EQ(GetBkMode(dc), mode);
    }
}

TEST(TouchDrawingTest, DefaultColoursAndFittedLabelsOfTheModel) {
    COOTC object;
    object.kind = 3;
    object.style = 0;
    // The three calls build on each other. -1 sets the text colours and all four colours. -2
    // leaves colour[0] alone, so the 8 checked after the second call was left by the first. The 5
    // goes into colour[0] itself.
    object.ApplyDefaultColors(-1);
    EXPECT_EQ(object.textColour, 0);
    EXPECT_EQ(object.textBackColour, 8);
    EXPECT_EQ(object.colour[0], 8);
    EXPECT_EQ(object.colour[1], 9);
    EXPECT_EQ(object.colour[2], 10);
    EXPECT_EQ(object.colour[3], 15);
    object.colouredPanel = false;
    object.kind = 0;
    object.ApplyDefaultColors(-2);
    EXPECT_EQ(object.colour[0], 8) << "-2 keeps colour 1";
    EXPECT_EQ(object.colour[1], 1);
    EXPECT_EQ(object.colour[2], 0);
    EXPECT_EQ(object.colour[3], 0);
    object.ApplyDefaultColors(5);
    EXPECT_EQ(object.colour[0], 5);

    // The second argument is the width and the third the alignment: 0 left, 1 centred, 2 right.
    // When the blanks cannot be split evenly, the extra one goes to the right: 6 - 3 = 3 gives one
    // before and two after. A text that is too long loses its end when centred and its start when
    // right-aligned, so ABCDEF in 4 becomes ABCD or CDEF.
    EXPECT_STREQ(COOTC::FitText("ABC", 7, 1), "  ABC  ");
    EXPECT_STREQ(COOTC::FitText("ABC", 6, 1), " ABC  ");
    EXPECT_STREQ(COOTC::FitText("ABCDEF", 4, 1), "ABCD");
    EXPECT_STREQ(COOTC::FitText("ABCDEF", 4, 2), "CDEF");
    EXPECT_STREQ(COOTC::FitText("AB", 4, 2), "  AB");
    EXPECT_STREQ(COOTC::FitText("AB", 4, 0), "AB  ");
    // 0x4000 gives the object a fixed-font label row, and a 1 in the low bits takes it away again.
    // With placement 1 alone, GetFixedFontLabel returns 0 and empties the string it is given; text
    // starts as "x" so that this shows.
    object.placement = 0x4000;
    EXPECT_EQ(object.GetFixedFontLabelRows(), 1);
    object.placement = 0x4001;
    EXPECT_EQ(object.GetFixedFontLabelRows(), 0);
    CString text("x");
    object.placement = 1;
    EXPECT_EQ(object.GetFixedFontLabel(text), 0);
    EXPECT_TRUE(text.IsEmpty());
}

}  // namespace

namespace {

// Records are outside input: sizes, depths, counts and pointers that make no
// sense draw less, never endlessly and never outside their blocks.
TEST(TouchDrawingTest, HostileRecordsDrawLessAndLeaveTheDcAsItWas) {
    TouchScene scene(true);
    DrawingCanvas canvas(64, 64);
    const HDC dc = canvas.dc();
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH);
    struct Case {
        const char* name;
        int kind, style;
        void (*damage)(TouchRecord&);
    };
    // 0x7FFFFFFF cells of 8 pixels do not fit into a 32-bit int, so the huge cells strain the
    // conversion to pixels. 0xDEADBEEF serves as an address that belongs to no block. The switch
    // cases of 0 and 200 lie on either side of the 2 to 4 positions used elsewhere.
    const Case cases[] = {
        {"huge cells", 0, 1, [](TouchRecord& r) { r.cells(-5, 0x7FFFFFF, 0x7FFFFFFF, 0x7FFFFFFF); }},
        {"deep round bevel", 2, 1, [](TouchRecord& r) { r.set16(tr::common::kDepth, 0xFFFF); }},
        {"deep square bevel", 3, 4, [](TouchRecord& r) { r.set16(tr::common::kDepth, 0xFFFF); }},
        {"deep lamp", 5, 1, [](TouchRecord& r) { r.set16(tr::common::kDepth, 0xFFFF); }},
        {"dangling label", 6, 2, [](TouchRecord& r) { r.set32(tr::common::kLabel, 0xDEADBEEF); }},
        {"switch of 200 positions", 4, 3, [](TouchRecord& r) { r.set16(tr::switches::kPositions, 200); }},
        {"switch of no positions", 4, 4, [](TouchRecord& r) { r.set16(tr::switches::kPositions, 0); }},
        {"meter bands over every value", 9, 0,
         [](TouchRecord& r) {
             r.set8(tr::meter::kDialSize, 100).set8(tr::meter::kBandCount, 255).set8(tr::meter::kBandWidth, 255);
             // The band runs from the lowest to the highest signed value on a scale that ends at
             // 1. Its length does not fit into a signed 32-bit number, and drawing it value by
             // value would take billions of steps.
             r.set32(tr::meter::kBandStarts, 0x80000000u).set32(tr::meter::kBandEnds, 0x7FFFFFFF);
             r.set32(tr::meter::kMaximum, 1).set8(tr::meter::kMajorTicks, 255).set8(tr::meter::kMinorTicks, 255);
             r.set8(tr::meter::kNumberCount, 255).set8(tr::meter::kNumberRadius, 255).set8(tr::meter::kTextCount, 255);
         }},
        {"meter with no sweep", 9, 0,
         [](TouchRecord& r) {
             r.set8(tr::meter::kDialSize, 100).set8(tr::meter::kBandCount, 1).set32(tr::meter::kBandEnds, 0x7FFFFFFF);
         }},
        {"trend window with dangling curves", 8, 0,
         [](TouchRecord& r) {
             r.set8(tr::trendWindow::kCurveCount, 255).set32(tr::trendWindow::kCurves, 0xDEADBEEF);
             r.set32(tr::trendWindow::kVerticalGrid, 1).set8(tr::trendWindow::kVerticalGridLines, 255);
         }},
        {"short record", 9, 0, [](TouchRecord&) {}},
    };
    for (const Case& c : cases) {
        // The short record has 60 bytes and gets no fields beyond its kind and style, since the
        // setters used for the other cases write further on. Drawing must cope with the fields
        // being absent.
        TouchRecord record(c.kind, c.style, std::string(c.name) == "short record" ? 60 : 0);
        if (std::string(c.name) != "short record") {
            record.cells(1, 1, 8, 4).colours(1, 2, 3, 4);
            c.damage(record);
        }
        auto desc = record.descriptor();
        rptest::draw(scene, *desc, dc);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen) << c.name;
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush) << c.name;
    }
}

}  // namespace

namespace {

template <typename T>
void put(BYTE* at, std::size_t offset, T value) {
    std::memcpy(at + offset, &value, sizeof value);
}

// A custom bitmap key over a 2 x 2 one-bit picture "LOGO" (white, black on
// the top row; black, white below), stretched over the key; on a monochrome
// panel its two colours are the display colours, and the project's picture
// keeps its own.
TEST(TouchDrawingTest, ACustomBitmapIsStretchedInThePanelsColoursFromACopy) {
    for (bool coloured : {true, false}) {
        TouchScene scene(coloured);
        // 56 bytes are a 40-byte BITMAPINFOHEADER, two palette entries of 4 bytes and two pixel
        // rows, each padded to 4 bytes as the DIB format demands. The positive height makes the
        // rows run from the bottom up, so offset 48 is the lower row.
        const VADDR dib = scene.image.block(56);
        BYTE* d = scene.image.bytes(dib);
        put<DWORD>(d, 0, 40);
        put<LONG>(d, 4, 2);
        put<LONG>(d, 8, 2);
        put<WORD>(d, 12, 1);
        put<WORD>(d, 14, 1);
        put<DWORD>(d, 32, 2);
        put<DWORD>(d, 44, 0x00FFFFFF);  // entry 1 white, entry 0 black
        // The highest bit is the left pixel: 0x40 begins with the bits 01, which is entry 0 and
        // then entry 1.
        d[48] = 0x40;                   // bottom row: black, white
        d[52] = 0x80;                   // top row: white, black
        const std::vector<BYTE> before(d, d + 56);
        const VADDR pictures = scene.image.block(31);
        put<WORD>(scene.image.bytes(pictures), 21, 1);
        put<DWORD>(scene.image.bytes(pictures), 9, dib);
        std::memcpy(scene.image.bytes(pictures), "LOGO", 4);
        const VADDR variants = scene.image.block(31);
        const VADDR uses = scene.image.block(14);
        std::memcpy(scene.image.bytes(variants), "LOGO_V", 6);
        put<WORD>(scene.image.bytes(variants), 21, 1);
        put<DWORD>(scene.image.bytes(variants), 23, uses);
        put<WORD>(scene.image.bytes(uses), 0, 100);
        put<WORD>(scene.image.bytes(uses), 4, 4);
        scene.image.setWord(projectrecord::kPictureCount, 1);
        scene.image.setDword(projectrecord::kPictures, pictures);
        scene.image.setDword(projectrecord::kPictureUses, variants);
        // The handle is set once the tables are complete, and the list is built after that. It
        // must hold one picture, or the key below would have nothing to stretch.
        scene.project.setProjectHandle(scene.image.get());
        ASSERT_EQ(scene.project.PreparePagePicturesList(4, 0, false, false), 1);

        TouchRecord record(0, 5);
        record.cells(2, 2, 4, 2).set16(tr::common::kPlacement, 2).set32(tr::key::kBitmaps, scene.text("LOGO"));
        auto desc = record.descriptor();
        DrawingCanvas canvas(50, 60);
        rptest::draw(scene, *desc, canvas.dc());
        const COLORREF dark = coloured ? RGB(0, 0, 0) : rptest::kDisplay0;
        const COLORREF light = coloured ? kWhite : rptest::kDisplay2;
        QImage expected = canvas.blank();
        Painter p(expected);
        // The key is 32 x 32 pixels from (8, 16), so each pixel of the 2 x 2 picture becomes a
        // block of 16 x 16.
        p.fill(8, 16, 24, 32, light);
        p.fill(24, 16, 40, 32, dark);
        p.fill(8, 32, 24, 48, dark);
        p.fill(24, 32, 40, 48, light);
        EXPECT_TRUE(samePicture(canvas.image(), expected, coloured ? "custom-bitmap-colour" : "custom-bitmap-mono"));
        // The palette is part of these 56 bytes, so recolouring the picture in place for the
        // monochrome panel would be noticed here.
        EXPECT_EQ(std::vector<BYTE>(d, d + 56), before) << "the project's picture is unchanged";
        scene.project.FreeBitmapsList();
    }
}

// The lever of a round 3D switch shows the first position, at the angle of
// the object's diagonal: its bar runs through the centre along that angle.
TEST(TouchDrawingTest, TheLeverOfARound3DSwitchLiesOnTheObjectsDiagonal) {
    TouchScene scene(true);
    DrawingCanvas canvas(120, 120);
    TouchRecord record(4, 1);
    record.cells(2, 2, 12, 6).colours(15, 2, 3, 4).textColours(12, 15).set16(tr::switches::kPositions, 2);
    auto desc = record.descriptor();
    rptest::draw(scene, *desc, canvas.dc());
    const QImage drawn = canvas.image();
    // The object is 96 x 96 from (8, 16): the square k is (10, 18)-(102, 110),
    // R = 46, and the diagonal's angle is 45 degrees.
    const double cx = 56, cy = 64, angle = std::atan(1.0);
    const QRgb lever = rgbOf(rptest::kPanel[12]) & 0xFFFFFF;
    // The points are parts of the radius, 46. For 0.7 the offset is 0.7 * 46 * 0.707 = 22.8 both
    // ways, which is pixel (78, 86); negative values lie on the other side of the centre. y grows
    // downwards, so the bar runs from top left to bottom right.
    for (double along : {-0.7, -0.4, 0.0, 0.4, 0.7}) {
        const int x = static_cast<int>(cx + std::cos(angle) * along * 46), y = static_cast<int>(cy + std::sin(angle) * along * 46);
        EXPECT_EQ(drawn.pixel(x, y) & 0xFFFFFF, lever) << along;
    }
    // 1.5708 is a quarter turn. The point, (36, 83), is inside the circle but off the bar, so a
    // disc filled with the lever's colour would fail here.
    const int x = static_cast<int>(cx + std::cos(angle + 1.5708) * 0.6 * 46);
    const int y = static_cast<int>(cy + std::sin(angle + 1.5708) * 0.6 * 46);
    EXPECT_NE(drawn.pixel(x, y) & 0xFFFFFF, lever) << "across the lever";
}

}  // namespace

namespace {

// A label wider than its button wraps at its blanks: three words that do not
// fit two by two take three lines above the button.
TEST(TouchDrawingTest, ALabelWrapsAtItsBlanks) {
    TouchScene scene(true);
    DrawingCanvas canvas(70, 120);
    TouchRecord record(0, 3);
    record.cells(2, 2, 6, 6).colours(1, 2, 12, 4).textColours(0, 15).set16(tr::common::kPlacement, 1).font(12);
    record.set32(tr::common::kLabel, scene.text("AAAA BBBB CCCC"));
    auto desc = record.descriptor();
    rptest::draw(scene, *desc, canvas.dc());
    LOGFONT font{};
    std::memcpy(&font, desc->Record().data() + tr::common::kFont, sizeof font);
    const HFONT made = CreateFontIndirect(&font);
    const HGDIOBJ old = SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(made));
    SIZE word{}, two{};
    GetTextExtentPoint32(canvas.dc(), "AAAA", 4, &word);
    GetTextExtentPoint32(canvas.dc(), "AAAA BBBB", 9, &two);
    SelectObject(canvas.dc(), old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(made));
    // The wrap depends on the font the system supplies, so the words are measured first: one must
    // fit into the 48 pixels of 6 cells and two must not. Otherwise the test stops here instead of
    // reporting a wrong line count.
    ASSERT_LT(word.cx, 48);
    ASSERT_GE(two.cx, 48) << "the fixture's words do not fit two by two";
    const QImage drawn = canvas.image();
    // With a line height of 14 the body would start at 16 + 42 = 58. The probes at x = 8, the
    // key's left edge, look at the first body row and at the row just above it.
    const int bodyTop = 16 + 3 * word.cy;
    const QRgb face = rgbOf(rptest::kPanel[12]) & 0xFFFFFF;
    EXPECT_EQ(drawn.pixel(8, bodyTop) & 0xFFFFFF, face) << "the button starts below three lines";
    EXPECT_EQ(drawn.pixel(8, bodyTop - 1) & 0xFFFFFF, 0xFFFFFFu);
    for (int line = 0; line < 3; ++line) {
        bool ink = false;
        for (int y = 16 + line * word.cy; y < 16 + (line + 1) * word.cy; ++y)
            for (int x = 8; x < 56; ++x) ink = ink || (drawn.pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu;
        EXPECT_TRUE(ink) << "line " << line;
    }
}

}  // namespace

namespace {

// The kind classes read their kind's record and write it back: what the
// object changed lands at its field, every other byte stays.
TEST(TouchDrawingTest, EachKindClassBuildsItsRecordFromTheObject) {
    // change edits the object, offset is the 16-bit field the edit must reach and expected the
    // value stored there. A switch takes at most 4 positions, so the request for 9 is stored as 4.
    // The casts in the table need Create to return a COOTCPushKey for kinds 2 and 3.
    struct Case {
        int kind;
        const char* className;
        void (*change)(COOTC&);
        std::size_t offset;
        WORD expected;
    };
    const Case cases[] = {
        {0, "function key", [](COOTC& o) { o.SetKeyCode(0x1234); }, tr::key::kKeyNumber, 0x1234},
        {1, "ASCII key", [](COOTC& o) { o.SetKeyCode(65); }, tr::key::kKeyNumber, 65},
        {2, "push button", [](COOTC& o) { static_cast<COOTCPushKey&>(o).behaviour = 3; }, tr::push::kBehaviour, 3},
        {3, "illuminated button", [](COOTC& o) { static_cast<COOTCPushKey&>(o).behaviour = 4; }, tr::illuminated::kBehaviour, 4},
        {4, "switch", [](COOTC& o) { o.SetSwitchPositions(9); }, tr::switches::kPositions, 4},
        {5, "light", [](COOTC& o) { o.depth = 7; }, tr::common::kDepth, 7},
        {6, "older key", [](COOTC& o) { o.SetOldKeyType(2); }, tr::generic::kKeyClass, 2},
    };
    for (const Case& c : cases) {
        TouchRecord record(c.kind, 3);
        // The 0x5A at byte 200 shows whether BuildRecord starts from the original bytes; a record
        // rebuilt from zeros would lose it.
        record.cells(3, 4, 5, 6).colours(1, 2, 3, 4).set16(tr::switches::kPositions, 3).set8(200, 0x5A);
        auto desc = record.descriptor();
        std::unique_ptr<COOTC> object = COOTC::Create(*desc, 0);
        ASSERT_EQ(object->kind, c.kind) << c.className;
        EXPECT_EQ(object->column, 3) << c.className;
        c.change(*object);
        std::vector<BYTE> built;
        object->BuildRecord(built);
        ASSERT_EQ(built.size(), tr::kRecordLengths[c.kind]) << c.className;
        WORD value = 0;
        std::memcpy(&value, built.data() + c.offset, 2);
        EXPECT_EQ(value, c.expected) << c.className;
        std::vector<BYTE> rest = built, original = desc->Record();
        // Clears the two bytes of the changed field in both copies, so that the comparison covers
        // the remaining ones.
        rest[c.offset] = rest[c.offset + 1] = original[c.offset] = original[c.offset + 1] = 0;
        EXPECT_EQ(rest, original) << c.className << ": nothing else changed";
    }
    TouchRecord meter(9, 0);
    auto desc = meter.descriptor();
    EXPECT_EQ(COOTC::Create(*desc, 0)->kind, 9) << "kinds without a class get the base object";
    COOTCSwitchKey switchKey;
    // Positions count from 0, so three of them allow 0 to 2. A position out of range returns 0; an
    // accepted one returns 1 and becomes the reference state.
    switchKey.SetSwitchPositions(3);
    EXPECT_EQ(switchKey.SetCurrentSwitchPosition(3), 0) << "no fourth position";
    EXPECT_EQ(switchKey.SetCurrentSwitchPosition(2), 1);
    EXPECT_EQ(switchKey.GetReferenceState(), 2);
    // Nine columns over three positions leave three for each label: ON with a blank, three blanks
    // for label 1, which is not set, and OFF. The 0x4000 in placement provides the one label row
    // that is returned.
    switchKey.columns = 9;
    switchKey.placement = 0x4000;
    switchKey.SetSwitchPositionLabel(0, "ON");
    switchKey.SetSwitchPositionLabel(2, "OFF");
    CString fitted;
    EXPECT_EQ(switchKey.GetFixedFontLabel(fitted), 1);
    EXPECT_STREQ(fitted, "ON    OFF");
}

}  // namespace
