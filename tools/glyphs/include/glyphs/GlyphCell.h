// One character of the open font as the editor holds it: 16 rows of two
// bytes, pixel 0 of a row in the most significant bit of its first byte and
// pixels 8 to 15 in its second byte. A 1 bit is background (white) and a 0 bit
// ink, so a cell is directly a 16 x 16 monochrome bitmap whose top-left W x H
// pixels are the character.
#pragma once

#include <array>
#include <cstddef>

#include "win32/types.h"

namespace glyphs {

constexpr int kCellRows = 16;
constexpr int kCellPixels = 16;
constexpr int kCellCount = 256;

#pragma pack(push, 1)
struct GlyphCell {
    BYTE bytes[2 * kCellRows];
};
#pragma pack(pop)
static_assert(sizeof(GlyphCell) == 32);

using CellTable = std::array<GlyphCell, kCellCount>;

// A cell with every pixel white.
GlyphCell whiteCell();

// Where pixel x of row r lives: the row's first byte for pixels 0 to 7, its
// second byte for pixels 8 to 15, the most significant bit leftmost.
inline std::size_t pixelByte(int row, int x) { return static_cast<std::size_t>(2 * row + x / 8); }
inline BYTE pixelMask(int x) { return static_cast<BYTE>(0x80 >> (x % 8)); }

inline bool isInk(const GlyphCell& cell, int row, int x) {
    return (cell.bytes[pixelByte(row, x)] & pixelMask(x)) == 0;
}

}  // namespace glyphs
