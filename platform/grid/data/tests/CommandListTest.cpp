/*
 * Tests the command list through a small counter whose commands undo themselves, then the merging
 * of selected rows and the record row map. The counter tests pass a null grid, since the command
 * ignores it. Changes go through apply, which alters the value first and records the command
 * afterwards, as AddCommand itself executes nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "griddata/CGXCommand.h"
#include "griddata/CGXRange.h"

namespace {

// A counter that the commands change; each command records its inverse the
// way a record grid's operations do.
struct Counter {
    int value = 0;
    CGXCommandList list;
    std::vector<std::string> log;
};

// Holds the delta that was applied; executing it subtracts that delta and records the negated one
// under the same type, so undoing +2 leaves -2 for redo, and redoing -2 adds 2 again.
class AddCmd : public CGXCommand {
public:
    AddCmd(Counter& c, int delta) : c_(c), delta_(delta) {}
    BOOL Execute(CGXGridWnd*, GXCmdType type) override {
        c_.value -= delta_;  // undo and redo both run the inverse of what was recorded
        c_.log.push_back(type == gxUndo ? "undo" : "redo");
        c_.list.AddCommand(new AddCmd(c_, -delta_), type);
        return TRUE;
    }
    CString GetLabel() const override { return delta_ > 0 ? "Add" : "Remove"; }

private:
    Counter& c_;
    int delta_;
};

void apply(Counter& c, int delta) {
    c.value += delta;
    c.list.AddCommand(new AddCmd(c, delta), gxDo);
}

}  // namespace

TEST(CommandList, UndoRedoMovesEntriesBetweenListsThroughTheirInverse) {
    Counter c;
    apply(c, 5);
    apply(c, 2);
    EXPECT_EQ(c.list.GetUndoLabel(), CString("Add"));
    // The value goes from 7 to 5, and the inverse -2 moves to the redo list, hence the label
    // "Remove" below.
    ASSERT_TRUE(c.list.Undo(nullptr));
    EXPECT_EQ(c.value, 5);
    EXPECT_EQ(c.list.GetUndoCount(), 1u);
    EXPECT_EQ(c.list.GetRedoCount(), 1u);
    EXPECT_EQ(c.list.GetRedoLabel(), CString("Remove"));
    ASSERT_TRUE(c.list.Redo(nullptr));
    EXPECT_EQ(c.value, 7);
    EXPECT_EQ(c.list.GetRedoCount(), 0u);
    ASSERT_TRUE(c.list.Undo(nullptr));
    ASSERT_TRUE(c.list.Undo(nullptr));
    EXPECT_EQ(c.value, 0);
    // Both entries now sit in the redo list, so an empty undo list answers FALSE without running
    // anything.
    EXPECT_FALSE(c.list.Undo(nullptr));
    // A new change drops what could have been redone.
    apply(c, 1);
    EXPECT_FALSE(c.list.CanRedo());
}

TEST(CommandList, FilterRollbackDisabledAndWithdraw) {
    Counter c;
    // The filter refuses by label, so a negative delta is rejected while a positive one passes.
    c.list.SetFilter([](const CGXCommand& cmd) { return cmd.GetLabel() != CString("Remove"); });
    EXPECT_FALSE(c.list.AddCommand(new AddCmd(c, -1), gxDo));
    // Refused commands need no delete here, because AddCommand frees them.
    EXPECT_FALSE(c.list.AddCommand(new AddCmd(c, 1), gxRollback));
    c.list.EnableUndo(FALSE);
    EXPECT_FALSE(c.list.AddCommand(new AddCmd(c, 1), gxDo));
    c.list.EnableUndo(TRUE);
    auto* kept = new AddCmd(c, 1);
    EXPECT_TRUE(c.list.AddCommand(kept, gxDo));
    EXPECT_EQ(c.list.GetUndoCount(), 1u);
    // Withdraw deletes the command, so `kept` must not be used afterwards.
    EXPECT_TRUE(c.list.Withdraw(kept));
    EXPECT_FALSE(c.list.CanUndo());
}

TEST(CommandList, MenuTextAndHistoryLimit) {
    EXPECT_EQ(CGXCommandList::MenuText("&Undo %1\tCtrl+Z", "Delete Tag(s)"), CString("&Undo Delete Tag(s)\tCtrl+Z"));
    Counter c;
    c.list.SetMaxEntries(2);
    // Four changes against a limit of 2 drop the two oldest entries; the counter's value is
    // unaffected.
    for (int i = 0; i < 4; ++i) apply(c, 1);
    EXPECT_EQ(c.list.GetUndoCount(), 2u);
}

TEST(RangeList, RowRunsMergeOverlappingAndTouchingRanges) {
    CGXRangeList sel;
    sel.Add(CGXRange(8, 2, 8, 5));
    sel.Add(CGXRange(5, 1, 3, 2));  // given bottom-up
    sel.Add(CGXRange(4, 3, 6, 3));
    std::vector<DWORD> first, last;
    // Sorted, the rows are 3-5, 4-6 and 8-8. The first two overlap and become 3-6; 8 lies beyond 6
    // + 1 and starts its own run, giving 4 + 1 = 5 rows.
    sel.GetRowRuns(first, last);
    EXPECT_EQ(first, (std::vector<DWORD>{3, 8}));
    EXPECT_EQ(last, (std::vector<DWORD>{6, 8}));
    EXPECT_EQ(sel.CountRows(), 5u);
    EXPECT_TRUE(sel.AnyCellInColumn(2));
    EXPECT_FALSE(sel.AnyCellInColumn(6));
}

TEST(RecordRowMap, MovesAndDeletionsKeepRowsOnTheirRecords) {
    CGXRecordRowMap map(1);
    // Rows 1..5 show records 0..4; move rows 4-5 to row 2.
    ASSERT_TRUE(map.MoveRows(4, 2, 2, 5));
    std::vector<long> shown;
    for (ROWCOL row = 1; row <= 5; ++row) shown.push_back(map.GetRecordPosition(row));
    EXPECT_EQ(shown, (std::vector<long>{0, 3, 4, 1, 2}));
    // Record 3 goes: its row leaves, later positions close up.
    map.RecordDeleted(3);
    shown.clear();
    for (ROWCOL row = 1; row <= 4; ++row) shown.push_back(map.GetRecordPosition(row));
    // Erasing record 3 leaves {0,4,1,2}, and the 4 then drops to 3.
    EXPECT_EQ(shown, (std::vector<long>{0, 3, 1, 2}));
    // Found at index 1, plus one header row.
    EXPECT_EQ(map.GetRowOfRecord(3), 2u);
    EXPECT_FALSE(map.MoveRows(4, 2, 1, 4));  // past the last row
}
