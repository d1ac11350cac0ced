// The pictures of a project imported from the older generation: 8-bit
// pictures drawn with the old 256-colour palette take the current one, and
// pictures are fitted to the panel's palettes for the panel firmware.
#pragma once

#include <array>

#include "sBITMAPTABLE.h"
#include "win32/types.h"

// A colour table entry: red, green, blue and a fourth byte (2 in the tables
// below, not used here).
struct PaletteEntry {
    BYTE red = 0, green = 0, blue = 0, flag = 0;
    bool operator==(const PaletteEntry&) const = default;
};
using Palette256 = std::array<PaletteEntry, 256>;

// Entry i: red from bits 7-5 of i, green from bits 4-2, blue from bits 1-0.
const Palette256& OldPalette();
const Palette256& CurrentPalette();
const Palette256& ReductionPalette();

// One picture: the picture to use from now on (the given one, changed in
// place, or a new one; the given one is then the caller's to free). Without
// the editor's picture services a picture only takes the current palette.
HGLOBAL ConvertImageBitmap(HGLOBAL dib, int version);
// Converts every picture of the bitmap table for the panel firmware version
// (major x 100 + minor). A picture whose handle is missing or cannot be read
// stays as it is.
void ConvertImageBitmaps(sBITMAPTABLE& table, int version);
