// Writes small panel ROM files for the tests and the fuzz corpus, as far as
// the font import reads them: the file header, the project image header, the
// address table with the fixed font, or a table of downloadable characters.
// Every glyph row has a pattern of its own, so a misplaced byte shows.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace glyphs::testing {

struct RomSpec {
    int headerKind = 0;          // 1: other data precede the image
    unsigned embeddedStart = 0;  // with kind 1, the image lies at this + 72
    bool downloadable = false;
    int height = 8;
    std::vector<int> codes;  // downloadable records, in order
    bool complete = false;   // byte 11 of the downloadable table header
    int fontBank = 1;        // where the font data lie
    unsigned fontOffset = 0x200;
    bool noFixedFont = false;  // the 15th address is all zero
};

std::string writeRom(const RomSpec& spec);

// Row r of character `code` as the ROM holds it (1 = ink).
BYTE romRow(int code, int row);

}  // namespace glyphs::testing
