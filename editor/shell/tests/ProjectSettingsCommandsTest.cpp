// The project manager's settings commands as a user runs them from the menu:
// the passwords edited in their dialog, undone and redone, kept through save
// and reopen, and left alone by Cancel.
#include <gtest/gtest.h>

#include <string>

#include "EditorFixture.h"
#include "projectdlg/NewPasswordDlg.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"

namespace {

class ProjectSettingsCommandsTest : public shelltest::EditorFixture {
protected:
    // The ini files are written before start() so that the editor finds them when it comes up. A
    // failed start gives nullptr, which the tests check before they use the document.
    CPavimoDoc* openProject() {
        // The shipped settings with the Forth interpreter offered.
        std::string ini = shelltest::noModelMainIni();
        const std::size_t forth = ini.find("EnableForth=0");
        // 13 is the length of "EnableForth=0": eleven letters, the equals sign and the digit. If
        // the shipped text lacks the entry, it is written unchanged.
        if (forth != std::string::npos) ini.replace(forth, 13, "EnableForth=1");
        writeIni("Pavimo32.ini", ini);
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard();
        return app->GetCurrentDoc();
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    // Empty slots in the record list are skipped, so the result holds the passwords closed up in
    // list order and says nothing about the rows between them.
    static std::vector<std::string> texts(CPavimoDoc* doc) {
        std::vector<std::string> result;
        for (const CPasswordRecord* record : doc->GetChunks()->passwords.Records())
            if (record) result.emplace_back(record->Record().password);
        return result;
    }
};

int Id(int row, int column) { return CNewPasswordDlg::ControlId(row, column); }

TEST_F(ProjectSettingsCommandsTest, PasswordsAreOneUndoableStepThatSaveAndReopenKeep) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(texts(doc).empty());
    // Cleared here so that the modified flag checked after the dialog can be credited to the
    // password command.
    doc->SetModifiedFlag(FALSE);

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Passwords");
        pilot.setText(Id(0, CNewPasswordDlg::kPassword), "1234");
        pilot.setText(Id(1, CNewPasswordDlg::kPassword), "5678");
        pilot.check(Id(1, CNewPasswordDlg::kPrint), true);
        pilot.press(IDOK);
    }, IDCANCEL);
    command(ID_PROJECT_PASSWORDS);
    EXPECT_EQ(texts(doc), (std::vector<std::string>{"1234", "5678"}));
    EXPECT_TRUE(doc->IsModified());

    // One undo has to empty the whole list. If the two rows were two steps, "1234" would still be
    // there.
    command(ID_EDIT_UNDO_ACTION);
    EXPECT_TRUE(texts(doc).empty());
    command(ID_EDIT_REDO_ACTION);
    EXPECT_EQ(texts(doc), (std::vector<std::string>{"1234", "5678"}));

    // The call closes the document and returns the one opened from the saved file, so the old
    // pointer must be replaced at once and nothing taken from the old document may be used after
    // it.
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(texts(doc), (std::vector<std::string>{"1234", "5678"}));
    ASSERT_EQ(doc->GetChunks()->passwords.Records().size(), 2u);
    // Record 1 comes from row 1, where the Print box was the one box ticked, so its rights must
    // equal 0x08 exactly and not merely contain it.
    EXPECT_EQ(doc->GetChunks()->passwords.Records()[1]->Record().rights, 0x08);

    // Cancel after a refused OK: the project keeps its passwords.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // Row 0 is emptied while row 1 still holds "5678" and row 2 gets "4321". OK leaves the
        // dialog open with this input, which ended() shows, and the Cancel that follows must drop
        // all edits, including those made before the refused OK.
        pilot.setText(Id(0, CNewPasswordDlg::kPassword), "");
        pilot.setText(Id(2, CNewPasswordDlg::kPassword), "4321");
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    command(ID_PROJECT_PASSWORDS);
    EXPECT_EQ(texts(doc), (std::vector<std::string>{"1234", "5678"}));
}

TEST_F(ProjectSettingsCommandsTest, TheForthProgramChosenInItsDialogIsSavedWithTheProject) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CCmdUI ui;
    ui.m_nID = ID_CONFIGURE_FORTH;
    // The command is expected to be enabled with the EnableForth=1 that openProject wrote before
    // the start.
    ui.DoUpdate(app->m_pMainWnd, FALSE);
    EXPECT_TRUE(ui.m_bEnabled);
    // Cleared so that IsDataChanged below reports what the Forth dialog did.
    doc->SetDataChanged(FALSE);

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(1264, true);
        pilot.setText(2108, "/plant/Line.FSM");
        pilot.press(IDOK);
    }, IDCANCEL);
    command(ID_CONFIGURE_FORTH);
    // A reference into the open document: it ends with the document, so after the reopen the
    // values are fetched again through the new pointer.
    const CForthTransferData& forth = doc->GetChunks()->chunks.forthTransfer;
    EXPECT_EQ(forth.GetFileName(), "/plant/Line.FSM");
    EXPECT_TRUE(forth.GetTransfer());
    EXPECT_TRUE(forth.IsFsmFile());
    EXPECT_TRUE(doc->IsDataChanged());

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetChunks()->chunks.forthTransfer.GetFileName(), "/plant/Line.FSM");
    EXPECT_TRUE(doc->GetChunks()->chunks.forthTransfer.GetTransfer());
}

}  // namespace
