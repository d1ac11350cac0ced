// The character (or the symbol being drawn) on the clipboard as a monochrome
// bitmap, columns x W by rows x H pixels, white background and black ink.
#include <QImage>
#include <algorithm>
#include <vector>

#include "GlyphBenchApp.h"
#include "win32ui/clipboard.h"

namespace glyphs::app {

bool copyCharacter() {
    GlyphBench& g = app();
    const CharacterEditor& editor = g.editor;
    const int width = editor.pixelWidth();
    const int height = editor.pixelHeight();
    // Monochrome rows are whole 16-bit words; a 1 bit is white. The bitmap
    // starts black, and each cell's W x H top-left pixels go in at their place.
    const int stride = (width + 15) / 16 * 2;
    std::vector<BYTE> bits(static_cast<std::size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const GlyphCell& cell = editor.displayCell(y / g.height() * editor.columns() + x / g.width());
            if (!isInk(cell, y % g.height(), x % g.width()))
                bits[static_cast<std::size_t>(y * stride + x / 8)] |= pixelMask(x);
        }
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, bits.data());
    if (!bitmap) return false;
    bool copied = false;
    if (OpenClipboard(g.main)) {
        EmptyClipboard();
        copied = SetClipboardBitmap(bitmap) != FALSE;
        CloseClipboard();
    }
    DeleteObject(gdiObject(bitmap));
    return copied;
}

bool pasteCharacter() {
    GlyphBench& g = app();
    if (!OpenClipboard(g.main)) return false;
    HBITMAP bitmap = GetClipboardBitmap();
    CloseClipboard();
    const QImage* image = bitmap ? win32::imageOfBitmap(bitmap) : nullptr;
    if (!image) {
        if (bitmap) DeleteObject(gdiObject(bitmap));
        return false;
    }
    g.editor.saveUndo();
    // Each cell that the bitmap reaches takes the part of it at its place: its
    // pixels start black and the bitmap's white pixels whiten them. A cell
    // outside the bitmap stays as it was, and so does each cell past W x H.
    CharacterEditor& editor = g.editor;
    for (int k = 0; k < editor.cellCount(); ++k) {
        const int left = k % editor.columns() * g.width();
        const int top = k / editor.columns() * g.height();
        if (left >= image->width() || top >= image->height()) continue;
        GlyphCell cell = whiteCell();
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x) {
                const int sx = left + x;
                const int sy = top + y;
                const bool white = sx < image->width() && sy < image->height() && qGray(image->pixel(sx, sy)) >= 128;
                if (!white) cell.bytes[pixelByte(y, x)] &= static_cast<BYTE>(~pixelMask(x));
            }
        editor.displayCell(k) = cell;
    }
    DeleteObject(gdiObject(bitmap));
    editor.takeDisplay();
    setModified();
    return true;
}

}  // namespace glyphs::app
