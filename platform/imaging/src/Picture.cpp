/*
 * Holds the size limit for pictures and the conversions that bring an image to 24-bit RGB32.
 */
#include "imaging/Picture.h"

namespace imaging {

// Each side is bounded before the product is formed, which keeps the multiplication small.
bool isAcceptableSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels &&
           width * height <= kMaxPixels;
}

Picture fromImage(const QImage& image) {
    if (image.isNull()) return {};
    QImage rgb = image;
    if (rgb.hasAlphaChannel()) {
        // Transparent parts show black, as when the kit drops the alpha.
        QImage premultiplied = rgb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Premultiplying has zeroed any colour hidden under alpha 0, which a direct conversion
        // would bring back.
        rgb = premultiplied.convertToFormat(QImage::Format_RGB32);
    } else {
        rgb = rgb.convertToFormat(QImage::Format_RGB32);
    }
    return {rgb, 24};
}

Picture toTrueColor(const Picture& picture) {
    if (picture.isNull() || picture.image.format() == QImage::Format_RGB32) return {picture.image, 24};
    return fromImage(picture.image);
}

}  // namespace imaging
