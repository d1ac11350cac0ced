// The SAIA S-Bus plug-in in the started editor: "&Configure Controller..."
// lists it, choosing it makes it the project's first protocol, and its setup
// dialog runs as the selection closes.
#include "ControllerChoiceFixture.h"
#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "controllers/KeptProtocolModule.h"
#include "shell/document/ShellCommands.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

using shelltest::kDriverList;
using shelltest::kSelectFirst;
using shelltest::RowOfDll;

// Drives the controller selection from the menu command to the stored protocol number, answering
// its dialogs with scripts queued beforehand. The command opens the dialogs from inside its own
// call, so every script has to be in place before configure() runs, in the order the dialogs
// appear.
class SaiaControllerTest : public shelltest::TouchProjectFixture {
protected:
    void configure() { ::SendMessage(app->m_pMainWnd->m_hWnd, WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
};

TEST_F(SaiaControllerTest, ChoosingTheSbusPlugInMakesItTheFirstProtocol) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    // Starting from 48 means the 101 checked at the end must come from the choice.
    g_pProject->targetSetup.protocolNumber = 48;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(kSelectFirst);
        pilot.press(IDOK);
    }, IDCANCEL);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        const int row = RowOfDll(pilot, "P32MPLC083.dll");
        // A negative row means the list has no such DLL; the assertion leaves the script before
        // choose() can use it.
        ASSERT_GE(row, 0) << "the S-Bus plug-in is listed";
        pilot.choose(kDriverList, row);
        pilot.press(IDOK);
    }, IDCANCEL);
    std::string setupCaption;
    win32::scriptNextDialog([&setupCaption](win32::DialogPilot& pilot) {
        setupCaption = pilot.caption();
        pilot.press(IDOK);
    }, IDOK);
    configure();
    // No script left over shows that all three dialogs opened; clearing keeps a leftover from
    // answering a dialog in a later test.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    win32::clearDialogScripts();
    EXPECT_EQ(setupCaption, "SAIA - Setup");
    const WORD first = g_pProject->targetSetup.protocolNumber;
    EXPECT_EQ(first, 101);
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    ASSERT_NE(kept, nullptr);
    char path[512] = {};
    GetModuleFileName(kept, path, sizeof path);
    EXPECT_NE(std::string(path).find("P32MPLC083"), std::string::npos) << path;
}

}  // namespace
