// The dialogs of the string import: which file columns may go into which
// project languages, and the error list's copied rows.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "afxui/COleDataSource.h"
#include "model/project/MLImp.h"
#include "projecttext/StringImportDialogs.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// The two fixed columns take indexes 0 and 1, so the first language name always lands at index 2.
// A header built with {"Default"} is Details, Size, Default.
void Header(CStringArray& header, std::initializer_list<const char*> languages) {
    header.Add("Details");
    header.Add("Size");
    for (const char* name : languages) header.Add(name);
}

TEST(StringImportDialogs, OneLanguageOnBothSidesDisablesEveryChoice) {
    CStringArray header;
    Header(header, {"Default"});
    CStringImportDlg dialog;
    // The dialog gets the address of the array, so the array has to live until DoModal has
    // returned.
    dialog.m_pHeader = &header;
    bool checked = false;
    // The script has to be in place before DoModal, which does not return until a button closes
    // the dialog. The flag set inside proves that the script ran; otherwise its expectations could
    // be skipped unnoticed.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Import strings");
        EXPECT_FALSE(pilot.isEnabled(1277));
        EXPECT_FALSE(pilot.isEnabled(6149));
        EXPECT_FALSE(pilot.isEnabled(6150));
        EXPECT_EQ(pilot.items(6150), std::vector<std::string>{"Default"});
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "text-479-string-import.png").string());
        checked = true;
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    // Nothing was chosen by hand, so these are the dialog's own presets: column 2 is "Default",
    // behind Details (0) and Size (1), and language 0 is the only one offered.
    EXPECT_EQ(dialog.m_nColumn, 2);
    EXPECT_EQ(dialog.m_nLanguage, 0);
}

TEST(StringImportDialogs, CopyRowsOfOneRow) {
    // The second row exists to show that only the selected row is copied; it must not turn up in
    // the text below.
    CCSVImportErrDlg dialog({{7, "Text", 2, 26, "Duplicate Object ID"}, {9, "", 0, 0, "Object not found in project"}});
    std::string copied;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.selection(6385), 0) << "the first row is selected";
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "text-621-import-errors.png").string());
        COleDataSource source;
        // Copying happens inside the script, while the dialog and its list are still open.
        dialog.GetList().CopyRows(source);
        HGLOBAL block = source.GetGlobalData(CF_TEXT);
        ASSERT_TRUE(block != 0);
        copied = static_cast<const char*>(::GlobalLock(block));
        ::GlobalUnlock(block);
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    // Each field is followed by a tab, the last one too, and numbers are padded to three places: 7
    // gives "  7" and 26 gives " 26".
    EXPECT_EQ(copied,
              "LineNo\tObject Description\tPage Num\tObject ID\tError Detail\t\r\n\n"
              "  7\tText\t  2\t 26\tDuplicate Object ID\t\r\n");
}

TEST(StringImportDialogs, ProgressShowsItsText) {
    CStringImportProgressDlg progress;
    progress.SetText("Importing strings...");
    progress.SetRange(10);
    progress.SetPos(4);
    // This window is not run through DoModal, so the pilot is attached straight to its handle and
    // needs no script.
    win32::DialogPilot pilot(progress.GetSafeHwnd());
    win32::DialogPilot::settle();
    EXPECT_EQ(pilot.text(6151), "Importing strings...");
    for (const auto& problem : win32::findLayoutProblems(progress.GetSafeHwnd())) ADD_FAILURE() << problem;
    win32::renderWindowToPng(progress.GetSafeHwnd(),
                             (testsupport::dialogPictureFolder() / "text-3439-import-progress.png").string());
}

// The save dialog asks the encoding after the file was chosen; Cancel there
// cancels the save.
TEST(StringImportDialogs, SaveDialogAsksTheEncoding) {
    // The presenter answers in place of the file chooser, with a fixed name and IDOK. The one it
    // replaces is kept and put back at the end, so later tests do not inherit this answer.
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([](CFileDialog& dialog) -> INT_PTR {
        dialog.m_strFileName = "/tmp/x.csv";
        return IDOK;
    });
    for (const bool confirm : {true, false}) {
        CFileDialogUC dialog(FALSE, "csv", "p", OFN_OVERWRITEPROMPT, "CSV file (*.csv)|*.csv||");
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.items(1002), (std::vector<std::string>{"ANSI", "Unicode"}));
            // This is expected in the second round as well, after Unicode was confirmed in the
            // first: the choice does not carry over to the next dialog.
            EXPECT_EQ(pilot.selection(1002), 0) << "ANSI without a remembered choice";
            if (confirm)
                win32::renderWindowToPng(pilot.dialog(),
                                         (testsupport::dialogPictureFolder() / "text-3441-file-encoding.png").string());
            pilot.choose(1002, 1);
            pilot.press(confirm ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), confirm ? IDOK : IDCANCEL);
        if (confirm) EXPECT_TRUE(dialog.IsUnicode());
    }
    AfxSetFileDialogPresenter(previous);
}

}  // namespace
