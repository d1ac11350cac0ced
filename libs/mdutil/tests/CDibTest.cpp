// The bitmap object: filled from a bitmap, drawn back, and the form a mask takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "mdutil/CDib.h"
#include "mdutil/ColourTableEntry.h"
#include "win32ui/application.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace {

// A 24-bit section of the given size filled white with one red pixel at (1, 2).
HBITMAP redDotSection(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes the section bottom-up: its first row in memory is the lowest one on
    // screen, while FillRect and SetPixel still count from the top.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(section));
    RECT all{0, 0, width, height};
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(reinterpret_cast<HGDIOBJ>(white));
    SetPixel(dc, 1, 2, RGB(255, 0, 0));
    // The section must leave this DC before it is handed out, since a bitmap can be selected into
    // one DC at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    return section;
}

class CDibTest : public ::testing::Test {
protected:
    void SetUp() override { win32::ensureGuiApplication(); }
};

TEST_F(CDibTest, InitCopiesTheBitmapAndDisplayDrawsItBack) {
    CBitmap bitmap;
    bitmap.Attach(reinterpret_cast<HGDIOBJ>(redDotSection(5, 4)));
    for (const BOOL topDown : {FALSE, TRUE}) {
        CDib dib;
        // With 0 and 0 the copy keeps the depth of its source, 24 bits, as checked below.
        ASSERT_TRUE(dib.Init(nullptr, &bitmap, 0, 0, topDown));
        EXPECT_EQ(dib.GetWidth(), 5);
        EXPECT_EQ(dib.GetHeight(), 4);
        EXPECT_EQ(dib.GetBitCount(), 24);
        EXPECT_EQ(dib.IsTopDown(), topDown);
        ASSERT_NE(dib.GetBits(), nullptr);
        // Row 2 from the top is stored third from the top or second from the bottom.
        const int row = topDown ? 2 : 1;
        // Five pixels of 3 bytes make 15, padded to a stride of 16; the 3 skips pixel 0. The red
        // pixel is thus at byte 2 * 16 + 3 = 35 top-down and 1 * 16 + 3 = 19 bottom-up.
        const BYTE* red = dib.GetBits() + row * 16 + 3;
        // 24-bit pixels are stored blue, green, red, so index 0 is blue and index 2 is red.
        EXPECT_EQ(red[0], 0);
        EXPECT_EQ(red[2], 255);

        CBitmap target;
        target.Attach(reinterpret_cast<HGDIOBJ>(redDotSection(8, 8)));
        CDC dc;
        dc.Attach(CreateCompatibleDC(nullptr));
        const HGDIOBJ old = SelectObject(dc, target.GetSafeHandle());
        RECT all{0, 0, 8, 8};
        const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        // Blackens the helper's white picture, so that white or red found afterwards can have come
        // from Display alone.
        FillRect(dc, &all, black);
        DeleteObject(reinterpret_cast<HGDIOBJ>(black));
        EXPECT_TRUE(dib.Display(&dc, CPoint(2, 1)));
        // Drawn at (2, 1), the red pixel (1, 2) lands on (3, 3) and the white corner (0, 0) on (2,
        // 1). The pixel at (1, 1) lies just left of the picture and must stay black.
        EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
        SelectObject(dc, old);
        // Detach takes the handle out of the wrapper, so the DC is deleted here and not a second
        // time by the destructor of dc.
        DeleteDC(dc.Detach());
    }
}

TEST_F(CDibTest, MaskFormIsOneBitBlackAndWhite) {
    CBitmap bitmap;
    bitmap.Attach(reinterpret_cast<HGDIOBJ>(redDotSection(5, 4)));
    CDib dib;
    // The arguments 24 and 1 ask for the mask form: the source has 24 bits, the result a single
    // one.
    ASSERT_TRUE(dib.Init(nullptr, &bitmap, 24, 1, FALSE));
    EXPECT_EQ(dib.GetBitCount(), 1);
    // The colour table decides what the bits mean: a clear bit is black and a set bit is white.
    // The red part is enough to tell them apart.
    EXPECT_EQ(dib.m_pBMI->bmiColors[0].rgbRed, 0);
    EXPECT_EQ(dib.m_pBMI->bmiColors[1].rgbRed, 255);
}

TEST_F(CDibTest, RefusedInputLeavesTheObjectAsItWas) {
    CDib dib;
    CBitmap none;
    // Both a missing bitmap and a bitmap object without a handle are refused, here while the
    // object is still empty.
    EXPECT_FALSE(dib.Init(nullptr, nullptr, 0, 0, FALSE));
    EXPECT_FALSE(dib.Init(nullptr, &none, 0, 0, FALSE));
    CBitmap bitmap;
    bitmap.Attach(reinterpret_cast<HGDIOBJ>(redDotSection(5, 4)));
    ASSERT_TRUE(dib.Init(nullptr, &bitmap, 0, 0, FALSE));
    EXPECT_FALSE(dib.Init(nullptr, &bitmap, 3, 0, FALSE));
    BITMAPINFO bad{};
    bad.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // The zero width is the one thing wrong with this header, so it must be the reason for the
    // refusal.
    bad.bmiHeader.biWidth = 0;
    bad.bmiHeader.biHeight = 4;
    bad.bmiHeader.biPlanes = 1;
    bad.bmiHeader.biBitCount = 24;
    BYTE bits[64] = {};
    EXPECT_FALSE(dib.Init(&bad, bits));
    // Still the width of the one load that succeeded: neither the refused value 3 nor the bad
    // header has replaced the picture.
    EXPECT_EQ(dib.GetWidth(), 5);
    CDC dc;
    CDib empty;
    // Nothing was loaded into this bitmap and dc has no handle either, so Display has to report
    // failure.
    EXPECT_FALSE(empty.Display(&dc, CPoint(0, 0)));
}

}  // namespace

namespace {

// A packed 1-bit DIB of 3 x 2 pixels in a global block, cut to `size` bytes
// when that is smaller.
HGLOBAL packedMono(std::size_t size = 0) {
    // 40 bytes of header, 8 of colour table and two rows of 4 bytes make 56; a row of 3 bits is
    // padded to 4 bytes.
    const std::size_t whole = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + 2 * 4;
    // GHND gives zeroed, movable memory: the colours and the top row stay 0, and the block must be
    // locked to get a pointer.
    const HGLOBAL block = GlobalAlloc(GHND, size != 0 ? size : whole);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 3;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 1;
    // A block shorter than the header takes just the part that fits, which the refusal test needs
    // for its 10-byte case.
    std::memcpy(bytes, &header, std::min(sizeof header, GlobalSize(block)));
    // 0xA0 is 1010 0000 in binary and the highest bit is the leftmost pixel. The offset 40 + 8 =
    // 48 is the first stored row.
    if (GlobalSize(block) >= whole) bytes[sizeof header + 8] = 0xA0;  // bottom row: pixels 0 and 2 set
    GlobalUnlock(block);
    return block;
}

TEST_F(CDibTest, APackedBlockIsCopiedAndGivenBackAsANewBlock) {
    const HGLOBAL block = packedMono();
    CDib dib;
    ASSERT_TRUE(dib.Init(block));
    GlobalFree(block);  // the caller's block: the bitmap keeps its own copy
    EXPECT_EQ(dib.GetSize().cx, 3);
    EXPECT_EQ(dib.GetSize().cy, 2);
    EXPECT_EQ(dib.GetColorBits(), 1);
    // Clear pixels become blue and set pixels yellow. This changes the colour table, while the
    // pixel bits must come out as 0xA0 again below.
    dib.SetMonoColors(RGB(0, 0, 255), RGB(255, 255, 0));

    const HGLOBAL copy = dib.MakeCFDIBHandle();
    ASSERT_NE(copy, 0u);
    // The new block has the same packed layout of 56 bytes; the size is asserted before the
    // contents are read at fixed offsets.
    ASSERT_EQ(GlobalSize(copy), sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + 8);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(copy));
    RGBQUAD colours[2];
    std::memcpy(colours, bytes + sizeof(BITMAPINFOHEADER), sizeof colours);
    EXPECT_EQ(colours[0].rgbBlue, 255);
    EXPECT_EQ(colours[1].rgbRed, 255);
    EXPECT_EQ(colours[1].rgbGreen, 255);
    EXPECT_EQ(bytes[sizeof(BITMAPINFOHEADER) + 8], 0xA0);
    GlobalUnlock(copy);

    // Stretched to twice its size, each pixel covers two by two.
    CDib back;
    ASSERT_TRUE(back.Init(copy));
    GlobalFree(copy);
    CBitmap target;
    target.Attach(reinterpret_cast<HGDIOBJ>(redDotSection(8, 8)));
    CDC dc;
    dc.Attach(CreateCompatibleDC(nullptr));
    const HGDIOBJ old = SelectObject(dc, target.GetSafeHandle());
    EXPECT_TRUE(back.Stretch(&dc, CPoint(0, 0), CSize(6, 4)));
    EXPECT_EQ(GetPixel(dc, 0, 3), RGB(255, 255, 0)) << "bottom-left pixel, set";
    EXPECT_EQ(GetPixel(dc, 1, 2), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(dc, 2, 3), RGB(0, 0, 255)) << "bottom-middle pixel, clear";
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 255, 255)) << "outside the rectangle";
    SelectObject(dc, old);
    DeleteDC(dc.Detach());
}

TEST_F(CDibTest, ABlockShorterThanItsPictureIsRefused) {
    CDib dib;
    // The sizes cut the block at three places: 10 bytes inside the header, 40 right after it with
    // no colours or pixels, and 55 one byte short of the full 56.
    for (std::size_t size : {std::size_t{10}, sizeof(BITMAPINFOHEADER), sizeof(BITMAPINFOHEADER) + 8 + 7}) {
        const HGLOBAL block = packedMono(size);
        EXPECT_FALSE(dib.Init(block)) << size;
        GlobalFree(block);
    }
    EXPECT_FALSE(dib.Init(HGLOBAL{}));
    // The object is still empty because all the loads above were refused.
    EXPECT_EQ(dib.MakeCFDIBHandle(), 0u) << "an empty bitmap gives no block";
}

}  // namespace
