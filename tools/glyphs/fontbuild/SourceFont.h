// A fixed-cell bitmap font of the system read for the build's panel fonts:
// a console font (PSF 1 or 2, optionally gzip-compressed, with its Unicode
// table) or any bitmap font FreeType reads (X11 PCF or BDF).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glyphs::fontbuild {

struct SourceFont {
    int width = 0;
    int height = 0;
    // Per character: its rows from the top, each `width` pixels wide, the
    // leftmost pixel in bit (width - 1); 1 = ink.
    std::map<char32_t, std::vector<std::uint32_t>> glyphs;
};

// Throws std::runtime_error with the reason when the file cannot be read.
SourceFont ReadSourceFont(const std::string& path);

}  // namespace glyphs::fontbuild
