// Symbols, rectangle characters and the ROM font import through the editor's
// commands and dialogs.
#include <cstring>

#include "GlyphBenchFixture.h"
#include "RomWriter.h"
#include "glyphs/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32/ini.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/menus.h"

namespace glyphs::testing {
namespace {

using app::app;

// The default "(none)" tells a missing key from one that is stored with an empty value.
std::string iniValue(const std::string& ini, const char* section, const char* key) {
    char text[256] = {};
    GetPrivateProfileString(section, key, "(none)", text, sizeof text, ini.c_str());
    return text;
}

class SymbolsAppTest : public GlyphBenchFixture {
protected:
    // The size dialog with the two numbers typed and OK pressed; the texts of
    // the boxes it showed.
    void setSymbolSize(int columns, int rows) {
        // The script has to be queued before the command, because a modal dialog keeps the command
        // from returning until it is closed.
        win32::scriptNextDialog([=](win32::DialogPilot& pilot) {
            pilot.setText(IDC_SYMBOL_COLUMNS, std::to_string(columns));
            pilot.setText(IDC_SYMBOL_ROWS, std::to_string(rows));
            pilot.press(IDOK);
        });
        command(IDM_SYMBOL_DIMENSIONS);
    }

    bool menuEnabled(UINT id) {
        HMENU options = GetSubMenu(app().menu, 7);
        // The items are greyed when the popup is about to open, so the message is sent by hand
        // before the state is read. Without it the state could date from an earlier mode.
        SendMessage(app().main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(options), 7);
        return (GetMenuState(app().menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
    }

    // A double click on a character of the list, scrolled into sight first.
    void doubleClickInList(int index) {
        if (index < app().firstShown || index >= app().firstShown + app().shown)
            SendMessage(app().listFrame, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, index), 0);
        // Taken after the scrolling. Near the end of the list the frame may not scroll as far as
        // asked, so the character need not land in slot 0.
        const int slot = index - app().firstShown;
        ASSERT_TRUE(slot >= 0 && slot < app().shown) << index;
        // The list draws characters at twice their width: with 8 pixels, slot 3 is hit at x = 3 *
        // 2 * 8 + 2 = 50.
        SendMessage(app().list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(slot * 2 * app().width() + 2, 3));
    }

    void writeDisplays(const char* section, const char* key, const char* value) {
        WritePrivateProfileString(section, key, value, displays.c_str());
    }
};

TEST_F(SymbolsAppTest, TheSizeDialogKeepsTo256CharactersAndSetsTheGrid) {
    openFont(fontSpec(8, 8));
    // 20 x 20 makes 400 characters and is refused; 16 x 16 makes exactly 256 and is accepted. Both
    // tries run in one dialog, so a single box in total shows that the second raised none.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_SYMBOL_COLUMNS, "20");
        pilot.setText(IDC_SYMBOL_ROWS, "20");
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());  // refused: the dialog stays
        pilot.setText(IDC_SYMBOL_COLUMNS, "16");
        pilot.setText(IDC_SYMBOL_ROWS, "16");
        pilot.press(IDOK);
    });
    command(IDM_SYMBOL_DIMENSIONS);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Symbol can not use more than 256 characters.\n Enter smaller horizontal or vertical size value.");
    EXPECT_EQ(boxes.shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(app().symbolSize.columns(), 16);
    command(IDM_DRAW_SYMBOL);
    EXPECT_TRUE(app().drawingMode);
    // The grid's pixels shrink as the symbol grows: 2 for 16 x 16, 5 for 4 x 4 and 20 outside
    // drawing mode.
    EXPECT_EQ(app().pixelSize, 2);
    EXPECT_FALSE(IsWindowVisible(app().largePreview));

    setSymbolSize(4, 4);  // back within 4 x 4: the larger preview returns
    EXPECT_EQ(app().pixelSize, 5);
    EXPECT_TRUE(IsWindowVisible(app().largePreview));
    // One direction above 4 is enough to hide the larger preview, although 5 x 1 has fewer
    // characters than 4 x 4.
    setSymbolSize(5, 1);
    EXPECT_FALSE(IsWindowVisible(app().largePreview));
    EXPECT_EQ(app().editor.pixelWidth(), 5 * 8);

    // The columns are set against the rows before these change: from 1 x 16,
    // 32 columns are too many and become 1.
    setSymbolSize(1, 16);
    // 32 * 16 = 512 is over the limit, so the columns fall to 1 and then the rows become 8.
    // Checked against the new rows, 32 * 8 = 256 would have fitted.
    setSymbolSize(32, 8);
    EXPECT_EQ(app().symbolSize.columns(), 1);
    EXPECT_EQ(app().symbolSize.rows(), 8);
    // 1 x 1 ends drawing mode.
    setSymbolSize(1, 1);
    EXPECT_FALSE(app().drawingMode);
    EXPECT_EQ(app().pixelSize, 20);
}

TEST_F(SymbolsAppTest, DrawingASymbolEditsConsecutiveCharacters) {
    openFont(fontSpec(8, 8));
    // Three columns by two rows, filled row by row from index 65: 65, 66, 67 above 68, 69, 70.
    setSymbolSize(3, 2);
    app::selectCharacter(65);
    command(IDM_DRAW_SYMBOL);
    ASSERT_TRUE(app().drawingMode);
    EXPECT_EQ(app().editor.cellCount(), 6);
    // A pixel in the second character of the first row, one in the last
    // character: Refresh puts both into the table.
    const int s = app().pixelSize;
    // A double click inverts the pixel, so the check compares with the state before it and does
    // not depend on the glyph.
    const bool before = isInk(app().font.cells()[66], 0, 1);
    // Grid column 9 is column 1 of the second character (9 - 8), which is cell 66, row 0.
    SendMessage(app().grid, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(9 * s + 2, 0 * s + 2));
    command(IDM_REFRESH);
    EXPECT_NE(isInk(app().font.cells()[66], 0, 1), before);
    // Drawn and not committed: Exit Symbol Mode drops it.
    const GlyphCell last = app().font.cells()[70];
    // Column 17 and row 9 give character column 17 / 8 = 2 and character row 9 / 8 = 1, so the
    // index is 65 + 1 * 3 + 2 = 70.
    SendMessage(app().grid, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(17 * s + 2, 9 * s + 2));
    command(IDM_EXIT_SYMBOL);
    EXPECT_FALSE(app().drawingMode);
    EXPECT_EQ(app().editor.cellCount(), 1);
    // The whole cell is compared with the copy taken before the click, so a change to another
    // pixel would show too.
    EXPECT_EQ(0, std::memcmp(&last, &app().font.cells()[70], sizeof last));

    // Cells past the font's last character are white and stay out of the table.
    app::selectCharacter(app().lastIndex());
    command(IDM_DRAW_SYMBOL);
    // Neither pixel lies in the first cell, the only one of the six that has a character behind it
    // here.
    EXPECT_FALSE(app().editor.isInk(8, 0) || app().editor.isInk(12, 10));
    command(IDM_FILL_BLACK);
    command(IDM_REFRESH);
    // After the fill, Refresh still has to commit the one cell that belongs to the font.
    EXPECT_TRUE(isInk(app().font.cells()[app().lastIndex()], 0, 0));
}

TEST_F(SymbolsAppTest, NamingADrawnSymbolStoresItsFirstCharacter) {
    openFont(fontSpec(8, 8));
    EXPECT_FALSE(menuEnabled(IDM_DRAW_SYMBOL));  // 1 x 1
    EXPECT_FALSE(menuEnabled(IDM_COMPOSE_SYMBOL));
    setSymbolSize(3, 2);
    EXPECT_TRUE(menuEnabled(IDM_DRAW_SYMBOL));
    // A size above 1 x 1 enables drawing, while naming and leaving need drawing mode itself.
    EXPECT_FALSE(menuEnabled(IDM_SYMBOL_NAME));
    EXPECT_FALSE(menuEnabled(IDM_EXIT_SYMBOL));
    command(IDM_SYMBOL_NAME);  // outside drawing mode: nothing opens
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    app::selectCharacter(65);
    command(IDM_DRAW_SYMBOL);
    EXPECT_TRUE(menuEnabled(IDM_SYMBOL_NAME));
    EXPECT_TRUE(menuEnabled(IDM_EXIT_SYMBOL));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_SYMBOL_NAME, "abc");
        pilot.press(IDOK);
    });
    command(IDM_SYMBOL_NAME);
    // The value holds rows, columns, a 0 and the first character. The 0 marks consecutive
    // characters, so one number is enough; 65 is the index given to selectCharacter. The lookup
    // ignores the case of the key.
    EXPECT_EQ(iniValue(displays, "TESTFONT Symbols", "ABC"), "2,3,0,65");
    // An empty name stores nothing.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    command(IDM_SYMBOL_NAME);
    char keys[256] = {};
    // A null key asks for the names of the section's keys. This shows the spelling as stored:
    // "abc" was turned into upper case.
    GetPrivateProfileString("TESTFONT Symbols", nullptr, "", keys, sizeof keys, displays.c_str());
    EXPECT_STREQ(keys, "ABC");
}

TEST_F(SymbolsAppTest, ComposingFromDoubleClickedCharacters) {
    openFont(fontSpec(8, 8));
    setSymbolSize(2, 2);
    // Composing leaves drawing mode; leaving symbol mode closes the dialog.
    command(IDM_DRAW_SYMBOL);
    command(IDM_COMPOSE_SYMBOL);
    // Opening the compose dialog has to undo the drawing state, including the grid's pixel size,
    // before the grid is hidden.
    EXPECT_FALSE(app().drawingMode);
    EXPECT_EQ(app().pixelSize, 20);
    ASSERT_NE(app().composeDialog, nullptr);
    command(IDM_EXIT_SYMBOL);
    EXPECT_EQ(app().composeDialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(app().grid));
    command(IDM_COMPOSE_SYMBOL);
    ASSERT_NE(app().composeDialog, nullptr);
    // The compose dialog is modeless, so the command returns while it is open and the application
    // keeps its handle in two places. Both must be null again once it closes.
    EXPECT_EQ(app().modeless, app().composeDialog);
    EXPECT_FALSE(IsWindowVisible(app().grid));
    // The size is locked while the dialog is open, since its cells were laid out for the current
    // one.
    EXPECT_FALSE(menuEnabled(IDM_SYMBOL_DIMENSIONS));
    EXPECT_TRUE(menuEnabled(IDM_EXIT_SYMBOL));
    // With the dialog already open, the pilot takes its handle directly and no script is queued.
    win32::DialogPilot pilot(app().composeDialog);
    // OK without a name is refused.
    pilot.press(IDOK);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "You have not entered new symbol name.");
    ASSERT_NE(app().composeDialog, nullptr);
    // Each double click fills the selected cell and moves on; a click in the
    // picture selects a cell.
    for (int index : {10, 99, 12, 13}) doubleClickInList(index);
    HWND picture = pilot.control(IDC_COMPOSE_PICTURE);
    RECT area{};
    GetWindowRect(picture, &area);
    // GetWindowRect gives screen coordinates, while the mouse message needs those of the picture.
    // Six pixels inward keeps the point off the edge and within the top-right cell.
    POINT topRight{area.right - 6, area.top + 6};
    ScreenToClient(picture, &topRight);
    SendMessage(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(topRight.x, topRight.y));
    // The first pass left 10, 99, 12, 13, row by row. The click selected the second cell, so 11
    // replaces the 99.
    doubleClickInList(11);
    pilot.setText(IDC_COMPOSE_NAME, "Four");
    pilot.press(IDOK);
    // Rows, columns, then a 1, which marks a composed symbol: a number for each cell follows, row
    // by row, instead of only the first.
    EXPECT_EQ(iniValue(displays, "TESTFONT Symbols", "Four"), "2,2,1,10,11,12,13");
    EXPECT_EQ(app().composeDialog, nullptr);
    EXPECT_EQ(app().modeless, nullptr);
    EXPECT_TRUE(IsWindowVisible(app().grid));
}

TEST_F(SymbolsAppTest, TheBrowserViewsAndDeletesStoredSymbols) {
    openFont(fontSpec(8, 8));
    // One row of two columns, composed from 0 and 5. The other two symbols are single characters
    // in the form with a 0.
    writeDisplays("TESTFONT Symbols", "FIRST", "1,2,1,0,5");
    writeDisplays("TESTFONT Symbols", "SECOND", "1,1,0,40");
    writeDisplays("TESTFONT Symbols", "THIRD", "1,1,0,41");
    // Answers are used in the order of the boxes: Yes deletes SECOND, No keeps FIRST.
    boxes.queueAnswer(IDYES);
    boxes.queueAnswer(IDNO);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_BROWSER_LIST), (std::vector<std::string>{"FIRST", "SECOND", "THIRD"}));
        EXPECT_EQ(pilot.selection(IDC_BROWSER_LIST), 0);
        // Entry 1 is SECOND. With it gone the selection goes back to FIRST, so the next press asks
        // about that one.
        pilot.choose(IDC_BROWSER_LIST, 1);
        pilot.press(IDC_BROWSER_DELETE);
        EXPECT_EQ(pilot.selection(IDC_BROWSER_LIST), 0);  // the previous one
        pilot.press(IDC_BROWSER_DELETE);                  // No: FIRST stays
        EXPECT_EQ(pilot.items(IDC_BROWSER_LIST), (std::vector<std::string>{"FIRST", "THIRD"}));
        pilot.press(IDC_BROWSER_VIEW);
    });
    command(IDM_SYMBOL_BROWSER);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Delete symbol SECOND ?");
    EXPECT_EQ(iniValue(displays, "TESTFONT Symbols", "SECOND"), "(none)");
    // View: the compose dialog opens on the stored symbol, its 0 shown as 32.
    win32::DialogPilot::settle();
    ASSERT_NE(app().composeDialog, nullptr);
    win32::DialogPilot view(app().composeDialog);
    EXPECT_EQ(view.caption(), "View - FIRST");
    EXPECT_EQ(view.text(IDC_COMPOSE_NAME), "FIRST");
    // Viewing takes the size from the stored symbol; the font was opened with 1 x 1.
    EXPECT_EQ(app().symbolSize.columns(), 2);
    view.press(IDOK);
    // OK writes back what the dialog shows. The stored 0 therefore becomes 32 although no cell was
    // edited.
    EXPECT_EQ(iniValue(displays, "TESTFONT Symbols", "FIRST"), "1,2,1,32,5");
    EXPECT_FALSE(app().viewing);

    // Deleting the first name selects the next one.
    boxes.queueAnswer(IDYES);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(IDC_BROWSER_DELETE);
        EXPECT_EQ(pilot.items(IDC_BROWSER_LIST), std::vector<std::string>{"THIRD"});
        EXPECT_EQ(pilot.selection(IDC_BROWSER_LIST), 0);
        pilot.press(IDC_BROWSER_DELETE);
        // This third press meets an empty list and must ask nothing: the two queued answers are
        // used up by FIRST and THIRD.
        pilot.press(IDC_BROWSER_DELETE);
        EXPECT_FALSE(pilot.isEnabled(IDC_BROWSER_DELETE));
        pilot.press(IDOK);
    });
    // The second answer can be queued after the script, because the script does not run until the
    // command below opens the browser.
    boxes.queueAnswer(IDYES);
    command(IDM_SYMBOL_BROWSER);
    EXPECT_EQ(iniValue(displays, "TESTFONT Symbols", "FIRST"), "(none)");
    EXPECT_EQ(iniValue(displays, "TESTFONT Symbols", "THIRD"), "(none)");
}

TEST_F(SymbolsAppTest, TheRectangleCharactersDialog) {
    // Eleven numbers make up one style. They are written before the font is opened so that they
    // are there to be read.
    writeDisplays("TESTFONT Font", "BoxChars", "201,187,200,188,205,186,205,186,7,8,9");
    openFont(fontSpec(8, 8));
    command(IDM_RECTANGLES);
    ASSERT_NE(app().rectanglesDialog, nullptr);
    HWND dialog = app().rectanglesDialog;
    win32::DialogPilot pilot(dialog);
    // A code is taken when the field loses the focus. Setting the text does not cause that, so the
    // notification is sent by hand.
    auto codeLeavesTheField = [&](const std::string& text) {
        pilot.setText(IDC_RECT_CODE, text);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_RECT_CODE, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(pilot.control(IDC_RECT_CODE)));
    };
    // The dialog starts on the first style with the top-left corner selected.
    EXPECT_EQ(pilot.text(IDC_RECT_CODE), "201");
    // The font's first code, 255 and the last code are refused.
    for (const char* refused : {"32", "255", "abc"}) {
        codeLeavesTheField(refused);
        // A refused code is not kept in the field: the number in force comes back and the
        // selection stays.
        EXPECT_EQ(pilot.text(IDC_RECT_CODE), "201") << refused;
    }
    // The second style starts empty; a double-clicked character fills the
    // selected corner and the selection moves to the top edge.
    // The styles are the dialog's own menu bar (menu 102).
    const auto styles = win32::openMenuBarPopup(dialog, 0);
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0].text, "&First style");
    EXPECT_TRUE(styles[0].checked);
    ASSERT_TRUE(win32::chooseMenuBarItem(dialog, IDM_SECOND_STYLE));
    EXPECT_TRUE(win32::openMenuBarPopup(dialog, 0)[1].checked);
    // A part without a character reads 0.
    EXPECT_EQ(pilot.text(IDC_RECT_CODE), "0");
    doubleClickInList(100 - 32);
    // The list works with indexes and the rectangles with codes: index 68 in a font that starts at
    // 32 is code 100. Style 1 is the second style.
    EXPECT_EQ(app().rectangles.code(1, kTopLeft), 100);
    codeLeavesTheField("101");
    EXPECT_EQ(app().rectangles.code(1, kTopEdge), 101);
    // An accepted code moves the selection on, from the corner to the top edge and from there to
    // the next corner, so leaving the field again fills another part.
    EXPECT_EQ(pilot.text(IDC_RECT_CODE), "0");  // now on the top-right corner
    // A click on the bottom-right cell of the picture selects that corner.
    RECT area{};
    GetWindowRect(pilot.control(IDC_RECT_PICTURE), &area);
    POINT corner{area.right - 4, area.bottom - 4};
    ScreenToClient(dialog, &corner);
    // This click goes to the dialog and not to the picture control, so the point is converted to
    // the dialog's coordinates.
    SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(corner.x, corner.y));
    codeLeavesTheField("102");
    EXPECT_EQ(app().rectangles.code(1, kBottomRight), 102);
    pilot.press(IDOK);
    EXPECT_EQ(app().rectanglesDialog, nullptr);
    // A semicolon separates the styles. The four corners come first, so top-left 100 is number 1
    // and bottom-right 102 is number 4, while the top edge 101 is number 7. Parts that were not
    // set are written as 0.
    EXPECT_EQ(iniValue(displays, "TESTFONT Font", "BoxChars"),
              "201,187,200,188,205,186,205,186,7,8,9;100,0,0,102,0,0,101,0,0,0,0");

    // Cancel goes back to what the raw numbers hold.
    command(IDM_RECTANGLES);
    win32::DialogPilot again(app().rectanglesDialog);
    again.press(IDC_RECT_DELETE_ALL);
    // Delete All empties the style in memory at once, before OK or Cancel. That is what Cancel has
    // to undo.
    EXPECT_TRUE(app().rectangles.styleEmpty(0));
    // The picture keeps its bitmap and grid in properties, and the bitmap
    // goes with the control.
    HWND arrangement = again.control(IDC_RECT_PICTURE);
    // The handle is kept here because the property can no longer be read once the control is gone.
    const auto bitmap = reinterpret_cast<HGDIOBJ>(GetProp(arrangement, "SBmp"));
    BITMAP info{};
    ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
    // Three cells side by side, each as wide as an 8-pixel character.
    EXPECT_EQ(info.bmWidth, 3 * 8);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetProp(arrangement, "Xdiv")), 3);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetProp(arrangement, "Slct")), 1);  // cell (0, 0)
    again.press(IDCANCEL);
    // GetObject returns 0 for a handle that is no longer valid, so this shows that closing the
    // dialog released the bitmap.
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(app().rectangles.code(0, kTopLeft), 201);
    EXPECT_EQ(app().rectangles.code(1, kTopLeft), 100);
}

// Adds the ROM import to the symbol tests' helpers: a ROM is built from a spec, written to the
// temporary folder and imported through the menu command.
class RomImportTest : public SymbolsAppTest {
protected:
    void import(const RomSpec& spec) {
        // The file name must be queued before the command, which takes it in place of a user's
        // choice in the file dialog.
        fileAnswers.push_back(folder.write("panel.rom", writeRom(spec)).string());
        command(IDM_IMPORT_ROM);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& box : boxes.shown()) out.push_back(box.text);
        return out;
    }
};

TEST_F(RomImportTest, AFixedFontReplacesEveryGlyphAndCountsAsAChange) {
    // Codes 0 to 255 give each ROM glyph a place in the font, and the index equals the code.
    openFont(fontSpec(8, 8, 0, 255));
    import(RomSpec{});
    EXPECT_EQ(texts(), std::vector<std::string>{"You'll be able to import completely only fixed font data from project."});
    for (const auto& box : boxes.shown()) {
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
    EXPECT_EQ(boxes.shown()[0].caption, "GlyphBench");
    // A table cell uses two bytes per row, and its bits are the reverse of the ROM's, where 1 is
    // ink. Code 65, row 3: the ROM holds 0xBB, so byte 6 of the cell must be 0x44.
    for (int code = 0; code < 256; ++code)
        for (int r = 0; r < 8; ++r)
            ASSERT_EQ(app().font.cells()[code].bytes[2 * r], static_cast<BYTE>(~romRow(code, r))) << code;
    // The editor works on its own copy of the selected character. Without a reload it would still
    // show the old glyph, and a later commit could write that back.
    EXPECT_EQ(app().editor.edit().bytes[0], static_cast<BYTE>(~romRow(0, 0)));  // reloaded
    EXPECT_TRUE(app().modified);
    boxes.clear();
    boxes.queueAnswer(IDCANCEL);
    // The question about saving appears only for a changed font, so closing shows that the import
    // counts as a change. Cancel answers it.
    SendMessage(app().main, WM_CLOSE, 0, 0);
    EXPECT_EQ(texts(), std::vector<std::string>{"Font TESTFONT has changed.\nSave font file ?"});
}

TEST_F(RomImportTest, IncompleteDifferentOrMissingFonts) {
    RomSpec part;
    part.downloadable = true;
    // Codes 32 to 127 make 96 records, which leaves the other 160 characters without data.
    for (int code = 32; code < 128; ++code) part.codes.push_back(code);
    RomSpec tall;
    tall.height = 16;
    RomSpec none;
    none.noFixedFont = true;
    RomSpec cut = part;
    cut.fontOffset = 0x7000;
    const std::string first = "You'll be able to import completely only fixed font data from project.";
    const std::string incomplete = "Font inside ROM file is not complete\nOnly present part of font will be loaded";
    struct Case {
        const char* name;
        RomSpec spec;
        std::vector<std::string> messages;
        bool imported;
    } cases[] = {
        {"96 downloadable characters", part, {first, incomplete}, true},
        {"height 16", tall, {first, "Different size of font in ROM file. No import will be done"}, false},
        {"no font", none, {first, "There in no font information inside ROM file"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openFont(fontSpec(8, 8, 0, 255));
        // A full copy, since the table itself is what the import may change.
        const CellTable before = app().font.cells();
        boxes.clear();
        import(c.spec);
        // The notice about fixed fonts comes first in each case, whatever the import then finds.
        // The second box gives the outcome.
        EXPECT_EQ(texts(), c.messages);
        EXPECT_EQ(app().modified, c.imported);
        if (!c.imported) {
            // A refused import must not touch a single byte, so the check has to come before
            // anything is written to the table.
            EXPECT_EQ(0, std::memcmp(&before, &app().font.cells(), sizeof before));
            continue;
        }
        for (int code = 0; code < 256; ++code) {
            // Characters that the ROM lacks become white, 0xFF, and do not keep their old glyph.
            // Byte 6 is row 3 of the cell.
            const BYTE want = code >= 32 && code < 128 ? static_cast<BYTE>(~romRow(code, 3)) : BYTE{0xFF};
            ASSERT_EQ(app().font.cells()[code].bytes[6], want) << code;
        }
        // Cleared so that the imported font does not count as unsaved when the next case opens its
        // own.
        app().modified = false;
    }
}

TEST_F(SymbolsAppTest, HelpPagesOfTheSymbolAndRectangleDialogs) {
    openFont(fontSpec(8, 8));
    // HTML Help addresses a page by the help file, "::" and the path of the topic inside it.
    const std::string folder = app().programFolder + "Pavimo.chm::/Reference/Tools_Menu/GlyphBench/Options_Menu/";
    win32::clearHelpRequests();
    for (auto [command, button] : {std::pair{IDM_SYMBOL_DIMENSIONS, IDC_SYMBOL_SIZE_HELP},
                                   std::pair{IDM_SYMBOL_BROWSER, IDC_BROWSER_HELP}}) {
        // The button is captured by an initializer because C++17 does not let a lambda capture a
        // structured binding directly.
        win32::scriptNextDialog([button = button](win32::DialogPilot& pilot) {
            pilot.press(button);
            // Help leaves the modal dialog open, so the script has to cancel it or the command
            // would not return.
            pilot.press(IDCANCEL);
        });
        // The loop variable hides the fixture's method of the same name, hence the "this".
        this->command(command);
    }
    command(IDM_RECTANGLES);
    // The rectangles dialog is modeless and already open here, so its button is pressed without a
    // script.
    win32::DialogPilot(app().rectanglesDialog).press(IDC_RECT_HELP);
    ASSERT_EQ(win32::helpRequests().size(), 3u);
    EXPECT_EQ(win32::helpRequests()[0].file, folder + "Tools_GlyphBench_Options_Define_Symbol.htm");
    EXPECT_EQ(win32::helpRequests()[1].file, folder + "Tools_GlyphBench_Symbol_Browser.htm");
    EXPECT_EQ(win32::helpRequests()[2].file, folder + "Tools_GlyphBench_Options_Rectangles.htm");
}

TEST_F(SymbolsAppTest, PicturesOfTheSymbolAndRectangleDialogs) {
    // Stored numbers and a stored symbol give the rectangles dialog and the browser something to
    // show in their pictures.
    writeDisplays("TESTFONT Font", "BoxChars", "201,187,200,188,205,186,205,186,7,8,9");
    writeDisplays("TESTFONT Symbols", "ARROW", "2,2,1,65,66,67,68");
    openFont(fontSpec(8, 8));
    const auto pictures = testsupport::dialogPictureFolder();
    struct Modal {
        int command;
        const char* file;
    } modal[] = {{IDM_SYMBOL_DIMENSIONS, "GlyphBench_15000.png"}, {IDM_SYMBOL_BROWSER, "GlyphBench_18000.png"}};
    auto render = [&](const char* file) {
        // The script runs after render has returned. The file name is therefore captured by value,
        // as the parameter is gone by then, while the folder lives until the end of the test.
        win32::scriptNextDialog([&pictures, file](win32::DialogPilot& pilot) {
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (pictures / file).string())) << file;
            EXPECT_TRUE(win32::findLayoutProblems(pilot.dialog()).empty()) << file;
            // Cancel comes after the picture and the layout check, as both need the open dialog.
            pilot.press(IDCANCEL);
        });
    };
    for (const auto& d : modal) {
        render(d.file);
        command(d.command);
    }
    setSymbolSize(2, 2);
    // Indexes count from the font's first code, 32, so 'A' is 65 - 32 = 33.
    app::selectCharacter('A' - 32);
    command(IDM_DRAW_SYMBOL);
    // Queued for the name dialog, which opens only in drawing mode; that is why the symbol is
    // drawn first.
    render("GlyphBench_20000.png");
    command(IDM_SYMBOL_NAME);
    // Taken while drawing mode is still on, before composing ends it.
    EXPECT_TRUE(win32::renderWindowToPng(app().main, (pictures / "GlyphBench_Symbol.png").string()));

    command(IDM_COMPOSE_SYMBOL);
    ASSERT_NE(app().composeDialog, nullptr);
    // Four characters fill the 2 x 2 cells row by row, "Gl" above "yp".
    for (int index : {'G' - 32, 'l' - 32, 'y' - 32, 'p' - 32}) doubleClickInList(index);
    EXPECT_TRUE(win32::renderWindowToPng(app().composeDialog, (pictures / "GlyphBench_17000.png").string()));
    EXPECT_TRUE(win32::findLayoutProblems(app().composeDialog).empty());
    // Closes the modeless dialog by the command its Cancel button would send, before the next one
    // opens.
    SendMessage(app().composeDialog, WM_COMMAND, IDCANCEL, 0);

    command(IDM_RECTANGLES);
    ASSERT_NE(app().rectanglesDialog, nullptr);
    EXPECT_TRUE(win32::renderWindowToPng(app().rectanglesDialog, (pictures / "GlyphBench_14000.png").string()));
    EXPECT_TRUE(win32::findLayoutProblems(app().rectanglesDialog).empty());
    SendMessage(app().rectanglesDialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace
}  // namespace glyphs::testing
