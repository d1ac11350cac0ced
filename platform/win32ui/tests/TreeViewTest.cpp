// Tree views: items under their parents, walking them, selection and
// expansion, and handles that outlive their items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32ui/commctrl.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

std::vector<UINT> heard;

LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) heard.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
    return DefWindowProc(window, message, wParam, lParam);
}

HTREEITEM insert(HWND tree, HTREEITEM parent, const char* text, LPARAM data) {
    TVINSERTSTRUCT item{};
    item.hParent = parent;
    item.hInsertAfter = TVI_LAST;
    item.item.mask = TVIF_TEXT | TVIF_PARAM;
    item.item.pszText = const_cast<char*>(text);
    item.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

HTREEITEM next(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

TEST(TreeView, ItemsAreWalkedSelectedAndDeleted) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &parentProcedure;
    windowClass.lpszClassName = "TreeViewParent";
    RegisterClass(&windowClass);
    const HWND parent = CreateWindowEx(0, "TreeViewParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                       nullptr, nullptr);
    const HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, 0, 0, 300, 200, parent,
                                     reinterpret_cast<HMENU>(3), nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
    const HTREEITEM root = insert(tree, TVI_ROOT, "Root", 1);
    const HTREEITEM first = insert(tree, root, "First", 2);
    const HTREEITEM second = insert(tree, root, "Second", 3);
    EXPECT_EQ(insert(tree, reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(999)), "Orphan", 4), nullptr);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(next(tree, TVGN_ROOT, nullptr), root);
    EXPECT_EQ(next(tree, TVGN_CHILD, root), first);
    EXPECT_EQ(next(tree, TVGN_NEXT, first), second);
    EXPECT_EQ(next(tree, TVGN_NEXT, second), nullptr);
    EXPECT_EQ(next(tree, TVGN_PARENT, second), root);

    char text[16] = {};
    TVITEM item{};
    item.mask = TVIF_TEXT | TVIF_PARAM;
    item.hItem = second;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Second");
    EXPECT_EQ(item.lParam, 3);

    heard.clear();
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    EXPECT_TRUE(heard.empty()) << "expanding by message tells nobody";
    ASSERT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first)));
    EXPECT_EQ(heard, std::vector<UINT>{TVN_SELCHANGED});
    EXPECT_EQ(next(tree, TVGN_CARET, nullptr), first);

    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(root)));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0) << "children go with their parent";
    item.hItem = first;
    EXPECT_FALSE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) << "a handle of a deleted item";
    DestroyWindow(parent);
}

}  // namespace
