// The graphics on a card of the card's own file system: the graphics table
// (glyph descriptors, bitmap descriptors of 23 bytes) and its saved pointers,
// read from the card, and the ROM file's sections they are made from.
#pragma once

#include <vector>

#include "p32ssfdcapp_export.h"
#include "MirFS.h"

namespace memcard::mirfs {

constexpr DWORD kDescriptorBytes = 36;      // application and project sections of a ROM file
constexpr DWORD kGraphicsHeaderBytes = 40;
constexpr DWORD kBitmapBytes = 23;
constexpr DWORD kHuffmanBytes = 256;

// Bitmap descriptor offsets.
enum : unsigned { BM_BODY_SIZE = 11, BM_BODY = 15, BM_HUFFMAN = 19 };

struct GraphicsTable {
    int version = 0;         // 2 or 3
    DWORD glyphs = 0;        // G
    DWORD bitmaps = 0;       // N
    DWORD indexEntries = 0;  // E
    std::vector<BYTE> table; // without the saved pointers
    std::vector<DWORD> saved;

    DWORD descriptorsAt() const { return 7 * glyphs + 20; }
    BYTE* bitmap(DWORD i) { return table.data() + descriptorsAt() + kBitmapBytes * i; }
    DWORD glyphSetSize() const { return le16(table.data() + 3); }
    DWORD bodySize(DWORD i) { return le32(bitmap(i) + BM_BODY_SIZE); }
    // Addresses in the saved pointers: the glyph set, and each bitmap's Huffman table and body.
    DWORD savedGlyphIndex() const { return version == 3 ? 7 : 4; }
    DWORD savedHuffmanIndex(DWORD i) const { return version == 3 ? 8 + 2 * i : 5 + i; }
    DWORD savedBodyIndex(DWORD i) const { return version == 3 ? 9 + 2 * i : 5 + bitmaps + i; }
    std::vector<BYTE> savedBytes() const;
};

// A card address in the native form, and back.
inline CSSFDCAddr nativeAddress(DWORD value) {
    CSSFDCAddr address;
    address.ConvertFromLong(value & 0x7FFFFFFFu);
    return address;
}
inline DWORD nativeValue(const CSSFDCAddr& address) { return address.GetLongAddress(false); }

// The table the header names, with its saved pointers; false without one.
// A table whose counts do not fit what the card holds gives 4103.
P32SSFDCAPP_EXPORT bool LoadGraphicsTable(CMirSSFDCDevice& device, CSSFDCMainHeader& header, GraphicsTable& graphics);

}  // namespace memcard::mirfs
