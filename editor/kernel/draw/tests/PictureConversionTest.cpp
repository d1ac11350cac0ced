/*
 * Tests the conversions that fit DIBs to a panel: palette choice, scaling, colour reduction, grey
 * swapping, mono rendering, combining and the picture services offered to the model. Helpers build
 * small DIBs through QImage, and others read the results back from the raw bytes, so that layout
 * and pixels can be checked apart from the conversion code. What the draw functions answer depends
 * on shared state: the TestPanel's depth and capability, the display colours and the imaging
 * control. Much of the checking concerns handle ownership, since a conversion may return a new
 * block, hand back its source or free it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../core/tests/TestPanel.h"
#include "DibFunctions.h"
#include "draw/DibConversion.h"
#include "draw/ModelPictureServices.h"
#include "drawcore/PanelColours.h"
#include "imaging/Dib.h"
#include "model/pages/DibLayout.h"
#include "modelservices/PanelDescription.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace {

using Panel = drawtest::TestPanel;

// COLORREF keeps red in the low byte, QRgb in the third: 0x0000FF becomes qRgb(255, 0, 0).
QRgb AsQRgb(DWORD colour) { return qRgb(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF); }

// A palette DIB of `bits` whose pixels run through the table's indexes.
HGLOBAL MakePaletteDib(int bits, const model::ColourTable& table, int width = 6, int height = 3) {
    QImage image(width, height, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (DWORD colour : table) colours.push_back(AsQRgb(colour));
    image.setColorTable(colours);
    // The default 6 x 3 picture has 18 pixels, so a 16-entry table is used in full and the last
    // two pixels wrap to indexes 0 and 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<uint>((x + y * width) % table.size()));
    return imaging::toDibHandle({image, bits});
}

HGLOBAL MakeTrueColourDib(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 40 % 256, y * 60 % 256, 128));
    return imaging::toDibHandle({image, 24});
}

// Expects rather than asserts, because a fatal assertion cannot be used in a function that returns
// a value. An unreadable DIB gives an empty layout and a failed test.
model::DibLayout LayoutOf(HGLOBAL dib) {
    const auto layout = model::ReadDibLayout(win32::resolve(dib, GlobalSize(dib)));
    EXPECT_TRUE(layout.has_value());
    return layout.value_or(model::DibLayout{});
}

std::span<BYTE> BytesOf(HGLOBAL dib) { return win32::resolve(dib, GlobalSize(dib)); }

// Skips the header and colour table and stops at the image size, so spare bytes at the end of the
// global block are left out.
std::span<BYTE> PixelsOf(HGLOBAL dib) {
    const model::DibLayout layout = LayoutOf(dib);
    return BytesOf(dib).subspan(layout.headerSize + layout.paletteSize, layout.imageSize);
}

class PictureConversionTest : public ::testing::Test {
protected:
    PictureConversionTest() {
        // A black background with a white foreground, the dark display that the tests start from.
        draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0});
    }
    ~PictureConversionTest() override {
        // Display colours outlive the fixture, so a test that made the display bright must not
        // pass that on.
        draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0});
        for (HGLOBAL dib : owned) GlobalFree(dib);
    }
    // Registers a handle to be freed once, at the end of the test. A handle must not be registered
    // twice, nor stay registered after a call that frees it. Null results pass through unrecorded,
    // so calls can be wrapped before they are checked.
    HGLOBAL Own(HGLOBAL dib) {
        if (dib) owned.push_back(dib);
        return dib;
    }

    Panel panel;
    std::vector<HGLOBAL> owned;
};

TEST_F(PictureConversionTest, PaletteTablesFollowThePanelModel) {
    // Drops the top byte, which is not part of the colour.
    const auto rgb = [](DWORD colour) { return colour & 0xFFFFFF; };
    // Entry 73 differs in the default, alternative and reduction tables, so one index tells the
    // three apart.
    EXPECT_EQ(rgb(draw::GetPaletteTable(8, 0)[73]), 0x805656u);  // R 56, G 56, B 80 by the level rule
    panel.capability = draw::kAlternative256Capability;
    EXPECT_EQ(rgb(draw::GetPaletteTable(8, 0)[73]), 0x808080u);  // the alternative set's grey
    EXPECT_EQ(rgb(draw::Reduction256Colours()[73]), 0x554848u);

    EXPECT_EQ(rgb(draw::GetPaletteTable(4, 0)[7]), 0x808080u);
    EXPECT_EQ(rgb(draw::GetPaletteTable(4, 0)[8]), 0xC0C0C0u);
    // The second argument picks the order of the two greys: with 0 the dark grey is at 7, with 1
    // the light grey is.
    EXPECT_EQ(rgb(draw::GetPaletteTable(4, 1)[7]), 0xC0C0C0u);
    EXPECT_EQ(rgb(draw::GetPaletteTable(2, 0)[15]), 0xFFFFFFu);  // other depths: 16 colours
    EXPECT_EQ(draw::GetPaletteTable(3, 0).size(), 8u);

    // A dark panel shows black and its foreground; a bright one its
    // background and black.
    draw::SetDisplayColours({0x103010, 0, 0, 0, 0x40FF40, 0, 0});
    EXPECT_EQ(draw::GetPaletteTable(1, 0), (model::ColourTable{0, 0x40FF40}));
    draw::SetDisplayColours({0xE0FFE0, 0, 0, 0, 0x202020, 0, 0});
    EXPECT_TRUE(draw::IsBrightDisplay());
    EXPECT_EQ(draw::GetPaletteTable(1, 0), (model::ColourTable{0xE0FFE0, 0}));
}

TEST_F(PictureConversionTest, NearestColourPrefersTheLowerIndexOnATie) {
    // The values are out of brightness order on purpose of the tie check: 0x30 lies 0x10 from
    // entry 1 (0x40) and entry 2 (0x20), and the lower index wins although its value is higher.
    const model::ColourTable table{0x000000, 0x000040, 0x000020};
    EXPECT_EQ(draw::FindNearestColorIndex(0x000020, table), 2);
    EXPECT_EQ(draw::FindNearestColorIndex(0x000030, table), 1);   // 0x10 from both 0x20 and 0x40
    EXPECT_EQ(draw::FindNearestColorIndex(0x000010, table), 0);   // 0x10 from 0 and 0x20
    EXPECT_EQ(draw::FindNearestColorIndex(0x123456, {}), -1);
}

TEST_F(PictureConversionTest, StretchAtOwnSizeHandsTheSourceBackUnlessTheDisplayIsBright) {
    const HGLOBAL dib = Own(MakePaletteDib(4, draw::PanelOrder16Colours()));
    const HGLOBAL copy = Own(draw::StretchDibToPanel(dib, {6, 3}, false));
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, dib);
    EXPECT_EQ(GlobalSize(copy), GlobalSize(dib));
    EXPECT_EQ(std::memcmp(BytesOf(copy).data(), BytesOf(dib).data(), GlobalSize(dib)), 0);
    // With the last argument true and nothing to change, the very same handle comes back. It is
    // already registered, so it is not passed to Own again.
    EXPECT_EQ(draw::StretchDibToPanel(dib, {6, 3}, true), dib);

    // A white background makes the display bright, which forces a new rendering even at the same
    // size.
    draw::SetDisplayColours({0xFFFFFF, 0, 0, 0, 0, 0, 0});
    const HGLOBAL rendered = draw::StretchDibToPanel(copy, {6, 3}, true);
    ASSERT_NE(rendered, 0u);
    EXPECT_NE(rendered, copy);  // re-rendered, the source freed
    // The call above freed copy, so it must leave the list or the destructor would free it a
    // second time.
    owned.erase(std::find(owned.begin(), owned.end(), copy));
    Own(rendered);
    EXPECT_EQ(LayoutOf(rendered).bitCount, 4);
}

TEST_F(PictureConversionTest, StretchRendersInThePanelTableOfTheDepth) {
    const HGLOBAL dib = Own(MakePaletteDib(4, draw::WindowsOrder16Colours()));
    const HGLOBAL wide = Own(draw::StretchDibToPanel(dib, {12, 6}, false));
    ASSERT_NE(wide, 0u);
    const model::DibLayout layout = LayoutOf(wide);
    EXPECT_EQ(layout.width, 12);
    EXPECT_EQ(layout.height, 6);
    // The source had the Windows order, so the table was replaced by the panel's order and not
    // carried over.
    EXPECT_TRUE(draw::DibColorTableEquals(BytesOf(wide), draw::PanelOrder16Colours()));

    // On an 8-grey panel a 16-colour picture is drawn in the grey levels
    // and keeps 8 of its 16 entries in use.
    panel.bits = 3;
    const HGLOBAL grey = Own(draw::StretchDibToPanel(dib, {3, 3}, false));
    ASSERT_NE(grey, 0u);
    EXPECT_EQ(LayoutOf(grey).bitCount, 4);
    EXPECT_EQ(LayoutOf(grey).usedColours, 8u);
    EXPECT_TRUE(draw::DibUsesPanelPalette(grey));
}

TEST_F(PictureConversionTest, StretchOfATwoColourPictureKeepsThinLightLines) {
    QImage image(8, 1, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(0);
    image.setPixel(5, 0, 1);
    const HGLOBAL dib = Own(imaging::toDibHandle({image, 1}));
    // Shrinking 8 pixels to 2 puts four source pixels into each target pixel. The white one at x =
    // 5 belongs to the group 4-7, so target pixel 1 must be white although three of its four
    // sources are black.
    const HGLOBAL small = Own(draw::StretchDibToPanel(dib, {2, 1}, false));
    ASSERT_NE(small, 0u);
    const imaging::Picture shrunk = imaging::fromDibHandle(small);
    EXPECT_EQ(qGray(shrunk.image.pixel(1, 0)), 255);
    EXPECT_EQ(qGray(shrunk.image.pixel(0, 0)), 0);
}

TEST_F(PictureConversionTest, ResizeKeepsTheDepthWithTheStandardTable) {
    const HGLOBAL dib = Own(MakePaletteDib(4, draw::PanelOrder16Colours()));
    const HGLOBAL resized = Own(draw::ResizeDib(dib, {9, 5}, false));
    ASSERT_NE(resized, 0u);
    EXPECT_EQ(LayoutOf(resized).bitCount, 4);
    EXPECT_EQ(LayoutOf(resized).width, 9);
    // Unlike StretchDibToPanel, a resize ends in the Windows order even when the source used the
    // panel order.
    EXPECT_TRUE(draw::DibColorTableEquals(BytesOf(resized), draw::WindowsOrder16Colours()));

    // At its own size the picture is copied byte for byte, so here the panel-order table survives,
    // but still in a separate block.
    const HGLOBAL same = Own(draw::ResizeDib(dib, {6, 3}, false));
    ASSERT_NE(same, 0u);
    EXPECT_NE(same, dib);
    EXPECT_EQ(std::memcmp(BytesOf(same).data(), BytesOf(dib).data(), GlobalSize(dib)), 0);
}

TEST_F(PictureConversionTest, DeepPicturesAreScaledAtTheirDepth) {
    const HGLOBAL wide = Own(MakeTrueColourDib(4, 4));
    // The transform does not take over its input: wide stays registered and is used again as the
    // first case.
    const HGLOBAL rgb565 = Own(TransformTrueColorTo16Bpp(wide, 16, DIB_BITFIELDS));
    struct Case {
        HGLOBAL dib;
        WORD bits;
        DWORD compression;
    };
    for (const Case& c : {Case{wide, 24, DIB_RGB}, Case{rgb565, 16, DIB_BITFIELDS}}) {
        const HGLOBAL scaled = Own(draw::StretchDibToPanel(c.dib, {8, 2}, false));
        ASSERT_NE(scaled, 0u) << c.bits;
        EXPECT_EQ(LayoutOf(scaled).bitCount, c.bits);
        EXPECT_EQ(LayoutOf(scaled).compression, c.compression);
        EXPECT_EQ(LayoutOf(scaled).width, 8);
        EXPECT_EQ(LayoutOf(scaled).height, 2);
    }
}

TEST_F(PictureConversionTest, ConversionTo32BitsKeepsEveryColour) {
    // A 16 x 16 picture uses each of the 256 entries exactly once, so the comparison covers the
    // whole table.
    const HGLOBAL dib = Own(MakePaletteDib(8, draw::Default256Colours(), 16, 16));
    const HGLOBAL deep = Own(draw::ConvertDibTo32Bit(dib));
    ASSERT_NE(deep, 0u);
    EXPECT_EQ(LayoutOf(deep).bitCount, 32);
    const imaging::Picture before = imaging::fromDibHandle(dib), after = imaging::fromDibHandle(deep);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(before.image.pixel(x, y), after.image.pixel(x, y)) << x << "," << y;
}

TEST_F(PictureConversionTest, ReductionStopsAtThePanelDepth) {
    // Not registered, because the final true of ReduceDibColors hands the source over.
    const HGLOBAL dib = MakeTrueColourDib(5, 5);
    const HGLOBAL reduced = Own(draw::ReduceDibColors(dib, draw::GetPaletteTable(8, 1), 8, 1, true));
    ASSERT_NE(reduced, 0u);
    // Eight bits were asked for, but the panel at its default depth limits the result to four.
    EXPECT_EQ(LayoutOf(reduced).bitCount, 4);
    EXPECT_TRUE(draw::DibUsesPanelPalette(reduced));
}

TEST_F(PictureConversionTest, ReducedLevelTableTakesTheAlternativeSetWithoutTouchingPixels) {
    panel.bits = 8;
    panel.capability = draw::kAlternative256Capability;
    const HGLOBAL dib = MakePaletteDib(8, draw::Reduction256Colours(), 16, 4);
    // Copied before the reduction, since the call takes over dib and its bytes may be gone
    // afterwards.
    const std::vector<BYTE> pixels(PixelsOf(dib).begin(), PixelsOf(dib).end());
    const HGLOBAL result = Own(draw::ReduceDibColors(dib, draw::Default256Colours(), 8, 0, true));
    ASSERT_NE(result, 0u);
    EXPECT_TRUE(draw::IsAlternative256Dib(result));
    const auto after = PixelsOf(result);
    // Equal indexes show that just the colour table was exchanged; matching each pixel to its
    // nearest colour again could have moved some of them.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), after.begin(), after.end()));
}

TEST_F(PictureConversionTest, PanelPaletteFitDependsOnDepthAndTable) {
    struct Case {
        const char* what;
        int panelBits;
        int dibBits;
        model::ColourTable table;
        bool fits;
    };
    model::ColourTable greysIn16(draw::GreyLevels());
    // Depth alone does not decide. Grey levels in a 4-bit DIB fit at panel depth 3 but not at 4,
    // and the last two rows share both depths and differ just in their table.
    const Case cases[] = {
        {"16 colours, Windows order", 4, 4, draw::WindowsOrder16Colours(), true},
        {"16 colours, panel order", 4, 4, draw::PanelOrder16Colours(), true},
        {"256 colours on a 16-colour panel", 4, 8, draw::Default256Colours(), false},
        {"256 colours on a 256-colour panel", 8, 8, draw::Default256Colours(), true},
        {"16 colours on a 256-colour panel", 8, 4, draw::PanelOrder16Colours(), true},
        {"grey levels on an 8-grey panel", 3, 4, draw::GreyLevels(), true},
        {"grey levels on a 16-colour panel", 4, 4, draw::GreyLevels(), false},
        {"16 colours on an 8-grey panel", 3, 4, draw::PanelOrder16Colours(), false},
        {"monochrome pair", 4, 1, {0, 0xFFFFFF}, true},
        {"a stranger's two colours", 4, 1, {0x0000FF, 0xFFFFFF}, false},
    };
    for (const Case& c : cases) {
        // The panel depth is set before the question is asked, because the answer is taken from
        // the current panel.
        panel.bits = c.panelBits;
        const HGLOBAL dib = Own(MakePaletteDib(c.dibBits, c.table));
        EXPECT_EQ(draw::DibUsesPanelPalette(dib), c.fits) << c.what;
    }
}

TEST_F(PictureConversionTest, DamagedPicturesGiveNothingAndStayTheCallers) {
    const HGLOBAL dib = Own(MakePaletteDib(8, draw::Default256Colours()));
    // Sixty bytes hold the 40-byte header and 20 / 4 = 5 table entries, far less than the header
    // describes.
    const HGLOBAL damaged = Own(GlobalAlloc(GHND, 60));
    std::memcpy(BytesOf(damaged).data(), BytesOf(dib).data(), 60);  // header and a bit of the table
    // The calls ask for the source to be freed, but a failed conversion leaves it with the caller.
    // The size check below and the single registration in owned both depend on that.
    EXPECT_EQ(draw::StretchDibToPanel(damaged, {3, 3}, true), 0u);
    EXPECT_EQ(draw::ResizeDib(damaged, {3, 3}, true), 0u);
    EXPECT_EQ(draw::ReduceDibColors(damaged, draw::Default256Colours(), 4, 0, true), 0u);
    EXPECT_EQ(draw::ConvertDibTo32Bit(damaged), 0u);
    EXPECT_FALSE(draw::DibUsesPanelPalette(damaged));
    // The header promises 256 entries; the block holds 5 of them, all equal.
    EXPECT_FALSE(draw::DibColorTableEquals(BytesOf(damaged), draw::Default256Colours()));
    EXPECT_FALSE(draw::SetDibColorTable(BytesOf(damaged), draw::Default256Colours()));
    EXPECT_EQ(GlobalSize(damaged), 60u);  // not freed
    // Covers a zero side, a negative side and 2^20 x 2^20 = 2^40 pixels, a product that does not
    // fit in 32 bits.
    for (model::Size size : {model::Size{0, 3}, model::Size{3, -1}, model::Size{1 << 20, 1 << 20}})
        EXPECT_EQ(draw::ResizeDib(dib, size, false), 0u) << size.cx << "x" << size.cy;
}

TEST_F(PictureConversionTest, InstalledServicesAnswerForTheModel) {
    draw::InstallModelPictureServices();
    const model::PictureServices& services = model::CurrentPictureServices();
    EXPECT_EQ(services.GetPaletteTable(4, 0), draw::PanelOrder16Colours());
    const HGLOBAL dib = Own(MakePaletteDib(8, draw::Alternative256Colours()));
    EXPECT_TRUE(services.HasPanelPalette(dib));
    // After null is installed, CurrentPictureServices still returns a usable object, which answers
    // false for the same DIB. This also removes the draw services before later tests.
    model::SetCurrentPictureServices(nullptr);
    EXPECT_FALSE(model::CurrentPictureServices().HasPanelPalette(dib));
}

}  // namespace

namespace {

TEST_F(PictureConversionTest, GreyEntriesSwapBetweenWindowsAndPanelOrder) {
    const HGLOBAL dib = Own(MakePaletteDib(4, draw::WindowsOrder16Colours(), 8, 2));
    ASSERT_FALSE(draw::IsPanelOrder16ColorDib(dib));
    // Taken before the pixels are edited; its intact header and table later fill the truncated
    // block.
    const std::vector<BYTE> before(BytesOf(dib).begin(), BytesOf(dib).end());
    auto pixels = PixelsOf(dib);
    // Each byte holds two pixels, and the swap exchanges the values 7 and 8 in either half: 0x78
    // becomes 0x87, 0x7F becomes 0x8F and 0x88 becomes 0x77. Table and pixels change together, so
    // the picture looks the same.
    pixels[0] = 0x78;
    pixels[1] = 0x7F;
    pixels[2] = 0x88;
    const std::vector<BYTE> written(BytesOf(dib).begin(), BytesOf(dib).end());
    ASSERT_TRUE(draw::SwapDibGrayEntries(dib));
    EXPECT_EQ(PixelsOf(dib)[0], 0x87);
    EXPECT_EQ(PixelsOf(dib)[1], 0x8F);
    EXPECT_EQ(PixelsOf(dib)[2], 0x77);
    EXPECT_TRUE(draw::IsPanelOrder16ColorDib(dib));
    EXPECT_TRUE(draw::DibColorTableEquals(BytesOf(dib), draw::PanelOrder16Colours()));
    ASSERT_TRUE(draw::SwapDibGrayEntries(dib));
    EXPECT_EQ(std::vector<BYTE>(BytesOf(dib).begin(), BytesOf(dib).end()), written) << "twice is the identity";

    // Other depths and damaged blocks stay as they are.
    const HGLOBAL eight = Own(MakePaletteDib(8, draw::Default256Colours()));
    EXPECT_FALSE(draw::SwapDibGrayEntries(eight));
    // Header and table are complete, but an 8 x 2 picture at 4 bits needs 2 rows of 4 bytes and
    // just 2 of those 8 are there.
    const HGLOBAL cut = Own(GlobalAlloc(GHND, 40 + 64 + 2));
    std::memcpy(BytesOf(cut).data(), before.data(), 40 + 64 + 2);
    EXPECT_FALSE(draw::SwapDibGrayEntries(cut));
    // This is the red byte of entry 7. It must be unchanged, so the size has to be checked before
    // the table is swapped.
    EXPECT_EQ(BytesOf(cut)[40 + 7 * 4 + 2], before[40 + 7 * 4 + 2]);
}

TEST_F(PictureConversionTest, InformationReportsTheColoursOfTheDepth) {
    draw::DibInfo info;
    ASSERT_TRUE(draw::GetDibInfo(Own(MakePaletteDib(4, draw::PanelOrder16Colours(), 5, 7)), info));
    // The count follows from the depth: 2^4 = 16 here and 2^24 = 16777216 for the true-colour
    // picture.
    EXPECT_EQ(info.colours, 16u);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 7);
    EXPECT_EQ(info.format, "Windows Bitmap");
    EXPECT_EQ(info.compression, "None");
    ASSERT_TRUE(draw::GetDibInfo(Own(MakeTrueColourDib(3, 3)), info));
    EXPECT_EQ(info.colours, 16777216u);
    EXPECT_FALSE(draw::GetDibInfo(0, info));
}

TEST_F(PictureConversionTest, FittedRectanglesKeepTheProportionsAndCentre) {
    struct Case {
        model::Size source;
        model::Rect bounds;
        model::Rect fitted;
    };
    // Centring uses integer halves. 10 x 10 in 100 x 50 starts at (90 / 2, 40 / 2) = (45, 20). 50
    // x 200 scales to 25 x 100, and (100 - 25) / 2 = 37 gives columns 37 to 62. A source without
    // width gives an empty rectangle at the bounds' corner.
    const Case cases[] = {
        {{10, 10}, {0, 0, 100, 50}, {45, 20, 55, 30}},   // smaller: its own size, centred
        {{200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}},  // wider: the bounds' width
        {{50, 200}, {0, 0, 100, 100}, {37, 0, 62, 100}},   // taller: the bounds' height
        {{0, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        const model::Rect fitted = draw::FitRectInto(c.source, c.bounds);
        EXPECT_EQ(fitted.left, c.fitted.left) << c.source.cx << "x" << c.source.cy;
        EXPECT_EQ(fitted.top, c.fitted.top);
        EXPECT_EQ(fitted.right, c.fitted.right);
        EXPECT_EQ(fitted.bottom, c.fitted.bottom);
    }
}

}  // namespace

namespace {

// The colour of pixel (x, y) of a palette DIB read from its own bytes.
QRgb PaletteDibPixel(HGLOBAL dib, int x, int y) {
    const model::DibLayout layout = LayoutOf(dib);
    // Rows are stored bottom up, so y = 0 is the last row of the block.
    const BYTE* row = PixelsOf(dib).data() + static_cast<std::size_t>(layout.height - 1 - y) * layout.rowSize;
    const int bits = layout.bitCount;
    const int at = x * bits;
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 gives at = 4 and a shift of 0,
    // the low half of byte 0. At 1 bit, x = 10 reads byte 1 with a shift of 8 - 1 - 2 = 5.
    const int index = (row[at / 8] >> (8 - bits - at % 8)) & ((1 << bits) - 1);
    const BYTE* entry = BytesOf(dib).data() + layout.headerSize + 4 * index;
    // Table entries are stored as blue, green, red.
    return qRgb(entry[2], entry[1], entry[0]);
}

TEST_F(PictureConversionTest, RenderedPicturesOpenAsBmpFilesWithTheSamePixels) {
    for (int bits : {1, 4, 8}) {
        panel.bits = 8;
        const model::ColourTable table = draw::GetPaletteTable(bits, 0);
        const HGLOBAL source = Own(MakePaletteDib(bits, table, 7, 5));
        const HGLOBAL rendered = Own(draw::StretchDibToPanel(source, {13, 9}, false));
        ASSERT_NE(rendered, 0u) << bits;
        const model::DibLayout layout = LayoutOf(rendered);
        const auto bytes = BytesOf(rendered);
        BITMAPFILEHEADER file{};
        // The letters BM in little-endian order, the signature that a BMP file starts with.
        file.bfType = 0x4D42;
        file.bfSize = static_cast<DWORD>(sizeof file + layout.TotalSize());
        // Pixels begin after file header, DIB header and table: 14 + 40 + 64 = 118 for a 16-colour
        // picture.
        file.bfOffBits = static_cast<DWORD>(sizeof file + layout.headerSize + layout.paletteSize);
        QByteArray bmp(reinterpret_cast<const char*>(&file), sizeof file);
        // Appends TotalSize bytes and not the size of the global block, which may be rounded up.
        bmp.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(layout.TotalSize()));
        const QImage image = QImage::fromData(bmp, "BMP");
        ASSERT_FALSE(image.isNull()) << bits;
        ASSERT_EQ(image.size(), QSize(13, 9));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, PaletteDibPixel(rendered, x, y) & 0xFFFFFF) << bits << ":" << x << "," << y;
    }
}

}  // namespace

namespace {

TEST_F(PictureConversionTest, TwoColourPicturesKeepTheirColoursOnDeeperPanels) {
    const model::ColourTable twoColours{0x0000FF, 0xFF0000};
    const HGLOBAL source = Own(MakePaletteDib(1, twoColours, 5, 3));
    struct Case {
        int panelBits;
        int bits;
    };
    // Panels of 8 and 4 bits get a 4-bit picture, while the 8-grey panel keeps it at 1 bit.
    for (const Case& c : {Case{8, 4}, Case{4, 4}, Case{3, 1}}) {
        panel.bits = c.panelBits;
        const HGLOBAL rendered = Own(draw::RenderMonoDibForPanel(source, false));
        ASSERT_NE(rendered, 0u) << c.panelBits;
        EXPECT_EQ(LayoutOf(rendered).bitCount, c.bits) << c.panelBits;
        const BYTE* table = BytesOf(rendered).data() + 40;
        // Byte 2 is the red of entry 0 and byte 4 the blue of entry 1, following the blue, green,
        // red order of the table.
        EXPECT_EQ(table[2], 0xFF) << "entry 0 keeps the source's red";
        EXPECT_EQ(table[4], 0xFF) << "entry 1 keeps the source's blue";
        // Row 1 starts at pixel 5, so its indexes run 1, 0, 1, 0, 1 and both colours are compared.
        for (int x = 0; x < 5; ++x) EXPECT_EQ(PaletteDibPixel(rendered, x, 1), PaletteDibPixel(source, x, 1)) << x;
    }
    panel.colour = false;
    panel.bits = 1;
    // The same handle comes back even with the last argument true, so source stays registered once
    // and is not passed to Own again.
    EXPECT_EQ(draw::RenderMonoDibForPanel(source, true), source) << "monochrome panels take it as it is";
}

}  // namespace

namespace {

// Restores the kit's control however the test ends.
class WithoutImagingControl {
public:
    // The control is global to the draw code. Putting it back in the destructor also covers a test
    // that leaves early through a failed ASSERT.
    WithoutImagingControl() { draw::SetImagingControl(nullptr); }
    ~WithoutImagingControl() { draw::SetImagingControl(&draw::KitImagingControl()); }
};

TEST_F(PictureConversionTest, WithoutTheImagingControlTheFallbacksRun) {
    const HGLOBAL dib = Own(MakePaletteDib(8, draw::Default256Colours()));
    const std::vector<BYTE> bytes(BytesOf(dib).begin(), BytesOf(dib).end());
    WithoutImagingControl none;
    EXPECT_EQ(draw::ResizeDib(dib, {3, 3}, false), 0u);
    EXPECT_EQ(draw::ResizeDeepDib(Own(MakeTrueColourDib(4, 4)), {3, 3}, false), 0u);
    EXPECT_EQ(draw::ConvertDibTo32Bit(dib), 0u);
    EXPECT_EQ(draw::CombineImages({dib, dib, 6, 3, 0, 0}), 0u);
    // Reduction differs from the calls above: without the control it still returns a block, but
    // one with the unchanged 8-bit contents, so a caller cannot take the requested depth for
    // granted.
    const HGLOBAL reduced = Own(draw::ReduceDibColors(dib, draw::PanelOrder16Colours(), 4, 0, false));
    ASSERT_NE(reduced, 0u);
    EXPECT_NE(reduced, dib);
    EXPECT_EQ(std::vector<BYTE>(BytesOf(reduced).begin(), BytesOf(reduced).end()), bytes) << "a copy";
    // At its own size a picture needs no control.
    const HGLOBAL same = Own(draw::ResizeDib(dib, {6, 3}, false));
    EXPECT_NE(same, 0u);
}

TEST_F(PictureConversionTest, CombinedPicturesTakeTheBackgroundSizeAndTheForegroundInsideTheMargins) {
    QImage back(10, 10, QImage::Format_RGB32);
    back.fill(qRgb(0, 0, 255));
    QImage front(4, 4, QImage::Format_RGB32);
    front.fill(qRgb(255, 0, 0));
    const HGLOBAL background = Own(imaging::toDibHandle({back, 24}));
    const HGLOBAL foreground = Own(imaging::toDibHandle({front, 24}));
    // Width 10 and height 12 are the target, 2 and 3 the left and top margins. The 4 x 4
    // foreground therefore covers columns 2-5 and rows 3-6, and the checks below take two of its
    // corners and the pixels just left and right of it.
    const HGLOBAL combined = Own(draw::CombineImages({foreground, background, 10, 12, 2, 3}));
    ASSERT_NE(combined, 0u);
    const model::DibLayout layout = LayoutOf(combined);
    EXPECT_EQ(layout.width, 10);
    EXPECT_EQ(layout.height, 12) << "the background's height differs: it is resized";
    EXPECT_EQ(layout.bitCount, 16);
    EXPECT_EQ(layout.compression, DWORD{DIB_BITFIELDS});
    const QImage image = imaging::fromDibHandle(combined).image;
    EXPECT_EQ(image.pixel(2, 3) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(5, 6) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(1, 3) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(6, 3) & 0xFFFFFF, 0x0000FFu) << "the foreground is copied, not stretched";
}

}  // namespace
