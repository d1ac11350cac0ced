// The panel font inside a panel ROM file (the image of a project as the panel
// runs it): either a table of downloadable characters or a complete fixed
// font of 256 characters. Only the few fields that lead to the font are read:
//
//   file header, 36 bytes at 0: byte 0 kind; when 1, the project image starts
//     at the 32-bit number at 8, plus 72; otherwise at 0 (the base)
//   project image header, 37 bytes at the base: the downloadable table's
//     address at 13 (bank) and 14 (offset), the address table's at 25 and 26
//   an address (bank b, offset o) lies at base + (b - 1) * 32768 + o
//   address table: 15 addresses of 3 bytes; the 15th is the fixed font
//   fixed font: a 44-byte header (height at 36), then 256 glyphs of height rows
//   downloadable table: a 13-byte header (count at 0, height + 1 at 9, "all
//     256" at 11), then records of a code byte and height rows
//
// A row byte holds 8 pixels, bit 7 leftmost, 1 for ink. The ROM file is
// outside input: every position is checked against the file before it is
// read, and a font whose data runs past the end is not imported.
#pragma once

#include <cstddef>
#include <vector>

#include "glyphs/GlyphCell.h"
#include "win32/types.h"

namespace glyphs {

class RomFont {
public:
    explicit RomFont(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}

    // Follows the headers to the font; false when the file holds none (no
    // address, or a header that lies outside the file).
    bool locate();

    bool downloadable() const { return downloadable_; }
    // A downloadable table that does not hold all 256 characters.
    bool incomplete() const { return downloadable_ && !complete_; }
    int height() const { return height_; }
    int glyphCount() const { return count_; }

    // Fills the cells white and puts each glyph of code c into cell c - first;
    // codes outside first to last are skipped. Rows past the height stay
    // white, and so do pixels 8 to 15. False, with the cells unchanged, when
    // the glyphs run past the end of the file or the height is no cell height.
    bool importInto(CellTable& cells, int firstCode, int lastCode) const;

private:
    // The file position of an image address, or -1 when the bytes there do
    // not fit in the file.
    long long position(std::size_t addressAt, std::size_t needed) const;
    bool fits(long long at, std::size_t needed) const;
    unsigned word(std::size_t at) const { return bytes_[at] | (bytes_[at + 1] << 8); }

    std::vector<BYTE> bytes_;
    long long base_ = 0;
    long long fontAt_ = 0;  // the first glyph (fixed) or the first record
    bool downloadable_ = false;
    bool complete_ = true;
    int height_ = 0;
    int count_ = 0;
};

}  // namespace glyphs
