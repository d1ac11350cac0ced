// File > New template... (the menu's first item) under real input, answered with OK (a new template,
// the choice the dialog offers), and the wait until the program rests: New
// finds the controller libraries, a long scan in a build with every plug-in.
#pragma once

#include <gtest/gtest.h>

#include "testsupport/RealInput.h"

namespace reportinput {

// Opens the File menu by keys: Alt+F is Edit fields, so View's letter and
// Left. Each step waits for the program's menu to show (a busy program takes
// its time), so Left reaches the open menu and not the window below it.
inline void openFileMenu(realinput::Display& display, const realinput::Program& report) {
    using namespace std::chrono_literals;
    const std::size_t closed = display.windowsOf(report).size();
    display.key("alt+v");
    realinput::Display::waitUntil([&] { return display.windowsOf(report).size() > closed; }, 60s);
    display.key("Left");
    display.sync();
}

// Call through ASSERT_NO_FATAL_FAILURE: a step that fails ends the test.
inline void makeNewTemplate(realinput::Display& display, realinput::Window main, realinput::Program& report) {
    using namespace std::chrono_literals;
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("Return");  // its first item, which has no letter
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s))
        << "New template asks nothing";
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s))
        << "the New template dialog stays";
    ASSERT_TRUE(report.waitUntilResting()) << "the new template is not made";
}

}  // namespace reportinput
