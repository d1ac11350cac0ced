// The program started with the command lines users and the project editor
// give it: the title, the About command, and the runs that end by themselves.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "afxui/CCmdUI.h"
#include "afxui/CFileDialog.h"
#include "afxui/CommandIds.h"
#include "reportitemdialogs/StartupWindows.h"
#include "rpproject/CProject.h"
#include "testsupport/CutWrite.h"
#include "win32/module.h"

namespace reportapptest {
namespace {

class StartupTest : public AppFixture {};

TEST_F(StartupTest, TheTitleNamesTheProgramTheTemplateAndTheModifiedState) {
    ASSERT_TRUE(start());
    // The document named itself while the program started: the title came
    // once the window was there.
    EXPECT_EQ(app->GetPendingTitle(), CString("Report Pavimo - Untitled"));
    EXPECT_FALSE(app->IsInitialising());
    EXPECT_EQ(title(), "Report Pavimo - Untitled");
    document()->SetModifiedFlag(TRUE);
    EXPECT_EQ(title(), "Report Pavimo* - Untitled");
    document()->SetModifiedFlag(FALSE);
    EXPECT_EQ(title(), "Report Pavimo - Untitled");
    // Later titles go to the window at once, the pending one stays as it was.
    app->SetFrameTitle("r.tpl", TRUE);
    EXPECT_EQ(title(), "Report Pavimo* - r.tpl");
    EXPECT_EQ(app->GetPendingTitle(), CString("Report Pavimo - Untitled"));
}

TEST_F(StartupTest, ATemplateOnTheCommandLineIsOpenedWithoutTheUnattendedMode) {
    const std::string tpl = writeTemplate("my report.tpl");
    ASSERT_TRUE(start({"/nosplash", "/t", tpl}));
    EXPECT_EQ(document()->m_strTemplatePath, CString(tpl.c_str()));
    EXPECT_FALSE(app->GetCmdLine()->HasTemplateAndProject());
    EXPECT_TRUE(::IsWindowVisible(app->m_pMainWnd->m_hWnd));
    EXPECT_EQ(app->GetExitStatus(), 0);
}

// A relative template path names a file of the folder the program started
// in, whatever template folder is chosen; while none is chosen, that start
// folder stays current (the folder every file dialog starts in).
TEST_F(StartupTest, ARelativeTemplatePathNamesTheStartFolder) {
    struct Case {
        const char* name;
        bool folderChosen;
    };
    const Case cases[] = {{"a template folder chosen", true}, {"no template folder chosen", false}};
    const std::filesystem::path started = folder.path() / "started", chosen = folder.path() / "chosen";
    std::filesystem::create_directory(started);
    std::filesystem::create_directory(chosen);
    std::filesystem::copy_file(writeTemplate("r.tpl"), started / "r.tpl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        if (c.folderChosen) CStoredSetting().SetTemplateDirectory((chosen.string() + "/").c_str());
        std::filesystem::current_path(started);
        boxes.clear();
        ASSERT_TRUE(start({"/nosplash", "/t", "r.tpl"}));
        EXPECT_EQ(shown(), std::vector<std::string>{});
        EXPECT_EQ(document()->GetPathName(), CString((started / "r.tpl").string().c_str()));
        EXPECT_EQ(std::filesystem::current_path(), c.folderChosen ? chosen : started);
        close();
    }
}

// The disk fills up while a template is saved over itself: the save fails
// with one message, the template is still there byte for byte with nothing
// of the attempt beside it, and the document stays changed, so closing it
// still asks to save.
TEST_F(StartupTest, ASaveCutShortByTheDiskLeavesTheTemplateSavedBefore) {
    ASSERT_TRUE(start());
    const std::filesystem::path saved = folder.path() / "saved";
    std::filesystem::create_directory(saved);
    testsupport::expectACutWriteKeepsTheFile(saved / "kept.tpl", [&](const std::string& file, int round) {
        // The report as the tree renames it: its name is stored in the template.
        document()->m_pReport->SetName(CString(std::string(1500, char('a' + round)).c_str()));
        document()->SetModifiedFlag(TRUE);
        boxes.clear();
        if (document()->OnSaveDocument(file.c_str())) return document()->IsModified() == FALSE;
        EXPECT_EQ(shown().size(), 1u) << "the failed save was not shown once";
        boxes.queueAnswer(IDCANCEL);
        EXPECT_FALSE(document()->SaveModified()) << "closing does not ask to save the changes";
        EXPECT_EQ(shown().size(), 2u);
        return false;
    });
}

// Open template and Save template are the framework's open and save: the
// file dialog with the template filter, then the document's own reading and
// writing.
TEST_F(StartupTest, OpenAndSaveTemplateFromTheMenu) {
    const std::string tpl = writeTemplate("menu.tpl");
    ASSERT_TRUE(start());
    std::vector<std::pair<BOOL, CString>> dialogs;
    std::string answer = tpl;
    AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        dialogs.emplace_back(dialog.m_bOpenFileDialog, dialog.m_filters.empty() ? CString() : dialog.m_filters[0].first);
        dialog.SetChosenPaths({answer});
        return IDOK;
    });
    ASSERT_TRUE(::IsWindowEnabled(app->m_pMainWnd->m_hWnd));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].first);
    EXPECT_EQ(dialogs[0].second, CString("Report templates (*.tpl)"));
    EXPECT_EQ(document()->GetPathName(), CString(tpl.c_str()));

    // Save writes to the template's own file without asking.
    std::filesystem::remove(tpl);
    document()->SetModifiedFlag(TRUE);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_EQ(dialogs.size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(tpl));
    EXPECT_GT(std::filesystem::file_size(tpl), 0u);
    EXPECT_FALSE(document()->IsModified());
    // What was saved opens again.
    answer = tpl;
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(document()->GetPathName(), CString(tpl.c_str()));
    EXPECT_TRUE(shown().empty());
    AfxSetFileDialogPresenter({});
}

TEST_F(StartupTest, WithoutTheAboutLibraryAboutShowsTheSplashUnlessNoSplashWasGiven) {
    CReportPavimoApp::SetAboutLibrary("NoSuchAbout.Dll");
    struct Case {
        std::vector<std::string> arguments;
        bool splash;
    };
    const Case cases[] = {{{}, true}, {{"/nosplash"}, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(start(c.arguments));
        EXPECT_EQ(app->GetFeatureFlags(), 0u);
        CSplashWnd::HideSplashScreen();
        app->OnAppAbout();
        EXPECT_EQ(CSplashWnd::Current() != nullptr, c.splash) << c.arguments.size();
        // The about splash waits for a key.
        if (SECSplashWnd* splash = CSplashWnd::Current()) {
            MSG key{splash->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
            EXPECT_TRUE(app->PreTranslateMessage(&key));
        }
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
        close();
    }
}

TEST_F(StartupTest, TheSharedAboutBoxGetsTheVersionText) {
    CReportPavimoApp::SetAboutLibrary(TEST_ABOUT_LIBRARY);
    const HMODULE about = LoadLibrary(TEST_ABOUT_LIBRARY);
    ASSERT_NE(about, nullptr);
    auto* text = reinterpret_cast<char*>(GetProcAddress(about, "g_lastAboutText"));
    auto* calls = reinterpret_cast<int*>(GetProcAddress(about, "g_aboutBoxCalls"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(calls, nullptr);
    ASSERT_TRUE(start({}));
    EXPECT_EQ(app->GetFeatureFlags(), 0x20u);
    EXPECT_EQ(CSplashWnd::Current(), nullptr) << "no splash is prepared with the shared about box";
    const int before = *calls;
    app->m_pMainWnd->SendMessage(WM_COMMAND, 57664);
    EXPECT_EQ(*calls, before + 1);
    EXPECT_STREQ(text, "Report Pavimo: v 2.01.02.18");
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    FreeLibrary(about);
}

TEST_F(StartupTest, AMissingProjectWithQuitShowsTheMessageAndEndsWithStatusOne) {
    ASSERT_TRUE(start({"/p", path("missing.mpr"), "/quit", "/nosplash"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{path("missing.mpr") + " was not found"}));
    EXPECT_TRUE(app->GetCmdLine()->GetProjectPath().IsEmpty());
    EXPECT_EQ(app->Run(), 1);
    app->m_pMainWnd = nullptr;
    app.reset();
}

// A project whose body does not decode is reported once, by the editor,
// and the run of the command line ends with 1 when that is answered.
TEST_F(StartupTest, ADamagedProjectOnTheCommandLineGivesOneReportAndStatusOne) {
    const std::string tpl = writeTemplate("r.tpl");
    const std::string damaged = path("damaged.mpr");
    std::ofstream(damaged, std::ios::binary) << kProjectHead << '\x1A' << std::string(300, '\x7F');
    ASSERT_TRUE(start({"/t", tpl, "/p", damaged, "/quit", "/nosplash"}));
    // The codec's own box of the fault is not among them.
    const std::vector<std::string> reports = shown();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "Could not load the project.");
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "Exception in geting project..."), 0);
    EXPECT_EQ(app->Run(), 1);
    app->m_pMainWnd = nullptr;
    app.reset();
}

// A damaged project or template of a command-line run is reported once (the
// template by the archive's own message), and the run ends with 1 once the
// report is answered.
TEST_F(StartupTest, ADamagedProjectOrTemplateIsTheOneReportOfTheRun) {
    const std::string tpl = writeTemplate("r.tpl");
    const std::string project = writeProject("p.mpr");
    const std::string damagedProject = path("damaged.mpr");
    std::ofstream(damagedProject, std::ios::binary) << kProjectHead << '\x1A' << std::string(300, '\x7F');
    const std::string damagedTemplate = path("damaged.tpl");
    {
        std::ifstream whole(tpl, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream(damagedTemplate, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    // The good project of the test names controller driver 0, which a build
    // without that plug-in reports when the project opens; not what is tested.
    const std::string noDriver =
        "Controller driver with index 0 cannot be found. Data field addresses would not be decoded properly.";
    const struct {
        std::string tpl, project;
        std::vector<std::string> reports;
    } cases[] = {{tpl, damagedProject, {"Could not load the project."}},
                 {damagedTemplate, project,
                  {damagedTemplate + ": an attempt was made to read beyond the end of the file."}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reports.front());
        boxes.clear();
        ASSERT_TRUE(start({"/t", c.tpl, "/p", c.project, "/quit", "/nosplash"}));
        std::vector<std::string> reports = shown();
        std::erase(reports, noDriver);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(app->Run(), 1);
        app->m_pMainWnd = nullptr;
        app.reset();
    }
}

TEST_F(StartupTest, AnUnattendedRunWithoutPrinterEndsAtOnceWithStatusOne) {
    const std::string tpl = writeTemplate("r.tpl");
    const std::string project = writeProject("p.mpr");
    win32::setInstalledPrintersForTesting(std::vector<std::string>{});
    ASSERT_TRUE(start({"/t", tpl, "/p", project, "/nosplash"}));
    // Only the template's printer record says something; the program itself
    // ends without a message.
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front(), "There is no printer installed on this computer.");
    EXPECT_EQ(app->Run(), 1);
    app->m_pMainWnd = nullptr;
    app.reset();
}

TEST_F(StartupTest, AnOpenedProjectKeepsTheUnattendedModeAndTheWindowFollowsHideAndMin) {
    const std::string tpl = writeTemplate("r.tpl");
    const std::string project = writeProject("p.mpr");
    struct Case {
        const char* option;
        bool visible;
        bool minimised;
    };
    const Case cases[] = {{"/hide", false, false}, {"/min", true, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(start({"/t", tpl, "/p", project, c.option, "/nosplash"}));
        EXPECT_TRUE(app->GetCmdLine()->HasTemplateAndProject()) << c.option;
        ASSERT_NE(document()->m_pProject, nullptr);
        EXPECT_TRUE(document()->m_pProject->IsProjectLoaded()) << c.option;
        EXPECT_EQ(::IsWindowVisible(app->m_pMainWnd->m_hWnd) != 0, c.visible) << c.option;
        EXPECT_EQ(::IsIconic(app->m_pMainWnd->m_hWnd) != 0, c.minimised) << c.option;
        EXPECT_EQ(app->GetExitStatus(), 0);
        EXPECT_EQ(app->viewCommands, (std::vector<UINT>{343})) << "the view prints";
        close();
    }
}

TEST_F(StartupTest, TheUnattendedRunSendsTheViewItsPrintOrPreviewCommand) {
    const std::string tpl = writeTemplate("r.tpl");
    const std::string project = writeProject("p.mpr");
    struct Case {
        std::vector<std::string> arguments;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {{"/t", tpl, "/p", project, "/PREVIEW", "/nosplash"}, {345}},
        {{"/t", tpl, "/p", project, "/nosplash"}, {343}},
        {{"/t", tpl, "/nosplash"}, {}},                                  // no project: not unattended
        {{"/t", tpl, "/p", path("gone.mpr"), "/nosplash"}, {}},          // the project did not open
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(start(c.arguments));
        EXPECT_EQ(app->viewCommands, c.commands) << c.arguments.size();
        close();
    }
    // Without a printer the run ends before anything prints.
    win32::setInstalledPrintersForTesting(std::vector<std::string>{});
    ASSERT_TRUE(start({"/t", tpl, "/p", project, "/PREVIEW", "/nosplash"}));
    EXPECT_TRUE(app->viewCommands.empty());
}

TEST_F(StartupTest, ItemAndTableKindsHaveTheirDisplayNames) {
    const char* const items[] = {"Text", "Date", "Time", "Bitmap", "Line", "Page number"};
    for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(GetItemTypeName(kind), CString(items[kind])) << kind;
    EXPECT_FALSE(GetTableTypeName(0).IsEmpty());
}

}  // namespace
}  // namespace reportapptest
