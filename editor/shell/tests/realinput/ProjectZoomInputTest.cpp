// The zoom a user gives the page of the started editor from its tool bar is
// kept with the project: saved, the program ended and started again on the
// project, the page shows as large as it was left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PavimoSession.h"
#include "ProjectZoom.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"

namespace {

using namespace std::chrono_literals;

TEST(PavimoZoomInput, TheZoomGivenFromTheToolBarComesBackWithTheProject) {
    testsupport::TempFolder projects;
    const pavimoinput::KeptEditorSettings settings;
    QRect opened, zoomed, reopened;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        const auto openedShot = pavimoinput::settledShot(display, project, "opened");
        opened = pavimoinput::shownPage(openedShot);
        ASSERT_FALSE(opened.isEmpty()) << "no page on " << openedShot;
        // Zoom Out twice, then Ctrl+S, waited for until the title loses its
        // changed mark, and the program ended from the window manager.
        for (int step = 0; step < 2; ++step) {
            pavimoinput::clickOnScreen(display, project, pavimoinput::kZoomOutX, pavimoinput::kZoomOutY);
            display.sync();
        }
        const auto zoomedShot = pavimoinput::settledShot(display, project, "zoomed");
        zoomed = pavimoinput::shownPage(zoomedShot);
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
        const auto reopenedShot = pavimoinput::settledShot(display, project, "reopened");
        reopened = pavimoinput::shownPage(reopenedShot);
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
    std::vector<realinput::Geometry> sheetsAt;
    for (const auto& m : models) {
        SCOPED_TRACE(m.model.name);
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, m.model.listPosition, &sheetsAt.emplace_back()));
        display.activate(project);
        const auto shot = pavimoinput::settledShot(display, project, std::string("model-") + m.model.name);
        const QRect page = pavimoinput::shownPage(shot);
        ASSERT_FALSE(page.isEmpty()) << "no page on " << shot;
        // A page cut by the view's edge would need scroll bars to reach.
        EXPECT_TRUE(page.left() > view.left() && page.top() > view.top() && page.right() < view.right() &&
                    page.bottom() < view.bottom())
            << "the page shows from " << page.left() << "," << page.top() << " to " << page.right() << ","
            << page.bottom() << ": " << shot;
        EXPECT_NEAR(double(page.width()) / page.height(), double(m.width) / m.height, 0.02) << shot;
    }
    // Panel Setup opens where it opened the first time, over the editor's middle.
    const realinput::Geometry main = display.geometry(project);
    for (const realinput::Geometry& at : sheetsAt) {
        EXPECT_EQ(at.x, sheetsAt.front().x);
        EXPECT_EQ(at.y, sheetsAt.front().y);
        EXPECT_NEAR(at.x + at.width / 2, main.x + main.width / 2, 40) << at.x << "," << at.y;
        EXPECT_NEAR(at.y + at.height / 2, main.y + main.height / 2, 40) << at.x << "," << at.y;
    }
    display.key("alt+F4");
    if (display.waitForWindow("^Pavimo$", 10s) != 0) display.key("n");
    EXPECT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
}
