// The grid window's scroll bars (rows and columns as scroll units, the bars
// showing only when the grid does not fit) and its magnification.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include "grid/CGXGridWnd.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Checks a 400 by 300 grid's scrolling from three sides: the window messages, the Qt scroll bar
// widget behind the window, and the keys and wheel. Each test sets its size with shape(), scrolls,
// and compares the top row or left column with the bar's state, since one scroll unit is one row
// or column. The expected pages are worked out from the pixel constants below, so these have to
// agree with the grid's own default sizes. Zoom multiplies the drawn sizes but not the stored
// ones.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kRowHeight = 18;  // the grid's row height at 100 %
constexpr int kColWidth = 80;   // a column's default width
// The row header takes these pixels at the left, so column 1 starts at x = 14.
constexpr int kHeaderWidth = 14;

class GridScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        GXInit();
        ASSERT_TRUE(grid_.CreateEx(0, GX_GRID_CLASS, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0));
        // Row 0 stays in place as the header, so the rows that scroll have the window's height
        // less one row.
        grid_.SetFrozenRows(0, 1);
    }
    void TearDown() override { grid_.DestroyWindow(); }

    void shape(ROWCOL rows, ROWCOL cols) {
        grid_.SetRowCount(rows);
        grid_.SetColCount(cols);
    }
    bool shows(DWORD bit) const { return (grid_.GetStyle() & bit) != 0; }
    SCROLLINFO info(int bar) const {
        SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(grid_.m_hWnd, bar, &read);
        return read;
    }
    // The thumb position travels in the high word of wParam, beside the scroll code in the low
    // word.
    void scroll(UINT message, int code, int thumb = 0) { grid_.SendMessage(message, MAKEWPARAM(code, thumb), 0); }
    // Read from the window, because a horizontal bar that appears takes its height from the client
    // area.
    int clientHeight() const {
        CRect client;
        grid_.GetClientRect(&client);
        return client.Height();
    }

    CGXGridWnd grid_;
};

TEST_F(GridScrollTest, BarsShowOnlyWhereTheGridDoesNotFit) {
    // A horizontal bar costs the rows its own height, so the page is smaller in the cases with ten
    // columns. Across, 3 columns need 14 + 3 * 80 = 254 pixels and fit in 400, while 10 need 814.
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    struct Case {
        ROWCOL rows, cols;
        bool vertical, horizontal;
        UINT rowsPage;
    } cases[] = {
        {10, 3, false, false, (kHeight - kRowHeight) / kRowHeight},
        {100, 3, true, false, (kHeight - kRowHeight) / kRowHeight},
        {10, 10, false, true, static_cast<UINT>((kHeight - bar - kRowHeight) / kRowHeight)},
        {100, 10, true, true, static_cast<UINT>((kHeight - bar - kRowHeight) / kRowHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.cols << " columns");
        shape(c.rows, c.cols);
        EXPECT_EQ(shows(WS_VSCROLL), c.vertical);
        EXPECT_EQ(shows(WS_HSCROLL), c.horizontal);
        // The range and page are compared only where a vertical bar shows.
        if (c.vertical) {
            EXPECT_EQ(info(SB_VERT).nMin, 1);
            EXPECT_EQ(info(SB_VERT).nMax, static_cast<int>(c.rows));
            EXPECT_EQ(info(SB_VERT).nPage, c.rowsPage);  // the rows the window shows whole
        }
    }
}

TEST_F(GridScrollTest, ScrollCodesMoveTheTopRowByRowsAndPages) {
    shape(100, 3);
    // (300 - 18) / 18 is 15 whole rows; the part of a sixteenth does not count. A page down from
    // row 2 thus gives 17, and the bottom is 100 - 15 + 1 = 86.
    const int page = (kHeight - kRowHeight) / kRowHeight;
    struct Step {
        int code, thumb;
        ROWCOL top;
    } steps[] = {
        {SB_LINEDOWN, 0, 2},
        {SB_PAGEDOWN, 0, static_cast<ROWCOL>(2 + page)},
        {SB_LINEUP, 0, static_cast<ROWCOL>(1 + page)},
        {SB_BOTTOM, 0, static_cast<ROWCOL>(100 - page + 1)},
        {SB_LINEDOWN, 0, static_cast<ROWCOL>(100 - page + 1)},  // the last row stays at the bottom
        {SB_THUMBTRACK, 40, 40},
        {SB_TOP, 0, 1},
        {SB_LINEUP, 0, 1},
    };
    // Each step starts from the row the one before it reached, so the order of the table matters.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        scroll(WM_VSCROLL, s.code, s.thumb);
        EXPECT_EQ(grid_.GetTopRow(), s.top);
        EXPECT_EQ(::GetScrollPos(grid_.m_hWnd, SB_VERT), static_cast<int>(s.top));
    }
    // The rows drawn and hit follow the top row.
    scroll(WM_VSCROLL, SB_THUMBPOSITION, 40);
    // Row 40 is now first below the header, at y = 18.
    EXPECT_EQ(grid_.CalcRectFromRowCol(40, 1).top, kRowHeight);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid_.HitTest(POINT{kHeaderWidth + 5, kRowHeight + 5}, row, col));
    EXPECT_EQ(row, 40u);
}

TEST_F(GridScrollTest, TheLastColumnIsReachedAcrossAndKeysMoveTheBars) {
    shape(3, 20);
    // Four columns fit beside the row header: the last page starts at column 17.
    scroll(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(grid_.GetLeftCol(), 2u);
    scroll(WM_HSCROLL, SB_RIGHT);
    const ROWCOL fitting = (kWidth - kHeaderWidth) / kColWidth;
    EXPECT_EQ(grid_.GetLeftCol(), 20 - fitting + 1);
    EXPECT_LE(grid_.CalcRectFromRowCol(1, 20).right, kWidth);

    shape(100, 3);
    grid_.SetCurrentCell(1, 1);
    // Thirty steps from row 1 reach row 31, well past the 15 that fit, so the grid has to scroll
    // to follow the current cell.
    for (int step = 0; step < 30; ++step) grid_.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_GT(grid_.GetTopRow(), 1u);
    EXPECT_EQ(::GetScrollPos(grid_.m_hWnd, SB_VERT), static_cast<int>(grid_.GetTopRow()));

    // Fewer rows bring the top row back to where the last one is at the bottom.
    scroll(WM_VSCROLL, SB_BOTTOM);
    // The top row was 86, which no longer exists; with 20 rows the last page starts at 20 - 15 + 1
    // = 6.
    grid_.SetRowCount(20);
    const int page = (kHeight - kRowHeight) / kRowHeight;
    EXPECT_EQ(grid_.GetTopRow(), static_cast<ROWCOL>(20 - page + 1));
}

TEST_F(GridScrollTest, TheBarsArrowAndTheWheelScrollTheRows) {
    shape(100, 3);
    QScrollBar* vertical = nullptr;
    // Hidden bars are passed over, since only a visible one has an arrow to press.
    for (QScrollBar* each : win32::widgetOfWindow(grid_.m_hWnd)->findChildren<QScrollBar*>())
        if (each->orientation() == Qt::Vertical && each->isVisible()) vertical = each;
    ASSERT_NE(vertical, nullptr);
    // Three pixels above the bar's lower end, in the middle of its width, lies the down arrow.
    const QPointF arrow(vertical->width() / 2.0, vertical->height() - 3.0);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, vertical->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vertical, &press);
    // The release ends the press; a slider held down would go on stepping by its repeat timer.
    QMouseEvent release(QEvent::MouseButtonRelease, arrow, vertical->mapToGlobal(arrow), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(vertical, &release);
    EXPECT_EQ(grid_.GetTopRow(), 2u);
    EXPECT_EQ(vertical->value(), 2);

    // One wheel notch is 120 and moves three rows: 2 to 5, and back to 2 the other way. The cast
    // to WORD keeps the negative delta's bits within the high word.
    grid_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);  // towards the person
    EXPECT_EQ(grid_.GetTopRow(), 5u);
    grid_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(grid_.GetTopRow(), 2u);
}

TEST_F(GridScrollTest, ZoomScalesRowsColumnsAndThePageAndKeepsTheTopRow) {
    shape(100, 3);
    scroll(WM_VSCROLL, SB_THUMBPOSITION, 30);
    grid_.SetZoom(200);
    EXPECT_EQ(grid_.GetZoom(), 200);
    EXPECT_EQ(grid_.GetTopRow(), 30u);
    // At 200 % the header is 36 high and 28 wide, so the first visible cell starts at (28, 36) and
    // measures 160 by 36.
    const CRect cell = grid_.CalcRectFromRowCol(30, 1);
    EXPECT_EQ(cell.top, 2 * kRowHeight);
    EXPECT_EQ(cell.Height(), 2 * kRowHeight);
    EXPECT_EQ(cell.left, 2 * kHeaderWidth);
    EXPECT_EQ(cell.Width(), 2 * kColWidth);
    // Three columns of 160 no longer fit across; the rows' page halves.
    EXPECT_TRUE(shows(WS_HSCROLL));
    EXPECT_EQ(info(SB_VERT).nPage, static_cast<UINT>((clientHeight() - 2 * kRowHeight) / (2 * kRowHeight)));
    EXPECT_EQ(grid_.GetColWidth(1), kColWidth) << "the stored width is not magnified";

    // A zoom beyond the upper limit is not refused but set to 400.
    grid_.SetZoom(1000);
    EXPECT_EQ(grid_.GetZoom(), 400);
    grid_.SetZoom(100);
    // Back at 100 % the columns need 254 pixels again, so the bar goes away.
    EXPECT_FALSE(shows(WS_HSCROLL));
    EXPECT_EQ(grid_.CalcRectFromRowCol(30, 1).Height(), kRowHeight);
}

}  // namespace
