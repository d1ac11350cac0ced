// The tag database manager: opening and checking files, the dictionary list,
// adding, renaming and deleting dictionaries, transactions and change
// detection, on files made with the library's script.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "TagDatabaseFixture.h"
#include "mdb/MDCDbMgr.h"
#include "testsupport/Mutations.h"

namespace {

using mdbtest::MessageLog;
using mdbtest::queryText;
using mdbtest::runSql;

// The new table numbers the groups 1, 2 and 3 in the order of insertion, and the tags rely on
// that: Speed is in Motors, Open in Valves, Flow in Pumps. Line A therefore owns two groups and
// two tags, Line B one of each.
const char* const kDictionaries = R"sql(
INSERT INTO DictionaryTable VALUES ('Line A', 'Modbus RTU', 'P32MPLC030.dll', 'Generic', 3);
INSERT INTO DictionaryTable VALUES ('Line B', 'Internal controller', 'P32MPLC089.dll', 'Soft', 1);
INSERT INTO GroupTable (Dictionary, "Group") VALUES ('Line A', 'Motors'), ('Line A', 'Valves'), ('Line B', 'Pumps');
INSERT INTO TagTable VALUES (1, 'Speed', 'D100', 'WORD', 'rpm'), (2, 'Open', 'M1', 'BIT', ''),
                            (3, 'Flow', 'D7', 'WORD', '');
)sql";

std::vector<std::string> names(MDCDbMgr& manager) {
    std::vector<std::string> found;
    for (const MDCDicItem* item : manager.GetDictionaryVector()) found.push_back(item->m_strDictionary.str());
    return found;
}

// Opens a manager on a fresh file with two dictionaries. folder_ is declared first and so
// destroyed last, after manager_ has let go of the file. messages_ is set up before the manager,
// so that no box appears on screen.
class TagDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = mdbtest::makeTagDatabase(folder_);
        runSql(path_, kDictionaries);
        ASSERT_TRUE(manager_.Init(path_.c_str()));
    }
    // Reads through a connection of its own, so it sees what the manager has committed and not
    // what is merely in its memory.
    std::string count(const char* table) { return queryText(path_, std::string("SELECT count(*) FROM ") + table); }

    testsupport::TempFolder folder_;
    std::string path_;
    MessageLog messages_;
    MDCDbMgr manager_;
};

TEST(TagDatabaseOpenTest, RefusesWhatIsNoTagDatabaseWithoutAMessage) {
    testsupport::TempFolder folder;
    const std::string damaged = mdbtest::makeTagDatabase(folder, "damaged.mdb");
    runSql(damaged, "DROP TABLE DictionaryTable");
    // Four kinds of refusal that stay silent: no path, a folder, a missing file, and a tag
    // database that has lost its dictionary table. Files that are not tag databases at all get a
    // message, as tested further down.
    const std::string cases[] = {"", folder.path().string(), (folder.path() / "missing.mdb").string(), damaged};
    for (const std::string& path : cases) {
        MessageLog messages;
        MDCDbMgr manager;
        EXPECT_FALSE(manager.Init(path.c_str())) << path;
        EXPECT_FALSE(manager.IsValidDatabase()) << path;
        EXPECT_EQ(manager.GetDatabasePath(), "") << path;
        EXPECT_TRUE(messages.texts.empty()) << path;
    }
    // SQLite creates a missing file when it opens one with default flags; Init must not leave such
    // a file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing.mdb"));
}

TEST(TagDatabaseOpenTest, ADictionaryTableThatIsAViewIsRefused) {
    // Rows come from a table; a view there could select without end (and Init
    // would never return) or refuse the rows the library adds.
    struct Case {
        const char* name;
        const char* view;
    };
    // The first view is harmless and returns the right rows, yet it is refused as well. The second
    // yields rows forever. The third yields none and still never ends, so a limit on the number of
    // rows would not help: reading the first row would already hang. The kind of object has to be
    // checked before anything is selected.
    const Case cases[] = {
        {"a view over the dictionaries", "SELECT * FROM Dictionaries"},
        {"a view without end",
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
         "SELECT 'D' || x AS Dictionary, '' AS Driver, '' AS DllName, '' AS Model, x AS ModelNumber FROM n"},
        {"a view whose query selects nothing, without end",
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
         "SELECT 'D' AS Dictionary, '' AS Driver, '' AS DllName, '' AS Model, x AS ModelNumber FROM n WHERE x < 0"},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        const std::string path = mdbtest::makeTagDatabase(folder);
        // The real table is moved aside so that the view can take its name; the rows in it make
        // the first view a complete, working replacement.
        runSql(path, std::string(kDictionaries) +
                         "ALTER TABLE DictionaryTable RENAME TO Dictionaries;"
                         "CREATE VIEW DictionaryTable AS " + c.view + ";");
        MessageLog messages;
        MDCDbMgr manager;
        EXPECT_FALSE(manager.Init(path.c_str())) << c.name;
        EXPECT_FALSE(manager.IsValidDatabase()) << c.name;
        EXPECT_EQ(manager.GetDatabasePath(), "") << c.name;
        EXPECT_TRUE(manager.GetDictionaryVector().empty()) << c.name;
    }
}

TEST(TagDatabaseOpenTest, TheQueryAtPositionOneMustBeTagQueryExactly) {
    testsupport::TempFolder folder;
    const std::string renamed = mdbtest::makeTagDatabase(folder, "renamed.mdb");
    // SQLite itself treats tagquery and TagQuery as the same name, so the library has to compare
    // the letters exactly. The view and its entry in QueryDefs are both changed, so that the
    // letter case is the one difference.
    runSql(renamed, "DROP VIEW TagQuery; CREATE VIEW tagquery AS SELECT 1;"
                    "UPDATE QueryDefs SET Name = 'tagquery' WHERE Position = 1;");
    const std::string moved = mdbtest::makeTagDatabase(folder, "moved.mdb");
    // Here the name is right and the position is wrong: nothing is left at position 1.
    runSql(moved, "UPDATE QueryDefs SET Position = 7 WHERE Name = 'TagQuery'");
    const std::string empty = (folder.path() / "empty.mdb").string();
    // A proper SQLite file without any of the library's tables.
    runSql(empty, "CREATE TABLE Unrelated (x)");
    for (const std::string& path : {renamed, moved, empty}) {
        MessageLog messages;
        MDCDbMgr manager;
        EXPECT_FALSE(manager.Init(path.c_str())) << path;
        // Comparing the whole vector also checks that the box appears once and not again for a
        // second failed step.
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Invalid database"}) << path;
        EXPECT_FALSE(manager.IsValidDatabase()) << path;
        EXPECT_EQ(manager.GetDatabasePath(), "");
    }
}

TEST(TagDatabaseOpenTest, JunkAndTruncatedFilesAreRefusedAndLeftAsTheyWere) {
    testsupport::TempFolder folder;
    const std::string valid = mdbtest::makeTagDatabase(folder, "valid.mdb");
    runSql(valid, kDictionaries);
    std::ifstream in(valid, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    // The cuts below rely on this size. Above 8192 bytes, half the file is more than 4096, so the
    // two truncated cases differ and both really lose data.
    ASSERT_GT(whole.size(), 8192u);
    const std::pair<const char*, std::string> cases[] = {
        {"junk", std::string(4096, 'x')},
        {"text", "Standard Jet DB: not a SQLite file"},
        {"truncated after the first page", whole.substr(0, 4096)},
        {"truncated in the middle", whole.substr(0, whole.size() / 2)},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string path = (folder.path() / "damaged.mdb").string();
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // Init opens the file. Truncating removes what a longer earlier case left under the same
        // name.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        MessageLog messages;
        MDCDbMgr manager;
        EXPECT_FALSE(manager.Init(path.c_str())) << name;
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Invalid database"}) << name;
        EXPECT_FALSE(manager.IsValidDatabase()) << name;
        EXPECT_TRUE(manager.GetDictionaryVector().empty()) << name;
        std::ifstream after(path, std::ios::binary);
        // Opening a database can write to it, for example during a recovery; the comparison of all
        // bytes shows that a refused file was not touched.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), bytes) << name << ": the file was written";
    }
}

// Changes a valid file in 40 rounds and accepts either outcome, since a change may hit bytes that
// do not matter. What counts is that the manager stays consistent: either it opens and answers, or
// it refuses in the same way as for the files above.
TEST(TagDatabaseOpenTest, DamagedFilesNeverCrash) {
    testsupport::TempFolder folder;
    const std::string valid = mdbtest::makeTagDatabase(folder, "valid.mdb");
    runSql(valid, kDictionaries);
    std::ifstream in(valid, std::ios::binary);
    const testsupport::MutatedBytes bytes{std::istreambuf_iterator<char>(in), {}};
    testsupport::Mutator mutator;
    MessageLog messages;
    for (int round = 0; round < 40; ++round) {
        const auto damaged = mutator.mutate(bytes);
        const std::string path = (folder.path() / "damaged.mdb").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
        MDCDbMgr manager;
        // The log is shared by all rounds, so it is emptied before each one.
        messages.texts.clear();
        if (manager.Init(path.c_str())) {
            EXPECT_TRUE(manager.IsValidDatabase()) << "round " << round;
            // The results are ignored because the damage may have changed the names; the calls
            // just have to read the tables and return.
            manager.GetMDCDicItem("Line A");
            manager.GetDefaultDictionaryName();
            continue;
        }
        // Refused as the damaged files above are: said once, nothing held, file untouched.
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Invalid database"}) << "round " << round;
        EXPECT_FALSE(manager.IsValidDatabase()) << "round " << round;
        EXPECT_TRUE(manager.GetDictionaryVector().empty()) << "round " << round;
        std::ifstream after(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), std::string(damaged.begin(), damaged.end()))
            << "round " << round << ": the file was written";
    }
}

TEST_F(TagDatabaseTest, InitLoadsTheDictionariesInTableOrder) {
    EXPECT_TRUE(manager_.IsValidDatabase());
    EXPECT_EQ(manager_.GetDatabasePath(), path_.c_str());
    EXPECT_EQ(names(manager_), (std::vector<std::string>{"Line A", "Line B"}));
    // The second entry is checked field by field, as its values differ from those of the first in
    // every column.
    const MDCDicItem* item = manager_.GetDictionaryVector()[1];
    EXPECT_EQ(item->m_strDriver, "Internal controller");
    EXPECT_EQ(item->m_strDllName, "P32MPLC089.dll");
    EXPECT_EQ(item->m_strModel, "Soft");
    EXPECT_EQ(item->m_nModelNumber, 1);
    EXPECT_FALSE(manager_.HasPendingTransactions());
}

TEST_F(TagDatabaseTest, ANameWithQuotesIsFoundAddedRenamedAndDeleted) {
    // Single quotes, double quotes and brackets all have a meaning in SQL, so a name pasted into a
    // statement without care would end early or fail to parse.
    const CString quoted = "Say \"hi\" [x] 'y'";
    // Placed between double quotes as it is, this text would become part of a condition instead of
    // being compared as a name.
    const CString renamed = "\"\" OR \"\"=\"";
    // An accepted item belongs to the manager from here on, so the test does not delete it.
    EXPECT_TRUE(manager_.OnAddDictionarySet(new MDCDicItem(quoted, "Driver", "P32MPLC030.dll", "M", 2)));
    EXPECT_TRUE(manager_.IsDictionaryExists(quoted));
    // This is the name up to its first quote; finding it would mean that the name had been cut
    // there.
    EXPECT_FALSE(manager_.IsDictionaryExists("Say "));
    EXPECT_TRUE(manager_.RenameDictionary(quoted, renamed, 0));
    EXPECT_FALSE(manager_.IsDictionaryExists(quoted));
    ASSERT_NE(manager_.GetMDCDicItem(renamed), nullptr);
    // The other fields stay with the entry through a rename.
    EXPECT_EQ(manager_.GetMDCDicItem(renamed)->m_nModelNumber, 2);
    EXPECT_TRUE(manager_.DeleteDictionary(renamed, 0));
    EXPECT_FALSE(manager_.IsDictionaryExists(renamed));
    EXPECT_EQ(count("DictionaryTable"), "2");
    EXPECT_EQ(names(manager_), (std::vector<std::string>{"Line A", "Line B"}));
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(TagDatabaseTest, DefaultNameTakesTheFirstFreeNumber) {
    // Numbers 1 and 3 are taken, so the search stops at 2: it fills gaps and does not go on from
    // the highest number.
    for (const char* name : {"New Dictionary 1", "New Dictionary 3"})
        ASSERT_TRUE(manager_.OnAddDictionarySet(new MDCDicItem(name, "", "", "", 0)));
    EXPECT_EQ(manager_.GetDefaultDictionaryName(), "New Dictionary 2");
}

TEST_F(TagDatabaseTest, DeletingADictionaryDeletesItsGroupsAndTagsRenamingKeepsThem) {
    // The 0 as last argument leaves out the question to the user; the tests that pass 1 get a box.
    ASSERT_TRUE(manager_.RenameDictionary("Line A", "Line C", 0));
    // The groups refer to their dictionary by name, so the new name has to reach them as well, or
    // the two groups of Line A would be lost.
    EXPECT_EQ(queryText(path_, "SELECT count(*) FROM GroupTable WHERE Dictionary = 'Line C'"), "2");
    EXPECT_EQ(count("TagTable"), "3");
    // The renamed entry keeps its place in the list and does not move to the end.
    EXPECT_EQ(names(manager_), (std::vector<std::string>{"Line C", "Line B"}));

    ASSERT_TRUE(manager_.DeleteDictionary("Line C", 0));
    // Of three groups and three tags, two of each belonged to Line C, so one of each is left. The
    // tags go through their groups, because they hold no dictionary name themselves.
    EXPECT_EQ(count("GroupTable"), "1");
    EXPECT_EQ(count("TagTable"), "1");
    EXPECT_EQ(names(manager_), (std::vector<std::string>{"Line B"}));
}

TEST_F(TagDatabaseTest, QuestionsAnsweredNoChangeNothing) {
    // A fixed answer replaces the default button for the boxes that follow, until it is changed
    // again.
    messages_.answer = IDNO;
    EXPECT_FALSE(manager_.DeleteDictionary("Line A", 1));
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0],
              "All Tags defined in the Dictionary Line A will also be deleted!\nDo you want to Continue?");
    // The rename question is left by cancelling rather than by "no"; this too must count as a
    // refusal.
    messages_.answer = IDCANCEL;
    EXPECT_FALSE(manager_.RenameDictionary("Line A", "Line Z", 1));
    EXPECT_EQ(messages_.texts.back(), "Do you want to Rename this Dictionary?");
    EXPECT_EQ(count("DictionaryTable"), "2");
    EXPECT_EQ(count("TagTable"), "3");
    EXPECT_EQ(names(manager_), (std::vector<std::string>{"Line A", "Line B"}));

    // The same call as at the start now goes through, so it was the answer that stopped it.
    messages_.answer = IDYES;
    EXPECT_TRUE(manager_.DeleteDictionary("Line A", 1));
}

TEST_F(TagDatabaseTest, ExistingNamesAreRefusedWithTheirMessage) {
    auto* item = new MDCDicItem("Line B", "", "", "", 0);
    EXPECT_FALSE(manager_.OnAddDictionarySet(item));
    delete item;  // a refused item stays the caller's
    EXPECT_FALSE(manager_.RenameDictionary("Line A", "Line B", 0));
    // Adding and renaming share one text, with a space between the name and the closing quote. Two
    // entries in the log mean one box for each refused call.
    const std::string expected = "Cannot Rename!\nA Dictionary \"Line B \" already exists in the database!";
    EXPECT_EQ(messages_.texts, (std::vector<std::string>{expected, expected}));
    // A name that is not in the database can be neither renamed nor deleted; both calls say so by
    // returning false.
    EXPECT_FALSE(manager_.RenameDictionary("Nobody", "Line Q", 0));
    EXPECT_FALSE(manager_.DeleteDictionary("Nobody", 0));
    EXPECT_EQ(names(manager_), (std::vector<std::string>{"Line A", "Line B"}));
}

TEST_F(TagDatabaseTest, AFailedChangeIsRolledBackAndLeavesTheListAlone) {
    // The triggers refuse the single name 'Bad', on insert and on update. The manager's own checks
    // let it through, so the failure happens inside the transaction, where the change has to be
    // undone.
    runSql(path_, "CREATE TRIGGER Refuse BEFORE INSERT ON DictionaryTable WHEN NEW.Dictionary = 'Bad' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                  "CREATE TRIGGER RefuseRename BEFORE UPDATE ON DictionaryTable WHEN NEW.Dictionary = 'Bad' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    auto* item = new MDCDicItem("Bad", "", "", "", 0);
    EXPECT_FALSE(manager_.OnAddDictionarySet(item));
    delete item;
    EXPECT_FALSE(manager_.RenameDictionary("Line A", "Bad", 0));
    EXPECT_FALSE(manager_.HasPendingTransactions());
    // The list in memory must match the file again: no "Bad" was added, and Line A was not renamed
    // before the update failed.
    EXPECT_EQ(names(manager_), (std::vector<std::string>{"Line A", "Line B"}));
    EXPECT_TRUE(manager_.OnAddDictionarySet(new MDCDicItem("Good", "", "", "", 0))) << "the manager still works";
    // The inner query fixes the order by rowid, since group_concat promises none of its own. Read
    // from outside, the result also shows that the new row was committed.
    EXPECT_EQ(queryText(path_, "SELECT group_concat(Dictionary) FROM (SELECT Dictionary FROM DictionaryTable ORDER BY rowid)"), "Line A,Line B,Good");
}

TEST_F(TagDatabaseTest, AnotherProcessesDictionaryAppearsAndMarksTheFileModified) {
    EXPECT_FALSE(manager_.IsModified());
    // Written on another connection, just as a second program would do it, so the manager's list
    // knows nothing of the row yet.
    runSql(path_, "INSERT INTO DictionaryTable VALUES ('Line X', 'Driver X', 'P32MPLC040.dll', 'MX', 9)");
    EXPECT_TRUE(manager_.IsModified());
    // The name is not in the list, so it is looked up in the file, and the new entry is put at the
    // end of the list.
    MDCDicItem* item = manager_.GetMDCDicItem("Line X");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_strDriver, "Driver X");
    EXPECT_EQ(item->m_nModelNumber, 9);
    EXPECT_EQ(manager_.GetDictionaryVector().back(), item);
    EXPECT_EQ(manager_.GetMDCDicItem("Line X"), item) << "found in the list the second time";
    // Reading the new row does not settle the change. The mark stays until UpdateTagFileStatus
    // takes the present state as the known one.
    EXPECT_TRUE(manager_.IsModified());
    manager_.UpdateTagFileStatus();
    EXPECT_FALSE(manager_.IsModified());

    runSql(path_, "DELETE FROM DictionaryTable WHERE Dictionary = 'Line X'");
    // Being in the list is not enough: the row is checked in the file again. Pointers to the entry
    // from earlier calls must not be used after this.
    EXPECT_EQ(manager_.GetMDCDicItem("Line X"), nullptr);
    EXPECT_EQ(names(manager_), (std::vector<std::string>{"Line A", "Line B"})) << "the stale entry is dropped";
}

TEST(TagDatabaseChangeTest, ChangesAreSeenWhateverTheJournalMode) {
    // A file in WAL mode keeps its header untouched until a checkpoint: the
    // change must be seen all the same, from another program and from the
    // manager's own connection.
    for (const char* mode : {"delete", "wal"}) {
        testsupport::TempFolder folder;
        const std::string path = mdbtest::makeTagDatabase(folder);
        ASSERT_EQ(queryText(path, std::string("PRAGMA journal_mode = ") + mode), mode);
        MDCDbMgr manager;
        ASSERT_TRUE(manager.Init(path.c_str())) << mode;
        EXPECT_FALSE(manager.IsModified()) << mode;
        // Asked twice on purpose: the question must not itself count as a change, nor move the
        // remembered state.
        EXPECT_FALSE(manager.IsModified()) << mode << ": asking changes nothing";

        runSql(path, "INSERT INTO DictionaryTable VALUES ('Line X', 'Driver X', 'P32MPLC040.dll', 'MX', 9)");
        EXPECT_TRUE(manager.IsModified()) << mode << ": another program's row";
        manager.UpdateTagFileStatus();
        EXPECT_FALSE(manager.IsModified()) << mode;

        ASSERT_TRUE(manager.OnAddDictionarySet(new MDCDicItem("Line Y", "", "", "", 0))) << mode;
        // The manager's own writes count as changes too, so a caller that wants to detect foreign
        // ones has to call UpdateTagFileStatus after its own.
        EXPECT_TRUE(manager.IsModified()) << mode << ": the manager's own row";
        manager.UpdateTagFileStatus();
        EXPECT_FALSE(manager.IsModified()) << mode;
    }
}

TEST_F(TagDatabaseTest, TransactionsAreCountedAndNeedAnOpenDatabase) {
    manager_.CommitTrans();  // nothing pending: nothing happens
    manager_.Rollback();
    EXPECT_FALSE(manager_.HasPendingTransactions());
    // Two starts are ended by one Rollback and one CommitTrans, after which nothing may be
    // pending.
    manager_.BeginTrans();
    manager_.BeginTrans();
    EXPECT_TRUE(manager_.HasPendingTransactions());
    runSql(path_, "");  // another reader is not blocked by an empty transaction
    manager_.Rollback();
    manager_.CommitTrans();
    EXPECT_FALSE(manager_.HasPendingTransactions());

    // Closing empties the list as well. The calls that follow must give plain negative answers
    // without a connection, and BeginTrans must not count a transaction that no database has
    // started.
    manager_.CloseDatabase();
    EXPECT_FALSE(manager_.IsValidDatabase());
    EXPECT_TRUE(manager_.GetDictionaryVector().empty());
    manager_.BeginTrans();
    EXPECT_FALSE(manager_.HasPendingTransactions());
    EXPECT_FALSE(manager_.IsDictionaryExists("Line A"));
    EXPECT_FALSE(manager_.IsModified());

    ASSERT_TRUE(manager_.OpenDatabase(path_.c_str()));
    EXPECT_TRUE(manager_.GetDictionaryVector().empty()) << "only Init loads the list";
    // The name is found although the list is empty, so this question goes to the file and not to
    // the list.
    EXPECT_TRUE(manager_.IsDictionaryExists("Line A"));
}

}  // namespace
