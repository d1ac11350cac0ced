// Windows of registered classes: handles, classes and superclasses, window
// data, subclassing, messages and queues, timers, geometry, and the Qt events
// that become messages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <atomic>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "win32/thread.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// Exercises windows of registered classes by recording what their procedure receives and comparing
// that with the calls made. The fixture registers two classes once for the suite, one that records
// messages and one that filters an edit control, and gives each test a fresh top-level window. The
// record, the thread of the last call and the last creation parameter are globals, because a
// window procedure has no other place to leave them. Sent messages are recorded at once, while
// posted ones and Qt input appear only after a message loop has run, so tests clear the record
// first and let the queue drain before checking.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Message parameters are kept as raw numbers. A pointer among them may be compared later but not
// followed, as its target may be gone. The vector grows with each message, so references into it
// don't survive further ones.
std::vector<Received> received;
std::thread::id procedureThread;
// Holds the parameter of the latest WM_CREATE only; each further window of the recording class
// overwrites it.
LPVOID createParam = nullptr;

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recording comes before any handling, so messages sent while this one is handled stand after
    // it in the list. The order of destruction is checked on that basis.
    received.push_back({window, message, wParam, lParam});
    procedureThread = std::this_thread::get_id();
    // The structure lasts only for the message, so the one field needed is copied out.
    if (message == WM_CREATE) createParam = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams;
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        // Red differs from the class's background brush, so a red pixel shows that this procedure
        // did the painting. The brush belongs to this code and is deleted once the area is filled.
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &client, red);
        DeleteObject(reinterpret_cast<HGDIOBJ>(red));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Looks at messages to any window, the top one included, so the record should be cleared right
// before the step in question.
bool receivedMessage(UINT message) {
    return std::any_of(received.begin(), received.end(), [&](const Received& r) { return r.message == message; });
}

// A copy of the system edit class that lets digits through only.
WNDPROC editProcedure = nullptr;
LRESULT CALLBACK digitsProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Characters below the space pass through, so control keys such as Backspace (8) still work.
    // Of the rest only digits go on: '4' reaches the edit control, 'a' is answered with 0 and ends
    // here.
    if (message == WM_CHAR && wParam >= ' ' && !std::isdigit(static_cast<int>(wParam))) return 0;
    return CallWindowProc(editProcedure, window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    // Runs once before the first test, and the classes stay registered for all of them. The GUI
    // application has to exist before anything else here is called.
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();  // this (the main) thread is the GUI thread
        WNDCLASS plain{};
        plain.lpfnWndProc = recordingProcedure;
        // Eight extra bytes make room for two 4-byte values, at offsets 0 and 4.
        plain.cbWndExtra = 8;
        plain.lpszClassName = "TestPlain";
        // A system colour stands in for a brush as its index plus one, so that colour 0 is not
        // mistaken for no brush.
        plain.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        ASSERT_NE(RegisterClass(&plain), 0);
        WNDCLASS edit{};
        ASSERT_TRUE(GetClassInfo(nullptr, "edit", &edit));
        // The original procedure has to be saved before the field is overwritten on the next line;
        // it is what the filter passes its messages on to.
        editProcedure = edit.lpfnWndProc;
        edit.lpfnWndProc = digitsProcedure;
        edit.lpszClassName = "TestDigits";
        edit.style |= CS_GLOBALCLASS;
        ASSERT_NE(RegisterClass(&edit), 0);
        // Timers then run when a test fires them through the hook, so no test has to wait out an
        // interval.
        win32::setManualTimers(true);
    }
    void SetUp() override {
        // The list is cleared before the top window is made, so a test finds that window's
        // creation messages already in it.
        received.clear();
        top = CreateWindowEx(0, "TestPlain", "Top", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr, nullptr,
                             nullptr);
        ASSERT_NE(top, nullptr);
    }
    // Destroying the top window takes along the children a test has left behind.
    void TearDown() override { DestroyWindow(top); }
    // For a child window the menu argument carries the control's id, hence the cast. The default
    // size of 40 by 30 leaves room for the points the paint and mouse test uses.
    HWND child(const char* className = "TestPlain", DWORD style = WS_VISIBLE, int id = 7) {
        return CreateWindowEx(0, className, "", WS_CHILD | style, 5, 6, 40, 30, top,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
    }
    HWND top = nullptr;
};

TEST_F(WindowTest, StaleHandlesAreRefusedNeverFollowed) {
    const HWND gone = child();
    ASSERT_TRUE(IsWindow(gone));
    ASSERT_TRUE(DestroyWindow(gone));
    EXPECT_FALSE(IsWindow(gone));
    // Zero is also a valid style value, so only the error code tells a failure apart. It is reset
    // first so that the code read afterwards comes from this call.
    SetLastError(0);
    EXPECT_EQ(GetWindowLong(gone, GWL_STYLE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessage(gone, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(gone));
    EXPECT_FALSE(SetWindowText(reinterpret_cast<HWND>(0x1234), "x"));
    // A new window never gets the handle of an old one.
    const HWND next = child();
    // The old window is gone by now, yet its handle is not given out again. Otherwise a caller
    // that kept the old one would reach the new window by mistake.
    EXPECT_NE(next, gone);
}

TEST_F(WindowTest, ClassesAreRegisteredOnceAndUnknownOnesAreRefused) {
    WNDCLASS again{};
    again.lpfnWndProc = recordingProcedure;
    // The name differs from the registered one only in case and still counts as the same class.
    again.lpszClassName = "testplain";
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_CHILD, 0, 0, 1, 1, top, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_FALSE(UnregisterClass("TestPlain", nullptr));  // it has windows
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
}

TEST_F(WindowTest, CreationAndDestructionMessagesCarryTheirParameters) {
    int tag = 42;
    const HWND window = CreateWindowEx(0, "TestPlain", "Hello", WS_CHILD, 1, 2, 3, 4, top, nullptr, nullptr, &tag);
    ASSERT_NE(window, nullptr);
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(received[1].message, static_cast<UINT>(WM_CREATE));
    // Checked before the next window is made, because that one passes null and would overwrite the
    // value.
    EXPECT_EQ(createParam, &tag);
    const HWND grandchild = CreateWindowEx(0, "TestPlain", "", WS_CHILD, 0, 0, 1, 1, window, nullptr, nullptr, nullptr);
    received.clear();
    DestroyWindow(window);
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : received) order.emplace_back(r.window, r.message);
    // The parent hears WM_DESTROY while its children still exist, then each child is torn down
    // completely, and the parent's WM_NCDESTROY comes last. As whole lists are compared, no other
    // message may reach the procedure in between.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {window, WM_DESTROY}, {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {window, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, WindowDataSlotsAndPropertiesKeepTheirValues) {
    const HWND window = child();
    // The call returns the value it replaces, which is 0 because the extra bytes start out
    // cleared.
    EXPECT_EQ(SetWindowLong(window, 0, 0x11223344), 0);
    EXPECT_EQ(SetWindowLong(window, 4, -5), 0);
    EXPECT_EQ(GetWindowLong(window, 0), 0x11223344);
    EXPECT_EQ(GetWindowLong(window, 4), -5);
    SetLastError(0);
    // A 4-byte read at offset 6 would end at byte 10.
    EXPECT_EQ(GetWindowLong(window, 6), 0);  // would run past the 8 extra bytes
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLong(window, GWL_ID), 7);
    EXPECT_EQ(GetDlgCtrlID(window), 7);
    // A pointer needs the Ptr form of the call, since the plain one carries only 32 bits.
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&received));
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&received));
    EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_CHILD);

    int value = 0;
    EXPECT_TRUE(SetProp(window, "FocHwnd", &value));
    // Property names are matched without regard to case, so three spellings reach the same entry.
    // Removing it hands back the stored value.
    EXPECT_EQ(GetProp(window, "FOCHWND"), &value);
    EXPECT_EQ(RemoveProp(window, "fochwnd"), &value);
    EXPECT_EQ(GetProp(window, "FocHwnd"), nullptr);
}

std::vector<std::string> chain;
// Each subclass finds the procedure it replaced in a global. It must be filled before the subclass
// handles its first message, because that message is passed on through it.
WNDPROC firstPrevious = nullptr;
WNDPROC secondPrevious = nullptr;
LRESULT CALLBACK firstSubclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER) chain.push_back("first");
    return CallWindowProc(firstPrevious, w, m, wp, lp);
}
LRESULT CALLBACK secondSubclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER) {
        chain.push_back("second");
        // Returning here without calling the previous procedure hides the message from the rest of
        // the chain; the sender gets 99.
        if (wp == 1) return 99;  // swallowed here
    }
    return CallWindowProc(secondPrevious, w, m, wp, lp);
}

TEST_F(WindowTest, AHelpRequestNoWindowAnswersClimbsToTheTopLevelWindow) {
    const HWND middle = child();
    const HWND inner = CreateWindowEx(0, "TestPlain", "", WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, middle,
                                      reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(9)), nullptr, nullptr);
    ASSERT_NE(inner, nullptr);
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, 9, inner, 0, {0, 0}};
    received.clear();
    // The recording procedure answers no help request itself but hands it to DefWindowProc, which
    // passes it to the parent. The same structure therefore turns up at the inner, the middle and
    // the top window in turn.
    SendMessage(inner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    std::vector<HWND> asked;
    for (const Received& r : received)
        if (r.message == WM_HELP) {
            asked.push_back(r.window);
            EXPECT_EQ(r.lParam, reinterpret_cast<LPARAM>(&info));
        }
    EXPECT_EQ(asked, (std::vector<HWND>{inner, middle, top}));
}

TEST_F(WindowTest, SubclassingChainsProceduresAndCanSwallowMessages) {
    const HWND window = child();
    firstPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(firstSubclass)));
    EXPECT_EQ(firstPrevious, recordingProcedure);
    secondPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(secondSubclass)));
    EXPECT_EQ(secondPrevious, firstSubclass);
    chain.clear();
    received.clear();
    SendMessage(window, WM_USER, 0, 0);
    // The procedure installed last runs first, and the original one still receives the message at
    // the end.
    EXPECT_EQ(chain, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(receivedMessage(WM_USER));
    received.clear();
    EXPECT_EQ(SendMessage(window, WM_USER, 1, 0), 99);
    EXPECT_FALSE(receivedMessage(WM_USER));
}

TEST_F(WindowTest, SuperclassedEditFiltersCharactersSentAndTyped) {
    const HWND edit = child("TestDigits", WS_VISIBLE | WS_BORDER);
    ASSERT_NE(edit, nullptr);
    // Of "4a2-" only '4' and '2' get through. The cast keeps a character above 127 from turning
    // into a huge value through its sign.
    for (const char c : std::string("4a2-")) SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    char text[16] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "42");
    // Keys typed on the Qt widget go through the same procedure.
    QWidget* widget = win32::widgetOfWindow(edit);
    for (const char c : std::string("x7")) {
        // Qt names letter keys by their capitals, so 'x' is sent as key X with "x" as its text.
        // The filter drops it, and '7' is added to "42".
        QKeyEvent key(QEvent::KeyPress, std::toupper(c), Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(widget, &key);
    }
    // Typed keys are queued; the loop translates them into characters.
    win32::DialogPilot::settle();
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "427");
}

TEST_F(WindowTest, PaintAndMouseEventsReachTheProcedure) {
    const HWND window = child();
    ShowWindow(top, SW_SHOW);
    // Grabbing draws the widget into a picture, which makes it paint at once without waiting for
    // the screen.
    const QImage picture = win32::widgetOfWindow(window)->grab().toImage();
    EXPECT_TRUE(receivedMessage(WM_PAINT));
    EXPECT_EQ(picture.pixel(10, 10), qRgb(255, 0, 0));
    received.clear();
    QWidget* widget = win32::widgetOfWindow(window);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 9), widget->mapToGlobal(QPointF(12, 9)), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The click waits in the queue for the message loop.
    EXPECT_FALSE(receivedMessage(WM_LBUTTONDOWN));
    win32::DialogPilot::settle();
    ASSERT_TRUE(receivedMessage(WM_LBUTTONDOWN));
    // The result is used without comparing it to the end of the list; the assertion just above
    // guarantees that the message is there.
    const auto& down = *std::find_if(received.begin(), received.end(), [](auto& r) { return r.message == WM_LBUTTONDOWN; });
    EXPECT_EQ(GET_X_LPARAM(down.lParam), 12);
    EXPECT_EQ(GET_Y_LPARAM(down.lParam), 9);
    // The button and the modifier of the Qt event arrive as flags in wParam.
    EXPECT_EQ(down.wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
}

TEST_F(WindowTest, PostedMessagesWaitForTheLoopAndQuitEndsIt) {
    const HWND window = child();
    EXPECT_TRUE(PostMessage(window, WM_USER + 1, 5, 6));
    EXPECT_TRUE(PostMessage(window, WM_USER + 2, 0, 0));
    EXPECT_FALSE(receivedMessage(WM_USER + 1));
    MSG message;
    // The filter reaches past the first message to the second, and PM_NOREMOVE leaves it queued,
    // so the loop below still gets both in the order they were posted.
    ASSERT_TRUE(PeekMessage(&message, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 2));
    // Quitting is requested while two messages still wait. They are delivered first; only then
    // does GetMessage return 0, with the exit code 3 in wParam.
    PostQuitMessage(3);
    std::vector<UINT> order;
    while (GetMessage(&message, nullptr, 0, 0)) {
        order.push_back(message.message);
        DispatchMessage(&message);
    }
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_TRUE(receivedMessage(WM_USER + 1));
}

TEST_F(WindowTest, RegisteredMessagesShareANumberByName) {
    const UINT first = RegisterWindowMessage("PaintCanvasChanged");
    // Registered messages lie from 0xC000 to 0xFFFF, clear of the WM_USER range.
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("paintcanvaschanged"), first);
    EXPECT_NE(RegisterWindowMessage("Another"), first);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// Adds one entry with no window, so a test can count the calls by the length of the list.
void CALLBACK countTicks(HWND, UINT, UINT_PTR, DWORD) { received.push_back({nullptr, WM_TIMER, 0, 0}); }

TEST_F(WindowTest, TimersPostTheirMessagesWhenFiredByTheTestHook) {
    const HWND window = child();
    // For a timer that belongs to a window, the id asked for is the id returned.
    EXPECT_EQ(SetTimer(window, 100, 150, nullptr), 100u);
    EXPECT_TRUE(win32::isTimerActive(window, 100));
    EXPECT_EQ(win32::timerInterval(window, 100), 150u);
    received.clear();
    ASSERT_TRUE(win32::fireTimer(window, 100));
    ASSERT_TRUE(receivedMessage(WM_TIMER));
    EXPECT_EQ(received.back().wParam, 100u);
    EXPECT_TRUE(KillTimer(window, 100));
    EXPECT_FALSE(win32::fireTimer(window, 100));
    // Without a window the system picks the id, so the returned one has to be kept for firing and
    // killing the timer.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, countTicks);
    received.clear();
    win32::fireTimer(nullptr, id);
    // Exactly one entry means that the callback ran once and that no window was sent a message as
    // well.
    EXPECT_EQ(received.size(), 1u);
    KillTimer(nullptr, id);
    // A destroyed window's timers go with it.
    SetTimer(window, 5, 10, nullptr);
    DestroyWindow(window);
    EXPECT_FALSE(win32::isTimerActive(window, 5));
}

TEST_F(WindowTest, MessagesFromAWorkerThreadAreHandledOnTheGuiThread) {
    const HWND window = child();
    const auto gui = std::this_thread::get_id();
    const DWORD guiId = GetCurrentThreadId();
    // This flag is shared by two threads, hence atomic. The answer is a plain variable, which is
    // fine because it is written before the flag is set and read after the join.
    std::atomic<bool> done = false;
    LRESULT answer = -1;
    std::thread worker([&] {
        // The worker is blocked here until the GUI thread has handled the message, so that thread
        // must already be waiting for messages and not in join(), or both would wait forever.
        answer = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
        PostMessage(window, WM_USER + 9, 0, 0);
        done = true;
        // Wakes the GUI thread so that it looks at the flag again. It has to come after the flag
        // is set: woken earlier, the loop could find it still false and go back to waiting.
        PostThreadMessage(guiId, WM_NULL, 0, 0);
    });
    while (!done) WaitMessage();
    worker.join();
    // The child has no text, so the length is 0; the starting value of -1 would show that no
    // answer came back.
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(procedureThread, gui);
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, window, WM_USER + 9, WM_USER + 9, PM_REMOVE));
}

TEST_F(WindowTest, GeometryTextAndStateFollowTheCalls) {
    const HWND window = child("TestPlain", 0);
    EXPECT_TRUE(MoveWindow(window, 10, 20, 30, 40, TRUE));
    RECT client{};
    GetClientRect(window, &client);
    // The window has no border or caption, so its client area is as large as the 30 by 40 it was
    // given.
    EXPECT_EQ(client.right, 30);
    EXPECT_EQ(client.bottom, 40);
    POINT point{0, 0};
    ClientToScreen(window, &point);
    RECT onScreen{};
    GetWindowRect(window, &onScreen);
    EXPECT_EQ(onScreen.left, point.x);
    EXPECT_EQ(onScreen.bottom - onScreen.top, 40);
    // Going to the screen and back through the parent must give the position passed to MoveWindow,
    // wherever the top window stands.
    ScreenToClient(top, &point);
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);

    EXPECT_FALSE(IsWindowVisible(window));
    ShowWindow(window, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(window));  // its parent is still hidden
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(window));
    // The call returns whether the window was disabled before: false the first time, true when it
    // is enabled again.
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, TRUE));

    SetWindowText(window, "Pavimo");
    char text[4];
    // Four bytes hold three characters and the terminator, so "Pavimo" is cut to "Pav". The stored
    // text stays whole, as its length of 6 shows.
    EXPECT_EQ(GetWindowText(window, text, sizeof text), 3);
    EXPECT_STREQ(text, "Pav");
    EXPECT_EQ(GetWindowTextLength(window), 6);
}

// Qt shows every child that was never hidden itself when its parent is
// shown; a child created without WS_VISIBLE must stay hidden until shown.
TEST_F(WindowTest, ChildCreatedWithoutVisibleStaysHiddenWhenItsParentIsShown) {
    const HWND hidden = child("TestPlain", 0, 7);
    // A system control is tested next to a window of the suite's own class, since the rule must
    // hold for both.
    const HWND hiddenEdit = child("EDIT", 0, 8);
    const HWND shown = child("TestPlain", WS_VISIBLE, 9);
    ASSERT_TRUE(hidden && hiddenEdit && shown);
    ShowWindow(top, SW_SHOW);
    for (const HWND window : {hidden, hiddenEdit}) {
        EXPECT_FALSE(IsWindowVisible(window));
        // The window's own answer and the state of the Qt widget are checked separately, as the
        // two could drift apart.
        EXPECT_FALSE(win32::widgetOfWindow(window)->isVisible());
    }
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_TRUE(win32::widgetOfWindow(shown)->isVisible());

    ShowWindow(hidden, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_TRUE(win32::widgetOfWindow(hidden)->isVisible());
    // Hiding and showing the parent again must keep each child's own state: the one shown
    // meanwhile comes back, the other stays hidden.
    ShowWindow(top, SW_HIDE);
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(win32::widgetOfWindow(hidden)->isVisible());
    EXPECT_FALSE(win32::widgetOfWindow(hiddenEdit)->isVisible());
}

TEST_F(WindowTest, CaptureAndCursorCallsAnswerAsOnWindows) {
    const HWND window = child();
    // The call returns the window that held the capture before, and there was none.
    EXPECT_EQ(SetCapture(window), nullptr);
    EXPECT_EQ(GetCapture(), window);
    received.clear();
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(receivedMessage(WM_CAPTURECHANGED));
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    // System cursors are shared, so loading one twice gives the same handle.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(wait);
    EXPECT_EQ(SetCursor(arrow), wait);
    // ShowCursor keeps a counter and returns its new value: hiding takes it from 0 to -1, showing
    // brings it back to 0. The pair leaves the counter as it was found.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

}  // namespace
