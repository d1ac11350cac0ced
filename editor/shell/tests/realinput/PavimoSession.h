// The started editor's first steps under real input, shared by its
// real-input tests: a new project named and placed by typing, a panel model
// chosen in Panel Setup, the Insert menu read from the screen as it shows
// it, and the program folder's settings kept as they were.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/ProgramFolderFile.h"
#include "testsupport/RealInput.h"
#include "win32/ini.h"

namespace pavimoinput {

using namespace std::chrono_literals;

// What the editor keeps in [Panel Setup] once a project on the bare 4 x 40
// character panel (no model file) was closed.
inline const std::vector<std::pair<const char*, const char*>> kBareCharacterPanelSetup = {
    {"DisplayType", "1"}, {"ModelName", ""},     {"ModelCode", "0"},
    {"ModelSWVersion", "0"}, {"ModelFileName", ""}, {"TouchUsed", "0"}};

// The editor keeps its last panel setup and view options in the settings
// files of the program folder when it ends (in the user's copies of them).
// A test that starts it holds one before the display: the files are put back
// as they were once it ended, so that the tests after it find the folder as
// the build left it, and the test starts as a user whose last Panel Setup
// left the bare character panel, whose page its clicks and checks are laid
// out for (a new project of a fresh user takes the shipped default model).
class KeptEditorSettings {
public:
    KeptEditorSettings() {
        for (const auto& [key, value] : kBareCharacterPanelSetup)
            WritePrivateProfileString("Panel Setup", key, value, main_.path().c_str());
    }

private:
    testsupport::ProgramFolderFile main_{"Pavimo32.ini", testsupport::ProgramFolderFile::AsItIs{}};
    testsupport::ProgramFolderFile user_{"Panels/userset.dat", testsupport::ProgramFolderFile::AsItIs{}};
};

// A window opened from the project's menu bar by two keys (the menu's Alt
// key, then the item's letter), waited for and activated; 0 when it does
// not show.
inline realinput::Window openFromMenu(realinput::Display& display, realinput::Window project, const std::string& menuKey,
                                      const std::string& itemKey, const std::string& title) {
    display.activate(project);
    display.key(menuKey);
    display.key(itemKey);
    const realinput::Window window = display.waitForWindow(title, 30s);
    if (window != 0) display.activate(window);
    return window;
}

// The address dialog a "..." button opened: the reference typed into its
// address edit, OK, and the sheet that opened it active again.
inline constexpr int kAddressReferenceX = 203, kAddressReferenceY = 118, kAddressOkX = 304, kAddressOkY = 387;
inline void answerAddressDialog(realinput::Display& display, realinput::Window sheet, const char* reference) {
    const realinput::Window address = display.waitForWindow("^Data Field Properties$", 30s);
    ASSERT_NE(address, 0u) << "the address dialog did not open";
    display.activate(address);
    display.screenshot(std::string("address-") + reference);
    display.click(address, kAddressReferenceX, kAddressReferenceY);
    display.key("End shift+Home");
    display.type(reference);
    display.key("Tab");
    display.click(address, kAddressOkX, kAddressOkY);
    ASSERT_TRUE(display.waitForNoWindow("^Data Field Properties$")) << "the address dialog stays open";
    display.activate(sheet);
}

// A drop-down list opened with the mouse, then moved by keys and closed
// with Return. Keys wait in order for the list the click drops, where a
// click on an entry would reach the window below before a slow program
// showed the list.
inline void chooseInCombo(realinput::Display& display, realinput::Window window, int x, int y,
                          const std::string& keys) {
    display.click(window, x, y);
    display.sync();
    display.key(keys);
    display.key("Return");
    display.sync();
}

// Where the Settings tab of Panel Setup lies in the sheet.
inline constexpr int kSettingsTabX = 110, kSettingsTabY = 34;

// Panel > Panel Setup, opened on its Settings page; 0 when it does not show.
inline realinput::Window openPanelSetupSettings(realinput::Display& display, realinput::Window project) {
    const realinput::Window sheet = openFromMenu(display, project, "alt+n", "s", "^Panel Setup$");
    if (sheet == 0) return 0;
    display.click(sheet, kSettingsTabX, kSettingsTabY);
    display.sync();
    return sheet;
}

// A property sheet's OK, the first of its three buttons at its foot, right
// aligned, placed in the dialog units of its font from the sheet's size.
inline void clickSheetOk(realinput::Display& display, realinput::Window sheet) {
    constexpr double kUnitX = 1.74, kUnitY = 1.625;
    constexpr int kMargin = 7, kButtonWidth = 50, kGap = 6, kButtonHeight = 14;
    const realinput::Geometry shown = display.geometry(sheet);
    const double fromRight = kMargin + 3 * kButtonWidth + 2 * kGap - kButtonWidth / 2.0;
    const double fromBottom = kMargin + kButtonHeight / 2.0;
    display.click(sheet, static_cast<int>(shown.width - fromRight * kUnitX),
                  static_cast<int>(shown.height - fromBottom * kUnitY));
}

// Started on the project "Demo", what the editor asks on the way confirmed:
// the project's window, or 0.
inline realinput::Window openedProject(realinput::Display& display) {
    realinput::Window project = 0;
    realinput::Display::waitUntil(
        [&] {
            const auto opened = display.findWindows("^Pavimo - Demo");
            if (!opened.empty()) project = opened.front();
            else if (!display.findWindows("^Pavimo$").empty()) display.key("Return");
            return project != 0;
        },
        60s);
    return project;
}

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

// Ctrl+S, waited for until the title loses its changed mark: false when
// the title still says changed after 30 s.
inline bool saveByKey(realinput::Display& display, realinput::Window project) {
    display.key("ctrl+s");
    return realinput::Display::waitUntil(
        [&] { return display.title(project).find('*') == std::string::npos; }, 30s);
}

// Ctrl+S, waited for until the data file changed; then the project's files
// are kept in `keptIn`/`step`: the kept project.
inline std::filesystem::path saveAndKeep(realinput::Display& display, realinput::Window project,
                                         const std::filesystem::path& from, const std::filesystem::path& keptIn,
                                         const std::string& step) {
    const auto data = from / "Demo.mpr";
    const auto before = std::filesystem::exists(data) ? std::filesystem::last_write_time(data)
                                                      : std::filesystem::file_time_type{};
    display.activate(project);
    display.key("ctrl+s");
    const bool saved = realinput::Display::waitUntil(
        [&] {
            return std::filesystem::exists(data) && std::filesystem::last_write_time(data) != before &&
                   display.title(project).find('*') == std::string::npos;
        },
        60s);
    EXPECT_TRUE(saved) << step << ": not saved; the title says " << display.title(project);
    const auto kept = keptIn / step;
    std::filesystem::create_directories(kept);
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), kept / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    return kept / "Demo.ppr";
}

// Clicks at a point of the screen, given in the window's client coordinates.
inline void clickOnScreen(realinput::Display& display, realinput::Window window, int x, int y) {
    const realinput::Geometry client = display.geometry(window);
    display.click(window, x - client.x, y - client.y);
}

// A shipped graphic panel model and its place in Panel Setup's model list,
// which is sorted by name.
struct GraphicModel {
    const char* name;
    int listPosition;
};

inline void PrintTo(const GraphicModel& model, std::ostream* out) { *out << model.name; }

// Panel > Panel Setup, the model picked from the model list with the mouse
// (the list is sorted by name; `position` counts from its top), then OK,
// what the editor asks then confirmed: false when the sheet did not show or
// did not close. `shownAt` takes the sheet's place on the screen when given.
inline bool choosePanelModel(realinput::Display& display, realinput::Window project, int position,
                             realinput::Geometry* shownAt = nullptr) {
    display.activate(project);
    display.key("alt+n");
    display.key("s");
    const realinput::Window sheet = display.waitForWindow("^Panel Setup$");
    if (sheet == 0) return false;
    if (shownAt) *shownAt = display.geometry(sheet);
    display.activate(sheet);
    // The model combo's arrow, in the sheet's own coordinates; the list
    // drops with the chosen model's entry.
    std::string keys = "Home";
    for (int i = 0; i < position; ++i) keys += " Down";
    chooseInCombo(display, sheet, 304, 61, keys);
    display.screenshot("model-chosen");
    display.key("Return");
    // A model with fewer columns asks before the pages are reformatted (a
    // box bearing the program's name, as the project's window does not):
    // yes.
    bool answered = false;
    return realinput::Display::waitUntil(
        [&] {
            if (display.findWindows("^Panel Setup$").empty()) return true;
            if (!answered && !display.findWindows("^Pavimo$").empty()) {
                display.key("y");
                answered = true;
            }
            return false;
        },
        30s);
}

// The page of a new project's panel in its screen colour (ScreenBgrColor as
// shipped), and the part of the screen the page view takes on a 1280 by
// 1024 screen.
constexpr QRgb kShippedPageColour = 0xFFFFC8;
inline const QRect kPageViewArea(QPoint(250, 60), QPoint(1250, 960));

// Where the screen shows the page: the bounds of its colour within the
// page view; empty when there is none.
inline QRect shownPage(const QImage& shot) {
    const QImage screen = shot.convertToFormat(QImage::Format_RGB32);
    QRect page;
    if (screen.isNull()) return page;
    for (int y = kPageViewArea.top(); y <= kPageViewArea.bottom(); ++y)
        for (int x = kPageViewArea.left(); x <= kPageViewArea.right(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) == kShippedPageColour) page |= QRect(x, y, 1, 1);
    return page;
}

// The page as the view shows it: the screen place of the panel's pixel
// (0, 0) and the screen pixels per panel pixel.
struct PageOnScreen {
    double left = 0, top = 0, scale = 1;
};

// The page of a panel `panelWidth` pixels wide as the screenshot shows it;
// a scale of 0 when no page shows.
inline PageOnScreen pageOnScreen(const std::filesystem::path& shot, int panelWidth) {
    const QRect page = shownPage(QImage(QString::fromStdString(shot.string())));
    if (page.isEmpty()) return {0, 0, 0};
    return {double(page.left()), double(page.top()), double(page.width()) / panelWidth};
}

// An item of a menu pop-up as the screen shows it: the screen row of its
// text's middle, and whether it is drawn in the enabled text colour.
struct ShownMenuItem {
    int y;
    bool enabled;
};

// The items of the pop-up shown below a menu title at (titleX, titleY) on the
// screen, top to bottom; separators are left out. Empty when no pop-up shows
// below the point.
inline std::vector<ShownMenuItem> shownMenuRows(const std::filesystem::path& screenshot, int titleX, int titleY) {
    QImage screen(QString::fromStdString(screenshot.string()));
    if (screen.isNull()) return {};
    screen = screen.convertToFormat(QImage::Format_RGB32);
    const auto rgb = [&](int x, int y) { return screen.pixel(x, y) & 0xFFFFFF; };
    const QRgb paper = 0xFFFFFF;
    // Down from the opened title to the pop-up's first row of paper, then
    // out to its frame on either side and down its left frame.
    int top = titleY;
    while (top < screen.height() - 1 && rgb(titleX, top) != paper) ++top;
    if (top - titleY > 20) return {};
    int left = titleX, right = titleX;
    while (left > 0 && rgb(left - 1, top) == paper) --left;
    while (right < screen.width() - 1 && rgb(right + 1, top) == paper) ++right;
    const QRgb frame = rgb(left - 1, top);
    int bottom = top;
    while (bottom < screen.height() - 1 && rgb(left - 1, bottom + 1) == frame) ++bottom;
    // Rows with ink are items' texts (tall) or separators (a line or two).
    std::vector<ShownMenuItem> items;
    int bandStart = -1, darkest = 255;
    for (int y = top; y <= bottom + 1; ++y) {
        int rowDarkest = 256;
        for (int x = left; y <= bottom && x <= right; ++x)
            if (rgb(x, y) != paper) rowDarkest = std::min(rowDarkest, qGray(screen.pixel(x, y)));
        if (rowDarkest <= 255) {
            if (bandStart < 0) bandStart = y, darkest = 255;
            darkest = std::min(darkest, rowDarkest);
            continue;
        }
        if (bandStart >= 0 && y - bandStart > 3) items.push_back({(bandStart + y) / 2, darkest < 100});
        bandStart = -1;
    }
    return items;
}

// The same as enabled marks alone.
inline std::vector<bool> shownMenuItems(const std::filesystem::path& screenshot, int titleX, int titleY) {
    std::vector<bool> items;
    for (const ShownMenuItem& item : shownMenuRows(screenshot, titleX, titleY)) items.push_back(item.enabled);
    return items;
}

}  // namespace pavimoinput
