// TagBench under real input, started and ended as a person does: File > Exit
// from the keyboard and the window manager's close both end the program, and
// its settings are written on the way out.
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

}  // namespace
