// The Suconet K, easy800, AEG KS, Telemecanique TSX, Cegelec 80 and GE Fanuc
// (SNP, SRTP, CCM) K-M SUCOM A and UNITELWAY plug-ins in the started editor: "Configure Controller" lists each of them, and choosing
// one (its setup dialog confirmed) makes it the project's first protocol and
// the module the editor keeps loaded.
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

class SuconetControllerTest : public shelltest::TouchProjectFixture {
protected:
    void configure() { ::SendMessage(app->m_pMainWnd->m_hWnd, WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
};

TEST_F(SuconetControllerTest, EachPlugInCanBecomeTheProjectsFirstProtocol) {
    const struct { const char* dll; WORD protocol; const char* setupCaption; } plugins[] = {
        {"P32MPLC101.dll", 119, "SUCONET K - PLC Setup"},
        {"P32MPLC193.dll", 211, "Moeller easy800 - PLC Setup"},
        {"P32MPLC105.dll", 123, "AEG KS - PLC Setup"},
        {"P32MPLC045.dll", 63, "Telem TSX - PLC Setup"},
        {"P32MPLC044.dll", 62, "Cegelec Series 80 - PLC Setup"},
        {"P32MPLC006.dll", 25, "GE Fanuc Series 90 - PLC Setup"},
        {"P32MPLC165.dll", 183, "GE Fanuc Ethernet SRPT Series 90 - PLC Setup"},
        {"P32MPLC012.dll", 32, "GE Fanuc CCM - PLC Setup"},
        {"P32MPLC022.dll", 40, "SUCOM A - PLC Setup"},
        {"P32MPLC025.dll", 43, "Telemecanique - PLC Setup"},
    };
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    for (const auto& p : plugins) {
        // P32MPLC030 serves project code 48.
        g_pProject->targetSetup.protocolNumber = 48;
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            pilot.press(kSelectFirst);
            pilot.press(IDOK);
        }, IDCANCEL);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            const int row = RowOfDll(pilot, p.dll);
            ASSERT_GE(row, 0) << p.dll << " is listed";
            pilot.choose(kDriverList, row);
            pilot.press(IDOK);
        }, IDCANCEL);
        std::string caption;
        win32::scriptNextDialog([&caption](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            pilot.press(IDOK);
        }, IDOK);
        configure();
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << p.dll;
        win32::clearDialogScripts();
        EXPECT_EQ(caption, p.setupCaption);
        const WORD first = g_pProject->targetSetup.protocolNumber;
        EXPECT_EQ(first, p.protocol) << p.dll;
        HMODULE kept = controllers::KeptFirstProtocolModule().Get();
        ASSERT_NE(kept, nullptr) << p.dll;
        char path[512] = {};
        GetModuleFileName(kept, path, sizeof path);
        EXPECT_NE(std::string(path).find(std::string(p.dll, 10)), std::string::npos) << path;
    }
}

}  // namespace
