// Start-up of the editor: the INI files it needs, the templates, the main
// frame, the command line and reopening the last project.
#include <filesystem>
#include <string>

#include "testsupport/DialogPictures.h"
#include "EditorFixture.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/Managers.h"
#include "shell/app/PavDocManager.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/document/PavimoDoc.h"
#include "shell/app/PavimoMain.h"
#include "shell/document/ShellCommands.h"
#include "win32/registry.h"

namespace {

using shelltest::EditorFixture;

// Starts the editor in a temporary program folder and checks what the user would see: the frame,
// the message boxes, the stored settings and the project that opens. Most tests follow one path:
// put the INI files in place, call start with the command line, then send commands to the main
// window and read the recorded boxes. The order matters, because start-up reads the files and
// settings once they are written. Settings persist between runs, so a test that changes them has
// to put them back.
TEST_F(EditorFixture, WithoutTheMainIniFileItSaysSoAndShowsNoWindow) {
    writeIni("DISPLAYS32.INI", shelltest::shippedFile("DISPLAYS32.INI"));
    EXPECT_FALSE(start());
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Pavimo Initialization File missing in the installed location. Please reinstall Pavimo.");
    EXPECT_EQ(boxes.shown()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
}

// Calls the program's main function twice instead of using the fixture. Both runs share one box
// recorder, so the count of 1 after the second run means that it added no message.
TEST(EditorProgram, RunsAsMainDoesAndEndsWithItsWindow) {
    testsupport::TempFolder folder;
    win32::MessageBoxSink boxes;
    const std::string programFolder = folder.path().string() + "/";
    const char* argv[] = {"Pavimo"};
    // No INI file: the message, no window, a failure exit code.
    EXPECT_NE(PavimoMain(1, argv, programFolder.c_str()), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);

    folder.write("Pavimo32.ini", shelltest::shippedFile("Pavimo32.ini"));
    folder.write("DISPLAYS32.INI", shelltest::shippedFile("DISPLAYS32.INI"));
    // A quit waiting in the queue ends the message loop at once.
    PostQuitMessage(0);
    EXPECT_EQ(PavimoMain(1, argv, programFolder.c_str()), 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    CWinApp profile("Pavimo");
    profile.SetRegistryKey("Quen\\");
    BYTE* data = nullptr;
    UINT size = 0;
    // The placement is stored even though the message loop ended at once. The profile call hands
    // over a buffer made with new[], which the caller has to delete.
    EXPECT_TRUE(profile.GetProfileBinary("MainFrame", "WP", &data, &size));
    delete[] data;
}

TEST_F(EditorFixture, WithoutDisplayDefinitionsItSaysSoAndShowsNoWindow) {
    // Written before shipIniFiles, which must leave this file in place: its model section is
    // empty, and that is what brings up the message.
    writeIni("DISPLAYS32.INI", "[Panel Model1]\n[Touchscreens]\nTS1=1,20,15,1\n");
    shipIniFiles();
    EXPECT_FALSE(start());
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Cannot find display definitions");
}

TEST_F(EditorFixture, StartsWithTheMainFrameTheFourTemplatesAndNoProject) {
    shipIniFiles();
    ASSERT_TRUE(start());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Pavimo"));
    EXPECT_EQ(app->GetCurrentDoc(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());

    CString iniPath;
    app->GetIniFileName(iniPath);
    EXPECT_EQ(iniPath, CString((folder.path().string() + "/Pavimo32.ini").c_str()));

    // Registered by kind: project, alarm list, alarm classes, recipes.
    const auto& templates = app->m_pDocManager->GetTemplates();
    // Stops the test on a wrong count, because the loop below indexes four templates and casts
    // each without a check.
    ASSERT_EQ(templates.size(), 4u);
    const UINT kinds[] = {PAVDOC_KIND_PROJECT, PAVDOC_KIND_ALARM_LIST, PAVDOC_KIND_ALARM_CLASSES, PAVDOC_KIND_RECIPES};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(static_cast<CPavDocTemplate*>(templates[i])->GetKind(), kinds[i]);
    CString ext;
    templates[0]->GetDocString(ext, CDocTemplate::filterExt);
    EXPECT_EQ(ext, CString(".ppr"));

    // The managers exist while the frame does.
    EXPECT_NE(g_pProjectMgr, nullptr);
    EXPECT_NE(g_pTransferMgr, nullptr);
    EXPECT_NE(g_pCommMgr, nullptr);
    EXPECT_NE(g_pOptionsMgr, nullptr);

    // No "ShellNew" for projects, its disabled form instead.
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, ".ppr\\ShellNew", 0, KEY_READ, &key), ERROR_SUCCESS);
    // ERROR_SUCCESS means that the key exists, so the pair of calls shows the plain name absent
    // and the one with the trailing dash present. Only the second call yields a handle to close.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, ".ppr\\ShellNew-", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    const auto picture = testsupport::dialogPictureFolder() / "Pavimo_MainFrame.png";
    EXPECT_TRUE(win32::renderWindowToPng(frame->m_hWnd, picture.string()));
}

TEST_F(EditorFixture, ClosingKeepsThePlacementAndTheOptionsForTheNextStart) {
    shipIniFiles();
    ASSERT_TRUE(start());
    // SendMessage returns after the window has handled the close, so the frame and the managers
    // can be checked at once.
    app->m_pMainWnd->SendMessage(WM_CLOSE);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(g_pProjectMgr, nullptr);
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app->GetProfileBinary("MainFrame", "WP", &data, &size));
    delete[] data;
    // 44 bytes is the size of a Win32 WINDOWPLACEMENT.
    EXPECT_EQ(size, 44u);
    // The default of 7 tells a stored 0 from an entry that was never written.
    EXPECT_EQ(app->GetProfileInt("MainFrame", "FS", 7), 0u);
}

TEST_F(EditorFixture, TheLastProjectIsReopenedOnlyWhenTheOptionSaysSo) {
    shipIniFiles();
    const std::string missing = (folder.path() / "gone.ppr").string();
    // With the option on and no recent file, a project is open all the same; with a recent file
    // that is gone, there is a message and no project.
    struct Case {
        int loadLast;
        const char* recent;  // null: no recent file
        bool projectOpen;
        const char* message;
    } cases[] = {
        {0, nullptr, false, nullptr},
        {1, nullptr, true, nullptr},
        {1, missing.c_str(), false, "was not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadLast);
        {
            CWinApp profile("Pavimo");
            profile.SetRegistryKey("Quen\\");
            profile.WriteProfileInt("Options", "bLoadLastProject", c.loadLast);
            // A null value removes the entry, so a path left by an earlier pass or test cannot be
            // reopened.
            profile.WriteProfileString("Recent File List", "File1", c.recent);
        }
        boxes.clear();
        ASSERT_TRUE(start());
        EXPECT_EQ(app->GetCurrentDoc() != nullptr, c.projectOpen);
        if (c.message != nullptr) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, missing + " " + c.message);
        } else {
            EXPECT_TRUE(boxes.shown().empty());
        }
        // Called by hand to end this editor before the next pass starts another. The test
        // framework calls it once more after the test, so it has to bear being repeated.
        TearDown();
    }
    // The user's settings are shared by the tests of this program: the next
    // one starts without a last project to reopen.
    CWinApp profile("Pavimo");
    profile.SetRegistryKey("Quen\\");
    profile.WriteProfileInt("Options", "bLoadLastProject", 0);
    profile.WriteProfileString("Recent File List", "File1", nullptr);
}

TEST_F(EditorFixture, TheCommandLineSetsFlagsAndThePredefinedFolderAndIgnoresOtherNames) {
    shipIniFiles();
    const std::string predefined = folder.path().string();
    // One switch comes with a slash and one with a dash, and both are accepted. The existing
    // folder ends up in the settings, while the text file name has no effect.
    ASSERT_TRUE(start({"/prjfix", "-model", predefined.c_str(), "X.txt"}));
    EXPECT_EQ(app->GetProjectFixFlag(), 1);
    EXPECT_EQ(app->GetModelFlag(), 1);
    EXPECT_EQ(app->GetProfileString("Settings", "PredefinedDirectory"), CString(predefined.c_str()));
    // A file that is no project is not opened, and nothing is said.
    EXPECT_EQ(app->GetCurrentDoc(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

// The extension in any case names a project, as file names compare on
// Windows: the desktop hands over "DEMO.PPR" as it is written on the disk.
TEST_F(EditorFixture, AProjectNamedOnTheCommandLineThatIsMissingIsReported) {
    shipIniFiles();
    for (const char* name : {"X.ppr", "X.PPR", "X.Ppr"}) {
        boxes.clear();
        const std::string missing = (folder.path() / name).string();
        ASSERT_TRUE(start({missing.c_str()})) << name;
        EXPECT_EQ(app->GetCurrentDoc(), nullptr) << name;
        ASSERT_EQ(boxes.shown().size(), 1u) << name;
        EXPECT_EQ(boxes.shown()[0].text, missing + " was not found.") << name;
        // Ends this run, since the next name needs a start of its own.
        closeFrame();
    }
}

TEST_F(EditorFixture, AProjectDataFileOnTheCommandLineOpensTheProjectBesideIt) {
    shipIniFiles();
    const std::string data = (folder.path() / "X.mpr").string();
    ASSERT_TRUE(start({data.c_str()}));
    // The header is what opens; this one is missing, and said to be by its name.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, (folder.path() / "X.ppr").string() + " was not found.");
}

TEST_F(EditorFixture, TheInsertKeyTogglesTheStatusText) {
    shipIniFiles();
    ASSERT_TRUE(start());
    // Asks for the pane's text the way the status bar update does: the frame routes the request by
    // ID to its handler, which fills in the text. No status bar has to be drawn.
    const auto paneText = [&] {
        CCmdUI pane;
        pane.m_nID = ID_INDICATOR_INSERT;
        pane.DoUpdate(app->m_pMainWnd, FALSE);
        return std::string(pane.m_strText.GetString());
    };
    EXPECT_EQ(paneText(), "INS");
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_TOGGLE_INSERT);
    EXPECT_EQ(app->GetInsertMode(), 0);
    EXPECT_EQ(paneText(), "OVR");
    // The Insert key itself, wherever the focus is below the frame.
    MSG key{app->m_pMainWnd->m_hWnd, WM_KEYDOWN, VK_INSERT, 0, 0, {}};
    // Handed straight to the frame, without a message loop. TRUE means that the key was consumed
    // and would not be dispatched further; the second toggle brings the text back to INS.
    EXPECT_TRUE(app->m_pMainWnd->PreTranslateMessage(&key));
    EXPECT_EQ(paneText(), "INS");
}

TEST_F(EditorFixture, MissingSideProgramsAreNamedInOneMessage) {
    shipIniFiles();
    ASSERT_TRUE(start());
    struct Case {
        UINT command;
        const char* message;
    } cases[] = {
        {ID_TOOLS_TAG_EDITOR, "Tag Editor Application Not found in the Pavimo installed location"},
        {ID_TOOLS_KEYPAD_EDITOR, "KeypadPavimo.Exe Application Not found in the Pavimo installed location"},
        {ID_TOOLS_GLYPHBENCH, "GlyphBench Application Not found in the Pavimo installed location"},
    };
    for (const Case& c : cases) {
        // Emptied for each command, so the count of 1 proves that this command alone raised one
        // message.
        boxes.clear();
        app->m_pMainWnd->SendMessage(WM_COMMAND, c.command);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
    }
}

}  // namespace

namespace {

TEST_F(EditorFixture, AboutShowsTheVersionInTheLibrarysBox) {
    shipIniFiles();
    ASSERT_TRUE(start());
    std::string version;
    // The script must be queued before the command is sent, because the modal box holds up
    // SendMessage until something presses OK.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        version = pilot.text(22405);
        pilot.press(IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_ABOUT_PAVIMO);
    EXPECT_EQ(version, "Version 6.10 (02) - Build 03");
    // A script still waiting would mean that the box never opened.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
}

TEST_F(EditorFixture, MenuItemsGetTheirStatesBeforeTheMenuShows) {
    shipIniFiles();
    ASSERT_TRUE(start());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    const HMENU menu = CreateMenu();
    const HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, ID_WINDOW_NEW_WINDOW, "&New Window");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    // The same command is placed twice, inside the pop-up and directly on the bar, because the
    // update has to reach both levels. The bar then holds the pop-up at 0, this item at 1 and the
    // separator at 2.
    AppendMenu(menu, MF_STRING, ID_WINDOW_NEW_WINDOW, "&New Window");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    frame->UpdateMenuCommandUI(CMenu::FromHandle(menu));
    // The application always disables "New Window", in the pop-up and on the bar.
    EXPECT_NE(GetMenuState(window, ID_WINDOW_NEW_WINDOW, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Looked up by position, since a search by command also goes into the pop-up, which holds the
    // same ID.
    EXPECT_NE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED, 0u);
    // Destroying the bar also destroys the pop-up attached to it, so that one needs no call of its
    // own.
    DestroyMenu(menu);
}

}  // namespace
