// MakePanelFont: makes a panel font file (.FON) of the panels' code page
// from a fixed-cell bitmap font of the system, at build time.
//
//   MakePanelFont SOURCE CELLWIDTH CELLHEIGHT FACE OUTPUT
//
// SOURCE is a console font (PSF) or a bitmap font FreeType reads. Each panel
// code from 32 to 255 takes the source's glyph of its character in code page
// 437, the panels' code page with its line-drawing and block characters. A
// source glyph smaller than the cell sits in its top left corner; the lines
// and blocks that reach the glyph's right or bottom edge are drawn on to the
// cell's edge, so frames join from cell to cell.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "SourceFont.h"
#include "glyphs/FonWriter.h"
#include "win32/codepage.h"

namespace {

using glyphs::fontbuild::SourceFont;

constexpr int kFirst = 32;
constexpr int kLast = 255;
constexpr UINT kPanelCodePage = 437;
constexpr int kOemCharacterSet = 255;

char32_t characterOf(int code) {
    // The code page's 127 is a control code; the panels show a house there,
    // the blank character marker of their fonts.
    if (code == 127) return 0x2302;
    const char byte = static_cast<char>(code);
    WCHAR wide = 0;
    return MultiByteToWideChar(kPanelCodePage, 0, &byte, 1, &wide, 1) == 1 ? static_cast<char32_t>(wide) : U'?';
}

bool joinsCells(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

// The glyph in cell rows of `width` pixels, the leftmost in bit width - 1.
std::vector<std::uint32_t> fitted(const std::vector<std::uint32_t>& source, const SourceFont& font, char32_t c,
                                  int width, int height) {
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(height), 0);
    const int extra = width - font.width;
    for (int r = 0; r < height && r < font.height; ++r) {
        std::uint32_t bits = source[static_cast<std::size_t>(r)];
        bits = extra >= 0 ? bits << extra : bits >> -extra;
        if (extra > 0 && joinsCells(c) && (source[static_cast<std::size_t>(r)] & 1)) bits |= (1u << extra) - 1;
        rows[static_cast<std::size_t>(r)] = bits;
    }
    if (joinsCells(c))
        for (int r = font.height; r < height; ++r) rows[static_cast<std::size_t>(r)] = rows[static_cast<std::size_t>(font.height - 1)];
    return rows;
}

// Byte columns one after the other, each a byte a row, the leftmost pixel in bit 7.
std::vector<BYTE> fileLayout(const std::vector<std::uint32_t>& rows, int width) {
    const int columns = (width + 7) / 8;
    std::vector<BYTE> out;
    for (int c = 0; c < columns; ++c)
        for (std::uint32_t bits : rows) {
            const int shift = width - 8 * (c + 1);
            out.push_back(static_cast<BYTE>((shift >= 0 ? bits >> shift : bits << -shift) & 0xFF));
        }
    return out;
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: MakePanelFont SOURCE CELLWIDTH CELLHEIGHT FACE OUTPUT\n");
        return 2;
    }
    const std::string source = argv[1], face = argv[4], output = argv[5];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    try {
        if (width < 1 || width > 32 || height < 1 || height > 32) throw std::runtime_error("cell size out of range");
        const SourceFont font = glyphs::fontbuild::ReadSourceFont(source);
        if (font.width > width || font.height > height)
            throw std::runtime_error(source + " is larger than the cell");
        glyphs::FonFontSpec spec;
        spec.version = 0x0300;
        spec.width = width;
        spec.height = height;
        spec.first = kFirst;
        spec.last = kLast;
        spec.characterSet = kOemCharacterSet;
        spec.faceName = face;
        spec.copyright = "Panel font " + face + " made from " + fileNameOf(source);
        int missing = 0;
        for (int code = kFirst; code <= kLast; ++code) {
            const char32_t c = characterOf(code);
            auto glyph = font.glyphs.find(c);
            if (glyph == font.glyphs.end()) {
                ++missing;
                glyph = font.glyphs.find(U'?');
            }
            const std::vector<std::uint32_t> blank(static_cast<std::size_t>(font.height), 0);
            spec.glyphs.push_back(
                fileLayout(fitted(glyph != font.glyphs.end() ? glyph->second : blank, font, c, width, height), width));
        }
        // The panels draw frames with these: a font without them is no panel font.
        for (char32_t c : {U'─', U'│', U'┌', U'┐', U'└', U'┘', U'═', U'║', U'╔', U'╗', U'╚', U'╝', U'█', U'▀', U'▄'})
            if (font.glyphs.find(c) == font.glyphs.end())
                throw std::runtime_error(source + " has no glyph for U+" + std::to_string(static_cast<unsigned>(c)));
        if (missing > 0) std::fprintf(stderr, "MakePanelFont: %s: %d codes without a glyph show '?'\n", face.c_str(), missing);
        glyphs::FonFileSpec file;
        file.fonts = {spec};
        const std::string bytes = glyphs::writeFon(file).bytes;
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "MakePanelFont: %s\n", error.what());
        std::remove(output.c_str());
        return 1;
    }
    return 0;
}
