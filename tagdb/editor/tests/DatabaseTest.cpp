// New Tag Database, Save As and New Tag Dictionary.
#include "TagBenchFixture.h"

#include <sys/stat.h>

#include "afxui/CPropertySheet.h"
#include "tagbench/resource.h"
#include "win32ui/htmlhelp.h"
#include "tagbench/Dialogs.h"
#include "tagbench/TagBenchDoc.h"

namespace tagbenchtest {
namespace {

// Drives the running editor with WM_COMMAND messages to its main window and checks the outcome on
// disk, in the manager globals and in the tree. The dialogs run inside SendMessage, so each
// script, queued box answer or file answer has to be set up before the command is sent. By the
// time SendMessage returns, the dialogs are over and the results can be read.
class DatabaseTest : public TagBenchFixture {
protected:
    // Answers the New Tag Database dialog with a name and a folder; the
    // dialog is cancelled when it stays open after OK.
    void answerNewDatabase(const std::string& name, const std::string& location) {
        // The name and folder are captured by value because the script runs later, after this
        // helper has returned and its arguments may be gone.
        win32::scriptNextDialog([name, location](win32::DialogPilot& dialog) {
            dialog.setText(IDC_LOCATION, location);
            dialog.setText(IDC_DATABASE_NAME, name);
            dialog.press(IDOK);
            // A refused OK leaves the dialog open. Without the Cancel its modal loop would go on
            // and the SendMessage that opened it would not return.
            if (!dialog.ended()) dialog.press(IDCANCEL);
        });
    }
    std::filesystem::path templateFile() const { return std::filesystem::path(tagbench::programFolder().str()) / "temp2000.mdb"; }
};

// Goes through the names in one editor session: "tags" gains the extension, "T.MDB" keeps its own
// spelling, and a second dot or another extension brings up two messages and makes no file.
TEST_F(DatabaseTest, NewTagDatabaseCopiesTheTemplateUnderACheckedName) {
    struct Case {
        const char* name;
        const char* file;  // made, or null
        std::vector<std::string> messages;
    } const cases[] = {
        {"tags", "tags.mdb", {}},
        {"T.MDB", "T.MDB", {}},
        {"a.b.mdb", nullptr, {"Invalid extension", "Enter a valid fileName"}},
        {"x.txt", nullptr, {"Invalid extension", "Enter a valid fileName"}},
    };
    ASSERT_TRUE(start({"/nosplash"}));
    const std::string templateBytes = fileBytes(templateFile());
    // fileBytes gives an empty string for a file it cannot read, so without this check a missing
    // template and a missing copy would compare as equal.
    ASSERT_FALSE(templateBytes.empty());
    for (const Case& c : cases) {
        // The sink collects boxes across commands; clearing it lets texts() hold just the messages
        // of this case.
        boxes.clear();
        answerNewDatabase(c.name, folder.path().string());
        app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW_DB);
        EXPECT_EQ(texts(), c.messages) << c.name;
        // A null file marks a refused name: the messages are all there is to check, and the
        // manager still holds the database of an earlier case.
        if (c.file == nullptr) continue;
        const std::filesystem::path made = folder.path() / c.file;
        EXPECT_EQ(fileBytes(made), templateBytes) << c.name;
        EXPECT_STREQ(g_pDbMgr->GetDatabasePath().GetString(), made.string().c_str()) << c.name;
        EXPECT_STREQ(tree()->GetItemText(tree()->GetRootItem()).GetString(), c.file) << c.name;
        EXPECT_TRUE(g_pDicMgr->GetDictionaries().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.b.mdb"));
}

// The same name is entered twice over an existing file, first answered with No and then with Yes.
// The boxes are not cleared in between, so the second half checks the files and not the texts.
TEST_F(DatabaseTest, NewTagDatabaseOverAnExistingFileAsksAndReplacesItWhole) {
    ASSERT_TRUE(start({"/nosplash"}));
    const std::filesystem::path existing = folder.write("old.mdb", "keep me");
    boxes.queueAnswer(IDNO);
    answerNewDatabase("old", folder.path().string());
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW_DB);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Do you want to overwrite exisitng file? "}));
    EXPECT_EQ(fileBytes(existing), "keep me");

    boxes.queueAnswer(IDYES);
    answerNewDatabase("old", folder.path().string());
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW_DB);
    EXPECT_EQ(fileBytes(existing), fileBytes(templateFile()));
    // No file with the added ".new" may stay beside the database once the replacement is done.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "old.mdb.new"));
}

TEST_F(DatabaseTest, NewTagDatabaseOffersToMakeAMissingFolder) {
    ASSERT_TRUE(start({"/nosplash"}));
    // Two levels are missing here, "sub" and "dir" below it, so a single Yes has to create both.
    const std::filesystem::path location = folder.path() / "sub" / "dir";
    boxes.queueAnswer(IDYES);
    answerNewDatabase("n", location.string());
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW_DB);
    // Stops the test before texts()[0] is read from an empty list. Only the fixed part of the
    // message is then searched for, as the rest may vary.
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts()[0].find("does not exist. Do you want to create it?"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(location / "n.mdb"));
}

// A package may ship the template read-only; the new database is the user's
// own file all the same, with the mode the user's umask gives a new file.
TEST_F(DatabaseTest, ANewDatabaseFromAReadOnlyTemplateTakesTheUsersFileMode) {
    // A program folder of the test's own lets the template be made read-only without touching the
    // real one.
    const std::filesystem::path program = folder.path() / "program";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(templateFile(), program / "temp2000.mdb");
    std::filesystem::permissions(program / "temp2000.mdb", std::filesystem::perms(0444));
    // The trailing slash belongs to the value: file names are appended to the program folder
    // directly, as the message in the missing template test shows.
    const std::string programFolder = program.string() + "/";
    ASSERT_TRUE(start({"/nosplash"}, programFolder.c_str()));
    answerNewDatabase("mine", folder.path().string());
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW_DB);
    EXPECT_TRUE(texts().empty());
    // umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat made {};
    ASSERT_EQ(::stat((folder.path() / "mine.mdb").c_str(), &made), 0);
    // With a umask of 022 this expects 0666 & ~022 = 0644. A plain copy of the template's mode
    // would give 0444 and fail.
    EXPECT_EQ(made.st_mode & 07777, 0666 & ~mask);
}

TEST_F(DatabaseTest, TheLocationIsBrowsedForAsAFolder) {
    ASSERT_TRUE(start({"/nosplash"}));
    const std::filesystem::path chosen = folder.path() / "chosen";
    std::filesystem::create_directories(chosen);
    // The presenter refers to the local "chosen", so the previous one must be put back before this
    // test ends.
    const auto previous = grid::setFolderDialogPresenter(
        [&](const std::string&) -> std::optional<std::string> { return chosen.string(); });
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        const HWND location = dialog.control(IDC_LOCATION);
        // The browse button is a child of the location control and not of the dialog, so it is
        // looked up there and clicked directly.
        SendMessage(GetDlgItem(location, CBrowseFileEdit::kBrowseButtonId), BM_CLICK, 0, 0);
        win32::DialogPilot::settle();
        dialog.setText(IDC_DATABASE_NAME, "browsed");
        dialog.press(IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW_DB);
    grid::setFolderDialogPresenter(previous);
    EXPECT_TRUE(std::filesystem::exists(chosen / "browsed.mdb"));
}

TEST_F(DatabaseTest, WithoutTheTemplateNewTagDatabaseStopsWithItsMessage) {
    // The test's own folder holds no temp2000.mdb, so using it as the program folder makes the
    // template missing.
    const std::string programFolder = folder.path().string() + "/";
    ASSERT_TRUE(start({"/nosplash"}, programFolder.c_str()));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW_DB);
    EXPECT_EQ(texts(), (std::vector<std::string>{"The Tag Database template " + programFolder +
                                                 "temp2000.mdb is not available!"}));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
}

TEST_F(DatabaseTest, SaveAsOntoAnExistingFileFailsAndKeepsTheSourceOpen) {
    const std::string source = sampleDatabase();
    const std::filesystem::path existing = folder.write("exists.mdb", "other");
    ASSERT_TRUE(start({"/nosplash", source}));
    FileDialogAnswer files;
    files.answer = existing.string();
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_SAVE_DATABASE_AS);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Save As operation failed"}));
    // After the failure the manager must still name the source, and D1 must still be found with
    // its controller.
    EXPECT_STREQ(g_pDbMgr->GetDatabasePath().GetString(), source.c_str());
    EXPECT_EQ(fileBytes(existing), "other");
    EXPECT_STREQ(g_pDicMgr->FindGroupManager("D1")->GetController().GetString(), "Siemens 3964R");
}

TEST_F(DatabaseTest, SaveAsWritesACopyAndWorksOnIt) {
    const std::string source = sampleDatabase();
    const std::string target = (folder.path() / "copy.mdb").string();
    ASSERT_TRUE(start({"/nosplash", source}));
    // Opens a group window before Save As, so that the switch to the copy can be checked on a
    // window that is already open.
    g_pDicMgr->FindGroupManager("D1")->OpenGroup(nullptr);
    FileDialogAnswer files;
    files.answer = target;
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_SAVE_DATABASE_AS);
    EXPECT_TRUE(texts().empty());
    EXPECT_STREQ(g_pDbMgr->GetDatabasePath().GetString(), target.c_str());
    EXPECT_EQ(queryText(target, "SELECT group_concat(Tag, ',') FROM TagTable"), "Speed,Start");
    EXPECT_STREQ(tree()->GetItemText(tree()->GetRootItem()).GetString(), "copy.mdb");
    EXPECT_STREQ(app->GetRecentFiles().front().GetString(), target.c_str());
    EXPECT_STREQ(g_pDicMgr->FindGroupManager("D1")->GetModelName().GetString(), "AG115 CPU 945");
    // The open group window now names the copy.
    CTagBenchDoc* doc = TagBenchGroupTemplate()->FindGroup(1);
    // 1 is the GroupId of group G in D1 from kSampleRows; null would mean that its window did not
    // survive the switch to the copy.
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->GetPathName().GetString(), (target + " : D1 : G").c_str());
}

TEST_F(DatabaseTest, NewTagDictionaryTakesThePresetDriverAndModelAndOpensItsFirstGroup) {
    const std::string database = sampleDatabase();
    ASSERT_TRUE(start({"/nosplash", database, "/P", "P32MPLC014.dll", "/M", "2"}));
    std::string presetName;
    std::vector<win32::HelpRequest> help;
    // Capturing by reference works here because the script runs inside the SendMessage below,
    // while these locals still exist.
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        presetName = dialog.text(IDC_DICTIONARY_NAME);
        // F1 on the model list: its pop-up text from the help file.
        win32::clearHelpRequests();
        // The help request is for the control with the focus, so the focus must be on the model
        // list before WM_COMMANDHELP is sent.
        SetFocus(dialog.control(IDC_DRIVER_MODEL));
        SendMessage(dialog.dialog(), WM_COMMANDHELP, 0, 0);
        help = win32::helpRequests();
        dialog.press(IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_NEW_DICTIONARY);
    EXPECT_EQ(presetName, "New Dictionary 1");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].command, static_cast<UINT>(HH_TP_HELP_WM_HELP));
    EXPECT_NE(help[0].file.find("Pavimo.chm::/popups.txt"), std::string::npos);
    // The data of a pop-up help request is an array of pairs, a control id followed by its topic
    // id. It is read after the dialog has closed, so it must outlive the dialog.
    const auto* table = reinterpret_cast<const DWORD*>(help[0].data);
    EXPECT_EQ(table[0], static_cast<DWORD>(IDC_DRIVER_MODEL));
    EXPECT_EQ(table[1], 458763u);
    // queryText returns a single column, so the five columns are joined into one value. A NULL in
    // one of them would turn the whole result into an empty string.
    EXPECT_EQ(queryText(database, "SELECT Dictionary || '|' || DllName || '|' || Driver || '|' || Model || '|' || "
                                  "ModelNumber FROM DictionaryTable WHERE Dictionary = 'New Dictionary 1'"),
              "New Dictionary 1|P32MPLC014.dll|Siemens 3964R|AG115 CPU 945|2");
    // Group is an SQL keyword and has to be quoted to serve as a column name.
    EXPECT_EQ(queryText(database, "SELECT \"Group\" FROM GroupTable WHERE Dictionary = 'New Dictionary 1'"), "New group");
    EXPECT_STREQ(frame()->GetControllerInfo().GetString(), "Siemens 3964R - AG115 CPU 945");
    EXPECT_STREQ(g_pDicMgr->m_strLastDriverFile.GetString(), "P32MPLC014.dll");
    EXPECT_EQ(g_pDicMgr->m_nLastModel, 2);
}

}  // namespace
}  // namespace tagbenchtest
