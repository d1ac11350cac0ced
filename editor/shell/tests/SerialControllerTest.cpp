// The serial controllers of the other-controller drivers in the started
// editor: "Configure Controller" lists each plug-in, and choosing one makes
// it the project's first protocol, after its own setup dialog.
#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "controllers/KeptProtocolModule.h"
#include "shell/Managers.h"
#include "shell/ShellCommands.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

constexpr int kDriverList = 43804;
constexpr int kSelectFirst = 43832;

int RowOfDll(const win32::DialogPilot& pilot, const std::string& dll) {
    const std::vector<std::string> rows = pilot.items(kDriverList);
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].find("\t" + dll + "\t") != std::string::npos) return static_cast<int>(row);
    return -1;
}

class SerialControllerTest : public shelltest::TouchProjectFixture {
protected:
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }
    void configure() { ::SendMessage(frame(), WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
};

TEST_F(SerialControllerTest, EachSerialPlugInBecomesTheProjectsFirstProtocol) {
    const struct {
        const char* dll;
        WORD protocol;
        const char* setupCaption;
    } plugins[] = {
        {"P32MPLC051.dll", 69, "ABB T200 Series - PLC Setup"}, {"P32MPLC062.dll", 80, "ALTUS Setup"},
        {"P32MPLC013.dll", 33, "Westinghouse PC Setup"},       {"P32MPLC065.dll", 83, "Philips PPCCOM Controller Setup"},
        {"P32MPLC144.dll", 162, "Entrelec PLC Setup"},         {"P32MPLC033.dll", 51, "TECOMAT ns950 Panel Setup"},
        {"P32MPLC027.dll", 45, "VT100 Setup"},
    };
    for (const auto& plugin : plugins) {
        CPavimoDoc* doc = NewProject(false);
        ASSERT_NE(doc, nullptr);
        g_pProject->targetSetup.protocolNumber = 48;
        bool listed = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Configure Controllers");
            pilot.press(kSelectFirst);
            pilot.press(IDOK);
        }, IDCANCEL);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Select Controller");
            const int row = RowOfDll(pilot, plugin.dll);
            listed = row >= 0;
            if (listed) pilot.choose(kDriverList, row);
            pilot.press(listed ? IDOK : IDCANCEL);
        }, IDCANCEL);
        std::string caption;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            pilot.press(IDOK);
        }, IDOK);
        configure();
        win32::clearDialogScripts();
        EXPECT_TRUE(listed) << plugin.dll;
        EXPECT_EQ(caption, plugin.setupCaption) << plugin.dll;
        const WORD first = g_pProject->targetSetup.protocolNumber;
        EXPECT_EQ(first, plugin.protocol) << plugin.dll;
        HMODULE kept = controllers::KeptFirstProtocolModule().Get();
        ASSERT_NE(kept, nullptr) << plugin.dll;
        char path[512] = {};
        GetModuleFileName(kept, path, sizeof path);
        EXPECT_NE(std::string(path).find(std::string(plugin.dll, 10)), std::string::npos) << path;
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
    }
}

}  // namespace
