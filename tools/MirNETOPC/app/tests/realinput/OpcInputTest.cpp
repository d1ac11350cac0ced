// MirNETOPC under real input: its new configuration gets the optimised mode
// from the Add menu by keyboard, the window manager closes the program, and
// the mode is kept in the machine's settings on the way out.
#include <gtest/gtest.h>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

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

}  // namespace
