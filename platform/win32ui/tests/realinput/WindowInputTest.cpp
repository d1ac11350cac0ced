// The window layer under real input: the probe program (InputProbe.cpp) on an
// Xvfb display with openbox, driven through the X server. What its windows
// received is read back from its log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <utility>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = folder_.path() / "probe.log";
        probe_ = display_.start("win32ui_input_probe", {log_.string()});
        window_ = display_.waitForWindow("^Input Probe$");
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(waitForLine("ready"));
        display_.activate(window_);
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }
    long count(const std::string& line) const {
        const auto all = lines();
        return std::count(all.begin(), all.end(), line);
    }
    long countStarting(const std::string& start) const {
        const auto all = lines();
        return std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
    // The probe notes where a row's text lies: "where NAME X,Y".
    std::optional<std::pair<int, int>> where(const std::string& name) const {
        const std::string start = "where " + name + " ";
        for (const std::string& line : lines()) {
            if (line.rfind(start, 0) != 0) continue;
            int x = 0;
            int y = 0;
            if (std::sscanf(line.c_str() + start.size(), "%d,%d", &x, &y) == 2) return std::pair{x, y};
        }
        return std::nullopt;
    }
    bool waitForLine(const std::string& line, long times = 1) {
        const bool seen = realinput::Display::waitUntil([&] { return count(line) >= times; }, 20s);
        if (!seen) display_.screenshot("waiting-for-" + std::to_string(line.size()));
        return seen;
    }
    // Alt+F4 is the window manager's close; the probe ends its run on it.
    void closeFromWindowManager() {
        display_.activate(window_);
        display_.key("alt+F4");
        EXPECT_TRUE(probe_.waitForExit(20s)) << "the probe still runs after its window was closed";
    }

    testsupport::TempFolder folder_;
    std::filesystem::path log_;
    realinput::Display display_;
    realinput::Program probe_;
    realinput::Window window_ = 0;
};

// The canvas sits at 10,10 in the frame, 280 by 200.
constexpr int kCanvasX = 10;
constexpr int kCanvasY = 10;

TEST_F(WindowInputTest, DragWithCaptureEndsOnReleaseAndTheLoopSawTheMoves) {
    display_.drag(window_, kCanvasX + 40, kCanvasY + 40, kCanvasX + 140, kCanvasY + 110);
    EXPECT_TRUE(waitForLine("drag from 40,40 to 140,110 moves seen capture held"));
    display_.screenshot("after-drag");
    // Back in its message loop, the program takes the next drag too, also
    // one that leaves the canvas (the capture keeps the input).
    display_.drag(window_, kCanvasX + 200, kCanvasY + 150, kCanvasX + 400, kCanvasY + 260);
    EXPECT_TRUE(waitForLine("drag from 200,150 to 400,260 moves seen capture held"));
    EXPECT_GE(count("capture changed"), 2);
    closeFromWindowManager();
}

TEST_F(WindowInputTest, ATypedKeyReachesItsWindowOnce) {
    display_.click(window_, kCanvasX + 20, kCanvasY + 20);
    ASSERT_TRUE(waitForLine("drag from 20,20 to 20,20 moves none capture held"));
    display_.type("a");
    EXPECT_TRUE(waitForLine("canvas char 97"));
    display_.sync();
    EXPECT_EQ(count("canvas keydown 65"), 1);
    EXPECT_EQ(count("canvas char 97"), 1);
    closeFromWindowManager();
}

// A tip shown without activation over the window the user clicked leaves
// that window the keyboard: the next keys reach the canvas, not the tip.
// Ctrl+T shows it with ShowWindow, Ctrl+Y with its placement.
TEST_F(WindowInputTest, ATipShownWithoutActivationLeavesTheKeyboardWhereItWas) {
    display_.click(window_, kCanvasX + 20, kCanvasY + 20);
    ASSERT_TRUE(waitForLine("drag from 20,20 to 20,20 moves none capture held"));
    long typed = 0;
    for (const char* shortcut : {"ctrl+t", "ctrl+y"}) {
        SCOPED_TRACE(shortcut);
        display_.key(shortcut);
        ASSERT_TRUE(waitForLine("tip shown", typed + 1));
        ASSERT_NE(display_.waitForWindow("^Probe Tip$", 20s), 0u);
        // The window manager takes its time to give a new window the focus.
        std::this_thread::sleep_for(500ms);
        display_.sync();
        EXPECT_EQ(display_.activeWindow(), window_);
        display_.type("a");
        EXPECT_TRUE(waitForLine("canvas char 97", ++typed));
    }
    display_.sync();
    EXPECT_EQ(count("tip char 97"), 0);
    closeFromWindowManager();
}

TEST_F(WindowInputTest, AShortcutRunsItsCommandOnce) {
    display_.click(window_, kCanvasX + 20, kCanvasY + 20);
    display_.key("ctrl+k");
    EXPECT_TRUE(waitForLine("shortcut command"));
    display_.sync();
    EXPECT_EQ(count("shortcut command"), 1);
    // The accelerator took the key: the canvas never saw it.
    EXPECT_EQ(count("canvas keydown 75"), 0);
    closeFromWindowManager();
}

TEST_F(WindowInputTest, TypingReachesASubclassedEdit) {
    display_.click(window_, 100, 232);  // the edit: 10,220, 280 by 24
    display_.type("Tag 42");
    EXPECT_TRUE(waitForLine("edit char 50"));
    closeFromWindowManager();
    EXPECT_EQ(count("close edit text=Tag 42"), 1);
    EXPECT_EQ(countStarting("edit char "), 6);
}

TEST_F(WindowInputTest, ADoubleClickReachesATreeViewAndOpensTheItem) {
    const auto beta = where("Beta");
    ASSERT_TRUE(beta.has_value());
    display_.doubleClick(window_, beta->first, beta->second);
    EXPECT_TRUE(waitForLine("tree dblclk Beta")) << "the double click on Beta did not reach the tree's parent";
    EXPECT_TRUE(waitForLine("tree expanded Beta")) << "the double click did not open the item";
    display_.screenshot("tree-double-clicked");
    display_.sync();
    EXPECT_EQ(count("tree begin label edit"), 0) << "a double click started a label edit";
    EXPECT_EQ(countStarting("tree dblclk "), 1);
    display_.key("Return");
    EXPECT_TRUE(waitForLine("tree return"));
    closeFromWindowManager();
}

TEST_F(WindowInputTest, ADoubleClickReachesAListViewOnTheRowUnderThePointer) {
    const auto two = where("Two");
    ASSERT_TRUE(two.has_value());
    display_.doubleClick(window_, two->first, two->second);
    EXPECT_TRUE(waitForLine("list dblclk 1")) << "the double click did not reach the list on its row (Two)";
    display_.screenshot("list-double-clicked");
    display_.sync();
    EXPECT_EQ(countStarting("list dblclk "), 1);
    display_.key("Return");
    EXPECT_TRUE(waitForLine("list return"));
    closeFromWindowManager();
}

// A double click is two presses to a window whose class does not ask for
// double clicks and a press and a double click to one that does. Both pads
// leave the messages to the default procedure, which hands the widget its
// event and must not queue the press again: the program then still takes
// the next key.
TEST_F(WindowInputTest, ADoubleClickIsTwoPressesOrAPressAndADoubleClickAsTheClassAsks) {
    struct Case {
        const char* pad;
        int x;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"plainpad", 75, {"down", "up", "down", "up"}},
        {"doublepad", 225, {"down", "up", "dblclk", "up"}},
    };
    long shortcuts = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.pad);
        display_.doubleClick(window_, each.x, 320);
        display_.key("ctrl+k");
        EXPECT_TRUE(waitForLine("shortcut command", ++shortcuts)) << "the program stopped answering after the double click";
        std::vector<std::string> seen;
        const std::string start = std::string(each.pad) + " ";
        for (const std::string& line : lines())
            if (line.rfind(start, 0) == 0 && seen.size() <= each.seen.size()) seen.push_back(line.substr(start.size()));
        EXPECT_EQ(seen, each.seen);
    }
    closeFromWindowManager();
}

// A right click that a control leaves alone, Shift+F10 and the Menu key ask
// for a shortcut menu with WM_CONTEXTMENU: the tree view and the list view
// after their NM_RCLICK, the list box as every window does, each passed on to
// the parent that shows the menu. The edit shows its own menu, so its request
// reaches the edit's procedure (a subclass may put its own menu there) and
// not the parent.
TEST_F(WindowInputTest, RightClicksAndTheMenuKeysAskForAShortcutMenu) {
    struct Case {
        const char* control;
        const char* row;  // where the probe noted it, or none
        int x, y;         // else this point of the frame
        const char* seen; // the line a request leaves
        bool ownMenu;     // the control shows a menu of its own, closed with Esc
    };
    const Case cases[] = {
        {"tree", "Beta", 0, 0, "contextmenu tree", false},
        {"list", "Two", 0, 0, "contextmenu list", false},
        {"listbox", "South", 0, 0, "contextmenu listbox", false},
        {"edit", nullptr, 100, 232, "edit sees contextmenu edit", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.control);
        int x = each.x;
        int y = each.y;
        if (each.row) {
            const auto at = where(each.row);
            ASSERT_TRUE(at.has_value()) << "the probe did not say where " << each.row << " lies";
            x = at->first;
            y = at->second;
        }
        const std::string pointer = std::string(each.seen) + " pointer";
        const std::string keyboard = std::string(each.seen) + " keyboard";
        // A left click gives the control the focus; the right click lands a
        // little beside it (a move to where the pointer is waits in vain).
        display_.click(window_, x, y);
        display_.click(window_, x + 3, y + 1, 3);
        EXPECT_TRUE(waitForLine(pointer)) << "a right click asked for no menu";
        display_.screenshot(std::string(each.control) + "-right-clicked");
        if (each.ownMenu) display_.key("Escape");
        display_.key("shift+F10");
        EXPECT_TRUE(waitForLine(keyboard)) << "Shift+F10 asked for no menu";
        if (each.ownMenu) display_.key("Escape");
        display_.key("Menu");
        EXPECT_TRUE(waitForLine(keyboard, 2)) << "the Menu key asked for no menu";
        if (each.ownMenu) display_.key("Escape");
        display_.sync();
        EXPECT_EQ(count(pointer), 1) << "one right click asked twice";
        EXPECT_EQ(count(keyboard), 2);
    }
    EXPECT_EQ(countStarting("contextmenu edit"), 0) << "the edit's own menu request reached the parent";
    closeFromWindowManager();
}

// The Settings button opens a modal dialog: typing reaches its first edit,
// Tab moves to the subclassed one, Enter presses the default button.
TEST_F(WindowInputTest, TypingReachesThePlainAndTheSubclassedEditOfADialog) {
    display_.click(window_, 140, 274);  // "Settings": 100,260, 80 by 28
    const realinput::Window dialog = display_.waitForWindow("^Probe Settings$");
    ASSERT_NE(dialog, 0u);
    display_.activate(dialog);
    display_.type("Pump 7");
    display_.key("Tab");
    display_.type("40012");
    display_.key("Return");
    EXPECT_TRUE(waitForLine("dialog ok name=Pump 7 offset=40012"));
    EXPECT_EQ(countStarting("dialog offset char "), 5) << "a typed key reached the subclassed edit twice or never";
    EXPECT_TRUE(display_.waitForNoWindow("^Probe Settings$"));
    // A click into the second edit and Esc: the text typed there is not kept.
    display_.click(window_, 140, 274);
    const realinput::Window again = display_.waitForWindow("^Probe Settings$");
    ASSERT_NE(again, 0u);
    display_.activate(again);
    display_.key("Escape");
    EXPECT_TRUE(waitForLine("dialog cancel"));
    closeFromWindowManager();
}

// The middle of a window's client area on the screen.
std::pair<int, int> middleOf(const realinput::Geometry& area) {
    return {area.x + area.width / 2, area.y + area.height / 2};
}

// Settings sits where its template puts it in the frame's client area; its
// More button opens a question without a position, centred over Settings.
// The question, answered with a click, returns its answer to Settings, which
// stays disabled (and the frame with it) until then; the frame stays
// disabled until Settings ends, and Settings then takes its own OK.
TEST_F(WindowInputTest, ADialogOpenedFromADialogAnswersAndKeepsItsOwnersDisabled) {
    display_.click(window_, 140, 274);  // "Settings": 100,260, 80 by 28
    const realinput::Window settings = display_.waitForWindow("^Probe Settings$");
    ASSERT_NE(settings, 0u);
    const auto offset = where("settings-offset");
    const auto more = where("settings-more");
    const auto ok = where("settings-ok");
    ASSERT_TRUE(offset && more && ok);
    const realinput::Geometry frameArea = display_.geometry(window_);
    const realinput::Geometry settingsArea = display_.geometry(settings);
    // The window manager's frame of the dialog lies between the two.
    const int dx = settingsArea.x - frameArea.x - offset->first;
    const int dy = settingsArea.y - frameArea.y - offset->second;
    EXPECT_TRUE(dx >= 0 && dx <= 12 && dy >= 0 && dy <= 48)
        << "Settings is " << dx << "," << dy << " away from its place in the frame's client area";

    display_.click(settings, more->first, more->second);
    const realinput::Window question = display_.waitForWindow("^Probe Question$");
    ASSERT_NE(question, 0u);
    display_.screenshot("question-over-settings");
    const auto [questionX, questionY] = middleOf(display_.geometry(question));
    const auto [settingsX, settingsY] = middleOf(display_.geometry(settings));
    EXPECT_LE(std::abs(questionX - settingsX), 6) << "the question is not centred over Settings";
    EXPECT_LE(std::abs(questionY - settingsY), 6) << "the question is not centred over Settings";
    EXPECT_EQ(display_.activeWindow(), question) << "the new dialog did not take the focus";

    const auto questionOk = where("question-ok");
    ASSERT_TRUE(questionOk.has_value());
    display_.click(question, questionOk->first, questionOk->second);
    EXPECT_TRUE(waitForLine("question answered frame disabled settings disabled"));
    EXPECT_TRUE(waitForLine("question answer 1 frame disabled settings enabled"));
    EXPECT_TRUE(display_.waitForNoWindow("^Probe Question$"));
    display_.click(settings, ok->first, ok->second);
    EXPECT_TRUE(waitForLine("dialog ok name= offset="));
    EXPECT_TRUE(waitForLine("settings ended frame enabled"));
    closeFromWindowManager();
}

// DS_CENTER puts a dialog in the middle of the work area (the whole screen
// here), whatever position its template gives.
TEST_F(WindowInputTest, ACentredDialogOpensInTheMiddleOfTheScreen) {
    display_.key("ctrl+d");
    const realinput::Window centred = display_.waitForWindow("^Probe Centred$");
    ASSERT_NE(centred, 0u);
    const auto [x, y] = middleOf(display_.geometry(centred));
    EXPECT_LE(std::abs(x - 1280 / 2), 8);
    EXPECT_LE(std::abs(y - 1024 / 2), 24);  // the title bar above moves the client area down
    display_.activate(centred);
    display_.key("Return");
    EXPECT_TRUE(waitForLine("centred ended"));
    closeFromWindowManager();
}

// As the card program downloads: a worker asks its question while another
// thread shows the progress window, both modal at once. The question, the
// older of the two, still answers Return, and the worker then ends the
// progress window.
TEST_F(WindowInputTest, DialogsOfTwoOtherThreadsAnswerEachOnItsOwn) {
    display_.key("ctrl+w");
    const realinput::Window question = display_.waitForWindow("^Probe Worker Question$");
    ASSERT_NE(question, 0u);
    ASSERT_NE(display_.waitForWindow("^Probe Progress$"), 0u);
    display_.screenshot("question-and-progress");
    display_.activate(question);
    display_.key("Return");
    EXPECT_TRUE(waitForLine("worker answer 1")) << "the worker's question did not return its answer";
    EXPECT_TRUE(waitForLine("progress ended"));
    EXPECT_TRUE(waitForLine("worker done"));
    EXPECT_TRUE(display_.waitForNoWindow("^Probe (Worker Question|Progress)$"));
    closeFromWindowManager();
}

// The last line of the log that starts so, without the start; or "".
std::string lastStarting(const std::vector<std::string>& all, const std::string& start) {
    for (auto line = all.rbegin(); line != all.rend(); ++line)
        if (line->rfind(start, 0) == 0) return line->substr(start.size());
    return {};
}

// The dialog keys as a user presses them in the keys dialog (Ctrl+J), which
// opens with the focus in First. Its tab stops: First, Second, the colour
// group (Red checked), Notes (multi-line, ES_WANTRETURN), Apply (the default
// button), OK, Cancel; an edit without WS_TABSTOP and a disabled one lie
// between First and Second. Each button ends the dialog with its id and the
// probe notes the texts then.
TEST_F(WindowInputTest, DialogKeysMoveTheFocusAndPressTheButtonsAsOnWindows) {
    struct Case {
        const char* what;
        std::vector<const char*> steps;  // keys pressed, or "=text" typed
        const char* ended;               // "<id> <texts>" as the probe notes them
    };
    const Case cases[] = {
        {"Tab passes over the edit without a tab stop and the disabled one and selects the edit it reaches; "
         "Return in an edit presses the default button",
         {"Tab", "=b", "Return"}, "309 first=one unstopped=skip disabled=off second=b colour=red notes="},
        {"Shift+Tab goes back from the first stop to the last ones; Return presses the push button with the focus",
         {"shift+Tab", "shift+Tab", "Return"}, "1 first=one unstopped=skip disabled=off second=two colour=red notes="},
        {"Tab from the last stop comes round to the first",
         {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "=z", "Return"},
         "309 first=z unstopped=skip disabled=off second=two colour=red notes="},
        {"the arrows move through the radio group only, round it, and check the button they reach",
         {"Tab", "Tab", "Up", "Up", "Down", "Return"},
         "309 first=one unstopped=skip disabled=off second=two colour=blue notes="},
        {"Esc cancels", {"Tab", "=x", "Escape"}, "2 first=one unstopped=skip disabled=off second=x colour=red notes="},
        {"a multi-line edit with ES_WANTRETURN keeps Return, Tab leaves it",
         {"Tab", "Tab", "Tab", "=a", "Return", "=b", "Tab", "Return"},
         "309 first=one unstopped=skip disabled=off second=two colour=red notes=a|b"},
        {"a label's mnemonic goes to the control after it, a radio button's checks it, a push button's presses it",
         {"alt+s", "=m", "alt+g", "alt+a"}, "309 first=one unstopped=skip disabled=off second=m colour=green notes="},
    };
    display_.click(window_, kCanvasX + 20, kCanvasY + 20);
    long opened = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        display_.activate(window_);
        display_.key("ctrl+j");
        const realinput::Window dialog = display_.waitForWindow("^Probe Keys$");
        ASSERT_NE(dialog, 0u) << "Ctrl+J opened no keys dialog";
        display_.activate(dialog);
        ++opened;
        for (const std::string step : each.steps) {
            if (step[0] == '=') display_.type(step.substr(1));
            else display_.key(step);
        }
        const bool ended = realinput::Display::waitUntil([&] { return countStarting("keys result ") >= opened; }, 10s);
        EXPECT_TRUE(ended) << "the dialog stays open";
        display_.screenshot("keys-dialog-" + std::to_string(opened));
        if (!ended) {
            display_.activate(dialog);
            display_.key("alt+F4");
            ASSERT_TRUE(display_.waitForNoWindow("^Probe Keys$"));
            ASSERT_TRUE(realinput::Display::waitUntil([&] { return countStarting("keys result ") >= opened; }));
        }
        EXPECT_EQ(lastStarting(lines(), "keys end "), each.ended);
    }
    closeFromWindowManager();
}

TEST_F(WindowInputTest, AltF4OnTheFrameEndsTheProgram) {
    closeFromWindowManager();
    EXPECT_EQ(probe_.exitCode(), 0);
    EXPECT_EQ(countStarting("close "), 1);
    EXPECT_EQ(count("exit"), 1);
}

TEST_F(WindowInputTest, AMessageBoxAnswersEscAndEnter) {
    display_.click(window_, 50, 274);  // "Ask": 10,260, 80 by 28
    const realinput::Window box = display_.waitForWindow("^Probe question$");
    ASSERT_NE(box, 0u);
    display_.activate(box);
    display_.key("Escape");
    EXPECT_TRUE(waitForLine("message box answer 2"));  // IDCANCEL
    display_.click(window_, 50, 274);
    const realinput::Window again = display_.waitForWindow("^Probe question$");
    ASSERT_NE(again, 0u);
    display_.activate(again);
    display_.key("Return");
    EXPECT_TRUE(waitForLine("message box answer 6"));  // IDYES, the default button
    closeFromWindowManager();
}

TEST_F(WindowInputTest, AWindowLeftAloneIsNotPaintedAgain) {
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return countStarting("canvas paint ") > 0; }, 20s));
    display_.moveTo(window_, 590, 300);  // the pointer rests outside the canvas
    std::this_thread::sleep_for(1s);     // the first paints after showing settle
    const long before = countStarting("canvas paint ");
    std::this_thread::sleep_for(5s);
    EXPECT_EQ(countStarting("canvas paint "), before);
    closeFromWindowManager();
}

}  // namespace
