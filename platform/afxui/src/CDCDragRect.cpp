// Drag frames drawn by inverting, so that drawing one twice takes it away.
#include <algorithm>

#include "afxui/Gdi.h"

namespace {

// PATINVERT combines the brush with the screen by XOR, so erasing needs the same rectangle, size
// and brush as drawing.
void invertFrame(HDC dc, const RECT& rect, SIZE size, HBRUSH brush) {
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A band is never thicker than the rectangle: width 2 with size.cx 4 gives 2.
    const int cx = std::min<int>(size.cx, width), cy = std::min<int>(size.cy, height);
    // Top and bottom bands across the whole width, the sides between them.
    PatBlt(dc, rect.left, rect.top, width, cy, PATINVERT);
    if (height > cy) PatBlt(dc, rect.left, rect.bottom - cy, width, cy, PATINVERT);
    // The sides leave out the corner rows, which the bands have already inverted: height 10 with
    // cy 3 gives sides of height 4.
    if (height > 2 * cy) {
        PatBlt(dc, rect.left, rect.top + cy, cx, height - 2 * cy, PATINVERT);
        if (width > cx) PatBlt(dc, rect.right - cx, rect.top + cy, cx, height - 2 * cy, PATINVERT);
    }
    if (old) SelectObject(dc, old);
}

}  // namespace

CBrush* CDC::GetHalftoneBrush() {
    // Made on the first call and shared by all later ones, so a caller must not delete it.
    static CBrush* brush = [] {
        const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        const HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
        auto* made = new CBrush;
        made->Attach(reinterpret_cast<HGDIOBJ>(CreatePatternBrush(pattern)));
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(pattern));
        return made;
    }();
    return brush;
}

void CDC::DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize, CBrush* brush, CBrush* lastBrush) {
    if (!m_hDC) return;
    CBrush* halftone = GetHalftoneBrush();
    if (lastRect) {
        // Without lastBrush, the last frame is taken to have been drawn with the current brush.
        CBrush* eraser = lastBrush ? lastBrush : (brush ? brush : halftone);
        invertFrame(m_hDC, *lastRect, lastSize, *eraser);
    }
    if (rect) invertFrame(m_hDC, *rect, size, brush ? *brush : *halftone);
}
