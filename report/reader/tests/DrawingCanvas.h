// A memory device context over a bitmap for the drawing tests, and the
// comparison of what was drawn with the picture a test painted itself.
// A render that differs is saved as PNG beside its expected picture (in the
// folder of the test pictures) so a person can see where.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace rpproject::testing {

class DrawingCanvas {
public:
    DrawingCanvas(int width, int height, COLORREF background = RGB(255, 255, 255))
        : width_(width), height_(height), background_(background) {
        win32::ensureGuiApplication();
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        previous_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
        clear();
    }
    ~DrawingCanvas() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
    }
    DrawingCanvas(const DrawingCanvas&) = delete;
    DrawingCanvas& operator=(const DrawingCanvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void clear() {
        const HBRUSH brush = CreateSolidBrush(background_);
        const RECT all{0, 0, width_, height_};
        FillRect(dc_, &all, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    // What is drawn, as 32-bit RGB.
    QImage image() const {
        const QImage* picture = win32::imageOfBitmap(bitmap_);
        return picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // A picture of the canvas's size in its background colour, for the
    // reference painters of the tests.
    QImage blank() const {
        QImage picture(width_, height_, QImage::Format_RGB32);
        picture.fill(qRgb(GetRValue(background_), GetGValue(background_), GetBValue(background_)));
        return picture;
    }

private:
    int width_, height_;
    COLORREF background_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

inline QRgb rgbOf(COLORREF colour) { return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

inline void savePicture(const QImage& picture, const std::string& name) {
    picture.save(QString::fromStdString((testsupport::dialogPictureFolder() / ("rpproject-" + name + ".png")).string()));
}

// Pixel for pixel; on a difference both pictures are saved and the first
// differing pixel is named.
inline ::testing::AssertionResult samePicture(const QImage& actual, const QImage& expected, const std::string& name) {
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    if (a.size() != e.size()) return ::testing::AssertionFailure() << name << ": sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (e.pixel(x, y) & 0xFFFFFF)) {
                savePicture(a, name + "-actual");
                savePicture(e, name + "-expected");
                return ::testing::AssertionFailure()
                       << name << ": first difference at (" << x << ", " << y << "): drawn " << std::hex
                       << (a.pixel(x, y) & 0xFFFFFF) << ", expected " << (e.pixel(x, y) & 0xFFFFFF);
            }
    return ::testing::AssertionSuccess();
}

}  // namespace rpproject::testing
