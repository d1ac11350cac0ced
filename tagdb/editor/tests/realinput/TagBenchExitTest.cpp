// TagBench under real input, started and ended as a person does: File > Exit
// from the keyboard and the window manager's close both end the program, and
// its settings are written on the way out.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kGridColors = "Software\\Quen\\TagBench\\Grid Colors";

struct WayOut {
    const char* name;
    std::vector<std::string> keys;
};

TEST(TagBenchRealInput, FileExitAndTheWindowManagerEndTheProgramWithItsSettingsWritten) {
    const WayOut ways[] = {{"file-exit", {"alt+f", "x"}}, {"alt-f4", {"alt+F4"}}};
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        realinput::Display display;
        realinput::Program bench = display.start("TagBnch");
        const realinput::Window main = display.waitForWindow("^TagBench");
        ASSERT_NE(main, 0u);
        display.activate(main);
        for (const std::string& keys : way.keys) display.key(keys);
        ASSERT_TRUE(bench.waitForExit(30s)) << "TagBench still runs";
        EXPECT_EQ(bench.exitCode(), 0);
        EXPECT_TRUE(realinput::userRegistryNumber(kGridColors, "Background").has_value());
    }
}

}  // namespace
