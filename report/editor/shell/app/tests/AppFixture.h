// Starts the report editor as its main does, on an empty profile with one
// installed printer, and answers its message boxes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestProject.h"
#include "reportapp/CMainFrame.h"
#include "reportapp/CReportPavimoApp.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CStoredSetting.h"
#include "rpproject/CDisplaysInfo.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32/registry.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"
#include "win32ui/window.h"

namespace reportapptest {

inline constexpr const char kProjectHead[] = "Mirak Project File";

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        ASSERT_TRUE(GetDeviceInfo().UseDefaultPrinter());
        CStoredSetting settings;
        settings.SetTemplateDirectory((folder.path().string() + "/").c_str());
        // The panel models of the projects the tests open.
        const std::string ini = path("Displays32.ini");
        std::ofstream(ini) << "[Panel Model]\nColor 40=DTYPE0\n[DTYPE0]\nColumns=40\nRows=16\n"
                              "CharHeight=16\nCharWidth=8\nScreenBgrColor=200,210,220\n";
        savedIni = CDisplaysInfo::GetDisplaysIniPath();
        CDisplaysInfo::SetDisplaysIniPath(ini.c_str());
    }
    void TearDown() override {
        close();
        CReportPavimoApp::SetAboutLibrary(nullptr);
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        win32::setInstalledPrintersForTesting(std::nullopt);
        CDisplaysInfo::SetDisplaysIniPath(savedIni.GetString());
        std::filesystem::current_path(startFolder);
    }

    // The program, whose print command to the view of an unattended run is
    // recorded instead of sent.
    class RecordingApp : public CReportPavimoApp {
    public:
        std::vector<UINT> viewCommands;
        // The view gets the command too, and prints or previews.
        bool sendViewCommands = false;

    protected:
        void startViewCommand(CView* view, UINT command) override {
            viewCommands.push_back(command);
            if (sendViewCommands) CReportPavimoApp::startViewCommand(view, command);
        }
    };

    BOOL start(const std::vector<std::string>& arguments = {"/nosplash"}) {
        app = std::make_unique<RecordingApp>();
        app->sendViewCommands = sendViewCommands;
        app->SetArguments(arguments);
        return app->InitInstance();
    }
    void close() {
        if (!app) return;
        if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
        app->m_pMainWnd = nullptr;
        app->ExitInstance();
        app.reset();
        // What a run left in the queue (its quit request) goes with it.
        MSG message{};
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    CMainFrame* frame() const { return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr; }
    CReportPavimoDoc* document() const { return CReportPavimoDoc::Current(); }
    std::string title() const {
        char text[512] = "";
        ::GetWindowText(app->m_pMainWnd->m_hWnd, text, sizeof text);
        return text;
    }
    std::string path(const std::string& name) const { return (folder.path() / name).string(); }
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
    // A template saved by the editor itself.
    std::string writeTemplate(const std::string& name) {
        EXPECT_TRUE(start());
        EXPECT_TRUE(document()->SaveTemplateAs(path(name).c_str()));
        close();
        return path(name);
    }
    // The printer a template saved next keeps, chosen as Print Setup does:
    // a printer by name, or a PDF file when the name is empty.
    static void choosePrinter(const std::string& printer, const std::string& file = {}) {
        win32::PrintDialogPresenter previous = win32::setPrintDialogPresenter(
            [=](const win32::PrintDialogRequest&) { return win32::PrintDialogAnswer{true, printer, file}; });
        GetDeviceInfo().PrintSetup(1, 1, kPrintSetupDialogFlags, 1, 1);
        win32::setPrintDialogPresenter(std::move(previous));
    }
    // A project data file as the project editor writes it.
    std::string writeProject(const std::string& name, int pages = 2, int languages = 1) {
        mprjtest::Codec codec;
        const HGLOBAL project = mprjtest::BuildProject({.pages = pages, .languages = languages});
        const std::vector<BYTE> body = mprjtest::Save(codec, project);
        EXPECT_FALSE(body.empty());
        std::ofstream out(path(name), std::ios::binary);
        out << kProjectHead << '\x1A';
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        return path(name);
    }
    static std::filesystem::path picture(const char* name) { return testsupport::dialogPictureFolder() / name; }

    std::filesystem::path startFolder = std::filesystem::current_path();
    win32::MessageBoxSink boxes;
    testsupport::TempFolder folder;
    std::unique_ptr<RecordingApp> app;
    // Runs started by start() print or preview as the program does.
    bool sendViewCommands = false;
    CString savedIni;
};

}  // namespace reportapptest
