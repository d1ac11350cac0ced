// Colour mode codes of the pixel-format files, and the map from a 256-colour
// picture's colours to the panel's 256-colour palette.
#pragma once

#include <array>
#include <span>

#include "PictureView.h"
#include "win32/types.h"

namespace xsg {

// 256 colours: 8; 65,536: 16; 64: 6; 16: 3 with the one-pixel-a-byte flag,
// else 4; 8: 3 with the flag, else 2; any other count: 2.
WORD ColourModeCode(DWORD colours, bool onePixelPerByte);

// The index of the palette entry (4 bytes: red, green, blue, unused) nearest
// to the colour: smallest sum of squared differences, lowest index on a tie.
BYTE NearestPaletteIndex(BYTE red, BYTE green, BYTE blue, std::span<const BYTE> palette256);

using ColourMap = std::array<BYTE, 256>;

// Maps each colour-table entry of the picture (blue, green, red order, 3 or 4
// bytes) to its nearest panel colour; entries the picture lacks map to 0.
ColourMap BuildColourMap(const PictureView& picture, std::span<const BYTE> palette256);

}  // namespace xsg
