// The pictures of a project imported from the older generation: 8-bit
// pictures drawn with the old 256-colour palette take the current one, and
// pictures are fitted to the panel's palettes for the panel firmware.
#pragma once

#include <array>
#include <vector>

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

// The colour reduction of pictures, which the picture services provide: a
// new picture of the depth drawn with the palette (0 when it cannot be
// made), whether a picture uses the panel palette of its depth, and that
// palette.
class PictureReduction {
public:
    virtual ~PictureReduction() = default;
    virtual HGLOBAL ReduceDibColors(HGLOBAL dib, int bitCount, const std::vector<PaletteEntry>& palette) = 0;
    virtual bool DibUsesPanelPalette(HGLOBAL dib) = 0;
    virtual std::vector<PaletteEntry> GetPaletteTable(int bitCount) = 0;
};
// None until the picture services install theirs; pictures are then only
// given the current palette.
void SetPictureReduction(PictureReduction* reduction);

// One picture: the picture to use from now on (the given one, changed in
// place, or a new one; the given one is then the caller's to free).
HGLOBAL ConvertImageBitmap(HGLOBAL dib, int version);
// Converts every picture of the bitmap table for the panel firmware version
// (major x 100 + minor). A picture whose handle is missing or cannot be read
// stays as it is.
void ConvertImageBitmaps(sBITMAPTABLE& table, int version);
