// ROM files as the project editor hands them to the card program: an
// application and a project section with their descriptors, then the
// graphics (header, table, bitmap index, glyph set, Huffman tables, bitmap
// bodies, checksum file). Used by the tests and to write the fuzz corpus.
#pragma once

#include <cstdint>
#include <vector>

namespace romimage {

using Bytes = std::vector<std::uint8_t>;

// One bitmap as build() lays it out: a 23-byte descriptor in the table and a body of bodySize
// bytes near the end of the graphics.
struct Bitmap {
    std::uint32_t bodySize;
    // When true, a 256-byte table precedes the bodies and the descriptor holds a non-zero word at
    // offset 19; when false, that word is 0.
    bool huffman;
};

// With these defaults the graphics come to 27631 bytes: 40 header, 119 table, no index, 900 glyph
// set, 768 Huffman tables, 25740 bodies and 64 checksum.
struct RomLayout {
    std::uint32_t applicationSize = 3000;
    std::uint32_t projectSize = 5000;
    std::uint8_t indexEntries = 0;  // not 0: version 3 graphics
    std::uint16_t glyphs = 1;
    std::uint16_t glyphSetSize = 900;
    std::vector<Bitmap> bitmaps = {{700, true}, {5000, false}, {20000, true}, {40, true}};
    std::uint32_t checksumSize = 64;
    std::uint8_t fill = 1;          // varies the bytes
};

struct RomSections {
    Bytes applicationDescriptor, application, projectDescriptor, project, graphics;
    Bytes all() const {
        Bytes bytes;
        for (const Bytes* part : {&applicationDescriptor, &application, &projectDescriptor, &project, &graphics})
            bytes.insert(bytes.end(), part->begin(), part->end());
        return bytes;
    }
};

// Low byte first, and bits above the 16th are dropped, which put32 relies on when it passes its
// whole value. The caller must make sure that at + 1 lies inside b.
inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}
// Repeatable filler. The i >> 8 term matters: i * 31 alone repeats every 256 bytes, so two swapped
// 256-byte pages would go unnoticed.
inline Bytes pattern(std::uint32_t size, std::uint32_t seed) {
    Bytes bytes(size);
    for (std::uint32_t i = 0; i < size; ++i) bytes[i] = std::uint8_t((i * 31 + seed * 17) ^ (i >> 8));
    return bytes;
}
inline void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

// Where the table's descriptors start, and the display code the project carries.
inline std::size_t descriptorsAt(const RomLayout& layout) { return 40 + 7u * layout.glyphs + 20; }
constexpr std::uint8_t kDisplayCode = 0x5A;

inline RomSections build(const RomLayout& layout) {
    RomSections rom;
    rom.applicationDescriptor.assign(36, 0);
    rom.applicationDescriptor[0] = 3;
    put32(rom.applicationDescriptor, 8, layout.applicationSize);
    rom.application = pattern(layout.applicationSize, layout.fill);

    rom.projectDescriptor.assign(36, 0);
    rom.projectDescriptor[0] = 2;
    const std::uint8_t date[7] = {12, 34, 5, 17, 12, 0xEA, 0x07};
    for (int i = 0; i < 7; ++i) rom.projectDescriptor[1 + i] = date[i];
    put32(rom.projectDescriptor, 8, layout.projectSize);
    put32(rom.projectDescriptor, 12, 0xA1B2C3D4u);
    rom.project = pattern(layout.projectSize, layout.fill + 1);
    // The two fields replace pattern bytes at offsets 2, 3 and 32. A shorter project stays pure
    // filler, so neither write can run past its end.
    if (layout.projectSize >= 40) {
        put16(rom.project, 2, 20);
        rom.project[32] = kDisplayCode;
    }

    const std::uint32_t n = std::uint32_t(layout.bitmaps.size());
    std::uint32_t graphicsSize = 0;
    // The header's size field counts bitmap bodies alone, not the Huffman tables or the glyph set.
    for (const Bitmap& bitmap : layout.bitmaps) graphicsSize += bitmap.bodySize;
    Bytes& g = rom.graphics;
    g.assign(40, 0);
    g[0] = 7;
    const std::uint8_t graphicsDate[7] = {1, 2, 3, 4, 5, 0xE9, 0x07};
    for (int i = 0; i < 7; ++i) g[1 + i] = graphicsDate[i];
    put32(g, 8, graphicsSize);
    put32(g, 12, layout.checksumSize);
    put32(g, 16, 0x01020304u);
    g[20] = layout.indexEntries;
    put16(g, 21, n);
    if (layout.indexEntries != 0) put32(g, 23, 0x0A0B0C0Du);

    Bytes table(7u * layout.glyphs + 20 + 23 * n, 0);
    put16(table, 0, layout.glyphs);
    // Filler for the glyph entries and the 14 bytes after them. It must run before the writes
    // below, which overwrite the first glyph entry.
    for (std::size_t i = 2; i < 7u * layout.glyphs + 16; ++i) table[i] = std::uint8_t(i * 3 + 1);
    table[2] = 4;
    put16(table, 3, layout.glyphSetSize);
    put32(table, 5, 0xDEADBEEFu);  // the source card's address
    put16(table, 7u * layout.glyphs + 16, n);
    // The highest bitmap index. Without the test, an empty list would wrap and store 65535.
    put16(table, 7u * layout.glyphs + 18, n > 0 ? n - 1 : 0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t at = 7u * layout.glyphs + 20 + 23 * i;
        put16(table, at, 0x100 + i);
        put16(table, at + 6, 32 + i);
        put16(table, at + 8, 16 + i);
        table[at + 10] = std::uint8_t(i);
        put32(table, at + 11, layout.bitmaps[i].bodySize);
        put32(table, at + 15, 0x80001000u + i);
        put32(table, at + 19, layout.bitmaps[i].huffman ? 0x80002000u + i : 0);
    }
    append(g, table);
    append(g, pattern(n * layout.indexEntries * 2, 5));
    append(g, pattern(layout.glyphSetSize, 6));
    // Bitmaps without Huffman get no table, so the position of a table is not the index of its
    // bitmap.
    for (std::uint32_t i = 0; i < n; ++i)
        if (layout.bitmaps[i].huffman) append(g, pattern(256, 100 + i));
    for (std::uint32_t i = 0; i < n; ++i) append(g, pattern(layout.bitmaps[i].bodySize, 200 + i));
    append(g, pattern(layout.checksumSize, 7));
    return rom;
}

// The graphics with what a card changes cleared: byte 0 and the addresses.
inline Bytes withoutCardAddresses(Bytes graphics, const RomLayout& layout) {
    // Graphics cut off before the descriptors come back unchanged, byte 0 included.
    if (graphics.size() < descriptorsAt(layout)) return graphics;
    graphics[0] = 0;
    put32(graphics, 40 + 5, 0);
    for (std::size_t i = 0; i < layout.bitmaps.size(); ++i) {
        const std::size_t at = descriptorsAt(layout) + 23 * i;
        // In truncated graphics, a descriptor that does not fit whole ends the loop, and those
        // before it are already cleared.
        if (at + 23 > graphics.size()) break;
        put32(graphics, at + 15, 0);
        // A non-zero address becomes 1 rather than 0, so a comparison still shows whether the
        // bitmap has a Huffman table.
        if (graphics[at + 19] | graphics[at + 20] | graphics[at + 21] | graphics[at + 22]) put32(graphics, at + 19, 1);
    }
    return graphics;
}

}  // namespace romimage
