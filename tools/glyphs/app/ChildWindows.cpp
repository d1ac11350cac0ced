// The child windows: the magnified pixel grid with its keyboard and mouse
// editing, the two previews, the information box and the character list.
#include <algorithm>

#include "GlyphBenchApp.h"

namespace glyphs::app {

namespace {

// Width of the strip kept free right of and below the grid: one pixel for the frame's far edge and
// 16 for the shadow, two tiles of the pattern.
constexpr int kShadow = 17;

// Made on first use and kept in the shared application state, so callers must not delete it.
HBITMAP shadowPattern() {
    // An 8 x 8 checker, tiled over the shadow.
    if (!app().shadowBitmap) {
        // Each row takes two bytes because CreateBitmap expects rows padded to 16 bits; the second
        // byte of each pair is padding.
        static const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
        app().shadowBitmap = CreateBitmap(8, 8, 1, 1, rows);
    }
    return app().shadowBitmap;
}

void tile(HDC dc, int left, int top, int right, int bottom) {
    HDC pattern = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(pattern, gdiObject(shadowPattern()));
    // The last tile in each direction is cut to what remains: a strip 19 wide gets tiles of 8, 8
    // and 3, so nothing is drawn past right or bottom.
    for (int y = top; y < bottom; y += 8)
        for (int x = left; x < right; x += 8)
            BitBlt(dc, x, y, std::min(8, right - x), std::min(8, bottom - y), pattern, 0, 0, SRCCOPY);
    // The pattern bitmap is shared and can be selected into just one DC at a time, so it is taken
    // out before the DC goes.
    SelectObject(pattern, old);
    DeleteDC(pattern);
}

// Draws shadow, frame, grid lines, ink and caret in that order. A glyph pixel is a square of s
// screen pixels whose first row and column belong to the grid line, so its inside runs from x * s
// + 1 up to (x + 1) * s, end excluded: with s = 20, pixel 2 covers 41 to 59 between the lines at
// 40 and 60.
void paintGrid(HWND window, HDC dc) {
    GlyphBench& g = app();
    RECT client{};
    GetClientRect(window, &client);
    const int right = client.right - kShadow;
    const int bottom = client.bottom - kShadow;
    const int s = g.pixelSize;
    // The frame and the drop shadow, right and below.
    tile(dc, right + 1, 16, client.right, client.bottom);
    tile(dc, 16, bottom + 1, client.right, client.bottom);
    const RECT frame{0, 0, right + 1, bottom + 1};
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    HPEN grey = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldPen = SelectObject(dc, gdiObject(grey));
    auto line = [&](int x0, int y0, int x1, int y1, bool boundary) {
        SelectObject(dc, boundary ? GetStockObject(BLACK_PEN) : gdiObject(grey));
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y1);
    };
    const int gridWidth = g.editor.pixelWidth();
    const int gridHeight = g.editor.pixelHeight();
    // When a symbol spans several characters, the line between two of them is black: at width 8
    // with two columns, that is x = 8. The outer edges are left to the frame.
    for (int x = 1; x < gridWidth; ++x) line(x * s, 1, x * s, bottom, x % g.width() == 0);
    for (int y = 1; y < gridHeight; ++y) line(1, y * s, right, y * s, y % g.height() == 0);
    // GDI won't properly delete a pen that is still selected, so the old one goes back first.
    SelectObject(dc, oldPen);
    DeleteObject(gdiObject(grey));
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
            if (g.editor.isInk(x, y)) {
                const RECT square{x * s + 1, y * s + 1, (x + 1) * s, (y + 1) * s};
                InvertRect(dc, &square);
            }
    // The caret inverts whatever the square already shows, so over ink it cancels the ink's own
    // inversion. It appears while the grid has the focus, which is why gridProcedure repaints on
    // focus changes.
    if (GetFocus() == window) {
        const RECT caret{g.caretX * s + 1, g.caretY * s + 1, (g.caretX + 1) * s, (g.caretY + 1) * s};
        InvertRect(dc, &caret);
    }
}

// Fills the whole cell white before the ink, so drawing over an earlier state leaves no old
// pixels. Note the argument order: isInk for a cell takes the row first, while the editor's isInk
// takes x first.
void drawCell(HDC dc, const GlyphCell& cell, int left, int top, int scale) {
    const RECT area{left, top, left + app().width() * scale, top + app().height() * scale};
    FillRect(dc, &area, stockBrush(WHITE_BRUSH));
    for (int y = 0; y < app().height(); ++y)
        for (int x = 0; x < app().width(); ++x)
            if (isInk(cell, y, x)) {
                const RECT pixel{left + x * scale, top + y * scale, left + (x + 1) * scale, top + (y + 1) * scale};
                FillRect(dc, &pixel, stockBrush(BLACK_BRUSH));
            }
}

void paintPreview(HDC dc, int scale) {
    // The character (or symbol) beside and below itself, so that it is seen
    // in a text.
    const CharacterEditor& editor = app().editor;
    const int w = app().width() * scale;
    const int h = app().height() * scale;
    for (int row = 0; row < 2 * editor.rows(); ++row)
        for (int column = 0; column < 2 * editor.columns(); ++column) {
            // The modulo repeats the symbol twice in each direction. With 3 columns and 2 rows,
            // row 3 and column 4 give (3 % 2) * 3 + 4 % 3 = 4, the middle cell of the second row.
            const int k = (row % editor.rows()) * editor.columns() + column % editor.columns();
            drawCell(dc, editor.displayCell(k), 4 + column * w, 4 + row * h, scale);
        }
}

void paintInformation(HWND window, HDC dc) {
    GlyphBench& g = app();
    RECT client{};
    GetClientRect(window, &client);
    Rectangle(dc, 4, 4, client.right - 4, client.bottom - 4);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    const std::string code = g.labelCode + std::to_string(g.currentCode());
    const std::string size =
        g.labelHeight + std::to_string(g.height()) + g.labelWidth + std::to_string(g.width());
    TextOut(dc, 6, 6, code.c_str(), static_cast<int>(code.size()));
    TextOut(dc, 6, 6 + metrics.tmHeight, size.c_str(), static_cast<int>(size.size()));
}

void paintList(HWND window, HDC dc) {
    GlyphBench& g = app();
    const int cellWidth = 2 * g.width();
    for (int index = g.firstShown, x = 0; index <= g.lastIndex() && index < g.firstShown + g.shown; ++index) {
        // The current character is taken from the editor and not from the font, so the list shows
        // it in its edited state.
        const GlyphCell& cell = index == g.editor.current() ? g.editor.display() : g.font.cells()[index];
        drawCell(dc, cell, x, 0, 2);
        if (index == g.editor.current()) {
            RECT mark{x, 0, x + cellWidth, 2 * g.height()};
            InvertRect(dc, &mark);
            DrawFocusRect(dc, &mark);
        }
        // The advance must stay at twice the glyph width, equal to the scale 2 passed to drawCell;
        // listProcedure divides by the same width to find the clicked character.
        x += cellWidth;
    }
    (void)window;
}

// Turns a mouse position into a glyph pixel. Subtracting 1 gives a grid line to the pixel before
// it: with s = 20, x = 40 is pixel 1 and x = 41 is pixel 2. Positions on the shadow or outside the
// window are clamped to the nearest edge pixel.
POINT gridPixel(LPARAM lParam) {
    const int s = app().pixelSize;
    // The cast to short keeps the sign of coordinates left of or above the client area; without
    // it, -1 would become 65535 and land on the far edge.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    return {std::clamp((x - 1) / s, 0, app().editor.pixelWidth() - 1),
            std::clamp((y - 1) / s, 0, app().editor.pixelHeight() - 1)};
}

void moveCaret(int x, int y) {
    GlyphBench& g = app();
    // Both positions move together, so at the next key the confirmed position is the pixel the
    // caret is about to leave.
    g.caretX = g.confirmedX = std::clamp(x, 0, g.editor.pixelWidth() - 1);
    g.caretY = g.confirmedY = std::clamp(y, 0, g.editor.pixelHeight() - 1);
    InvalidateRect(g.grid, nullptr, TRUE);
}

void toggleWithUndo(int x, int y) {
    // The question comes before the undo copy, so a refusal leaves the undo state alone.
    if (!mayEditCurrentCharacter()) return;
    app().editor.saveUndo();
    commandPixel(x, y, PixelEdit::Toggle, true);
}

// Returns true for a key it has used up; for the others gridProcedure falls through to
// DefWindowProc.
bool gridKey(WPARAM key) {
    GlyphBench& g = app();
    if (GetKeyState(VK_CONTROL) < 0) {
        // With Ctrl held, the navigation keys scroll the character list and leave the caret alone.
        // No match has to be -1, because SB_LINELEFT is 0.
        const int code = key == VK_LEFT ? SB_LINELEFT : key == VK_RIGHT ? SB_LINERIGHT : key == VK_PRIOR ? SB_PAGELEFT
                         : key == VK_NEXT ? SB_PAGERIGHT : key == VK_HOME ? SB_TOP : key == VK_END ? SB_BOTTOM : -1;
        if (code >= 0) scrollList(code, 0);
        return code >= 0;
    }
    int x = g.caretX;
    int y = g.caretY;
    switch (key) {
    case VK_HOME: case VK_BACK: x = 0; break;
    case VK_END: x = g.editor.pixelWidth() - 1; break;
    case VK_PRIOR: y = 0; break;
    case VK_NEXT: y = g.editor.pixelHeight() - 1; break;
    case VK_LEFT: x = std::max(0, x - 1); break;
    case VK_RIGHT: x = std::min(g.editor.pixelWidth() - 1, x + 1); break;
    case VK_UP: y = std::max(0, y - 1); break;
    case VK_DOWN: y = std::min(g.editor.pixelHeight() - 1, y + 1); break;
    case VK_SPACE: case VK_RETURN: toggleWithUndo(x, y); break;
    default: return false;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Moving with Shift held toggles the pixel the caret leaves: from x = 3, Shift+Right toggles 3
    // and stops on 4. A jump such as Home toggles the starting pixel alone, not those in between.
    // At an edge the caret stays put, but its pixel is still toggled.
    if (shift && key != VK_SPACE && key != VK_RETURN && mayEditCurrentCharacter()) {
        if (!g.shiftWasDown) g.editor.saveUndo();  // one undo step per Shift stroke
        commandPixel(g.confirmedX, g.confirmedY, PixelEdit::Toggle, true);
    }
    g.shiftWasDown = shift;
    moveCaret(x, y);
    return true;
}

// Symbols larger than 2 x 2 repaint their previews once a drag ends.
bool isLargeSymbol() { return app().editor.columns() > 2 || app().editor.rows() > 2; }

void gridDrag(WPARAM buttons, LPARAM lParam) {
    GlyphBench& g = app();
    // Characters outside the downloadable ranges are skipped silently here; a question box during
    // a drag would come up again with each mouse move.
    if (!(buttons & (MK_LBUTTON | MK_RBUTTON)) || !g.ranges.contains(g.currentCode())) return;
    const POINT at = gridPixel(lParam);
    // Draw and Erase set a fixed result, so several moves within one pixel do no harm, where
    // Toggle would flip it back and forth. The left button wins when both are held.
    commandPixel(at.x, at.y, buttons & MK_LBUTTON ? PixelEdit::Draw : PixelEdit::Erase, !isLargeSymbol());
    // Tells the button-up handler that previews of a large symbol, held back during the drag, are
    // due.
    g.mouseDrew = true;
}

}  // namespace

// Lets downloadable characters through at once and asks about the others on each call. No is the
// default button, so a stray Enter does not allow the edit.
bool mayEditCurrentCharacter() {
    if (app().ranges.contains(app().currentCode())) return true;
    return messageBox("This character matrix can not be downloaded to the display hardware and should not be "
                      "changed.\n Edit this character anyway ?",
                      MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

void commandPixel(int x, int y, PixelEdit how, bool repaintPreviews) {
    GlyphBench& g = app();
    // When the editor reports no edit, the font is not marked as modified and nothing is
    // repainted.
    if (!g.editor.editPixel(x, y, how)) return;
    g.modified = true;
    InvalidateRect(g.grid, nullptr, FALSE);
    if (repaintPreviews) {
        InvalidateRect(g.smallPreview, nullptr, FALSE);
        InvalidateRect(g.largePreview, nullptr, FALSE);
    }
}

LRESULT CALLBACK gridProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        paintGrid(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_KEYDOWN:
        if (gridKey(wParam)) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        SetFocus(window);
        // Cleared at each press, so the button-up code reacts to this drag and not to an earlier
        // one.
        app().mouseDrew = false;
        const POINT at = gridPixel(lParam);
        moveCaret(at.x, at.y);
        return 0;
    }
    // Windows sends this in place of the second button-down, so the first click has placed the
    // caret and this one toggles the pixel.
    case WM_LBUTTONDBLCLK: {
        const POINT at = gridPixel(lParam);
        toggleWithUndo(at.x, at.y);
        return 0;
    }
    case WM_MOUSEMOVE: gridDrag(wParam, lParam); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const POINT at = gridPixel(lParam);
        moveCaret(at.x, at.y);
        if (app().mouseDrew && isLargeSymbol()) {
            InvalidateRect(app().smallPreview, nullptr, FALSE);
            InvalidateRect(app().largePreview, nullptr, FALSE);
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, FALSE); return 0;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Serves three windows and tells them apart by handle: the two previews differ in scale, and any
// other window is painted as the information box.
LRESULT CALLBACK smallDisplayProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (window == app().smallPreview) paintPreview(dc, 1);
    else if (window == app().largePreview) paintPreview(dc, 2);
    else paintInformation(window, dc);
    EndPaint(window, &paint);
    return 0;
}

LRESULT CALLBACK listFrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL) {
        // The high word carries the thumb position in 16 bits; the cast keeps a negative value
        // negative.
        scrollList(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK listProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        paintList(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // Characters are drawn at double size: with width 8 and firstShown 65, a click at x = 35
        // gives 65 + 35 / 16 = 67. The check below ignores clicks on the empty space after the
        // last character.
        const int clicked = app().firstShown + static_cast<short>(LOWORD(lParam)) / (2 * app().width());
        if (clicked <= app().lastIndex()) selectCharacter(clicked);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        // The clicked character goes to the open modeless dialog.
        const int clicked = app().firstShown + static_cast<short>(LOWORD(lParam)) / (2 * app().width());
        if (clicked <= app().lastIndex()) {
            selectCharacter(clicked);
            // The list counts from 0 but the dialog is sent a character code, so the font's first
            // code is added.
            sendCharacterToDialog(clicked + app().font.firstCode());
        }
        return 0;
    }
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace glyphs::app
