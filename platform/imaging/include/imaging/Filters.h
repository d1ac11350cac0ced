// The kit's picture operations. Each works on the true colour of the picture
// (a palette picture becomes true colour first) and is deterministic.
// docs/imaging.md tells how the kit's values map onto them.
#pragma once

#include "imaging/Picture.h"

#include "platform_imaging_export.h"

namespace imaging {

// Median and mean of each channel over a size x size window (edges repeated).
PLATFORM_IMAGING_EXPORT void medianFilter(Picture& picture, int size);
PLATFORM_IMAGING_EXPORT void averageFilter(Picture& picture, int size);
// amount -1000 to 1000: the picture moves away from (or, negative, towards)
// the mean of its 3 x 3 neighbourhood by amount / 1000 of the difference.
PLATFORM_IMAGING_EXPORT void sharpen(Picture& picture, int amount);
// -1000 to 1000: adds amount * 255 / 1000 to each channel.
PLATFORM_IMAGING_EXPORT void changeIntensity(Picture& picture, int amount);
// -1000 to 1000: scales each channel's distance from 128 by (1000 + amount) / 1000.
PLATFORM_IMAGING_EXPORT void changeContrast(Picture& picture, int amount);
PLATFORM_IMAGING_EXPORT void invert(Picture& picture);
// Top to bottom.
PLATFORM_IMAGING_EXPORT void flip(Picture& picture);
// Left to right.
PLATFORM_IMAGING_EXPORT void reverse(Picture& picture);

// Bilinear resampling to width x height (both at least 1); a null picture for
// other sizes or a size above kMaxPixels.
PLATFORM_IMAGING_EXPORT Picture resize(const Picture& picture, int width, int height);

}  // namespace imaging
