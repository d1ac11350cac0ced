// Reads a font file with FreeType, a reader that shares no code with ours.
#pragma once

#include <string>
#include <vector>

namespace glyphs::testing {

struct FreeTypeFont {
    bool loaded = false;
    std::string family;
    long faces = 0;
    // Per glyph (character first + i): rows of bytes, leftmost pixel in bit 7, 1 = ink.
    std::vector<std::vector<std::vector<unsigned char>>> glyphs;
};

// `face` picks one of the file's fonts.
FreeTypeFont readWithFreeType(const std::string& path, int characters, long face = 0);

}  // namespace glyphs::testing
