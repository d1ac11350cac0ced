// KeypadPavimo's first day under real input: a key placed from the Edit
// menu, copied, pasted twice, the copies moved with the mouse, one deleted,
// the keypad saved, written as a ROM image, closed from the window manager,
// and opened again with its keys where they were left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "keypad/MirKeyDoc.h"
#include "keypad/MirSymbol.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32ui/application.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Where a new keypad's panel starts in the view's client area, and the
// size of a new key (six by two grid cells of 8 x 16).
constexpr int kCanvasLeft = 0, kCanvasTop = 44;
constexpr int kKeyWidth = 48, kKeyHeight = 32;

// The top-left corners of the keys of a saved keypad, sorted.
std::vector<std::pair<int, int>> keysOf(const fs::path& file) {
    win32::ensureGuiApplication();
    keypad::CMirKeyDoc doc;
    std::vector<std::pair<int, int>> corners;
    if (!doc.OnOpenDocument(file.string().c_str())) return corners;
    // A key's face and label are components of their own below it.
    for (diagram::CODComponent* part : doc.GetModel().AllComponents())
        if (dynamic_cast<keypad::CODMirSymbol*>(part) != nullptr)
            corners.emplace_back(part->GetBounds().left, part->GetBounds().top);
    std::sort(corners.begin(), corners.end());
    return corners;
}

// Types a path into the file dialog that has the focus and takes it.
void answerFileDialog(realinput::Display& display, realinput::Window owner, const fs::path& file) {
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != owner; }, 30s))
        << "no file dialog";
    display.key("ctrl+a");
    display.type(file.string());
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == owner; }, 30s))
        << "the file dialog stays";
}

// Drags the key whose top-left corner is at the panel point to another.
void dragKey(realinput::Display& display, realinput::Window main, std::pair<int, int> from, std::pair<int, int> to) {
    const int grabX = kCanvasLeft + from.first + kKeyWidth / 2, grabY = kCanvasTop + from.second + kKeyHeight / 2;
    display.drag(main, grabX, grabY, grabX + to.first - from.first, grabY + to.second - from.second, 12);
    display.sync();
}

TEST(KeypadDay, KeysArePlacedCopiedMovedDeletedSavedExportedAndReopened) {
    testsupport::TempFolder folder;
    const fs::path saved = folder.path() / "day.kbd";
    const fs::path image = folder.path() / "day.rom";
    {
        realinput::Display display;
        realinput::Program keypad = display.start("KeypadPavimo");
        const realinput::Window main = display.waitForWindow("^KeypadPavimo - KeypadPavimo1$");
        ASSERT_NE(main, 0u);
        display.activate(main);
        // Edit > Button (the first item a new keypad enables), then a click
        // on the panel places the key on the grid.
        display.key("alt+e");
        display.key("Return");
        display.click(main, kCanvasLeft + 100, kCanvasTop + 50);
        display.sync();
        // Two copies, pasted over the key and moved away one by one.
        display.key("ctrl+c");
        display.key("ctrl+v");
        dragKey(display, main, {104, 48}, {304, 144});
        display.key("ctrl+v");
        dragKey(display, main, {104, 48}, {104, 240});
        // The last copy is still selected: Delete takes it away.
        display.key("Delete");
        display.sync();
        display.screenshot("edited");

        display.key("ctrl+s");
        answerFileDialog(display, main, saved);
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(saved); }, 30s)) << "nothing saved";
        EXPECT_TRUE(realinput::Display::waitUntil(
            [&] { return display.title(main).find("day.kbd") != std::string::npos; }, 30s))
            << display.title(main);

        // File > Export to ROM file, the sixth item.
        display.key("alt+f");
        for (int i = 0; i < 5; ++i) display.key("Down");
        display.key("Return");
        answerFileDialog(display, main, image);
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(image) && fs::file_size(image) > 0; }, 30s))
            << "no keypad image written";

        display.key("alt+F4");
        ASSERT_TRUE(keypad.waitForExit(30s)) << "KeypadPavimo still runs";
        EXPECT_EQ(keypad.exitCode(), 0);
    }
    const std::vector<std::pair<int, int>> expected{{104, 48}, {304, 144}};
    EXPECT_EQ(keysOf(saved), expected);

    // Opened again from the File menu, the keypad shows what was saved.
    realinput::Display display;
    realinput::Program keypad = display.start("KeypadPavimo");
    const realinput::Window main = display.waitForWindow("^KeypadPavimo - KeypadPavimo1$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.key("ctrl+o");
    answerFileDialog(display, main, saved);
    EXPECT_TRUE(realinput::Display::waitUntil(
        [&] { return display.title(main).find("day.kbd") != std::string::npos; }, 30s))
        << display.title(main);
    display.screenshot("reopened");
    display.key("alt+F4");
    ASSERT_TRUE(keypad.waitForExit(30s)) << "KeypadPavimo still runs";
    EXPECT_EQ(keypad.exitCode(), 0);
}

}  // namespace
