// The editor's main menu: what the frame takes out of it, the items the
// command routing enables, and pictures of the window with its menu.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/frame/MainFrame.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/MenuItems.h"
#include "win32/ini.h"
#include "shell/bars/PavToolBar.h"
#include "shell/bars/PavToolBarMgr.h"
#include "pageview/views/PageViewFrameLink.h"

namespace {

using shelltest::EditorFixture;
using shelltest::enabledInMenu;
using shelltest::entryOf;
using shelltest::popupHolding;

// Tied to EnableForth in the ini: with 0 the item is gone from the menu, with 1 it is there. Tests
// that look for it must therefore pick the argument of startFrame to match.
constexpr UINT kConfigureForth = 32985;
// Without a project no handler answers this command, so its item is greyed. Once a project is open
// the routing finds one, which the last test checks.
constexpr UINT kDownload = 32794;
// A zero-based position on the menu bar, not a command id, for the helpers that open or draw a
// popup by its place.
constexpr int kFileMenu = 0;

// GetMenuState gives -1 when no item has the id, and with MF_BYCOMMAND it searches the submenus
// too. A greyed item still counts as offered. The menu is fetched on each call because an MDI
// frame changes its menu when a document window opens.
bool offers(HWND window, UINT command) { return GetMenuState(GetMenu(window), command, MF_BYCOMMAND) != UINT(-1); }

// Each test starts its own editor through startFrame, since the ini settings have to be in place
// before the frame is created. The message boxes, the temporary folder and the app pointer come
// from the base fixture.
class MainMenuTest : public EditorFixture {
protected:
    // Writes the ini before start(), because the frame decides while it is being created which
    // items it takes out. Failure is reported as null: gtest's ASSERT macros need a void function,
    // so each caller has to assert on the handle itself.
    HWND startFrame(const char* forth) {
        writeIni("Pavimo32.ini", std::string("[Forth]\nEnableForth=") + forth + "\n");
        shipIniFiles();
        // The order of the two conditions matters: app is looked into only after start() has
        // succeeded.
        if (!start() || app->m_pMainWnd == nullptr) return nullptr;
        return app->m_pMainWnd->m_hWnd;
    }
};

TEST_F(MainMenuTest, TheFrameTakesOutWhatThisBuildDoesNotOffer) {
    struct Case {
        const char* forth;
        bool forthOffered;
    };
    // The setting is read at start-up, so each value needs an editor of its own. With "0" offers()
    // must give false for the Forth item, with "1" true.
    for (const Case c : {Case{"0", false}, Case{"1", true}}) {
        const HWND frame = startFrame(c.forth);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(offers(frame, kConfigureForth), c.forthOffered) << "EnableForth=" << c.forth;
        // These ids are gone whatever EnableForth says, so they are checked in both rounds. EXPECT
        // rather than ASSERT lets one run name each id that is still there.
        for (UINT removed : {32792u, 32836u, 33309u, 33310u, 33311u}) EXPECT_FALSE(offers(frame, removed)) << removed;
        char about[64] = "";
        // The buffer starts empty, so a missing item leaves "" and fails the comparison below
        // instead of comparing leftover bytes.
        GetMenuString(GetMenu(frame), ID_APP_ABOUT_PAVIMO, about, sizeof about, MF_BYCOMMAND);
        EXPECT_STREQ(about, "About Pavimo");
        // Ends this round's editor so that the next startFrame begins afresh. gtest calls TearDown
        // once more after the test body, so it has to cope with an editor that is already gone.
        TearDown();
    }
}

// MFC greys a menu item when its popup opens and the command routing finds no handler for it. The
// table therefore tests the routing through the enabled state, with one command for each place
// that may or may not answer.
TEST_F(MainMenuTest, ItemsAreEnabledWhereACommandHandlerExists) {
    const HWND frame = startFrame("0");
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT command;
        bool enabled;
    };
    const Case cases[] = {
        {ID_FILE_NEW_PROJECT, true},   // the application's
        {ID_TOOLS_TAG_EDITOR, true},   // the frame's
        {57603, false},                // Save: no project, no document to handle it
        {kDownload, false},            // nobody handles it yet
    };
    // The command id is printed on a mismatch because the rows carry no name of their own.
    for (const Case& c : cases) EXPECT_EQ(enabledInMenu(frame, c.command), c.enabled) << c.command;

    // Chosen on the bar, a command takes the frame's routing.
    EXPECT_TRUE(win32::chooseMenuBarItem(frame, ID_TOOLS_TAG_EDITOR));
    // A fatal check, since the next line takes the first element. It also shows that nothing
    // before this choice brought up a message box.
    ASSERT_EQ(boxes.shown().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this means "starts with".
    // The rest of the message is left out of the comparison.
    EXPECT_EQ(boxes.shown()[0].text.rfind("Tag Editor ", 0), 0u) << "the side program is not in the program folder";
    // A greyed item cannot be chosen, and the helper reports that as false.
    EXPECT_FALSE(win32::chooseMenuBarItem(frame, kDownload));
}

TEST_F(MainMenuTest, AnOpenProjectShowsTheProjectMenuWithTheSameEdits) {
    const HWND frame = startFrame("0");
    ASSERT_NE(frame, nullptr);
    // Taken before the project opens, as the handle to compare with: afterwards GetMenu on the
    // same window returns another menu.
    const HMENU own = GetMenu(frame);
    newProjectThroughWizard();
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    EXPECT_NE(GetMenu(frame), own) << "the project template's menu";
    // The project's menu is a separate one, so what was removed from the frame's own menu has to
    // be removed here again. Both the item that depends on the setting and one that is removed
    // regardless are checked.
    EXPECT_FALSE(offers(frame, kConfigureForth));
    EXPECT_FALSE(offers(frame, 32792));
    // The document's own update: nothing to undo yet.
    const auto edit = popupHolding(frame, ID_EDIT_UNDO_ACTION);
    const auto* undo = entryOf(edit, ID_EDIT_UNDO_ACTION);
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->enabled);
    // The part after the tab is the shortcut shown at the right edge of the item; it belongs to
    // the same string and must match as well.
    EXPECT_EQ(undo->text, "&Undo\tCtrl+Z");

    // The pictures are written for people to look at. The test checks that they could be drawn and
    // saved and compares them with nothing.
    const auto pictures = testsupport::dialogPictureFolder();
    EXPECT_TRUE(win32::renderWindowToPng(frame, (pictures / "Pavimo_MainMenu.png").string()));
    EXPECT_TRUE(win32::renderMenuBarPopupToPng(frame, kFileMenu, (pictures / "Pavimo_FileMenu.png").string()));
}

// The File menu has both ways out: Close with a project to close, Exit
// always.
TEST_F(MainMenuTest, TheFileMenuClosesTheProjectAndEndsTheProgram) {
    const HWND frame = startFrame("0");
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT command;
        const char* text;
        bool enabledWithoutProject;
    };
    const Case cases[] = {
        {ID_FILE_CLOSE, "&Close", false},
        {ID_APP_EXIT, "E&xit", true},
    };
    // An item must be enabled if a project is open or if it needs none. Close without a project
    // gives false || false, so it is greyed; Exit gives false || true, so it is enabled; with a
    // project both are enabled. A failed ASSERT in here leaves just this lambda, and the test goes
    // on.
    const auto check = [&](bool withProject) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.text << (withProject ? " with a project" : " without a project"));
            // The popup is opened anew for each row because the enabled state is worked out on
            // opening; entries kept from an earlier opening would show the old state.
            const auto file = win32::openMenuBarPopup(frame, kFileMenu);
            const auto* entry = entryOf(file, c.command);
            ASSERT_NE(entry, nullptr) << "not in the File menu";
            EXPECT_EQ(entry->text, c.text);
            EXPECT_EQ(entry->enabled, withProject || c.enabledWithoutProject);
        }
    };
    // Has to run before the wizard, while there is still no project.
    check(false);
    newProjectThroughWizard();
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    check(true);
}

// Close and Exit on a changed project ask first. Cancel keeps the project
// open and changed; No closes it unsaved; Yes saves it and closes it, and
// Exit then ends the program (its main window goes).
TEST_F(MainMenuTest, CloseAndExitAskToSaveAChangedProjectFirst) {
    // The last three fields are the expected outcome: whether the document is gone, whether its
    // files are on disk, and whether the main window is gone. Exit answered with Yes sets all
    // three, while Cancel sets none for either command.
    struct Case {
        UINT command;
        int answer;
        const char* name;
        bool closed;
        bool saved;
        bool ended;
    };
    const Case cases[] = {
        {ID_FILE_CLOSE, IDCANCEL, "Kept", false, false, false},
        {ID_FILE_CLOSE, IDNO, "Dropped", true, false, false},
        {ID_FILE_CLOSE, IDYES, "Saved", true, true, false},
        {ID_APP_EXIT, IDCANCEL, "Stays", false, false, false},
        {ID_APP_EXIT, IDYES, "Ends", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may end the whole program, so none can go on with the editor of the one before.
        const HWND frame = startFrame("0");
        ASSERT_NE(frame, nullptr);
        // Each case gives its project another name, so a file found on disk can only come from the
        // case that looks for it.
        newProjectThroughWizard(c.name);
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        // Marks the project as changed without a real edit; this is what makes Close and Exit ask.
        doc->SetDataChanged(TRUE);
        // The list of boxes goes on growing over the cases, so the check below is made against the
        // count at this point and not against 1.
        const std::size_t before = boxes.shown().size();
        // The answer must be waiting before the command is chosen: the question comes up and is
        // answered inside that call.
        boxes.queueAnswer(c.answer);
        EXPECT_TRUE(win32::chooseMenuBarItem(frame, c.command));
        ASSERT_EQ(boxes.shown().size(), before + 1) << "nothing was asked";
        EXPECT_NE(boxes.shown().back().text.find("Save changes to"), std::string::npos) << boxes.shown().back().text;
        EXPECT_EQ(app->GetCurrentDoc() == nullptr, c.closed);
        // The old pointer may be compared and used only when the project stayed open; after a
        // close the document it points to no longer exists.
        if (!c.closed) {
            EXPECT_EQ(app->GetCurrentDoc(), doc);
            EXPECT_TRUE(doc->IsModified());
        }
        EXPECT_EQ(app->m_pMainWnd == nullptr, c.ended);
        // A saved project is two files, so for "Saved" both Saved.ppr and Saved.mpr must exist.
        // For "Kept" and "Dropped" neither may, which also shows that the wizard alone leaves none
        // of them on disk.
        const auto header = folder.path() / "projects" / (std::string(c.name) + ".ppr");
        const auto data = folder.path() / "projects" / (std::string(c.name) + ".mpr");
        EXPECT_EQ(std::filesystem::exists(header), c.saved);
        EXPECT_EQ(std::filesystem::exists(data), c.saved);
        // Clears up what the case left open. The document goes first, so that WM_CLOSE finds no
        // changed project to ask about when no answer is queued. Both steps are skipped where the
        // command has already done the work.
        if (app->GetCurrentDoc() != nullptr) app->GetCurrentDoc()->OnCloseDocument();
        if (app->m_pMainWnd != nullptr) app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        // Leaves app empty, so the next case starts from nothing and does not meet the ended
        // editor.
        app.reset();
    }
}

// The default "(none)" tells a setting that was never written from a stored "0" or "1". The ini
// has to be given with its full path, because Windows looks for a bare file name in its own
// directory.
std::string statusbarSetting(const std::string& ini) {
    char value[16] = "";
    GetPrivateProfileString("Pavimo", "Statusbar", "(none)", value, sizeof value, ini.c_str());
    return value;
}

TEST_F(MainMenuTest, TheStatusBarSitsBelowTheClientAndItsToggleIsKept) {
    const HWND frame = startFrame("0");
    ASSERT_NE(frame, nullptr);
    auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    CPavimoStatusBar* bar = main->GetStatusBar();
    ASSERT_NE(bar->m_hWnd, nullptr);
    // The View menu's Status Bar command has the same number, as the table in the last test shows,
    // so control and menu item share one id.
    EXPECT_EQ(bar->GetDlgCtrlID(), 59393);
    EXPECT_EQ(bar->GetCount(), 9);
    // With nine panes the indexes run from 0 to 8, so this pane is the last. Its text is the one
    // the Insert toggle changes at the end of the test.
    EXPECT_EQ(bar->CommandToIndex(59140), 8);
    EXPECT_EQ(bar->GetPaneText(8), CString("INS"));
    EXPECT_EQ(bar->GetPaneIcon(3), 183u) << "pane 6003 shows its picture";
    EXPECT_EQ(bar->GetPaneIcon(2), 0u);

    // The bar docked at the bottom sits on the status bar, and the MDI
    // client ends where that bar begins.
    RECT client{}, barRect{}, mdi{}, drawBar{};
    GetClientRect(frame, &client);
    // GetWindowRect gives screen coordinates for all three windows, which is why their edges can
    // be compared directly.
    GetWindowRect(bar->m_hWnd, &barRect);
    GetWindowRect(main->m_hWndMDIClient, &mdi);
    GetWindowRect(main->GetToolBarMgr()->FindToolBar(ID_BAR_DRAW)->m_hWnd, &drawBar);
    // The edges are followed upwards from the status bar. Exact equality rules out both a gap and
    // an overlap between neighbours.
    EXPECT_EQ(drawBar.bottom, barRect.top);
    EXPECT_EQ(mdi.bottom, drawBar.top);
    // With a height of zero the growth expected further down would hold even if hiding the bar
    // changed nothing.
    EXPECT_GT(barRect.bottom - barRect.top, 0);
    RECT clientBefore{};
    // A client rectangle starts at 0, so its bottom is the height. It has to be measured before
    // the bar is hidden.
    GetClientRect(main->m_hWndMDIClient, &clientBefore);

    const std::string ini = (folder.path() / "Pavimo32.ini").string();
    EXPECT_TRUE(enabledInMenu(frame, ID_VIEW_STATUSBAR));
    EXPECT_TRUE(entryOf(popupHolding(frame, ID_VIEW_STATUSBAR), ID_VIEW_STATUSBAR)->checked);
    ASSERT_TRUE(win32::chooseMenuBarItem(frame, ID_VIEW_STATUSBAR));
    // The setting is in the ini right after the choice; the editor need not be closed first.
    EXPECT_EQ(statusbarSetting(ini), "0");
    EXPECT_FALSE(bar->IsWindowVisible());
    GetWindowRect(main->m_hWndMDIClient, &mdi);
    RECT frameClient{};
    GetClientRect(main->m_hWndMDIClient, &frameClient);
    // If the client was 500 high and the bar 20, the client must now be 520 high: the whole height
    // is handed over.
    EXPECT_EQ(frameClient.bottom, clientBefore.bottom + (barRect.bottom - barRect.top))
        << "the client takes the status bar's height";
    EXPECT_FALSE(entryOf(popupHolding(frame, ID_VIEW_STATUSBAR), ID_VIEW_STATUSBAR)->checked);
    // The same command brings the bar back, and the stored value follows it to "1".
    ASSERT_TRUE(win32::chooseMenuBarItem(frame, ID_VIEW_STATUSBAR));
    EXPECT_EQ(statusbarSetting(ini), "1");

    // The Insert key's pane follows the mode.
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_TOGGLE_INSERT);
    // The command was sent straight to the main window, not chosen from a menu, and the pane goes
    // from INS to OVR.
    EXPECT_EQ(bar->GetPaneText(8), CString("OVR"));
}

// The page views reach the frame through their link: the tracking mode and
// the dragged rectangle land in the status bar, the sticky tool is the tool bars' flag, and objects'
// tooltips follow the tool bar manager's option.
TEST_F(MainMenuTest, PageViewsReachTheStatusBarAndTheToolBars) {
    ASSERT_NE(startFrame("0"), nullptr);
    auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    // Fetched once the frame is up, since the checks below expect the calls on the link to arrive
    // in this frame's bars.
    PageViewFrameLink& link = CurrentPageViewFrameLink();
    link.SetTrackingMode(TRACKING_BAND);
    EXPECT_EQ(main->GetStatusBar()->m_nTrackingMode, TRACKING_BAND);
    // A RECT holds four edges, not a position and a size: this one is 40 wide and 20 high, and all
    // four numbers must arrive unchanged.
    link.SetTrackingRect(RECT{10, 20, 50, 40});
    EXPECT_EQ(main->GetStatusBar()->m_rectTracking, CRect(10, 20, 50, 40));
    // This flag is a global and outlives the test. ClearStickyTool leaves it FALSE again.
    g_bStickyTool = TRUE;
    EXPECT_TRUE(link.IsToolSticky());
    link.ClearStickyTool();
    EXPECT_FALSE(g_bStickyTool);
    ASSERT_NE(main->GetToolBarMgr(), nullptr);
    // Both values are tried, because a link that returned a constant would pass with just one of
    // them.
    main->GetToolBarMgr()->m_bToolTips = FALSE;
    EXPECT_FALSE(link.ObjectToolTipsEnabled());
    main->GetToolBarMgr()->m_bToolTips = TRUE;
    EXPECT_TRUE(link.ObjectToolTipsEnabled());
}

TEST_F(MainMenuTest, StatusTextsSwitchTheBarBetweenTextAndProjectPanes) {
    const HWND frame = startFrame("0");
    ASSERT_NE(frame, nullptr);
    auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    CPavimoStatusBar* bar = main->GetStatusBar();

    // A text shows in text mode; an empty direct text changes nothing.
    main->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Copying"));
    // WM_SETMESSAGESTRING takes either a string id in wParam or a text pointer in lParam. This is
    // the direct form; the idle text below is asked for by its id.
    EXPECT_EQ(bar->GetMode(), 1);
    EXPECT_EQ(bar->GetText(), CString("Copying"));
    main->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(bar->GetText(), CString("Copying"));

    // The idle text: project panes only in mode 0 with a project open.
    main->SetStatusMode(0);
    // Mode 0 asks for the project panes, but without a project the bar falls back to text mode and
    // shows "Ready".
    main->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    EXPECT_EQ(bar->GetMode(), 1) << "no project";
    EXPECT_EQ(bar->GetText(), CString("Ready"));
    newProjectThroughWizard();
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    // The same message with the same wanted mode as before; only the open project makes the result
    // 0 this time.
    main->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    EXPECT_EQ(bar->GetMode(), 0);
    main->SetStatusMode(1);
    EXPECT_EQ(bar->GetMode(), 1);
    // Changing the mode asks for the idle text again by a message that is handled later. The queue
    // has to run empty here to show that this late message does not switch the bar back to the
    // project panes.
    win32::DialogPilot::settle();  // the idle text it asked for again
    EXPECT_EQ(bar->GetMode(), 1);
    EXPECT_EQ(bar->GetText(), CString("Ready"));

    // Only pane 511 carries the text.
    bar->SendMessage(WM_PAVSTATUS_TEXT, 12, reinterpret_cast<LPARAM>("other pane"));
    // The pane number travels in wParam. The text sent for pane 12 is ignored, so the bar still
    // shows the earlier one.
    EXPECT_EQ(bar->GetText(), CString("Ready"));

    const auto pictures = testsupport::dialogPictureFolder();
    EXPECT_TRUE(win32::renderWindowToPng(frame, (pictures / "Pavimo_StatusBar.png").string()));
}

}  // namespace

namespace {

// The bridge item is kept right in the frame's own menu and in the menus the
// templates show, whichever is on screen.
TEST_F(MainMenuTest, TheBridgeItemFollowsThePluginInEveryMenuOfTheMainWindow) {
    const HWND frame = startFrame("0");
    ASSERT_NE(frame, nullptr);
    auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    // The frame's default menu and the templates' shared menus are separate handles, and just one
    // of them is on screen at a time. A change made through GetMenu alone would miss the others.
    std::vector<HMENU> menus{main->m_hMenuDefault};
    for (CDocTemplate* docTemplate : app->m_pDocManager->GetTemplates())
        if (auto* multi = dynamic_cast<CMultiDocTemplate*>(docTemplate); multi && multi->m_hMenuShared)
            menus.push_back(multi->m_hMenuShared);
    // Makes sure that at least one template menu was found; otherwise the loops below would test
    // the frame's own menu and nothing else.
    ASSERT_GE(menus.size(), 2u);
    // The test puts the item in itself, because the menus do not hold it by default. It goes into
    // the first popup, where a lookup by command still finds it.
    for (HMENU menu : menus) AppendMenu(GetSubMenu(menu, 0), MF_STRING, 32861, "Bridge");
    // The item must survive a call without the bit and go with it, so the removal is shown to
    // depend on the flag and not on the call as such.
    EXPECT_FALSE(UpdateBridgeSetupMenu(0, nullptr)) << "without bit 0x02 nothing changes";
    for (HMENU menu : menus) EXPECT_NE(GetMenuState(menu, 32861, MF_BYCOMMAND), UINT(-1));
    EXPECT_TRUE(UpdateBridgeSetupMenu(0x02, nullptr));
    for (HMENU menu : menus) EXPECT_EQ(GetMenuState(menu, 32861, MF_BYCOMMAND), UINT(-1));
    // Asked once more through the window, for the menu that is on screen now.
    EXPECT_FALSE(offers(frame, 32861));
}

}  // namespace

namespace {

// The alarm list, alarm class and recipe windows show a menu of their own
// with the main menu's commands.
TEST_F(MainMenuTest, TheGridEditorsHaveMenusOfTheirOwn) {
    ASSERT_NE(startFrame("0"), nullptr);
    const auto& templates = app->m_pDocManager->GetTemplates();
    // The exact number is checked so that a template added or lost is noticed here; the loop alone
    // would accept any number.
    ASSERT_EQ(templates.size(), 4u);
    std::vector<HMENU> seen;
    for (CDocTemplate* docTemplate : templates) {
        auto* multi = dynamic_cast<CMultiDocTemplate*>(docTemplate);
        ASSERT_NE(multi, nullptr);
        ASSERT_NE(multi->m_hMenuShared, nullptr);
        // The commands tested here and on the next line are About and New Window, as the table in
        // the last test shows. They stand for the main menu's commands in each template's menu.
        EXPECT_NE(GetMenuState(multi->m_hMenuShared, 57664, MF_BYCOMMAND), UINT(-1));
        EXPECT_NE(GetMenuState(multi->m_hMenuShared, 57648, MF_BYCOMMAND), UINT(-1));
        // Only the handles of earlier templates are in the list at this point, so any match means
        // that two templates share one menu.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), multi->m_hMenuShared), 0) << "each template has its own";
        seen.push_back(multi->m_hMenuShared);
    }
}

}  // namespace

namespace {

// Every command the program gives a menu text stands in the project's menus
// with that text, under the popup its texts name where they name one, and
// the frame's routing reaches a handler for it; the commands that are meant
// to be taken out of the menus are in none.
TEST_F(MainMenuTest, TheProjectsMenusHoldEachCommandWithItsTextAndAHandler) {
    // Forth is switched on because the table expects its Configure item; with "0" the frame would
    // take that item out and its row would fail.
    const HWND window = startFrame("1");
    ASSERT_NE(window, nullptr);
    newProjectThroughWizard();
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    // The path names the popups from the bar downwards, joined by " > ". Path and text keep their
    // ampersands and tabs, so a changed access key or shortcut fails the row as well.
    struct Row {
        const char* path;
        UINT command;
        const char* text;
    };
    const Row rows[] = {
        {"&File", 57600, "&New\tCtrl+N"},
        {"&File", 57601, "&Open...\tCtrl+O"},
        {"&File", 57603, "&Save\tCtrl+S"},
        {"&File", 57604, "Save &As..."},
        {"&File", 57607, "&Print...\tCtrl+P"},
        {"&File", 32996, "Print Pre&view"},
        {"&File", 32854, "&Printer Setup..."},
        {"&File", 32856, "&Triggers..."},
        {"&File", 33233, "Export"},  // the project's strings
        {"&File", 33215, "Import"},
        {"&Edit", 57643, "&Undo\tCtrl+Z"},
        {"&Edit", 57644, "&Redo\tCtrl+Y"},
        {"&Edit", 57635, "Cu&t\tCtrl+X"},
        {"&Edit", 57634, "&Copy\tCtrl+C"},
        {"&Edit", 57637, "&Paste\tCtrl+V"},
        {"&Edit", 32966, "&Delete"},
        {"&Edit", 32769, "Select &All\tCtrl+A"},
        {"&Edit", 33044, "&Select Covered Object"},
        {"&Edit", 32976, "&Edit..."},
        {"&Edit", 32975, "P&roperties..."},
        {"&Edit > Align", 33056, "&Left"},
        {"&Edit > Align", 33057, "Horiz &Center"},
        {"&Edit > Align", 33058, "&Right"},
        {"&Edit > Align", 33059, "&Top"},
        {"&Edit > Align", 33060, "&Vert Center"},
        {"&Edit > Align", 33061, "&Bottom"},
        {"&Edit > Make Same Size", 33072, "&Width"},
        {"&Edit > Make Same Size", 33073, "&Height"},
        {"&Edit > Make Same Size", 33074, "&Both"},
        {"&Edit > Change Order", 33045, "Move &Forward"},
        {"&Edit > Change Order", 33046, "Move to F&ront"},
        {"&Edit > Change Order", 33047, "Move &Back"},
        {"&Edit > Change Order", 33048, "Move to B&ack"},
        {"&Edit", 33104, "&Group"},
        {"&Edit", 33105, "&UnGroup"},
        {"&Edit", 33043, "&Size to Fit"},
        {"&Edit", 33168, "Convert to Text"},
        {"&Edit", 32811, "&Objects Font..."},
        {"&Edit", 33123, "Enable All &Languages"},
        {"&Edit", 33288, "Locate Macro"},
        {"&View", 32823, "&Workspace"},
        {"&View", 59393, "&Status Bar"},
        {"&View", 32825, "&Toolbars..."},
        {"&View", 32857, "&Customize..."},
        {"&View", 32824, "&Full Screen"},
        {"&View", 33171, "Zoom In"},
        {"&View", 33172, "Zoom Out"},
        {"&View", 33090, "&Layers..."},
        {"&Insert", 33019, "&Text"},
        {"&Insert", 33027, "&Line"},
        {"&Insert", 33021, "&Rectangle"},
        {"&Insert", 33022, "&SVG Line"},
        {"&Insert", 33023, "SVG R&ectangle"},
        {"&Insert", 33029, "&Oval"},
        {"&Insert", 33036, "Color Bo&x"},
        {"&Insert", 33037, "&Bitmap"},
        {"&Insert", 32780, "&Numeric/ASCII...\tCtrl+I"},
        {"&Insert", 32781, "&Bargraph..."},
        {"&Insert", 32782, "&Message..."},
        {"&Insert", 32783, "&Attribute..."},
        {"&Insert", 32846, "&Date...\tCtrl+D"},
        {"&Insert", 32850, "&Time...\tCtrl+T"},
        {"&Insert", 32802, "Dynamic &Graphics..."},
        {"&Insert", 32849, "&Recipe Menu\tCtrl+R"},
        {"&Insert", 32827, "&Panel Key Button"},
        {"&Insert", 32828, "&ASCII Key Button"},
        {"&Insert", 32829, "P&ush Button"},
        {"&Insert", 32830, "&Illuminated Push Button"},
        {"&Insert", 32831, "&Selector Switch"},
        {"&Insert", 32832, "I&ndicator Light"},
        {"&Insert", 32833, "&Generic Command Button"},
        {"&Insert", 32988, "&Meter Instrument"},
        {"&Insert", 32995, "Trend &Window"},
        {"&Insert", 32989, "Tr&end Time Field"},
        {"&Insert", 33185, "&Video Input"},
        {"&Insert", 32847, "&Special Characters..."},
        {"&Insert", 32800, "&Import Bitmap Graphics..."},
        {"&Page", 32839, "&Insert Page\tAlt+Ins"},
        {"&Page", 32840, "&Add Page\tF7"},
        {"&Page", 32841, "&Delete Page\tShift+F7"},
        {"&Page", 32842, "&Go to Page\tCtrl+G"},
        {"&Page", 32843, "&Previous Page\tPage Up"},
        {"&Page", 32844, "&Next Page\tPage Down"},
        {"&Page", 32845, "Page &Options..."},
        {"&Page", 32774, "&Recipe Configuration..."},
        {"&Page", 32821, "C&urrent Page Mode"},
        {"&Page", 32812, "&Data Entry Screen"},
        {"&Page", 32813, "&Command Menu"},
        {"&Page", 32814, "&System"},
        {"&Page", 32815, "&Password"},
        {"&Page", 32816, "D&irect Access"},
        {"&Page", 32817, "&Di&rect Page Selection"},
        {"&Page", 32818, "&Time && Date"},
        {"&Page", 32819, "&Alarm Page"},
        {"&Page", 32820, "&Event Page"},
        {"P&roject", 32771, "&Languages..."},
        {"P&roject", 32770, "Ne&xt Language\tShift+Ctrl+L"},
        {"P&roject", 32773, "&Memory Use\tCtrl+M"},
        {"P&roject", 32775, "&Reports..."},
        {"P&roject", 32793, "&Passwords..."},
        {"P&roject", 32994, "Trend &Buffers..."},
        {"P&roject", 33114, "Time scheduler triggers"},
        {"P&roject", 32985, "Configure Forth &Interpreter"},
        {"P&roject", 32801, "&Graphics Library Manager..."},
        {"P&roject", 33173, "ReplaceImage(s)"},
        {"P&roject", 33214, "Validate Project Data"},
        {"P&roject", 33238, "Swap Protocols"},
        {"P&roject", 33110, "Export to &TagDB"},
        {"P&roject", 32987, "Configure &Tag Dictionaries..."},
        {"P&roject", 33224, "Connect to Tags"},
        {"P&roject", 32983, "Tag &Validation"},
        {"Pa&nel", 32788, "Panel &Setup..."},
        {"Pa&nel", 32790, "&Panel Font...\tCtrl+F"},
        {"Pa&nel", 32797, "&Network Setup..."},
        {"Pa&nel", 32789, "&Configure Controller...\tCtrl+Alt+P"},
        {"Pa&nel", 32965, "Panel Controller &Interface..."},
        {"&Transfers", 32794, "&Download\tF2"},
        {"&Transfers", 32795, "&Upload\tF3"},
        {"&Transfers", 33017, "Check Firmware &Versions"},
        {"&Transfers", 32834, "&Options..."},
        {"&Transfers > &Transfer", 33003, "Do&wnload to Card (MirLOAD)"},
        {"&Transfers > &Transfer", 33301, "Dow&nload to USB"},
        {"&Transfers > &Transfer", 33302, "Uploa&d from USB"},
        {"&Transfers > &Transfer", 32796, "&Get Panel Resources\tF4"},
        {"&Transfers > &Transfer", 33187, "Pick Panel"},
        {"&Transfers > &Transfer", 33184, "Switch To Configuration mode\tF8"},
        {"&Transfers > &Transfer", 33183, "Switch To Operation mode\tF9"},
        {"&Transfers > &Transfer > &Remote passthrough", 32776, "&Configuration Mode"},
        {"&Transfers > &Transfer > &Remote passthrough", 32777, "&Start"},
        {"&Transfers > &Transfer > &Remote passthrough", 32791, "Sto&p"},
        {"&Transfers > &Transfer", 32809, "D&ial..."},
        {"&Transfers > &Transfer", 32810, "&Hang Up"},
        {"&Transfers > &Advanced", 33009, "&Format Card (MirLOAD)"},
        {"&Transfers > &Advanced", 33005, "Erase &Protocols in Panel"},
        {"&Transfers > &Advanced", 33008, "Erase &NiceFonts in Panel"},
        {"&Transfers > &Advanced", 33102, "FW &Rescue Mode"},
        {"T&ools", 33079, "&Tag Editor"},
        {"T&ools", 32835, "&GlyphBench"},
        {"T&ools", 33106, "&Keypad Pavimo"},
        {"T&ools", 33052, "&Options..."},
        {"&Window", 57648, "&New Window"},  // its update handler disables it
        {"&Help", 32838, "&Contents"},
        {"&Help", 57664, "About Pavimo"},  // the brand string the frame sets
    };
    // Each pop-up opened once, as a person sees it: the update handlers have
    // taken out what they take out.
    for (int position = 0; position < ::GetMenuItemCount(::GetMenu(window)); ++position)
        win32::openMenuBarPopup(window, position);
    // Read after the popups have been opened, since an update handler can remove its item at that
    // moment. Read earlier, the list would still hold such items.
    const auto items = testsupport::menuItems(::GetMenu(window));
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.path << " > " << row.text);
        // Path and text are checked together, so an item with the right text under the wrong popup
        // fails too.
        EXPECT_TRUE(testsupport::holds(items, row.command, {row.path, row.text})) << row.command << " is not there";
        // With a handler record passed in, OnCmdMsg only looks up the handler and does not call
        // it. Without the record the loop would really run each command, with its dialogs and its
        // changes to the project. An item that is greyed can still pass, as New Window does.
        AFX_CMDHANDLERINFO handler{};
        EXPECT_TRUE(frame->OnCmdMsg(row.command, CN_COMMAND, nullptr, &handler)) << row.command << " has no handler";
    }
    // Given a menu text, taken out of the menus by what the program does.
    const std::pair<UINT, const char*> leftOut[] = {
        {32792, "&Alarms...: the frame deletes it at creation and when a project opens"},
        {32836, "&Keyboard Macro Editor...: the same; its key reaches an empty handler"},
        {33309, "Repeat &Last Download: the frame deletes it"},
        {33310, "&Continue Interrupted Download: the frame deletes it"},
        {33311, "Trace SSFDC Info: the frame deletes it"},
        {33304, "Configure Camera Channels: its update handler always removes it"},
        {32861, "Personal Computer &Bridge Setup ...: put before the Data Transfer item, which no menu has"},
        {33177, "Disable: an object's own item of the object menu, not of the main menu"},
        {33163, "Display Old Value: the data-entry page's menu"},
    };
    for (const auto& [command, why] : leftOut) EXPECT_EQ(items.count(command), 0u) << why;
}

}  // namespace
