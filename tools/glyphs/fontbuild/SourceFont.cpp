#include "SourceFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <stdexcept>

namespace glyphs::fontbuild {
namespace {

std::vector<std::uint8_t> readGzipped(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (file == nullptr) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    gzclose(file);
    if (got < 0) throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::vector<std::uint32_t> psfRows(const std::vector<std::uint8_t>& bytes, std::size_t at, int width, int height) {
    const int rowBytes = (width + 7) / 8;
    std::vector<std::uint32_t> rows;
    for (int r = 0; r < height; ++r) {
        std::uint32_t bits = 0;
        for (int i = 0; i < rowBytes; ++i) bits = bits << 8 | bytes[at + static_cast<std::size_t>(r * rowBytes + i)];
        rows.push_back(bits >> (rowBytes * 8 - width));
    }
    return rows;
}

// One UTF-8 character of the PSF 2 table; false at a separator or a broken byte.
bool utf8At(const std::vector<std::uint8_t>& b, std::size_t& at, char32_t& out) {
    const std::uint8_t lead = b[at];
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || at + static_cast<std::size_t>(more) >= b.size()) return false;
    out = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 1; i <= more; ++i) out = out << 6 | (b[at + static_cast<std::size_t>(i)] & 0x3F);
    at += static_cast<std::size_t>(more) + 1;
    return true;
}

SourceFont readPsf(const std::vector<std::uint8_t>& b, const std::string& path) {
    SourceFont font;
    std::size_t glyphAt = 0, tableAt = 0, count = 0, glyphBytes = 0;
    bool psf2 = false;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        if (!(b[2] & 0x02)) throw std::runtime_error(path + ": console font without a Unicode table");
        count = b[2] & 0x01 ? 512 : 256;
        font.width = 8;
        font.height = b[3];
        glyphBytes = font.height;
        glyphAt = 4;
    } else if (b.size() >= 32 && le32(b, 0) == 0x864AB572) {
        if (!(le32(b, 12) & 1)) throw std::runtime_error(path + ": console font without a Unicode table");
        psf2 = true;
        glyphAt = le32(b, 8);
        count = le32(b, 16);
        glyphBytes = le32(b, 20);
        font.height = static_cast<int>(le32(b, 24));
        font.width = static_cast<int>(le32(b, 28));
    } else {
        throw std::runtime_error(path + ": not a console font");
    }
    if (font.width < 1 || font.width > 32 || font.height < 1 || glyphBytes < std::size_t((font.width + 7) / 8) * font.height)
        throw std::runtime_error(path + ": console font of an unusable size");
    tableAt = glyphAt + count * glyphBytes;
    if (tableAt > b.size()) throw std::runtime_error(path + ": console font cut short");
    std::size_t at = tableAt;
    for (std::size_t glyph = 0; glyph < count && at < b.size(); ++glyph) {
        const auto rows = psfRows(b, glyphAt + glyph * glyphBytes, font.width, font.height);
        // Each glyph's characters end at the separator; a sequence mark starts
        // combined characters, which a panel code cannot stand for.
        bool sequence = false;
        if (psf2) {
            while (at < b.size() && b[at] != 0xFF) {
                char32_t code = 0;
                if (b[at] == 0xFE) {
                    sequence = true;
                    ++at;
                } else if (utf8At(b, at, code)) {
                    if (!sequence) font.glyphs.emplace(code, rows);
                } else {
                    ++at;
                }
            }
            ++at;
        } else {
            while (at + 1 < b.size()) {
                const char32_t code = b[at] | b[at + 1] << 8;
                at += 2;
                if (code == 0xFFFF) break;
                if (code == 0xFFFE) sequence = true;
                else if (!sequence) font.glyphs.emplace(code, rows);
            }
        }
    }
    return font;
}

SourceFont readWithFreeType(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType does not start");
    FT_Face face = nullptr;
    SourceFont font;
    try {
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) throw std::runtime_error(path + ": not a font");
        if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0)
            throw std::runtime_error(path + ": not a bitmap font");
        font.width = face->available_sizes[0].width;
        font.height = face->available_sizes[0].height;
        const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        FT_ULong code = 0;
        FT_UInt index = 0;
        for (code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
            const FT_GlyphSlot slot = face->glyph;
            std::vector<std::uint32_t> rows(static_cast<std::size_t>(font.height), 0);
            for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
                const int row = ascent - slot->bitmap_top + static_cast<int>(y);
                if (row < 0 || row >= font.height) continue;
                const unsigned char* line = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
                for (unsigned x = 0; x < slot->bitmap.width; ++x) {
                    const int column = slot->bitmap_left + static_cast<int>(x);
                    if (column < 0 || column >= font.width) continue;
                    if (line[x / 8] & (0x80 >> (x % 8))) rows[static_cast<std::size_t>(row)] |= 1u << (font.width - 1 - column);
                }
            }
            font.glyphs.emplace(static_cast<char32_t>(code), rows);
        }
    } catch (...) {
        if (face != nullptr) FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return font;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

SourceFont ReadSourceFont(const std::string& path) {
    if (endsWith(path, ".psf") || endsWith(path, ".psf.gz") || endsWith(path, ".psfu") || endsWith(path, ".psfu.gz"))
        return readPsf(readGzipped(path), path);
    return readWithFreeType(path);
}

}  // namespace glyphs::fontbuild
