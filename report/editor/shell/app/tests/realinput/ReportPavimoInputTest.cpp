// ReportPavimo under real input, as a person starts it: the splash goes, the
// new template it opens with is in its window, the structure tree is hidden
// from the View menu and the program is ended from the keyboard (File > Exit) or
// by the window manager; the process ends and the settings are written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kViewKey = "Software\\Quen\\Report\\ViewAndPageLayout";

void hideTreeAndEnd(const std::vector<std::string>& keys) {
    realinput::Display display;
    realinput::Program report = display.start("ReportPavimo");
    // The splash takes the first key or click and closes: wait until the
    // main window shows alone.
    const realinput::Window main = display.waitForOnlyWindow(report, "^Report Pavimo - ");
    ASSERT_NE(main, 0u);
    display.activate(main);
    // View > View Report Structure Tree, the menu's first item (its Ctrl+T
    // is named in the menu, but the program has no accelerator table).
    display.key("alt+v");
    display.key("Return");
    EXPECT_TRUE(realinput::Display::waitUntil(
        [] { return realinput::userRegistryNumber(kViewKey, "ViewTree") == std::optional<std::uint32_t>(0); }, 30s))
        << "the View menu did not hide the tree";
    display.screenshot("tree-hidden");
    display.activate(main);
    for (const std::string& key : keys) display.key(key);
    const bool ended = report.waitForExit(30s);
    if (!ended) display.screenshot("still-running");
    ASSERT_TRUE(ended) << "ReportPavimo still runs";
    EXPECT_EQ(report.exitCode(), 0);
    EXPECT_EQ(realinput::userRegistryNumber(kViewKey, "ViewTree"), std::optional<std::uint32_t>(0));
    EXPECT_TRUE(realinput::userRegistryNumber("Software\\Quen\\Report\\CommonPrintDialogOptions", "HideEmptyTables")
                    .has_value());
}

TEST(ReportPavimoRealInput, FileExitEndsTheProgramWithItsSettingsWritten) { hideTreeAndEnd({"alt+f", "x"}); }

TEST(ReportPavimoRealInput, TheWindowManagersCloseEndsTheProgramWithItsSettingsWritten) { hideTreeAndEnd({"alt+F4"}); }

}  // namespace
