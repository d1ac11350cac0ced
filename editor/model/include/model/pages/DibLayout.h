// The parts of a packed device-independent bitmap as the data model measures
// them: header (the 40-byte info header or the 12-byte core header), colour
// table or bit-field masks, pixel rows padded to 4 bytes. Every value is read
// from a span and checked against it; a header that does not fit gives
// nothing.
#pragma once

#include <optional>
#include <span>

#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

#define DIB_INFO_HEADER_SIZE 40
#define DIB_CORE_HEADER_SIZE 12
#define DIB_BITFIELDS 3

struct DibLayout {
    DWORD headerSize = 0;
    LONG width = 0;
    LONG height = 0;      // rows, whatever the direction
    WORD bitCount = 0;
    DWORD compression = 0;
    DWORD usedColours = 0;
    DWORD paletteSize = 0;  // bytes between header and pixels
    DWORD rowSize = 0;      // bytes of one padded pixel row
    DWORD imageSize = 0;    // rows x row size

    DWORD TotalSize() const { return headerSize + paletteSize + imageSize; }
};

// Colours of the header: its used-colours count when set (info header),
// else 2, 16, 256 or 65536 by depth, 0 for other depths.
PAVIMOMODEL_EXPORT DWORD DibNumColors(const DibLayout& dib);
// The layout of a packed DIB; nothing when the header is damaged or its
// sizes overflow.
PAVIMOMODEL_EXPORT std::optional<DibLayout> ReadDibLayout(std::span<const BYTE> dib);

}  // namespace model
