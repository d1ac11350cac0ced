// Tabs that can be disabled, property pages and sheets of the driver
// manager (button texts, resizing, the system menu), and the list whose
// column widths are fixed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mec/CResize.h"
#include "mec/CTabCtrlEx.h"
#include "mec/MECFixedHeaderList.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QWidget>
#include "window_classes_dialog.h"

namespace {

// A dialog with four tabs, 1 and 2 disabled, and a record of what its
// parent heard.
class TabsTest : public ::testing::Test {
protected:
    // Tabs 0 and 3 stay enabled, so a search for an enabled tab in these tests lands on 0 or 3, or
    // finds none. The dialog has to exist first, because SubclassDlgItem attaches the object to a
    // control the dialog already owns.
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(IDD_WC_TABS));
        dialog.ShowWindow(SW_SHOW);
        ASSERT_TRUE(tabs.SubclassDlgItem(IDC_WC_TABS, &dialog));
        for (const char* text : {"Zero", "One", "Two", "Three"}) tabs.InsertItem(tabs.GetItemCount(), text);
        tabs.EnableTab(1, FALSE);
        tabs.EnableTab(2, FALSE);
    }
    // pressKey sends no key-up, so Ctrl and Shift may still count as held when a test ends. They
    // are released here while the control can still receive messages, before the dialog goes.
    void TearDown() override {
        for (int key : {VK_CONTROL, VK_SHIFT}) ::SendMessage(tabs.m_hWnd, WM_KEYUP, static_cast<WPARAM>(key), 0);
        dialog.DestroyWindow();
    }
    // GetItemRect answers in client coordinates. The mouse messages use them as they are, but the
    // cursor needs the screen form of the same point, so a copy is converted and the original
    // kept. Cursor and messages then name one spot.
    void clickTab(int tab) {
        CRect rect;
        tabs.GetItemRect(tab, &rect);
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        POINT screen = centre;
        tabs.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SendMessage(tabs.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        ::SendMessage(tabs.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
        win32::DialogPilot::settle();
    }
    // Sends only the key-down, so a modifier pressed this way stays held until a WM_KEYUP is sent
    // for it.
    void pressKey(int key) {
        ::SendMessage(tabs.m_hWnd, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    }

    CDialog dialog{IDD_WC_TABS};
    CTabCtrlEx tabs;
};

TEST_F(TabsTest, NavigationSkipsDisabledTabs) {
    EXPECT_TRUE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
    // With wrapping allowed, both directions from tab 0 end at 3: forward passes over 1 and 2,
    // backward goes round the start to the last tab. Without it, a search that runs off either end
    // answers -1.
    EXPECT_EQ(tabs.NextEnabledTab(0, TRUE), 3);
    EXPECT_EQ(tabs.PrevEnabledTab(0, TRUE), 3);
    EXPECT_EQ(tabs.NextEnabledTab(3, FALSE), -1);
    EXPECT_EQ(tabs.PrevEnabledTab(3, FALSE), 0);
    EXPECT_EQ(tabs.PrevEnabledTab(0, FALSE), -1);
    EXPECT_FALSE(tabs.EnableTab(40, FALSE));
    EXPECT_FALSE(tabs.IsTabEnabled(40));
    // Only tabs 0 to 3 exist, yet 31 reads as enabled while 32 and 40 do not. The limit is
    // therefore on the index, below 32, and not on the number of tabs.
    EXPECT_FALSE(tabs.IsTabEnabled(32));
    EXPECT_TRUE(tabs.IsTabEnabled(31));
    // Now tab 0 is the only enabled one. A wrapping search from it would come back to where it
    // began, and that counts as finding nothing.
    tabs.EnableTab(3, FALSE);
    EXPECT_EQ(tabs.NextEnabledTab(0, TRUE), -1) << "the starting tab is never the answer";
}

TEST_F(TabsTest, AClickOnADisabledTabChangesNothing) {
    clickTab(2);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    clickTab(3);
    EXPECT_EQ(tabs.GetCurSel(), 3);
    win32::renderWindowToPng(dialog.m_hWnd, (testsupport::dialogPictureFolder() / "mec-tabs.png").string());
}

TEST_F(TabsTest, SheetKeysMoveBetweenEnabledTabs) {
    // Each row starts at tab 0, from where next and previous both reach 3, so a key that is used
    // expects 3. A key that is not used must leave the selection at 0 and answer FALSE, so that it
    // can go on to its normal handling.
    struct Case {
        std::vector<int> held;
        int key;
        BOOL used;
        int expected;
    } cases[] = {{{VK_CONTROL}, VK_NEXT, TRUE, 3},
                 {{VK_CONTROL, VK_SHIFT}, VK_NEXT, TRUE, 3},
                 {{VK_CONTROL, VK_SHIFT}, VK_TAB, TRUE, 3},
                 {{VK_CONTROL}, VK_PRIOR, TRUE, 3},
                 {{VK_CONTROL}, VK_TAB, TRUE, 3},
                 {{}, VK_NEXT, FALSE, 0},
                 {{VK_CONTROL}, 'A', FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        tabs.SetCurSel(0);
        // Modifiers held for the previous row must not leak into this one. The row with nothing
        // held follows a Ctrl row, and a Ctrl left down would make its Page Down count as a sheet
        // key.
        for (int key : {VK_CONTROL, VK_SHIFT}) ::SendMessage(tabs.m_hWnd, WM_KEYUP, static_cast<WPARAM>(key), 0);
        for (int key : c.held) pressKey(key);
        // The message is handed straight to the translation and never sent to the control, so a
        // change of selection can only come from TranslatePropSheetMsg.
        MSG message{tabs.m_hWnd, WM_KEYDOWN, static_cast<WPARAM>(c.key), 0, 0, {}};
        EXPECT_EQ(tabs.TranslatePropSheetMsg(&message), c.used);
        EXPECT_EQ(tabs.GetCurSel(), c.expected);
    }
    // Ctrl+Shift+Page Down from the last tab goes back, to the previous enabled one.
    tabs.SetCurSel(3);
    pressKey(VK_CONTROL);
    pressKey(VK_SHIFT);
    MSG back{tabs.m_hWnd, WM_KEYDOWN, VK_NEXT, 0, 0, {}};
    tabs.TranslatePropSheetMsg(&back);
    EXPECT_EQ(tabs.GetCurSel(), 0);
}

// Arrow keys skip disabled tabs as the sheet keys do, but they don't wrap. Right goes from 0 to 3
// and then stays, and Left goes from 3 back over 2 and 1 to 0. Up is left untranslated.
TEST_F(TabsTest, ArrowKeysStopAtTheEnds) {
    MSG right{tabs.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0, 0, {}};
    EXPECT_TRUE(tabs.PreTranslateMessage(&right));
    EXPECT_EQ(tabs.GetCurSel(), 3);
    EXPECT_TRUE(tabs.PreTranslateMessage(&right)) << "used even with nowhere to go";
    EXPECT_EQ(tabs.GetCurSel(), 3);
    MSG left{tabs.m_hWnd, WM_KEYDOWN, VK_LEFT, 0, 0, {}};
    tabs.PreTranslateMessage(&left);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    MSG other{tabs.m_hWnd, WM_KEYDOWN, VK_UP, 0, 0, {}};
    EXPECT_FALSE(tabs.PreTranslateMessage(&other));
}

// A key the user presses on the tab control: the window objects see it first.
void pressOnTabs(HWND tabs, Qt::Key key) {
    // The event goes to the Qt widget behind the window, so it takes the whole path of a real key
    // press instead of a direct call to PreTranslateMessage.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(win32::widgetOfWindow(tabs), &press);
    win32::DialogPilot::settle();
}

TEST_F(TabsTest, TheUsersArrowKeysAreTranslatedBeforeTheControlSeesThem) {
    pressOnTabs(tabs.m_hWnd, Qt::Key_Right);
    EXPECT_EQ(tabs.GetCurSel(), 3) << "tabs 1 and 2 are skipped";
    pressOnTabs(tabs.m_hWnd, Qt::Key_Left);
    EXPECT_EQ(tabs.GetCurSel(), 0);
}

class DriversPage : public CResizePropertyPage {
public:
    DriversPage() : CResizePropertyPage(IDD_WC_PAGE) {}

protected:
    BOOL OnInitDialog() override {
        CResizePropertyPage::OnInitDialog();
        // These factors make the list take up the page's whole growth: in the sheet test below, 80
        // more pixels of sheet width and 40 of height reach the list in full.
        m_resize.SetResize(IDC_WC_PAGE_LIST, 0, 0, 1, 1);
        return TRUE;
    }
};

// GetWindowRect answers in screen coordinates. Mapping the rectangle's two corners into the
// parent's client area gives a position that can be compared before and after a resize.
CRect clientRectOf(HWND parent, int id) {
    CRect rect;
    ::GetWindowRect(::GetDlgItem(parent, id), &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(static_cast<RECT*>(&rect)), 2);
    return rect;
}

// Reads entries by position, since a separator has no text to look up. Its item ID is 0, which is
// turned into "-" here. Texts longer than 63 characters would be cut to fit the buffer.
std::vector<std::string> menuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.emplace_back(GetMenuItemID(menu, i) == 0 ? "-" : text);
    }
    return texts;
}

TEST(Sheets, ButtonsReadTheLibraryTexts) {
    DriversPage page;
    CPropertySheetExt sheet("Plain");
    sheet.AddPage(&page);
    std::vector<std::string> texts;
    // The script has to be set before DoModal, which returns only when the dialog closes. The
    // captured locals are still alive when the script runs, and its Cancel is what lets DoModal
    // return.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW}) texts.push_back(pilot.text(id));
        EXPECT_EQ(::GetDlgItem(pilot.dialog(), IDHELP), nullptr) << "no Help button, no text to set";
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(texts, (std::vector<std::string>{"OK", "Cancel", "Apply"})) << "the template says \"&Apply\"";
}

TEST(Sheets, AResizableSheetGrowsItsPagesAndOffersSizing) {
    DriversPage first;
    CResizePropertySheet sheet("Resizable");
    sheet.AddPage(&first);
    std::vector<std::string> menu;
    CRect listBefore;
    CRect listAfter;
    CRect okBefore;
    CRect okAfter;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // FALSE asks for the window's own system menu with its changes; TRUE would reset it to the
        // default. The texts are copied now because the menu does not outlive the sheet.
        menu = menuTexts(GetSystemMenu(pilot.dialog(), FALSE));
        EXPECT_NE(::GetDlgItem(pilot.dialog(), MEC_SIZE_GRIP_ID), nullptr);
        const HWND list = ::GetDlgItem(first.m_hWnd, IDC_WC_PAGE_LIST);
        ::GetWindowRect(list, &listBefore);
        okBefore = clientRectOf(pilot.dialog(), IDOK);
        CRect rect;
        ::GetWindowRect(pilot.dialog(), &rect);
        ::SetWindowPos(pilot.dialog(), nullptr, 0, 0, rect.Width() + 80, rect.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
        // Lets the layout triggered by the new size finish, so that the second measurements see
        // the final positions.
        win32::DialogPilot::settle();
        ::GetWindowRect(list, &listAfter);
        okAfter = clientRectOf(pilot.dialog(), IDOK);
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "mec-resizable-sheet.png").string());
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    // Stops the test here if the menu is too short, because the range built below reads up to
    // entry 5.
    ASSERT_GE(menu.size(), 6u);
    EXPECT_EQ(menu[0], "&Restore");
    EXPECT_EQ(menu[1], "&Move") << "the former first entry";
    EXPECT_EQ(std::vector<std::string>(menu.begin() + 2, menu.begin() + 6),
              (std::vector<std::string>{"&Size", "Mi&nimize", "Ma&ximize", "-"}));
    EXPECT_EQ(okAfter.left - okBefore.left, 80);
    EXPECT_EQ(okAfter.top - okBefore.top, 40);
    EXPECT_EQ(listAfter.Width() - listBefore.Width(), 80) << "the page grows with the sheet, its list with the page";
    EXPECT_EQ(listAfter.Height() - listBefore.Height(), 40);
}

// Drags the right edge of the first column 40 pixels to the right, as a
// user does; the column's width afterwards.
int dragFirstDivider(HWND list) {
    auto* table = qobject_cast<QTableView*>(win32::widgetOfWindow(list));
    QHeaderView* header = table->horizontalHeader();
    QWidget* viewport = header->viewport();
    // One pixel inside the right end of the first section, where the header takes hold of the
    // divider. For a column of 80 that is x = 79, and the drag ends at 119.
    const QPoint edge(header->sectionSize(0) - 1, header->height() / 2);
    const QPoint moved = edge + QPoint(40, 0);
    QMouseEvent press(QEvent::MouseButtonPress, edge, viewport->mapToGlobal(edge), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    // A move names no button of its own but reports the left one as still down, which is how Qt
    // tells a drag from plain hovering. The release reverses this: it names the left button and
    // reports none down.
    QMouseEvent move(QEvent::MouseMove, moved, viewport->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, moved, viewport->mapToGlobal(moved), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    win32::DialogPilot::settle();
    return header->sectionSize(0);
}

// A double click on a divider is the header's request to fit the column to its contents, a second
// way to change the width besides dragging.
int doubleClickFirstDivider(HWND list) {
    auto* table = qobject_cast<QTableView*>(win32::widgetOfWindow(list));
    QHeaderView* header = table->horizontalHeader();
    QWidget* viewport = header->viewport();
    const QPoint edge(header->sectionSize(0) - 1, header->height() / 2);
    QMouseEvent twice(QEvent::MouseButtonDblClick, edge, viewport->mapToGlobal(edge), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &twice);
    win32::DialogPilot::settle();
    return header->sectionSize(0);
}

TEST(FixedHeader, ColumnsCannotBeDraggedWider) {
    CDialog dialog(IDD_WC_TEST);
    ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
    dialog.ShowWindow(SW_SHOW);
    MECFixedHeaderList list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_WC_LIST, &dialog));
    EXPECT_TRUE(list.Init());
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
    // Answering 1 to a begin-track notification refuses the drag. Both the ANSI and the wide code
    // must be refused, as a header may send either; the end of tracking gets the ordinary 0.
    struct Case {
        UINT code;
        LRESULT answer;
    } cases[] = {{HDN_BEGINTRACKA, 1}, {HDN_BEGINTRACKW, 1}, {HDN_ENDTRACKA, 0}};
    for (const Case& c : cases) {
        NMHDR header{nullptr, 0, c.code};
        EXPECT_EQ(list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), c.answer) << static_cast<int>(c.code);
    }
    EXPECT_EQ(dragFirstDivider(list.m_hWnd), 80);
    EXPECT_EQ(doubleClickFirstDivider(list.m_hWnd), 80) << "no fitting to the contents either";

    // The same drag on a plain list widens the column.
    list.UnsubclassWindow();
    // The handle is fetched from the dialog again because the list object no longer holds it after
    // UnsubclassWindow. This shows that the simulated drag does move a divider, so the unchanged
    // 80 above comes from the list class.
    EXPECT_GT(dragFirstDivider(::GetDlgItem(dialog.m_hWnd, IDC_WC_LIST)), 80);
    dialog.DestroyWindow();
}

}  // namespace
