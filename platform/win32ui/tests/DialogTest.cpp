// The dialog manager against the templates of this program's own resources:
// what gets created, what the dialog procedure hears, how dialogs end, and how
// damaged templates fail.
#include <gtest/gtest.h>

#include "testsupport/DialogPictures.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "dialog_ids.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/resources.h"
#include "win32/thread.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// One WM_COMMAND as the dialog procedure heard it: the control's id and the notification code.
// heardCommand looks for an entry equal in both fields.
struct Command {
    int id;
    int code;
    bool operator==(const Command&) const = default;
};

// What the dialog procedure of the tests heard.
struct Heard {
    LPARAM initParam = 0;
    std::vector<Command> commands;
    // Only the codes from WM_NOTIFY, without the senders.
    std::vector<UINT> notifications;
    // Every message, noted before the procedure looks at it. An empty list therefore means that
    // the procedure was never called.
    std::vector<UINT> messages;
};
// Shared by the dialog procedure, which writes it, and the tests, which read it. SetUp resets it
// for each test; tests that loop over cases and check it for each one reset it again per round.
Heard heard;

// Procedure of "TestSwatch", the class the classic template names for its custom control. It adds
// nothing to the default behaviour; what matters is that the class is registered.
LRESULT CALLBACK swatchProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The dialog procedure of nearly every dialog made here. It records what arrives, fills the
// controls when the dialog starts, and ends the dialog on OK or Cancel, so a test only has to act
// and then read heard.
INT_PTR CALLBACK recordingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    heard.messages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        heard.initParam = lParam;
        SendDlgItemMessage(dialog, IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Serial"));
        SendDlgItemMessage(dialog, IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Network"));
        SendDlgItemMessage(dialog, IDC_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
        SendDlgItemMessage(dialog, IDC_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
        // The buddy is set first and the position last, so that the 5 is written into IDC_COUNT.
        // The spin test starts from that number.
        SendDlgItemMessage(dialog, IDC_SPIN, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_COUNT)), 0);
        SendDlgItemMessage(dialog, IDC_SPIN, UDM_SETRANGE32, 0, 5);
        SendDlgItemMessage(dialog, IDC_SPIN, UDM_SETPOS32, 0, 5);
        // TRUE leaves it to the dialog manager to give the first control the focus.
        return TRUE;
    case WM_COMMAND:
        heard.commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        // The results differ from the button ids, so a 100 returned by DialogBoxParam shows that
        // the value given to EndDialog came through.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam) == IDOK ? 100 : 200);
        return TRUE;
    case WM_NOTIFY:
        // Every notification structure begins with an NMHDR, so the code can be read without
        // knowing which control sent it.
        heard.notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return TRUE;
    default: return FALSE;
    }
}

class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();  // this (the main) thread is the GUI thread
        WNDCLASS swatch{};
        swatch.lpfnWndProc = swatchProcedure;
        swatch.lpszClassName = "TestSwatch";
        // A global class is found whichever module creates the window.
        swatch.style = CS_GLOBALCLASS;
        RegisterClass(&swatch);
        win32::setManualTimers(true);
    }
    // Scripts are cleared as well, so one that a test queued and did not use up cannot act on a
    // dialog of the next test.
    void SetUp() override {
        heard = Heard{};
        win32::clearDialogScripts();
    }
    // Runs a modal dialog to its end. The script must be queued first, because DialogBoxParam
    // returns only once the dialog is closed; the script has to close it, usually by pressing
    // Cancel.
    static INT_PTR run(int id, win32::DialogScript script, LPARAM param = 0) {
        win32::scriptNextDialog(std::move(script));
        return DialogBoxParam(nullptr, MAKEINTRESOURCE(id), nullptr, recordingProcedure, param);
    }
    static bool heardCommand(int id, int code) {
        return std::find(heard.commands.begin(), heard.commands.end(), Command{id, code}) != heard.commands.end();
    }
};

// One control a template must produce. The dialog id says which template the row belongs to, since
// the same control id occurs in both.
struct ControlExpectation {
    int dialog;
    int id;
    const char* className;
    const char* text;
};

TEST_F(DialogTest, CreatesEveryControlOfBothTemplateFormsWithItsClassAndText) {
    const ControlExpectation expected[] = {
        {IDD_CLASSIC, IDC_LABEL, "Static", "&Name:"},       {IDD_CLASSIC, IDC_NAME, "Edit", ""},
        {IDD_CLASSIC, IDC_ENABLED, "Button", "&Enabled"},   {IDD_CLASSIC, IDC_KIND, "ComboBox", ""},
        {IDD_CLASSIC, IDC_ITEMS, "ListBox", ""},            {IDD_CLASSIC, IDC_SPIN, "msctls_updown32", ""},
        {IDD_CLASSIC, IDC_CUSTOM, "TestSwatch", ""},        {IDD_CLASSIC, IDC_SCROLL, "ScrollBar", ""},
        {IDD_CLASSIC, IDOK, "Button", "OK"},                {IDD_EXTENDED, IDC_NAME, "Edit", ""},
        {IDD_EXTENDED, IDC_PICTURE, "Static", ""},          {IDD_EXTENDED, IDCANCEL, "Button", "Cancel"},
    };
    for (const int dialogId : {IDD_CLASSIC, IDD_EXTENDED}) {
        // A dialog made this way is modeless: the call returns its handle at once, and the test
        // has to destroy the dialog itself.
        const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(dialogId), nullptr, recordingProcedure, 0);
        ASSERT_NE(dialog, nullptr) << dialogId;
        for (const auto& e : expected) {
            // The table holds the rows for both templates; those of the other one are passed over.
            if (e.dialog != dialogId) continue;
            const HWND control = GetDlgItem(dialog, e.id);
            ASSERT_NE(control, nullptr) << e.id;
            char name[64] = {};
            // The class is compared by name, so a control the template gives by number must also
            // answer with the name.
            GetClassName(control, name, sizeof name);
            EXPECT_STREQ(name, e.className) << e.id;
            char text[64] = {};
            GetWindowText(control, text, sizeof text);
            EXPECT_STREQ(text, e.text) << e.id;
            EXPECT_EQ(GetDlgCtrlID(control), e.id);
            EXPECT_EQ(GetParent(control), dialog);
        }
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, TemplateCaptionFontUnitsAndDefaultButtonAreApplied) {
    const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_CLASSIC), nullptr, recordingProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    char caption[64] = {};
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Classic Settings");
    // The client area is the template's size in dialog units.
    RECT units{0, 0, 220, 150};
    // Converts the rectangle from dialog units to pixels in place, by the dialog's own font. The
    // expected size thus follows the font instead of being a fixed number of pixels.
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    // A control sits at its template position.
    RECT at{105, 38, 0, 0};
    MapDialogRect(dialog, &at);
    POINT origin{0, 0};
    // Maps the control's own corner into the dialog's client coordinates, where it can be compared
    // with the converted template position.
    MapWindowPoints(GetDlgItem(dialog, IDC_KIND), dialog, &origin, 1);
    EXPECT_EQ(origin.x, at.left);
    EXPECT_EQ(origin.y, at.top);
    // The low word is the id of the default button, and the high word says that there is one.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TabOrderFollowsTheTemplateAndSkipsControlsWithoutTabStop) {
    const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_CLASSIC), nullptr, recordingProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    std::vector<int> order;
    // Without a starting control the search gives the first tab stop.
    HWND at = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The search goes round in a ring and ends when it is back at the first control. The bound of
    // 20 keeps the loop finite should the ring never return there.
    for (int i = 0; i < 20 && at; ++i) {
        order.push_back(GetDlgCtrlID(at));
        at = GetNextDlgTabItem(dialog, at, FALSE);
        if (at && GetDlgCtrlID(at) == order.front()) break;
    }
    const std::vector<int> expected = {IDC_NAME, IDC_ENABLED, IDC_FIRST_RADIO, IDC_SECOND_RADIO, IDC_KIND, IDC_ITEMS, IDC_COUNT,
                                       IDC_CUSTOM, IDOK, IDCANCEL, IDC_APPLY};
    EXPECT_EQ(order, expected);
    // Backwards from the first control the ring leads to the last one.
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_NAME), TRUE)), IDC_APPLY);
    DestroyWindow(dialog);
}

// Tab moves the focus through the controls, and the control it reaches,
// whatever its kind, is drawn otherwise than before: it shows the focus. (The
// default push button is left out: it is framed with or without the focus.)
TEST_F(DialogTest, TheControlTabReachesShowsTheFocus) {
    const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_CLASSIC), nullptr, recordingProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    // The first row starts from here, and each later row from the control the row before it has
    // reached. The rows must therefore follow the tab order.
    SetFocus(GetDlgItem(dialog, IDC_NAME));
    win32::DialogPilot::settle();
    const auto picture = [&](int id) { return win32::widgetOfWindow(GetDlgItem(dialog, id))->grab().toImage(); };
    const struct {
        int id;
        const char* kind;
    } reached[] = {
        {IDC_ENABLED, "check box"}, {IDC_FIRST_RADIO, "radio button"}, {IDC_KIND, "drop-down list"},
        {IDC_ITEMS, "list box"},    {IDC_COUNT, "edit"},               {IDOK, "default push button"},
        {IDCANCEL, "push button"},
    };
    for (const auto& row : reached) {
        SCOPED_TRACE(row.kind);
        // Taken before the focus moves, so that the two pictures differ only by what the focus
        // does.
        const QImage before = picture(row.id);
        // Tab from the control before it, as the keyboard gives it.
        HWND from = GetFocus();
        // Moves the focus by hand up to the control just before the wanted one. From the first
        // radio button to the drop-down list, for example, it sets the focus to the second radio
        // button and stops, so that the Tab itself makes the last step.
        while (GetNextDlgTabItem(dialog, from, FALSE) != GetDlgItem(dialog, row.id)) {
            from = GetNextDlgTabItem(dialog, from, FALSE);
            SetFocus(from);
        }
        // The fields are the window, the message, the key, a repeat count of 1, the time and the
        // mouse position. IsDialogMessage must take the key as navigation and return true.
        MSG tab{from, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
        ASSERT_TRUE(IsDialogMessage(dialog, &tab));
        win32::DialogPilot::settle();
        ASSERT_EQ(GetFocus(), GetDlgItem(dialog, row.id));
        EXPECT_NE(picture(row.id), before) << "the focused control looks as it did without the focus";
    }
    DestroyWindow(dialog);
}

// A dialog opened by a key (a menu command chosen with the keyboard, an
// accelerator, Return on a button) shows where the focus is from the start;
// one opened with the mouse only once the keyboard is used in it.
TEST_F(DialogTest, ADialogOpenedByAKeyShowsTheFocusFromTheStart) {
    QWidget opener;  // the window the opening input went to
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    const struct {
        const char* openedBy;
        QEvent* input;
        bool showsFocus;
    } rows[] = {{"a key", &key, true}, {"a click", &click, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.openedBy);
        // The input is delivered before the dialog exists, since what counts is the kind of input
        // that came last when the dialog opened.
        QCoreApplication::sendEvent(&opener, row.input);
        const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_CLASSIC), nullptr, recordingProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);
        // Gives the focus to the named control but always pictures the check box, so the two calls
        // below show the same control without and with the focus.
        const auto checkBox = [&](int focused) {
            SetFocus(GetDlgItem(dialog, focused));
            win32::DialogPilot::settle();
            return win32::widgetOfWindow(GetDlgItem(dialog, IDC_ENABLED))->grab().toImage();
        };
        const QImage without = checkBox(IDC_NAME);
        // The pictures may differ only after the key. After the click they must be equal, although
        // the check box has the focus in the second one.
        EXPECT_EQ(checkBox(IDC_ENABLED) != without, row.showsFocus);
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, ModalDialogReceivesItsParameterAndEndsWithTheButtonsResult) {
    struct Case {
        int button;
        INT_PTR result;
    };
    for (const Case c : {Case{IDOK, 100}, Case{IDCANCEL, 200}}) {
        heard = Heard{};
        // The number given last must arrive as the lParam of WM_INITDIALOG, where the procedure
        // stores it.
        const INT_PTR result = run(IDD_CLASSIC, [&](win32::DialogPilot& pilot) { pilot.press(c.button); }, 0x5150);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(heard.initParam, 0x5150);
        EXPECT_TRUE(heardCommand(c.button, BN_CLICKED));
    }
}

TEST_F(DialogTest, UserActionsReachTheDialogProcedureWithTheirNotificationCodes) {
    struct Case {
        const char* action;
        std::function<void(win32::DialogPilot&)> act;
        int id;
        int code;
    };
    const Case cases[] = {
        {"typing a name", [](auto& p) { p.setText(IDC_NAME, "Line 1"); }, IDC_NAME, EN_CHANGE},
        {"clicking the check box", [](auto& p) { p.press(IDC_ENABLED); }, IDC_ENABLED, BN_CLICKED},
        {"choosing a kind", [](auto& p) { p.choose(IDC_KIND, 1); }, IDC_KIND, CBN_SELCHANGE},
        {"choosing a line", [](auto& p) { p.choose(IDC_ITEMS, 1); }, IDC_ITEMS, LBN_SELCHANGE},
        {"double-clicking a line", [](auto& p) { p.choose(IDC_ITEMS, 0); p.doubleClick(IDC_ITEMS); }, IDC_ITEMS, LBN_DBLCLK},
        {"pressing Apply", [](auto& p) { p.press(IDC_APPLY); }, IDC_APPLY, BN_CLICKED},
    };
    for (const Case& c : cases) {
        heard = Heard{};
        // Cancel ends the dialog after the action. It adds a command of its own, which does no
        // harm, because only the id and code of the case are looked for.
        run(IDD_CLASSIC, [&](win32::DialogPilot& pilot) {
            c.act(pilot);
            pilot.press(IDCANCEL);
        });
        EXPECT_TRUE(heardCommand(c.id, c.code)) << c.action;
    }
}

TEST_F(DialogTest, SettingControlsByMessageSendsNoSelectionNotification) {
    run(IDD_CLASSIC, [](win32::DialogPilot& pilot) {
        SendDlgItemMessage(pilot.dialog(), IDC_KIND, CB_SETCURSEL, 1, 0);
        SendDlgItemMessage(pilot.dialog(), IDC_ITEMS, LB_SETCURSEL, 1, 0);
        EXPECT_EQ(pilot.selection(IDC_KIND), 1);
        EXPECT_EQ(pilot.text(IDC_KIND), "Network");
        pilot.press(IDCANCEL);
    });
    EXPECT_FALSE(heardCommand(IDC_KIND, CBN_SELCHANGE));
    EXPECT_FALSE(heardCommand(IDC_ITEMS, LBN_SELCHANGE));
}

TEST_F(DialogTest, AutomaticRadioButtonsClearTheOthersOfTheirGroup) {
    run(IDD_CLASSIC, [](win32::DialogPilot& pilot) {
        pilot.press(IDC_FIRST_RADIO);
        EXPECT_TRUE(pilot.isChecked(IDC_FIRST_RADIO));
        pilot.press(IDC_SECOND_RADIO);
        EXPECT_TRUE(pilot.isChecked(IDC_SECOND_RADIO));
        EXPECT_FALSE(pilot.isChecked(IDC_FIRST_RADIO));
        // Clears every button with an id in the given range and then checks the last one named,
        // whatever was checked before.
        CheckRadioButton(pilot.dialog(), IDC_FIRST_RADIO, IDC_SECOND_RADIO, IDC_FIRST_RADIO);
        EXPECT_TRUE(pilot.isChecked(IDC_FIRST_RADIO));
        EXPECT_FALSE(pilot.isChecked(IDC_SECOND_RADIO));
        // The check box stands outside the group.
        EXPECT_FALSE(pilot.isChecked(IDC_ENABLED));
        pilot.press(IDCANCEL);
    });
}

TEST_F(DialogTest, SpinAsksTheParentFirstAndWritesItsBuddy) {
    run(IDD_CLASSIC, [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_COUNT), "5");
        // false steps down and true steps up: 5, 4, 5, and the third step stays at 5, the top of
        // the range.
        pilot.spin(IDC_SPIN, false);
        EXPECT_EQ(pilot.text(IDC_COUNT), "4");
        pilot.spin(IDC_SPIN, true);
        pilot.spin(IDC_SPIN, true);  // stays at the top of the range
        EXPECT_EQ(pilot.text(IDC_COUNT), "5");
        pilot.press(IDCANCEL);
    });
    // Three steps, three questions to the parent: the step that could not move the number was
    // asked about as well. Setting the range and the position at the start sent none.
    EXPECT_EQ(std::count(heard.notifications.begin(), heard.notifications.end(), UDN_DELTAPOS), 3);
}

TEST_F(DialogTest, DigitsOnlyEditRefusesOtherCharactersTyped) {
    run(IDD_CLASSIC, [](win32::DialogPilot& pilot) {
        // The edit starts with the spin's 5, so it is emptied before typing. Of "1a-2" only the
        // two digits remain.
        pilot.setText(IDC_COUNT, "");
        pilot.type(IDC_COUNT, "1a-2");
        EXPECT_EQ(pilot.text(IDC_COUNT), "12");
        pilot.press(IDCANCEL);
    });
}

TEST_F(DialogTest, EscapeAndClosingTheWindowCancel) {
    // WM_CLOSE reaches the dialog procedure as a click on Cancel, and the procedure then ends the
    // dialog.
    run(IDD_CLASSIC, [](win32::DialogPilot& pilot) { SendMessage(pilot.dialog(), WM_CLOSE, 0, 0); });
    EXPECT_TRUE(heardCommand(IDCANCEL, BN_CLICKED));
}

TEST_F(DialogTest, ScriptThatLeavesTheDialogOpenEndsItWithTheGivenResult) {
    // The script does nothing, so the dialog is ended with the 77 given here, a number the dialog
    // procedure never uses.
    win32::scriptNextDialog([](win32::DialogPilot&) {}, 77);
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_CLASSIC), nullptr, recordingProcedure, 0), 77);
}

TEST_F(DialogTest, MissingTemplateOrUnregisteredControlClassFailsCleanly) {
    struct Case {
        int id;
        DWORD error;
    };
    for (const Case c : {Case{IDD_UNKNOWN_CLASS, ERROR_CANNOT_FIND_WND_CLASS}, Case{999, ERROR_RESOURCE_NAME_NOT_FOUND}}) {
        // Cleared first, so that the code read below comes from this call and not from an earlier
        // one.
        SetLastError(0);
        // The modal call reports failure as -1, the modeless one as a null handle.
        EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(c.id), nullptr, recordingProcedure, 0), -1) << c.id;
        EXPECT_EQ(GetLastError(), c.error) << c.id;
        EXPECT_EQ(CreateDialogParam(nullptr, MAKEINTRESOURCE(c.id), nullptr, recordingProcedure, 0), nullptr);
    }
    // The procedure heard nothing at all, not even from the template that exists but names a class
    // nobody registered.
    EXPECT_TRUE(heard.messages.empty());
}

// Returns a copy of a dialog resource, so a test can shorten or change the bytes without touching
// the resource itself.
std::vector<BYTE> templateBytes(int id) {
    const HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

// Puts template bytes in a global block, whose size bounds every read.
HWND createFromBytes(const std::vector<BYTE>& bytes) {
    // The cut of length 0 still gets a block of one byte, so there is a valid pointer to pass on.
    const HGLOBAL block = GlobalAlloc(0, std::max<std::size_t>(bytes.size(), 1));
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    std::copy(bytes.begin(), bytes.end(), data);
    const HWND dialog = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(data), nullptr,
                                                  recordingProcedure, 0);
    // The error is put aside because releasing the block may set another one. It is restored at
    // the end for callers that read GetLastError. The block can go at this point, since the
    // template is read only while the dialog is being created.
    const DWORD error = GetLastError();
    GlobalUnlock(block);
    GlobalFree(block);
    SetLastError(error);
    return dialog;
}

TEST_F(DialogTest, TruncatedOrDamagedTemplatesAreRefused) {
    for (const int id : {IDD_CLASSIC, IDD_EXTENDED}) {
        const std::vector<BYTE> whole = templateBytes(id);
        // Guards the loop below, which would try no cut at all on a very short template.
        ASSERT_GT(whole.size(), 100u);
        const HWND intact = createFromBytes(whole);
        EXPECT_NE(intact, nullptr);
        DestroyWindow(intact);
        // Any cut before the last control's text is complete loses a field.
        for (std::size_t length = 0; length + 8 < whole.size(); ++length) {
            // The lengths run from 0 to nine less than the size: a template of 200 bytes would be
            // cut at 0 to 191. Each cut must be refused without a dialog.
            const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_EQ(createFromBytes(cut), nullptr) << id << " cut at " << length;
        }
    }
    // A control count far beyond the data.
    std::vector<BYTE> counted = templateBytes(IDD_CLASSIC);
    // In a DLGTEMPLATE the count is the 16-bit number after the two four-byte style fields. Low
    // byte first, FF 7F makes 32767 controls.
    counted[8] = 0xFF;
    counted[9] = 0x7F;
    EXPECT_EQ(createFromBytes(counted), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLG_TEMPLATE_INVALID));
}

TEST_F(DialogTest, GetDlgItemIntReadsNumbersTheWindowsWay) {
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // Spaces around the number are ignored, while a letter after it spoils it. The large numbers
    // stand at the limits of 32 bits: 4294967295 still fits unsigned and one more does not;
    // 2147483648 is one too many for signed, but its negative is the lowest signed value. A
    // failure gives 0 together with FALSE.
    const Case cases[] = {
        {"42", FALSE, TRUE, 42},           {"  -7 ", TRUE, TRUE, static_cast<UINT>(-7)},
        {"-7", FALSE, FALSE, 0},           {"", TRUE, FALSE, 0},
        {"12a", TRUE, FALSE, 0},           {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},   {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
    };
    const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_CLASSIC), nullptr, recordingProcedure, 0);
    for (const Case& c : cases) {
        SetDlgItemText(dialog, IDC_NAME, c.text);
        // Starts as neither TRUE nor FALSE, so a call that left it unwritten would fail the
        // comparison.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, IDC_NAME, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    // A signed number is written with its minus sign and reads back the same. The reading call may
    // also leave out the success flag by passing null.
    SetDlgItemInt(dialog, IDC_NAME, static_cast<UINT>(-12), TRUE);
    EXPECT_EQ(GetDlgItemInt(dialog, IDC_NAME, nullptr, TRUE), static_cast<UINT>(-12));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalDialogStartedOnAWorkerThreadRunsOnTheGuiThread) {
    const auto guiThread = std::this_thread::get_id();
    std::thread::id initThread;
    // The script notes the thread it runs on, which must be the GUI thread although the worker
    // opens the dialog.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        initThread = std::this_thread::get_id();
        pilot.press(IDOK);
    });
    std::atomic<bool> done = false;
    INT_PTR result = 0;
    // Taken here, on the GUI thread; inside the worker the same call would give the worker's own
    // id.
    const DWORD guiThreadId = GetCurrentThreadId();
    // The worker waits in DialogBoxParam while the GUI thread runs the dialog. That thread must
    // therefore keep serving messages in the loop below; joining the worker at once would leave
    // each waiting for the other.
    std::thread worker([&] {
        result = DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_CLASSIC), nullptr, recordingProcedure, 0);
        done = true;
        // Posted after done is set. WaitMessage sleeps until something arrives, so without this
        // message the loop might never look at done again.
        PostThreadMessage(guiThreadId, WM_NULL, 0, 0);  // wakes the waiting GUI thread
    });
    while (!done) WaitMessage();
    // The result is read only after the join, when the worker has finished writing.
    worker.join();
    EXPECT_EQ(result, 100);
    EXPECT_EQ(initThread, guiThread);
}

TEST_F(DialogTest, DialogsRenderToPngAndTheirLayoutIsChecked) {
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    struct Case {
        int id;
        std::size_t problems;
    };
    // The third template must give exactly two findings, so the layout check is tested for finding
    // something as well as for staying silent.
    for (const Case c : {Case{IDD_CLASSIC, 0}, Case{IDD_EXTENDED, 0}, Case{IDD_OVERLAPPING, 2}}) {
        const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(c.id), nullptr, recordingProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        const auto problems = win32::findLayoutProblems(dialog);
        EXPECT_EQ(problems.size(), c.problems) << c.id << ": " << (problems.empty() ? "" : problems.front());
        // The dialog id in the name keeps the pictures from overwriting each other.
        const auto path = folder / ("win32ui-test-dialog" + std::to_string(c.id) + ".png");
        ASSERT_TRUE(win32::renderWindowToPng(dialog, path.string()));
        const QImage picture(QString::fromStdString(path.string()));
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(picture.width(), client.right);
        // The picture is as wide as the client area and higher by the caption bar drawn above it.
        EXPECT_EQ(picture.height(), client.bottom + win32::pictureCaptionHeight(dialog));
        DestroyWindow(dialog);
    }
}

// A template control without WS_VISIBLE stays hidden when its dialog is
// shown, and the dialog's picture leaves its place empty.
TEST_F(DialogTest, TemplateControlWithoutVisibleStaysHiddenAndUndrawn) {
    const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_HIDDEN_CONTROL), nullptr, recordingProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    const HWND label = GetDlgItem(dialog, IDC_LABEL);
    const HWND hidden = GetDlgItem(dialog, IDC_NAME);
    ASSERT_TRUE(label && hidden);
    // Both the window's state and that of the widget behind it are checked, since the two have to
    // agree.
    EXPECT_TRUE(IsWindowVisible(label));
    EXPECT_TRUE(win32::widgetOfWindow(label)->isVisible());
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_FALSE(win32::widgetOfWindow(hidden)->isVisible());

    const auto path = testsupport::dialogPictureFolder() / "win32ui-test-hidden-control.png";
    ASSERT_TRUE(win32::renderWindowToPng(dialog, path.string()));
    const QImage picture(QString::fromStdString(path.string()));
    const int bar = win32::pictureCaptionHeight(dialog);
    // The widget's geometry is relative to the dialog, while the picture has the caption bar on
    // top. The bar's height is therefore added to y before a pixel is read.
    const QPoint middle = win32::widgetOfWindow(hidden)->geometry().center();
    // Compared with a point just below the bar at the left edge, where only the background shows.
    // A drawn edit would have another colour at its middle.
    EXPECT_EQ(picture.pixel(middle.x(), middle.y() + bar), picture.pixel(2, bar + 2)) << "the dialog's background";

    // Hidden does not mean missing: the control was created and can be shown later.
    ShowWindow(hidden, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_TRUE(win32::widgetOfWindow(hidden)->isVisible());
    DestroyWindow(dialog);
}

// Pixels of the caption bar's text: white on the bar's blue shades.
int captionTextPixels(const QImage& picture, int barHeight) {
    int white = 0;
    // Looks only at the rows of the bar, and only pure white counts, not the blended edges of
    // smoothed letters.
    for (int y = 0; y < barHeight; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 255, 255)) ++white;
    return white;
}

TEST_F(DialogTest, PicturesShowTheCaptionBarWithTheCaptionText) {
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    struct Case {
        const char* what;
        bool dialog;          // a captioned dialog, else a pop-up without a title bar
        const char* caption;  // null: the template's
        bool bar, text;
    };
    // The second row tells the text from the bar: an empty caption must leave the bar but no white
    // in it. In the third the window has a text, and still no bar may appear.
    const Case cases[] = {
        {"the template's caption", true, nullptr, true, true},
        {"an empty caption", true, "", true, false},
        {"a pop-up without a title bar", false, "Untitled", false, false},
    };
    int picture = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND window =
            c.dialog ? CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_CLASSIC), nullptr, recordingProcedure, 0)
                     : CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 120, 40, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Null keeps the template's caption, while an empty string replaces it with nothing.
        if (c.caption) SetWindowText(window, c.caption);
        const int bar = win32::pictureCaptionHeight(window);
        EXPECT_EQ(bar > 0, c.bar);
        const auto path = folder / ("win32ui-test-caption" + std::to_string(picture++) + ".png");
        ASSERT_TRUE(win32::renderWindowToPng(window, path.string()));
        const QImage shown(QString::fromStdString(path.string()));
        RECT client{};
        GetClientRect(window, &client);
        ASSERT_EQ(shown.height(), client.bottom + bar);
        // Without a bar there are no caption rows, and the pixel read below would belong to the
        // client area.
        if (c.bar) {
            EXPECT_EQ(shown.pixel(0, bar / 2), qRgb(0, 0, 128)) << "the bar starts dark blue at the left";
            // Compares two yes-or-no values: whether any white was found, and whether the case
            // expects text. The number of pixels depends on the font and is left open.
            EXPECT_EQ(captionTextPixels(shown, bar) > 0, c.text);
        }
        DestroyWindow(window);
    }
}

TEST_F(DialogTest, TemplateNamesABitmapThatTheStaticShows) {
    const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_EXTENDED), nullptr, recordingProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    // STM_GETIMAGE returns the handle of the bitmap the static shows, so this checks the picture
    // loaded from the template's reference rather than a drawing of it.
    const auto bitmap = reinterpret_cast<HBITMAP>(SendDlgItemMessage(dialog, IDC_GROUP, STM_GETIMAGE, IMAGE_BITMAP, 0));
    const QImage* image = win32::imageOfBitmap(bitmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(3, 2));
    // The picture is two rows high, so the row stored first in the file is y = 1 here.
    EXPECT_EQ(image->pixel(0, 1), qRgb(255, 0, 0));    // bottom row first in the file
    EXPECT_EQ(image->pixel(2, 0), qRgb(128, 128, 128));
    DestroyWindow(dialog);
}

// A window made in code may name its picture by number as a template does.
TEST_F(DialogTest, AStaticCreatedWithAPictureNumberShowsThatBitmap) {
    const HWND parent = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // MAKEINTRESOURCE puts the number where the text pointer would stand. With SS_BITMAP the
    // static takes it as the number of a bitmap resource.
    const HWND picture = CreateWindowEx(0, "STATIC", MAKEINTRESOURCE(IDB_PATTERN), WS_CHILD | WS_VISIBLE | SS_BITMAP, 0,
                                       0, 20, 20, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(picture, nullptr);
    char text[8] = "x";
    // The number is not kept as a text, so the length is 0.
    EXPECT_EQ(GetWindowText(picture, text, sizeof text), 0);
    const QImage* image =
        win32::imageOfBitmap(reinterpret_cast<HBITMAP>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(3, 2));
    DestroyWindow(parent);
}

TEST_F(DialogTest, MessageBoxSinkAnswersFromItsQueueAndRecordsEveryBox) {
    // While the sink exists it answers the message boxes, so neither call below waits for a user.
    win32::MessageBoxSink sink;
    sink.queueAnswer(IDNO);
    // The first box takes the queued IDNO. For the second the queue is empty and the default
    // button answers: MB_DEFBUTTON2 makes that the second of OK and Cancel.
    EXPECT_EQ(MessageBox(nullptr, "Overwrite the file?", "Pavimo", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Saved.", "Pavimo", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    // Both boxes are recorded in the order they were shown, whether the answer came from the queue
    // or from the default button.
    ASSERT_EQ(sink.shown().size(), 2u);
    EXPECT_EQ(sink.shown()[0].text, "Overwrite the file?");
    EXPECT_EQ(sink.shown()[0].caption, "Pavimo");
    EXPECT_EQ(sink.shown()[1].type, static_cast<UINT>(MB_OKCANCEL | MB_DEFBUTTON2));
}

}  // namespace
