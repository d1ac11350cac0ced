// The reader behind GetProject: a kind 0 or kind 2 graphics file back into
// the picture tables of a project whose tables already hold the records.
// The file comes from a panel or a disk: every entry, offset, count and coded
// stream is checked against the data block, and a picture that does not fit
// is skipped (its record's picture handle set to 0).
#pragma once

#include <span>

#include "sPROJECT.h"
#include "win32/types.h"

namespace xsg {

struct PanelPalettes {
    std::span<const BYTE> colours16;   // 4 bytes a colour: red, green, blue, unused
    std::span<const BYTE> colours256;
    std::span<const BYTE> colours8;
};

// True when the project has a character font to size the pictures by; the
// pictures that could be rebuilt are then in the tables.
bool DecodeGraphics(std::span<const BYTE> data, sPROJECT& project, const PanelPalettes& palettes, bool pixelFormat);

}  // namespace xsg
