// The bitmap editor as a user meets it: a bitmap drawn on the page of a new
// colour project opens the editor, whose zoom slider shows its tick marks at
// 100 to 500 per cent, and whose status bar tells the tool, the pointer's
// place and the image size, read from the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "PavimoSession.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr int kPaletteX = 1265;
constexpr int kBitmapToolY = 241;

// Where the zoom slider's tick marks and its "100%" label lie in the editor's
// client area: the marks to the right of the slider's channel, the labels
// over its left part.
constexpr int kTicksLeft = 470, kTicksRight = 490;
constexpr int kLabelLeft = 437, kLabelRight = 468;
constexpr int kSliderTop = 30, kSliderBottom = 340;

// A point of the picture (the new bitmap, centred on the canvas).
constexpr int kPictureX = 278, kPictureY = 173;

bool dark(const QImage& screen, int x, int y) { return qGray(screen.pixel(x, y)) < 100; }

// The centres of the short dark runs down one column: the tick marks a
// column through them crosses.
std::vector<int> marksDown(const QImage& screen, int x, int top, int bottom) {
    std::vector<int> marks;
    for (int y = top; y <= bottom; ++y) {
        if (!dark(screen, x, y)) continue;
        int end = y;
        while (end < bottom && dark(screen, x, end + 1)) ++end;
        if (end - y < 3) marks.push_back((y + end) / 2);
        y = end;
    }
    return marks;
}

// The tick marks as the screen shows them: the column right of the channel
// that crosses the most of them.
std::vector<int> shownTicks(const QImage& screen, const realinput::Geometry& at) {
    std::vector<int> best;
    for (int x = at.x + kTicksLeft; x <= at.x + kTicksRight; ++x) {
        std::vector<int> marks = marksDown(screen, x, at.y + kSliderTop, at.y + kSliderBottom);
        if (marks.size() > best.size()) best = std::move(marks);
    }
    return best;
}

// The middle of the ink rows of the label area near a height.
int labelMiddleNear(const QImage& screen, const realinput::Geometry& at, int y) {
    int top = -1, bottom = -1;
    for (int row = y - 15; row <= y + 15; ++row)
        for (int x = at.x + kLabelLeft; x <= at.x + kLabelRight; ++x)
            if (dark(screen, x, row)) {
                if (top < 0) top = row;
                bottom = row;
                break;
            }
    return top < 0 ? -1 : (top + bottom) / 2;
}

// Whether a pane of the status bar along the editor's bottom shows text: the
// panes take two thirds, one sixth and one sixth of the width.
bool statusPaneHasText(const QImage& screen, const realinput::Geometry& at, int pane) {
    const int bounds[] = {0, at.width * 2 / 3, at.width * 5 / 6, at.width};
    for (int y = at.y + at.height - 16; y < at.y + at.height - 4; ++y)
        for (int x = at.x + bounds[pane] + 4; x < at.x + bounds[pane + 1] - 4; ++x)
            if (dark(screen, x, y)) return true;
    return false;
}

// A bitmap drawn on the page opens the editor; its zoom slider shows five
// evenly spaced marks, for 100 to 500 per cent, with the "100%" label
// centred on the mark of 100 (the slider runs from 600 at the top down to 10);
// the status bar fills as the pointer comes over the picture.
TEST(BitmapEditorRealInput, ShowsZoomTicksAtOneToFiveHundredPerCentAndItsStatusBar) {
    testsupport::TempFolder projects;
    const pavimoinput::KeptEditorSettings settings;
    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo");
    const realinput::Window project = pavimoinput::newProject(display, projects.path());
    ASSERT_NE(project, 0u) << "the new project did not open";
    ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, 0));
    display.activate(project);
    display.click(project, kPaletteX, kBitmapToolY);
    display.drag(project, 400, 600, 480, 660);
    const realinput::Window editor = display.waitForWindow("^Bitmap Editor$", 30s);
    ASSERT_NE(editor, 0u) << "drawing a bitmap opened no editor";
    display.activate(editor);
    display.sync();
    const QImage screen(QString::fromStdString(display.screenshot("editor").string()));
    ASSERT_FALSE(screen.isNull());
    const realinput::Geometry at = display.geometry(editor);

    const std::vector<int> ticks = shownTicks(screen, at);
    ASSERT_EQ(ticks.size(), 5u) << "tick marks on the zoom slider";
    const int spacing = (ticks.back() - ticks.front()) / 4;
    EXPECT_GT(spacing, 20) << "the marks are crowded";
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i] - ticks[i - 1], spacing, 2) << "mark " << i << " is not where its value puts it";
    EXPECT_NEAR(labelMiddleNear(screen, at, ticks.back()), ticks.back(), 3) << "the 100% label is off its mark";

    // The status bar along the bottom: the tool's hint in the first pane and
    // the image size in the last; the pointer's place shows in the middle
    // one once the pointer is over the picture.
    EXPECT_TRUE(statusPaneHasText(screen, at, 0)) << "no tool hint in the status bar";
    EXPECT_FALSE(statusPaneHasText(screen, at, 1)) << "a pointer place before the pointer came";
    EXPECT_TRUE(statusPaneHasText(screen, at, 2)) << "no image size in the status bar";
    display.moveTo(editor, kPictureX, kPictureY);
    display.sync();
    const QImage pointed(QString::fromStdString(display.screenshot("pointer-on-picture").string()));
    EXPECT_TRUE(statusPaneHasText(pointed, at, 1)) << "no pointer place in the status bar";

    display.key("Escape");
    EXPECT_TRUE(display.waitForNoWindow("^Bitmap Editor$", 20s)) << "Cancel left the editor open";
    display.activate(project);
    display.key("alt+F4");
    const realinput::Window question = display.waitForWindow("^Pavimo$", 30s);
    if (question) {
        display.activate(question);
        display.key("n");
    }
    EXPECT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
}

}  // namespace
