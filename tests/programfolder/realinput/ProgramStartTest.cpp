// The editor, the report editor and the keypad editor started on the program
// folder as the build leaves it, with a fresh user registry and nothing
// written by the test: each shows its main window and no message about a
// file of its folder, and ends as a person ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

struct StartedProgram {
    const char* program;
    // The main window's title; a splash may bear it too.
    const char* mainTitle;
};

void PrintTo(const StartedProgram& started, std::ostream* out) { *out << started.program; }

class ProgramStartTest : public ::testing::TestWithParam<StartedProgram> {};

// Visible titled windows of the display, as "id title" lines: the display
// is the program's own, so they are its windows.
std::vector<std::string> windowsOf(realinput::Display& display) {
    std::vector<std::string> windows;
    for (const realinput::Window window : display.findWindows("."))
        windows.push_back(std::to_string(window) + " " + display.title(window));
    return windows;
}

TEST_P(ProgramStartTest, StartsWithItsMainWindowAloneAndEnds) {
    const StartedProgram& started = GetParam();
    realinput::Display display;
    realinput::Program program = display.start(started.program);
    ASSERT_NE(display.waitForWindow(started.mainTitle), 0u);
    // The splash goes, and a message about a missing or damaged file would
    // stay beside the main window until answered.
    std::vector<std::string> shown;
    const bool alone = realinput::Display::waitUntil(
        [&] {
            shown = windowsOf(display);
            return shown.size() == 1;
        },
        60s);
    display.screenshot(std::string(started.program) + "-started");
    std::string seen;
    for (const std::string& window : shown) seen += "\n  " + window;
    ASSERT_TRUE(alone) << "windows shown:" << seen;
    ASSERT_TRUE(program.running());

    const realinput::Window main = display.findWindows(started.mainTitle).front();
    display.activate(main);
    display.key("alt+F4");
    // A question about the new, unsaved document is answered No.
    realinput::Display::waitUntil(
        [&] {
            if (!program.running()) return true;
            if (windowsOf(display).size() > 1) display.key("n");
            return false;
        },
        60s);
    ASSERT_FALSE(program.running()) << started.program << " still runs";
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedPrograms, ProgramStartTest,
                         ::testing::Values(StartedProgram{"Pavimo", "^Pavimo$"},
                                           StartedProgram{"ReportPavimo", "^Report Pavimo"},
                                           StartedProgram{"KeypadPavimo", "^KeypadPavimo"}),
                         [](const ::testing::TestParamInfo<StartedProgram>& info) { return std::string(info.param.program); });

}  // namespace
