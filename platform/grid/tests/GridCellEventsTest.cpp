// What the editors' grids add: rows taken out with their cells, the start
// of editing, cell controls that draw and follow the current cell, the
// cell's text limit for typing and pasting, and painting only what shows.
#include <gtest/gtest.h>

#include <set>

#include "grid/CGXGridWnd.h"
#include "win32ui/testing.h"

namespace {

// Drives a small popup grid through its public calls and window messages and reads the results
// back from cells, rectangles and recorded calls. CountingGrid and FillingControl override the
// grid's and the control's virtual hooks to note which rows were asked for or drawn, where editing
// began and where the current cell went. The fixture fills column 1 and the row data so that a row
// can be recognised after it moves. Tests about painting change the grid first, clear the record
// where older entries would mislead, and then call paint().
class CountingGrid : public CGXGridWnd {
public:
    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) override {
        rowsAsked.insert(row);
        return CGXGridWnd::GetStyleRowCol(row, col, style);
    }
    void OnStartEditing(ROWCOL row, ROWCOL col) override { started.emplace_back(row, col); }
    std::set<ROWCOL> rowsAsked;
    std::vector<std::pair<ROWCOL, ROWCOL>> started;
};

class FillingControl : public CGXControl {
public:
    BOOL Draw(CGXGridWnd*, HDC, const CRect&, ROWCOL row, ROWCOL, const CGXStyle&) override {
        drawn.insert(row);
        return TRUE;
    }
    void OnCurrentCellMoved(CGXGridWnd*, ROWCOL row, ROWCOL col) override { moves.emplace_back(row, col); }
    std::set<ROWCOL> drawn;
    std::vector<std::pair<ROWCOL, ROWCOL>> moves;
};

class GridCellEvents : public ::testing::Test {
protected:
    void SetUp() override {
        GXInit();
        ASSERT_TRUE(grid.CreateEx(0, GX_GRID_CLASS, "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        grid.SetRowCount(6);
        grid.SetColCount(2);
        for (ROWCOL row = 1; row <= 6; ++row) {
            // Each row carries its own first number as text and the address of its own mark, so
            // both still tell where a row came from after others are removed.
            grid.SetValueRange(row, 1, CString(std::to_string(row).c_str()));
            grid.SetRowData(row, &marks[row - 1]);
        }
    }
    void TearDown() override { grid.DestroyWindow(); }
    // The window is created hidden, so it is shown here without taking the focus; the whole area
    // is then invalidated so that nothing already drawn is skipped.
    void paint() {
        ::ShowWindow(grid.m_hWnd, SW_SHOWNOACTIVATE);
        ::InvalidateRect(grid.m_hWnd, nullptr, TRUE);
        ::UpdateWindow(grid.m_hWnd);
        win32::DialogPilot::settle();
    }
    CountingGrid grid;
    // Only the addresses matter, as distinct row data; the values are not read.
    int marks[6] = {};
};

TEST_F(GridCellEvents, RemovedRowsTakeTheirCellsAndRowDataAndTheRestMoveUp) {
    // Both ends are included: rows 2, 3 and 4 go, 6 - 3 = 3 remain, and old row 5 becomes row 2
    // with its mark, marks[4].
    ASSERT_TRUE(grid.RemoveRows(2, 4));
    EXPECT_EQ(grid.GetRowCount(), 3u);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("1"));
    EXPECT_EQ(grid.GetValueRowCol(2, 1), CString("5"));
    EXPECT_EQ(grid.GetValueRowCol(3, 1), CString("6"));
    EXPECT_EQ(grid.GetRowData(2), &marks[4]);
    EXPECT_FALSE(grid.RemoveRows(0, 1)) << "the header row stays";
    EXPECT_FALSE(grid.RemoveRows(3, 4)) << "past the last row";
}

TEST_F(GridCellEvents, EditingStartsOnceAndTheTextLimitCutsTypingAndPasting) {
    CGXStyle limited;
    limited.maxLength = 4;
    grid.SetStyleRange(2, 2, limited);
    grid.SetCurrentCell(2, 2);
    EXPECT_TRUE(grid.SetCurrentCellText("abcdefgh"));
    // The second text replaces the first within the same edit, so the start is recorded once.
    EXPECT_TRUE(grid.SetCurrentCellText("abcdefghij"));
    EXPECT_EQ(grid.started, (std::vector<std::pair<ROWCOL, ROWCOL>>{{2, 2}}));
    EXPECT_EQ(grid.GetCurrentCellText(), CString("abcd"));
    // The text belongs to the edit until it is stored; only then is the cell's value checked.
    ASSERT_TRUE(grid.StoreCurrentCell());
    EXPECT_EQ(grid.GetValueRowCol(2, 2), CString("abcd"));

    const char pasted[] = "wxyz123\tzz";
    grid.PasteTextFromBuffer(pasted, sizeof pasted - 1, CGXRange(2, 2, 2, 2));
    EXPECT_EQ(grid.GetValueRowCol(2, 2), CString("wxyz"));
}

TEST_F(GridCellEvents, ControlsDrawTheirCellsAndHearTheCurrentCellMove) {
    auto* control = new FillingControl;
    grid.RegisterControl(9581, control);
    CGXStyle well;
    well.control = 9581;
    grid.SetStyleRange(3, 2, well);
    paint();
    // Only cell (3, 2) has the control in its style, and a set keeps the result the same however
    // often the row is painted.
    EXPECT_EQ(control->drawn, std::set<ROWCOL>{3});
    grid.SetCurrentCell(3, 2);
    // Setting the cell that is already current reports no move, while leaving for (1, 1) is
    // reported although that cell does not use the control.
    grid.SetCurrentCell(3, 2);
    grid.SetCurrentCell(1, 1);
    EXPECT_EQ(control->moves, (std::vector<std::pair<ROWCOL, ROWCOL>>{{3, 2}, {1, 1}}));
}

TEST_F(GridCellEvents, OnlyTheRowsThatShowArePainted) {
    grid.SetRowCount(32000);
    // Cleared after the row count changes, so that only rows asked for from here on count.
    grid.rowsAsked.clear();
    paint();
    ASSERT_FALSE(grid.rowsAsked.empty());
    EXPECT_LE(*grid.rowsAsked.rbegin(), grid.GetVisibleRowCount() + 1);
    grid.ScrollCellInView(32000, 1);
    grid.rowsAsked.clear();
    paint();
    EXPECT_TRUE(grid.rowsAsked.count(32000));
    EXPECT_FALSE(grid.rowsAsked.count(100)) << "rows above the top row are not drawn";
}

}  // namespace

namespace {

TEST_F(GridCellEvents, ScrollingToAFarColumnShowsItAndPaintsOnlyTheColumnsThatFit) {
    grid.SetColCount(32001);
    grid.ScrollCellInView(6, 32001);
    EXPECT_GT(grid.GetLeftCol(), 1u);
    const CRect last = grid.CalcRectFromRowCol(6, 32001);
    EXPECT_FALSE(last.IsRectEmpty());
    EXPECT_LE(last.right, 300);
    // Scrolled-off cells give an empty rectangle, not one with negative coordinates.
    EXPECT_TRUE(grid.CalcRectFromRowCol(6, 2).IsRectEmpty()) << "columns left of the left column are off";
    grid.ScrollCellInView(1, 1);
    EXPECT_EQ(grid.GetLeftCol(), 1u);
}

}  // namespace

namespace {

TEST_F(GridCellEvents, TypingReplacesTheTextBackspaceTakesOffReturnStoresEscapeGivesUp) {
    grid.SetCurrentCell(2, 2);
    for (char c : std::string("ab")) ::SendMessage(grid.m_hWnd, WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(grid.GetCurrentCellText(), CString("ab"));
    ::SendMessage(grid.m_hWnd, WM_CHAR, VK_BACK, 0);
    ::SendMessage(grid.m_hWnd, WM_CHAR, 'c', 0);
    ::SendMessage(grid.m_hWnd, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(grid.GetValueRowCol(2, 2), CString("ac"));
    ::SendMessage(grid.m_hWnd, WM_CHAR, 'x', 0);
    ::SendMessage(grid.m_hWnd, WM_CHAR, VK_ESCAPE, 0);
    // Escape drops the "x" and leaves the value stored by Return.
    EXPECT_EQ(grid.GetValueRowCol(2, 2), CString("ac"));
    ::SendMessage(grid.m_hWnd, WM_CHAR, 'y', 0);
    ::SendMessage(grid.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    // Return left (2, 2) current, so "y" begins a new edit there and replaces "ac" instead of
    // adding to it.
    EXPECT_EQ(grid.GetValueRowCol(2, 2), CString("y")) << "moving on stores the cell";
    ROWCOL row = 0, col = 0;
    grid.GetCurrentCell(row, col);
    EXPECT_EQ(row, 3u);
}

}  // namespace
