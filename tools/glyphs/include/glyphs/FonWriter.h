// Writes panel font files: an NE module with a font directory and raster (or
// vector) fonts of version 2.0 or 3.0, laid out as the system's own font
// files are. The tests and the fuzz corpora give every glyph a pattern of its
// own, so a misplaced byte shows; the build's panel fonts give real glyphs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32/types.h"

namespace glyphs {

struct FonFontSpec {
    int version = 0x0300;
    int width = 8;
    int height = 8;
    int first = 32;
    int last = 127;
    bool vector = false;
    int characterSet = 0;
    std::string faceName = "TESTFONT";
    // The header's copyright text; empty gives "Test font " and the face name.
    std::string copyright;
    // The glyphs of a real font, one per character from first to last, each
    // in the file's layout (byte columns one after the other, each a byte a
    // row); empty gives every glyph a pattern of its own.
    std::vector<std::vector<BYTE>> glyphs;
};

struct FonFileSpec {
    std::vector<FonFontSpec> fonts{FonFontSpec{}};
    WORD expectedVersion = 0x0300;
    bool directory = true;
    // Packed as tight as the format allows: each face name keeps only its
    // terminator and ends where the next resource (or the file) begins, and
    // the directory holds nothing after its entries.
    bool packed = false;
};

struct FonFile {
    std::string bytes;
    // File offsets of each font's resource and of each of its glyphs.
    std::vector<std::size_t> fontOffsets;
    std::vector<std::vector<std::size_t>> glyphOffsets;
    std::size_t directoryOffset = 0;
    // File offset of each font's face name.
    std::vector<std::size_t> faceOffsets;
};

FonFile writeFon(const FonFileSpec& spec);

// The glyph byte the writer stores: column c, row r of character `code`
// (1 = ink), with the pixels past the width clear.
BYTE patternByte(int code, int column, int row, int width);

}  // namespace glyphs
