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

TEST_F(DaoGridTest, PastedTextStopsAtItsLength) {
    const char text[] = "x\ty\r\nzz";  // the length given ends inside the second row
    ASSERT_TRUE(grid_.PasteTextFromBuffer(text, 6, CGXRange(1, 2, 3, 3)));
    grid_.Update();
    EXPECT_EQ(names(), (std::vector<std::string>{"x", "z", "c"}));
    EXPECT_EQ(stored(), "1:x:y 1:z:n2 1:c:n3");
}

}  // namespace
