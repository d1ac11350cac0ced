// A run of the data exchanger inside the test: an application object with a
// command line and an INI file of the test's own, a clean settings key, and
// a script that drives the main dialog.
#pragma once

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "App.h"
#include "CommandDispatch.h"
#include "MirZedoDerodizurDlg.h"
#include "PanelConnection.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32/registry.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace zedotest {

constexpr const char* kSettingsKey = "Software\\QUEN R&D\\MirZedoDerodizur";

// Lets the windows work until the condition holds; false when it never does.
inline bool settleUntil(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        win32::DialogPilot::settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void picture(HWND window, const std::string& name) {
    win32::renderWindowToPng(window, (testsupport::dialogPictureFolder() / ("zedoderodizur-" + name + ".png")).string());
}

inline CMirZedoDerodizurDlg& dialogOf(win32::DialogPilot& pilot) {
    return *static_cast<CMirZedoDerodizurDlg*>(CWnd::FromHandlePermanent(pilot.dialog()));
}

inline void setSetting(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, (std::string(kSettingsKey) + "\\Preferences").c_str(), &key), 0);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

class ZedoRun : public testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        RegDeleteTree(HKEY_CURRENT_USER, kSettingsKey);
        g_linkKind = kLinkSerial;
        g_force9600 = FALSE;
        g_stopFlag = 0;
        // Each test starts without commands (the program registers its own at
        // start) and registers those it runs.
        for (int number = 0; number <= kLastCommand; ++number) RegisterCommandStarter(number, {});
        writeIni("[Commands]\nUpload recipes=0\nDownload project=5\n");
    }
    void TearDown() override {
        for (int number = 0; number <= kLastCommand; ++number) RegisterCommandStarter(number, {});
        win32::clearDialogScripts();
        SetStatusWindow(nullptr);
    }
    void writeIni(const std::string& text) { ini_ = folder_.write("MirZedoDerodizur.ini", text).string(); }
    // Runs the program with the command line; the script drives the main
    // dialog (or the help dialog). Returns the exit code.
    int run(const std::string& arguments, const std::function<void(win32::DialogPilot&)>& script) {
        CApp app;
        app.SetIniPath(ini_);
        app.SetCommandLine("MirZedoDerodizur" + (arguments.empty() ? std::string() : " " + arguments));
        if (script) win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            script(pilot);
            if (!pilot.ended()) pilot.press(IDOK);
        });
        app.InitInstance();
        return app.ExitCode();
    }
    int run(const std::string& arguments) {
        return run(arguments, [](win32::DialogPilot& pilot) { EXPECT_TRUE(settleUntil([&] { return pilot.ended(); })); });
    }

    testsupport::TempFolder folder_;
    std::string ini_;
    win32::MessageBoxSink boxes_;
};

}  // namespace zedotest
