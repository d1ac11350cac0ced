// The first day's transfers and printout on a short day of its own: a new
// project on the colour touch model with a line, a rectangle, an oval and a
// static text drawn with the mouse and saved; then, in the editor started on
// it, downloaded to the simulated panel over UDP and over the serial line,
// uploaded into a new project and printed. The uploaded page's records are
// compared with the saved ones, byte for byte; the printout is read back
// from the PDF the printer received. And a new project made at once after a
// download whose start the panel did not acknowledge.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "../EditorFixture.h"
#include "../SimulatedCardPanel.h"
#include "FirstDayTransfer.h"
#include "PavimoSession.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The drawing palette at the right of the window on a 1280 by 1024 screen.
constexpr int kPaletteX = 1265;
constexpr int kPointerY = 57, kTextY = 108, kLineY = 153, kRectangleY = 197, kOvalY = 219;

class FirstDayTransfer : public shelltest::EditorFixture {
protected:
    const pavimoinput::KeptEditorSettings settings;
};

TEST_F(FirstDayTransfer, TheSavedProjectGoesToThePanelOverBothLinksComesBackAsItWasAndPrints) {
    testsupport::TempFolder projects, uploads;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, 0)) << "Panel Setup";
        for (const auto& [toolY, fromX, fromY, toX, toY] :
             {std::array{kLineY, 300, 690, 420, 690}, std::array{kRectangleY, 580, 560, 660, 610},
              std::array{kOvalY, 700, 560, 780, 620}}) {
            display.click(project, kPaletteX, toolY);
            display.drag(project, fromX, fromY, toX, toY);
        }
        display.click(project, kPaletteX, kTextY);
        display.drag(project, 300, 760, 420, 776);
        display.type("Pump");
        display.click(project, kPaletteX, kPointerY);
        display.screenshot("drawn");
        display.key("ctrl+s");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return std::filesystem::exists(projects.path() / "Demo.mpr"); },
                                                  60s))
            << "not saved";
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    shipProgramFolder();
    ASSERT_TRUE(start());
    const auto saved = projects.path() / "Demo.ppr";
    firstday::TransferDay day;
    firstday::runTransferDay(*app, saved, uploads.path(), day);
    if (HasFatalFailure()) return;

    firstday::expectOneImageOverBothLinks(day);
    const auto before = firstday::pageRecords(*app, saved);
    EXPECT_EQ(before.size(), 4u) << "the line, the rectangle, the oval and the text";
    firstday::expectUploadedAsSaved(before, firstday::pageRecords(*app, day.uploaded));
    // The documentation of the open project, the uploaded one: its file,
    // its controller as the plug-in names it, its page, the sheets' footer.
    firstday::expectPrinted(day.printed, uploads.path() / "Demo.mpr", {});
}

// A serial download whose start command the panel does not acknowledge:
// once the progress dialog shows it and its OK is pressed, the user makes a
// new project at once (File > New), while the link still takes the panel
// back to its first rate. The editor goes on: the new project opens, and
// the program ends normally.
TEST_F(FirstDayTransfer, ANewProjectRightAfterADownloadWhoseStartFailedOpens) {
    testsupport::TempFolder uploads;
    shipProgramFolder();
    ASSERT_TRUE(start());
    newProjectThroughWizard("Demo");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    choosePanelModel("MC640");
    reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the project's controller talks through
    doc->SetModifiedFlag(TRUE);
    const std::filesystem::path saved = doc->GetPathName().GetString();
    ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
    simpanel::SimPanel panel;
    ASSERT_TRUE(panel.startSerial());
    // A card panel with nothing on its card: it acknowledges no start command.
    shelltest::colourTouchCardPanelFor(panel, *g_pProject, true);
    doc->OnCloseDocument();

    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo", {saved.string()}, {{"PAVIMO_COM1", panel.serialDevice()}});
    const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
    ASSERT_NE(project, 0u) << "the saved project did not open";
    display.sync();
    firstday::TransferSession session(display, pavimo, project, std::chrono::steady_clock::now() + 600s);
    session.useSerial();
    if (HasFatalFailure()) return;
    session.transfer("F2", "download", {{"Pavimo", "Return"}});
    if (HasFatalFailure()) return;
    session.newProject(uploads.path());
    if (HasFatalFailure()) return;
    EXPECT_TRUE(pavimo.running()) << "the editor ended after the new project";
    session.close();
}

}  // namespace
