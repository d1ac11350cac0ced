// The tool bar pop-ups: what they offer and what they tell their parent.
#include <gtest/gtest.h>

#include <vector>

#include "afxui/CFrameWnd.h"
#include "mdutil/ToolBarPopups.h"
#include "win32ui/testing.h"

namespace {

// A real frame window that records what the pop-ups send it, then passes each message on to the
// base class.
class Parent : public CFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The low word of wParam carries the command id.
        commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // The cast holds as long as the notifications reaching this window carry an
        // NMCOLOURPICKED. The fields are copied out because the sender's structure is gone once
        // Show returns.
        const auto* notice = reinterpret_cast<const NMCOLOURPICKED*>(lParam);
        notices.push_back({static_cast<UINT>(wParam), notice->hdr.code, notice->colour});
        return CFrameWnd::OnNotify(wParam, lParam, result);
    }
    struct Notice {
        UINT id, code;
        COLORREF colour;
    };
    std::vector<UINT> commands;
    std::vector<Notice> notices;
};

TEST(ToolBarPopupsTest, TheCommandPaletteSendsTheChosenCommand) {
    Parent parent;
    ASSERT_TRUE(parent.Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    // Stands in for the user: a queued choice becomes the menu's answer, and with none queued the
    // menu counts as dismissed.
    win32::PopupMenuSink menus;
    // The ids are deliberately not in ascending order, so returning 33058 shows that the choice
    // travels as an id and not as a position.
    const UINT commands[] = {33056, 33059, 33060, 33057, 33058, 33061};
    menus.queueChoice(33058);
    // Show deletes the object, so there is no delete here. The -2 matches no index and leaves the
    // items unchecked.
    EXPECT_EQ((new CCoolComboPopup(CPoint(10, 20), &parent, 33065, 6, -2, 2, nullptr, commands))->Show(), 33058u);
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0].at.x, 10);
    EXPECT_EQ(menus.shown()[0].at.y, 20);
    // Two columns do not add an item: the break is a flag on the item at index 3.
    EXPECT_EQ(menus.shown()[0].items.size(), 6u);
    EXPECT_EQ(parent.commands, std::vector<UINT>{33058});
    // Dismissed: nothing is sent.
    EXPECT_EQ((new CCoolComboPopup(CPoint(0, 0), &parent, 33065, 6, -2, 2, nullptr, commands))->Show(), 0u);
    EXPECT_EQ(parent.commands.size(), 1u);
    parent.DestroyWindow();
}

TEST(ToolBarPopupsTest, TheColourPickerReportsAColourOrTheDefault) {
    Parent parent;
    ASSERT_TRUE(parent.Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF)};
    win32::PopupMenuSink menus;
    // Colour ids start at 2, so id 3 is index 1, white.
    menus.queueChoice(3);  // the second colour
    EXPECT_TRUE((new CColourPickerPopup(CPoint(0, 0), &parent, 33070, 2, colours, RGB(0, 0, 0), 2, "Def"))->Show());
    ASSERT_EQ(menus.shown().size(), 1u);
    const auto& items = menus.shown()[0].items;
    ASSERT_EQ(items.size(), 4u);  // the default entry, a separator, two colours
    EXPECT_EQ(items[0].text, "Def");
    EXPECT_EQ(items[2].text, "Black");
    // The separator takes index 1, so the first colour is at index 2.
    EXPECT_TRUE(items[2].checked) << "the current colour is marked";
    EXPECT_EQ(items[3].text, "White");
    menus.queueChoice(1);  // the default entry
    EXPECT_TRUE((new CColourPickerPopup(CPoint(0, 0), &parent, 33070, 2, colours, RGB(0, 0, 0), 2, "Def"))->Show());
    // The queue is empty again, so this one is dismissed: it returns FALSE and adds no notice,
    // which leaves the two counted below.
    EXPECT_FALSE((new CColourPickerPopup(CPoint(0, 0), &parent, 33070, 2, colours, RGB(0, 0, 0), 2, "Def"))->Show());
    ASSERT_EQ(parent.notices.size(), 2u);
    EXPECT_EQ(parent.notices[0].id, 33070u);
    EXPECT_EQ(parent.notices[0].code, kColourPicked);
    EXPECT_EQ(parent.notices[0].colour, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(parent.notices[1].code, kColourDefault);
    // A colour outside the name table falls back to hexadecimal, red first.
    EXPECT_EQ(CColourPickerPopup::ColourName(RGB(0x12, 0x34, 0x56)), "#123456");
    parent.DestroyWindow();
}

}  // namespace
