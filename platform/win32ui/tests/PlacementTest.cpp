// Top-level windows' size bounds, deferred positioning, placement, the
// system menu and the size-grip bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "win32ui/application.h"
#include "win32ui/dwmapi.h"
#include "win32ui/testing.h"
#include "win32ui/menus.h"
#include "win32ui/windows.h"

namespace {

// Shared with the window procedure, which gets no pointer to the test. A test fills the bounds and
// sets answerBounds; until then the procedure leaves sizes to DefWindowProc.
MINMAXINFO bounds{};
bool answerBounds = false;

LRESULT CALLBACK boundedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO && answerBounds) {
        // Only the two tracking sizes are replaced; the structure's other members stay as the
        // caller filled them in.
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = bounds.ptMinTrackSize;
        info->ptMaxTrackSize = bounds.ptMaxTrackSize;
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &boundedProcedure;
        windowClass.lpszClassName = "PlacementTestWindow";
        // The class is not unregistered between tests, so a later SetUp in the same process finds
        // the name taken. The result is therefore not checked; the creation below shows whether
        // the class is usable.
        RegisterClass(&windowClass);
        // The 200 x 100 size matters to later tests: the placement and restore tests expect the
        // width 200 to come back.
        top = CreateWindowEx(0, "PlacementTestWindow", "top", WS_POPUP | WS_SYSMENU, 10, 10, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
    }
    void TearDown() override {
        // Cleared first, so the bounds of one test do not reach the next test's window.
        answerBounds = false;
        DestroyWindow(top);
    }
    // Gives screen coordinates, also for a child window. If the call fails the rectangle stays all
    // zero.
    RECT rectOf(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }

    HWND top = nullptr;
};

TEST_F(PlacementTest, SizesKeepToTheBoundsTheWindowAsksFor) {
    // Switched on after SetUp has created the window, so the bounds act only on the resizing
    // below.
    answerBounds = true;
    bounds.ptMinTrackSize = POINT{150, 80};
    bounds.ptMaxTrackSize = POINT{300, 120};
    struct Case {
        // 100 x 50 is raised to the minimum 150 x 80, 400 x 400 is cut to the maximum 300 x 120,
        // and 250 x 90 lies between them and passes unchanged.
        int cx, cy, expectedCx, expectedCy;
    } cases[] = {{100, 50, 150, 80}, {400, 400, 300, 120}, {250, 90, 250, 90}};
    for (const Case& c : cases) {
        SetWindowPos(top, nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
        const RECT rect = rectOf(top);
        EXPECT_EQ(rect.right - rect.left, c.expectedCx) << c.cx;
        EXPECT_EQ(rect.bottom - rect.top, c.expectedCy) << c.cy;
    }
}

TEST_F(PlacementTest, DeferredMovesApplyTogetherAndAGoneWindowDropsTheBatch) {
    const HWND a = CreateWindowEx(0, "Static", "a", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    const HWND b = CreateWindowEx(0, "Static", "b", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    HDWP batch = BeginDeferWindowPos(2);
    // The batch handle may change with each call, so the returned one replaces it.
    batch = DeferWindowPos(batch, a, nullptr, 5, 6, 20, 30, SWP_NOZORDER);
    batch = DeferWindowPos(batch, b, nullptr, 40, 6, 25, 30, SWP_NOZORDER);
    EXPECT_EQ(rectOf(a).right - rectOf(a).left, 10) << "nothing moves before the end";
    ASSERT_TRUE(EndDeferWindowPos(batch));
    RECT client{};
    GetWindowRect(a, &client);
    // Child positions are given relative to the parent, but GetWindowRect answers in screen
    // coordinates. The RECT is mapped as two points, its corners, before left is compared with 5.
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(client.left, 5);
    EXPECT_EQ(client.right - client.left, 20);
    EXPECT_EQ(rectOf(b).right - rectOf(b).left, 25);

    // From here b is a stale handle, which the second batch then names.
    DestroyWindow(b);
    batch = BeginDeferWindowPos(2);
    batch = DeferWindowPos(batch, a, nullptr, 0, 0, 50, 50, SWP_NOZORDER);
    // A null result means the batch is gone, so EndDeferWindowPos must not be called with it. The
    // move already recorded for the first child is lost too: its width stays 20, as the first
    // batch left it, and does not become 50.
    EXPECT_EQ(DeferWindowPos(batch, b, nullptr, 0, 0, 50, 50, SWP_NOZORDER), nullptr);
    EXPECT_EQ(rectOf(a).right - rectOf(a).left, 20);
}

TEST_F(PlacementTest, PlacementRoundTripsAndComesBackOnScreen) {
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    // The length went in as 0 and has to come back filled in, because SetWindowPlacement below is
    // given this same structure.
    EXPECT_EQ(placement.length, sizeof(WINDOWPLACEMENT));
    const RECT saved = placement.rcNormalPosition;
    // Moves and resizes the window first; otherwise the restored placement would match without
    // anything having happened.
    SetWindowPos(top, nullptr, 60, 70, 120, 90, SWP_NOZORDER);
    ASSERT_TRUE(SetWindowPlacement(top, &placement));
    // The caller's structure must come back from the call unchanged.
    EXPECT_TRUE(EqualRect(&saved, &placement.rcNormalPosition));
    RECT now = rectOf(top);
    EXPECT_TRUE(EqualRect(&now, &saved));

    // Far off the screen, but still 200 x 100: the position may be corrected, the size may not.
    placement.rcNormalPosition = RECT{-50000, -50000, -49800, -49900};
    ASSERT_TRUE(SetWindowPlacement(top, &placement));
    now = rectOf(top);
    EXPECT_EQ(now.right - now.left, 200);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT overlap{};
    // IntersectRect is true only for an overlap that is not empty, so a part of the window on the
    // screen is enough.
    EXPECT_TRUE(IntersectRect(&overlap, &now, &screen)) << "brought onto the work area";

    // The structure is 44 bytes long: three 4-byte members, two points and a rectangle. A length
    // of 40 does not match and is refused.
    placement.length = 40;
    EXPECT_FALSE(SetWindowPlacement(top, &placement));
}

TEST_F(PlacementTest, RestoreBringsAMinimisedOrMaximisedWindowBack) {
    struct Case {
        int before;
        int command;
        // SW_SHOW makes a window visible without restoring it, so after a minimise it stays
        // iconic; SW_RESTORE ends both states.
        BOOL iconicAfter;
    };
    const Case cases[] = {
        {SW_SHOWMINIMIZED, SW_RESTORE, FALSE},
        {SW_SHOWMAXIMIZED, SW_RESTORE, FALSE},
        {SW_SHOWMINIMIZED, SW_SHOW, TRUE},
    };
    for (const Case& c : cases) {
        ShowWindow(top, c.before);
        ShowWindow(top, c.command);
        EXPECT_EQ(IsIconic(top), c.iconicAfter) << c.before << " then " << c.command;
        if (c.before == SW_SHOWMAXIMIZED) {
            RECT now = rectOf(top);
            EXPECT_EQ(now.right - now.left, 200) << "back to its normal size";
        }
        // The last case leaves the window minimised. Restoring after each case gives the next one
        // a normal window to start from.
        ShowWindow(top, SW_RESTORE);
    }
}

// What the window manager is told it may do with a top-level window's size:
// a captioned frame without a sizing border or a maximise box keeps the size
// the program gives it (smallest = largest) and shows no maximise button;
// the program's own sizing, a maximise and a style change still reach it.
TEST_F(PlacementTest, AFrameWithoutASizingBorderKeepsTheSizeTheProgramGivesIt) {
    struct Case {
        const char* what;
        const char* className;
        DWORD style;
        bool withMenu;
        // True when the smallest and largest sizes must be equal. In the table that needs a
        // caption with neither WS_THICKFRAME nor WS_MAXIMIZEBOX; the frameless pop-up stays free.
        bool fixed;
        bool maximiseButton;
    };
    const Case cases[] = {
        {"modal dialog frame", "#32770", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false, true, false},
        {"captioned pop-up", "PlacementTestWindow", WS_POPUP | WS_CAPTION | WS_SYSMENU, false, true, false},
        {"captioned window with a menu", "PlacementTestWindow", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, true, true,
         false},
        {"sizable dialog", "#32770", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, false, false, false},
        {"main frame", "PlacementTestWindow", WS_OVERLAPPEDWINDOW, true, false, true},
        {"maximise box alone", "PlacementTestWindow", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, false,
         false, true},
        {"frameless pop-up", "PlacementTestWindow", WS_POPUP, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No DestroyMenu follows, since under the Win32 rules a menu attached to a window is
        // destroyed with it.
        const HMENU menu = c.withMenu ? CreateMenu() : nullptr;
        if (menu) AppendMenu(menu, MF_STRING, 100, "&File");
        const HWND window = CreateWindowEx(0, c.className, c.what, c.style, 20, 30, 240, 160, nullptr, menu, nullptr,
                                           nullptr);
        ASSERT_NE(window, nullptr);
        // The size limits are read from the top-level widget around the window's own. The pointer
        // is borrowed and must not be used after DestroyWindow at the end of the pass.
        const QWidget* shown = win32::widgetOfWindow(window)->window();
        const auto isFixed = [&] { return shown->minimumSize() == shown->maximumSize(); };
        EXPECT_EQ(isFixed(), c.fixed);
        // The limits equal the size passed to CreateWindowEx, for the window with a menu as well.
        if (c.fixed) EXPECT_EQ(shown->maximumSize(), QSize(240, 160));
        // The button hint is compared only for captioned windows; the frameless pop-up has no
        // title bar to show it in.
        if (c.style & WS_CAPTION)
            EXPECT_EQ(shown->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), c.maximiseButton);
        ShowWindow(window, SW_SHOW);

        // The program sizes it as before, and it keeps the new size.
        ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 300, 180, SWP_NOMOVE | SWP_NOZORDER));
        EXPECT_EQ(rectOf(window).right - rectOf(window).left, 300);
        EXPECT_EQ(rectOf(window).bottom - rectOf(window).top, 180);
        EXPECT_TRUE(MoveWindow(window, 10, 10, 260, 170, TRUE));
        EXPECT_EQ(rectOf(window).right - rectOf(window).left, 260);
        // The limits must move along with each size the program sets. Had they stayed at 300 x
        // 180, the window would be held to a size it no longer has.
        EXPECT_EQ(isFixed(), c.fixed);
        if (c.fixed) EXPECT_EQ(shown->maximumSize(), QSize(260, 170));

        // Maximised by the program it fills the screen; restored, it has its
        // own size again and keeps it.
        ShowWindow(window, SW_SHOWMAXIMIZED);
        // A maximised window needs its limits opened: with smallest and largest both at 260 x 170
        // it could not fill the screen.
        EXPECT_FALSE(isFixed());
        ShowWindow(window, SW_RESTORE);
        EXPECT_EQ(rectOf(window).right - rectOf(window).left, 260);
        EXPECT_EQ(isFixed(), c.fixed);

        // A sizing border given and taken away again.
        SetWindowLong(window, GWL_STYLE, static_cast<LONG>(c.style | WS_THICKFRAME | WS_VISIBLE));
        // SetWindowLong replaces the whole style, so WS_VISIBLE is passed again to keep the shown
        // window's bit. For the cases that already have WS_THICKFRAME, neither call changes the
        // border.
        EXPECT_FALSE(isFixed()) << "with a sizing border";
        SetWindowLong(window, GWL_STYLE, static_cast<LONG>(c.style | WS_VISIBLE));
        EXPECT_EQ(isFixed(), c.fixed) << "without it again";
        DestroyWindow(window);
    }
}

TEST_F(PlacementTest, SystemMenuHasTheCommandsTheStyleAllows) {
    const HWND dialogLike = CreateWindowEx(0, "PlacementTestWindow", "d", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 50,
                                           50, nullptr, nullptr, nullptr, nullptr);
    // FALSE asks for the window's own menu; TRUE would reset it to the default one.
    const HMENU small = GetSystemMenu(dialogLike, FALSE);
    ASSERT_EQ(GetMenuItemCount(small), 3);
    EXPECT_EQ(GetMenuItemID(small, 0), static_cast<UINT>(SC_MOVE));
    EXPECT_EQ(GetMenuItemID(small, 2), static_cast<UINT>(SC_CLOSE));
    DestroyWindow(dialogLike);

    // The style is changed before this window's system menu is first fetched. The sizing border
    // and the two boxes account for the longer list below.
    SetWindowLong(top, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    const HMENU menu = GetSystemMenu(top, FALSE);
    ASSERT_NE(menu, nullptr);
    // A second request must return the same handle, or changes a program made to its menu would be
    // lost.
    EXPECT_EQ(GetSystemMenu(top, FALSE), menu);
    // The 0 is the separator before Close, which has no command of its own.
    const UINT expected[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(menu, i), expected[i]) << i;
    // A child without WS_SYSMENU has no system menu. It is not destroyed here, because it goes
    // with its parent in TearDown.
    const HWND child = CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetSystemMenu(child, FALSE), nullptr);
}

TEST(SizeGrip, TheSystemBitmapIsAvailable) {
    // With a null instance the bitmap comes from the system's own resources, so this test needs no
    // window and no fixture.
    const HBITMAP grip = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_SIZE));
    ASSERT_NE(grip, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObject(reinterpret_cast<HGDIOBJ>(grip), sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 16);
    DeleteObject(reinterpret_cast<HGDIOBJ>(grip));
}


// The desktop's frame lies around a captioned window's rectangle; a window
// without a caption has none, and a window placed at the screen's corner is
// moved by the desktop until its frame fits, which the frame bounds foretell.
TEST_F(PlacementTest, TheFrameBoundsAreTheWindowAndTheDesktopsFrameAroundIt) {
    const HWND framed = CreateWindowEx(0, "PlacementTestWindow", "framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                       200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(framed, nullptr);
    ShowWindow(top, SW_SHOW);
    // Both windows are visible and settled before the bounds are read, since the frame is put on
    // by the desktop and not by the program.
    win32::DialogPilot::settle();
    RECT frame{}, bare{};
    // The call answers with an HRESULT, where 0 is success.
    ASSERT_EQ(DwmGetWindowAttribute(framed, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame), 0);
    ASSERT_EQ(DwmGetWindowAttribute(top, DWMWA_EXTENDED_FRAME_BOUNDS, &bare, sizeof bare), 0);
    const RECT window = rectOf(framed);
    // The comparisons allow equality, so a desktop that draws no frame also passes.
    EXPECT_LE(frame.left, window.left);
    EXPECT_LE(frame.top, window.top);
    EXPECT_GE(frame.right, window.right);
    EXPECT_GE(frame.bottom, window.bottom);
    const RECT plain = rectOf(top);
    EXPECT_TRUE(bare.left == plain.left && bare.top == plain.top && bare.right == plain.right &&
                bare.bottom == plain.bottom)
        << "a window without a caption has no frame";

    // Placed with its frame just on the screen, it stays where it was put.
    SetWindowPos(framed, nullptr, window.left - frame.left, window.top - frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The target is the frame's own thickness. If the window were at 100 and its frame began at
    // 92, it would be placed at 8, and the frame would start at 0, just on the screen.
    win32::DialogPilot::settle();
    const RECT placed = rectOf(framed);
    EXPECT_EQ(placed.left, window.left - frame.left);
    EXPECT_EQ(placed.top, window.top - frame.top);

    EXPECT_NE(DwmGetWindowAttribute(framed, 1, &frame, sizeof frame), 0) << "another attribute";
    // The size must be that of a RECT, 16 bytes; 4 is refused.
    EXPECT_NE(DwmGetWindowAttribute(framed, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, 4), 0) << "a wrong size";
    EXPECT_NE(DwmGetWindowAttribute(nullptr, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame), 0) << "no window";
    DestroyWindow(framed);
}

}  // namespace
