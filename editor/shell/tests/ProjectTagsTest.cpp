// The project's tags in the started editor: a project bound to a tag
// database keeps the database and its tags through save and reopen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "FieldKindGdiHost.h"
#include "mdb/MDCTagMgr.h"
#include "shell/EditorTagHost.h"
#include "TagDatabaseFixture.h"
#include "model/network/NetNodeImp.h"
#include "model/services/TagServices.h"
#include "shell/DocumentChunks.h"
#include "shell/PavimoDoc.h"
#include "win32ui/testing.h"

namespace {

class ProjectTagsTest : public shelltest::EditorFixture {};

TEST_F(ProjectTagsTest, ATagDatabaseAndTheProjectsTagsComeBackAfterSaveAndReopen) {
    shipIniFiles();
    ASSERT_TRUE(start());
    newProjectThroughWizard("Tagged");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    const std::string database = mdbtest::makeTagDatabase(folder);
    doc->GetChunks()->netNodes->SetTagDatabasePath(database);
    model::CurrentTagHost().SetTagDatabaseActive(true);
    uPLCADR address{};
    address.common.offset = 12;
    ASSERT_EQ(doc->GetChunks()->GetTagVector()->AddTag("Line.Pump", address, 2, 1), 1);

    win32::MessageBoxSink boxes;
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);

    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_EQ(doc->GetChunks()->netNodes->GetTagDatabasePath(), database);
    EXPECT_TRUE(model::CurrentTagHost().IsTagDatabaseActive());
    CTagVector* tags = doc->GetChunks()->GetTagVector();
    ASSERT_EQ(tags->GetCount(), 1);
    const auto tag = tags->GetTag(1);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->name, "Line.Pump");
    EXPECT_EQ(int{tag->address.common.offset}, 12);
    EXPECT_EQ(int{tag->kind}, 2);
}

// The rows a query gives, each row's columns joined by "|".
std::vector<std::string> Rows(const std::string& file, const char* query) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (c) row += "|";
                const unsigned char* text = sqlite3_column_text(statement, c);
                row += text ? reinterpret_cast<const char*>(text) : "";
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Creating a database for an older project's tags: "Tags" becomes the
// project folder's "Tags.mdb", a copy of the template with the project's tags.
TEST_F(ProjectTagsTest, ANewTagDatabaseIsTheTemplateFilledWithTheProjectsTags) {
    shipIniFiles();
    writeIni("temp2000.mdb", shelltest::shippedFile("temp2000.mdb"));
    // A project not yet saved has the working folder as its folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    struct Restore {
        std::filesystem::path path;
        ~Restore() { std::filesystem::current_path(path); }
    } restore{previous};
    ASSERT_TRUE(start());
    newProjectThroughWizard("Tagged");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    CTagVector* tags = doc->GetChunks()->GetTagVector();
    ASSERT_EQ(tags->AddTag("Line.Pump", uPLCADR{}, 0, 0), 1);
    ASSERT_EQ(tags->AddTag("Line.Valve", uPLCADR{}, 0, 0), 2);

    // "..." in create mode asks the new file's name.
    const FileDialogPresenter previousPresenter = AfxSetFileDialogPresenter([](CFileDialog& dialog) {
        EXPECT_FALSE(dialog.m_bOpenFileDialog);
        dialog.m_strFileName = "Tags";
        return INT_PTR{IDOK};
    });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Connect/Create Tag Database");
        pilot.press(1270);
        EXPECT_EQ(pilot.text(2108), "Tags");
        pilot.press(IDOK);
    });
    const auto chosen = model::CurrentTagHost().RunConnectDialog("", false, 0);
    AfxSetFileDialogPresenter(previousPresenter);
    ASSERT_TRUE(chosen);
    const std::string file = std::string(doc->GetProjectFolder().GetString()) + "Tags.mdb";
    EXPECT_EQ(std::filesystem::path(file).parent_path(), folder.path()) << "the test's own folder";
    EXPECT_EQ(std::filesystem::path(chosen->path).lexically_normal(), std::filesystem::path(file).lexically_normal());
    EXPECT_FALSE(chosen->replaceTags) << "a new database, not a located one";
    const std::string templateFile = (folder.path() / "temp2000.mdb").string();
    const char* objects = "SELECT type, name FROM sqlite_master ORDER BY type, name";
    EXPECT_EQ(Rows(file, objects), Rows(templateFile, objects));
    EXPECT_FALSE(Rows(templateFile, objects).empty());
    EXPECT_EQ(Rows(file, "SELECT g.\"Group\", t.Tag FROM TagTable t JOIN GroupTable g ON g.GroupId = t.GroupId "
                         "ORDER BY t.Tag"),
              (std::vector<std::string>{"Line|Pump", "Line|Valve"}));
}

// The tag page's "..." reaches "Edit Tags" on the project's tag database.
TEST_F(ProjectTagsTest, TheFieldSheetsEditTagsRunsOnTheProjectsDatabase) {
    shipIniFiles();
    ASSERT_TRUE(start());
    const std::string database = mdbtest::makeTagDatabase(folder);
    mdbtest::runSql(database, "INSERT INTO DictionaryTable (Dictionary, Driver, DllName, Model, ModelNumber) "
                              "VALUES ('Line', 'D', 'P32MPLC014.DLL', 'M', 1);"
                              "INSERT INTO GroupTable (Dictionary, \"Group\") VALUES ('Line', 'Motors');");
    auto* host = dynamic_cast<CEditorTagHost*>(&model::CurrentTagHost());
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->GetDbMgr().Init(database.c_str()));
    MDCTagMgr dictionary("Line");
    ASSERT_TRUE(dictionary.InitDictionary(&host->GetDbMgr(), "Line"));
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Edit Tags");
        pilot.press(IDOK);
    });
    tagFIELDREC field{};
    CEditorFieldSheetServices services;
    EXPECT_TRUE(services.EditTags(field, dictionary, nullptr, 0, ""));
}

}  // namespace
