// The font editor program: editing through its windows and commands, the
// download-range question, the clipboard, the settings dialogs, and the
// pictures of its windows.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "GlyphBenchFixture.h"
#include "testsupport/MenuItems.h"
#include "win32ui/menu_bar_shown.h"
#include "glyphs/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32/ini.h"
#include "win32/user_settings.h"
#include "win32ui/htmlhelp.h"

namespace glyphs::testing {
namespace {

using app::app;

// Reads one key straight from the file on disk, so a test sees what the program stored and not
// what it holds in memory. A missing section or key comes back as "(none)", which is how the tests
// below check that an entry was removed or never written. Values are cut at 63 characters.
std::string iniValue(const std::string& ini, const char* section, const char* key) {
    char text[64] = {};
    GetPrivateProfileString(section, key, "(none)", text, sizeof text, ini.c_str());
    return text;
}

// Aims at the middle of the enlarged square that shows one font pixel. With a pixelSize of 20,
// pixel (3, 2) is clicked at (70, 50). SendMessage returns after the grid has handled the click,
// so the result can be checked on the next line.
void doubleClickPixel(int x, int y) {
    const int s = app().pixelSize;
    SendMessage(app().grid, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x * s + s / 2, y * s + s / 2));
}

// Sends one mouse move with the left button held and no button press before it. The coordinates
// are worked out as for a double click.
void dragOverPixel(int x, int y) {
    const int s = app().pixelSize;
    SendMessage(app().grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x * s + s / 2, y * s + s / 2));
}

using GlyphBenchTest = GlyphBenchFixture;

// The fixture's model file lists TESTFONT=font.fon for DTYPE1, and openFont uses that file name by
// default, so the font counts as installed. A font opened under another name would need its own
// entry there.
TEST_F(GlyphBenchTest, OpensTheFontAndFindsItsInstallation) {
    openFont(fontSpec(8, 8));
    EXPECT_EQ(win32::DialogPilot(app().main).caption(), "GlyphBench - font.fon");
    EXPECT_TRUE(app().ranges.installed());
    EXPECT_EQ(app().width(), 8);
    // lastIndex counts from the font's first character, not from code 0: codes 32 to 255 give the
    // indexes 0 to 223. For the same reason the tests pass code - 32 to selectCharacter.
    EXPECT_EQ(app().lastIndex(), 255 - 32);
    EXPECT_FALSE(app().modified);
    // A file that is no font keeps the open one.
    app().commandLineFont = folder.write("x.fon", "only text").string();
    EXPECT_FALSE(app::openFont(false));
    // The count is asserted before the first box is read, because indexing an empty list would be
    // undefined behaviour. The same pair of checks recurs wherever a message text is compared.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not open x.fon.");
    EXPECT_EQ(app().font.title(), "font.fon");
}

// Chooses the same command before and after a font is opened. The first choice has to be refused
// by the menu itself, and the second has to run the fill, which the modified flag shows.
TEST_F(GlyphBenchTest, TheMenuBarIsTheOneTheCommandsAreEnabledIn) {
    ASSERT_EQ(GetMenu(app().main), app().menu);
    const auto bar = win32::menuBarEntries(app().main);
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar[0].text, "&File");
    // Without a font the font menus are grayed on the bar itself.
    EXPECT_FALSE(win32::chooseMenuBarItem(app().main, IDM_FILL_BLACK));
    openFont(fontSpec(8, 8));
    EXPECT_TRUE(win32::chooseMenuBarItem(app().main, IDM_FILL_BLACK));
    EXPECT_TRUE(app().modified) << "the fill ran";
}

// The Width menu stays disabled on the bar while a font is open, also after
// a modal dialog disabled the main window and enabled it again.
TEST_F(GlyphBenchTest, TheWidthMenuStaysDisabledAfterADialog) {
    openFont(fontSpec(8, 8));
    const auto bar = win32::menuBarEntries(app().main);
    // The bar's size stands for "not found". The assertion after the loop stops the test in that
    // case, before the index is used.
    std::size_t width = bar.size();
    for (std::size_t i = 0; i < bar.size(); ++i)
        if (bar[i].text == "&Width") width = i;
    ASSERT_LT(width, bar.size());
    // Gives the state drawn for the Width menu, or nothing when the number of drawn states differs
    // from the number of menu entries. A mismatch then fails the comparison with false, where a
    // plain index could read the wrong entry or run past the end.
    const auto shown = [&] {
        const std::vector<bool> states = win32::menuBarShownEnabled(app().main);
        return states.size() == bar.size() ? std::optional<bool>(states[width]) : std::nullopt;
    };
    EXPECT_EQ(shown(), std::optional<bool>(false));
    EXPECT_EQ(win32::menuBarShownEnabled(app().main).front(), true) << "the File menu";
    // The script has to be queued before the command. The dialog is modal, so command() returns
    // only once something has closed it.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    command(IDM_HEADER);
    EXPECT_EQ(shown(), std::optional<bool>(false));
    EXPECT_FALSE(bar[width].enabled);
}

// DTYPE1 allows downloads for codes 32 to 127 and 160 to 255. Code 65 lies in the first range and
// 140 in the gap between the two, so one font covers both behaviours.
TEST_F(GlyphBenchTest, EditsOutsideTheDownloadableRangesAsk) {
    openFont(fontSpec(8, 8));
    // Code 65 is downloadable: no question.
    app::selectCharacter(65 - 32);
    const bool before = app().editor.isInk(3, 2);
    doubleClickPixel(3, 2);
    EXPECT_NE(app().editor.isInk(3, 2), before);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(app().modified);

    // Code 140 is not: dragging does nothing, a double click asks (No by default).
    app::selectCharacter(140 - 32);
    // This is a copy of the whole cell. The drags and the declined double click are compared with
    // it byte by byte, so a change to any pixel would show, not just one at the clicked place.
    const GlyphCell cell = app().editor.edit();
    for (int x = 0; x < 8; ++x) dragOverPixel(x, 4);
    doubleClickPixel(1, 1);
    EXPECT_EQ(0, std::memcmp(&cell, &app().editor.edit(), sizeof cell));
    // One box after eight drags and one double click shows that the drags did not ask at all. If
    // each had asked, there would be nine.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "This character matrix can not be downloaded to the display hardware and should not be changed.\n"
              " Edit this character anyway ?");
    // Only now is Yes queued, so the earlier question got the default answer. The same double
    // click then changes the pixel.
    boxes.queueAnswer(IDYES);
    doubleClickPixel(1, 1);
    EXPECT_NE(app().editor.isInk(1, 1), isInk(cell, 1, 1));
}

// End puts the caret in column 7 and Right leaves it there. Page Down goes to row 7 and Up returns
// to row 6, which gives the position (7, 6) checked below.
TEST_F(GlyphBenchTest, KeysMoveTheCaretAndSpaceToggles) {
    openFont(fontSpec(8, 8));
    app::selectCharacter('B' - 32);
    for (WPARAM key : {WPARAM{VK_END}, WPARAM{VK_RIGHT}, WPARAM{VK_NEXT}, WPARAM{VK_UP}})
        SendMessage(app().main, WM_KEYDOWN, key, 0);  // the main window passes keys to the grid
    EXPECT_EQ(app().caretX, 7);  // not past the edge
    EXPECT_EQ(app().caretY, 6);
    const bool before = app().editor.isInk(7, 6);
    SendMessage(app().grid, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_NE(app().editor.isInk(7, 6), before);
    // Undo takes back the pixel that Space toggled. The caret move made with Home afterwards is
    // separate from the edit.
    command(IDM_UNDO);
    EXPECT_EQ(app().editor.isInk(7, 6), before);
    SendMessage(app().grid, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(app().caretX, 0);
}

// Starts at index 1 with the list already at its left end. The list cannot scroll further, so a
// step to the left moves the current character to index 0 instead.
TEST_F(GlyphBenchTest, ScrollingAtTheLeftEdgeMovesTheCurrentCharacter) {
    openFont(fontSpec(8, 8));
    app::selectCharacter(1);
    SendMessage(app().listFrame, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(app().editor.current(), 0);
    EXPECT_EQ(app().firstShown, 0);
    SendMessage(app().listFrame, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(app().editor.current(), app().lastIndex());
    // The last character stands at the right end of the list. If 20 of the 224 characters were
    // shown, the first one shown would be 223 - 20 + 1 = 204, and the list would hold 204 to 223.
    EXPECT_EQ(app().firstShown, app().lastIndex() - app().shown + 1);
    // A click in the list makes the clicked character current.
    SendMessage(app().list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2 * 8 * 1 + 3, 4));
    // The click was at x = 2 * 8 * 1 + 3 = 19. Each character takes 16 units in the list, twice
    // the font width of 8, so 19 falls into the second one shown.
    EXPECT_EQ(app().editor.current(), app().firstShown + 1);
}

// Uses a font 12 pixels wide, so that a row needs more than one byte and the commands have to
// treat both parts of the cell alike.
TEST_F(GlyphBenchTest, CopyPasteAndUndoThroughTheCommands) {
    openFont(fontSpec(12, 10));
    app::selectCharacter('A' - 32);
    const GlyphCell original = app().editor.edit();
    command(IDM_COPY);
    command(IDM_FILL_BLACK);
    command(IDM_PASTE);
    // The two isInk functions take their coordinates in opposite order: the editor's wants column
    // then row, the free one wants the cell, row, then column. Swapping them would compare the
    // wrong pixels, since the font is not square.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(app().editor.isInk(x, y), isInk(original, y, x)) << x << "," << y;
    // The column command works at the caret, so this line selects column 2 for deletion.
    app().caretX = 2;
    command(IDM_COLUMN_DELETE);
    const GlyphCell deleted = app().editor.edit();
    command(IDM_UNDO);
    EXPECT_EQ(0, std::memcmp(&original, &app().editor.edit(), sizeof original));
    // Undo swaps the current cell with the saved one. The first undo brings back the original and
    // the second brings back the deletion, so a second undo acts as a redo and does not reach
    // further into the past.
    command(IDM_UNDO);
    EXPECT_EQ(0, std::memcmp(&deleted, &app().editor.edit(), sizeof deleted));
    // Refresh puts the character into the table.
    command(IDM_REFRESH);
    // Edits live in the editor's own cell until they are put into the font's table. 'A' - 32 is
    // 33, the index of the character in that table.
    EXPECT_EQ(0, std::memcmp(&deleted, &app().font.cells()['A' - 32], sizeof deleted));
}

// Saving a font that was not edited has to give back the same bytes. The whole file is read before
// and after and compared, so a change to a header or to padding is caught as well as one to a
// glyph.
TEST_F(GlyphBenchTest, SaveKeepsTheFileAndAFailedSaveSaysSo) {
    const std::string path = openFont(fontSpec(8, 8));
    std::ifstream in(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});
    // The stream is closed before the program writes to the same path.
    in.close();
    command(IDM_SAVE);
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
    // Save writes to the path the font was opened from. Removing that file is what makes the
    // second Save fail, and the message names the file without its folder.
    std::filesystem::remove(path);
    command(IDM_SAVE);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not save font.fon.");
}

TEST_F(GlyphBenchTest, TheHeaderDialogChangesTheCopyrightInBothBlocks) {
    const std::string path = openFont(fontSpec(8, 8));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_HEAD_FACE), "TESTFONT");
        EXPECT_TRUE(pilot.isChecked(IDC_HEAD_VERSION_30));
        EXPECT_TRUE(pilot.isChecked(IDC_HEAD_ANSI));
        pilot.setText(IDC_HEAD_COPYRIGHT, "Edited notice 2026");
        pilot.press(IDOK);
    });
    command(IDM_HEADER);
    EXPECT_TRUE(app().modified);
    command(IDM_SAVE);
    // A second PanelFontFile reads the saved file from disk, so the check does not depend on what
    // the editor still holds.
    PanelFontFile reread;
    ASSERT_EQ(reread.open(path), FontOpenResult::Ok);
    EXPECT_EQ(reread.copyright(), "Edited notice 2026");
    // Building the string from a char pointer stops at the first zero byte, so the rest of the
    // directory block does not enter the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reread.directoryBlock().data()) + kDirectoryCopyrightOffset),
              "Edited notice 2026");
}

TEST_F(GlyphBenchTest, InstallingChecksTheCharacterMatrix) {
    openFont(fontSpec(8, 16), "tall.fon");
    // The index follows the order of the [Panel Model] section: 0 is MODEL1, 1 is MODEL11 and 2 is
    // MODEL6. Reordering the entries of kDisplays would point these tests at other displays.
    auto installOn = [&](int model) {
        win32::scriptNextDialog([model](win32::DialogPilot& pilot) {
            pilot.choose(IDC_INSTALL_MODELS, model);
            pilot.press(IDC_INSTALL_FONT);
            pilot.press(IDOK);
        });
        command(IDM_INSTALL);
    };
    installOn(0);  // DTYPE1, 8 x 8: refused
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "You are installing a font which is 8 pixels wide and 16 pixels high on the display that has a "
              "character matrix of a different size.");
    // The refused font leaves the older entry of the same face name as it was.
    EXPECT_EQ(iniValue(displays, "DTYPE1 Fonts", "TESTFONT"), "font.fon");
    // Emptied so that the next box is again the first and only one. Both displays have an 8 x 8
    // matrix, so the different outcome for the same font comes from the display type.
    boxes.clear();
    boxes.queueAnswer(IDYES);
    installOn(1);  // DTYPE11, 8 x 8: the height does not count
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Install font TESTFONT, font file tall.fon \nfor MODEL11 Panel.");
    // No file name is queued, so a file dialog opened during the install is cancelled by the
    // fixture. The entry is written all the same.
    EXPECT_EQ(iniValue(displays, "DTYPE11 Fonts", "TESTFONT"), "tall.fon");
}

// MODEL6 has the single font SIX, so removing it is refused. MODEL1 has ONE and TESTFONT, so ONE
// may go. Both attempts are made in one run of the dialog, which stays open after the refusal.
TEST_F(GlyphBenchTest, TheOnlyFontOfADisplayStays) {
    openFont(fontSpec(8, 8));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.choose(IDC_INSTALL_MODELS, 2);
        EXPECT_EQ(pilot.items(IDC_INSTALL_FONTS), std::vector<std::string>{"SIX"});
        EXPECT_EQ(pilot.text(IDC_INSTALL_WIDTH), "6");
        pilot.press(IDC_REMOVE_FONT);
        pilot.choose(IDC_INSTALL_MODELS, 0);
        pilot.choose(IDC_INSTALL_FONTS, 0);
        pilot.press(IDC_REMOVE_FONT);  // ONE goes, TESTFONT becomes the display's font
        pilot.press(IDOK);
    });
    command(IDM_INSTALL);
    // A single box means that only the refusal spoke up: removing ONE went through without a
    // question.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Panel must have at least one font.");
    EXPECT_EQ(iniValue(displays, "DTYPE6 Fonts", "SIX"), "six.fon");
    EXPECT_EQ(iniValue(displays, "DTYPE1 Fonts", "ONE"), "(none)");
    // DTYPE1 named ONE as its font. Once ONE is removed, that key has to move to a font that is
    // still listed, or it would name an entry that no longer exists.
    EXPECT_EQ(iniValue(displays, "DTYPE1", "Font"), "TESTFONT");
}

// The two dialogs treat a number out of range differently. The bargraph code 300 is stored as
// typed after a Yes, while the large character code 241 does not reach the file.
TEST_F(GlyphBenchTest, CodeDialogsCheckTheirCodes) {
    openFont(fontSpec(6, 8));
    boxes.queueAnswer(IDYES);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_BAR_PREVIOUS), "None");
        pilot.setText(IDC_BAR_NEW, "300");
        pilot.press(IDOK);
    });
    command(IDM_BARGRAPHS);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Bargraph start character code must be a number between 0 and 243. \nAny other number disables "
              "bargraphs. \nSave this code ?");
    EXPECT_EQ(iniValue(displays, "TESTFONT Font", "BargraphStart"), "300");

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_LARGE_CODE, "241");
        pilot.press(IDOK);
    });
    command(IDM_LARGE_CHARACTERS);
    EXPECT_EQ(iniValue(displays, "TESTFONT Font", "BigCharStart"), "(none)");
    // 240 and 241 lie on the two sides of the limit: the second try differs from the first by one
    // and is stored. Help is pressed before OK, so the dialog has to survive the request.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_LARGE_CODE, "240");
        pilot.press(IDC_LARGE_HELP);
        pilot.press(IDOK);
    });
    // Requests are collected across dialogs. Clearing them here leaves the one made by the Help
    // button.
    win32::clearHelpRequests();
    command(IDM_LARGE_CHARACTERS);
    EXPECT_EQ(iniValue(displays, "TESTFONT Font", "BigCharStart"), "240");
    ASSERT_EQ(win32::helpRequests().size(), 1u);
    EXPECT_EQ(win32::helpRequests()[0].file,
              app().programFolder +
                  "Pavimo.chm::/Reference/Tools_Menu/GlyphBench/Options_Menu/Tools_GlyphBench_Options_Large_Characters.htm");
}

TEST_F(GlyphBenchTest, SaveAsCarriesTheCodesOverAndReportsThem) {
    openFont(fontSpec(8, 8));
    // Set directly, without the Linefeed dialog, so that one code has a value and the other two
    // keep their disabled state.
    app().codes.lineFeed = 10;
    fileAnswers.push_back((folder.path() / "newname.fon").string());
    std::string shown;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The four fields are joined with bars so that one comparison covers them all. The
        // disabled values differ: 256 for bargraphs and 0 for large characters. The face name
        // NEWNAME comes from the chosen file name, in capitals and without its extension.
        shown = pilot.text(IDC_NEW_FACE) + "|" + pilot.text(IDC_NEW_BARGRAPH) + "|" + pilot.text(IDC_NEW_LINEFEED) +
                "|" + pilot.text(IDC_NEW_BIGCHARS);
        pilot.press(IDOK);
    });
    command(IDM_SAVE_AS);
    EXPECT_EQ(shown, "NEWNAME|256 (disabled)|10|0 (disabled)");
    EXPECT_EQ(iniValue(displays, "NEWNAME Font", "LineFeed"), "10");
    EXPECT_EQ(win32::DialogPilot(app().main).caption(), "GlyphBench - newname.fon");
}

// A Save As that cannot write says so once, as Save does, with the name it
// tried; the font keeps its name and stays changed.
TEST_F(GlyphBenchTest, AFailedSaveAsSaysSoOnceAndKeepsTheFontChanged) {
    openFont(fontSpec(8, 8));
    app().modified = true;
    // The folder "missing" is never created, so the file cannot be written there.
    fileAnswers.push_back((folder.path() / "missing" / "newname.fon").string());
    command(IDM_SAVE_AS);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not save newname.fon.");
    EXPECT_EQ(app().font.title(), "font.fon");
    EXPECT_EQ(win32::DialogPilot(app().main).caption(), "GlyphBench - font.fon");
    // The flag was set by hand above. If a failed save cleared it, the user could close the font
    // without being asked about the changes.
    EXPECT_TRUE(app().modified);
}

TEST_F(GlyphBenchTest, SaveAsRefusesANameTheFontFileHasNoRoomFor) {
    FonFileSpec packed{{fontSpec(8, 8)}};
    // The file is packed around a face name of two letters, which leaves no room for the seven of
    // NEWNAME. The fixture's openFont offers no way to set this, so the test writes and opens the
    // file itself.
    packed.fonts[0].faceName = "AB";
    packed.packed = true;
    app().commandLineFont = folder.write("ab.fon", writeFon(packed).bytes).string();
    ASSERT_TRUE(app::openFont(false));
    fileAnswers.push_back((folder.path() / "newname.fon").string());
    command(IDM_SAVE_AS);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The font name NEWNAME does not fit into this font file.");
    // The name is checked before anything is written, so the refusal leaves no partial file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "newname.fon"));
    EXPECT_EQ(app().font.title(), "ab.fon");
}

// The editor takes a panel font by its file name from the user's fonts folder
// first, the program folder being read-only once installed: saving a font
// starts there, and installing a font kept elsewhere proposes a copy there.
TEST_F(GlyphBenchTest, SaveAsAndInstallProposeTheUsersFontsFolder) {
    namespace fs = std::filesystem;
    const fs::path fonts = fs::path(win32::userDataFolder()) / "fonts";
    // The folder must be absent at the start, so that Save As has to create it. It also removes
    // fonts that an earlier run may have left.
    fs::remove_all(fonts);
    std::error_code error;
    fileDialogFolders.clear();  // the start's open dialog
    // Checks the number of dialogs first, so that back() is not called on an empty list. The error
    // argument makes equivalent return false for a missing folder where it would otherwise throw.
    auto startedInFonts = [&](std::size_t dialogs) {
        return fileDialogFolders.size() == dialogs && fs::equivalent(fileDialogFolders.back(), fonts, error);
    };
    openFont(fontSpec(8, 8));
    fileAnswers.push_back((fonts / "saved.fon").string());
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    command(IDM_SAVE_AS);
    EXPECT_TRUE(startedInFonts(1)) << "Save As made the missing folder and started in it";
    EXPECT_TRUE(fs::is_regular_file(fonts / "saved.fon"));

    const std::string elsewhere = openFont(fontSpec(8, 8), "other.fon");
    auto installOnModel11 = [&] {
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            pilot.choose(IDC_INSTALL_MODELS, 1);
            pilot.press(IDC_INSTALL_FONT);
            pilot.press(IDOK);
        });
        command(IDM_INSTALL);
    };
    fileAnswers.push_back((fonts / "other.fon").string());
    boxes.queueAnswer(IDYES);
    installOnModel11();
    EXPECT_TRUE(startedInFonts(2)) << "a font the editor would not find is proposed for the fonts folder";
    EXPECT_TRUE(fs::equivalent(app().font.path(), fonts / "other.fon", error));
    // The copy made while installing keeps its face name, unlike Save As, which would have named
    // it OTHER after the file.
    EXPECT_EQ(app().font.faceName(), "TESTFONT");
    EXPECT_EQ(iniValue(displays, "DTYPE11 Fonts", "TESTFONT"), "other.fon");
    EXPECT_TRUE(fs::is_regular_file(elsewhere));

    // Now the editor finds it: installing again saves nothing.
    boxes.queueAnswer(IDYES);
    boxes.queueAnswer(IDYES);
    installOnModel11();
    // Still two dialogs: one from Save As and one from the first install. The editor now works on
    // the copy in the fonts folder, so there is nothing left to propose.
    EXPECT_EQ(fileDialogFolders.size(), 2u);
    EXPECT_EQ(iniValue(displays, "DTYPE11 Fonts", "TESTFONT"), "other.fon");
}

TEST_F(GlyphBenchTest, UnsavedChangesAreAskedForBeforeOpening) {
    openFont(fontSpec(8, 8));
    doubleClickPixel(0, 0);
    // Cancel has to stop the Open command and keep the change. The second round answers Yes
    // instead, which leads through the file dialog and the new font dialog of Save As.
    boxes.queueAnswer(IDCANCEL);
    command(IDM_OPEN);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Font TESTFONT has changed.\nSave font file ?");
    EXPECT_TRUE(app().modified);
    // Yes saves as, and the Open command ends there.
    boxes.queueAnswer(IDYES);
    fileAnswers.push_back((folder.path() / "saved.fon").string());
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    command(IDM_OPEN);
    EXPECT_FALSE(app().modified);
    EXPECT_EQ(app().font.title(), "saved.fon");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "saved.fon"));
}

TEST_F(GlyphBenchTest, PicturesOfTheWindows) {
    openFont(fontSpec(8, 8));
    app::selectCharacter('G' - 32);
    const auto pictures = testsupport::dialogPictureFolder();
    EXPECT_TRUE(win32::renderWindowToPng(app().main, (pictures / "GlyphBench_Main.png").string()));
    EXPECT_TRUE(win32::renderMenuBarPopupToPng(app().main, 0, (pictures / "GlyphBench_FileMenu.png").string()));
    struct Picture {
        int command;
        const char* file;
    } dialogs[] = {{IDM_HEADER, "GlyphBench_HEADDLG.png"},   {IDM_SIZE, "GlyphBench_SIZEDLG.png"},
                   {IDM_INSTALL, "GlyphBench_INSTALLDLG.png"}, {IDM_BARGRAPHS, "GlyphBench_BARINSTALL.png"},
                   {IDM_LARGE_CHARACTERS, "GlyphBench_16000.png"}, {IDM_ABOUT, "GlyphBench_ABOUTDLG.png"}};
    for (const auto& d : dialogs) {
        // Stays false if the command opens no dialog, since the script then never runs. The check
        // after the command therefore also catches a dialog that is missing.
        bool rendered = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            rendered = win32::renderWindowToPng(pilot.dialog(), (pictures / d.file).string());
            EXPECT_TRUE(win32::findLayoutProblems(pilot.dialog()).empty()) << d.file;
            // Cancel closes each dialog without applying anything, so the next picture starts from
            // the same font.
            pilot.press(IDCANCEL);
        });
        command(d.command);
        EXPECT_TRUE(rendered) << d.file;
    }
    bool rendered = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        rendered = win32::renderWindowToPng(pilot.dialog(), (pictures / "GlyphBench_19000.png").string());
        pilot.press(IDOK);
    });
    // Opened directly, because through the menu this dialog comes only after the file dialog of
    // Save As.
    app::showNewFontDialog();
    EXPECT_TRUE(rendered);
}

// Every command the program gives a menu text stands in its menu with that
// text, under the menu the command belongs to.
TEST_F(GlyphBenchTest, TheMenuHoldsEachCommandWithItsText) {
    // The menu is read without a font open, so the commands have to be present even while they are
    // grayed. The part after a tab is the shortcut and belongs to the compared text. A path such
    // as "O&ptions > Define Symbol" names a nested menu.
    const auto items = testsupport::menuItems(::GetMenu(app::app().main));
    struct Row {
        const char* path;
        UINT command;
        const char* text;
    };
    const Row rows[] = {
        {"&File", 1100, "&Open ..."},
        {"&File", 1150, "&Save"},
        {"&File", 1200, "Save &As ..."},
        {"&File", 8002, "&Install / View installed Fonts ..."},
        {"&File", 1360, "Import font data from ROM file"},
        {"&File", 1300, "E&xit"},
        {"&Edit", 2050, "&Undo\tAlt + Bksp"},
        {"&Edit", 2100, "&Copy\tCtrl + C"},
        {"&Edit", 2150, "&Paste\tCtrl + V"},
        {"&Edit", 2250, "&Refresh\tCtrl + R"},
        {"F&ont", 3050, "&Size ..."},
        {"F&ont", 3100, "&Header ..."},
        {"F&ill", 4050, "&White\tCtrl + W"},
        {"F&ill", 4100, "&Black\tCtrl + B"},
        {"F&ill", 4200, "&Invert\tCtrl + I"},
        {"&Row", 6050, "&Insert"},
        {"&Row", 6100, "&Delete"},
        {"&Column", 7050, "&Insert"},
        {"&Column", 7100, "&Delete"},
        {"&Width", 5050, "Wider(Left)\tCtrl+L"},
        {"&Width", 5100, "Wider(Right)\tCtrl+R"},
        {"&Width", 5150, "Wider(Both)\tCtrl+B"},
        {"&Width", 5200, "Narrower(Left)\tL"},
        {"&Width", 5250, "Narrower\tR"},
        {"&Width", 5300, "Narrower\tB"},
        {"&Width", 5400, "&Width..."},
        {"O&ptions", 9000, "&Rectangles ..."},
        {"O&ptions", 9009, "&Large Characters ..."},
        {"O&ptions", 9010, "&Baragraphs ..."},
        {"O&ptions", 9014, "Line&feed ..."},
        {"O&ptions", 9015, "Blank&Char ..."},
        {"O&ptions > Define Symbol", 9001, "Draw New &Symbol\tF8"},
        {"O&ptions > Define Symbol", 9005, "&Compose Symbol\tF9"},
        {"O&ptions > Define Symbol", 9002, "Symbol &Dimensions ..."},
        {"O&ptions > Define Symbol", 9004, "Symbol &Name ..."},
        {"O&ptions > Define Symbol", 9003, "&Exit Symbol Mode\tEsc"},
        {"O&ptions", 9013, "Symbol &Browser ..."},
        {"&Help", 9008, "&Contents"},
        {"&Help", 1350, "A&bout GlyphBench ..."},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row.
    for (const Row& row : rows)
        EXPECT_TRUE(testsupport::holds(items, row.command, {row.path, row.text}))
            << row.command << " \"" << row.text << "\" is not under " << row.path;
}


}  // namespace

}  // namespace glyphs::testing
