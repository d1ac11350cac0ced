// A character rectangle drawn with the mouse on a graphic panel's page of the
// started editor, the tool taken from the drawing palette: the screen shows
// each of its corner and edge cells as the glyph of the display type's
// shipped panel font (FreeType's reading of the .FON), pixel for pixel at
// the page view's zoom, not a desktop face's rendering of the frame codes.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../EditorFixture.h"
#include "../PageDrawing.h"
#include "../PanelCells.h"
#include "PavimoSession.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"
#include "win32/path.h"

namespace {

using namespace std::chrono_literals;

constexpr UINT kCharRectTool = 33021;
// The drawing palette at the right of the editor's window, in screen
// coordinates on a 1280 by 1024 screen.
constexpr int kPaletteX = 1265;
constexpr int kPointerToolY = 76;
constexpr int kCharRectToolY = 216;
// The drag on the page, in screen coordinates.
constexpr int kDragLeft = 520, kDragTop = 330, kDragRight = 720, kDragBottom = 450;

using pavimoinput::GraphicModel;

class PanelFrameScreenTest : public shelltest::EditorFixture, public ::testing::WithParamInterface<GraphicModel> {
};

// The glyph of a code as FreeType reads it: ink at (x, y).
struct Glyph {
    const std::vector<std::vector<unsigned char>>* rows = nullptr;
    bool ink(int x, int y) const {
        return ((*rows)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
    }
};

Glyph glyphOf(const glyphs::testing::FreeTypeFont& font, int code) {
    return Glyph{&font.glyphs[static_cast<std::size_t>(code - shelltest::kFirstGlyphCode)]};
}

// The frame cells of a character rectangle as the screenshot shows them.
// The page view's zoom and scroll place panel pixel p at screen
// origin + scale * p on each axis: both are read from the frame's ink,
// whose outermost pixels are those of the corner glyphs, and every pixel of
// every corner and edge cell is then read at the centre of its zoomed place.
class ScreenFrame {
public:
    ScreenFrame(const QImage& screen, QRect area, const model::Rect& frame, int cellW, int cellH,
                const glyphs::testing::FreeTypeFont& font)
        : screen_(screen), frame_(frame), cellW_(cellW), cellH_(cellH), font_(font) {
        // The page's colour is at the search area's corner; the frame's ink
        // is the rarest other colour in it (an opaque frame fills its cells
        // with its background colour, which covers more than its strokes).
        page_ = rgb(area.left(), area.top());
        std::map<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (rgb(x, y) != page_) ++counts[rgb(x, y)];
        if (counts.empty()) return;
        ink_ = std::min_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        QRect inked;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (rgb(x, y) == ink_) inked |= QRect(x, y, 1, 1);
        // The ink's extent in panel pixels: from the top-left corner glyph's
        // first inked column and row to the bottom-right one's last.
        const Glyph topLeft = glyphOf(font, 218), bottomRight = glyphOf(font, 217);
        int firstX = cellW, firstY = cellH, lastX = -1, lastY = -1;
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x) {
                if (topLeft.ink(x, y)) firstX = std::min(firstX, x), firstY = std::min(firstY, y);
                if (bottomRight.ink(x, y)) lastX = std::max(lastX, x), lastY = std::max(lastY, y);
            }
        const double panelLeft = frame.left + firstX, panelRight = frame.right - cellW + lastX + 1;
        const double panelTop = frame.top + firstY, panelBottom = frame.bottom - cellH + lastY + 1;
        scaleX_ = (inked.right() + 1 - inked.left()) / (panelRight - panelLeft);
        scaleY_ = (inked.bottom() + 1 - inked.top()) / (panelBottom - panelTop);
        originX_ = inked.left() - scaleX_ * panelLeft;
        originY_ = inked.top() - scaleY_ * panelTop;
        found_ = true;
    }

    bool found() const { return found_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }

    // The cell at (left, top) in panel pixels, as '#' for ink and '.' for
    // paper (one colour, not the ink's); '?' for a pixel of a third colour.
    std::string shown(int left, int top) const {
        std::string out;
        QRgb paper = 0;
        bool paperSeen = false;
        for (int y = 0; y < cellH_; ++y) {
            for (int x = 0; x < cellW_; ++x) {
                const QRgb pixel = rgb(static_cast<int>(originX_ + scaleX_ * (left + x + 0.5)),
                                       static_cast<int>(originY_ + scaleY_ * (top + y + 0.5)));
                if (pixel == ink_) {
                    out += '#';
                    continue;
                }
                if (!paperSeen) paper = pixel, paperSeen = true;
                out += pixel == paper ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }

    std::string expected(int code) const {
        const Glyph glyph = glyphOf(font_, code);
        std::string out;
        for (int y = 0; y < cellH_; ++y) {
            for (int x = 0; x < cellW_; ++x) out += glyph.ink(x, y) ? '#' : '.';
            out += '\n';
        }
        return out;
    }

private:
    QRgb rgb(int x, int y) const {
        return x >= 0 && y >= 0 && x < screen_.width() && y < screen_.height() ? screen_.pixel(x, y) & 0xFFFFFF : 0;
    }

    const QImage& screen_;
    model::Rect frame_;
    int cellW_, cellH_;
    const glyphs::testing::FreeTypeFont& font_;
    QRgb page_ = 0, ink_ = 0;
    double scaleX_ = 0, scaleY_ = 0, originX_ = 0, originY_ = 0;
    bool found_ = false;
};

TEST_P(PanelFrameScreenTest, TheScreenShowsTheFrameInThePanelFontsGlyphs) {
    testsupport::TempFolder projects;
    std::filesystem::path shot;
    {
        const pavimoinput::KeptEditorSettings settings;
        // The user has turned the page's grid and the editor's crop marks
        // off, so that the screen shows the panel's own pixels only.
        const std::string ini = (std::filesystem::path(win32::programFolder()) / "Pavimo32.ini").string();
        WritePrivateProfileString("Pavimo", "GridMode", "0", ini.c_str());
        WritePrivateProfileString("Pavimo", "ShowCropMarks", "0", ini.c_str());
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, GetParam().listPosition));
        display.activate(project);
        pavimoinput::clickOnScreen(display, project, kPaletteX, kCharRectToolY);
        const realinput::Geometry client = display.geometry(project);
        display.drag(project, kDragLeft - client.x, kDragTop - client.y, kDragRight - client.x, kDragBottom - client.y);
        // The pointer tool, and a click on empty page: nothing is selected.
        pavimoinput::clickOnScreen(display, project, kPaletteX, kPointerToolY);
        pavimoinput::clickOnScreen(display, project, 900, 650);
        display.moveTo(project, 5 - client.x, 5 - client.y);
        display.sync();
        shot = display.screenshot("drawn");
        const bool saved = pavimoinput::saveByKey(display, project);
        EXPECT_TRUE(saved) << "the title still says changed: " << display.title(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    ASSERT_FALSE(shot.empty()) << "no screenshot";
    // Where the frame lies in panel pixels, and the display type's font.
    CPavimoDoc* doc = openOnShippedFolder(projects.path() / "Demo.ppr");
    ASSERT_NE(doc, nullptr);
    CPavOb* rect = shelltest::objectOfKind(shelltest::pageViewOf(doc), kCharRectTool);
    ASSERT_NE(rect, nullptr) << "no character rectangle on the page";
    // The rectangle covers the whole cells within its place.
    const model::Rect placed = rect->GetChunk()->GetRect().Normalized();
    std::string file;
    const glyphs::testing::FreeTypeFont font = shelltest::ShippedPanelFont(file);
    ASSERT_TRUE(font.loaded) << file;
    const int cellW = PanelWindow().display.charWidth, cellH = PanelWindow().display.charHeight;
    const model::Rect r{placed.left, placed.top, placed.left + (placed.right - placed.left) / cellW * cellW,
                        placed.top + (placed.bottom - placed.top) / cellH * cellH};
    ASSERT_GE(r.right - r.left, 3 * cellW);
    ASSERT_GE(r.bottom - r.top, 3 * cellH);

    const QImage screen = QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull()) << shot;
    const ScreenFrame shown(screen, QRect(QPoint(kDragLeft - 60, kDragTop - 60), QPoint(kDragRight + 60, kDragBottom + 60)),
                            r, cellW, cellH, font);
    ASSERT_TRUE(shown.found()) << "nothing drawn where the rectangle was dragged: " << shot;
    // One zoom on both axes, as the page view draws.
    EXPECT_NEAR(shown.scaleX(), shown.scaleY(), 0.05) << shot;
    EXPECT_GE(shown.scaleX(), 0.5) << shot;
    // The frame of the first style: corners top left, top right, bottom
    // left, bottom right; the horizontal edges between, the vertical ones.
    const int right = r.right - cellW, bottom = r.bottom - cellH;
    const struct {
        int left, top, code;
    } cells[] = {{r.left, r.top, 218}, {right, r.top, 191}, {r.left, bottom, 192}, {right, bottom, 217}};
    for (const auto& cell : cells)
        EXPECT_EQ(shown.shown(cell.left, cell.top), shown.expected(cell.code))
            << "cell at " << cell.left << "," << cell.top << " of " << shot;
    for (int x = r.left + cellW; x < right; x += cellW) {
        EXPECT_EQ(shown.shown(x, r.top), shown.expected(196)) << "top edge at " << x << " of " << shot;
        EXPECT_EQ(shown.shown(x, bottom), shown.expected(196)) << "bottom edge at " << x << " of " << shot;
    }
    for (int y = r.top + cellH; y < bottom; y += cellH) {
        EXPECT_EQ(shown.shown(r.left, y), shown.expected(179)) << "left edge at " << y << " of " << shot;
        EXPECT_EQ(shown.shown(right, y), shown.expected(179)) << "right edge at " << y << " of " << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, PanelFrameScreenTest,
                         ::testing::Values(GraphicModel{"MG320", 2}, GraphicModel{"MC640", 0}),
                         [](const ::testing::TestParamInfo<GraphicModel>& info) { return std::string(info.param.name); });

}  // namespace
