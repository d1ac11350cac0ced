// Symbols of several characters: the symbol size, drawing a symbol over
// consecutive characters in the grid, naming it, the browser of the named
// symbols, and the enabling of the Define Symbol commands.
#include <algorithm>

#include "GlyphBenchApp.h"
#include "glyphs/SymbolStore.h"
#include "glyphs/resource.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/menus.h"

namespace glyphs::app {

namespace {

constexpr int kPixelSizeOfOneCharacter = 20;

SymbolStore symbolStore() { return SymbolStore(app().displaysPath, app().font.faceName()); }

void showHelp(const char* page) { HtmlHelp(GetDesktopWindow(), helpFolderPath(page).c_str(), HH_DISPLAY_TOPIC, 0); }

void setLargerPreviewHidden(bool hidden) {
    app().largerPreviewHidden = hidden;
    ShowWindow(app().largePreview, hidden ? SW_HIDE : SW_SHOWNA);
}

void leaveDrawingMode() {
    app().drawingMode = false;
    app().pixelSize = kPixelSizeOfOneCharacter;
    applyEditSpan();
}

// The size dialog's OK: the size is taken unless it needs more than 256
// characters. The dialog ends with IDOK when the size changed.
void acceptSymbolSize(HWND dialog) {
    GlyphBench& g = app();
    BOOL columnsRead = FALSE;
    BOOL rowsRead = FALSE;
    const long long columns = static_cast<int>(GetDlgItemInt(dialog, IDC_SYMBOL_COLUMNS, &columnsRead, TRUE));
    const long long rows = static_cast<int>(GetDlgItemInt(dialog, IDC_SYMBOL_ROWS, &rowsRead, TRUE));
    if (!symbolSizeFits(columns, rows)) {
        messageBox("Symbol can not use more than 256 characters.\n Enter smaller horizontal or vertical size value.",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    const SymbolSize old = g.symbolSize;
    g.symbolSize.setColumns(static_cast<int>(columns));
    g.symbolSize.setRows(static_cast<int>(rows));
    if (old.hidesLargerPreview() && !g.symbolSize.hidesLargerPreview()) setLargerPreviewHidden(false);
    const bool changed = old.columns() != g.symbolSize.columns() || old.rows() != g.symbolSize.rows();
    EndDialog(dialog, changed ? IDOK : IDCANCEL);
}

INT_PTR CALLBACK symbolSizeProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        SetDlgItemInt(dialog, IDC_SYMBOL_COLUMNS, app().symbolSize.columns(), FALSE);
        SetDlgItemInt(dialog, IDC_SYMBOL_ROWS, app().symbolSize.rows(), FALSE);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: acceptSymbolSize(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case IDC_SYMBOL_SIZE_HELP: showHelp("Tools_GlyphBench_Options_Define_Symbol.htm"); return TRUE;
    default: return FALSE;
    }
}

// The grid after the size changed in drawing mode.
void symbolSizeChanged() {
    GlyphBench& g = app();
    if (!g.drawingMode) return;  // the compose dialog, which sizes by it, is closed meanwhile
    if (g.symbolSize.hidesLargerPreview()) setLargerPreviewHidden(true);
    g.pixelSize = g.symbolSize.pixelSize();
    if (g.symbolSize.isSingle()) leaveDrawingMode();
    applyEditSpan();
    loadCurrentCharacter();
}

INT_PTR CALLBACK symbolNameProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        SendDlgItemMessage(dialog, IDC_SYMBOL_NAME, EM_LIMITTEXT, kSymbolNameLength, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL) return FALSE;
    GlyphBench& g = app();
    if (id == IDOK) {
        char text[kSymbolNameLength + 1] = {};
        GetDlgItemText(dialog, IDC_SYMBOL_NAME, text, sizeof text);
        std::string name = text;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        if (!name.empty()) {
            Symbol symbol{g.symbolSize.columns(), g.symbolSize.rows(), false, {g.editor.current()}};
            symbolStore().store(name, symbol);
        }
    }
    g.symbolName.clear();
    EndDialog(dialog, id);
    return TRUE;
}

std::string browserSelection(HWND dialog) {
    const LRESULT selected = SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_GETCURSEL, 0, 0);
    char text[256] = {};
    if (selected < 0 || SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_GETTEXTLEN, selected, 0) >=
                            static_cast<LRESULT>(sizeof text))
        return {};
    SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(text));
    return text;
}

void enableBrowserButtons(HWND dialog) {
    const bool any = SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_GETCOUNT, 0, 0) > 0;
    EnableWindow(GetDlgItem(dialog, IDC_BROWSER_VIEW), any && !app().drawingMode);
    EnableWindow(GetDlgItem(dialog, IDC_BROWSER_DELETE), any && !app().drawingMode);
}

void deleteBrowserSymbol(HWND dialog) {
    const std::string name = browserSelection(dialog);
    if (name.empty()) return;
    if (messageBox(format("Delete symbol %s ?", name), MB_YESNO) != IDYES) return;
    symbolStore().remove(name);
    const int selected = static_cast<int>(SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_GETCURSEL, 0, 0));
    SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_DELETESTRING, selected, 0);
    // The previous name, or the next one when the first went.
    SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_SETCURSEL, std::max(0, selected - 1), 0);
    if (SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_GETCOUNT, 0, 0) <= 0)
        EnableWindow(GetDlgItem(dialog, IDC_BROWSER_DELETE), FALSE);
    app().symbolName.clear();
}

INT_PTR CALLBACK symbolBrowserProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        for (const auto& name : symbolStore().names())
            SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendDlgItemMessage(dialog, IDC_BROWSER_LIST, LB_SETCURSEL, 0, 0);
        enableBrowserButtons(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_BROWSER_VIEW: {
        const std::string name = browserSelection(dialog);
        if (name.empty()) return TRUE;
        app().symbolName = name;
        app().viewing = true;
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    case IDC_BROWSER_DELETE: deleteBrowserSymbol(dialog); return TRUE;
    case IDC_BROWSER_HELP: showHelp("Tools_GlyphBench_Symbol_Browser.htm"); return TRUE;
    case IDOK:
    case IDCANCEL: EndDialog(dialog, IDOK); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

void applyEditSpan() {
    GlyphBench& g = app();
    g.editor.setSpan(g.drawingMode ? g.symbolSize.columns() : 1, g.drawingMode ? g.symbolSize.rows() : 1);
    // The caret stays on the grid.
    g.caretX = g.confirmedX = std::clamp(g.caretX, 0, g.editor.pixelWidth() - 1);
    g.caretY = g.confirmedY = std::clamp(g.caretY, 0, g.editor.pixelHeight() - 1);
}

bool symbolCommandEnabled(int command) {
    const GlyphBench& g = app();
    if (!g.font.isOpen()) return false;
    switch (command) {
    case IDM_SYMBOL_DIMENSIONS: return g.composeDialog == nullptr;
    case IDM_DRAW_SYMBOL: return !g.symbolSize.isSingle() && g.ranges.installed();
    case IDM_COMPOSE_SYMBOL: return !g.symbolSize.isSingle();
    case IDM_SYMBOL_NAME: return g.drawingMode;
    case IDM_EXIT_SYMBOL: return g.drawingMode || g.composeDialog != nullptr;
    case IDM_SYMBOL_BROWSER: return true;
    default: return false;
    }
}

void updateSymbolMenu(HMENU popup) {
    for (int id : {IDM_DRAW_SYMBOL, IDM_SYMBOL_DIMENSIONS, IDM_EXIT_SYMBOL, IDM_SYMBOL_NAME, IDM_COMPOSE_SYMBOL})
        EnableMenuItem(popup, id, MF_BYCOMMAND | (symbolCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
}

void showSymbolSizeDialog() {
    if (!symbolCommandEnabled(IDM_SYMBOL_DIMENSIONS)) return;
    if (DialogBox(app().instance, MAKEINTRESOURCE(IDD_SYMBOL_SIZE), app().main, symbolSizeProcedure) == IDOK)
        symbolSizeChanged();
}

void drawNewSymbol() {
    GlyphBench& g = app();
    if (g.drawingMode || !symbolCommandEnabled(IDM_DRAW_SYMBOL)) return;
    g.drawingMode = true;
    g.symbolSize.limit();
    if (g.symbolSize.hidesLargerPreview()) setLargerPreviewHidden(true);
    g.pixelSize = g.symbolSize.pixelSize();
    SetFocus(g.main);
    applyEditSpan();
    loadCurrentCharacter();
}

void exitSymbolMode() {
    GlyphBench& g = app();
    if (!symbolCommandEnabled(IDM_EXIT_SYMBOL)) return;
    leaveDrawingMode();
    if (g.composeDialog) SendMessage(g.composeDialog, WM_COMMAND, IDCANCEL, 0);
    for (HWND window : {g.grid, g.smallPreview, g.largePreview}) ShowWindow(window, SW_SHOWNA);
    g.largerPreviewHidden = false;
    // What was drawn and not committed is dropped.
    loadCurrentCharacter();
}

void showSymbolNameDialog() {
    if (!symbolCommandEnabled(IDM_SYMBOL_NAME)) return;
    DialogBox(app().instance, MAKEINTRESOURCE(IDD_SYMBOL_NAME), app().main, symbolNameProcedure);
}

void showSymbolBrowser() {
    GlyphBench& g = app();
    if (!symbolCommandEnabled(IDM_SYMBOL_BROWSER)) return;
    DialogBox(g.instance, MAKEINTRESOURCE(IDD_SYMBOL_BROWSER), g.main, symbolBrowserProcedure);
    if (g.viewing) PostMessage(g.main, WM_COMMAND, IDM_COMPOSE_SYMBOL, 0);
}

}  // namespace glyphs::app
