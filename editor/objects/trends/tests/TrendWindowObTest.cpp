// The trend window object: its plot area, grid, frame and curves drawn on a
// canvas, and its description.
#include <gtest/gtest.h>

#include <memory>

#include "model/touch/TrendWndData.h"

#include "DrawCanvas.h"
#include "ModelTestSupport.h"
#include "drawcore/PanelColours.h"
#include "testsupport/DialogPictures.h"
#include "trends/TrendWindowOb.h"
#include "win32ui/gdi.h"

#include <QImage>
#include <QString>

namespace {

// Draws trend windows into a bitmap canvas and compares single pixels with palette colours, so
// every probe point follows from the window's rectangle and percentages. The fixture sets up one
// plain window, each test changes a few of its fields, and Draw then renders it. Curve supplies
// the curves for these tests and for the gallery, which saves a picture instead of probing it.
// This helper masks off the top byte of the colour, leaving the red, green and blue that a pixel
// holds.
COLORREF Colour(int index) { return draw::GetDrawColor(index, 0) & 0xFFFFFF; }

std::unique_ptr<CTrendCurveData> Curve(const std::string& name, int direction = 0) {
    auto curve = std::make_unique<CTrendCurveData>();
    curve->SetBuffer(1, name);
    // Replaces all the flags with the direction alone: 0 runs left to right and 2 runs upwards.
    curve->GetCurveRecord().flags = static_cast<WORD>(direction << TRENDCURVE_DIRECTION_SHIFT);
    curve->GetCurveRecord().colour = 12;
    // Every sample 0: the curve runs along the plot's bottom (its right in a turned window).
    curve->GetPreview().SetSamples(std::vector<LONG>(10, 0));
    return curve;
}

class TrendWindowDrawing : public ::testing::Test {
protected:
    TrendWindowDrawing() {
        window.SetDefaults();
        window.SetRectExact({10, 10, 210, 110});
        sTRENDWNDREC& r = window.GetWindowRecord();
        r.touch.head.paletteKind = 0;
        r.touch.head.drawMode = 2;
        r.touch.textBackground = 2;
        r.background = 9;
        r.frameWidth = 0;
        r.frameColour = 0;
        r.plotBackground = 15;
        r.plotFrameWidth = 0;
        // Left, top, width and height in percent of the window. For a window 200 wide and 100 high
        // at (10, 10) the plot starts at 10 + 20 = 30 both ways and is 160 by 70, so it ends at
        // (190, 100).
        r.plot[0] = 10, r.plot[1] = 20, r.plot[2] = 80, r.plot[3] = 70;
        r.xGrid = 0;
        window.yGrid = 0;
    }
    void Draw(int flags = 0) {
        // A new object for each drawing, built on the same window data, so changes a test makes
        // between two drawings take effect.
        CTrendWindowOb object(&window);
        object.Draw(&canvas.dc, nullptr, flags);
    }

    ModelEnvironment environment;
    CTrendWndData window;
    DrawCanvas canvas{240, 140};
};

// The marks are the lines strictly between the two ends: 3 marks cut a length of 400 into 4 parts
// of 100. The start is added, so 50 to 450 begins at 150. With no marks there are no lines. A
// frame takes its width off all four sides.
TEST(TrendWindowGeometry, ThePlotAreaAndTheGridLinesFollowTheirPercentagesAndMarks) {
    sTRENDWNDREC record{};
    record.plot[0] = 0, record.plot[1] = 20, record.plot[2] = 100, record.plot[3] = 80;
    EXPECT_EQ(trends::PlotRect(record, {10, 10, 210, 110}), (model::Rect{10, 30, 210, 110}));
    EXPECT_EQ(trends::GridLinePositions(0, 400, 3), (std::vector<LONG>{100, 200, 300}));
    EXPECT_EQ(trends::GridLinePositions(50, 450, 3), (std::vector<LONG>{150, 250, 350}));
    EXPECT_TRUE(trends::GridLinePositions(0, 400, 0).empty());
    EXPECT_EQ(trends::InsideFrame({0, 0, 100, 50}, 3), (model::Rect{3, 3, 97, 47}));
}

// The frame's own colour is 0 here, so finding 9 at x = 10, the window's first column, shows that
// the background colour is used instead.
TEST_F(TrendWindowDrawing, AFrameOfWidthZeroIsOnePixelOfTheBackground) {
    window.GetWindowRecord().background = 9;
    Draw();
    EXPECT_EQ(canvas.At(10, 60), Colour(9)) << "the border";
    EXPECT_EQ(canvas.At(15, 60), Colour(9)) << "the window's background";
    EXPECT_EQ(canvas.At(100, 60), Colour(15)) << "the plot's background";
}

// Four pixels from the plot's left edge cover x = 30 to 33. The probes at 29 and 34 are the
// nearest ones outside and inside the frame.
TEST_F(TrendWindowDrawing, AWidePlotFrameStaysInsideThePlotArea) {
    window.GetWindowRecord().plotFrameWidth = 4;
    window.GetWindowRecord().plotFrameColour = 12;
    Draw();
    // The plot is (30, 30) to (190, 100).
    EXPECT_EQ(canvas.At(30, 60), Colour(12));
    EXPECT_EQ(canvas.At(33, 60), Colour(12));
    EXPECT_EQ(canvas.At(29, 60), Colour(9)) << "nothing of the frame outside";
    EXPECT_EQ(canvas.At(34, 60), Colour(15));
}

// One mark halves the plot. Turned, the value line is at x = 30 + 160 / 2 = 110; running left to
// right it is at y = 30 + 70 / 2 = 65. The first curve's direction decides for the window.
TEST_F(TrendWindowDrawing, AFirstCurveRunningUpTurnsTheValueGridVertical) {
    window.yGrid = 1;
    window.yGridMarks = 1;
    window.yGridColour = 10;
    window.AddCurve(Curve("A", 2));
    Draw();
    // The plot is (30, 30) to (190, 100): one value line at x = 110.
    EXPECT_EQ(canvas.At(110, 40), Colour(10));
    EXPECT_NE(canvas.At(60, 65), Colour(10)) << "no horizontal value line";
    // Without this, the lines of the first drawing could still be on the canvas for the second
    // check.
    canvas.Clear();
    window.GetCurve(0)->GetCurveRecord().flags = 0;
    Draw();
    EXPECT_EQ(canvas.At(60, 65), Colour(10)) << "across in a window running left to right";
}

TEST_F(TrendWindowDrawing, CurvesAndGridAreOnlyInTheEditorsPicture) {
    window.AddCurve(Curve("A"));
    Draw();
    EXPECT_EQ(canvas.At(100, 100), Colour(12)) << "the curve along the bottom edge";
    // The curve's pixels must be gone before drawing again, or the last check would find the old
    // ones.
    canvas.Clear();
    Draw(1);
    EXPECT_NE(canvas.At(100, 100), Colour(12));
}

// Each curve follows on a new line indented by five blanks, in the order added, with no line break
// after the last.
TEST_F(TrendWindowDrawing, TheDescriptionNamesEachCurve) {
    window.AddCurve(Curve("A"));
    window.AddCurve(Curve("B"));
    CTrendWindowOb object(&window);
    CString text;
    object.GetDescription(text);
    EXPECT_STREQ(text.GetString(), " Trend Window \r\n     A\r\n     B");
}

// A picture of trend windows for a reader: each curve type, widths, a
// turned window and grids, as the editor shows them.
TEST(TrendWindowGallery, EveryCurveTypeInAWindow) {
    ModelEnvironment environment;
    environment.panel.colour = true;
    environment.panel.colourBits = 4;
    DrawCanvas canvas{640, 260};
    // Builds a window of the given rectangle with one curve per pair of type and width. All of its
    // curves run in the same direction.
    const auto window = [](model::Rect at, int direction, std::vector<std::pair<int, int>> typesAndWidths) {
        auto data = std::make_unique<CTrendWndData>();
        data->SetDefaults();
        data->SetRectExact(at);
        sTRENDWNDREC& r = data->GetWindowRecord();
        r.touch.head.paletteKind = 0;
        r.touch.head.drawMode = 2;
        r.touch.textBackground = 2;
        r.background = 7, r.frameWidth = 2, r.frameColour = 0;
        r.plotBackground = 15, r.plotFrameWidth = 1, r.plotFrameColour = 8;
        r.plot[0] = 5, r.plot[1] = 15, r.plot[2] = 90, r.plot[3] = 80;
        r.xGrid = 1, r.xGridMarks = 4, r.xGridColour = 8;
        data->yGrid = 1, data->yGridMarks = 3, data->yGridColour = 8;
        // Counts up from 9 for each curve, replacing the colour set by Curve, so curves that share
        // the same samples can be told apart.
        int colour = 9;
        for (auto [type, width] : typesAndWidths) {
            auto curve = Curve("C", direction);
            curve->GetPreview().GenerateSamples();
            curve->GetPreview().SetSamples({10, 40, 35, 80, 60, 20, 50, 90, 70, 30, 55});
            curve->SetDrawStyle(type);
            curve->SetSize(width);
            curve->GetCurveRecord().colour = static_cast<BYTE>(colour++);
            data->AddCurve(std::move(curve));
        }
        return data;
    };
    // Together the windows cover types 0 to 6 and the directions 0, 2 and 3. Their rectangles lie
    // 10 pixels apart within the 640 by 260 canvas, so none draws over another.
    std::vector<std::unique_ptr<CTrendWndData>> windows;
    windows.push_back(window({10, 10, 210, 120}, 0, {{0, 0}, {3, 1}}));
    windows.push_back(window({220, 10, 420, 120}, 0, {{1, 2}}));
    windows.push_back(window({430, 10, 630, 120}, 0, {{2, 2}}));
    windows.push_back(window({10, 130, 210, 250}, 0, {{4, 0}, {5, 1}, {6, 2}}));
    windows.push_back(window({220, 130, 420, 250}, 2, {{0, 1}}));
    windows.push_back(window({430, 130, 630, 250}, 3, {{2, 1}}));
    for (auto& data : windows) {
        CTrendWindowOb object(data.get());
        object.Draw(&canvas.dc, nullptr, 0);
    }
    const QImage* image = win32::imageOfBitmap(canvas.bitmap);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->save(QString::fromStdString((testsupport::dialogPictureFolder() / "TrendWindowGallery.png").string())));
}

}  // namespace
