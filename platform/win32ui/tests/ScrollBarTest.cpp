// The scroll bars of windows: made by the window styles, set through the
// scroll calls, shrinking the client area, and the person's actions on them
// reported to the window as WM_HSCROLL and WM_VSCROLL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// Creates windows of one test class, drives their scroll bars through the scroll calls or through
// the Qt scroll bar behind them, and checks what comes back. The window procedure is the observer:
// it appends size and scroll messages to one global log and painted areas to another. The fixture
// empties both logs before each test and destroys the windows made through it afterwards. Some
// tests clear a log again midway, so that what they count comes from the step under test and not
// from creating the window.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> received;
bool followLines = false;  // the window moves its bar by one on SB_LINEDOWN
std::vector<RECT> painted;  // the areas WM_PAINT was asked to draw

// Messages are logged first and then still reach DefWindowProc, so the default handling runs as in
// a window that logs nothing. WM_PAINT is the exception: it is answered here, and BeginPaint and
// EndPaint have to run because BeginPaint validates the update area; without it WM_PAINT would
// keep coming.
LRESULT CALLBACK scrollingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE || message == WM_VSCROLL || message == WM_HSCROLL)
        received.push_back({window, message, wParam, lParam});
    // The low word of wParam is the request and the high word may carry a position, so the
    // comparison must be on LOWORD. The bar moves while the message is still being handled.
    if (message == WM_VSCROLL && followLines && LOWORD(wParam) == SB_LINEDOWN)
        SetScrollPos(window, SB_VERT, GetScrollPos(window, SB_VERT) + 1, TRUE);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        painted.push_back(paint.rcPaint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives a copy in order of arrival, so a later clear of the log leaves the result intact.
std::vector<Received> messagesOf(UINT message) {
    std::vector<Received> found;
    for (const Received& r : received)
        if (r.message == message) found.push_back(r);
    return found;
}

class ScrollBarTest : public ::testing::Test {
protected:
    // Runs once for the suite, since registering the same class name a second time would fail. The
    // application has to exist before any window is made.
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        WNDCLASS scrolling{};
        scrolling.lpfnWndProc = scrollingProcedure;
        scrolling.lpszClassName = "TestScrolling";
        scrolling.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        ASSERT_NE(RegisterClass(&scrolling), 0);
    }

    // The logs and the switch are globals that outlive a fixture object, so a test would otherwise
    // start with its predecessor's messages. The list of windows needs no reset because each test
    // gets a new fixture.
    void SetUp() override {
        received.clear();
        painted.clear();
        followLines = false;
    }
    void TearDown() override {
        for (HWND window : made) DestroyWindow(window);
    }

    // A popup without a border has a client area as large as the window, so anything missing from
    // 200 by 100 was taken by a bar.
    HWND make(DWORD style, int width = 200, int height = 100) {
        const HWND window = CreateWindow("TestScrolling", "", WS_POPUP | WS_VISIBLE | style, 10, 10, width, height,
                                         nullptr, nullptr, nullptr, nullptr);
        made.push_back(window);
        return window;
    }

    static RECT client(HWND window) {
        RECT rect{};
        GetClientRect(window, &rect);
        return rect;
    }
    // Reads visibility from the window style, where a shown bar is a set bit. Any value other than
    // SB_VERT is taken as the horizontal bar, so SB_BOTH has no meaning here.
    static bool shows(HWND window, int bar) {
        return (GetWindowLong(window, GWL_STYLE) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
    }
    // The bar belongs to the window's widget and must not be deleted by the caller; null means
    // that the window has no bar of that orientation.
    static QScrollBar* qtBar(HWND window, Qt::Orientation orientation) {
        for (QScrollBar* bar : win32::widgetOfWindow(window)->findChildren<QScrollBar*>())
            if (bar->orientation() == orientation) return bar;
        return nullptr;
    }

    std::vector<HWND> made;
};

TEST_F(ScrollBarTest, TheStylesGiveBarsThatTheClientAreaLeavesOut) {
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The table below uses one thickness for both directions, which holds only while the two
    // metrics agree. With a thickness of 17, both styles together would leave 183 by 83.
    ASSERT_EQ(GetSystemMetrics(SM_CYHSCROLL), bar);
    struct Case {
        DWORD style;
        int width, height;
        int verticalMaximum, horizontalMaximum;
    } cases[] = {
        {0, 200, 100, 0, 0},
        {WS_VSCROLL, 200 - bar, 100, 100, 0},
        {WS_HSCROLL, 200, 100 - bar, 0, 100},
        {WS_VSCROLL | WS_HSCROLL, 200 - bar, 100 - bar, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const HWND window = make(c.style);
        const RECT inside = client(window);
        EXPECT_EQ(inside.right, c.width);
        EXPECT_EQ(inside.bottom, c.height);
        // Starting from -1, which no case expects, shows that the call really wrote its results.
        int low = -1, high = -1;
        EXPECT_TRUE(GetScrollRange(window, SB_VERT, &low, &high));
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, c.verticalMaximum);
        GetScrollRange(window, SB_HORZ, &low, &high);
        EXPECT_EQ(high, c.horizontalMaximum);
        RECT outside{};
        GetWindowRect(window, &outside);
        EXPECT_EQ(outside.right - outside.left, 200);  // the bars lie inside the window
    }
    // Controls keep their own scrolling: an edit with WS_VSCROLL has no window bar.
    const HWND edit = CreateWindow("Edit", "", WS_POPUP | WS_VSCROLL | ES_MULTILINE, 0, 0, 100, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    made.push_back(edit);
    EXPECT_EQ(client(edit).right, 100);
}

TEST_F(ScrollBarTest, TheRangeAndThePageDecideThePositionAndWhetherTheBarShows) {
    // The highest position is the maximum less page - 1, or the maximum itself without a page: 99
    // - 9 = 90 for a page of 10. A page of 50 on 0 to 9 is first cut to 10, which leaves 9 - 9 =
    // 0. When no position beyond the minimum is left the bar hides, unless SIF_DISABLENOSCROLL is
    // given.
    struct Case {
        const char* what;
        UINT mask;
        int minimum, maximum;
        UINT page;
        int position;
        int expectedPosition;
        UINT expectedPage;
        bool shown;
        // Compared only in rows where the bar shows; in the hidden rows the value has no effect.
        bool enabled;
    } cases[] = {
        {"a range larger than the page", SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 50, 50, 10, true, true},
        {"the position held to the last full page", SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 90, 10, true, true},
        {"a position under the range", SIF_RANGE | SIF_POS, 5, 20, 0, 1, 5, 0, true, true},
        {"no page: up to the maximum", SIF_RANGE | SIF_POS, 0, 20, 0, 25, 20, 0, true, true},
        {"the page covers the range: hidden", SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 100, 30, 0, 100, false, true},
        {"a page larger than the range is cut to it", SIF_RANGE | SIF_PAGE, 0, 9, 50, 0, 0, 10, false, true},
        {"an empty range: hidden", SIF_RANGE, 0, 0, 0, 0, 0, 0, false, true},
        {"disable-no-scroll keeps it, greyed", SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 99, 100, 0, 0, 100, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window without bars for each row, so no range, page or position carries over from
        // the row before.
        const HWND window = make(0);
        const SCROLLINFO info{sizeof(SCROLLINFO), c.mask, c.minimum, c.maximum, c.page, c.position, 0};
        // The result is the position after it was held to the range, unlike SetScrollPos, which
        // answers with the previous one.
        EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), c.expectedPosition);
        // Filled with values that no row expects, so a field the call left alone fails the
        // comparison.
        SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 99, -1, -1};
        ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
        EXPECT_EQ(read.nPos, c.expectedPosition);
        EXPECT_EQ(read.nPage, c.expectedPage);
        EXPECT_EQ(shows(window, SB_VERT), c.shown);
        EXPECT_EQ(client(window).right, c.shown ? 200 - GetSystemMetrics(SM_CXVSCROLL) : 200);
        if (c.shown) {
            ASSERT_NE(qtBar(window, Qt::Vertical), nullptr);
            EXPECT_EQ(qtBar(window, Qt::Vertical)->isEnabled(), c.enabled);
            EXPECT_EQ(qtBar(window, Qt::Vertical)->value(), c.expectedPosition);
        }
    }
}

TEST_F(ScrollBarTest, ABarThatComesOrGoesTellsTheWindowItsClientSize) {
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const HWND window = make(0);
    received.clear();
    EXPECT_TRUE(SetScrollRange(window, SB_HORZ, 0, 500, TRUE));
    ASSERT_EQ(messagesOf(WM_SIZE).size(), 1u);
    // A horizontal bar takes from the height, which is the high word of lParam; the width in the
    // low word stays 200.
    EXPECT_EQ(messagesOf(WM_SIZE).back().lParam, MAKELPARAM(200, 100 - bar));
    EXPECT_TRUE(shows(window, SB_HORZ));

    received.clear();
    SetScrollRange(window, SB_HORZ, 0, 700, TRUE);  // already shown: the client stays
    EXPECT_TRUE(messagesOf(WM_SIZE).empty());

    ShowScrollBar(window, SB_BOTH, TRUE);
    EXPECT_EQ(messagesOf(WM_SIZE).back().lParam, MAKELPARAM(200 - bar, 100 - bar));
    // This pointer is used again after the resize at the end, so the test relies on the same Qt
    // bar being kept.
    const QScrollBar* vertical = qtBar(window, Qt::Vertical);
    ASSERT_NE(vertical, nullptr);
    // With both bars shown each stops short of the other, leaving the square corner where they
    // would meet uncovered.
    EXPECT_EQ(vertical->geometry(), QRect(200 - bar, 0, bar, 100 - bar));
    EXPECT_EQ(qtBar(window, Qt::Horizontal)->geometry(), QRect(0, 100 - bar, 200 - bar, bar));

    received.clear();
    // An empty range hides the horizontal bar, and the client area gets its full height back while
    // the vertical bar stays.
    SetScrollRange(window, SB_HORZ, 0, 0, TRUE);
    EXPECT_EQ(messagesOf(WM_SIZE).back().lParam, MAKELPARAM(200 - bar, 100));
    EXPECT_FALSE(shows(window, SB_HORZ));

    // A resized window keeps its bars at its edges.
    SetWindowPos(window, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(client(window).right, 300 - bar);
    EXPECT_EQ(messagesOf(WM_SIZE).back().lParam, MAKELPARAM(300 - bar, 150));
    EXPECT_EQ(vertical->geometry(), QRect(300 - bar, 0, bar, 150));
}

TEST_F(ScrollBarTest, ScrollingTheWholeWindowMovesTheClientAreaOnly) {
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    const HWND window = make(WS_HSCROLL);
    // Any first painting must be finished before the log is cleared, or its area would mix with
    // the one that scrolling uncovers.
    win32::DialogPilot::settle();
    UpdateWindow(window);
    painted.clear();
    // Null rectangles mean the whole client area. Moving it up by 10 uncovers 10 rows at its
    // bottom: with a bar of 17, rows 73 to 83.
    ASSERT_TRUE(ScrollWindow(window, 0, -10, nullptr, nullptr));
    UpdateWindow(window);
    ASSERT_EQ(painted.size(), 1u);
    // The band uncovered at the bottom of the client area, above the bar.
    const RECT& band = painted.front();
    EXPECT_EQ(band.top, 100 - bar - 10);
    EXPECT_EQ(band.bottom, 100 - bar);
    EXPECT_EQ(band.right, 200);
}

TEST_F(ScrollBarTest, PositionsRangesAndArrowsAnswerAsWindowsDoes) {
    const HWND window = make(WS_VSCROLL);
    // A bar made by its style starts with the range 0 to 100, so 40 is taken as it is and the 400
    // below is held to 100.
    EXPECT_EQ(SetScrollPos(window, SB_VERT, 40, TRUE), 0);  // the previous position
    EXPECT_EQ(SetScrollPos(window, SB_VERT, 400, TRUE), 40);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 100);

    EXPECT_TRUE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));
    EXPECT_FALSE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));  // no change
    EXPECT_FALSE(qtBar(window, Qt::Vertical)->isEnabled());
    EXPECT_TRUE(EnableScrollBar(window, SB_VERT, ESB_ENABLE_BOTH));
    EXPECT_TRUE(qtBar(window, Qt::Vertical)->isEnabled());

    EXPECT_TRUE(ShowScrollBar(window, SB_VERT, FALSE));
    EXPECT_FALSE(shows(window, SB_VERT));
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 100);  // a hidden bar keeps its state

    // A window that never had a bar has no scroll state; a dead window has none.
    const HWND plain = make(0);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &info));
    EXPECT_EQ(GetScrollPos(plain, SB_VERT), 0);
    // The handle is a number no window was created with here.
    EXPECT_FALSE(SetScrollRange(reinterpret_cast<HWND>(0x7fff0000), SB_VERT, 0, 10, TRUE));
    EXPECT_FALSE(SetScrollRange(plain, SB_VERT, -2000000000, 2000000000, TRUE));  // wider than a LONG

    // SB_CTL speaks to a scroll-bar control.
    const HWND control = CreateWindow("ScrollBar", "", WS_POPUP | SBS_VERT, 0, 0, 17, 100, nullptr, nullptr, nullptr,
                                      nullptr);
    made.push_back(control);
    SetScrollRange(control, SB_CTL, 0, 10, TRUE);
    EXPECT_EQ(SetScrollPos(control, SB_CTL, 7, TRUE), 0);
    EXPECT_EQ(SendMessage(control, SBM_GETPOS, 0, 0), 7);
    int low = -1, high = -1;
    GetScrollRange(control, SB_CTL, &low, &high);
    EXPECT_EQ(high, 10);
    // With a page: the position stops at the last full page, the range reads back whole,
    // and a page that covers the range greys the control.
    const SCROLLINFO paged{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0};
    EXPECT_EQ(SetScrollInfo(control, SB_CTL, &paged, TRUE), 90);
    SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(control, SB_CTL, &read));
    EXPECT_EQ(read.nMax, 99);
    EXPECT_EQ(read.nPage, 10u);
    EXPECT_TRUE(IsWindowEnabled(control));
    // The mask names the page alone, so the range stays 0 to 99 and the position is held anew: 99
    // - 99 = 0, down from 90. A window's bar would hide at this point, while the control stays and
    // is disabled.
    const SCROLLINFO covering{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 100, 0, 0};
    SetScrollInfo(control, SB_CTL, &covering, TRUE);
    EXPECT_EQ(GetScrollPos(control, SB_CTL), 0);
    EXPECT_FALSE(IsWindowEnabled(control));
}

TEST_F(ScrollBarTest, ClicksOnTheBarReachTheWindowWhichMovesIt) {
    const HWND window = make(WS_VSCROLL);
    QScrollBar* bar = qtBar(window, Qt::Vertical);
    ASSERT_NE(bar, nullptr);
    // Pending events are handled first, because the click point is computed from the bar's size.
    QApplication::processEvents();

    // A click on the down arrow at the bottom of the bar: the window does not
    // move the bar, so it stays.
    const QPointF arrow(bar->width() / 2.0, bar->height() - 3.0);
    auto click = [&] {
        // Press and release are sent directly, one right after the other, so no timer that repeats
        // a held arrow gets a turn between them. The release lists no button as still held, as Qt
        // expects.
        QMouseEvent press(QEvent::MouseButtonPress, arrow, bar->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, arrow, bar->mapToGlobal(arrow), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
    };
    click();
    std::vector<Received> scrolls = messagesOf(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].window, window);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_LINEDOWN);
    // Zero marks a window's own bar; a scroll-bar control would put its handle here.
    EXPECT_EQ(scrolls[0].lParam, 0);
    EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);
    EXPECT_EQ(bar->value(), 0);

    // A window that follows the lines moves it by one.
    followLines = true;
    click();
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 1);
    EXPECT_EQ(bar->value(), 1);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksItsPositionUntilItIsLetGo) {
    const HWND window = make(WS_VSCROLL);
    QScrollBar* bar = qtBar(window, Qt::Vertical);
    ASSERT_NE(bar, nullptr);
    // Marking the slider as held and moving it stands in for a mouse drag, with no need to know
    // where the thumb lies.
    bar->setSliderDown(true);
    bar->setSliderPosition(30);
    // While the drag lasts the two positions differ: the tracked one follows the thumb, the other
    // waits for the window to set it.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &info);
    EXPECT_EQ(info.nTrackPos, 30);
    EXPECT_EQ(info.nPos, 0);  // the position is the window's to set
    bar->setSliderDown(false);

    const std::vector<Received> scrolls = messagesOf(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 3u);
    // The request is in the low word and the thumb's position, 30, in the high word. Letting go
    // adds SB_THUMBPOSITION with the same position and then SB_ENDSCROLL, which makes three
    // messages.
    EXPECT_EQ(scrolls[0].wParam, MAKEWPARAM(SB_THUMBTRACK, 30));
    EXPECT_EQ(scrolls[1].wParam, MAKEWPARAM(SB_THUMBPOSITION, 30));
    EXPECT_EQ(LOWORD(scrolls[2].wParam), SB_ENDSCROLL);
    EXPECT_EQ(bar->value(), 0);  // not taken by the window: the thumb goes back
}

}  // namespace
