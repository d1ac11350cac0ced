// The prefix-table drive plug-ins in the started editor: "Configure
// Controller" lists them, and the one chosen becomes the project's first
// protocol with its own setup dialog run on the way.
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

class PrefixTableControllerTest : public shelltest::TouchProjectFixture {
protected:
    // SendMessage returns only after the command has been handled, so every dialog script must be
    // queued before this call.
    void configure() { ::SendMessage(app->m_pMainWnd->m_hWnd, WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
};

TEST_F(PrefixTableControllerTest, TheDrivesAreListed) {
    std::vector<std::string> missing;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // A negative row means the list lacks that DLL; collecting the names lets one run report
        // on all six instead of stopping at the first gap.
        for (const char* dll : {"P32MPLC152.dll", "P32MPLC092.dll", "P32MPLC068.dll", "P32MPLC090.dll",
                                "P32MPLC079.dll", "P32MPLC047.dll"})
            if (RowOfDll(pilot, dll) < 0) missing.push_back(dll);
        pilot.press(IDOK);
    }, IDCANCEL);
    configure();
    // The streamed front() is evaluated only when the check fails, so it never runs on an empty
    // vector.
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(PrefixTableControllerTest, ChoosingPacSciMakesItTheFirstProtocol) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    std::string setupCaption;
    // Scripts are queued in the order the dialogs appear: the controller choice, the driver list
    // that kSelectFirst leads to, then the driver's own setup.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(kSelectFirst);
        pilot.press(IDOK);
    }, IDCANCEL);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        const int row = RowOfDll(pilot, "P32MPLC152.dll");
        // A failed assertion here leaves only the lambda; the test body carries on after
        // configure().
        ASSERT_GE(row, 0);
        pilot.choose(kDriverList, row);
        pilot.press(IDOK);
    }, IDCANCEL);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        setupCaption = pilot.caption();
        pilot.press(IDOK);
    }, IDOK);
    configure();
    // Zero left means all three dialogs opened; the clear that follows keeps a leftover script
    // from answering a later test's dialog.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    win32::clearDialogScripts();
    EXPECT_EQ(setupCaption, "Pac Sci - Setup");
    const WORD first = g_pProject->targetSetup.protocolNumber;
    EXPECT_EQ(first, 170);
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    ASSERT_NE(kept, nullptr);
    // Zero-filled, so a failed lookup leaves an empty path and the search below fails.
    char path[512] = {};
    GetModuleFileName(kept, path, sizeof path);
    EXPECT_NE(std::string(path).find("P32MPLC152"), std::string::npos) << path;
}

}  // namespace
