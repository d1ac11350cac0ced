// The folder bar: where its headers and items lie, what a click, a drag, the
// context menu, a double click and the Delete key tell the owner.
#include <gtest/gtest.h>

#include <vector>

#include "controls/CGfxOutBarCtrl.h"
#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"
#include "win32ui/window.h"

namespace {

// Holds a copy of the message's info, so the tests can read it after the send has returned.
struct Notice {
    int code;
    OUTBAR_INFO info;
};

// The owner: writes down every notification and answers a drag as told.
class Owner : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OUTBAR_NOTIFY) {
            notices.push_back({static_cast<int>(wParam), *reinterpret_cast<const OUTBAR_INFO*>(lParam)});
            // This result is the owner's answer to a drag: 1 accepts the move, 0 refuses it.
            return acceptMoves ? 1 : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The codes in the order received, so one comparison checks both which notices came and how
    // many.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Notice& notice : notices) codes.push_back(notice.code);
        return codes;
    }
    std::vector<Notice> notices;
    bool acceptMoves = true;
};

// Each test gets a new owner window with a bar in it that has an image list but no folders yet.
class FolderBarTest : public ::testing::Test {
protected:
    static constexpr int kBarId = 200;

    FolderBarTest() {
        win32::ensureGuiApplication();
        // Switched before the bar exists and back in the destructor, so the tests decide when a
        // timer ticks and later tests are not affected.
        win32::setManualTimers(true);
        EXPECT_TRUE(owner.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 480), nullptr, 0));
        ::CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 460, owner.GetSafeHwnd(),
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBarId)), nullptr, nullptr);
        // The bar takes over the static child created above, found by its id, so that child has to
        // exist first.
        EXPECT_TRUE(bar.SubclassOutBar(kBarId, &owner));
        images = ImageList_Create(32, 32, ILC_COLOR24, 8, 0);
        bar.SetImageList(images, 2);
    }
    // The bar goes before its parent, and the image list last because the bar refers to it.
    ~FolderBarTest() override {
        bar.DestroyWindow();
        owner.DestroyWindow();
        ImageList_Destroy(images);
        win32::setManualTimers(false);
    }
    // Folders of the given sizes; item i of a folder has data i + 1.
    void Fill(const std::vector<int>& sizes) {
        for (std::size_t folder = 0; folder < sizes.size(); ++folder) {
            bar.AddFolder("Folder " + std::to_string(folder + 1), static_cast<DWORD>(folder));
            for (int i = 0; i < sizes[folder]; ++i)
                bar.InsertItem(static_cast<int>(folder), -1, "ignored", i, static_cast<DWORD>(i + 1));
        }
        // Building may leave notices behind; selecting folder 0 and then clearing gives every test
        // the same start.
        bar.SetSelFolder(0);
        owner.notices.clear();
    }
    // The centre of the rectangle packed as a mouse message's lParam, well away from its borders.
    LPARAM At(const CRect& rect) const {
        return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Moves carry no button flag, yet the drag test works with them: the bar goes by the earlier
    // press.
    void Send(UINT message, LPARAM point) { bar.SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, point); }

    Owner owner;
    CGfxOutBarCtrl bar;
    HIMAGELIST images = nullptr;
};

TEST_F(FolderBarTest, TheHeadersAfterTheSelectedFolderStackFromTheBottom) {
    Fill({2, 2, 2});
    bar.SetSelFolder(1);
    // Selecting from code tells the owner too, not just a click.
    ASSERT_EQ(owner.Codes(), std::vector<int>{OUTBAR_FOLDER_SELECTED});
    EXPECT_EQ(owner.notices[0].info.index, 1);
    EXPECT_EQ(owner.notices[0].info.cbID, kBarId);
    CRect client;
    bar.GetClientRect(&client);
    // Headers are 22 high and the first starts at -1, so the second starts at -1 + 22 = 21. With
    // folder 1 selected, the third one moves to the bottom and the items get the space between.
    EXPECT_EQ(bar.GetFolderRect(0).top, -1);
    EXPECT_EQ(bar.GetFolderRect(1).top, 21);
    EXPECT_EQ(bar.GetFolderRect(2).bottom, client.bottom) << "the third header sits at the bottom";
    EXPECT_EQ(bar.GetFolderRect(2).top, client.bottom - 22);
    EXPECT_EQ(bar.GetInsideRect().top, bar.GetFolderRect(1).bottom);
    EXPECT_EQ(bar.GetInsideRect().bottom, bar.GetFolderRect(2).top);
    EXPECT_EQ(bar.HitTest(CPoint(10, client.bottom - 5)).kind, CGfxOutBarCtrl::kHitFolder);

    // Hovering a header starts the 100 ms timer that takes the highlight
    // away once the mouse left the bar.
    Send(WM_MOUSEMOVE, At(bar.GetFolderRect(2)));
    EXPECT_TRUE(win32::isTimerActive(bar.GetSafeHwnd(), CGfxOutBarCtrl::kHoverTimer));
    EXPECT_EQ(win32::timerInterval(bar.GetSafeHwnd(), CGfxOutBarCtrl::kHoverTimer), 100u);
    ::SetCursorPos(5000, 5000);
    // The cursor is now far outside the bar, so this tick takes the highlight away and stops the
    // timer.
    win32::fireTimer(bar.GetSafeHwnd(), CGfxOutBarCtrl::kHoverTimer);
    win32::DialogPilot::settle();
    EXPECT_FALSE(win32::isTimerActive(bar.GetSafeHwnd(), CGfxOutBarCtrl::kHoverTimer));

    // Releasing on the selected folder's header changes nothing.
    owner.notices.clear();
    // Press and release on the same header make a click; here it hits the folder already selected,
    // so no notice may come.
    Send(WM_LBUTTONDOWN, At(bar.GetFolderRect(1)));
    Send(WM_LBUTTONUP, At(bar.GetFolderRect(1)));
    EXPECT_TRUE(owner.notices.empty());
    EXPECT_EQ(bar.GetSelFolder(), 1);
    // Another header selects its folder.
    Send(WM_LBUTTONDOWN, At(bar.GetFolderRect(2)));
    Send(WM_LBUTTONUP, At(bar.GetFolderRect(2)));
    EXPECT_EQ(bar.GetSelFolder(), 2);
    EXPECT_EQ(owner.Codes(), std::vector<int>{OUTBAR_FOLDER_SELECTED});
}

TEST_F(FolderBarTest, ArrowsShowOnlyForItemsOutOfView) {
    Fill({3, 20});
    bar.Invalidate();
    win32::DialogPilot::settle();
    // Painted before the arrows are asked about, here and after the change of folder.
    bar.UpdateWindow();
    EXPECT_FALSE(bar.IsUpArrowShown());
    EXPECT_FALSE(bar.IsDownArrowShown()) << "three items fit";
    bar.SetSelFolder(1);
    bar.UpdateWindow();
    EXPECT_FALSE(bar.IsUpArrowShown());
    ASSERT_TRUE(bar.IsDownArrowShown());
    // Held on the down arrow, each tick scrolls one item; the release four.
    Send(WM_LBUTTONDOWN, At(bar.GetDownArrowRect()));
    EXPECT_TRUE(win32::isTimerActive(bar.GetSafeHwnd(), CGfxOutBarCtrl::kArrowTimer));
    Send(WM_LBUTTONUP, At(bar.GetDownArrowRect()));
    // No tick is fired between press and release, so the four items come from the release alone.
    EXPECT_EQ(bar.GetFirstVisibleItem(), 4);
    EXPECT_TRUE(bar.IsUpArrowShown());
    EXPECT_FALSE(win32::isTimerActive(bar.GetSafeHwnd(), CGfxOutBarCtrl::kArrowTimer));
    Send(WM_LBUTTONDOWN, At(bar.GetUpArrowRect()));
    // Another release step of four leads from 4 back to 0.
    Send(WM_LBUTTONUP, At(bar.GetUpArrowRect()));
    EXPECT_EQ(bar.GetFirstVisibleItem(), 0) << "never above the first item";
}

TEST_F(FolderBarTest, ADraggedItemMovesWhereTheOwnerAcceptsIt) {
    Fill({6});
    // Reads the current order by item data. Fill numbers the data from 1, so the untouched order
    // is 1 to 6.
    const auto order = [&] {
        std::vector<DWORD> data;
        for (int i = 0; i < bar.GetItemCount(); ++i) data.push_back(bar.GetItemData(i));
        return data;
    };
    // Pressed on item 1, out of every item, then onto item 4.
    Send(WM_LBUTTONDOWN, At(bar.GetIconRect(1)));
    // A strip between two icons, 2 pixels clear of each, so that its centre hits no item.
    const CRect gap(bar.GetIconRect(1).left, bar.GetIconRect(1).bottom + 2, bar.GetIconRect(1).right,
                    bar.GetIconRect(2).top - 2);
    // The drag begins once the pressed pointer is off the item.
    Send(WM_MOUSEMOVE, At(gap));
    EXPECT_TRUE(bar.IsDragging());
    Send(WM_MOUSEMOVE, At(bar.GetIconRect(4)));
    EXPECT_EQ(bar.GetInsertionMarker(), 4);
    Send(WM_LBUTTONUP, At(bar.GetIconRect(4)));
    ASSERT_EQ(owner.Codes(), std::vector<int>{OUTBAR_ITEM_MOVED});
    EXPECT_EQ(owner.notices[0].info.folder, 0);
    EXPECT_EQ(owner.notices[0].info.item, 1);
    // Item 1 carries data 2. Taken out, it leaves 1, 3, 4, 5, 6; put in front of data 5, which was
    // at index 4, it ends up at index 3.
    EXPECT_EQ(order(), (std::vector<DWORD>{1, 3, 4, 2, 5, 6})) << "in front of the item that was at 4";

    // A refused drag leaves the items; a click selects and tells.
    owner.acceptMoves = false;
    owner.notices.clear();
    Send(WM_LBUTTONDOWN, At(bar.GetIconRect(0)));
    Send(WM_MOUSEMOVE, At(gap));
    Send(WM_MOUSEMOVE, At(bar.GetIconRect(5)));
    Send(WM_LBUTTONUP, At(bar.GetIconRect(5)));
    // The same order as before: the bar asks first and moves the item only when the owner agrees.
    EXPECT_EQ(order(), (std::vector<DWORD>{1, 3, 4, 2, 5, 6}));
    owner.notices.clear();
    // Press and release on one item without a move between them is a click, not a drag.
    Send(WM_LBUTTONDOWN, At(bar.GetIconRect(2)));
    Send(WM_LBUTTONUP, At(bar.GetIconRect(2)));
    ASSERT_EQ(owner.Codes(), std::vector<int>{OUTBAR_ITEM_CLICKED});
    EXPECT_EQ(owner.notices[0].info.index, 2);
    EXPECT_EQ(bar.GetSelectedItem(), 2);
}

TEST_F(FolderBarTest, KeyModesDecideWhatTheMenuTheDoubleClickAndDeleteAskFor) {
    Fill({4});
    // Catches the popup menus, so the test can queue an answer and look at the entries offered.
    win32::PopupMenuSink menus;
    bar.SetKeyMode(OUTBAR_KEYS_TO_DELETE);
    menus.queueChoice(ID_OUTBAR_ADD_KEY);  // disabled: dismissed
    bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(bar.GetIconRect(1)));
    // Both entries are in the menu in either case; the key mode decides which one is enabled.
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_FALSE(menus.shown()[0].items.at(0).enabled) << "&Add Key";
    EXPECT_TRUE(menus.shown()[0].items.at(1).enabled) << "&Delete Key";
    EXPECT_TRUE(owner.notices.empty());

    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(bar.GetIconRect(3)));
    EXPECT_TRUE(owner.notices.empty()) << "a double click only remembers the item";
    // 0x2E is the Delete key. The first press uses up the item remembered by the double click, so
    // the second has nothing to ask for.
    bar.SendMessage(WM_KEYDOWN, 0x2E, 0);
    bar.SendMessage(WM_KEYDOWN, 0x2E, 0);
    ASSERT_EQ(owner.Codes(), std::vector<int>{OUTBAR_DELETE_KEY}) << "once";
    EXPECT_EQ(owner.notices[0].info.index, 3);

    owner.notices.clear();
    bar.SetKeyMode(OUTBAR_KEYS_TO_ADD);
    // In this mode the double click asks the owner at once instead of remembering the item.
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(bar.GetIconRect(2)));
    menus.queueChoice(ID_OUTBAR_ADD_KEY);
    bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(bar.GetIconRect(0)));
    ASSERT_EQ(owner.Codes(), (std::vector<int>{OUTBAR_ADD_KEY, OUTBAR_ADD_KEY}));
    // The double click reports item 2 and the menu item 0: each names the item under the pointer.
    EXPECT_EQ(owner.notices[0].info.index, 2);
    EXPECT_EQ(owner.notices[1].info.index, 0);
}

TEST_F(FolderBarTest, BadIndicesGiveEmptyAnswers) {
    Fill({2, 1});
    // Fill passes the text "ignored", which must not come back.
    EXPECT_EQ(bar.GetItemText(0), "") << "labels stay empty";
    // 0xFFFF is the answer for an index past the end or below zero.
    EXPECT_EQ(bar.GetItemData(7), 0xFFFFu);
    EXPECT_EQ(bar.GetItemData(-1), 0xFFFFu);
    EXPECT_FALSE(bar.RemoveItem(5));
    bar.SetSelFolder(9);
    // A folder index out of range leaves the selection where it was.
    EXPECT_EQ(bar.GetSelFolder(), 0);
    bar.SetSelFolder(1);
    bar.RemoveFolder(1);
    // Removing the selected last folder moves the selection to the one before it.
    EXPECT_EQ(bar.GetSelFolder(), 0);
    bar.RemoveAllFolders();
    EXPECT_EQ(bar.GetFolderCount(), 0);
    // With no folder left, the item count has no folder to refer to and has to be 0.
    EXPECT_EQ(bar.GetItemCount(), 0);
}

}  // namespace
