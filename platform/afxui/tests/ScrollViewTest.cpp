// The scrolling and zooming views: scroll bars that follow the contents and
// the window, scroll codes and wheel notches moving the position, the drawing
// moved by it, and a magnification that keeps the contents' corner in view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>
#include <utility>
#include <vector>

#include "afxui/SECZoomView.h"
#include "afxui/afxwin.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using XY = std::pair<int, int>;
// Turns points and sizes into pairs, so an expectation compares both numbers at once and prints
// them when it fails.
XY xy(POINT p) { return {p.x, p.y}; }
XY xy(SIZE s) { return {s.cx, s.cy}; }

// Draws nothing; remembers where the logical origin fell on the window.
class OriginView : public SECZoomView {
public:
    // One entry for each paint; drawnOrigin() empties it first, so what it reads belongs to the
    // paint it asked for.
    std::vector<POINT> origins;

    void OnDraw(CDC* dc) override {
        // Logical (0, 0) is taken through the mapping in force while drawing; scrolled to (40,
        // 120) it lands on (-40, -120).
        POINT origin{0, 0};
        ::LPtoDP(dc->m_hDC, &origin, 1);
        origins.push_back(origin);
    }
    using CScrollView::GetDeviceLineSize;
    using CScrollView::GetDevicePageSize;
};

// Sets its sizes again from its drawing, as the report editor's view does.
class ResizingView : public SECZoomView {
public:
    int paints = 0;
    void OnDraw(CDC*) override {
        ++paints;
        // These are the sizes the test has set already. If setting them again asked for a paint,
        // each paint would bring the next and the count would never settle.
        SetScrollSizes(MM_TEXT, CSize(1000, 800));
    }
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        ASSERT_TRUE(frame.Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        // The view starts as 300 by 200, and the expected widths, pages and zoom below are worked
        // out from that.
        ASSERT_TRUE(view.CreateChild(&frame, &frame, CRect(0, 0, 300, 200), AFX_IDW_PANE_FIRST));
    }
    void TearDown() override {
        view.DestroyWindow();
        frame.DestroyWindow();
    }

    SCROLLINFO info(int bar) const {
        // The structure's own size has to be filled in before the call; SIF_ALL then reads range,
        // page and positions together.
        SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        EXPECT_TRUE(::GetScrollInfo(view.m_hWnd, bar, &read));
        return read;
    }
    bool shows(DWORD bit) const { return (view.GetStyle() & bit) != 0; }
    void scroll(UINT message, int code, int position = 0) {
        view.SendMessage(message, MAKEWPARAM(code, position), 0);
    }
    // Forces a whole repaint and gives the origin of the last one; (-1, -1) means that nothing was
    // drawn.
    POINT drawnOrigin() {
        view.origins.clear();
        view.Invalidate();
        view.UpdateWindow();
        win32::DialogPilot::settle();
        return view.origins.empty() ? POINT{-1, -1} : view.origins.back();
    }

    CFrameWnd frame;
    OriginView view;
    // The width a vertical bar takes from the client area.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
};

TEST_F(ScrollViewTest, BarsShowWhereTheContentsAreLargerThanTheWindow) {
    // All cases run on the same view, so bars also have to go away: "wider" follows "taller" and
    // must drop the vertical bar as well as show the horizontal one.
    struct Case {
        const char* what;
        CSize total;
        bool horizontal, vertical;
    } cases[] = {
        {"fits", CSize(250, 150), false, false},
        {"taller", CSize(250, 600), false, true},
        {"wider", CSize(900, 150), true, false},
        // The vertical bar takes the room that made the width fit.
        {"taller and nearly as wide", CSize(290, 600), true, true},
        {"larger both ways", CSize(1000, 800), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.SetScrollSizes(MM_TEXT, c.total);
        EXPECT_EQ(shows(WS_HSCROLL), c.horizontal);
        EXPECT_EQ(shows(WS_VSCROLL), c.vertical);
        CRect client;
        view.GetClientRect(&client);
        EXPECT_EQ(client.Width(), 300 - (c.vertical ? bar : 0));
        if (c.vertical) {
            // The range counts from 0 and includes its end, so 600 high gives 599. With a page of
            // the client height, the last position is 600 less that height.
            EXPECT_EQ(info(SB_VERT).nMax, c.total.cy - 1);
            EXPECT_EQ(info(SB_VERT).nPage, static_cast<UINT>(client.Height()));  // the window holds a page
        }
    }
}

TEST_F(ScrollViewTest, ScrollCodesMoveByLinesPagesAndToTheEnds) {
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    ASSERT_EQ(xy(view.GetDevicePageSize()), xy(CSize(100, 80)));  // a tenth of the contents
    ASSERT_EQ(xy(view.GetDeviceLineSize()), xy(CSize(10, 8)));     // a tenth of a page
    CRect client;
    view.GetClientRect(&client);
    // Each step starts where the one before ended, so the order matters: down a line gives 8, down
    // a page of 80 gives 88, up a line gives 80.
    struct Step {
        UINT message;
        int code, position;
        CPoint expected;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, CPoint(0, 8)},
        {WM_VSCROLL, SB_PAGEDOWN, 0, CPoint(0, 88)},
        {WM_VSCROLL, SB_LINEUP, 0, CPoint(0, 80)},
        {WM_HSCROLL, SB_PAGERIGHT, 0, CPoint(100, 80)},
        {WM_VSCROLL, SB_THUMBTRACK, 300, CPoint(100, 300)},
        {WM_VSCROLL, SB_BOTTOM, 0, CPoint(100, 800 - client.Height())},
        {WM_VSCROLL, SB_LINEDOWN, 0, CPoint(100, 800 - client.Height())},  // held at the end
        {WM_HSCROLL, SB_LEFT, 0, CPoint(0, 800 - client.Height())},
        {WM_HSCROLL, SB_LINELEFT, 0, CPoint(0, 800 - client.Height())},
        {WM_VSCROLL, SB_TOP, 0, CPoint(0, 0)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        scroll(s.message, s.code, s.position);
        EXPECT_EQ(xy(view.GetScrollPosition()), xy(s.expected));
        // The view's position and the bars' own positions must agree after every step.
        EXPECT_EQ(xy(view.GetScrollPosition()), xy(CPoint(::GetScrollPos(view.m_hWnd, SB_HORZ), ::GetScrollPos(view.m_hWnd, SB_VERT))));
    }
    // A scroll bar control of the view's own (lParam set) is not the view's bar.
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(frame.m_hWnd));
    // The steps ended at the top, so a page wrongly taken would show here as 80.
    EXPECT_EQ(xy(view.GetScrollPosition()), xy(CPoint(0, 0)));
}

TEST_F(ScrollViewTest, TheDrawingMovesWithThePositionAndTheWheelScrollsLines) {
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    EXPECT_EQ(drawnOrigin().y, 0);
    view.ScrollToPosition(CPoint(40, 120));
    const POINT origin = drawnOrigin();
    EXPECT_EQ(origin.x, -40);
    EXPECT_EQ(origin.y, -120);

    view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);  // one notch towards the person
    // A notch is three lines of 8, so 120 becomes 144; the horizontal position stays.
    EXPECT_EQ(xy(view.GetScrollPosition()), xy(CPoint(40, 120 + 3 * 8)));
}

TEST_F(ScrollViewTest, SizesSetAgainUnchangedWhileDrawingDoNotPaintTheViewAgain) {
    ResizingView resizing;
    ASSERT_TRUE(resizing.CreateChild(&frame, &frame, CRect(0, 0, 300, 200), AFX_IDW_PANE_FIRST + 1));
    resizing.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    resizing.UpdateWindow();
    win32::DialogPilot::settle();
    // How many paints the start takes does not matter; this count is only the mark that later ones
    // are held against.
    const int settled = resizing.paints;
    // Several rounds give a view that keeps asking for its own repaint time to show itself.
    for (int round = 0; round < 5; ++round) win32::DialogPilot::settle();
    EXPECT_EQ(resizing.paints, settled);
    // Changed sizes still show.
    resizing.SetScrollSizes(MM_TEXT, CSize(900, 700));
    win32::DialogPilot::settle();
    // Only growth is expected, not a number: the drawing sets 1000 by 800 again, which is itself a
    // change from 900 by 700.
    EXPECT_GT(resizing.paints, settled);
    resizing.DestroyWindow();
}

TEST_F(ScrollViewTest, AGrownWindowLosesItsBarsAndComesBackToTheOrigin) {
    view.SetScrollSizes(MM_TEXT, CSize(500, 400));
    scroll(WM_VSCROLL, SB_BOTTOM);
    ASSERT_GT(view.GetScrollPosition().y, 0);
    // 600 by 500 holds all of 500 by 400, so no scrolled position is left that makes sense and it
    // must fall back to zero.
    view.SetWindowPos(nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(shows(WS_VSCROLL));
    EXPECT_FALSE(shows(WS_HSCROLL));
    EXPECT_EQ(xy(view.GetScrollPosition()), xy(CPoint(0, 0)));
}

TEST_F(ScrollViewTest, AClickOnTheBarsArrowScrollsTheViewByALine) {
    // 250 fits beside the vertical bar, so only that bar shows. A line is a hundredth of the
    // contents: 800 gives 8.
    view.SetScrollSizes(MM_TEXT, CSize(250, 800));
    QScrollBar* vertical = nullptr;
    for (QScrollBar* each : win32::widgetOfWindow(view.m_hWnd)->findChildren<QScrollBar*>())
        if (each->orientation() == Qt::Vertical && each->isVisible()) vertical = each;
    ASSERT_NE(vertical, nullptr);
    // Three pixels above the bar's lower end, where the down arrow is expected.
    const QPointF arrow(vertical->width() / 2.0, vertical->height() - 3.0);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, vertical->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vertical, &press);
    // The release ends the press; a bar left held down would go on scrolling by itself.
    QMouseEvent release(QEvent::MouseButtonRelease, arrow, vertical->mapToGlobal(arrow), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(vertical, &release);
    EXPECT_EQ(xy(view.GetScrollPosition()), xy(CPoint(0, 8)));
    EXPECT_EQ(vertical->value(), 8);
}

TEST_F(ScrollViewTest, ZoomingKeepsTheContentsCornerAtTheTopLeft) {
    view.SetZoomMode(SECZoomView::SEC_ZOOMNORMAL);
    // 200 percent has to lie inside these limits for the zoom below to be taken as asked.
    view.SetZoomMinMaxPercent(25, 400);
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    view.ScrollToPosition(CPoint(100, 50));
    view.ZoomPercent(200);
    EXPECT_EQ(info(SB_VERT).nMax, 1600 - 1);  // the bars follow the magnified size
    // The device position doubles with the magnification while the logical one stays, which is
    // what keeps the same corner in view.
    EXPECT_EQ(xy(view.GetDeviceScrollPosition()), xy(CPoint(200, 100)));
    EXPECT_EQ(xy(view.GetScrollPosition()), xy(CPoint(100, 50)));
    const POINT origin = drawnOrigin();
    EXPECT_EQ(origin.x, -200);
    EXPECT_EQ(origin.y, -100);

    // Fit mode: the whole contents in the window, no bars, the corner at the origin.
    view.SetZoomMode(SECZoomView::SEC_ZOOMFIT);
    EXPECT_FALSE(shows(WS_VSCROLL));
    EXPECT_FALSE(shows(WS_HSCROLL));
    // The tighter side decides: the width would allow 300 * 100 / 1000 = 30 percent, the height
    // only 25, which the lower limit set above still admits.
    EXPECT_EQ(view.GetZoomPercent(), 200 * 100 / 800);
    EXPECT_EQ(xy(view.GetScrollPosition()), xy(CPoint(0, 0)));
}

}  // namespace
