// Starts the editor the way its main does, from a temporary program folder
// that holds the editor's own INI files (changed where a test needs it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"
#include "shell/PavimoApp.h"
#include "win32/path.h"
#include "win32ui/testing.h"

namespace shelltest {

inline std::string shippedFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(win32::programFolder()) / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class EditorFixture : public ::testing::Test {
protected:
    // The program folder gets the shipped INI files unless a test changes them first.
    void writeIni(const std::string& name, const std::string& text) { folder.write(name, text); }
    void shipIniFiles() {
        if (!std::filesystem::exists(folder.path() / "Pavimo32.ini")) writeIni("Pavimo32.ini", shippedFile("Pavimo32.ini"));
        if (!std::filesystem::exists(folder.path() / "DISPLAYS32.INI"))
            writeIni("DISPLAYS32.INI", shippedFile("DISPLAYS32.INI"));
    }

    BOOL start(std::vector<const char*> arguments = {}) {
        args = std::move(arguments);
        app = std::make_unique<CPavimoApp>((folder.path().string() + "/").c_str());
        app->SetCommandLine(static_cast<int>(args.size()), args.data());
        return app->InitInstance();
    }

    void TearDown() override {
        if (!app) return;
        if (app->m_pMainWnd != nullptr) {
            boxes.queueAnswer(IDNO);
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        }
        if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
    }

    testsupport::TempFolder folder;
    win32::MessageBoxSink boxes;
    std::vector<const char*> args;
    std::unique_ptr<CPavimoApp> app;
};

}  // namespace shelltest
