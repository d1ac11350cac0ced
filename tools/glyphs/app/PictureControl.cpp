// The picture controls of the symbol and rectangle dialogs: static controls
// whose window procedure is replaced. The control keeps its bitmap in the
// window property "SBmp" and paints it stretched into its client area inset by
// 2 pixels; with "Slct" set (the selected cell + 1) it also draws a focus
// rectangle around that cell of a grid of "Xdiv" x "Ydiv" cells. Clicks go to
// the dialog, as they would through a plain static control.
#include <algorithm>

#include "GlyphBenchApp.h"

namespace glyphs::app {

namespace {

constexpr const char* kBitmapProperty = "SBmp";
// GetProp answers null both for a missing property and for a stored 0. Storing the cell plus 1
// keeps cell 0 apart from no selection.
constexpr const char* kSelectedProperty = "Slct";
constexpr const char* kColumnsProperty = "Xdiv";
constexpr const char* kRowsProperty = "Ydiv";
constexpr int kInset = 2;

// The procedure of the static control class, which every picture calls on.
WNDPROC staticProcedure = nullptr;

// Small numbers travel in the handle value itself; they are never used as handles, so there is
// nothing to free.
HANDLE numberHandle(INT_PTR number) { return reinterpret_cast<HANDLE>(number); }
INT_PTR propertyNumber(HWND window, const char* name) { return reinterpret_cast<INT_PTR>(GetProp(window, name)); }

// Painting and hit testing both start from this rectangle, which keeps a click on the cell that is
// drawn under it. A client area of 100 x 60 gives 2, 2, 98, 58.
RECT insideOf(HWND window) {
    RECT inside{};
    GetClientRect(window, &inside);
    InflateRect(&inside, -kInset, -kInset);
    return inside;
}

// A missing property reads as 0; the lower limit of 1 keeps cellRect from dividing by zero.
int gridColumns(HWND window) { return std::max<int>(1, static_cast<int>(propertyNumber(window, kColumnsProperty))); }
int gridRows(HWND window) { return std::max<int>(1, static_cast<int>(propertyNumber(window, kRowsProperty))); }

RECT cellRect(HWND window, int cell) {
    const RECT inside = insideOf(window);
    const int columns = gridColumns(window);
    const int rows = gridRows(window);
    const int width = inside.right - inside.left;
    const int height = inside.bottom - inside.top;
    const int column = cell % columns;
    const int row = cell / columns;
    // Multiplying before dividing spreads the remainder and lets neighbours share an edge. A width
    // of 100 in 3 columns gives edges at 0, 33, 66 and 100, so the last cell reaches the border.
    return {inside.left + column * width / columns, inside.top + row * height / rows,
            inside.left + (column + 1) * width / columns, inside.top + (row + 1) * height / rows};
}

void paintPicture(HWND window, HDC dc) {
    const RECT inside = insideOf(window);
    if (auto bitmap = reinterpret_cast<HBITMAP>(GetProp(window, kBitmapProperty))) {
        BITMAP info{};
        GetObject(gdiObject(bitmap), sizeof info, &info);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, gdiObject(bitmap));
        StretchBlt(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, source, 0, 0,
                   info.bmWidth, info.bmHeight, SRCCOPY);
        // The bitmap must be out of the device context before that is deleted, and DeleteObject
        // fails on a bitmap that is still selected.
        SelectObject(source, old);
        DeleteDC(source);
    }
    const INT_PTR selected = propertyNumber(window, kSelectedProperty);
    if (selected > 0) {
        const RECT cell = cellRect(window, static_cast<int>(selected - 1));
        // DrawFocusRect inverts what is there, and a second call on the same place would remove
        // the frame. It is therefore drawn once per paint, on top of the picture.
        DrawFocusRect(dc, &cell);
    }
}

// The control owns its bitmap, so it is freed here together with the window. Windows wants
// properties removed before their window is gone.
void forgetPicture(HWND window) {
    RemoveProp(window, kSelectedProperty);
    RemoveProp(window, kColumnsProperty);
    RemoveProp(window, kRowsProperty);
    if (auto bitmap = reinterpret_cast<HBITMAP>(RemoveProp(window, kBitmapProperty))) DeleteObject(gdiObject(bitmap));
}

LRESULT CALLBACK pictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        paintPicture(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign, since mouse coordinates can be negative.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The dialog reads the point as one in its own client area; pictureCellAt converts it
        // back.
        MapWindowPoints(window, GetParent(window), &at, 1);
        return SendMessage(GetParent(window), WM_LBUTTONDOWN, wParam, MAKELPARAM(at.x, at.y));
    }
    case WM_DESTROY: forgetPicture(window); break;
    default: break;
    }
    return CallWindowProc(staticProcedure, window, message, wParam, lParam);
}

}  // namespace

void attachPicture(HWND control, int columns, int rows) {
    if (!control) return;
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&pictureProcedure)));
    // Attaching a control twice returns pictureProcedure itself. Storing that would make
    // CallWindowProc call it without end.
    if (previous != &pictureProcedure) staticProcedure = previous;
    SetProp(control, kColumnsProperty, numberHandle(std::max(1, columns)));
    SetProp(control, kRowsProperty, numberHandle(std::max(1, rows)));
}

// Takes over the bitmap: callers must not delete it afterwards. The previous one is deleted unless
// it is the same, and null leaves the picture empty.
void setPictureBitmap(HWND control, HBITMAP bitmap) {
    HANDLE old = GetProp(control, kBitmapProperty);
    SetProp(control, kBitmapProperty, reinterpret_cast<HANDLE>(bitmap));
    if (old && old != reinterpret_cast<HANDLE>(bitmap)) DeleteObject(gdiObject(reinterpret_cast<HBITMAP>(old)));
    InvalidateRect(control, nullptr, TRUE);
}

void selectPictureCell(HWND control, int cell) {
    if (cell < 0) RemoveProp(control, kSelectedProperty);
    else SetProp(control, kSelectedProperty, numberHandle(cell + 1));
    InvalidateRect(control, nullptr, TRUE);
}

int pictureCellAt(HWND control, POINT dialogPoint) {
    POINT at = dialogPoint;
    MapWindowPoints(GetParent(control), control, &at, 1);
    const RECT inside = insideOf(control);
    // Points in the 2 pixel border belong to no cell and give -1, as do those on the right and
    // bottom edge, which PtInRect leaves out.
    if (!PtInRect(&inside, at)) return -1;
    const int columns = gridColumns(control);
    const int rows = gridRows(control);
    // With 3 columns over 96 pixels, an offset of 50 gives 150 / 96, column 1.
    const int column = std::min(columns - 1, (at.x - inside.left) * columns / std::max(1, static_cast<int>(inside.right - inside.left)));
    const int row = std::min(rows - 1, (at.y - inside.top) * rows / std::max(1, static_cast<int>(inside.bottom - inside.top)));
    return row * columns + column;
}

HBITMAP createWhiteBitmap(int width, int height) {
    HDC screen = GetDC(nullptr);
    // Made for the screen's device context, because a fresh memory context holds a monochrome
    // bitmap and would yield a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max(1, width), std::max(1, height));
    ReleaseDC(nullptr, screen);
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, gdiObject(bitmap));
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, stockBrush(WHITE_BRUSH));
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// Paints white pixels as well as black ones, so an earlier glyph in that place is covered. The
// bitmap must not be selected into another device context meanwhile.
void drawGlyph(HBITMAP bitmap, const GlyphCell& cell, int left, int top, int scale) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, gdiObject(bitmap));
    for (int y = 0; y < app().height(); ++y)
        for (int x = 0; x < app().width(); ++x) {
            // At scale 3 and left 10, column 2 covers 16 up to 19; FillRect leaves out the right
            // and bottom edges, so pixels do not overlap.
            const RECT pixel{left + x * scale, top + y * scale, left + (x + 1) * scale, top + (y + 1) * scale};
            FillRect(dc, &pixel, stockBrush(isInk(cell, y, x) ? BLACK_BRUSH : WHITE_BRUSH));
        }
    SelectObject(dc, old);
    DeleteDC(dc);
}

}  // namespace glyphs::app
