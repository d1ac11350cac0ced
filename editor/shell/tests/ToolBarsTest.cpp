// The main frame's tool bars: the default bars and their buttons, the places
// kept under "PavimoBarState" from one start to the next, the zoom typed into
// its combo box and the bars' context menu.
#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include "EditorFixture.h"
#include "shell/frame/MainFrame.h"
#include "drawcore/PanelColours.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PageViewFrameLink.h"
#include "shell/bars/PavToolBar.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/StripPictures.h"
#include "win32/user_settings.h"
#include "win32ui/application.h"
#include "win32ui/htmlhelp.h"
#include "shell/bars/PavimoStatusBar.h"

namespace {

using shelltest::EditorFixture;

class ToolBarsTest : public EditorFixture {
protected:
    // The frame is passed in because several tests start a second one, and a bar of the first must
    // not be used after that.
    CToolBar* bar(CMainFrame* frame, UINT id) { return frame->GetToolBarMgr()->FindToolBar(id); }
    static std::vector<UINT> commandsOf(CToolBar* toolBar) {
        std::vector<UINT> commands;
        for (int i = 0; i < toolBar->GetCount(); ++i) {
            UINT id = 0, style = 0;
            int image = 0;
            toolBar->GetButtonInfo(i, id, style, image);
            // A combo box stands in a button that may carry the separator style, so the style
            // alone does not make a gap. A separator without a control becomes 0; one with a
            // control keeps its command, as 32805 does in "Primary".
            commands.push_back((style & TBBS_SEPARATOR) && toolBar->GetButtonControl(id) == nullptr ? 0 : id);
        }
        return commands;
    }
};

TEST_F(ToolBarsTest, TheDefaultBarsHaveTheirButtonsTitlesAndPlaces) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT id;
        const char* title;
        DWORD side;
        bool floating;
        bool visible;
        std::vector<UINT> buttons;
    };
    // The order of the buttons counts, and a 0 stands for a gap. For a floating bar the side is
    // not compared, so the side given for "Full Screen" has no effect on the test. Hidden buttons
    // are listed too: 32792 and 32836 appear under "Secondary" although they are expected hidden
    // further down.
    const Case cases[] = {
        {59392, "Primary", CBRS_ALIGN_TOP, false, true,
         {57600, 57601, 57603, 57607, 0, 57635, 57634, 57637, 0, 57643, 57644, 0, 32805, 32778, 33167, 32779, 0, 32970}},
        {59397, "Secondary", CBRS_ALIGN_TOP, false, true,
         {32788, 32789, 32797, 32790, 32836, 32792, 32793, 0, 32794, 32795, 32796, 33187, 33184, 33183, 0, 32800, 32801}},
        {59399, "Full Screen", CBRS_ALIGN_TOP, true, false, {32824, 0, 32778, 32779}},
        {59400, "Tools", CBRS_ALIGN_TOP, false, false, {33124, 33125, 33126, 33127, 33128, 33129, 33130, 33131, 33132}},
        {59401, "Touchcells & Objects", CBRS_ALIGN_RIGHT, false, true,
         {33024, 33025, 0, 33019, 33022, 33027, 33023, 33021, 33029, 33037, 33036, 0, 32827, 32828, 32829, 32830,
          32833, 32831, 0, 32832, 32988, 32995, 33185}},
        {59403, "Field Objects", CBRS_ALIGN_RIGHT, false, true, {32780, 32781, 32782, 32802, 32783, 32850, 32846, 32989}},
        {59402, "Draw Commands", CBRS_ALIGN_BOTTOM, false, true,
         {33050, 33054, 33092, 0, 33065, 33071, 33076, 33104, 33105, 0, 33069, 33070, 33078, 0, 32993, 32992, 32991,
          0, 32971, 33094, 33090}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CToolBar* toolBar = bar(frame, c.id);
        ASSERT_NE(toolBar, nullptr);
        EXPECT_NE(dynamic_cast<CPavToolBar*>(toolBar), nullptr);
        CString title;
        toolBar->GetWindowText(title);
        EXPECT_EQ(title, CString(c.title));
        EXPECT_EQ(commandsOf(toolBar), c.buttons);
        const auto* place = frame->FindBarPlace(toolBar);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->floating, c.floating);
        if (!c.floating) EXPECT_EQ(place->side, c.side);
        EXPECT_EQ(frame->IsBarVisible(toolBar) != FALSE, c.visible);
    }
    // The secondary bar docks to the right of the primary one.
    RECT primary{}, secondary{};
    bar(frame, 59392)->GetWindowRect(&primary);
    bar(frame, 59397)->GetWindowRect(&secondary);
    // Either the bar starts where the primary one ends, or, when the row has no room for both, it
    // stands on a row below. Both count as docked after it.
    EXPECT_TRUE(secondary.left == primary.right || secondary.top >= primary.bottom);

    // The combo boxes stand in the bars with their control ids.
    const std::pair<UINT, int> combos[] = {{32805, 307}, {32970, 306}, {32971, 303}, {33167, 181}};
    for (const auto& [command, control] : combos) {
        CWnd* combo = frame->GetToolBarMgr()->FindButtonControl(command);
        ASSERT_NE(combo, nullptr) << command;
        EXPECT_EQ(combo->GetDlgCtrlID(), control);
    }

    // What this build does not offer has no button.
    EXPECT_TRUE(bar(frame, 59397)->IsButtonHidden(32792));
    EXPECT_TRUE(bar(frame, 59397)->IsButtonHidden(32836));
    // This button depends on a feature flag: it must be hidden exactly when bit 0x02 is off.
    // Comparing the two conditions lets the test hold for either setting.
    EXPECT_EQ(bar(frame, 59397)->IsButtonHidden(32797) != FALSE, (app->GetFeatureFlags() & 0x02) == 0);
    EXPECT_FALSE(bar(frame, 59397)->IsButtonHidden(32793));

    // The owner's flag of a command's buttons.
    frame->SetCommandButtonFlag(32778, TRUE);
    // 32778 has a button in both of these bars, "Primary" and "Full Screen", and one call on the
    // frame has to reach both of them.
    for (UINT id : {59392u, 59399u}) {
        CToolBar* toolBar = bar(frame, id);
        EXPECT_EQ(toolBar->GetButtonFlags(toolBar->CommandToIndex(32778)), DWORD(TBBS_OWNERFLAG));
    }
    frame->SetCommandButtonFlag(32778, FALSE);
    EXPECT_EQ(bar(frame, 59392)->GetButtonFlags(bar(frame, 59392)->CommandToIndex(32778)), 0u);
}

// Needs the bitmap resources only, so it runs without the fixture and without a started editor.
TEST(ToolBarPicturesTest, EveryButtonOfAStripHasAPictureOfItsOwn) {
    struct Strip {
        int id;
        int width, height, count;
    };
    // Each small strip and its large twin, then the drop-down buttons' strips.
    const Strip strips[] = {
        {215, 16, 15, 11}, {216, 24, 23, 11}, {217, 16, 15, 15}, {218, 24, 23, 15}, {223, 16, 15, 20},
        {242, 24, 23, 20}, {226, 16, 15, 8},  {224, 24, 23, 8},  {432, 16, 15, 16}, {434, 24, 23, 16},
        {451, 16, 15, 9},  {450, 24, 23, 9},  {222, 16, 15, 5},  {221, 24, 23, 5},  {220, 16, 15, 7},
        {219, 24, 23, 7},  {440, 16, 15, 1},  {441, 24, 23, 1},  {445, 16, 15, 6},  {1066, 16, 15, 3},
        {1067, 16, 15, 4},
    };
    for (const Strip& strip : strips) {
        const QImage image = testsupport::ResourceBitmapImage(strip.id);
        // The pictures lie side by side in one row, so the width is the picture width times the
        // count. Strip 215 must be 16 * 11 = 176 wide and 15 high. A strip that lacks a picture,
        // or has one too many, fails here before the pictures are compared.
        EXPECT_EQ(image.size(), QSize(strip.width * strip.count, strip.height)) << strip.id;
        testsupport::ExpectPicturesTellApart(image, strip.width, "bitmap " + std::to_string(strip.id));
    }
}

// A button the pointer rests on tells what it does: the tip and the status
// prompt are the two parts of its command's string.
TEST_F(ToolBarsTest, AButtonUnderThePointerShowsItsTipAndPrompt) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CPavimoStatusBar* status = frame->GetStatusBar();
    const struct {
        UINT bar, command;
        const char* tip;
        const char* prompt;
    } cases[] = {
        {59401, 33019, "Text", "Create text"},
        {59401, 33029, "Oval", "Create a oval"},
        {59401, 32995, "Trend Window", "Create Trend Window"},
    };
    for (const auto& c : cases) {
        CToolBar* toolBar = bar(frame, c.bar);
        ASSERT_NE(toolBar, nullptr);
        EXPECT_TRUE(toolBar->GetBarStyle() & CBRS_TOOLTIPS);
        RECT button{};
        toolBar->GetItemRect(toolBar->CommandToIndex(c.command), &button);
        // The message takes client coordinates of the bar, and the middle of the button is used so
        // that a change of a border width does not move the point to a neighbour.
        toolBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2));
        EXPECT_EQ(win32::windowToolTip(toolBar->m_hWnd), c.tip);
        EXPECT_EQ(status->GetText(), CString(c.prompt));
        // A point outside the client area stands for the pointer leaving the bar. Without this
        // step the prompt of one case would still be showing when the next one begins.
        toolBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-1, -1));
        EXPECT_EQ(status->GetText(), CString("Ready")) << "the idle prompt once the pointer left";
    }
}

TEST_F(ToolBarsTest, ThePlacesOfTheBarsAreKeptForTheNextStart) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    // Each of the four calls turns a default round: "Primary" starts visible, "Tools" hidden,
    // "Field Objects" docked on the right and "Draw Commands" at the bottom. A second start that
    // falls back to the defaults therefore fails the checks below.
    frame->ShowControlBar(bar(frame, 59392), FALSE);
    frame->ShowControlBar(bar(frame, 59400), TRUE);
    frame->FloatControlBar(bar(frame, 59403), CPoint(140, 160));
    frame->DockControlBar(bar(frame, 59402), CBRS_ALIGN_LEFT);
    RECT floated{};
    // The place is read back from the floating frame and later compared with the new one, so the
    // test does not depend on how the frame lays itself around the point (140, 160).
    frame->FindBarPlace(bar(frame, 59403))->floatFrame->GetWindowRect(&floated);
    // The frame and its bars end here. The second half looks each bar up again through the new
    // frame, and only the plain rectangle is carried over.
    closeFrame();

    frame = startFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsBarVisible(bar(frame, 59392)));
    EXPECT_TRUE(frame->IsBarVisible(bar(frame, 59400)));
    const auto* fields = frame->FindBarPlace(bar(frame, 59403));
    ASSERT_TRUE(fields->floating);
    RECT again{};
    fields->floatFrame->GetWindowRect(&again);
    EXPECT_EQ(again.left, floated.left);
    EXPECT_EQ(again.top, floated.top);
    EXPECT_EQ(frame->FindBarPlace(bar(frame, 59402))->side, DWORD(CBRS_ALIGN_LEFT));
}

TEST_F(ToolBarsTest, ADamagedBarStateLeavesTheDefaultPlaces) {
    struct Case {
        const char* name;
        std::function<void(CWinApp*)> damage;
    };
    const Case cases[] = {
        {"count out of reason", [](CWinApp* a) { a->WriteProfileInt("PavimoBarState-Summary", "Bars", -4); }},
        {"unknown bar and side",
         [](CWinApp* a) {
             // Two bars are announced. The first has an id that no bar of the frame has, the
             // second is the primary bar with a dock side that is none of the known ones.
             a->WriteProfileInt("PavimoBarState-Summary", "Bars", 2);
             a->WriteProfileInt("PavimoBarState-Bar0", "BarID", 4711);
             a->WriteProfileInt("PavimoBarState-Bar1", "BarID", 59392);
             a->WriteProfileInt("PavimoBarState-Bar1", "DockSide", 7);
         }},
        {"buttons not numbers",
         [](CWinApp* a) {
             a->WriteProfileInt("PavimoBarState-TBMgr", "Bars", 1);
             // A valid command, 57600, is followed by a text and by a number too large for a
             // command. The bar must still come up with its 18 default buttons and not with the
             // one that could be read.
             a->WriteProfileString("PavimoBarState-TBMgr", "Bar0", "59392:57600,x,99999999");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame* frame = startFrame();
        ASSERT_NE(frame, nullptr);
        // A null entry name removes the whole section, so the case does not build on a summary
        // kept by an earlier start.
        AfxGetApp()->WriteProfileString("PavimoBarState-Summary", nullptr, nullptr);
        c.damage(AfxGetApp());
        // Ended by hand: first the window, then ExitInstance, then the application object.
        // DestroyWindow sends no WM_CLOSE, so nothing that hangs on closing the frame runs between
        // the damage and the next start.
        app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
        frame = startFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->FindBarPlace(bar(frame, 59392))->side, DWORD(CBRS_ALIGN_TOP));
        EXPECT_TRUE(frame->IsBarVisible(bar(frame, 59392)));
        // The count includes separators and combos: the list of "Primary" in the first test has 18
        // entries.
        EXPECT_EQ(bar(frame, 59392)->GetCount(), 18);
        // The same ending again, so that the next case begins without an application.
        app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(ToolBarsTest, TheContextMenuOffersFloatingInTheMainWindowToBarsThatMay) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    // From here on the popup menus are recorded in the sink and answered from its queue. A right
    // click sent below returns with the menu already finished.
    win32::PopupMenuSink menus;
    CToolBar* primary = bar(frame, 59392);
    primary->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
    ASSERT_EQ(menus.shown().size(), 1u);
    // Without the style that allows floating in the main window, the menu has the docking entry
    // and nothing else, not even a separator.
    ASSERT_EQ(menus.shown()[0].items.size(), 1u);
    EXPECT_EQ(menus.shown()[0].items[0].id, UINT(ID_BAR_ALLOW_DOCKING));

    primary->m_dwExStyle = CBRS_EX_ALLOW_MDI_FLOAT;
    frame->FloatControlBar(primary, CPoint(50, 80));
    // The choice has to be queued before the click, because the menu is opened and answered while
    // SendMessage runs.
    menus.queueChoice(ID_BAR_FLOAT_IN_MAIN);
    primary->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
    ASSERT_EQ(menus.shown().size(), 2u);
    const auto& offered = menus.shown()[1].items;
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_TRUE(offered[1].separator);
    EXPECT_EQ(offered[2].id, UINT(ID_BAR_FLOAT_IN_MAIN));
    // The recorded menu shows the state before the choice took effect, so the entry is unchecked
    // here while the bar's place already says that it floats inside. The check mark is seen the
    // next time the menu opens.
    EXPECT_FALSE(offered[2].checked);
    EXPECT_TRUE(frame->FindBarPlace(primary)->floatInMain);
    // Floating inside means that the floating frame is a child of the MDI client, not merely
    // placed over it.
    EXPECT_EQ(::GetParent(frame->FindBarPlace(primary)->floatFrame->m_hWnd), frame->m_hWndMDIClient);

    // Floating inside the main window it cannot be docked from the menu.
    primary->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
    ASSERT_EQ(menus.shown().size(), 3u);
    EXPECT_FALSE(menus.shown()[2].items[0].enabled);
    EXPECT_TRUE(menus.shown()[2].items[2].checked);
}

TEST_F(ToolBarsTest, ADoubleClickOnAToolMakesItSticky) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    // The flag is global and outlives the frame. It is cleared before the click so that the click
    // must set it, and cleared again afterwards so that no later test begins with a sticky tool.
    g_bStickyTool = FALSE;
    bar(frame, 59401)->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(g_bStickyTool);
    g_bStickyTool = FALSE;
}

}  // namespace

namespace {

using shelltest::EditorFixture;

class WorkspaceAndToolsTest : public EditorFixture {
protected:
    // Popups and separators are passed over, since their id stands for no command. The result
    // points into the given vector, which must therefore live as long as the result is used; null
    // when the command is not there.
    static const win32::PopupMenuEntry* entryOf(const std::vector<win32::PopupMenuEntry>& entries, UINT command) {
        for (const auto& entry : entries)
            if (entry.id == command && !entry.popup && !entry.separator) return &entry;
        return nullptr;
    }
    // Finds the menu by a command it holds, not by its position in the bar, and so opens the
    // popups from the left until 33079 turns up. Opening matters as well: the user tools are added
    // on that occasion, so a second call shows whether they are added twice. Empty when no menu
    // has the command.
    std::vector<win32::PopupMenuEntry> toolsMenu(HWND frame) {
        for (int position = 0; position < GetMenuItemCount(GetMenu(frame)); ++position) {
            auto entries = win32::openMenuBarPopup(frame, position);
            if (entryOf(entries, 33079) != nullptr) return entries;
        }
        return {};
    }
};

TEST_F(WorkspaceAndToolsTest, TheWorkspaceDocksLeftWithTheProjectTabActiveAndToggles) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CProjectWkspWnd* workspace = frame->GetWorkspace();
    ASSERT_NE(workspace->m_hWnd, nullptr);
    EXPECT_EQ(workspace->GetDlgCtrlID(), 3182);
    const auto* place = frame->FindBarPlace(workspace);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->side, DWORD(CBRS_ALIGN_LEFT));
    RECT rect{};
    workspace->GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 260);
    CString title;
    workspace->GetWindowText(title);
    EXPECT_EQ(title, CString("Project Workspace"));

    // Three tabs; the last added, Project, is the active one.
    CTabWnd& tabs = workspace->GetTabWnd();
    ASSERT_EQ(tabs.GetTabCount(), 3);
    EXPECT_EQ(tabs.GetActiveTab(), 2);
    EXPECT_EQ(tabs.GetActiveWnd(), workspace->GetProjectTree());
    EXPECT_EQ(workspace->GetProjectTree()->GetDlgCtrlID(), 3183);
    // Each catalogue window has its folder. (Where a user's new catalogues go is
    // the catalogue managers' own test: this editor runs from a program folder
    // of its own, outside the one the user's folders mirror.)
    EXPECT_NE(std::string(workspace->GetGraphicsCatalogue()->GetFolder().GetString()).find("Symbols"),
              std::string::npos);
    EXPECT_NE(std::string(workspace->GetStockObjects()->GetFolder().GetString()).find("Stock Objects"),
              std::string::npos);

    // The model's notifications reach the tree unchanged.
    struct Notification : MvcCommand {
        // A stand-alone notification type; the test compares its address, not what it contains.
        UINT GetTypeID() const override { return 1; }
    } notification;
    // OnUpdate is called directly, without a document. The way from an open project through its
    // observers has a test of its own further down.
    workspace->OnUpdate(nullptr, &notification);
    EXPECT_EQ(workspace->GetProjectTree()->GetLastNotification(), &notification);

    const auto picture = testsupport::dialogPictureFolder() / "Pavimo_MainFrameBars.png";
    // The picture is for a person to look at. The test itself asks no more than that it could be
    // written.
    EXPECT_TRUE(win32::renderWindowToPng(frame->m_hWnd, picture.string()));

    // 32823 hides and shows it, checked while it shows.
    RECT mdiBefore{}, mdiAfter{};
    GetWindowRect(frame->m_hWndMDIClient, &mdiBefore);
    ASSERT_TRUE(win32::chooseMenuBarItem(frame->m_hWnd, 32823));
    EXPECT_FALSE(frame->IsBarVisible(workspace));
    GetWindowRect(frame->m_hWndMDIClient, &mdiAfter);
    // The MDI client takes over the room on the left that the hidden workspace gives up, so its
    // left edge moves to the left.
    EXPECT_LT(mdiAfter.left, mdiBefore.left);
    ASSERT_TRUE(win32::chooseMenuBarItem(frame->m_hWnd, 32823));
    EXPECT_TRUE(frame->IsBarVisible(workspace));
}

TEST_F(WorkspaceAndToolsTest, UserToolsFollowTheToolsMenuAndRunWhenTheyExist) {
    const std::string toolFile = (folder.path() / "Tools.dat").string();
    SECUserTool missing;
    missing.menuText = "&Missing";
    // The path lies in the test's own folder, where nothing creates such a program, so starting it
    // must fail on any machine.
    missing.command = (folder.path() / "no-such-program").string().c_str();
    SECUserTool shell;
    shell.menuText = "&Shell";
    shell.command = "/bin/true";
    // The file has to be written before the frame starts, for the tools are expected in the menu
    // right after the start. The check of the path below makes sure that the editor reads this
    // very file.
    ASSERT_TRUE(SaveUserToolFile(toolFile, {missing, shell}));
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetToolBarMgr()->GetToolFilePath(), toolFile);

    const auto menu = toolsMenu(frame->m_hWnd);
    // Tools get their commands by position, counted from 33124: "&Missing" has 33124 and "&Shell"
    // 33125. 33126 would be a third tool, which the file does not have.
    ASSERT_NE(entryOf(menu, 33124), nullptr);
    EXPECT_EQ(entryOf(menu, 33124)->text, "&Missing");
    EXPECT_EQ(entryOf(menu, 33125)->text, "&Shell");
    EXPECT_EQ(entryOf(menu, 33126), nullptr);
    EXPECT_EQ(menu.back().id, 33125u) << "the tools come last";
    EXPECT_EQ(toolsMenu(frame->m_hWnd).size(), menu.size()) << "opened again, the tools are not added twice";

    CCmdUI third;
    third.m_nID = 33126;
    third.DoUpdate(frame, FALSE);
    EXPECT_FALSE(third.m_bEnabled);

    // The working tool runs first, so an empty list of message boxes proves that it raised none.
    // After that the count of 1 belongs to the missing tool.
    frame->SendMessage(WM_COMMAND, 33125);
    EXPECT_TRUE(boxes.shown().empty());
    frame->SendMessage(WM_COMMAND, 33124);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Could not execute tool");
    // 33130 would be the tool at index 6, far behind the two that exist. It must neither run
    // anything nor bring up a second message.
    frame->SendMessage(WM_COMMAND, 33130);
    EXPECT_EQ(boxes.shown().size(), 1u) << "a tool beyond the list is ignored";

    // An empty list removes the file.
    frame->GetToolBarMgr()->GetUserTools().clear();
    EXPECT_TRUE(frame->GetToolBarMgr()->SaveUserTools());
    EXPECT_FALSE(std::filesystem::exists(toolFile));
}

TEST_F(WorkspaceAndToolsTest, ADamagedToolFileGivesTheToolsReadBeforeTheDamage) {
    const std::string toolFile = (folder.path() / "Tools.dat").string();
    SECUserTool tool;
    tool.menuText = "One";
    tool.command = "/bin/true";
    tool.arguments = "-x";
    tool.initialDirectory = "/tmp";
    // Both tools are the same, so a tool that is read back can be checked against the same values
    // whichever of the two it is.
    ASSERT_TRUE(SaveUserToolFile(toolFile, {tool, tool}));
    const auto whole = std::filesystem::file_size(toolFile);
    // The sizes go down because each round cuts the file left by the round before. With one byte
    // missing the second tool can no longer be whole, so one tool is the most that may come back.
    for (std::uintmax_t size : {whole - 1, std::uintmax_t(3), std::uintmax_t(1), std::uintmax_t(0)}) {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(toolFile, size);
        const auto tools = LoadUserToolFile(toolFile);
        EXPECT_LE(tools.size(), 1u);
        // A tool that is given back has to be complete. One read halfway, with its folder missing,
        // would fail here.
        for (const auto& read : tools) EXPECT_EQ(read.initialDirectory, CString("/tmp"));
    }
    folder.write("Tools.dat", std::string("\xff\xff", 2));
    EXPECT_TRUE(LoadUserToolFile(toolFile).empty()) << "a count out of reason";
}

TEST_F(WorkspaceAndToolsTest, FullScreenHidesTheBarsAndEscapePutsThemBack) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CCmdUI before;
    before.m_nID = 32824;
    // DoUpdate asks the frame for the state of the command in the same way as an update of the
    // menu or the bars does.
    before.DoUpdate(frame, FALSE);
    EXPECT_FALSE(before.m_bEnabled) << "no child, no full screen";
    newProjectThroughWizard("Full");
    ASSERT_NE(frame->MDIGetActive(), nullptr);

    CToolBar* fullScreenBar = frame->GetToolBarMgr()->FindToolBar(59399);
    RECT barBefore{};
    // The place before full screen is remembered, because the bar is moved for the time the screen
    // is full and must return here afterwards.
    frame->FindBarPlace(fullScreenBar)->floatFrame->GetWindowRect(&barBefore);
    frame->SendMessage(WM_COMMAND, 32824);
    ASSERT_TRUE(frame->IsFullScreen());
    EXPECT_FALSE(frame->IsBarVisible(frame->GetToolBarMgr()->FindToolBar(59392)));
    EXPECT_FALSE(frame->IsBarVisible(frame->GetWorkspace()));
    EXPECT_FALSE(frame->GetStatusBar()->IsWindowVisible());
    EXPECT_TRUE(frame->IsBarVisible(fullScreenBar));
    RECT barDuring{};
    frame->FindBarPlace(fullScreenBar)->floatFrame->GetWindowRect(&barDuring);
    // While the screen is full the bar stands at (20, 20), wherever it floated before.
    EXPECT_EQ(barDuring.left, 20);
    EXPECT_EQ(barDuring.top, 20);
    // The frame may grow to the full-screen rectangle, which lies beyond the screen's edges.
    MINMAXINFO limits{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMaxTrackSize.x, frame->GetFullScreenRect().Width());
    EXPECT_EQ(limits.ptMaxSize.y, frame->GetFullScreenRect().Height());
    EXPECT_GT(frame->GetFullScreenRect().Height(), GetSystemMetrics(SM_CYSCREEN)) << "the menu bar lies above the screen";
    CCmdUI during;
    during.m_nID = 32824;
    during.DoUpdate(frame, FALSE);
    EXPECT_EQ(during.m_nCheck, 1);

    // A key press of Escape is not enough; the typed character is.
    MSG key{frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    frame->PreTranslateMessage(&key);
    EXPECT_TRUE(frame->IsFullScreen());
    MSG typed{frame->m_hWnd, WM_CHAR, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(frame->PreTranslateMessage(&typed));
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(frame->IsBarVisible(frame->GetToolBarMgr()->FindToolBar(59392)));
    EXPECT_TRUE(frame->IsBarVisible(frame->GetWorkspace()));
    EXPECT_TRUE(frame->GetStatusBar()->IsWindowVisible());
    EXPECT_FALSE(frame->IsBarVisible(frame->GetToolBarMgr()->FindToolBar(59400))) << "a hidden bar stays hidden";
    const auto* place = frame->FindBarPlace(fullScreenBar);
    // ASSERT and not EXPECT: the floating frame is used in the next step and must be there.
    ASSERT_TRUE(place->floating);
    RECT barAfter{};
    place->floatFrame->GetWindowRect(&barAfter);
    EXPECT_EQ(barAfter.left, barBefore.left);
    EXPECT_EQ(barAfter.top, barBefore.top);

    // A child closed while the screen is full leaves the frame to end it alone.
    frame->SendMessage(WM_COMMAND, 32824);
    ASSERT_TRUE(frame->IsFullScreen());
    // The answer is queued first, since the question is put while the WM_CLOSE is being handled.
    // With No the project closes without being saved, and the frame is left in full screen with no
    // child.
    boxes.queueAnswer(IDNO);
    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    // The same command that starts full screen ends it. It has to work without a child, although
    // without one it is disabled for starting.
    frame->SendMessage(WM_COMMAND, 32824);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(frame->IsBarVisible(frame->GetToolBarMgr()->FindToolBar(59392)));
}

}  // namespace

namespace {

TEST_F(WorkspaceAndToolsTest, TheFramesKeysBecomeCommands) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        WPARAM key;
        bool command;
    };
    // Page Up and Down, F7 (add page) and F8 (configuration mode) are keys
    // of the table; F11 and Home are not.
    for (const Case c : {Case{VK_PRIOR, true}, Case{0x22, true}, Case{0x76, true}, Case{0x77, true}, Case{0x7A, false},
                         Case{0x24, false}}) {
        SCOPED_TRACE(c.key);
        MSG key{frame->m_hWnd, WM_KEYDOWN, c.key, 0, 0, {}};
        // A non-zero result means that the message was used up as a command. For F11 and Home it
        // must be zero, so that the key goes on to the window that has the focus.
        EXPECT_EQ(frame->PreTranslateMessage(&key) != FALSE, c.command);
    }
}

}  // namespace

namespace {

TEST_F(WorkspaceAndToolsTest, HelpOpensTheTopicOfTheLastHighlightedCommandOrTheDefaultOne) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    const CString helpPath = app->GetProgramFolder() + "Pavimo.chm";
    // The requests are collected outside the test, so those of an earlier one have to be dropped
    // before they are counted by position.
    win32::clearHelpRequests();
    frame->SendMessage(WM_COMMAND, 32838);
    frame->SendMessage(WM_COMMAND, 57670);
    // The order of these messages is the point of the test. The first two commands come before the
    // highlight and open a topic by name; the highlight of 57601 has to lie directly before 57669
    // for that command's help to refer to it.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(57601, 0), 0);
    frame->SendMessage(WM_COMMAND, 57669);
    const auto requests = win32::helpRequests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) EXPECT_EQ(request.file, std::string(helpPath.GetString()));
    EXPECT_EQ(requests[0].command, UINT(HH_DISPLAY_TOPIC));
    EXPECT_EQ(requests[1].command, UINT(HH_DISPLAY_TOPIC));
    EXPECT_EQ(requests[2].command, 0x000Fu);
    // The help context of a command is its id plus 0x10000: 65536 + 57601 = 123137.
    EXPECT_EQ(requests[2].data, DWORD_PTR(0x10000 + 57601));

    // Pop-up help only for listed controls and the dialog's own buttons.
    win32::clearHelpRequests();
    CWnd ok, other;
    ok.CreateEx(0, "BUTTON", "OK", WS_CHILD, CRect(0, 0, 10, 10), frame, IDOK);
    other.CreateEx(0, "BUTTON", "?", WS_CHILD, CRect(0, 0, 10, 10), frame, 1234);
    // Pairs of control id and help id, ended by a 0: control 1234 has the help id 77. The array
    // must live until the checks, which compare its address.
    const DWORD pairs[] = {1234, 77, 0};
    EXPECT_TRUE(frame->ShowControlHelp(&ok, nullptr));
    // The same control without a list gets no help and leaves no request behind, which is why two
    // requests are expected after three calls.
    EXPECT_FALSE(frame->ShowControlHelp(&other, nullptr));
    EXPECT_TRUE(frame->ShowControlHelp(&other, pairs, "Mine.txt"));
    const auto popups = win32::helpRequests();
    ASSERT_EQ(popups.size(), 2u);
    // The text file inside the help file is "Popups.txt" unless the caller names another one, as
    // the last call does.
    EXPECT_EQ(popups[0].file, std::string(helpPath.GetString()) + "::/Popups.txt");
    EXPECT_EQ(popups[1].file, std::string(helpPath.GetString()) + "::/Mine.txt");
    EXPECT_EQ(reinterpret_cast<const DWORD*>(popups[1].data), pairs);
    // The windows are destroyed while their CWnd objects on the stack still exist.
    ok.DestroyWindow();
    other.DestroyWindow();
}

}  // namespace

namespace {

// The page of a sheet that holds a control.
HWND pageHolding(HWND sheet, int controlId) {
    // The controls belong to the pages and not to the sheet, so each child of the sheet is asked
    // in turn. A page gets its window when it is first activated; a page not yet shown is
    // therefore not found and gives null.
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, controlId) != nullptr) return child;
    return nullptr;
}

TEST_F(WorkspaceAndToolsTest, TheCustomizeSheetShowsTheBarsAndEditsTheUserTools) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    // The checks inside the script count for nothing if the sheet does not open, so the flag is
    // asserted after the command. Capturing by reference is possible because the command returns
    // only when the sheet has closed.
    bool ran = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        ran = true;
        EXPECT_EQ(sheet.caption(), "Customize");
        EXPECT_TRUE(frame->IsCustomising());
        win32::DialogPilot bars(pageHolding(sheet.dialog(), 1100));
        ASSERT_NE(bars.dialog(), nullptr);
        const auto titles = bars.items(1100);
        ASSERT_EQ(titles.size(), 7u);
        EXPECT_EQ(titles[3], "Tools");
        // Row 3 is "Tools", which is hidden by default. Ticking it must show the bar at once,
        // while the sheet is still open and before OK.
        ASSERT_TRUE(bars.choose(1100, 3));
        EXPECT_FALSE(bars.isChecked(1101));
        bars.check(1101, true);
        EXPECT_TRUE(frame->IsBarVisible(frame->GetToolBarMgr()->FindToolBar(59400)));

        auto* sheetObject = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(sheetObject, nullptr);
        ASSERT_EQ(sheetObject->GetPageCount(), 3);
        // The page has to be active before its controls can be looked up, because its window is
        // made on the first activation. The same goes for the third page below.
        ASSERT_TRUE(sheetObject->SetActivePage(1));
        win32::DialogPilot commands(pageHolding(sheet.dialog(), 1102));
        ASSERT_NE(commands.dialog(), nullptr);
        EXPECT_EQ(commands.items(1102).size(), 7u);
        EXPECT_EQ(commands.items(1103).size(), 23u) << "the Primary group, separators included";

        ASSERT_TRUE(sheetObject->SetActivePage(2));
        win32::DialogPilot tools(pageHolding(sheet.dialog(), 1003));
        ASSERT_NE(tools.dialog(), nullptr);
        EXPECT_FALSE(tools.isEnabled(1005)) << "no tool chosen";
        tools.press(1008);
        EXPECT_EQ(tools.text(1004), "New Tool");
        tools.setText(1004, "&Editor");
        // The fields of the tool open up as soon as a tool has been added, since the new one is
        // chosen at once.
        EXPECT_TRUE(tools.isEnabled(1005));
        tools.setText(1005, "/bin/true");
        tools.setText(1006, "-a");
        // Eight more tools, T1 to T8, bring the list to nine with "&Editor", which is the limit.
        // No message may appear up to here.
        for (int i = 1; i < 9; ++i) {
            tools.press(1008);
            tools.setText(1004, "T" + std::to_string(i));
        }
        EXPECT_EQ(tools.items(1003).size(), 9u);
        EXPECT_TRUE(boxes.shown().empty());
        // The tenth tool is refused with one message. The list keeps its nine entries and the
        // choice stays on the last, row 8.
        tools.press(1008);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Can't Add More than 9 User Tools\n");
        EXPECT_EQ(tools.items(1003).size(), 9u);
        EXPECT_EQ(tools.selection(1003), 8);

        // Deleting the chosen tool empties the three fields.
        tools.press(1009);
        EXPECT_EQ(tools.items(1003).size(), 8u);
        EXPECT_EQ(tools.text(1005), "");
        EXPECT_EQ(tools.text(1006), "");
        EXPECT_FALSE(tools.isEnabled(1005));
        // Choosing the first tool again shows that what was typed for it was kept while other
        // tools were being edited.
        ASSERT_TRUE(tools.choose(1003, 0));
        EXPECT_EQ(tools.text(1005), "/bin/true");
        EXPECT_EQ(tools.text(1006), "-a");
        sheet.press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 32857);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(frame->IsCustomising());
    const auto& tools = frame->GetToolBarMgr()->GetUserTools();
    ASSERT_EQ(tools.size(), 8u);
    EXPECT_EQ(tools[0].menuText, CString("&Editor"));
    EXPECT_EQ(tools[0].command, CString("/bin/true"));
    // T8 stood in row 8 and was the one deleted, so T7 at index 7 is now the last.
    EXPECT_EQ(tools[7].menuText, CString("T7"));
    // Read from the file as well, because the list in memory alone would not show that OK saved
    // it.
    const auto saved = LoadUserToolFile(frame->GetToolBarMgr()->GetToolFilePath());
    ASSERT_EQ(saved.size(), 8u);
    EXPECT_EQ(saved[0].arguments, CString("-a"));
}

// "Default" on the Toolbars page: the five working bars come back (made
// again when deleted, "Secondary" beside "Primary"), a deleted "Tools" does
// not; the reset button deletes a bar of the user's.
// A colour button opens the panel's colours below itself and reports the
// one chosen to the main window; its bar shows the colour the page view has.
TEST_F(WorkspaceAndToolsTest, AColourButtonPicksFromThePanelsColours) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    newProjectThroughWizard("Colours");
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    auto* draw = dynamic_cast<CPavToolBar*>(frame->GetToolBarMgr()->FindToolBar(59402));
    ASSERT_NE(draw, nullptr);
    auto* line = dynamic_cast<CPavColorPopupBtn*>(draw->PopupButton(33069));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(dynamic_cast<CPavColorPopupBtn*>(draw->PopupButton(33065)), nullptr) << "align is a menu button";
    EXPECT_EQ(draw->PopupButton(33104), nullptr) << "grouping is a plain button";

    // The panel's colour depth decides which menu appears, and the default test project may have
    // either. The expected texts, counts and colours below follow this flag.
    const bool sixteen = draw::PanelColourBits() == draw::kSixteenColourBits;
    win32::PopupMenuSink menus;
    menus.queueChoice(2 + 1);  // the second colour
    frame->UpdateBarsCmdUI();
    const int index = draw->CommandToIndex(33069);
    ASSERT_GE(index, 0);
    // Release stands for letting the mouse button go. The menu opens and is answered inside this
    // call, so the choice had to be queued before it, and the index must belong to this bar.
    line->Release(*draw, index);
    ASSERT_EQ(menus.shown().size(), 1u);
    const auto& items = menus.shown()[0].items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].text, sixteen ? "Default" : "Def");
    std::size_t colours = 0;
    // Colours have menu ids from 2 up, so the entry for the default colour, with a lower id, is
    // not counted.
    for (const auto& item : items) colours += item.id >= 2 ? 1 : 0;
    EXPECT_EQ(colours, sixteen ? 16u : 2u);
    // The view took the colour: the button asks for it again.
    const COLORREF chosen = sixteen ? draw::PanelOrder16Colours()[1] : draw::BlackAndWhite()[1];
    ASSERT_NE(dynamic_cast<CPageView*>(frame->GetActiveChildView()), nullptr);
    // The mask leaves the red, green and blue bytes. The high byte of a COLORREF is not part of
    // the colour and could differ between the two values.
    EXPECT_EQ(line->AskCurrentColour() & 0xFFFFFF, chosen & 0xFFFFFF);
}

TEST(ColourBarTest, TheBarLiesUnderThePictureOfEitherFace) {
    struct Case {
        RECT button;
        int face;
        RECT bar;
    };
    // The first button is 30 high, so its bar runs from 20 + 30 - 6 = 44 to 20 + 30 - 1 = 49. The
    // second is 22 high, which gives 20 + 22 - 3 = 39 to 41. The width of the face selects the row
    // of numbers.
    const Case cases[] = {
        {{10, 20, 41, 50}, 23, {11, 44, 32, 49}},  // x + 1, y + h - 6 to x + 22, y + h - 1
        {{10, 20, 33, 42}, 16, {11, 39, 25, 41}},  // x + 1, y + h - 3 to x + 15, y + h - 1
    };
    for (const Case& c : cases) {
        // The edges are compared one by one, so a failure names the edge and the face that are
        // wrong.
        const RECT bar = ColourBarRect(c.button, c.face);
        EXPECT_EQ(bar.left, c.bar.left) << c.face;
        EXPECT_EQ(bar.top, c.bar.top) << c.face;
        EXPECT_EQ(bar.right, c.bar.right) << c.face;
        EXPECT_EQ(bar.bottom, c.bar.bottom) << c.face;
    }
}

TEST_F(WorkspaceAndToolsTest, TheToolbarsPageResetsDeletesAndRestoresTheDefaultBars) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CPavToolBarMgr* bars = frame->GetToolBarMgr();
    // Everything that "Default" has to put right is turned round first: two bars deleted, "Field
    // Objects" hidden, "Full Screen" shown and the workspace hidden. Otherwise the checks at the
    // end would hold without the button doing anything.
    bars->DeleteToolBar(bars->FindToolBar(ID_BAR_SECONDARY));
    bars->DeleteToolBar(bars->FindToolBar(ID_BAR_TOOLS));
    frame->ShowControlBar(bars->FindToolBar(ID_BAR_FIELDS), FALSE);
    frame->ShowControlBar(bars->FindToolBar(ID_BAR_FULL_SCREEN), TRUE);
    ASSERT_EQ(bars->FindToolBar(ID_BAR_SECONDARY), nullptr);
    frame->ShowControlBar(frame->GetWorkspace(), FALSE);

    bool ran = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        ran = true;
        win32::DialogPilot page(pageHolding(sheet.dialog(), 1100));
        ASSERT_NE(page.dialog(), nullptr);
        EXPECT_EQ(page.text(43100), "Reset") << "a default bar is reset";
        EXPECT_TRUE(page.isChecked(43101));
        page.press(43101);
        EXPECT_FALSE(page.isChecked(43101));
        // The switch works at once, without waiting for OK.
        EXPECT_FALSE(CurrentPageViewFrameLink().ObjectToolTipsEnabled()) << "the objects' tips follow the switch";
        // Seven default bars less the two deleted ones.
        EXPECT_EQ(page.items(1100).size(), 5u);

        page.setText(43102, "Mine");
        page.press(43098);
        ASSERT_EQ(page.items(1100).size(), 6u);
        // The first id for bars of the user's. The test expects it to be free, which is why a test
        // that makes such a bar also deletes it.
        const UINT userBar = SECToolBarMgr::kFirstUserToolBar;
        ASSERT_NE(bars->FindToolBar(userBar), nullptr);
        EXPECT_EQ(page.text(43100), "&Delete") << "the new bar of the user's is chosen";
        page.press(43100);
        EXPECT_EQ(bars->FindToolBar(userBar), nullptr);
        EXPECT_EQ(page.items(1100).size(), 5u);

        // Control 2000 is the "Default" button. One bar is added to the five, not two.
        page.press(2000);
        EXPECT_EQ(page.items(1100).size(), 6u) << "Secondary is back, Tools is not";
        const auto picture = testsupport::dialogPictureFolder() / "Pavimo_CustomizeToolbarsPage.png";
        EXPECT_TRUE(win32::renderWindowToPng(sheet.dialog(), picture.string()));
        sheet.press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 32825);
    ASSERT_TRUE(ran);

    CToolBar* secondary = bars->FindToolBar(ID_BAR_SECONDARY);
    ASSERT_NE(secondary, nullptr);
    EXPECT_EQ(bars->FindToolBar(ID_BAR_TOOLS), nullptr);
    EXPECT_TRUE(frame->IsBarVisible(secondary));
    // 17 is the number of entries, gaps included, that the first test lists for "Secondary", so
    // the bar is made again with its full set of buttons.
    EXPECT_EQ(secondary->GetCount(), 17);
    const auto* place = frame->FindBarPlace(secondary);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->side, DWORD(CBRS_ALIGN_TOP));
    RECT primary{}, beside{};
    bars->FindToolBar(ID_BAR_PRIMARY)->GetWindowRect(&primary);
    secondary->GetWindowRect(&beside);
    EXPECT_TRUE(beside.left == primary.right || beside.top >= primary.bottom) << "docked after Primary";
    EXPECT_TRUE(secondary->IsButtonHidden(32792)) << "the build's own hidden buttons stay hidden";
    EXPECT_TRUE(frame->IsBarVisible(bars->FindToolBar(ID_BAR_FIELDS)));
    EXPECT_FALSE(frame->IsBarVisible(bars->FindToolBar(ID_BAR_FULL_SCREEN)));
    // At a first start this bar floats. "Default" hides it and also ends the floating, so the
    // result is not quite the state of a first start.
    EXPECT_FALSE(frame->FindBarPlace(bars->FindToolBar(ID_BAR_FULL_SCREEN))->floating);
    EXPECT_TRUE(frame->IsBarVisible(frame->GetWorkspace()));
    EXPECT_EQ(frame->FindBarPlace(frame->GetWorkspace())->side, DWORD(CBRS_ALIGN_LEFT));
}

// A bar of the user's is there again at the next start, with its title and place.
TEST_F(ToolBarsTest, AUserBarIsKeptForTheNextStart) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CToolBar* mine = frame->GetToolBarMgr()->NewUserToolBar("Mine");
    ASSERT_NE(mine, nullptr);
    const UINT id = static_cast<UINT>(mine->GetDlgCtrlID());
    // The manager gives this id as long as no other bar of the user's exists. A bar left over from
    // another test would shift it, hence the deletion at the end.
    EXPECT_EQ(id, 59424u);
    frame->DockControlBar(mine, CBRS_ALIGN_LEFT);
    closeFrame();

    frame = startFrame();
    ASSERT_NE(frame, nullptr);
    // Looked up by the id noted from the first start, so the bar must keep its id along with its
    // title and place.
    CToolBar* again = frame->GetToolBarMgr()->FindToolBar(id);
    ASSERT_NE(again, nullptr);
    CString title;
    again->GetWindowText(title);
    EXPECT_EQ(title, CString("Mine"));
    const auto* place = frame->FindBarPlace(again);
    ASSERT_NE(place, nullptr);
    EXPECT_FALSE(place->floating);
    EXPECT_EQ(place->side, DWORD(CBRS_ALIGN_LEFT));
    // The next tests start with the default bars only.
    frame->GetToolBarMgr()->DeleteToolBar(again);
}

// The last user tool closed: the tool file goes.
TEST_F(WorkspaceAndToolsTest, AnEmptyToolListDeletesTheToolFile) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CPavToolBarMgr* bars = frame->GetToolBarMgr();
    bars->GetUserTools().assign(1, SECUserTool{});
    bars->GetUserTools()[0].menuText = "One";
    // The file must exist first; only then does its absence after the second save show that the
    // empty list removed it.
    ASSERT_TRUE(bars->SaveUserTools());
    ASSERT_TRUE(std::filesystem::exists(bars->GetToolFilePath()));
    bars->GetUserTools().clear();
    EXPECT_TRUE(bars->SaveUserTools());
    EXPECT_FALSE(std::filesystem::exists(bars->GetToolFilePath()));
}

TEST_F(WorkspaceAndToolsTest, TheToolbarsSheetHasOnlyTheToolbarsPage) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    bool ran = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        ran = true;
        // 32825 shows the Toolbars page in a sheet of its own and leaves the customising mode off,
        // in contrast to 32857, which opens the sheet of three pages and turns the mode on.
        EXPECT_FALSE(frame->IsCustomising());
        EXPECT_NE(pageHolding(sheet.dialog(), 1100), nullptr);
        auto* sheetObject = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(sheetObject, nullptr);
        EXPECT_EQ(sheetObject->GetPageCount(), 1);
        const auto picture = testsupport::dialogPictureFolder() / "Pavimo_ToolbarsSheet.png";
        EXPECT_TRUE(win32::renderWindowToPng(sheet.dialog(), picture.string()));
        sheet.press(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, 32825);
    EXPECT_TRUE(ran);
}

}  // namespace

#include <thread>

#include "shell/app/ThreadDialog.h"

namespace {

TEST_F(WorkspaceAndToolsTest, ADialogIsFoundByItsTitleOnlyFromItsOwnThread) {
    ASSERT_NE(startFrame(), nullptr);
    // Has the right title but not the class of a dialog, so a search that went by the title alone
    // would find it.
    const HWND plain = CreateWindowEx(0, "STATIC", "Customize", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(FindThreadDialog(10228), nullptr) << "a window of another class";
    // "#32770" is the window class that Windows uses for dialog boxes. The window is made without
    // a dialog template, as class and title are what the search looks at.
    const HWND dialog = CreateWindowEx(0, "#32770", "Customize", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The search takes the id of a string, whose text is the title to look for. An id without a
    // string must give null and not a window with an empty title.
    EXPECT_EQ(FindThreadDialog(10228), dialog);
    EXPECT_EQ(FindThreadDialog(4711), nullptr) << "no such string";
    // Starts out as the dialog and not as null, so that the null checked below must have come from
    // the worker's call. The join comes before the check, which keeps the reference valid and the
    // value settled.
    HWND fromWorker = dialog;
    std::thread([&fromWorker] { fromWorker = FindThreadDialog(10228); }).join();
    EXPECT_EQ(fromWorker, nullptr);
    DestroyWindow(dialog);
    DestroyWindow(plain);
}

}  // namespace

namespace {

TEST_F(ToolBarsTest, ADropDownButtonOffersItsCommands) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    win32::PopupMenuSink menus;
    CToolBar* draw = frame->GetToolBarMgr()->FindToolBar(59402);
    struct Case {
        UINT button;
        std::vector<UINT> offered;
    };
    // The order of the commands counts. An empty list marks a plain button, which must open no
    // menu when it is clicked.
    const Case cases[] = {{33065, {33056, 33059, 33060, 33057, 33058, 33061}},
                          {33071, {33072, 33073, 33074}},
                          {33076, {33045, 33046, 33047, 33048}},
                          {33104, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The sink keeps the menus of the earlier cases, so the test compares with the number
        // before the click instead of a fixed one.
        const std::size_t before = menus.shown().size();
        EXPECT_TRUE(draw->ClickButton(c.button));
        if (c.offered.empty()) {
            EXPECT_EQ(menus.shown().size(), before) << "a plain button sends its command";
            continue;
        }
        ASSERT_EQ(menus.shown().size(), before + 1);
        std::vector<UINT> ids;
        for (const auto& item : menus.shown().back().items) ids.push_back(item.id);
        EXPECT_EQ(ids, c.offered);
    }
}

}  // namespace

#include "afxui/SECWorkspaceManager.h"
#include "grid/CBrowseDirEdit.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"

namespace {

TEST_F(WorkspaceAndToolsTest, TheWorkspaceTabsShowTheirPicturesAndItsManagerHasItsKey) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CTabWnd& tabs = frame->GetWorkspace()->GetTabWnd();
    const HIMAGELIST images = tabs.GetTabRow().GetImageList();
    ASSERT_NE(images, nullptr);
    std::vector<QImage> pictures;
    for (int tab = 0; tab < tabs.GetTabCount(); ++tab) {
        // A tab refers to its picture by an index into the image list; a negative index would mean
        // a tab without a picture.
        const int image = tabs.GetTabIcon(tab);
        ASSERT_GE(image, 0) << tab;
        pictures.push_back(win32::imageListPicture(images, image));
        EXPECT_EQ(pictures.back().size(), QSize(16, 16)) << tab;
    }
    ASSERT_EQ(pictures.size(), 3u);
    // The helper tells apart the pictures within one strip, so the three are drawn into a strip
    // first, at x = 0, 16 and 32.
    QImage sideBySide(16 * 3, 16, QImage::Format_RGB32);
    for (int tab = 0; tab < 3; ++tab)
        QPainter(&sideBySide).drawImage(16 * tab, 0, pictures[static_cast<std::size_t>(tab)]);
    testsupport::ExpectPicturesTellApart(sideBySide, 16, "workspace tabs");

    auto* manager = dynamic_cast<SECWorkspaceManager*>(g_pWorkspaceMgr);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetRegistryKey(), CString("Software\\Quen\\Pavimo 6.0\\Workspace\\"));
}

TEST_F(WorkspaceAndToolsTest, TheOpenProjectsModelTellsTheWorkspaceWhileItIsRegistered) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    newProjectThroughWizard("Plant");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    CProjectTreeWnd* tree = frame->GetWorkspace()->GetProjectTree();
    struct Notification : MvcCommand {
        UINT GetTypeID() const override { return 1; }
    } heard, unheard;
    // Goes the whole way: from the document through its registered observers to the tree in the
    // workspace.
    doc->NotifyObservers(nullptr, &heard);
    EXPECT_EQ(tree->GetLastNotification(), &heard);
    doc->UnregisterObservers();
    doc->NotifyObservers(nullptr, &unheard);
    // Still the earlier notification, since the workspace was not registered when the second one
    // was sent.
    EXPECT_EQ(tree->GetLastNotification(), &heard);
    // Registering twice in a row has to be harmless: the tree must still get the next
    // notification.
    doc->RegisterObservers();
    doc->RegisterObservers();
    doc->NotifyObservers(nullptr, &unheard);
    EXPECT_EQ(tree->GetLastNotification(), &unheard);

    // A workspace destroyed before the project closes hears no more.
    frame->GetWorkspace()->DestroyWindow();
    // The tree last heard the other notification, so one that still got through would show as a
    // change. The tree object itself has to outlive its window for this check.
    doc->NotifyObservers(nullptr, &heard);
    EXPECT_EQ(tree->GetLastNotification(), &unheard);
}

TEST_F(WorkspaceAndToolsTest, TheToolsPageBrowsesForTheProgramAndTheFolder) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    // Stands in for the file dialog, which would wait for a user. The call returns the presenter
    // set before; both are put back once the sheet has closed, because they apply to the whole
    // program.
    const auto previousFile = grid::setFileDialogPresenter([](const grid::FileDialogRequest&) {
        return std::optional<std::string>("/usr/bin/env");
    });
    const auto previousFolder = grid::setFolderDialogPresenter([](const std::string&) {
        return std::optional<std::string>("/tmp");
    });
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* sheetObject = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(sheetObject, nullptr);
        ASSERT_TRUE(sheetObject->SetActivePage(2));
        win32::DialogPilot tools(pageHolding(sheet.dialog(), 1003));
        ASSERT_NE(tools.dialog(), nullptr);
        tools.press(1008);
        for (int edit : {1005, 1007}) {
            // The browse button is a child of the edit control and not of the page, so the click
            // is reported to the edit control. Field 1005 asks for a file and 1007 for a folder,
            // with the same button id.
            const HWND button = GetDlgItem(tools.control(edit), CBrowseFileEdit::kBrowseButtonId);
            ASSERT_NE(button, nullptr) << edit;
            SendMessage(tools.control(edit), WM_COMMAND, MAKEWPARAM(CBrowseFileEdit::kBrowseButtonId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button));
        }
        EXPECT_EQ(tools.text(1005), "/usr/bin/env");
        EXPECT_EQ(tools.text(1007), "/tmp");
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_CustomizeTools.png").string());
        sheet.press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 32857);
    grid::setFileDialogPresenter(previousFile);
    grid::setFolderDialogPresenter(previousFolder);
    const auto& tools = frame->GetToolBarMgr()->GetUserTools();
    // The tool was added and filled through the browse buttons alone, and OK must still hand it
    // over like one that was typed.
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].command, CString("/usr/bin/env"));
    EXPECT_EQ(tools[0].initialDirectory, CString("/tmp"));
}

// As a pair of numbers both sides of a failed check are printed in readable form.
std::pair<long, long> pairOf(CSize size) { return {size.cx, size.cy}; }

TEST_F(ToolBarsTest, LargeButtonsShowTheLargePicturesOnEveryBarAndAreKept) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    CToolBar* primary = bar(frame, 59392);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(pairOf(primary->GetButtonSize()), std::make_pair(23L, 22L));
    // Hidden before the change of size, to show that the change does not bring hidden buttons
    // back.
    frame->HideCommandButtons(57603, TRUE);
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        win32::DialogPilot bars(pageHolding(sheet.dialog(), 1100));
        ASSERT_NE(bars.dialog(), nullptr);
        EXPECT_FALSE(bars.isChecked(43103));
        bars.check(43103, true);
        sheet.press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 32857);
    EXPECT_TRUE(frame->GetToolBarMgr()->IsLargeButtons());
    for (UINT id : {59392u, 59397u, 59401u, 59402u, 59403u}) {
        // A button is 7 larger than its picture each way: 16 + 7 = 23 and 15 + 7 = 22 for the
        // small ones, 24 + 7 = 31 and 23 + 7 = 30 for the large ones.
        EXPECT_EQ(pairOf(bar(frame, id)->GetButtonSize()), std::make_pair(31L, 30L)) << id;
        EXPECT_EQ(pairOf(bar(frame, id)->GetImageSize()), std::make_pair(24L, 23L)) << id;
    }
    EXPECT_TRUE(primary->IsButtonHidden(57603)) << "the bars keep their hidden buttons";
    const auto picture = testsupport::dialogPictureFolder() / "Pavimo_MainFrameLargeButtons.png";
    EXPECT_TRUE(win32::renderWindowToPng(frame->m_hWnd, picture.string()));

    closeFrame();
    frame = startFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetToolBarMgr()->IsLargeButtons());
    // "Tools" is hidden by default and was not among the bars checked before the restart, so this
    // also covers a bar that is not showing.
    EXPECT_EQ(pairOf(bar(frame, 59400)->GetImageSize()), std::make_pair(24L, 23L));
    // Switching back goes through the manager and not the sheet, and the bars must take the small
    // sizes at once, without another start.
    frame->GetToolBarMgr()->SetLargeButtons(FALSE);
    EXPECT_EQ(pairOf(bar(frame, 59392)->GetButtonSize()), std::make_pair(23L, 22L));
    EXPECT_EQ(pairOf(bar(frame, 59392)->GetImageSize()), std::make_pair(16L, 15L));
}

}  // namespace
