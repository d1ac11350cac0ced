// Recent-file lists of their own profile sections, and the menu items that
// show them.
#include <gtest/gtest.h>

#include "afxui/CCmdUI.h"
#include "afxui/CRecentFileList.h"
#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"

namespace {

TEST(RecentFileList, NewestFirstWithoutDuplicatesUpToItsSizeInItsOwnSection) {
    {
        // The scope ends the first application object before another with the same name and key is
        // made, so the second half reads what was stored and not what is still in memory.
        CWinApp app("RecentListTest");
        app.SetRegistryKey("Quen");
        // Holds two files and shows names up to 30 characters wide. The keys count from 1, so
        // list[0] is stored as TPLFile1.
        CRecentFileList list(0, "RecentFileList\\TemplateList", "TPLFile%d", 2, 30);
        list.Add("/t/a.tpl");
        list.Add("/t/b.tpl");
        // Differs from the first path only in case, so it counts as the same file: it moves to the
        // front with its new spelling, and the list is A, b. Adding c then gives c, A and drops b.
        list.Add("/T/A.TPL");
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list[0], CString("/T/A.TPL"));
        EXPECT_EQ(list[1], CString("/t/b.tpl"));
        list.Add("/t/c.tpl");
        EXPECT_EQ(list[1], CString("/T/A.TPL"));
        EXPECT_EQ(list[2], CString()) << "past the end";
        list.WriteList();
        EXPECT_EQ(app.GetProfileString("RecentFileList\\TemplateList", "TPLFile1"), CString("/t/c.tpl"));
        EXPECT_EQ(app.GetProfileString("RecentFileList\\TemplateList", "TPLFile2"), CString("/T/A.TPL"));
        list.Remove(0);
        // An index past the end removes nothing.
        list.Remove(5);
        // With one file left, writing must also clear TPLFile2; otherwise the removed path would
        // come back at the next ReadList.
        list.WriteList();
        EXPECT_EQ(app.GetProfileString("RecentFileList\\TemplateList", "TPLFile1"), CString("/T/A.TPL"));
        EXPECT_EQ(app.GetProfileString("RecentFileList\\TemplateList", "TPLFile2"), CString()) << "removed";
    }
    CWinApp again("RecentListTest");
    again.SetRegistryKey("Quen");
    // Room for 16 files but only one stored: empty entries are not counted.
    CRecentFileList list(0, "RecentFileList\\TemplateList", "TPLFile%d", 16, 30);
    list.ReadList();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0], CString("/T/A.TPL"));
    CRecentFileList other(0, "RecentFileList\\ProjectList", "PRJFile%d", 16, 30);
    other.ReadList();
    EXPECT_EQ(other.GetCount(), 0);
}

// The limit is 30 characters. The second path has 39, so its middle folders give way to "..."
// while the drive and the file name stay. In the last case the name alone is too long and is cut
// after exactly 30 characters, without its folder.
TEST(RecentFileList, LongPathsAreShortenedToTheWidth) {
    CRecentFileList list(0, "Section", "File%d", 4, 30);
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"C:\\Reports\\Plant.tpl", "C:\\Reports\\Plant.tpl"},
        {"C:\\Reports\\Line one\\Station 4\\Plant.tpl", "C:\\...\\Plant.tpl"},
        {"/home/engineer/reports/plant/Plant.tpl", "\\...\\Plant.tpl"},
        {"C:\\A\\A very long template name that never fits.tpl", "A very long template name that"},
    };
    for (const auto& c : cases) {
        // The list holds four files and there are five cases, but the newest is at index 0, so the
        // path just added is the one read.
        list.Add(c.path);
        EXPECT_EQ(std::string(list.GetDisplayName(0).GetString()), c.shown) << c.path;
    }
}

TEST(RecentFileList, TheMenuShowsOneItemPerFileOrTheGreyedPlaceholder) {
    // The ID of the placeholder item; the files take this ID and the ones following it.
    constexpr UINT kFirst = 32790;
    CMenu menu;
    menu.m_hMenu = ::CreatePopupMenu();
    ::AppendMenu(menu.m_hMenu, MF_STRING, 100, "Before");
    ::AppendMenu(menu.m_hMenu, MF_STRING, kFirst, "Recent Template");
    ::AppendMenu(menu.m_hMenu, MF_STRING, 101, "After");
    CRecentFileList list(0, "Section", "File%d", 16, 30);
    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nIndex = 1;
    ui.m_nID = kFirst;
    // With no files the placeholder stays in the menu, greyed, so that a later update still has an
    // item to replace.
    list.UpdateMenu(&ui, kFirst);
    EXPECT_FALSE(ui.m_bEnabled);
    EXPECT_EQ(::GetMenuItemCount(menu.m_hMenu), 3);

    list.Add("/t/a.tpl");
    list.Add("/t/b.tpl");
    CCmdUI again;
    again.m_pMenu = &menu;
    again.m_nIndex = 1;
    again.m_nID = kFirst;
    list.UpdateMenu(&again, kFirst);
    // Two file items take the place of the one placeholder: 3 - 1 + 2 = 4.
    ASSERT_EQ(::GetMenuItemCount(menu.m_hMenu), 4);
    char text[64] = {};
    ::GetMenuString(menu.m_hMenu, kFirst, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 /t/b.tpl");
    ::GetMenuString(menu.m_hMenu, kFirst + 1, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&2 /t/a.tpl");
    EXPECT_EQ(::GetMenuItemID(menu.m_hMenu, 3), 101u);
    // The index is left on the last item inserted, so a loop over the menu that adds one goes on
    // with "After" at position 3 and doesn't visit the new items again.
    EXPECT_EQ(again.m_nIndex, 2u);
    ::DestroyMenu(menu.m_hMenu);
    // The menu is already destroyed, so the handle is cleared to keep the CMenu's destructor from
    // destroying it a second time.
    menu.m_hMenu = nullptr;
}

}  // namespace
