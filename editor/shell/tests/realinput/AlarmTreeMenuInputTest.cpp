// The project tree's Alarms node as a new user reaches it: a fresh user's
// new project (the shipped default model), a right click on the node, an
// entry of the menu that opens clicked. Each entry opens its dialog; the
// Alarms dialog's "Disable time and date display" ticked there and OKed is
// in the saved project when it is opened again in another process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../EditorFixture.h"
#include "PavimoSession.h"
#include "model/alarms/AlarmData.h"
#include "shell/document/DocumentChunks.h"
#include "testsupport/ProgramFolderFile.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The Alarms node of a new project's tree at the window's left, and the
// rows of the menu a right click on it opens, below and right of the point.
constexpr int kAlarmsNodeX = 90, kAlarmsNodeY = 210;
constexpr int kMenuX = 50, kMenuFirstY = 12, kMenuRowHeight = 22;

// The Alarms sheet's "Disable time and date display", in the sheet's client
// coordinates (its page's dialog units placed below the tabs).
constexpr int kNoTimeDateX = 14 + 40 * 7 / 4, kNoTimeDateY = 40 + 118 * 13 / 8;

struct MenuEntryRow {
    const char* entry;
    int row;            // counted from the menu's top
    const char* title;  // of the window the entry opens
};

const MenuEntryRow kEntries[] = {
    {"Add Block", 0, "^Alarm Block Properties$"},
    {"Properties", 1, "^Alarms$"},
};

class AlarmTreeMenuInputTest : public shelltest::EditorFixture {
protected:
    // The program folder's settings as the build left them and no user
    // copies of them: a fresh user, whose new project takes the default model.
    testsupport::ProgramFolderFile main_{"Pavimo32.ini", testsupport::ProgramFolderFile::AsItIs{}};
    testsupport::ProgramFolderFile user_{"Panels/userset.dat", testsupport::ProgramFolderFile::AsItIs{}};

    void SetUp() override {
        forgetUser();
        shelltest::EditorFixture::SetUp();
    }
    void TearDown() override {
        shelltest::EditorFixture::TearDown();
        forgetUser();
    }
    void forgetUser() {
        std::remove(main_.userCopy().c_str());
        std::remove(user_.userCopy().c_str());
    }
};

// The node's menu by a right click, the entry clicked: the window it
// opened, activated, or 0.
realinput::Window openFromAlarmsMenu(realinput::Display& display, realinput::Program& pavimo, realinput::Window project,
                                     const MenuEntryRow& entry) {
    display.activate(project);
    display.click(project, kAlarmsNodeX, kAlarmsNodeY, 3);
    pavimo.waitUntilResting(30s);
    display.screenshot(std::string("menu-for-") + entry.entry);
    display.click(project, kAlarmsNodeX + kMenuX, kAlarmsNodeY + kMenuFirstY + entry.row * kMenuRowHeight);
    const realinput::Window opened = display.waitForWindow(entry.title, 30s);
    if (opened != 0) display.activate(opened);
    return opened;
}

TEST_F(AlarmTreeMenuInputTest, EachEntryOfTheAlarmsNodesMenuOpensItsDialogAndTheTickedBoxIsSaved) {
    testsupport::TempFolder projects;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        display.sync();
        for (const MenuEntryRow& entry : kEntries) {
            SCOPED_TRACE(entry.entry);
            const realinput::Window opened = openFromAlarmsMenu(display, pavimo, project, entry);
            ASSERT_NE(opened, 0u) << "the menu's " << entry.entry << " opened nothing";
            if (std::string(entry.title) == "^Alarms$") {
                display.click(opened, kNoTimeDateX, kNoTimeDateY);
                display.sync();
                display.screenshot("ticked");
                display.key("Return");
            } else {
                display.key("Escape");
            }
            ASSERT_TRUE(display.waitForNoWindow(entry.title, 30s)) << entry.entry << ": its dialog stays open";
        }
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "not saved";
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    shipProgramFolder();
    ASSERT_TRUE(start());
    app->OpenDocumentFile((projects.path() / "Demo.ppr").string().c_str());
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved project does not open";
    EXPECT_EQ(doc->GetChunks()->alarms.GetOptions().timeDateOff, 1) << "the ticked box is not in the saved project";
    doc->OnCloseDocument();
}

}  // namespace
