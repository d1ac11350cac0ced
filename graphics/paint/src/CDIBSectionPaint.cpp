// Painting into the image itself through GDI: points, lines, shapes, text,
// flood fills and single pixels. Each call takes the memory device context
// with the palette selected and gives it back before it returns.
#include <algorithm>

#include "paint/CDIBSection.h"

namespace {

// Orders the corners without widening: (5,7) and (2,3) give 2,3,5,7. Callers that treat both
// corners as inside the shape add 1 to right and bottom themselves.
RECT normalised(POINT a, POINT b) {
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

HGDIOBJ solidPen(int width, COLORREF colour) { return reinterpret_cast<HGDIOBJ>(CreatePen(PS_SOLID, width, colour)); }
HGDIOBJ solidBrush(COLORREF colour) { return reinterpret_cast<HGDIOBJ>(CreateSolidBrush(colour)); }

}  // namespace

// Runs `paint` on the memory DC with the pen and brush selected (either may be
// null, leaving the DC's own), then deletes them. FALSE when a pen or brush or
// the DC cannot be made.
BOOL CDIBSection::paintWith(HGDIOBJ pen, HGDIOBJ brush, const std::function<BOOL(HDC)>& paint) {
    const HDC dc = IsValid() ? GetMemoryDC(nullptr, TRUE) : nullptr;
    // The callers create pen and brush in the call and keep no duty to delete them, so they are
    // deleted here even though nothing was drawn.
    if (!dc) {
        if (pen) ::DeleteObject(pen);
        if (brush) ::DeleteObject(brush);
        return FALSE;
    }
    const HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    const HGDIOBJ oldBrush = brush ? SelectObject(dc, brush) : nullptr;
    const BOOL done = paint(dc);
    // The DC's own objects go back before the deletes below, since GDI does not delete a pen or
    // brush properly while it is selected.
    if (oldPen) SelectObject(dc, oldPen);
    if (oldBrush) SelectObject(dc, oldBrush);
    ReleaseMemoryDC();
    // The shape methods pass stock objects for "no outline" or "no fill"; those belong to the
    // system and are left alone.
    if (pen && pen != GetStockObject(NULL_PEN)) ::DeleteObject(pen);
    if (brush && brush != GetStockObject(NULL_BRUSH)) ::DeleteObject(brush);
    return done;
}

BOOL CDIBSection::DrawPoint(POINT point, int width, COLORREF colour) {
    if (width == 1) return SetPixel(point, colour);
    return paintWith(solidPen(width, colour), GetStockObject(NULL_BRUSH), [&](HDC dc) {
        return Ellipse(dc, point.x, point.y, point.x + 1, point.y + 1);
    });
}

BOOL CDIBSection::DrawLine(POINT from, POINT to, int width, COLORREF colour) {
    // LineTo paints nothing for a line of no length, so a thin one is set as a single pixel
    // without making a pen.
    if (width == 1 && from.x == to.x && from.y == to.y) return SetPixel(to, colour);
    return paintWith(solidPen(width, colour), nullptr, [&](HDC dc) {
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
        // GDI leaves the end point out; both ends are painted.
        SetPixelV(dc, to.x, to.y, colour);
        return TRUE;
    });
}

BOOL CDIBSection::DrawRectangle(POINT corner1, POINT corner2, int width, COLORREF colour, BOOL filled, BOOL rounded) {
    if (width == 1 && corner1.x == corner2.x && corner1.y == corner2.y) return SetPixel(corner1, colour);
    RECT r = normalised(corner1, corner2);
    // GDI leaves out the right and bottom edge. Corners (2,3) and (5,7) become 2,3,6,8, so a thin
    // outline runs through column 5 and row 7.
    ++r.right;
    ++r.bottom;
    // A filled shape has no outline, so `width` does not affect its drawing; an unfilled one
    // leaves the pixels inside as they are.
    const HGDIOBJ pen = filled ? GetStockObject(NULL_PEN) : solidPen(width, colour);
    const HGDIOBJ brush = filled ? solidBrush(colour) : GetStockObject(NULL_BRUSH);
    return paintWith(pen, brush, [&](HDC dc) {
        if (!rounded) return Rectangle(dc, r.left, r.top, r.right, r.bottom);
        // The corner ellipses measure a third of each side: a box of 30 by 12 gets corners 10 wide
        // and 4 high.
        return RoundRect(dc, r.left, r.top, r.right, r.bottom, (r.right - r.left) / 3, (r.bottom - r.top) / 3);
    });
}

BOOL CDIBSection::DrawEllipse(POINT corner1, POINT corner2, int width, COLORREF colour, BOOL filled) {
    if (width == 1 && corner1.x == corner2.x && corner1.y == corner2.y) return SetPixel(corner1, colour);
    RECT r = normalised(corner1, corner2);
    ++r.right;
    ++r.bottom;
    const HGDIOBJ pen = filled ? GetStockObject(NULL_PEN) : solidPen(width, colour);
    const HGDIOBJ brush = filled ? solidBrush(colour) : GetStockObject(NULL_BRUSH);
    return paintWith(pen, brush, [&](HDC dc) { return Ellipse(dc, r.left, r.top, r.right, r.bottom); });
}

BOOL CDIBSection::DrawText(LPCSTR text, RECT rect, UINT format, COLORREF colour, HFONT font) {
    if (!text || !*text) return TRUE;
    RECT r = normalised(POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom});
    return paintWith(nullptr, nullptr, [&](HDC dc) {
        // 0xFF000000 is not an RGB colour here but asks for the system's window text colour.
        SetTextColor(dc, colour == 0xFF000000 ? GetSysColor(COLOR_WINDOWTEXT) : colour);
        // The font stays the caller's: it is selected for this call, put back and not deleted.
        const HGDIOBJ oldFont = font ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(font)) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        const int height = ::DrawText(dc, text, -1, &r, format);
        if (oldFont) SelectObject(dc, oldFont);
        return height > 0;
    });
}

BOOL CDIBSection::FloodFill(POINT point, COLORREF colour) {
    return paintWith(nullptr, solidBrush(colour), [&](HDC dc) {
        // The fill spreads from the point over adjoining pixels of the colour found there, using
        // the brush paintWith selected. A point outside the bitmap reads as CLR_INVALID and ends
        // the fill with FALSE.
        const COLORREF seed = ::GetPixel(dc, point.x, point.y);
        if (seed == CLR_INVALID) return FALSE;
        return ExtFloodFill(dc, point.x, point.y, seed, FLOODFILLSURFACE);
    });
}

BOOL CDIBSection::Clear(COLORREF colour) {
    const RECT all{0, 0, GetWidth(), GetHeight()};
    return ClearRect(&all, colour);
}

BOOL CDIBSection::ClearRect(const RECT* rect, COLORREF colour) {
    // Tested before the brush is made, so this return leaves nothing to delete.
    if (!rect) return FALSE;
    const HGDIOBJ brush = solidBrush(colour);
    // The brush is both handed over and used inside the callback; paintWith deletes it after the
    // callback has run. FillRect leaves out right and bottom, so Clear's 0,0,width,height covers
    // the image exactly.
    return paintWith(nullptr, brush, [&](HDC dc) { return FillRect(dc, rect, reinterpret_cast<HBRUSH>(brush)) != 0; });
}

// CLR_INVALID stands both for no usable image and for a point outside it.
COLORREF CDIBSection::GetPixel(int x, int y) {
    const HDC dc = IsValid() ? GetMemoryDC(nullptr, TRUE) : nullptr;
    if (!dc) return CLR_INVALID;
    const COLORREF colour = ::GetPixel(dc, x, y);
    ReleaseMemoryDC();
    return colour;
}

// Takes and releases the memory DC for each pixel, so long runs are cheaper inside one paintWith
// call.
BOOL CDIBSection::SetPixel(int x, int y, COLORREF colour) {
    const HDC dc = IsValid() ? GetMemoryDC(nullptr, TRUE) : nullptr;
    if (!dc) return FALSE;
    const BOOL done = SetPixelV(dc, x, y, colour);
    ReleaseMemoryDC();
    return done;
}
