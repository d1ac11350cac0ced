// GlyphBench under real input: open a font from the command line, toggle one
// pixel with the keyboard, save from the menu, close from the window manager;
// the Width menu stays disabled after modal dialogs.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "glyphs/FonWriter.h"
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
