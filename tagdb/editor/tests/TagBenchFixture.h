// Starts the tag editor the way its main does, on tag databases made with the
// library's script, and answers its message boxes, dialogs and file dialogs.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "afxui/CFileDialog.h"
#include "mdb/MDCDbMgr.h"
#include "tagbench/DicMgr.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBenchFrame.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchApp.h"
#include "testsupport/FileDialogAnswer.h"
#include "testsupport/TempFolder.h"
#include "win32/registry.h"
#include "win32ui/testing.h"

namespace tagbenchtest {

// Two dictionaries of the 3964R driver (model 2) and one of the test
// plug-in, with groups and tags; a checksum group that no tree shows; and
// three whose driver file is missing or no plug-in of the program folder.
inline constexpr const char* kSampleRows = R"sql(
INSERT INTO DictionaryTable VALUES ('D1', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2),
                                   ('D2', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2),
                                   ('Other', 'Test PLC', 'P32MPLC930.dll', 'Test', 1),
                                   ('Gone', 'Missing', 'P32MPLC999.dll', 'None', 1),
                                   ('Path', 'Siemens 3964R', 'sub/P32MPLC014.dll', 'AG115 CPU 945', 2),
                                   ('Library', 'Siemens 3964R', 'libMDB.so', 'AG115 CPU 945', 2);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'D1', 'G'), (2, 'D1', '###CheckSumGroup###'),
                                                             (3, 'D2', 'H'), (4, 'Other', 'O');
INSERT INTO TagTable VALUES (1, 'Speed', 'DB10DW4', 'WORD', 'rpm'), (1, 'Start', 'DB10DW5', 'WORD', '');
)sql";

// Runs one or more SQL statements on the file, which SQLite creates if it is missing. The ASSERT
// macros need a void function and leave only this one, so a caller goes on after a failure.
inline void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied before SQLite frees it. The database is closed before the code is
    // asserted, so a failing script leaves no open handle behind.
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << text;
}

// Returns the first column of the first row as text. A statement that fails, a result without rows
// and a NULL all give an empty string, so a caller cannot tell them apart.
inline std::string queryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW &&
        sqlite3_column_text(statement, 0) != nullptr)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // The value was copied above because the column text is valid only until the statement is
    // finalized. Finalizing comes before closing, as sqlite3_close refuses while a statement is
    // open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Reads in binary mode so that files compare byte for byte; a file that cannot be opened gives an
// empty string.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the schema script and the rows as one text, so the tables exist before the inserts reach
// them.
inline std::string makeTagDatabase(const std::filesystem::path& path, const std::string& rows = kSampleRows) {
    std::ifstream script(MDB_SCHEMA_SCRIPT);
    std::stringstream text;
    text << script.rdbuf();
    runSql(path.string(), text.str() + rows);
    return path.string();
}

using testsupport::FileDialogAnswer;

// Owns one editor per test: start creates it, the test sends commands to it, and closeFrame or
// TearDown ends it. Message boxes land in the sink and files in a temporary folder.
class TagBenchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts on an empty profile.
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\TagBench");
    }

    BOOL start(std::vector<std::string> arguments = {}, const char* programFolder = nullptr) {
        // argv holds pointers into these strings, so they are kept in a member that outlives the
        // application and not in the local argument.
        args = std::move(arguments);
        std::vector<const char*> argv;
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        app = std::make_unique<CTagBenchApp>(programFolder);
        app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
        return app->InitInstance();
    }
    // Null before start and after closeFrame. tree() uses the result unchecked, so it may be
    // called only while the editor is running.
    CMainFrame* frame() const { return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr; }
    CDicTreeCtrl* tree() const { return &*frame()->GetWorkspace().GetTree(); }
    std::string sampleDatabase(const std::string& name = "t.mdb") { return makeTagDatabase(folder.path() / name); }

    // The texts of the message boxes shown so far.
    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (const auto& box : boxes.shown()) shown.push_back(box.text);
        return shown;
    }

    // Ends the editor in mid-test. With the application reset, the test can call start again and
    // TearDown has nothing left to close.
    void closeFrame() {
        app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        app.reset();
    }

    void TearDown() override {
        // Scripts a test left unused are dropped first, before the early return, so that they
        // cannot answer a dialog of the next test.
        win32::clearDialogScripts();
        if (!app) return;
        if (app->m_pMainWnd != nullptr) app->m_pMainWnd->SendMessage(WM_CLOSE);
        // Closing may already have cleared the main window, so it is tested again; a window that
        // is still there is destroyed before ExitInstance.
        if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
    }

    // Members are destroyed in reverse order, so the application goes first, while its arguments,
    // the message box sink and the folder with its databases still exist.
    testsupport::TempFolder folder;
    win32::MessageBoxSink boxes;
    std::vector<std::string> args;
    std::unique_ptr<CTagBenchApp> app;
};

}  // namespace tagbenchtest
