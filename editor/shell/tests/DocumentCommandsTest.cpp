// The menu items the project document answers itself: Undo and Redo texts
// without undo levels, Save, and the items that leave their menus.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/menus.h"

namespace {

// Each test opens a fresh project through openProject, sends update requests for menu commands to
// the document and checks what comes back in the CCmdUI. openProject returns null when the
// application does not start, so the tests assert on the document before using it.
class DocumentCommandsTest : public shelltest::EditorFixture {
protected:
    CPavimoDoc* openProject(const std::string& ini) {
        // The settings must be on disk before start(), so that the application runs with the text
        // given by the test.
        writeIni("Pavimo32.ini", ini);
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard();
        return app->GetCurrentDoc();
    }
    // The update of an item held by a menu of two items.
    CCmdUI updateInMenu(CPavimoDoc* doc, UINT id, CMenu& menu) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_pMenu = &menu;
        // FALSE turns off the automatic disabling of commands without a handler, so a disabled
        // result comes from the document's own answer.
        ui.DoUpdate(doc, FALSE);
        return ui;
    }
};

TEST_F(DocumentCommandsTest, WithoutUndoLevelsBothItemsStayPlainAndDisabled) {
    CPavimoDoc* doc = openProject("[Pavimo]\n");
    ASSERT_NE(doc, nullptr);
    struct Item {
        UINT id;
        const char* text;
    };
    for (const Item item : {Item{ID_EDIT_UNDO_ACTION, "&Undo\tCtrl+Z"}, Item{ID_EDIT_REDO_ACTION, "&Redo\tCtrl+Y"}}) {
        CCmdUI ui;
        ui.m_nID = item.id;
        ui.DoUpdate(doc, FALSE);
        EXPECT_EQ(ui.m_strText, CString(item.text));
        EXPECT_FALSE(ui.m_bEnabled);
    }
}

TEST_F(DocumentCommandsTest, CameraChannelsAlwaysLeaveTheMenuAndTheSchedulerFollowsItsFeatureBit) {
    CPavimoDoc* doc = openProject("[Pavimo]\nUndoRedoSize=3\n");
    ASSERT_NE(doc, nullptr);
    CMenu menu;
    menu.m_hMenu = CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_TIME_SCHEDULER_TRIGGERS, "Time scheduler triggers");
    menu.AppendMenu(MF_STRING, ID_CONFIGURE_CAMERA_CHANNELS, "Configure Camera Channels");

    EXPECT_FALSE(updateInMenu(doc, ID_CONFIGURE_CAMERA_CHANNELS, menu).m_bEnabled);
    // GetMenuState returns UINT(-1) for an item that does not exist, which tells a removed item
    // from a greyed one.
    EXPECT_EQ(GetMenuState(menu, ID_CONFIGURE_CAMERA_CHANNELS, MF_BYCOMMAND), UINT(-1));

    // Bit 0 decides both results: flags of 3 expect the item enabled and present, flags of 2
    // expect it disabled and gone.
    const bool scheduler = (app->GetFeatureFlags() & 1) != 0;
    EXPECT_EQ(updateInMenu(doc, ID_TIME_SCHEDULER_TRIGGERS, menu).m_bEnabled, scheduler);
    EXPECT_EQ(GetMenuState(menu, ID_TIME_SCHEDULER_TRIGGERS, MF_BYCOMMAND) != UINT(-1), scheduler);
    DestroyMenu(menu);
}

TEST_F(DocumentCommandsTest, SaveFollowsTheModifiedState) {
    CPavimoDoc* doc = openProject("[Pavimo]\n");
    ASSERT_NE(doc, nullptr);
    CCmdUI save;
    save.m_nID = ID_FILE_SAVE;
    // Both flags are cleared first, because making the project may have set them.
    doc->SetModifiedFlag(FALSE);
    doc->SetDataChanged(FALSE);
    save.DoUpdate(doc, FALSE);
    EXPECT_FALSE(save.m_bEnabled);
    doc->SetDataChanged(TRUE);
    save.DoUpdate(doc, FALSE);
    EXPECT_TRUE(save.m_bEnabled);
}

}  // namespace
