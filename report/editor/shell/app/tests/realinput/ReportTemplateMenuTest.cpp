// ReportPavimo's templates under real input: saved as, opened and saved
// again from the File menu through the file dialogs, then the program
// closed from the window manager; the structure tree's menu opened with
// the mouse and with the keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "NewTemplate.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Types a path into the file dialog that comes up over the main window.
void answerFileDialog(realinput::Display& display, realinput::Window main, const fs::path& file) {
    const bool shown = realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s);
    if (!shown) display.screenshot("no-file-dialog");
    ASSERT_TRUE(shown) << "no file dialog";
    display.key("ctrl+a");
    display.type(file.string());
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s))
        << "the file dialog stays";
}

// The caption names the project, never the template: what the menus did
// shows in the files. The template saved last is the one opened from the
// menu, because Save writes where the open document came from.
TEST(ReportTemplateMenu, ATemplateIsSavedOpenedAndSavedFromTheFileMenu) {
    testsupport::TempFolder folder;
    const fs::path first = folder.path() / "first.tpl", second = folder.path() / "second.tpl";
    realinput::Display display;
    realinput::Program report = display.start("ReportPavimo", {"/nosplash"});
    const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);

    for (const fs::path& file : {first, second}) {
        display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
        display.sync();  // the View menu is open before Left moves on
        display.key("Left");
        display.key("a");  // Save template as...
        answerFileDialog(display, main, file);
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(file); }, 30s)) << file << " not saved";
    }
    ASSERT_NO_FATAL_FAILURE(reportinput::makeNewTemplate(display, main, report));

    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View

    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("Down Return");  // Open template, the second item, which has no letter
    answerFileDialog(display, main, first);
    display.sync();
    fs::remove(first);
    const auto secondWritten = fs::last_write_time(second);
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("s");  // Save template
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(first) && fs::file_size(first) > 0; }, 30s))
        << "Save template did not write the opened template";
    EXPECT_EQ(fs::last_write_time(second), secondWritten);
    display.screenshot("saved");

    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
    EXPECT_EQ(report.exitCode(), 0);
}

// The structure tree's menu, the way a user inserts into a template, opens
// for a right click on a node and for Shift+F10 and the Menu key on the
// selected node, each time at the node (a keyboard request carries no
// point), and its first command on the report, Insert section, changes the
// template. Each way on a new template of a program of its own.
TEST(ReportTemplateMenu, TheTreesMenuOpensAtTheNodeForTheMouseAndTheKeyboard) {
    struct Case {
        const char* name;
        const char* keys;  // none: a right click on the node
    };
    const Case cases[] = {{"right click", nullptr}, {"Shift+F10", "shift+F10"}, {"Menu key", "Menu"}};
    // The report's row at the top of the tree in the maximised window, and
    // a point of the tree below its rows.
    constexpr int kReportX = 60, kReportY = 58, kBelowRowsY = 600;
    realinput::Display display;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        realinput::Program report = display.start("ReportPavimo", {"/nosplash"});
        const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
        ASSERT_NE(main, 0u);
        display.activate(main);
        ASSERT_NO_FATAL_FAILURE(reportinput::makeNewTemplate(display, main, report));
        ASSERT_EQ(display.title(main), "Report Pavimo - Untitled");

        if (each.keys == nullptr) {
            display.click(main, kReportX, kReportY, 3);
        } else {
            // The focus to the tree without a click on a node (a click on
            // the selected one would edit its label), Home selects the report.
            display.click(main, kReportX, kBelowRowsY);
            display.key("Home");
            display.key(each.keys);
        }
        const bool menu = realinput::Display::waitUntil([&] { return display.windowsOf(report).size() == 2; }, 30s);
        const std::string shot = std::string("tree-menu-") + (each.keys != nullptr ? each.keys : "click");
        display.screenshot(shot);
        ASSERT_TRUE(menu) << "no menu opened";
        realinput::Window popup = 0;
        for (const realinput::Window shown : display.windowsOf(report))
            if (shown != main) popup = shown;
        const realinput::Geometry frame = display.geometry(main), at = display.geometry(popup);
        EXPECT_NEAR(at.y - frame.y, kReportY + 10, 14) << "the menu is not at the report's row";
        EXPECT_NEAR(at.x - frame.x, kReportX, 60) << "the menu is not at the report's node";

        display.key("Down Return");  // Insert section
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return display.title(main) == "Report Pavimo* - Untitled"; }, 30s))
            << "Insert section did nothing: " << display.title(main);
        report.kill();
        ASSERT_TRUE(report.waitForExit(30s));
    }
}

}  // namespace
