// "&Configure Controller..." in the started editor over the slot-addressed
// plug-ins: each is listed, and choosing it runs its own setup dialog and
// makes it the project's first protocol.
#include "ControllerChoiceFixture.h"
#include <cstring>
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

class JetterControllerTest : public shelltest::TouchProjectFixture {
protected:
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }
    // SendMessage returns only when the dialogs opened by the command have closed, so their
    // scripts must be queued before this call.
    void configure() { ::SendMessage(frame(), WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
};

TEST_F(JetterControllerTest, ChoosingAPlugInMakesItTheFirstProtocol) {
    const struct {
        const char* dll;
        WORD protocol;
        const char* setupCaption;
    } members[] = {
        {"P32MPLC208.dll", 226, "Jetter ETH - Setup"},
        {"P32MPLC106.dll", 124, "Delta-Tau PMAC Setup"},
        {"P32MPLC121.dll", 139, "SuperSEL - Setup"},
        {"P32MPLC155.dll", 173, "ASIC/2 - PLC Setup"},
        {"P32MPLC113.dll", 131, "Jetter - Setup"},
        {"P32MPLC218.dll", 236, "Jetter ETH 2 - Setup"},
    };
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    // P32MPLC030 serves project code 48; each choice then replaces the one before.
    g_pProject->targetSetup.protocolNumber = 48;
    // All rounds share one project, so each plug-in has to replace the first protocol set by the
    // round before.
    for (const auto& m : members) {
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Configure Controllers");
            pilot.press(kSelectFirst);
            pilot.press(IDOK);
        }, IDCANCEL);
        win32::scriptNextDialog([&m](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Select Controller");
            const int row = RowOfDll(pilot, m.dll);
            // A failed assertion leaves only this script, not the test; the checks after
            // configure() still run.
            ASSERT_GE(row, 0) << m.dll << " is not listed";
            pilot.choose(kDriverList, row);
            pilot.press(IDOK);
        }, IDCANCEL);
        // Filled by the script while configure() runs. It stays empty if the setup dialog never
        // opens, which the caption check then reports.
        std::string caption;
        win32::scriptNextDialog([&caption](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            pilot.press(IDOK);
        }, IDOK);
        configure();
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << m.dll;
        // Scripts left over from a failed round would otherwise answer the dialogs of the next
        // one.
        win32::clearDialogScripts();
        EXPECT_EQ(caption, m.setupCaption) << m.dll;
        const WORD first = g_pProject->targetSetup.protocolNumber;
        EXPECT_EQ(first, m.protocol) << m.dll;
        HMODULE kept = controllers::KeptFirstProtocolModule().Get();
        ASSERT_NE(kept, nullptr);
        char path[512] = {};
        GetModuleFileName(kept, path, sizeof path);
        // The first ten characters are the name without its extension, such as P32MPLC208. Finding
        // them in the path shows that the module kept is the one just chosen, not that of the
        // round before.
        EXPECT_NE(std::string(path).find(std::string(m.dll, 10)), std::string::npos) << path;
    }
}

}  // namespace
