// The dialog helpers and the notification socket, on a dialog of the test
// program's own resources.
#include <gtest/gtest.h>

#include <string>

#include "mec/CDialogEx.h"
#include "mec/CWndSocket.h"
#include "window_classes_dialog.h"

namespace {

// Gives each test a fresh dialog from the resource template, with one column in its list control
// so that lines have a place for their text.
class DlgCtrlUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
        list = ::GetDlgItem(dialog.m_hWnd, IDC_WC_LIST);
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 80;
        column.pszText = const_cast<char*>("Name");
        ::SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    }
    void TearDown() override { dialog.DestroyWindow(); }

    void addLine(const char* text, DWORD data) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        // The current count is the index behind the last line, so lines keep the order in which
        // they are added.
        item.iItem = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        item.pszText = const_cast<char*>(text);
        // The item data is what the selection by data searches for.
        item.lParam = data;
        ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    void addComboEntry(const char* text, DWORD data) {
        // The entry's position comes from the answer, because a sorted combo box may place it
        // anywhere.
        const LRESULT at = dialog.SendDlgItemMessage(IDC_WC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        dialog.SendDlgItemMessage(IDC_WC_COMBO, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
    }
    bool selected(int line) { return ::SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(line), LVIS_SELECTED) != 0; }

    // The constructor only notes the template; the window comes into being with Create in SetUp.
    CDialogEx dialog{IDD_WC_TEST};
    HWND list = nullptr;
};

// Counts WM_SETTEXT, so a test sees whether a text was set again.
int textsSet = 0;
// A window procedure is a plain function without an object, so the procedure it replaces is kept
// in a global.
WNDPROC editProcedure = nullptr;
LRESULT CALLBACK countingEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) ++textsSet;
    return CallWindowProc(editProcedure, window, message, wParam, lParam);
}

TEST_F(DlgCtrlUtilsTest, TextsAndNumbersAreWrittenOnlyWhenTheyDiffer) {
    const HWND edit = ::GetDlgItem(dialog.m_hWnd, IDC_WC_EDIT);
    // From here on each WM_SETTEXT to the edit box passes through countingEdit first, whoever
    // sends it.
    editProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countingEdit)));
    textsSet = 0;
    EXPECT_TRUE(dialog.UpdateDlgItemText(IDC_WC_EDIT, "Alpha"));
    EXPECT_FALSE(dialog.UpdateDlgItemText(IDC_WC_EDIT, "Alpha"));
    // Two calls, one message: the helper must compare before it writes, as a needless WM_SETTEXT
    // would make the box repaint and send change notifications.
    EXPECT_EQ(textsSet, 1) << "the same text is not set again";
    EXPECT_TRUE(dialog.UpdateDlgItemText(IDC_WC_EDIT, "alpha")) << "case counts";

    // Each row gives the text shown beforehand, the number to write, whether it is signed, whether
    // a write is expected and the text afterwards. The last row matters most: an empty box reads
    // as 0, yet writing 0 must still put "0" into it.
    struct Case {
        const char* shown;
        int value;
        BOOL isSigned;
        BOOL written;
        const char* after;
    } cases[] = {{"abc", 12, TRUE, TRUE, "12"},
                 {"12", 12, TRUE, FALSE, "12"},
                 {"-5", -5, TRUE, FALSE, "-5"},
                 {"13", 12, FALSE, TRUE, "12"},
                 {"", 0, TRUE, TRUE, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Set directly, past the helper, so that each row starts from its own text and not from
        // the result of the row before.
        dialog.SetDlgItemText(IDC_WC_EDIT, c.shown);
        EXPECT_EQ(dialog.UpdateDlgItemInt(IDC_WC_EDIT, c.value, c.isSigned), c.written);
        CString text;
        dialog.GetDlgItemText(IDC_WC_EDIT, text);
        EXPECT_EQ(text, c.after);
    }
    // Puts the edit box's own procedure back before the dialog is destroyed.
    SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProcedure));
}

// Pins down the answer of each helper for an id that the dialog does not have: FALSE for changes,
// -1 for most selections, but 0 for the selection by text.
TEST_F(DlgCtrlUtilsTest, MissingControlsAnswerTheFailureValue) {
    constexpr UINT kMissing = 999;
    CString text("x");
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(dialog.EnableDlgItem(kMissing, FALSE), FALSE);
    EXPECT_EQ(dialog.ShowDlgItem(kMissing, SW_HIDE), FALSE);
    EXPECT_EQ(dialog.UpdateDlgItemText(kMissing, "a"), FALSE);
    EXPECT_EQ(dialog.UpdateDlgItemInt(kMissing, 1, TRUE), FALSE);
    EXPECT_EQ(dialog.SelectComboItem(kMissing, 0), -1);
    EXPECT_EQ(dialog.SelectComboItemByData(kMissing, 1), -1);
    EXPECT_EQ(dialog.SelectComboItemString(kMissing, text), 0);
    EXPECT_EQ(dialog.SelectListItemByData(kMissing, 1), -1);
    EXPECT_EQ(dialog.SelectListCtrlItemByData(kMissing, 1), -1);
    dialog.GetDlgItemRect(kMissing, &rect);
    // The rectangle of a missing control is left as the caller set it.
    EXPECT_EQ(rect, CRect(1, 2, 3, 4));
    // A helper object that was never tied to a dialog must fail in the same way, even for an id
    // that exists elsewhere.
    CDlgCtrlUtils unattached;
    EXPECT_EQ(unattached.EnableDlgItem(IDC_WC_EDIT, FALSE), FALSE);
}

// Covers the combo box, the list box and the list control in turn. The first two hold one
// selection; the list control may hold several, so its helper selects each line with matching
// data.
TEST_F(DlgCtrlUtilsTest, ComboAndListSelectionsByDataAndText) {
    // The indexes expected below, 0 to 2, rely on the entries staying in this order.
    addComboEntry("first", 7);
    addComboEntry("second", 9);
    addComboEntry("third", 9);
    EXPECT_EQ(dialog.SelectComboItemByData(IDC_WC_COMBO, 9), 1) << "the first of equal data";
    EXPECT_EQ(dialog.GetComboSelItemData(IDC_WC_COMBO), 9u);
    EXPECT_EQ(dialog.SelectComboItemByData(IDC_WC_COMBO, 8), -1);
    CString third("THIRD");
    // The search by text ignores case: "THIRD" finds "third" at index 2.
    EXPECT_EQ(dialog.SelectComboItemString(IDC_WC_COMBO, third), 2);
    CString none("fourth");
    // Without a match the search by text answers 0, where the search by data answers -1.
    EXPECT_EQ(dialog.SelectComboItemString(IDC_WC_COMBO, none), 0);
    EXPECT_EQ(dialog.SelectComboItem(IDC_WC_COMBO, 0), 0);

    for (const char* text : {"a", "b", "c", "d"}) {
        const LRESULT at = dialog.SendDlgItemMessage(IDC_WC_LISTBOX, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // Only "c" gets the data 5, so the expected index is 2.
        dialog.SendDlgItemMessage(IDC_WC_LISTBOX, LB_SETITEMDATA, static_cast<WPARAM>(at), text[0] == 'c' ? 5 : 1);
    }
    EXPECT_EQ(dialog.SelectListItemByData(IDC_WC_LISTBOX, 5), 2);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_WC_LISTBOX, LB_GETCURSEL), 2);

    addLine("one", 3);
    addLine("two", 4);
    addLine("three", 3);
    EXPECT_EQ(dialog.SelectListCtrlItemByData(IDC_WC_LIST, 3), 2) << "the later index";
    EXPECT_TRUE(selected(0));
    EXPECT_FALSE(selected(1));
    EXPECT_TRUE(selected(2));
    EXPECT_EQ(dialog.SelectListCtrlItemByData(IDC_WC_LIST, 4), 1);
    EXPECT_FALSE(selected(0)) << "every other line is deselected";
    EXPECT_EQ(dialog.SelectListCtrlItemByData(IDC_WC_LIST, 99), -1);
    EXPECT_FALSE(selected(1));
}

TEST_F(DlgCtrlUtilsTest, EnablingAndShowingGroupsOfControls) {
    // The number of ids comes before the ids themselves and must match them, since a variable
    // argument list does not tell its own length.
    dialog.EnableDlgItems(FALSE, 2, IDC_WC_EDIT, IDC_WC_COMBO);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_WC_EDIT)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_WC_COMBO)));
    // EnableWindow answers the earlier state, nonzero when the window was disabled, and the helper
    // passes that on.
    EXPECT_NE(dialog.EnableDlgItem(IDC_WC_EDIT, TRUE), FALSE) << "it was disabled";
    UINT ids[] = {IDC_WC_BUTTON, IDC_WC_LABEL};
    dialog.ShowDlgItemArray(ids, 2, SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_WC_BUTTON)));
    dialog.ShowDlgItems(SW_SHOW, 1, IDC_WC_BUTTON);
    // IsWindowVisible also looks at the parents, so the dialog has to be shown before the button
    // can count as visible.
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_WC_BUTTON)));
    CRect rect;
    dialog.GetDlgItemRect(IDC_WC_BUTTON, &rect);
    CRect window;
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDC_WC_BUTTON), &window);
    // Only the size can be compared directly: GetWindowRect answers in screen coordinates, the
    // helper in those of the control.
    EXPECT_EQ(rect.Width(), window.Width());
    EXPECT_EQ(rect.left, 0) << "in the control's own client coordinates";
}

TEST_F(DlgCtrlUtilsTest, DialogBaseAnswersAnyPageAndValid) {
    // The number is 2 to the power of 32 minus 1, a 32-bit value with all bits set.
    EXPECT_EQ(dialog.GetPageType(), 4294967295ul);
    EXPECT_TRUE(dialog.IsValid());
}

// A receiver that records what reached it.
class Receiver : public CWnd {
public:
    std::vector<UINT> messages;
    std::vector<UINT> codes;

protected:
    // The fixed answers 77 and 5 let the test recognise that a result came from this window.
    // WM_NOTIFY lies below WM_USER and is answered first; other system messages take the normal
    // way, so that creation and destruction work.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        if (message == WM_NOTIFY) {
            codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
            return 77;
        }
        if (message >= WM_USER) return 5;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Walks one socket through its states in order: unconnected, attached to a child window, plugged
// into a target, and left with a target whose window is gone.
TEST(WndSocket, NotificationsGoToTheTargetOrTheAttachedWindowsParent) {
    CWndSocket socket;
    NMHDR header{nullptr, 12, 1001};
    // Without a receiver the two calls differ: SendMsg answers -1, Notify 0.
    EXPECT_EQ(socket.SendMsg(WM_USER + 1, 0, 0), -1) << "neither target nor attached window";
    EXPECT_EQ(socket.Notify(&header), 0);

    Receiver parent;
    ASSERT_TRUE(parent.CreateEx(0, "Static", "parent", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, "Static", "child", WS_CHILD, CRect(0, 0, 10, 10), &parent, 3));
    // With no target set, the parent of the attached window receives the messages, not the child
    // itself.
    socket.Attach(&child);
    EXPECT_EQ(socket.Notify(&header), 77);
    EXPECT_EQ(parent.codes, std::vector<UINT>{1001});
    EXPECT_EQ(socket.SendMsg(WM_USER + 1, 0, 0), 5);

    Receiver target;
    ASSERT_TRUE(target.CreateEx(0, "Static", "target", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    target.messages.clear();  // those of its creation
    socket.PlugInTo(&target);
    // An ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(target.messages.empty());
    EXPECT_EQ(target.messages.front(), static_cast<UINT>(WM_MEC_SOCKET_PLUGGED)) << "the target learns who plugged in";
    header.code = 33768;
    // The child is still attached, but the target now comes first.
    EXPECT_EQ(socket.Notify(&header), 77);
    EXPECT_EQ(target.codes, std::vector<UINT>{33768});
    target.DestroyWindow();
    // There is no falling back: the child and its parent are still alive and would have answered
    // 77, yet the socket keeps to its target. The target object itself still exists here; only its
    // window is gone.
    EXPECT_EQ(socket.Notify(&header), 0) << "a target without a live window";
    child.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
