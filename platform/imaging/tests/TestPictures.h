// Small deterministic pictures for the imaging tests.
#pragma once

#include "imaging/Picture.h"

namespace imaging::testing {

// A true-colour gradient: red grows to the right, green downwards, blue across both.
inline Picture gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                                      (x + y) * 255 / std::max(1, width + height - 2)));
    return {image, 24};
}

inline Picture uniform(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return {image, 24};
}

inline QRgb pixel(const Picture& picture, int x, int y) { return picture.image.pixel(x, y) | 0xFF000000u; }

}  // namespace imaging::testing
