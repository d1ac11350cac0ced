/*
 * Checks that a picture turned into a packed DIB and read back keeps its pixels, and that a
 * damaged DIB gives a null picture. Well-formed input comes from toPackedDib and toDibHandle;
 * makeDib writes a tiny DIB by hand, for layouts and damage that are reached by byte offset.
 * Pixels are compared through pixel(), which sets the alpha bits, so colour alone decides.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TestPictures.h"
#include "imaging/ColorReduction.h"
#include "imaging/Dib.h"
#include "win32/memory.h"

namespace imaging {
namespace {

using testing::gradient;
using testing::pixel;

// The sizes are compared first because the loops index b with the bounds of a. A failed ASSERT
// leaves this helper, not the test that called it.
void expectSamePixels(const Picture& a, const Picture& b) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) ASSERT_EQ(pixel(a, x, y), pixel(b, x, y)) << x << "," << y;
}

TEST(PackedDib, RoundTripsEveryDepth) {
    // Odd widths exercise the row padding and the sub-byte packing.
    for (int bits : {1, 3, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        Picture source = gradient(13, 7);
        // Reducing before the conversion leaves the source with colours the depth can hold, 1 << 3
        // = 8 of them for 3 bits, so a later difference comes from the DIB code and not from lost
        // colours.
        if (bits <= 8) source = reduceColors(source, bits, kFixedPalette, Dither::None, 1 << bits);
        std::vector<BYTE> dib = toPackedDib(source);
        ASSERT_FALSE(dib.empty());
        WORD stored;
        // The bit count is the 16-bit field at offset 14 of the header.
        std::memcpy(&stored, dib.data() + 14, 2);
        // DIBs have no 3-bit layout, so the stored depth is compared with dibBitsFor(bits) and not
        // with bits itself.
        EXPECT_EQ(stored, dibBitsFor(bits));
        Picture back = fromPackedDib(dib.data(), dib.size());
        ASSERT_FALSE(back.isNull());
        expectSamePixels(source, back);
    }
}

TEST(PackedDib, HandleHoldsTheSameBytes) {
    Picture source = gradient(5, 4);
    HGLOBAL dib = toDibHandle(source);
    ASSERT_NE(dib, 0u);
    EXPECT_EQ(GlobalSize(dib), toPackedDib(source).size());
    expectSamePixels(source, fromDibHandle(dib));
    // The handle is still the test's to free after fromDibHandle has read it.
    GlobalFree(dib);
}

// A 2 x 2 DIB with a 40-byte header, built field by field.
std::vector<BYTE> makeDib(int bits, DWORD compression, std::vector<DWORD> masks, std::vector<BYTE> pixels,
                          LONG height = 2) {
    // Fields that are not put below stay zero, among them the colours used at offset 32, where
    // zero means the full table of the depth.
    std::vector<BYTE> dib(40, 0);
    // The type of value sets how many bytes are written, so the casts at the calls matter: WORD(1)
    // at 12 fills bytes 12 and 13 and stops short of the bit count at 14.
    auto put = [&](std::size_t offset, auto value) { std::memcpy(dib.data() + offset, &value, sizeof(value)); };
    put(0, DWORD(40));
    put(4, LONG(2));
    put(8, height);
    put(12, WORD(1));
    put(14, WORD(bits));
    put(16, compression);
    // The masks go between the header and the pixels, four bytes each, which is where a 40-byte
    // header with bit fields has them.
    for (DWORD mask : masks) {
        dib.resize(dib.size() + 4);
        std::memcpy(dib.data() + dib.size() - 4, &mask, 4);
    }
    dib.insert(dib.end(), pixels.begin(), pixels.end());
    return dib;
}

TEST(PackedDib, ReadsSixteenBitLayoutsAndTopDownRows) {
    // 5-5-5 without masks; bottom row first: bottom = pure red, top = pure blue.
    std::vector<BYTE> rgb555 = makeDib(16, 0, {}, {0x00, 0x7C, 0x00, 0x7C, 0x1F, 0x00, 0x1F, 0x00});
    // The bytes 00 7C are the little-endian word 0x7C00: the five red bits are all set, and 31 of
    // 31 must widen to 255. Two pixels of two bytes fill a 4-byte row, so no padding is needed.
    Picture plain = fromPackedDib(rgb555.data(), rgb555.size());
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(pixel(plain, 0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(pixel(plain, 1, 0), qRgb(0, 0, 255));

    // 5-6-5 through bit fields, stored top-down: top = pure green.
    std::vector<BYTE> rgb565 = makeDib(16, 3, {0xF800, 0x07E0, 0x001F},
                                       {0xE0, 0x07, 0xE0, 0x07, 0x00, 0xF8, 0x00, 0xF8}, -2);
    Picture masked = fromPackedDib(rgb565.data(), rgb565.size());
    ASSERT_FALSE(masked.isNull());
    // The negative height makes the first stored row the top one; read bottom-up, this pixel would
    // be red.
    EXPECT_EQ(pixel(masked, 0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(pixel(masked, 1, 1), qRgb(255, 0, 0));
}

TEST(PackedDib, RefusesDamagedOrHugeDibs) {
    // A row of two 24-bit pixels takes 6 bytes, padded to 8, so two rows need 16.
    std::vector<BYTE> good = makeDib(24, 0, {}, std::vector<BYTE>(16, 0x80));
    // The undamaged DIB has to load, or the refusals below would prove nothing about the damage.
    ASSERT_FALSE(fromPackedDib(good.data(), good.size()).isNull());

    struct Case {
        const char* name;
        std::size_t offset;
        std::vector<BYTE> bytes;  // written over the good DIB at offset
        std::size_t size;         // bytes passed; 0 = all
        LONG height = 2;
    };
    // Offset 0 is the header size, 4 the width, 14 the bit count and 16 the compression. The
    // overflow row has width 0x7FFFFFFF, which times the height 2 is 4294967294, more than a
    // signed 32-bit integer holds.
    const std::vector<Case> cases = {
        {"truncated pixels", 0, {}, good.size() - 1},
        {"truncated header", 0, {}, 20},
        {"unknown header size", 0, {41, 0, 0, 0}, 0},
        {"zero width", 4, {0, 0, 0, 0}, 0},
        {"negative width", 4, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"above 2^28 pixels", 4, {0x00, 0x40, 0x00, 0x00}, 0, 16385},  // 16384 x 16385
        {"width times height overflows", 4, {0xFF, 0xFF, 0xFF, 0x7F}, 0},
        {"bit count 2", 14, {2, 0}, 0},
        {"run-length compression", 16, {1, 0, 0, 0}, 0},
        {"bit fields at 24 bits", 16, {3, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bad = good;
        if (!c.bytes.empty()) std::memcpy(bad.data() + c.offset, c.bytes.data(), c.bytes.size());
        // The height is written in every case; rows that don't name one write the 2 that is
        // already there.
        std::memcpy(bad.data() + 8, &c.height, 4);
        EXPECT_TRUE(fromPackedDib(bad.data(), c.size ? c.size : bad.size()).isNull());
    }
    EXPECT_TRUE(fromPackedDib(nullptr, 100).isNull());
    EXPECT_TRUE(fromDibHandle(0).isNull());
}

TEST(PackedDib, ColourTableLongerThanTheDepthIsRefusedAndShortOneClampsIndexes) {
    // 8 bits, two colours used; a pixel index past the table shows the last entry.
    std::vector<BYTE> dib = makeDib(8, 0, {}, {});
    DWORD used = 2;
    std::memcpy(dib.data() + 32, &used, 4);
    // Entries are stored blue, green, red, reserved: entry 0 is black and entry 1 white.
    const BYTE table[] = {0, 0, 0, 0, 255, 255, 255, 0};
    dib.insert(dib.end(), table, table + 8);
    // Two indexes and two padding bytes make a row, bottom row first: the bottom holds 0 and 1,
    // the top 9 and 0.
    const BYTE rows[] = {0, 1, 0, 0, 9, 0, 0, 0};
    dib.insert(dib.end(), rows, rows + 8);
    Picture picture = fromPackedDib(dib.data(), dib.size());
    ASSERT_FALSE(picture.isNull());
    // Index 9 is past the two entries, so it shows entry 1.
    EXPECT_EQ(pixel(picture, 0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(pixel(picture, 1, 1), qRgb(255, 255, 255));

    // One bit can address two colours, so a count of 3 is too many. The 64 bytes would hold three
    // entries (12) and both rows (8), so the refusal doesn't come from missing data.
    std::vector<BYTE> tooMany = makeDib(1, 0, {}, std::vector<BYTE>(64, 0));
    used = 3;
    std::memcpy(tooMany.data() + 32, &used, 4);
    EXPECT_TRUE(fromPackedDib(tooMany.data(), tooMany.size()).isNull());
}

}  // namespace
}  // namespace imaging
