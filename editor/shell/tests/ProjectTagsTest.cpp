// The project's tags in the started editor: a project bound to a tag
// database keeps the database and its tags through save and reopen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "QueryRows.h"
#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "shell/controllers/FieldKindGdiHost.h"
#include "controllers/KeptProtocolModule.h"
#include "mdb/MDCNetNodeItem.h"
#include "mdb/MDCTagMgr.h"
#include "mec/MECPlcDriver.h"
#include "shell/app/Managers.h"
#include "shell/project/EditorTagHost.h"
#include "TagDatabaseFixture.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/TagServices.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "win32/module.h"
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
    // Two things make up the binding and both must survive the reopen: the path kept with the
    // document's net nodes, and the active flag of the tag host.
    doc->GetChunks()->netNodes->SetTagDatabasePath(database);
    model::CurrentTagHost().SetTagDatabaseActive(true);
    // The braces set the whole address to zero, so the offset is the one part that differs from an
    // empty address.
    uPLCADR address{};
    address.common.offset = 12;
    // AddTag returns the tag's place, counted from 1. The first tag gets 1, and GetTag(1) reads it
    // back after the reopen.
    ASSERT_EQ(doc->GetChunks()->GetTagVector()->AddTag("Line.Pump", address, 2, 1), 1);

    // The sink catches message boxes during save and reopen, so a warning shows up as a failed
    // check and not as a box that waits for an answer.
    win32::MessageBoxSink boxes;
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);

    // The streamed part is evaluated when the check fails, and then the list is not empty, so
    // front() has an element to return.
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_EQ(doc->GetChunks()->netNodes->GetTagDatabasePath(), database);
    EXPECT_TRUE(model::CurrentTagHost().IsTagDatabaseActive());
    CTagVector* tags = doc->GetChunks()->GetTagVector();
    ASSERT_EQ(tags->GetCount(), 1);
    const auto tag = tags->GetTag(1);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->name, "Line.Pump");
    // int{} hands gtest a copied value; its const reference is not bound to the member inside the
    // address itself.
    EXPECT_EQ(int{tag->address.common.offset}, 12);
    EXPECT_EQ(int{tag->kind}, 2);
}

std::vector<std::string> Rows(const std::string& file, const std::string& query) { return shelltest::QueryRows(file, query); }

// Creating a database for an older project's tags: "Tags" becomes the
// project folder's "Tags.mdb", a copy of the template with the project's tags.
TEST_F(ProjectTagsTest, ANewTagDatabaseIsTheTemplateFilledWithTheProjectsTags) {
    shipIniFiles();
    // The new database is copied from this file, so it must lie in the test folder before the
    // dialog runs. The same file is the standard for the comparison of tables further down.
    writeIni("temp2000.mdb", shelltest::shippedFile("temp2000.mdb"));
    // A project not yet saved has the working folder as its folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    // The working folder belongs to the whole process. A destructor puts it back even when an
    // ASSERT leaves the test early, so later tests do not run in a folder that is about to
    // disappear.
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
        // The button opens the file dialog inside the running connect dialog. The presenter above
        // answers it with "Tags", and the name must then stand in the edit field before OK is
        // pressed.
        pilot.press(1270);
        EXPECT_EQ(pilot.text(2108), "Tags");
        pilot.press(IDOK);
    });
    // The call runs the scripted dialog to its end, so the script has to be set before it. The
    // result is empty if the dialog is not accepted.
    const auto chosen = model::CurrentTagHost().RunConnectDialog("", false, 0);
    // Put back before the first ASSERT that depends on the result, so a failed run does not leave
    // this presenter to other tests.
    AfxSetFileDialogPresenter(previousPresenter);
    ASSERT_TRUE(chosen);
    const std::string file = std::string(doc->GetProjectFolder().GetString()) + "Tags.mdb";
    EXPECT_EQ(std::filesystem::path(file).parent_path(), folder.path()) << "the test's own folder";
    // Both paths are normalised first, because the same file may be spelled with a "." or a
    // doubled separator.
    EXPECT_EQ(std::filesystem::path(chosen->path).lexically_normal(), std::filesystem::path(file).lexically_normal());
    EXPECT_FALSE(chosen->replaceTags) << "a new database, not a located one";
    const std::string templateFile = (folder.path() / "temp2000.mdb").string();
    const char* objects = "SELECT type, name FROM sqlite_master ORDER BY type, name";
    EXPECT_EQ(Rows(file, objects), Rows(templateFile, objects));
    // Two failed reads would both give an empty list and pass the comparison above, so the
    // template must be shown to hold objects.
    EXPECT_FALSE(Rows(templateFile, objects).empty());
    // The names split at the dot: "Line.Pump" is stored as tag "Pump" in group "Line". The join
    // brings both parts back into one row, so a tag with a wrong GroupId would not appear.
    EXPECT_EQ(Rows(file, "SELECT g.\"Group\", t.Tag FROM TagTable t JOIN GroupTable g ON g.GroupId = t.GroupId "
                         "ORDER BY t.Tag"),
              (std::vector<std::string>{"Line|Pump", "Line|Valve"}));
}

// The first protocol's plug-in for the test's duration.
class KeptPlugin {
public:
    // The library is loaded first, because the exchange in the body needs its handle. The handle
    // that was there before is kept for the destructor.
    explicit KeptPlugin(const char* file) : loaded_(LoadLibrary(file)) {
        previous_ = controllers::KeptFirstProtocolModule().Exchange(loaded_);
    }
    // The old handle goes back before the library is freed, so the shared slot does not point to a
    // module that has been unloaded. After a failed load there is nothing to free.
    ~KeptPlugin() {
        controllers::KeptFirstProtocolModule().Exchange(previous_);
        if (loaded_) FreeLibrary(loaded_);
    }
    HMODULE module() const { return loaded_; }

private:
    HMODULE loaded_ = nullptr;
    HMODULE previous_ = nullptr;
};

// A name the project's list does not hold yet takes its controller address
// from the node's dictionary through the first protocol's plug-in; the list
// the save collects keeps every entry where it stood.
TEST_F(ProjectTagsTest, AGroupAndTagNameTakesTheDriversAddressAndKeepsItThroughSave) {
    shipIniFiles();
    ASSERT_TRUE(start());
    newProjectThroughWizard("Tagged");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    // Lives to the end of the test. The driver made further down uses the same module and is
    // destroyed earlier, being declared later.
    KeptPlugin plugin("P32MPLC930.DLL");
    ASSERT_NE(plugin.module(), nullptr);
    const CString wordFormat = "WORD";

    const std::string database = mdbtest::makeTagDatabase(folder);
    // The three inserts build a chain: dictionary "Plant", its group, and the tag tied to that
    // group by the GroupId the subquery finds. "Group" is quoted because GROUP is an SQL keyword.
    mdbtest::runSql(database, "INSERT INTO DictionaryTable (Dictionary, Driver, DllName, Model, ModelNumber) "
                              "VALUES ('Plant', 'Test', 'P32MPLC930.DLL', 'M', 1);"
                              "INSERT INTO GroupTable (Dictionary, \"Group\") VALUES ('Plant', 'Group');"
                              "INSERT INTO TagTable (GroupId, Tag, Logical_address, Data_Format, Comment) VALUES "
                              "((SELECT GroupId FROM GroupTable WHERE \"Group\" = 'Group'), 'Tag', 'D42', '" +
                                  std::string(wordFormat.GetString()) + "', '');");
    // The test needs GetDbMgr, which it reaches through the editor's own host class, so the cast
    // also checks that the started editor installed that class.
    auto* host = dynamic_cast<CEditorTagHost*>(&model::CurrentTagHost());
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->GetDbMgr().Init(database.c_str()));
    CNetNodeImp& nodes = *doc->GetChunks()->netNodes;
    nodes.SetTagDatabasePath(database);
    // The entries are read right after this, so the list must be rebuilt before front() is taken.
    nodes.Rebuild();
    ASSERT_FALSE(nodes.GetEntries().empty()) << "the first protocol's controller";
    MDCNetNodeItem* node = nodes.GetEntries().front();
    // Both values identify the node and are passed to FindOrAddTag below, so that the lookup lands
    // on the node whose dictionary is set here.
    const WORD code = node->m_wNetIdAndProtocol, number = node->m_wPlcNumber;
    node->m_strDictionary = "Plant";
    node->m_bDictionarySet = TRUE;
    ASSERT_TRUE(g_pControllerMgr->GetTagDictionaries().AddTagMgr(&host->GetDbMgr(), "Plant"));
    host->SetTagDatabaseActive(true);

    CTagVector& tags = *doc->GetChunks()->GetTagVector();
    // The unknown name goes in first and takes place 1, so the resolved tag stands at 2. If the
    // save dropped the entry without an address, the second tag would move and the check after the
    // reopen would show it.
    ASSERT_EQ(tags.FindOrAddTag("Group.Missing", code, number, uPLCADR{}, 0), 1);
    ASSERT_EQ(tags.FindOrAddTag("Group.Tag", code, number, uPLCADR{}, 0), 2);
    const auto resolved = tags.GetTag(2);
    ASSERT_TRUE(resolved);
    // The plug-in reads the entry's address back as the tag's texts.
    MECPlcDriver driver(plugin.module());
    // The driver takes a pointer that is not const, so it works on a copy and leaves the list's
    // entry alone.
    uPLCADR copy = resolved->address;
    char text[260] = {};
    driver.GetLogicalAddress(text, driver.GetPlcSetupPtr(), &copy);
    WORD format = 0;
    driver.GetDataFormat(format, &copy);
    CString formatName;
    driver.GetDataFormatStringFromId(format, formatName);
    // A full round trip: the text "D42" from the database became address bytes when the tag was
    // added, and the same plug-in turns those bytes back into "D42" and the format name.
    EXPECT_STREQ(text, "D42");
    EXPECT_EQ(formatName, wordFormat);
    const auto missing = tags.GetTag(1);
    ASSERT_TRUE(missing);
    EXPECT_EQ(int{missing->address.common.offset}, 0) << "an unknown name still has its entry, without address";

    // The save stores a list collected from the project's: both tags, in
    // their places, the resolved address with them.
    ASSERT_NE(host->NewTagVector(), nullptr);
    win32::MessageBoxSink boxes;
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    CTagVector& reopened = *doc->GetChunks()->GetTagVector();
    ASSERT_EQ(reopened.GetCount(), 2);
    EXPECT_EQ(reopened.GetItemName(1), "Group.Missing");
    EXPECT_EQ(reopened.GetItemName(2), "Group.Tag");
    const auto kept = reopened.GetTag(2);
    ASSERT_TRUE(kept);
    // resolved was taken from the list before the save, so this compares the first four address
    // bytes across the file.
    EXPECT_EQ(std::memcmp(kept->address.bytes, resolved->address.bytes, 4), 0);
}

// The tag page's "..." reaches "Edit Tags" on the project's tag database.
TEST_F(ProjectTagsTest, TheFieldSheetsEditTagsRunsOnTheProjectsDatabase) {
    // No project is opened in this test: the host's database manager is given the file directly,
    // and the dictionary "Line" is set up on top of it.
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
    // The scripted OK is what makes EditTags return true, and the script's caption check shows
    // which dialog was reached.
    EXPECT_TRUE(services.EditTags(field, dictionary, nullptr, 0, ""));
}

}  // namespace
