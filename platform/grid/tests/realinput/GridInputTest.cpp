// The grid under real input: keys typed into its current cell, through the
// X server, reach the cell and are kept when Enter stores it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GridRealInput, TypingReachesTheCurrentCell) {
    testsupport::TempFolder folder;
    const auto cells = folder.path() / "cells.txt";
    realinput::Display display;
    realinput::Program probe = display.start("grid_input_probe", {cells.string()});
    const realinput::Window frame = display.waitForOnlyWindow(probe, "^Grid Probe$");
    ASSERT_NE(frame, 0u);
    display.activate(frame);
    display.type("Abc");
    display.key("Return");
    display.screenshot("typed");
    display.key("alt+F4");
    ASSERT_TRUE(probe.waitForExit(20s)) << "the probe still runs after its window was closed";
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(readAll(cells), "cell 1,1 Abc\ncell 2,1 \ncell 3,1 \n");
}

}  // namespace
