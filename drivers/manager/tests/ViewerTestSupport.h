// Pictures, palettes and a host window for the image viewer tests.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "imaging/ColorReduction.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "win32/memory.h"
#include "win32ui/application.h"

namespace viewertest {

// A colourful true-colour picture.
inline imaging::Picture gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), (x * 7 + y * 3) & 255));
    return {image, 24};
}

inline HGLOBAL gradientDib(int width, int height) { return imaging::toDibHandle(gradient(width, height)); }

// Palettes as the caller keeps them: 0x00BBGGRR.
struct Palettes {
    COLORREF p16[16];
    COLORREF p256[256];
    COLORREF alt[256];
    COLORREF p8[8];
    Palettes() {
        const std::vector<QRgb> fixed16 = imaging::fixedPalette(4), fixed256 = imaging::fixedPalette(8);
        for (int i = 0; i < 16; ++i) p16[i] = RGB(qRed(fixed16[i]), qGreen(fixed16[i]), qBlue(fixed16[i]));
        for (int i = 0; i < 256; ++i) {
            p256[i] = RGB(qRed(fixed256[i]), qGreen(fixed256[i]), qBlue(fixed256[i]));
            alt[i] = RGB(i, 255 - i, i / 2);  // a palette no reduction would make
        }
        for (int i = 0; i < 8; ++i) p8[i] = RGB(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0);
    }
};

inline imaging::Picture pictureOf(HGLOBAL dib) { return imaging::fromDibHandle(dib); }

inline WORD bitsOf(HGLOBAL dib) {
    const BYTE* header = win32::resolve(dib).data();
    return WORD(header[14] | header[15] << 8);
}

}  // namespace viewertest
