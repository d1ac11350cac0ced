// A project picture (a packed device-independent bitmap in movable memory)
// checked against its block: header, colour table and every row lie inside.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "win32/types.h"

namespace xsg {

struct PictureView {
    DWORD width = 0;
    DWORD height = 0;
    DWORD colours = 0;                 // DIBNumColors
    WORD bitCount = 0;
    std::span<const BYTE> palette;     // colour table entries
    std::size_t paletteItemSize = 0;   // 4 or 3 (0 above 256 colours)
    std::span<const BYTE> bits;        // every row
    std::size_t stride = 0;            // bytes per stored row (a multiple of 4)
    bool bottomUp = true;

    // Row y counted from the top of the picture.
    std::span<const BYTE> row(DWORD y) const;
    // Pixel x of a row of at most 8 bits per pixel.
    unsigned pixel(std::span<const BYTE> row, DWORD x) const;
};

// Nothing when the handle names no block or the bitmap does not fit it, or
// when a side is 0 or above 65,535 pixels (the files keep 16-bit sizes).
std::optional<PictureView> viewPicture(HGLOBAL picture);

}  // namespace xsg
