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
// Where the screenshot shows the page.
QRect shownPage(const std::filesystem::path& shot) {
    return pavimoinput::shownPage(QImage(QString::fromStdString(shot.string())));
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

// After Panel Setup changes the model the page is drawn at the zoom that
// fits it in the view, the zoom the editor names: the whole page shows, in
// the new panel's proportions, to the larger panel and back.
TEST(PavimoZoomInput, AfterAModelChangeTheWholePageShows) {
    testsupport::TempFolder projects;
    const pavimoinput::KeptEditorSettings settings;
    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo");
    const realinput::Window project = pavimoinput::newProject(display, projects.path());
    ASSERT_NE(project, 0u) << "the new project did not open";
    const struct {
        pavimoinput::GraphicModel model;
        int width, height;  // the panel's pixels
    } models[] = {{{"MC800", 1}, 800, 600}, {{"MC640", 0}, 640, 480}};
    const QRect view = pavimoinput::kPageViewArea;
    for (const auto& m : models) {
        SCOPED_TRACE(m.model.name);
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, m.model.listPosition));
        display.activate(project);
        const auto shot = settledShot(display, project, std::string("model-") + m.model.name);
        const QRect page = shownPage(shot);
        ASSERT_FALSE(page.isEmpty()) << "no page on " << shot;
        // A page cut by the view's edge would need scroll bars to reach.
        EXPECT_TRUE(page.left() > view.left() && page.top() > view.top() && page.right() < view.right() &&
                    page.bottom() < view.bottom())
            << "the page shows from " << page.left() << "," << page.top() << " to " << page.right() << ","
            << page.bottom() << ": " << shot;
        EXPECT_NEAR(double(page.width()) / page.height(), double(m.width) / m.height, 0.02) << shot;
    }
    display.key("alt+F4");
    if (display.waitForWindow("^Pavimo$", 10s) != 0) display.key("n");
    EXPECT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
}
