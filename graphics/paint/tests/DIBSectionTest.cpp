// The DIB section image: formats and palettes, painting into it, drawing it
// out, files and the clipboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "paint/CDIBSection.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class DIBSectionTest : public ::testing::Test {
protected:
    // GDI objects are created in every test here, so the GUI application has to exist before a
    // test body starts.
    void SetUp() override { win32::ensureGuiApplication(); }
    // The process id in the name keeps test processes that run side by side from sharing a file.
    // Within one process the same name gives the same path, so a test that reuses a name
    // overwrites its earlier file.
    std::string path(const char* name) {
        return ::testing::TempDir() + "mpnt_" + std::to_string(::getpid()) + "_" + name;
    }
};

// A file that can't be opened gives an empty vector rather than an error, so callers check the
// size before they read fields from it.
std::vector<BYTE> readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream truncates an existing file and closes at the end of the statement, so the
// bytes are flushed before a caller hands the file to Load.
void writeAll(const std::string& file, const std::vector<BYTE>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A target bitmap in a memory DC, white, for drawing the image out.
struct Canvas {
    // Members are initialised in the order they are declared, and each needs the one before it:
    // the bitmap is made from dc, and old is what selecting that bitmap returns. Reordering the
    // declarations would use a handle before it is set.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    Canvas(int w, int h) : bitmap(CreateCompatibleBitmap(dc, w, h)), old(SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap))) {
        const RECT all{0, 0, w, h};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // The order matters: GDI doesn't delete a bitmap that is still selected into a DC, so the
    // original one goes back first.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
};

TEST_F(DIBSectionTest, HalftonePalettesAndStandardColours) {
    // Pairs of the size asked for and the entries made. A request is rounded up to 2, 16 or 256,
    // so 3 gives 16 and 17 gives 256; both 0 and anything above 256, here 257, end at 256.
    const std::pair<int, int> sizes[] = {{0, 256}, {1, 2}, {2, 2}, {3, 16}, {16, 16}, {17, 256}, {256, 256}, {257, 256}};
    for (const auto& [asked, made] : sizes) {
        CPalette palette;
        ASSERT_TRUE(CDIBSection::CreateHalftonePalette(palette, asked)) << asked;
        EXPECT_EQ(palette.GetEntryCount(), made) << asked;
    }
    // Compares the three colour parts and leaves peFlags out, so a difference in the flags doesn't
    // fail a check.
    const auto same = [](const PALETTEENTRY& e, int r, int g, int b) { return e.peRed == r && e.peGreen == g && e.peBlue == b; };
    EXPECT_TRUE(same(CDIBSection::ms_StdColors[10], 44, 0, 0));
    EXPECT_TRUE(same(CDIBSection::ms_StdColors[222], 255, 255, 255));  // the cube's last corner
    EXPECT_TRUE(same(CDIBSection::ms_StdColors[223], 17, 17, 17));
    EXPECT_TRUE(same(CDIBSection::ms_StdColors[246], 255, 251, 240));
    EXPECT_TRUE(same(CDIBSection::ms_StdColors[255], 255, 255, 255));
    // The 16-colour palette is entries 0 to 7 and 248 to 255.
    CPalette sixteen;
    CDIBSection::CreateHalftonePalette(sixteen, 16);
    PALETTEENTRY entries[16];
    sixteen.GetPaletteEntries(0, 16, entries);
    // The second half of the sixteen starts at standard colour 248, so entry 8 here is number 248
    // and entry 15 is number 255.
    EXPECT_TRUE(same(entries[8], 128, 128, 128));
    EXPECT_TRUE(same(entries[15], 255, 255, 255));
}

TEST_F(DIBSectionTest, CreationFormats) {
    struct Case {
        int bits, stored, tableSize, clrUsed, paletteEntries;
    };
    // Asking for 3 bits gives a 4-bit image with an 8-entry table, the one case where biClrUsed is
    // set; 0 there means the full table for the depth. A 24-bit image has no table but still
    // carries a 256-entry palette.
    const Case cases[] = {{1, 1, 2, 0, 2}, {3, 4, 8, 8, 16}, {4, 4, 16, 0, 16}, {8, 8, 256, 0, 256}, {24, 24, 0, 0, 256}};
    for (const Case& c : cases) {
        CDIBSection image;
        ASSERT_TRUE(image.CreateBitmap(9, 4, 1, c.bits)) << c.bits;
        EXPECT_EQ(image.GetBitCount(), c.stored) << c.bits;
        EXPECT_EQ(image.GetColorTableSize(), c.tableSize) << c.bits;
        EXPECT_EQ(image.GetBitmapInfoHeader()->biClrUsed, static_cast<DWORD>(c.clrUsed)) << c.bits;
        // Rows are padded to 4 bytes, and a width of 9 needs padding at each of these depths: 9
        // bits take 4 bytes, 36 bits take 8, 72 bits take 12 and 216 bits take 28. Four rows make
        // 16, 32, 48 and 112 bytes.
        EXPECT_EQ(image.GetImageSize(), static_cast<DWORD>(CDIBSection::BytesPerLine(9, c.stored) * 4)) << c.bits;
        // An 8-colour image carries the 16-colour halftone palette's first 8 entries.
        EXPECT_GE(image.GetPalette()->GetEntryCount(), c.bits == 3 ? 8 : c.paletteEntries) << c.bits;
        // The 8-colour halftone set (its first 8 entries) has no white: its
        // nearest, light grey, stands in.
        const COLORREF white = c.bits == 3 ? RGB(192, 192, 192) : kWhite;
        // A new image is expected to be white throughout without a call to Clear; other tests rely
        // on this when they compare untouched pixels with kWhite.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x) ASSERT_EQ(image.GetPixel(x, y), white) << c.bits << " at " << x << "," << y;
    }
    CDIBSection refused;
    // A zero width and an unsupported depth are both refused. The object then holds no image, and
    // painting calls such as Clear report failure instead of touching pixels.
    EXPECT_FALSE(refused.CreateBitmap(0, 4, 1, 8));
    EXPECT_FALSE(refused.CreateBitmap(4, 4, 1, 7));
    EXPECT_FALSE(refused.IsValid());
    EXPECT_FALSE(refused.Clear(kRed));
}

TEST_F(DIBSectionTest, ShapesCoverBothCorners) {
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(8, 8, 1, 8));
    // The corners are given bottom right first, so the call has to put them in order. Both belong
    // to the shape, which makes the outline 4 x 4 pixels, from 2 to 5 each way, with its inside
    // left white.
    ASSERT_TRUE(image.DrawRectangle(POINT{5, 5}, POINT{2, 2}, 1, kRed, FALSE, FALSE));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool edge = (x == 2 || x == 5) && y >= 2 && y <= 5;
            const bool topOrBottom = (y == 2 || y == 5) && x >= 2 && x <= 5;
            EXPECT_EQ(image.GetPixel(x, y), edge || topOrBottom ? kRed : kWhite) << x << "," << y;
        }
    CDIBSection filled;
    ASSERT_TRUE(filled.CreateBitmap(8, 8, 1, 24));
    // With filling on, the far corner (3, 4) is painted as well, while (4, 4) and (3, 5), one step
    // outside it, stay white. A plain GDI rectangle would leave its right and bottom edges out.
    ASSERT_TRUE(filled.DrawRectangle(POINT{1, 1}, POINT{3, 4}, 1, kBlue, TRUE, FALSE));
    EXPECT_EQ(filled.GetPixel(3, 4), kBlue);
    EXPECT_EQ(filled.GetPixel(4, 4), kWhite);
    EXPECT_EQ(filled.GetPixel(3, 5), kWhite);
}

TEST_F(DIBSectionTest, LinesPaintBothEnds) {
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(10, 10, 1, 24));
    // GDI's LineTo leaves out the end point, so a line from a point to itself would paint nothing
    // that way. DrawLine must include both ends, which makes this exactly one pixel.
    ASSERT_TRUE(image.DrawLine(POINT{4, 4}, POINT{4, 4}, 1, kRed));
    int painted = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) painted += image.GetPixel(x, y) == kRed;
    EXPECT_EQ(painted, 1);
    ASSERT_TRUE(image.DrawLine(POINT{1, 8}, POINT{8, 8}, 3, kBlue));
    EXPECT_EQ(image.GetPixel(1, 8), kBlue);
    EXPECT_EQ(image.GetPixel(8, 8), kBlue);
    // Empty text counts as success and paints nothing, so the corner checked next is still white.
    EXPECT_TRUE(image.DrawText("", RECT{0, 0, 5, 5}, 0, kRed));
    EXPECT_EQ(image.GetPixel(0, 0), kWhite);
}

TEST_F(DIBSectionTest, FloodFillFillsTheSeedColourArea) {
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(12, 6, 1, 4));
    // The black line runs the full height at column 6 and cuts the image into columns 0 to 5 and 7
    // to 11. With no gap in it, a fill started on one side can't reach the other.
    image.DrawLine(POINT{6, 0}, POINT{6, 5}, 1, RGB(0, 0, 0));
    ASSERT_TRUE(image.FloodFill(POINT{0, 0}, kRed));
    EXPECT_EQ(image.GetPixel(5, 5), kRed);
    EXPECT_EQ(image.GetPixel(6, 2), RGB(0, 0, 0));
    EXPECT_EQ(image.GetPixel(7, 2), kWhite);
    // A colour outside the 16-colour table is stored as its nearest entry.
    ASSERT_TRUE(image.FloodFill(POINT{11, 0}, RGB(250, 5, 5)));
    EXPECT_EQ(image.GetPixel(11, 5), kRed);
}

TEST_F(DIBSectionTest, DrawingOutHonoursOriginSizeAndTransparency) {
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(20, 16, 1, 24));
    image.Clear(kRed);
    image.SetPixel(12, 12, kBlue);
    {
        Canvas canvas(40, 40);
        const POINT origin{10, 10};
        // The origin is the image pixel that lands on the target point, so pixel (12, 12) shows up
        // at (2, 2). What lies right of or below the image's end isn't drawn, and the white canvas
        // stays there.
        ASSERT_TRUE(image.Draw(canvas.dc, POINT{0, 0}, &origin));
        EXPECT_EQ(GetPixel(canvas.dc, 9, 5), kRed);    // width - 10 = 10 columns
        EXPECT_EQ(GetPixel(canvas.dc, 10, 5), kWhite);
        EXPECT_EQ(GetPixel(canvas.dc, 5, 5), kRed);    // height - 10 = 6 rows
        EXPECT_EQ(GetPixel(canvas.dc, 5, 6), kWhite);
        EXPECT_EQ(GetPixel(canvas.dc, 2, 2), kBlue);
    }
    // Transparent drawing: CLR_NONE and an absent colour draw everything;
    // the transparent colour leaves the destination alone.
    for (const COLORREF transparent : {static_cast<COLORREF>(CLR_NONE), RGB(1, 2, 3), kRed}) {
        Canvas canvas(30, 30);
        const RECT under{0, 0, 30, 30};
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(canvas.dc, &under, green);
        DeleteObject(reinterpret_cast<HGDIOBJ>(green));
        // Drawn at (2, 2), the 20 x 16 image covers columns 2 to 21 and rows 2 to 17. The blue
        // pixel moves from (12, 12) to (14, 14), and (25, 25) lies outside, so it stays green in
        // all three rounds.
        ASSERT_TRUE(image.DrawTransparent(canvas.dc, POINT{2, 2}, transparent));
        EXPECT_EQ(GetPixel(canvas.dc, 5, 5), transparent == kRed ? RGB(0, 255, 0) : kRed) << transparent;
        EXPECT_EQ(GetPixel(canvas.dc, 14, 14), kBlue) << transparent;
        EXPECT_EQ(GetPixel(canvas.dc, 25, 25), RGB(0, 255, 0)) << transparent;
    }
    // The last round treated red as transparent; drawing that way must leave the image's own
    // pixels as they were.
    EXPECT_EQ(image.GetPixel(5, 5), kRed);
    // Through a mask: its 1 bits are left out.
    std::vector<BYTE> rows(2 * 16, 0x00);
    rows[0] = 0xFF;  // the first 8 pixels of the top row
    // CreateBitmap takes rows padded to 16 bits, so a 16-pixel monochrome row is 2 bytes and the
    // 16 rows fill the 32-byte vector exactly.
    const HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, rows.data());
    Canvas canvas(30, 30);
    const POINT origin{0, 0};
    const SIZE size{16, 16};
    ASSERT_TRUE(image.DrawTransparent(canvas.dc, POINT{0, 0}, mask, &origin, &size));
    // Pixel (3, 0) lies under a 1 bit and keeps the canvas's white. Pixel (9, 0) in the same row
    // and (3, 1) in the next lie under 0 bits and are drawn.
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 9, 0), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 1), kRed);
    DeleteObject(reinterpret_cast<HGDIOBJ>(mask));
}

TEST_F(DIBSectionTest, ResizeCropsOrExtendsWithoutScaling) {
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(6, 6, 1, 8));
    image.SetPixel(1, 1, kRed);
    image.SetPixel(4, 4, kBlue);
    CDIBSection larger;
    // Extending is tried on a copy, so the cropping further down still starts from the 6 x 6 image
    // with its blue pixel.
    ASSERT_TRUE(larger.Copy(image));
    ASSERT_TRUE(larger.Resize(10, 8, 1, 8));
    EXPECT_EQ(larger.GetWidth(), 10);
    EXPECT_EQ(larger.GetHeight(), 8);
    EXPECT_EQ(larger.GetPixel(1, 1), kRed);
    // The added area on the right and at the bottom is filled with white, while the old pixels
    // keep their places from the top left.
    EXPECT_EQ(larger.GetPixel(9, 7), kWhite);
    const POINT origin{3, 3};
    // The origin names the old pixel that becomes the new top left, so blue moves from (4, 4) to
    // (1, 1). The depth drops from 8 to 4 bits in the same call, and blue survives because the
    // 16-colour table holds it.
    ASSERT_TRUE(image.Resize(3, 3, 1, 4, &origin));
    EXPECT_EQ(image.GetBitCount(), 4);
    EXPECT_EQ(image.GetPixel(1, 1), kBlue);
    EXPECT_EQ(image.GetPixel(0, 0), kWhite);
}

TEST_F(DIBSectionTest, SaveWritesTheLayoutAndLoadReadsItBack) {
    struct Case {
        int bits;
        // The 58 is the 14-byte file header, the 40-byte info header and 4 filler bytes; the
        // colour table adds 4 bytes an entry. For 4 bits that is 58 + 16 x 4 = 122.
        DWORD offBits;
    };
    // 58 + 4 x table entries: 16 for 4 bits, 8 for an 8-colour image.
    for (const Case c : {Case{4, 122}, Case{3, 90}, Case{8, 1082}, Case{24, 58}}) {
        CDIBSection image;
        ASSERT_TRUE(image.CreateBitmap(13, 7, 1, c.bits));
        image.DrawLine(POINT{0, 0}, POINT{12, 6}, 1, kRed);
        image.SetPixel(5, 1, kBlue);
        const std::string file = path("saved.bmp");
        ASSERT_TRUE(image.Save(file.c_str()));
        const std::vector<BYTE> bytes = readAll(file);
        BITMAPFILEHEADER header;
        ASSERT_GE(bytes.size(), sizeof header);
        std::memcpy(&header, bytes.data(), sizeof header);
        // The file header is a packed structure, and the EXPECT macros take their arguments by
        // reference, which can't bind to its members. The fields are therefore copied into plain
        // variables first.
        const WORD type = header.bfType;
        const DWORD offBits = header.bfOffBits, fileSize = header.bfSize;
        EXPECT_EQ(type, 0x4D42);
        EXPECT_EQ(offBits, c.offBits) << c.bits;
        EXPECT_EQ(bytes.size(), image.GetImageSize() + c.offBits) << c.bits;
        EXPECT_EQ(fileSize, bytes.size());
        // The filler comes after the colour table, right before the pixels. The check looks at its
        // first and last bytes.
        EXPECT_EQ(bytes[c.offBits - 4] | bytes[c.offBits - 1], 0) << "the filler is zero";
        CDIBSection loaded;
        ASSERT_TRUE(loaded.Load(file.c_str())) << c.bits;
        EXPECT_EQ(loaded.GetBitCount(), image.GetBitCount());
        EXPECT_EQ(loaded.GetColorTableSize(), image.GetColorTableSize());
        EXPECT_EQ(std::memcmp(loaded.GetColorTable(), image.GetColorTable(), sizeof(RGBQUAD) * image.GetColorTableSize()), 0);
        // GDI may hold drawing calls back in a batch, so it is flushed before the pixel memory is
        // read directly.
        GdiFlush();
        EXPECT_EQ(std::memcmp(loaded.GetDIBits(), image.GetDIBits(), image.GetImageSize()), 0) << c.bits;
        EXPECT_EQ(loaded.GetPixel(5, 1), image.GetPixel(5, 1));
        // The first 8 standard colours have no full blue, so the 8-colour image stored its
        // nearest, dark blue, already when the pixel was set. The file keeps that value.
        EXPECT_EQ(loaded.GetPixel(5, 1), c.bits == 3 ? RGB(0, 0, 128) : kBlue);
        std::remove(file.c_str());
    }
}

TEST_F(DIBSectionTest, LoadRefusesDamagedFiles) {
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(4, 4, 1, 8));
    const std::string file = path("good.bmp");
    ASSERT_TRUE(image.Save(file.c_str()));
    const std::vector<BYTE> good = readAll(file);
    // Writes a 32-bit field at a byte offset into the file. The copy avoids an unaligned store,
    // since fields such as the one at offset 10 don't lie on a 4-byte boundary.
    auto put32 = [](std::vector<BYTE>& b, std::size_t at, DWORD v) { std::memcpy(b.data() + at, &v, 4); };
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
    };
    // Offsets count from the start of the file, so an info header field sits at 14 plus its own
    // offset: width at 18, height at 22, bit count at 28, compression at 30, colours used at 46.
    // The pixel offset at 10 belongs to the file header. The 2^31 case multiplies 0x10000 by
    // 0x8000 at one byte a pixel, one more than a signed 32-bit size holds.
    const Case cases[] = {
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"info header of 12 bytes", [&](auto& b) { put32(b, 14, 12); }},
        {"info header of 108 bytes", [&](auto& b) { put32(b, 14, 108); }},
        {"width 0", [&](auto& b) { put32(b, 18, 0); }},
        {"negative height", [&](auto& b) { put32(b, 22, static_cast<DWORD>(-4)); }},
        {"bit count 7", [](auto& b) { b[28] = 7; }},
        {"more colours than the depth holds", [&](auto& b) { put32(b, 46, 300); }},
        {"run-length compression", [&](auto& b) { put32(b, 30, 1); }},
        {"rows cut short", [](auto& b) { b.resize(b.size() - 1); }},
        {"pixels past the end", [&](auto& b) { put32(b, 10, static_cast<DWORD>(b.size() + 10)); }},
        {"pixels of 2^31 bytes", [&](auto& b) { put32(b, 18, 0x10000); put32(b, 22, 0x8000); }},
        {"colour table cut short", [](auto& b) { b.resize(200); }},
        {"empty file", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        // Each case starts from the undamaged bytes, so a refusal can be put down to that one
        // change.
        std::vector<BYTE> bytes = good;
        c.damage(bytes);
        writeAll(file, bytes);
        CDIBSection loaded;
        EXPECT_FALSE(loaded.Load(file.c_str())) << c.what;
        EXPECT_FALSE(loaded.IsValid()) << c.what;
    }
    EXPECT_FALSE(image.Load(path("missing.bmp").c_str()));
    std::remove(file.c_str());
}

// A short colour table (colours used below 2^bits) is read as such, so the
// pixels start where the file says.
TEST_F(DIBSectionTest, LoadReadsShortColourTables) {
    // The file is 70 bytes: both headers, a table of two entries and two rows of 2 pixels, each
    // padded to 4 bytes. The zeros make every pixel index 0 until one is changed.
    std::vector<BYTE> bytes(14 + 40 + 2 * 4 + 4 * 2, 0);
    BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(bytes.size()), 0, 0, 14 + 40 + 8};
    BITMAPINFOHEADER ih{40, 2, 2, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
    std::memcpy(bytes.data(), &fh, 14);
    std::memcpy(bytes.data() + 14, &ih, 40);
    // An RGBQUAD lists blue, green, red, so the 255 in third place makes the first entry red.
    const RGBQUAD table[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};  // red, blue
    std::memcpy(bytes.data() + 54, table, sizeof table);
    // Offset 62 is 14 + 40 + 8, right after the short table. A reader that assumed 256 entries
    // would look at 14 + 40 + 1024 = 1078, past the end. Rows are stored bottom up, so this byte
    // is pixel (0, 1).
    bytes[62] = 1;  // bottom row: blue, red
    const std::string file = path("short.bmp");
    writeAll(file, bytes);
    CDIBSection loaded;
    ASSERT_TRUE(loaded.Load(file.c_str()));
    EXPECT_EQ(loaded.GetPixel(0, 1), kBlue);
    EXPECT_EQ(loaded.GetPixel(1, 1), kRed);
    EXPECT_EQ(loaded.GetPixel(0, 0), kRed);
    std::remove(file.c_str());
}

struct ClipboardDib {
    std::vector<BYTE> bytes;
    // Needs at least 40 bytes, so check the size first when the DIB may be missing. The reference
    // points into the vector and ends when bytes is assigned again.
    const BITMAPINFOHEADER& header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data()); }
};

// Returns an empty DIB when the clipboard can't be opened or holds no CF_DIB.
ClipboardDib clipboardDib() {
    ClipboardDib dib;
    if (!OpenClipboard(nullptr)) return dib;
    if (const HGLOBAL block = ::GetClipboardData(CF_DIB)) {
        const auto* data = static_cast<const BYTE*>(GlobalLock(block));
        // The block belongs to the clipboard, so its bytes are copied out while it is locked and
        // it isn't freed here. The count is the block's own size, not one worked out from the
        // header.
        dib.bytes.assign(data, data + GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return dib;
}

TEST_F(DIBSectionTest, CopyToClipboardWritesTheImagesFormat) {
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(10, 6, 1, 16));
    image.SetPixel(2, 1, kRed);
    // Right and bottom are exclusive, so the part is 4 x 3 pixels and starts exactly at the red
    // pixel.
    const RECT part{2, 1, 6, 4};
    ASSERT_TRUE(image.CopyToClipboard(&part));
    ClipboardDib dib = clipboardDib();
    // With BI_BITFIELDS three 4-byte colour masks follow the 40-byte header, so pixels start at
    // 52. The masks describe 5 bits of red, 6 of green and 5 of blue.
    ASSERT_GE(dib.bytes.size(), 52u);
    EXPECT_EQ(dib.header().biCompression, static_cast<DWORD>(BI_BITFIELDS));
    EXPECT_EQ(dib.header().biWidth, 4);
    EXPECT_EQ(dib.header().biHeight, 3);
    DWORD masks[3];
    std::memcpy(masks, dib.bytes.data() + 40, sizeof masks);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(masks[1], 0x07E0u);
    EXPECT_EQ(masks[2], 0x001Fu);
    // The part's top-left pixel is the first of the last row stored.
    const std::size_t topRow = 52 + 2 * 8;
    EXPECT_EQ(dib.bytes[topRow] | dib.bytes[topRow + 1] << 8, 0xF800);

    CDIBSection colour;
    ASSERT_TRUE(colour.CreateBitmap(5, 5, 1, 24));
    ASSERT_TRUE(colour.CopyToClipboard());
    dib = clipboardDib();
    EXPECT_EQ(dib.header().biCompression, static_cast<DWORD>(BI_RGB));
    // Five 3-byte pixels make 15 bytes, padded to 16 a row. The total of 120 also shows that the
    // clipboard form has no filler before the pixels, unlike a saved file.
    EXPECT_EQ(dib.bytes.size(), 40u + 16 * 5);  // no colour table

    CDIBSection palette;
    ASSERT_TRUE(palette.CreateBitmap(5, 5, 1, 4));
    palette.SetPixel(0, 0, kBlue);
    ASSERT_TRUE(palette.CopyToClipboard());
    dib = clipboardDib();
    EXPECT_EQ(std::memcmp(dib.bytes.data() + 40, palette.GetColorTable(), 16 * 4), 0);
}

TEST_F(DIBSectionTest, PastingAMonochromeDibNeedsNoConversion) {
    bool asked = false;
    // The script would run only if a dialog opened, so asked staying false shows that the paste
    // went through without a question.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        asked = true;
        pilot.press(IDCANCEL);
    });
    CDIBSection source;
    ASSERT_TRUE(source.CreateBitmap(4, 3, 1, 1));
    source.SetPixel(1, 0, RGB(0, 0, 0));
    ASSERT_TRUE(source.CopyToClipboard());
    CDIBSection target;
    ASSERT_TRUE(target.CreateBitmap(8, 8, 1, 4));
    target.Clear(kRed);
    const RECT where{2, 2, 8, 8};
    // The rectangle gives the place, not a size to stretch to: the 4 x 3 source lands on columns 2
    // to 5 and rows 2 to 4, and its black pixel (1, 0) on (3, 2).
    ASSERT_TRUE(target.GetClipDitheredData(&where));
    EXPECT_EQ(target.GetPixel(3, 2), RGB(0, 0, 0));
    EXPECT_EQ(target.GetPixel(2, 2), kWhite);
    EXPECT_EQ(target.GetPixel(5, 4), kWhite);
    EXPECT_EQ(target.GetPixel(6, 5), kRed);  // past the pasted 4 x 3
    EXPECT_EQ(target.GetPixel(1, 1), kRed);
    EXPECT_FALSE(asked);
    // The script was never used and would otherwise wait for the next dialog, in whatever test
    // opens it.
    win32::clearDialogScripts();
}

TEST_F(DIBSectionTest, PastingADeeperDibAsksForItsConversion) {
    CDIBSection source;
    ASSERT_TRUE(source.CreateBitmap(6, 4, 1, 4));
    source.SetPixel(1, 1, kRed);
    ASSERT_TRUE(source.CopyToClipboard());
    CDIBSection target;
    ASSERT_TRUE(target.CreateBitmap(10, 10, 1, 8));
    // A script has to be queued before the call, because the paste doesn't return until the
    // conversion dialog is closed. The count of 0 pending scripts afterwards shows that the dialog
    // did open.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_FALSE(target.GetClipDitheredData());
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_EQ(target.GetPixel(1, 1), kWhite);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    EXPECT_TRUE(target.GetClipDitheredData());
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    // The conversion may pick another shade than the source's red, so the test asks only that the
    // pixel is no longer white.
    EXPECT_NE(target.GetPixel(1, 1), kWhite);
    EXPECT_EQ(target.GetPixel(8, 8), kWhite);
}

TEST_F(DIBSectionTest, PastingADamagedDibChangesNothing) {
    // A header that claims more rows than the block holds.
    const HGLOBAL block = GlobalAlloc(GHND, 40 + 8 + 4);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *header = BITMAPINFOHEADER{40, 8, 100, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // On success the clipboard owns the block, so the test neither frees nor touches it from here
    // on.
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
    CDIBSection target;
    ASSERT_TRUE(target.CreateBitmap(8, 8, 1, 8));
    EXPECT_FALSE(target.GetClipDitheredData());
    EXPECT_EQ(target.GetPixel(0, 0), kWhite);
}

TEST_F(DIBSectionTest, BitmapPasteKeepsTransparentPixelsOut) {
    Canvas picture(3, 2);
    SetPixel(picture.dc, 0, 0, kRed);
    // A bitmap can be selected into one DC at a time, so it is taken out of the canvas before it
    // is handed over.
    SelectObject(picture.dc, picture.old);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardBitmap(picture.bitmap);
    CloseClipboard();
    // Selecting it again restores the state the Canvas destructor expects, with old holding the
    // DC's original bitmap.
    picture.old = SelectObject(picture.dc, reinterpret_cast<HGDIOBJ>(picture.bitmap));
    EXPECT_TRUE(CDIBSection::IsDataAvailable());
    EXPECT_EQ(CDIBSection::ClipboardImageSize().cx, 3);
    EXPECT_EQ(CDIBSection::ClipboardImageSize().cy, 2);
    CDIBSection target;
    ASSERT_TRUE(target.CreateBitmap(6, 6, 1, 24));
    target.Clear(kBlue);
    const RECT where{1, 1, 6, 6};
    // The picture covers columns 1 to 3 and rows 1 to 2. Only its red pixel differs from the
    // transparent white, so it is the only one that reaches the target.
    ASSERT_TRUE(target.GetTransparentClipboardData(&where, kWhite));
    EXPECT_EQ(target.GetPixel(1, 1), kRed);
    EXPECT_EQ(target.GetPixel(2, 1), kBlue);  // white in the picture
    EXPECT_EQ(target.GetPixel(5, 5), kBlue);  // not covered by it
}

}  // namespace
