// The library's custom controls, driven by real mouse, key and character
// messages on windows of their classes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CustomControls.h"
#include "MeterGeometry.h"
#include "WindowPart.h"
#include "win32/module.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// One message as the parent received it. In both recorded kinds wParam is the handle of the
// control that sent it; for a spin step lParam is the arrow.
struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by the whole file because a window procedure gets no pointer to the fixture. SetUp
// empties it, and tests that loop over cases empty it again for each case.
std::vector<Notice> notices;

// The parent of the controls under test: records what they tell it.
LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Just these two messages are recorded, so the size of notices counts reports from the
    // controls and not the ordinary window traffic, which goes on to DefWindowProc.
    if (message == kSpinStepMessage || message == kEditReturnMessage) {
        notices.push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Coordinates are relative to the control and may lie outside it, as in a drag with the button
// down. The held argument is the button state after the event: left for a press or a drag, none
// for a release.
void sendMouse(HWND window, QEvent::Type type, int x, int y, Qt::MouseButtons held) {
    QWidget* widget = win32::widgetOfWindow(window);
    const QPointF at(x, y);
    // In Qt a move is caused by no button, so the event names one just for press and release; a
    // drag shows through the held buttons alone.
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    // The pointer's messages are queued; the loop hands them to the control.
    win32::DialogPilot::settle();
}

// Renders the window afresh and reads one dot. The mask drops the alpha byte, so expected colours
// must be masked the same way before they are compared.
QRgb pixelOf(HWND window, int x, int y) {
    return win32::widgetOfWindow(window)->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

class CustomControls : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The application must exist before any window
    // does, and the parent class registered here serves every test.
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        // The repeat timer is stepped by the tests through fireTimer, so their counts don't depend
        // on how fast the machine runs.
        win32::setManualTimers(true);
        WNDCLASS wc{};
        wc.lpfnWndProc = parentProcedure;
        wc.lpszClassName = "CustomControlsParent";
        // A class brush may be given as a system colour index plus one; the one keeps index 0
        // apart from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClass(&wc);
    }
    // Gives each test its own visible parent and a beep count of zero. If the parent can't be
    // created, the fatal assertion keeps the test body from running.
    void SetUp() override {
        notices.clear();
        beeps_ = 0;
        // The hook captures this fixture, so it must not outlive it: the previous hook is kept
        // here and put back in TearDown.
        previousBeep_ = win32::setMessageBeepHook([this](UINT) { ++beeps_; });
        parent_ = CreateWindowEx(0, "CustomControlsParent", "Parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        ShowWindow(parent_, SW_SHOW);
    }
    // Destroying the parent destroys its remaining children too, so a test destroys a control
    // itself only when it reuses the place or checks what destruction does.
    void TearDown() override {
        DestroyWindow(parent_);
        win32::setMessageBeepHook(std::move(previousBeep_));
    }
    // Places the control at (10, 10) in the parent; the focus frame test computes its corners from
    // that position. For a child window the menu argument carries the control id. The check is an
    // EXPECT because a fatal assertion can't be used in a function that returns a value.
    HWND make(const char* className, DWORD style, int width, int height, int id = 10) {
        const HWND control = CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height,
                                            parent_, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr,
                                            nullptr);
        EXPECT_NE(control, nullptr) << className;
        return control;
    }
    // The arrows reported so far, in order of arrival. Return notices from edits are left out, so
    // a test can compare the result with a plain list of arrows.
    std::vector<LPARAM> steps() const {
        std::vector<LPARAM> result;
        for (const Notice& n : notices)
            if (n.message == kSpinStepMessage) result.push_back(n.lParam);
        return result;
    }
    HWND parent_ = nullptr;
    int beeps_ = 0;
    win32::MessageBeepHook previousBeep_;
};

TEST_F(CustomControls, TheFiveClassesAreRegisteredWhenTheLibraryIsLoaded) {
    EXPECT_TRUE(pavutil1::customControlClassesRegistered());
    for (const char* own : {kSpinClassName, kMeterClassName}) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(nullptr, own, &wc)) << own;
        // Masking first lets other style bits differ while both of these must be set.
        EXPECT_EQ(wc.style & (CS_GLOBALCLASS | CS_DBLCLKS), UINT(CS_GLOBALCLASS | CS_DBLCLKS)) << own;
        EXPECT_EQ(wc.cbWndExtra, 8) << own;
    }
    // The copies run the window part's procedures, which forward to the system ones.
    const HMODULE windowPart = GetModuleHandle(pavutil1::kWindowPartModule);
    ASSERT_NE(windowPart, nullptr);
    struct Copy {
        const char* name;
        const char* procedure;
    };
    // The class must hold the very address the window part exports under this name. A class still
    // holding the system procedure would work as a control but fail here.
    for (const Copy c : {Copy{kDigitsEditClassName, "DlgNoAlphaEditProc"}, Copy{kCheckBoxOnlyClassName, "CheckBoxOnlyProc"},
                         Copy{kBitmapButtonClassName, "QuenButtonProc"}}) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(nullptr, c.name, &wc)) << c.name;
        EXPECT_EQ(reinterpret_cast<FARPROC>(wc.lpfnWndProc), GetProcAddress(windowPart, c.procedure)) << c.name;
    }
}

// How many more registrations may succeed. It is global because registerUntilFailure is passed as
// a plain function and can't carry state of its own.
int registrationsBeforeFailure = 0;

ATOM registerUntilFailure(const WNDCLASS* wc) {
    // With 2 the calls see 2, 1 and 0: two register and the third fails. The count then goes below
    // zero, so later calls fail as well.
    if (registrationsBeforeFailure-- <= 0) return 0;
    return RegisterClass(wc);
}

TEST_F(CustomControls, AFailedRegistrationFailsTheAttachQuietlyAndLeavesNoClassBehind) {
    // With five classes to register, these counts make the first, the third and the last
    // registration fail, so the undo is checked with nothing, some and nearly all of them done.
    for (int succeeding : {0, 2, 4}) {
        // The classes are already there from loading the library or from an earlier test, and must
        // go before a new attach can be observed.
        pavutil1::detachCustomControlClasses();
        registrationsBeforeFailure = succeeding;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(pavutil1::attachCustomControlClasses(registerUntilFailure)) << succeeding;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(pavutil1::customControlClassesRegistered());
        for (const char* name :
             {kSpinClassName, kMeterClassName, kDigitsEditClassName, kCheckBoxOnlyClassName, kBitmapButtonClassName}) {
            WNDCLASS wc{};
            EXPECT_FALSE(GetClassInfo(nullptr, name, &wc)) << name << " after " << succeeding;
        }
    }
    // Later tests in the same process create windows of these classes, so they have to be
    // registered again before this test ends.
    EXPECT_TRUE(pavutil1::attachCustomControlClasses());
}

TEST(WindowPart, AWindowPartThatRefusesToAttachIsNotKept) {
    EXPECT_EQ(pavutil1::loadWindowPart("pavutil1_RefusingWindowPart.dll"), nullptr);
    // A module that was loaded but refused must also be unloaded again; a null result alone would
    // not show that.
    EXPECT_EQ(GetModuleHandle("pavutil1_RefusingWindowPart.dll"), nullptr);
    EXPECT_EQ(pavutil1::loadWindowPart("NoSuchWindowPart.dll"), nullptr);
}

TEST(WindowPart, AWindowPartThatCannotBeAttachedIsReportedOnce) {
    const struct {
        const char* module;
        const char* reason;
    } cases[] = {
        {"NoSuchWindowPart.dll", "cannot be loaded"},
        {"pavutil1_RefusingWindowPart.dll", "refused to attach"},
    };
    for (const auto& c : cases) {
        // A new binding for each case, since the report is expected once per binding however often
        // it is asked.
        pavutil1::WindowPartBinding binding(c.module);
        ::testing::internal::CaptureStderr();
        // Three requests go to the same failed binding. Each gets null, and together they may
        // write one report.
        EXPECT_EQ(binding.module(), nullptr);
        EXPECT_EQ(binding.exportOf("SpinControlProc"), nullptr);
        EXPECT_EQ(binding.exportOf("CenterDialogBox"), nullptr);
        const std::string said = ::testing::internal::GetCapturedStderr();
        std::size_t reports = 0;
        // Counts how often the module's name occurs in the output, going on one character after
        // each hit. A second report would name it again and give 2.
        for (std::size_t at = said.find(c.module); at != std::string::npos; at = said.find(c.module, at + 1)) ++reports;
        EXPECT_EQ(reports, 1u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
}

TEST_F(CustomControls, SpinPressTellsTheParentWhichArrowWasHit) {
    struct Case {
        DWORD style;
        int width;
        int height;
        int x;
        int y;
        LPARAM arrow;
    };
    // The control is split across its middle. At 20 by 40, y = 5 is in the upper half and y = 35
    // in the lower; in the horizontal style the left half counts as up and the right half as down.
    const Case cases[] = {
        {0, 20, 40, 10, 5, kSpinUp},   {0, 20, 40, 10, 35, kSpinDown},
        {kSpinHorizontal, 40, 20, 5, 10, kSpinUp}, {kSpinHorizontal, 40, 20, 35, 10, kSpinDown},
    };
    for (const Case& c : cases) {
        notices.clear();
        const HWND spin = make(kSpinClassName, c.style, c.width, c.height);
        sendMouse(spin, QEvent::MouseButtonPress, c.x, c.y, Qt::LeftButton);
        sendMouse(spin, QEvent::MouseButtonRelease, c.x, c.y, Qt::NoButton);
        // Exactly one notice after press and release: the press makes the step and the release
        // adds none.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].wParam, reinterpret_cast<WPARAM>(spin));
        EXPECT_EQ(notices[0].lParam, c.arrow) << c.x << "," << c.y;
        DestroyWindow(spin);
    }
}

TEST_F(CustomControls, HeldSpinRepeatsUntilThePointerLeavesAndResumesWhenItComesBack) {
    const HWND spin = make(kSpinClassName, 0, 20, 40);
    sendMouse(spin, QEvent::MouseButtonPress, 10, 5, Qt::LeftButton);
    EXPECT_TRUE(win32::isTimerActive(spin, kSpinRepeatTimer));
    EXPECT_EQ(win32::timerInterval(spin, kSpinRepeatTimer), kSpinRepeatMilliseconds);
    // Fires the repeat timer once, then lets the message loop run so that a step still in the
    // queue is recorded before the test counts.
    auto tick = [&] {
        win32::fireTimer(spin, kSpinRepeatTimer);
        win32::DialogPilot::settle();
    };
    tick();
    // One step came from the press itself and one from the first tick.
    EXPECT_EQ(steps(), (std::vector<LPARAM>{kSpinUp, kSpinUp}));
    // The point (60, 80) is beyond the 20 by 40 control. The button stays down, so the next tick
    // comes while the spin is still held but must add no step.
    sendMouse(spin, QEvent::MouseMove, 60, 80, Qt::LeftButton);  // outside
    tick();
    EXPECT_EQ(steps().size(), 2u);
    // At y = 30 of 40 the pointer is on the other arrow than at the press. The next step follows
    // the pointer's present place, not the arrow first hit.
    sendMouse(spin, QEvent::MouseMove, 10, 30, Qt::LeftButton);  // back, on the lower arrow
    tick();
    EXPECT_EQ(steps(), (std::vector<LPARAM>{kSpinUp, kSpinUp, kSpinDown}));
    sendMouse(spin, QEvent::MouseButtonRelease, 10, 30, Qt::NoButton);
    EXPECT_FALSE(win32::isTimerActive(spin, kSpinRepeatTimer));
    // The capture that lets the spin follow the pointer outside must end with the release, or
    // mouse input would keep going to it.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CustomControls, ArrowKeysPostOneStepEach) {
    struct Case {
        WPARAM key;
        std::optional<LPARAM> arrow;
    };
    const Case cases[] = {{VK_UP, kSpinUp}, {VK_LEFT, kSpinUp}, {VK_DOWN, kSpinDown}, {VK_RIGHT, kSpinDown},
                          {'A', std::nullopt}};
    const HWND spin = make(kSpinClassName, 0, 20, 40);
    // With this answer a dialog leaves the arrow keys to the spin; otherwise it would use them to
    // move the focus.
    EXPECT_EQ(SendMessage(spin, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    for (const Case& c : cases) {
        notices.clear();
        SendMessage(spin, WM_KEYDOWN, c.key, 1);
        // SendMessage returns after the key has been handled, so a step that was sent would be
        // recorded by now. An empty list shows that it is still queued.
        EXPECT_TRUE(notices.empty()) << "posted, not sent";
        win32::DialogPilot::settle();
        // The key is released before the steps are read, so a step sent on key-up would make the
        // list one too long.
        SendMessage(spin, WM_KEYUP, c.key, 1);
        if (c.arrow) {
            EXPECT_EQ(steps(), std::vector<LPARAM>{*c.arrow}) << c.key;
        } else {
            EXPECT_TRUE(steps().empty()) << c.key;
        }
    }
}

TEST_F(CustomControls, MeterKeepsRangeAndPositionAndFillsItsShare) {
    const HWND meter = make(kMeterClassName, 0, 100, 30);
    EXPECT_EQ(SendMessage(meter, kMeterGetRange, 0, 0), 100);
    EXPECT_EQ(SendMessage(meter, kMeterGetPosition, 0, 0), 0);
    const QRgb blue = qRgb(0, 0, 255) & 0xFFFFFF;
    const QRgb grey = qRgb(192, 192, 192) & 0xFFFFFF;
    struct Case {
        WPARAM range;
        WPARAM position;
        int filledWidth;
    };
    // Row 1 lies above the centred percentage text.
    for (const Case c : {Case{200, 50, 25}, Case{200, 300, 100}, Case{100, 0, 0}, Case{3, 1, 33}}) {
        SendMessage(meter, kMeterSetRange, c.range, 0);
        SendMessage(meter, kMeterSetPosition, c.position, 0);
        EXPECT_EQ(SendMessage(meter, kMeterGetRange, 0, 0), static_cast<LRESULT>(c.range));
        EXPECT_EQ(SendMessage(meter, kMeterGetPosition, 0, 0), static_cast<LRESULT>(c.position));
        // The filled columns run from 0 to filledWidth - 1, so this dot and the one at filledWidth
        // pin the edge exactly. An empty bar has no last filled column and a full one no grey
        // column, hence the two conditions.
        if (c.filledWidth > 0) {
            EXPECT_EQ(pixelOf(meter, c.filledWidth - 1, 1), blue) << c.position << "/" << c.range;
        }
        if (c.filledWidth < 100) {
            EXPECT_EQ(pixelOf(meter, c.filledWidth, 1), grey) << c.position << "/" << c.range;
        }
    }
}

TEST_F(CustomControls, MeterLayoutGivesTheCappedPercentageAndTheBar) {
    struct Case {
        DWORD style;
        LONG range;
        LONG position;
        const char* text;
        RECT filled;
    };
    const RECT client{0, 0, 102, 22};
    // Fractions are cut off: 102 * 50 / 200 is 25.5 and gives 25. The two frame styles together
    // take 2 pixels per side, leaving 98, so half ends at 2 + 49 = 51. A vertical bar grows from
    // the bottom, so its top is at 11 of 22. Below zero the text keeps its sign while the bar is
    // empty.
    const Case cases[] = {
        {0, 200, 50, "25%", {0, 0, 25, 22}},
        {0, 200, 300, "100%", {0, 0, 102, 22}},
        {kMeterSunken | kMeterBlackFrame, 100, 50, "50%", {2, 2, 51, 20}},
        {kMeterVertical, 100, 50, "50%", {0, 11, 102, 22}},
        {0, 100, -40, "-40%", {0, 0, 0, 22}},
    };
    for (const Case& c : cases) {
        const auto layout = pavutil1::meterLayout(client, c.style, c.range, c.position);
        EXPECT_EQ(layout.text, c.text);
        EXPECT_TRUE(EqualRect(&layout.filled, &c.filled)) << c.text << " " << layout.filled.left << ","
                                                          << layout.filled.top << "," << layout.filled.right << ","
                                                          << layout.filled.bottom;
    }
}

TEST_F(CustomControls, MeterWithRangeZeroPaintsNothing) {
    const HWND meter = make(kMeterClassName, 0, 100, 30);
    // Set while the range is still the default 100, so there is a half-full bar to lose. With
    // range 0 the share has no divisor, and no blue may show.
    SendMessage(meter, kMeterSetPosition, 50, 0);
    SendMessage(meter, kMeterSetRange, 0, 0);
    const QImage picture = win32::widgetOfWindow(meter)->grab().toImage();
    for (int x = 0; x < picture.width(); x += 5) EXPECT_NE(picture.pixel(x, 1) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
}

TEST_F(CustomControls, DigitsOnlyEditRefusesEverythingButDigitsWithABeep) {
    // The same procedure is reached in two ways: through the registered class, and by replacing
    // the procedure of an ordinary Edit. Both must behave alike.
    const HWND superclassed = make(kDigitsEditClassName, WS_BORDER, 80, 20, 11);
    const HWND subclassed = make("Edit", WS_BORDER, 80, 20, 12);
    SetWindowLongPtr(subclassed, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DlgNoAlphaEditProc));
    for (const HWND edit : {superclassed, subclassed}) {
        beeps_ = 0;
        // Of the seven characters, 4, 2 and 7 are accepted; the letter, the dash, the space and
        // the dot are refused, which gives the four beeps. The cast keeps a char from being
        // sign-extended on its way into WPARAM.
        for (const char c : std::string("4a2- 7.")) SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
        char text[16] = {};
        GetWindowText(edit, text, sizeof text);
        EXPECT_STREQ(text, "427");
        EXPECT_EQ(beeps_, 4);
    }
}

TEST_F(CustomControls, DigitsOnlyEditReportsTabAndEnterOnlyWithTheReturnProperty) {
    const HWND edit = make(kDigitsEditClassName, WS_BORDER, 80, 20);
    for (const char key : {'\t', '\r'}) {
        notices.clear();
        SendMessage(edit, WM_CHAR, static_cast<WPARAM>(key), 1);
        EXPECT_TRUE(notices.empty());
        EXPECT_FALSE(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
        // The mere presence of this property switches the behaviour: the edit then asks for all
        // keys and reports Tab and Enter to its parent, where before it stayed silent.
        SetProp(edit, "RET", reinterpret_cast<HANDLE>(1));
        SendMessage(edit, WM_CHAR, static_cast<WPARAM>(key), 1);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].message, kEditReturnMessage);
        EXPECT_EQ(notices[0].wParam, reinterpret_cast<WPARAM>(edit));
        EXPECT_TRUE(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
        // The next key must again start without the property, since its first half checks that
        // nothing is reported.
        RemoveProp(edit, "RET");
    }
    // Neither key is a digit, yet they are not refused with a beep, with or without the property.
    EXPECT_EQ(beeps_, 0);
}

// A square bitmap of one colour. The caller hands it to a control through a property, and that
// control deletes it when destroyed, so the tests don't delete it.
HBITMAP solidBitmap(int size, QRgb colour) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return win32::bitmapFromImage(image);
}

TEST_F(CustomControls, BitmapButtonShowsItsBitmapAndEmbossesItWhenDisabled) {
    const HWND button = make(kBitmapButtonClassName, BS_PUSHBUTTON, 40, 40);
    const HBITMAP bitmap = solidBitmap(8, qRgb(0, 0, 0));
    SetProp(button, "BBmp", reinterpret_cast<HANDLE>(bitmap));
    SetProp(button, "BmpOp", reinterpret_cast<HANDLE>(kBmpOpNoFocusFrame));
    const int at = 4 * GetSystemMetrics(SM_CXBORDER);  // the bitmap's corner on the face
    EXPECT_EQ(pixelOf(button, at + 2, at + 2), qRgb(0, 0, 0) & 0xFFFFFF);
    EnableWindow(button, FALSE);
    const DWORD shadow = GetSysColor(COLOR_BTNSHADOW);
    // A COLORREF has red in its lowest byte and a QRgb has it in the third, so the colour is put
    // together again from its parts.
    EXPECT_EQ(pixelOf(button, at + 2, at + 2), qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow)) & 0xFFFFFF);
    // The bitmap covers 8 dots from at to at + 7, so white at at + 8 can't come from the bitmap's
    // own area; it shows the relief reaching past it.
    EXPECT_EQ(pixelOf(button, at + 8, at + 8), qRgb(255, 255, 255) & 0xFFFFFF);  // the white relief below right
    DestroyWindow(button);
    EXPECT_EQ(win32::imageOfBitmap(bitmap), nullptr) << "the button deletes the bitmap handed to it";
}

TEST_F(CustomControls, StaticBitmapFrameShowsItsBitmapOrWhiteInsideTheMargin) {
    const HWND frame = make("Static", SS_LEFT, 30, 30);
    SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticBmpFrameProc));
    // Without the property the inside is white rather than the background.
    EXPECT_EQ(pixelOf(frame, 5, 5), qRgb(255, 255, 255) & 0xFFFFFF);
    const HBITMAP bitmap = solidBitmap(26, qRgb(255, 0, 0));
    SetProp(frame, "SBmp", reinterpret_cast<HANDLE>(bitmap));
    // A bitmap of 26 in a frame of 30 leaves 2 dots on each side, so (2, 2) is its first dot and
    // (1, 1) still belongs to the margin.
    EXPECT_EQ(pixelOf(frame, 2, 2), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_NE(pixelOf(frame, 1, 1), qRgb(255, 0, 0) & 0xFFFFFF);
    DestroyWindow(frame);
    EXPECT_EQ(win32::imageOfBitmap(bitmap), nullptr);
}

TEST_F(CustomControls, CheckBoxOnlyStaysACheckBox) {
    const HWND box = make(kCheckBoxOnlyClassName, BS_AUTOCHECKBOX, 80, 20);
    // State and focus are kept by the system's check box, so these messages show that the
    // replacement procedure still passes them on.
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    SetFocus(box);
    EXPECT_EQ(GetFocus(), box);
}

// Lets queued messages finish first, so that a late repaint or focus change is in the picture. The
// common format makes pictures taken at different times comparable as a whole.
QImage parentPicture(HWND parent) {
    win32::DialogPilot::settle();
    return win32::widgetOfWindow(parent)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The frames are drawn by inversion on the parent: they show while the control
// has the focus and leave the parent as it was when the focus moves on.
TEST_F(CustomControls, FocusFramesShowOnTheParentWhileTheControlHasTheFocus) {
    struct Case {
        const char* name;
        const char* className;
        DWORD style;
        bool withPartner;
        // In the parent's coordinates. The spin's own frame starts outside its corner at (10, 10),
        // by the system's frame width; with a partner it starts 2 dots inside the partner's corner
        // at (120, 10).
        std::function<QPoint()> frameCorner;  // the frame's top-left dot
    };
    const int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
    const Case cases[] = {
        {"check box", kCheckBoxOnlyClassName, BS_AUTOCHECKBOX | WS_TABSTOP, false, [] { return QPoint(6, 8); }},
        {"spin", kSpinClassName, WS_TABSTOP, false, [&] { return QPoint(10 - frameX, 10 - frameY); }},
        {"spin with a partner", kSpinClassName, WS_TABSTOP, true, [] { return QPoint(122, 12); }},
    };
    for (const Case& c : cases) {
        const HWND control = make(c.className, c.style, 80, 20);
        const HWND other = make("Edit", WS_BORDER | WS_TABSTOP, 60, 20, 20);
        // Moved well below the other controls, so that the edit's own changes on gaining or losing
        // focus stay out of the area compared.
        MoveWindow(other, 10, 150, 60, 20, TRUE);
        HWND partner = nullptr;
        if (c.withPartner) {
            partner = make("Edit", WS_BORDER, 80, 20, 21);
            MoveWindow(partner, 120, 10, 80, 20, TRUE);
            // With this property the spin draws its focus frame on the partner instead of round
            // itself.
            SetProp(control, "FocHwnd", reinterpret_cast<HANDLE>(partner));
        }
        SetFocus(other);  // Qt may have given the new control the focus already
        UpdateWindow(parent_);
        const QImage before = parentPicture(parent_);
        const QPoint corner = c.frameCorner();

        SetFocus(control);
        const QImage focused = parentPicture(parent_);
        // Inversion flips every colour bit, so the expected dot is the old one XOR 0xFFFFFF. The
        // mask leaves alpha out.
        EXPECT_EQ(focused.pixel(corner) & 0xFFFFFF, (before.pixel(corner) ^ 0xFFFFFF) & 0xFFFFFF) << c.name;
        EXPECT_EQ(focused.pixel(corner + QPoint(1, 0)), before.pixel(corner + QPoint(1, 0))) << c.name << ": dotted";

        SetFocus(other);
        const QImage left = parentPicture(parent_);
        EXPECT_EQ(left.pixel(corner), before.pixel(corner)) << c.name;
        // Looks beyond the corner dot: inverting a second time must restore all dots of the frame
        // in this area, or a trace would stay on the parent.
        const QRect frameArea(corner, QSize(20, 10));
        EXPECT_EQ(left.copy(frameArea), before.copy(frameArea)) << c.name;
        // The partner is null in the cases without one. All windows go before the next case puts
        // its own at the same places.
        for (HWND window : {control, other, partner})
            if (window) DestroyWindow(window);
    }
}

}  // namespace
