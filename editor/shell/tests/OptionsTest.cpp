// The editor's options: the values kept under the options key from one start
// to the next, and the Tools menu's options sheet with its general page.
#include <filesystem>
#include <fstream>
#include <string>

#include "EditorFixture.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/frame/MainFrame.h"
#include "shell/options/OptionsPages.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/DialogPictures.h"
#include "win32/registry.h"
#include "win32ui/htmlhelp.h"

namespace {

using shelltest::EditorFixture;

constexpr const char* kOptionsKey = "Software\\Quen\\Pavimo\\Options";

// The stored value of an option: its number, or -1 when it is missing or is
// not a 4-byte number.
long long storedOption(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kOptionsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    DWORD value = 0, size = sizeof value, type = 0;
    const LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD && size == 4 ? static_cast<long long>(value) : -1;
}

void storeOption(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kOptionsKey, &key), ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

class OptionsTest : public EditorFixture {};

// The page of the options sheet: the sheet's child that holds the folder edit.
HWND generalPage(HWND sheet) {
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, 6329) != nullptr) return child;
    return nullptr;
}

TEST_F(OptionsTest, AFirstStartHasTheDefaultsAndClosingKeepsThemUnderTheirNames) {
    ASSERT_NE(startFrame(), nullptr);
    EXPECT_FALSE(g_pOptionsMgr->bLoadLastProject);
    EXPECT_FALSE(g_pOptionsMgr->bPredefinedDirectory);
    EXPECT_TRUE(g_pOptionsMgr->bHangUpOnExit);
    EXPECT_FALSE(g_pOptionsMgr->bPanelFontForPage);
    EXPECT_FALSE(g_pOptionsMgr->bButShadeInside);
    EXPECT_TRUE(g_pOptionsMgr->bInterpolateShapes);
    EXPECT_TRUE(g_pOptionsMgr->bEnableAllLangs);
    g_pOptionsMgr->bPanelFontForPage = TRUE;
    closeFrame();
    const struct {
        const char* name;
        long long value;
    } stored[] = {{"bLoadLastProject", 0},  {"bPredefinedDirectory", 0}, {"bHangUpOnExit", 1},
                  {"bPanelFontForPage", 1}, {"bButShadeInside", 0},      {"bInterpolateShapes", 1},
                  {"bEnableAllLangs", 1}};
    for (const auto& option : stored) EXPECT_EQ(storedOption(option.name), option.value) << option.name;
}

TEST_F(OptionsTest, StoredValuesAreReadAndTheEarlierNamesOnlyWhenTheCurrentOneIsMissing) {
    const struct {
        const char* current;   // null: not stored
        const char* earlier;   // null: not stored
        DWORD currentValue, earlierValue;
        BOOL COptionsMgr::*option;
        BOOL expected;
    } cases[] = {
        {"bLoadLastProject", nullptr, 1, 0, &COptionsMgr::bLoadLastProject, TRUE},
        {nullptr, "LoadLastProject", 0, 1, &COptionsMgr::bLoadLastProject, TRUE},
        {"bLoadLastProject", "LoadLastProject", 0, 1, &COptionsMgr::bLoadLastProject, FALSE},
        {nullptr, "PredefinedDirectory", 0, 1, &COptionsMgr::bPredefinedDirectory, TRUE},
        {nullptr, "HangUpOnExit", 0, 0, &COptionsMgr::bHangUpOnExit, FALSE},
        {"bInterpolateShapes", nullptr, 0, 0, &COptionsMgr::bInterpolateShapes, FALSE},
        {"bButShadeInside", nullptr, 7, 0, &COptionsMgr::bButShadeInside, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current != nullptr ? c.current : c.earlier);
        RegDeleteKey(HKEY_CURRENT_USER, kOptionsKey);
        if (c.current != nullptr) storeOption(c.current, c.currentValue);
        if (c.earlier != nullptr) storeOption(c.earlier, c.earlierValue);
        ASSERT_NE(startFrame(), nullptr);
        EXPECT_EQ(g_pOptionsMgr->*c.option, c.expected);
        TearDown();
    }
}

TEST_F(OptionsTest, TheSheetShowsTheOptionsAndOkKeepsTheChangedOnes) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    g_pOptionsMgr->bEnableAllLangs = FALSE;
    bool ran = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        ran = true;
        EXPECT_EQ(sheet.caption(), "Options");
        auto* sheetObject = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(sheetObject, nullptr);
        EXPECT_EQ(sheetObject->GetPageCount(), 2) << "general and layout; colours only with a project";
        win32::DialogPilot page(generalPage(sheet.dialog()));
        ASSERT_NE(page.dialog(), nullptr);
        const struct {
            int control;
            bool checked;
        } boxes[] = {{1277, false}, {1278, false}, {1279, true}, {6158, false}, {6316, false}, {6329, false}};
        for (const auto& box : boxes) EXPECT_EQ(page.isChecked(box.control), box.checked) << box.control;
        EXPECT_FALSE(page.isEnabled(2108)) << "no predefined folder";
        EXPECT_EQ(std::filesystem::path(page.text(2108)), std::filesystem::current_path());
        EXPECT_NE(GetDlgItem(page.control(2108), 0x7F01), nullptr) << "the folder edit has its browse button";
        page.check(6329, true);
        EXPECT_TRUE(page.isEnabled(2108));
        page.check(6329, false);
        EXPECT_FALSE(page.isEnabled(2108));
        page.check(6316, true);
        page.check(1277, true);
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_OptionsSheet.png").string());
        page.setText(2108, "");  // an emptied edit keeps the folder shown
        sheet.press(IDOK);
        EXPECT_TRUE(sheet.ended());
    });
    frame->SendMessage(WM_COMMAND, 33052);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(g_pOptionsMgr->bLoadLastProject);
    EXPECT_TRUE(g_pOptionsMgr->bPanelFontForPage);
    EXPECT_FALSE(g_pOptionsMgr->bPredefinedDirectory);
    EXPECT_EQ(storedOption("bLoadLastProject"), 1) << "saved at OK, not only at closing";
    EXPECT_EQ(storedOption("bPanelFontForPage"), 1);
    EXPECT_EQ(app->GetProfileString("Settings", "PredefinedDirectory").str(), std::filesystem::current_path().string());
}

TEST_F(OptionsTest, CancelKeepsTheOptionsAndSavesNothing) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        win32::DialogPilot page(generalPage(sheet.dialog()));
        page.check(6316, true);
        sheet.press(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, 33052);
    EXPECT_FALSE(g_pOptionsMgr->bLoadLastProject);
    EXPECT_EQ(storedOption("bLoadLastProject"), -1);
}

TEST_F(OptionsTest, AMissingFolderIsMadeOnlyWhenTheUserSaysSo) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    const auto missing = folder.path() / "projects" / "line 1";
    folder.write("plain file", "x");
    const auto impossible = folder.path() / "plain file" / "sub";
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        win32::DialogPilot page(generalPage(sheet.dialog()));
        page.check(6329, true);
        page.setText(2108, missing.string());
        boxes.queueAnswer(IDNO);
        sheet.press(IDOK);
        EXPECT_FALSE(sheet.ended()) << "No keeps the page";
        EXPECT_FALSE(std::filesystem::exists(missing));

        page.setText(2108, impossible.string());
        boxes.queueAnswer(IDYES);
        sheet.press(IDOK);
        EXPECT_FALSE(sheet.ended()) << "a folder that cannot be made keeps the page";

        page.setText(2108, missing.string());
        boxes.queueAnswer(IDYES);
        sheet.press(IDOK);
        EXPECT_TRUE(sheet.ended());
    });
    frame->SendMessage(WM_COMMAND, 33052);
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "Folder " + missing.string() + " does not exist. Do you want to create it?");
    EXPECT_EQ(shown[2].text, "Folder " + impossible.string() + " could not be created.");
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    EXPECT_EQ(app->GetProfileString("Settings", "PredefinedDirectory").str(), missing.string());
    EXPECT_TRUE(g_pOptionsMgr->bPredefinedDirectory);
}

TEST_F(OptionsTest, TheKeptFolderIsShownAndHelpOpensTheCommandsTopic) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    const auto kept = folder.path() / "kept";
    std::filesystem::create_directories(kept);
    app->WriteProfileString("Settings", "PredefinedDirectory", kept.string().c_str());
    g_pOptionsMgr->bPredefinedDirectory = TRUE;
    win32::clearHelpRequests();
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        win32::DialogPilot page(generalPage(sheet.dialog()));
        EXPECT_EQ(page.text(2108), kept.string());
        EXPECT_TRUE(page.isEnabled(2108));
        SendMessage(page.dialog(), WM_COMMANDHELP, 0, 0);
        sheet.press(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, 33052);
    const auto requests = win32::helpRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, 0x000Fu);
    EXPECT_EQ(requests[0].data, DWORD_PTR(0x10000 + 33052));
}

// The layout page of the sheet.
HWND layoutPage(HWND sheet) {
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, 6093) != nullptr) return child;
    return nullptr;
}

void showLayoutPage(win32::DialogPilot& sheet) {
    auto* object = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
    ASSERT_NE(object, nullptr);
    object->SetActivePage(1);
    win32::DialogPilot::settle();
}

TEST_F(OptionsTest, TheLayoutPageOfACharacterPanelKeepsToTheCells) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    sPANELWINDOW& w = PanelWindow();
    w.display.capabilities &= static_cast<WORD>(~SETUP_GRAPHIC_PANEL);
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        showLayoutPage(sheet);
        win32::DialogPilot page(layoutPage(sheet.dialog()));
        ASSERT_NE(page.dialog(), nullptr);
        EXPECT_TRUE(page.isChecked(6093));
        EXPECT_FALSE(page.isEnabled(6094));
        EXPECT_FALSE(page.isEnabled(2108));
        EXPECT_TRUE(page.isChecked(1278));
        EXPECT_FALSE(page.isEnabled(1278));
        sheet.press(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, 33052);
}

TEST_F(OptionsTest, TheLayoutPageRefusesASpacingBelowFourAndCancelKeepsTheGrid) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    sPANELWINDOW& w = PanelWindow();
    w.display.capabilities |= SETUP_GRAPHIC_PANEL;
    w.display.charWidth = 6;
    w.display.charHeight = 8;
    w.gridSizeX = w.gridSizeY = 12;
    w.gridMode = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        showLayoutPage(sheet);
        win32::DialogPilot page(layoutPage(sheet.dialog()));
        EXPECT_TRUE(page.isChecked(6094)) << "a spacing other than the cell is a custom one";
        EXPECT_EQ(page.text(2108), "12");
        EXPECT_FALSE(page.isEnabled(6122)) << "no grid shown";
        page.check(1277, true);
        EXPECT_TRUE(page.isChecked(6122));
        page.check(6123, true);
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_OptionsLayout.png").string());
        page.setText(2108, "3");
        page.setText(2109, "10");
        boxes.queueAnswer(IDOK);
        sheet.press(IDOK);
        EXPECT_FALSE(sheet.ended());
        page.setText(2108, "4");
        page.setText(2109, "4");
        sheet.press(IDOK);
        EXPECT_TRUE(sheet.ended());
    });
    frame->SendMessage(WM_COMMAND, 33052);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Please enter a valid grid size.");
    EXPECT_EQ(w.gridSizeX, 4);
    EXPECT_EQ(w.gridSizeY, 4);
    EXPECT_EQ(w.gridMode, 2);
    EXPECT_EQ(g_pOptionsMgr->nGrid, 2);

    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        showLayoutPage(sheet);
        win32::DialogPilot page(layoutPage(sheet.dialog()));
        page.check(1277, false);
        page.press(6093);
        EXPECT_EQ(page.text(2108), "6") << "the character cell";
        sheet.press(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, 33052);
    EXPECT_EQ(w.gridMode, 2) << "Cancel keeps the grid";
    EXPECT_EQ(w.gridSizeX, 4);
}

// On a graphic panel the grid spacing given on the layout page and the
// show-all-layers choice of the layers bar belong to the project: they are
// saved with it and come back when it is opened again.
TEST_F(OptionsTest, TheGridSpacingAndShowAllLayersOfAProjectComeBackWithIt) {
    std::string main = shelltest::mainIniWithPanelSetup(
        "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=100\n");
    writeIni("Pavimo32.ini", main);
    writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    newProjectThroughWizard("Plant");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    sPANELWINDOW& w = PanelWindow();
    ASSERT_EQ(w.gridSizeX, 8) << "the model's cell";
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        showLayoutPage(sheet);
        win32::DialogPilot page(layoutPage(sheet.dialog()));
        page.press(6094);
        page.setText(2108, "12");
        page.setText(2109, "10");
        sheet.press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33052);
    ASSERT_EQ(w.gridSizeX, 12);
    const WORD shownAll = w.showAllLayers & 1;
    frame->SendMessage(WM_COMMAND, 33094);  // Show All Layers on the layers bar
    ASSERT_NE(w.showAllLayers & 1, shownAll);

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(w.gridSizeX, 12);
    EXPECT_EQ(w.gridSizeY, 10);
    EXPECT_NE(w.showAllLayers & 1, shownAll);
}

// The colour page of a project's sheet: a colour picked in the well shows
// at once; Cancel gives the colours of the start back, OK keeps them.
TEST_F(OptionsTest, TheColourPageShowsAPickedColourAndCancelGivesItBack) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    newProjectThroughWizard("Plant");
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    const COLORREF gridAtStart = g_pOptionsMgr->crColours[1];
    const auto pickBlue = [&](win32::DialogPilot& sheet, bool keep) {
        auto* object = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetPageCount(), 3) << "general, layout and colours";
        object->SetActivePage(2);
        win32::DialogPilot::settle();
        auto* page = dynamic_cast<CPppDisplay*>(object->GetPage(2));
        ASSERT_NE(page, nullptr);
        win32::DialogPilot colours(page->m_hWnd);
        EXPECT_EQ(colours.caption(), "Display ");
        EXPECT_EQ(colours.items(806).size(), 7u);
        EXPECT_EQ(colours.items(806)[1], "Grid Color");
        colours.choose(806, 1);
        SECColorWellButton& well = page->ColourWell();
        well.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        well.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        ASSERT_TRUE(well.IsPopupOpen());
        RECT entry{};
        ASSERT_TRUE(well.GetPopupEntryRect(12, &entry));
        const LPARAM at = MAKELPARAM((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
        SendMessage(well.GetPopupWindow(), WM_MOUSEMOVE, 0, at);
        SendMessage(well.GetPopupWindow(), WM_LBUTTONUP, 0, at);
        EXPECT_EQ(well.GetColour(), RGB(0, 0, 255));
        EXPECT_EQ(g_pOptionsMgr->crColours[1], RGB(0, 0, 255)) << "shown at once";
        EXPECT_EQ(PanelWindow().colours[1], (std::array<int, 3>{0, 0, 255}));
        if (keep) win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_OptionsColours.png").string());
        sheet.press(keep ? IDOK : IDCANCEL);
    };
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) { pickBlue(sheet, false); });
    frame->SendMessage(WM_COMMAND, 33052);
    EXPECT_EQ(g_pOptionsMgr->crColours[1], gridAtStart) << "Cancel gives the colour back";
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) { pickBlue(sheet, true); });
    frame->SendMessage(WM_COMMAND, 33052);
    EXPECT_EQ(g_pOptionsMgr->crColours[1], RGB(0, 0, 255));
    EXPECT_EQ(storedOption("Colors2"), 0xFF0000) << "saved with the options";
}

TEST_F(OptionsTest, OkWithAProjectOpenMarksItChanged) {
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    newProjectThroughWizard("Plant");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(FALSE);
    win32::scriptNextDialog([](win32::DialogPilot& sheet) { sheet.press(IDOK); });
    frame->SendMessage(WM_COMMAND, 33052);
    EXPECT_TRUE(doc->IsModified());
}

}  // namespace
