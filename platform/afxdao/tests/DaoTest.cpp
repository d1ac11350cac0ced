// The data access classes against small SQLite files made here: opening,
// query definitions by position, recordsets on a table and on a stored query
// with parameters and triggers, finds with hostile values, nested
// transactions and the engine's error texts.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "afxdao/afxdao.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TempFolder.h"

namespace {

// The rows are laid out so that order and filtering show: positions 5, 2 and 9 are inserted
// unsorted, 'Missing' names no view, and the view Unlisted has no row in QueryDefs. Parts gets the
// keys 1 (a1), 2 (b1) and 3 (a2), so the next part added gets 4.
const char* const kSchema = R"sql(
CREATE TABLE Items (Name TEXT NOT NULL UNIQUE COLLATE NOCASE, Amount INTEGER, Note TEXT);
CREATE TABLE Parts (PartId INTEGER PRIMARY KEY AUTOINCREMENT, Item TEXT NOT NULL, Label TEXT NOT NULL);
CREATE VIEW PartsOfItem AS SELECT Item, PartId, Label FROM Parts ORDER BY PartId;
CREATE TRIGGER PartsOfItemInsert INSTEAD OF INSERT ON PartsOfItem
  BEGIN INSERT INTO Parts (Item, Label) VALUES (NEW.Item, NEW.Label); END;
CREATE TRIGGER PartsOfItemUpdate INSTEAD OF UPDATE ON PartsOfItem
  BEGIN UPDATE Parts SET Item = NEW.Item, Label = NEW.Label WHERE PartId = OLD.PartId; END;
CREATE TRIGGER PartsOfItemDelete INSTEAD OF DELETE ON PartsOfItem
  BEGIN DELETE FROM Parts WHERE PartId = OLD.PartId; END;
CREATE VIEW AllParts AS SELECT * FROM Parts;
CREATE VIEW Unlisted AS SELECT 1 AS One;
CREATE TABLE QueryDefs (Position INTEGER PRIMARY KEY, Name TEXT NOT NULL UNIQUE);
INSERT INTO QueryDefs VALUES (5, 'AllParts'), (2, 'PartsOfItem'), (9, 'Missing');
CREATE TABLE QueryParameters (Query TEXT NOT NULL, Name TEXT NOT NULL, Type TEXT NOT NULL, FilterColumn TEXT NOT NULL);
INSERT INTO QueryParameters VALUES ('PartsOfItem', 'ITEM NAME', 'Text', 'Item');
INSERT INTO Items VALUES ('alpha', 1, 'first'), ('beta', 2, NULL);
INSERT INTO Parts (Item, Label) VALUES ('alpha', 'a1'), ('beta', 'b1'), ('alpha', 'a2');
)sql";

// Works on a connection of its own, closed before it returns, so a test's open database sees the
// change only through the file. A failed ASSERT_EQ leaves just this function; the calling test
// runs on.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // EXPECT_EQ rather than ASSERT_EQ, so that a failing script still reaches the free and the
    // close below. On success message stays null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Binds the columns of Items to members. Tests derive from it to put the same bindings on another
// source or to break one of them.
class ItemSet : public CDaoRecordset {
public:
    using CDaoRecordset::CDaoRecordset;
    CString GetDefaultSQL() override { return "[Items]"; }
    void DoFieldExchange(CDaoFieldExchange* fx) override {
        fx->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(fx, "[Name]", m_name);
        DFX_Long(fx, "[Amount]", m_amount);
        DFX_Text(fx, "[Note]", m_note);
    }
    CString m_name, m_note;
    LONG m_amount = 0;
};

// The recordset on a stored query with a parameter: three output columns and one member that
// supplies the value to filter by.
class PartSet : public CDaoRecordset {
public:
    using CDaoRecordset::CDaoRecordset;
    CString GetDefaultSQL() override { return "[PartsOfItem]"; }
    void DoFieldExchange(CDaoFieldExchange* fx) override {
        fx->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(fx, "[Item]", m_item);
        DFX_Long(fx, "[PartId]", m_partId);
        DFX_Text(fx, "[Label]", m_label);
        // From here the exchange names parameters instead of columns. "ITEM NAME" has to match the
        // Name in QueryParameters, whose row ties it to the column Item.
        fx->SetFieldType(CDaoFieldExchange::param);
        DFX_Text(fx, "[ITEM NAME]", m_itemParam);
    }
    CString m_item, m_label, m_itemParam;
    LONG m_partId = 0;
};

// Takes over the exception and frees it, so the caller must not touch e afterwards. The text is
// copied out first because it is reached through e; an exception without error info gives an empty
// string.
std::string description(CDaoException* e) {
    std::string text = e->m_pErrorInfo != nullptr ? e->m_pErrorInfo->m_strDescription.str() : "";
    e->Delete();
    return text;
}

// True when the call throws a CDaoException (which is freed).
template <typename Call>
bool throwsDaoError(Call call) {
    // Only a CDaoException pointer counts as the expected failure. Anything else thrown passes
    // through and fails the test by itself.
    try {
        call();
    } catch (CDaoException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// GoogleTest makes a new fixture object for each test, so each one starts from its own folder and
// a freshly written file.
class DaoTest : public ::testing::Test {
protected:
    // The schema is written and its connection closed before database_ opens the file, and the
    // workspace is created before a database is opened on it.
    void SetUp() override {
        path_ = (folder_.path() / "items.db").string();
        runSql(path_, kSchema);
        workspace_.Create("TEST");
        database_.Open(path_.c_str());
    }

    // Walks the whole set from its first row and leaves it at the end, so a caller must position
    // it again before Edit or Delete. An empty set is answered before any move.
    std::vector<std::string> labels(PartSet& set) {
        std::vector<std::string> found;
        if (set.IsBOF()) return found;
        for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) found.push_back(set.m_label.str());
        return found;
    }

    // The order of these members matters: they are destroyed in reverse, so the database goes
    // before the workspace it points to, and the folder with the file goes last.
    testsupport::TempFolder folder_;
    std::string path_;
    CDaoWorkspace workspace_;
    CDaoDatabase database_{&workspace_};
};

TEST(DaoOpenTest, RefusesWhatIsNoDatabaseFile) {
    testsupport::TempFolder folder;
    const std::string text = (folder.path() / "text.mdb").string();
    std::ofstream(text) << "Standard Jet DB is not what this is, nor a SQLite header";
    const std::string empty = (folder.path() / "empty.db").string();
    runSql(empty, "");  // SQLite makes no bytes for an untouched file: it is an empty database
    // Four ways to be no database: no name at all, a file that does not exist, a folder, and a
    // file with other content.
    const std::string names[] = {"", (folder.path() / "missing.db").string(), folder.path().string(), text};
    for (const std::string& name : names) {
        CDaoDatabase database;
        try {
            database.Open(name.c_str());
            ADD_FAILURE() << "opened " << name;
        } catch (CDaoException* e) {
            EXPECT_FALSE(description(e).empty()) << name;
        }
        EXPECT_FALSE(database.IsOpen()) << name;
        // SQLite's plain open may create a file that is missing, so a refusal must also leave no
        // new file under that name.
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing.db"));
    }
}

TEST_F(DaoTest, OpensWithForeignKeysOnAndTheGivenName) {
    EXPECT_TRUE(database_.IsOpen());
    EXPECT_EQ(database_.GetName(), path_.c_str());
    sqlite3_stmt* statement = nullptr;
    // Foreign key enforcement is a setting of each connection, not of the file, so it has to be
    // asked through the database's own handle; a second connection would only report its own
    // default.
    sqlite3_prepare_v2(database_.handle(), "PRAGMA foreign_keys", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
    sqlite3_finalize(statement);
}

TEST_F(DaoTest, QueryDefinitionsFollowTheirPositionsAndSkipMissingViews) {
    // Three rows are listed, but 'Missing' has no view behind it. The other two sort by position:
    // index 0 is PartsOfItem (2) and index 1 is AllParts (5), although AllParts was inserted
    // first.
    ASSERT_EQ(database_.GetQueryDefCount(), 2);
    CDaoQueryDefInfo info;
    database_.GetQueryDefInfo(0, info);
    EXPECT_EQ(info.m_strName, "PartsOfItem");
    database_.GetQueryDefInfo(1, info);
    EXPECT_EQ(info.m_strName, "AllParts");
    EXPECT_NE(info.m_strSQL.Find("SELECT"), -1);
    // The two indexes just outside the valid range of 0 to 1.
    for (int index : {-1, 2}) {
        try {
            database_.GetQueryDefInfo(index, info);
            ADD_FAILURE() << index;
        } catch (CDaoException* e) {
            e->Delete();
        }
    }
    // The table goes away through another connection while database_ is open. The count must
    // follow the file, and a file without the table has no query definitions rather than an error.
    runSql(path_, "DROP TABLE QueryDefs");
    EXPECT_EQ(database_.GetQueryDefCount(), 0);
}

TEST_F(DaoTest, TableRowsMoveAndFillTheBoundMembers) {
    ItemSet set(&database_);
    set.Open();
    EXPECT_EQ(set.GetRecordCount(), 2);
    EXPECT_FALSE(set.IsBOF());
    EXPECT_EQ(set.m_name, "alpha");
    EXPECT_EQ(set.m_amount, 1);
    set.MoveNext();
    EXPECT_EQ(set.m_name, "beta");
    EXPECT_EQ(set.m_note, "");  // a null text reads as empty
    // Stepping off the last row is allowed and reaches the end; it is the next move, made from
    // there, that throws.
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    EXPECT_TRUE(throwsDaoError([&] { set.MoveNext(); })) << "no current record";
    // The end is not final: MoveLast brings the set back to a valid row and fills the members
    // again.
    set.MoveLast();
    EXPECT_EQ(set.m_name, "beta");
    set.MovePrev();
    EXPECT_EQ(set.m_name, "alpha");
    EXPECT_TRUE(set.CanUpdate());
    EXPECT_TRUE(set.CanTransact());
}

// The file holds UTF-8; the program reads its own code page (cp1252). A
// text that is no UTF-8 comes from a file written before, in cp1252; a blob
// is the program's bytes as they are.
TEST_F(DaoTest, TextsCrossBetweenTheFilesUtf8AndTheProgramsCodePage) {
    // stored is pasted into the UPDATE as an SQL expression, not as a quoted value, which lets a
    // case build text from code points or raw bytes.
    struct Case {
        const char* stored;  // SQL value as another tool writes it
        const char* read;
    };
    // The literals are split as "S\xFC" "d" because d is itself a hex digit and would be taken
    // into the escape. In the third case the bytes 53 FC 64 are no valid UTF-8, so FC is read as
    // cp1252 and gives the same text as char(252).
    const Case cases[] = {
        {"'plain'", "plain"},
        {"'S' || char(252) || 'd'", "S\xFC" "d"},           // UTF-8 u umlaut
        {"CAST(X'53FC64' AS TEXT)", "S\xFC" "d"},           // cp1252 bytes
        {"char(8364) || ' 5' || char(176)", "\x80 5\xB0"},  // euro and degree sign
        {"char(8594)", "?"},                                // no cp1252 character
        {"X'53FC64'", "S\xFC" "d"},                         // a blob
    };
    // The database is closed whenever runSql writes here; each pass then opens it read only, reads
    // the first row and closes it again.
    database_.Close();
    for (const Case& row : cases) {
        runSql(path_, ("UPDATE Items SET Note = " + std::string(row.stored) + " WHERE Name = 'alpha'").c_str());
        database_.Open(path_.c_str(), FALSE, TRUE);
        ItemSet set(&database_);
        set.Open();
        EXPECT_EQ(set.m_note.str(), row.read) << row.stored;
        set.Close();
        database_.Close();
    }

    // The other direction: a text in the program's code page is written through the recordset,
    // which needs the file opened for writing.
    database_.Open(path_.c_str());
    ItemSet set(&database_);
    set.Open();
    set.Edit();
    set.m_note = "\x80 5\xB0";
    set.Update();
    set.Close();
    sqlite3* db = nullptr;
    // Read back on a plain SQLite connection, so that the layer's own conversion cannot hide a
    // wrongly stored text.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT hex(Note) FROM Items WHERE Name = 'alpha'", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The cp1252 byte 80 becomes E2 82 AC, the space and the 5 stay 20 and 35, and B0 becomes C2
    // B0.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "E282AC2035C2B0");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(DaoTest, AddEditAndDeleteReachTheFile) {
    ItemSet set(&database_);
    set.Open();
    set.AddNew();
    set.m_name = "gamma";
    // One new row is filled both ways, the name through its bound member and the amount by field
    // name; Update has to store both.
    set.SetFieldValue("Amount", COleVariant(LONG{7}));
    set.Update();
    EXPECT_EQ(set.m_name, "alpha") << "the current row stays where it was";
    ASSERT_TRUE(set.FindFirst("[Name]", COleVariant("GAMMA"))) << "the column's collation decides";
    EXPECT_EQ(set.m_amount, 7);
    EXPECT_EQ(set.m_note, "") << "fields not set stay null";
    EXPECT_TRUE(set.GetFieldValue("Note").IsNull());

    set.Edit();
    set.m_note = "third";
    set.Update();
    // Reads the rows again, so the check below sees what was stored and not just the member set
    // above.
    set.Requery();
    ASSERT_TRUE(set.FindFirst("Name", COleVariant("gamma")));
    EXPECT_EQ(set.m_note, "third");

    // Deleting lowers the count from 3 to 2 but does not move: the set still stands on the deleted
    // row until the next move. That row was the last one, so MoveNext reaches the end.
    set.Delete();
    EXPECT_EQ(set.GetRecordCount(), 2);
    EXPECT_TRUE(throwsDaoError([&] { set.Edit(); })) << "a deleted row is no current record";
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    set.Requery();
    EXPECT_FALSE(set.FindFirst("Name", COleVariant("gamma")));
}

TEST_F(DaoTest, FindTakesHostileValuesAsPlainValues) {
    ItemSet set(&database_);
    set.Open();
    const char* const values[] = {"x\" OR 1=1 --", "alpha' OR '1'='1", "\"", "[Name]", "'; DROP TABLE Items; --"};
    for (const char* value : values) {
        set.AddNew();
        set.m_name = value;
        set.Update();
    }
    for (const char* value : values) {
        ASSERT_TRUE(set.FindFirst("Name", COleVariant(value))) << value;
        EXPECT_EQ(set.m_name, value);
    }
    // Pasted between double quotes this value would make a condition that is true for every row;
    // as a bound value it matches no name.
    EXPECT_FALSE(set.FindFirst("Name", COleVariant("\" OR \"\"=\"")));
    // The 2 rows of the schema and the 5 added, which also shows that the DROP TABLE text was
    // stored as data.
    EXPECT_EQ(set.GetRecordCount(), 7);
    EXPECT_TRUE(throwsDaoError([&] { set.FindFirst("Name = 'alpha' OR Name", COleVariant("x")); }))
        << "a criterion names a column, never SQL text";
}

TEST_F(DaoTest, FindAndRequerySeeAnotherConnectionsRows) {
    ItemSet set(&database_);
    set.Open();
    runSql(path_, "INSERT INTO Items VALUES ('delta', 4, NULL)");
    // The set still holds the rows it read at Open. The find that follows looks at the file again
    // and brings in the new row, so the count becomes 3.
    EXPECT_EQ(set.GetRecordCount(), 2);
    EXPECT_TRUE(set.FindFirst("Name", COleVariant("delta")));
    EXPECT_EQ(set.GetRecordCount(), 3);
}

TEST_F(DaoTest, StoredQuerySelectsByParameterAndChangesThroughItsTriggers) {
    PartSet parts(&database_);
    // The member must be set before Open, which takes the parameter's value from it to select the
    // rows.
    parts.m_itemParam = "alpha";
    parts.Open();
    EXPECT_EQ(labels(parts), (std::vector<std::string>{"a1", "a2"}));

    parts.AddNew();
    parts.SetFieldValue("Item", COleVariant("alpha"));
    parts.SetFieldValue("Label", COleVariant("a3"));
    parts.Update();
    ASSERT_TRUE(parts.FindFirst("Label", COleVariant("a3")));
    // The insert trigger passes on only Item and Label, so SQLite assigns PartId: keys 1 to 3 are
    // taken by the schema's rows.
    EXPECT_EQ(parts.m_partId, 4) << "the key comes from the database";

    ASSERT_TRUE(parts.FindFirst("Label", COleVariant("a1")));
    parts.Edit();
    parts.SetFieldValue("Label", COleVariant("a1x"));
    parts.Update();
    ASSERT_TRUE(parts.FindFirst("Label", COleVariant("a2")));
    parts.Delete();
    parts.Requery();
    EXPECT_EQ(labels(parts), (std::vector<std::string>{"a1x", "a3"}));

    // A value set by name takes effect at the next Requery. Setting the bound member afterwards
    // replaces it in turn, as the query for "nobody" shows.
    parts.SetParamValue("ITEM NAME", COleVariant("beta"));
    parts.Requery();
    EXPECT_EQ(labels(parts), (std::vector<std::string>{"b1"}));
    parts.m_itemParam = "nobody";
    parts.Requery();
    // A set without rows is at its beginning and its end at once, which is what labels relies on.
    EXPECT_TRUE(parts.IsBOF());
    EXPECT_TRUE(parts.IsEOF());
}

// A stored query whose trigger fills what a new row leaves out: the row
// added is edited and deleted before any requery, and both reach the file.
TEST_F(DaoTest, ARowAddedThroughAStoredQueryIsEditedAndDeletedAsTheFileHoldsIt) {
    // The insert trigger turns the missing Amount into 0 and the missing Note into an empty text,
    // so the stored row differs from the values the recordset was given. A later change that still
    // looked for nulls would not find the row.
    runSql(path_, R"sql(
CREATE VIEW ItemsFilled AS SELECT Name, Amount, Note FROM Items;
CREATE TRIGGER ItemsFilledInsert INSTEAD OF INSERT ON ItemsFilled
  BEGIN INSERT INTO Items VALUES (NEW.Name, coalesce(NEW.Amount, 0), coalesce(NEW.Note, '')); END;
CREATE TRIGGER ItemsFilledUpdate INSTEAD OF UPDATE ON ItemsFilled
  BEGIN UPDATE Items SET Amount = NEW.Amount, Note = NEW.Note WHERE Name = OLD.Name; END;
CREATE TRIGGER ItemsFilledDelete INSTEAD OF DELETE ON ItemsFilled
  BEGIN DELETE FROM Items WHERE Name = OLD.Name; END;
)sql");
    class FilledSet : public ItemSet {
    public:
        using ItemSet::ItemSet;
        CString GetDefaultSQL() override { return "[ItemsFilled]"; }
    };
    // Reads the row past the recordset, as "amount/note". An empty result means there is no such
    // row or, since || with a null gives null, that one of the two is null; after the note "third"
    // is stored, only a missing row is left.
    const auto stored = [&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database_.handle(), "SELECT Amount || '/' || Note FROM Items WHERE Name = 'gamma'",
                           -1, &statement, nullptr);
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return text;
    };
    FilledSet set(&database_);
    set.Open();
    set.AddNew();
    set.SetFieldValue("Name", COleVariant("gamma"));
    set.Update();
    // Positions count from 0: alpha is 0, beta 1 and the added row 2. No Requery comes before
    // this, because the added row itself has to be usable.
    set.SetAbsolutePosition(2);
    EXPECT_EQ(set.m_amount, 0) << "the row reads as the file holds it";
    set.Edit();
    set.SetFieldValue("Note", COleVariant("third"));
    set.Update();
    EXPECT_EQ(stored(), "0/third");
    set.SetAbsolutePosition(2);
    set.Delete();
    EXPECT_EQ(stored(), "") << "the row was not deleted";
}

TEST_F(DaoTest, ParametersGivenByNameBeforeOpenAndMissingOnes) {
    PartSet parts(&database_);
    // The name is accepted with brackets too, and the value has to last through Open although the
    // bound member m_itemParam is still empty.
    parts.SetParamValue("[ITEM NAME]", COleVariant("beta"));
    parts.Open();
    EXPECT_EQ(labels(parts), (std::vector<std::string>{"b1"}));

    // Binds no columns and no parameters, and names its query without brackets, so nothing
    // supplies the value that PartsOfItem declares.
    class Unparameterised : public CDaoRecordset {
    public:
        using CDaoRecordset::CDaoRecordset;
        CString GetDefaultSQL() override { return "PartsOfItem"; }
    } bare(&database_);
    try {
        bare.Open();
        ADD_FAILURE() << "a declared parameter without a value";
    } catch (CDaoException* e) {
        EXPECT_NE(description(e).find("ITEM NAME"), std::string::npos);
    }
    EXPECT_FALSE(bare.IsOpen());
}

TEST_F(DaoTest, OpenFailsForUnknownObjectsAndColumns) {
    // The double quote inside the name would end a quoted SQL identifier unless it is doubled.
    class Nowhere : public CDaoRecordset {
    public:
        using CDaoRecordset::CDaoRecordset;
        CString GetDefaultSQL() override { return "[No\"Such]"; }
    } nowhere(&database_);
    EXPECT_TRUE(throwsDaoError([&] { nowhere.Open(); }));

    // The table exists but the bound column does not. Open has to fail and leave the set closed,
    // not half open.
    class WrongColumn : public ItemSet {
    public:
        using ItemSet::ItemSet;
        void DoFieldExchange(CDaoFieldExchange* fx) override {
            fx->SetFieldType(CDaoFieldExchange::outputColumn);
            DFX_Text(fx, "[Nom]", m_name);
        }
    } wrong(&database_);
    EXPECT_TRUE(throwsDaoError([&] { wrong.Open(); }));
    EXPECT_FALSE(wrong.IsOpen());
}

TEST_F(DaoTest, EngineErrorsCarryTheEngineText) {
    ItemSet set(&database_);
    set.Open();
    set.AddNew();
    // Differs from the stored 'alpha' only in case. The column is UNIQUE with the NOCASE
    // collation, so SQLite refuses it as a duplicate.
    set.m_name = "ALPHA";
    try {
        set.Update();
        ADD_FAILURE() << "a duplicate name was stored";
    } catch (CDaoException* e) {
        EXPECT_NE(description(e).find("UNIQUE"), std::string::npos);
    }
}

TEST_F(DaoTest, AQueryWithoutEndIsStoppedAndTheDatabaseStaysUsable) {
    // Two kinds of endless query: EndlessRows returns one row after another, while EndlessSearch
    // counts up from 1 looking for x < 0 and so stays inside its first step. A limit has to hold
    // both over many steps and within a single one. The trigger brings the second kind into an
    // INSERT.
    runSql(path_, "CREATE VIEW EndlessRows AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                  "SELECT 'alpha' AS Item, x AS PartId, 'p' || x AS Label FROM n;"
                  "CREATE VIEW EndlessSearch AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                  "SELECT 'alpha' AS Item, x AS PartId, '' AS Label FROM n WHERE x < 0;"
                  "CREATE TRIGGER EndlessOnInsert AFTER INSERT ON Items WHEN NEW.Name = 'loop' BEGIN "
                  "SELECT count(*) FROM EndlessSearch; END;");
    for (const char* view : {"[EndlessRows]", "[EndlessSearch]"}) {
        PartSet set(&database_);
        EXPECT_TRUE(throwsDaoError([&] { set.Open(dbOpenDynaset, view); })) << view;
        EXPECT_FALSE(set.IsOpen()) << view;
    }
    EXPECT_TRUE(throwsDaoError([&] { database_.executeStatement("INSERT INTO Items (Name) VALUES ('loop')"); }));

    ItemSet items(&database_);
    items.Open();
    EXPECT_EQ(items.GetRecordCount(), 2) << "the stopped insert left nothing behind";
    PartSet parts(&database_);
    // AllParts declares no parameter, so the one PartSet binds does not narrow it, and the parts
    // of both items come back in key order.
    parts.Open(dbOpenDynaset, "[AllParts]");
    EXPECT_EQ(labels(parts), (std::vector<std::string>{"a1", "b1", "a2"}));
}

TEST_F(DaoTest, NestedTransactionsEndInnermostFirst) {
    ItemSet set(&database_);
    set.Open();
    // Each call adds one row through the same recordset, inside whichever transactions are open at
    // that moment.
    auto add = [&](const char* name) {
        set.AddNew();
        set.m_name = name;
        set.Update();
    };
    workspace_.CommitTrans();  // nothing open: nothing happens
    workspace_.BeginTrans();
    add("outer");
    workspace_.BeginTrans();
    add("inner");
    EXPECT_EQ(workspace_.GetTransactionDepth(), 2);
    // Ends only the inner level and takes "inner" with it; the CommitTrans that follows ends the
    // outer level and keeps "outer".
    workspace_.Rollback();
    workspace_.CommitTrans();
    EXPECT_EQ(workspace_.GetTransactionDepth(), 0);
    EXPECT_TRUE(set.FindFirst("Name", COleVariant("outer")));
    EXPECT_FALSE(set.FindFirst("Name", COleVariant("inner")));

    workspace_.BeginTrans();
    add("dropped");
    workspace_.BeginTrans();
    add("dropped too");
    // Committing an inner level is not final: the outer Rollback undoes its rows as well, so both
    // names are gone.
    workspace_.CommitTrans();
    workspace_.Rollback();
    EXPECT_FALSE(set.FindFirst("Name", COleVariant("dropped")));
    EXPECT_FALSE(set.FindFirst("Name", COleVariant("dropped too")));
}

TEST_F(DaoTest, ReadOnlyAndSnapshotRecordsetsRefuseChanges) {
    ItemSet snapshot(&database_);
    snapshot.Open(dbOpenSnapshot);
    EXPECT_FALSE(snapshot.CanUpdate());
    EXPECT_TRUE(throwsDaoError([&] { snapshot.AddNew(); }));

    // A second database on the same file, opened read only and without a workspace given, while
    // database_ still has it open for writing.
    CDaoDatabase readOnly;
    readOnly.Open(path_.c_str(), FALSE, TRUE);
    ItemSet set(&readOnly);
    set.Open();
    EXPECT_FALSE(set.CanUpdate());
    EXPECT_TRUE(throwsDaoError([&] { set.Delete(); }));
}

TEST(DaoWorkspaceTest, ClosingTheWorkspaceClosesItsDatabases) {
    testsupport::TempFolder folder;
    const std::string path = (folder.path() / "items.db").string();
    runSql(path, kSchema);
    // Made with new so that the test can end it while the database declared after it still exists,
    // the reverse of the usual order of destruction.
    auto* workspace = new CDaoWorkspace;
    workspace->Create("SHORT");
    CDaoDatabase database(workspace);
    database.Open(path.c_str());
    workspace->BeginTrans();
    delete workspace;  // rolls back and closes what was opened on it
    EXPECT_FALSE(database.IsOpen());
    database.Close();  // the gone workspace is not touched again
}

// A compacted copy goes to a new file or to none: a target that was there
// stays as it was, and a copy the disk cuts short leaves nothing behind, so
// the name stays free for the next try.
TEST_F(DaoTest, ACompactedCopyIsWholeOrLeavesNothingAndNeverReplacesAFile) {
    // Enough rows that the copy needs more room than the full disk gives.
    runSql(path_, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                  "INSERT INTO Items SELECT 'item' || i, i, printf('%.200c', 'x') FROM n;");
    // A folder of its own, so that its listing shows exactly what the copy made, without the
    // source database.
    const std::filesystem::path out = folder_.path() / "out";
    std::filesystem::create_directories(out);
    // Sorted because a directory is listed in no particular order.
    const auto namesInOut = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Opening the copy as a database and reading its rows shows more than that a file exists: a
    // damaged copy would fail here.
    const auto rowsOf = [](const std::filesystem::path& file) {
        CDaoDatabase copy;
        copy.Open(file.string().c_str(), FALSE, TRUE);
        ItemSet items(&copy);
        items.Open();
        long count = 0;
        for (; !items.IsEOF(); items.MoveNext()) ++count;
        return count;
    };
    struct Row {
        const char* what;
        const char* existing;  // bytes of a file already at the target, or none
        std::size_t room;      // the disk's room for one file, 0 for plenty
        bool copied;
    };
    // The 400 added rows each carry a note of 200 characters, about 80000 bytes in all, far more
    // than the 8192 given to the full disk.
    const Row rows[] = {
        {"a new name", nullptr, 0, true},
        {"an existing file", "other", 0, false},
        {"a full disk", nullptr, 8192, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const std::filesystem::path target = out / "copy.mdb";
        if (row.existing != nullptr) std::ofstream(target) << row.existing;
        bool threw = false;
        {
            // The limit lives only in this block, so it is gone before the checks below run. Rows
            // without a limit leave the optional empty.
            std::optional<testsupport::FileSizeLimit> full;
            if (row.room != 0) full.emplace(row.room);
            threw = throwsDaoError([&] { CDaoWorkspace::CompactDatabase(path_.c_str(), target.string().c_str()); });
        }
        EXPECT_EQ(threw, !row.copied);
        if (row.copied) {
            EXPECT_EQ(namesInOut(), std::vector<std::string>{"copy.mdb"});
            // The 2 rows of the schema and the 400 added at the start.
            EXPECT_EQ(rowsOf(target), 402);
        } else if (row.existing != nullptr) {
            EXPECT_EQ(namesInOut(), std::vector<std::string>{"copy.mdb"});
            std::ifstream in(target);
            // The content is compared as well as the name, since a replaced file would carry the
            // same name.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), row.existing);
        } else {
            EXPECT_EQ(namesInOut(), std::vector<std::string>{}) << "the cut copy was left behind";
        }
    }
}

TEST(COleVariantTest, ConvertsBetweenKinds) {
    EXPECT_EQ(COleVariant(LONG{-12}).AsText(), "-12");
    // Leading digits are read and the rest is ignored; a number too large for a LONG stops at the
    // nearest limit instead of wrapping round.
    EXPECT_EQ(COleVariant("42abc").AsLong(), 42);
    EXPECT_EQ(COleVariant("99999999999").AsLong(), 2147483647);
    // The lowest value is written as a subtraction because 2147483648 alone does not fit a 32-bit
    // int.
    EXPECT_EQ(COleVariant("-99999999999").AsLong(), -2147483647 - 1);
    EXPECT_EQ(COleVariant().AsText(), "");
    EXPECT_TRUE(COleVariant().IsNull());
    // Values of different kinds are not equal even when their texts would be: no conversion
    // happens in a comparison.
    EXPECT_FALSE(COleVariant("1") == COleVariant(LONG{1}));
}

}  // namespace
