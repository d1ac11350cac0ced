// An alarm text typed into a new block's grid, the cell then left the ways
// a user leaves it without moving to another cell: the text is the
// project's, marked as a change, and in the project saved and opened again
// in another process. Return in a message cell starts a new line of the
// message, so a text is only ever ended by leaving the cell.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "../EditorFixture.h"
#include "AlarmTreeInput.h"
#include "PavimoSession.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/alarms/AlarmOptions.h"
#include "shell/document/DocumentChunks.h"
#include "testsupport/ProgramFolderFile.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using namespace alarminput;
namespace fs = std::filesystem;

constexpr const char* kTyped = "Pump failed";

// How the cell is left, and how the project is saved after it; false when
// a step the row waits for did not come.
struct LeaveRow {
    // Becomes the test's name suffix, so googletest needs it unique and without blanks or
    // punctuation.
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing; whatever it works with
    // comes through the parameters.
    bool (*leaveAndSave)(realinput::Display&, realinput::Program&, realinput::Window project,
                         const fs::path& data);
    // True when leaveAndSave has already waited for the program's exit, so the test must not send
    // it another alt+F4.
    bool endsProgram;
};

// googletest finds this by argument-dependent lookup and shows the row's name in messages instead
// of the struct's raw bytes.
void PrintTo(const LeaveRow& row, std::ostream* out) { *out << row.name; }

// Polls the window title for the star of an unsaved change. It proves something only if the title
// had no star before, which the test's first save provides.
bool marked(realinput::Display& display, realinput::Window project) {
    return realinput::Display::waitUntil([&] { return display.title(project).find('*') != std::string::npos; }, 30s);
}

// Any time other than `before` counts as a new save. The existence check comes first because
// last_write_time throws on a missing file, which could happen while the file is being replaced.
bool rewritten(const fs::path& data, fs::file_time_type before) {
    return realinput::Display::waitUntil(
        [&] { return fs::exists(data) && fs::last_write_time(data) != before; }, 60s);
}

const LeaveRow kLeaveRows[] = {
    {"APageOpenedFromTheTree",
     [](realinput::Display& display, realinput::Program&, realinput::Window project, const fs::path&) {
         // With the header's numbers this is the point (110, 120): 90 + 20 across, and 210 - 5 *
         // 18 down.
         display.doubleClick(project, kAlarmsNodeX + 20, kFirstPageNodeY);
         return marked(display, project) && pavimoinput::saveByKey(display, project);
     },
     false},
    {"SaveByKeyInTheCell",
     [](realinput::Display& display, realinput::Program&, realinput::Window project, const fs::path& data) {
         // Read before the key is sent; read afterwards, it could already be the new time and the
         // wait would run out. The file exists because the test saved once before typing.
         const fs::file_time_type before = fs::last_write_time(data);
         display.key("ctrl+s");
         return rewritten(data, before);
     },
     false},
    {"TheBlocksWindowClosed",
     [](realinput::Display& display, realinput::Program&, realinput::Window project, const fs::path&) {
         display.key("ctrl+F4");
         return marked(display, project) && pavimoinput::saveByKey(display, project);
     },
     false},
    {"TheProgramClosedAndItsQuestionAnsweredYes",
     [](realinput::Display& display, realinput::Program& pavimo, realinput::Window project, const fs::path&) {
         display.key("alt+F4");
         // The pattern is anchored at both ends, so a longer title that merely starts with the
         // program's name does not pass for the question.
         const realinput::Window question = display.waitForWindow("^Pavimo$", 30s);
         if (question == 0) return false;
         display.activate(question);
         display.key("Return");
         return pavimo.waitForExit(60s);
     },
     true},
};

class AlarmGridInputTest : public shelltest::EditorFixture, public testing::WithParamInterface<LeaveRow> {
protected:
    // A fresh user, whose new project takes the default model.
    testsupport::ProgramFolderFile main_{"Pavimo32.ini", testsupport::ProgramFolderFile::AsItIs{}};
    testsupport::ProgramFolderFile user_{"Panels/userset.dat", testsupport::ProgramFolderFile::AsItIs{}};

    void SetUp() override {
        // The user copies go before the base fixture sets up, and again after it has torn down, so
        // settings left by one run do not reach the next.
        forgetUser();
        shelltest::EditorFixture::SetUp();
    }
    void TearDown() override {
        shelltest::EditorFixture::TearDown();
        forgetUser();
    }
    // The results of remove are ignored, as a copy that does not exist is already forgotten.
    void forgetUser() {
        std::remove(main_.userCopy().c_str());
        std::remove(user_.userCopy().c_str());
    }
};

TEST_P(AlarmGridInputTest, TheTextTypedIntoTheCellIsKeptWhenTheCellIsLeft) {
    const LeaveRow& row = GetParam();
    testsupport::TempFolder projects;
    const fs::path data = projects.path() / "Demo.mpr";
    {
        // This scope ends the display and the started program before the editor of this process
        // opens the saved project.
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        display.sync();
        ASSERT_TRUE(openNewBlockGrid(display, pavimo, project)) << "the block's grid did not open: "
                                                                 << display.title(project);
        // Saving the still empty block clears the change mark and creates Demo.mpr, so a later
        // star or new file time comes from the typed text.
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "not saved";
        display.click(project, kFirstMessageX, kFirstMessageY);
        display.type(kTyped);
        pavimo.waitUntilResting(30s);
        display.screenshot("typed");
        // Kept in a variable so that the "left" screenshot is taken even when the step failed.
        const bool saved = row.leaveAndSave(display, pavimo, project, data);
        display.screenshot("left");
        ASSERT_TRUE(saved) << "the typed text was not taken as a change and saved: " << display.title(project);
        if (!row.endsProgram) {
            display.activate(project);
            display.key("alt+F4");
            const bool ended = pavimo.waitForExit(60s);
            if (!ended) display.screenshot("still-running");
            ASSERT_TRUE(ended) << "closing asked after the project was saved";
        }
    }
    shipProgramFolder();
    ASSERT_TRUE(start());
    app->OpenDocumentFile((projects.path() / "Demo.ppr").string().c_str());
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved project does not open";
    // Blocks and records count from 1 here, languages from 0: the grid's first row is record 1.
    const CAlarmBlock* block = doc->GetChunks()->alarms.GetBlock(1);
    ASSERT_NE(block, nullptr) << "the saved project holds no alarm block";
    const CAlarmRecord* first = block->GetRecord(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetLanguageText(0).GetString()), kTyped);
    doc->OnCloseDocument();
}

INSTANTIATE_TEST_SUITE_P(EachWayOfLeavingTheCell, AlarmGridInputTest, testing::ValuesIn(kLeaveRows),
                         [](const testing::TestParamInfo<LeaveRow>& info) { return std::string(info.param.name); });

}  // namespace
