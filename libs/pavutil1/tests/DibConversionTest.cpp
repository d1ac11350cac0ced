/*
 * Feeds hand-built packed DIBs to TransformTrueColorTo16Bpp and checks the header, masks, first
 * pixel row and block size of what comes back. A test builds its source with header and makeDib
 * and passes it to convert, which runs the conversion, frees both blocks and returns a plain copy
 * of the result. The source handle is therefore dead once convert returns. A refused conversion
 * shows as a Converted whose size is 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "win32/memory.h"

namespace {

// A packed DIB in a global block, built from its parts.
HGLOBAL makeDib(const sDIBINFOHEADER& header, const std::vector<BYTE>& colourArea, const std::vector<BYTE>& pixels) {
    // The size comes from the parts given, not from what the header claims. A header can thus
    // promise more rows or colours than the block holds, which the refusal test relies on.
    const std::size_t size = sizeof header + colourArea.size() + pixels.size();
    const HGLOBAL block = GlobalAlloc(GHND, size);
    auto bytes = win32::resolve(block, size);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::copy(colourArea.begin(), colourArea.end(), bytes.begin() + sizeof header);
    std::copy(pixels.begin(), pixels.end(), bytes.begin() + sizeof header + colourArea.size());
    return block;
}

// The image size stays 0. A colorsUsed of 0 means the full table for the depth, so an 8-bit header
// then stands for 256 entries.
sDIBINFOHEADER header(LONG width, LONG height, WORD bits, DWORD compression = DIB_RGB, DWORD colorsUsed = 0) {
    sDIBINFOHEADER h{};
    h.biSize = DIB_INFO_HEADER_SIZE;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    h.biClrUsed = colorsUsed;
    return h;
}

// What a test needs from a result, copied out so that it outlives the block. The masks stay empty
// unless bit fields were asked for, and the pixels unless the target has 16 bits.
struct Converted {
    sDIBINFOHEADER header{};
    std::vector<DWORD> masks;
    std::vector<WORD> pixels16;  // the first row
    std::size_t size = 0;
};

Converted convert(HGLOBAL source, WORD bits, DWORD compression) {
    Converted out;
    const HGLOBAL result = TransformTrueColorTo16Bpp(source, bits, compression);
    // The result is a block of its own, so the source is freed at once, also when the conversion
    // was refused.
    GlobalFree(source);
    if (result == 0) return out;
    out.size = GlobalSize(result);
    auto bytes = win32::resolve(result, out.size);
    std::memcpy(&out.header, bytes.data(), sizeof out.header);
    // Moves past the header, then past three 4-byte masks if there are any, to the first pixel.
    std::size_t at = sizeof out.header;
    if (compression == DIB_BITFIELDS) {
        out.masks.resize(3);
        std::memcpy(out.masks.data(), bytes.data() + at, 12);
        at += 12;
    }
    if (bits == 16) {
        // Takes as many pixels as the width says, which leaves out the padding at the end of the
        // row.
        out.pixels16.resize(out.header.biWidth);
        std::memcpy(out.pixels16.data(), bytes.data() + at, out.pixels16.size() * 2);
    }
    GlobalFree(result);
    return out;
}

TEST(TransformTrueColor, TurnsTwentyFourBitsIntoFiveSixFive) {
    // Red, green, white and a dark grey, in blue-green-red order, padded row.
    const std::vector<BYTE> row = {0, 0, 255, 0, 255, 0, 255, 255, 255, 8, 4, 8};
    const Converted c = convert(makeDib(header(4, 1, 24), {}, row), 16, DIB_BITFIELDS);
    EXPECT_EQ(c.header.biBitCount, 16);
    EXPECT_EQ(c.header.biCompression, DWORD(DIB_BITFIELDS));
    EXPECT_EQ(c.header.biSizeImage, 8u);
    EXPECT_EQ(c.masks, (std::vector<DWORD>{0xF800, 0x07E0, 0x001F}));
    // The grey shows the cut to 5-6-5: blue 8 >> 3, green 4 >> 2 and red 8 >> 3 are each 1, giving
    // 0x0800 + 0x0020 + 0x0001 = 0x0821.
    EXPECT_EQ(c.pixels16, (std::vector<WORD>{0xF800, 0x07E0, 0xFFFF, 0x0821}));
    EXPECT_EQ(c.size, 40u + 12u + 8u);
}

TEST(TransformTrueColor, RoundsTheWidthUpToEvenForSixteenBits) {
    const std::vector<BYTE> row = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    const Converted c = convert(makeDib(header(3, 1, 24), {}, row), 16, DIB_BITFIELDS);
    // Three 16-bit pixels take 6 bytes, and the row is filled up to 8. The width in the header
    // stays 3, so three pixels are read back.
    EXPECT_EQ(c.header.biSizeImage, 8u);
    EXPECT_EQ(c.pixels16, (std::vector<WORD>{0xF800, 0xF800, 0xF800}));
}

TEST(TransformTrueColor, ReadsPalettesAndOtherDepths) {
    // Two palette colours: blue and white; pixels 1, 0.
    const std::vector<BYTE> palette = {255, 255, 255, 0, 255, 0, 0, 0};
    const Converted eight = convert(makeDib(header(2, 1, 8, DIB_RGB, 2), palette, {1, 0, 0, 0}), 16, DIB_BITFIELDS);
    EXPECT_EQ(eight.pixels16, (std::vector<WORD>{0x001F, 0xFFFF}));

    // The byte 0x40 is 01000000 in bits, read from the highest: index 0 and then 1, so white and
    // then blue. Without masks the target is 5-5-5, where white is 0x7FFF.
    const Converted one = convert(makeDib(header(2, 1, 1), palette, {0x40, 0, 0, 0}), 16, DIB_RGB);
    EXPECT_EQ(one.pixels16, (std::vector<WORD>{0x7FFF, 0x001F}));

    // 5-5-5 pure green widened and re-cut to 5-6-5.
    const Converted sixteen = convert(makeDib(header(2, 1, 16), {}, {0xE0, 0x03, 0x00, 0x7C}), 16, DIB_BITFIELDS);
    // The source words are 0x03E0 and 0x7C00, low byte first. Full green of 5 bits has to become
    // full green of 6 bits, 0x07E0, and not just be shifted.
    EXPECT_EQ(sixteen.pixels16, (std::vector<WORD>{0x07E0, 0xF800}));

    const Converted wide = convert(makeDib(header(1, 2, 32), {}, {1, 2, 3, 0, 4, 5, 6, 0}), 24, DIB_RGB);
    EXPECT_EQ(wide.header.biBitCount, 24);
    // One 24-bit pixel takes 3 bytes and is padded to 4, and there are two rows.
    EXPECT_EQ(wide.header.biSizeImage, 8u);
}

TEST(TransformTrueColor, RefusesDamagedSourcesAndOtherDepths) {
    // Exactly one row of four 24-bit pixels. The cases with a sound 4 by 1 source are therefore
    // refused for their target alone, while five such rows would need 60 bytes.
    const std::vector<BYTE> row(12, 0);
    const struct {
        const char* name;
        sDIBINFOHEADER header;
        std::vector<BYTE> colourArea;
        std::vector<BYTE> pixels;
        WORD bits;
        DWORD compression;
    } cases[] = {
        {"rows beyond the block", header(4, 5, 24), {}, row, 16, DIB_BITFIELDS},
        {"huge width", header(0x7FFFFFFF, 1, 24), {}, row, 16, DIB_BITFIELDS},
        {"palette beyond the block", header(2, 1, 8), {}, row, 16, DIB_BITFIELDS},
        {"too many colours", header(2, 1, 8, DIB_RGB, 300), {}, row, 16, DIB_BITFIELDS},
        {"run-length source", header(4, 1, 8, 1), {}, row, 16, DIB_BITFIELDS},
        {"zero width", header(0, 1, 24), {}, row, 16, DIB_BITFIELDS},
        {"depth 1 destination", header(4, 1, 24), {}, row, 1, DIB_RGB},
        {"depth 8 destination", header(4, 1, 24), {}, row, 8, DIB_RGB},
        {"24 bits with masks", header(4, 1, 24), {}, row, 24, DIB_BITFIELDS},
    };
    for (const auto& c : cases) {
        const Converted result = convert(makeDib(c.header, c.colourArea, c.pixels), c.bits, c.compression);
        EXPECT_EQ(result.size, 0u) << c.name;
    }
    EXPECT_EQ(TransformTrueColorTo16Bpp(0, 16, DIB_BITFIELDS), 0u);
    // A number that no allocation returned must be refused like the null handle, not followed as
    // an address.
    EXPECT_EQ(TransformTrueColorTo16Bpp(0x12345678, 16, DIB_BITFIELDS), 0u);
}

}  // namespace
