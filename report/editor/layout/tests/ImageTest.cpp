// Packed bitmaps: new ones, ones made from device bitmaps with and without
// a palette, the conversions both ways, judged by Qt's own BMP reader, and
// packed bitmaps whose header lies.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <vector>

#include "reportlayout/ImageBMP.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/gdi_dib.h"

namespace {

// Entries are copied out byte by byte, four bytes each, so no aligned RGBQUAD pointer into the
// block is needed. This fits a table of colours; the palette test below reads a table of two-byte
// indices instead.
RGBQUAD quadAt(const CImageImpl& image, int index) {
    RGBQUAD quad;
    std::memcpy(&quad, image.GetColourTable() + index * 4, sizeof quad);
    return quad;
}

TEST(ImageTest, ANewEightBitImageHasTheHeaderAndTheStandardColoursRepeated) {
    CImageImpl image;
    ASSERT_TRUE(image.Create(3, 2, 8));
    const BITMAPINFOHEADER& h = *image.GetHeader();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, 0u);
    // A row of 3 one-byte pixels is padded to a multiple of 4 bytes, so 2 rows take 2 * 4 = 8
    // bytes.
    EXPECT_EQ(h.biSizeImage, 8u);
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(image.GetColourCount(), 256);
    EXPECT_EQ(image.GetPaletteFlags(), 0);
    // Header, 256 entries of 4 bytes and the rows lie in one global block: 40 + 1024 + 8 = 1072
    // bytes.
    EXPECT_EQ(GlobalSize(image.GetDib()), 40u + 1024 + 8);
    // Written as 0xRRGGBB, the order in which the loop below puts the channels together; an
    // RGBQUAD itself stores blue first.
    const DWORD standard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The 16 colours repeat through the whole table, so entry 200 equals entry 200 % 16 = 8, which
    // is 0x808080.
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD quad = quadAt(image, i);
        ASSERT_EQ(DWORD(quad.rgbRed) << 16 | DWORD(quad.rgbGreen) << 8 | quad.rgbBlue, standard[i % 16]) << i;
    }
    // (2, 1) is the last pixel of a 3 by 2 image. Column 3 is the first one outside, and reading
    // it gives -1, which no 8-bit index can equal.
    EXPECT_TRUE(image.SetPixelIndex(2, 1, 200));
    EXPECT_EQ(image.GetPixelIndex(2, 1), 200);
    EXPECT_EQ(image.GetPixelIndex(3, 1), -1);
    // A refused size also drops the image made before: the handle is 0 afterwards, not the old
    // block.
    EXPECT_FALSE(image.Create(0, 2, 8));
    EXPECT_EQ(image.GetDib(), 0u);
    EXPECT_FALSE(image.Create(2, 2, 7));
}

TEST(ImageTest, FourBitPixelsShareTheirByte) {
    CImageImpl image;
    ASSERT_TRUE(image.Create(4, 1, 4));
    // The indices are 12, 13, 14 and 15, or C, D, E and F. The left pixel of each pair takes the
    // high half of the byte, giving CD and then EF. Writing a neighbour must leave the other half
    // alone.
    for (int x = 0; x < 4; ++x) ASSERT_TRUE(image.SetPixelIndex(x, 0, 12 + x % 4));
    EXPECT_EQ(image.GetBits()[0], 0xCD);
    EXPECT_EQ(image.GetBits()[1], 0xEF);
    EXPECT_EQ(image.GetPixelIndex(1, 0), 13);
    // Pixel 3 holds index 15, whose standard colour is white.
    EXPECT_EQ(image.GetPixelColor(3, 0), RGB(255, 255, 255));
}

TEST(ImageTest, AnEightBitDeviceBitmapGivesAPaletteAndATableOfIndices) {
    win32::ensureGuiApplication();
    // BITMAPINFO declares room for just one colour, so header and 256 entries are laid out by hand
    // in a buffer of 40 + 1024 bytes.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    *header = BITMAPINFOHEADER{40, 4, 4, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    // Byte 2 of an RGBQUAD is red. Entry i becomes the colour (i, 0, 0), so a colour read back
    // tells which entry it came from.
    for (int i = 0; i < 256; ++i) info[40 + i * 4 + 2] = static_cast<BYTE>(i);  // reds
    void* bits = nullptr;
    const HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    // The positive height makes the rows run bottom-up, so the first byte in memory is the pixel
    // read below as (0, 3), not (0, 0).
    static_cast<BYTE*>(bits)[0] = 77;  // bottom-left pixel
    const CImageBMP image(section);
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPalette()->GetEntryCount(), 256);
    // The flags depend on where the image came from: 0 for one made by Create, 3 for this one and
    // 2 for the true-colour bitmap below.
    EXPECT_EQ(image.GetPaletteFlags(), 3);
    // The colour table holds 16-bit palette indices here, two bytes apart, and entry i simply
    // names palette entry i.
    for (int i = 0; i < 256; ++i) {
        WORD index;
        std::memcpy(&index, image.GetColourTable() + i * 2, 2);
        ASSERT_EQ(index, i);
    }
    EXPECT_EQ(image.GetPixelIndex(0, 3), 77);
    // The colour is found in steps: the pixel holds 77, table entry 77 names palette entry 77, and
    // that entry is red 77.
    EXPECT_EQ(image.GetPixelColor(0, 3), RGB(77, 0, 0));
    DeleteObject(reinterpret_cast<HGDIOBJ>(section));
}

// A memory picture holding the image.
HBITMAP pictureOf(const QImage& image) { return win32::bitmapFromImage(image); }

// The 15 pixels all differ: red grows with x up to 200 and green with y up to 200, while blue
// stays 30. A flipped, shifted or channel-swapped copy therefore cannot pass for the original.
QImage sample() {
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(x * 50, y * 100, 30));
    return image;
}

TEST(ImageTest, ATrueColourBitmapHasNoPaletteAndDrawsInItsOwnColours) {
    win32::ensureGuiApplication();
    const HBITMAP source = pictureOf(sample());
    const CImageBMP image(source);
    EXPECT_EQ(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPaletteFlags(), 2);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP target = CreateCompatibleBitmap(dc, 20, 20);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(target));
    // The plain copy covers columns 2 to 6 and rows 3 to 5, clear of the stretched one that starts
    // at (10, 10).
    image.DrawAt(dc, 2, 3);
    image.DrawStretched(dc, 10, 10, 10, 6);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            ASSERT_EQ(GetPixel(dc, 2 + x, 3 + y), RGB(x * 50, y * 100, 30)) << x << "," << y;
            // The 5 by 3 image is stretched to 10 by 6, so each pixel becomes a 2 by 2 square and
            // its top left corner is checked. Pixel (4, 2) is looked up at (18, 14).
            ASSERT_EQ(GetPixel(dc, 10 + 2 * x, 10 + 2 * y), RGB(x * 50, y * 100, 30)) << x << "," << y;
        }
    // The target must leave the context before it is deleted, since a bitmap still selected into a
    // context cannot be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(reinterpret_cast<HGDIOBJ>(target));
    DeleteObject(reinterpret_cast<HGDIOBJ>(source));
}

TEST(ImageTest, AThirtyTwoBitBitmapBecomesHeaderThenPixelsThatQtReadsAlike) {
    win32::ensureGuiApplication();
    const HBITMAP source = pictureOf(sample());
    // A request for the bit-field layout is refused with a zero handle.
    EXPECT_EQ(DibFromBitmap(source, BI_BITFIELDS, nullptr), 0u);
    const HGLOBAL dib = DibFromBitmap(source, BI_RGB, nullptr);
    ASSERT_NE(dib, 0u);
    const std::span<BYTE> block = win32::resolve(dib);
    // At 32 bits there is neither a colour table nor row padding, so the block is 40 + 60 = 100
    // bytes.
    ASSERT_EQ(block.size(), 40u + 5 * 3 * 4);
    BITMAPINFOHEADER header;
    std::memcpy(&header, block.data(), sizeof header);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biWidth, 5);

    // Behind a file header, the block is a .bmp file.
    std::vector<BYTE> file(14);
    // 0x4D42 is stored low byte first and so reads "BM" in the file. The file size is 14 + 100 =
    // 114 and the pixels start at 14 + 40 = 54, directly behind the two headers.
    const BITMAPFILEHEADER fileHeader{0x4D42, static_cast<DWORD>(14 + block.size()), 0, 0, 14 + 40};
    std::memcpy(file.data(), &fileHeader, 14);
    file.insert(file.end(), block.begin(), block.end());
    const QImage read = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
    ASSERT_FALSE(read.isNull());
    // Images in different formats do not compare equal, so the decoded one is brought to the
    // sample's format first.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), sample());

    const HDC dc = CreateCompatibleDC(nullptr);
    // The way back: a device bitmap built from the same block must show the sample again.
    const HBITMAP back = BitmapFromDib(dc, dib);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(win32::imageOfBitmap(back)->convertToFormat(QImage::Format_RGB32), sample());
    DeleteObject(reinterpret_cast<HGDIOBJ>(back));
    DeleteDC(dc);
    // The block and the two bitmaps are separate objects, and each is released by the test.
    GlobalFree(dib);
    DeleteObject(reinterpret_cast<HGDIOBJ>(source));
}

TEST(ImageTest, APackedBitmapWhoseHeaderLiesGivesNoBitmap) {
    win32::ensureGuiApplication();
    struct Case {
        const char* what;
        BITMAPINFOHEADER header;
        std::size_t blockSize;
    };
    // Apart from its one fault, a case is kept plausible, so that the fault alone explains the
    // refusal. The 300 colours, for instance, do have their 1200 bytes of table, but 8 bits can
    // address just 256. The 1000 rows of 8 bytes would need 8000 bytes where 16 exist.
    const Case cases[] = {
        {"header of 12 bytes", {12, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, 40 + 16},
        {"7 bits", {40, 2, 2, 1, 7, BI_RGB, 0, 0, 0, 0, 0}, 40 + 16},
        {"300 colours", {40, 2, 2, 1, 8, BI_RGB, 0, 0, 0, 300, 0}, 40 + 1200 + 8},
        {"table past the block", {40, 2, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0}, 40 + 100},
        {"rows past the block", {40, 2, 1000, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, 40 + 16},
        {"block shorter than a header", {40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, 20},
        {"run-length compression", {40, 2, 2, 1, 8, 1, 0, 0, 0, 0, 0}, 40 + 1024 + 8},
    };
    const HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        // The buffer starts with room for a whole header, because the copy below writes 40 bytes
        // even when the case wants a block of 20. The resize afterwards cuts it to the size under
        // test.
        std::vector<BYTE> bytes(std::max(c.blockSize, sizeof(BITMAPINFOHEADER)));
        std::memcpy(bytes.data(), &c.header, sizeof c.header);
        bytes.resize(c.blockSize);
        const HGLOBAL block = win32::globalCopy(bytes);
        EXPECT_EQ(BitmapFromDib(dc, block), nullptr) << c.what;
        GlobalFree(block);
    }
    // A zero handle is answered like a bad block, with no bitmap.
    EXPECT_EQ(BitmapFromDib(dc, 0), nullptr);
    DeleteDC(dc);
}

}  // namespace
