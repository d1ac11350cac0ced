// The text tool bar's language selector: its list in columns of one screen
// height, and the chosen language reported to the owner.
#include <gtest/gtest.h>

#include "afxui/CFrameWnd.h"
#include "controls/CTextToolBarCtrl.h"
#include "win32ui/menus.h"
#include "win32ui/testing.h"

namespace {

class Owner : public CFrameWnd {
public:
    LRESULT OnLanguage(WPARAM, LPARAM l) {
        reported.push_back(reinterpret_cast<const CProjLangSelectedMsg*>(l)->m_nLanguage);
        return 0;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    std::vector<int> reported;
    std::vector<UINT> commands;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CFrameWnd)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguage)
END_MESSAGE_MAP()

std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("Language " + std::to_string(i + 1));
    return names;
}

TEST(TextToolBarTest, ALongLanguageListGoesOnInAColumnPerScreen) {
    CTextToolBarCtrl bar;
    bar.SetLanguageNames(Names(40));
    bar.SetCurrentLanguage(2);
    const auto items = bar.LanguageMenuItems(30);
    ASSERT_EQ(items.size(), 40u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].newColumn, i == 30) << "item " << i + 1;
        EXPECT_EQ(items[i].checked, i == 2);
        EXPECT_EQ(items[i].command, 32770u + i);
    }
    EXPECT_EQ(items[30].text, "Language 31");
    // A screen too small for even one item still gives one item a column.
    EXPECT_TRUE(bar.LanguageMenuItems(0)[1].newColumn);
    bar.SetLanguageNames({});
    EXPECT_TRUE(bar.LanguageMenuItems(30).empty());
}

TEST(TextToolBarTest, TheChosenLanguageIsReportedToTheOwner) {
    Owner owner;
    ASSERT_TRUE(owner.Create(nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CTextToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 300, 30), &owner, 100));
    ASSERT_TRUE(bar.CreateButtons());
    EXPECT_EQ(bar.GetButtonCount(), 18);
    bar.SetLanguageNames(Names(5));

    win32::PopupMenuSink menus;
    menus.queueChoice(32770 + 3);
    bar.ShowLanguageMenu();
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0].items.size(), 5u);
    EXPECT_EQ(owner.reported, std::vector<int>{3}) << "message 32872 carries the language";
    EXPECT_EQ(bar.GetCurrentLanguage(), 3);

    // The font sizes are the first submenu of the owner's menu.
    HMENU menu = CreateMenu();
    HMENU sizes = CreatePopupMenu();
    AppendMenu(sizes, MF_STRING, 40001, "8");
    AppendMenu(sizes, MF_STRING, 40002, "16");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sizes), "Sizes");
    bar.SetFontSizeMenu(menu);
    menus.queueChoice(40002);
    EXPECT_EQ(bar.ShowFontSizeMenu(), 40002u);
    EXPECT_EQ(owner.commands, std::vector<UINT>{40002});
    DestroyMenu(menu);

    // A language past the list is refused and reports nothing.
    EXPECT_FALSE(bar.SelectLanguage(5));
    EXPECT_EQ(owner.reported.size(), 1u);
    owner.DestroyWindow();
}

}  // namespace
