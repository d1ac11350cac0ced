// File > New template... (the menu's first item) under real input, answered with OK (a new template,
// the choice the dialog offers), and the wait until the program rests: New
// finds the controller libraries, a long scan in a build with every plug-in.
#pragma once

#include <gtest/gtest.h>

#include "testsupport/RealInput.h"

namespace reportinput {

// Call through ASSERT_NO_FATAL_FAILURE: a step that fails ends the test.
inline void makeNewTemplate(realinput::Display& display, realinput::Window main, realinput::Program& report) {
    using namespace std::chrono_literals;
    display.key("alt+f");
    display.key("Return");  // its first item, which has no letter
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s))
        << "New template asks nothing";
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s))
        << "the New template dialog stays";
    ASSERT_TRUE(report.waitUntilResting()) << "the new template is not made";
}

}  // namespace reportinput
