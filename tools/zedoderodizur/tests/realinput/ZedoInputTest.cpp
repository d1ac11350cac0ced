// MirZedoDerodizur under real input: pick another command with the keyboard,
// close the window from the window manager, and find the choice kept.
#include <gtest/gtest.h>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPreferences = "Software\\QUEN R&D\\MirZedoDerodizur\\Preferences";

TEST(ZedoRealInput, AChosenCommandIsKeptWhenTheWindowManagerClosesTheProgram) {
    realinput::Display display;
    realinput::Program zedo = display.start("MirZedoDerodizur");
    // The splash goes; the main dialog carries the program's name.
    const realinput::Window main = display.waitForWindow("^MirZedoDerodizur$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.screenshot("started");
    // The command list (its drop-down opened by a click) takes the next command.
    display.click(main, 240, 30);
    display.key("Down");
    display.key("Return");
    display.screenshot("chosen");
    display.key("alt+F4");
    ASSERT_TRUE(zedo.waitForExit(20s)) << "the program still runs after its window was closed";
    EXPECT_EQ(zedo.exitCode(), 0);
    EXPECT_EQ(realinput::userRegistryNumber(kPreferences, "Last Option"), 1u);
}

}  // namespace
