// Real-input tests: a program of the build under test runs on a display of
// its own (Xvfb) with a window manager (openbox), and the test drives it as a
// person does, with pointer and key events that the X server delivers
// (xdotool over the XTEST extension). Nothing is posted into the program.
//
// A test:
//
//     TEST(GlyphBenchRealInput, ClosesFromTheWindowManager) {
//         realinput::Display display;                    // Xvfb + openbox
//         realinput::Program bench = display.start("GlyphBench");
//         const realinput::Window main = display.waitForWindow("GlyphBench");
//         display.click(main, 120, 80);                  // window coordinates
//         display.type("AB");
//         display.key("ctrl+s");
//         display.screenshot("after-typing");            // build/<preset>/screens/
//         display.key("alt+F4");
//         EXPECT_TRUE(bench.waitForExit());
//         EXPECT_EQ(bench.exitCode(), 0);
//     }
//
// Everything a Display started (the server, the window manager, programs,
// xdotool) is ended when it goes, also when an assertion failed or the test
// program dies (each child has a parent-death signal). Programs see the test
// program's environment (its private registry and folders), with DISPLAY set
// and QT_QPA_PLATFORM=xcb; their working folder is the program folder
// unless the test names another.
// Waits poll with a limit and report what they saw; no test measures time.
// A helper run for one step (xdotool, the screen grab) that is still at work
// after 30 s is ended and reads as failed, so no step waits past its limit.
//
// Register such tests with pav_realinput_test (cmake/PavTargets.cmake): they
// get the CTest label "realinput" and run in the dev and release builds.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace realinput {

using namespace std::chrono_literals;

// An X window id, as xdotool prints it.
using Window = unsigned long;

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The program folder of the build under test (build/<preset>/bin).
std::filesystem::path programFolder();
// Where screenshots go (build/<preset>/screens), made on first use.
std::filesystem::path screensFolder();

// Values the program under test wrote to the user's registry: the test's
// private store, which the programs it starts share. Empty when missing.
std::optional<std::uint32_t> userRegistryNumber(const std::string& key, const std::string& value);
std::optional<std::string> userRegistryText(const std::string& key, const std::string& value);
// The same from HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT (the machine store's Software\Classes).
std::optional<std::uint32_t> machineRegistryNumber(const std::string& key, const std::string& value);
// The same from HKEY_CLASSES_ROOT (the machine store's Software\Classes).
std::optional<std::uint32_t> classesRegistryNumber(const std::string& key, const std::string& value);
std::optional<std::string> classesRegistryText(const std::string& key, const std::string& value);

// A started program; ended (TERM, then KILL) when the object goes unless it
// already ended.
class Program {
public:
    Program() = default;
    explicit Program(pid_t pid) : pid_(pid) {}
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    ~Program();

    pid_t pid() const { return pid_; }
    // True while the process has not ended.
    bool running();
    // Waits for the process to end; false when it still runs at the limit.
    bool waitForExit(std::chrono::milliseconds limit = 30s);
    // The exit code once ended; -signal when a signal ended it.
    int exitCode() const { return status_; }
    // Waits until the process's processor time (from /proc) stands still:
    // past a long scan or load that shows nothing on the screen, so that the
    // next input reaches a program that takes it. False at the limit, or when
    // the process ended. A shorter reading suits a program expected at rest
    // within moments (it still needs three readings without a tick).
    bool waitUntilResting(std::chrono::milliseconds limit = 180s,
                          std::chrono::milliseconds reading = std::chrono::milliseconds(250));
    void kill();

private:
    void reap(bool block);
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// How many WM_PAINTs the program's windows were given so far, as its window
// layer answers on its windows socket; empty when it does not answer.
std::optional<unsigned long> paintsOf(const Program& program);

class Display {
public:
    // Starts Xvfb on a free display number with a screen of this size, and
    // openbox on it unless withWindowManager is false.
    explicit Display(bool withWindowManager = true, int width = 1280, int height = 1024);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // ":N"
    const std::string& name() const { return name_; }

    // Starts a program of the program folder (or an absolute path) on this
    // display; extra environment entries override inherited ones. It runs
    // in the given folder, else in the program folder.
    Program start(const std::string& program, const std::vector<std::string>& arguments = {},
                  const std::map<std::string, std::string>& environment = {},
                  const std::filesystem::path& folder = {});

    // Visible windows whose title matches the regular expression (xdotool's
    // search syntax, POSIX extended).
    std::vector<Window> findWindows(const std::string& titlePattern);
    // The first such window, waited for; fails the test (and returns 0) when
    // none shows within the limit.
    Window waitForWindow(const std::string& titlePattern, std::chrono::milliseconds limit = 90s);
    // The visible windows of a started program (by the process id the
    // toolkit gives its windows), whatever their titles.
    std::vector<Window> windowsOf(const Program& program);
    // Waits until the program shows one window alone and its title matches:
    // past a splash, which may bear the same title or none and takes the
    // first keys given while it shows. Fails the test (and returns 0) at the
    // limit.
    Window waitForOnlyWindow(const Program& program, const std::string& titlePattern,
                             std::chrono::milliseconds limit = 90s);
    // Waits until no visible window matches.
    bool waitForNoWindow(const std::string& titlePattern, std::chrono::milliseconds limit = 30s);
    std::string title(Window window);
    // A property of the window as xprop prints it ("_NET_WM_ALLOWED_ACTIONS",
    // "WM_NORMAL_HINTS"): what the window manager and the program told each
    // other; empty when the window has none.
    std::string property(Window window, const std::string& name);
    // The window's client area on the screen.
    Geometry geometry(Window window);
    // The same for a window that may be gone by now (a splash closing on a
    // timer): nullopt then, and the test goes on.
    std::optional<Geometry> shownGeometry(Window window);
    // Raises and focuses the window and waits until it has the focus.
    void activate(Window window);
    Window activeWindow();

    // Pointer input at window coordinates (the window's client area), sent
    // through the server as a person's mouse. Buttons: 1 left, 2 middle,
    // 3 right, 4/5 wheel.
    void moveTo(Window window, int x, int y);
    void click(Window window, int x, int y, int button = 1);
    void doubleClick(Window window, int x, int y, int button = 1);
    // Clicks at one place, one after another (the pointer moves once).
    void clickTimes(Window window, int x, int y, int times, int button = 1);
    void press(int button = 1);
    void release(int button = 1);
    // Press at from, move in steps to to, release there.
    void drag(Window window, int fromX, int fromY, int toX, int toY, int steps = 8);

    // Key input to the focused window: xdotool key names ("Return", "Tab",
    // "ctrl+n", "alt+F4", "shift+Tab", "space", "F2"), one or more.
    void key(const std::string& keys);
    // A key pressed and held, or let go, alone (xdotool key names): the
    // modifiers held stay held.
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // Types the text as key presses.
    void type(const std::string& text);

    // Saves the whole screen as build/<preset>/screens/<test>-<name>.png and
    // returns the file; an empty path when it could not be taken.
    std::filesystem::path screenshot(const std::string& name);

    // Polls the condition until it holds or the limit passes.
    static bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 30s);
    // Lets the server and the programs settle (the X server answers a
    // round trip after it handled what came before).
    void sync();

private:
    // The moment after input, without sync's round trip: an input's xdotool
    // closes its connection with one, so the server has handled the input
    // once it returns.
    void settle();
    std::string xdotool(const std::vector<std::string>& arguments, bool mustSucceed = true);
    // The geometry; a window that is not shown fails the test when it must be.
    std::optional<Geometry> measure(Window window, bool mustBeShown);
    pid_t spawn(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
                const std::filesystem::path& folder);

    std::string name_;
    Program server_;
    Program windowManager_;
};

}  // namespace realinput
