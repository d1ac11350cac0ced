// The tag-file tree: filled for one plug-in, and the multiple selection of
// tags of one group with Ctrl and Shift clicks.
#include <opcserver/TagTreeCtrl.h>

#include <win32ui/application.h>
#include <win32ui/commctrl.h>
#include <win32ui/messages.h>
#include <win32ui/testing.h>
#include <win32ui/window.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Items named by the selection notices, in order of arrival. It is global because the window
// procedure is a plain function with no access to the fixture. SetUp empties it, and tests empty
// it again right before the click they want to count.
std::vector<HTREEITEM> g_notices;

// Records only selection changes sent with the control's kNoticeId; notices under another id are
// swallowed without being counted. Returning 0 also lets a change go ahead where the tree view
// asks beforehand.
LRESULT CALLBACK noticeParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const NMTREEVIEW*>(lParam);
        if (notice->hdr.code == TVN_SELCHANGED && notice->hdr.idFrom == CMultiSelTreeCtrl::kNoticeId)
            g_notices.push_back(notice->itemNew.hItem);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Builds one dictionary from the inside out and hands it to the file, which owns it from then on.
// Only the names and the DLL are filled in, so the tests can rely on nothing else in these
// objects.
void addDictionary(CPav32TagFile& file, const char* name, const char* dll,
                   const std::vector<std::pair<const char*, std::vector<const char*>>>& groups)
{
    auto dict = std::make_unique<CP32Dict>();
    dict->m_Dictionary = name;
    dict->m_DllName = dll;
    for (const auto& [groupName, tags] : groups) {
        auto group = std::make_unique<CP32Group>();
        group->m_Group = groupName;
        for (const char* tagName : tags) {
            auto tag = std::make_unique<CP32Tag>();
            tag->m_Tag = tagName;
            group->m_Tags.push_back(std::move(tag));
        }
        dict->m_Groups.push_back(std::move(group));
    }
    file.m_Dictionaries.push_back(std::move(dict));
}

class TagTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32::ensureGuiApplication();
        g_notices.clear();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &noticeParent;
        windowClass.lpszClassName = "TagTreeNoticeParent";
        RegisterClass(&windowClass);
        parent = CreateWindowEx(0, "TagTreeNoticeParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr,
                                nullptr, nullptr, nullptr);
        // The tree is a child of the recording window because a tree view sends its notices to its
        // parent. The control is created first and then attached to the object through
        // SubclassWindow, so mouse messages sent to the window reach the class under test.
        const HWND window = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, 0, 0, 300, 400,
                                           parent, reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        ASSERT_TRUE(tree.SubclassWindow(window));
        // The first and third dictionaries share a name, and their DLL names differ only in case.
        // The one between them belongs to another DLL. Filling for the test plug-in must therefore
        // show two roots, the second being index 2 of the file.
        addDictionary(file, "Plant", "TestPlcPlugin.dll", {{"Line1", {"a", "b", "c", "d"}}, {"Line2", {"x"}}});
        addDictionary(file, "Other", "P32MPLC014.dll", {{"Line1", {"a"}}});
        addDictionary(file, "Plant", "testplcplugin.DLL", {{"Line1", {"a"}}});
    }
    // Destroying the parent destroys the tree window with it, while the tree object is still
    // alive.
    void TearDown() override { DestroyWindow(parent); }

    // A tree view gives no rectangle for an item below a collapsed parent, so click() on a tag
    // works only after this has run. The closing settle lets pending window work finish before
    // positions are asked for.
    void expandAll()
    {
        for (HTREEITEM dict = tree.GetRootItem(); dict; dict = tree.GetNextSiblingItem(dict)) {
            tree.Expand(dict, TVE_EXPAND);
            for (HTREEITEM group = tree.GetChildItem(dict); group; group = tree.GetNextSiblingItem(group))
                tree.Expand(group, TVE_EXPAND);
        }
        win32::DialogPilot::settle();
    }
    // Walks from the first dictionary with zero-based indexes: tagItem(0, 2) is "c" of Line1 and
    // tagItem(1, 0) is "x" of Line2. Both indexes must exist, as nothing here checks the range.
    HTREEITEM tagItem(int group, int tag)
    {
        HTREEITEM item = tree.GetChildItem(tree.GetRootItem());
        while (group-- > 0)
            item = tree.GetNextSiblingItem(item);
        item = tree.GetChildItem(item);
        while (tag-- > 0)
            item = tree.GetNextSiblingItem(item);
        return item;
    }
    void click(HTREEITEM item, UINT keys)
    {
        CRect rect;
        // TRUE asks for the rectangle of the text alone. A point two pixels inside its left edge
        // and at half height thus hits the label and not the expand button. A failed ASSERT here
        // leaves only this helper, and the test goes on.
        ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
        const LPARAM at = MAKELPARAM(rect.left + 2, (rect.top + rect.bottom) / 2);
        SendMessage(tree.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        SendMessage(tree.m_hWnd, WM_LBUTTONUP, keys, at);
    }
    // Reads the control's own list and checks on the way that each listed item is also
    // highlighted. It doesn't notice an item that is highlighted but not listed, so tests check
    // dropped items separately.
    std::vector<std::string> selectedTexts()
    {
        std::vector<HTREEITEM> items;
        tree.GetSelectedItems(items);
        std::vector<std::string> texts;
        for (HTREEITEM item : items) {
            texts.emplace_back(tree.GetItemText(item));
            EXPECT_TRUE(tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED);
        }
        return texts;
    }

    HWND parent = nullptr;
    CMultiSelTreeCtrl tree;
    CPav32TagFile file;
};

TEST_F(TagTreeCtrlTest, fillShowsThePluginsDictionariesAndFindsTheTag)
{
    // The DLL name is given in yet another case and must still match. The dictionary, group and
    // tag names also occur under "Other", which has to be left out.
    const HTREEITEM found = tree.Fill(file, "Plant", "Line1", "a", "TESTPLCPLUGIN.dll");
    std::vector<std::string> dictionaries;
    for (HTREEITEM dict = tree.GetRootItem(); dict; dict = tree.GetNextSiblingItem(dict))
        dictionaries.emplace_back(tree.GetItemText(dict));
    EXPECT_EQ(dictionaries, (std::vector<std::string>{"Plant", "Plant"}));
    ASSERT_NE(found, nullptr);
    const HTREEITEM lastPlant = tree.GetNextSiblingItem(tree.GetRootItem());
    EXPECT_EQ(tree.GetParentItem(tree.GetParentItem(found)), lastPlant) << "the last match is the one returned";
    // The item data is the address of the tag inside the file. The file must therefore outlive the
    // filled tree, and its tags must not be replaced while the tree shows them.
    EXPECT_EQ(reinterpret_cast<const CP32Tag*>(tree.GetItemData(found)), file.m_Dictionaries[2]->m_Groups[0]->m_Tags[0].get());
    EXPECT_EQ(tree.Fill(file, "Plant", "line1", "a", "TestPlcPlugin.dll") == nullptr, true) << "names match with case";

    EXPECT_EQ(tree.Fill(file, "Plant", "Line1", "a", "Unknown.dll"), nullptr);
    // A fill without a match still removes what the fills before it had put in.
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(TagTreeCtrlTest, shiftClickSelectsTheRangeWithANoticePerItem)
{
    tree.Fill(file, "", "", "", "TestPlcPlugin.dll");
    expandAll();
    click(tagItem(0, 0), 0);
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"a"}));
    g_notices.clear();
    click(tagItem(0, 2), MK_SHIFT);
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"a", "b", "c"}));
    // Three tags are selected but four notices arrive, and the first names the clicked "c". A
    // listener can't take the number of notices for the number of selected tags.
    EXPECT_EQ(g_notices.size(), 4u);
    EXPECT_EQ(g_notices.front(), tagItem(0, 2));

    // Ctrl in another group changes nothing; in the same group it toggles.
    g_notices.clear();
    click(tagItem(1, 0), MK_CONTROL);
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(g_notices.empty());
    // Taking "b" out of the middle leaves "a" and "c", so a selection may have gaps. The highlight
    // of "b" is checked by itself because selectedTexts() looks only at listed items.
    click(tagItem(0, 1), MK_CONTROL);
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(tree.GetItemState(tagItem(0, 1), TVIS_SELECTED) & TVIS_SELECTED);
    click(tagItem(0, 3), MK_CONTROL);
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"a", "c", "d"}));

    // A plain click leaves the clicked tag alone.
    click(tagItem(1, 0), 0);
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"x"}));

    tree.ClearSelection();
    EXPECT_TRUE(selectedTexts().empty());
    // With nothing listed, selectedTexts() has no item to examine, so the highlight of the Line1
    // tags is checked one by one.
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(tree.GetItemState(tagItem(0, k), TVIS_SELECTED) & TVIS_SELECTED);
}

TEST_F(TagTreeCtrlTest, aDictionaryIsNeverSelected)
{
    tree.Fill(file, "", "", "", "TestPlcPlugin.dll");
    expandAll();
    // Taking the focus, the tree itself puts its caret on the first item.
    SetFocus(tree.m_hWnd);
    // Emptied after the focus has moved, so that a notice from the tree placing its caret doesn't
    // count against the clicks.
    g_notices.clear();
    click(tree.GetRootItem(), 0);
    click(tree.GetRootItem(), MK_CONTROL);
    EXPECT_TRUE(selectedTexts().empty());
    EXPECT_TRUE(g_notices.empty());
    // A tree view normally highlights its caret item, so an empty list alone would not show that
    // the dictionary stays unmarked.
    EXPECT_FALSE(tree.GetItemState(tree.GetRootItem(), TVIS_SELECTED) & TVIS_SELECTED);
}

}  // namespace
