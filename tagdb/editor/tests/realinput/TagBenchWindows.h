// What the TagBench real-input tests share: waiting for the main window as
// a person does, past the splash that bears the same title.
#pragma once

#include <vector>

#include "testsupport/RealInput.h"

namespace tagbenchinput {

inline constexpr int kSplashWidth = 160;

// The splash bears the main window's title and closes itself after a moment;
// keys given while it shows go to it, so wait for the main window alone.
inline realinput::Window waitForMainWindow(realinput::Display& display) {
    realinput::Window main = 0;
    realinput::Display::waitUntil([&] {
        const std::vector<realinput::Window> found = display.findWindows("^TagBench");
        main = found.size() == 1 && display.geometry(found.front()).width > kSplashWidth ? found.front() : 0;
        return main != 0;
    });
    if (main == 0) display.screenshot("no-main-window");
    return main;
}

}  // namespace tagbenchinput
