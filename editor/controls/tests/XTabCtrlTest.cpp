// The tab control with disabled tabs: its pages, the user's clicks on
// enabled and disabled tabs, stepping between tabs and mouse-over tracking.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "afxui/CFrameWnd.h"
#include "controls/CXTabCtrl.h"
#include "win32ui/commctrl.h"
#include "win32ui/styles.h"

namespace {

// Each test gets a frame with a tab control of three pages. The members are destroyed in reverse
// order, pages first and the frame last, after TearDown has destroyed the windows while all the
// objects still exist.
class XTabCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(nullptr, "dialog", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
        ASSERT_TRUE(tabs.CreateEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 260), &dialog, 100));
        for (const char* text : {"General", "Colours", "Layout"}) {
            auto page = std::make_unique<CWnd>();
            // The pages are created without WS_VISIBLE, so a page seen as shown was shown by the
            // tab control.
            ASSERT_TRUE(page->CreateEx(0, "STATIC", text, WS_CHILD, CRect(0, 0, 100, 50), &tabs, 0));
            // The control gets a plain pointer and the vector keeps the ownership. Moving the
            // unique_ptr, or growing the vector, leaves the page object at its address.
            tabs.AppendPage(page.get(), text);
            pages.push_back(std::move(page));
        }
    }
    void TearDown() override { dialog.DestroyWindow(); }

    // Reads the page's own style bit: the frame is created without WS_VISIBLE, so a test of real
    // visibility would fail for every page.
    bool shown(int page) const { return (pages[static_cast<std::size_t>(page)]->GetStyle() & WS_VISIBLE) != 0; }
    // Presses and releases at the middle of the tab. SendMessage returns after the control has
    // handled the message, so callers can check the result at once. A failed ASSERT leaves only
    // this helper, not the calling test.
    void click(int tab) {
        RECT r{};
        ASSERT_TRUE(tabs.GetItemRect(tab, &r));
        tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    void moveOver(int tab) {
        RECT r{};
        ASSERT_TRUE(tabs.GetItemRect(tab, &r));
        tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    CFrameWnd dialog;
    CXTabCtrl tabs;
    std::vector<std::unique_ptr<CWnd>> pages;
};

TEST_F(XTabCtrlTest, PagesShowWithTheirTabsAndDisabledTabsCannotBeChosen) {
    EXPECT_NE(tabs.GetStyle() & TCS_OWNERDRAWFIXED, 0u) << "the control draws its tabs";
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    CRect placed;
    pages[1]->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates; converting them makes the expected position
    // independent of where the frame stands.
    tabs.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, 4);
    EXPECT_EQ(placed.top, 28);

    click(1);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(0));

    tabs.SetTabState(2, FALSE);
    click(2);
    EXPECT_EQ(tabs.GetCurSel(), 1) << "a click on a disabled tab keeps the tab before";
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(2));
    // The refusal covers activation from code as well as the user's click.
    EXPECT_FALSE(tabs.ActivatePage(2));

    // Disabling the current tab only greys it.
    tabs.SetTabState(1, FALSE);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(tabs.ActivatePage(1)) << "the current tab is active already";
    // Enabled again so that tab 2 is the only disabled one in the checks by text.
    tabs.SetTabState(1, TRUE);

    EXPECT_TRUE(tabs.ActivateByText("General"));
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_FALSE(tabs.ActivateByText("general")) << "texts compare with their case";
    EXPECT_FALSE(tabs.ActivateByText("Layout")) << "a disabled tab";
}

// Starts on tab 0 with tab 2 disabled: one step forward reaches 1, and the next finds only the
// disabled tab and fails without moving the selection.
TEST_F(XTabCtrlTest, SteppingSkipsDisabledTabsAndDoesNotWrap) {
    tabs.SetTabState(2, FALSE);
    EXPECT_TRUE(tabs.ActivateAdjacent(TRUE));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_FALSE(tabs.ActivateAdjacent(TRUE)) << "forward from the last enabled tab";
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(tabs.ActivateAdjacent(FALSE));
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_FALSE(tabs.ActivateAdjacent(FALSE)) << "no wrap-around backwards";
    EXPECT_TRUE(shown(0));

    // Removing tab 1 of 0, 1, 2 turns Layout from index 2 into 1; its disabled state has to follow
    // the page, not the index.
    tabs.RemovePage(1);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_FALSE(tabs.GetTabState(1)) << "the disabled tab moved up with its state";
    tabs.RemoveAllPages();
    EXPECT_EQ(tabs.GetItemCount(), 0);
    // With no tabs left, stepping reports failure.
    EXPECT_FALSE(tabs.ActivateAdjacent(TRUE));
}

TEST_F(XTabCtrlTest, OnlyAMouseOverColourTracksTheMouse) {
    moveOver(1);
    EXPECT_EQ(tabs.GetHotTab(), -1);
    EXPECT_FALSE(tabs.IsHoverTimerRunning()) << "no timer without a mouse-over colour";

    tabs.SetHotTextColor(RGB(255, 0, 0));
    // The same move as before now counts, so the colour alone decides whether the mouse is
    // tracked.
    moveOver(1);
    EXPECT_EQ(tabs.GetHotTab(), 1);
    EXPECT_TRUE(tabs.IsHoverTimerRunning());
    // The move that ends one highlight does not start the next: the result is -1, not 2.
    moveOver(2);
    EXPECT_EQ(tabs.GetHotTab(), -1) << "leaving the tab ends its highlight";
    // The timer finds the cursor outside every tab and stops.
    tabs.SendMessage(WM_TIMER, CXTabCtrl::kHoverTimer);
    EXPECT_FALSE(tabs.IsHoverTimerRunning());
}

}  // namespace
