// A macro tool bar placed in its group box.
#include <gtest/gtest.h>

#include "afxui/CFrameWnd.h"
#include "macrodlg/CMacroToolBar.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"

namespace {

// The halving drops the fraction toward zero: 63 / 2 counts as 31 in the first case and -7 / 2 as
// -3 in the last. Rounding down instead would give 14 there.
TEST(MacroToolBarTest, TheBarIsCentredBelowTheCaptionAndFivePixelsLower) {
    struct Case {
        int top, height, caption, bar, expected;
    };
    const Case cases[] = {
        {0, 100, 13, 24, 49},    // 13 + (100 - 13 - 24) / 2 + 5
        {40, 100, 13, 24, 89},   // the same box lower in the dialog
        {0, 30, 13, 24, 15},     // a bar taller than the room left: 13 - 3 + 5
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolBarTopInGroupBox(c.top, c.height, c.caption, c.bar), c.expected) << c.height << "/" << c.bar;
}

TEST(MacroToolBarTest, PlacingPutsTheBarInsideItsBoxAndShowsIt) {
    CFrameWnd dialog;
    ASSERT_TRUE(dialog.Create(nullptr, "dialog", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CWnd box;
    ASSERT_TRUE(box.CreateEx(0, "BUTTON", "Commands", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(20, 30, 320, 130), &dialog, 10));
    // Placing depends on the caption's height, so the box gets its font first.
    box.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    CMacroToolBar bar;
    ASSERT_TRUE(bar.Create(0, CRect(0, 0, 200, 24), &dialog, 11));
    PlaceToolBarInGroupBox(bar, box);
    CRect placed;
    bar.GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates, while the box was placed in the dialog's client
    // coordinates.
    dialog.ScreenToClient(&placed);
    EXPECT_GT(placed.left, 20);
    EXPECT_LT(placed.left, 40) << "half a letter from the box's edge";
    EXPECT_GT(placed.top, 30 + 5) << "below the caption";
    EXPECT_LE(placed.bottom, 130);
    // The bar was created with style 0, so only the placing can have made it visible.
    EXPECT_NE(bar.GetStyle() & WS_VISIBLE, 0u);
    dialog.DestroyWindow();
}

}  // namespace
