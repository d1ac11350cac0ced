// The kit's picture control and the tab window.
#include <gtest/gtest.h>

#include "afxui/afxwin.h"
#include "imaging/Dib.h"
#include "win32/memory.h"
#include "win32ui/application.h"

namespace {

// Each test gets its own visible host frame, made in SetUp and destroyed in TearDown, and the
// tests create their windows as children of it. If the frame can't be created, the fatal assertion
// in SetUp keeps the test body from running.
class KitWindows : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        ASSERT_TRUE(frame.Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    }
    void TearDown() override { frame.DestroyWindow(); }
    CFrameWnd frame;
};

TEST_F(KitWindows, ControlTakesAndGivesDibsAndPaints) {
    CKitImageCtrl control;
    ASSERT_TRUE(control.Create(CRect(0, 0, 100, 80), &frame, 7000, TRUE));
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(9, 8, 7));
    // The handle stays the test's own: it is freed right after SetDib, yet the picture is still
    // read further down, so the control has to keep its own copy.
    const HGLOBAL dib = imaging::toDibHandle({image, 24});
    ASSERT_TRUE(control.SetDib(dib));
    GlobalFree(dib);
    EXPECT_EQ(control.GetBitmapWidth(), 6);
    EXPECT_EQ(control.GetBitsPerPixel(), 24);
    for (int mode : {0, 1, 2}) {
        control.m_nPaintSizeMode = mode;
        control.ForceRepaint();  // paints without a picture-size assumption
    }
    const HGLOBAL back = control.GetDib();
    ASSERT_NE(back, 0u);
    // Pixel (5, 3) is the last one of the 6 by 4 picture, so a wrong row order or stride would
    // show here; at 24 bits a row has 18 bytes of pixels padded to 20. The alpha bits are forced
    // on because qRgb sets them and a 24-bit DIB carries none.
    EXPECT_EQ(imaging::fromDibHandle(back).image.pixel(5, 3) | 0xFF000000u, qRgb(9, 8, 7));
    GlobalFree(back);

    // Eight zeroed bytes are too few for a 40-byte BITMAPINFOHEADER, so SetDib must refuse the
    // block.
    const HGLOBAL damaged = GlobalAlloc(GHND, 8);
    EXPECT_FALSE(control.SetDib(damaged));
    GlobalFree(damaged);
    EXPECT_TRUE(control.HasPicture());  // the picture it had stays

    // Setting entry 2 of an empty palette grows it to three entries. Index 256 lies past the last
    // entry of an 8-bit palette and changes nothing.
    control.SetUserPaletteEntry(2, RGB(255, 0, 0));
    ASSERT_EQ(control.GetUserPalette().size(), 3u);
    EXPECT_EQ(control.GetUserPalette()[2], qRgb(255, 0, 0));
    control.SetUserPaletteEntry(256, 0);
    EXPECT_EQ(control.GetUserPalette().size(), 3u);
    control.DestroyWindow();
}

TEST_F(KitWindows, TabWindowShowsOneChildAtATime) {
    CTabWnd tabs;
    ASSERT_TRUE(tabs.Create(&frame, WS_VISIBLE, 7003));
    CKitImageCtrl first, second;
    ASSERT_TRUE(first.Create(CRect(0, 0, 10, 10), &tabs, 7001, TRUE));
    ASSERT_TRUE(second.Create(CRect(0, 0, 10, 10), &tabs, 7002, TRUE));
    // Children of the tab window count for nothing until AddTab names them; the first one added
    // becomes active and the second is hidden.
    EXPECT_EQ(tabs.GetActiveWnd(), nullptr);
    EXPECT_EQ(tabs.AddTab(&first, "Panel"), 0);
    EXPECT_EQ(tabs.AddTab(&second, "Original"), 1);
    EXPECT_EQ(tabs.GetActiveWnd(), &first);
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());
    EXPECT_TRUE(tabs.ActivateTab(&second));
    EXPECT_EQ(tabs.GetTabRow().GetCurSel(), 1);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    EXPECT_FALSE(tabs.ActivateTab(5));
    // The children fill the area below the tabs.
    RECT inside, child;
    // Both children were created 10 by 10, so a matching width proves that the tab window resized
    // the active one. A client rectangle starts at 0, which makes child.right its width.
    tabs.GetInsideRect(&inside);
    second.GetClientRect(&child);
    EXPECT_EQ(child.right, inside.right - inside.left);
    EXPECT_GT(inside.top, 0);
    first.DestroyWindow();
    second.DestroyWindow();
    tabs.DestroyWindow();
}

}  // namespace
