// Pavimo under real input, its shortest day: Ctrl+N, a project named and
// placed by typing in the new-project dialog, a rectangle drawn on its page
// with the mouse, the window closed from the window manager with the project
// saved, the process ended and the recent-file list written. Then the page's
// mouse work: an object moved, resized and band-selected by drags, each
// ending on the release, read back from what the editor saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../EditorFixture.h"
#include "PavimoSession.h"
#include "model/chunks/ObDataChunk.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "PavimoSession.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

using pavimoinput::newProject;

TEST(PavimoRealInput, ANewProjectGetsARectangleIsSavedOnCloseAndTheProgramEnds) {
    testsupport::TempFolder folder;
    const pavimoinput::KeptEditorSettings settings;
    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo");
    const realinput::Window project = newProject(display, folder.path());
    ASSERT_NE(project, 0u) << "the new project did not open";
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

// The saved projects are opened in an editor of this process once the
// started one has ended, as a user would open them again.
class PavimoPageDrags : public shelltest::EditorFixture {
protected:
    // Ctrl+S, waited for until the title loses its changed mark; then the
    // project's files are kept in a folder of their own.
    std::filesystem::path saveAndKeep(realinput::Display& display, realinput::Window project,
                                      const std::filesystem::path& from, const std::string& step) {
        const bool saved = pavimoinput::saveByKey(display, project);
        EXPECT_TRUE(saved) << step << ": the title still says changed: " << display.title(project);
        const auto kept = folder.path() / step;
        std::filesystem::create_directories(kept);
        for (const auto& entry : std::filesystem::directory_iterator(from))
            if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), kept / entry.path().filename());
        return kept / "Demo.ppr";
    }

    // The rectangles of the first page's objects in a saved project.
    std::vector<model::Rect> objectsOnFirstPage(const std::filesystem::path& project) {
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) {
            ADD_FAILURE() << project << " did not open";
            return {};
        }
        CObDataChunkVector chunks;
        doc->GetPageVector()->FindPage(1)->CollectObjects(chunks);
        std::vector<model::Rect> rects;
        for (const CObDataChunk* chunk : chunks) rects.push_back(chunk->GetRect());
        doc->OnCloseDocument();
        return rects;
    }
};

// Where a cell of the new project's page (40 characters by the page's 32
// rows, of which the bare panel shows 4, at 202 %) shows on the screen as
// the editor lays out its window at this size.
struct PageCell {
    double column;
    double row;
    int x() const { return static_cast<int>(514 + 12.12 * column); }
    int y() const { return static_cast<int>(262 + 16.16 * row); }
};

void dragOnPage(realinput::Display& display, realinput::Window window, PageCell from, PageCell to) {
    const realinput::Geometry client = display.geometry(window);
    display.drag(window, from.x() - client.x, from.y() - client.y, to.x() - client.x, to.y() - client.y);
}

TEST_F(PavimoPageDrags, AnObjectIsMovedResizedAndBandSelectedWithTheMouse) {
    testsupport::TempFolder projects;
    std::vector<std::filesystem::path> kept;
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        // The rectangle tool of the drawing bar at the right, then a drag
        // from the corner of column 5 and row 0 to that of column 16 and row
        // 2 (the ends go to the nearest corners of the cells).
        display.click(project, 1265, 196);
        dragOnPage(display, project, {5.2, 0.2}, {15.8, 1.8});
        display.screenshot("drawn");
        kept.push_back(saveAndKeep(display, project, projects.path(), "drawn"));
        // Grabbed inside and moved three columns right and a row down; then
        // its lower right handle pulled three columns right and a row up.
        dragOnPage(display, project, {10.5, 1}, {13.5, 2});
        display.screenshot("moved");
        dragOnPage(display, project, {19, 3}, {22, 2});
        display.screenshot("resized");
        kept.push_back(saveAndKeep(display, project, projects.path(), "moved"));
        // A click on empty page space clears the selection; a band around the
        // object selects it again, and Delete takes what is selected.
        const realinput::Geometry client = display.geometry(project);
        display.click(project, PageCell{3.5, 3.5}.x() - client.x, PageCell{3.5, 3.5}.y() - client.y);
        dragOnPage(display, project, {1.5, 3.5}, {39.5, 0.3});
        display.screenshot("band-selected");
        display.key("Delete");
        kept.push_back(saveAndKeep(display, project, projects.path(), "deleted"));
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    ASSERT_NE(startFrame(), nullptr);
    const auto drawn = objectsOnFirstPage(kept[0]);
    ASSERT_EQ(drawn.size(), 1u) << "the drag drew no rectangle";
    const auto moved = objectsOnFirstPage(kept[1]);
    ASSERT_EQ(moved.size(), 1u);
    const model::Rect first = drawn.front();
    const model::Rect second = moved.front();
    SCOPED_TRACE(::testing::Message() << "drawn (" << first.left << "," << first.top << ")-(" << first.right << ","
                                      << first.bottom << "), moved and resized (" << second.left << "," << second.top
                                      << ")-(" << second.right << "," << second.bottom << ")");
    const LONG column = (first.right - first.left) / 11;
    const LONG row = (first.bottom - first.top) / 2;
    EXPECT_EQ(first.left, 5 * column) << "the drawn rectangle starts elsewhere";
    EXPECT_EQ(first.top, 0);
    EXPECT_GT(row, 0);
    // Moved by the first drag, the lower right corner then by the second too.
    EXPECT_EQ(second.left - first.left, 3 * column);
    EXPECT_EQ(second.top - first.top, row);
    EXPECT_EQ(second.right - first.right, 6 * column);
    EXPECT_EQ(second.bottom - first.bottom, 0);
    EXPECT_TRUE(objectsOnFirstPage(kept[2]).empty()) << "the band did not select the object";
}

}  // namespace
