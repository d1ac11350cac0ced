// The started editor's first steps under real input, shared by its
// real-input tests.
#pragma once

#include <filesystem>

#include "testsupport/RealInput.h"

namespace pavimoinput {

using namespace std::chrono_literals;

// Ctrl+N, the project named "Demo" and placed by typing in the new-project
// dialog, what the editor asks on the way confirmed: the project's window,
// or 0.
inline realinput::Window newProject(realinput::Display& display, const std::filesystem::path& location) {
    const realinput::Window main = display.waitForWindow("^Pavimo$");
    if (main == 0) return 0;
    display.activate(main);
    display.key("ctrl+n");
    const realinput::Window wizard = display.waitForWindow("^New Project$");
    if (wizard == 0) return 0;
    display.activate(wizard);
    display.click(wizard, 370, 77);  // "Project name"
    display.type("Demo");
    display.click(wizard, 360, 129);  // "Location"
    display.key("ctrl+a");
    display.type(location.string());
    display.screenshot("named");
    display.key("Return");
    // A controller the editor cannot find is confirmed.
    realinput::Window project = 0;
    realinput::Display::waitUntil(
        [&] {
            const auto opened = display.findWindows("^Pavimo - Demo");
            if (!opened.empty()) project = opened.front();
            else if (display.findWindows("^Pavimo$").size() > 1) display.key("Return");
            return project != 0;
        },
        60s);
    if (project != 0) display.activate(project);
    return project;
}

}  // namespace pavimoinput
