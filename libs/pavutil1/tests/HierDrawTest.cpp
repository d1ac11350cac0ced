// The tree list box: the icon strip, line heights, the open list, scrolling
// children into view and drawing a line.
#include <gtest/gtest.h>

#include <QImage>

#include "HierDraw.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"
#include "window_test_ids.h"

namespace {

// A null name stands for the running program, which carries the icon strip.
HINSTANCE testProgram() { return GetModuleHandle(nullptr); }

class HierDraw : public ::testing::Test {
protected:
    // Runs after each test, also where DrawInit was not called, so both functions must accept a
    // record that is still zeroed.
    void TearDown() override {
        HierDraw_DrawCloseAll(&draw_);
        HierDraw_DrawTerm(&draw_);
    }
    sHIERDRAW draw_{};
};

TEST_F(HierDraw, TheStripGivesTheIconSizeAndTheLineHeight) {
    draw_.textHeight = 13;
    ASSERT_TRUE(HierDraw_DrawInit(testProgram(), IDB_HIER_STRIP, 1, 3, TRUE, &draw_, TRUE));
    EXPECT_EQ(draw_.iconWidth, 16);
    EXPECT_EQ(draw_.iconHeight, 16);
    // The line is as high as the larger of icon and text: 16 against 13 here, and 20 once the text
    // height is raised below. Measuring takes the current text height, without a new DrawInit.
    EXPECT_EQ(draw_.lineHeight, 16);
    EXPECT_EQ(draw_.lines, 1u);
    MEASUREITEMSTRUCT measure{};
    HierDraw_OnMeasureItem(nullptr, &measure, &draw_);
    EXPECT_EQ(measure.itemHeight, 16u);
    draw_.textHeight = 20;
    HierDraw_OnMeasureItem(nullptr, &measure, &draw_);
    EXPECT_EQ(measure.itemHeight, 20u);

    sHIERDRAW missing{};
    EXPECT_FALSE(HierDraw_DrawInit(testProgram(), 9999, 1, 3, TRUE, &missing, TRUE));
    // DrawTerm must also accept a record whose DrawInit failed.
    HierDraw_DrawTerm(&missing);
}

TEST_F(HierDraw, TheOpenListFollowsOpeningAndClosing) {
    EXPECT_FALSE(HierDraw_IsOpened(&draw_, 7));
    HierDraw_CloseItem(&draw_, 7);
    EXPECT_EQ(draw_.openCount, 0);
    for (DWORD value : {7u, 9u, 11u}) HierDraw_OpenItem(&draw_, value);
    EXPECT_TRUE(HierDraw_IsOpened(&draw_, 9));
    HierDraw_CloseItem(&draw_, 5);  // not open: nothing changes
    EXPECT_EQ(draw_.openCount, 3);
    // Removes the middle entry of three; the ones on either side must survive.
    HierDraw_CloseItem(&draw_, 9);
    EXPECT_FALSE(HierDraw_IsOpened(&draw_, 9));
    EXPECT_TRUE(HierDraw_IsOpened(&draw_, 11));
    HierDraw_CloseItem(&draw_, 7);
    HierDraw_CloseItem(&draw_, 11);
    EXPECT_EQ(draw_.openCount, 0);
    // Closing the last item also gives up the list itself, not just its count.
    EXPECT_EQ(draw_.openItems, nullptr);
}

TEST_F(HierDraw, ShowKidsScrollsTheChildrenIntoViewBelowTheOpenedLine) {
    win32::ensureGuiApplication();
    // Without LBS_NOINTEGRALHEIGHT the list box could shrink to whole lines, and the height of 159
    // used below would be lost.
    const HWND list = CreateWindowEx(0, "ListBox", "", WS_POPUP | LBS_NOINTEGRALHEIGHT, 0, 0, 120, 159, nullptr,
                                     nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    RECT client{};
    GetClientRect(list, &client);
    ASSERT_EQ(client.bottom, 159);
    // Thirty lines leave room below the tested ones, so the end of the list does not limit
    // scrolling.
    for (int i = 0; i < 30; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
    draw_.lineHeight = 16;
    struct Case {
        int top, line, children, expectedTop;
    };
    const Case cases[] = {
        {0, 5, 8, 4},    // the last child ends at the bottom
        {0, 5, 3, 0},    // they fit already
        {0, 5, 20, 5},   // too many: the opened line goes to the top, not past it
        {3, 8, 2, 3},
    };
    for (const Case& c : cases) {
        SendMessage(list, LB_SETTOPINDEX, c.top, 0);
        HierDraw_ShowKids(&draw_, list, c.line, c.children);
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), c.expectedTop) << c.line << " " << c.children;
    }
    DestroyWindow(list);
}

TEST_F(HierDraw, ALineShowsItsIconAfterTheIndentAndNoLineDrawsNothing) {
    win32::ensureGuiApplication();
    ASSERT_TRUE(HierDraw_DrawInit(testProgram(), IDB_HIER_STRIP, 1, 3, FALSE, &draw_, TRUE));
    draw_.textHeight = 13;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP surface = CreateCompatibleBitmap(dc, 120, 16);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(surface));
    DRAWITEMSTRUCT item{};
    item.hDC = dc;
    item.rcItem = {0, 0, 120, 16};
    item.itemAction = ODA_DRAWENTIRE;
    // An item number of -1 means that there is no line, as in an empty list box.
    item.itemID = UINT(-1);
    HierDraw_OnDrawItem(nullptr, &item, 1, 0, "x", 0, 1, &draw_);
    // Copied by value to keep the state before the second drawing; the reference taken later shows
    // the bitmap itself.
    const QImage before = *win32::imageOfBitmap(surface);
    item.itemID = 0;
    HierDraw_OnDrawItem(nullptr, &item, 1, 0, "x", 0, 1, &draw_);
    const QImage& after = *win32::imageOfBitmap(surface);
    // This point lies inside the icon's area, so black, the colour of the new bitmap, proves that
    // the first call drew nothing there.
    EXPECT_EQ(before.pixel(25, 8), qRgb(0, 0, 0));
    // Level 1: the icon starts at 16 + 2; column 1 of the strip is blue, its
    // two left columns are the background, which takes the window colour.
    EXPECT_EQ(after.pixel(18 + 8, 8), qRgb(0, 0, 255));
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(after.pixel(18, 8), qRgb(GetRValue(window), GetGValue(window), GetBValue(window)));
    // The DC goes first, because a bitmap should not be deleted while it is selected into one.
    DeleteDC(dc);
    DeleteObject(reinterpret_cast<HGDIOBJ>(surface));
}

}  // namespace
