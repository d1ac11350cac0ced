// Pavimo under real input, its shortest day: Ctrl+N, a project named and
// placed by typing in the new-project dialog, a rectangle drawn on its page
// with the mouse, the window closed from the window manager with the project
// saved, the process ended and the recent-file list written.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

TEST(PavimoRealInput, ANewProjectGetsARectangleIsSavedOnCloseAndTheProgramEnds) {
    testsupport::TempFolder folder;
    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo");
    const realinput::Window main = display.waitForWindow("^Pavimo$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.key("ctrl+n");
    const realinput::Window wizard = display.waitForWindow("^New Project$");
    ASSERT_NE(wizard, 0u);
    display.activate(wizard);
    display.click(wizard, 370, 77);  // "Project name"
    display.type("Demo");
    display.click(wizard, 360, 129);  // "Location"
    display.key("ctrl+a");
    display.type(folder.path().string());
    display.screenshot("named");
    display.key("Return");
    // What the editor asks on the way (a controller it cannot find) is confirmed.
    realinput::Window project = 0;
    realinput::Display::waitUntil(
        [&] {
            const auto opened = display.findWindows("^Pavimo - Demo");
            if (!opened.empty()) project = opened.front();
            else if (display.findWindows("^Pavimo$").size() > 1) display.key("Return");
            return project != 0;
        },
        60s);
    ASSERT_NE(project, 0u) << "the new project did not open";
    display.activate(project);
    display.screenshot("opened");
    // The rectangle tool of the drawing bar at the right, then a drag on the page.
    display.click(project, 1265, 196);
    display.drag(project, 700, 430, 800, 500);
    display.screenshot("drawn");
    display.key("alt+F4");
    const realinput::Window question = display.waitForWindow("^Pavimo$");
    ASSERT_NE(question, 0u);
    display.key("y");  // save the changes
    ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    EXPECT_EQ(pavimo.exitCode(), 0);
    const auto saved = folder.path() / "Demo.ppr";
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(realinput::userRegistryText("Software\\Quen\\Pavimo\\Recent File List", "File1"), saved.string());
}

}  // namespace
