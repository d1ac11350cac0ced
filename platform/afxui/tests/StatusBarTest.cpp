// The status bar's panes: a pane with a picture draws it before its text and
// is wider by it; the pointer over a pane shows the pane's tooltip.
#include <gtest/gtest.h>

#include "afxui/CStatusBar.h"
#include "afxui/afxwin.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Paints into a memory picture of the bar's size, so pixels can be read.
class PaintedBar : public CStatusBar {
public:
    using CStatusBar::DrawPanes;
};

HBITMAP solidPicture(int width, int height, COLORREF colour) {
    HDC screen = ::GetDC(nullptr);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(picture));
    RECT all{0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return picture;
}

TEST(StatusBarTest, APaneWithAPictureDrawsItBeforeItsTextAndGrowsByIt) {
    win32::ensureGuiApplication();
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 200)));
    PaintedBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR, 0};
    bar.SetIndicators(panes, 2);
    bar.SetPaneInfo(1, 0, SBPS_NORMAL, 60);
    bar.SetWindowPos(nullptr, 0, 0, 400, 24, SWP_NOZORDER);
    RECT before{};
    bar.GetItemRect(1, &before);

    HBITMAP icon = solidPicture(15, 15, RGB(255, 0, 0));
    bar.SetPaneIcon(1, icon);
    bar.SetPaneTipText(1, "Controller");
    EXPECT_EQ(bar.GetPaneIcon(1), icon);
    EXPECT_EQ(bar.GetPaneTipText(1), CString("Controller"));
    RECT after{};
    bar.GetItemRect(1, &after);
    EXPECT_GT(after.right - after.left, before.right - before.left + 15);
    EXPECT_EQ(after.right, before.right);  // the panes still end at the bar's right

    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 400, 24);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(canvas));
    RECT client{0, 0, 400, 24};
    bar.DrawPanes(dc, client);
    // The picture sits inside the pane's left edge, the message pane has none.
    EXPECT_EQ(::GetPixel(dc, after.left + 10, 12), RGB(255, 0, 0));
    EXPECT_NE(::GetPixel(dc, 10, 12), RGB(255, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(canvas));
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);

    // The pointer over the pane shows its tooltip, over the message pane none.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(after.left + 20, 10));
    EXPECT_EQ(win32::windowToolTip(bar.m_hWnd), "Controller");
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(win32::windowToolTip(bar.m_hWnd), "");

    // Without a picture (or with no bitmap) the pane is as before.
    bar.SetPaneIcon(1, nullptr);
    RECT removed{};
    bar.GetItemRect(1, &removed);
    EXPECT_EQ(removed.left, before.left);
    bar.SetPaneIcon(7, icon);  // no such pane: nothing happens
    bar.DestroyWindow();
    frame.DestroyWindow();
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(icon));
}

}  // namespace
