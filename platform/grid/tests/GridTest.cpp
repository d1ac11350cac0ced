// The grid window: header sorting and row selection by clicks, spans, hidden
// columns, the drop-down choice cell, and the browse edit's file dialog.
#include <gtest/gtest.h>

#include "grid/CBrowseFileEdit.h"
#include "grid/CGXGridWnd.h"
#include "win32ui/testing.h"

namespace {

// Exercises the grid as a user meets it, by clicks at cell positions, and reads back values, row
// data and selection; two further tests cover the drop-down list's placement and the browse edit
// without a grid window. The fixture gives a header row and three rows whose numbers and names
// sort into different orders. click() turns a cell into window coordinates, and column() reads a
// column in its present row order. The browse test puts its own presenter in place of the file
// dialog and has to put the old one back.
constexpr UINT kComboId = 500;

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        GXInit();
        ASSERT_TRUE(grid_.CreateEx(0, GX_GRID_CLASS, "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        grid_.SetRowCount(3);
        grid_.SetColCount(2);
        grid_.SetFrozenRows(0, 1);
        grid_.SetValueRange(0, 1, "Number");
        grid_.SetValueRange(0, 2, "Name");
        // As texts the numbers would sort 10, 100, 9, so a sort by value (9, 10, 100) can be told
        // apart from one by characters.
        const char* rows[][2] = {{"10", "beta"}, {"9", "alpha"}, {"100", "gamma"}};
        for (ROWCOL row = 1; row <= 3; ++row) {
            grid_.SetValueRange(row, 1, rows[row - 1][0]);
            grid_.SetValueRange(row, 2, rows[row - 1][1]);
            grid_.SetRowData(row, &marks_[row - 1]);
        }
    }
    void TearDown() override { grid_.DestroyWindow(); }

    // Aims two pixels inside the cell's corner, so the cell has to be showing: a hidden column's
    // rectangle is empty.
    void click(ROWCOL row, ROWCOL col) {
        const CRect rect = grid_.CalcRectFromRowCol(row, col);
        const LPARAM at = MAKELPARAM(rect.left + 2, rect.top + 2);
        ::SendMessage(grid_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessage(grid_.m_hWnd, WM_LBUTTONUP, 0, at);
    }
    std::vector<std::string> column(ROWCOL col) {
        std::vector<std::string> values;
        for (ROWCOL row = 1; row <= grid_.GetRowCount(); ++row) values.push_back(grid_.GetValueRowCol(row, col).str());
        return values;
    }

    CGXGridWnd grid_;
    int marks_[3] = {1, 2, 3};
};

TEST_F(GridTest, HeaderClicksSortAndASecondClickReverses) {
    click(0, 1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"9", "10", "100"})) << "numbers by value";
    // The row with "9" was second at first, so its mark is marks_[1].
    EXPECT_EQ(grid_.GetRowData(1), &marks_[1]) << "row data moves with its row";
    click(0, 1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"100", "10", "9"}));
    // A different column starts ascending again, though column 1 was last sorted descending.
    click(0, 2);
    EXPECT_EQ(column(2), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_TRUE(grid_.IsSortAscending());
}

// A column mixing numbers and texts sorts numbers by value (signs and
// decimals too) before the texts, texts byte by byte, in both directions.
TEST_F(GridTest, AMixedColumnSortsNumbersByValueBeforeTexts) {
    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::vector<std::string> ascending;
    };
    const Case cases[] = {
        {"numbers against texts that start with digits", {"2", "1a", "10"}, {"2", "10", "1a"}},
        {"signs and decimals", {"1.5", "-3", "0"}, {"-3", "0", "1.5"}},
        {"an empty cell is a text", {"", "b", "7"}, {"7", "", "b"}},
    };
    for (const Case& c : cases) {
        // All three cells are written anew, so the order left by the case before does not matter.
        for (ROWCOL row = 1; row <= 3; ++row) grid_.SetValueRange(row, 1, c.values[row - 1].c_str());
        grid_.SortRows(1, TRUE);
        EXPECT_EQ(column(1), c.ascending) << c.name;
        grid_.SortRows(1, FALSE);
        // Descending is the exact reverse, so texts then come before numbers: 1a, 10, 2 in the
        // first case.
        EXPECT_EQ(column(1), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend())) << c.name;
    }
}

TEST_F(GridTest, ACellClickSelectsItsRowWhichFollowsASort) {
    // Row 0 is the header, so 0 can stand for no selection.
    EXPECT_EQ(grid_.GetSelectedRow(), 0u);
    click(3, 2);
    EXPECT_EQ(grid_.GetSelectedRow(), 3u);
    // A header click sorts without selecting; the selection still names the row with "gamma".
    click(0, 2);
    EXPECT_EQ(grid_.GetValueRowCol(grid_.GetSelectedRow(), 2), "gamma");
    grid_.SelectRow(0);
    EXPECT_EQ(grid_.GetSelectedRow(), 0u) << "a header row is no selection";
}

TEST_F(GridTest, SpansAndHiddenColumns) {
    grid_.SetCoveredCellsRowCol(0, 1, 0, 2);
    ROWCOL top = 0, left = 0, bottom = 0, right = 0;
    // Asking for the covered cell (0, 2) gives the whole span, starting at column 1; row 1 below
    // it belongs to none.
    EXPECT_TRUE(grid_.GetCoveredCellsRowCol(0, 2, top, left, bottom, right));
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(right, 2u);
    EXPECT_FALSE(grid_.GetCoveredCellsRowCol(1, 2, top, left, bottom, right));
    grid_.HideCols(2, 2);
    EXPECT_EQ(grid_.GetColWidth(2), 0);
    EXPECT_TRUE(grid_.CalcRectFromRowCol(1, 2).IsRectEmpty());
    // The same call with FALSE shows the column again, with a width above zero.
    grid_.HideCols(2, 2, FALSE);
    EXPECT_GT(grid_.GetColWidth(2), 0);
}

TEST_F(GridTest, TheChoiceCellOpensOnItsValueAndTakesTheChoice) {
    auto* combo = new CGXComboBox;
    grid_.RegisterControl(kComboId, combo);
    CGXStyle style;
    style.control = kComboId;
    // The choices are split at line breaks, and "two" is the second, so the list opens with the
    // zero-based index 1 selected.
    style.choiceList = "one\ntwo\nthree";
    style.value = "two";
    grid_.SetStyleRange(2, 2, style);
    click(2, 2);
    ASSERT_NE(combo->GetListWindow(), nullptr);
    EXPECT_EQ(::SendMessage(combo->GetListWindow(), LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(::SendMessage(combo->GetListWindow(), LB_GETCURSEL, 0, 0), 1);
    ::SendMessage(combo->GetListWindow(), LB_SETCURSEL, 2, 0);
    // Setting the selection by message sends the list's parent no notice, so Commit() is what
    // writes the choice to the cell; it also closes the list.
    combo->Commit();
    EXPECT_EQ(grid_.GetValueRowCol(2, 2), "three");
    EXPECT_EQ(combo->GetListWindow(), nullptr);
}

TEST(GridComboTest, TheListIsAsTallAsItsItemsAndStaysInside) {
    const CRect bounds(0, 0, 200, 100);
    struct Case {
        CRect cell;
        int items;
        CRect expected;
    };
    // With 16 pixels an item, two items need 2 * 16 + 8 = 40. Twenty would need 328 and are cut to
    // the limit of 64. Below a cell ending at 96 there is no room for 40 within 100, so the list
    // goes above, from 40 to 80. A cell reaching to 230 has its list moved left by 30, to end at
    // 200.
    const Case cases[] = {
        {CRect(10, 10, 60, 26), 2, CRect(10, 26, 60, 26 + 2 * 16 + 8)},
        {CRect(10, 10, 60, 26), 20, CRect(10, 26, 60, 26 + 64)},
        {CRect(10, 80, 60, 96), 2, CRect(10, 80 - 40, 60, 80)},
        {CRect(180, 10, 230, 26), 1, CRect(150, 26, 200, 26 + 24)},
    };
    for (const Case& c : cases) EXPECT_EQ(CGXComboBox::ListRect(c.cell, c.items, 16, 64, bounds), c.expected);
}

TEST(BrowseEditTest, TheFileDialogsAnswerLandsInTheEdit) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 300, 60), nullptr, 0));
    ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, parent.m_hWnd,
                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)), nullptr, nullptr);
    CBrowseFileEdit edit;
    // Attaches to the child with the id 77, which therefore has to exist already.
    ASSERT_TRUE(edit.Initialize(77, &parent));
    edit.SetFileFilter("Tag Database Files (*.mdb)|*.mdb||");
    edit.SetDefaultExtension(".mdb");
    std::vector<grid::FileDialogRequest> asked;
    std::optional<std::string> answer = "/data/tags";
    // The presenter holds references to asked and answer, so changing answer later changes what
    // the next dialog returns; an empty one means cancelled.
    auto previous = grid::setFileDialogPresenter([&](const grid::FileDialogRequest& request) {
        asked.push_back(request);
        return answer;
    });
    ::SendMessage(edit.m_hWnd, WM_COMMAND, MAKEWPARAM(CBrowseFileEdit::kBrowseButtonId, BN_CLICKED), 0);
    CString text;
    edit.GetWindowText(text);
    // The answer had no extension, so the default one was added.
    EXPECT_EQ(text, "/data/tags.mdb");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filter, "Tag Database Files (*.mdb)|*.mdb||");
    answer.reset();
    edit.OnBrowse();
    edit.GetWindowText(text);
    EXPECT_EQ(text, "/data/tags.mdb") << "a cancelled dialog changes nothing";
    // Put back before the locals it refers to go out of scope, or a later dialog would call into
    // dead variables.
    grid::setFileDialogPresenter(previous);
    // The edit lets go of the window before the parent destroys it.
    edit.UnsubclassWindow();
    parent.DestroyWindow();
}

}  // namespace
