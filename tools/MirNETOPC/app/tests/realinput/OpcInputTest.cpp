// MirNETOPC under real input: its new configuration gets the optimised mode
// from the Add menu by keyboard, the window manager closes the program, and
// the mode is kept in the machine's settings on the way out; a name typed
// into Save As gets the configuration files' extension; Export CSV and
// Reexport CSV write the new file their dialog was given; Help > Contents
// says in a box that the help file is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "testsupport/CutWrite.h"
#include "testsupport/FailingSaves.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Closes the program from the window manager, answering No to a question
// about unsaved changes.
void closeProgram(realinput::Display& display, realinput::Window main, realinput::Program& server) {
    display.activate(main);
    display.key("alt+F4");
    realinput::Display::waitUntil(
        [&] {
            if (!server.running()) return true;
            if (display.findWindows("^MirNETOPC$").size() > 0) display.key("n");
            return false;
        },
        30s);
}

constexpr const char* kLastConfiguration = "Software\\Quen.MirNETOPC\\MirNETOPC\\Last configuration";

TEST(OpcRealInput, TheOptimisedModeChosenFromTheMenuIsKeptWhenTheWindowManagerClosesTheProgram) {
    realinput::Display display;
    realinput::Program server = display.start("MirNETOPC");
    // The caption names the program, whose title lives in the server library.
    const realinput::Window main = display.waitForWindow("^MirNETOPC - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    // "Run in optimized mode" is the last item of the Add menu.
    display.key("alt+a");
    display.key("Up");
    display.key("Return");
    display.screenshot("optimised");
    display.activate(main);
    display.key("alt+F4");
    // A question about the unsaved configuration is answered No.
    realinput::Display::waitUntil(
        [&] {
            if (!server.running()) return true;
            if (display.findWindows("^MirNETOPC$").size() > 0) display.key("n");
            return false;
        },
        30s);
    ASSERT_FALSE(server.running()) << "MirNETOPC still runs after its window was closed";
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_EQ(realinput::machineRegistryNumber(kLastConfiguration, "Optimized mode"), 1u);
}

// "conf1" typed into Save As is saved as conf1.tdb, the extension of the
// document template, and the caption then names the program and the file.
TEST(OpcRealInput, ANameTypedIntoSaveAsGetsTheConfigurationExtension) {
    testsupport::TempFolder folder;
    realinput::Display display;
    realinput::Program server = display.start("MirNETOPC");
    const realinput::Window main = display.waitForWindow("^MirNETOPC - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    // File > Save As...
    display.key("alt+f");
    display.key("a");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s))
        << "no file dialog";
    display.key("ctrl+a");
    display.type((folder.path() / "conf1").string());
    display.key("Return");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(folder.path() / "conf1.tdb"); }, 30s))
        << "conf1.tdb not saved";
    EXPECT_FALSE(fs::exists(folder.path() / "conf1")) << "saved without the extension";
    EXPECT_TRUE(realinput::Display::waitUntil(
        [&] { return display.title(main) == "MirNETOPC - conf1.tdb"; }, 30s))
        << display.title(main);
    display.screenshot("saved-as-conf1");
    closeProgram(display, main, server);
    ASSERT_FALSE(server.running()) << "MirNETOPC still runs after its window was closed";
    EXPECT_EQ(server.exitCode(), 0);
}

// The shortcut keys the menus name that open a window, pressed in the main
// window: each opens its command's window. Open, Save and New Device work on
// a new configuration; New Group and New Tag on a chosen device or group,
// Properties on the chosen device, group or tag, Multiply on the chosen tag
// (its places set with the spin's arrows).
// The device, its group and its tag are made with the mouse through those
// commands, and the configuration saved at the end holds them.
TEST(OpcRealInput, TheShortcutKeysOpenTheirCommandsWindows) {
    testsupport::TempFolder folder;
    realinput::Display display;
    realinput::Program server = display.start("MirNETOPC");
    const realinput::Window main = display.waitForWindow("^MirNETOPC - Untitled$");
    ASSERT_NE(main, 0u);
    // Presses the key in the main window and waits for the command's window.
    const auto opens = [&](const char* key, const char* title) {
        display.activate(main);
        realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s);
        display.key(key);
        std::string seen;
        realinput::Window shown = 0;
        realinput::Display::waitUntil(
            [&] {
                const realinput::Window active = display.activeWindow();
                seen = active == main ? std::string() : display.title(active);
                if (std::regex_search(seen, std::regex(title))) shown = active;
                return shown != 0;
            },
            20s);
        if (shown == 0) display.screenshot(std::string("shortcut-") + key);
        EXPECT_NE(shown, 0u) << key << ": the active window is \"" << seen << "\"";
        return shown;
    };
    const auto closed = [&] {
        return realinput::Display::waitUntil([&] { return display.windowsOf(server).size() == 1; }, 30s);
    };
    // The key opens the window, which Escape closes again.
    const auto looksAt = [&](const char* key, const char* title) {
        SCOPED_TRACE(key);
        if (opens(key, title) != 0) display.key("Escape");
        EXPECT_TRUE(closed()) << title << " stays";
    };
    // A click at a place of a dialog's template, in its dialog units.
    const auto clickAt = [&](realinput::Window window, int x, int y, int templateWidth, int templateHeight) {
        const realinput::Geometry at = display.geometry(window);
        display.click(window, at.width * x / templateWidth, at.height * y / templateHeight);
    };
    struct Asks {
        const char* key;
        const char* title;  // of the window the command opens
    };
    const Asks asking[] = {
        {"ctrl+o", "^Open$"},               // Open...
        {"ctrl+s", "^Save As$"},            // Save, of a configuration never saved
        {"ctrl+d", "^Device Properties$"},  // New Device...
    };
    for (const Asks& row : asking) looksAt(row.key, row.title);
    const realinput::Window device = opens("ctrl+d", "^Device Properties$");
    ASSERT_NE(device, 0u);
    // The plug-in list's first row, then the CANopen plug-in by its name, OK.
    clickAt(device, 240, 22, 420, 185);
    display.type("CANopen");
    clickAt(device, 313, 170, 420, 185);
    ASSERT_TRUE(closed()) << "Device Properties stays";
    // The device, chosen in the tree (the first row of the left pane).
    display.click(main, 70, 54);
    looksAt("ctrl+p", "^Device Properties$");
    // Ctrl+M on the device converts controller nodes, offered only for a
    // controller setup with a node table, which this plug-in's has not.
    const realinput::Window group = opens("ctrl+g", "^Group$");
    ASSERT_NE(group, 0u);
    display.key("Return");
    EXPECT_TRUE(closed());
    looksAt("ctrl+p", "^Group$");
    const realinput::Window tag = opens("ctrl+t", "^Tag Properties$");
    ASSERT_NE(tag, 0u);
    clickAt(tag, 202, 61, 230, 130);  // "..."
    // The plug-in's address sheet, named after its controller, gives its
    // first address; Tag Properties then has an address and takes OK.
    ASSERT_TRUE(realinput::Display::waitUntil(
        [&] { return display.title(display.activeWindow()) == "CANopen"; }, 20s))
        << "no address sheet";
    server.waitUntilResting(30s);
    // Its OK, the first of the three buttons at its bottom right (pixels of
    // the sheet as this plug-in's page sizes it).
    clickAt(display.activeWindow(), 305, 307, 557, 330);
    // The sheet's owner is the main window, which the window manager may
    // activate when the sheet goes: Tag Properties is clicked where it is.
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(server).size() == 2; }, 20s))
        << "the address sheet stays";
    clickAt(tag, 120, 113, 230, 130);  // OK
    EXPECT_TRUE(closed()) << "Tag Properties stays";
    // The tag, chosen in the list (its first row): a press in the list
    // makes it the active view, whose Properties and Multiply the keys reach.
    display.click(main, 258, 72);
    looksAt("ctrl+p", "^Tag Properties$");
    const realinput::Window multiply = opens("ctrl+m", "^Multiply Tag$");
    ASSERT_NE(multiply, 0u);
    // The places spin, opened at 3: its up arrow clicked, its down arrow
    // clicked, then the Down key in the places edit: two places.
    clickAt(multiply, 125, 42, 200, 120);
    clickAt(multiply, 125, 48, 200, 120);
    clickAt(multiply, 100, 45, 200, 120);
    display.key("Down");
    clickAt(multiply, 125, 77, 200, 120);  // Number of tags
    display.key("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    display.type("3");
    display.screenshot("multiply");
    display.key("Return");
    EXPECT_TRUE(closed()) << "Multiply Tag stays";
    display.screenshot("multiplied");
    const fs::path saved = folder.path() / "keys.tdb";
    ASSERT_NE(opens("ctrl+s", "^Save As$"), 0u);
    display.key("ctrl+a");
    display.type(saved.string());
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(saved); }, 30s)) << "not saved";
    std::ifstream file(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Two places: the typed count of copies of Tag1, numbered from 1.
    const auto holds = [&](const char* name) {
        return bytes.find(std::string(1, static_cast<char>(std::strlen(name))) + name) != std::string::npos;
    };
    for (const char* name : {"Device2", "Group", "Tag1", "Tag101", "Tag102", "Tag103"})
        EXPECT_TRUE(holds(name)) << name << " is not in the saved configuration";
    for (const char* name : {"Tag104", "Tag1001"}) EXPECT_FALSE(holds(name)) << name << " was made";
    closeProgram(display, main, server);
    ASSERT_FALSE(server.running()) << "MirNETOPC still runs after its window was closed";
}

}  // namespace

namespace {

enum class Target { NewName, ExistingFile, ReadOnlyFolder, FullDisk };

// File > Save As of the new configuration, row by row in a program of its
// own: onto a new name and, after the question, onto an existing file it is
// written and the caption names it; a read-only folder the save dialog
// refuses itself, onto a full disk it says so once; both times it leaves nothing there and keeps "Untitled".
TEST(OpcRealInput, SaveAsWritesANewOrAnAskedForFileAndAFailedOneSaysSoOnceAndLeavesNothing) {
    struct Row {
        const char* what;
        Target target;
    };
    const Row rows[] = {
        {"a new name", Target::NewName},
        {"an existing file", Target::ExistingFile},
        {"a read-only folder", Target::ReadOnlyFolder},
        {"a full disk", Target::FullDisk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::TempFolder folder;
        const fs::path into = folder.path() / "into";
        fs::create_directories(into);
        const fs::path target = into / "conf.tdb";
        if (row.target == Target::ExistingFile) std::ofstream(target) << "other";
        if (row.target == Target::ReadOnlyFolder && !testsupport::readOnlyFolderHolds(into))
            GTEST_SKIP() << "no private mount namespace with a read-only folder here";
        const bool fails = row.target == Target::ReadOnlyFolder || row.target == Target::FullDisk;

        realinput::Display display;
        std::optional<testsupport::IgnoredFileSizeSignal> ignored;
        if (row.target == Target::FullDisk) ignored.emplace();
        realinput::Program server = row.target == Target::ReadOnlyFolder
                                        ? display.start("/usr/bin/unshare",
                                                        testsupport::readOnlyFolderRun(into, "MirNETOPC"))
                                        : display.start("MirNETOPC");
        ignored.reset();
        const realinput::Window main = display.waitForWindow("^MirNETOPC - Untitled$");
        ASSERT_NE(main, 0u);
        if (row.target == Target::FullDisk) {
            ASSERT_TRUE(testsupport::setFileSizeLimit(server.pid(), 16));
        }
        display.activate(main);
        display.key("alt+f");
        display.key("a");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s))
            << "no file dialog";
        display.key("ctrl+a");
        display.type(target.string());
        display.key("Return");
        if (row.target == Target::ExistingFile) {
            // The file dialog's own question about replacing the file.
            ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(server).size() == 3; }, 30s))
                << "replacing the file was not asked";
            display.key("y");
        }
        if (row.target == Target::ReadOnlyFolder) {
            ASSERT_TRUE(testsupport::refusedBySaveDialog(display, server, main))
                << "the save dialog took a name in a write-protected folder";
        }
        if (fails && row.target != Target::ReadOnlyFolder) {
            const realinput::Window failure = display.waitForWindow("^MirNETOPC$", 30s);
            ASSERT_NE(failure, 0u) << "the failed Save As says nothing";
            display.screenshot("failed");
            display.activate(failure);
            display.key("Return");
            ASSERT_TRUE(display.waitForNoWindow("^MirNETOPC$", 10s));
            display.sync();
            EXPECT_TRUE(display.findWindows("^MirNETOPC$").empty()) << "a second message";
        }
        if (fails) {
            if (row.target == Target::FullDisk) {
                ASSERT_TRUE(testsupport::setFileSizeLimit(server.pid(), RLIM_INFINITY));
            }
            EXPECT_TRUE(testsupport::namesUnder(into).empty()) << "the failed Save As left a file";
            EXPECT_EQ(display.title(main), "MirNETOPC - Untitled");
        } else {
            EXPECT_TRUE(realinput::Display::waitUntil(
                [&] { return display.title(main) == "MirNETOPC - conf.tdb"; }, 30s))
                << display.title(main);
            EXPECT_EQ(testsupport::namesUnder(into), std::vector<std::string>{"conf.tdb"});
            std::ifstream in(target, std::ios::binary);
            const std::string written{std::istreambuf_iterator<char>(in), {}};
            EXPECT_GT(written.size(), 5u);
            EXPECT_NE(written, "other");
        }
        closeProgram(display, main, server);
        ASSERT_FALSE(server.running()) << "MirNETOPC still runs after its window was closed";
        EXPECT_EQ(server.exitCode(), 0);
    }
}

// File > Export CSV, and Reexport CSV before a CSV file is known, name a new
// file in an empty folder by its typed name: the open dialog they show asks
// for no existing file, and the tags are written there.
TEST(OpcRealInput, ExportCsvWritesTheNewFileItsDialogWasGiven) {
    const struct {
        const char* command;
        int downs;  // from the File menu's first item
        const char* name;
    } rows[] = {
        {"Export CSV", 6, "out1.csv"},
        {"Reexport CSV", 7, "out2.csv"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        testsupport::TempFolder folder;
        realinput::Display display;
        realinput::Program server = display.start("MirNETOPC");
        const realinput::Window main = display.waitForWindow("^MirNETOPC - Untitled$");
        ASSERT_NE(main, 0u);
        display.activate(main);
        display.key("alt+f");
        for (int i = 0; i < row.downs; ++i) display.key("Down");
        display.key("Return");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s))
            << "no file dialog";
        display.key("ctrl+a");
        display.type((folder.path() / row.name).string());
        display.key("Return");
        const bool written = realinput::Display::waitUntil([&] { return fs::exists(folder.path() / row.name); }, 30s);
        display.screenshot(std::string("export-csv-") + row.name);
        EXPECT_TRUE(written) << row.name << " not written; the active window is \"" << display.title(display.activeWindow())
                             << "\"";
        if (!written) display.key("Escape");
        closeProgram(display, main, server);
        ASSERT_FALSE(server.running()) << "MirNETOPC still runs after its window was closed";
    }
}

// No help file is shipped: Help > Contents shows the help viewer's box about
// the missing file, which Return closes, and the server goes on.
TEST(OpcRealInput, HelpContentsSaysTheHelpFileIsMissing) {
    realinput::Display display;
    realinput::Program server = display.start("MirNETOPC");
    const realinput::Window main = display.waitForWindow("^MirNETOPC - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.key("alt+h");
    display.key("c");
    const realinput::Window box = display.waitForWindow("^HTML Help$", 30s);
    display.screenshot("help-contents-missing");
    ASSERT_NE(box, 0u) << "Help > Contents showed no box";
    display.key("Return");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return display.findWindows("^HTML Help$").empty(); }, 30s));
    EXPECT_TRUE(server.running());
    closeProgram(display, main, server);
    ASSERT_FALSE(server.running()) << "MirNETOPC still runs after its window was closed";
}

}  // namespace

namespace {

// What a saved configuration holds of a name: its length byte and its text.
bool holdsName(const std::string& bytes, const std::string& name) {
    return bytes.find(std::string(1, static_cast<char>(name.size())) + name) != std::string::npos;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct OpcChangeRow {
    const char* command;
    // The user's input; false when a window it waits for did not show.
    std::function<bool(realinput::Display&, realinput::Window main)> run;
    // What the save after it holds.
    std::function<void(const std::string& saved)> expect;
};

// A click at a place of a dialog's template, in its dialog units.
void clickInTemplate(realinput::Display& display, realinput::Window window, int x, int y, int width, int height) {
    const realinput::Geometry at = display.geometry(window);
    display.click(window, at.width * x / width, at.height * y / height);
}

// The dialog the keys open in the main window, waited for and active.
realinput::Window opened(realinput::Display& display, realinput::Window main, const std::string& keys,
                         const std::string& title) {
    display.activate(main);
    display.key(keys);
    realinput::Window shown = 0;
    realinput::Display::waitUntil(
        [&] {
            const realinput::Window active = display.activeWindow();
            if (active != main && std::regex_search(display.title(active), std::regex(title))) shown = active;
            return shown != 0;
        },
        20s);
    return shown;
}

// The name field of the group dialog typed over, OK.
bool groupNamed(realinput::Display& display, realinput::Window main, const std::string& keys, const std::string& name) {
    if (opened(display, main, keys, "^Group$") == 0) return false;
    if (!name.empty()) {
        display.key("ctrl+a");
        display.type(name);
    }
    display.key("Return");
    return realinput::Display::waitUntil([&] { return display.title(display.activeWindow()) != "Group"; }, 20s);
}

// The device, chosen in the tree (the first row of the left pane).
void chooseDevice(realinput::Display& display, realinput::Window main) { display.click(main, 70, 54); }

const OpcChangeRow kOpcRows[] = {
    {"Add > New Device (Ctrl+D), the CANopen plug-in chosen, OK",
     [](realinput::Display& d, realinput::Window main) {
         const realinput::Window device = opened(d, main, "ctrl+d", "^Device Properties$");
         if (device == 0) return false;
         clickInTemplate(d, device, 240, 22, 420, 185);  // the plug-in list's first row
         d.type("CANopen");
         clickInTemplate(d, device, 313, 170, 420, 185);  // OK
         return d.waitForNoWindow("^Device Properties$", 30s);
     },
     [](const std::string& saved) { EXPECT_TRUE(holdsName(saved, "Device1")); }},
    {"Add > New Group (Ctrl+G) on the device, OK",
     [](realinput::Display& d, realinput::Window main) {
         chooseDevice(d, main);
         return groupNamed(d, main, "ctrl+g", "");
     },
     [](const std::string& saved) { EXPECT_TRUE(holdsName(saved, "Group")); }},
    {"Add > New Tag (Ctrl+T) in the group, its address from the plug-in's sheet, OK",
     [](realinput::Display& d, realinput::Window main) {
         const realinput::Window tag = opened(d, main, "ctrl+t", "^Tag Properties$");
         if (tag == 0) return false;
         clickInTemplate(d, tag, 202, 61, 230, 130);  // "..."
         // The plug-in's address sheet, named after its controller, gives
         // its first address; its OK is the first of its three buttons.
         if (!realinput::Display::waitUntil([&] { return d.title(d.activeWindow()) == "CANopen"; }, 20s)) return false;
         clickInTemplate(d, d.activeWindow(), 305, 307, 557, 330);
         if (!realinput::Display::waitUntil([&] { return d.findWindows("^CANopen$").empty(); }, 20s)) return false;
         clickInTemplate(d, tag, 120, 113, 230, 130);  // OK
         return d.waitForNoWindow("^Tag Properties$", 30s);
     },
     [](const std::string& saved) { EXPECT_TRUE(holdsName(saved, "Tag1")); }},
    {"Edit > Cut (Ctrl+X) of the tag, chosen in the list",
     [](realinput::Display& d, realinput::Window main) {
         d.click(main, 258, 72);  // the list's first row
         d.key("ctrl+x");
         return true;
     },
     [](const std::string& saved) { EXPECT_FALSE(holdsName(saved, "Tag1")); }},
    {"Edit > Paste (Ctrl+V) of the cut tag into the group",
     [](realinput::Display& d, realinput::Window main) {
         d.activate(main);
         d.key("ctrl+v");
         return true;
     },
     [](const std::string& saved) { EXPECT_TRUE(holdsName(saved, "Tag1")); }},
    {"Edit > Properties (Ctrl+P) of the group, chosen in the tree, its name typed, OK",
     [](realinput::Display& d, realinput::Window main) {
         d.click(main, 90, 72);  // the group, the tree's second row
         return groupNamed(d, main, "ctrl+p", "Line");
     },
     [](const std::string& saved) { EXPECT_TRUE(holdsName(saved, "Line")); }},
    {"Edit > Delete (Del) of the group",
     [](realinput::Display& d, realinput::Window main) {
         d.activate(main);
         d.key("Delete");
         // A question about deleting it, when asked, is answered Yes.
         if (realinput::Display::waitUntil([&] { return !d.findWindows("^MirNETOPC$").empty(); }, 3s)) d.key("y");
         return true;
     },
     [](const std::string& saved) {
         EXPECT_FALSE(holdsName(saved, "Line"));
         EXPECT_TRUE(holdsName(saved, "Device1"));
     }},
    {"Edit > Delete (Del) of the device, chosen in the tree",
     [](realinput::Display& d, realinput::Window main) {
         chooseDevice(d, main);
         d.activate(main);
         d.key("Delete");
         if (realinput::Display::waitUntil([&] { return !d.findWindows("^MirNETOPC$").empty(); }, 3s)) d.key("y");
         return true;
     },
     [](const std::string& saved) { EXPECT_FALSE(holdsName(saved, "Device1")); }},
};

// One start for the commands that change the configuration, row by row
// (the device, a group in it, a tag in the group, ...):
// after each, closing the program asks about the change (Cancel keeps it
// running) and File > Save writes it; each row's save is read here, after
// the program ended. The properties dialogs put every value back on OK, so
// their OK marks the configuration even untouched; the group's row types a
// name. Not here, as they change nothing the configuration file holds: the
// Monitor (it shows values), Copy (the clipboard), Run in optimized mode
// (a setting of the machine) and the exports (other files; Export CSV keeps
// the file's name, a change its own test checks).
TEST(OpcRealInput, EveryChangeOfTheConfigurationAsksOnExitAndIsSaved) {
    testsupport::TempFolder folder;
    const fs::path saved = folder.path() / "conf.tdb";
    std::vector<std::string> saves;
    std::vector<bool> asked;
    {
        realinput::Display display;
        realinput::Program server = display.start("MirNETOPC");
        const realinput::Window main = display.waitForWindow("^MirNETOPC - Untitled$");
        ASSERT_NE(main, 0u);
        ASSERT_NE(opened(display, main, "alt+f a", "^Save As$"), 0u) << "no file dialog";
        display.key("ctrl+a");
        display.type(saved.string());
        display.key("Return");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(saved); }, 30s)) << "not saved";
        int step = 0;
        for (const OpcChangeRow& row : kOpcRows) {
            SCOPED_TRACE(row.command);
            ASSERT_TRUE(row.run(display, main)) << "a window of the command did not show or close";
            display.sync();
            display.screenshot("opc-row-" + std::to_string(step++));
            display.activate(main);
            display.key("alt+F4");
            const realinput::Window question = display.waitForWindow("^MirNETOPC$", 20s);
            asked.push_back(question != 0);
            if (question != 0) {
                display.activate(question);
                display.key("Escape");
                ASSERT_TRUE(display.waitForNoWindow("^MirNETOPC$", 10s));
            }
            ASSERT_TRUE(server.running()) << "closing ended the program with the change unsaved";
            const auto before = fs::last_write_time(saved);
            display.activate(main);
            display.key("ctrl+s");
            realinput::Display::waitUntil([&] { return fs::last_write_time(saved) != before; }, 30s);
            saves.push_back(bytesOf(saved));
        }
        // Everything was saved: closing asks nothing.
        display.activate(main);
        display.key("alt+F4");
        const bool ended = server.waitForExit(30s);
        if (!ended) display.screenshot("opc-still-running");
        ASSERT_TRUE(ended) << "closing asked after the configuration was saved";
    }
    ASSERT_EQ(saves.size(), std::size(kOpcRows));
    for (std::size_t i = 0; i < std::size(kOpcRows); ++i) {
        SCOPED_TRACE(kOpcRows[i].command);
        EXPECT_TRUE(asked[i]) << "closing did not ask about the change";
        kOpcRows[i].expect(saves[i]);
    }
}

}  // namespace
