// ReportPavimo under real input, started and ended as a person does: File >
// Exit from the keyboard and the window manager's close both end the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

TEST(ReportPavimoRealInput, FileExitAndTheWindowManagerEndTheProgram) {
    const std::vector<std::vector<std::string>> ways{{"alt+f", "x"}, {"alt+F4"}};
    for (const auto& keys : ways) {
        SCOPED_TRACE(keys.front());
        realinput::Display display;
        realinput::Program report = display.start("ReportPavimo");
        const realinput::Window main = display.waitForWindow("^Report Pavimo - ");
        ASSERT_NE(main, 0u);
        display.activate(main);
        for (const std::string& key : keys) display.key(key);
        ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
        EXPECT_EQ(report.exitCode(), 0);
        EXPECT_TRUE(realinput::userRegistryNumber("Software\\Quen\\Report\\CommonPrintDialogOptions",
                                                  "HideEmptyTables").has_value());
    }
}

}  // namespace
