// Finding windows by class and caption, posting to them, accelerator tables
// made in memory, and the recording HTML Help stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"
#include "win32/sysinfo.h"
#include "win32ui/accelerators.h"
#include "win32ui/findwindow.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// Looks up windows, translates accelerator keys, makes help calls and reads the system version.
// recordingProcedure leaves the messages it picks in received, which the accelerator test empties
// before translating. The help tests go by the recorded requests or by the boxes a MessageBoxSink
// holds, so the sink has to exist before the call that may raise a box.
std::vector<UINT> received;
LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Creation and other system messages are left out, so a test can compare the whole list with
    // just the commands it expects.
    if (message >= WM_USER || message == WM_COMMAND) received.push_back(message);
    return DefWindowProc(window, message, wParam, lParam);
}

// The result of the registration is ignored, so several windows can share one class name. The
// default style has no WS_VISIBLE, so FindWindow must also find windows that are not shown.
HWND makeWindow(const char* className, const char* caption, DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = recordingProcedure;
    windowClass.lpszClassName = className;
    RegisterClass(&windowClass);
    return CreateWindow(className, caption, style, 0, 0, 60, 40, parent, nullptr, nullptr, nullptr);
}

TEST(FindWindowTest, FindsTopLevelWindowsByClassAndCaption) {
    HWND first = makeWindow("FindMeClass", "First");
    HWND second = makeWindow("FindMeClass", "Second");
    HWND child = makeWindow("FindMeChild", "Child", WS_CHILD, first);
    EXPECT_EQ(FindWindow("findmeclass", "Second"), second);  // class names ignore case
    EXPECT_EQ(FindWindow(nullptr, "First"), first);
    // Both windows match, and either may come first, so only a non-null result is asked for.
    EXPECT_NE(FindWindow("FindMeClass", nullptr), nullptr);
    EXPECT_EQ(FindWindow("FindMeChild", nullptr), nullptr);  // children are not top-level windows
    EXPECT_EQ(FindWindow("NoSuchClassAnywhere", nullptr), nullptr);
    // The child goes first, because destroying its parent would destroy it too and leave a stale
    // handle.
    DestroyWindow(child);
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST(AcceleratorTableTest, MatchesKeysWithTheirModifiers) {
    HWND window = makeWindow("AcceleratorTarget", "");
    // FCONTROL tells the two Insert entries apart. The third has no FVIRTKEY, so 'x' is a
    // character to match against WM_CHAR, not a key code.
    ACCEL entries[] = {{FVIRTKEY, VK_INSERT, 101}, {FVIRTKEY | FCONTROL, VK_INSERT, 102}, {0, 'x', 103}};
    HACCEL table = CreateAcceleratorTable(entries, 3);
    ASSERT_NE(table, nullptr);
    received.clear();
    MSG insert{window, WM_KEYDOWN, VK_INSERT, 0, 0, {}};
    MSG character{window, WM_CHAR, 'x', 0, 0, {}};
    MSG keyUp{window, WM_KEYUP, VK_INSERT, 0, 0, {}};
    EXPECT_EQ(TranslateAccelerator(window, table, &insert), 1);
    EXPECT_EQ(TranslateAccelerator(window, table, &character), 1);
    EXPECT_EQ(TranslateAccelerator(window, table, &keyUp), 0);
    // Two of the three messages translate, and their WM_COMMANDs have arrived by the time
    // TranslateAccelerator returns, so no message loop is run.
    EXPECT_EQ(received, (std::vector<UINT>{WM_COMMAND, WM_COMMAND}));
    // An empty table is refused, and a handle counts only until its first destruction.
    EXPECT_EQ(CreateAcceleratorTable(entries, 0), nullptr);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    DestroyWindow(window);
}

TEST(HtmlHelpTest, RecordsEachRequest) {
    win32::MessageBoxSink boxes;  // the file is not there
    // The request list lives outside the test, so it is emptied for the count of two to hold.
    win32::clearHelpRequests();
    HtmlHelp(GetDesktopWindow(), "C:\\Help\\Pavimo.chm::/Topic.htm", HH_DISPLAY_TOPIC, 0);
    HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
    const auto requests = win32::helpRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].file, "C:\\Help\\Pavimo.chm::/Topic.htm");
    EXPECT_EQ(requests[0].command, static_cast<UINT>(HH_DISPLAY_TOPIC));
    EXPECT_EQ(requests[1].command, static_cast<UINT>(HH_CLOSE_ALL));
    EXPECT_EQ(requests[1].file, "");
}

// A request to show help from a file says in one box when the file is not
// there, naming it; a request that names no file, or a file that is there,
// shows no box.
TEST(HtmlHelpTest, AMissingHelpFileIsNamedInOneBox) {
    const testsupport::TempFolder folder;
    // Four characters are enough, as these cases only need the file to exist.
    const std::string present = folder.write("Here.chm", "ITSF").string();
    const std::string missing = (folder.path() / "Pavimo.chm").string();
    const std::string missingHlp = (folder.path() / "MPLC.HLP").string();
    HH_POPUP popup{};
    popup.cbStruct = sizeof popup;
    popup.pszText = "A text";
    const struct {
        const char* what;
        // Run inside the loop, so that each call happens under its own sink. The lambdas capture
        // by reference, and the strings and popup outlive them.
        std::function<void()> ask;
        // What follows "::" or ">" is a place inside the help file, so the box is searched for the
        // path without it. The WinHelp case looks for the bare file name only.
        std::string named;  // in the box; empty: no box
    } cases[] = {
        {"topic of a missing file", [&] { HtmlHelp(GetDesktopWindow(), (missing + "::/Topic.htm").c_str(), HH_DISPLAY_TOPIC, 0); }, missing},
        {"context of a missing file", [&] { HtmlHelp(nullptr, missing.c_str(), HH_HELP_CONTEXT, 0x10001); }, missing},
        {"control help of a missing file", [&] { HtmlHelp(nullptr, (missing + "::/Popups.txt").c_str(), HH_TP_HELP_WM_HELP, 0); }, missing},
        {"contents of a missing file", [&] { HtmlHelp(nullptr, (missing + ">main").c_str(), HH_DISPLAY_TOC, 0); }, missing},
        {"topic of a present file", [&] { HtmlHelp(nullptr, (present + "::/Topic.htm").c_str(), HH_DISPLAY_TOPIC, 0); }, ""},
        {"text pop-up", [&] { HtmlHelp(nullptr, nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup)); }, ""},
        {"close all", [&] { HtmlHelp(nullptr, missing.c_str(), HH_CLOSE_ALL, 0); }, ""},
        {"WinHelp of a missing file", [&] { EXPECT_FALSE(WinHelp(nullptr, missingHlp.c_str(), HELP_CONTEXT, 115)); }, "MPLC.HLP"},
        {"WinHelp quitting", [&] { WinHelp(nullptr, missingHlp.c_str(), HELP_QUIT, 0); }, ""},
        {"WinHelp of a present file", [&] { EXPECT_TRUE(WinHelp(nullptr, present.c_str(), HELP_CONTEXT, 1)); }, ""},
    };
    for (const auto& c : cases) {
        // A new sink for each case, so the count belongs to that case alone.
        win32::MessageBoxSink boxes;
        c.ask();
        if (c.named.empty()) {
            // The streamed text is evaluated only when the check fails, so front() is not reached
            // on an empty list.
            EXPECT_TRUE(boxes.shown().empty()) << c.what << ": " << boxes.shown().front().text;
            continue;
        }
        // ASSERT ends the test here when there is no box, before front() is read below.
        ASSERT_EQ(boxes.shown().size(), 1u) << c.what;
        EXPECT_NE(boxes.shown().front().text.find(c.named), std::string::npos) << c.what << ": " << boxes.shown().front().text;
    }
}

TEST(SystemVersionTest, IsOneFixedWindowsVersion) {
    const DWORD version = GetVersion();
    // The low byte holds the major version and the next one the minor, so 5 and 1 mean 5.1. A
    // clear top bit marks the NT family.
    EXPECT_EQ(LOBYTE(version), 5);
    EXPECT_EQ(HIBYTE(LOWORD(version)), 1);
    EXPECT_EQ(version & 0x80000000u, 0u);
}

}  // namespace
