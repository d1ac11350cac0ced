// MirNETOPC under real input: its new configuration gets the optimised mode
// from the Add menu by keyboard, the window manager closes the program, and
// the mode is kept in the machine's settings on the way out; a name typed
// into Save As gets the configuration files' extension.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
