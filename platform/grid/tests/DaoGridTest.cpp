// The record grid over a recordset on a small SQLite file: bound columns,
// the append row, read-only cells, refused texts, undo and redo written to
// the file, display-order moves, and the clipboard text of a selection.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "afxdao/afxdao.h"
#include "grid/CGXDaoGrid.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

namespace {

class ItemSet : public CDaoRecordset {
public:
    using CDaoRecordset::CDaoRecordset;
    CString GetDefaultSQL() override { return "[Items]"; }
    void DoFieldExchange(CDaoFieldExchange* fx) override {
        fx->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Long(fx, "[Kind]", m_kind);
        DFX_Text(fx, "[Name]", m_name);
        DFX_Text(fx, "[Note]", m_note);
    }
    LONG m_kind = 0;
    CString m_name, m_note;
};

class ItemGrid : public CGXDaoGrid {
public:
    BOOL OnValidateCell(ROWCOL, ROWCOL col) override {
        if (col == 2 && GetCurrentCellText() == "bad") {
            SetWarningText("refused");
            return FALSE;
        }
        return TRUE;
    }
    void OnLoadCellStyle(ROWCOL, ROWCOL col, CGXStyle& style) override { style.readOnly = col == 3; }
    void OnAddNewRecord(CDaoRecordset* set) override { set->SetFieldValue("Kind", COleVariant(LONG(7))); }
};

class DaoGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (folder_.path() / "grid.db").string();
        sql("CREATE TABLE Items (Kind INTEGER, Name TEXT, Note TEXT);"
            "INSERT INTO Items VALUES (1, 'a', 'n1'), (1, 'b', 'n2'), (1, 'c', 'n3');");
        db_.Open(path_.c_str());
        set_ = std::make_unique<ItemSet>(&db_);
        GXInit();
        ASSERT_TRUE(grid_.CreateEx(0, GX_GRID_CLASS, "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        grid_.SetParam(new CGXGridParam, TRUE);
        grid_.SetRecordset(set_.get());
        grid_.OnGridInitialUpdate();
        grid_.HideCols(1, 1);
    }
    void TearDown() override {
        grid_.DestroyWindow();
        set_.reset();
        db_.Close();
    }
    void sql(const char* text) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::string stored() {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT group_concat(Kind || ':' || Name || ':' || coalesce(Note, ''), ' ') FROM Items", -1, &st, nullptr);
        std::string text;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) text = (const char*)sqlite3_column_text(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return text;
    }
    std::vector<std::string> names() {
        std::vector<std::string> v;
        for (ROWCOL row = 1; row <= grid_.GetLastRecordRow(); ++row) v.push_back(grid_.GetValueRowCol(row, 2).str());
        return v;
    }

    testsupport::TempFolder folder_;
    std::string path_;
    CDaoDatabase db_;
    std::unique_ptr<ItemSet> set_;
    ItemGrid grid_;
    win32::MessageBoxSink boxes_;
};

TEST_F(DaoGridTest, RowsShowRecordsAndTheAppendRowWritesANewOne) {
    EXPECT_EQ(grid_.GetColCount(), 3u);
    EXPECT_EQ(grid_.GetFieldName(2), CString("Name"));
    EXPECT_EQ(grid_.GetAppendRow(), 4u);
    EXPECT_EQ(grid_.GetRowCount(), 4u);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));

    grid_.SetCurrentCell(4, 2);
    ASSERT_TRUE(grid_.SetCurrentCellText("d"));
    ASSERT_TRUE(grid_.StoreCurrentCell());
    EXPECT_TRUE(grid_.IsAddNew());
    ASSERT_TRUE(grid_.Update());
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:c:n3 7:d:");
    EXPECT_EQ(grid_.GetAppendRow(), 5u);
}

TEST_F(DaoGridTest, ReadOnlyCellsAndRefusedTextsStayUnchanged) {
    grid_.SetCurrentCell(1, 3);
    EXPECT_FALSE(grid_.SetCurrentCellText("x"));
    grid_.SetCurrentCell(1, 2);
    ASSERT_TRUE(grid_.SetCurrentCellText("bad"));
    EXPECT_FALSE(grid_.StoreCurrentCell());
    EXPECT_TRUE(grid_.IsCurrentCellActive());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "refused");
    // Moving away cannot leave a refused text behind.
    grid_.SetCurrentCell(2, 2);
    ROWCOL row = 0, col = 0;
    grid_.GetCurrentCell(row, col);
    EXPECT_EQ(row, 1u);
    grid_.CancelCurrentCell();
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:c:n3");
}

// A record command with no current cell lands in the first shown column,
// not the hidden one; a hidden cell takes no typing either.
TEST_F(DaoGridTest, RecordCommandsLandInAShownColumnAndHiddenCellsTakeNoTyping) {
    struct Case {
        void (CGXDaoGrid::*command)();
        ROWCOL row;
    } cases[] = {{&CGXDaoGrid::LastRecord, 3}, {&CGXDaoGrid::FirstRecord, 1}};
    for (const Case& c : cases) {
        grid_.ResetCurrentCell();
        (grid_.*c.command)();
        ROWCOL row = 0, col = 0;
        grid_.GetCurrentCell(row, col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, 2u);
    }
    grid_.SetCurrentCell(1, 1);
    EXPECT_FALSE(grid_.SetCurrentCellText("9"));
    grid_.SendMessage(WM_CHAR, '9', 0);
    grid_.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:c:n3");
}

TEST_F(DaoGridTest, UndoAndRedoOfACellChangeReachTheFile) {
    grid_.SetCurrentCell(2, 2);
    ASSERT_TRUE(grid_.SetCurrentCellText("B"));
    ASSERT_TRUE(grid_.StoreCurrentCell());
    ASSERT_TRUE(grid_.Update());
    EXPECT_EQ(stored(), "1:a:n1 1:B:n2 1:c:n3");
    ASSERT_TRUE(grid_.Undo());
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:c:n3");
    ASSERT_TRUE(grid_.Redo());
    EXPECT_EQ(stored(), "1:a:n1 1:B:n2 1:c:n3");
    EXPECT_EQ(grid_.GetParam()->m_commands.GetUndoCount(), 1u);
}

TEST_F(DaoGridTest, MovedRowsKeepTheirRecordsAndCopyLeavesHiddenColumnsOut) {
    ASSERT_TRUE(grid_.MoveRows(3, 1, 1));
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b"}));
    // An edit of a moved row changes its own record.
    grid_.SetCurrentCell(1, 2);
    grid_.SetCurrentCellText("C");
    ASSERT_TRUE(grid_.StoreCurrentCell());
    ASSERT_TRUE(grid_.Update());
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:C:n3");
    EXPECT_EQ(grid_.GetCopyText(CGXRange(1, 1, 2, 3)), CString("C\tn3\r\na\tn1\r\n"));
}

// A header click sorts the records' rows by that column, numbers by value
// and before texts, and a second click reverses; the records stay where
// they are in the file, an edit after the sort changes the record its row
// shows, and text still being typed is written before the rows move.
TEST_F(DaoGridTest, HeaderClicksSortTheRecordsRowsAndEditsFollowTheirRecords) {
    sql("DELETE FROM Items; INSERT INTO Items VALUES (1, '10', 'n1'), (1, 'b', 'n2'), (1, '9', 'n3'), (1, '-2.5', 'n4'),"
        " (1, 'a', 'n5');");
    set_->Requery();
    grid_.RefreshRowCount();
    grid_.SetCurrentCell(2, 2);
    ASSERT_TRUE(grid_.SetCurrentCellText("B"));
    const auto clickHeader = [&](ROWCOL col) {
        const CRect rect = grid_.CalcRectFromRowCol(0, col);
        const LPARAM at = MAKELPARAM(rect.left + 2, rect.top + 2);
        ::SendMessage(grid_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessage(grid_.m_hWnd, WM_LBUTTONUP, 0, at);
    };
    struct Step {
        const char* name;
        std::vector<std::string> shown;
    };
    const Step steps[] = {
        {"ascending", {"-2.5", "9", "10", "B", "a"}},
        {"descending", {"a", "B", "10", "9", "-2.5"}},
    };
    for (const Step& step : steps) {
        clickHeader(2);
        EXPECT_EQ(names(), step.shown) << step.name;
    }
    EXPECT_EQ(stored(), "1:10:n1 1:B:n2 1:9:n3 1:-2.5:n4 1:a:n5") << "the typed text was written, the file's order kept";
    ROWCOL row = 0, col = 0;
    grid_.GetCurrentCell(row, col);
    EXPECT_EQ(grid_.GetValueRowCol(row, 2), CString("B")) << "the current cell follows its record";
    EXPECT_EQ(grid_.GetAppendRow(), 6u);
    grid_.SetCurrentCell(5, 2);
    ASSERT_TRUE(grid_.SetCurrentCellText("-3"));
    ASSERT_TRUE(grid_.StoreCurrentCell());
    ASSERT_TRUE(grid_.Update());
    EXPECT_EQ(stored(), "1:10:n1 1:B:n2 1:9:n3 1:-3:n4 1:a:n5");
}

TEST_F(DaoGridTest, PastedTextStopsAtItsLength) {
    const char text[] = "x\ty\r\nzz";  // the length given ends inside the second row
    ASSERT_TRUE(grid_.PasteTextFromBuffer(text, 6, CGXRange(1, 2, 3, 3)));
    grid_.Update();
    EXPECT_EQ(names(), (std::vector<std::string>{"x", "z", "c"}));
    EXPECT_EQ(stored(), "1:x:y 1:z:n2 1:c:n3");
}

}  // namespace

// Find goes through the shown cells in reading order from the one after the
// current cell, on from the top after the last, read-only cells included.
TEST_F(DaoGridTest, FindMakesTheNextCellHoldingTheTextCurrent) {
    struct Case {
        const char* find;
        bool matchCase, wholeWord;
        ROWCOL fromRow, fromCol;  // 0, 0: no current cell
        ROWCOL row, col;          // 0, 0: not found, the current cell stays
    } cases[] = {
        {"1", false, false, 0, 0, 1, 3},  // the hidden Kind column holds 1 too
        {"n2", false, false, 1, 2, 2, 3},
        {"B", false, false, 1, 2, 2, 2},
        {"B", true, false, 1, 2, 0, 0},
        {"n", false, true, 1, 2, 0, 0},
        {"n3", false, true, 1, 2, 3, 3},
        {"a", false, false, 3, 3, 1, 2},
        {"a", false, false, 1, 2, 1, 2},  // the only one: found again
        {"", false, false, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        if (c.fromRow == 0) grid_.ResetCurrentCell();
        else grid_.SetCurrentCell(c.fromRow, c.fromCol);
        const BOOL found = grid_.FindNextCell({c.find, "", c.matchCase, c.wholeWord});
        EXPECT_EQ(found != FALSE, c.row != 0);
        ROWCOL row = 0, col = 0;
        grid_.GetCurrentCell(row, col);
        EXPECT_EQ(row, c.row != 0 ? c.row : c.fromRow);
        EXPECT_EQ(col, c.row != 0 ? c.col : c.fromCol);
    }
}

TEST_F(DaoGridTest, ReplacedTextIsMatchedAsFindMatchesIt) {
    struct Case {
        const char* value;
        CGXGridWnd::FindReplaceText text;
        const char* after;
        int count;
    } cases[] = {
        {"a.a aa", {"a", "x"}, "x.x xx", 4},
        {"a.a aa", {"a", "x", false, true}, "x.x aa", 2},
        {"Pump pump", {"pump", "Fan", true}, "Pump Fan", 1},
        {"Pump pump", {"PUMP", ""}, " ", 2},
        {"aaa", {"aa", "a"}, "aa", 1},
        {"none", {"x", "y"}, "none", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CString value(c.value);
        EXPECT_EQ(CGXGridWnd::ReplaceInValue(value, c.text), c.count);
        EXPECT_EQ(value, CString(c.after));
    }
}

// A replace is a typed edit: validated, undoable, written with its row;
// read-only cells keep their text.
TEST_F(DaoGridTest, ReplaceChangesCellsAsTypingDoes) {
    EXPECT_EQ(grid_.ReplaceAllCells({"n", "m"}), 0);  // only the read-only notes hold it
    EXPECT_EQ(grid_.ReplaceAllCells({"b", "bee"}), 1);
    ASSERT_TRUE(grid_.Update());
    EXPECT_EQ(stored(), "1:a:n1 1:bee:n2 1:c:n3");
    ASSERT_TRUE(grid_.Undo());
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:c:n3");

    // Replace changes the current cell and goes on to the next holding the text.
    ASSERT_TRUE(grid_.Update());
    grid_.SetCurrentCell(3, 2);
    EXPECT_TRUE(grid_.ReplaceCurrentCell({"c", "x"}));
    ASSERT_TRUE(grid_.Update());
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:x:n3");
    // The current cell does not hold it: the first that does is found, nothing replaced.
    grid_.SetCurrentCell(1, 2);
    EXPECT_TRUE(grid_.ReplaceCurrentCell({"b", "bad"}));
    ROWCOL row = 0, col = 0;
    grid_.GetCurrentCell(row, col);
    EXPECT_EQ(row, 2u);
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:x:n3");
    // A refused text stays in the editor with the warning shown.
    EXPECT_FALSE(grid_.ReplaceCurrentCell({"b", "bad"}));
    EXPECT_TRUE(grid_.IsCurrentCellActive());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    grid_.CancelCurrentCell();
    EXPECT_EQ(stored(), "1:a:n1 1:b:n2 1:x:n3");
}
