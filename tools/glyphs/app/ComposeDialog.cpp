// Compose Symbol: a modeless dialog in which a symbol is put together from any
// characters of the font, cell by cell, and stored under a name; also shows a
// stored symbol chosen in the browser.
#include <algorithm>
#include <vector>

#include "GlyphBenchApp.h"
#include "glyphs/SymbolStore.h"
#include "glyphs/resource.h"

namespace glyphs::app {

namespace {

constexpr int kPictureBorder = 2;  // white around the glyphs in the bitmap
constexpr int kFieldLeft = 14;
constexpr int kFieldTop = 8;
constexpr int kGap = 8;
constexpr int kButtonsPastPicture = 36;
constexpr int kMarginRight = 14;

// One instance serves the dialog, which is enough because composeSymbol never opens a second one
// while the first exists.
struct ComposeState {
    std::vector<int> list;  // c x r cell indices, row by row
    int scale = 8;
    int selected = 0;
};
ComposeState compose;

int columns() { return app().symbolSize.columns(); }
int rows() { return app().symbolSize.rows(); }

// Keeps the picture to a usable size: a character 8 high is drawn 64 high at scale 8, one 16 high
// also 64 at scale 4. Beyond four cells in either direction the scale drops to 2.
int composeScale() {
    if (columns() > 4 || rows() > 4) return 2;
    return app().height() < 16 ? 8 : 4;
}

// The border counts on both sides: two columns of width 8 at scale 8 give 128 + 4 = 132.
SIZE bitmapSize() {
    return {compose.scale * app().width() * columns() + 2 * kPictureBorder,
            compose.scale * app().height() * rows() + 2 * kPictureBorder};
}

HBITMAP buildPicture() {
    const SIZE size = bitmapSize();
    HBITMAP bitmap = createWhiteBitmap(size.cx, size.cy);
    if (!bitmap) return nullptr;
    for (int k = 0; k < static_cast<int>(compose.list.size()); ++k) {
        const int index = compose.list[k];
        // An index outside the font's table is drawn as a white cell, so a stored symbol with such
        // an index can't cause a read past the table.
        const GlyphCell cell = index >= 0 && index < kCellCount ? app().font.cells()[index] : whiteCell();
        // Cells run row by row: with 3 columns, k = 5 is column 2 of row 1, both counted from 0.
        const int left = kPictureBorder + (k % columns()) * compose.scale * app().width();
        const int top = kPictureBorder + (k / columns()) * compose.scale * app().height();
        drawGlyph(bitmap, cell, left, top, compose.scale);
    }
    return bitmap;
}

SIZE windowSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The name field at the top, the picture in its frame below it, the buttons
// to the right of the picture; the dialog fits around them.
void placeControls(HWND dialog) {
    const SIZE picture{bitmapSize().cx + 2 * kPictureBorder, bitmapSize().cy + 2 * kPictureBorder};
    HWND name = GetDlgItem(dialog, IDC_COMPOSE_NAME);
    const int fieldHeight = windowSize(name).cy;
    const int fieldWidth = compose.scale * app().width() * columns() + 8;
    MoveWindow(name, kFieldLeft, kFieldTop, fieldWidth, fieldHeight, TRUE);
    const int pictureTop = kFieldTop + fieldHeight + kGap;
    MoveWindow(GetDlgItem(dialog, IDC_COMPOSE_PICTURE), kFieldLeft, pictureTop, picture.cx, picture.cy, TRUE);
    MoveWindow(GetDlgItem(dialog, IDC_COMPOSE_FRAME), kFieldLeft - 2, pictureTop - 2, picture.cx + 4, picture.cy + 4, TRUE);
    HWND ok = GetDlgItem(dialog, IDOK);
    const SIZE button = windowSize(ok);
    const int buttonsLeft = kFieldLeft + picture.cx + kButtonsPastPicture;
    MoveWindow(ok, buttonsLeft, pictureTop, button.cx, button.cy, TRUE);
    MoveWindow(GetDlgItem(dialog, IDCANCEL), buttonsLeft, pictureTop + button.cy + kGap, button.cx, button.cy, TRUE);
    // The dialog must be wide enough for the buttons and for the name field, whichever reaches
    // further right. The height below likewise takes the lower of the picture's end and the second
    // button's.
    const int clientWidth = std::max<int>(buttonsLeft + button.cx, kFieldLeft + fieldWidth) + kMarginRight;
    const int clientHeight = std::max<int>(pictureTop + picture.cy + 2, pictureTop + 2 * button.cy + kGap) + kGap + 6;
    RECT client{};
    GetClientRect(dialog, &client);
    const SIZE outer = windowSize(dialog);
    // SetWindowPos wants the outer size, so the caption and borders are added as the difference
    // between the present window and client sizes. Both have to be measured before this call
    // changes them.
    SetWindowPos(dialog, nullptr, 0, 0, clientWidth + outer.cx - client.right, clientHeight + outer.cy - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void showMainGrid(bool shown) {
    // SW_SHOWNA shows the windows without activating them, so the focus is not pulled away.
    for (HWND window : {app().grid, app().smallPreview, app().largePreview}) ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
    if (shown) app().largerPreviewHidden = false;
}

// Common end for OK, Cancel and the close box. It resets the viewing state, so the next
// composeSymbol starts with blanks unless a viewer sets it again.
void closeCompose(HWND dialog) {
    GlyphBench& g = app();
    showMainGrid(true);
    compose.list.clear();
    g.symbolName.clear();
    g.viewing = false;
    forgetModelessDialog(dialog);
    // A modeless dialog ends with DestroyWindow, not EndDialog. It comes last because the handle
    // is invalid afterwards.
    DestroyWindow(dialog);
}

void acceptCompose(HWND dialog) {
    GlyphBench& g = app();
    // Room for the longest name plus its terminator, in step with the EM_LIMITTEXT set in
    // initCompose.
    char text[kSymbolNameLength + 1] = {};
    GetDlgItemText(dialog, IDC_COMPOSE_NAME, text, sizeof text);
    if (*text) {
        // Storing has to precede closeCompose, which clears the list. A viewed symbol is stored as
        // well if the field holds a name; with an empty field, viewing simply closes, while
        // composing asks for a name and stays open.
        SymbolStore(g.displaysPath, g.font.faceName()).store(text, Symbol{columns(), rows(), true, compose.list});
    } else if (!g.viewing) {
        messageBox("You have not entered new symbol name.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    closeCompose(dialog);
}

// Command 1019: the current character goes into the selected cell, and the
// selection moves on to the right, row by row, wrapping to the first cell.
void takeCurrentCharacter(HWND dialog) {
    // Besides having no cell to fill, an empty list would make the modulo below divide by zero.
    if (compose.list.empty()) return;
    compose.list[compose.selected] = app().editor.current();
    HWND picture = GetDlgItem(dialog, IDC_COMPOSE_PICTURE);
    setPictureBitmap(picture, buildPicture());
    // With four cells, the selection goes 0, 1, 2, 3 and back to 0.
    compose.selected = (compose.selected + 1) % static_cast<int>(compose.list.size());
    selectPictureCell(picture, compose.selected);
}

// Runs inside CreateDialog, so the cell list, the scale and the symbol size must be ready before
// the dialog is created.
void initCompose(HWND dialog) {
    GlyphBench& g = app();
    HWND picture = GetDlgItem(dialog, IDC_COMPOSE_PICTURE);
    attachPicture(picture, columns(), rows());
    setPictureBitmap(picture, buildPicture());
    selectPictureCell(picture, 0);
    SendDlgItemMessage(dialog, IDC_COMPOSE_NAME, EM_LIMITTEXT, kSymbolNameLength, 0);
    placeControls(dialog);
    if (g.viewing) {
        SetDlgItemText(dialog, IDC_COMPOSE_NAME, g.symbolName.c_str());
        SetWindowText(dialog, format("View - %s", g.symbolName).c_str());
    }
}

INT_PTR CALLBACK composeProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: initCompose(dialog); return TRUE;
    case WM_ACTIVATE:
        // Deactivation leaves the entry as it is, so this dialog stays the current modeless one
        // while the user works in the main window.
        if (LOWORD(wParam) != kDeactivated) app().modeless = dialog;
        return FALSE;
    case WM_LBUTTONDOWN: {
        app().modeless = dialog;  // a click activates the dialog
        HWND picture = GetDlgItem(dialog, IDC_COMPOSE_PICTURE);
        const int cell = pictureCellAt(picture, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        // Clicks that miss the picture's cells leave the selection where it was.
        if (cell >= 0 && cell < static_cast<int>(compose.list.size())) {
            compose.selected = cell;
            selectPictureCell(picture, cell);
        }
        return TRUE;
    }
    case WM_CLOSE: closeCompose(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: acceptCompose(dialog); return TRUE;
        case IDCANCEL: closeCompose(dialog); return TRUE;
        case kCharacterChosenCommand: takeCurrentCharacter(dialog); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// Leaving drawing mode for the dialog: the one character comes back, and the
// grid then makes room for the dialog.
void leaveDrawingForCompose() {
    GlyphBench& g = app();
    g.drawingMode = false;
    g.pixelSize = 20;
    applyEditSpan();
    // With a single-character size, composeSymbol goes on to open a dialog only when a stored
    // symbol is being viewed, so the grid needn't make room yet.
    if (g.symbolSize.isSingle()) return;
    SetFocus(g.main);
    ShowWindow(g.largePreview, SW_SHOWNA);
    g.largerPreviewHidden = false;
    layOutWindows();
    showMainGrid(false);
    loadCurrentCharacter();
}

// The cells the dialog starts with: a stored symbol's when viewing, else blanks.
bool buildComposeList() {
    GlyphBench& g = app();
    if (!g.viewing) {
        compose.list.assign(static_cast<std::size_t>(columns() * rows()), kBlankIndex);
        return true;
    }
    const auto symbol = SymbolStore(g.displaysPath, g.font.faceName()).read(g.symbolName);
    if (!symbol) return false;
    // columns() and rows() read this size, so from here on the picture, the scale and the layout
    // follow the stored symbol and not the size chosen before.
    g.symbolSize.assign(symbol->columns, symbol->rows);
    compose.list = symbol->cells;
    return true;
}

}  // namespace

void composeSymbol() {
    GlyphBench& g = app();
    if (!g.font.isOpen()) return;
    if (g.drawingMode) leaveDrawingForCompose();
    // A second request while the dialog is open just brings the focus to it and keeps the cells
    // already chosen.
    if (g.composeDialog) {
        SetFocus(g.composeDialog);
        return;
    }
    if (!g.viewing && g.symbolSize.isSingle()) return;
    // If the stored symbol can't be read, the viewing state is reset; otherwise the next call
    // would try to view the same name again.
    if (!buildComposeList()) {
        g.viewing = false;
        g.symbolName.clear();
        return;
    }
    // Must follow buildComposeList, which may change the symbol size, and precede CreateDialog,
    // whose WM_INITDIALOG already draws with this scale.
    compose.scale = composeScale();
    compose.selected = 0;
    HWND dialog = CreateDialog(g.instance, MAKEINTRESOURCE(IDD_COMPOSE_SYMBOL), g.main, composeProcedure);
    if (!dialog) {
        compose.list.clear();
        g.viewing = false;
        g.symbolName.clear();
        return;
    }
    g.composeDialog = g.modeless = dialog;
    // The grid is hidden only once the dialog exists, so a failed creation leaves the main window
    // as it was; closeCompose shows it again.
    showMainGrid(false);
    ShowWindow(dialog, SW_SHOW);
}

}  // namespace glyphs::app
