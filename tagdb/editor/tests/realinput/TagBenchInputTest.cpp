// TagBench's first day under real input: a tag database of a Modbus/TCP
// dictionary, a group opened by a double click in the dictionary tree, a tag
// name typed into the grid, its address given in the driver's field address
// dialog with typed offsets, the program closed from the window manager and
// what it saved read back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TagBenchWindows.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kRows = R"sql(
INSERT INTO DictionaryTable VALUES ('Line', 'Modbus/TCP', 'P32MPLC160.dll', 'Generic ModbusTCP', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'Line', 'Pumps');
)sql";

void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << text;
}

// The rows a query gives, "|" between their columns, one a line.
std::string queryRows(const std::string& path, const std::string& query, int count) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string rows;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < count; ++column) {
                const auto* text = sqlite3_column_text(statement, column);
                rows += text != nullptr ? reinterpret_cast<const char*>(text) : "";
                rows += column < count - 1 ? "|" : "\n";
            }
        }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

std::string savedColumns(const std::string& path, const std::string& columns, int count) {
    return queryRows(path, "SELECT " + columns + " FROM TagTable ORDER BY Tag", count);
}

// "name|address|format" of every tag.
std::string savedTags(const std::string& path) { return savedColumns(path, "Tag, Logical_address, Data_Format", 3); }
// "name|comment" of every tag.
std::string savedComments(const std::string& path) { return savedColumns(path, "Tag, Comment", 2); }
// "dictionary|group|tag" of every tag, by group and tag.
std::string savedGroups(const std::string& path) {
    return queryRows(path,
                     "SELECT g.Dictionary, g.\"Group\", t.Tag FROM TagTable t JOIN GroupTable g ON g.GroupId = t.GroupId "
                     "ORDER BY g.\"Group\", t.Tag",
                     3);
}
// "name|driver|file|model" of every dictionary.
std::string savedDictionaries(const std::string& path) {
    return queryRows(path, "SELECT Dictionary, Driver, DllName, Model FROM DictionaryTable", 4);
}
// The tag names, one a line.
std::string savedNames(const std::string& path) { return savedColumns(path, "Tag", 1); }

std::string makeDatabase(const std::filesystem::path& path) {
    std::ifstream script(MDB_SCHEMA_SCRIPT);
    std::stringstream text;
    text << script.rdbuf();
    runSql(path.string(), text.str() + kRows);
    return path.string();
}

class TagBenchInputTest : public ::testing::Test {
protected:
    void startOn(const std::string& database) { startWith({database}); }
    void startWith(const std::vector<std::string>& arguments) {
        bench_ = display_.start("TagBnch", arguments);
        main_ = tagbenchinput::waitForMainWindow(display_);
        ASSERT_NE(main_, 0u) << "the main window did not show alone";
        display_.activate(main_);
        display_.sync();
    }
    void closeFromWindowManager() {
        display_.activate(main_);
        display_.key("alt+F4");
        const bool ended = bench_.waitForExit(30s);
        if (!ended) display_.screenshot("still-running");
        ASSERT_TRUE(ended) << "TagBench still runs";
        EXPECT_EQ(bench_.exitCode(), 0);
    }
    // The tree shows the database closed: its root is selected by a click,
    // Right opens it and the dictionary below, and the group is double
    // clicked where it then lies.
    void openGroupByDoubleClick(const std::string& group = "Pumps") {
        display_.click(main_, kRootX, kRootY);
        display_.key("Right");
        display_.key("Down");
        display_.key("Right");
        display_.sync();
        waitForGroupByDoubleClick(kGroupY, group);
    }
    void waitForGroupByDoubleClick(int y, const std::string& group) {
        display_.doubleClick(main_, kGroupX, y);
        const bool opened = realinput::Display::waitUntil(
            [&] { return display_.title(main_).find(": Line : " + group) != std::string::npos; }, 30s);
        if (!opened) display_.screenshot("group-not-opened");
        ASSERT_TRUE(opened) << "the double click did not open the group; title: " << display_.title(main_);
    }
    void typeIntoCell(int x, int y, const std::string& text) {
        display_.click(main_, x, y);
        display_.type(text);
        display_.sync();
    }
    // The driver's field address dialog of a row, opened by a click on its
    // address cell (the cell is the button).
    realinput::Window openAddressDialog(int row) {
        display_.click(main_, kAddressX, rowY(row));
        const realinput::Window sheet = display_.waitForWindow("^Data Field Properties$", 30s);
        if (sheet != 0) display_.activate(sheet);
        return sheet;
    }
    void replaceText(realinput::Window window, int x, int y, const std::string& text) {
        display_.click(window, x, y);
        display_.key("End shift+Home");
        display_.type(text);
        display_.key("Tab");
        display_.sync();
    }
    static int rowY(int row) { return kFirstRowY + (row - 1) * kRowHeight; }
    // The row along the group window's bottom: the record beam's arrows at
    // its left, the horizontal scroll bar beside them to the right edge.
    int bottomRowY() { return display_.geometry(main_).height - kBottomRowAbove; }
    void clickScrollRight() { display_.click(main_, display_.geometry(main_).width - kArrowInset, bottomRowY()); }
    // The beam's arrows: first, previous, the record's number, next, last.
    void clickBeamFirst() { display_.click(main_, kBeamX + 8, bottomRowY()); }
    void clickBeamLast() { display_.click(main_, kBeamX + 112, bottomRowY()); }
    // Each edit is written to the database at once: wait until it shows.
    bool waitForSaved(const std::string& database, const std::string& names) {
        const bool shown = realinput::Display::waitUntil([&] { return savedNames(database) == names; }, 20s);
        if (!shown) {
            display_.screenshot("not-saved");
            ADD_FAILURE() << "the database holds:\n" << savedNames(database);
        }
        return shown;
    }

    // Where things lie in the main window (1280 by 1024 screen, the program
    // folder's fonts) and in the address dialog.
    static constexpr int kRootX = 72;
    static constexpr int kRootY = 84;
    static constexpr int kGroupX = 106;
    static constexpr int kGroupY = 121;
    static constexpr int kDictionaryX = 90;
    static constexpr int kDictionaryY = 102;
    static constexpr int kTreeRowHeight = 18;
    static constexpr int kTagX = 270;
    static constexpr int kAddressX = 423;
    static constexpr int kFirstRowY = 72;
    static constexpr int kRowHeight = 18;
    static constexpr int kOffsetEditX = 169;
    static constexpr int kOffsetEditY = 155;
    static constexpr int kAddressEditX = 205;
    static constexpr int kAddressEditY = 184;
    static constexpr int kRowHeaderX = 186;
    static constexpr int kColumnWidth = 147;  // a third of the grid's width
    static constexpr int kBottomRowAbove = 31;  // the status bar and half the row
    static constexpr int kArrowInset = 7;
    static constexpr int kBeamX = 179;

    testsupport::TempFolder folder_;
    realinput::Display display_;
    realinput::Program bench_;
    realinput::Window main_ = 0;
};

// The tag typed into the grid is in the database after the program closed,
// and the reopened group takes another: both are kept.
TEST_F(TagBenchInputTest, AGroupOpensByDoubleClickAndKeepsTagNamesTypedIntoTheGrid) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    startOn(database);
    openGroupByDoubleClick();
    typeIntoCell(kTagX, rowY(1), "Pump1");
    display_.key("Down");
    display_.screenshot("typed");
    closeFromWindowManager();
    EXPECT_EQ(savedTags(database), "Pump1||\n");

    startOn(database);
    openGroupByDoubleClick();
    typeIntoCell(kTagX, rowY(2), "Valve2");
    display_.key("Down");
    display_.screenshot("reopened-typed");
    closeFromWindowManager();
    EXPECT_EQ(savedTags(database), "Pump1||\nValve2||\n");
}

// The Modbus/TCP field address dialog takes a typed offset (the address
// follows) and a typed address; OK stores the address in the row.
TEST_F(TagBenchInputTest, TheModbusTcpAddressDialogTakesTypedOffsetsAndAddresses) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    startOn(database);
    openGroupByDoubleClick();
    typeIntoCell(kTagX, rowY(1), "Pump1");
    const realinput::Window sheet = openAddressDialog(1);
    ASSERT_NE(sheet, 0u);
    replaceText(sheet, kOffsetEditX, kOffsetEditY, "400012");
    display_.screenshot("offset-typed");
    display_.key("Return");
    ASSERT_TRUE(display_.waitForNoWindow("^Data Field Properties$"));
    display_.activate(main_);
    display_.click(main_, kTagX, rowY(1));
    display_.key("Down");  // writes the row; the next append row follows

    typeIntoCell(kTagX, rowY(2), "Pump2");
    const realinput::Window again = openAddressDialog(2);
    ASSERT_NE(again, 0u);
    replaceText(again, kAddressEditX, kAddressEditY, "HREG400020");
    display_.screenshot("address-typed");
    display_.key("Return");
    ASSERT_TRUE(display_.waitForNoWindow("^Data Field Properties$"));
    display_.activate(main_);
    display_.key("Down");
    display_.screenshot("addresses-given");
    closeFromWindowManager();
    EXPECT_EQ(savedTags(database), "Pump1|HREG400012|WORD(Bin)\nPump2|HREG400020|WORD(Bin)\n");
}

// The group window has one horizontal scroll bar, beside the record beam;
// it brings the Comment column, which lies beyond the window's right edge
// (each column is a third of the window wide), into view, and a comment
// typed there is kept.
TEST_F(TagBenchInputTest, TheCommentColumnIsReachedThroughTheScrollBarBesideTheRecordBeam) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    startOn(database);
    openGroupByDoubleClick();
    typeIntoCell(kTagX, rowY(1), "Pump1");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Pump1\n"));
    display_.screenshot("opened");
    // Once across, Comment is the third column shown (a second click is the
    // bar's end already).
    clickScrollRight();
    clickScrollRight();
    display_.sync();
    display_.screenshot("scrolled");
    typeIntoCell(kTagX + 2 * kColumnWidth, rowY(1), "Main pump");
    display_.key("Down");
    closeFromWindowManager();
    EXPECT_EQ(savedComments(database), "Pump1|Main pump\n");
}

// Tags typed into the grid with real keys: undone and redone with Ctrl+Z
// and Ctrl+Y, a row reached from the record beam and renamed, rows chosen
// by their headers copied with Ctrl+C, deleted with Delete and pasted back
// with Ctrl+V. Every step is in the database at once; the last state is
// there after the program closed.
TEST_F(TagBenchInputTest, TypedTagsAreUndoneRedoneReachedFromTheRecordBeamCopiedAndPasted) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    startOn(database);
    openGroupByDoubleClick();
    const char* names[] = {"Pump1", "Pump2", "Pump3"};
    for (int row = 1; row <= 3; ++row) {
        typeIntoCell(kTagX, rowY(row), names[row - 1]);
        display_.key("Down");
    }
    ASSERT_TRUE(waitForSaved(database, "Pump1\nPump2\nPump3\n"));

    display_.key("ctrl+z");
    ASSERT_TRUE(waitForSaved(database, "Pump1\nPump2\n")) << "Ctrl+Z did not take the last tag back";
    display_.key("ctrl+z");
    ASSERT_TRUE(waitForSaved(database, "Pump1\n"));
    display_.key("ctrl+y");
    ASSERT_TRUE(waitForSaved(database, "Pump1\nPump2\n")) << "Ctrl+Y did not bring the tag back";

    // The beam's last arrow makes the last record current; typing renames it.
    // Down leaves the row, which writes it.
    clickBeamLast();
    display_.type("Valve2");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Pump1\nValve2\n")) << "the beam's last arrow did not reach the last tag";
    clickBeamFirst();
    display_.type("Valve1");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Valve1\nValve2\n")) << "the beam's first arrow did not reach the first tag";

    // The first row chosen by its header, copied, deleted and pasted back.
    display_.click(main_, kRowHeaderX, rowY(1));
    display_.key("ctrl+c");
    display_.key("Delete");
    ASSERT_TRUE(waitForSaved(database, "Valve2\n")) << "Delete on a chosen row did not delete its tag";
    display_.screenshot("deleted");
    display_.click(main_, kTagX, rowY(1));
    display_.key("ctrl+v");
    ASSERT_TRUE(waitForSaved(database, "Valve1\nValve2\n")) << "Ctrl+V did not paste the copied row";
    // The row had no address: the note that the driver's own was given is
    // answered.
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.windowsOf(bench_).size() == 2; }));
    display_.screenshot("pasted");
    display_.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.windowsOf(bench_).size() == 1; }));
    closeFromWindowManager();
    EXPECT_EQ(savedNames(database), "Valve1\nValve2\n");
}

// The first day: a new tag database made in the New Tag Database dialog, a
// Modbus/TCP dictionary in the New Tag Dictionary dialog (its first group
// opens), three tags typed into that group, a second group named in the
// tree and given a tag; closed, reopened, and the reopened group's last tag
// renamed from the record beam.
TEST_F(TagBenchInputTest, ADatabaseDictionaryGroupsAndTagsMadeOnTheFirstDayAreThereAfterReopening) {
    const std::string database = (folder_.path() / "plant.mdb").string();
    startWith({"/P", "P32MPLC160.dll"});
    display_.key("alt+f");  // New has no shortcut of its own
    display_.key("n");
    const realinput::Window newDatabase = display_.waitForWindow("^New Tag Database$", 30s);
    ASSERT_NE(newDatabase, 0u);
    display_.activate(newDatabase);
    display_.type("plant");
    display_.key("Tab End shift+Home");
    display_.type(folder_.path().string());
    display_.screenshot("new-database");
    display_.key("Return");
    ASSERT_TRUE(display_.waitForNoWindow("^New Tag Database$"));
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return std::filesystem::exists(database); }));

    display_.activate(main_);
    display_.key("ctrl+d");
    const realinput::Window newDictionary = display_.waitForWindow("^New Tag Dictionary$", 30s);
    ASSERT_NE(newDictionary, 0u);
    display_.activate(newDictionary);
    display_.type("Line");
    display_.screenshot("new-dictionary");
    display_.key("Return");
    ASSERT_TRUE(display_.waitForNoWindow("^New Tag Dictionary$"));
    const bool opened = realinput::Display::waitUntil(
        [&] { return display_.title(main_).find("plant.mdb : Line : ") != std::string::npos; }, 30s);
    ASSERT_TRUE(opened) << "the dictionary's first group did not open; title: " << display_.title(main_);
    const char* pumps[] = {"Pump1", "Pump2", "Pump3"};
    for (int row = 1; row <= 3; ++row) {
        typeIntoCell(kTagX, rowY(row), pumps[row - 1]);
        display_.key("Down");
    }
    ASSERT_TRUE(waitForSaved(database, "Pump1\nPump2\nPump3\n"));

    // A second group: made on the dictionary with Ctrl+G, named in the tree.
    display_.click(main_, kDictionaryX, kDictionaryY);
    display_.key("ctrl+g");
    display_.sync();
    display_.type("Valves");
    display_.key("Return");
    display_.screenshot("second-group");
    waitForGroupByDoubleClick(kGroupY + kTreeRowHeight, "Valves");
    typeIntoCell(kTagX, rowY(1), "Valve1");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Pump1\nPump2\nPump3\nValve1\n"));
    closeFromWindowManager();
    EXPECT_EQ(savedGroups(database), "Line|New group|Pump1\nLine|New group|Pump2\nLine|New group|Pump3\nLine|Valves|Valve1\n");
    EXPECT_EQ(savedDictionaries(database), "Line|Modbus/TCP|P32MPLC160.dll|Generic ModbusTCP\n");

    // Reopened: the first group shows its tags; the beam's last one is renamed.
    startOn(database);
    openGroupByDoubleClick("New group");
    clickBeamLast();
    display_.type("Pump9");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Pump1\nPump2\nPump9\nValve1\n"));
    closeFromWindowManager();
    EXPECT_EQ(savedGroups(database), "Line|New group|Pump1\nLine|New group|Pump2\nLine|New group|Pump9\nLine|Valves|Valve1\n");
}

}  // namespace
