// The fieldbus plug-ins in the started editor: "Configure Controllers"
// lists each, and choosing it runs its own setup dialog and makes it the
// project's first protocol.
#include "ControllerChoiceFixture.h"
#include <cstring>
#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/testing.h"

namespace {

using shelltest::kDriverList;
using shelltest::kSelectFirst;
using shelltest::RowOfDll;

// Runs the configure command once for each plug-in in a table, with the answers to its dialogs
// queued beforehand as scripts. The scripts are used in the order the dialogs open: the controller
// configuration, the plug-in list, then the plug-in's own setup. They must be in place before the
// command is sent, because SendMessage returns only after the dialogs have closed. Each turn works
// on a new project and closes it again.
class FieldbusControllerTest : public shelltest::TouchProjectFixture {
protected:
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }
    void configure() { ::SendMessage(frame(), WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
};

TEST_F(FieldbusControllerTest, EachPlugInBecomesTheProjectsFirstProtocol) {
    const struct {
        const char* dll;
        WORD protocol;
        const char* setupCaption;
    } plugins[] = {
        {"P32MPLC107.dll", 125, "CANopen - PLC Setup"},
        {"P32MPLC097.dll", 115, "Profibus DP - Controller Setup"},
        {"P32MPLC120.dll", 138, "Interbus-S - Controller Setup"},
        {"P32MPLC081.dll", 99, "BCM - Setup"},
        {"P32MPLC064.dll", 82, "IFM ASI-Controller Setup"},
        {"P32MPLC123.dll", 141, "Yaskawa SGDx-xxxx Setup"},
        {"P32MPLC082.dll", 100, "Galil/Yaskawa - Setup"},
        {"P32MPLC156.dll", 174, "Yaskawa Indexer - Panel Setup"},
    };
    for (const auto& plugin : plugins) {
        CPavimoDoc* doc = NewProject(false);
        ASSERT_NE(doc, nullptr);
        // Protocol 48 appears in no row of the table, so the comparison after the command passes
        // only if the command itself wrote the plug-in's number.
        g_pProject->targetSetup.protocolNumber = 48;
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Configure Controllers");
            pilot.press(kSelectFirst);
            pilot.press(IDOK);
        }, IDCANCEL);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Select Controller");
            const int row = RowOfDll(pilot, plugin.dll);
            // A failing ASSERT leaves just this lambda, so a negative row never reaches choose(),
            // while the test body carries on after configure().
            ASSERT_GE(row, 0) << plugin.dll << " is not listed";
            pilot.choose(kDriverList, row);
            pilot.press(IDOK);
        }, IDCANCEL);
        std::string caption;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            pilot.press(IDOK);
        }, IDOK);
        configure();
        // Zero pending scripts shows that all three dialogs opened. The clear that follows keeps
        // an unused script from answering a dialog of the next plug-in.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << plugin.dll;
        win32::clearDialogScripts();
        EXPECT_EQ(caption, plugin.setupCaption);
        EXPECT_EQ(WORD{g_pProject->targetSetup.protocolNumber}, plugin.protocol) << plugin.dll;
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
    }
}

}  // namespace
