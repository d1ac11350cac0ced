// The SMS GSM modem plug-in in the started editor: "Configure Controller"
// lists it, choosing it runs its setup dialog and makes it the project's
// first protocol, and its SMS data block goes into the project when the
// editor asks the plug-in before a save.
#include "ControllerChoiceFixture.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "controllers/KeptProtocolModule.h"
#include "shell/app/Managers.h"
#include "shell/document/ShellCommands.h"
#include "testsupport/ProgramFolderFile.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32ui/testing.h"

namespace {

using shelltest::kDriverList;
using shelltest::kSelectFirst;
using shelltest::RowOfDll;

class SmsGsmControllerTest : public shelltest::TouchProjectFixture {
protected:
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }
    void configure() { ::SendMessage(frame(), WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
    // The plug-in's modems, beside it in the program folder for the test.
    testsupport::ProgramFolderFile ini{"P32MPLC191.ini", "[Modem1]\nName=Falcom A2D\nsend=AT+S\n"};
};

TEST_F(SmsGsmControllerTest, ChoosingTheModemMakesItTheFirstProtocolAfterItsSetup) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    g_pProject->targetSetup.protocolNumber = 30;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Configure Controllers");
        pilot.press(kSelectFirst);
        pilot.press(IDOK);
    }, IDCANCEL);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Select Controller");
        const int row = RowOfDll(pilot, "P32MPLC191.dll");
        ASSERT_GE(row, 0) << "the installed SMS GSM plug-in";
        pilot.choose(kDriverList, row);
        pilot.press(IDOK);
    }, IDCANCEL);
    std::string caption, modem;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        modem = pilot.text(518);
        pilot.press(IDOK);
    }, IDOK);
    configure();
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    win32::clearDialogScripts();
    EXPECT_EQ(caption, "SMS GSM - Controller Setup");
    EXPECT_EQ(modem, "Falcom A2D");
    const WORD first = g_pProject->targetSetup.protocolNumber;
    EXPECT_EQ(first, 209);
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    ASSERT_NE(kept, nullptr);
    char path[512] = {};
    GetModuleFileName(kept, path, sizeof path);
    EXPECT_NE(std::string(path).find("P32MPLC191"), std::string::npos) << path;

    // Encoding the project ("Memory Use") asks the plug-in for its SMS data
    // block, which then lies in the first protocol's slot.
    g_pProject->targetSetup.projectMemory = 16;  // the test panel names no memory
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_MEMORY_USE));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the dialog opened";
    const HGLOBAL block = g_pProject->driverData;
    ASSERT_NE(block, HGLOBAL{0});
    const DWORD size = g_pProject->driverDataSize;
    EXPECT_EQ(size, 900u + 95u + 8u) << "one modem, no predefined texts";
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    DWORD magic;
    std::memcpy(&magic, bytes, sizeof magic);
    EXPECT_EQ(magic, 5229996u);
    EXPECT_EQ(bytes[4], 1) << "one modem record";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 900 + 1)), "AT+S");
    GlobalUnlock(block);
}

}  // namespace
