// Where the grid, the previews, the information box and the character list
// lie, for the open font's size, and loading the current character into them.
#include <algorithm>

#include "GlyphBenchApp.h"

namespace glyphs::app {

namespace {

// Places the child windows and keeps the current character, the scroll position and the visible
// part of the list consistent. Window sizes follow from the edit area, the pixel size and the
// client area, so a new font or symbol span needs loadCurrentCharacter, which loads first and lays
// out afterwards. Scrolling ends in selectCharacter, which commits the edited character before it
// loads another. The repaint functions only invalidate, and painting follows later from the state
// as it is then.
constexpr int kMargin = 20;
constexpr int kShadow = 17;  // 16 pixels of shadow and one of frame
constexpr int kGap = 30;

// Measures with the main window's device context, so that window must exist before the layout
// runs.
SIZE textSize(const std::string& text) {
    SIZE size{};
    HDC dc = GetDC(app().main);
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(app().main, dc);
    return size;
}

}  // namespace

void layOutWindows() {
    GlyphBench& g = app();
    // The grid and the previews show the whole edit area: one character, or
    // the columns x rows characters of a symbol being drawn.
    const int w = g.editor.pixelWidth();
    const int h = g.editor.pixelHeight();
    const int s = g.pixelSize;
    // For a 5 x 7 character at pixel size 20 the grid covers 20 to 138 across and 20 to 178 down.
    // The extra 1 is the closing grid line.
    const RECT grid{kMargin, kMargin, kMargin + w * s + 1 + kShadow, kMargin + h * s + 1 + kShadow};
    const int smallWidth = 2 * w + 26;
    const int smallHeight = 2 * h + 26;
    const int largeWidth = 4 * w + 26;
    // Zero only for the placing of the other windows. The large preview itself still gets its full
    // height below.
    const int largeHeight = g.largerPreviewHidden ? 0 : 4 * h + 26;
    const int smallX = grid.right + kGap;
    const int largeX = smallX + smallWidth + kGap;
    // Centres the small preview beside the large one: for height 7 they are 40 and 54 high, so it
    // starts at 27. With a height of zero the formula would push it above the margin, hence the
    // separate case.
    const int smallY = g.largerPreviewHidden ? kMargin : kMargin + (largeHeight - smallHeight) / 2;
    MoveWindow(g.grid, grid.left, grid.top, grid.right - grid.left, grid.bottom - grid.top, TRUE);
    MoveWindow(g.smallPreview, smallX, smallY, smallWidth, smallHeight, TRUE);
    MoveWindow(g.largePreview, largeX, kMargin, largeWidth, 4 * h + 26, TRUE);

    const SIZE sizeLine = textSize(g.labelHeight + g.labelWidth + "4567");
    const SIZE codeLine = textSize(g.labelCode + "4567");
    const int infoWidth = std::max(sizeLine.cx, codeLine.cx) + 32;
    const int infoHeight = 2 * codeLine.cy + 32;
    const int previewsBottom = std::max(smallY + smallHeight, kMargin + largeHeight);
    // Lines up with the bottom of the grid, unless a low grid would make the box overlap the
    // previews.
    const int infoY = std::max(static_cast<int>(grid.bottom) - infoHeight, previewsBottom + 2);
    MoveWindow(g.info, smallX, infoY, infoWidth, infoHeight, TRUE);
}

void layOutList() {
    GlyphBench& g = app();
    RECT client{};
    GetClientRect(g.main, &client);
    const int frameX = GetSystemMetrics(SM_CXFRAME);
    const int frameY = GetSystemMetrics(SM_CYFRAME);
    const int cellWidth = 2 * g.width();
    // At least one cell, even in a very narrow window: a client width of 400, frames of 4 and
    // cells of 10 give 39.
    const int fitting = std::max(1, (client.right - 2 * frameX) / cellWidth);
    const int width = std::min(2 * frameX + cellWidth * fitting, 2 * (frameX + g.width()) * (g.lastIndex() + 1));
    const int scrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int height = scrollHeight + 2 * (frameY + g.height());
    MoveWindow(g.listFrame, (client.right - width) / 2, client.bottom - 10 - height, width, height, TRUE);
    g.shown = std::max(1, (width - 2 * frameX) / cellWidth);
    // The current character stays in sight, and the list within the font.
    const int current = g.editor.current();
    if (current < g.firstShown) g.firstShown = current;
    // Scrolls just far enough: with 39 shown from 0 and character 50 current, the first becomes 12
    // and 50 is the last in view.
    if (current >= g.firstShown + g.shown) g.firstShown = current - g.shown + 1;
    // The inner maximum keeps the upper bound at 0 for a font shorter than the list, as clamp
    // needs bounds in order.
    g.firstShown = std::clamp(g.firstShown, 0, std::max(0, g.lastIndex() - g.shown + 1));
    const int maximum = std::max(0, g.lastIndex() - g.shown + 1);
    SendMessage(g.scrollBar, SBM_SETRANGE, 0, maximum);
    SendMessage(g.scrollBar, SBM_SETPOS, g.firstShown, TRUE);
    RECT inside{};
    GetClientRect(g.listFrame, &inside);
    MoveWindow(g.scrollBar, 0, 0, inside.right, scrollHeight, TRUE);
    MoveWindow(g.list, 0, scrollHeight, inside.right, 2 * g.height(), TRUE);
}

void loadCurrentCharacter() {
    GlyphBench& g = app();
    // Comes first because the layout takes its pixel width and height from the span.
    applyEditSpan();
    g.editor.load(g.editor.current());
    layOutWindows();
    InvalidateRect(g.main, nullptr, TRUE);
    RECT client{};
    GetClientRect(g.main, &client);
    // The window has not changed size, so Windows sends no WM_SIZE. Sending it makes the main
    // window handle its size again for the loaded font.
    SendMessage(g.main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    repaintCharacter();
    repaintList();
}

void repaintCharacter() {
    for (HWND window : {app().grid, app().smallPreview, app().largePreview, app().info})
        InvalidateRect(window, nullptr, TRUE);
}

void repaintList() {
    InvalidateRect(app().scrollBar, nullptr, TRUE);
    InvalidateRect(app().list, nullptr, TRUE);
}

void selectCharacter(int index) {
    GlyphBench& g = app();
    // Runs before the checks, so edits are committed even if the index is refused or already
    // current. The list is repainted in that case too.
    g.editor.commit();
    if (index < 0 || index > g.lastIndex() || index == g.editor.current()) {
        repaintList();
        return;
    }
    g.editor.load(index);
    repaintCharacter();
    repaintList();
}

void scrollList(int code, int thumb) {
    GlyphBench& g = app();
    const int maximum = std::max(0, g.lastIndex() - g.shown + 1);
    const int old = static_cast<int>(SendMessage(g.scrollBar, SBM_GETPOS, 0, 0));
    int position = old;
    int current = g.editor.current();
    switch (code) {
    case SB_LINELEFT:
        position = old - 1;
        // Once the list reaches its left end, the selection moves instead: from 1 the list goes to
        // 0 and the current character steps back by one.
        if (old < 2) --current;
        break;
    case SB_LINERIGHT:
        position = old + 1;
        if (old + 1 >= maximum) ++current;
        break;
    case SB_PAGELEFT: position = old - 10; break;
    case SB_PAGERIGHT: position = old + 10; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumb; break;
    case SB_TOP: position = 0; current = 0; break;
    case SB_BOTTOM: position = maximum; current = g.lastIndex(); break;
    // Other codes, such as SB_ENDSCROLL, change nothing and commit nothing.
    default: return;
    }
    position = std::clamp(position, 0, maximum);
    SendMessage(g.scrollBar, SBM_SETPOS, position, TRUE);
    g.firstShown = position;
    // The current character stays among those shown.
    current = std::clamp(current, g.firstShown, std::min(g.lastIndex(), g.firstShown + g.shown - 1));
    selectCharacter(current);
}

}  // namespace glyphs::app
