// The panel model of a new project under real input: a fresh user (own home
// and settings folders, the program folder as it ships) gets the colour
// touch panel the editor ships as its default; once Panel Setup chose
// another model, later new projects take that one, in the same session and
// after the editor was started again.
#include <gtest/gtest.h>

#include <QRect>
#include <cmath>
#include <filesystem>
#include <string>

#include "PavimoSession.h"
#include "ProjectZoom.h"
#include "testsupport/ProgramFolderFile.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"
#include "win32/path.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The shipped default's 640 x 480 pixels; Panel Setup's list position of
// the character panel MK40 (the list is sorted by name).
constexpr double kDefaultModelRatio = 640.0 / 480.0;
constexpr int kCharacterModelPosition = 3;

double ratioOf(const QRect& page) { return page.isEmpty() ? 0 : double(page.width()) / page.height(); }

// The page of the project's window as the screen shows it once settled.
QRect pageOf(realinput::Display& display, realinput::Window project, const std::string& name, fs::path& shot) {
    display.activate(project);
    shot = pavimoinput::settledShot(display, project, name);
    return pavimoinput::shownPage(shot);
}

// File > Close on a saved project: false when its window stays.
bool closeProject(realinput::Display& display, realinput::Window project) {
    display.activate(project);
    display.key("alt+f");
    display.key("c");
    return display.waitForNoWindow("^Pavimo - Demo", 60s);
}

TEST(NewProjectModelInput, AFreshUserGetsTheShippedModelAndLaterProjectsTheLastChosen) {
    // The editor writes only the user's copies; the shipped files stay.
    const testsupport::ProgramFolderFile main{"Pavimo32.ini", testsupport::ProgramFolderFile::AsItIs{}};
    const testsupport::ProgramFolderFile userSettings{"Panels/userset.dat", testsupport::ProgramFolderFile::AsItIs{}};
    ASSERT_FALSE(fs::exists(main.userCopy())) << "not a fresh user: " << main.userCopy();
    testsupport::TempFolder projects;
    for (const char* name : {"first", "second", "third"}) fs::create_directories(projects.path() / name);

    double chosenRatio = 0;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path() / "first");
        ASSERT_NE(project, 0u) << "the new project did not open";
        fs::path shot;
        const QRect fresh = pageOf(display, project, "fresh", shot);
        ASSERT_FALSE(fresh.isEmpty()) << "no page on " << shot;
        EXPECT_NEAR(ratioOf(fresh), kDefaultModelRatio, 0.02)
            << "the new project's page is " << fresh.width() << " x " << fresh.height() << ": " << shot;

        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, kCharacterModelPosition)) << "Panel Setup";
        const QRect chosen = pageOf(display, project, "chosen", shot);
        ASSERT_FALSE(chosen.isEmpty()) << "no page on " << shot;
        chosenRatio = ratioOf(chosen);
        ASSERT_GT(std::abs(chosenRatio - kDefaultModelRatio), 0.2) << "the model did not change: " << shot;
        ASSERT_TRUE(pavimoinput::saveByKey(display, project));
        ASSERT_TRUE(closeProject(display, project)) << "the project's window stays";

        const realinput::Window next = pavimoinput::newProject(display, projects.path() / "second");
        ASSERT_NE(next, 0u) << "the second new project did not open";
        const QRect again = pageOf(display, next, "next-new", shot);
        EXPECT_NEAR(ratioOf(again), chosenRatio, 0.02) << "not the model chosen last: " << shot;
        display.key("alt+F4");
        if (display.waitForWindow("^Pavimo$", 10s) != 0) display.key("n");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path() / "third");
        ASSERT_NE(project, 0u) << "the new project after the restart did not open";
        fs::path shot;
        const QRect restarted = pageOf(display, project, "restarted-new", shot);
        EXPECT_NEAR(ratioOf(restarted), chosenRatio, 0.02) << "not the model chosen last: " << shot;
        display.key("alt+F4");
        if (display.waitForWindow("^Pavimo$", 10s) != 0) display.key("n");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    // The choice lives in the user's copy of the main INI file.
    char model[64] = {};
    GetPrivateProfileString("Panel Setup", "ModelName", "", model, sizeof model, main.userCopy().c_str());
    EXPECT_STREQ(model, "MK40");
}

}  // namespace
