// A controller plug-in chosen in the started editor as a user chooses one:
// Configure Controller on a new project, the first protocol's Select, the
// plug-in's row in the driver list, and its own setup dialog answered with
// OK. The plug-in must then be the project's first protocol and the module
// the editor keeps for it.
#pragma once

#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "controllers/KeptProtocolModule.h"
#include "shell/app/Managers.h"
#include "shell/document/ShellCommands.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace shelltest {

inline constexpr int kDriverList = 43804;
inline constexpr int kSelectFirst = 43832;

// The row of the driver list that names the plug-in file; -1 when none does.
inline int RowOfDll(const win32::DialogPilot& pilot, const std::string& dll) {
    const std::vector<std::string> rows = pilot.items(kDriverList);
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].find("\t" + dll + "\t") != std::string::npos) return static_cast<int>(row);
    return -1;
}

struct ControllerChoice {
    const char* dll;           // "P32MPLC051.dll"
    WORD protocol;             // the project's first protocol afterwards
    const char* setupCaption;  // the plug-in's own setup dialog
};

class ControllerChoiceFixture : public TouchProjectFixture {
protected:
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }

    void expectChosenAsFirstProtocol(const ControllerChoice& plugin) {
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
        ::SendMessage(frame(), WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0);
        win32::clearDialogScripts();
        EXPECT_TRUE(listed) << plugin.dll;
        EXPECT_EQ(caption, plugin.setupCaption) << plugin.dll;
        const WORD first = g_pProject->targetSetup.protocolNumber;
        EXPECT_EQ(first, plugin.protocol) << plugin.dll;
        HMODULE kept = controllers::KeptFirstProtocolModule().Get();
        EXPECT_NE(kept, nullptr) << plugin.dll;
        char path[512] = {};
        if (kept != nullptr) GetModuleFileName(kept, path, sizeof path);
        EXPECT_NE(std::string(path).find(std::string(plugin.dll, 10)), std::string::npos) << path;
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
    }
};

}  // namespace shelltest
