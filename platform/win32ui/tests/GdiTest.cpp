// GDI over QPainter on memory DCs: fills, shapes, blits, text, fonts, and the
// decoding of packed DIBs from hostile bytes.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace {

// Draws on a 40 x 30 bitmap in a memory DC and reads single pixels back to check fills, shapes,
// blits and text. Each GdiTest case starts from a fresh white bitmap, so an untouched pixel is one
// that equals white. Pens, brushes and fonts selected by a test are replaced in the DC before they
// are deleted. The DIB and stock object tests use no DC: the first feeds bytes built by packedDib
// to the decoder, whole, cut short and with one byte changed.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 40, 30);
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        const RECT all{0, 0, 40, 30};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        // The bitmap must leave the DC before it can be deleted; the BitBlt test checks that
        // deleting a selected one fails.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

constexpr COLORREF white = RGB(255, 255, 255);

TEST_F(GdiTest, FillsAndFramesCoverTheRectangleWithoutItsRightAndBottomEdges) {
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Covers columns 2 to 5 and rows 3 to 7, so (5, 7) is the last pixel inside, and (6, 7) and
    // (5, 8) are the first ones outside.
    const RECT box{2, 3, 6, 8};
    EXPECT_TRUE(FillRect(dc, &box, red));
    EXPECT_EQ(GetPixel(dc, 2, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 7), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 6, 7), white);
    EXPECT_EQ(GetPixel(dc, 5, 8), white);
    // A system-colour brush is COLOR_x + 1.
    const RECT face{10, 10, 12, 12};
    // The handle is a small number rather than a created object, so there is nothing to delete
    // afterwards.
    FillRect(dc, &face, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(GetPixel(dc, 10, 10), GetSysColor(COLOR_BTNFACE));
    const RECT frame{20, 2, 30, 12};
    // The frame is one pixel thick and lies inside the rectangle: columns 20 and 29, rows 2 and
    // 11. The middle stays as it was.
    FrameRect(dc, &frame, red);
    EXPECT_EQ(GetPixel(dc, 20, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 29, 11), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 25, 6), white);
    DeleteObject(reinterpret_cast<HGDIOBJ>(red));
}

TEST_F(GdiTest, RectangleUsesTheSelectedPenAndBrush) {
    const HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(blue));
    const HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(green));
    // A new memory DC holds the stock black pen, which SelectObject hands back as the previous
    // one.
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    // The outline runs along columns 5 and 14 and rows 5 and 11, in the pen's colour; the brush
    // fills what lies between.
    Rectangle(dc, 5, 5, 15, 12);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 14, 11), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 15, 12), white);
    EXPECT_EQ(GetPixel(dc, 9, 8), RGB(0, 255, 0));
    // LineTo starts at the current position, which this sets. The line covers columns 0 to 9 of
    // row 20.
    MoveToEx(dc, 0, 20, nullptr);
    LineTo(dc, 10, 20);
    EXPECT_EQ(GetPixel(dc, 9, 20), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 10, 20), white);  // the end point stays out
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(blue)));
    EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(green)));
    // The first deletion ended the handle, so a second one has to fail.
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(blue)));
}

TEST_F(GdiTest, BitBltCopiesAndCombinesBetweenMemoryDCs) {
    const HDC source = CreateCompatibleDC(dc);
    const HBITMAP picture = CreateCompatibleBitmap(dc, 4, 4);
    SelectObject(source, reinterpret_cast<HGDIOBJ>(picture));
    const RECT all{0, 0, 4, 4};
    const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    FillRect(source, &all, yellow);
    EXPECT_TRUE(BitBlt(dc, 10, 10, 4, 4, source, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 13, 13), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(dc, 14, 14), white);
    const HBRUSH cyan = CreateSolidBrush(RGB(0, 255, 255));
    const RECT target{20, 20, 24, 24};
    FillRect(dc, &target, cyan);
    // SRCAND combines the channels bit by bit: cyan (0, 255, 255) and yellow (255, 255, 0) leave
    // (0, 255, 0).
    BitBlt(dc, 20, 20, 4, 4, source, 0, 0, SRCAND);
    EXPECT_EQ(GetPixel(dc, 21, 21), RGB(0, 255, 0));
    // Four pixels are stretched to eight, so (7, 7) comes from source pixel (3, 3).
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 8, 8, source, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 255, 0));
    // A bitmap lives in one DC at a time and is not deleted while selected.
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(picture)), nullptr);
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(picture)));
    // Deleting the DC releases the picture selected into it, so the deletion that failed just
    // before now succeeds.
    DeleteDC(source);
    EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(picture)));
    DeleteObject(reinterpret_cast<HGDIOBJ>(yellow));
    DeleteObject(reinterpret_cast<HGDIOBJ>(cyan));
}

TEST_F(GdiTest, TextIsMeasuredAndDrawnWithTheSelectedFont) {
    LOGFONT small{};
    // A negative height asks for the character height without internal leading. The measured line
    // height can therefore be larger than 10, and is compared with tmHeight instead of a fixed
    // number.
    small.lfHeight = -10;
    std::strcpy(small.lfFaceName, "Arial");
    LOGFONT large = small;
    large.lfHeight = -20;
    const HFONT smallFont = CreateFontIndirect(&small);
    const HFONT largeFont = CreateFontIndirect(&large);
    SIZE smallSize{}, largeSize{};
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(smallFont));
    ASSERT_TRUE(GetTextExtentPoint32(dc, "Pavimo", 6, &smallSize));
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, smallSize.cy);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(largeFont));
    GetTextExtentPoint32(dc, "Pavimo", 6, &largeSize);
    EXPECT_GT(largeSize.cx, smallSize.cx);
    EXPECT_GT(largeSize.cy, smallSize.cy);
    LOGFONT back{};
    // GetObject returns the number of bytes it filled in, here a whole LOGFONT.
    EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(largeFont), sizeof back, &back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -20);
    EXPECT_STREQ(back.lfFaceName, "Arial");

    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, 0, 0, "WW", 2);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));  // the opaque background
    RECT measured{0, 0, 200, 0};
    // With DT_CALCRECT the text is measured and not drawn; -1 means it ends at its terminator. The
    // newline starts a second line, and the check below allows two pixels less than two full line
    // heights.
    const int height = DrawText(dc, "Two\nlines", -1, &measured, DT_CALCRECT);
    EXPECT_GE(height, 2 * largeSize.cy - 2);
    // The large font is still selected, so a stock font takes its place before the deletion. The
    // small one was already replaced above.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(reinterpret_cast<HGDIOBJ>(smallFont));
    DeleteObject(reinterpret_cast<HGDIOBJ>(largeFont));
}

// Lays out header, palette and pixels back to back, as a packed DIB has them, with no file header
// in front. The zero fields mean no compression and a full palette for the bit depth; a positive
// height means the bottom row comes first.
std::vector<BYTE> packedDib(int width, int height, WORD bits, std::vector<BYTE> palette, std::vector<BYTE> pixels) {
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, bits, 0, 0, 0, 0, 0, 0};
    std::vector<BYTE> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

TEST(DibDecodeTest, PackedDibsDecodeAndDamagedOnesAreRefused) {
    // 2 x 2, 1 bit: palette black and white; bottom row "10", top row "01".
    const auto mono = packedDib(2, 2, 1, {0, 0, 0, 0, 255, 255, 255, 0}, {0x80, 0, 0, 0, 0x40, 0, 0, 0});
    // Rows are padded to four bytes. The first, 0x80, is the bottom row with its left pixel white,
    // read back at (0, 1); the second, 0x40, is the top row with its right pixel white, at (1, 0).
    const HBITMAP bitmap = win32::bitmapFromPackedDib(mono.data(), mono.size());
    ASSERT_NE(bitmap, nullptr);
    const QImage* image = win32::imageOfBitmap(bitmap);
    EXPECT_EQ(image->pixel(0, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image->pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image->pixel(1, 0), qRgb(255, 255, 255));
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));

    // The whole DIB has 40 + 8 + 8 = 56 bytes. Every shorter length must be refused, even 55,
    // which lacks nothing but a padding byte of the last row.
    for (std::size_t length = 0; length < mono.size(); ++length)
        EXPECT_EQ(win32::bitmapFromPackedDib(mono.data(), length), nullptr) << length;

    // One header byte is replaced per case, and numbers are little-endian. Width occupies bytes 4
    // to 7, so 0x80 at offset 7 sets its sign; height occupies 8 to 11, so 0x7F at offset 11 makes
    // it 0x7F000002 = 2130706434 rows.
    struct Damage {
        const char* what;
        std::size_t offset;
        BYTE value;
    };
    for (const Damage d : {Damage{"header size", 0, 0x30}, Damage{"bit depth", 14, 3}, Damage{"compression", 16, 1},
                           Damage{"negative width", 7, 0x80}, Damage{"huge height", 11, 0x7F}}) {
        std::vector<BYTE> damaged = mono;
        damaged[d.offset] = d.value;
        EXPECT_EQ(win32::bitmapFromPackedDib(damaged.data(), damaged.size()), nullptr) << d.what;
    }
}

TEST(GdiObjectsTest, StockObjectsAndSystemColoursAreFixed) {
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // ignored for stock objects
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // Reading the brush back as a LOGBRUSH shows its colour without drawing with it.
    LOGBRUSH brush{};
    GetObject(reinterpret_cast<HGDIOBJ>(GetSysColorBrush(COLOR_HIGHLIGHT)), sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, GetSysColor(COLOR_HIGHLIGHT));
}

// Text output that the data model's texts use: clipping to a rectangle,
// ABC widths, and characters spaced by explicit advances.
TEST_F(GdiTest, TextIsClippedSpacedAndMeasuredByCharacterWidths) {
    LOGFONT font{};
    font.lfHeight = -20;
    font.lfWeight = FW_BOLD;
    std::strcpy(font.lfFaceName, "Arial");
    const HFONT bold = CreateFontIndirect(&font);
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bold));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));

    ABC widths[2]{};
    // Both ends of the range count, so 'M' to 'N' fills two entries; a range that runs backwards
    // is refused below.
    ASSERT_TRUE(GetCharABCWidths(dc, 'M', 'N', widths));
    SIZE extent{};
    GetTextExtentPoint32(dc, "M", 1, &extent);
    // The A and C widths can be negative, while abcB is unsigned. Casting it keeps the sum signed.
    EXPECT_EQ(widths[0].abcA + static_cast<int>(widths[0].abcB) + widths[0].abcC, extent.cx);
    EXPECT_FALSE(GetCharABCWidths(dc, 'N', 'M', widths));

    // Counts the pixels that are not white in columns from to to - 1, over the full height of the
    // bitmap.
    auto darkColumns = [this](int from, int to) {
        int dark = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 30; ++y) dark += GetPixel(dc, x, y) != white;
        return dark;
    };
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 30), SIMPLEREGION);
    TextOut(dc, 0, 0, "MMMM", 4);
    EXPECT_GT(darkColumns(0, 10), 0);
    EXPECT_EQ(darkColumns(10, 40), 0);
    // Without lifting the clip, the white fill below would not reach columns 10 to 39.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), NULLREGION);

    const RECT all{0, 0, 40, 30};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The advances take the place of the font's own widths. The first puts the second "I" at x =
    // 30; the last has no character after it to move.
    const int advances[2] = {30, 30};
    ExtTextOut(dc, 0, 0, 0, nullptr, "II", 2, advances);
    EXPECT_GT(darkColumns(0, 15), 0);
    EXPECT_EQ(darkColumns(15, 30), 0);  // the second character starts 30 to the right
    EXPECT_GT(darkColumns(30, 40), 0);

    SelectObject(dc, oldFont);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bold));
}

}  // namespace
