// Images into and out of the canvas: new and cropped images through the size
// dialog, CDib objects, files, and transparency as a mask or a colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "mdutil/CDib.h"
#include "paint/CPntBitmapResizeDlg.h"
#include "paint/CPntCtrl.h"
#include "paint/resource.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Checks how a paint canvas takes images in and gives them back, by comparing pixels, sizes and
// bit depths. The fixture's canvas is never created as a window, so the tests drive it by direct
// calls: they prepare pixels through image(), call the canvas and read the result. Masks are
// monochrome bitmaps in which white marks a transparent pixel. Modal dialogs are answered by
// scripts, which have to be queued before the call that opens the dialog.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kGrey = RGB(128, 128, 128);

HGDIOBJ gdi(HBITMAP bitmap) { return reinterpret_cast<HGDIOBJ>(bitmap); }

// A monochrome mask of the given size whose listed pixels are white (1).
HBITMAP makeMask(int width, int height, const std::vector<POINT>& white) {
    // Created without initial bits, the bitmap has undefined contents until the fill below. The
    // caller owns the returned handle and has to delete it.
    const HBITMAP mask = ::CreateBitmap(width, height, 1, 1, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, gdi(mask));
    PatBlt(dc, 0, 0, width, height, BLACKNESS);
    for (const POINT& p : white) ::SetPixel(dc, p.x, p.y, kWhite);
    // A bitmap can't be selected into another DC while it is still in this one, so it is taken out
    // before the handle is passed on.
    SelectObject(dc, old);
    DeleteDC(dc);
    return mask;
}

// The pixels of a monochrome bitmap that are white.
std::set<std::pair<int, int>> whitePixels(HBITMAP bitmap) {
    CDIBSection copy;
    std::set<std::pair<int, int>> white;
    if (!copy.SetBitmap(bitmap, nullptr)) return white;
    // Only the low 24 bits are compared as colour; the top byte of GetPixel's result is masked
    // off.
    for (int y = 0; y < copy.GetHeight(); ++y)
        for (int x = 0; x < copy.GetWidth(); ++x)
            if ((copy.GetPixel(x, y) & 0xFFFFFF) == kWhite) white.insert({x, y});
    return white;
}

bool onBorder(int x, int y, int width, int height) { return x == 0 || y == 0 || x == width - 1 || y == height - 1; }

// GoogleTest builds a new fixture for each test, so the transparent colour and the undo list don't
// carry over. Dialog scripts live outside the fixture and are cleared separately.
class PntCtrlImageTest : public ::testing::Test {
protected:
    void SetUp() override { win32::ensureGuiApplication(); }
    void TearDown() override { win32::clearDialogScripts(); }
    void newImage(int width, int height, int bits, COLORREF fill = kWhite) {
        // A failed assertion leaves only this helper, not the calling test, and skips the fill.
        ASSERT_TRUE(canvas.CreateBitmap(width, height, 1, bits, nullptr, nullptr));
        image().Clear(fill);
    }
    CDIBSection& image() { return canvas.GetDIBsection(); }

    CPntCtrl canvas;
};

TEST_F(PntCtrlImageTest, MaskedPixelsTakeTheHighestUnusedStandardColour) {
    constexpr int width = 10, height = 8;
    // Four bits, because SetTransparencyFromMask refuses an image that has no colour table.
    newImage(width, height, 4);
    std::vector<POINT> border;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (onBorder(x, y, width, height)) border.push_back({x, y});
            image().SetPixel(x, y, x < 3 ? kBlack : x < 6 ? kLightGrey : kWhite);
        }
    const HBITMAP mask = makeMask(width, height, border);
    // GetMask marks pixels only while this flag is on; otherwise its mask is all black.
    canvas.SetTransparent(TRUE);
    EXPECT_EQ(canvas.SetTransparencyFromMask(mask), 1);
    EXPECT_EQ(canvas.GetTransparentColor(), kGrey);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF expected = onBorder(x, y, width, height) ? kGrey : x < 3 ? kBlack : x < 6 ? kLightGrey : kWhite;
            EXPECT_EQ(image().GetPixel(x, y) & 0xFFFFFF, expected) << x << "," << y;
        }
    // The mask that the canvas gives back marks exactly that border.
    const HBITMAP back = canvas.GetMask();
    ASSERT_NE(back, nullptr);
    // The ring of a 10 by 8 image has 2 * 10 + 2 * 6 = 32 pixels. A higher count would mean that
    // an inner pixel shares the transparent colour.
    EXPECT_EQ(whitePixels(back).size(), border.size());
    DeleteObject(gdi(mask));
}

// With no free colour in the table, one already in use has to serve. Entry 3 occurs once, black
// three times and the others at least twice, so the minimum is unique and the result doesn't
// depend on how ties are broken.
TEST_F(PntCtrlImageTest, WithEveryStandardColourInUseTheLeastUsedOneBecomesTransparent) {
    // Columns 0 to 15 hold the standard colours in both rows, except that
    // "Bright green" (3) appears once and "Black" (0) three times; column 16
    // is masked.
    newImage(17, 2, 4);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 2; ++y) image().SetPixel(x, y, CPntCtrl::ms_StdColours[x].colour);
    // Turns one of entry 3's two pixels into a third black one. The other, at (3, 0), is unmasked
    // but shares the transparent colour afterwards; taking the least used colour keeps such pixels
    // few.
    image().SetPixel(3, 1, kBlack);
    const HBITMAP mask = makeMask(17, 2, {{16, 0}, {16, 1}});
    EXPECT_EQ(canvas.SetTransparencyFromMask(mask), 1);
    EXPECT_EQ(canvas.GetTransparentColor(), CPntCtrl::ms_StdColours[3].colour);
    EXPECT_EQ(image().GetPixel(16, 1) & 0xFFFFFF, CPntCtrl::ms_StdColours[3].colour);
    DeleteObject(gdi(mask));
}

TEST_F(PntCtrlImageTest, MasksThatDoNotFitAreRefused) {
    const HBITMAP fitting = makeMask(10, 8, {{0, 0}});
    const HBITMAP other = makeMask(9, 8, {{0, 0}});
    const HBITMAP colour = ::CreateBitmap(10, 8, 1, 24, nullptr);
    newImage(10, 8, 24);
    EXPECT_EQ(canvas.SetTransparencyFromMask(fitting), 0) << "an image without a colour table";
    // From here on the image itself is of an accepted kind, so the refusals below come from the
    // masks.
    newImage(10, 8, 4);
    EXPECT_EQ(canvas.SetTransparencyFromMask(nullptr), 0);
    EXPECT_EQ(canvas.SetTransparencyFromMask(other), 0);
    EXPECT_EQ(canvas.SetTransparencyFromMask(colour), 0);
    EXPECT_EQ(canvas.SetTransparencyFromCDib(nullptr), 0);
    // A fixed colour through a mask of another size would paint unmarked pixels.
    EXPECT_FALSE(canvas.SetFixedTransparency(other, kRed));
    // The cast selects the CDib overload; a bare nullptr would fit the HBITMAP one as well.
    EXPECT_FALSE(canvas.SetFixedTransparency(static_cast<CDib*>(nullptr), kRed));
    // The mask of the wrong size marks (0, 0), so this pixel would be red if it had been applied.
    EXPECT_EQ(image().GetPixel(0, 0) & 0xFFFFFF, kWhite);
    EXPECT_EQ(canvas.GetTransparentColor(), 0xFFFFFFFFu);
    for (HBITMAP bitmap : {fitting, other, colour}) DeleteObject(gdi(bitmap));
}

TEST_F(PntCtrlImageTest, MaskOfTheTransparentColour) {
    newImage(6, 5, 24);
    image().SetPixel(1, 1, kRed);
    image().SetPixel(4, 3, kRed);
    image().SetPixel(2, 2, kBlue);
    canvas.SetTransparentColor(kRed);
    HBITMAP mask = canvas.GetMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(whitePixels(mask).empty()) << "the transparent flag is off";
    canvas.SetTransparent(TRUE);
    mask = canvas.GetMask();
    ASSERT_NE(mask, nullptr);
    const std::set<std::pair<int, int>> expected{{1, 1}, {4, 3}};
    EXPECT_EQ(whitePixels(mask), expected);
    // The same mask as a CDib: one bit per pixel, white where transparent.
    CDib dib;
    ASSERT_TRUE(canvas.GetCDibMask(&dib));
    EXPECT_EQ(dib.GetBitCount(), 1);
    EXPECT_EQ(dib.GetWidth(), 6);
    EXPECT_FALSE(canvas.GetCDibMask(nullptr));
    // And back: the mask fixes a colour on exactly those pixels.
    newImage(6, 5, 24);
    // The image is blank again, so (2, 2), blue before, must now stay white. This call is given
    // its colour and, unlike SetTransparencyFromMask, works at 24 bits without a colour table.
    ASSERT_TRUE(canvas.SetFixedTransparency(&dib, kBlue));
    EXPECT_EQ(image().GetPixel(1, 1) & 0xFFFFFF, kBlue);
    EXPECT_EQ(image().GetPixel(4, 3) & 0xFFFFFF, kBlue);
    EXPECT_EQ(image().GetPixel(2, 2) & 0xFFFFFF, kWhite);
    EXPECT_EQ(canvas.GetTransparentColor(), kBlue);
}

TEST_F(PntCtrlImageTest, AnAllBlackMaskChangesNoPixelButSetsTheColour) {
    newImage(6, 5, 8);
    image().SetPixel(2, 2, kBlue);
    const HBITMAP mask = makeMask(6, 5, {});
    ASSERT_TRUE(canvas.SetFixedTransparency(mask, kRed));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(image().GetPixel(x, y) & 0xFFFFFF, x == 2 && y == 2 ? kBlue : kWhite) << x << "," << y;
    EXPECT_EQ(canvas.GetTransparentColor(), kRed);
    DeleteObject(gdi(mask));
}

TEST_F(PntCtrlImageTest, CDibRoundTripAndANullCDibEmptiesTheImage) {
    newImage(12, 7, 4);
    // Placed off centre: a vertical flip would move the red from row 2 to row 4 of the 7, and a
    // mirrored copy from column 3 to column 8, so either would be noticed.
    image().SetPixel(3, 2, kRed);
    CDib dib;
    EXPECT_FALSE(canvas.GetCDibFromBitmap(nullptr, FALSE));
    ASSERT_TRUE(canvas.GetCDibFromBitmap(&dib, FALSE));
    EXPECT_EQ(dib.GetWidth(), 12);
    EXPECT_EQ(dib.GetHeight(), 7);
    EXPECT_EQ(dib.GetBitCount(), 4);
    newImage(3, 3, 24);
    ASSERT_TRUE(canvas.SetBitmapFromCDib(&dib));
    EXPECT_EQ(image().GetWidth(), 12);
    EXPECT_EQ(image().GetBitCount(), 4);
    EXPECT_EQ(image().GetPixel(3, 2) & 0xFFFFFF, kRed);
    EXPECT_EQ(image().GetPixel(4, 2) & 0xFFFFFF, kWhite);
    // Null is reported as a failure, yet it isn't ignored: the image is emptied as well.
    EXPECT_FALSE(canvas.SetBitmapFromCDib(nullptr));
    EXPECT_FALSE(image().IsValid());
}

TEST_F(PntCtrlImageTest, LoadingAnImageLeavesNothingToUndo) {
    const std::string path = (std::filesystem::temp_directory_path() / "pnt_ctrl_image_test.bmp").string();
    newImage(8, 8, 24);
    ASSERT_TRUE(canvas.Save(path.c_str()));
    // TRUE records an undo step. Without one, the check after Load would pass even if Load dropped
    // nothing.
    ASSERT_TRUE(canvas.ClearRect(nullptr, TRUE));
    ASSERT_TRUE(canvas.CanUndo());
    ASSERT_TRUE(canvas.Load(path.c_str()));
    EXPECT_FALSE(canvas.CanUndo());
    EXPECT_FALSE(canvas.GetImageChanged());
    std::filesystem::remove(path);
    EXPECT_FALSE(canvas.Load(path.c_str()));
}

TEST_F(PntCtrlImageTest, NewImageOffersThirtyTwoSquareAtEightBits) {
    newImage(5, 5, 24);
    // These starting values contradict the expectations below, so the checks fail if the script
    // never runs.
    struct Offer {
        std::string width, height;
        int colours = -1;
        bool cropEnabled = true;
    } offer;
    // Runs while PromptNewBitmap has the dialog open, so it only collects values; they are checked
    // once the call has returned.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        offer = {pilot.text(IDC_PNT_WIDTH), pilot.text(IDC_PNT_HEIGHT), pilot.selection(IDC_PNT_COLOURS),
                 pilot.isEnabled(IDC_PNT_CROP)};
        pilot.press(IDOK);
    });
    // Each -1 asks for the default: 32 by 32 and list entry 2, which is 256 colours or 8 bits per
    // pixel.
    ASSERT_TRUE(canvas.PromptNewBitmap(-1, -1, -1));
    EXPECT_EQ(offer.width, "32");
    EXPECT_EQ(offer.height, "32");
    EXPECT_EQ(offer.colours, 2);
    EXPECT_FALSE(offer.cropEnabled);
    EXPECT_EQ(std::make_pair(image().GetWidth(), image().GetHeight()), std::make_pair(32, 32));
    EXPECT_EQ(image().GetBitCount(), 8);
    EXPECT_FALSE(canvas.CanUndo());

    // Cancel, and a size the image refuses, keep the image.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_FALSE(canvas.PromptNewBitmap(10, 10, 4));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // OK closes the dialog, but an image 0 pixels wide can't be created, so the prompt fails
        // and the old picture stays.
        pilot.setText(IDC_PNT_WIDTH, "0");
        pilot.press(IDOK);
    });
    EXPECT_FALSE(canvas.PromptNewBitmap(10, 10, 4));
    EXPECT_EQ(std::make_pair(image().GetWidth(), image().GetHeight()), std::make_pair(32, 32));
}

TEST_F(PntCtrlImageTest, ResizeCropsToTheSelectionOrExtendsFromTheCorner) {
    newImage(100, 80, 24);
    image().SetPixel(10, 10, kRed);
    image().SetPixel(49, 29, kBlue);
    canvas.SetToolMode(CPntCtrl::modeSelectArea);
    // Right and bottom are exclusive: the area is 50 - 10 = 40 wide and 30 - 10 = 20 high. Its
    // last pixel, (49, 29), arrives at (39, 19) after the crop.
    canvas.SetSelectionRect(CRect(10, 10, 50, 30), FALSE);
    bool sizeEnabled = true;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(IDC_PNT_CROP, true);
        sizeEnabled = pilot.isEnabled(IDC_PNT_WIDTH) || pilot.isEnabled(IDC_PNT_HEIGHT_LABEL);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(canvas.Resize());
    EXPECT_FALSE(sizeEnabled) << "cropping takes the selection's size";
    EXPECT_EQ(std::make_pair(image().GetWidth(), image().GetHeight()), std::make_pair(40, 20));
    EXPECT_EQ(image().GetPixel(0, 0), kRed);
    EXPECT_EQ(image().GetPixel(39, 19), kBlue);
    EXPECT_TRUE(canvas.GetImageChanged());
    EXPECT_TRUE(canvas.CanUndo());

    // Without cropping the picture stays at the corner and the rest is white.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // Only the width is typed. The height keeps the 20 rows of the cropped image, giving 50 by
        // 20, and columns 40 to 49 are new.
        pilot.setText(IDC_PNT_WIDTH, "50");
        pilot.chooseText(IDC_PNT_COLOURS, "16 Colors");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(canvas.Resize());
    EXPECT_EQ(std::make_pair(image().GetWidth(), image().GetHeight()), std::make_pair(50, 20));
    EXPECT_EQ(image().GetBitCount(), 4);
    EXPECT_EQ(image().GetPixel(0, 0), kRed);
    EXPECT_EQ(image().GetPixel(45, 5), kWhite);

    // A size the image refuses fails after the undo step, image unchanged.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_PNT_HEIGHT, "-3");
        pilot.press(IDOK);
    });
    EXPECT_FALSE(canvas.Resize());
    EXPECT_EQ(std::make_pair(image().GetWidth(), image().GetHeight()), std::make_pair(50, 20));
}

TEST_F(PntCtrlImageTest, SizeDialogColourChoicesAndCropSwitch) {
    // Pairs of bit depth and list index. A depth of 3 isn't in the list and falls back to entry 2,
    // read back as 8 bits.
    const std::pair<int, int> choices[] = {{1, 0}, {4, 1}, {8, 2}, {3, 2}, {16, 3}, {24, 4}, {32, 5}};
    for (const auto& [bits, index] : choices) {
        CPntBitmapResizeDlg dialog;
        dialog.SetAttributes(10, 20, bits);
        EXPECT_EQ(dialog.GetColourChoice(), index) << bits;
        EXPECT_EQ(dialog.GetBitsPerPixel(), bits == 3 ? 8 : bits);
    }
    CPntBitmapResizeDlg dialog;
    dialog.SetAttributes(10, 20, 8);
    dialog.EnableCropButton(TRUE);
    std::vector<std::string> texts;
    std::vector<bool> enabledWithCrop, enabledWithout;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        texts = pilot.items(IDC_PNT_COLOURS);
        pilot.check(IDC_PNT_CROP, true);
        // Relies on the ids from the width label to the height field being four consecutive
        // numbers.
        for (int id = IDC_PNT_WIDTH_LABEL; id <= IDC_PNT_HEIGHT; ++id) enabledWithCrop.push_back(pilot.isEnabled(id));
        pilot.check(IDC_PNT_CROP, false);
        for (int id = IDC_PNT_WIDTH_LABEL; id <= IDC_PNT_HEIGHT; ++id) enabledWithout.push_back(pilot.isEnabled(id));
        pilot.chooseText(IDC_PNT_COLOURS, "True Color");
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(texts, (std::vector<std::string>{"Monochrome", "16 Colors", "256 Colors", "High Color", "True Color",
                                                "32 Bit Color"}));
    EXPECT_EQ(enabledWithCrop, std::vector<bool>(4, false));
    EXPECT_EQ(enabledWithout, std::vector<bool>(4, true));
    EXPECT_EQ(dialog.GetBitsPerPixel(), 24);
    // Crop was ticked and then cleared before OK; the state at OK is the one that counts.
    EXPECT_FALSE(dialog.CropToSelection());
    EXPECT_EQ(dialog.GetWidth(), 10);
}

}  // namespace
