// The zoom a user gives the page of the started editor from its tool bar is
// kept with the project: saved, the program ended and started again on the
// project, the page shows as large as it was left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
