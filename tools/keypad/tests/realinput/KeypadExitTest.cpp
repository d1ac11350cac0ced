// KeypadPavimo under real input, started and ended as a person does: File >
// Exit from the keyboard and the window manager's close both end the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

TEST(KeypadRealInput, FileExitAndTheWindowManagerEndTheProgram) {
    const std::vector<std::vector<std::string>> ways{{"alt+f", "x"}, {"alt+F4"}};
    for (const auto& keys : ways) {
        SCOPED_TRACE(keys.front());
        realinput::Display display;
        realinput::Program keypad = display.start("KeypadPavimo");
        const realinput::Window main = display.waitForWindow("^KeypadPavimo");
        ASSERT_NE(main, 0u);
        display.activate(main);
        for (const std::string& key : keys) display.key(key);
        // A question about the unsaved keypad is answered No.
        realinput::Display::waitUntil(
            [&] {
                if (!keypad.running()) return true;
                if (!display.findWindows("^KeypadPavimo$").empty()) display.key("n");
                return false;
            },
            30s);
        ASSERT_FALSE(keypad.running()) << "KeypadPavimo still runs";
        EXPECT_EQ(keypad.exitCode(), 0);
    }
}

}  // namespace
