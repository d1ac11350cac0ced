// The index list: its range, clipboard lines, typing into a row, picked
// characters, drops, cell colours and row height.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "afxui/COleDropTarget.h"
#include "controls/CIndexListCtrl.h"
#include "modelservices/PanelTextHost.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/clipboard.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

// Drives the index list the way a user or its dialog would: through selection, keys, the
// clipboard, an in-place edit, picked characters and drops, and then reads the row texts back. The
// fixture puts the control on a real report-style list view with a limit of ten characters and
// counts beeps through a hook. Text crossing between PC and panel goes through the current panel
// text host, which some tests replace with a small translating one. The last two tests render the
// list and check single pixels.
constexpr int kListId = 300;

// Keyboard tables that raise a to b towards the panel and lower b to a back.
class TranslatingHost : public model::PanelTextHost {
public:
    bool KeyboardTranslationOn() const override { return true; }
    std::string TranslateKbdText(int direction, const std::string& text) const override {
        // Works character by character, so the length stays the same: abc becomes bbc towards the
        // panel. The way back is no exact inverse, as bbc becomes aac.
        std::string out = text;
        for (char& c : out)
            if (c == (direction == 0 ? 'a' : 'b')) c = direction == 0 ? 'b' : 'a';
        return out;
    }
};

// Builds a ready list for each test and undoes the process-wide settings, the beep hook and the
// panel text host, afterwards.
class IndexListTest : public ::testing::Test {
protected:
    IndexListTest() {
        win32::ensureGuiApplication();
        EXPECT_TRUE(host.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 240), nullptr, 0));
        // Report style gives the list its columns. The id lets a dialog pilot on the host address
        // the list.
        const HWND window = ::CreateWindowEx(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER,
                                             0, 0, 280, 220, host.GetSafeHwnd(),
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
        EXPECT_TRUE(list.SubclassWindow(window));
        list.m_strTextTitle = "Message";
        list.m_strIndexTitle = "Value";
        // Runs after the window is attached, because the columns are set up in the real control.
        EXPECT_TRUE(list.Init());
        list.m_nMaxTextLength = 10;
        beeps = 0;
        // The hook captures this fixture, so the destructor has to remove it before the object
        // goes.
        win32::setMessageBeepHook([this](UINT) { ++beeps; });
    }
    ~IndexListTest() override {
        win32::setMessageBeepHook({});
        // Tests install a host that is local to their body and already gone here. The pointer is
        // cleared before the list is destroyed, so that nothing in the list's end can reach it.
        model::SetCurrentPanelTextHost(nullptr);
        list.DestroyWindow();
        host.DestroyWindow();
    }

    // Replaces the whole selection. Focus is a separate state in a list view: -1 leaves it where
    // it was, and the tests that open an edit by key set it too.
    void Select(std::initializer_list<int> items, int focused = -1) {
        list.DeselectAll();
        for (int item : items) list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
        if (focused >= 0) list.SetItemState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    void PutOnClipboard(const std::string& text) {
        ASSERT_TRUE(OpenClipboard(host.GetSafeHwnd()));
        // Makes the host the clipboard owner, which has to happen before data is set.
        EmptyClipboard();
        // Clipboard text ends with a zero byte, hence the extra one, and the block must be
        // movable.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        // From here the block belongs to the system and must not be freed.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }
    // Returns an empty string both when the clipboard cannot be opened and when it holds no text.
    std::string FromClipboard() {
        std::string text;
        if (!OpenClipboard(host.GetSafeHwnd())) return text;
        if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
            // The block stays the clipboard's property, so the text is copied out before it is
            // unlocked and the clipboard closed.
            text = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return text;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.emplace_back(list.GetText(i).GetString());
        return texts;
    }
    std::vector<std::string> Indices() {
        std::vector<std::string> shown;
        for (int i = 0; i < list.GetItemCount(); ++i) shown.emplace_back(list.GetIndexText(i).GetString());
        return shown;
    }

    CWnd host;
    // Declared after the host, so it is destroyed before its parent object.
    CIndexListCtrl list;
    int beeps = 0;
};

TEST_F(IndexListTest, TheIndexColumnIsShownFirstAndARangeKeepsTheTextsOfTheRowsThatStay) {
    int order[2] = {};
    // The message gives column numbers in the order they are shown, from left to right.
    list.SendMessage(LVM_GETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(order));
    EXPECT_EQ(order[0], CIndexListCtrl::kIndexColumn);
    EXPECT_EQ(order[1], CIndexListCtrl::kTextColumn);

    // Both ends count, so 0 to 4 makes five rows.
    list.SetRange(0, 4);
    for (int i = 0; i < 5; ++i) list.SetText(i, CString(std::string(1, static_cast<char>('A' + i)).c_str()));
    // Texts stay with the row position and not with the index: A was at index 0 and is now at 5.
    // The two rows past the new end go with their texts.
    list.SetRange(5, 7);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Indices(), (std::vector<std::string>{"5", "6", "7"}));
    list.SetRange(5, 8);
    // The row that comes back is empty; D was dropped when the range shrank.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B", "C", ""}));
    EXPECT_EQ(Indices().back(), "8");

    RECT client{};
    list.GetClientRect(&client);
    EXPECT_EQ(list.GetColumnWidth(CIndexListCtrl::kIndexColumn) + list.GetColumnWidth(CIndexListCtrl::kTextColumn),
              client.right) << "the text column takes the rest of the width";
}

TEST_F(IndexListTest, CopyCutAndClearWorkOnTheSelectedRowsTranslatedTowardsThePc) {
    list.SetRange(1, 4);
    const char* texts[] = {"A", "x", "B", "b"};
    for (int i = 0; i < 4; ++i) list.SetText(i, texts[i]);
    // Two rows that are not neighbours, so the copy must skip the one between.
    Select({0, 2});
    ASSERT_TRUE(list.CopyListCtrlToClipboard());
    // No text host is set yet, so the texts go out as they are. Each line ends in CR LF, the last
    // one too.
    EXPECT_EQ(FromClipboard(), "A\r\nB\r\n");

    TranslatingHost translation;
    model::SetCurrentPanelTextHost(&translation);
    Select({3});
    list.CutSelected();
    EXPECT_EQ(FromClipboard(), "a\r\n") << "panel characters go out as PC characters";
    // Cutting empties the row but keeps it, since the range alone decides the number of rows.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "x", "B", ""}));
    Select({0, 1});
    list.SendMessage(WM_CHAR, '.', 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", "B", ""})) << "'.' clears the selected rows";
}

TEST_F(IndexListTest, PastedLinesFillRowsCutToTheMaximumLength) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        std::string clipboard;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"a long line keeps its first ten characters", {0}, "123456789012345\r\n", {"1234567890", "", "", ""}},
        {"one row: it and those after it, up to the last", {2}, "one\r\ntwo\r\nthree\r\n", {"", "", "one", "two"}},
        {"a last line without CR LF counts", {3}, "last", {"", "", "", "last"}},
        {"several rows: only they", {0, 2}, "p\r\nq\r\nr\r\n", {"p", "", "q", ""}},
        {"nothing selected: nothing", {}, "z\r\n", {"", "", "", ""}},
    };
    // With rows 0 and 2 selected, p goes to 0, q to 2 and r is left over. With row 2 alone, the
    // lines go to 2 and 3, and the third has no row left.
    for (const Case& c : cases) {
        list.SetRange(0, 3);
        // SetRange keeps the texts of rows that stay, so the last case's result has to be cleared
        // by hand.
        for (int i = 0; i < 4; ++i) list.SetText(i, "");
        Select({});
        for (int item : c.selected) list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
        PutOnClipboard(c.clipboard);
        list.PasteLines();
        EXPECT_EQ(Texts(), c.texts) << c.what;
    }
    // Ctrl+V is the same paste; without text on the clipboard nothing changes.
    ASSERT_TRUE(OpenClipboard(host.GetSafeHwnd()));
    EmptyClipboard();
    CloseClipboard();
    Select({0});
    // The return value counts the filled rows, and here there are none.
    EXPECT_EQ(list.PasteLines(), 0);
    EXPECT_EQ(Texts()[0], "");
}

TEST_F(IndexListTest, ALetterOpensTheEditWithItAndDownMovesToTheNextRow) {
    list.SetRange(0, 2);
    list.SetText(0, "old");
    // Row 0 is focused as well as selected, because typing acts on the focused row.
    Select({0}, 0);
    list.SetFocus();
    win32::DialogPilot pilot(host.GetSafeHwnd());
    pilot.type(kListId, "K");
    win32::DialogPilot::settle();
    const HWND edit = list.GetEditControl();
    ASSERT_NE(edit, nullptr) << "a letter opens the edit";
    char typed[32] = {};
    ::GetWindowText(edit, typed, sizeof typed);
    // The old text is kept and the caret stands at its end, so K is appended and does not replace
    // it.
    EXPECT_STREQ(typed, "oldK") << "the letter is the first character typed";
    ::SendMessage(edit, WM_KEYDOWN, VK_DOWN, 0);
    win32::DialogPilot::settle();
    EXPECT_EQ(list.GetEditControl(), nullptr) << "Down ends the edit";
    // Leaving with Down stores the text, as an accepted edit does.
    EXPECT_EQ(list.GetText(0), "oldK");
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1) << "and moves to the next row";
}

// Keys pressed on the list itself, as the user presses them.
void PressKey(HWND window, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    // The events go to the widget behind the window, so they take the whole way from a key press
    // to the control's messages.
    QWidget* widget = win32::widgetOfWindow(window);
    widget->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
    win32::DialogPilot::settle();
}

TEST_F(IndexListTest, CtrlKeysReachTheClipboardAndSpaceOrADoubleClickOpenTheEdit) {
    list.SetRange(0, 2);
    list.SetText(0, "one");
    list.SetText(1, "two");
    Select({0}, 0);
    PressKey(list.GetSafeHwnd(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(FromClipboard(), "one\r\n");
    Select({1}, 1);
    PressKey(list.GetSafeHwnd(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(FromClipboard(), "two\r\n");
    EXPECT_EQ(list.GetText(1), "");
    Select({2}, 2);
    PressKey(list.GetSafeHwnd(), Qt::Key_V, Qt::ControlModifier);
    // The CR LF that ended the copied line is not part of the pasted text.
    EXPECT_EQ(list.GetText(2), "two");
    // The event carries the letter as text, so this shows that Ctrl keeps it from opening the edit
    // as a typed a would.
    PressKey(list.GetSafeHwnd(), Qt::Key_A, Qt::ControlModifier, "a");
    EXPECT_EQ(list.GetEditControl(), nullptr) << "other keys with Ctrl do nothing";

    PressKey(list.GetSafeHwnd(), Qt::Key_Space, Qt::NoModifier, " ");
    ASSERT_NE(list.GetEditControl(), nullptr) << "Space opens the focused row";
    char shown[16] = {};
    ::GetWindowText(list.GetEditControl(), shown, sizeof shown);
    // Space only opens the edit; it is not added to the text.
    EXPECT_STREQ(shown, "two");
    // False ends the edit without taking its text over.
    list.EndInPlaceEdit(false);
    ASSERT_EQ(list.GetEditControl(), nullptr);
    win32::DialogPilot pilot(host.GetSafeHwnd());
    pilot.doubleClick(kListId);
    EXPECT_NE(list.GetEditControl(), nullptr) << "so does a double click";
}

TEST_F(IndexListTest, TheEditTakesAtMostTheMaximumAndTranslatesTypedCharacters) {
    TranslatingHost translation;
    model::SetCurrentPanelTextHost(&translation);
    list.SetRange(0, 1);
    Select({1}, 1);
    const HWND edit = list.BeginInPlaceEdit(1);
    ASSERT_NE(edit, nullptr);
    // Sent one by one to the edit itself, because translation happens as each character arrives.
    for (char typed : std::string("abc")) ::SendMessage(edit, WM_CHAR, static_cast<WPARAM>(typed), 0);
    char typed[32] = {};
    ::GetWindowText(edit, typed, sizeof typed);
    EXPECT_STREQ(typed, "bbc") << "typed a became b";
    // Zero means the message was handled, so no default menu appears.
    EXPECT_EQ(::SendMessage(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), -1), 0);
    ::SetWindowText(edit, (std::string("bbc") + std::string(20, 'x')).c_str());
    list.EndInPlaceEdit(true);
    // Setting a window text goes past an edit's typing limit, so the list cuts it when the edit
    // ends: bbc and seven x make ten.
    EXPECT_EQ(list.GetText(1), "bbcxxxxxxx") << "a text set past the limit is kept to ten characters";
}

TEST_F(IndexListTest, APickedCharacterGoesWhereTheCaretWasAndAFullRowOnlyBeeps) {
    list.m_nMaxTextLength = 4;
    list.SetRange(0, 1);
    list.SetText(0, "abcd");
    list.SetText(1, "xy");
    Select({0}, 0);
    // The row already holds the four characters allowed, so nothing is inserted and the beep tells
    // the user.
    list.InsertCharacters("Z");
    EXPECT_EQ(list.GetText(0), "abcd");
    EXPECT_EQ(beeps, 1);

    Select({1}, 1);
    // Called for its effect, as the result is not used: after the selection changed, the next
    // insert goes to the end of the new row.
    list.GetFirstSelectedListItem();
    list.InsertCharacters("Z");
    EXPECT_EQ(list.GetText(1), "xyZ") << "at the end after the selection changed";
    list.m_nInsertPos = 1;
    TranslatingHost translation;
    model::SetCurrentPanelTextHost(&translation);
    list.InsertCharacters("a");
    // Position 1 is between x and y. A translated a would have arrived as b. The row now has four
    // characters, which just fits, so there is no second beep.
    EXPECT_EQ(list.GetText(1), "xayZ") << "at the caret's position, which moves on; a panel code, untranslated";
    EXPECT_EQ(list.m_nInsertPos, 2);
    EXPECT_EQ(beeps, 1);
}

TEST_F(IndexListTest, TextDroppedOnARowIsAppendedWhileItFitsAndADropBesideTheRowsIsRefused) {
    TranslatingHost translation;
    model::SetCurrentPanelTextHost(&translation);
    list.SetRange(0, 1);
    list.SetText(1, "12345678");
    // LVM_GETITEMRECT reads the wanted part from the left field and then overwrites the rectangle.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    list.SendMessage(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    const CPoint onRow((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    COleDataObject text = COleDataObject::WithText("aaa");
    COleDataObject noText;
    CIndexListCtrlDropTarget& target = list.m_dropTarget;
    EXPECT_EQ(target.OnDragOver(&list, &text, 0, onRow), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(target.OnDragOver(&list, &noText, 0, onRow), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    // 8 and 3 characters make 11, and the drop is refused as a whole, not cut to fit.
    EXPECT_FALSE(target.OnDrop(&list, &text, DROPEFFECT_COPY, onRow));
    EXPECT_EQ(list.GetText(1), "12345678") << "a drop past the maximum (10) changes nothing";
    list.SetText(1, "1234567");
    // 7 and 3 make exactly 10, which is allowed.
    EXPECT_TRUE(target.OnDrop(&list, &text, DROPEFFECT_COPY, onRow));
    EXPECT_EQ(list.GetText(1), "1234567bbb") << "translated towards the panel";
    // With two rows, 200 pixels down is inside the list but below the last row.
    EXPECT_FALSE(target.OnDrop(&list, &text, DROPEFFECT_COPY, CPoint(onRow.x, 200)));
    EXPECT_FALSE(target.OnDrop(&list, &noText, DROPEFFECT_COPY, onRow));
    EXPECT_EQ(list.GetText(0), "");
}

TEST_F(IndexListTest, RowsAreOneAndAHalfLinesHighAndTakeTheirCellColours) {
    list.SetRange(0, 1);
    list.SetText(0, "red");
    list.m_bColors = 1;
    for (int item = 0; item < 2; ++item) {
        // One entry for each column, attached to the row as its item data. The second colour of an
        // entry is the background, which is what the pixel checks below see.
        auto* colours = new IndexListCellColour[2];
        colours[0] = {RGB(0, 0, 0), RGB(0, 0, 255), 0};    // index column
        colours[1] = {RGB(0, 0, 0), RGB(255, 0, 0), 0};    // text column
        list.SetItemData(item, reinterpret_cast<DWORD_PTR>(colours));
    }
    const HFONT font = reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    list.SetListCtrlFont(font, TRUE);
    TEXTMETRIC metrics{};
    const HDC dc = ::GetDC(list.GetSafeHwnd());
    // The metrics are those of the font selected into the context, and the old one has to go back
    // before the release.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(list.GetSafeHwnd(), dc);
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    RECT next{LVIR_BOUNDS, 0, 0, 0};
    list.SendMessage(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&next));
    // Measured from one row top to the next. A line of 16 pixels gives 24, and one of 15 gives 22,
    // as the half is dropped.
    EXPECT_EQ(next.top - row.top, (metrics.tmHeight + metrics.tmExternalLeading) * 3 / 2);

    const QImage picture = win32::widgetOfWindow(list.GetSafeHwnd())->grab().toImage();
    // Close to the bottom of the row, below the letters, so that the background is sampled and not
    // the text.
    const int y = row.bottom - 2;
    const int indexWidth = list.GetColumnWidth(CIndexListCtrl::kIndexColumn);
    EXPECT_EQ(picture.pixelColor(row.left + 2, y), QColor(0, 0, 255)) << "the index column's entry is the first";
    EXPECT_EQ(picture.pixelColor(row.left + indexWidth + 20, y), QColor(255, 0, 0));
}

// Over its own painting the list draws its grid in the button-face colour:
// left of each column's right edge and under each row.
TEST_F(IndexListTest, GridLinesAreDrawnOverTheListsPainting) {
    list.SetRange(0, 3);
    list.SetText(0, "text");
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    const QImage picture = win32::widgetOfWindow(list.GetSafeHwnd())->grab().toImage();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const QColor line(GetRValue(face), GetGValue(face), GetBValue(face));
    // The last pixel inside the index column, one left of its right edge.
    const int indexEdge = row.left + list.GetColumnWidth(CIndexListCtrl::kIndexColumn) - 1;
    const int rowHeight = row.bottom - row.top;
    EXPECT_EQ(picture.pixelColor(indexEdge, row.top + rowHeight / 2), line) << "after the index column";
    // The middle of the fourth row, which shows that the line goes on below the first one.
    EXPECT_EQ(picture.pixelColor(indexEdge, row.top + 3 * rowHeight + rowHeight / 2), line) << "down the client area";
    EXPECT_EQ(picture.pixelColor(indexEdge + 20, row.top + rowHeight), line) << "under the first row";
    // The counter-check: the same column in the middle of the row must not have the line colour,
    // or the checks above would also pass on a grey background.
    EXPECT_NE(picture.pixelColor(indexEdge + 20, row.top + rowHeight / 2), line) << "not across a row";
}

}  // namespace
