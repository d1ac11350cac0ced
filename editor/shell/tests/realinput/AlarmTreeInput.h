// The project tree's Alarms node of a new project as a user works it: the
// node's right-click menu, and a new block's grid opened from the tree.
#pragma once

#include <chrono>
#include <string>

#include "testsupport/RealInput.h"

namespace alarminput {

using namespace std::chrono_literals;

// The Alarms node of a new project's tree at the window's left, and the
// rows of the menu a right click on it opens, below and right of the point.
inline constexpr int kAlarmsNodeX = 90, kAlarmsNodeY = 210;
inline constexpr int kMenuX = 50, kMenuFirstY = 12, kMenuRowHeight = 22;
// The tree's rows are this far apart; a new block's node is the second
// below Alarms (after Classes), the project's first page five above it.
inline constexpr int kTreeRowHeight = 18;
inline constexpr int kBlockNodeY = kAlarmsNodeY + 2 * kTreeRowHeight;
inline constexpr int kFirstPageNodeY = kAlarmsNodeY - 5 * kTreeRowHeight;
// The Message cell of the block grid's first row, in the main window's
// client coordinates (the grid fills the work area right of the tree).
inline constexpr int kFirstMessageX = 470, kFirstMessageY = 72;

struct MenuEntry {
    const char* entry;
    int row;            // counted from the menu's top
    const char* title;  // of the window the entry opens
};

inline constexpr MenuEntry kAddBlock{"Add Block", 0, "^Alarm Block Properties$"};
inline constexpr MenuEntry kProperties{"Properties", 1, "^Alarms$"};

// The node's menu by a right click, the entry clicked: the window it
// opened, activated, or 0.
inline realinput::Window openFromAlarmsMenu(realinput::Display& display, realinput::Program& pavimo,
                                            realinput::Window project, const MenuEntry& entry) {
    display.activate(project);
    display.click(project, kAlarmsNodeX, kAlarmsNodeY, 3);
    pavimo.waitUntilResting(30s);
    display.screenshot(std::string("menu-for-") + entry.entry);
    display.click(project, kAlarmsNodeX + kMenuX, kAlarmsNodeY + kMenuFirstY + entry.row * kMenuRowHeight);
    const realinput::Window opened = display.waitForWindow(entry.title, 30s);
    if (opened != 0) display.activate(opened);
    return opened;
}

// Add Block with the dialog's defaults, the Alarms node opened and the new
// block's grid opened by a double click on its node: false when a step
// showed nothing.
inline bool openNewBlockGrid(realinput::Display& display, realinput::Program& pavimo, realinput::Window project) {
    if (openFromAlarmsMenu(display, pavimo, project, kAddBlock) == 0) return false;
    display.key("Return");
    if (!display.waitForNoWindow(kAddBlock.title, 30s)) return false;
    display.activate(project);
    display.click(project, kAlarmsNodeX, kAlarmsNodeY);
    display.key("KP_Add");
    pavimo.waitUntilResting(30s);
    display.doubleClick(project, kAlarmsNodeX + 20, kBlockNodeY);
    const bool opened = realinput::Display::waitUntil(
        [&] { return display.title(project).find("Block1") != std::string::npos; }, 30s);
    pavimo.waitUntilResting(30s);
    return opened;
}

}  // namespace alarminput
