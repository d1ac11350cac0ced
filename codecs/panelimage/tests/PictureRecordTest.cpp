// Picture records: pixel rows plain and in column groups, header-only
// records, placements, written into an image and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "CodecSupport.h"
#include "CodecTestSupport.h"
#include "DibFunctions.h"
#include "Image.h"
#include "ImageView.h"
#include "PictureRecords.h"
#include "ProjectFields.h"
#include "UtilityFrame.h"
#include "win32/memory.h"

namespace saveget {
namespace {

using Pixels = std::vector<std::vector<bool>>;  // [row][column], true = white

// A 1-bit packed bitmap of the pixels (index 1 white), bottom-up as bitmaps keep them.
HGLOBAL bitmapOf(const Pixels& pixels) {
    const DWORD height = static_cast<DWORD>(pixels.size()), width = static_cast<DWORD>(pixels[0].size());
    const HGLOBAL dib = CreateDIB(width, height, 1);
    BYTE* header = win32::resolve(dib).data();
    BYTE* bits = FindDIBBits(header);
    const DWORD stride = (width + 31) / 32 * 4;
    for (DWORD r = 0; r < height; ++r) {
        BYTE* row = bits + (height - 1 - r) * stride;
        std::memset(row, 0, stride);
        for (DWORD c = 0; c < width; ++c)
            if (pixels[r][c]) row[c / 8] |= static_cast<BYTE>(0x80 >> (c % 8));
    }
    return dib;
}

Pixels pixelsOf(HGLOBAL dib) {
    BYTE* header = win32::resolve(dib).data();
    const DWORD width = DIBWidth(header), height = DIBHeight(header);
    const BYTE* bits = FindDIBBits(header);
    const DWORD stride = (width + 31) / 32 * 4;
    Pixels out(height, std::vector<bool>(width));
    for (DWORD r = 0; r < height; ++r)
        for (DWORD c = 0; c < width; ++c) out[r][c] = bits[(height - 1 - r) * stride + c / 8] & (0x80 >> (c % 8));
    return out;
}

Pixels pattern(DWORD width, DWORD height) {
    Pixels p(height, std::vector<bool>(width));
    for (DWORD r = 0; r < height; ++r)
        for (DWORD c = 0; c < width; ++c) p[r][c] = (r * 7 + c * 3 + r * c) % 5 < 2;
    return p;
}

class PictureRecordTest : public ::testing::Test {
protected:
    void SetUp() override { SetCodecAllocator(&AppFmallocExport); }
    void TearDown() override {
        for (HGLOBAL block : blocks) GlobalFree(block);
    }
    // A second-table entry: name, bitmap, cell size and placements {a, kind, index, d, e}.
    std::vector<BYTE> entry(HGLOBAL bitmap, WORD cellsWide, WORD cellsHigh,
                            const std::vector<std::array<DWORD, 5>>& places = {}) {
        std::vector<BYTE> e(kPictureEntrySize);
        std::memcpy(e.data(), "VALVE_01", 8);
        writeField<HGLOBAL>(e.data(), 9, bitmap);
        writeField<WORD>(e.data(), 17, cellsWide);
        writeField<WORD>(e.data(), 19, cellsHigh);
        writeField<WORD>(e.data(), 21, static_cast<WORD>(places.size()));
        if (!places.empty()) {
            const HGLOBAL list = GlobalAlloc(GHND, kPlacementSize * places.size());
            blocks.push_back(list);
            BYTE* p = win32::resolve(list).data();
            for (size_t i = 0; i < places.size(); ++i) {
                writeField<WORD>(p + 14 * i, 0, static_cast<WORD>(places[i][0]));
                writeField<WORD>(p + 14 * i, 2, static_cast<WORD>(places[i][1]));
                writeField<WORD>(p + 14 * i, 4, static_cast<WORD>(places[i][2]));
                writeField<DWORD>(p + 14 * i, 6, places[i][3]);
                writeField<DWORD>(p + 14 * i, 10, places[i][4]);
            }
            writeField<VADDR>(e.data(), 23, list);
        }
        if (bitmap) blocks.push_back(bitmap);
        return e;
    }
    std::vector<BYTE> buffer = std::vector<BYTE>(4096, 0);
    Image image{std::span<BYTE>(buffer), 4096};
    std::vector<HGLOBAL> blocks;
};

TEST_F(PictureRecordTest, RowBytesFollowThePixelWidth) {
    struct Case {
        DWORD width, rowBytes;
    } cases[] = {{13, 2}, {16, 2}, {17, 3}, {8, 1}, {1, 1}};
    for (const Case& c : cases) {
        std::fill(buffer.begin(), buffer.end(), 0);
        const auto e = entry(bitmapOf(pattern(c.width, 3)), 2, 1);
        EXPECT_EQ(WritePictureRecord(image, 10, e.data(), false, false), c.rowBytes * 3 + 14) << c.width;
        EXPECT_EQ(readField<WORD>(buffer.data(), 10 + 2 + c.rowBytes * 3), 10) << c.width;  // the trailer follows the rows
    }
}

TEST_F(PictureRecordTest, HeaderOnlyRecordHoldsNameAndPlacements) {
    const auto e = entry(bitmapOf(pattern(8, 8)), 1, 1, {{1, 0, 4, 0x102, 0x203}, {2, 1, 5, 6, 7}, {0x1FF, 0, 9, 8, 9}});
    ASSERT_EQ(WritePictureRecord(image, 0, e.data(), true, false), 33u);
    const std::vector<BYTE> want = {0x1F, 0x00, 'V', 'A', 'L', 'V', 'E', '_', '0', '1', 3, 0,
                                    1,    0,    0,   4,   0,   2,   3,                  // a, kind, index, d, e low bytes
                                    2,    1,    0,   5,   0,   6,   7,   0xFF, 0, 0, 9, 0, 8, 9};
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 33), want);
}

TEST_F(PictureRecordTest, ColumnGroupsStoreVerticalStrips) {
    Pixels p(8, std::vector<bool>(8, false));
    p[0][0] = true;  // all black but the top-left pixel
    const auto e = entry(bitmapOf(p), 1, 1);
    ASSERT_GT(WritePictureRecord(image, 0, e.data(), false, true), 0u);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 2, buffer.begin() + 10), (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0, 0x80}));
}

TEST_F(PictureRecordTest, BothFormsReadBackTheSamePixels) {
    const Pixels want = pattern(24, 16);
    for (const bool columns : {false, true}) {
        std::fill(buffer.begin(), buffer.end(), 0);
        const auto e = entry(bitmapOf(want), 3, 2, {{1, 0, 2, 3, 4}});
        const DWORD size = WritePictureRecord(image, 5, e.data(), false, columns);
        ASSERT_GT(size, 0u);
        BYTE first[kPictureEntrySize] = {}, second[kPictureEntrySize] = {};
        DWORD read = 0;
        ASSERT_EQ(ReadPictureRecord(ImageView(buffer), 5, second, first, false, columns, 8, 8, read), 1);
        EXPECT_EQ(read, size);
        const HGLOBAL bitmap = readField<HGLOBAL>(first, 9);
        blocks.push_back(bitmap);
        EXPECT_EQ(pixelsOf(bitmap), want) << columns;
        EXPECT_EQ(readField<WORD>(first, 17), 24);
        EXPECT_EQ(readField<WORD>(second, 17), 3);
        EXPECT_EQ(readField<WORD>(second, 21), 1);
        EXPECT_EQ(std::memcmp(first, "VALVE_01", 8), 0);
        win32::heapFree(readField<VADDR>(second, 23));
    }
}

// The upload reads a record's rows as its cells times the panel font's cell:
// a picture that is not whole cells of that font, or was sized in cells of
// another font, must still give back its placements and its pixels (cut or
// padded to whole cells, the padding 0).
TEST_F(PictureRecordTest, PicturesOfPartCellsComeBackWithTheirPlacements) {
    struct Case {
        const char* what;
        DWORD width, height;    // the picture's pixels
        WORD cellsWide, cellsHigh;
        BYTE cellWidth, cellHeight;  // the panel font's cell
        bool columns;
    } cases[] = {
        {"13 x 7 on a 6 x 8 font", 13, 7, 3, 1, 6, 8, false},
        {"13 x 7 on a 6 x 8 font, column groups", 13, 7, 3, 1, 6, 8, true},
        {"whole cells of a 6 x 8 font", 12, 16, 2, 2, 6, 8, false},
        {"cells of an 8 x 8 font read with a 6 x 8 font", 16, 16, 2, 2, 6, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(buffer.begin(), buffer.end(), 0);
        const Pixels picture = pattern(c.width, c.height);
        const auto e = entry(bitmapOf(picture), c.cellsWide, c.cellsHigh, {{1, 0, 2, 3, 4}, {5, 0, 6, 7, 8}});
        const DWORD size = WritePictureRecord(image, 5, e.data(), false, c.columns, c.cellWidth, c.cellHeight);
        ASSERT_GT(size, 0u);
        BYTE first[kPictureEntrySize] = {}, second[kPictureEntrySize] = {};
        DWORD read = 0;
        ASSERT_EQ(ReadPictureRecord(ImageView(buffer), 5, second, first, false, c.columns, c.cellWidth, c.cellHeight, read),
                  1);
        EXPECT_EQ(read, size);
        const HGLOBAL bitmap = readField<HGLOBAL>(first, 9);
        blocks.push_back(bitmap);
        const DWORD width = DWORD{c.cellWidth} * c.cellsWide, height = DWORD{c.cellHeight} * c.cellsHigh;
        Pixels want(height, std::vector<bool>(width, false));
        for (DWORD r = 0; r < std::min(height, c.height); ++r)
            for (DWORD col = 0; col < std::min(width, c.width); ++col) want[r][col] = picture[r][col];
        EXPECT_EQ(pixelsOf(bitmap), want);
        ASSERT_EQ(readField<WORD>(second, 21), 2);
        const auto places = win32::resolve(readField<VADDR>(second, 23), 2 * kPlacementSize);
        ASSERT_FALSE(places.empty());
        EXPECT_EQ(readField<WORD>(places.data(), 4), 2);                    // page index of the first
        EXPECT_EQ(readField<WORD>(places.data() + kPlacementSize, 0), 5);   // a of the second
        EXPECT_EQ(readField<WORD>(places.data() + kPlacementSize, 4), 6);   // and its page index
        EXPECT_EQ(std::memcmp(second, "VALVE_01", 8), 0);
        win32::heapFree(readField<VADDR>(second, 23));
    }
}

TEST_F(PictureRecordTest, RecordsThatDoNotFitAreSkipped) {
    const auto e = entry(bitmapOf(pattern(16, 16)), 2, 2);
    const DWORD size = WritePictureRecord(image, 0, e.data(), false, false);
    struct Case {
        const char* what;
        DWORD imageBytes;
        BYTE cellWidth, cellHeight;
    } cases[] = {{"zero cell width", 4096, 0, 8},
                 {"zero cell height", 4096, 8, 0},
                 {"rows past the image", 20, 8, 8},
                 {"trailer past the image", size - 1, 8, 8},
                 {"cells larger than the record's data", 200, 8, 64}};
    for (const Case& c : cases) {
        BYTE first[kPictureEntrySize] = {}, second[kPictureEntrySize] = {};
        DWORD read = 0;
        const ImageView cut(std::span<const BYTE>(buffer.data(), c.imageBytes));
        EXPECT_EQ(ReadPictureRecord(cut, 0, second, first, false, false, c.cellWidth, c.cellHeight, read), 0) << c.what;
        EXPECT_EQ(readField<HGLOBAL>(first, 9), 0u) << c.what;
    }
}

}  // namespace
}  // namespace saveget
