// The File commands Export and Import of the project strings, chosen on the
// menu bar of the editor as a user would: a project's texts go into a CSV
// file and come back from it unchanged, in both encodings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "model/pages/PageData.h"
#include "model/text/StaticText.h"
#include "model/macros/DisplayTextPrimitive.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/MacroChangeWalks.h"
#include "shell/frame/MainFrame.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/testing.h"

namespace {

class StringsCommandsTest : public shelltest::EditorFixture {
protected:
    void TearDown() override { AfxSetFileDialogPresenter(previous); }
    void answerFileDialogs(const std::string& path) {
        // The path is captured by value, so the answer does not depend on the caller's string
        // staying alive. Each file dialog gets this path and OK without a window waiting for a
        // user.
        previous = AfxSetFileDialogPresenter([path, this](CFileDialog& dialog) -> INT_PTR {
            shownDialogs.push_back(dialog.m_bOpenFileDialog ? "open" : "save " + std::string(dialog.m_strFileName.GetString()));
            dialog.m_strFileName = path.c_str();
            return IDOK;
        });
    }
    FileDialogPresenter previous;
    std::vector<std::string> shownDialogs;
};

TEST_F(StringsCommandsTest, ExportThenImportThroughTheMenuLeavesTheTextsAsTheyWere) {
    writeIni("Pavimo32.ini", "[Pavimo]\nUndoRedoSize=10\n");
    shipIniFiles();
    ASSERT_TRUE(start());
    newProjectThroughWizard();
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    const HWND frame = app->m_pMainWnd->GetSafeHwnd();
    CPageData* page = doc->FindEntry(1);
    ASSERT_NE(page, nullptr);
    // The test keeps its pointers to the label and the shown text after handing them to the page
    // and the key, and uses them to change the texts and read them back.
    auto* label = new CStaticText;
    label->SetNumber(CObDataChunk::GetFreeObjectNumber(doc->GetServices(), 0x20));
    label->SetRectExact({0, 0, 64, 8});
    ASSERT_TRUE(page->AddObject(doc->GetServices(), label, false, true));
    // A key of every page that shows a text on the panel.
    auto* key = new CMacroKeyData(33);
    auto* shown = new CPrimitiveDisplayText;
    shown->SetPosition(1, 1);
    key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(shown);
    doc->GetKeyMacroLists()->GetKeyMacros(0)->Keys().push_back(key);

    // Both rounds use the same file name and objects. The texts are set anew at the top and the
    // file is removed at the end, so a file found after the export comes from this round.
    for (const char* encoding : {"ANSI", "Unicode"}) {
        SCOPED_TRACE(encoding);
        const std::string path = (folder.path() / "texts.csv").string();
        // Semicolon, quotes and a line break inside the texts are characters that could split a
        // CSV field or row if they were not quoted.
        label->SetText(0, "Level; \"max\"");
        shown->SetNormalizedText("Pump 1;\r\non");
        win32::MessageBoxSink boxes;
        answerFileDialogs(path);
        // The dialog's answers are queued before the menu command, because the command does not
        // return until the dialog is closed.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.chooseText(1002, encoding);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(win32::chooseMenuBarItem(frame, ID_EXPORT_STRINGS));
        ASSERT_TRUE(std::filesystem::exists(path));
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().text, "String export completed");
        EXPECT_EQ(app->GetProfileString("Options", "sEncodingType"), CString(encoding));
        std::ifstream written(path, std::ios::binary);
        // The second byte is read only if the first matched. FF FE is the byte order mark of
        // little-endian UTF-16, expected for the Unicode round and not for ANSI.
        const bool marked = written.get() == 0xFF && written.get() == 0xFE;
        EXPECT_EQ(marked, std::string(encoding) == "Unicode");
        // The stream is closed so that it does not hold the file while the import reads it and the
        // round removes it.
        written.close();

        // Both texts are overwritten first; otherwise they would compare equal even if the import
        // did nothing.
        label->SetText(0, "changed");
        shown->SetNormalizedText("changed");
        // Clearing the boxes makes sure that the last message checked below belongs to the import
        // and not to the export.
        boxes.clear();
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            EXPECT_FALSE(pilot.isEnabled(6150)) << "one project language";
            pilot.press(IDOK);
        });
        ASSERT_TRUE(win32::chooseMenuBarItem(frame, ID_IMPORT_STRINGS));
        EXPECT_EQ(label->GetText(0), "Level; \"max\"");
        EXPECT_EQ(shown->GetText().GetLanguage(0).str(), "Pump 1;\r\non");
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().text, "String import completed");
        EXPECT_TRUE(doc->IsModified());
        std::filesystem::remove(path);
    }
}

}  // namespace
