// The ways out of the File menu under real input: Close on a changed
// project asks to save it, saves it and closes it while the editor goes on;
// Exit asks the same, saves and ends the program. What the user would lose
// is read back from the saved project in an editor of this process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../EditorFixture.h"
#include "PavimoSession.h"
#include "model/chunks/ObDataChunk.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/sharelock.h"

namespace {

using namespace std::chrono_literals;

// Where things lie on a 1280 by 1024 screen with the program folder's fonts:
// the rectangle tool of the drawing bar at the right (in the window), the new
// project's page (its first cell's corner and a cell's size at 202 %), the
// File title of the menu bar (right of the maximised page window's icon) and
// the last item of its pop-up (Exit), on the screen.
constexpr int kRectangleToolX = 1265, kRectangleToolY = 196;
constexpr int kPageX = 514, kPageY = 487;
constexpr double kCellWidth = 12.12, kCellHeight = 16.25;
constexpr int kFileTitleX = 40, kFileTitleY = 28;
constexpr int kExitItemX = 45;

class PavimoFileMenu : public shelltest::EditorFixture {
protected:
    // A rectangle drawn on the page with the mouse, over columns 5 to 16 of
    // its first two rows: the project is changed.
    static void drawRectangle(realinput::Display& display, realinput::Window project) {
        display.click(project, kRectangleToolX, kRectangleToolY);
        const realinput::Geometry client = display.geometry(project);
        const auto x = [&](double column) { return static_cast<int>(kPageX + kCellWidth * column) - client.x; };
        const auto y = [&](double row) { return static_cast<int>(kPageY + kCellHeight * row) - client.y; };
        display.drag(project, x(5.2), y(0.2), x(15.8), y(1.8));
        display.sync();
    }

    // A new project in `folder`, a rectangle drawn on its first page; 0 when
    // the project did not open.
    realinput::Window newProjectWithARectangle(realinput::Display& display, const std::filesystem::path& folder) {
        const realinput::Window project = pavimoinput::newProject(display, folder);
        if (project != 0) drawRectangle(display, project);
        return project;
    }

    // The number of objects on the first page of a saved project, read by an
    // editor of this process; -1 when it does not open.
    int objectsOnFirstPage(const std::filesystem::path& project) {
        if (startFrame() == nullptr) return -1;
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) return -1;
        CObDataChunkVector chunks;
        doc->GetPageVector()->FindPage(1)->CollectObjects(chunks);
        const int count = static_cast<int>(chunks.size());
        doc->OnCloseDocument();
        return count;
    }
};

TEST_F(PavimoFileMenu, CloseAsksToSaveAChangedProjectAndClosesIt) {
    testsupport::TempFolder projects;
    const auto saved = projects.path() / "Demo.ppr";
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = newProjectWithARectangle(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        display.screenshot("drawn");
        display.key("alt+f");
        display.key("c");
        const realinput::Window question = display.waitForWindow("^Pavimo$");
        ASSERT_NE(question, 0u) << "Close did not ask to save the changed project";
        display.screenshot("save-question");
        display.key("y");
        ASSERT_TRUE(display.waitForNoWindow("^Pavimo - Demo", 60s)) << "the project's window stays";
        display.screenshot("closed");
        EXPECT_TRUE(pavimo.running()) << "Close ended the program";
        EXPECT_TRUE(std::filesystem::exists(saved));
        // Nothing of the closed project stays locked against other programs.
        EXPECT_FALSE(win32::isWriteDenied(saved.string())) << "the closed project's file is still locked";
        // With no project open Exit asks nothing.
        const realinput::Window main = display.waitForWindow("^Pavimo$");
        ASSERT_NE(main, 0u);
        display.activate(main);
        display.key("alt+f");
        display.key("x");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Exit did not end the program";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    EXPECT_EQ(objectsOnFirstPage(saved), 1) << "the drawn rectangle was not saved";
}

TEST_F(PavimoFileMenu, ExitAsksToSaveAChangedProjectAndEndsTheProgram) {
    testsupport::TempFolder projects;
    const auto saved = projects.path() / "Demo.ppr";
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = newProjectWithARectangle(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        // The File title clicked: its pop-up shows Exit enabled as its last
        // item, which is clicked. The pointer rests on the title before the
        // press, and the pop-up, which shows a moment after it, is waited for.
        display.activate(project);
        const realinput::Geometry client = display.geometry(project);
        display.moveTo(project, kFileTitleX - client.x, kFileTitleY - client.y);
        display.sync();
        // The menu bar lets a press that comes the moment the pointer arrived
        // go by (seen in the sanitizer build; a rest of 300 ms was enough),
        // and no event tells when it takes one: the pointer rests a second.
        std::this_thread::sleep_for(1s);
        display.click(project, kFileTitleX - client.x, kFileTitleY - client.y);
        std::vector<pavimoinput::ShownMenuItem> shown;
        realinput::Display::waitUntil(
            [&] {
                display.sync();
                shown = pavimoinput::shownMenuRows(display.screenshot("file-menu"), kFileTitleX, kFileTitleY);
                return !shown.empty();
            },
            10s);
        ASSERT_EQ(shown.size(), 13u) << "the File menu's pop-up did not show with its thirteen items";
        EXPECT_TRUE(shown.back().enabled) << "Exit is greyed";
        pavimoinput::clickOnScreen(display, project, kExitItemX, shown.back().y);
        const realinput::Window question = display.waitForWindow("^Pavimo$");
        ASSERT_NE(question, 0u) << "Exit did not ask to save the changed project";
        display.key("y");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Exit did not end the program";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    EXPECT_EQ(objectsOnFirstPage(saved), 1) << "the drawn rectangle was not saved";
}

}  // namespace
