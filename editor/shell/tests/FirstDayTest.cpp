// A new user's first project in the started editor on the program folder
// as it ships: the new project keeps its panel model's firmware version
// through save and reopen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "EditorFixture.h"
#include "pageview/commands/InsertionTools.h"
#include "afxui/CPropertySheet.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/testing.h"

namespace {

constexpr int kModelCombo = 1152;
constexpr int kColoursCombo = 1229;
constexpr int kProjectMemory = 1245;
constexpr int kTrendMemoryEdit = 6183;
constexpr UINT kPushButtonTool = 32829;

class FirstDayTest : public shelltest::EditorFixture {
protected:
    // Runs Panel Setup, giving each page that holds the control to the
    // script, then presses the button.
    void runPanelSetup(int control, const std::function<void(win32::DialogPilot&)>& onPage, int button = IDCANCEL) {
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            win32::DialogPilot::settle();
            for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (GetDlgItem(child, control) != nullptr) {
                    win32::DialogPilot page(child);
                    onPage(page);
                }
            sheet.press(button);
        });
        app->m_pMainWnd->SendMessage(WM_COMMAND, ID_PANEL_SETUP);
        win32::clearDialogScripts();
    }
    // Shows the Settings page (the second) before the script runs.
    void onSettingsPage(const std::function<void(win32::DialogPilot&)>& onPage) {
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            win32::DialogPilot::settle();
            auto* pps = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
            if (pps != nullptr) pps->SetActivePage(1);
            win32::DialogPilot::settle();
            for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (GetDlgItem(child, kColoursCombo) != nullptr) {
                    win32::DialogPilot page(child);
                    onPage(page);
                }
            sheet.press(IDCANCEL);
        });
        app->m_pMainWnd->SendMessage(WM_COMMAND, ID_PANEL_SETUP);
        win32::clearDialogScripts();
    }
};

// A new project on a model that the main INI file names without its
// firmware version records the newest version the model lists, so that
// reopening it asks for nothing; the Settings page shows its colours.
TEST_F(FirstDayTest, ANewProjectRecordsItsModelsFirmwareVersion) {
    shipProgramFolder();
    std::string main = shelltest::mainIniWithPanelSetup("DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\n");
    writeIni("Pavimo32.ini", main);
    ASSERT_TRUE(start());
    newProjectThroughWizard("Day1");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    const sDISPLAYREC& record = *doc->GetPanelModelChunk()->GetRecord();
    EXPECT_STREQ(record.modelName, "MC640");
    const int version = record.firmwareMajor * 100 + record.firmwareMinor;
    EXPECT_NE(version, 0);
    std::string shown;
    runPanelSetup(kModelCombo, [&](win32::DialogPilot& page) {
        const int selected = page.selection(kModelCombo);
        if (selected >= 0) shown = page.items(kModelCombo)[static_cast<std::size_t>(selected)];
    });
    EXPECT_EQ(shown, record.modelName);
    std::string colours;
    std::vector<std::string> offered;
    onSettingsPage([&](win32::DialogPilot& page) {
        colours = page.text(kColoursCombo);
        offered = page.items(kColoursCombo);
    });
    EXPECT_FALSE(colours.empty());
    EXPECT_NE(std::find(offered.begin(), offered.end(), colours), offered.end()) << colours;

    boxes.clear();
    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
    const sDISPLAYREC& again = *reopened->GetPanelModelChunk()->GetRecord();
    EXPECT_STREQ(again.modelName, "MC640");
    EXPECT_EQ(again.firmwareMajor * 100 + again.firmwareMinor, version);
}

// The shipped program folder as it is: the model page shows the model of
// the new project's display, a colour touch model chosen there and taken with OK
// brings its touch tools, and the Settings page shows its colours and
// memories.
TEST_F(FirstDayTest, TheModelChosenInPanelSetupIsTheProjectsModelEverywhere) {
    shipProgramFolder();
    ASSERT_TRUE(start());
    newProjectThroughWizard("Day1");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    std::string shown;
    runPanelSetup(kModelCombo, [&](win32::DialogPilot& page) {
        const int selected = page.selection(kModelCombo);
        if (selected >= 0) shown = page.items(kModelCombo)[static_cast<std::size_t>(selected)];
    });
    // The new project is the first display type's panel, 4 x 40 characters.
    EXPECT_EQ(doc->GetPanelModelChunk()->GetRecord()->columns, 40);
    EXPECT_EQ(shown, "MK40") << "the model page shows the model of the project's display";

    runPanelSetup(kModelCombo, [&](win32::DialogPilot& page) { page.chooseText(kModelCombo, "MC640"); }, IDOK);
    const sDISPLAYREC& chosen = *doc->GetPanelModelChunk()->GetRecord();
    EXPECT_STREQ(chosen.modelName, "MC640");
    EXPECT_NE(chosen.firmwareMajor * 100 + chosen.firmwareMinor, 0) << "the version the model page showed";
    EXPECT_TRUE(IsInsertionToolEnabled(kPushButtonTool, CPageViewToolContext(doc))) << "a touch model takes touch buttons";
    EXPECT_TRUE(shelltest::enabledInMenu(app->m_pMainWnd->GetSafeHwnd(), kPushButtonTool));

    std::string colours, projectMemory, trendMemory;
    std::vector<std::string> offered;
    onSettingsPage([&](win32::DialogPilot& page) {
        colours = page.text(kColoursCombo);
        offered = page.items(kColoursCombo);
        projectMemory = page.text(kProjectMemory);
        trendMemory = page.text(kTrendMemoryEdit);
    });
    EXPECT_NE(std::find(offered.begin(), offered.end(), colours), offered.end()) << colours;
    EXPECT_NE(projectMemory, "0K");
    EXPECT_NE(projectMemory.rfind('-', 0), 0u) << projectMemory;
    EXPECT_NE(trendMemory, "0 K") << "the model's memory for trends";

    boxes.clear();
    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
    EXPECT_STREQ(reopened->GetPanelModelChunk()->GetRecord()->modelName, "MC640");
}

}  // namespace
