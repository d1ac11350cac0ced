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

FreeTypeFont readWithFreeType(const std::string& path, int characters);

}  // namespace glyphs::testing
