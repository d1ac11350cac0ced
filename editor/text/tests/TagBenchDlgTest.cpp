// "Edit Tags": the groups of a dictionary, the tags of one group edited in
// one transaction, and the address button.
#include <gtest/gtest.h>

#include <cstring>

#include "TagDatabaseFixture.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCTagMgr.h"
#include "mec/MECPlcDriver.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "projecttext/TagBenchDlg.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Each test gets its own database file with the dictionary "Line A", opened through the same
// managers that the dialog works on. Two ordinary groups hold three tags between them; the other
// three groups have reserved names and no tags.
class TagBenchDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = mdbtest::makeTagDatabase(folder_);
        // The rows are written before the database is opened below. Tags find their group through
        // a subquery, so the script does not depend on the ids the database hands out.
        mdbtest::runSql(path_,
                        "INSERT INTO DictionaryTable (Dictionary, Driver, DllName, Model, ModelNumber) "
                        "VALUES ('Line A', 'Test', 'P32MPLC930.DLL', 'M', 1);"
                        "INSERT INTO GroupTable (Dictionary, \"Group\") VALUES ('Line A', 'Motors'),"
                        " ('Line A', '###CheckSumGroup###'), ('Line A', '###PLCPARAMDATA_GROUP###'),"
                        " ('Line A', '###SYSTEM_INTERNAL_DATA###'), ('Line A', 'Valves');"
                        "INSERT INTO TagTable (GroupId, Tag, Logical_address, Data_Format, Comment) VALUES"
                        " ((SELECT GroupId FROM GroupTable WHERE \"Group\" = 'Motors'), 'Speed', 'D1', 'WORD', ''),"
                        " ((SELECT GroupId FROM GroupTable WHERE \"Group\" = 'Motors'), 'Say \"hi\"', 'D2', 'WORD', ''),"
                        " ((SELECT GroupId FROM GroupTable WHERE \"Group\" = 'Valves'), 'Open', 'D3', 'WORD', '');");
        ASSERT_TRUE(database_.Init(CString(path_.c_str())));
        // The order matters: the group manager needs the opened database, and the id of "Motors"
        // can be looked up only once the dictionary is set.
        ASSERT_TRUE(groups_.InitDictionary(&database_, CString("Line A")));
        ASSERT_TRUE(groups_.GetGroupId(CString("Motors"), motors_));
    }
    // Asks the file by its path and not through database_, so the tests see what the dialog left
    // in the file.
    std::string TagCount() { return mdbtest::queryText(path_, "SELECT COUNT(*) FROM TagTable"); }

    // Declared before the database members and so destroyed after them: the folder outlives the
    // objects working on the file in it.
    testsupport::TempFolder folder_;
    std::string path_;
    MDCDbMgr database_;
    MDCTagMgr groups_{CString("Line A")};
    LONG motors_ = 0;
    tagFIELDREC field_{};
};

// Walks only the direct children of the root, in the order shown; the root itself, the dictionary,
// is not in the list.
std::vector<std::string> TreeGroups(CTreeCtrl& tree) {
    std::vector<std::string> names;
    for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item; item = tree.GetNextSiblingItem(item))
        names.push_back(tree.GetItemText(item).GetString());
    return names;
}

// Adds a tag in the append row of the grid.
void AddTag(CTagGridWnd& grid, const char* name) {
    const ROWCOL row = grid.GetAppendRow();
    ASSERT_NE(row, 0u);
    // Taken before the store, so that the growth by exactly one record can be checked after Update
    // has written the row.
    const ROWCOL before = grid.GetLastRecordRow();
    ASSERT_TRUE(grid.StoreValueRowCol(row, CTagGridWnd::kTag, name));
    ASSERT_TRUE(grid.Update());
    EXPECT_EQ(grid.GetLastRecordRow(), before + 1) << name;
}

TEST_F(TagBenchDlgTest, ReservedGroupsAreLeftOutAndCancelLeavesTheFileAsItWas) {
    CTagBenchDlg dialog(field_, groups_, database_, nullptr);
    // The preset names group and tag to start on and has to be set before DoModal. The quotes in
    // the tag name test the look-up.
    dialog.SetPreset(motors_, "Say \"hi\"");
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Edit Tags");
        EXPECT_EQ(dialog.GetTree().GetItemText(dialog.GetTree().GetRootItem()), "Line A");
        EXPECT_EQ(TreeGroups(dialog.GetTree()), (std::vector<std::string>{"Motors", "Valves"}));
        // The tree's pictures: the dictionary's at the root, a group's below it.
        CTreeCtrl& tree = dialog.GetTree();
        const HIMAGELIST images = tree.GetImageList(TVSIL_NORMAL);
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(ImageList_GetImageCount(images), 2);
        int image = -1, selected = -1;
        ASSERT_TRUE(tree.GetItemImage(tree.GetRootItem(), image, selected));
        EXPECT_EQ(image, 0);
        ASSERT_TRUE(tree.GetItemImage(tree.GetChildItem(tree.GetRootItem()), image, selected));
        EXPECT_EQ(image, 1);
        EXPECT_EQ(selected, 1);
        CTagGridWnd& grid = dialog.GetGrid();
        EXPECT_EQ(grid.GetGroupId(), motors_);
        ROWCOL row = 0, col = 0;
        ASSERT_TRUE(grid.GetCurrentCell(row, col));
        EXPECT_EQ(grid.GetValueRowCol(row, CTagGridWnd::kTag), "Say \"hi\"") << "a name with a quote is found";
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "text-edit-tags.png").string());
        // Two tags in a row show that a fresh append row is there after the first was written.
        AddTag(grid, "Level");
        AddTag(grid, "Flow");
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The three tags of SetUp are left. Both new rows had already gone through Update, so Cancel
    // has to take back written rows, not just drop an unfinished edit.
    EXPECT_EQ(TagCount(), "3") << "nothing added remains";

    // No preset this time: the dialog opens on the first group, "Motors", which the query after OK
    // confirms as the new tag's group.
    CTagBenchDlg again(field_, groups_, database_, nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        AddTag(again.GetGrid(), "Level");
        pilot.press(IDOK);
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(TagCount(), "4");
    EXPECT_EQ(mdbtest::queryText(path_, "SELECT g.\"Group\" FROM TagTable t JOIN GroupTable g USING (GroupId) "
                                        "WHERE t.Tag = 'Level'"),
              "Motors")
        << "a new tag joins the shown group";
}

// The address button: the driver's address dialog on the row's address;
// after OK the row shows the driver's address text and format name.
TEST_F(TagBenchDlgTest, TheAddressButtonWritesTheDriversTexts) {
    HMODULE plugin = LoadLibrary("P32MPLC930.DLL");
    ASSERT_NE(plugin, nullptr);
    // The driver is built on the loaded module, so the module has to stay loaded for as long as
    // the driver is used.
    MECPlcDriver driver(plugin);
    CTagBenchDlg dialog(field_, groups_, database_, &driver);
    dialog.SetPreset(motors_, "Speed");
    int edited = 0;
    // Stands in for the driver's address dialog. It writes two WORDs into the raw address, the
    // format id at byte 0 and the offset at byte 2, and returns true as OK would.
    dialog.SetAddressEditor([&](tagFIELDREC& field) {
        ++edited;
        const WORD format = 1, offset = 42;
        std::memcpy(field.address.bytes, &format, sizeof format);
        std::memcpy(field.address.bytes + 2, &offset, sizeof offset);
        return true;
    });
    CString address, format, expectedFormat;
    // The expected name comes from the driver itself, for the same id 1 that the editor writes, so
    // the test does not fix the driver's wording.
    driver.GetDataFormatStringFromId(1, expectedFormat);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CTagGridWnd& grid = dialog.GetGrid();
        ROWCOL row = 0, col = 0;
        // The preset has made the row of "Speed" the current one, so this is the row whose address
        // is edited.
        ASSERT_TRUE(grid.GetCurrentCell(row, col));
        ASSERT_TRUE(grid.EditAddress(row));
        // The texts are copied out before OK is pressed, while the grid is still there to be read.
        address = grid.GetValueRowCol(row, CTagGridWnd::kAddress);
        format = grid.GetValueRowCol(row, CTagGridWnd::kFormat);
        pilot.press(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(address, "D42");
    // Without this check, an empty name from the driver would match an empty cell and prove
    // nothing.
    EXPECT_FALSE(expectedFormat.IsEmpty());
    EXPECT_EQ(format, expectedFormat);
    // OK has to bring the change into the file too: the row began as D1 and WORD and now holds D42
    // and the driver's format name.
    EXPECT_EQ(mdbtest::queryText(path_, "SELECT Logical_address || '|' || Data_Format FROM TagTable WHERE Tag = 'Speed'"),
              std::string("D42|") + expectedFormat.GetString());
    // FreeDrivers runs while the module is still loaded, so it has to come before FreeLibrary.
    driver.FreeDrivers();
    FreeLibrary(plugin);
}

}  // namespace
