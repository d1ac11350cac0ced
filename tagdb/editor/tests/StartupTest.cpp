// The editor started with the main program's command lines, its settings on
// first close, and the application's commands.
#include <cstring>

#include "TagBenchFixture.h"
#include "testsupport/MenuItems.h"
#include "afxui/CWinApp.h"
#include "afxui/SECCustomizePages.h"
#include "mdutil/CCoolControls.h"
#include "tagbench/resource.h"
#include "win32ui/findwindow.h"
#include "win32ui/htmlhelp.h"

namespace tagbenchtest {
namespace {

// Starts the editor with different command lines or stored settings, then checks the managers, the
// frame and the profile. Settings are written when the main window closes, so tests of stored
// values send WM_CLOSE first and read them through the application object, which is still alive
// then.
class StartupTest : public TagBenchFixture {};

TEST_F(StartupTest, TheFullCommandLineOpensTheDatabaseSelectsTheDictionaryAndPresetsTheDriver) {
    const std::string database = sampleDatabase();
    // D2 is not the first dictionary in the table, so finding it selected shows that /D was
    // followed.
    ASSERT_TRUE(start({"/nosplash", database, "/D", "D2", "/P", "P32MPLC014.dll", "/M", "2"}));
    EXPECT_STREQ(g_pDbMgr->GetDatabasePath().GetString(), database.c_str());
    const HTREEITEM current = tree()->GetSelectedItem();
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(tree()->GetItemText(current).GetString(), "D2");
    // GetItemState returns state bits, so the expanded bit is masked out of the result.
    EXPECT_TRUE(tree()->GetItemState(current, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_STREQ(g_pDicMgr->m_strLastDriverFile.GetString(), "P32MPLC014.dll");
    EXPECT_EQ(g_pDicMgr->m_nLastModel, 2);
    // Dictionaries whose driver is missing, or named with a folder or as
    // another library, are left out without a word.
    std::vector<std::string> dictionaries;
    for (CGroupManager* manager : g_pDicMgr->GetDictionaries()) dictionaries.push_back(manager->GetDictionary().str());
    // kSampleRows has six dictionaries; Gone, Path and Library drop out, which leaves these three.
    EXPECT_EQ(dictionaries, (std::vector<std::string>{"D1", "D2", "Other"}));
    EXPECT_TRUE(texts().empty());
}

TEST_F(StartupTest, TheShortFormOpensNothingAndPresetsTheDriverWithModelZero) {
    // The empty argument after /M stands for a model that was not given and must come out as 0.
    ASSERT_TRUE(start({"/nosplash", "/P", "P32MPLC014.dll", "/M", ""}));
    EXPECT_TRUE(g_pDbMgr->GetDatabasePath().IsEmpty());
    EXPECT_EQ(tree()->GetCount(), 0u);
    EXPECT_STREQ(g_pDicMgr->m_strLastDriverFile.GetString(), "P32MPLC014.dll");
    EXPECT_EQ(g_pDicMgr->m_nLastModel, 0);
}

// The splash shows bitmap 120 at its size unless the main program said
// /nosplash; it goes with the editor when the editor ends first.
TEST_F(StartupTest, TheSplashShowsItsPictureUnlessTheCommandLineSaysNoSplash) {
    const struct {
        std::vector<std::string> arguments;
        bool shown;
    } cases[] = {{{}, true}, {{"/nosplash"}, false}};
    for (const auto& c : cases) {
        // Each case starts a fresh application. closeFrame at the end of the loop resets it, so
        // two editors never exist at once here.
        ASSERT_TRUE(start(c.arguments));
        const HWND splash = FindWindow("TagBenchSplash", nullptr);
        EXPECT_EQ(splash != nullptr, c.shown);
        // The second case expects no splash, so there is no window to measure.
        if (splash != nullptr) {
            RECT rect{};
            GetWindowRect(splash, &rect);
            EXPECT_EQ(rect.right - rect.left, 160);
            EXPECT_EQ(rect.bottom - rect.top, 64);
        }
        closeFrame();
        EXPECT_EQ(FindWindow("TagBenchSplash", nullptr), nullptr);
    }
}

TEST_F(StartupTest, TheFrameHasItsToolBarStatusPanesAndMenu) {
    ASSERT_TRUE(start({"/nosplash"}));
    CToolBar* bar = frame()->GetToolBarMgr()->FindToolBar(0xE800);
    ASSERT_NE(bar, nullptr);
    std::vector<UINT> buttons;
    for (int i = 0; i < bar->GetCount(); ++i) buttons.push_back(bar->GetItemID(i));
    // A 0 is a separator between button groups. The order matters too, as the list is compared
    // entry by entry.
    EXPECT_EQ(buttons, (std::vector<UINT>{57600, 57601, 0, 57635, 57634, 57637, 0, 57607, 0, 59648, 59651, 59650, 59649,
                                          0, 57664, 57669}));
    for (UINT command : buttons) {
        UINT bitmap = 0;
        int index = -1;
        // Separators have no command and thus no picture, so they are skipped.
        if (command != 0) EXPECT_TRUE(frame()->GetToolBarMgr()->FindCommandImage(command, bitmap, index)) << command;
    }
    EXPECT_TRUE(frame()->IsBarVisible(bar));
    std::vector<UINT> panes;
    for (int i = 0; i < frame()->GetStatusBar().GetCount(); ++i) panes.push_back(frame()->GetStatusBar().GetItemID(i));
    // The controller pane, 40016, is at index 1, which the pane calls below use.
    EXPECT_EQ(panes, (std::vector<UINT>{0, 40016, 0xE701, 0xE702, 0xE703}));
    // The controller pane carries its 15 by 15 picture and its tooltip.
    HBITMAP icon = frame()->GetStatusBar().GetPaneIcon(1);
    ASSERT_NE(icon, nullptr);
    BITMAP picture{};
    // GetObject returns 0 on failure, which would leave the picture size at zero.
    ASSERT_NE(::GetObject(reinterpret_cast<HGDIOBJ>(icon), sizeof picture, &picture), 0);
    EXPECT_EQ(picture.bmWidth, 15);
    EXPECT_EQ(picture.bmHeight, 15);
    EXPECT_EQ(frame()->GetStatusBar().GetPaneTipText(1), CString("PLC Controller & Model Info"));
    // The controller and model fit the pane beside its picture, margins and all.
    frame()->SetControllerInfo("Siemens 3964R", "AG90/100/11");
    UINT id = 0, style = 0;
    int width = 0;
    frame()->GetStatusBar().GetPaneInfo(1, id, style, width);
    const CString text = frame()->GetControllerInfo();
    EXPECT_EQ(text, CString("Siemens 3964R - AG90/100/11"));
    SIZE extent{};
    HDC dc = ::GetDC(frame()->GetStatusBar().m_hWnd);
    // A fresh device context does not have the GUI font selected, so the text would be measured in
    // another font. The old font is put back before the context is released.
    const HGDIOBJ previous = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &extent);
    ::SelectObject(dc, previous);
    ::ReleaseDC(frame()->GetStatusBar().m_hWnd, dc);
    // The pane must be at least 6 pixels wider than the text: an extent of 150 needs a width of
    // 156 or more.
    EXPECT_GE(width, extent.cx + 6) << "the pane cuts its text";
    std::vector<std::string> popups;
    for (const auto& entry : win32::menuBarEntries(app->m_pMainWnd->m_hWnd)) popups.push_back(entry.text);
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "Dictionary", "&View", "&Tools", "&Help"}));
    EXPECT_STREQ(frame()->GetTitle().GetString(), "TagBench");
}

// Every command the menu without a group window gives a text stands there
// with it, and the frame's command routing reaches a handler for it; Print
// and Print Preview are the group window's, so no window answers them yet
// (Print Setup is the application's).
TEST_F(StartupTest, TheMenuWithoutAGroupWindowHoldsEachCommandWithItsTextAndAHandler) {
    ASSERT_TRUE(start({"/nosplash"}));
    const auto items = testsupport::menuItems(::GetMenu(app->m_pMainWnd->m_hWnd));
    struct Row {
        const char* path;
        UINT command;
        const char* text;
        // Rows that leave this out expect a handler, so only the two print commands have to say
        // false.
        bool handled = true;
    };
    // Some commands stand in two menus with different texts: 40017 has no shortcut under File but
    // shows Ctrl+D under Dictionary. That is why each row is matched on its menu path as well as
    // its command.
    const Row rows[] = {
        {"&File", 57600, "&New\tCtrl+N"},
        {"&File", 57601, "&Open...\tCtrl+O"},
        {"&File", 40004, "Save &As..."},
        {"&File", 40012, "Import Tags"},
        {"&File", 40010, "Export Tags"},
        {"&File", 40017, "New Dictionary"},
        {"&File", 40018, "New Group"},
        {"&File", 40005, "Delete Dictionary"},
        {"&File", 57607, "&Print...\tCtrl+P", false},
        {"&File", 57609, "Print Pre&view", false},
        {"&File", 57606, "P&rint Setup..."},
        {"&File", 57665, "E&xit"},
        {"Dictionary", 40017, "New Dictionary\tCtrl+D"},
        {"Dictionary", 40018, "New Group\tCtrl+G"},
        {"Dictionary", 40005, "Delete Dictionary"},
        {"&View", 59392, "&Toolbar"},
        {"&View", 40034, "&Status Bar"},
        {"&View", 40028, "Workspace"},
        {"&Tools", 40024, "&Customize..."},
        {"&Tools", 40026, "&Options"},
        {"&Help", 40015, "&Contents"},
        {"&Help", 57664, "&About TagBench..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_TRUE(testsupport::holds(items, row.command, {row.path, row.text})) << row.command << " is not in the menu";
        AFX_CMDHANDLERINFO handler;
        // With a handler info passed in, OnCmdMsg only looks up the handler and does not run the
        // command. Otherwise the Exit row would close the editor and others would open dialogs.
        EXPECT_EQ(frame()->OnCmdMsg(row.command, CN_COMMAND, nullptr, &handler) != FALSE, row.handled) << row.command;
    }
    // View > Toolbar hides the tool bar and shows it again.
    CToolBar* bar = frame()->GetToolBarMgr()->FindToolBar(0xE800);
    ASSERT_NE(bar, nullptr);
    // The command toggles, so it is sent twice: the first hides the bar and the second brings it
    // back.
    frame()->SendMessage(WM_COMMAND, 59392);
    EXPECT_FALSE(frame()->IsBarVisible(bar));
    frame()->SendMessage(WM_COMMAND, 59392);
    EXPECT_TRUE(frame()->IsBarVisible(bar));
}

TEST_F(StartupTest, CustomizeShowsTheBarsAndTheDefaultButtons) {
    ASSERT_TRUE(start({"/nosplash"}));
    std::vector<std::string> bars, groups, commands;
    bool visible = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        // The pages are child windows of the sheet. The right one is recognised by a control it
        // holds, so the search does not depend on window order.
        for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            win32::DialogPilot page(child);
            if (GetDlgItem(child, IDC_TOOLBAR_LIST) != nullptr) {
                bars = page.items(IDC_TOOLBAR_LIST);
                visible = page.isChecked(IDC_TOOLBAR_VISIBLE);
            }
        }
        // FromHandlePermanent gives the object already attached to the handle, which the cast
        // needs to reach the real sheet class.
        auto* sheetObject = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(sheetObject, nullptr);
        // A property sheet creates a page when it is first activated, so the command lists can be
        // looked for only after this call.
        ASSERT_TRUE(sheetObject->SetActivePage(1));
        for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, IDC_COMMAND_LIST) != nullptr) {
                groups = win32::DialogPilot(child).items(IDC_COMMAND_GROUPS);
                commands = win32::DialogPilot(child).items(IDC_COMMAND_LIST);
            }
        sheet.press(IDCANCEL);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_CUSTOMIZE);
    EXPECT_EQ(bars, (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(visible);
    EXPECT_EQ(groups, (std::vector<std::string>{"Default"}));
    // This matches the 16 entries of the default tool bar, separators included; index 2 is its
    // first separator, after New and Open.
    ASSERT_EQ(commands.size(), 16u);
    EXPECT_EQ(commands[0], "New");
    EXPECT_EQ(commands[2], "Separator");
}

TEST_F(StartupTest, AFileThatIsNoTagDatabaseLeavesTheEditorWithoutOne) {
    const std::string other = (folder.path() / "other.mdb").string();
    // This file is a sound SQLite database without the tag tables, while the garbage file is no
    // database at all. One is opened from the command line and the other through the manager, and
    // both must be turned down.
    runSql(other, "CREATE TABLE x (y);");
    const std::string garbage = folder.write("garbage.mdb", std::string(4096, 'x')).string();
    ASSERT_TRUE(start({"/nosplash", other}));
    EXPECT_TRUE(g_pDbMgr->GetDatabasePath().IsEmpty());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Invalid database"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "TagBench") << "the library's message is the program's";
    EXPECT_FALSE(g_pDicMgr->OpenTagDatabase(garbage.c_str()));
    EXPECT_EQ(tree()->GetCount(), 0u);
}

TEST_F(StartupTest, TheFirstCloseOnAnEmptyRegistryWritesTheDefaults) {
    ASSERT_TRUE(start({"/nosplash"}));
    app->m_pMainWnd->SendMessage(WM_CLOSE);
    // The default of -2 is a value the editor is not expected to write, so a missing entry cannot
    // pass for a written one. -1 would not do, as the column settings use it.
    EXPECT_EQ(app->GetProfileInt("Grid Colors", "Background", -2), 0xFFFFFFu);
    EXPECT_EQ(app->GetProfileInt("Grid Colors", "Text", -2), 0u);
    EXPECT_EQ(app->GetProfileInt("Grid Colors", "Alternate Row Background", -2), 0xFFFFFFu);
    EXPECT_EQ(app->GetProfileInt("Grid Colors", "Paint Alternate Rows", -2), 0u);
    for (int n = 1; n <= 15; ++n) {
        // Columns 1 to 4 hold their own number and 5 to 15 hold -1, so SourceColumn3 is 3 and
        // SourceColumn9 is -1.
        const int expected = n <= 4 ? n : -1;
        for (const char* kind : {"SourceColumn", "TargetColumn"}) {
            const std::string name = kind + std::to_string(n);
            // GetProfileInt returns an unsigned value; the cast turns a stored -1 back into -1 for
            // the comparison.
            EXPECT_EQ(static_cast<int>(app->GetProfileInt("Column Configuration", name.c_str(), -2)), expected) << name;
        }
    }
    // The default "x" tells an entry written as empty from one that is missing.
    EXPECT_STREQ(app->GetProfileString("Settings", "LastUsedDll", "x").GetString(), "");
    EXPECT_EQ(app->GetProfileInt("Settings", "LastUsedModel", -2), 0u);
}

TEST_F(StartupTest, ColumnSettingsThatAreNoColumnCodeFallBackToTheirDefaults) {
    {
        // An application object with the editor's name and key writes to the same profile the
        // editor reads. The block ends its life before the editor starts.
        CWinApp profile("TagBench");
        profile.SetRegistryKey("Quen\\");
        profile.WriteProfileInt("Column Configuration", "SourceColumn1", 99);
        profile.WriteProfileInt("Column Configuration", "TargetColumn2", -7);
        profile.WriteProfileInt("Column Configuration", "TargetColumn3", 5);
    }
    ASSERT_TRUE(start({"/nosplash"}));
    // The setting names count from 1 and the arrays from 0. SourceColumn1 = 99 falls back to 1 and
    // TargetColumn2 = -7 to 2, while TargetColumn3 = 5 is a valid code and is kept, although the
    // default there is 3.
    EXPECT_EQ(g_pDicMgr->m_importColumns[0], 1);
    EXPECT_EQ(g_pDicMgr->m_exportColumns[1], 2);
    EXPECT_EQ(g_pDicMgr->m_exportColumns[2], 5);
}

// The Colors page of the Options sheet, driven as a user would.
HWND colourPage(HWND sheet) {
    // Finds the page by its alternate rows check box; null means that no child of the sheet holds
    // one.
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, IDC_ALTERNATE_ROWS) != nullptr) return child;
    return nullptr;
}

// Chooses a colour by its exact palette name through the picker object behind the control. A name
// that is not in the palette chooses nothing, and a failed ASSERT leaves this helper only, not the
// calling test.
void pickColour(HWND page, int id, const char* name) {
    auto* picker = dynamic_cast<CColourPicker*>(CWnd::FromHandlePermanent(GetDlgItem(page, id)));
    ASSERT_NE(picker, nullptr) << id;
    for (int i = 0; i < static_cast<int>(picker->GetColours().size()); ++i)
        if (std::strcmp(picker->GetColours()[static_cast<std::size_t>(i)].szName, name) == 0) picker->ChooseColour(i);
}

TEST_F(StartupTest, OptionsKeepTheAlternateColoursWhileAlternateRowsAreOff) {
    ASSERT_TRUE(start({"/nosplash"}));
    bool alternateEnabledAtFirst = true;
    // Alternate colours picked while checked, then unchecked again: kept.
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        const HWND page = colourPage(sheet.dialog());
        win32::DialogPilot colours(page);
        // Read before the box is checked, because checking it changes the state of the alternate
        // colour control.
        alternateEnabledAtFirst = colours.isEnabled(IDC_ALTERNATE_BACKGROUND);
        colours.check(IDC_ALTERNATE_ROWS, true);
        pickColour(page, IDC_ALTERNATE_BACKGROUND, "Yellow");
        pickColour(page, IDC_BACKGROUND_COLOR, "Silver");
        // The box is off again when OK is pressed, so the yellow just picked must not be taken
        // over.
        colours.check(IDC_ALTERNATE_ROWS, false);
        sheet.press(IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_OPTIONS);
    EXPECT_FALSE(alternateEnabledAtFirst);
    EXPECT_EQ(frame()->m_crBack, RGB(192, 192, 192));
    // The silver background was taken, but the alternate colour is still the default white.
    EXPECT_EQ(frame()->m_crAltBack, 0xFFFFFFu);
    EXPECT_FALSE(frame()->m_bAltRows);

    // The second round leaves the box checked at OK, so now the yellow counts.
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        const HWND page = colourPage(sheet.dialog());
        win32::DialogPilot(page).check(IDC_ALTERNATE_ROWS, true);
        pickColour(page, IDC_ALTERNATE_BACKGROUND, "Yellow");
        sheet.press(IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_OPTIONS);
    EXPECT_EQ(frame()->m_crAltBack, RGB(255, 255, 0));
    EXPECT_TRUE(frame()->m_bAltRows);
    app->m_pMainWnd->SendMessage(WM_CLOSE);
    // A COLORREF keeps red in its lowest byte, so RGB(255, 255, 0) is 255 + 255 * 256 = 65535, or
    // 0xFFFF.
    EXPECT_EQ(app->GetProfileInt("Grid Colors", "Alternate Row Background", 0), 0xFFFFu);
    EXPECT_EQ(app->GetProfileInt("Grid Colors", "Paint Alternate Rows", 0), 1u);
}

TEST_F(StartupTest, HelpContentsAsksForTheTagEditorTopic) {
    ASSERT_TRUE(start({"/nosplash"}));
    // Requests are collected until cleared; the count of one below relies on an empty start.
    win32::clearHelpRequests();
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_HELP_CONTENTS);
    const auto requests = win32::helpRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, static_cast<UINT>(HH_DISPLAY_TOPIC));
    // For a topic request the data is a pointer to the topic's path, not a table as in pop-up
    // help.
    EXPECT_STREQ(reinterpret_cast<const char*>(requests[0].data), "Reference/Tools_Menu/Tag_Editor/Tools_Tag_Editor.htm");
    EXPECT_NE(requests[0].file.find("Pavimo.chm"), std::string::npos);
}

TEST_F(StartupTest, TheAboutBoxShowsTheVersion) {
    ASSERT_TRUE(start({"/nosplash"}));
    std::string version;
    win32::scriptNextDialog([&](win32::DialogPilot& about) {
        // The text is read while the dialog is open, as its controls are gone after OK.
        version = about.text(IDC_VERSION);
        about.press(IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_ABOUT_CMD);
    EXPECT_EQ(version, "1.04 (03)");
}

TEST_F(StartupTest, ARecentDatabaseThatNoLongerOpensLeavesTheList) {
    const std::string kept = sampleDatabase("kept.mdb");
    const std::string gone = sampleDatabase("gone.mdb");
    ASSERT_TRUE(start({"/nosplash", gone}));
    // Opening "kept" second puts it at the front of the list and moves "gone" to index 1.
    ASSERT_TRUE(g_pDicMgr->OpenTagDatabase(kept.c_str()));
    ASSERT_EQ(app->GetRecentFiles().size(), 2u);
    std::filesystem::remove(gone);
    // The menu ids follow the list, so first + 1 picks "gone", whose file has just been removed.
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_MRU_FIRST + 1);
    ASSERT_EQ(app->GetRecentFiles().size(), 1u);
    EXPECT_STREQ(app->GetRecentFiles()[0].GetString(), kept.c_str());
    // The failed open must not cost the user the database that was open before.
    EXPECT_STREQ(g_pDbMgr->GetDatabasePath().GetString(), kept.c_str());
}

}  // namespace
}  // namespace tagbenchtest
