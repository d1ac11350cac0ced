// The drawing palette's pictures told apart as a new user tells them apart:
// the pointer rests on a button, the button's tip shows beside it with the
// short text of its command's string, and the status bar says the command's
// prompt. The tip is read from the window it shows in (titled with its
// text), the prompt from the screen's status bar.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PavimoSession.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The drawing palette is the bar at the right of the editor's window on a
// 1280 by 1024 screen.
constexpr int kPaletteX = 1265;

struct PaletteButton {
    const char* tip;  // the text after the line break of its command's string
    int paletteY;
};

const PaletteButton kButtons[] = {
    {"SVG Rectangle", 175},
    {"Oval", 219},
};

// The titles of the editor's windows on the screen.
std::set<std::string> shownTitles(realinput::Display& display, const realinput::Program& pavimo) {
    std::set<std::string> titles;
    for (const realinput::Window window : display.windowsOf(pavimo)) titles.insert(display.title(window));
    return titles;
}

// The left half of the bottom strip of the editor's window as the screen
// shows it: the status bar's first pane, where the prompt is written.
QImage statusStrip(const std::filesystem::path& screenshot, const realinput::Geometry& window) {
    QImage screen(QString::fromStdString(screenshot.string()));
    if (screen.isNull()) return {};
    return screen.copy(window.x, window.y + window.height - 22, window.width / 2, 20).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(PaletteTipsInputTest, APaletteButtonThePointerRestsOnShowsItsTipAndItsPrompt) {
    const pavimoinput::KeptEditorSettings settings;
    testsupport::TempFolder projects;
    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo");
    const realinput::Window project = pavimoinput::newProject(display, projects.path());
    ASSERT_NE(project, 0u) << "the new project did not open";
    display.activate(project);
    display.moveTo(project, 600, 400);
    display.sync();
    const realinput::Geometry frame = display.geometry(project);
    const QImage idle = statusStrip(display.screenshot("idle"), frame);
    std::vector<QImage> prompts;
    for (const PaletteButton& button : kButtons) {
        SCOPED_TRACE(button.tip);
        // Onto the button and still there, as a hand leaves the mouse.
        display.moveTo(project, kPaletteX - 3, button.paletteY - 2);
        display.moveTo(project, kPaletteX, button.paletteY);
        const bool tipShown = realinput::Display::waitUntil(
            [&] { return shownTitles(display, pavimo).count(button.tip) > 0; }, 10s);
        const auto shot = display.screenshot(std::string("resting-on-") + button.tip);
        std::string titles;
        for (const std::string& title : shownTitles(display, pavimo)) titles += "\"" + title + "\" ";
        EXPECT_TRUE(tipShown) << "no tip window says \"" << button.tip << "\"; the editor shows " << titles;
        prompts.push_back(statusStrip(shot, frame));
    }
    // Each button's prompt replaces the idle text, and the two prompts differ.
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_NE(prompts[0], idle) << "the status bar kept its idle text";
    EXPECT_NE(prompts[1], idle) << "the status bar kept its idle text";
    EXPECT_NE(prompts[0], prompts[1]) << "both buttons left the same text in the status bar";
}
