// New objects placed with the mouse and the keyboard on a colour panel's page
// in the started editor are readable: a static text, a numeric field and a
// character rectangle are drawn in the model's default foreground, which is not the
// page's colour, as the screen shows them (the user's text colour blue, so
// that neither the grid's black nor white passes for it). A character line dragged along a
// row shows its line characters, and the project saved and opened again
// keeps a line one cell high that draws them.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <string>

#include "../EditorFixture.h"
#include "../PageDrawing.h"
#include "../PanelCells.h"
#include "PavimoSession.h"
#include "model/pages/ShapeData.h"
#include "testsupport/ProgramFolderFile.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The drawing palette is the bar at the right of the editor's window on a
// 1280 by 1024 screen (window coordinates).
constexpr int kPaletteX = 1265;
constexpr int kPointerToolY = 57;
constexpr int kLineToolY = 153;
constexpr int kRectangleToolY = 197;
constexpr int kNumericToolY = 525;
constexpr UINT kCharLineKind = 33027;

// The page's colour as shipped (ScreenBgrColor), the grid's and crop marks'
// (GridColor), and the text colour the test gives both colour display types
// in the user's settings (ScreenTextColor), one of the sixteen panel colours.
constexpr QRgb kPageColour = 0xFFFFC8;
constexpr QRgb kGridColour = 0x000000;
constexpr QRgb kDefaultForeground = 0x0000FF;
constexpr char kUserColours[] = "[DTYPE14]\nScreenTextColor=0,0,255\n[DTYPE16]\nScreenTextColor=0,0,255\n";

struct Ink {
    int pixels = 0;      // neither the page's nor the grid's colour
    int foreground = 0;  // of them, in the default foreground
    int longestRow = 0;  // the most of them on one row
};

// The pixels of a box of the screen, in window coordinates, the box's edges
// (where crop marks lie) left out; the grid's colour counts as ink when
// asked.
Ink inkIn(const QImage& screen, const realinput::Geometry& window, int left, int top, int right, int bottom,
          bool gridIsInk = false) {
    Ink ink;
    for (int y = window.y + top + 2; y < window.y + bottom - 2; ++y) {
        int row = 0;
        for (int x = window.x + left + 2; x < window.x + right - 2; ++x) {
            const QRgb colour = screen.pixel(x, y) & 0xFFFFFF;
            if (colour == kPageColour || (colour == kGridColour && !gridIsInk)) continue;
            ++ink.pixels, ++row;
            if (colour == kDefaultForeground) ++ink.foreground;
        }
        ink.longestRow = std::max(ink.longestRow, row);
    }
    return ink;
}

using pavimoinput::GraphicModel;

class NewObjectColoursInputTest : public shelltest::EditorFixture, public ::testing::WithParamInterface<GraphicModel> {};

TEST_P(NewObjectColoursInputTest, ANewTextAndRectangleShowInTheDefaultForeground) {
    testsupport::TempFolder projects;
    const pavimoinput::KeptEditorSettings settings;
    const testsupport::UserCopy colours("Panels/userset.dat", kUserColours);
    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo");
    const realinput::Window project = pavimoinput::newProject(display, projects.path());
    ASSERT_NE(project, 0u) << "the new project did not open";
    ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, GetParam().listPosition));
    display.activate(project);
    // Insert > Text, a click on the page, the text typed.
    pavimoinput::clickOnScreen(display, project, 143, 28);
    display.sync();
    pavimoinput::clickOnScreen(display, project, 162, 48);
    display.click(project, 400, 400);
    display.type("Pump 1");
    // A character rectangle dragged below it.
    display.click(project, kPaletteX, kRectangleToolY);
    display.drag(project, 400, 520, 560, 600);
    // A numeric field at the text's right, its sheet taken as it opens.
    display.click(project, kPaletteX, kNumericToolY);
    display.drag(project, 640, 400, 760, 430);
    const realinput::Window sheet = display.waitForWindow("^Numeric Field Properties$", 30s);
    ASSERT_NE(sheet, 0u) << "the numeric field's sheet did not open";
    display.activate(sheet);
    // Its controller address, given in the address dialog its "..." opens.
    display.click(sheet, 416, 94);
    const realinput::Window address = display.waitForWindow("^Data Field Properties$", 30s);
    ASSERT_NE(address, 0u) << "the address dialog did not open";
    display.activate(address);
    display.click(address, 163, 92);
    display.key("End shift+Home");
    display.type("400012");
    display.key("Tab");
    display.click(address, 304, 387);  // OK
    ASSERT_TRUE(display.waitForNoWindow("^Data Field Properties$", 30s));
    display.activate(sheet);
    display.screenshot("numeric-sheet");
    display.click(sheet, 216, 322);  // OK
    ASSERT_TRUE(display.waitForNoWindow("Properties$", 30s)) << "the numeric field's sheet stays open";
    display.activate(project);
    // The pointer tool and a click on empty page: nothing stays selected.
    display.click(project, kPaletteX, kPointerToolY);
    display.click(project, 900, 800);
    display.sync();
    QImage screen(QString::fromStdString(display.screenshot("placed").string()));
    ASSERT_FALSE(screen.isNull());
    screen = screen.convertToFormat(QImage::Format_RGB32);
    const realinput::Geometry window = display.geometry(project);
    ASSERT_EQ(screen.pixel(window.x + 900, window.y + 700) & 0xFFFFFF, kPageColour) << "the page's colour";
    const Ink text = inkIn(screen, window, 396, 396, 470, 420);
    EXPECT_GT(text.pixels, 40) << "the text does not show on the page";
    EXPECT_EQ(text.foreground, text.pixels) << "the text is drawn in another colour than the default foreground";
    const Ink field = inkIn(screen, window, 636, 396, 764, 434);
    EXPECT_GT(field.pixels, 40) << "the numeric field does not show on the page";
    EXPECT_EQ(field.foreground, field.pixels) << "the field is drawn in another colour than the default foreground";
    // A filled rectangle lies on the default background, its frame's
    // characters in the default foreground.
    const Ink frame = inkIn(screen, window, 396, 516, 564, 604);
    EXPECT_GT(frame.foreground, 40) << "the rectangle's frame is not in the default foreground";
    display.key("alt+F4");
    // The unsaved project is given up.
    if (display.waitForWindow("^Pavimo$", 10s) != 0) display.key("n");
    EXPECT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
}

// Rows the lines are dragged along, in window coordinates: 37 pixels apart,
// so that at the page's zoom they fall at every height within a cell.
constexpr int kLineRows[] = {157, 194, 231, 268, 305, 342, 379, 416, 453, 490, 527, 564};
constexpr int kLineFrom = 620, kLineTo = 760;
constexpr int kSnapButtonX = 36, kSnapButtonY = 970;
constexpr int kZoomX = 425, kZoomY = 31;

TEST_F(NewObjectColoursInputTest, ACharacterLineDraggedAlongARowShowsItsCharacters) {
    testsupport::TempFolder projects;
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, 0));  // MC640
        display.activate(project);
        // Snap to Grid, on as the editor starts, turned off on the view bar
        // (a drag along a row then has no height at all), and the page at
        // its own size, typed into the zoom box.
        display.click(project, kSnapButtonX, kSnapButtonY);
        display.click(project, kZoomX, kZoomY);
        display.key("ctrl+a");
        display.type("100");
        display.key("Return");
        display.sync();
        display.screenshot("snap-off");
        for (const int y : kLineRows) {
            display.click(project, kPaletteX, kLineToolY);
            display.drag(project, kLineFrom, y, kLineTo, y);
        }
        display.click(project, kPaletteX, kPointerToolY);
        display.click(project, 900, 800);
        display.sync();
        QImage screen(QString::fromStdString(display.screenshot("lines").string()));
        ASSERT_FALSE(screen.isNull());
        screen = screen.convertToFormat(QImage::Format_RGB32);
        const realinput::Geometry window = display.geometry(project);
        // In the cell row of each drag, the crop marks at its ends left out:
        // a stroke across it, longer than the grid's dots or crop marks make.
        for (const int y : kLineRows) {
            const Ink line = inkIn(screen, window, kLineFrom + 6, y - 4, kLineTo - 6, y + 36, true);
            EXPECT_GT(line.longestRow, 80) << "the line dragged along " << y << " shows nothing but its crop marks";
        }
        EXPECT_TRUE(pavimoinput::saveByKey(display, project)) << display.title(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    CPavimoDoc* doc = openOnShippedFolder(projects.path() / "Demo.ppr");
    ASSERT_NE(doc, nullptr);
    int lines = 0;
    for (CPavOb* object : shelltest::pageViewOf(doc)->GetPageObjects().GetObjects()) {
        if (object->GetKind() != kCharLineKind) continue;
        ++lines;
        const auto* line = dynamic_cast<const CCharLineData*>(object->GetChunk());
        ASSERT_NE(line, nullptr);
        const model::Rect r = object->GetChunk()->GetRect().Normalized();
        SCOPED_TRACE("line at row " + std::to_string(r.top));
        EXPECT_EQ(line->GetShapeStyle(), 128) << "a single horizontal line";
        EXPECT_EQ(line->GetSizeInCells().cy, 1) << "a character line is one cell high";
        EXPECT_GE(line->GetSizeInCells().cx, 4) << "the drag's length, at the page's zoom";
        shelltest::Canvas canvas(r.right + 8, r.bottom + 8, RGB(255, 255, 200));
        object->SetCropMarks(0);
        object->Draw(&canvas.dc);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) ink += canvas.At(x, y) != RGB(255, 255, 200);
        EXPECT_GT(ink, 20) << "the reopened line draws nothing";
    }
    EXPECT_EQ(lines, static_cast<int>(std::size(kLineRows))) << "character lines on the reopened page";
}

INSTANTIATE_TEST_SUITE_P(ColourModels, NewObjectColoursInputTest,
                         ::testing::Values(GraphicModel{"MC640", 0}, GraphicModel{"MC800", 1}),
                         [](const ::testing::TestParamInfo<GraphicModel>& info) { return std::string(info.param.name); });

}  // namespace
