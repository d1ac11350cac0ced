// The bitmap object: filled from a bitmap, drawn back, and the form a mask takes.
#include <gtest/gtest.h>

#include "mdutil/CDib.h"
#include "mdutil/ColourTableEntry.h"
#include "win32ui/application.h"
#include "win32ui/gdi_dib.h"

namespace {

// A 24-bit section of the given size filled white with one red pixel at (1, 2).
HBITMAP redDotSection(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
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
        ASSERT_TRUE(dib.Init(nullptr, &bitmap, 0, 0, topDown));
        EXPECT_EQ(dib.GetWidth(), 5);
        EXPECT_EQ(dib.GetHeight(), 4);
        EXPECT_EQ(dib.GetBitCount(), 24);
        EXPECT_EQ(dib.IsTopDown(), topDown);
        ASSERT_NE(dib.GetBits(), nullptr);
        // Row 2 from the top is stored third from the top or second from the bottom.
        const int row = topDown ? 2 : 1;
        const BYTE* red = dib.GetBits() + row * 16 + 3;
        EXPECT_EQ(red[0], 0);
        EXPECT_EQ(red[2], 255);

        CBitmap target;
        target.Attach(reinterpret_cast<HGDIOBJ>(redDotSection(8, 8)));
        CDC dc;
        dc.Attach(CreateCompatibleDC(nullptr));
        const HGDIOBJ old = SelectObject(dc, target.GetSafeHandle());
        RECT all{0, 0, 8, 8};
        const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FillRect(dc, &all, black);
        DeleteObject(reinterpret_cast<HGDIOBJ>(black));
        EXPECT_TRUE(dib.Display(&dc, CPoint(2, 1)));
        EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
        SelectObject(dc, old);
        DeleteDC(dc.Detach());
    }
}

TEST_F(CDibTest, MaskFormIsOneBitBlackAndWhite) {
    CBitmap bitmap;
    bitmap.Attach(reinterpret_cast<HGDIOBJ>(redDotSection(5, 4)));
    CDib dib;
    ASSERT_TRUE(dib.Init(nullptr, &bitmap, 24, 1, FALSE));
    EXPECT_EQ(dib.GetBitCount(), 1);
    EXPECT_EQ(dib.m_pBMI->bmiColors[0].rgbRed, 0);
    EXPECT_EQ(dib.m_pBMI->bmiColors[1].rgbRed, 255);
}

TEST_F(CDibTest, RefusedInputLeavesTheObjectAsItWas) {
    CDib dib;
    CBitmap none;
    EXPECT_FALSE(dib.Init(nullptr, nullptr, 0, 0, FALSE));
    EXPECT_FALSE(dib.Init(nullptr, &none, 0, 0, FALSE));
    CBitmap bitmap;
    bitmap.Attach(reinterpret_cast<HGDIOBJ>(redDotSection(5, 4)));
    ASSERT_TRUE(dib.Init(nullptr, &bitmap, 0, 0, FALSE));
    EXPECT_FALSE(dib.Init(nullptr, &bitmap, 3, 0, FALSE));
    BITMAPINFO bad{};
    bad.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bad.bmiHeader.biWidth = 0;
    bad.bmiHeader.biHeight = 4;
    bad.bmiHeader.biPlanes = 1;
    bad.bmiHeader.biBitCount = 24;
    BYTE bits[64] = {};
    EXPECT_FALSE(dib.Init(&bad, bits));
    EXPECT_EQ(dib.GetWidth(), 5);
    CDC dc;
    CDib empty;
    EXPECT_FALSE(empty.Display(&dc, CPoint(0, 0)));
}

}  // namespace
