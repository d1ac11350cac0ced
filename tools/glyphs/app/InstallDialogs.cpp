// The dialogs of the font's panel settings: installing and removing fonts on
// display types, the bar-graph, line-feed, blank and large-character codes,
// and the summary after Save as.
#include <vector>

#include "GlyphBenchApp.h"
#include "glyphs/resource.h"
#include "win32/ini.h"
#include "win32ui/htmlhelp.h"

namespace glyphs::app {

namespace {

// Edits the panel settings kept in the file at displaysPath: which fonts each display type has,
// and the special character codes of the open font. The install dialog reads the models once,
// shows the fonts of the selected one and writes each installation or removal at once. The three
// code dialogs share one procedure driven by a table, with openCodeDialog telling it which entry
// is running. Codes are written to the file first and copied into the program state only when that
// succeeds, so the two stay in step.
std::vector<PanelModel> installModels;

// Gives the text of a list row, or an empty string for a negative index or a row that does not
// fit. The length excludes the null, so 255 characters pass and 256 are refused.
std::string listText(HWND dialog, int id, int index) {
    char text[256] = {};
    if (index < 0 || SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, index, 0) >= static_cast<LRESULT>(sizeof text))
        return {};
    SendDlgItemMessage(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

void showDisplay(HWND dialog) {
    const int model = static_cast<int>(SendDlgItemMessage(dialog, IDC_INSTALL_MODELS, LB_GETCURSEL, 0, 0));
    // Cleared before the check, so that without a valid model no fonts of the previous one remain
    // listed.
    SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_RESETCONTENT, 0, 0);
    if (model < 0 || model >= static_cast<int>(installModels.size())) return;
    const FontSettings settings(app().displaysPath);
    const std::string& type = installModels[model].displayType;
    SetDlgItemInt(dialog, IDC_INSTALL_WIDTH, settings.charWidth(type), FALSE);
    SetDlgItemInt(dialog, IDC_INSTALL_HEIGHT, settings.charHeight(type), FALSE);
    for (const auto& font : settings.installedFonts(type))
        SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font.c_str()));
    SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_SETCURSEL, 0, 0);
}

void installFont(HWND dialog) {
    GlyphBench& g = app();
    const std::string face = g.font.faceName();
    const int model = static_cast<int>(SendDlgItemMessage(dialog, IDC_INSTALL_MODELS, LB_GETCURSEL, 0, 0));
    if (model < 0 || model >= static_cast<int>(installModels.size())) {
        messageBox(format("Can not find current Panel. \nFont %s would not be installed.", face), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string& type = installModels[model].displayType;
    // The display's matrix size is read back from the controls that showDisplay filled, so those
    // must belong to the selected model.
    const int shownWidth = static_cast<int>(GetDlgItemInt(dialog, IDC_INSTALL_WIDTH, nullptr, FALSE));
    const int shownHeight = static_cast<int>(GetDlgItemInt(dialog, IDC_INSTALL_HEIGHT, nullptr, FALSE));
    if (!fontFitsDisplay(g.width(), g.height(), shownWidth, shownHeight, type)) {
        char text[256] = {};
        std::snprintf(text, sizeof text,
                      "You are installing a font which is %d pixels wide and %d pixels high on the display that has a "
                      "character matrix of a different size.",
                      g.width(), g.height());
        messageBox(text, MB_OK | MB_ICONERROR);
        return;
    }
    // Remembered until the end: a font that was already listed is written again after a yes, but
    // gets no second row.
    const bool listed = SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(face.c_str())) != LB_ERR;
    if (listed && messageBox(format("Font %s is already \ninstalled. Continue ?", face), MB_YESNO) != IDYES) return;
    char question[512] = {};
    std::snprintf(question, sizeof question, "Install font %s, font file %s \nfor %s Panel.", face.c_str(),
                  g.font.title().c_str(), installModels[model].name.c_str());
    if (messageBox(question, MB_YESNO) != IDYES) return;
    offerFontForTheEditor();  // the file name installed is the one saved there
    // The title is fetched anew here, after the offer to save, because saving may have changed the
    // file name. The face was taken at the start.
    if (!FontSettings(g.displaysPath).install(type, face, g.font.title())) {
        messageBox(format("Font %s was not \ncorrectly installed.", face), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!listed) SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
}

void removeFont(HWND dialog) {
    // Keeps at least one font on the panel. It also guarantees that a row 0 is left after the
    // deletion below, to be selected and passed to the settings.
    if (SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_GETCOUNT, 0, 0) <= 1) {
        messageBox("Panel must have at least one font.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int model = static_cast<int>(SendDlgItemMessage(dialog, IDC_INSTALL_MODELS, LB_GETCURSEL, 0, 0));
    const int font = static_cast<int>(SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_GETCURSEL, 0, 0));
    if (model < 0 || model >= static_cast<int>(installModels.size()) || font < 0) return;
    // The name must be read before the row goes, since afterwards the same index means the next
    // font.
    const std::string name = listText(dialog, IDC_INSTALL_FONTS, font);
    SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_DELETESTRING, font, 0);
    SendDlgItemMessage(dialog, IDC_INSTALL_FONTS, LB_SETCURSEL, 0, 0);
    // Passes the removed font and also the first one remaining. With rows A, B and C and B
    // removed, the call gets B and A.
    FontSettings(app().displaysPath).remove(installModels[model].displayType, name, listText(dialog, IDC_INSTALL_FONTS, 0));
}

INT_PTR CALLBACK installProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        // Without an open font there is nothing to install, but fonts can still be removed.
        EnableWindow(GetDlgItem(dialog, IDC_INSTALL_FONT), app().font.isOpen());
        installModels = FontSettings(app().displaysPath).models();
        // Row numbers serve as indexes into installModels, so the list box has to keep the order
        // in which the names are added.
        for (const auto& model : installModels)
            SendDlgItemMessage(dialog, IDC_INSTALL_MODELS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model.name.c_str()));
        SendDlgItemMessage(dialog, IDC_INSTALL_MODELS, LB_SETCURSEL, 0, 0);
        showDisplay(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_INSTALL_MODELS:
        if (HIWORD(wParam) == LBN_SELCHANGE) showDisplay(dialog);
        return TRUE;
    case IDC_INSTALL_FONT: installFont(dialog); return TRUE;
    case IDC_REMOVE_FONT: removeFont(dialog); return TRUE;
    case IDOK:
    // Cancel ends like OK, as installations and removals are already written by then and there is
    // nothing to drop.
    case IDCANCEL: EndDialog(dialog, IDOK); return TRUE;
    default: return FALSE;
    }
}

// One of the three code dialogs: its key, controls, highest code and texts.
struct CodeDialog {
    const char* name;
    // The key in the font's section of the settings file, used for both reading and writing.
    const char* key;
    int previousId;
    int newId;
    // A printf pattern given the highest code as its argument. A text without %d simply ignores
    // it.
    const char* question;
    // A pattern that takes the face name.
    const char* failure;
    // Selects the member of the program's FontCodes that mirrors the key, so one accept routine
    // can update any of the three.
    int FontCodes::*code;
};

// The order matters: showCodeDialog picks entries by position, bar graph 0, line feed 1, blank 2.
const CodeDialog kCodeDialogs[] = {
    {"BARINSTALL", "BargraphStart", IDC_BAR_PREVIOUS, IDC_BAR_NEW,
     "Bargraph start character code must be a number between 0 and %d. \nAny other number disables bargraphs. "
     "\nSave this code ?",
     "Can not set the bargraph start code for font %s.", &FontCodes::bargraph},
    {"LINEFEEDINSTALL", "LineFeed", IDC_LINEFEED_PREVIOUS, IDC_LINEFEED_NEW,
     "LineFeed character code must be a number between 0 and 255.\nSave this code ?",
     "Can not set the linefeed code for font %s.", &FontCodes::lineFeed},
    {"BLANKCHARINSTALL", "BlankChar", IDC_BLANK_PREVIOUS, IDC_BLANK_NEW,
     "Blankchar character code must be a number between 0 and 255.\nSave this code ?",
     "Can not set the blankchar code for font %s.", &FontCodes::blank},
};

// Set only while a code dialog runs. The procedure dereferences it without a check, so a code
// dialog must be started through showCodeDialog.
const CodeDialog* openCodeDialog = nullptr;

// The limit for bar graphs depends on the character size, while the other two codes may go up to
// 255. The member pointer tells the entries apart.
int highestCode(const CodeDialog& dialog) {
    return dialog.code == &FontCodes::bargraph ? highestBargraphStart(app().width(), app().height()) : 255;
}

void initCodeDialog(HWND dialog, const CodeDialog& code) {
    centreOverMainWindow(dialog);
    char text[32] = {};
    // Each font has a section named after its face: the face Small is looked up under "Small
    // Font".
    const std::string section = app().font.faceName() + " Font";
    GetPrivateProfileString(section.c_str(), code.key, "", text, sizeof text, app().displaysPath.c_str());
    // A missing key reads as an empty text and shows as None, and the field for the new code is
    // then left as it is.
    SetDlgItemText(dialog, code.previousId, *text ? text : "None");
    if (*text) SetDlgItemText(dialog, code.newId, text);
}

void acceptCode(HWND dialog, const CodeDialog& code) {
    char text[32] = {};
    GetDlgItemText(dialog, code.newId, text, sizeof text);
    const int highest = highestCode(code);
    const TypedCode typed = checkTypedCode(text, highest);
    if (typed.needsQuestion) {
        char question[256] = {};
        std::snprintf(question, sizeof question, code.question, highest);
        if (messageBox(question, MB_YESNO) != IDYES) return;  // the dialog stays open
    }
    const std::string face = app().font.faceName();
    // The value in memory changes only after a successful write. After a failure the message
    // appears, the old code stays in use and the dialog closes all the same.
    if (FontSettings(app().displaysPath).writeCode(face, code.key, typed.value))
        app().codes.*code.code = typed.value;
    else
        messageBox(format(code.failure, face), MB_OK | MB_ICONINFORMATION);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK codeProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        initCodeDialog(dialog, *openCodeDialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) acceptCode(dialog, *openCodeDialog);
    else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
    return TRUE;
}

INT_PTR CALLBACK largeCharactersProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        SetDlgItemInt(dialog, IDC_LARGE_CODE, app().codes.bigChars, FALSE);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: {
        BOOL number = FALSE;
        const int code = static_cast<int>(GetDlgItemInt(dialog, IDC_LARGE_CODE, &number, FALSE));
        // The order of the tests matters: the code is written only if the field holds a number
        // that is a valid start, and kept in memory only if the write succeeds.
        if (number && isBigCharStart(code) &&
            FontSettings(app().displaysPath).writeCode(app().font.faceName(), "BigCharStart", code))
            app().codes.bigChars = code;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case IDC_LARGE_HELP:
        HtmlHelp(GetDesktopWindow(), helpFolderPath("Tools_GlyphBench_Options_Large_Characters.htm").c_str(),
                 HH_DISPLAY_TOPIC, 0);
        return TRUE;
    default: return FALSE;
    }
}

// Marks the value that means no code: codeText(7, 7) gives "7 (disabled)", codeText(5, 7) gives
// "5".
std::string codeText(int value, int none) {
    return std::to_string(value) + (value == none ? " (disabled)" : "");
}

INT_PTR CALLBACK newFontProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        const GlyphBench& g = app();
        SetDlgItemText(dialog, IDC_NEW_FACE, g.font.faceName().c_str());
        const bool installed = g.ranges.installed();
        // The array owns the strings, so the pointers taken from them in the loop stay valid while
        // the controls are set.
        const std::pair<int, std::string> lines[] = {
            {IDC_NEW_BARGRAPH, codeText(g.codes.bargraph, kNoCode)},
            {IDC_NEW_BIGCHARS, codeText(g.codes.bigChars, kNoBigChars)},
            {IDC_NEW_LINEFEED, codeText(g.codes.lineFeed, kNoCode)},
            {IDC_NEW_BLANK, codeText(g.codes.blank, kNoCode)},
        };
        // One flag decides for all four lines: without installed ranges the codes are not shown,
        // whatever they hold.
        for (const auto& [id, text] : lines) SetDlgItemText(dialog, id, installed ? text.c_str() : "Not available");
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void showInstallDialog() { DialogBox(app().instance, "INSTALLDLG", app().main, installProcedure); }

void showCodeDialog(int command) {
    // Any command other than the bar-graph and line-feed ones opens the blank character dialog.
    const int which = command == IDM_BARGRAPHS ? 0 : command == IDM_LINEFEED ? 1 : 2;
    openCodeDialog = &kCodeDialogs[which];
    // Blocks until the dialog ends, so the pointer stays set for every command the procedure
    // handles and can be cleared right after.
    DialogBox(app().instance, kCodeDialogs[which].name, app().main, codeProcedure);
    openCodeDialog = nullptr;
}

void showLargeCharactersDialog() {
    DialogBox(app().instance, MAKEINTRESOURCE(IDD_LARGE_CHARACTERS), app().main, largeCharactersProcedure);
}

void showNewFontDialog() { DialogBox(app().instance, MAKEINTRESOURCE(IDD_NEW_FONT), app().main, newFontProcedure); }

}  // namespace glyphs::app
