#include "glyphs/FonWriter.h"

#include <algorithm>

namespace glyphs {

namespace {

constexpr int kShift = 4;  // resources aligned on 16 bytes

void putWord(std::string& out, std::size_t at, unsigned value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void putDword(std::string& out, std::size_t at, unsigned value) {
    putWord(out, at, value & 0xFFFF);
    putWord(out, at + 2, value >> 16);
}
void align(std::string& out) { out.resize((out.size() + 15) / 16 * 16, '\0'); }

int headerSize(const FonFontSpec& font) { return font.version < 0x0300 ? 118 : 148; }
int entrySize(const FonFontSpec& font) { return font.version < 0x0300 ? 4 : 6; }

// One font resource; glyph offsets are relative to its start.
std::string fontResource(const FonFontSpec& font, bool packed, std::vector<std::size_t>& glyphs, std::size_t& faceAt) {
    const int count = font.last - font.first + 1;
    const int columns = (font.width + 7) / 8;
    const std::size_t tableEnd = headerSize(font) + static_cast<std::size_t>(count + 1) * entrySize(font);
    std::string out(tableEnd, '\0');
    putWord(out, 0, font.version);
    const std::string copyright = (font.copyright.empty() ? "Test font " + font.faceName : font.copyright).substr(0, 59);
    std::copy(copyright.begin(), copyright.end(), out.begin() + 6);
    putWord(out, 66, font.vector ? 1 : 0);
    putWord(out, 68, font.height);  // nominal point size
    putWord(out, 70, 72);
    putWord(out, 72, 72);
    putWord(out, 74, font.height - 1);
    putWord(out, 76, 1);  // internal leading
    putWord(out, 78, 2);  // external leading
    putWord(out, 83, 400);
    out[85] = static_cast<char>(font.characterSet);
    putWord(out, 86, font.width);
    putWord(out, 88, font.height);
    out[90] = 0x30;
    putWord(out, 91, font.width);
    putWord(out, 93, font.width);
    out[95] = static_cast<char>(font.first);
    out[96] = static_cast<char>(font.last);
    out[97] = static_cast<char>(font.first);
    out[98] = 0;
    putWord(out, 99, columns);
    for (int i = 0; i <= count; ++i) {  // one more entry: the blank after the last
        const int code = std::min(font.first + i, font.last);
        const std::size_t entry = headerSize(font) + static_cast<std::size_t>(i) * entrySize(font);
        putWord(out, entry, font.width);
        const std::size_t glyphAt = out.size();
        if (font.version < 0x0300)
            putWord(out, entry + 2, static_cast<unsigned>(glyphAt));
        else
            putDword(out, entry + 2, static_cast<unsigned>(glyphAt));
        if (i < count) glyphs.push_back(glyphAt);
        const std::vector<BYTE>* given =
            font.glyphs.empty() ? nullptr : &font.glyphs.at(static_cast<std::size_t>(code - font.first));
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < font.height; ++r) {
                const std::size_t at = static_cast<std::size_t>(c * font.height + r);
                out += static_cast<char>(given ? (at < given->size() ? (*given)[at] : 0) : patternByte(code, c, r, font.width));
            }
    }
    putDword(out, 113, static_cast<unsigned>(tableEnd));  // bits offset
    std::string face = font.faceName + '\0';
    if (packed)  // the name's terminator falls on the alignment boundary
        out.resize((out.size() + face.size() + 15) / 16 * 16 - face.size(), '\0');
    else
        face.resize(32, '\0');
    faceAt = out.size();
    putDword(out, 105, static_cast<unsigned>(faceAt));
    out += face;
    putDword(out, 2, static_cast<unsigned>(out.size()));  // file size
    return out;
}

std::string directoryResource(const FonFileSpec& spec, const std::vector<std::string>& fonts) {
    std::string out(2, '\0');
    putWord(out, 0, static_cast<unsigned>(fonts.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        std::string entry(2, '\0');
        putWord(entry, 0, static_cast<unsigned>(i + 1));
        entry += fonts[i].substr(0, 113);
        entry += '\0';  // device name
        entry += spec.fonts[i].faceName;
        entry += '\0';
        out += entry;
    }
    if (!spec.packed) out.resize(std::max<std::size_t>(out.size(), 200), '\0');
    return out;
}

}  // namespace

BYTE patternByte(int code, int column, int row, int width) {
    const int pixels = std::min(8, width - 8 * column);
    const auto mask = static_cast<BYTE>(0xFF << (8 - pixels));
    return static_cast<BYTE>((code * 37 + column * 11 + row * 7 + (code >> 2) * row) & mask);
}

FonFile writeFon(const FonFileSpec& spec) {
    FonFile result;
    std::vector<std::string> fonts;
    result.glyphOffsets.resize(spec.fonts.size());
    result.faceOffsets.resize(spec.fonts.size());
    for (std::size_t i = 0; i < spec.fonts.size(); ++i)
        fonts.push_back(fontResource(spec.fonts[i], spec.packed, result.glyphOffsets[i], result.faceOffsets[i]));

    std::string out(64, '\0');
    putWord(out, 0, 0x5A4D);
    putDword(out, 60, 64);
    std::string ne(64, '\0');
    putWord(ne, 0, 0x454E);
    ne[54] = 2;
    putWord(ne, 62, spec.expectedVersion);
    const std::size_t typeCount = (spec.directory ? 1 : 0) + 1;
    const std::size_t tableSize = 2 + typeCount * 8 + (fonts.size() + (spec.directory ? 1 : 0)) * 12 + 2;
    putWord(ne, 36, 64);                                       // resource table
    putWord(ne, 38, static_cast<unsigned>(64 + tableSize));    // resident names follow it
    out += ne;
    const std::size_t tableAt = out.size();
    out.resize(tableAt + tableSize + 2, '\0');  // table, then an empty resident name table
    align(out);

    std::vector<std::pair<std::size_t, std::size_t>> places;  // offset, length of each resource
    if (spec.directory) {
        const std::string directory = directoryResource(spec, fonts);
        result.directoryOffset = out.size();
        places.emplace_back(out.size(), directory.size());
        out += directory;
        align(out);
    }
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        result.fontOffsets.push_back(out.size());
        for (auto& glyph : result.glyphOffsets[i]) glyph += out.size();
        result.faceOffsets[i] += out.size();
        places.emplace_back(out.size(), fonts[i].size());
        out += fonts[i];
        align(out);
    }

    std::size_t at = tableAt;
    putWord(out, at, kShift);
    at += 2;
    std::size_t place = 0;
    auto typeRecord = [&](unsigned type, std::size_t count) {
        putWord(out, at, type);
        putWord(out, at + 2, static_cast<unsigned>(count));
        at += 8;
        for (std::size_t i = 0; i < count; ++i, ++place) {
            putWord(out, at, static_cast<unsigned>(places[place].first >> kShift));
            putWord(out, at + 2, static_cast<unsigned>((places[place].second + 15) >> kShift));
            putWord(out, at + 4, 0x1C30);
            putWord(out, at + 6, static_cast<unsigned>(0x8000 + place + 1));
            at += 12;
        }
    };
    if (spec.directory) typeRecord(0x8007, 1);
    typeRecord(0x8008, fonts.size());
    result.bytes = out;
    return result;
}

}  // namespace glyphs
