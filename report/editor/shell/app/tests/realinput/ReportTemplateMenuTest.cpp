// ReportPavimo's templates under real input: saved as, opened and saved
// again from the File menu through the file dialogs, then the program
// closed from the window manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
        display.key("alt+f");
        display.key("a");  // Save template as...
        answerFileDialog(display, main, file);
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(file); }, 30s)) << file << " not saved";
    }
    display.key("alt+f");
    display.key("n");  // New template..., which asks how: a new one (the choice it offers) with OK
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s));
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s));
    // New template finds the controller libraries, a long scan in a build
    // with every plug-in; the next command waits until the program rests.
    ASSERT_TRUE(report.waitUntilResting()) << "the new template is not made";

    display.key("alt+f");
    display.key("o");  // Open template...
    answerFileDialog(display, main, first);
    display.sync();
    fs::remove(first);
    const auto secondWritten = fs::last_write_time(second);
    display.key("alt+f");
    display.key("s");  // Save template
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(first) && fs::file_size(first) > 0; }, 30s))
        << "Save template did not write the opened template";
    EXPECT_EQ(fs::last_write_time(second), secondWritten);
    display.screenshot("saved");

    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
    EXPECT_EQ(report.exitCode(), 0);
}

}  // namespace
