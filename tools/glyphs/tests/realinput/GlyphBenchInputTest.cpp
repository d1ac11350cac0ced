// GlyphBench under real input: open a font from the command line, toggle one
// pixel with the keyboard, save from the menu, close from the window manager.
#include <gtest/gtest.h>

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
