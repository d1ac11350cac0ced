// A picture of the imaging kit: a QImage with the colour depth it stands for.
//
// True-colour pictures (bits 24) are Format_RGB32; pictures of 1 to 8 bits are
// Format_Indexed8 whose colour table holds at most 2^bits entries. Every
// operation of the kit gives the same bytes for the same input.
#pragma once

#include <QImage>
#include <cstdint>

#include "platform_imaging_export.h"

namespace imaging {

// Larger pictures are refused wherever they come from (files, DIBs, resizing).
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;

struct Picture {
    QImage image;
    int bits = 0;

    bool isNull() const { return image.isNull(); }
    int width() const { return image.width(); }
    int height() const { return image.height(); }
};

// Whether a picture of that size may be made.
PLATFORM_IMAGING_EXPORT bool isAcceptableSize(std::int64_t width, std::int64_t height);

// The picture as true colour (bits 24, Format_RGB32); a null picture stays null.
PLATFORM_IMAGING_EXPORT Picture toTrueColor(const Picture& picture);

// A true-colour picture of any QImage (alpha is dropped onto black).
PLATFORM_IMAGING_EXPORT Picture fromImage(const QImage& image);

}  // namespace imaging
