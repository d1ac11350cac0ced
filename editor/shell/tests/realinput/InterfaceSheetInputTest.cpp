// Every control of the panel/controller interface sheet set through the X
// server, a row per control, on each shipped model in one start of the
// editor: the reserved areas turned on first and saved, then each row's
// control given a value it did not have with the mouse and the keyboard, OK;
// the sheet opened again with every page shown and OKed untouched, then
// opened, changed and left with Escape; the project saved after each; then
// the editor started again on the saved project, the sheet shown and OKed
// untouched and the project saved once more. Each row's value is read from
// the saved records in this process; the untouched, cancelled and reopened
// sheets must leave the saved files byte for byte as the rows left them. A
// control whose value the project keeps nowhere has a row that says so.
// The "..." rows run last, in that second start: the address dialog each
// opens is answered and the sheet OKed; their values are read from the
// project saved after them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../EditorFixture.h"
#include "../PanelImageFiles.h"
#include "../ShippedModels.h"
#include "PavimoSession.h"
#include "SavedProjectChecks.h"
#include "shell/project/ProjectData.h"
#include "sMAILBOX.h"
#include "sPANELIO.h"
#include "sPROJECT.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Where a page's dialog units lie in the sheet's own coordinates: the page's
// origin and the pixels of a dialog unit, as the sheet lays out its pages.
constexpr double kPageLeft = 15.7, kPageTop = 37.4, kUnitX = 1.74, kUnitY = 1.625;

int px(double unitsX) { return static_cast<int>(kPageLeft + unitsX * kUnitX + 0.5); }
int py(double unitsY) { return static_cast<int>(kPageTop + unitsY * kUnitY + 0.5); }

// The module types the program folder offers for the rows of the Panel I/O
// page: identifiers, names, input and output bytes.
constexpr WORD kDigitalModule = 12, kAnalogModule = 13;
const std::pair<const char*, const char*> kModuleTypes[] = {
    {"NumModules", "2"}, {"0", "0012,DIO16,2,2"}, {"1", "0013,AI4,8,0"}};

// What the saved project keeps of the sheet.
struct Stored {
    sTARGSETUP setup{};
    WORD mailboxPresent = 0;
    sMAILBOX mailbox{};
    sPANELIO panelIo{};
    bool hasPanelIo = false;
};

// One step up of a panel time as its spin takes it: seconds count on,
// tens of milliseconds count on to 990 ms and then give 1 s.
BYTE stepUp(BYTE flagged) {
    if ((flagged & 0x80) != 0) return static_cast<BYTE>(std::min(flagged + 1, 0x80 + 127));
    return flagged < 99 ? static_cast<BYTE>(flagged + 1) : BYTE{0x81};
}

enum Page { kRdaPage, kMailboxPage, kPanelIoPage };

// The sheet's run a row's control is set in: with the other rows, or in the
// run of the "..." rows, which the project saved before it is compared with.
enum SheetRun { kSetRun, kBrowseRun };

struct InterfaceRow {
    SheetRun run;
    Page page;
    const char* control;
    // The mouse and keys on the open page.
    std::function<void(realinput::Display&, realinput::Window)> set;
    // What the saved records hold of it, beside the records before the rows;
    // none: the control's value is kept nowhere, `why` says so.
    std::function<void(const Stored& before, const Stored& after)> expect;
    const char* why = nullptr;
    // Why the panel image does not carry it, where it does not.
    const char* notDownloaded = nullptr;
};

void clickUnits(realinput::Display& display, realinput::Window sheet, double x, double y) {
    display.click(sheet, px(x), py(y));
}

// A check box or radio button of the page, clicked on its box.
void tick(realinput::Display& display, realinput::Window sheet, double x, double y) {
    clickUnits(display, sheet, x + 4, y + 5);
}

// A spin's upper or lower arrow.
void spin(realinput::Display& display, realinput::Window sheet, double x, double y, double height, bool up) {
    clickUnits(display, sheet, x + 5, up ? y + height / 4 : y + height * 3 / 4);
}

// A drop-down list's second entry, taken from its list with the keyboard.
void chooseSecondEntry(realinput::Display& display, realinput::Window sheet, double x, double y) {
    clickUnits(display, sheet, x + 10, y + 6);
    display.sync();
    display.key("Home");
    display.key("Down");
    display.key("Return");
}

// An edit's text replaced by typing; the Tab after it leaves the edit.
void typeOver(realinput::Display& display, realinput::Window sheet, double x, double y, const std::string& text) {
    clickUnits(display, sheet, x + 20, y + 6);
    display.key("End shift+Home");
    display.type(text);
    display.key("Tab");
}

// A line of a list box, counted from its top.
void clickLine(realinput::Display& display, realinput::Window sheet, double x, double y, int line) {
    display.click(sheet, px(x + 20), py(y) + 8 + 16 * line);
}

WORD offsetOf(const sRDAADDRESS& area) {
    uPLCADR address{};
    std::memcpy(&address, &area, sizeof address);
    return address.common.offset;
}
WORD offsetOf(const uPLCADR& reference) {
    uPLCADR address{};
    std::memcpy(&address, &reference, sizeof address);
    return address.common.offset;
}

// The addresses typed into the reference edits and the offsets they name.
constexpr const char* kTypedKeysArea = "HREG400300";
constexpr const char* kTypedMailbox = "HREG400310";
constexpr const char* kTypedOutput = "HREG400320";
constexpr const char* kTypedInput = "HREG400330";
constexpr const char* kTypedPanelArea = "HREG400350";
constexpr const char* kTypedPlcArea = "HREG400360";
constexpr WORD kTypedKeysOffset = 40300, kTypedMailboxOffset = 40310, kTypedOutputOffset = 40320;
constexpr WORD kTypedInputOffset = 40330, kTypedPanelAreaOffset = 40350, kTypedPlcAreaOffset = 40360;
// The addresses the "..." rows give in the address dialog.
constexpr const char* kBrowsedMailbox = "HREG400370";
constexpr const char* kBrowsedInput = "HREG400380";
constexpr const char* kBrowsedOutput = "HREG400390";
constexpr WORD kBrowsedMailboxOffset = 40370, kBrowsedInputOffset = 40380, kBrowsedOutputOffset = 40390;

// A "..." of the page: the address dialog it opens given the reference
// typed, OK.
void browse(realinput::Display& display, realinput::Window sheet, double x, double y, const char* reference) {
    clickUnits(display, sheet, x + 8, y + 6);
    pavimoinput::answerAddressDialog(display, sheet, reference);
}

// Each turns over: a size of the element's bytes or 0.
void expectTurned(BYTE before, BYTE after, BYTE bytes, const char* what) {
    EXPECT_EQ(after, before != 0 ? 0 : bytes) << what << " was " << int(before);
}

const InterfaceRow kRows[] = {
    // Out of continuous mode each area has its own reference, typed before
    // the elements below change the areas' sizes.
    {kSetRun, kRdaPage, "Keep RDA continuous", [](auto& d, auto s) { tick(d, s, 120, 6); },
     [](const Stored& b, const Stored& a) {
         EXPECT_EQ(a.setup.keepRdaContinuous, b.setup.keepRdaContinuous != 0 ? 0 : 1)
             << "was " << int(b.setup.keepRdaContinuous);
     }},
    {kSetRun, kRdaPage, "Panel reference", [](auto& d, auto s) { typeOver(d, s, 62, 82, kTypedPanelArea); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.setup.panelArea), kTypedPanelAreaOffset); }},
    {kSetRun, kRdaPage, "PLC reference", [](auto& d, auto s) { typeOver(d, s, 62, 124, kTypedPlcArea); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.setup.controllerArea), kTypedPlcAreaOffset); }},
    // The reserved areas, all three used since Enable RDA.
    {kSetRun, kRdaPage, "Time", [](auto& d, auto s) { tick(d, s, 62, 98); },
     [](const Stored& b, const Stored& a) {
         expectTurned(b.setup.panelAreaTimeSize, a.setup.panelAreaTimeSize, 8, "the time element");
     }},
    {kSetRun, kRdaPage, "Status", [](auto& d, auto s) { tick(d, s, 106, 98); },
     [](const Stored& b, const Stored& a) {
         expectTurned(b.setup.panelAreaStatusSize, a.setup.panelAreaStatusSize, 2, "the status element");
     }},
    {kSetRun, kRdaPage, "CP", [](auto& d, auto s) { tick(d, s, 150, 98); },
     [](const Stored& b, const Stored& a) {
         expectTurned(b.setup.panelAreaPageSize, a.setup.panelAreaPageSize, 2, "the current page element");
     }},
    {kSetRun, kRdaPage, "PR", [](auto& d, auto s) { tick(d, s, 62, 140); },
     [](const Stored& b, const Stored& a) {
         expectTurned(b.setup.controllerAreaPageRequestSize, a.setup.controllerAreaPageRequestSize, 2,
                      "the page request element");
     }},
    {kSetRun, kRdaPage, "Ctrl", [](auto& d, auto s) { tick(d, s, 178, 140); },
     [](const Stored& b, const Stored& a) {
         expectTurned(b.setup.controllerAreaControlSize, a.setup.controllerAreaControlSize, 2, "the control element");
     }},
    {kSetRun, kRdaPage, "# Keys", [](auto& d, auto s) { chooseSecondEntry(d, s, 96, 55); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(a.setup.keysAreaSize, 2) << "16 keys are two bytes"; }},
    {kSetRun, kRdaPage, "# LEDs", [](auto& d, auto s) { chooseSecondEntry(d, s, 126, 139); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(a.setup.controllerAreaLeds, 2) << "16 LEDs are two bytes"; }},
    {kSetRun, kRdaPage, "Keys reference", [](auto& d, auto s) { typeOver(d, s, 62, 40, kTypedKeysArea); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.setup.keysArea), kTypedKeysOffset); }},
    {kSetRun, kRdaPage, "Keys update time", [](auto& d, auto s) { spin(d, s, 246, 40, 13, true); },
     [](const Stored& b, const Stored& a) {
         // Without a network the control is disabled and keeps its 1 s.
         EXPECT_EQ(a.setup.keysAreaCycle, a.setup.networkKind != 0 ? stepUp(b.setup.keysAreaCycle) : 0x81);
     }},
    {kSetRun, kRdaPage, "Panel update time", [](auto& d, auto s) { spin(d, s, 246, 82, 13, true); },
     [](const Stored& b, const Stored& a) {
         EXPECT_EQ(a.setup.panelAreaCycle, a.setup.networkKind != 0 ? stepUp(b.setup.panelAreaCycle) : 0x81);
     }},
    {kSetRun, kRdaPage, "PLC update time", [](auto& d, auto s) { spin(d, s, 246, 124, 13, true); },
     [](const Stored& b, const Stored& a) {
         EXPECT_EQ(a.setup.controllerAreaCycle, stepUp(b.setup.controllerAreaCycle));
     }},
    {kSetRun, kRdaPage, "\"...\" of the three references", nullptr, nullptr,
     "opens the address dialog on the area's reference, kept as the typed reference is"},
    // The interlock mailbox.
    {kSetRun, kMailboxPage, "Enable", [](auto& d, auto s) { tick(d, s, 8, 8); },
     [](const Stored&, const Stored& a) {
         EXPECT_EQ(a.mailboxPresent, 1);
         EXPECT_EQ(std::memcmp(a.mailbox.mark, kMailboxMark, sizeof a.mailbox.mark), 0);
     }},
    {kSetRun, kMailboxPage, "Read in cycles if PCW flag is set", [](auto& d, auto s) { tick(d, s, 12, 50); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(WORD{a.mailbox.readMode}, kMailboxReadIfPcwSet); }},
    {kSetRun, kMailboxPage, "Read Cycle", [](auto& d, auto s) { spin(d, s, 142, 74, 13, true); },
     [](const Stored&, const Stored& a) {
         EXPECT_EQ(WORD{a.mailbox.readCycle}, stepUp(kMailboxDefaultCycle)) << "one second, one step up";
     }},
    {kSetRun, kMailboxPage, "Interlock Reference", [](auto& d, auto s) { typeOver(d, s, 90, 94, kTypedMailbox); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.mailbox.reference), kTypedMailboxOffset); }},
    // The panel I/O.
    {kSetRun, kPanelIoPage, "Input", [](auto& d, auto s) { tick(d, s, 8, 16); },
     [](const Stored& b, const Stored& a) {
         EXPECT_NE(offsetOf(a.setup.panelInputArea), 0) << "a used input area has its reference";
         EXPECT_EQ(b.setup.panelInputCycle, 0) << "the input was not used before";
     }},
    {kSetRun, kPanelIoPage, "Input update cycle", [](auto& d, auto s) { spin(d, s, 120, 14, 13, true); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(a.setup.panelInputCycle, 11) << "100 ms, one step up"; }},
    {kSetRun, kPanelIoPage, "Input reference", [](auto& d, auto s) { typeOver(d, s, 136, 14, kTypedInput); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.setup.panelInputArea), kTypedInputOffset); }},
    {kSetRun, kPanelIoPage, "Output", [](auto& d, auto s) { tick(d, s, 8, 34); },
     [](const Stored& b, const Stored& a) {
         EXPECT_EQ(b.setup.panelOutputCycle, 0) << "the output was not used before";
         EXPECT_NE(a.setup.panelOutputCycle, 0);
     }},
    {kSetRun, kPanelIoPage, "Output update cycle", [](auto& d, auto s) { spin(d, s, 120, 32, 13, false); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(a.setup.panelOutputCycle, 9) << "100 ms, one step down"; }},
    {kSetRun, kPanelIoPage, "Output reference", [](auto& d, auto s) { typeOver(d, s, 136, 32, kTypedOutput); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.setup.panelOutputArea), kTypedOutputOffset); }},
    // AI4 added, then DIO16 behind it, which the move spin takes one place up.
    {kSetRun, kPanelIoPage, "Available, the add spin, Connected and the move spin",
     [](auto& d, auto s) {
         clickLine(d, s, 12, 74, 1);
         spin(d, s, 138, 110, 24, false);
         clickLine(d, s, 12, 74, 0);
         spin(d, s, 138, 110, 24, false);
         spin(d, s, 276, 110, 24, false);
     },
     [](const Stored&, const Stored& a) {
         ASSERT_TRUE(a.hasPanelIo);
         EXPECT_EQ(a.panelIo.moduleCount, 2);
         const WORD first = a.panelIo.modules[0], second = a.panelIo.modules[1];
         EXPECT_EQ(first, kDigitalModule);
         EXPECT_EQ(second, kAnalogModule);
     }},
    // The "..." rows, each beside the project the other rows saved.
    {kBrowseRun, kMailboxPage, "Interlock Reference \"...\"",
     [](auto& d, auto s) { browse(d, s, 222, 94, kBrowsedMailbox); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.mailbox.reference), kBrowsedMailboxOffset); }},
    {kBrowseRun, kPanelIoPage, "Input reference \"...\"", [](auto& d, auto s) { browse(d, s, 268, 14, kBrowsedInput); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.setup.panelInputArea), kBrowsedInputOffset); }},
    {kBrowseRun, kPanelIoPage, "Output reference \"...\"",
     [](auto& d, auto s) { browse(d, s, 268, 32, kBrowsedOutput); },
     [](const Stored&, const Stored& a) { EXPECT_EQ(offsetOf(a.setup.panelOutputArea), kBrowsedOutputOffset); }},
};

class InterfaceSheetInputTest : public shelltest::EditorFixture,
                                public ::testing::WithParamInterface<shelltest::ShippedModel> {
protected:
    static realinput::Window openSheet(realinput::Display& display, realinput::Window project) {
        return pavimoinput::openFromMenu(display, project, "alt+n", "i", "^Panel Controller Interface$");
    }

    static void nextPage(realinput::Display& display) {
        display.key("ctrl+Next");
        display.sync();
    }

    // OK on the sheet: false when it stays.
    static bool ok(realinput::Display& display, realinput::Window sheet) {
        pavimoinput::clickSheetOk(display, sheet);
        return display.waitForNoWindow("^Panel Controller Interface$", 30s);
    }

    // The sheet opened, each page shown, OK; false when it did not open or close.
    static bool showEveryPageAndOk(realinput::Display& display, realinput::Window project, const std::string& step) {
        const realinput::Window sheet = openSheet(display, project);
        if (sheet == 0) return false;
        display.screenshot(step + "-rda");
        nextPage(display);
        display.screenshot(step + "-mailbox");
        nextPage(display);
        display.screenshot(step + "-panel-io");
        return ok(display, sheet);
    }

    // The sheet opened, the controls of the run's rows set page by page, OK.
    static void setRows(realinput::Display& display, realinput::Window project, SheetRun run) {
        const realinput::Window sheet = openSheet(display, project);
        ASSERT_NE(sheet, 0u) << "the interface sheet did not open";
        const std::string step = run == kSetRun ? "set" : "browse";
        Page shown = kRdaPage;
        for (const InterfaceRow& row : kRows) {
            if (!row.set || row.run != run) continue;
            while (shown != row.page) {
                display.screenshot(step + "-page-" + std::to_string(shown));
                nextPage(display);
                shown = static_cast<Page>(shown + 1);
            }
            SCOPED_TRACE(row.control);
            row.set(display, sheet);
            if (::testing::Test::HasFatalFailure()) return;
        }
        display.screenshot(step + "-page-" + std::to_string(shown));
        ASSERT_TRUE(ok(display, sheet)) << "OK does not close the sheet";
    }

    static Stored storedOf(CPavimoDoc& doc) {
        Stored stored;
        const sPROJECT* p = doc.GetProject();
        std::memcpy(&stored.setup, &p->targetSetup, sizeof stored.setup);
        stored.mailboxPresent = p->mailboxPresent;
        if (const auto* mailbox = win32::resolveAs<sMAILBOX>(p->mailbox)) stored.mailbox = *mailbox;
        if (const auto* panelIo = win32::resolveAs<sPANELIO>(p->panelIo)) {
            stored.panelIo = *panelIo;
            stored.hasPanelIo = true;
        }
        return stored;
    }

    Stored storedIn(const fs::path& project) {
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr) {
            ADD_FAILURE() << project << " does not open here";
            return {};
        }
        const Stored stored = storedOf(*doc);
        doc->OnCloseDocument();
        return stored;
    }

    // The saved project as a download carries it: its panel image, as the
    // panel keeps it, opened again as a project.
    Stored downloadedFrom(const fs::path& project) {
        CPavimoDoc* panel = pavimoinput::openAsDownloaded(*app, project, folder.path() / "downloaded" / "Panel.ROM");
        if (panel == nullptr) return {};
        const Stored stored = storedOf(*panel);
        panel->SetModifiedFlag(FALSE);
        panel->OnCloseDocument();
        return stored;
    }
};

using pavimoinput::expectSameFiles;

TEST_P(InterfaceSheetInputTest, EachControlsValueIsSavedShownAgainAndLeftAsItWasByOkAndCancel) {
    const shelltest::ShippedModel& model = GetParam();
    testsupport::TempFolder projects;
    fs::path enabled, set, untouched, cancelled, reopened, browsed;
    {
        const pavimoinput::KeptEditorSettings settings;
        const std::string ini = (realinput::programFolder() / "Pavimo32.ini").string();
        for (const auto& [key, value] : kModuleTypes) WritePrivateProfileString("IOModules", key, value, ini.c_str());
        {
            realinput::Display display;
            realinput::Program pavimo = display.start("Pavimo");
            const realinput::Window project = pavimoinput::newProject(display, projects.path());
            ASSERT_NE(project, 0u) << "the new project did not open";
            ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, model.listPosition));

            realinput::Window sheet = openSheet(display, project);
            ASSERT_NE(sheet, 0u) << "the interface sheet did not open";
            display.screenshot("opened");
            tick(display, sheet, 8, 6);  // Enable RDA
            ASSERT_TRUE(ok(display, sheet)) << "OK does not close the sheet";
            enabled = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "enabled");

            setRows(display, project, kSetRun);
            if (HasFatalFailure()) return;
            set = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "set");

            ASSERT_TRUE(showEveryPageAndOk(display, project, "again"));
            untouched = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "untouched");

            // A control of each page changed, then Escape; the sheet OKed
            // untouched after it writes what the project then held.
            sheet = openSheet(display, project);
            ASSERT_NE(sheet, 0u);
            tick(display, sheet, 62, 98);
            nextPage(display);
            tick(display, sheet, 8, 8);
            nextPage(display);
            tick(display, sheet, 8, 16);
            display.screenshot("to-cancel");
            display.key("Escape");
            ASSERT_TRUE(display.waitForNoWindow("^Panel Controller Interface$", 30s)) << "Escape leaves the sheet open";
            ASSERT_TRUE(showEveryPageAndOk(display, project, "after-cancel"));
            cancelled = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "cancelled");
            display.activate(project);
            display.key("alt+F4");
            ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        }
        {
            realinput::Display display;
            realinput::Program pavimo = display.start("Pavimo", {(projects.path() / "Demo.ppr").string()});
            const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
            ASSERT_NE(project, 0u) << "the saved project did not open";
            ASSERT_TRUE(showEveryPageAndOk(display, project, "reopened"));
            reopened = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "reopened");
            setRows(display, project, kBrowseRun);
            if (HasFatalFailure()) return;
            browsed = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "browsed");
            display.activate(project);
            display.key("alt+F4");
            ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        }
    }

    expectSameFiles(set, untouched, "the sheet OKed untouched");
    expectSameFiles(set, cancelled, "the sheet changed and cancelled");
    expectSameFiles(set, reopened, "the sheet OKed untouched in another start of the editor");

    shipProgramFolder();
    ASSERT_TRUE(start());
    const Stored before = storedIn(enabled), after = storedIn(set), downloaded = downloadedFrom(set);
    const Stored afterBrowsing = storedIn(browsed), browsedDownload = downloadedFrom(browsed);
    // The records of the project the other start saved, which name the
    // record where its file differs.
    const Stored again = storedIn(reopened);
    EXPECT_EQ(std::memcmp(&again.setup, &after.setup, sizeof again.setup), 0) << "the panel setup record";
    EXPECT_EQ(again.mailboxPresent, after.mailboxPresent);
    EXPECT_EQ(std::memcmp(&again.mailbox, &after.mailbox, sizeof again.mailbox), 0) << "the mailbox record";
    EXPECT_EQ(again.panelIo.moduleCount, after.panelIo.moduleCount);
    EXPECT_EQ(std::memcmp(again.panelIo.modules, after.panelIo.modules, sizeof again.panelIo.modules), 0)
        << "the connected modules";
    EXPECT_EQ(before.setup.keysAreaOff | before.setup.panelAreaOff | before.setup.controllerAreaOff, 0)
        << "Enable RDA uses the three areas";
    for (const InterfaceRow& row : kRows) {
        SCOPED_TRACE(row.control);
        if (!row.expect) {
            std::cout << model.name << ": " << row.control << ": " << row.why << "\n";
            continue;
        }
        const bool browsing = row.run == kBrowseRun;
        row.expect(browsing ? after : before, browsing ? afterBrowsing : after);
        if (row.notDownloaded != nullptr) {
            std::cout << model.name << ": " << row.control << " is not downloaded: " << row.notDownloaded << "\n";
            continue;
        }
        SCOPED_TRACE("as downloaded");
        row.expect(browsing ? after : before, browsing ? browsedDownload : downloaded);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, InterfaceSheetInputTest,
                         ::testing::Values(shelltest::kMC640, shelltest::kMG320, shelltest::kMK40, shelltest::kMC800),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
