// The zoom a user gives the page of the started editor from its tool bar is
// kept with the project: saved, the program ended and started again on the
// project, the page shows as large as it was left.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <filesystem>
#include <string>

#include "PavimoSession.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"

namespace {

using namespace std::chrono_literals;

// The primary tool bar's Zoom Out button, in screen coordinates on a 1280
// by 1024 screen.
constexpr int kZoomOutX = 480, kZoomOutY = 50;
// The page of the new project's panel in its screen colour, within the
// part of the window the page view takes.
constexpr QRgb kPageColour = 0xFFFFC8;
const QRect kViewArea(QPoint(262, 70), QPoint(1250, 960));

// Where the screenshot shows the page: the bounds of its colour; empty
// when there is none.
QRect shownPage(const std::filesystem::path& shot) {
    const QImage screen = QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
    QRect page;
    if (screen.isNull()) return page;
    for (int y = kViewArea.top(); y <= kViewArea.bottom(); ++y)
        for (int x = kViewArea.left(); x <= kViewArea.right(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) == kPageColour) page |= QRect(x, y, 1, 1);
    return page;
}

// The screen after the pointer was moved off the page and the program drew
// what it was given.
std::filesystem::path settledShot(realinput::Display& display, realinput::Window window, const std::string& name) {
    const realinput::Geometry client = display.geometry(window);
    display.moveTo(window, 5 - client.x, 980 - client.y);
    display.sync();
    return display.screenshot(name);
}

TEST(PavimoZoomInput, TheZoomGivenFromTheToolBarComesBackWithTheProject) {
    testsupport::TempFolder projects;
    const pavimoinput::KeptEditorSettings settings;
    QRect opened, zoomed, reopened;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        const auto openedShot = settledShot(display, project, "opened");
        opened = shownPage(openedShot);
        ASSERT_FALSE(opened.isEmpty()) << "no page on " << openedShot;
        // Zoom Out twice, then Ctrl+S, waited for until the title loses its
        // changed mark, and the program ended from the window manager.
        for (int step = 0; step < 2; ++step) {
            pavimoinput::clickOnScreen(display, project, kZoomOutX, kZoomOutY);
            display.sync();
        }
        const auto zoomedShot = settledShot(display, project, "zoomed");
        zoomed = shownPage(zoomedShot);
        ASSERT_LT(zoomed.width(), opened.width()) << "Zoom Out left the page as it was: " << zoomedShot;
        const bool saved = pavimoinput::saveByKey(display, project);
        EXPECT_TRUE(saved) << "the title still says changed: " << display.title(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    const std::string header = (projects.path() / "Demo.ppr").string();
    const UINT stored = GetPrivateProfileInt("Prj_Summary\\Grid", "ZoomSize", 0, header.c_str());
    {
        // Started on the saved project as a double click on it starts it.
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo", {header});
        const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
        ASSERT_NE(project, 0u) << "the saved project did not open";
        const auto reopenedShot = settledShot(display, project, "reopened");
        reopened = shownPage(reopenedShot);
        EXPECT_EQ(reopened.size(), zoomed.size())
            << "the page was " << zoomed.width() << " by " << zoomed.height() << " pixels when saved, "
            << "the header keeps zoom " << stored << ": " << reopenedShot;
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
}

}  // namespace
