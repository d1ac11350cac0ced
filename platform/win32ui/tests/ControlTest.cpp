// The standard controls' messages, answered as the Windows controls answer
// them, and the notifications they send their parent.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/imm.h"
#include "win32ui/windows.h"

namespace {

// One WM_COMMAND as the parent received it: the sending control's id and its notification code.
// parentProcedure fills the three lists below while the tests drive the controls. SetUp empties
// notices and ownerDrawing before each test, and the test that reads drawnLines clears that list
// itself. Equality compares both fields, so std::find and std::count look for a code from one
// particular control.
struct Notice {
    int id;
    int code;
    bool operator==(const Notice&) const = default;
};
std::vector<Notice> notices;
std::vector<UINT> ownerDrawing;
// One WM_DRAWITEM request. The state holds the ODS_ flags, which tell a line drawn in a combo
// box's closed field from one drawn in its list.
struct DrawnLine {
    UINT id;
    UINT state;
};
std::vector<DrawnLine> drawnLines;

// Window procedure of the host window. A WM_COMMAND is noted and still goes on to DefWindowProc;
// the two owner-drawing messages are answered here with TRUE and go no further.
LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) notices.push_back({LOWORD(wParam), HIWORD(wParam)});
    if (message == WM_MEASUREITEM) {
        // The owner-drawn list test reads this height back with LB_GETITEMHEIGHT, so the two
        // numbers must stay equal.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 21;
        ownerDrawing.push_back(message);
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // The closed combo box test looks for a black pixel in the field, so the brush and that
        // check belong together.
        FillRect(item->hDC, &item->rcItem, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ownerDrawing.push_back(message);
        drawnLines.push_back({item->itemID, item->itemState});
        return TRUE;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class ControlTest : public ::testing::Test {
protected:
    // Runs once before the first test, because SetUp can create its window only after "TestHost"
    // is registered.
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();  // this (the main) thread is the GUI thread
        WNDCLASS host{};
        host.lpfnWndProc = parentProcedure;
        host.lpszClassName = "TestHost";
        RegisterClass(&host);
    }
    // The lists are emptied before any window exists, so a message sent while a control is being
    // created counts for the running test. The owner-drawn list test relies on that for
    // WM_MEASUREITEM.
    void SetUp() override {
        notices.clear();
        ownerDrawing.clear();
        parent = CreateWindow("TestHost", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    }
    // Destroying the parent also destroys the child controls a test has left in it.
    void TearDown() override { DestroyWindow(parent); }
    // Makes a visible child of the host. For a child window the menu argument carries the control
    // id, hence the cast; the id comes back in the low word of WM_COMMAND's wParam. Tests with
    // several controls pass ids of their own to tell the senders apart.
    HWND make(const char* className, DWORD style, const char* text = "", int id = 50) {
        return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 5, 5, 120, 80, parent,
                            reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
    }
    static LRESULT send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(control, message, wParam, lParam);
    }
    // Only the address travels in the message, so the text must outlive the send; string literals
    // do.
    static LPARAM text(const char* t) { return reinterpret_cast<LPARAM>(t); }
    HWND parent = nullptr;
};

// The list and combo box families answer alike; each step runs on both.
struct ListMessages {
    const char* className;
    // The class's own style bits for a box that sorts its lines. They differ between the two
    // classes, as the message numbers do.
    DWORD sorted;
    UINT add, insert, remove, reset, count, getSel, setSel, getText, getTextLen, find, findExact, select, getData,
        setData;
    // What the class answers to an index out of range, a search without a match or a question for
    // a choice that does not exist.
    LRESULT err;
};
// The rows are filled by position, so the messages must stand in the order of the fields. Two of
// them exchanged would still compile, since they are all of type UINT.
const ListMessages families[] = {
    {"ComboBox", CBS_DROPDOWNLIST | CBS_SORT, CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
     CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_FINDSTRING, CB_FINDSTRINGEXACT,
     CB_SELECTSTRING, CB_GETITEMDATA, CB_SETITEMDATA, CB_ERR},
    {"ListBox", LBS_SORT | LBS_NOTIFY, LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
     LB_GETCURSEL, LB_SETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_SELECTSTRING,
     LB_GETITEMDATA, LB_SETITEMDATA, LB_ERR},
};

TEST_F(ControlTest, ListAndComboBoxesAnswerTheirMessagesAlike) {
    for (const ListMessages& m : families) {
        SCOPED_TRACE(m.className);
        const HWND sorted = make(m.className, m.sorted);
        // An add returns the index where the line landed. "Mode" is alone and gets 0; "baud" goes
        // before it and gets 0 too, where an order by character code would put it after the
        // capital M and return 1; "Parity" comes last with 2.
        EXPECT_EQ(send(sorted, m.add, 0, text("Mode")), 0);
        EXPECT_EQ(send(sorted, m.add, 0, text("baud")), 0);  // sorted, whatever the case
        EXPECT_EQ(send(sorted, m.add, 0, text("Parity")), 2);
        const HWND box = make(m.className, m.sorted & ~DWORD(CBS_SORT | LBS_SORT), "", 51);
        // These lines keep the order in which they are added: Serial 0, Network 1, serial2 2. The
        // indexes in the following steps build on it.
        for (const char* line : {"Serial", "Network", "serial2"}) send(box, m.add, 0, text(line));
        // Inserting at 0 moves the others down, and index -1 appends. The box then holds First 0,
        // Serial 1, Network 2, serial2 3, Last 4. Position 9 lies past the end and is refused, so
        // the count is 5.
        EXPECT_EQ(send(box, m.insert, 0, text("First")), 0);
        EXPECT_EQ(send(box, m.insert, static_cast<WPARAM>(-1), text("Last")), 4);
        EXPECT_EQ(send(box, m.insert, 9, text("Beyond")), m.err);
        EXPECT_EQ(send(box, m.count), 5);
        EXPECT_EQ(send(box, m.getSel), m.err);  // nothing chosen yet
        // A refused index leaves the box as it was, here still without a choice.
        EXPECT_EQ(send(box, m.setSel, 7), m.err);
        EXPECT_EQ(send(box, m.getSel), m.err);
        EXPECT_EQ(send(box, m.setSel, 2), 2);
        EXPECT_EQ(send(box, m.getSel), 2);
        char line[32] = {};
        // The returned length leaves out the terminating null: 6 for "Serial", and 4 for "Last"
        // below. Index 5 is the first one past the end.
        EXPECT_EQ(send(box, m.getText, 1, reinterpret_cast<LPARAM>(line)), 6);
        EXPECT_STREQ(line, "Serial");
        EXPECT_EQ(send(box, m.getTextLen, 4), 4);
        EXPECT_EQ(send(box, m.getTextLen, 5), m.err);
        // Prefix search without regard to case, from after the start line, wrapping round.
        EXPECT_EQ(send(box, m.find, static_cast<WPARAM>(-1), text("SER")), 1);
        EXPECT_EQ(send(box, m.find, 1, text("ser")), 3);
        EXPECT_EQ(send(box, m.find, 3, text("ser")), 1);
        EXPECT_EQ(send(box, m.findExact, static_cast<WPARAM>(-1), text("serial")), 1);
        EXPECT_EQ(send(box, m.findExact, static_cast<WPARAM>(-1), text("Seri")), m.err);
        // Searches by prefix like the find message, and also makes the line it finds the current
        // choice.
        EXPECT_EQ(send(box, m.select, static_cast<WPARAM>(-1), text("net")), 2);
        EXPECT_EQ(send(box, m.getSel), 2);
        EXPECT_EQ(send(box, m.select, static_cast<WPARAM>(-1), text("none")), m.err);
        EXPECT_EQ(send(box, m.getSel), 2);  // a failed search keeps the choice
        // A line's data is zero until it is set. The value set next belongs to serial2, at index
        // 3.
        EXPECT_EQ(send(box, m.getData, 3), 0);
        EXPECT_NE(send(box, m.setData, 3, 0x1234), m.err);
        EXPECT_EQ(send(box, m.getData, 3), 0x1234);
        EXPECT_EQ(send(box, m.getData, 9), m.err);
        // Deleting returns the number of lines left. With First gone, serial2 moves from 3 to 2.
        EXPECT_EQ(send(box, m.remove, 0), 4);
        EXPECT_EQ(send(box, m.getData, 2), 0x1234);  // data moves with its line
        EXPECT_EQ(send(box, m.remove, 8), m.err);
        send(box, m.reset);
        EXPECT_EQ(send(box, m.count), 0);
        // The list is not emptied between the two classes, so after the second round this covers
        // both of them.
        EXPECT_TRUE(notices.empty());  // messages notify nobody
    }
}

TEST_F(ControlTest, MultipleSelectionListBoxKeepsEachLinesState) {
    const HWND list = make("ListBox", LBS_MULTIPLESEL);
    for (const char* line : {"a", "b", "c", "d"}) send(list, LB_ADDSTRING, 0, text(line));
    EXPECT_EQ(send(list, LB_SETSEL, TRUE, 1), LB_OKAY);
    EXPECT_EQ(send(list, LB_SETSEL, TRUE, 3), LB_OKAY);
    EXPECT_EQ(send(list, LB_SETSEL, TRUE, 9), LB_ERR);
    EXPECT_EQ(send(list, LB_GETSELCOUNT), 2);
    EXPECT_GT(send(list, LB_GETSEL, 3), 0);
    EXPECT_EQ(send(list, LB_GETSEL, 2), 0);
    int selected[4] = {};
    // wParam says how many indexes the array can take, and the answer is how many were written.
    // They come in ascending order.
    EXPECT_EQ(send(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    // Line -1 stands for every line, so this one message clears the whole selection.
    EXPECT_EQ(send(list, LB_SETSEL, FALSE, -1), LB_OKAY);
    EXPECT_EQ(send(list, LB_GETSELCOUNT), 0);
    EXPECT_EQ(send(list, LB_SETCURSEL, 1), LB_ERR);  // single-selection message
    const HWND single = make("ListBox", 0, "", 52);
    // The reverse also holds: a single-selection box refuses the messages meant for multiple
    // selection.
    EXPECT_EQ(send(single, LB_GETSELCOUNT), LB_ERR);
    EXPECT_EQ(send(single, LB_SETSEL, TRUE, 0), LB_ERR);
}

// Home, End, Page Up and Page Down select the line they reach in a
// single-selection box, also the line the caret is on already (a box that
// has the caret on its first line and nothing selected), and tell the
// parent; Down moves on from the caret.
TEST_F(ControlTest, ListBoxKeysSelectTheLineTheyReach) {
    struct Case {
        WPARAM key;
        LRESULT caret;  // before the key
        LRESULT selected;
    };
    // Three lines "a", "b", "c" have the indexes 0 to 2. Home and Page Up lead to 0, End and Page
    // Down to 2. Down from caret 0 selects 1, not 0, because it moves first.
    const Case cases[] = {{VK_HOME, 0, 0}, {VK_END, 2, 2}, {VK_PRIOR, 0, 0}, {VK_NEXT, 2, 2}, {VK_DOWN, 0, 1}, {VK_HOME, 2, 0}};
    // Each case has a control id of its own, so a notice found below can come only from that
    // case's box.
    int id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.caret);
        notices.clear();
        const HWND list = make("ListBox", LBS_NOTIFY, "", id);
        for (const char* line : {"a", "b", "c"}) send(list, LB_ADDSTRING, 0, text(line));
        // The caret moves without selecting anything. Both conditions are asserted, because with a
        // line selected already the result of the key would prove nothing.
        ASSERT_EQ(send(list, LB_SETCARETINDEX, static_cast<WPARAM>(c.caret)), LB_OKAY);
        ASSERT_EQ(send(list, LB_GETCURSEL), LB_ERR);
        send(list, WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(send(list, LB_GETCURSEL), c.selected);
        EXPECT_TRUE(std::find(notices.begin(), notices.end(), Notice{id, LBN_SELCHANGE}) != notices.end());
        DestroyWindow(list);
        ++id;
    }
}

TEST_F(ControlTest, EditControlMessagesAndCharacterStyles) {
    const HWND edit = make("Edit", ES_AUTOHSCROLL, "Pavimo");
    EXPECT_EQ(send(edit, WM_GETTEXTLENGTH), 6);
    send(edit, EM_SETSEL, 1, 4);
    DWORD start = 0, end = 0;
    // The selection comes back twice: through the two pointers, and packed into the result with
    // the start in the low word. The end is the position after the last selected character, so 1
    // to 4 covers "avi" in "Pavimo".
    EXPECT_EQ(send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)), MAKELONG(1, 4));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
    // "avi" gives way to "XY", which leaves "P" + "XY" + "mo".
    send(edit, EM_REPLACESEL, 0, text("XY"));
    char buffer[32] = {};
    GetWindowText(edit, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "PXYmo");
    // 0 to -1 selects the whole text. WM_CLEAR deletes only what is selected, so without this step
    // it would not empty the edit.
    send(edit, EM_SETSEL, 0, -1);
    send(edit, WM_CLEAR);
    EXPECT_EQ(GetWindowTextLength(edit), 0);
    send(edit, EM_LIMITTEXT, 3);
    // The limit of three holds for typing: "abc" fits and the "d" is dropped. The cast keeps a
    // character above 127 from being widened to a negative number.
    for (const char c : std::string("abcd")) send(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    GetWindowText(edit, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_TRUE(std::find(notices.begin(), notices.end(), Notice{50, EN_CHANGE}) != notices.end());

    struct Case {
        DWORD style;
        const char* typed;
        const char* shown;
    };
    // ES_NUMBER drops each character that is no digit, so "1a2 -3" leaves "123". The two case
    // styles convert letters instead of refusing them, and the digit in "abC1" passes unchanged.
    for (const Case c : {Case{ES_NUMBER, "1a2 -3", "123"}, Case{ES_UPPERCASE, "abC1", "ABC1"},
                         Case{ES_LOWERCASE, "AbC", "abc"}}) {
        const HWND styled = make("Edit", c.style, "", 60);
        for (const char* p = c.typed; *p; ++p) send(styled, WM_CHAR, static_cast<unsigned char>(*p), 1);
        GetWindowText(styled, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.shown) << c.typed;
        DestroyWindow(styled);
    }
    const HWND readOnly = make("Edit", ES_READONLY, "fixed", 61);
    // Read-only applies to typing; the text given at creation is still there.
    send(readOnly, WM_CHAR, 'x', 1);
    GetWindowText(readOnly, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "fixed");
}

// Committed input-method text reaches the edit's procedure: a procedure
// that reads it keeps the edit from inserting it.
std::vector<UINT> compositionMessages;
std::u16string takenText;
// The edit's own procedure, to which takingProcedure hands everything it does not take. It must be
// set before the input event is sent.
WNDPROC editProcedure = nullptr;
// Stands in front of the edit's procedure. It notes the three composition messages, keeps the
// committed text for itself, and passes everything else on, the start and end messages included.
LRESULT CALLBACK takingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The three messages have consecutive numbers, with WM_IME_ENDCOMPOSITION between the two
    // named here, so the range takes in the end message too.
    if (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) compositionMessages.push_back(message);
    if (message == WM_IME_COMPOSITION && (lParam & GCS_RESULTSTR)) {
        HIMC context = ImmGetContext(window);
        char16_t buffer[8] = {};
        // The size is in bytes, also for the wide form, and no terminator is counted: "cd" gives
        // 4, which is halved to two UTF-16 units.
        const LONG size = ImmGetCompositionStringW(context, GCS_RESULTSTR, buffer, sizeof buffer);
        takenText.assign(buffer, static_cast<std::size_t>(size) / 2);
        ImmReleaseContext(window, context);
        // Returning here, without calling the edit's procedure, is what keeps the text out of the
        // edit.
        return 0;
    }
    return CallWindowProc(editProcedure, window, message, wParam, lParam);
}

TEST_F(ControlTest, InputMethodTextIsInsertedUnlessTheProcedureTakesIt) {
    const HWND plain = make("Edit", ES_AUTOHSCROLL, "", 51);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ab"));
    // The event goes straight to the widget behind the window, as a commit from the input method
    // would. This edit has its own procedure, so "ab" is inserted.
    QCoreApplication::sendEvent(win32::widgetOfWindow(plain), &commit);
    char buffer[32] = {};
    GetWindowText(plain, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ab");

    const HWND taking = make("Edit", ES_AUTOHSCROLL, "", 52);
    // SetWindowLongPtr returns the procedure it replaces, which takingProcedure needs for passing
    // messages on.
    editProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(taking, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&takingProcedure)));
    QInputMethodEvent second;
    second.setCommitString(QStringLiteral("cd"));
    QCoreApplication::sendEvent(win32::widgetOfWindow(taking), &second);
    GetWindowText(taking, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(takenText, u"cd");
    // A commit without any composing before it still arrives as a complete sequence: start,
    // composition, end.
    EXPECT_EQ(compositionMessages,
              (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
}

TEST_F(ControlTest, ButtonsChangeTheirOwnStateOnlyWhenAutomatic) {
    struct Case {
        DWORD style;
        std::vector<LRESULT> statesAfterClicks;
    };
    // Each row lists the state after every click, beginning from unchecked. The three-state box
    // goes checked, indeterminate, unchecked; an automatic radio button stays checked when clicked
    // again; the styles without "auto" leave the change to the parent.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED}},
        {BS_RADIOBUTTON, {BST_UNCHECKED}},
    };
    for (const Case& c : cases) {
        const HWND button = make("Button", c.style, "Choice", 70);
        for (LRESULT expected : c.statesAfterClicks) {
            send(button, BM_CLICK);
            EXPECT_EQ(send(button, BM_GETCHECK), expected) << c.style;
        }
        // One BN_CLICKED for each click, also from the styles that do not change themselves: the
        // parent learns from it that it has to set the state.
        EXPECT_EQ(std::count(notices.begin(), notices.end(), Notice{70, BN_CLICKED}),
                  static_cast<long>(c.statesAfterClicks.size()));
        notices.clear();
        // The notices are emptied first, so the check below sees whether setting the state by
        // message tells the parent. It must not.
        send(button, BM_SETCHECK, BST_CHECKED);
        EXPECT_EQ(send(button, BM_GETCHECK), BST_CHECKED);
        EXPECT_TRUE(notices.empty());
        DestroyWindow(button);
    }
    // A check box made three-state by BM_SETSTYLE shows and cycles through
    // the indeterminate state; back as a two-state box it shows none.
    const HWND box = make("Button", BS_AUTOCHECKBOX, "Merged", 72);
    send(box, BM_SETSTYLE, BS_AUTO3STATE, TRUE);
    send(box, BM_SETCHECK, BST_INDETERMINATE);
    EXPECT_EQ(send(box, BM_GETCHECK), BST_INDETERMINATE);
    // The cycle goes on from the state set by message: after indeterminate comes unchecked.
    send(box, BM_CLICK);
    EXPECT_EQ(send(box, BM_GETCHECK), BST_UNCHECKED);
    send(box, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
    send(box, BM_SETCHECK, BST_INDETERMINATE);
    EXPECT_EQ(send(box, BM_GETCHECK), BST_UNCHECKED);
    DestroyWindow(box);
    notices.clear();
    const HWND push = make("Button", BS_PUSHBUTTON, "Go", 71);
    EnableWindow(push, FALSE);
    send(push, BM_CLICK);
    EXPECT_TRUE(notices.empty());  // a disabled button does not click
}

TEST_F(ControlTest, ProgressScrollAndUpDownKeepTheirNumbers) {
    const HWND progress = make("msctls_progress32", 0);
    // The answer is the range before the change, lowest value in the low word: 0 to 100 for a new
    // bar. PBM_SETSTEP likewise returns the earlier step, 10.
    EXPECT_EQ(send(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELONG(0, 100));
    EXPECT_EQ(send(progress, PBM_SETSTEP, 20), 10);
    send(progress, PBM_SETPOS, 45);
    // The answer is the position before the step. 45 + 20 = 65 passes the top of 50, and the 15
    // beyond it are counted from the bottom.
    EXPECT_EQ(send(progress, PBM_STEPIT), 45);
    EXPECT_EQ(send(progress, PBM_GETPOS), 15);  // starts over past the top
    // Setting a position does not wrap as stepping does: 80 is held at the top, 50.
    EXPECT_EQ(send(progress, PBM_SETPOS, 80), 15);
    EXPECT_EQ(send(progress, PBM_GETPOS), 50);

    const HWND bar = make("ScrollBar", SBS_VERT, "", 80);
    send(bar, SBM_SETRANGE, 0, 10);
    EXPECT_EQ(send(bar, SBM_SETPOS, 4, TRUE), 0);
    EXPECT_EQ(send(bar, SBM_GETPOS), 4);
    // The answer is the earlier position, 4, and the new one is held at the end of the range, 10.
    EXPECT_EQ(send(bar, SBM_SETPOS, 40, TRUE), 4);
    EXPECT_EQ(send(bar, SBM_GETPOS), 10);

    const HWND spin = make("msctls_updown32", UDS_SETBUDDYINT, "", 81);
    // Here the low word is the upper limit and the high word the lower one, the other way round
    // than for the progress bar. A new control thus runs from 100 to 0.
    EXPECT_EQ(send(spin, UDM_GETRANGE), MAKELONG(0, 100));
    const HWND buddy = make("Edit", 0, "", 82);
    send(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
    send(spin, UDM_SETRANGE32, 0, 5000);
    // The number is written into the buddy with a thousands separator, since UDS_NOTHOUSANDS is
    // not among the styles.
    send(spin, UDM_SETPOS32, 0, 1234);
    char shown[16] = {};
    GetWindowText(buddy, shown, sizeof shown);
    EXPECT_STREQ(shown, "1,234");
    SetWindowText(buddy, "77");
    // The position is read from the buddy's text, so a number put there counts. It stands in the
    // low word; a high word other than zero reports an error.
    EXPECT_EQ(send(spin, UDM_GETPOS), MAKELONG(77, 0));
    SetWindowText(buddy, "x");
    EXPECT_NE(HIWORD(send(spin, UDM_GETPOS)), 0);  // the buddy's text is no number
}

// The Up and Down keys in an edit step the up-down control whose buddy it is
// when that control asks for the arrow keys; other keys, and a control that
// does not ask, leave the number as typed.
TEST_F(ControlTest, UpDownWithArrowKeysStepsOnItsBuddysUpAndDownKeys) {
    // Every case starts at 3 in the range 1 to 6. One Up gives 4; four would give 7 and stop at 6;
    // three Downs would give 0 and stop at 1.
    const struct {
        DWORD style;
        std::vector<WPARAM> keys;
        const char* shown;
    } cases[] = {
        {UDS_ARROWKEYS, {VK_UP}, "4"},
        {UDS_ARROWKEYS, {VK_UP, VK_UP, VK_UP, VK_UP}, "6"},
        {UDS_ARROWKEYS, {VK_DOWN, VK_DOWN, VK_DOWN}, "1"},
        {UDS_ARROWKEYS, {VK_LEFT, VK_HOME}, "3"},
        {0, {VK_UP}, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.keys.size()) + " keys");
        const HWND buddy = make("Edit", ES_NUMBER, "", 83);
        const HWND spin = make("msctls_updown32", UDS_SETBUDDYINT | c.style, "", 84);
        send(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
        send(spin, UDM_SETRANGE32, 1, 6);
        send(spin, UDM_SETPOS32, 0, 3);
        for (const WPARAM key : c.keys) send(buddy, WM_KEYDOWN, key, 1);
        char shown[16] = {};
        GetWindowText(buddy, shown, sizeof shown);
        EXPECT_STREQ(shown, c.shown);
        // Both windows go before the next case, which makes its own pair with the same ids.
        DestroyWindow(spin);
        DestroyWindow(buddy);
    }
}

TEST_F(ControlTest, OwnerDrawnListAsksItsParentToMeasureAndDraw) {
    const HWND list = make("ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    // The whole list is compared: one request for the height during creation, before there is any
    // line, and no drawing yet.
    ASSERT_EQ(ownerDrawing, std::vector<UINT>{WM_MEASUREITEM});
    EXPECT_EQ(send(list, LB_GETITEMHEIGHT), 21);
    send(list, LB_ADDSTRING, 0, text("drawn"));
    ShowWindow(parent, SW_SHOW);
    // grab() has the widget paint itself at once, so the drawing request comes without waiting for
    // a paint event.
    win32::widgetOfWindow(list)->grab();
    EXPECT_NE(std::find(ownerDrawing.begin(), ownerDrawing.end(), static_cast<UINT>(WM_DRAWITEM)), ownerDrawing.end());
}

// A closed owner-drawn list shows its chosen line as the parent draws it,
// not the placeholder text such boxes give their lines.
TEST_F(ControlTest, ClosedOwnerDrawnListShowsTheChosenLineAsItsParentDrawsIt) {
    const HWND combo = make("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    // The three lines read alike, so only the item number can show which of them was drawn.
    for (const char* line : {"-", "-", "-"}) send(combo, CB_ADDSTRING, 0, text(line));
    send(combo, CB_SETCURSEL, 1);
    ShowWindow(parent, SW_SHOW);
    // Emptied after the window is shown, so that only the lines drawn for the picture below are
    // looked at.
    drawnLines.clear();
    const QImage face = win32::widgetOfWindow(combo)->grab().toImage();
    const auto inField = std::find_if(drawnLines.begin(), drawnLines.end(),
                                      [](const DrawnLine& line) { return line.state & ODS_COMBOBOXEDIT; });
    ASSERT_NE(inField, drawnLines.end()) << "the closed box drew no line of its own";
    EXPECT_EQ(inField->id, 1u);
    // The parent paints its lines black: the field shows that, not a text.
    EXPECT_EQ(face.pixelColor(face.width() / 4, face.height() / 2), QColor(Qt::black));
}

}  // namespace
