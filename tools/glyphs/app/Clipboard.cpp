// The character on the clipboard as a monochrome bitmap, W x H pixels, white
// background and black ink.
#include <QImage>
#include <algorithm>

#include "GlyphBenchApp.h"
#include "win32ui/clipboard.h"

namespace glyphs::app {

bool copyCharacter() {
    GlyphBench& g = app();
    // Cell rows are whole 16-bit words, as monochrome bitmap rows are.
    HBITMAP bitmap = CreateBitmap(g.width(), g.height(), 1, 1, g.editor.display().bytes);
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
    // The character's pixels start black; the bitmap's white pixels whiten
    // them. The cell outside the character stays white.
    GlyphCell cell = whiteCell();
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const bool white = x < image->width() && y < image->height() && qGray(image->pixel(x, y)) >= 128;
            if (!white) cell.bytes[pixelByte(y, x)] &= static_cast<BYTE>(~pixelMask(x));
        }
    DeleteObject(gdiObject(bitmap));
    g.editor.display() = cell;
    g.editor.takeDisplay();
    setModified();
    return true;
}

}  // namespace glyphs::app
