// The project tree's Alarms node as a new user reaches it: a fresh user's
// new project (the shipped default model), a right click on the node, an
// entry of the menu that opens clicked. Each entry opens its dialog; the
// Alarms dialog's "Disable time and date display" ticked there and OKed is
// in the saved project when it is opened again in another process, and it
// goes to the panel and comes back with an upload.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "../EditorFixture.h"
#include "../SimulatedCardPanel.h"
#include "FirstDayTransfer.h"
#include "PavimoSession.h"
#include "model/alarms/AlarmBlock.h"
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

// The image's alarm element: its directory slot, and the bit of its options
// byte that tells the panel to show no time and date with an alarm.
constexpr std::size_t kAlarmElementSlot = 6;
constexpr BYTE kTimeDateOffImageBit = 0x01;
// The project's panel setup byte that gives the panel its Ethernet board.
constexpr std::size_t kEthernetBoardByte = 942;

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

// A fresh user's new project (Ctrl+N, the default model), saved, given an
// alarm block that holds a text here (the image carries the alarm options
// only with a block, and a block only with a text); in the editor started
// on it, "Disable time and date display" ticked in the Alarms sheet reached
// from the tree, the project downloaded to the simulated panel over the
// serial line, uploaded into a new project, the uploaded project's sheet
// taken with OK as it shows, and saved. The panel was told the option, and
// the saved upload, opened again, holds it in both of its copies.
TEST_F(AlarmTreeMenuInputTest, TheTickedBoxGoesToThePanelAndComesBackWithTheUpload) {
    testsupport::TempFolder projects, uploads;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "not saved";
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    const fs::path saved = projects.path() / "Demo.ppr";
    shipProgramFolder();
    ASSERT_TRUE(start());
    app->OpenDocumentFile(saved.string().c_str());
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved project does not open";
    reinterpret_cast<BYTE*>(g_pProject)[kEthernetBoardByte] = 1;  // the board the project's controller talks through
    auto* block = new CAlarmBlock;
    block->AddRecords(16);
    block->GetRecord(1)->PutLanguageText(0, "Pump");
    ASSERT_TRUE(doc->GetChunks()->alarms.AddBlock(block));
    ASSERT_EQ(doc->GetChunks()->alarms.GetOptions().timeDateOff, 0) << "a new project shows the time and date";
    doc->SetDataChanged(TRUE);
    doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
    simpanel::SimPanel panel;
    ASSERT_TRUE(panel.startSerial());
    shelltest::colourTouchCardPanelFor(panel, *g_pProject, true);
    const BYTE protocol = shelltest::protocolOf(*g_pProject);
    doc->OnCloseDocument();

    simpanel::Bytes downloaded;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo", {saved.string()}, {{"PAVIMO_COM1", panel.serialDevice()}});
        const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
        ASSERT_NE(project, 0u) << "the saved project did not open";
        display.sync();
        const realinput::Window sheet = openFromAlarmsMenu(display, pavimo, project, kEntries[1]);
        ASSERT_NE(sheet, 0u) << "the Alarms sheet did not open";
        display.click(sheet, kNoTimeDateX, kNoTimeDateY);
        display.sync();
        display.screenshot("ticked");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Alarms$", 30s)) << "the Alarms sheet stays open";
        firstday::TransferSession session(display, pavimo, project, std::chrono::steady_clock::now() + 600s);
        session.useSerial();
        if (HasFatalFailure()) return;
        // A panel in configuration mode that holds a project of this
        // protocol already, which the serial download replaces and starts.
        firstday::holdsProject(panel, protocol);
        panel.setMode(0);
        session.transfer("F2", "download", {{"Pavimo", "Return"}});
        if (HasFatalFailure()) return;
        downloaded = panel.bank(2, shelltest::kCardLocation, 32768);
        EXPECT_EQ(panel.mode(), 1) << "the panel did not take the start command after the download";
        session.newProject(uploads.path());
        if (HasFatalFailure()) return;
        session.transfer("F3", "upload", {{"Pavimo", "n"}, {"Panel Model Selection", "Return"}});
        if (HasFatalFailure()) return;
        // The uploaded project's Alarms sheet, taken with OK as it shows.
        const realinput::Window again = openFromAlarmsMenu(display, pavimo, project, kEntries[1]);
        ASSERT_NE(again, 0u) << "the uploaded project's Alarms sheet did not open";
        display.sync();
        display.screenshot("uploaded-sheet");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Alarms$", 30s)) << "the Alarms sheet stays open";
        session.save(uploads.path() / "Demo.mpr");
        if (HasFatalFailure()) return;
        session.close();
    }
    const std::optional<std::size_t> alarms = shelltest::cardElementStart(downloaded, kAlarmElementSlot);
    ASSERT_TRUE(alarms.has_value()) << "the downloaded image has no alarm element";
    EXPECT_EQ(downloaded[*alarms] & kTimeDateOffImageBit, kTimeDateOffImageBit)
        << "the panel was not told to leave out the time and date";
    app->OpenDocumentFile((uploads.path() / "Demo.ppr").string().c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved upload does not open";
    EXPECT_EQ(doc->GetChunks()->alarms.GetOptions().timeDateOff, 1) << "the uploaded project lost the ticked box";
    EXPECT_EQ(doc->GetChunks()->chunks.alarmOptions.timeDateOff, 1) << "the uploaded project's chunks lost it";
    doc->OnCloseDocument();
}

}  // namespace
