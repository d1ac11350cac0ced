// TagBench under real input, started and ended as a person does: File > Exit
// from the keyboard and the window manager's close both end the program, and
// its settings are written on the way out. F1 says in a box that the help
// file is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TagBenchWindows.h"
#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kGridColors = "Software\\Quen\\TagBench\\Grid Colors";

void startAndEnd(const std::vector<std::string>& keys) {
    realinput::Display display;
    realinput::Program bench = display.start("TagBnch");
    const realinput::Window main = tagbenchinput::waitForMainWindow(display);
    ASSERT_NE(main, 0u) << "the main window did not show alone";
    display.activate(main);
    display.sync();
    for (const std::string& key : keys) display.key(key);
    const bool ended = bench.waitForExit(30s);
    if (!ended) display.screenshot("still-running");
    ASSERT_TRUE(ended) << "TagBench still runs";
    EXPECT_EQ(bench.exitCode(), 0);
    EXPECT_TRUE(realinput::userRegistryNumber(kGridColors, "Background").has_value());
}

TEST(TagBenchRealInput, FileExitEndsTheProgramWithItsSettingsWritten) { startAndEnd({"alt+f", "x"}); }

TEST(TagBenchRealInput, TheWindowManagersCloseEndsTheProgramWithItsSettingsWritten) { startAndEnd({"alt+F4"}); }

// No help file is shipped: F1 in the main window shows the help viewer's box
// about the missing file, which Return closes, and the program goes on.
TEST(TagBenchRealInput, F1SaysTheHelpFileIsMissing) {
    realinput::Display display;
    realinput::Program bench = display.start("TagBnch");
    const realinput::Window main = tagbenchinput::waitForMainWindow(display);
    ASSERT_NE(main, 0u) << "the main window did not show alone";
    display.activate(main);
    display.sync();
    display.key("F1");
    const realinput::Window box = display.waitForWindow("^HTML Help$", 30s);
    display.screenshot("help-file-missing");
    ASSERT_NE(box, 0u) << "F1 showed no box";
    display.key("Return");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return display.findWindows("^HTML Help$").empty(); }, 30s));
    EXPECT_TRUE(bench.running());
    display.activate(main);
    display.key("alt+F4");
    EXPECT_TRUE(bench.waitForExit(30s));
}

}  // namespace
