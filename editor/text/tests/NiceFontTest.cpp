// The smooth font blocks, byte for byte, from a test font the window layer
// scales to the larger sizes, and the used-character marking.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "glyphs/FonWriter.h"
#include "testsupport/TempFolder.h"
#include "projecttext/NiceFont.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

namespace {

using glyphs::patternByte;

// Copies the four bytes instead of casting the pointer, because the numbers in a block sit at odd
// offsets behind a name of varying length.
DWORD u32(const std::vector<BYTE>& b, std::size_t at) {
    DWORD v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class NiceFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        glyphs::FonFileSpec layout;
        // The font covers all 256 codes, so no glyph is replaced by the font's default character.
        layout.fonts[0].first = 0;
        layout.fonts[0].last = 255;
        layout.fonts[0].faceName = "NICEF";
        path = folder.write("NICEF.FON", glyphs::writeFon(layout).bytes).string();
        ASSERT_GT(AddFontResource(path.c_str()), 0);
    }
    void TearDown() override { RemoveFontResource(path.c_str()); }
    // Encodes in two passes: without a buffer the encoder only returns the size, then it fills a
    // buffer of that size. The 0xEE filling makes bytes that were never written stand out, and
    // both passes have to return the same size.
    std::vector<BYTE> encode(const text::NiceFontFace& face, const text::NiceFontCharTable* subset) {
        const std::size_t size = text::EncodeNiceFontBlock(face, subset, nullptr);
        std::vector<BYTE> block(size, 0xEE);
        EXPECT_EQ(text::EncodeNiceFontBlock(face, subset, block.data()), size);
        return block;
    }
    // Ink of the doubled 8 x 8 test glyph.
    static bool ink(int code, int x, int y) { return (patternByte(code, 0, y / 2, 8) >> (7 - x / 2)) & 1; }
    // Builds one expected glyph byte with the leftmost pixel in the highest bit. Each test pixel
    // covers two by two: x = 5 in row 4 reads column 2 of source row 2. Dark text on a light
    // ground is the inverse, so ink gives 0 bits.
    static BYTE doubledRowByte(int code, int row, int byte, bool lightOnDark) {
        BYTE value = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (ink(code, byte * 8 + bit, row)) value |= static_cast<BYTE>(0x80 >> bit);
        return lightOnDark ? value : static_cast<BYTE>(~value);
    }

    testsupport::TempFolder folder;
    std::string path;
    // Twice the size of the 8 x 8 test font, so each glyph takes 16 rows of 2 bytes, 32 bytes in
    // all.
    text::NiceFontFace doubled{"NICEF", 0, 16, 16, false};
};

TEST_F(NiceFontTest, ASubsetBlockHoldsTheMarkedCodesBehindTheHead) {
    text::NiceFontCharTable table;
    // Marked as B then A. The block still lists A first, because the glyphs follow the order of
    // the codes.
    text::MarkNiceFontChars(table, "BA");
    const std::vector<BYTE> block = encode(doubled, &table);
    const std::size_t n = 5;
    // The head is 34 bytes plus the face name of n = 5. Then come two glyphs of one code byte and
    // 32 pixel bytes, and a four-byte sum: 39 + 66 + 4 = 109.
    ASSERT_EQ(block.size(), 34 + n + 2 * (1 + 32) + 4);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(std::vector<BYTE>(block.begin() + 1, block.begin() + 5), (std::vector<BYTE>{0xDD, 0xCC, 0xBB, 0xAA}));
    EXPECT_GE(block[9], 1);
    EXPECT_LE(block[9], 12);
    EXPECT_EQ(block[12], n);
    EXPECT_EQ(std::string(block.begin() + 13, block.begin() + 13 + n), "NICEF");
    EXPECT_EQ(u32(block, 13 + n), 3u);
    EXPECT_EQ(u32(block, 17 + n), block.size());
    // 1 when a code byte stands before each glyph. The block with all glyphs has 0 here.
    EXPECT_EQ(block[21 + n], 1);
    EXPECT_EQ(block[22 + n], 11);
    EXPECT_EQ(u32(block, 23 + n), 2u * 16);
    EXPECT_EQ(u32(block, 27 + n), 2u);
    EXPECT_EQ(block[31 + n], 0);
    EXPECT_EQ(block[32 + n], 16);
    EXPECT_EQ(block[33 + n], 16);
    for (int i = 0; i < 2; ++i) {
        // Glyph entries are 33 bytes apart: A starts at 39 and B at 72.
        const std::size_t at = 34 + n + 33 * i;
        EXPECT_EQ(block[at], 'A' + i);
        for (int row = 0; row < 16; ++row)
            for (int byte = 0; byte < 2; ++byte)
                EXPECT_EQ(block[at + 1 + 2 * row + byte], doubledRowByte('A' + i, row, byte, false)) << row;
    }
    // The sum adds the single bytes of everything before its own four bytes. The DWORD start value
    // keeps the addition 32 bits wide.
    const DWORD sum = std::accumulate(block.begin(), block.end() - 4, DWORD{0});
    EXPECT_EQ(u32(block, block.size() - 4), sum);
}

TEST_F(NiceFontTest, EveryCodeOrNoSubsetGivesAllGlyphsWithoutCodes) {
    text::NiceFontCharTable all;
    text::MarkNiceFontCharRange(all, 0, 256);
    text::NiceFontFace light = doubled;
    light.lightOnDark = true;
    // A table with all codes marked and no table at all have to give the same layout.
    const std::vector<const text::NiceFontCharTable*> subsets{&all, nullptr};
    for (const text::NiceFontCharTable* subset : subsets) {
        const std::vector<BYTE> block = encode(light, subset);
        ASSERT_EQ(block.size(), 34 + 5 + 256 * 32 + 4);
        EXPECT_EQ(block[21 + 5], 0);
        EXPECT_EQ(u32(block, 27 + 5), 256u);
        // Without code bytes a glyph is found by its code alone: 39 + 32 * 196 is the start of
        // 0xC4, and 2 * 7 + 1 is the second byte of its row 7.
        EXPECT_EQ(block[39 + 32 * 0xC4 + 2 * 7 + 1], doubledRowByte(0xC4, 7, 1, true));
    }
}

TEST_F(NiceFontTest, ACellPast255PixelsHasNoBlock) {
    text::NiceFontFace huge = doubled;
    // Width and height take one byte each in the head, so 255 is the largest cell side. Each side
    // is tried alone, with the other at 16, and a size of 0 means no block.
    huge.width = 256;
    EXPECT_EQ(text::EncodeNiceFontBlock(huge, nullptr, nullptr), 0u);
    huge.width = 16;
    huge.height = 320;
    EXPECT_EQ(text::EncodeNiceFontBlock(huge, nullptr, nullptr), 0u);
}

TEST_F(NiceFontTest, MarkingTakesUnsignedBytesOnly) {
    text::NiceFontCharTable table;
    // The code comes back unchanged even when it is not marked. 300 cut to a byte would be 44,
    // which is missing from the list below.
    EXPECT_EQ(text::MarkNiceFontChar(table, 300), 300);
    EXPECT_EQ(text::MarkNiceFontChar(table, 0x41), 0x41);
    // A plain char of 0xC4 can be negative, so it has to be taken as unsigned to mark 196.
    text::MarkNiceFontChars(table, "\xC4");
    text::MarkNiceFontChars(table, nullptr);
    // Three codes from 254 on: the third, 256, no longer fits a byte, and the list below holds 0
    // next to 254 and 255.
    text::MarkNiceFontCharRange(table, 254, 3);
    std::vector<int> marked;
    for (int code = 0; code < 256; ++code)
        if (table.used[code]) marked.push_back(code);
    EXPECT_EQ(marked, (std::vector<int>{0, 0x41, 0xC4, 254, 255}));
}

TEST_F(NiceFontTest, WithoutAProjectNothingIsBuilt) {
    text::CNiceFont fonts;
    EXPECT_FALSE(fonts.Build(TRUE));
    EXPECT_EQ(fonts.GetBlockCount(), 0);
    EXPECT_EQ(fonts.GetTotalSize(), 0u);
    // Without a project Build returns false, yet the status stays at the prepared text because no
    // step failed with a message of its own.
    EXPECT_EQ(fonts.GetStatusId(), text::kNiceFontsPrepared);
    EXPECT_TRUE(text::IsEnhancedFont("NICEF")) << "no project: every font counts as enhanced";
}

}  // namespace
