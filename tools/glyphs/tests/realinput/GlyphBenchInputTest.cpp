// GlyphBench under real input: open a font from the command line, toggle one
// pixel with the keyboard, save from the menu, close from the window manager;
// the Width menu stays disabled after modal dialogs; the Rectangles dialog
// offers its styles from its own menu bar.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "glyphs/FonWriter.h"
#include "testsupport/CutWrite.h"
#include "testsupport/FailingSaves.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int differingBits(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return -1;
    int bits = 0;
    for (std::size_t i = 0; i < a.size(); ++i) bits += __builtin_popcount(static_cast<unsigned char>(a[i] ^ b[i]));
    return bits;
}

TEST(GlyphBenchRealInput, SpaceTogglesOnePixelThatSavingKeepsAndTheWindowManagerEndsTheProgram) {
    testsupport::TempFolder folder;
    const std::string original = glyphs::writeFon({}).bytes;
    const auto font = folder.write("PANEL.FON", original);
    realinput::Display display;
    realinput::Program bench = display.start("GlyphBench", {"-f" + font.string()});
    const realinput::Window main = display.waitForWindow("^GlyphBench - ");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.screenshot("opened");
    // The grid has the focus and its caret on the first pixel: Space toggles
    // it once. The font is not installed for a panel, so the program asks
    // first, once.
    display.key("space");
    const realinput::Window question = display.waitForWindow("^GlyphBench$");
    ASSERT_NE(question, 0u);
    display.activate(question);
    display.key("y");
    EXPECT_TRUE(display.waitForNoWindow("^GlyphBench$", 10s));
    display.sync();
    EXPECT_TRUE(display.findWindows("^GlyphBench$").empty()) << "the question was asked again";
    display.activate(main);
    display.key("alt+f");
    display.key("s");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return readFile(font) != original; }, 20s))
        << "the font file was not saved with the toggled pixel";
    EXPECT_EQ(differingBits(readFile(font), original), 1);
    display.screenshot("saved");
    display.activate(main);
    display.key("alt+F4");
    EXPECT_TRUE(bench.waitForExit(20s)) << "GlyphBench still runs after its window was closed";
    EXPECT_EQ(bench.exitCode(), 0);
}

}  // namespace

namespace {

// The darkest grey of a screen area: a menu bar title drawn enabled is
// black, one drawn disabled is grey.
int darkest(const QImage& screen, const QRect& area) {
    int least = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) least = std::min(least, qGray(screen.pixel(x, y)));
    return least;
}

// Whether the Width title of the menu bar shows disabled and the Column
// title beside it enabled, read from the screen.
void expectOnlyWidthDisabled(realinput::Display& display, realinput::Window main, const std::string& when) {
    display.sync();
    const QImage screen(QString::fromStdString(display.screenshot(when).string()));
    ASSERT_FALSE(screen.isNull());
    const realinput::Geometry at = display.geometry(main);
    // The titles' places in the menu bar, counted from the window's corner.
    const QRect column(at.x + 192, at.y + 3, 46, 14), width(at.x + 253, at.y + 3, 34, 14);
    EXPECT_LT(darkest(screen, column), 80) << "Column " << when;
    const int widthInk = darkest(screen, width);
    EXPECT_GT(widthInk, 100) << "Width " << when;
    EXPECT_LT(widthInk, 220) << "no title where Width should be " << when;
}

// With a font open the Width menu stays disabled, also after the modal
// dialogs of Font > Header and File > Save As are left with Escape.
TEST(GlyphBenchRealInput, TheWidthMenuStaysDisabledAfterTheHeaderAndSaveAsDialogs) {
    testsupport::TempFolder folder;
    const auto font = folder.write("PANEL.FON", glyphs::writeFon({}).bytes);
    realinput::Display display;
    realinput::Program bench = display.start("GlyphBench", {"-f" + font.string()});
    const realinput::Window main = display.waitForWindow("^GlyphBench - ");
    ASSERT_NE(main, 0u);
    display.activate(main);
    expectOnlyWidthDisabled(display, main, "opened");
    for (const char* dialog : {"alt+o h", "alt+f a"}) {
        display.key(dialog);
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 20s))
            << dialog << ": no dialog";
        display.key("Escape");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 20s))
            << dialog << ": the dialog stays";
        expectOnlyWidthDisabled(display, main, std::string("after ") + dialog);
    }
    display.key("alt+F4");
    EXPECT_TRUE(bench.waitForExit(20s)) << "GlyphBench still runs after its window was closed";
    EXPECT_EQ(bench.exitCode(), 0);
}

}  // namespace

namespace {

// The frame characters the shipped model description names for PF6X8:
// single lines for the first style, double lines for the second.
constexpr int kFirstStyle[] = {218, 191, 192, 217, 196, 179};
constexpr int kSecondStyle[] = {201, 187, 200, 188, 205, 186};

// A PF6X8 font whose first-style frame characters are solid ink, whose
// second-style ones are inked on their left half only, and whose other
// characters are blank: each style's picture has an ink of its own.
std::string frameFont() {
    glyphs::FonFontSpec spec;
    spec.faceName = "PF6X8";
    spec.width = 6;
    spec.height = 8;
    spec.first = 0;
    spec.last = 255;
    for (int code = spec.first; code <= spec.last; ++code) {
        BYTE row = 0;
        if (std::find(std::begin(kFirstStyle), std::end(kFirstStyle), code) != std::end(kFirstStyle)) row = 0xFC;
        if (std::find(std::begin(kSecondStyle), std::end(kSecondStyle), code) != std::end(kSecondStyle)) row = 0xE0;
        spec.glyphs.emplace_back(static_cast<std::size_t>(spec.height), row);
    }
    return glyphs::writeFon({.fonts = {spec}}).bytes;
}

// Dark pixels of a window's client area on the screen.
int inkOf(realinput::Display& display, realinput::Window window, const std::string& when) {
    display.sync();
    const QImage screen(QString::fromStdString(display.screenshot(when).string()));
    EXPECT_FALSE(screen.isNull());
    const realinput::Geometry at = display.geometry(window);
    int ink = 0;
    for (int y = at.y; y < at.y + at.height; ++y)
        for (int x = at.x; x < at.x + at.width; ++x) ink += qGray(screen.pixel(x, y)) < 64 ? 1 : 0;
    return ink;
}

// The darkest grey of an area given in a window's client coordinates.
int darkestIn(realinput::Display& display, realinput::Window window, const QRect& area, const std::string& when) {
    display.sync();
    const QImage screen(QString::fromStdString(display.screenshot(when).string()));
    EXPECT_FALSE(screen.isNull());
    if (screen.isNull()) return 0;
    const realinput::Geometry at = display.geometry(window);
    return darkest(screen, area.translated(at.x, at.y));
}

// Places in the Rectangle Characters dialog, counted from its client corner:
// the Style title of its menu bar, the check boxes and the second item of
// the opened Style menu, and the Delete All button.
const QRect kStyleTitle(5, 2, 38, 14);
const QRect kFirstCheck(13, 23, 14, 14);
const QRect kSecondCheck(13, 45, 14, 14);
const QPoint kStyleTitleAt(20, 8);
const QPoint kSecondStyleAt(60, 51);
const QPoint kDeleteAllAt(61, 188);

// Options > Rectangles opens the dialog with its own menu bar; the second
// style, chosen from that bar with the mouse, moves the check mark and shows
// its own characters in the picture (half the first style's ink), and
// Delete All empties the picture.
TEST(GlyphBenchRealInput, TheRectanglesDialogOffersTheSecondStyleFromItsMenuBar) {
    testsupport::TempFolder folder;
    // The file name the shipped model description lists: the font counts as
    // installed, which the Rectangles item asks for.
    const auto font = folder.write("PF6X8.FON", frameFont());
    realinput::Display display;
    realinput::Program bench = display.start("GlyphBench", {"-f" + font.string()});
    const realinput::Window main = display.waitForWindow("^GlyphBench - ");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.key("alt+p");
    display.key("r");
    const realinput::Window dialog = display.waitForWindow("^Rectangle Characters$", 20s);
    ASSERT_NE(dialog, 0u) << "Options > Rectangles opened no dialog";
    display.activate(dialog);
    EXPECT_LT(darkestIn(display, dialog, kStyleTitle, "opened"), 80) << "no Style title in the dialog's menu bar";
    const int firstInk = inkOf(display, dialog, "first-style");

    display.click(dialog, kStyleTitleAt.x(), kStyleTitleAt.y());
    EXPECT_LT(darkestIn(display, dialog, kFirstCheck, "style-menu"), 80) << "the first style is not checked";
    EXPECT_GT(darkestIn(display, dialog, kSecondCheck, "style-menu"), 150) << "the second style is checked";
    display.click(dialog, kSecondStyleAt.x(), kSecondStyleAt.y());
    const int secondInk = inkOf(display, dialog, "second-style");
    display.click(dialog, kStyleTitleAt.x(), kStyleTitleAt.y());
    EXPECT_GT(darkestIn(display, dialog, kFirstCheck, "style-menu-again"), 150) << "the first style stays checked";
    EXPECT_LT(darkestIn(display, dialog, kSecondCheck, "style-menu-again"), 80) << "the second style is not checked";
    display.key("Escape");

    display.click(dialog, kDeleteAllAt.x(), kDeleteAllAt.y());
    const int emptyInk = inkOf(display, dialog, "deleted");
    // The first style's frame is solid ink, the second's half ink: what the
    // pictures add to the empty dialog halves with the second style.
    const int firstFrame = firstInk - emptyInk;
    const int secondFrame = secondInk - emptyInk;
    EXPECT_GT(firstFrame, 2000) << "the first style's frame is not in the picture";
    EXPECT_NEAR(2 * secondFrame, firstFrame, firstFrame / 6) << "the picture does not show the second style";

    display.key("Escape");
    EXPECT_TRUE(display.waitForNoWindow("^Rectangle Characters$", 10s)) << "Cancel left the dialog open";
    display.activate(main);
    display.key("alt+F4");
    EXPECT_TRUE(bench.waitForExit(20s)) << "GlyphBench still runs after its window was closed";
    EXPECT_EQ(bench.exitCode(), 0);
}

}  // namespace

namespace {

// A blank PF6X8 font under the file name the shipped model description
// lists, so that it counts as installed and symbols may be drawn in it.
glyphs::FonFile blankInstalledFont() {
    glyphs::FonFontSpec face;
    face.faceName = "PF6X8";
    face.width = 6;
    face.height = 8;
    face.first = 0;
    face.last = 255;
    face.glyphs.assign(256, std::vector<BYTE>(8, 0));
    return glyphs::writeFon({.fonts = {face}});
}

// What a character of the saved file shows in its six columns: "B" all
// ink, "W" blank, "?" anything else.
char shown(const std::string& file, const glyphs::FonFile& layout, int code) {
    const std::size_t at = layout.glyphOffsets[0][static_cast<std::size_t>(code)];
    if (file.size() < at + 8) return '?';
    int inked = 0;
    for (std::size_t row = 0; row < 8; ++row) inked += __builtin_popcount(static_cast<unsigned char>(file[at + row]) & 0xFC);
    return inked == 48 ? 'B' : inked == 0 ? 'W' : '?';
}

// Each key the menu texts name, pressed in the main window of a started
// program, judged by what File > Save then writes for the first two
// characters (or, for F9, by the window it opens). The Width menu's keys
// (Ctrl+L, L, R, B and the Wider items' Ctrl+R and Ctrl+B, which the Fill
// and Refresh items also name) have no entry in the program's key table: the
// menu is disabled while a font is open and its commands do nothing.
TEST(GlyphBenchRealInput, EachKeyTheMenusNameRunsItsCommand) {
    testsupport::TempFolder folder;
    const glyphs::FonFile layout = blankInstalledFont();
    const auto font = folder.write("PF6X8.FON", layout.bytes);
    realinput::Display display;
    realinput::Program bench = display.start("GlyphBench", {"-f" + font.string()});
    const realinput::Window main = display.waitForWindow("^GlyphBench - ");
    ASSERT_NE(main, 0u);
    // The keys, then File > Save; what the first two characters show once saved.
    const auto savedAfter = [&](const std::string& keys, const std::string& wanted) {
        display.activate(main);
        display.key(keys);
        display.key("alt+f");
        display.key("s");
        std::string seen;
        const bool saved = realinput::Display::waitUntil(
            [&] {
                const std::string file = readFile(font);
                seen = {shown(file, layout, 0), shown(file, layout, 1)};
                return seen == wanted;
            },
            20s);
        if (!saved) {
            display.screenshot("after-" + keys);
            // The first character's rows, to tell what was written.
            const std::string file = readFile(font);
            const std::size_t at = layout.glyphOffsets[0][0];
            char hex[4];
            seen += " (";
            for (std::size_t row = 0; row < 8 && at + row < file.size(); ++row) {
                std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(file[at + row]));
                seen += hex;
            }
            seen += ")";
        }
        return seen;
    };
    EXPECT_EQ(savedAfter("ctrl+b", "BW"), "BW") << "Ctrl+B (Fill Black)";
    EXPECT_EQ(savedAfter("ctrl+i", "WW"), "WW") << "Ctrl+I (Invert)";
    EXPECT_EQ(savedAfter("alt+BackSpace", "BW"), "BW") << "Alt+Backspace (Undo)";
    EXPECT_EQ(savedAfter("ctrl+w", "WW"), "WW") << "Ctrl+W (Fill White)";
    // The black character copied, filled white, and the copy pasted back.
    EXPECT_EQ(savedAfter("ctrl+b ctrl+c ctrl+w ctrl+v", "BW"), "BW") << "Ctrl+C and Ctrl+V (Copy, Paste)";

    // A symbol two characters wide, set in Options > Define Symbol > Symbol
    // Dimensions (the submenu is the second item from the bottom).
    display.activate(main);
    display.key("alt+p");
    display.key("Up Up Right d");
    const realinput::Window size = display.waitForWindow("^Symbol Size$", 20s);
    ASSERT_NE(size, 0u) << "no Symbol Size dialog";
    display.activate(size);
    display.key("ctrl+a");
    display.type("2");
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^Symbol Size$", 10s));
    // F8 draws over both characters; Esc leaves the symbol and drops what was
    // not committed, so the Invert after it takes the first character alone;
    // Ctrl+R commits the symbol's cells before Esc drops them.
    EXPECT_EQ(savedAfter("F8 ctrl+b", "BB"), "BB") << "F8 (Draw New Symbol)";
    EXPECT_EQ(savedAfter("ctrl+w Escape ctrl+i", "WB"), "WB") << "Esc (Exit Symbol Mode)";
    EXPECT_EQ(savedAfter("F8 ctrl+w ctrl+r Escape ctrl+i", "BW"), "BW") << "Ctrl+R (Refresh)";

    display.activate(main);
    display.key("F9");
    EXPECT_NE(display.waitForWindow("^Compose Symbol$", 20s), 0u) << "F9 (Compose Symbol) opened no dialog";
    display.key("Escape");
    EXPECT_TRUE(display.waitForNoWindow("^Compose Symbol$", 10s)) << "Escape left the compose dialog open";
    display.activate(main);
    display.key("alt+F4");
    EXPECT_TRUE(bench.waitForExit(20s)) << "GlyphBench still runs after its window was closed";
    EXPECT_EQ(bench.exitCode(), 0);
}

}  // namespace

namespace {

enum class Target { NewName, ExistingFile, OpenFile, ReadOnlyFolder, FullDisk };

// File > Save As of a font with a pixel toggled, row by row in a program of
// its own. Onto a new name, onto an existing file (after the question) and
// onto the open file itself (written in place) the file is written whole,
// the caption names it, the New Font dialog reports it and Exit asks
// nothing. A read-only folder the save dialog refuses itself; onto a full
// disk it says "Can not save" once; both times it leaves nothing there, keeps the font's name and the file that
// was open as it was, and Exit still asks about the change.
TEST(GlyphBenchRealInput, SaveAsWritesTheFontWholeAndAFailedOneSaysSoOnceLeavesNothingAndKeepsTheChange) {
    struct Row {
        const char* what;
        Target target;
    };
    const Row rows[] = {
        {"a new name", Target::NewName},         {"an existing file", Target::ExistingFile},
        {"the open file", Target::OpenFile},     {"a read-only folder", Target::ReadOnlyFolder},
        {"a full disk", Target::FullDisk},
    };
    const std::string original = glyphs::writeFon({}).bytes;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::TempFolder folder;
        const auto font = folder.write("PANEL.FON", original);
        const std::filesystem::path into = folder.path() / "into";
        std::filesystem::create_directories(into);
        const std::filesystem::path target = row.target == Target::OpenFile ? font : into / "NEW.FON";
        if (row.target == Target::ExistingFile) std::ofstream(target) << "other";
        if (row.target == Target::ReadOnlyFolder && !testsupport::readOnlyFolderHolds(into))
            GTEST_SKIP() << "no private mount namespace with a read-only folder here";
        const bool fails = row.target == Target::ReadOnlyFolder || row.target == Target::FullDisk;

        realinput::Display display;
        std::optional<testsupport::IgnoredFileSizeSignal> ignored;
        if (row.target == Target::FullDisk) ignored.emplace();
        const std::vector<std::string> arguments{"-f" + font.string()};
        realinput::Program bench =
            row.target == Target::ReadOnlyFolder
                ? display.start("/usr/bin/unshare", testsupport::readOnlyFolderRun(into, "GlyphBench", arguments))
                : display.start("GlyphBench", arguments);
        ignored.reset();
        const realinput::Window main = display.waitForWindow("^GlyphBench - ");
        ASSERT_NE(main, 0u);
        const std::string caption = display.title(main);
        display.activate(main);
        // Space toggles the first pixel; the font is not installed for a
        // panel, so the program asks first.
        display.key("space");
        ASSERT_NE(display.waitForWindow("^GlyphBench$", 30s), 0u);
        display.activate(display.findWindows("^GlyphBench$").front());
        display.key("y");
        ASSERT_TRUE(display.waitForNoWindow("^GlyphBench$", 10s));

        if (row.target == Target::FullDisk) {
            ASSERT_TRUE(testsupport::setFileSizeLimit(bench.pid(), 16));
        }
        display.activate(main);
        display.key("alt+f a");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 20s))
            << "no file dialog";
        display.key("ctrl+a");
        display.type(target.string());
        display.key("Return");
        if (row.target == Target::ExistingFile || row.target == Target::OpenFile) {
            // The file dialog's own question about replacing the file.
            ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(bench).size() == 3; }, 30s))
                << "replacing the file was not asked";
            display.screenshot("replace-asked");
            display.key("y");
        }
        if (row.target == Target::ReadOnlyFolder) {
            ASSERT_TRUE(testsupport::refusedBySaveDialog(display, bench, main))
                << "the save dialog took a name in a write-protected folder";
        }
        if (fails && row.target != Target::ReadOnlyFolder) {
            const realinput::Window failure = display.waitForWindow("^GlyphBench$", 30s);
            ASSERT_NE(failure, 0u) << "the failed Save As says nothing";
            display.screenshot("failed");
            display.activate(failure);
            display.key("Return");
            ASSERT_TRUE(display.waitForNoWindow("^GlyphBench$", 10s));
            display.sync();
            EXPECT_TRUE(display.findWindows("^GlyphBench$").empty()) << "a second message";
        }
        if (fails) {
            if (row.target == Target::FullDisk) {
                ASSERT_TRUE(testsupport::setFileSizeLimit(bench.pid(), RLIM_INFINITY));
            }
            EXPECT_TRUE(testsupport::namesUnder(into).empty()) << "the failed Save As left a file";
            EXPECT_EQ(display.title(main), caption);
        } else {
            const realinput::Window reported = display.waitForWindow("^New Font$", 30s);
            ASSERT_NE(reported, 0u) << "no New Font dialog";
            display.activate(reported);
            display.key("Return");
            ASSERT_TRUE(display.waitForNoWindow("^New Font$", 10s));
            const std::string written = readFile(target);
            EXPECT_EQ(written.size(), original.size());
            EXPECT_NE(written, original);
            EXPECT_NE(display.title(main).find(target.filename().string()), std::string::npos) << display.title(main);
            EXPECT_EQ(testsupport::namesUnder(into),
                      row.target == Target::OpenFile ? std::vector<std::string>{} : std::vector<std::string>{"NEW.FON"});
        }
        if (row.target != Target::OpenFile) {
            EXPECT_EQ(readFile(font), original) << "the open font's file was written";
        }
        display.activate(main);
        display.key("alt+F4");
        if (fails) {
            // "Font ... has changed. Save font file ?": No.
            ASSERT_NE(display.waitForWindow("^GlyphBench$", 30s), 0u) << "Exit did not ask about the change";
            display.key("n");
        }
        const bool ended = bench.waitForExit(20s);
        if (!ended) display.screenshot("still-running");
        ASSERT_TRUE(ended) << (fails ? "GlyphBench still runs" : "Exit asked after the font was saved");
        EXPECT_EQ(bench.exitCode(), 0);
    }
}

}  // namespace

namespace {

// One start for every command that changes the open font, row by row: after
// the command closing the program asks about the change (Cancel keeps it
// running), File > Save writes it, and the file then differs from the one
// saved before the row. The rows edit "A", which the panel can take, so no
// edit asks first. A dialog OKed untouched changes nothing: its rows
// come last and are not saved, and the program then ends without asking. The file is read
// again here, after the program ended.
//
// Not here, as they change nothing the font file holds: Edit > Copy (the
// clipboard), Edit > Refresh (commits what the grid shows, which Save does
// too), the Width menu (disabled while a font is open), the Options menu's
// settings (they go to the panel model description, not the font) and the
// symbol commands that only choose what the grid shows.
struct FontChangeRow {
    const char* command;
    std::function<bool(realinput::Display&, realinput::Window main)> run;
    bool changes;
    // What "A" shows once saved ("" when any is right).
    const char* first;
};

bool keysIn(realinput::Display& display, realinput::Window main, const std::string& keys) {
    display.activate(main);
    display.key(keys);
    return true;
}

// A dialog opened by keys, its copyright field typed over when `typed` is
// not empty, and OK.
bool headerDialog(realinput::Display& display, realinput::Window main, const std::string& typed) {
    display.activate(main);
    display.key("alt+o h");
    const realinput::Window header = display.waitForWindow("^Font Header$", 20s);
    if (header == 0) return false;
    display.activate(header);
    if (!typed.empty()) {
        display.key("ctrl+a");
        display.type(typed);
    }
    display.screenshot("header-" + typed);
    display.key("Return");
    return display.waitForNoWindow("^Font Header$", 10s);
}

const FontChangeRow kFontRows[] = {
    {"Space on the grid (a pixel toggled)", [](auto& d, auto m) { return keysIn(d, m, "space"); }, true, "?"},
    {"Fill > Black (Ctrl+B)", [](auto& d, auto m) { return keysIn(d, m, "ctrl+b"); }, true, "B"},
    {"Edit > Copy (Ctrl+C), then Fill > White from the menu",
     [](auto& d, auto m) { return keysIn(d, m, "ctrl+c") && keysIn(d, m, "alt+i w"); }, true, "W"},
    {"Edit > Paste from the menu", [](auto& d, auto m) { return keysIn(d, m, "alt+e p"); }, true, "B"},
    {"Row > Delete (the caret's row)", [](auto& d, auto m) { return keysIn(d, m, "alt+r d"); }, true, "?"},
    {"Row > Insert", [](auto& d, auto m) { return keysIn(d, m, "alt+r i"); }, true, "?"},
    {"Column > Delete (the caret's column)", [](auto& d, auto m) { return keysIn(d, m, "alt+c d"); }, true, "?"},
    {"Column > Insert", [](auto& d, auto m) { return keysIn(d, m, "alt+c i"); }, true, "?"},
    {"Fill > Invert from the menu", [](auto& d, auto m) { return keysIn(d, m, "alt+i i"); }, true, "?"},
    {"Edit > Undo from the menu (the invert undone)", [](auto& d, auto m) { return keysIn(d, m, "alt+e u"); }, true,
     "?"},
    {"Fill > White (Ctrl+W)", [](auto& d, auto m) { return keysIn(d, m, "ctrl+w"); }, true, "W"},
    {"A drag with the left button across the grid (draws)",
     [](realinput::Display& d, realinput::Window m) {
         d.activate(m);
         // The grid's fourth pixel row, from its first column to its last,
         // below the menu bar and the window's margin.
         d.drag(m, 30, 20 + 20 + 70, 130, 20 + 20 + 70, 12);
         d.sync();
         return true;
     },
     true, "?"},
    {"Font > Header, the copyright typed, OK", [](auto& d, auto m) { return headerDialog(d, m, "Changed here"); }, true,
     ""},
    {"Font > Header, OK untouched", [](auto& d, auto m) { return headerDialog(d, m, ""); }, false, ""},
    {"Font > Size, OK (it only shows the size)",
     [](realinput::Display& d, realinput::Window m) {
         d.activate(m);
         d.key("alt+o s");
         if (d.waitForWindow("^Font Size$", 20s) == 0) return false;
         d.activate(d.findWindows("^Font Size$").front());
         d.key("Return");
         return d.waitForNoWindow("^Font Size$", 10s);
     },
     false, ""},
};

TEST(GlyphBenchRealInput, EveryChangeOfTheFontAsksOnExitAndIsSaved) {
    testsupport::TempFolder folder;
    const glyphs::FonFile layout = blankInstalledFont();
    const auto font = folder.write("PF6X8.FON", layout.bytes);
    std::vector<std::string> saves{layout.bytes};
    std::vector<bool> asked;
    {
        realinput::Display display;
        realinput::Program bench = display.start("GlyphBench", {"-f" + font.string(), "-cA"});
        const realinput::Window main = display.waitForWindow("^GlyphBench - ");
        ASSERT_NE(main, 0u);
        int step = 0;
        for (const FontChangeRow& row : kFontRows) {
            SCOPED_TRACE(row.command);
            ASSERT_TRUE(row.run(display, main)) << "a window of the command did not show or close";
            display.sync();
            display.screenshot("font-row-" + std::to_string(step++));
            if (row.changes) {
                // "Font ... has changed. Save font file ?": Cancel.
                display.activate(main);
                display.key("alt+F4");
                const realinput::Window question = display.waitForWindow("^GlyphBench$", 20s);
                asked.push_back(question != 0);
                if (question != 0) {
                    display.activate(question);
                    display.key("Escape");
                    ASSERT_TRUE(display.waitForNoWindow("^GlyphBench$", 10s));
                }
                ASSERT_TRUE(bench.running()) << "closing ended the program with the change unsaved";
            } else {
                asked.push_back(false);
            }
            // An untouched dialog is not saved after: closing must then end
            // the program without a question.
            if (row.changes) {
                const std::string before = readFile(font);
                display.activate(main);
                display.key("alt+f s");
                realinput::Display::waitUntil([&] { return readFile(font) != before; }, 20s);
            }
            saves.push_back(readFile(font));
        }
        // Each change was saved, and the untouched dialogs after the last
        // save left nothing to ask about.
        display.activate(main);
        display.key("alt+F4");
        const bool ended = bench.waitForExit(20s);
        if (!ended) display.screenshot("font-still-running");
        ASSERT_TRUE(ended) << "Exit asked about a change after the font was saved";
        EXPECT_EQ(bench.exitCode(), 0);
    }
    ASSERT_EQ(saves.size(), std::size(kFontRows) + 1);
    for (std::size_t i = 0; i < std::size(kFontRows); ++i) {
        const FontChangeRow& row = kFontRows[i];
        SCOPED_TRACE(row.command);
        if (row.changes) {
            EXPECT_TRUE(asked[i]) << "closing did not ask about the change";
            EXPECT_NE(saves[i + 1], saves[i]) << "the save does not hold the change";
        } else {
            EXPECT_EQ(saves[i + 1], saves[i]) << "an untouched dialog changed the font";
        }
        EXPECT_EQ(saves[i + 1].size(), layout.bytes.size());
        if (*row.first != '\0') {
            EXPECT_EQ(shown(saves[i + 1], layout, 'A'), *row.first);
        }
    }
    // The copyright typed is in the file the program left.
    EXPECT_NE(saves.back().find("Changed here"), std::string::npos);
}

}  // namespace
