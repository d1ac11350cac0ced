// GDI palettes of the panel tables. Every palette returned is the caller's
// to delete; a depth with more than 256 entries has none.
#pragma once

#include <span>
#include <vector>

#include "pavimodraw_export.h"
#include "win32/types.h"
#include "win32ui/gdi_dib.h"

namespace draw {

// A palette of 2^bits entries of GetPaletteTable(bits, 0); null above 8 bits.
PAVIMODRAW_EXPORT HPALETTE CreatePanelPalette(int bits);
// The logical-palette record (version 0x300, count, entries) of the table
// GetPaletteTable(bits, variant); empty above 8 bits.
PAVIMODRAW_EXPORT std::vector<BYTE> BuildPanelLogPalette(int bits, int variant = 0);
// Black, then white.
HPALETTE CreateMonochromePalette();
// The colour table of a packed DIB of 8 bits or fewer as a palette; null for
// a deeper DIB or a table the block does not hold.
HPALETTE CreateDibPalette(std::span<const BYTE> dib);

}  // namespace draw
