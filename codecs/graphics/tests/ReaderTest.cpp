// GetProject: graphics files written by SaveProject read back into the
// picture tables, the sizes the panel's cells give, and the colour tables.
#include <gtest/gtest.h>

#include <string>

#include "DibFunctions.h"
#include "GraphicsTestProject.h"

namespace {

using namespace xsgtest;

// Saves pictures with SaveProject, loads the same data with GetProject and compares pixels, sizes
// and colour tables with the originals. Pictures leave from the second table and the language
// lists and arrive in the first table, one record per file entry. The first table therefore has to
// be set up after saving and before reading. Reading also fills in the sizes that the format does
// not store: pixel sizes from cells, or cell counts from pixels.
HGLOBAL patterned(DWORD width, DWORD height, WORD bits, DWORD colours, unsigned seed) {
    // Keeps the pixel values inside the colour table: a 4-bit picture with 8 colours uses 0 to 7,
    // one without a colour limit 0 to 15.
    const unsigned modulo = colours ? colours : 1U << bits;
    return makePicture(width, height, bits, colours, [=](DWORD x, DWORD y) {
        // Flat squares with scattered dots: some streams code, some do not.
        const unsigned dot = (x * 31 + y * 17 + seed) % 23 == 0 ? seed : 0;
        return ((x / 8 + y / 4 + seed) % 3 + dot) % modulo;
    });
}

// The coder keeps the data that saveProject made, so getProject can read it back without the file
// being handed over.
class XsgReader : public ::testing::Test {
protected:
    TestProject project;
    Coder coder;

    // Writes the project's pictures and reads them into a first table of
    // `records` records.
    DWORD roundTrip(DWORD flags, bool compress, WORD records) {
        // The same parameters serve for writing and reading. Both directions must agree on the
        // flags, or the bytes would be read in another layout.
        auto p = coder.params(project, flags | GFX_FLAG_KEEP_7_AND_8, compress);
        // A failed save returns 0 here, so no test can go on to read data left from an earlier
        // save.
        if (coder.saveProject(p) == 0) return 0;
        project.setFirstTable(records);
        return coder.getProject(p);
    }

    DWORD read(const std::vector<BYTE>& file, DWORD flags, WORD records) {
        project.setFirstTable(records);
        coder.giveFile(file);
        auto p = coder.params(project, flags, false);
        return coder.getProject(p);
    }
};

TEST_F(XsgReader, PicturesComeBackPixelForPixel) {
    struct Case {
        const char* what;
        DWORD flags;
        bool colour;
        bool compress;
    };
    const Case cases[] = {
        {"cells, colour, raw", 0, true, false},
        {"cells, colour, coded", 0, true, true},
        {"pixels, raw", GFX_FLAG_PIXEL_FORMAT, true, false},
        {"pixels, coded", GFX_FLAG_PIXEL_FORMAT, true, true},
        {"pixels, one pixel a byte, coded", GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_ONE_PIXEL_BYTE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new project for each case keeps records and handles of the previous case out of the
        // comparison.
        TestProject fresh;
        fresh.setFont(8, 8, 2);
        fresh.setColour(c.colour);
        fresh.setLanguages(2);
        std::vector<HGLOBAL> pictures = {patterned(64, 32, 1, 0, 1), patterned(64, 64, 4, 0, 2), patterned(48, 40, 8, 0, 3),
                                         patterned(8, 8, 4, 0, 4), patterned(16, 8, 1, 0, 5), patterned(24, 16, 8, 0, 6)};
        fresh.setSecondTable({{pictures[0], 8, 4}, {pictures[1], 8, 8}, {pictures[2], 6, 5}});
        // Language 1 has no first picture of its own, so it adds no entry for it. The file holds 3
        // fixed + 2 + 1 = 6 entries, and their order is that of the pictures vector.
        fresh.setLanguageLists(2, {{pictures[3], pictures[4]}, {0, pictures[5]}});
        auto p = coder.params(fresh, c.flags | GFX_FLAG_KEEP_7_AND_8, c.compress);
        ASSERT_NE(coder.saveProject(p), 0U);
        fresh.setFirstTable(6);
        ASSERT_EQ(coder.getProject(p), 1U);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(i);
            const Slot record = fresh.firstRecord(i);
            ASSERT_NE(record.picture, 0U);
            // The record sizes are in pixels in both formats, although a cell file stores only
            // cells: 8 x 4 cells of 8 x 8 pixels give 64 x 32.
            EXPECT_EQ(record.width, widthOf(pictures[i]));
            EXPECT_EQ(record.height, heightOf(pictures[i]));
            EXPECT_EQ(pixelsOf(record.picture), pixelsOf(pictures[i]));
        }
    }
}

TEST_F(XsgReader, MonochromeCellsComeBack) {
    project.setFont(8, 8, 1);
    const HGLOBAL picture = patterned(24, 16, 1, 0, 7);
    project.setSecondTable({{picture, 3, 2}});
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        ASSERT_EQ(roundTrip(0, compress, 1), 1U);
        EXPECT_EQ(pixelsOf(project.firstRecord(0).picture), pixelsOf(picture));
        // The next round sets up a new first table, after which this handle could no longer be
        // reached.
        GlobalFree(project.firstRecord(0).picture);
    }
}

TEST_F(XsgReader, CellsGiveThePixelSize) {
    project.setFont(8, 8, 1);
    project.setColour(true);
    project.setSecondTable({{patterned(24, 16, 4, 0, 1), 3, 2}});
    ASSERT_EQ(roundTrip(0, false, 1), 1U);
    const Slot record = project.firstRecord(0);
    // 3 x 2 cells with an 8 x 8 font give 24 x 16 pixels.
    EXPECT_EQ(record.width, 24);
    EXPECT_EQ(record.height, 16);
    EXPECT_EQ(widthOf(record.picture), 24U);
    EXPECT_EQ(heightOf(record.picture), 16U);
    EXPECT_EQ(bitCountOf(record.picture), 4U);
    EXPECT_EQ(project.secondRecord(0).width, 3);
    EXPECT_EQ(project.secondRecord(0).height, 2);
}

TEST_F(XsgReader, PixelsGiveTheCellCount) {
    project.setFont(8, 8, 1);
    // The cell sizes start at 0, so the values checked below can only come from the reader.
    project.setSecondTable({{patterned(50, 20, 8, 0, 1), 0, 0}});
    ASSERT_EQ(roundTrip(GFX_FLAG_PIXEL_FORMAT, true, 1), 1U);
    // Part cells are dropped: 50 / 8 gives 6 and 20 / 8 gives 2.
    EXPECT_EQ(project.secondRecord(0).width, 6);
    EXPECT_EQ(project.secondRecord(0).height, 2);
    EXPECT_EQ(project.firstRecord(0).width, 50);
}

TEST_F(XsgReader, OddWidthOnePixelAByteLeavesTheLastLowHalfZero) {
    project.setFont(8, 8, 1);
    // The values run from 9 to 9 + 4 + 2 = 15, which still fits in four bits.
    project.setSecondTable({{makePicture(5, 3, 4, 0, [](DWORD x, DWORD y) { return 9 + x + y; }), 1, 1}});
    ASSERT_EQ(roundTrip(GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_ONE_PIXEL_BYTE, false, 1), 1U);
    const HGLOBAL picture = project.firstRecord(0).picture;
    auto bytes = win32::resolve(picture);
    const BYTE* rows = FindDIBBits(bytes.data());
    // Five 4-bit pixels take two and a half bytes, and a bitmap row is padded to 4. Byte 2 of each
    // row holds the fifth pixel in its high half, and its low half belongs to no pixel.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(rows[4 * y + 2] & 0x0F, 0) << "row " << y;
    EXPECT_EQ(pixelsOf(picture)[4], 13);
}

TEST_F(XsgReader, ColourTablesComeFromThePanelPalettes) {
    project.setFont(8, 8, 1);
    project.setColour(true);
    project.setSecondTable({{patterned(8, 8, 8, 0, 1), 1, 1}, {patterned(8, 8, 4, 0, 1), 1, 1},
                            {patterned(8, 8, 1, 0, 1), 1, 1}, {patterned(8, 8, 4, 8, 1), 1, 1}});
    struct Case {
        const char* what;
        DWORD flags;
        std::size_t picture;
        std::vector<BYTE> palette;
    };
    auto p8 = testPalette(8);
    // Changes each byte, for example 0x00 to 0x33, so the 8-colour table expected below differs
    // from what testPalette(8) returns.
    for (BYTE& b : p8) b = static_cast<BYTE>(b ^ 0x33);
    const Case cases[] = {
        {"cells, 256 colours", 0, 0, testPalette(256)},
        {"cells, 16 colours", 0, 1, testPalette(16)},
        {"pixels, 256 colours", GFX_FLAG_PIXEL_FORMAT, 0, testPalette(256)},
        {"pixels, 16 colours", GFX_FLAG_PIXEL_FORMAT, 1, testPalette(16)},
        {"pixels, one pixel a byte", GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_ONE_PIXEL_BYTE, 3, p8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(roundTrip(c.flags, false, 4), 1U);
        auto bytes = win32::resolve(project.firstRecord(c.picture).picture);
        for (std::size_t i = 0; i < c.palette.size() / 4; ++i) {
            // The palette starts each colour with red, the bitmap's colour table with blue, so
            // bytes 0 and 2 change places. Byte 40 is the end of the bitmap header. The fourth
            // byte of a colour is not compared.
            ASSERT_EQ(bytes[40 + 4 * i], c.palette[4 * i + 2]) << i;
            ASSERT_EQ(bytes[40 + 4 * i + 1], c.palette[4 * i + 1]) << i;
            ASSERT_EQ(bytes[40 + 4 * i + 2], c.palette[4 * i]) << i;
        }
        auto mono = win32::resolve(project.firstRecord(2).picture);
        // A 1-bit picture gets black and white in every case, whatever palettes the project has.
        EXPECT_EQ(std::vector<BYTE>(mono.begin() + 40, mono.begin() + 48), (std::vector<BYTE>{0, 0, 0, 0, 255, 255, 255, 0}));
        for (std::size_t i = 0; i < 4; ++i) GlobalFree(project.firstRecord(i).picture);
    }
}

// With no records to fill, the read still counts as a success.
TEST_F(XsgReader, EmptyFirstTableReadsNothing) {
    project.setFont(8, 8, 1);
    project.setSecondTable({{patterned(8, 8, 1, 0, 1), 1, 1}});
    EXPECT_EQ(roundTrip(0, false, 0), 1U);
}

TEST_F(XsgReader, NeedsDataAndAFont) {
    project.setFirstTable(1);
    auto p = coder.params(project, 0, false);
    EXPECT_EQ(coder.getProject(p), 0U);  // no data
    // The data are now there but the font is still missing, so the second failure tests the font
    // alone.
    coder.giveFile(std::vector<BYTE>(64, 0));
    EXPECT_EQ(coder.getProject(p), 0U);  // no font
    EXPECT_EQ(project.firstRecord(0).picture, 0U);
}

TEST_F(XsgReader, SecondTableRecordOnlyWhenItExists) {
    project.setFont(8, 8, 1);
    project.setSecondTable({{patterned(8, 8, 1, 0, 1), 1, 1}, {patterned(16, 8, 1, 0, 2), 2, 1}});
    auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT, false);
    ASSERT_NE(coder.saveProject(p), 0U);
    project.setFirstTable(2);
    // Lowered only after saving, because both pictures have to be in the file. The memory still
    // holds two records of 31 bytes, and byte 17 of a record starts its width.
    project.project().bitmapTable.placementCount = 1;
    win32::resolve(project.project().bitmapTable.placements)[31 + 17] = 99;
    ASSERT_EQ(coder.getProject(p), 1U);
    // The first table has its own count, so the second picture arrives even though its
    // second-table record is out of range.
    EXPECT_NE(project.firstRecord(1).picture, 0U);
    EXPECT_EQ(project.secondRecord(0).width, 1);
    EXPECT_EQ(project.secondRecord(1).width, 99);  // beyond the table's count: untouched
}

}  // namespace
