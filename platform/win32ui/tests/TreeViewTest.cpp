// Tree views: items under their parents, walking them, selection and
// expansion, and handles that outlive their items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QWidget>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// Drives tree views through window messages and checks their answers together with the
// notifications their parent windows receive. Small helpers wrap inserting, walking, reading the
// selected state and clicking, so a test reads as a series of user actions. The plain parent
// procedure appends each notification code to one list shared by the tests, which therefore clear
// it just before the step they measure. Two further parent procedures answer the tree's requests
// for item texts and for tips. Label editing depends on time, so the tests about it wait past the
// double-click interval before they count.
std::vector<UINT> heard;

LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the code is copied out, because the header belongs to the sender and need not outlive
    // the call. The message still goes on to DefWindowProc below, so recording changes no answer.
    if (message == WM_NOTIFY) heard.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
    return DefWindowProc(window, message, wParam, lParam);
}

// Appends an item as the last child of the parent, so siblings are walked in the order of the
// calls. The result is null when the tree refuses the parent. The text pointer is only handed on,
// never read here, which lets callers pass LPSTR_TEXTCALLBACK as well as a real string.
HTREEITEM insert(HWND tree, HTREEITEM parent, const char* text, LPARAM data) {
    TVINSERTSTRUCT item{};
    item.hParent = parent;
    item.hInsertAfter = TVI_LAST;
    // The mask names the fields that count; without TVIF_PARAM the data would be ignored.
    item.item.mask = TVIF_TEXT | TVIF_PARAM;
    item.item.pszText = const_cast<char*>(text);
    item.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

// The relation travels in wParam and the starting item in lParam. For TVGN_ROOT and TVGN_CARET the
// callers pass null, since those relations start from the tree and not from an item.
HTREEITEM next(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

TEST(TreeView, ItemsAreWalkedSelectedAndDeleted) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &parentProcedure;
    // Each test registers a class name of its own, so a registration left standing by one test
    // can't collide with that of another.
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
    // 999 is no handle the tree gave out. The insertion has to fail with null and add nothing, so
    // the count on the next line stays at the three items inserted above.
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
    // The tree writes at most this many characters, terminator included; "Second" needs 7 of the
    // 16.
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Second");
    EXPECT_EQ(item.lParam, 3);

    // Whatever creation and insertion may have sent is dropped here, so the list holds only what
    // the next messages cause.
    heard.clear();
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    EXPECT_TRUE(heard.empty()) << "expanding by message tells nobody";
    ASSERT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first)));
    // The whole list is compared, not just searched: selecting by message sends exactly this one
    // notification and no other before or after it.
    EXPECT_EQ(heard, std::vector<UINT>{TVN_SELCHANGED});
    EXPECT_EQ(next(tree, TVGN_CARET, nullptr), first);

    // The root holds both other items, and one of them is selected. Deleting it takes the count
    // from 3 straight to 0.
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(root)));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0) << "children go with their parent";
    // The structure still has its mask and buffer from the earlier read, so only the handle
    // changes and a refusal can only be due to the handle.
    item.hItem = first;
    EXPECT_FALSE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) << "a handle of a deleted item";
    DestroyWindow(parent);
}

// Returns the selected bit itself, so nonzero means selected. The structure starts zeroed and the
// message's result is not looked at, so a handle that is refused with nothing written reads as not
// selected.
UINT selectedState(HWND tree, HTREEITEM handle) {
    TVITEM item{};
    item.mask = TVIF_STATE;
    item.hItem = handle;
    item.stateMask = TVIS_SELECTED;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return item.state & TVIS_SELECTED;
}

// Keeps pending work running while the double-click interval passes, with 200 ms to spare: an
// interval of 400 ms means a wait of at least 600 ms. Sleeping through it in one go would hold up
// this thread, and an edit that is due later would not get its chance to start.
void waitPastDoubleClickTime() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < QApplication::doubleClickInterval() + 200) {
        win32::DialogPilot::settle();
        QThread::msleep(10);
    }
}

// Sends a button press and release at the middle of the item's label. ASSERT_TRUE needs a function
// returning void and leaves only this helper on failure, so the calling test goes on to its own
// checks.
void click(HWND tree, HTREEITEM handle, WPARAM keys) {
    RECT rect{};
    // TVM_GETITEMRECT uses one structure both ways: the handle goes in over the first bytes of the
    // rectangle, and the rectangle comes back in its place. The handle must therefore be written
    // again before each request.
    std::memcpy(&rect, &handle, sizeof handle);
    // TRUE asks for the rectangle of the text alone; FALSE would give the whole row, whose middle
    // may lie beside a short label.
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    // A label from 20 to 60 across and 0 to 16 down is clicked at (40, 8), with x packed in the
    // low word and y in the high word.
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    // MK_LBUTTON is left out here because the button is already up when this message is sent.
    SendMessage(tree, WM_LBUTTONUP, keys, at);
}

// With the extended multi-select style, Ctrl clicks add items to the
// selection and take them out again, each change told; without it a Ctrl
// click selects only the item clicked.
TEST(TreeView, MultiSelectStyleKeepsSeveralItemsSelected) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &parentProcedure;
    windowClass.lpszClassName = "TreeViewMultiParent";
    RegisterClass(&windowClass);
    const HWND parent = CreateWindowEx(0, "TreeViewMultiParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr);
    const HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent,
                                     reinterpret_cast<HMENU>(3), nullptr, nullptr);
    const HTREEITEM a = insert(tree, TVI_ROOT, "A", 1);
    const HTREEITEM b = insert(tree, TVI_ROOT, "B", 2);
    const HTREEITEM c = insert(tree, TVI_ROOT, "C", 3);
    win32::DialogPilot::settle();

    // With A selected first, the Ctrl click on C shows that Ctrl alone adds nothing: A has to lose
    // its selection.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    click(tree, c, MK_CONTROL);
    EXPECT_FALSE(selectedState(tree, a)) << "single selection by default";
    EXPECT_TRUE(selectedState(tree, c));

    // wParam says which style bits to change and lParam gives their new values. The answer is the
    // former style, 0 for a tree that had none set.
    EXPECT_EQ(SendMessage(tree, TVM_SETEXTENDEDSTYLE, TVS_EX_MULTISELECT, TVS_EX_MULTISELECT), 0);
    EXPECT_EQ(SendMessage(tree, TVM_GETEXTENDEDSTYLE, 0, 0), TVS_EX_MULTISELECT);
    heard.clear();
    // C is still selected from the click above, so adding A must leave two items selected and B
    // untouched.
    click(tree, a, MK_CONTROL);
    EXPECT_TRUE(selectedState(tree, a));
    EXPECT_TRUE(selectedState(tree, c));
    EXPECT_FALSE(selectedState(tree, b));
    EXPECT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), TVN_SELCHANGED);

    heard.clear();
    click(tree, c, MK_CONTROL);
    EXPECT_FALSE(selectedState(tree, c)) << "a second Ctrl click takes the item out";
    // Taking an item out is a change of the selection like any other and is told once, not once
    // for each item that stays selected.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), TVN_SELCHANGED), 1);

    heard.clear();
    TVITEM state{};
    state.mask = TVIF_STATE;
    state.hItem = b;
    state.state = TVIS_SELECTED;
    // The state mask limits the change to the selected bit. B joins A in the selection, where a
    // caret selection by message, as further down, would replace it.
    state.stateMask = TVIS_SELECTED;
    ASSERT_TRUE(SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&state)));
    EXPECT_TRUE(selectedState(tree, a));
    EXPECT_TRUE(selectedState(tree, b));
    EXPECT_TRUE(heard.empty()) << "a state set by message tells nobody";

    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(c));
    EXPECT_FALSE(selectedState(tree, a)) << "selecting an item by message selects only it";
    EXPECT_TRUE(selectedState(tree, c));
    DestroyWindow(parent);
}

// A click on the item already selected starts editing its label when the
// tree has TVS_EDITLABELS (the parent is asked first); the first click only
// selects.
// A double click on the selected item opens it (NM_DBLCLK) and edits no
// label; a right click tells the parent and edits none either.
TEST(TreeView, DoubleAndRightClicksOnTheSelectedItemEditNoLabel) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &parentProcedure;
    windowClass.lpszClassName = "TreeViewDoubleParent";
    RegisterClass(&windowClass);
    const HWND parent = CreateWindowEx(0, "TreeViewDoubleParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr);
    const HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, 0, 0, 300, 200, parent,
                                     reinterpret_cast<HMENU>(3), nullptr, nullptr);
    const HTREEITEM a = insert(tree, TVI_ROOT, "A", 1);
    win32::DialogPilot::settle();
    // This click only selects the item. The clicks that follow then land on an item already
    // selected, which is the case where an edit could start.
    click(tree, a, 0);
    heard.clear();
    RECT rect{};
    std::memcpy(&rect, &a, sizeof a);
    SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(tree, WM_LBUTTONUP, 0, at);
    // A double click arrives as press, release, double click, release. Its first press and release
    // look just like a single click on the selected item, which would start an edit after the
    // interval, so the double click has to call that edit off.
    SendMessage(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessage(tree, WM_LBUTTONUP, 0, at);
    SendMessage(tree, WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessage(tree, WM_RBUTTONUP, 0, at);
    // The wait has to come before the counts: an edit is started late, so a count of zero taken at
    // once would prove nothing.
    waitPastDoubleClickTime();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), NM_DBLCLK), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), NM_RCLICK), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), TVN_BEGINLABELEDIT), 0);
    // F2 edits the selected item's label; Enter tells the parent.
    SendMessage(tree, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), NM_RETURN), 1);
    SendMessage(tree, WM_KEYDOWN, 0x71 /* VK_F2 */, 0);
    // F2 starts the edit at once, with no wait in between. The count of 1 also shows that this
    // tree can edit labels, so the zero above is due to the clicks.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), TVN_BEGINLABELEDIT), 1);
    DestroyWindow(tree);
    DestroyWindow(parent);
}

TEST(TreeView, ClickOnTheSelectedItemEditsItsLabel) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &parentProcedure;
    windowClass.lpszClassName = "TreeViewEditParent";
    RegisterClass(&windowClass);
    const HWND parent = CreateWindowEx(0, "TreeViewEditParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr);
    // The same clicks run on a tree with TVS_EDITLABELS and on one without it. The style is
    // printed with each failure to tell the rounds apart.
    for (const DWORD style : {DWORD(TVS_EDITLABELS), DWORD(0)}) {
        const HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200, parent,
                                         reinterpret_cast<HMENU>(3), nullptr, nullptr);
        const HTREEITEM a = insert(tree, TVI_ROOT, "A", 1);
        insert(tree, TVI_ROOT, "B", 2);
        win32::DialogPilot::settle();
        // The list outlives the round, so without this the second tree would be counted with the
        // first one's notifications.
        heard.clear();
        click(tree, a, 0);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), TVN_BEGINLABELEDIT), 0) << style;
        // Both clicks are sent as plain presses, never as WM_LBUTTONDBLCLK, so the tree sees two
        // single clicks however quickly they follow each other.
        click(tree, a, 0);
        // The edit waits for the double-click time, so a double click opens instead.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), TVN_BEGINLABELEDIT), 0) << style;
        waitPastDoubleClickTime();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), TVN_BEGINLABELEDIT), style ? 1 : 0) << style;
        DestroyWindow(tree);
    }
    DestroyWindow(parent);
}

}  // namespace

namespace {

// Answers each request for a text from the names its items' data point at.
LRESULT CALLBACK namingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        auto* notice = reinterpret_cast<NMTVDISPINFO*>(lParam);
        // Every notification begins with the same header, so its code can be read before the type
        // is known. The item is looked at only after the code matches, because other notifications
        // carry other data there.
        if (notice->hdr.code == TVN_GETDISPINFO && (notice->item.mask & TVIF_TEXT)) {
            const auto* name = reinterpret_cast<const std::string*>(notice->item.lParam);
            // An odd length is answered by pointing at the string, an even one by filling the
            // tree's buffer: "Cover" (5) and "Renamed" (7) go the first way, "Report" (6) the
            // second. A pointer handed out holds only as long as the string is not changed.
            if (name->size() % 2) notice->item.pszText = const_cast<char*>(name->c_str());
            else strncpy(notice->item.pszText, name->c_str(), notice->item.cchTextMax - 1);
            return 0;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

TEST(TreeView, ATextOnDemandFollowsTheParentsAnswer) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &namingParent;
    windowClass.lpszClassName = "TreeViewNamingParent";
    RegisterClass(&windowClass);
    const HWND parent = CreateWindowEx(0, "TreeViewNamingParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr);
    const HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent,
                                     reinterpret_cast<HMENU>(4), nullptr, nullptr);
    // The items keep the addresses of these two strings as their data, so both must live until the
    // parent is destroyed at the end of the test.
    std::string first = "Report", second = "Cover";
    const HTREEITEM root = insert(tree, TVI_ROOT, LPSTR_TEXTCALLBACK, reinterpret_cast<LPARAM>(&first));
    const HTREEITEM child = insert(tree, root, LPSTR_TEXTCALLBACK, reinterpret_cast<LPARAM>(&second));
    const auto textOf = [&](HTREEITEM handle) {
        char text[32] = {};
        TVITEM item{};
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        return std::string(text);
    };
    // The parent answers one by filling the buffer and the other by pointing at its own text.
    EXPECT_EQ(textOf(root), "Report");
    EXPECT_EQ(textOf(child), "Cover");
    // Assigning changes the string in place, so the address held by the item stays valid. The new
    // name has 7 letters, so the root's answer now comes by pointer instead of by copy.
    first = "Renamed";
    EXPECT_EQ(textOf(root), "Renamed") << "the text is asked for each time";

    TVITEM fixed{};
    // Only the text is replaced. The item's data still points at the second string, so changing
    // that string afterwards would show up if the parent were asked again.
    fixed.mask = TVIF_TEXT;
    fixed.hItem = child;
    fixed.pszText = const_cast<char*>("Fixed");
    SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&fixed));
    second = "Ignored";
    EXPECT_EQ(textOf(child), "Fixed") << "a text given stops the asking";
    DestroyWindow(parent);
}

namespace {

// The parent answers tip requests with the item's data in words.
LRESULT CALLBACK TipParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TVN_GETINFOTIP) {
        auto* tip = reinterpret_cast<NMTVGETINFOTIP*>(lParam);
        // Data 7 stands for a tip far longer than the buffer; other data gives a short text, such
        // as "item 42" for 42.
        const std::string text = tip->lParam == 7 ? std::string(2000, 'x') : "item " + std::to_string(tip->lParam);
        // The buffer size counts the terminator, so one character less may be copied. With room
        // for 1024, the 7 characters of "item 42" fit whole and the 2000 are cut to 1023.
        const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(tip->cchTextMax - 1));
        std::memcpy(tip->pszText, text.data(), length);
        // The copy brings no terminator with it, so it is added behind the last character.
        tip->pszText[length] = '\0';
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

TEST(TreeViewTips, AnInfoTipTreeAsksItsParentForTheItemsTip) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = TipParentProc;
    windowClass.lpszClassName = "TreeTipParent";
    RegisterClass(&windowClass);
    const HWND parent = CreateWindowEx(0, "TreeTipParent", "tips", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr);
    const HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_INFOTIP, 0, 0, 300, 200, parent,
                                     reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
    // The parent is created without WS_VISIBLE, so neither it nor the tree inside it shows before
    // this call.
    ShowWindow(parent, SW_SHOW);
    // This local hides the helper of the same name for the rest of the test. It is filled once and
    // used for both items, with only the data changed in between.
    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>("Dev");
    insert.item.lParam = 42;
    const auto item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.item.lParam = 7;
    const auto longTip = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    EXPECT_EQ(win32::treeInfoTip(tree, item), "item 42");
    EXPECT_EQ(win32::treeInfoTip(tree, longTip).size(), 1023u);
    DestroyWindow(parent);
}

// A label wider than the tree is shown whole, the tree scrolling sideways to
// it, as a tree view does: nothing cuts it to the tree's width.
TEST(TreeView, ALabelWiderThanTheTreeKeepsItsWholeText) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = "TreeWideParent";
    RegisterClass(&windowClass);
    const HWND parent = CreateWindowEx(0, "TreeWideParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                       nullptr, nullptr);
    const HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_LINESATROOT | TVS_HASBUTTONS, 0, 0,
                                     90, 120, parent, reinterpret_cast<HMENU>(6), nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
    const char* label = "Touch Buttons/Key Macros";
    const HTREEITEM root = insert(tree, TVI_ROOT, "Pages", 1);
    const HTREEITEM page = insert(tree, root, "1: Page 1", 2);
    const HTREEITEM keys = insert(tree, page, label, 3);
    // Both ancestors have to be open, the outer one first: an item under a closed parent has no
    // rectangle, and the request below would fail.
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(page));
    win32::DialogPilot::settle();

    RECT rect{};
    std::memcpy(&rect, &keys, sizeof keys);
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    const QWidget* widget = win32::widgetOfWindow(tree);
    ASSERT_NE(widget, nullptr);
    // The expected width is measured in the widget's own font, so the check holds whatever font
    // the platform picks.
    const int textWidth = QFontMetrics(widget->font()).horizontalAdvance(QString::fromLatin1(label));
    EXPECT_GE(rect.right - rect.left, textWidth) << "the label's rectangle holds its whole text";
    EXPECT_GT(rect.right, 90) << "the label reaches past the tree's right edge";

    // Right of the short label on its row, the row's item is hit, not its label.
    RECT rootRect{};
    std::memcpy(&rootRect, &root, sizeof root);
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rootRect)));
    TVHITTESTINFO hit{};
    // The point takes its height from the root's row and its x from beyond the long label. It
    // therefore lies past the end of "Pages" and also past the 90 pixels of the tree's width.
    hit.pt = POINT{rect.right + 5, (rootRect.top + rootRect.bottom) / 2};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), root);
    // The flags must equal this one value, so the spot may not also be reported as outside the
    // tree, although its x is greater than 90.
    EXPECT_EQ(hit.flags, static_cast<UINT>(TVHT_ONITEMRIGHT));
    DestroyWindow(parent);
}


}  // namespace
