// The notice to the project editor after a save reaches a window of its frame's
// class in another process; and the program's accelerators.
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "GlyphBenchFixture.h"
#include "glyphs/resource.h"
#include "win32/module.h"

// POSIX leaves the declaration of this variable to the program. It is handed to posix_spawn so
// that the listener runs in the same environment.
extern char** environ;

namespace glyphs::testing {
namespace {

using app::app;

// The listener program beside this test program.
std::string listenerPath() {
    // readlink does not end the text with a zero, so its length is used. On failure the length is
    // -1, the path becomes empty, and the bare program name remains.
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::filesystem::path(std::string(path, length > 0 ? length : 0)).parent_path() / "glyphs_MirakFontListener";
}

// The order matters: the editor looks for the other window while it starts, so the listener's
// window has to exist first. This test does not use the fixture and shuts the editor down itself.
TEST(GlyphBenchNotificationTest, ASavedFontIsAnnouncedToTheProjectEditor) {
    testsupport::TempFolder folder;
    const std::string ready = (folder.path() / "ready").string();
    const std::string program = listenerPath();
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(ready.c_str()),
                         const_cast<char*>("60"), nullptr};
    pid_t listener = 0;
    ASSERT_EQ(posix_spawn(&listener, program.c_str(), nullptr, nullptr, arguments, environ), 0);
    int status = 0;
    while (!std::filesystem::exists(ready)) {
        // With WNOHANG, waitpid returns 0 while the child still runs. If the listener ends early,
        // the loop stops here and does not wait forever for the ready file.
        ASSERT_EQ(waitpid(listener, &status, WNOHANG), 0) << "the listener ended before its window was up";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    const std::string font = folder.write("font.fon", writeFon(FonFileSpec{}).bytes).string();
    ASSERT_TRUE(app::startGlyphBench({"-cA", "-f" + font, "-x"}));
    ASSERT_NE(app().mainEditor, nullptr);
    EXPECT_EQ(app().font.title(), "font.fon");
    EXPECT_EQ(app().currentCode(), 'A');
    // Only the program's own messages cross to another process, never one that may carry a pointer.
    EXPECT_FALSE(PostMessage(app().mainEditor, WM_SETTEXT, 0, 12345));
    SendMessage(app().main, WM_COMMAND, IDM_SAVE, 0);
    // Blocks until the listener ends. Its own 60 second timer limits the wait if no notice
    // arrives.
    ASSERT_EQ(waitpid(listener, &status, 0), listener);
    app::shutDownGlyphBench();
    // The exit code has a meaning only when the process ended normally, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Kept outside the window procedure so that the test can read it after the messages were sent.
std::vector<WPARAM> commandsSeen;
LRESULT recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commandsSeen.push_back(wParam);
    return DefWindowProc(window, message, wParam, lParam);
}

TEST(GlyphBenchAcceleratorTest, KeysOfTheTableBecomeCommands) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = recorder;
    windowClass.lpszClassName = "AcceleratorRecorder";
    RegisterClass(&windowClass);
    HWND window = CreateWindow("AcceleratorRecorder", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
    HACCEL table = LoadAccelerators(GetModuleHandle(nullptr), "Gbench");
    ASSERT_NE(table, nullptr);
    MSG f8{window, WM_KEYDOWN, 0x77, 0, 0, {}};
    MSG escape{window, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    MSG plainC{window, WM_KEYDOWN, 'C', 0, 0, {}};  // Copy needs Ctrl
    EXPECT_EQ(TranslateAccelerator(window, table, &f8), 1);
    EXPECT_EQ(TranslateAccelerator(window, table, &escape), 1);
    EXPECT_EQ(TranslateAccelerator(window, table, &plainC), 0);
    // The high word 1 marks a command that came from an accelerator; a menu choice has 0 there.
    // The exact list also shows that the plain C sent nothing.
    EXPECT_EQ(commandsSeen, (std::vector<WPARAM>{MAKEWPARAM(IDM_DRAW_SYMBOL, 1), MAKEWPARAM(IDM_EXIT_SYMBOL, 1)}));
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(TranslateAccelerator(window, table, &f8), 0);  // a destroyed table is refused
    DestroyWindow(window);
}

}  // namespace
}  // namespace glyphs::testing
