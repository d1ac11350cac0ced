// A white picture that a test draws page objects into and reads back pixel
// by pixel.
#pragma once

#include "afxui/Gdi.h"
#include "win32ui/application.h"
#include "win32ui/gdi_dib.h"

class DrawCanvas {
public:
    // The bitmap has to be selected before Clear, which paints through the memory DC.
    DrawCanvas(int width, int height) : width_(width), height_(height) {
        win32::ensureGuiApplication();
        memory = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(memory, width, height);
        old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        Clear();
        dc.Attach(memory);
    }
    ~DrawCanvas() {
        // The CDC lets go of the handle first, because DeleteDC below frees it. The old object
        // then goes back in, since a bitmap still selected into a DC cannot be deleted.
        dc.Detach();
        SelectObject(memory, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(memory);
    }
    DrawCanvas(const DrawCanvas&) = delete;
    DrawCanvas& operator=(const DrawCanvas&) = delete;

    void Clear() { PatBlt(memory, 0, 0, width_, height_, WHITENESS); }
    COLORREF At(int x, int y) const { return GetPixel(memory, x, y); }
    // Anything drawn in white counts as not painted.
    bool Painted(int x, int y) const { return At(x, y) != RGB(255, 255, 255); }

    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    CDC dc;

private:
    int width_, height_;
};
