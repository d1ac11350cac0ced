// The editor's open and save dialogs, opening a project over a modified one,
// and where side programs are looked for.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "model/alarms/AlarmData.h"
#include "shell/app/Managers.h"
#include "shell/app/PavDocManager.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "shell/app/SidePrograms.h"

namespace {

// Puts a presenter in place of the file dialog's display, which records how each dialog was set up
// and answers it from a string, so that the document manager's prompts run without a user. A test
// leaves the answer empty to cancel or sets it to a path, calls the prompt and compares the
// record. The remaining tests cover a new project started over a modified one, the lookup of side
// programs by name, and grid documents that are reused for the same data.
struct SeenDialog {
    std::string title;
    std::string defaultExt;
    std::string initialDir;
    std::string proposed;
    std::vector<std::string> patterns;
};

class FileDialogTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        // The presenter captures this fixture, so it must not stay installed after the test; the
        // one it replaces is kept for TearDown.
        previous = AfxSetFileDialogPresenter([this](CFileDialog& dialog) -> INT_PTR {
            SeenDialog seenNow{dialog.m_strTitle.GetString(), dialog.m_strDefExt.GetString(),
                               dialog.m_strInitialDir.GetString(), dialog.m_strFileName.GetString(), {}};
            // Only the pattern of each filter is recorded, not its display text, so the expected
            // lists hold entries such as "*.ppr" alone.
            for (const auto& [name, pattern] : dialog.m_filters) seenNow.patterns.push_back(pattern.GetString());
            seen.push_back(seenNow);
            // The record is already stored at this point, so a cancelled dialog can be examined as
            // well.
            if (answer.empty()) return IDCANCEL;
            // The answer overwrites the proposed name, which is why that name has to be copied
            // into the record first.
            dialog.m_strFileName = answer.c_str();
            return IDOK;
        });
    }
    void TearDown() override {
        // Restored before the base class shuts the editor down, so that no dialog opened on the
        // way can reach this fixture's members.
        AfxSetFileDialogPresenter(previous);
        EditorFixture::TearDown();
    }

    FileDialogPresenter previous;
    std::vector<SeenDialog> seen;
    std::string answer;
};

TEST_F(FileDialogTest, OpenListsProjectsOldProjectsRomFilesAndAllFiles) {
    CString name;
    // With the answer left empty the presenter cancels, so the prompt returns false, yet its
    // dialog is still recorded.
    EXPECT_FALSE(app->m_pDocManager->DoPromptFileName(name, 0, 0, TRUE, nullptr));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Open Project");
    EXPECT_EQ(seen[0].defaultExt, "ppr");
    EXPECT_EQ(seen[0].patterns, (std::vector<std::string>{"*.ppr", "*.prj", "*.rom", "*.*"}));
}

TEST_F(FileDialogTest, SaveOffersRomFilesExceptForAnUploadedProject) {
    struct Case {
        BOOL uploaded;
        const char* title;
        std::vector<std::string> patterns;
    } cases[] = {
        {FALSE, "Save Project As", {"*.ppr", "*.rom"}},
        {TRUE, "Save Uploaded Project As", {"*.ppr"}},
    };
    const std::string chosen = (folder.path() / "chosen.ppr").string();
    answer = chosen;
    for (const Case& c : cases) {
        // Emptied on each turn, so that index 0 is the dialog of the present case.
        seen.clear();
        g_pTransferMgr->m_bUploadedProject = c.uploaded;
        // The string goes in as the full path of Plant.ppr and comes back as the chosen path. The
        // dialog in between sees it split into the folder and "Plant".
        CString name = (folder.path() / "Plant.ppr").string().c_str();
        EXPECT_TRUE(app->m_pDocManager->DoPromptFileName(name, 0, 0, FALSE, app->m_pProjectTemplate));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, c.title);
        EXPECT_EQ(seen[0].patterns, c.patterns);
        // The proposed name loses its extension; the folder is the given one.
        EXPECT_EQ(seen[0].proposed, "Plant");
        EXPECT_EQ(seen[0].initialDir, folder.path().string() + "/");
        EXPECT_EQ(name, CString(chosen.c_str()));
    }
    // The chosen folder is remembered for the next dialog.
    EXPECT_EQ(app->GetProfileString("Settings", "RecentFolder"), CString((folder.path().string() + "/").c_str()));
}

TEST_F(FileDialogTest, OpenStartsInTheRememberedOrThePredefinedFolder) {
    const std::string predefined = (folder.path() / "predefined").string();
    std::filesystem::create_directory(predefined);
    // The two entries name different folders, so the recorded start folder tells which entry was
    // read.
    app->WriteProfileString("Settings", "RecentFolder", folder.path().string().c_str());
    app->WriteProfileString("Settings", "PredefinedDirectory", predefined.c_str());
    CString name;
    app->m_pDocManager->DoPromptFileName(name, 0, 0, TRUE, nullptr);
    // Nothing but this option changes between the first and the second prompt, so it alone moves
    // the start folder from the remembered to the predefined one.
    g_pOptionsMgr->bPredefinedDirectory = TRUE;
    app->m_pDocManager->DoPromptFileName(name, 0, 0, TRUE, nullptr);
    // A remembered folder that is gone gives the current directory.
    app->WriteProfileString("Settings", "PredefinedDirectory", (folder.path() / "gone").string().c_str());
    app->m_pDocManager->DoPromptFileName(name, 0, 0, TRUE, nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].initialDir, folder.path().string());
    EXPECT_EQ(seen[1].initialDir, predefined);
    // The option is still on here, and the folder "gone" was never created. The expected result is
    // the current directory, not the RecentFolder entry written earlier.
    EXPECT_EQ(seen[2].initialDir, std::filesystem::current_path().string());
}

TEST_F(FileDialogTest, ANewProjectOverAModifiedOneAsksAndCancelKeepsTheOld) {
    newProjectThroughWizard();
    CPavimoDoc* first = app->GetCurrentDoc();
    ASSERT_NE(first, nullptr);
    first->SetModifiedFlag(TRUE);
    // Clears the boxes of the first wizard run, so that shown()[0] belongs to the second one.
    boxes.clear();
    boxes.queueAnswer(IDCANCEL);
    newProjectThroughWizard();
    EXPECT_EQ(app->GetCurrentDoc(), first);
    ASSERT_GE(boxes.shown().size(), 1u);
    // The mask drops the icon and default button bits, leaving only the set of buttons to compare.
    EXPECT_EQ(boxes.shown()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));

    boxes.queueAnswer(IDNO);
    newProjectThroughWizard();
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    // After the answer No the template holds one document: the old project was replaced, not
    // joined by a second.
    EXPECT_EQ(app->m_pProjectTemplate->GetDocuments().size(), 1u);
}

TEST(SidePrograms, AreFoundInTheProgramFolderOnly) {
    testsupport::TempFolder folder;
    const auto program = folder.write("TagBnch", "#!/bin/sh\n");
    // owner_all includes the execute permission, which marks the script as a program on a POSIX
    // system.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string programFolder = folder.path().string() + "/";
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"TagBnch.Exe", true},    // the Windows name finds the program without ".exe"
        {"TAGBNCH", true},        // whatever the case
        {"KeypadPavimo.Exe", false},
        {"../TagBnch", false},    // no way out of the program folder
        {"/bin/sh", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const std::string found = shell::findSideProgram(programFolder, c.name);
        EXPECT_EQ(!found.empty(), c.found) << c.name;
        if (c.found) {
            // The result carries the file's name as it is on disk: asking for "TAGBNCH" still
            // gives the path ending in "TagBnch".
            EXPECT_EQ(std::filesystem::path(found), program) << c.name;
        }
    }
    EXPECT_EQ(shell::tagEditorArguments("P32MPLC001.dll"),
              (std::vector<std::string>{"/nosplash", "/P", "P32MPLC001.dll", "/M", ""}));
}

}  // namespace

namespace {

class GridEditorTest : public shelltest::EditorFixture {};

TEST_F(GridEditorTest, GridEditorsOpenOncePerDataObjectAndOnlyWithAProject) {
    shipIniFiles();
    ASSERT_TRUE(start());
    auto* alarms = dynamic_cast<CPavGridTemplate*>(app->m_pAlarmTemplate);
    auto* classes = dynamic_cast<CPavGridTemplate*>(app->m_pAlarmClassTemplate);
    ASSERT_NE(alarms, nullptr);
    ASSERT_NE(classes, nullptr);
    // The documents edit real alarm data: two blocks and their alarm set.
    CAlarmData data;
    CAlarmBlock first, second;
    // The same call succeeds once a project exists, so the lack of a project is the only reason
    // for the null here.
    EXPECT_EQ(alarms->OpenGridDocument("Alarms", &data, &first), nullptr);

    newProjectThroughWizard();
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    CDocument* doc = alarms->OpenGridDocument("Alarms", &data, &first);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), CString("Alarms"));
    EXPECT_EQ(doc->GetPathName(), CString("Alarms"));
    // The document uses its title "Alarms" as its path name, although it is no file, and must not
    // enter the recent files list.
    EXPECT_TRUE(app->GetRecentFiles().empty());
    EXPECT_EQ(alarms->OpenGridDocument("Alarms", &data, &first), doc);
    // A null result would also differ from doc; the count of two documents on the next line is
    // what proves that a second one opened.
    EXPECT_NE(alarms->OpenGridDocument("Alarms 2", &data, &second), doc);
    EXPECT_EQ(alarms->GetDocuments().size(), 2u);

    // Here the alarm data serves as both arguments, so repeating the call has to find the open
    // document again. The two alarm documents belong to the other template and do not count
    // towards this one's total.
    CDocument* classDoc = classes->OpenGridDocument("Classes", &data, &data);
    ASSERT_NE(classDoc, nullptr);
    EXPECT_EQ(classes->OpenGridDocument("Classes", &data, &data), classDoc);
    EXPECT_EQ(classes->GetDocuments().size(), 1u);
}

}  // namespace
