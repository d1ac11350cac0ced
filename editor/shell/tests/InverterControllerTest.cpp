// "&Configure Controller..." in the started editor with the INI-driven
// inverter plug-ins: the list holds them, and the one chosen becomes the
// project's first protocol with the models of its INI file.
#include "ControllerChoiceFixture.h"
#include <cstdlib>
#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "shell/document/ShellCommands.h"
#include "testsupport/ProgramFolderFile.h"
#include "win32ui/testing.h"

namespace {

using shelltest::kDriverList;
using shelltest::kSelectFirst;
using shelltest::RowOfDll;

class InverterControllerTest : public shelltest::TouchProjectFixture {
protected:
    // The plug-in's models, in the program folder in place of the shipped ones.
    testsupport::ProgramFolderFile ini{"P32MPLC147.ini", "[ProtocolParameters1]\nModelString=SJ100\n[CommandInfo1]\n"
                                                         "Run=3,0,1,0\n[ProtocolParameters2]\nModelString=L100\n"};
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }
    void configure() { ::SendMessage(frame(), WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
};

TEST_F(InverterControllerTest, TheChosenInverterBecomesTheFirstProtocolWithItsFileModels) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> models;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(kSelectFirst);
        pilot.press(IDOK);
    }, IDCANCEL);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_GE(RowOfDll(pilot, "P32MPLC158.dll"), 0);
        EXPECT_GE(RowOfDll(pilot, "P32MPLC140.dll"), 0);
        const int row = RowOfDll(pilot, "P32MPLC147.dll");
        ASSERT_GE(row, 0);
        pilot.choose(kDriverList, row);
        pilot.press(IDOK);
    }, IDCANCEL);
    // The plug-in's own setup dialog lists the models of its INI file.
    win32::scriptNextDialog([&models](win32::DialogPilot& pilot) {
        models = pilot.items(518);
        pilot.press(IDOK);
    }, IDOK);
    configure();
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    win32::clearDialogScripts();
    EXPECT_EQ(models, (std::vector<std::string>{"SJ100.", "L100."}));
    const WORD first = g_pProject->targetSetup.protocolNumber;
    EXPECT_EQ(first, 165);
}

// Every plug-in of these families can become the project's first protocol.
TEST_F(InverterControllerTest, EachDriveAndFieldbusPluginBecomesTheFirstProtocol) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    const struct {
        const char* dll;
        WORD protocol;
    } plugins[] = {{"P32MPLC158.dll", 176}, {"P32MPLC140.dll", 158}, {"P32MPLC124.dll", 142}, {"P32MPLC142.dll", 160},
                   {"P32MPLC069.dll", 87},  {"P32MPLC021.dll", 39},  {"P32MPLC088.dll", 106}};
    for (const auto& p : plugins) {
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            pilot.press(kSelectFirst);
            pilot.press(IDOK);
        }, IDCANCEL);
        win32::scriptNextDialog([dll = std::string(p.dll)](win32::DialogPilot& pilot) {
            const int row = RowOfDll(pilot, dll);
            ASSERT_GE(row, 0) << dll;
            pilot.choose(kDriverList, row);
            pilot.press(IDOK);
        }, IDCANCEL);
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); }, IDOK);
        configure();
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << p.dll;
        win32::clearDialogScripts();
        const WORD first = g_pProject->targetSetup.protocolNumber;
        EXPECT_EQ(first, p.protocol) << p.dll;
    }
}

}  // namespace
