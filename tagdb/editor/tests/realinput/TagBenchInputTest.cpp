// TagBench's first day under real input: a tag database of a Modbus/TCP
// dictionary, a group opened by a double click in the dictionary tree, a tag
// name typed into the grid, its address given in the driver's field address
// dialog with typed offsets, the program closed from the window manager and
// what it saved read back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TagBenchWindows.h"
#include "testsupport/CutWrite.h"
#include "testsupport/FailingSaves.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kRows = R"sql(
INSERT INTO DictionaryTable VALUES ('Line', 'Modbus/TCP', 'P32MPLC160.dll', 'Generic ModbusTCP', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'Line', 'Pumps');
)sql";

// A tag file of three tags in two groups: group, tag, address, format and
// comment, comma-separated, one line a tag.
constexpr const char* kPlantTags =
    "Motors,Motor1,DB10 DW1,WORD(Bin),Main motor\r\n"
    "Motors,Motor2,DB10 DW2,WORD(BCD),Spare\r\n"
    "Fans,Fan1,DB11 DW0,WORD(Bin),Roof fan\r\n";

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
// The Plant dictionary's tags in the tag file's layout, by group and tag
// as they were made.
std::string savedPlant(const std::string& path) {
    std::string rows = queryRows(path,
                                 "SELECT g.\"Group\", t.Tag, t.Logical_address, t.Data_Format, t.Comment FROM TagTable t "
                                 "JOIN GroupTable g ON g.GroupId = t.GroupId WHERE g.Dictionary = 'Plant' "
                                 "ORDER BY g.GroupId, t.rowid",
                                 5);
    std::string lines;
    for (char c : rows) lines += c == '|' ? std::string(",") : c == '\n' ? std::string("\r\n") : std::string(1, c);
    return lines;
}
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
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
    void startWith(const std::vector<std::string>& arguments, const std::filesystem::path& readOnly = {}) {
        bench_ = readOnly.empty() ? display_.start("TagBnch", arguments)
                                  : display_.start("/usr/bin/unshare",
                                                   testsupport::readOnlyFolderRun(readOnly, "TagBnch", arguments));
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
    void waitForGroupByDoubleClick(int y, const std::string& group, const std::string& dictionary = "Line") {
        display_.doubleClick(main_, kGroupX, y);
        const bool opened = realinput::Display::waitUntil(
            [&] { return display_.title(main_).find(": " + dictionary + " : " + group) != std::string::npos; }, 30s);
        if (!opened) display_.screenshot("group-not-opened");
        ASSERT_TRUE(opened) << "the double click did not open the group; title: " << display_.title(main_);
    }
    void typeIntoCell(int x, int y, const std::string& text) {
        display_.click(main_, x, y);
        display_.type(text);
        display_.sync();
    }
    // The driver's field address dialog of a row, opened by a click on the
    // button at the right of its address cell.
    realinput::Window openAddressDialog(int row) {
        display_.click(main_, kAddressButtonX, rowY(row));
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
    // A File menu command, reached with the keyboard (the tag commands have
    // no shortcut): so many Downs from New.
    void fileMenu(int downs) {
        display_.activate(main_);
        display_.key("alt+f");
        for (int i = 0; i < downs; ++i) display_.key("Down");
        display_.key("Return");
    }
    realinput::Window waitForWizard(const std::string& caption) {
        const realinput::Window wizard = display_.waitForWindow("^" + caption + "$", 30s);
        if (wizard != 0) display_.activate(wizard);
        return wizard;
    }
    // Next and Finish share their place at the bottom of a wizard. The
    // pointer leaves it first: a move onto where it already is waits for a
    // motion that never comes.
    void clickNext(realinput::Window wizard) {
        display_.moveTo(wizard, kWizardNextX, kWizardNextY - kRowHeight);
        display_.click(wizard, kWizardNextX, kWizardNextY);
        display_.sync();
    }
    // A column page: the file's column list emptied with the Delete key and
    // the first five database columns (group, tag, address, format,
    // comment) chosen from the first with Shift+Down and added in order.
    void chooseAllColumns(realinput::Window wizard) {
        display_.click(wizard, kFileColumnsX, kFirstColumnY);
        display_.key("Delete Delete Delete Delete Delete Delete");
        display_.click(wizard, kDatabaseColumnsX, kFirstColumnY);
        display_.key("shift+Down shift+Down shift+Down shift+Down");
        display_.key("alt+a");
        display_.sync();
    }
    // Waits for the one message box the program shows and answers it; a box
    // that follows at once is the next call's.
    void answerMessage(const std::string& name) {
        const bool shown = realinput::Display::waitUntil([&] { return display_.windowsOf(bench_).size() == 2; });
        display_.screenshot(name);
        ASSERT_TRUE(shown) << "no message box";
        realinput::Window box = 0;
        for (const realinput::Window window : display_.windowsOf(bench_))
            if (window != main_) box = window;
        display_.activate(box);
        display_.key("Return");
        const auto gone = [&] {
            const std::vector<realinput::Window> shown = display_.windowsOf(bench_);
            return std::find(shown.begin(), shown.end(), box) == shown.end();
        };
        ASSERT_TRUE(realinput::Display::waitUntil(gone)) << "the box " << name << " stays";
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
    static constexpr int kAddressButtonX = 481;  // the button along the cell's right edge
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
    static constexpr int kMenuItemX = 60;
    static constexpr int kOpenGroupBelow = 57;
    // In the tag wizards.
    static constexpr int kWizardNextX = 395;
    static constexpr int kWizardNextY = 364;
    static constexpr int kImportNameX = 310;
    static constexpr int kImportNameY = 91;
    static constexpr int kDriverListX = 70;  // a row of the driver list
    static constexpr int kDriverListY = 173;
    static constexpr int kImportFileX = 200;
    static constexpr int kImportFileY = 114;
    static constexpr int kDatabaseColumnsX = 80;
    static constexpr int kFileColumnsX = 400;
    static constexpr int kFirstColumnY = 106;
    static constexpr int kExportFileX = 200;
    static constexpr int kExportFileY = 96;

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

// The tree's context menu opens a group as the double click does: a right
// click on the group and its Open Group.
TEST_F(TagBenchInputTest, AGroupOpensFromTheTreesContextMenu) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    startOn(database);
    display_.click(main_, kRootX, kRootY);
    display_.key("Right");
    display_.key("Down");
    display_.key("Right");
    display_.sync();
    display_.click(main_, kGroupX, kGroupY, 3);
    display_.sync();
    display_.screenshot("context-menu");
    // The menu opens at the pointer: the window's Allow Docking and Hide,
    // then the group's Open Group.
    display_.click(main_, kGroupX + kMenuItemX, kGroupY + kOpenGroupBelow);
    const bool opened = realinput::Display::waitUntil(
        [&] { return display_.title(main_).find(": Line : Pumps") != std::string::npos; }, 30s);
    if (!opened) display_.screenshot("group-not-opened");
    ASSERT_TRUE(opened) << "Open Group did not open the group; title: " << display_.title(main_);
    typeIntoCell(kTagX, rowY(1), "Pump1");
    display_.key("Down");
    closeFromWindowManager();
    EXPECT_EQ(savedTags(database), "Pump1||\n");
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

// A press on an address cell's text only makes it current; a double click
// opens the address dialog once (its second press does not land in it), and
// when the dialog closes the keys are the grid's again.
TEST_F(TagBenchInputTest, TheAddressDialogOpensOnADoubleClickAndGivesTheKeysBackToTheGrid) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    startOn(database);
    openGroupByDoubleClick();
    typeIntoCell(kTagX, rowY(1), "Pump1");
    display_.click(main_, kAddressX, rowY(1));
    display_.screenshot("address-pressed");
    EXPECT_FALSE(realinput::Display::waitUntil([&] { return display_.windowsOf(bench_).size() > 1; }, 2s))
        << "a single press opened the dialog";
    display_.key("Escape");
    ASSERT_TRUE(display_.waitForNoWindow("^Data Field Properties$"));

    display_.activate(main_);
    display_.doubleClick(main_, kAddressX, rowY(1));
    const realinput::Window sheet = display_.waitForWindow("^Data Field Properties$", 30s);
    ASSERT_NE(sheet, 0u);
    display_.activate(sheet);
    replaceText(sheet, kOffsetEditX, kOffsetEditY, "400012");
    display_.key("Return");
    ASSERT_TRUE(display_.waitForNoWindow("^Data Field Properties$"));
    // No click: the grid has the keys.
    display_.key("Down");
    display_.key("Left");
    display_.type("Pump2");
    display_.key("Down");
    display_.screenshot("typed-after-dialog");
    closeFromWindowManager();
    EXPECT_EQ(savedTags(database), "Pump1|HREG400012|WORD(Bin)\nPump2||\n");
}

// The highlighted row is the one the user types in: Down from a typed row
// takes the highlight along (read from the screen, beyond the typed text).
TEST_F(TagBenchInputTest, TheHighlightFollowsTheRowTheUserTypesIn) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    startOn(database);
    openGroupByDoubleClick();
    typeIntoCell(kTagX, rowY(1), "Pump1");
    display_.key("Down");
    display_.type("Pump2");
    display_.sync();
    const QImage screen(QString::fromStdString(display_.screenshot("typing-row-2").string()));
    const realinput::Geometry window = display_.geometry(main_);
    const auto highlighted = [&](int row) {
        return screen.pixelColor(window.x + kTagX + 60, window.y + rowY(row)) != QColor(Qt::white);
    };
    EXPECT_TRUE(highlighted(2)) << "the row typed in is not highlighted";
    EXPECT_FALSE(highlighted(1)) << "the row left is still highlighted";
    display_.key("Down");
    closeFromWindowManager();
    EXPECT_EQ(savedTags(database), "Pump1||\nPump2||\n");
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
    display_.screenshot("pasted");
    closeFromWindowManager();
    // The row had no address and is pasted without one.
    EXPECT_EQ(savedTags(database), "Valve1||WORD(Bin)\nValve2||\n");
}

// The keys the menus name that the tests here press nowhere else, in a
// group window: Ctrl+X takes the chosen row's tag out of the database (Cut
// puts nothing on the clipboard) and Ctrl+P opens the print dialog, which
// Escape closes. Ctrl+Z, Ctrl+Y, Ctrl+C, Ctrl+V, Delete, Ctrl+D and Ctrl+G
// are pressed by the tests above and below. Not here: the menus' Ctrl+N and
// Ctrl+O, for which the program's key table has no entry, and Alt+F3 and
// Ctrl+F3, the grid's find and replace, which have no dialog yet.
TEST_F(TagBenchInputTest, CtrlXCutsTheChosenRowsTagAndCtrlPOpensThePrintDialog) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    startOn(database);
    openGroupByDoubleClick();
    typeIntoCell(kTagX, rowY(1), "Pump1");
    display_.key("Down");
    typeIntoCell(kTagX, rowY(2), "Pump2");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Pump1\nPump2\n"));
    display_.click(main_, kRowHeaderX, rowY(1));
    display_.key("ctrl+x");
    ASSERT_TRUE(waitForSaved(database, "Pump2\n")) << "Ctrl+X did not cut the chosen row";

    display_.activate(main_);
    display_.key("ctrl+p");
    std::string seen;
    const bool shown = realinput::Display::waitUntil(
        [&] {
            for (const realinput::Window window : display_.windowsOf(bench_))
                if (window != main_) seen = display_.title(window);
            return seen.starts_with("Print");
        },
        30s);
    if (!shown) display_.screenshot("no-print-dialog");
    EXPECT_TRUE(shown) << "Ctrl+P opened \"" << seen << "\"";
    display_.key("Escape");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return display_.windowsOf(bench_).size() == 1; }))
        << "the print dialog stays";
    closeFromWindowManager();
    EXPECT_EQ(savedNames(database), "Pump2\n");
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

    // A tag file in the layout the export writes (group, tag, address,
    // format, comment) imported into a new 3964R dictionary through the
    // wizard's pages; its groups come from the file.
    const std::string source = (folder_.path() / "plant.csv").string();
    std::ofstream(source, std::ios::binary) << kPlantTags;
    fileMenu(3);  // Import Tags
    const realinput::Window import = waitForWizard("Tag Import");
    ASSERT_NE(import, 0u);
    replaceText(import, kImportNameX, kImportNameY, "Plant");
    // The list holds every plug-in of the build, so the driver's row is
    // found by typing its name.
    display_.click(import, kDriverListX, kDriverListY);
    display_.key("Home");
    display_.type("Siemens 3964R");
    display_.screenshot("import-dictionary");
    clickNext(import);
    display_.click(import, kImportFileX, kImportFileY);
    display_.type(source);
    display_.screenshot("import-file");
    clickNext(import);
    chooseAllColumns(import);
    display_.screenshot("import-columns");
    clickNext(import);
    display_.screenshot("import-summary");
    clickNext(import);  // Finish
    answerMessage("imported");  // "3' tags have been imported into the Dictionary Plant"
    EXPECT_EQ(savedDictionaries(database),
              "Line|Modbus/TCP|P32MPLC160.dll|Generic ModbusTCP\nPlant|Siemens 3964R|P32MPLC014.dll|AG90/100/115/135\n");
    EXPECT_EQ(savedPlant(database), kPlantTags);

    // The imported group opens from the tree, below the first dictionary's
    // two groups; its last record is the file's second motor, renamed from
    // the record beam.
    display_.activate(main_);
    display_.click(main_, kDictionaryX, kDictionaryY + 3 * kTreeRowHeight);
    display_.key("Right");
    display_.sync();
    waitForGroupByDoubleClick(kGroupY + 3 * kTreeRowHeight, "Motors", "Plant");
    display_.screenshot("imported-group");
    clickBeamLast();
    display_.type("Motor9");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Fan1\nMotor1\nMotor9\nPump1\nPump2\nPump9\nValve1\n"))
        << "the imported group's window does not hold its two tags";

    // Exported from the tree's current dictionary, all its groups, to a
    // comma-separated file: one line a tag, no header, CR LF, the columns
    // in the order chosen, groups in their list order.
    const std::string target = (folder_.path() / "plant-out.csv").string();
    display_.click(main_, kDictionaryX, kDictionaryY + 3 * kTreeRowHeight);
    fileMenu(4);  // Export Tags
    const realinput::Window exporter = waitForWizard("Tag Export");
    ASSERT_NE(exporter, 0u);
    chooseAllColumns(exporter);
    display_.screenshot("export-columns");
    clickNext(exporter);
    display_.screenshot("export-dictionary");
    clickNext(exporter);
    replaceText(exporter, kExportFileX, kExportFileY, target);
    display_.screenshot("export-file");
    clickNext(exporter);
    display_.screenshot("export-summary");
    clickNext(exporter);  // Finish
    ASSERT_TRUE(display_.waitForNoWindow("^Tag Export$"));
    std::string exported = kPlantTags;
    exported.replace(exported.find("Motor2"), 6, "Motor9");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fileText(target) == exported; }))
        << "the export wrote:\n" << fileText(target);
    EXPECT_EQ(fileText(target), savedPlant(database)) << "the file and the database differ";
    closeFromWindowManager();
    EXPECT_EQ(savedGroups(database), "Plant|Fans|Fan1\nPlant|Motors|Motor1\nPlant|Motors|Motor9\nLine|New group|Pump1\nLine|New group|Pump2\n"
              "Line|New group|Pump9\nLine|Valves|Valve1\n");

    // Reopened: the imported dictionary's group opens with its tags.
    startOn(database);
    display_.click(main_, kRootX, kRootY);
    display_.key("Right");
    display_.key("Down Down");
    display_.key("Right");
    display_.sync();
    waitForGroupByDoubleClick(kGroupY + kTreeRowHeight, "Motors", "Plant");
    display_.screenshot("reopened-imported-group");
    clickBeamLast();
    display_.type("Motor2");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Fan1\nMotor1\nMotor2\nPump1\nPump2\nPump9\nValve1\n"));
    closeFromWindowManager();
    EXPECT_EQ(savedPlant(database), kPlantTags);
}

// A click on the "Tag" header sorts the group's rows by their names (the
// records stay in the file's order): the first row then shows the first
// name, and what is typed there renames that tag; a second click reverses.
TEST_F(TagBenchInputTest, AClickOnTheTagHeaderSortsTheRows) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    runSql(database, "INSERT INTO TagTable (GroupId, Tag) VALUES (1, 'Pump3'), (1, 'Pump10'), (1, 'Pump2');");
    startOn(database);
    openGroupByDoubleClick();
    display_.click(main_, kTagX, kFirstRowY - kRowHeight);
    display_.sync();
    display_.screenshot("sorted");
    typeIntoCell(kTagX, rowY(1), "Valve1");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Pump2\nPump3\nValve1\n")) << "the first row after the sort is not Pump10";
    display_.click(main_, kTagX, kFirstRowY - kRowHeight);
    display_.sync();
    display_.screenshot("reversed");
    typeIntoCell(kTagX, rowY(1), "Gate1");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Gate1\nPump2\nPump3\n")) << "the first row after the second click is not Valve1";
    closeFromWindowManager();
    EXPECT_EQ(savedNames(database), "Gate1\nPump2\nPump3\n");
}

// A tag file imported with the columns name, address, format and comment
// (so "first pump" is a format): the rows whose address the controller
// driver refuses are left out, never stored under the driver's own address,
// and only the row it accepts is in the new dictionary's tag table.
TEST_F(TagBenchInputTest, ImportedRowsWhoseAddressTheDriverRefusesAreLeftOut) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    const std::string source = (folder_.path() / "pumps.csv").string();
    std::ofstream(source, std::ios::binary) << "Pump1,40001,first pump\r\nMotor1,DB10 DW1,WORD(Bin),Main motor\r\n"
                                               "Pump2,N7:0,,spare\r\n";
    startOn(database);
    fileMenu(3);  // Import Tags
    const realinput::Window import = waitForWizard("Tag Import");
    ASSERT_NE(import, 0u);
    replaceText(import, kImportNameX, kImportNameY, "Plant");
    display_.click(import, kDriverListX, kDriverListY);
    display_.key("Home");
    display_.type("Siemens 3964R");
    clickNext(import);
    display_.click(import, kImportFileX, kImportFileY);
    display_.type(source);
    clickNext(import);
    // The file's columns: tag, address, format and comment, the database
    // list's second to fifth entries.
    display_.click(import, kFileColumnsX, kFirstColumnY);
    display_.key("Delete Delete Delete Delete Delete Delete");
    display_.click(import, kDatabaseColumnsX, kFirstColumnY);
    display_.key("Down shift+Down shift+Down shift+Down");
    display_.key("alt+a");
    display_.sync();
    display_.screenshot("import-columns");
    clickNext(import);
    clickNext(import);  // Finish
    answerMessage("imported");  // one tag imported
    answerMessage("refused");   // Pump1 (40001), Pump2 (N7:0) left out
    closeFromWindowManager();
    EXPECT_EQ(savedPlant(database), "New group,Motor1,DB10 DW1,WORD(Bin),Main motor\r\n");
}

}  // namespace

// Edit > Find (Alt+F3) makes the cell holding the text current: what is then
// typed renames that tag. Edit > Replace (Ctrl+F3) with Match case changes
// the comments that hold the text, not the tag names that hold it in another
// case, and the database keeps the change after the program closed.
TEST_F(TagBenchInputTest, FindMakesATagCurrentAndReplaceChangesCommentsKeptInTheDatabase) {
    const std::string database = makeDatabase(folder_.path() / "line.mdb");
    runSql(database,
           "INSERT INTO TagTable (GroupId, Tag, Comment) VALUES (1, 'Pump1', 'Main pump'), (1, 'Pump2', 'Spare pump'), "
           "(1, 'Valve3', 'Inlet');");
    startOn(database);
    openGroupByDoubleClick();
    display_.click(main_, kTagX, rowY(1));

    display_.key("alt+F3");
    const realinput::Window find = display_.waitForWindow("^Find$", 30s);
    ASSERT_NE(find, 0u) << "Alt+F3 opened no Find dialog";
    display_.activate(find);
    display_.type("valve");
    display_.key("Return");
    display_.screenshot("found");
    display_.key("Escape");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.windowsOf(bench_).size() == 1; }));
    display_.activate(main_);
    display_.type("Gate3");
    display_.key("Down");
    ASSERT_TRUE(waitForSaved(database, "Gate3\nPump1\nPump2\n"));

    display_.key("ctrl+F3");
    const realinput::Window replace = display_.waitForWindow("^Replace$", 30s);
    ASSERT_NE(replace, 0u) << "Ctrl+F3 opened no Replace dialog";
    display_.activate(replace);
    display_.type("pump");
    display_.key("alt+p");
    display_.type("motor");
    display_.key("alt+c alt+a");
    display_.screenshot("replaced");
    display_.key("Escape");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.windowsOf(bench_).size() == 1; }));
    closeFromWindowManager();
    EXPECT_EQ(savedComments(database), "Gate3|Inlet\nPump1|Main motor\nPump2|Spare motor\n");
}

namespace {

enum class Target { NewName, ExistingFile, ReadOnlyFolder, FullDisk };

// Save As from the File menu, row by row in a program of its own, with the
// Pumps group open: onto a new name the copy holds the database, the group's
// caption names it and the next tag typed goes into it, not into the source.
// Onto an existing file (refused, the copy never replaces a file) and onto a
// full disk it says "Save As operation failed" once (a read-only folder the
// save dialog refuses itself), leaves the folder as it was, and the tag typed next goes into the
// source, which stays the open database.
TEST_F(TagBenchInputTest, SaveAsCopiesTheDatabaseOntoANewNameOnlyAndAFailedOneSaysSoOnceAndLeavesNothing) {
    struct Row {
        const char* what;
        Target target;
    };
    const Row rows[] = {
        {"a new name", Target::NewName},
        {"an existing file", Target::ExistingFile},
        {"a read-only folder", Target::ReadOnlyFolder},
        {"a full disk", Target::FullDisk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::filesystem::path rowFolder = folder_.path() / std::to_string(static_cast<int>(row.target));
        const std::filesystem::path into = rowFolder / "into";
        std::filesystem::create_directories(into);
        const std::string database = makeDatabase(rowFolder / "line.mdb");
        const std::filesystem::path target = into / "copy.mdb";
        if (row.target == Target::ExistingFile) std::ofstream(target) << "other";
        if (row.target == Target::ReadOnlyFolder && !testsupport::readOnlyFolderHolds(into))
            GTEST_SKIP() << "no private mount namespace with a read-only folder here";
        const std::vector<std::string> before = testsupport::namesUnder(into);
        {
            std::optional<testsupport::IgnoredFileSizeSignal> ignored;
            if (row.target == Target::FullDisk) ignored.emplace();
            startWith({database}, row.target == Target::ReadOnlyFolder ? into : std::filesystem::path());
        }
        if (HasFatalFailure()) return;
        openGroupByDoubleClick();
        if (HasFatalFailure()) return;

        if (row.target == Target::FullDisk) ASSERT_TRUE(testsupport::setFileSizeLimit(bench_.pid(), 16));
        fileMenu(2);  // Save As...
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.activeWindow() != main_; }, 30s))
            << "no file dialog";
        display_.key("ctrl+a");
        display_.type(target.string());
        display_.key("Return");
        const bool copied = row.target == Target::NewName;
        if (copied) {
            ASSERT_TRUE(realinput::Display::waitUntil(
                [&] { return display_.title(main_).find("copy.mdb") != std::string::npos; }, 30s))
                << "the group's caption does not name the copy: " << display_.title(main_);
            EXPECT_EQ(testsupport::namesUnder(into), std::vector<std::string>{"copy.mdb"});
        } else {
            if (row.target == Target::ReadOnlyFolder)
                ASSERT_TRUE(testsupport::refusedBySaveDialog(display_, bench_, main_))
                    << "the save dialog took a name in a write-protected folder";
            else
                answerMessage("failed");
            if (HasFatalFailure()) return;
            display_.sync();
            EXPECT_EQ(display_.windowsOf(bench_).size(), 1u) << "a second message";
            if (row.target == Target::FullDisk) ASSERT_TRUE(testsupport::setFileSizeLimit(bench_.pid(), RLIM_INFINITY));
            EXPECT_EQ(testsupport::namesUnder(into), before) << "the failed Save As left a file";
            if (row.target == Target::ExistingFile) EXPECT_EQ(fileText(target.string()), "other");
            EXPECT_EQ(display_.title(main_).find("copy.mdb"), std::string::npos) << display_.title(main_);
        }
        // The open database takes the next tag.
        display_.activate(main_);
        typeIntoCell(kTagX, rowY(1), "Pump1");
        display_.key("Down");
        EXPECT_TRUE(waitForSaved(copied ? target.string() : database, "Pump1\n"));
        EXPECT_EQ(savedNames(database), copied ? "" : "Pump1\n");
        closeFromWindowManager();
    }
}

}  // namespace
