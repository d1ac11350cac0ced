// The main window: its commands, opening and saving fonts, the question about
// unsaved changes, help and the notice to the project editor after a save.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "GlyphBenchApp.h"
#include "FileFind.h"
#include "afxui/CFileDialog.h"
#include "glyphs/resource.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32/user_settings.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/menus.h"

namespace glyphs::app {

namespace {

// Menu bar positions count from 0. enableFontCommands walks from kFirstFontMenu up to, but not
// including, kHelpMenu, so positions 1 to 7 follow the font while File and Help stay usable
// without one.
constexpr int kFirstFontMenu = 1;  // Edit; File is 0
constexpr int kHelpMenu = 8;
// The loop in enableFontCommands leaves this position grey even while a font is open.
constexpr int kWidthMenu = 6;

std::string fontFilter() {
    char text[128] = {};
    // LoadString returns the number of characters copied, so 0 means there is no such text and the
    // built-in filter is used. A filter is a list of descriptions and patterns parted by "|" and
    // closed by "||".
    if (LoadString(app().instance, IDS_FONT_FILTER, text, sizeof text) > 0) return text;
    return "Panel font (*.fon)|*.fon||";
}

void notifyProjectEditor() {
    // Both values are filled in late in startGlyphBench: the message number stays 0 until it is
    // registered, and mainEditor is null when no editor window was found. Posting does not wait
    // for the editor to handle the message.
    if (app().fontSavedMessage != 0 && app().mainEditor != nullptr)
        PostMessage(app().mainEditor, app().fontSavedMessage, 0, 0);
}

void setWindowTitle() { SetWindowText(app().main, (app().caption + " - " + app().font.title()).c_str()); }

// The program folder is read-only once installed and the editor takes a panel
// font by its file name alone, looking in the user's fonts folder first: the
// file dialogs that save a font start there. The folder is made when missing;
// when it cannot be, they start where they did before.
std::string fontSaveFolder() {
    const std::string folder = win32::userFontsFolder();
    std::error_code error;
    // The result is not used, because create_directories also answers false for a folder that
    // already exists. The is_directory test decides, and the error_code forms keep a file system
    // failure from throwing.
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error) ? folder : app().dialogFolder;
}

// Whether the editor, looking the file name up, takes the open font's file.
bool editorFindsOpenFont() {
    const GlyphBench& g = app();
    char found[MAX_PATH] = "";
    const std::string& title = g.font.title();
    // The buffer must hold the title and its closing zero: with MAX_PATH at 260, a title of 259
    // characters passes and one of 260 is refused. Answering false makes offerFontForTheEditor go
    // on to its dialog.
    if (title.empty() || title.size() >= sizeof found) return false;
    std::memcpy(found, title.c_str(), title.size() + 1);
    if (!FindPanelFontFile(found, sizeof found)) return false;
    std::error_code error;
    // This compares the files themselves, not the spelling of the paths, so two different paths to
    // one file agree. A failure, such as a missing file, answers false.
    return std::filesystem::equivalent(found, g.font.path(), error);
}

bool saveFont() {
    GlyphBench& g = app();
    // The editor hands over its work before the file is written; the two other saving functions
    // keep the same order.
    g.editor.commit();
    if (!g.font.save()) {
        messageBox(format("Can not save %s.", g.font.title()), MB_OK);
        return false;
    }
    // Cleared only after a successful save, so that closing still asks about the changes when
    // writing failed.
    g.modified = false;
    notifyProjectEditor();
    return true;
}

// Answers false for no open font, a cancelled dialog, a name that does not fit and a failed write.
// In each of these cases the modified flag stays as it was.
bool saveFontAs() {
    GlyphBench& g = app();
    if (!g.font.isOpen()) return false;
    CFileDialog dialog(FALSE, "fon", g.font.title().c_str(), OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       fontFilter().c_str());
    dialog.m_strInitialDir = fontSaveFolder().c_str();
    if (dialog.DoModal() != IDOK) return false;
    g.editor.commit();
    // A file with a single font is renamed without a question. With several fonts only the answer
    // No keeps the name.
    bool rename = true;
    if (g.font.hasSeveralFonts())
        rename = messageBox("Source .fon file have several fonts inside it. Do you realy want to change font name "
                            "inside .fon file?",
                            MB_YESNO) != IDNO;
    const std::string target = dialog.GetPathName().GetString();
    // The font file is written in place, not rebuilt: a name it has no room
    // for is refused rather than written over what follows it.
    const std::string face = g.font.saveAsFaceName(target, rename);
    // The test runs before saveAs, so a refusal leaves the target file untouched. saveAsFaceName
    // gets the same target and rename values as saveAs, which ties the tested name to the one
    // being saved.
    if (!g.font.faceNameFits(face)) {
        messageBox(format("The font name %s does not fit into this font file.", face), MB_OK);
        return false;
    }
    // Said once, as Save says it; the font keeps its name and its changes.
    if (!g.font.saveAs(target, rename)) {
        messageBox(format("Can not save %s.", fileTitleOf(target)), MB_OK);
        return false;
    }
    g.modified = false;
    setWindowTitle();
    notifyProjectEditor();
    // The codes were read under the face name at opening. faceName() is asked again only after the
    // save, since that may have changed the name under which they must be found next time.
    if (g.ranges.installed()) FontSettings(g.displaysPath).carryCodesOver(g.font.faceName(), g.codes);
    showNewFontDialog();
    return true;
}

}  // namespace

// Does nothing while the editor already finds this very file. Otherwise it saves a copy with
// rename false, so unlike saveFontAs it needs neither the check of the name's length nor a
// transfer of the codes.
void offerFontForTheEditor() {
    GlyphBench& g = app();
    if (!g.font.isOpen() || editorFindsOpenFont()) return;
    CFileDialog dialog(FALSE, "fon", g.font.title().c_str(), OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       fontFilter().c_str());
    dialog.m_strTitle = "Save the font where the editor finds it";
    dialog.m_strInitialDir = fontSaveFolder().c_str();
    if (dialog.DoModal() != IDOK) return;
    g.editor.commit();
    const std::string target = dialog.GetPathName().GetString();
    if (!g.font.saveAs(target, false)) {
        messageBox(format("Can not save %s.", fileTitleOf(target)), MB_OK);
        return;
    }
    g.modified = false;
    setWindowTitle();
    notifyProjectEditor();
}

namespace {

// Answers whether the command that asked may go on.
enum class Unsaved { GoOn, Stop, SavedAs };
// SavedAs only says that the save dialog was offered: the result of saveFontAs is not passed on,
// so it is also the answer after a cancelled or failed save. A caller that needs to know must look
// at the modified flag.
Unsaved askAboutUnsavedChanges() {
    GlyphBench& g = app();
    if (!g.font.isOpen() || !g.modified) return Unsaved::GoOn;
    const int answer = messageBox(format("Font %s has changed.\nSave font file ?", g.font.faceName()),
                                  MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return Unsaved::Stop;
    if (answer == IDNO) return Unsaved::GoOn;
    saveFontAs();
    return Unsaved::SavedAs;
}

void showHelp(const char* page) { HtmlHelp(GetDesktopWindow(), helpFolderPath(page).c_str(), HH_DISPLAY_TOPIC, 0); }

// After SavedAs the close message is posted anew instead of destroying the window. If the save
// worked, the second round finds nothing modified and closes; if it was cancelled, the question
// returns until it is answered with No or Cancel.
void onClose() {
    const Unsaved answer = askAboutUnsavedChanges();
    if (answer == Unsaved::Stop) return;
    if (answer == Unsaved::SavedAs) {
        PostMessage(app().main, WM_CLOSE, 0, 0);  // asks again while still modified
        return;
    }
    DestroyWindow(app().main);
}

void closeModelessDialogs() {
    GlyphBench& g = app();
    // The braces copy both handles before the loop starts, so a dialog that clears its own field
    // through forgetModelessDialog does not disturb it. SendMessage returns only when the dialog
    // has handled its Cancel.
    for (HWND dialog : {g.composeDialog, g.rectanglesDialog})
        if (dialog) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    // Closing one dialog may have made the other the current one in forgetModelessDialog, so all
    // three fields are cleared at the end.
    g.composeDialog = g.rectanglesDialog = g.modeless = nullptr;
}

void onDestroy() {
    GlyphBench& g = app();
    closeModelessDialogs();
    g.symbolName.clear();  // the stored symbol name goes with the window
    if (g.shadowBitmap) DeleteObject(gdiObject(g.shadowBitmap));
    g.shadowBitmap = nullptr;
    // The help opened for this program is closed with it.
    char help[MAX_PATH] = {};
    if (GetHelpFileName(g.instance, help, sizeof help)) HtmlHelp(nullptr, help, HH_CLOSE_ALL, 0);
    // Puts WM_QUIT in the queue, which ends runMessageLoop with 0 as the program's result.
    PostQuitMessage(0);
}

// Row and column commands work on the first character of a symbol; with the
// caret on another one they do nothing.
void editCommand(void (CharacterEditor::*command)(int), int where, int limit) {
    if (where >= limit) return;
    // The undo state is taken after the range check and before the change, so a command that does
    // nothing does not replace the previous undo state.
    app().editor.saveUndo();
    (app().editor.*command)(where);
    setModified();
}

void fillCommand(Fill how) {
    app().editor.saveUndo();
    app().editor.fill(how);
    setModified();
}

// Answers whether the id is known, not whether anything was done: Save without a font also gives
// true. For false the window procedure passes the message to DefWindowProc.
bool runCommand(int id) {
    GlyphBench& g = app();
    switch (id) {
    case IDM_OPEN:
        // Only GoOn opens another font; after SavedAs the command ends and has to be chosen again.
        if (askAboutUnsavedChanges() == Unsaved::GoOn) openFont(true);
        return true;
    case IDM_SAVE: if (g.font.isOpen()) saveFont(); return true;
    case IDM_SAVE_AS: saveFontAs(); return true;
    // Exit takes the same way as the window's close button, so the question about unsaved changes
    // is asked here too.
    case IDM_EXIT: SendMessage(g.main, WM_CLOSE, 0, 0); return true;
    case IDM_INSTALL: showInstallDialog(); return true;
    case IDM_UNDO: g.editor.undo(); setModified(); return true;
    case IDM_COPY: copyCharacter(); return true;
    case IDM_PASTE: pasteCharacter(); return true;
    case IDM_REFRESH: g.editor.commit(); repaintList(); return true;
    case IDM_SIZE: showSizeDialog(); return true;
    case IDM_HEADER: showHeaderDialog(); return true;
    case IDM_FILL_WHITE: fillCommand(Fill::White); return true;
    case IDM_FILL_BLACK: fillCommand(Fill::Black); return true;
    case IDM_INVERT: fillCommand(Fill::Invert); return true;
    case IDM_ROW_INSERT: editCommand(&CharacterEditor::insertRow, g.caretY, g.height()); return true;
    case IDM_ROW_DELETE: editCommand(&CharacterEditor::deleteRow, g.caretY, g.height()); return true;
    case IDM_COLUMN_INSERT: editCommand(&CharacterEditor::insertColumn, g.caretX, g.width()); return true;
    case IDM_COLUMN_DELETE: editCommand(&CharacterEditor::deleteColumn, g.caretX, g.width()); return true;
    case IDM_WIDTH: showWidthDialog(); return true;
    case IDM_BARGRAPHS:
    case IDM_LINEFEED:
    case IDM_BLANKCHAR:
        // The three commands share one dialog, which is told by the id which code is meant.
        if (g.ranges.installed()) showCodeDialog(id);
        return true;
    case IDM_LARGE_CHARACTERS:
        if (g.ranges.installed()) showLargeCharactersDialog();
        return true;
    case IDM_IMPORT_ROM: importRomFont(); return true;
    case IDM_RECTANGLES: showRectanglesDialog(); return true;
    case IDM_DRAW_SYMBOL: drawNewSymbol(); return true;
    case IDM_SYMBOL_DIMENSIONS: showSymbolSizeDialog(); return true;
    case IDM_EXIT_SYMBOL: exitSymbolMode(); return true;
    case IDM_SYMBOL_NAME: showSymbolNameDialog(); return true;
    case IDM_COMPOSE_SYMBOL: composeSymbol(); return true;
    case IDM_SYMBOL_BROWSER: showSymbolBrowser(); return true;
    case IDM_HELP_CONTENTS: showHelp("Tools_GlyphBench.htm"); return true;
    case IDM_ABOUT: showAbout(); return true;
    default: return false;
    }
}

// Called for whichever popup is about to open. EnableMenuItem by command changes nothing in a
// popup that does not hold the id, so the popup need not be identified first.
void updateOptionsMenu(HMENU popup) {
    const UINT state = app().ranges.installed() ? MF_ENABLED : MF_GRAYED;
    for (UINT id : {IDM_RECTANGLES, IDM_LARGE_CHARACTERS, IDM_BARGRAPHS, IDM_LINEFEED, IDM_BLANKCHAR})
        EnableMenuItem(popup, id, MF_BYCOMMAND | state);
    updateSymbolMenu(popup);
}

}  // namespace

int messageBox(const std::string& text, UINT type) { return MessageBox(app().main, text.c_str(), app().caption.c_str(), type); }

std::string format(const char* pattern, const std::string& value) {
    char text[512] = {};
    // The pattern must take exactly one string. A longer result is cut to 511 characters and still
    // ends in a zero.
    std::snprintf(text, sizeof text, pattern, value.c_str());
    return text;
}

std::string helpFolderPath(const char* page) {
    // Every page but the main one is looked for in the Options_Menu folder. The part before "::"
    // is the help file on disk and the part after it is the page's path inside that file.
    const bool options = std::string(page) != "Tools_GlyphBench.htm";
    return app().programFolder + "Pavimo.chm::/Reference/Tools_Menu/GlyphBench/" + (options ? "Options_Menu/" : "") +
           page;
}

void setModified() {
    app().modified = true;
    repaintCharacter();
}

void enableFontCommands(bool enabled) {
    GlyphBench& g = app();
    if (g.menu) {
        for (int position = kFirstFontMenu; position < kHelpMenu; ++position)
            EnableMenuItem(g.menu, position, MF_BYPOSITION | (enabled && position != kWidthMenu ? MF_ENABLED : MF_GRAYED));
        for (UINT id : {IDM_SAVE, IDM_SAVE_AS, IDM_IMPORT_ROM})
            EnableMenuItem(g.menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        // The options popup is refreshed at once, so g.ranges must already belong to the current
        // font when this function is called.
        if (HMENU options = GetSubMenu(g.menu, 7)) updateOptionsMenu(options);
        DrawMenuBar(g.main);  // the bar's own items changed
    }
    EnableWindow(g.grid, enabled);
    EnableWindow(g.listFrame, enabled);
}

bool openFont(bool askForFile) {
    GlyphBench& g = app();
    // The command line's font serves one opening only. This is a copy, so clearing the field below
    // does not lose the path, and a later call without a path shows the dialog.
    std::string path = g.commandLineFont;
    if (askForFile || path.empty()) {
        CFileDialog dialog(TRUE, "fon", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                           fontFilter().c_str());
        dialog.m_strInitialDir = g.dialogFolder.c_str();
        if (dialog.DoModal() != IDOK) return false;
        path = dialog.GetPathName().GetString();
    }
    g.commandLineFont.clear();
    switch (g.font.open(path)) {
    case FontOpenResult::Ok: break;
    case FontOpenResult::CannotOpen: messageBox(format("Can not open %s.", fileTitleOf(path)), MB_OK); return false;
    case FontOpenResult::NoFontData: messageBox("Error finding font data.", MB_OK); return false;
    case FontOpenResult::CannotReadCharacters: messageBox("Error reading characters.", MB_OK); return false;
    }
    // The editor counts characters from 0, the font by code. With codes 32 to 127, last is 95, and
    // a start character "A" (65) becomes index 33.
    const int last = g.font.lastCode() - g.font.firstCode();
    int start = g.startCharacter >= 0 ? g.startCharacter - g.font.firstCode() : 0;
    if (start < 0 || start > last) start = 0;  // a start character the font lacks
    // -1 means no wish, so the next font opened begins with its first character.
    g.startCharacter = -1;
    // The editor must know the new character size and last index before load brings in a character
    // of this font.
    g.editor.reset(g.font.width(), g.font.height(), last);
    applyEditSpan();
    g.firstShown = start;
    g.caretX = g.caretY = g.confirmedX = g.confirmedY = 0;
    g.editor.load(start);
    setWindowTitle();
    g.modified = false;
    const FontSettings settings(g.displaysPath);
    // The installation is looked up by the font's title, while the codes and rectangle characters
    // are kept under its face name.
    g.ranges = settings.findInstallation(g.font.title());
    g.codes = settings.readCodes(g.font.faceName());
    g.rectangles.read(g.displaysPath, g.font.faceName());
    loadCurrentCharacter();
    // Comes last because the options menu is greyed or enabled by the ranges found just above.
    enableFontCommands(true);
    return true;
}

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (runCommand(LOWORD(wParam))) return 0;
        break;
    case WM_INITMENUPOPUP:
        updateOptionsMenu(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_SIZE:
        // Messages can arrive while CreateWindow is still running, when main and the child windows
        // are not yet set; hence the tests here and in the cases below.
        if (app().mainEditor && IsWindow(app().main)) {
            // Minimised, the editor stays above the project editor.
            SetWindowPos(window, wParam == SIZE_MINIMIZED ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        if (app().listFrame) layOutList();
        return 0;
    case WM_SETFOCUS:
        // The main window keeps no keyboard focus of its own: the grid gets it, and key presses
        // that still arrive here are sent there as well.
        if (app().grid) SetFocus(app().grid);
        return 0;
    case WM_KEYDOWN:
        if (app().grid) return SendMessage(app().grid, message, wParam, lParam);
        break;
    case WM_CLOSE: onClose(); return 0;
    case WM_DESTROY: onDestroy(); return 0;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace glyphs::app
