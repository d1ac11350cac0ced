// Colour reduction to 1 to 8 bits with a fixed or a user palette and one of
// eight dither methods, or to true colour.
#pragma once

#include <QRgb>
#include <span>
#include <vector>

#include "imaging/Picture.h"

#include "platform_imaging_export.h"

namespace imaging {

// The kit's dither values.
enum class Dither {
    None = 0,
    FloydSteinberg = 1,
    Stucki = 2,
    Burkes = 3,
    Sierra = 4,
    StevensonArce = 5,
    Jarvis = 6,
    Ordered = 7,  // an 8 x 8 Bayer matrix
};

// Palette modes of the kit.
constexpr int kFixedPalette = 1;
constexpr int kTrueColor = 4;
constexpr int kUserPalette = 16;

// The fixed palette of a depth: black and white; four greys; the eight
// corners of the colour cube; the sixteen standard colours; from 5 bits a
// uniform colour cube filled up with greys (6 x 6 x 6 and 40 greys at 8 bits).
PLATFORM_IMAGING_EXPORT std::vector<QRgb> fixedPalette(int bits);

// Reduces to `bits` (1 to 8) with the first `colors` entries (at most 2^bits)
// of the fixed palette or of userPalette. Palette mode kTrueColor, or bits
// above 8, gives true colour without dithering. A null picture on bad values
// (no colours, an empty user palette).
PLATFORM_IMAGING_EXPORT Picture reduceColors(const Picture& picture, int bits, int paletteMode, Dither dither,
                                             int colors, std::span<const QRgb> userPalette = {});

// Dither value from an int, None for anything unknown.
PLATFORM_IMAGING_EXPORT Dither ditherFromValue(int value);

}  // namespace imaging
