// Rectangle Characters: a modeless dialog that sets the font's eight frame
// characters in two styles, shown in a 3 x 3 picture with the selected
// entry's character and code beside it.
#include "GlyphBenchApp.h"
#include "glyphs/resource.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/menus.h"

namespace glyphs::app {

namespace {

constexpr int kCentre = 4;
constexpr int kPictureCells = 9;

struct RectanglesState {
    int style = 0;
    int cell = 0;
    HMENU menu = nullptr;  // the style menu, also offered on a right click
};
RectanglesState state;

int selectedEntry() { return kRectanglePictureEntries[static_cast<std::size_t>(state.cell)]; }
int selectedCode() { return app().rectangles.code(state.style, selectedEntry()); }

GlyphCell glyphOf(int code) {
    const int index = code - app().font.firstCode();
    if (code == kNoRectangleCode || index < 0 || index > app().lastIndex() || index >= kCellCount) return whiteCell();
    return app().font.cells()[static_cast<std::size_t>(index)];
}

HBITMAP buildArrangement() {
    const int w = app().width();
    const int h = app().height();
    HBITMAP bitmap = createWhiteBitmap(3 * w, 3 * h);
    if (!bitmap) return nullptr;
    for (int cell = 0; cell < kPictureCells; ++cell) {
        const int entry = kRectanglePictureEntries[static_cast<std::size_t>(cell)];
        if (entry >= 0) drawGlyph(bitmap, glyphOf(app().rectangles.code(state.style, entry)), cell % 3 * w, cell / 3 * h, 1);
    }
    return bitmap;
}

HBITMAP buildSelected() {
    HBITMAP bitmap = createWhiteBitmap(app().width(), app().height());
    if (bitmap) drawGlyph(bitmap, glyphOf(selectedCode()), 0, 0, 1);
    return bitmap;
}

void showSelection(HWND dialog) {
    selectPictureCell(GetDlgItem(dialog, IDC_RECT_PICTURE), state.cell);
    setPictureBitmap(GetDlgItem(dialog, IDC_RECT_CHARACTER), buildSelected());
    SetDlgItemInt(dialog, IDC_RECT_CODE, static_cast<UINT>(selectedCode()), FALSE);
}

void redraw(HWND dialog) {
    setPictureBitmap(GetDlgItem(dialog, IDC_RECT_PICTURE), buildArrangement());
    showSelection(dialog);
}

// The next cell left to right and top to bottom, past the centre, wrapping.
int nextCell(int cell) {
    int next = (cell + 1) % kPictureCells;
    return next == kCentre ? next + 1 : next;
}

// The code in 107 becomes the selected entry's when the font can show it and
// it is neither the font's first code nor 255; the selection then moves on.
// Any other number gives way to the stored code.
void applyTypedCode(HWND dialog) {
    BOOL number = FALSE;
    const UINT code = GetDlgItemInt(dialog, IDC_RECT_CODE, &number, FALSE);
    const PanelFontFile& font = app().font;
    if (!number || static_cast<int>(code) <= font.firstCode() || code >= 255 ||
        static_cast<int>(code) >= font.lastCode()) {
        SetDlgItemInt(dialog, IDC_RECT_CODE, static_cast<UINT>(selectedCode()), FALSE);
        return;
    }
    app().rectangles.setCode(state.style, selectedEntry(), static_cast<int>(code));
    state.cell = nextCell(state.cell);
    redraw(dialog);
}

void chooseStyle(HWND dialog, int style) {
    state.style = style;
    state.cell = 0;
    CheckMenuItem(state.menu, IDM_FIRST_STYLE, MF_BYCOMMAND | (style == 0 ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(state.menu, IDM_SECOND_STYLE, MF_BYCOMMAND | (style == 1 ? MF_CHECKED : MF_UNCHECKED));
    redraw(dialog);
}

// OK has stored the table; either way the table is what the raw numbers say.
void closeRectangles(HWND dialog) {
    app().rectangles.rebuild();
    // The menu bar is the dialog's (its template's menu 102) and goes with it.
    state.menu = nullptr;
    forgetModelessDialog(dialog);
    DestroyWindow(dialog);
}

void initRectangles(HWND dialog) {
    centreOverMainWindow(dialog);
    state = RectanglesState{};
    state.menu = GetMenu(dialog);
    attachPicture(GetDlgItem(dialog, IDC_RECT_PICTURE), 3, 3);
    attachPicture(GetDlgItem(dialog, IDC_RECT_CHARACTER), 1, 1);
    chooseStyle(dialog, 0);
}

void clickPicture(HWND dialog, LPARAM lParam) {
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const int cell = pictureCellAt(GetDlgItem(dialog, IDC_RECT_PICTURE), at);
    if (cell < 0 || cell == kCentre) return;
    state.cell = cell;
    showSelection(dialog);
}

bool rectanglesCommand(HWND dialog, WPARAM wParam) {
    GlyphBench& g = app();
    switch (LOWORD(wParam)) {
    case IDC_RECT_CODE:
        if (HIWORD(wParam) == EN_KILLFOCUS) applyTypedCode(dialog);
        return true;
    case kCharacterChosenCommand:
        SetDlgItemInt(dialog, IDC_RECT_CODE, HIWORD(wParam), FALSE);
        applyTypedCode(dialog);
        return true;
    case IDM_FIRST_STYLE: chooseStyle(dialog, 0); return true;
    case IDM_SECOND_STYLE: chooseStyle(dialog, 1); return true;
    case IDC_RECT_DELETE_ALL:
        g.rectangles.clearStyle(state.style);
        redraw(dialog);
        return true;
    case IDC_RECT_HELP:
        HtmlHelp(GetDesktopWindow(), helpFolderPath("Tools_GlyphBench_Options_Rectangles.htm").c_str(),
                 HH_DISPLAY_TOPIC, 0);
        return true;
    case IDOK:
        if (!g.rectangles.store(g.displaysPath, g.font.faceName()))
            messageBox(format("Can not set the rectangle characters for font %s.", g.font.faceName()),
                       MB_OK | MB_ICONINFORMATION);
        closeRectangles(dialog);
        return true;
    case IDCANCEL: closeRectangles(dialog); return true;
    default: return false;
    }
}

INT_PTR CALLBACK rectanglesProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: initRectangles(dialog); return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != kDeactivated) app().modeless = dialog;
        return FALSE;
    case WM_LBUTTONDOWN:
        app().modeless = dialog;  // a click activates the dialog
        clickPicture(dialog, lParam);
        return TRUE;
    case WM_CLOSE: closeRectangles(dialog); return TRUE;
    case WM_COMMAND: return rectanglesCommand(dialog, wParam) ? TRUE : FALSE;
    default: return FALSE;
    }
}

}  // namespace

void showRectanglesDialog() {
    GlyphBench& g = app();
    if (!g.font.isOpen() || !g.ranges.installed()) return;
    if (g.modeless) {
        SetFocus(g.modeless);
        return;
    }
    HWND dialog = CreateDialog(g.instance, MAKEINTRESOURCE(IDD_RECTANGLES), g.main, rectanglesProcedure);
    if (!dialog) return;
    g.rectanglesDialog = g.modeless = dialog;
    ShowWindow(dialog, SW_SHOW);
}

}  // namespace glyphs::app
