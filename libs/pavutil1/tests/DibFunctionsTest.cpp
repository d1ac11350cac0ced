/*
 * Checks the functions that measure a packed DIB from its header, and the blocks that CreateDIB
 * makes. The measuring tests work on a lone header of either kind and compare sizes and distances
 * with worked-out numbers. The CreateDIB tests read the new block back byte by byte: its size,
 * header, masks and fill, and then the sizes it must refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "win32/memory.h"

namespace {

// Always 10 by 2, the size the measuring test expects back; the tests vary just what the colour
// table depends on.
sDIBINFOHEADER infoHeader(WORD bits, DWORD compression = DIB_RGB, DWORD colorsUsed = 0) {
    sDIBINFOHEADER h{};
    h.biSize = DIB_INFO_HEADER_SIZE;
    h.biWidth = 10;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    h.biClrUsed = colorsUsed;
    return h;
}

sDIBCOREHEADER coreHeader(WORD bits) { return {DIB_CORE_HEADER_SIZE, 300, 7, 1, bits}; }

TEST(DibMeasures, ColoursPaletteAndPixelOffsets) {
    const sDIBINFOHEADER info[] = {infoHeader(1), infoHeader(4), infoHeader(8), infoHeader(16, DIB_BITFIELDS),
                                   infoHeader(16), infoHeader(24), infoHeader(8, DIB_RGB, 10), infoHeader(24, DIB_RGB, 300)};
    const struct {
        // The table takes colors * itemSize bytes and the pixels follow it, as in 40 + 16 * 4 =
        // 104. Sixteen bits with bit fields have three masks instead, 12 bytes, so 52. A claim of
        // 300 colours is returned as it stands but gives no table.
        DWORD colors, palette, itemSize, bitsOffset;
    } expected[] = {
        {2, 8, 4, 48}, {16, 64, 4, 104}, {256, 1024, 4, 1064}, {65536, 12, 0, 52},
        {65536, 0, 0, 40}, {0, 0, 4, 40}, {10, 40, 4, 80}, {300, 0, 0, 40},
    };
    for (std::size_t i = 0; i < std::size(info); ++i) {
        sDIBINFOHEADER h = info[i];
        EXPECT_EQ(DIBNumColors(&h), expected[i].colors) << i;
        EXPECT_EQ(PaletteSize(&h), expected[i].palette) << i;
        EXPECT_EQ(GetPaletteItemSize(&h), expected[i].itemSize) << i;
        // The pointer lies beyond the lone header, so just its distance is compared and nothing is
        // read through it.
        EXPECT_EQ(FindDIBBits(&h) - reinterpret_cast<LPBYTE>(&h), std::ptrdiff_t(expected[i].bitsOffset)) << i;
        EXPECT_EQ(FindDIBPalette(&h) - reinterpret_cast<LPBYTE>(&h), 40) << i;
        EXPECT_EQ(DIBWidth(&h), 10u);
        EXPECT_EQ(DIBHeight(&h), 2u);
    }
}

TEST(DibMeasures, CoreHeadersUseThreeByteEntriesAndSixteenBitSizes) {
    sDIBCOREHEADER h = coreHeader(8);
    EXPECT_EQ(DIBNumColors(&h), 256u);
    EXPECT_EQ(PaletteSize(&h), 768u);
    EXPECT_EQ(GetPaletteItemSize(&h), 3u);
    // The core header has 12 bytes, and 256 entries of 3 bytes make 768.
    EXPECT_EQ(FindDIBBits(&h) - reinterpret_cast<LPBYTE>(&h), 12 + 768);
    EXPECT_EQ(DIBWidth(&h), 300u);
    EXPECT_EQ(DIBHeight(&h), 7u);
    EXPECT_EQ(DIBNumColors(nullptr), 0u);
    EXPECT_EQ(FindDIBBits(nullptr), nullptr);
}

TEST(CreateDIB, SizesTheBlockForTheStoredDepth) {
    const struct {
        DWORD width, height;
        // A depth between two supported ones is raised to the next: 0 to 1, 3 to 4, 6 to 8, and 12
        // or 17 to 24. Rows are filled up to 4 bytes, so 10 pixels of 24 bits take 32 bytes, and
        // two rows 64. The image size is filled in for 16 bits and is 0 otherwise.
        WORD requested, stored;
        std::size_t total;
        DWORD imageSize;
    } cases[] = {
        {10, 2, 8, 8, 40 + 1024 + 24, 0},
        {10, 2, 16, 16, 40 + 12 + 40, 40},
        {3, 2, 16, 16, 40 + 12 + 16, 16},  // rows padded to 4 bytes
        {10, 2, 32, 4, 40 + 64 + 16, 0},
        {10, 2, 12, 24, 40 + 0 + 64, 0},
        {10, 2, 0, 1, 40 + 8 + 8, 0},
        {10, 2, 3, 4, 40 + 64 + 16, 0},
        {10, 2, 6, 8, 40 + 1024 + 24, 0},
        {10, 2, 17, 24, 40 + 64, 0},
    };
    for (const auto& c : cases) {
        const HGLOBAL dib = CreateDIB(c.width, c.height, c.requested);
        ASSERT_NE(dib, 0u) << c.requested;
        EXPECT_EQ(GlobalSize(dib), c.total) << c.requested;
        auto bytes = win32::resolve(dib, GlobalSize(dib));
        sDIBINFOHEADER h;
        std::memcpy(&h, bytes.data(), sizeof h);
        EXPECT_EQ(h.biBitCount, c.stored) << c.requested;
        EXPECT_EQ(h.biSizeImage, c.imageSize) << c.requested;
        EXPECT_EQ(h.biCompression, c.stored == 16 ? DWORD(DIB_BITFIELDS) : DWORD(DIB_RGB));
        EXPECT_EQ(h.biWidth, LONG(c.width));
        EXPECT_EQ(h.biPlanes, 1);
        const std::size_t masks = c.stored == 16 ? 12 : 0;
        if (masks) {
            DWORD m[3];
            std::memcpy(m, bytes.data() + 40, sizeof m);
            EXPECT_EQ(m[0], 0xF800u);
            EXPECT_EQ(m[1], 0x07E0u);
            EXPECT_EQ(m[2], 0x001Fu);
        }
        // Colour table and pixels alike are set to 0xFF. The masks come before this range, since
        // they must keep their values.
        EXPECT_TRUE(std::all_of(bytes.begin() + 40 + masks, bytes.end(), [](BYTE b) { return b == 0xFF; }));
        GlobalFree(dib);
    }
}

TEST(CreateDIB, RefusesSizesBeyondABlock) {
    EXPECT_EQ(CreateDIB(0x7FFFFFFF, 0x7FFFFFFF, 24), 0u);
    // One more than the largest LONG, so as the width in the header it would turn negative.
    EXPECT_EQ(CreateDIB(0x80000000u, 1, 8), 0u);
    // Each side is harmless by itself, but 210000 bytes per row times 70000 rows is about 14.7
    // billion, more than 32 bits can hold.
    EXPECT_EQ(CreateDIB(70000, 70000, 24), 0u);
}

}  // namespace
