// MirNETOPC under real input: its new configuration gets the optimised mode
// from the Add menu by keyboard, the window manager closes the program, and
// the mode is kept in the machine's settings on the way out; a name typed
// into Save As gets the configuration files' extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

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
// window of a new configuration: each opens its command's window, which
// Escape closes. Ctrl+G, Ctrl+T, Ctrl+P and Ctrl+M (new group, new tag,
// properties, multiply) work on a chosen device, group or tag, and the edit
// keys on a chosen tag, which a new configuration has none of.
TEST(OpcRealInput, TheShortcutKeysOpenTheirCommandsWindows) {
    realinput::Display display;
    realinput::Program server = display.start("MirNETOPC");
    const realinput::Window main = display.waitForWindow("^MirNETOPC - Untitled$");
    ASSERT_NE(main, 0u);
    struct Asks {
        const char* key;
        const char* title;  // of the window the command opens
    };
    const Asks asking[] = {
        {"ctrl+o", "^Open$"},               // Open...
        {"ctrl+s", "^Save As$"},            // Save, of a configuration never saved
        {"ctrl+d", "^Device Properties$"},  // New Device...
    };
    for (const Asks& row : asking) {
        SCOPED_TRACE(row.key);
        display.activate(main);
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s));
        display.key(row.key);
        std::string seen;
        const bool shown = realinput::Display::waitUntil(
            [&] {
                const realinput::Window active = display.activeWindow();
                seen = active == main ? std::string() : display.title(active);
                return std::regex_search(seen, std::regex(row.title));
            },
            20s);
        if (!shown) display.screenshot(std::string("shortcut-") + row.key);
        EXPECT_TRUE(shown) << "the active window: \"" << seen << "\"";
        if (!seen.empty()) display.key("Escape");
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(server).size() == 1; }, 30s))
            << "the window stays";
    }
    closeProgram(display, main, server);
    ASSERT_FALSE(server.running()) << "MirNETOPC still runs after its window was closed";
}

}  // namespace
