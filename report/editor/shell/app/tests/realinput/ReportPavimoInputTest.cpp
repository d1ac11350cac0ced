// ReportPavimo under real input, as a person starts it: the splash goes, the
// new template it opens with is in its window, the structure tree is hidden
// from the View menu and the program is ended from the keyboard (File > Exit) or
// by the window manager; the process ends and the settings are written. The
// structure tree's menu opens on a right click.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testsupport/OwnUserPerTest.h"
#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;

// The program reads the tree's and the views' switches that a test before
// left in the user's registry: each test starts from a user of its own.
using ReportPavimoRealInput = testsupport::OwnUserPerTest;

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
    // has a test of its own below).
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

// Alt+F is the accelerator of Edit fields, so File is reached from the View
// menu with the Left arrow.
TEST_F(ReportPavimoRealInput, FileExitEndsTheProgramWithItsSettingsWritten) { hideTreeAndEnd({"alt+v", "Left", "x"}); }

TEST_F(ReportPavimoRealInput, TheWindowManagersCloseEndsTheProgramWithItsSettingsWritten) { hideTreeAndEnd({"alt+F4"}); }

// The shortcuts the menu items name, pressed in the main window, each run
// the item's command: the ones that ask open their window (Escape closes it),
// the view switches flip their stored setting, and full screen covers the
// screen and gives the window back on the second press.
TEST_F(ReportPavimoRealInput, TheShortcutsTheMenusNameRunTheirCommands) {
    realinput::Display display;
    realinput::Program report = display.start("ReportPavimo", {"/nosplash"});
    const realinput::Window main = display.waitForOnlyWindow(report, "^Report Pavimo - ");
    ASSERT_NE(main, 0u);
    auto backToMain = [&] {
        display.activate(main);
        return realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s);
    };
    struct Asks {
        const char* key;
        const char* title;  // of the window the command opens
    };
    // Alt+F runs "Edit fields", though File has the letter too: the
    // accelerators go before the menu bar's letters. Alt+L (Select language)
    // waits for a project of several languages; F9 (Refresh fields) opens nothing.
    const Asks asking[] = {
        {"alt+n", "^Select the way how to create new report"},  // New template...
        {"alt+o", "^Open$"},                                    // Open template
        {"alt+s", "^Save As$"},   // Save template, of a template never saved
        {"ctrl+o", "^Open$"},     // Open project...
        {"ctrl+p", "^Error$"},    // Print..., which has no project to print
        {"alt+g", "^Preferences$"},  // General
        {"alt+i", "^Preferences$"},  // Initial directories
        {"alt+t", "^Preferences$"},  // Edit styles
        {"alt+p", "^Preferences$"},  // Printer and paper setup
        {"alt+f", "^Preferences$"},  // Edit fields
    };
    for (const Asks& row : asking) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(backToMain());
        display.key(row.key);
        std::string seen;
        const bool shown = realinput::Display::waitUntil(
            [&] {
                const realinput::Window active = display.activeWindow();
                seen = active == main ? std::string() : display.title(active);
                return std::regex_search(seen, std::regex(row.title));
            },
            20s);
        if (!shown) display.screenshot(std::string("shortcut-") + row.key);
        EXPECT_TRUE(shown) << "the active window: \"" << seen << "\"";
        if (!seen.empty()) display.key("Escape");
    }
    constexpr const char* kSwitches[][2] = {{"ctrl+t", "ViewTree"}, {"ctrl+l", "ViewPageGridlines"}};
    for (const auto& [key, value] : kSwitches) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(backToMain());
        const std::optional<std::uint32_t> before = realinput::userRegistryNumber(kViewKey, value);
        display.key(key);
        EXPECT_TRUE(realinput::Display::waitUntil(
            [&] {
                const auto now = realinput::userRegistryNumber(kViewKey, value);
                return now.has_value() && now != before && (*now != 0) != (before.value_or(0) != 0);
            },
            20s))
            << value << " stays " << before.value_or(99);
    }
    // The keypad's + and - step the magnification, which the frame stores.
    // Page Down and Page Up step through the section pages, which a template
    // has only once a project is open: the frame's own test presses them.
    constexpr const char* kPreferencesKey = "Software\\Quen\\Report\\Preferences";
    constexpr std::pair<const char*, std::uint32_t> kZoomSteps[] = {{"KP_Add", 120}, {"KP_Subtract", 100}};
    for (const auto& [key, zoom] : kZoomSteps) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(backToMain());
        display.key(key);
        EXPECT_TRUE(realinput::Display::waitUntil(
            [&] { return realinput::userRegistryNumber(kPreferencesKey, "Zoom") == std::optional<std::uint32_t>(zoom); },
            20s))
            << "Zoom is " << realinput::userRegistryNumber(kPreferencesKey, "Zoom").value_or(0);
    }
    ASSERT_TRUE(backToMain());
    const realinput::Geometry normal = display.geometry(main);
    // The screen is 1280 by 1024; the maximised window leaves the title bar.
    ASSERT_LT(normal.height, 1024);
    auto size = [&] {
        const realinput::Geometry now = display.geometry(main);
        return std::to_string(now.width) + " x " + std::to_string(now.height);
    };
    display.key("ctrl+f");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return display.geometry(main).height >= 1024; }, 20s))
        << "full screen: the window is " << size();
    display.key("ctrl+f");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return display.geometry(main).height == normal.height; }, 20s))
        << "the second press leaves the window " << size();
    display.key("alt+F4");
    EXPECT_TRUE(report.waitForExit(30s));
}

// Left alone with its new template open, the program paints what it shows
// once and then no more: no paint of its own makes it paint again.
TEST_F(ReportPavimoRealInput, LeftAloneWithATemplateOpenItStopsPainting) {
    realinput::Display display;
    realinput::Program report = display.start("ReportPavimo");
    const realinput::Window main = display.waitForOnlyWindow(report, "^Report Pavimo - ");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(realinput::paintsOf(report).has_value()) << "ReportPavimo does not tell its paints";
    // Settled: no paint for a second.
    std::optional<unsigned long> settled;
    realinput::Display::waitUntil(
        [&] {
            const auto before = realinput::paintsOf(report);
            std::this_thread::sleep_for(1s);
            const auto after = realinput::paintsOf(report);
            settled = after;
            return before.has_value() && before == after;
        },
        60s);
    ASSERT_TRUE(settled.has_value());
    // Five seconds with no input.
    std::this_thread::sleep_for(5s);
    const auto later = realinput::paintsOf(report);
    display.screenshot("left-alone");
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(*later, *settled) << "ReportPavimo painted " << *later - *settled << " times while left alone";
    display.key("alt+F4");
    EXPECT_TRUE(report.waitForExit(30s));
}

// A right click on a section of the structure tree opens the section's menu,
// and its first command, Insert Item, asks what kind of item to insert.
TEST_F(ReportPavimoRealInput, ARightClickOnTheTreeOpensTheSectionsMenu) {
    // "Report Cover Page", the first section under the tree's root, in the
    // main window of a new template.
    constexpr int kCoverX = 123, kCoverY = 76;
    realinput::Display display;
    realinput::Program report = display.start("ReportPavimo");
    const realinput::Window main = display.waitForOnlyWindow(report, "^Report Pavimo - ");
    ASSERT_NE(main, 0u);
    display.activate(main);
    ASSERT_TRUE(report.waitUntilResting()) << "the new template is not made";
    display.click(main, kCoverX, kCoverY, 3);
    const bool menu = realinput::Display::waitUntil([&] { return display.windowsOf(report).size() == 2; }, 30s);
    display.screenshot("tree-menu");
    ASSERT_TRUE(menu) << "a right click on the tree opened no menu";
    display.key("Down Return");  // Insert Item
    EXPECT_NE(display.waitForWindow("^Insert item$"), 0u) << "the menu's command did not run";
    display.key("Escape");
    EXPECT_TRUE(display.waitForNoWindow("^Insert item$"));
    display.activate(main);
    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
    EXPECT_EQ(report.exitCode(), 0);
}

}  // namespace
