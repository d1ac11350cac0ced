// The shortcut keys the editor's menus name, pressed in the started
// program's project window, each run their command: the ones that ask open
// their window (Escape closes it again), the page keys move between pages
// (the title names the page being edited), Undo and Redo take a page back
// and give it again, the insertion tools' keys make the next drag on the page
// insert their field, and Ctrl+S writes the project. One program start for
// all of them.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "PavimoSession.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

class ShortcutKeys {
public:
    ShortcutKeys(realinput::Display& display, realinput::Program& pavimo, realinput::Window project)
        : display_(display), pavimo_(pavimo), project_(project) {}

    // The key pressed in the project's window: the title of the window it
    // opened ("" when none opened), which is then closed with `closeKey`
    // (left open when it is empty).
    std::string opened(const std::string& key, const std::string& titlePattern, const std::string& closeKey = "Escape") {
        if (!backToProject()) return "(the project's window does not take the focus)";
        const auto before = windows();
        display_.key(key);
        std::string seen;
        realinput::Display::waitUntil(
            [&] {
                for (const realinput::Window window : display_.windowsOf(pavimo_)) {
                    if (before.count(window)) continue;
                    seen = display_.title(window);
                    if (std::regex_search(seen, std::regex(titlePattern))) return true;
                }
                return false;
            },
            20s);
        if (!std::regex_search(seen, std::regex(titlePattern))) display_.screenshot("key-" + key);
        if (!closeKey.empty()) closeNewWindows(before, closeKey);
        return seen;
    }

    // The key pressed in the project's window; the title it leaves, once it
    // differs from `from` (or `from` at the limit).
    std::string titleAfter(const std::string& key, const std::string& from) {
        if (!backToProject()) return from;
        display_.key(key);
        std::string now = from;
        realinput::Display::waitUntil(
            [&] {
                now = display_.title(project_);
                return now != from;
            },
            20s);
        return now;
    }

    // The tool's key, then a drag on the page: the title of the window the
    // new field opens, closed with Escape (the field is not inserted).
    std::string insertedBy(const std::string& key, const std::string& titlePattern) {
        if (!backToProject()) return "(the project's window does not take the focus)";
        const auto before = windows();
        display_.key(key);
        display_.sync();
        display_.drag(project_, 640, 400, 760, 430);
        std::string seen;
        realinput::Display::waitUntil(
            [&] {
                for (const realinput::Window window : display_.windowsOf(pavimo_))
                    if (!before.count(window)) seen = display_.title(window);
                return std::regex_search(seen, std::regex(titlePattern));
            },
            20s);
        if (!std::regex_search(seen, std::regex(titlePattern))) display_.screenshot("tool-" + key);
        closeNewWindows(before);
        return seen;
    }

    bool backToProject() {
        display_.activate(project_);
        return realinput::Display::waitUntil([&] { return display_.activeWindow() == project_; }, 30s);
    }

private:
    std::set<realinput::Window> windows() {
        const auto shown = display_.windowsOf(pavimo_);
        return {shown.begin(), shown.end()};
    }

    // The key on each window the key opened, until none is left; a window
    // that stays fails the test, as the keys after it would reach it.
    void closeNewWindows(const std::set<realinput::Window>& before, const std::string& closeKey = "Escape") {
        const bool closed = realinput::Display::waitUntil(
            [&] {
                bool left = false;
                for (const realinput::Window window : display_.windowsOf(pavimo_)) {
                    if (before.count(window)) continue;
                    left = true;
                    display_.activate(window);
                    display_.key(closeKey);
                }
                return !left;
            },
            30s);
        if (!closed) {
            display_.screenshot("stays-open");
            ADD_FAILURE() << "what the key opened stays open";
        }
    }

    realinput::Display& display_;
    realinput::Program& pavimo_;
    realinput::Window project_;
};

TEST(PavimoShortcutKeys, EachKeyTheMenusNameRunsItsCommand) {
    testsupport::TempFolder projects;
    const pavimoinput::KeptEditorSettings settings;
    realinput::Display display;
    // The serial link's port names no device of the machine.
    realinput::Program pavimo =
        display.start("Pavimo", {}, {{"PAVIMO_COM1", (projects.path() / "no-port").string()}});
    // Ctrl+N opens the new-project dialog that names it.
    const realinput::Window project = pavimoinput::newProject(display, projects.path());
    ASSERT_NE(project, 0u) << "the new project did not open";
    ShortcutKeys keys(display, pavimo, project);

    struct Asks {
        const char* key;
        const char* title;  // of the window the command opens
        const char* close = "Escape";
    };
    // Not here: Shift+Ctrl+L (Next Language) asks for a project of several
    // languages; Shift+Ctrl+M (Keyboard Macro Editor) reaches a handler that
    // does nothing, as its item is taken out of the menus; F8 (Configuration
    // mode) is for the Ethernet and MPI links only, and a new project's link
    // is serial; F2 (Download) goes to a panel and has a test of its own
    // over the simulated panel. The keys that reach for the panel come last.
    const Asks asking[] = {
        {"ctrl+n", "^New Project$"},   // New
        {"ctrl+o", "^Open Project$"},  // Open...
        {"ctrl+p", "^Print $"},        // Print...
        {"ctrl+g", "^Go to page$"},    // Go to Page
        {"ctrl+f", "Font"},            // Panel Font...
        {"ctrl+alt+p", "Controller"},  // Configure Controller...
    };
    for (const Asks& row : asking) {
        SCOPED_TRACE(row.key);
        const std::string seen = keys.opened(row.key, row.title, row.close);
        EXPECT_TRUE(std::regex_search(seen, std::regex(row.title))) << "the window it opened: \"" << seen << "\"";
    }

    // The page keys: F7 adds a page after the last and shows it, Page Up and
    // Page Down move between the two, Ctrl+Z takes the added page back and
    // Ctrl+Y gives it again; Shift+F7 asks before it deletes the page shown
    // (No keeps it). Not here: Alt+Ins (Insert Page), whose new page takes the
    // name of the page it moves on, so the title cannot tell it came.
    ASSERT_TRUE(keys.backToProject());
    const std::string first = display.title(project);
    const std::string added = keys.titleAfter("F7", first);
    EXPECT_NE(added, first) << "F7 (Add Page) left the first page shown";
    EXPECT_EQ(keys.titleAfter("Prior", added), first) << "Page Up";
    EXPECT_EQ(keys.titleAfter("Next", first), added) << "Page Down";
    EXPECT_EQ(keys.titleAfter("ctrl+z", added), first) << "Ctrl+Z (Undo) kept the added page";
    EXPECT_EQ(keys.titleAfter("ctrl+y", first), added) << "Ctrl+Y (Redo) did not add it again";
    EXPECT_EQ(keys.opened("shift+F7", "^Pavimo$", "n"), "Pavimo") << "Shift+F7 (Delete Page) did not ask";

    // The insertion tools' keys: the next drag on the page inserts their field.
    const Asks tools[] = {
        {"ctrl+i", "^Numeric Field Properties$"},  // Numeric/ASCII...
        {"ctrl+d", "^Date"},                       // Date...
        {"ctrl+t", "^Time"},                       // Time...
        {"ctrl+r", "^Recipe"},                     // Recipe Menu
    };
    for (const Asks& row : tools) {
        SCOPED_TRACE(row.key);
        const std::string seen = keys.insertedBy(row.key, row.title);
        EXPECT_TRUE(std::regex_search(seen, std::regex(row.title))) << "the drag opened: \"" << seen << "\"";
    }

    // Ctrl+S writes the project where it stands.
    const auto data = projects.path() / "Demo.mpr";
    const auto before = std::filesystem::exists(data) ? std::filesystem::last_write_time(data)
                                                      : std::filesystem::file_time_type{};
    ASSERT_TRUE(keys.backToProject());
    display.key("ctrl+s");
    EXPECT_TRUE(realinput::Display::waitUntil(
        [&] { return std::filesystem::exists(data) && std::filesystem::last_write_time(data) != before; }, 60s))
        << "Ctrl+S wrote no project; the title says " << display.title(project);

    // Ctrl+M (Memory Use) measures the project against the panel's memory:
    // the bare character panel names none, so the command only beeps; a
    // model of the program folder names its memory, and the dialog opens.
    ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, 0));  // MC640
    EXPECT_EQ(keys.opened("ctrl+m", "^Memory Used$"), "Memory Used") << "Ctrl+M (Memory Use)";

    // The keys that reach for the panel, which is not there: Upload says the
    // transfer failed, Switch To Operation mode opens the start dialog of
    // the serial link, Get Panel Resources its dialog, with the box that says
    // the panel does not answer (the program is ended with them open).
    const Asks panel[] = {
        {"F3", "^Pavimo$"},            // Upload: "Communications Failure - Transfer aborted"
        {"F9", "^Start panel$"},       // Switch To Operation mode
        {"F4", "^Panel Resources$"},   // Get Panel Resources
    };
    for (const Asks& row : panel) {
        SCOPED_TRACE(row.key);
        const bool last = &row == &panel[std::size(panel) - 1];
        const std::string seen = keys.opened(row.key, row.title, last ? "" : "Escape");
        EXPECT_TRUE(std::regex_search(seen, std::regex(row.title))) << "the window it opened: \"" << seen << "\"";
    }
}

// A shortcut typed while the program is busy is kept, as Windows keeps keys
// typed ahead: Ctrl is pressed, the program takes it, then stops taking
// input (stopped, as a long command stops it) while S is pressed and both
// keys are let go; once it goes on, it reads those keys at once and Ctrl+S
// still saves.
TEST(PavimoShortcutKeys, AShortcutTypedWhileTheProgramIsBusyRunsOnceItGoesOn) {
    testsupport::TempFolder projects;
    const pavimoinput::KeptEditorSettings settings;
    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo");
    const realinput::Window project = pavimoinput::newProject(display, projects.path());
    ASSERT_NE(project, 0u) << "the new project did not open";
    ASSERT_NE(display.title(project).find('*'), std::string::npos) << "a new project is not marked changed";

    display.activate(project);
    ASSERT_TRUE(pavimo.waitUntilResting(30s, 100ms));
    display.keyDown("ctrl");
    ASSERT_TRUE(pavimo.waitUntilResting(30s, 100ms));
    {
        // The program goes on whatever the keys did.
        struct Stopped {
            pid_t pid;
            explicit Stopped(pid_t stopped) : pid(stopped) { ::kill(pid, SIGSTOP); }
            ~Stopped() { ::kill(pid, SIGCONT); }
        } stopped(pavimo.pid());
        display.keyDown("s");
        display.keyUp("ctrl");
        display.keyUp("s");
        display.sync();
    }
    const auto data = projects.path() / "Demo.mpr";
    ASSERT_TRUE(realinput::Display::waitUntil(
        [&] { return std::filesystem::exists(data) && display.title(project).find('*') == std::string::npos; },
        60s))
        << "Ctrl+S typed ahead saved nothing; the title says " << display.title(project);
    display.activate(project);
    display.key("alt+F4");
    ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
}

}  // namespace
