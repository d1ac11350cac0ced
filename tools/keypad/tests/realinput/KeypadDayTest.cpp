// KeypadPavimo's first day under real input: a key placed from the Edit
// menu, copied, pasted twice, the copies moved with the mouse, one deleted,
// the keypad saved, written as a ROM image, closed from the window manager,
// and opened again with its keys where they were left: the reopened keypad
// writes the same image.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "keypad/MirKeyDoc.h"
#include "keypad/MirKeyModel.h"
#include "keypad/MirSymbol.h"
#include "testsupport/CutWrite.h"
#include "testsupport/FailingSaves.h"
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

// File > Export to ROM file, the sixth item, into the file.
void exportImage(realinput::Display& display, realinput::Window main, const fs::path& file) {
    display.key("alt+f");
    for (int i = 0; i < 5; ++i) display.key("Down");
    display.key("Return");
    answerFileDialog(display, main, file);
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Two keypad images alike but for the time they were written (header bytes
// 5 to 11: seconds, minutes, hours, day, month, 16-bit year) and the byte sum
// at the end, which covers that time.
bool sameImage(const fs::path& a, const fs::path& b) {
    std::string first = bytesOf(a), second = bytesOf(b);
    if (first.size() != second.size() || first.size() < 16) return false;
    for (std::string* bytes : {&first, &second}) {
        std::fill(bytes->begin() + 5, bytes->begin() + 12, '\0');
        bytes->resize(bytes->size() - 4);
    }
    return first == second;
}

// KeypadPavimo's main window with the new keypad it starts with, given the
// focus; 0 when it does not show.
realinput::Window newKeypadWindow(realinput::Display& display) {
    const realinput::Window main = display.waitForWindow("^KeypadPavimo - KeypadPavimo1$");
    if (main != 0) display.activate(main);
    return main;
}

// Drags the key whose top-left corner is at the panel point to another.
void dragKey(realinput::Display& display, realinput::Window main, std::pair<int, int> from, std::pair<int, int> to) {
    const int grabX = kCanvasLeft + from.first + kKeyWidth / 2, grabY = kCanvasTop + from.second + kKeyHeight / 2;
    display.drag(main, grabX, grabY, grabX + to.first - from.first, grabY + to.second - from.second, 12);
    display.sync();
}

// A name typed into Save As without an extension gets the keypad files'
// extension, so the Open dialog's filter shows the file again.
TEST(KeypadDay, ANameTypedWithoutAnExtensionIsSavedAsAKeypadFile) {
    testsupport::TempFolder folder;
    realinput::Display display;
    realinput::Program keypad = display.start("KeypadPavimo");
    const realinput::Window main = newKeypadWindow(display);
    ASSERT_NE(main, 0u);
    display.key("ctrl+s");
    answerFileDialog(display, main, folder.path() / "pad1");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(folder.path() / "pad1.kbd"); }, 30s))
        << "pad1.kbd not saved";
    EXPECT_FALSE(fs::exists(folder.path() / "pad1")) << "saved without the extension";
    EXPECT_TRUE(realinput::Display::waitUntil(
        [&] { return display.title(main).find("pad1.kbd") != std::string::npos; }, 30s))
        << display.title(main);
    display.key("alt+F4");
    ASSERT_TRUE(keypad.waitForExit(30s)) << "KeypadPavimo still runs";
    EXPECT_EQ(keypad.exitCode(), 0);
}

TEST(KeypadDay, KeysArePlacedCopiedMovedDeletedSavedExportedAndReopened) {
    testsupport::TempFolder folder;
    const fs::path saved = folder.path() / "day.kbd";
    const fs::path image = folder.path() / "day.rom";
    {
        realinput::Display display;
        realinput::Program keypad = display.start("KeypadPavimo");
        const realinput::Window main = newKeypadWindow(display);
        ASSERT_NE(main, 0u);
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

        exportImage(display, main, image);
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
    const realinput::Window main = newKeypadWindow(display);
    ASSERT_NE(main, 0u);
    display.key("ctrl+o");
    answerFileDialog(display, main, saved);
    EXPECT_TRUE(realinput::Display::waitUntil(
        [&] { return display.title(main).find("day.kbd") != std::string::npos; }, 30s))
        << display.title(main);
    display.screenshot("reopened");
    // The reopened keypad writes the keypad image the saved one wrote.
    const fs::path again = folder.path() / "again.rom";
    exportImage(display, main, again);
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(again) && fs::file_size(again) > 0; }, 30s))
        << "no keypad image written after reopening";
    EXPECT_TRUE(sameImage(again, image)) << "the reopened keypad writes another image";
    display.key("alt+F4");
    ASSERT_TRUE(keypad.waitForExit(30s)) << "KeypadPavimo still runs";
    EXPECT_EQ(keypad.exitCode(), 0);
}

// A save that the disk cuts short (the running program's file-size limit
// lowered under the saved keypad's size, as a full disk would) says so, keeps
// the keypad saved before byte for byte with nothing beside it, and Exit
// still asks about the key the failed save did not keep.
TEST(KeypadDay, AFailedSaveKeepsTheOldFileAndExitStillAsks) {
    testsupport::TempFolder folder;
    const fs::path saved = folder.path() / "full.kbd";
    realinput::Display display;
    // The program takes the ignored signal with it: a write past the limit
    // then fails instead of ending it.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    realinput::Program keypad = display.start("KeypadPavimo");
    std::signal(SIGXFSZ, previousSignal);
    const realinput::Window main = newKeypadWindow(display);
    ASSERT_NE(main, 0u);
    // Edit > Button, then a click on the panel places the key on the grid.
    display.key("alt+e");
    display.key("Return");
    display.click(main, kCanvasLeft + 100, kCanvasTop + 50);
    display.sync();
    display.key("ctrl+s");
    answerFileDialog(display, main, saved);
    ASSERT_TRUE(realinput::Display::waitUntil(
        [&] { return display.title(main).find("full.kbd") != std::string::npos; }, 30s))
        << display.title(main);
    const std::string before = bytesOf(saved);
    ASSERT_FALSE(before.empty());

    // A second key: the first one selected, copied and pasted.
    display.activate(main);
    display.click(main, kCanvasLeft + 104 + kKeyWidth / 2, kCanvasTop + 48 + kKeyHeight / 2);
    display.key("ctrl+c");
    display.key("ctrl+v");
    display.sync();
    rlimit limit{};
    ASSERT_EQ(::prlimit(keypad.pid(), RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = before.size() + 8;
    ASSERT_EQ(::prlimit(keypad.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    display.activate(main);
    display.key("ctrl+s");
    // "Failed to save document." in a box of the program's name.
    const realinput::Window failure = display.waitForWindow("^KeypadPavimo$", 30s);
    ASSERT_NE(failure, 0u) << "the failed save says nothing";
    display.screenshot("save-failed");
    display.activate(failure);
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^KeypadPavimo$", 10s));
    EXPECT_EQ(bytesOf(saved), before);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"full.kbd"});

    display.activate(main);
    display.key("alt+f");
    display.key("x");
    bool asked = false;
    realinput::Display::waitUntil(
        [&] {
            if (!keypad.running()) return true;
            if (!display.findWindows("^KeypadPavimo$").empty()) {
                asked = true;
                display.key("n");
            }
            return false;
        },
        30s);
    EXPECT_TRUE(asked) << "Exit ended the program without asking about the unsaved key";
    ASSERT_FALSE(keypad.running()) << "KeypadPavimo still runs";
    EXPECT_EQ(keypad.exitCode(), 0);
    EXPECT_EQ(bytesOf(saved), before);
}

}  // namespace

namespace {

// What a saved keypad holds: its grid and its keys' rectangles.
struct Layout {
    int gridWidth = 0, gridHeight = 0;
    std::vector<diagram::ODRect> keys;
};

Layout layoutOf(const fs::path& file) {
    win32::ensureGuiApplication();
    keypad::CMirKeyDoc doc;
    Layout layout;
    if (!doc.OnOpenDocument(file.string().c_str())) return layout;
    layout.gridWidth = doc.GetModel().GetIntProperty(keypad::CMirKeyModel::GridWidth);
    layout.gridHeight = doc.GetModel().GetIntProperty(keypad::CMirKeyModel::GridHeight);
    for (diagram::CODComponent* part : doc.GetModel().AllComponents())
        if (dynamic_cast<keypad::CODMirSymbol*>(part) != nullptr) layout.keys.push_back(part->GetBounds());
    return layout;
}

// Edit > Keyboard (the menu's last item but one), its Panel page, a grid
// typed into its width and height, OK.
void setGridInTheSheet(realinput::Display& display, realinput::Window main, const std::string& width,
                       const std::string& height) {
    display.activate(main);
    display.key("alt+e");
    display.key("Up Up Return");
    const realinput::Window sheet = display.waitForWindow("^Model prop", 30s);
    ASSERT_NE(sheet, 0u);
    display.activate(sheet);
    display.key("ctrl+Tab ctrl+Tab");
    display.sync();
    // The grid's width and height edits of the Panel page.
    for (const auto& [y, text] : {std::pair{112, width}, std::pair{142, height}}) {
        display.click(sheet, 154, y);
        display.key("End BackSpace BackSpace BackSpace BackSpace");
        display.type(text);
    }
    display.screenshot("grid-" + width + "x" + height);
    display.key("Return");
}

// The keyboard sheet answered with the mouse and keys on a 640 x 400 panel:
// a grid five times as coarse would put the key off the panel and is refused
// with "Keyboard too big", changing nothing; a grid half as coarse halves
// the key, and one Ctrl+Z gives key and grid back at once.
TEST(KeypadDay, TheKeyboardSheetRefusesAGridThatPushesKeysOffAndItsOkIsOneUndoStep) {
    testsupport::TempFolder folder;
    const fs::path saved = folder.path() / "grid.kbd";
    realinput::Display display;
    realinput::Program keypad = display.start("KeypadPavimo");
    const realinput::Window main = newKeypadWindow(display);
    ASSERT_NE(main, 0u);
    display.key("alt+e");
    display.key("Return");  // Button
    display.click(main, kCanvasLeft + 100, kCanvasTop + 50);
    display.sync();
    const diagram::ODRect placed{104, 48, 104 + kKeyWidth, 48 + kKeyHeight};
    const auto saveAndRead = [&] {
        display.activate(main);
        const bool first = !fs::exists(saved);
        const auto before = first ? fs::file_time_type{} : fs::last_write_time(saved);
        display.key("ctrl+s");
        if (first) answerFileDialog(display, main, saved);
        EXPECT_TRUE(realinput::Display::waitUntil(
            [&] { return fs::exists(saved) && fs::last_write_time(saved) != before; }, 30s))
            << "not saved";
        return layoutOf(saved);
    };

    setGridInTheSheet(display, main, "40", "80");
    const realinput::Window refusal = display.waitForWindow("^Error$", 30s);
    ASSERT_NE(refusal, 0u) << "the grid was taken";
    display.screenshot("refused");
    display.activate(refusal);
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^Error$", 10s));
    // The sheet may stay for another answer: it is left with Cancel.
    if (!display.findWindows("^Model prop").empty()) {
        display.activate(display.findWindows("^Model prop").front());
        display.key("Escape");
        ASSERT_TRUE(display.waitForNoWindow("^Model prop", 10s));
    }
    Layout layout = saveAndRead();
    EXPECT_EQ(layout.gridWidth, 8);
    EXPECT_EQ(layout.gridHeight, 16);
    EXPECT_EQ(layout.keys, std::vector<diagram::ODRect>{placed});

    setGridInTheSheet(display, main, "4", "8");
    ASSERT_TRUE(display.waitForNoWindow("^Model prop", 10s));
    layout = saveAndRead();
    EXPECT_EQ(layout.gridWidth, 4);
    EXPECT_EQ(layout.keys, (std::vector<diagram::ODRect>{{52, 24, 76, 40}}));

    display.key("ctrl+z");
    layout = saveAndRead();
    EXPECT_EQ(layout.gridWidth, 8);
    EXPECT_EQ(layout.gridHeight, 16);
    EXPECT_EQ(layout.keys, std::vector<diagram::ODRect>{placed}) << "one Ctrl+Z, the whole sheet's OK";

    display.key("alt+F4");
    ASSERT_TRUE(keypad.waitForExit(30s)) << "KeypadPavimo still runs";
    EXPECT_EQ(keypad.exitCode(), 0);
}

}  // namespace

// The shortcut keys the menus name, pressed in the keypad's window, each run
// their command: New opens a second keypad, Open and Print their dialogs
// (Escape closes them), and the edit keys change the keys the keypad holds,
// as each save by Ctrl+S shows. Ctrl+C and Ctrl+V have the day's test above.
TEST(KeypadDay, EachShortcutKeyTheMenusNameRunsItsCommand) {
    testsupport::TempFolder folder;
    const fs::path saved = folder.path() / "keys.kbd";
    realinput::Display display;
    realinput::Program keypad = display.start("KeypadPavimo");
    const realinput::Window main = newKeypadWindow(display);
    ASSERT_NE(main, 0u);
    auto backToMain = [&] {
        display.activate(main);
        return realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s);
    };
    struct Asks {
        const char* key;
        const char* title;  // of the window the command opens
    };
    const Asks asking[] = {
        {"ctrl+n", "^KeypadPavimo - KeypadPavimo2$"},  // New: the main window shows the new keypad
        {"ctrl+o", "^Open$"},                          // Open...
        {"ctrl+p", "^Print$"},                         // Print...
    };
    for (const Asks& row : asking) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(backToMain());
        display.key(row.key);
        std::string seen;
        const bool shown = realinput::Display::waitUntil(
            [&] {
                for (const realinput::Window window : display.windowsOf(keypad))
                    if (std::regex_search(display.title(window), std::regex(row.title))) {
                        seen = display.title(window);
                        return true;
                    }
                return false;
            },
            20s);
        if (!shown) display.screenshot(std::string("shortcut-") + row.key);
        EXPECT_TRUE(shown) << "no window \"" << row.title << "\"";
        // Escape closes a dialog; File > Close the second keypad.
        if (row.key == std::string("ctrl+n")) {
            display.key("alt+f");
            display.key("c");
        } else {
            display.key("Escape");
        }
        EXPECT_TRUE(realinput::Display::waitUntil(
            [&] {
                return display.windowsOf(keypad).size() == 1 &&
                       display.title(main) == "KeypadPavimo - KeypadPavimo1";
            },
            30s))
            << "what the key opened stays; the main window says " << display.title(main);
    }

    // A key placed from the Edit menu, then each key saved with Ctrl+S.
    ASSERT_TRUE(backToMain());
    display.key("alt+e");
    display.key("Return");
    display.click(main, kCanvasLeft + 100, kCanvasTop + 50);
    display.sync();
    display.key("ctrl+s");
    answerFileDialog(display, main, saved);
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(saved); }, 30s)) << "Ctrl+S saved nothing";
    ASSERT_EQ(keysOf(saved).size(), 1u);
    struct Edit {
        const char* key;
        std::size_t keys;  // the saved keypad holds
    };
    // The key stays selected through each of them.
    const Edit edits[] = {
        {"ctrl+x", 0},  // Cut
        {"ctrl+z", 1},  // Undo
        {"ctrl+y", 0},  // Redo
        {"ctrl+v", 1},  // Paste, what was cut
        {"Delete", 0},  // Delete
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.key);
        ASSERT_TRUE(backToMain());
        const auto before = fs::last_write_time(saved);
        display.key(edit.key);
        display.sync();
        display.key("ctrl+s");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::last_write_time(saved) != before; }, 30s))
            << "Ctrl+S wrote nothing";
        EXPECT_EQ(keysOf(saved).size(), edit.keys);
    }
    display.key("alt+F4");
    ASSERT_TRUE(keypad.waitForExit(30s)) << "KeypadPavimo still runs";
    EXPECT_EQ(keypad.exitCode(), 0);
}

namespace {

// The settings a saved keypad holds.
diagram::CODPropertyContainer settingsOf(const fs::path& file) {
    win32::ensureGuiApplication();
    keypad::CMirKeyDoc doc;
    if (!doc.OnOpenDocument(file.string().c_str())) return {};
    return doc.GetModel().Properties();
}

// File > Exit with the keypad changed: the program asks whether to save it,
// and Escape (Cancel) keeps it running. False when it ended without asking.
bool exitAsksAndIsCancelled(realinput::Display& display, realinput::Window main, realinput::Program& keypad) {
    display.activate(main);
    display.key("alt+f");
    display.key("x");
    const bool asked = realinput::Display::waitUntil(
        [&] { return !keypad.running() || !display.findWindows("^KeypadPavimo$").empty(); }, 30s) &&
                       keypad.running();
    if (!asked) return false;
    display.activate(display.findWindows("^KeypadPavimo$").front());
    display.key("Escape");
    return display.waitForNoWindow("^KeypadPavimo$", 10s) && keypad.running();
}

// Where the keyboard sheet's pages lie, counted from the sheet's corner: the
// first edit of each page (Name on General, Bitmap on Background) and the
// first line of the Associated Fields list.
constexpr int kFirstEditX = 154, kFirstEditY = 57;
constexpr int kFieldListX = 154, kFieldListFirstLineY = 229;

// Every setting of the keyboard sheet a person reaches, changed on its own
// with the mouse and the keys and taken with OK: Exit then asks, and Ctrl+S
// writes the new value beside the others as they were (read back in this,
// another process). The grid, panel, colour count, name and bitmap are
// changed through the undo history, which marks them (the sheet's day test
// above). An OK with nothing touched changes nothing: Exit ends at once and
// the file stays byte for byte. The hidden transparent colour has no way in
// for a person; the sheet's own test changes it.
TEST(KeypadDay, EachKeyboardSettingChangedIsAskedAboutOnExitAndKeptAndAnUntouchedOkAsksNothing) {
    using M = keypad::CMirKeyModel;
    testsupport::TempFolder folder;
    const fs::path saved = folder.path() / "sheet.kbd";
    realinput::Display display;
    realinput::Program keypad = display.start("KeypadPavimo");
    const realinput::Window main = newKeypadWindow(display);
    ASSERT_NE(main, 0u);
    display.key("ctrl+s");
    answerFileDialog(display, main, saved);
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(saved); }, 30s)) << "nothing saved";

    // Edit > Keyboard (the menu's last item but one), on the page given.
    const auto openSheet = [&](int page) {
        display.activate(main);
        display.key("alt+e");
        display.key("Up Up Return");
        const realinput::Window sheet = display.waitForWindow("^Model prop", 30s);
        if (sheet == 0) return sheet;
        display.activate(sheet);
        for (int i = 0; i < page; ++i) display.key("ctrl+Tab");
        display.sync();
        return sheet;
    };
    struct Row {
        const char* field;
        int page;          // 0 General, 1 Background
        const char* keys;  // after a click on the page's first edit; empty: a click on the fields list
        int setting;
    };
    const Row rows[] = {
        {"Avoid field", 0, "Tab Tab space", M::AvoidField},
        {"Absolute coordinates", 0, "Tab Tab Tab space", M::AbsoluteCoordinates},
        {"horizontal alignment", 0, "Tab Tab Tab Tab Down", M::HorzAlignment},
        {"horizontal origin", 0, "Tab Tab Tab Tab Tab Down", M::HorzFrom},
        {"vertical alignment", 0, "Tab Tab Tab Tab Tab Tab Down", M::VertAlignment},
        {"vertical origin", 0, "Tab Tab Tab Tab Tab Tab Tab Down", M::VertFrom},
        {"Associated Fields", 0, "", M::AssociatedFields},
        // White, the back colour, is the palette's last: Up takes the one before.
        {"back colour", 1, "Tab Tab Up", M::BackColor},
        {"Border", 1, "Tab Tab Tab space", M::Border},
        {"face colour", 1, "Tab Tab Tab Tab Down", M::BorderFaceColor},
        {"shadow colour", 1, "Tab Tab Tab Tab Tab Down", M::BorderShadowColor},
        {"line colour", 1, "Tab Tab Tab Tab Tab Tab Down", M::BorderLineColor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        const diagram::CODPropertyContainer before = settingsOf(saved);
        ASSERT_FALSE(before.Items().empty());
        const realinput::Window sheet = openSheet(row.page);
        ASSERT_NE(sheet, 0u);
        if (*row.keys == '\0') {
            display.click(sheet, kFieldListX, kFieldListFirstLineY);
        } else {
            display.click(sheet, kFirstEditX, kFirstEditY);
            display.key(row.keys);
        }
        display.sync();
        display.screenshot(std::string("changed-") + row.field);
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Model prop", 10s)) << "the sheet stays";

        ASSERT_TRUE(exitAsksAndIsCancelled(display, main, keypad)) << "Exit did not ask about the changed setting";
        display.activate(main);
        const auto written = fs::last_write_time(saved);
        display.key("ctrl+s");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::last_write_time(saved) != written; }, 30s))
            << "Ctrl+S wrote nothing";
        const diagram::CODPropertyContainer after = settingsOf(saved);
        for (const auto& [id, value] : before.Items()) {
            const diagram::ODPropertyValue* now = after.Find(id);
            ASSERT_NE(now, nullptr) << "setting " << id << " lost";
            if (id == row.setting) EXPECT_NE(*now, value) << "the change was not kept";
            else EXPECT_EQ(*now, value) << "setting " << id << " changed too";
        }
    }

    // Both pages seen, nothing touched, OK.
    const std::string untouched = bytesOf(saved);
    ASSERT_NE(openSheet(1), 0u);
    display.key("ctrl+Tab");
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^Model prop", 10s));
    display.activate(main);
    display.key("alt+f");
    display.key("x");
    const bool ended = keypad.waitForExit(30s);
    if (!ended) {
        display.screenshot("untouched-asked");
        display.key("Escape");
    }
    EXPECT_TRUE(ended) << "an untouched OK made Exit ask";
    EXPECT_EQ(bytesOf(saved), untouched);
}

}  // namespace

namespace {

// Where a Save As goes, and what it finds there.
enum class Target { NewName, ExistingFile, ReadOnlyFolder, FullDisk };

// Save As of a changed keypad (a key added after old.kbd was saved with
// one), row by row in a program of its own: onto a new name and, after the
// question, onto an existing file it writes the two keys, names the new
// file in the caption and leaves nothing to ask about; a read-only folder the
// save dialog refuses itself, onto a full disk it says so once; both times it
// leaves nothing there, keeps
// old.kbd as its name and as it was, and Exit still asks.
TEST(KeypadDay, SaveAsWritesANewOrAnAskedForFileAndAFailedOneSaysSoOnceLeavesNothingAndKeepsTheKeypad) {
    struct Row {
        const char* what;
        Target target;
    };
    const Row rows[] = {
        {"a new name", Target::NewName},
        {"an existing file", Target::ExistingFile},
        {"a read-only folder", Target::ReadOnlyFolder},
        {"a full disk", Target::FullDisk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::TempFolder folder;
        const fs::path old = folder.path() / "old.kbd";
        const fs::path into = folder.path() / "into";
        fs::create_directories(into);
        const fs::path target = into / "new.kbd";
        if (row.target == Target::ExistingFile) std::ofstream(target) << "other";
        if (row.target == Target::ReadOnlyFolder && !testsupport::readOnlyFolderHolds(into))
            GTEST_SKIP() << "no private mount namespace with a read-only folder here";
        const bool fails = row.target == Target::ReadOnlyFolder || row.target == Target::FullDisk;

        realinput::Display display;
        std::optional<testsupport::IgnoredFileSizeSignal> ignored;
        if (row.target == Target::FullDisk) ignored.emplace();
        realinput::Program keypad = row.target == Target::ReadOnlyFolder
                                        ? display.start("/usr/bin/unshare",
                                                        testsupport::readOnlyFolderRun(into, "KeypadPavimo"))
                                        : display.start("KeypadPavimo");
        ignored.reset();
        const realinput::Window main = newKeypadWindow(display);
        ASSERT_NE(main, 0u);
        // A key, saved as old.kbd; then a second one, pasted over it.
        display.key("alt+e");
        display.key("Return");
        display.click(main, kCanvasLeft + 100, kCanvasTop + 50);
        display.sync();
        display.key("ctrl+s");
        answerFileDialog(display, main, old);
        ASSERT_TRUE(realinput::Display::waitUntil(
            [&] { return display.title(main).find("old.kbd") != std::string::npos; }, 30s))
            << display.title(main);
        const std::string oldBytes = bytesOf(old);
        display.activate(main);
        display.click(main, kCanvasLeft + 104 + kKeyWidth / 2, kCanvasTop + 48 + kKeyHeight / 2);
        display.key("ctrl+c");
        display.key("ctrl+v");
        display.sync();

        if (row.target == Target::FullDisk) ASSERT_TRUE(testsupport::setFileSizeLimit(keypad.pid(), 16));
        display.activate(main);
        display.key("alt+f");
        display.key("a");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s))
            << "no file dialog";
        display.key("ctrl+a");
        display.type(target.string());
        display.key("Return");
        if (row.target == Target::ExistingFile) {
            // The file dialog's own question about replacing the file.
            ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(keypad).size() == 3; }, 30s))
                << "replacing the file was not asked";
            display.screenshot("replace-asked");
            display.key("y");
        }
        if (row.target == Target::ReadOnlyFolder)
            ASSERT_TRUE(testsupport::refusedBySaveDialog(display, keypad, main))
                << "the save dialog took a name in a write-protected folder";
        if (fails && row.target != Target::ReadOnlyFolder) {
            const realinput::Window failure = display.waitForWindow("^KeypadPavimo$", 30s);
            ASSERT_NE(failure, 0u) << "the failed Save As says nothing";
            display.screenshot("failed");
            display.activate(failure);
            display.key("Return");
            ASSERT_TRUE(display.waitForNoWindow("^KeypadPavimo$", 10s));
            display.sync();
            EXPECT_TRUE(display.findWindows("^KeypadPavimo$").empty()) << "a second message";
        }
        if (fails) {
            if (row.target == Target::FullDisk) {
                ASSERT_TRUE(testsupport::setFileSizeLimit(keypad.pid(), RLIM_INFINITY));
            }
            EXPECT_TRUE(testsupport::namesUnder(into).empty()) << "the failed Save As left a file";
            EXPECT_NE(display.title(main).find("old.kbd"), std::string::npos) << display.title(main);
            EXPECT_EQ(bytesOf(old), oldBytes);
            EXPECT_TRUE(exitAsksAndIsCancelled(display, main, keypad)) << "the keypad no longer counts as changed";
        } else {
            ASSERT_TRUE(realinput::Display::waitUntil(
                [&] { return display.title(main).find("new.kbd") != std::string::npos; }, 30s))
                << display.title(main);
            EXPECT_EQ(testsupport::namesUnder(into), std::vector<std::string>{"new.kbd"});
            EXPECT_EQ(keysOf(target).size(), 2u);
            EXPECT_EQ(bytesOf(old), oldBytes);
        }
        display.activate(main);
        display.key("alt+f");
        display.key("x");
        if (fails) {
            ASSERT_NE(display.waitForWindow("^KeypadPavimo$", 30s), 0u);
            display.key("n");
        }
        const bool ended = keypad.waitForExit(30s);
        if (!ended) display.screenshot("still-running");
        ASSERT_TRUE(ended) << (fails ? "KeypadPavimo still runs" : "Exit asked after the keypad was saved");
        EXPECT_EQ(keypad.exitCode(), 0);
        EXPECT_EQ(keysOf(old).size(), 1u);
    }
}

}  // namespace
