// A white memory picture to draw on, and what was drawn.
#pragma once

#include <QImage>

#include "win32ui/application.h"
#include "win32ui/windows.h"

// Draws go through dc into a bitmap filled white at construction; image and count then read that
// bitmap back, so a test can check single pixels or how many have one colour.
class Canvas {
public:
    Canvas(int width, int height) {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // The first bitmap goes back into the context before anything is deleted, since GDI does
        // not delete a bitmap that is still selected into a device context.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage image() const { return win32::imageOfBitmap(bitmap)->convertToFormat(QImage::Format_RGB32); }
    int count(QRgb colour) const {
        const QImage picture = image();
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == colour;
        return n;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};
