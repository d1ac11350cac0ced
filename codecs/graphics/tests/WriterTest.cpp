// The files SaveProject, SaveTTFBitmapFile and SaveAlarmIconsFile write,
// checked field by field against the layouts the panel reads.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "Crc16.h"
#include "GraphicsTestProject.h"

namespace {

using namespace xsgtest;

// Kind 1 and 2 files: the 8-bit sums of the 256-byte blocks from `s0` to
// `end` sit at `end`, and the rest of the `count` bytes are 0.
void expectChecksums(const std::vector<BYTE>& file, std::size_t s0, std::size_t end, std::size_t count) {
    ASSERT_EQ(file.size(), end + count);
    std::size_t at = end;
    // Blocks are counted from s0, not from the start of the file, and the last one may be shorter.
    // With s0 = 67 and end = 89 a single block of 22 bytes is summed.
    for (std::size_t start = s0; start < end; start += 256, ++at) {
        const auto last = file.begin() + static_cast<std::ptrdiff_t>(std::min(end, start + 256));
        EXPECT_EQ(file[at], static_cast<BYTE>(std::accumulate(file.begin() + static_cast<std::ptrdiff_t>(start), last, 0U)))
            << "block at " << start;
    }
    // The number of checksum bytes comes from the whole length up to `end`, but only the blocks
    // from s0 on are summed. With s0 = 300 and end = 513 there are 3 bytes for one block, and the
    // other two stay 0.
    for (; at < file.size(); ++at) EXPECT_EQ(file[at], 0) << "surplus checksum byte " << at;
}

HGLOBAL stripes(DWORD width, DWORD height, WORD bits, DWORD colours = 0) {
    // Without a colour limit the values fill the bit depth, held to 256 at most: 1 bit gives 0 and
    // 1, 4 bits give 0 to 15.
    const unsigned modulo = colours ? colours : 1U << std::min<unsigned>(bits, 8);
    return makePicture(width, height, bits, colours, [=](DWORD x, DWORD y) { return (x / 3 + y) % modulo; });
}

// Squares of 8 x 8 pixels in three values: codes well.
HGLOBAL patches(DWORD width, DWORD height, WORD bits) {
    return makePicture(width, height, bits, 0, [](DWORD x, DWORD y) { return (x / 8 + y / 8) % 3; });
}

HGLOBAL noise(DWORD width, DWORD height, unsigned seed) {
    // The products wrap at 32 bits and the shift keeps the top byte. The values spread over 0 to
    // 255 with hardly any repetition to gain from, so coding such a picture does not pay.
    return makePicture(width, height, 8, 0, [=](DWORD x, DWORD y) { return (x * 7919 + y * 104729 + seed) * 2654435761U >> 24; });
}

// The flags reach the coder as the test gives them. Without GFX_FLAG_KEEP_7_AND_8 the pixel values
// 7 and 8 of a 16-colour picture are therefore exchanged in the file.
class XsgWriter : public ::testing::Test {
protected:
    TestProject project;
    Coder coder;

    std::vector<BYTE> save(DWORD flags, bool compress) {
        auto p = coder.params(project, flags, compress);
        const DWORD size = coder.saveProject(p);
        // A failed save gives an empty vector, which a test has to check before it reads fields
        // from it.
        if (size == 0) return {};
        auto file = coder.takeFile();
        EXPECT_EQ(file.size(), size);
        return file;
    }
};

TEST_F(XsgWriter, CellFileWithoutPicturesIsHeaderFontAndChecksums) {
    project.setFont(8, 8, 40);  // g = 8: glyphs from 27, 42 x 8 + 11 = 347 bytes
    const auto file = save(GFX_FLAG_KEEP_7_AND_8, true);
    // The 347 bytes are padded to two blocks of 256, and one checksum byte per block follows: 514
    // bytes in all.
    const std::size_t blocks = 2;
    ASSERT_EQ(file.size(), 257 * blocks);
    EXPECT_EQ(file[0], 0);
    // The field at 1 counts the checksums, the field at 5 does not.
    EXPECT_EQ(fieldAt<DWORD>(file, 1), 257 * blocks);
    EXPECT_EQ(fieldAt<DWORD>(file, 5), 256 * blocks);
    EXPECT_EQ(fieldAt<WORD>(file, 9), 40);
    EXPECT_EQ(fieldAt<WORD>(file, 11), 0);
    EXPECT_EQ(fieldAt<DWORD>(file, 16), 0U);
    for (std::size_t i = 20; i < 27; ++i) EXPECT_EQ(file[i], 0);
    EXPECT_EQ(file[27], 1);              // glyph 0, byte 0
    // 27 + 8 x 39 + 7 = 346 is the last font byte, so the padding checked next starts at 347.
    EXPECT_EQ(file[27 + 8 * 39 + 7], 47);  // glyph 39, byte 7
    for (std::size_t i = 347; i < 256 * blocks; ++i) ASSERT_EQ(file[i], 0);
    // In a cell file the blocks are summed from byte 0, header included, unlike the files that
    // expectChecksums covers.
    for (std::size_t b = 0; b < blocks; ++b)
        EXPECT_EQ(file[256 * blocks + b],
                  static_cast<BYTE>(std::accumulate(file.begin() + 256 * b, file.begin() + 256 * (b + 1), 0U)));
}

// The contents fill exactly one block, so one checksum byte is all that is added; rounding up must
// not append an empty block.
TEST_F(XsgWriter, CellFileEndingOnABlockGetsNoPadding) {
    project.setFont(8, 7, 33);  // g = 7: 11 + 35 x 7 = 256
    const auto file = save(0, false);
    ASSERT_EQ(file.size(), 257U);
    EXPECT_EQ(fieldAt<DWORD>(file, 5), 256U);
}

TEST_F(XsgWriter, GlyphsTooSmallForTheCellHeaderFail) {
    // The first glyph is stored at 11 + 2g. For g = 4 that is byte 19, the last byte of the header
    // field at 16.
    project.setFont(8, 4, 10);  // 4-byte glyphs would overwrite the header
    auto p = coder.params(project, 0, false);
    // A made-up handle is set first, so the 0 checked below shows that the failed save cleared it.
    coder.setDataHandle(0x1234);
    EXPECT_EQ(coder.saveProject(p), 0U);
    EXPECT_EQ(coder.dataHandle(), 0U);
}

TEST_F(XsgWriter, ProjectWithoutFontOrGlyphsFails) {
    for (bool pixel : {false, true}) {
        auto p = coder.params(project, pixel ? GFX_FLAG_PIXEL_FORMAT : 0, false);
        EXPECT_EQ(coder.saveProject(p), 0U);
    }
    // A font without glyphs is refused in the same way as no font at all.
    project.setFont(8, 8, 0);
    auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT, false);
    EXPECT_EQ(coder.saveProject(p), 0U);
}

TEST_F(XsgWriter, PixelFileLayout) {
    project.setFont(8, 8, 3);
    project.setColour(true);
    project.setLanguages(2);
    project.setSecondTable({{stripes(16, 8, 1), 2, 1}, {0, 0, 0}});
    project.setLanguageLists(2, {{stripes(8, 8, 4), stripes(9, 3, 8)}, {0, stripes(10, 2, 4)}});
    const HGLOBAL ids = project.keep(8);
    // The identification is a word and a byte: 34 12 gives 0x1234, followed by 0x56. The value
    // starts four bytes on, where 78 00 00 9A gives 0x9A000078.
    win32::resolve(ids)[0] = 0x34;
    win32::resolve(ids)[1] = 0x12;
    win32::resolve(ids)[2] = 0x56;
    win32::resolve(ids)[4] = 0x78;
    win32::resolve(ids)[7] = 0x9A;
    auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_KEEP_7_AND_8, false);
    p.identification = ids;
    p.identificationValue = ids + 4;
    ASSERT_NE(coder.saveProject(p), 0U);
    const auto file = coder.takeFile();

    const std::size_t entries = 5;  // N1 = 2 (one missing), C = 2, one own version
    // The data area follows the head, five entries of 23 bytes and four language words: 67 + 115 +
    // 8 = 190.
    const std::size_t s0 = 67 + 23 * entries + 2 * 4;
    EXPECT_EQ(file[0], 2);
    EXPECT_EQ(fieldAt<WORD>(file, 1), 0x1234);
    EXPECT_EQ(file[3], 0x56);
    EXPECT_EQ(fieldAt<DWORD>(file, 4), 0x9A000078U);
    EXPECT_EQ(file[20], 1);
    EXPECT_EQ(fieldAt<WORD>(file, 21), entries);
    EXPECT_EQ(fieldAt<DWORD>(file, 23), 67 + 23 * entries);
    EXPECT_EQ(fieldAt<WORD>(file, 40), 1);
    EXPECT_EQ(file[42], 0);
    // The font block is a head of 6 bytes and three glyphs of 8.
    EXPECT_EQ(fieldAt<WORD>(file, 43), 3 * 8 + 6);
    EXPECT_EQ(fieldAt<DWORD>(file, 45), s0);
    // Each language has four slots, the two fixed pictures and two of its own; the next field
    // counts the fixed ones.
    EXPECT_EQ(fieldAt<WORD>(file, 63), 4);
    EXPECT_EQ(fieldAt<WORD>(file, 65), 2);
    // Language 1: the two fixed pictures, language 0's first picture, its own second.
    const std::vector<WORD> table = {1, 2, 3, 5};
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(fieldAt<WORD>(file, 67 + 23 * entries + 2 * i), table[i]);
    // Font block.
    EXPECT_EQ(fieldAt<WORD>(file, s0), 0);
    EXPECT_EQ(file[s0 + 2], 8);
    EXPECT_EQ(file[s0 + 3], 8);
    EXPECT_EQ(fieldAt<WORD>(file, s0 + 4), 3);
    EXPECT_EQ(file[s0 + 6], 1);

    // Entries: mode, size, data offset, stored size; the missing picture's is all zero.
    struct Entry {
        WORD mode, width, height;
        DWORD stored;
    };
    // Rows are packed to whole bytes without the padding of a bitmap. The 8-bit picture of 9 x 3
    // takes 27 bytes and the 4-bit one of 10 x 2 takes 5 x 2 = 10.
    const Entry expected[] = {{2, 16, 8, 16}, {0, 0, 0, 0}, {4, 8, 8, 32}, {8, 9, 3, 27}, {4, 10, 2, 10}};
    // Pictures start behind the font block, at 190 + 30 = 220, and follow each other without gaps.
    // The missing picture adds nothing to this running offset.
    std::size_t data = s0 + 6 + 24;
    for (std::size_t i = 0; i < entries; ++i) {
        SCOPED_TRACE(i);
        const std::size_t at = 67 + 23 * i;
        EXPECT_EQ(fieldAt<WORD>(file, at), expected[i].mode);
        EXPECT_EQ(fieldAt<WORD>(file, at + 6), expected[i].width);
        EXPECT_EQ(fieldAt<WORD>(file, at + 8), expected[i].height);
        EXPECT_EQ(fieldAt<DWORD>(file, at + 11), expected[i].stored);
        EXPECT_EQ(fieldAt<DWORD>(file, at + 15), expected[i].stored ? data : 0U);
        EXPECT_EQ(fieldAt<DWORD>(file, at + 19), 0U);
        EXPECT_EQ(fieldAt<WORD>(file, at + 2), 0);  // no CRC asked for
        data += expected[i].stored;
    }
    EXPECT_EQ(fieldAt<DWORD>(file, 16), data);
    // The 85 picture bytes end at 305, which gives (305 + 255) / 256 = 2 checksum bytes. Only 115
    // bytes lie in the data area, so the second checksum is surplus and 0.
    EXPECT_EQ(fieldAt<DWORD>(file, 12), (data + 255) / 256);
    EXPECT_EQ(fieldAt<DWORD>(file, 8), data + (data + 255) / 256);
    expectChecksums(file, s0, data, (data + 255) / 256);
}

// The 67 bytes of the head stay even with no entries behind them, so the font block starts at 67
// and ends at 67 + 6 + 16 = 89.
TEST_F(XsgWriter, PixelFileWithoutPicturesKeepsTheDirectoryHead) {
    project.setFont(8, 8, 2);
    const auto file = save(GFX_FLAG_PIXEL_FORMAT, true);
    const std::size_t s0 = 67;
    const std::size_t end = s0 + 6 + 16;
    EXPECT_EQ(fieldAt<WORD>(file, 63), 0);
    EXPECT_EQ(fieldAt<WORD>(file, 21), 0);
    EXPECT_EQ(fieldAt<DWORD>(file, 16), end);
    expectChecksums(file, s0, end, 1);
}

TEST_F(XsgWriter, RawRowsPerColourMode) {
    project.setFont(8, 8, 1);
    // 5 x 2 pictures: one row of pixel values 0..4 and one of 5..9.
    auto ramp = [](DWORD x, DWORD y) { return x + 5 * y; };
    struct Case {
        const char* what;
        WORD bits;
        DWORD colours;
        DWORD flags;
        WORD mode;
        std::vector<BYTE> rows;
    };
    const DWORD keep = GFX_FLAG_KEEP_7_AND_8;
    // For 2 colours only the lowest bit of each value survives: 0 1 0 1 0 fills up to 0x50 and 1 0
    // 1 0 1 to 0xA8. For 64 colours a row has 6 x 5 = 30 bits, rounded up to 4 bytes. The exchange
    // turns 0x78 into 0x87.
    const Case cases[] = {
        {"2 colours", 1, 0, keep, 2, {0x50, 0xA8}},
        {"16 colours", 4, 0, keep, 4, {0x01, 0x23, 0x40, 0x56, 0x78, 0x90}},
        {"16 colours, 7 and 8 exchanged", 4, 0, 0, 4, {0x01, 0x23, 0x40, 0x56, 0x87, 0x90}},
        {"16 colours, one pixel a byte", 4, 0, keep | GFX_FLAG_ONE_PIXEL_BYTE, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"8 colours, one pixel a byte, exchanged", 4, 8, GFX_FLAG_ONE_PIXEL_BYTE, 3, {0, 1, 2, 3, 4, 5, 6, 8, 7, 9}},
        {"8 colours filed as 2: ceil(2 x 5 / 8) bytes a row", 4, 8, keep, 2, {0x01, 0x23, 0x56, 0x78}},
        {"64 colours", 8, 64, keep, 6, {0, 1, 2, 3, 5, 6, 7, 8}},
        {"256 colours are never exchanged", 8, 0, 0, 8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project.setSecondTable({{makePicture(5, 2, c.bits, c.colours, ramp), 1, 1}});
        const auto file = save(GFX_FLAG_PIXEL_FORMAT | c.flags, false);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(fieldAt<WORD>(file, 67), c.mode);
        const DWORD data = fieldAt<DWORD>(file, 67 + 15);
        // The stored size is asserted before the rows are copied, because the copy takes as many
        // bytes as the case expects.
        ASSERT_EQ(fieldAt<DWORD>(file, 67 + 11), c.rows.size());
        EXPECT_EQ(std::vector<BYTE>(file.begin() + data, file.begin() + data + c.rows.size()), c.rows);
    }
}

TEST_F(XsgWriter, CrcOfTheRawRowsWhenAskedFor) {
    project.setFont(8, 8, 1);
    project.setSecondTable({{patches(40, 30, 8), 5, 4}});
    const auto file = save(GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_CRC | GFX_FLAG_KEEP_7_AND_8, true);
    // The picture must really be coded, or the test could not tell a CRC of the raw rows from one
    // of the stored bytes.
    ASSERT_NE(fieldAt<DWORD>(file, 67 + 19), 0U);  // coded
    // A second save without compression supplies the raw rows: 40 x 30 pixels of one byte each,
    // 1,200 in all.
    auto q = coder.params(project, GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_KEEP_7_AND_8, false);
    ASSERT_NE(coder.saveProject(q), 0U);
    const auto raw = coder.takeFile();
    const DWORD data = fieldAt<DWORD>(raw, 67 + 15);
    const std::vector<BYTE> rows(raw.begin() + data, raw.begin() + data + 1200);
    EXPECT_EQ(fieldAt<WORD>(file, 67 + 2), xsg::Crc16(rows));
}

TEST_F(XsgWriter, CodedPicturesHaveTablesAndRawOnesDoNot) {
    project.setFont(8, 8, 1);
    project.setSecondTable({{patches(64, 64, 8), 8, 8}, {noise(64, 64, 1), 8, 8}, {patches(64, 64, 1), 8, 8}});
    const auto file = save(GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_KEEP_7_AND_8, true);
    const std::size_t s0 = 67 + 3 * 23;
    // Rank tables of 256 bytes each stand between the font block, here 6 + 8 bytes, and the
    // picture data.
    const std::size_t tables = s0 + 6 + 8;
    // The first and third code; the noise does not pay and stays raw.
    EXPECT_EQ(fieldAt<DWORD>(file, 67 + 19), tables);
    EXPECT_EQ(fieldAt<DWORD>(file, 67 + 23 + 19), 0U);
    EXPECT_EQ(fieldAt<DWORD>(file, 67 + 23 + 11), 64U * 64U);
    // Tables in use lie side by side: the third picture has the second table, because the raw
    // picture between them takes none.
    EXPECT_EQ(fieldAt<DWORD>(file, 67 + 46 + 19), tables + 256);
    // The one unused table slot is given back: the data follow two tables.
    EXPECT_EQ(fieldAt<DWORD>(file, 67 + 15), tables + 512);
    // Coding pays only if the coded bytes and their table together are smaller than the 4,096 raw
    // bytes.
    EXPECT_LT(fieldAt<DWORD>(file, 67 + 11) + 256, 64U * 64U);
}

TEST_F(XsgWriter, PixelRunCodesAtMost1157Pictures) {
    project.setFont(8, 8, 1);
    std::vector<Slot> slots;
    // A blank picture has 512 equal bytes, which code in runs of 254, 254 and 4: 539 bits, or 68
    // bytes. With its table that is 324 bytes, so each of the 1,160 would pay for coding.
    for (int i = 0; i < 1160; ++i) slots.push_back({makePicture(64, 64, 1, 0, [](DWORD, DWORD) { return 0U; }), 8, 8});
    project.setSecondTable(slots);
    const auto file = save(GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_KEEP_7_AND_8, true);
    ASSERT_FALSE(file.empty());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::size_t at = 67 + 23 * i;
        if (i < 1157) {
            ASSERT_NE(fieldAt<DWORD>(file, at + 19), 0U) << i;
            ASSERT_LT(fieldAt<DWORD>(file, at + 11), 512U) << i;
        } else {
            // From the 1,158th picture on the rows stay raw at 64 x 64 / 8 = 512 bytes, although
            // they would code just as well.
            EXPECT_EQ(fieldAt<DWORD>(file, at + 19), 0U) << i;
            EXPECT_EQ(fieldAt<DWORD>(file, at + 11), 512U) << i;
        }
    }
}

TEST_F(XsgWriter, CompressionOffReservesNoTables) {
    project.setFont(8, 8, 1);
    project.setSecondTable({{stripes(64, 64, 8), 8, 8}});
    const auto file = save(GFX_FLAG_PIXEL_FORMAT, false);
    EXPECT_EQ(fieldAt<DWORD>(file, 67 + 19), 0U);
    // With no table space between them, the picture data follow the 14 bytes of the font block
    // directly.
    EXPECT_EQ(fieldAt<DWORD>(file, 67 + 15), 67U + 23 + 6 + 8);
}

// Saving must leave the project as it was and carry nothing over from the previous run, or the
// second file would differ.
TEST_F(XsgWriter, TwoRunsGiveTheSameFile) {
    project.setFont(8, 8, 4);
    project.setColour(true);
    project.setLanguages(3);
    project.setSecondTable({{stripes(24, 16, 4), 3, 2}, {noise(16, 8, 3), 2, 1}});
    project.setLanguageLists(1, {{stripes(8, 8, 8)}, {stripes(8, 8, 1)}, {0}});
    for (DWORD flags : {0U, DWORD{GFX_FLAG_PIXEL_FORMAT}}) {
        const auto first = save(flags, true);
        const auto second = save(flags, true);
        // Two failed saves would both give empty vectors and compare as equal.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, second);
    }
}

TEST_F(XsgWriter, CellFileLayout) {
    project.setFont(8, 8, 1);  // directory at 11 + 3 x 8 = 35
    project.setColour(true);
    project.setLanguages(2);
    project.setSecondTable({{stripes(16, 8, 4), 2, 1}, {stripes(8, 8, 1), 1, 1}, {0, 0, 0}});
    project.setLanguageLists(2, {{stripes(8, 16, 8), stripes(8, 8, 1)}, {0, stripes(16, 8, 1)}});
    const auto file = save(0, false);
    ASSERT_FALSE(file.empty());
    const std::size_t directory = 35;
    // Three fixed pictures, two of language 0 and the single one of language 1; the missing fixed
    // picture keeps its entry.
    const std::size_t entries = 6;
    // The field at 11 counts the slots of one language, 3 fixed + 2 of its own, and the field at
    // 13 the fixed ones alone.
    EXPECT_EQ(fieldAt<WORD>(file, 11), 5);
    EXPECT_EQ(fieldAt<WORD>(file, 13), 3);
    const std::size_t data = directory + 20 * entries;
    struct Entry {
        BYTE width, height;
        DWORD planeSize;
        unsigned planes;
        const char* layout;
    };
    // A 16-colour picture has four planes, each at its own offset. A fixed 1-bit picture repeats
    // the offset of its single plane four times, whereas one from a language list leaves the other
    // three at 0. With 256 colours there is one block of a byte per pixel, and the second offset
    // is 0xFFFFFFFF.
    const Entry expected[] = {
        {2, 1, 16, 4, "four"}, {1, 1, 8, 1, "repeated"}, {0, 0, 0, 0, "zero"},
        {1, 2, 128, 1, "256"},  {1, 1, 8, 1, "single"},   {2, 1, 16, 1, "single"},
    };
    std::size_t at = data;
    for (std::size_t i = 0; i < entries; ++i) {
        SCOPED_TRACE(i);
        const std::size_t entry = directory + 20 * i;
        const std::string layout = expected[i].layout;
        EXPECT_EQ(file[entry], expected[i].width);
        EXPECT_EQ(file[entry + 1], expected[i].height);
        EXPECT_EQ(fieldAt<WORD>(file, entry + 2), 0);
        const DWORD first = fieldAt<DWORD>(file, entry + 4);
        if (layout == "zero") {
            for (std::size_t b = 0; b < 20; ++b) EXPECT_EQ(file[entry + b], 0);
            // An empty entry has no data, so the expected offset does not move on.
            continue;
        }
        EXPECT_EQ(first, at);
        const DWORD rest[3] = {fieldAt<DWORD>(file, entry + 8), fieldAt<DWORD>(file, entry + 12), fieldAt<DWORD>(file, entry + 16)};
        if (layout == "four") {
            for (int p = 0; p < 3; ++p) EXPECT_EQ(rest[p], at + expected[i].planeSize * (p + 1));
        } else if (layout == "repeated") {
            for (DWORD r : rest) EXPECT_EQ(r, at);
        } else if (layout == "256") {
            EXPECT_EQ(rest[0], 0xFFFFFFFFU);
            EXPECT_EQ(rest[1], 0U);
            EXPECT_EQ(rest[2], 0U);
        } else {
            for (DWORD r : rest) EXPECT_EQ(r, 0U);
        }
        // The offsets run 155, 219, 227, 355 and 363 for the five pictures, and the data end at
        // 379.
        at += expected[i].planeSize * expected[i].planes;
    }
    // Language table at the data end: fixed slots, then language 0's first and its own second.
    EXPECT_EQ(file[15], 1);
    EXPECT_EQ(fieldAt<DWORD>(file, 16), at);
    // Language 1 falls back on entry 4 of language 0 for its first picture and has entry 6 for its
    // second.
    const std::vector<WORD> table = {1, 2, 3, 4, 6};
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(fieldAt<WORD>(file, at + 2 * i), table[i]);
    // The five words of the language table count as contents: 379 + 10 = 389 bytes, padded to two
    // blocks.
    const std::size_t blocks = (at + 10 + 255) / 256;
    EXPECT_EQ(file.size(), 257 * blocks);
}

// Each plane takes 16 / 8 = 2 bytes for the single row. The planes lie one behind the other, the
// highest bit first.
TEST_F(XsgWriter, SixteenColourPlanesHoldOneBitEach) {
    project.setFont(8, 8, 1);
    project.setColour(true);
    // Pixels 0..7 then 8..15 in a row of 16: plane 0 (bit 3) is 00 FF.
    project.setSecondTable({{makePicture(16, 1, 4, 0, [](DWORD x, DWORD) { return x; }), 2, 1}});
    const auto file = save(0, false);
    const DWORD plane0 = fieldAt<DWORD>(file, 35 + 4);
    const std::vector<BYTE> planes(file.begin() + plane0, file.begin() + plane0 + 8);
    // Bit 3: 00 FF; bit 2: 0F 0F; bit 1: 33 33; bit 0: 55 55.
    EXPECT_EQ(planes, (std::vector<BYTE>{0x00, 0xFF, 0x0F, 0x0F, 0x33, 0x33, 0x55, 0x55}));
}

// Without colour an entry has one data offset instead of four, 8 bytes rather than 20. Two entries
// end at 35 + 16 = 51, and the second picture follows the 8 bytes of the first.
TEST_F(XsgWriter, MonochromeCellFileHasEightByteEntries) {
    project.setFont(8, 8, 1);
    project.setSecondTable({{stripes(8, 8, 1), 1, 1}, {stripes(16, 8, 1), 2, 1}});
    const auto file = save(0, false);
    EXPECT_EQ(fieldAt<DWORD>(file, 35 + 4), 35U + 16);
    EXPECT_EQ(fieldAt<DWORD>(file, 35 + 8 + 4), 35U + 16 + 8);
}

TEST_F(XsgWriter, CodedCellPicturesAreCompacted) {
    project.setFont(8, 8, 1);
    project.setColour(true);
    project.setSecondTable({{patches(64, 64, 4), 8, 8}, {noise(64, 64, 5), 8, 8}, {patches(64, 64, 1), 8, 8}});
    const auto file = save(0, true);
    const std::size_t directory = 35;
    const std::size_t area = 256;  // 35 + 60 rounded up
    // The word at +2 gives the place of the rank table in units of 256 bytes, so the table area
    // has to start on a multiple of 256. For a raw picture it is 0.
    EXPECT_EQ(fieldAt<WORD>(file, directory + 2), area / 256);
    EXPECT_EQ(fieldAt<WORD>(file, directory + 20 + 2), 0);  // noise stays raw
    // The four planes of the first picture have a table each, 1,024 bytes together, so the third
    // picture's table is at 1,280 / 256 = 5.
    EXPECT_EQ(fieldAt<WORD>(file, directory + 40 + 2), (area + 1024) / 256);
    // Tables reserved: 1,024 + 256 + 256; the noise's unit is given back.
    EXPECT_EQ(fieldAt<DWORD>(file, directory + 4), area + 1024 + 256);
}

class XsgTableFiles : public XsgWriter {};

TEST_F(XsgTableFiles, HeadersNamesAndCounts) {
    project.setLanguages(2);
    project.setTrueTypeTable(2, {{stripes(8, 8, 1), stripes(9, 9, 1)}, {stripes(10, 10, 1), 0}});
    project.setAlarmIcons({stripes(8, 8, 4), stripes(16, 16, 4), stripes(4, 4, 8)});
    struct Case {
        const char* name;
        bool trueType;
        std::size_t entries;
        DWORD second;
        std::vector<DWORD> languageTable;
    };
    // The TrueType table has three pictures in two slots per language. Language 1 has its own
    // first picture, entry 3, and uses entry 2 of language 0 for the missing second. The icons
    // have one slot per entry.
    const Case cases[] = {{"Graphics.gfx", true, 3, 2, {3, 2}}, {"Alarm_icons.gfx", false, 3, 3, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_KEEP_7_AND_8, true);
        const DWORD size = c.trueType ? coder.saveTrueType(p) : coder.saveAlarmIcons(p);
        ASSERT_NE(size, 0U);
        const auto file = coder.takeFile();
        const std::string name = c.name;
        // The header grows with the file name: 23 + 12 = 35 and 23 + 15 = 38. The name's length is
        // at byte 12 and the name itself at 13.
        const std::size_t t = 23 + name.size();
        EXPECT_EQ(t, c.trueType ? 35U : 38U);
        EXPECT_EQ(file[0], 1);
        EXPECT_EQ(file[12], name.size());
        EXPECT_EQ(std::string(file.begin() + 13, file.begin() + 13 + name.size()), name);
        EXPECT_EQ(file[t], 1);
        EXPECT_EQ(fieldAt<DWORD>(file, t + 1), c.entries);
        EXPECT_EQ(fieldAt<DWORD>(file, t + 5), c.second);
        for (std::size_t i = 0; i < c.languageTable.size(); ++i)
            EXPECT_EQ(fieldAt<DWORD>(file, t + 9 + 4 * i), c.languageTable[i]);
        // The table begins with 9 bytes, a language count and two numbers, followed by four bytes
        // for each slot of the language table.
        const std::size_t directory = t + 9 + 4 * c.languageTable.size();
        const std::size_t s0 = directory + 23 * c.entries;
        // Offsets count from the table. Pictures this small never pay for a
        // rank table, so the reserved tables are given back entirely.
        EXPECT_EQ(fieldAt<DWORD>(file, directory + 19), 0U);
        EXPECT_EQ(fieldAt<DWORD>(file, directory + 15), s0 - t);
        // The end of the data is the furthest end of any picture. Adding t turns the offsets,
        // which count from the table, into file positions.
        std::size_t end = 0;
        for (std::size_t i = 0; i < c.entries; ++i) {
            const std::size_t entry = directory + 23 * i;
            end = std::max<std::size_t>(end, t + fieldAt<DWORD>(file, entry + 15) + fieldAt<DWORD>(file, entry + 11));
        }
        EXPECT_EQ(fieldAt<DWORD>(file, 17 + name.size()), end + (end + 255) / 256);
        expectChecksums(file, s0, end, (end + 255) / 256);
    }
}

TEST_F(XsgTableFiles, NoHeaderFlagStartsWithTheTable) {
    // With a single language there is no language table, so the directory starts right behind the
    // 9 bytes of the table head.
    project.setTrueTypeTable(1, {{stripes(8, 8, 1)}});
    auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_NO_FILE_HEADER, false);
    ASSERT_NE(coder.saveTrueType(p), 0U);
    const auto file = coder.takeFile();
    EXPECT_EQ(file[0], 0);  // no extra language
    EXPECT_EQ(fieldAt<DWORD>(file, 1), 1U);
    EXPECT_EQ(fieldAt<DWORD>(file, 5), 1U);
    const std::size_t s0 = 9 + 23;
    EXPECT_EQ(fieldAt<DWORD>(file, 9 + 15), s0);  // a file offset now
    // The one 8 x 8 picture of 1 bit takes 8 bytes, so a single checksum byte ends the file.
    expectChecksums(file, s0, s0 + 8, 1);
}

TEST_F(XsgTableFiles, NeedThePixelFormatFlagAndTheirTable) {
    project.setTrueTypeTable(1, {{stripes(8, 8, 1)}});
    project.setAlarmIcons({stripes(8, 8, 1)});
    for (bool trueType : {true, false}) {
        auto p = coder.params(project, GFX_FLAG_KEEP_7_AND_8, false);
        // Both savers must clear a handle that is already there when they refuse, so a caller
        // cannot take old data for the new file.
        coder.setDataHandle(0x4321);
        EXPECT_EQ(trueType ? coder.saveTrueType(p) : coder.saveAlarmIcons(p), 0U);
        EXPECT_EQ(coder.dataHandle(), 0U);
    }
    // Here the flag is set but the project has neither table, so a missing table is a reason to
    // refuse by itself.
    TestProject bare;
    auto p = coder.params(bare, GFX_FLAG_PIXEL_FORMAT, false);
    EXPECT_EQ(coder.saveTrueType(p), 0U);
    EXPECT_EQ(coder.saveAlarmIcons(p), 0U);
}

TEST_F(XsgTableFiles, MissingIconKeepsItsEntry) {
    project.setAlarmIcons({0, stripes(8, 8, 1)});
    auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_NO_FILE_HEADER, false);
    ASSERT_NE(coder.saveAlarmIcons(p), 0U);
    const auto file = coder.takeFile();
    EXPECT_EQ(fieldAt<DWORD>(file, 1), 2U);
    // An icon is found by its position, so a missing one still takes 23 zero bytes. Without them
    // the second icon would move into first place.
    for (std::size_t b = 0; b < 23; ++b) EXPECT_EQ(file[9 + b], 0);
    EXPECT_EQ(fieldAt<WORD>(file, 9 + 23 + 6), 8);
}

}  // namespace
