// The editor's main menu: what the frame takes out of it, the items the
// command routing enables, and pictures of the window with its menu.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "shell/MainFrame.h"
#include "shell/PavimoDoc.h"
#include "shell/ShellCommands.h"
#include "testsupport/DialogPictures.h"

namespace {

using shelltest::EditorFixture;

constexpr UINT kConfigureForth = 32985;
constexpr UINT kDownload = 32794;
constexpr int kFileMenu = 0;

bool offers(HWND window, UINT command) { return GetMenuState(GetMenu(window), command, MF_BYCOMMAND) != UINT(-1); }

const win32::PopupMenuEntry* entryOf(const std::vector<win32::PopupMenuEntry>& entries, UINT command) {
    for (const auto& entry : entries)
        if (entry.id == command && !entry.popup && !entry.separator) return &entry;
    return nullptr;
}

// The pop-up of the bar that holds the command, opened as a person opens it.
std::vector<win32::PopupMenuEntry> popupHolding(HWND window, UINT command) {
    const HMENU bar = GetMenu(window);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        auto entries = win32::openMenuBarPopup(window, position);
        if (entryOf(entries, command)) return entries;
    }
    return {};
}

bool enabledInMenu(HWND window, UINT command) {
    const auto entries = popupHolding(window, command);
    const auto* entry = entryOf(entries, command);
    return entry != nullptr && entry->enabled;
}

class MainMenuTest : public EditorFixture {
protected:
    HWND startFrame(const char* forth) {
        writeIni("Pavimo32.ini", std::string("[Forth]\nEnableForth=") + forth + "\n");
        shipIniFiles();
        if (!start() || app->m_pMainWnd == nullptr) return nullptr;
        return app->m_pMainWnd->m_hWnd;
    }
};

TEST_F(MainMenuTest, TheFrameTakesOutWhatThisBuildDoesNotOffer) {
    struct Case {
        const char* forth;
        bool forthOffered;
    };
    for (const Case c : {Case{"0", false}, Case{"1", true}}) {
        const HWND frame = startFrame(c.forth);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(offers(frame, kConfigureForth), c.forthOffered) << "EnableForth=" << c.forth;
        for (UINT removed : {32792u, 32836u, 33309u, 33310u, 33311u}) EXPECT_FALSE(offers(frame, removed)) << removed;
        char about[64] = "";
        GetMenuString(GetMenu(frame), ID_APP_ABOUT_PAVIMO, about, sizeof about, MF_BYCOMMAND);
        EXPECT_STREQ(about, "About Pavimo");
        TearDown();
    }
}

TEST_F(MainMenuTest, ItemsAreEnabledWhereACommandHandlerExists) {
    const HWND frame = startFrame("0");
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT command;
        bool enabled;
    };
    const Case cases[] = {
        {ID_FILE_NEW_PROJECT, true},   // the application's
        {ID_TOOLS_TAG_EDITOR, true},   // the frame's
        {57603, false},                // Save: no project, no document to handle it
        {kDownload, false},            // nobody handles it yet
    };
    for (const Case& c : cases) EXPECT_EQ(enabledInMenu(frame, c.command), c.enabled) << c.command;

    // Chosen on the bar, a command takes the frame's routing.
    EXPECT_TRUE(win32::chooseMenuBarItem(frame, ID_TOOLS_TAG_EDITOR));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind("Tag Editor ", 0), 0u) << "the side program is not in the program folder";
    EXPECT_FALSE(win32::chooseMenuBarItem(frame, kDownload));
}

TEST_F(MainMenuTest, AnOpenProjectShowsTheProjectMenuWithTheSameEdits) {
    const HWND frame = startFrame("0");
    ASSERT_NE(frame, nullptr);
    const HMENU own = GetMenu(frame);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW_PROJECT);
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    EXPECT_NE(GetMenu(frame), own) << "the project template's menu";
    EXPECT_FALSE(offers(frame, kConfigureForth));
    EXPECT_FALSE(offers(frame, 32792));
    // The document's own update: nothing to undo yet.
    const auto edit = popupHolding(frame, ID_EDIT_UNDO_ACTION);
    const auto* undo = entryOf(edit, ID_EDIT_UNDO_ACTION);
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->enabled);
    EXPECT_EQ(undo->text, "&Undo\tCtrl+Z");

    const auto pictures = testsupport::dialogPictureFolder();
    EXPECT_TRUE(win32::renderWindowToPng(frame, (pictures / "Pavimo_MainMenu.png").string()));
    EXPECT_TRUE(win32::renderMenuBarPopupToPng(frame, kFileMenu, (pictures / "Pavimo_FileMenu.png").string()));
}

}  // namespace
