// The splash window: shown at once, closed by its own timer (fired by hand
// here, so nothing waits), and still safe when the caller frees the library.
#include <gtest/gtest.h>

#include "testsupport/DialogPictures.h"

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <string>

#include "PavAbout.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// Must equal the timer id the splash window sets for closing itself, or the timer checks below
// find nothing to query or fire.
constexpr UINT_PTR kCloseTimer = 1;

// ShowSplashWnd returns no handle, so the window is looked up by its class name among the
// top-level widgets. The first match is returned, or null when none is open; with two splashes
// open the result would be ambiguous.
HWND findSplashWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const HWND window = win32::windowOfWidget(widget);
        char name[64] = {};
        if (window && IsWindow(window) && GetClassName(window, name, sizeof name) &&
            std::string(name) == "PavAboutSplashWnd")
            return window;
    }
    return nullptr;
}

class SplashWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        // With manual timers a splash stays open until the test fires its timer, however slow the
        // run is.
        win32::setManualTimers(true);
    }
    // Loads the library, shows the splash and frees the library again, as a
    // caller that loads it around each use does.
    static HWND showSplash(UINT milliseconds, const char* text) {
        HMODULE module = LoadLibrary("PavAbout.dll");
        if (!module) return nullptr;
        const auto show = reinterpret_cast<PavShowSplashWndProc>(GetProcAddress(module, "ShowSplashWnd"));
        if (show) show(milliseconds, text);
        FreeLibrary(module);
        // The search comes after FreeLibrary on purpose: a handle found here belongs to a window
        // that outlived the caller's release of the library.
        return findSplashWindow();
    }
};

TEST_F(SplashWindow, ShowsThePictureForTheGivenTimeAndClosesItself) {
    const HWND splash = showSplash(3500, "6.10 (02) - Build 03");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(IsWindowVisible(splash));
    RECT client{};
    GetClientRect(splash, &client);
    const int width = client.right;
    const int height = client.bottom;
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 350);
    EXPECT_TRUE(win32::isTimerActive(splash, kCloseTimer));
    EXPECT_EQ(win32::timerInterval(splash, kCloseTimer), 3500u);

    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    // The picture has to be rendered before the timer is fired, since the window is gone
    // afterwards.
    EXPECT_TRUE(win32::renderWindowToPng(splash, (folder / "pavabout-splash.png").string()));

    ASSERT_TRUE(win32::fireTimer(splash, kCloseTimer));
    win32::DialogPilot::settle();
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_EQ(findSplashWindow(), nullptr);
}

TEST_F(SplashWindow, EachCallShowsItsOwnWindow) {
    const HWND first = showSplash(100, "first");
    ASSERT_NE(first, nullptr);
    // The first splash is closed before the second is shown, so findSplashWindow can only find the
    // new one; its interval of 200 instead of 100 confirms that.
    ASSERT_TRUE(win32::fireTimer(first, kCloseTimer));
    win32::DialogPilot::settle();
    const HWND second = showSplash(200, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(win32::timerInterval(second, kCloseTimer), 200u);
    ASSERT_TRUE(win32::fireTimer(second, kCloseTimer));
    win32::DialogPilot::settle();
    EXPECT_FALSE(IsWindow(second));
}

}  // namespace
