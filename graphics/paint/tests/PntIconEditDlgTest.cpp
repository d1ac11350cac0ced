// The icon editor: loading image and mask, its opening size and preview,
// and pictures of the paint library's dialogs.
#include <gtest/gtest.h>

#include <filesystem>

#include "mdutil/CDib.h"
#include "paint/CPntBitmapResizeDlg.h"
#include "paint/CPntIconEditDlg.h"
#include "paint/CPntPaletteViewDlg.h"
#include "paint/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Feeds small generated pictures and masks to the icon editor and checks the resulting canvas
// pixels, transparent colour and window sizes. pictureDib and topRowMask build the input, and the
// tests then read the canvas back through GetPaintControl. Modal dialogs are driven by a script
// registered before DoModal. It runs while the dialog is up, copies what it sees into locals,
// saves a picture and presses a button to end the dialog.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A picture of the given depth, white with a blue centre pixel, as a CDib.
void pictureDib(CDib& dib, int side, int bits) {
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(side, side, 1, bits));
    image.Clear(kWhite);
    // For side 32 the blue pixel lands at (16, 16), where the first test looks for it.
    image.SetPixel(side / 2, side / 2, kBlue);
    ASSERT_TRUE(dib.Init(image.GetBitmapInfo(), image.GetDIBits()));
}

// A mask CDib whose top row is transparent.
void topRowMask(CDib& dib, int side) {
    CDIBSection mask;
    ASSERT_TRUE(mask.CreateBitmap(side, side, 1, 1));
    // Black mask pixels keep the image and white ones make it transparent, so the mask starts out
    // opaque before its row 0 is turned white.
    mask.Clear(RGB(0, 0, 0));
    for (int x = 0; x < side; ++x) mask.SetPixel(x, 0, kWhite);
    ASSERT_TRUE(dib.Init(mask.GetBitmapInfo(), mask.GetDIBits()));
}

class PntIconEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override { win32::ensureGuiApplication(); }
    // Drops scripts that no dialog has used, so that a failed test does not leave one for the next
    // test's dialog.
    void TearDown() override { win32::clearDialogScripts(); }
};

TEST_F(PntIconEditDlgTest, TrueColourIconsBecomePaletteImagesBeforeTheMask) {
    CPntIconEditDlg dialog;
    dialog.SetTransparentColor(kGreen);
    CDib image, mask;
    pictureDib(image, 32, 24);
    topRowMask(mask, 32);
    ASSERT_TRUE(dialog.SetIconFromDIBs(&image, &mask));
    CDIBSection& loaded = dialog.GetPaintControl()->GetDIBsection();
    EXPECT_EQ(loaded.GetBitCount(), 8);
    // The mask 0xFFFFFF leaves only the colour bytes for the comparison. Pixel (5, 0) lies in the
    // masked top row and turns green, while (5, 1) just below it keeps the picture's white.
    EXPECT_EQ(loaded.GetPixel(5, 0) & 0xFFFFFF, kGreen);
    EXPECT_EQ(loaded.GetPixel(5, 1) & 0xFFFFFF, kWhite);
    EXPECT_EQ(loaded.GetPixel(16, 16) & 0xFFFFFF, kBlue);
    EXPECT_EQ(dialog.GetTransparentColor(), kGreen);
    EXPECT_TRUE(dialog.GetTransparent()) << "the icon editor paints transparently";
    EXPECT_FALSE(dialog.SetIconFromDIBs(nullptr, &mask));
}

TEST_F(PntIconEditDlgTest, AMaskFromABitmapChoosesTheTransparentColour) {
    CPntIconEditDlg dialog;
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(8, 8, 1, 4));
    image.Clear(kWhite);
    const HBITMAP mask = ::CreateBitmap(8, 8, 1, 1, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(mask));
    // A bitmap created without bits has undefined contents, so it is blackened before the single
    // white pixel is set.
    PatBlt(dc, 0, 0, 8, 8, BLACKNESS);
    ::SetPixel(dc, 0, 0, kWhite);
    // The mask has to leave this DC before it is handed on, because a bitmap can be selected into
    // only one DC at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(dialog.SetIcon(image.GetSafeHandle(), mask));
    // No transparent colour was set beforehand here, unlike in the test above, so the value comes
    // from SetIcon itself.
    EXPECT_EQ(dialog.GetTransparentColor(), RGB(192, 192, 192));
    const HBITMAP wrongSize = ::CreateBitmap(4, 4, 1, 1, nullptr);
    EXPECT_FALSE(dialog.SetIcon(image.GetSafeHandle(), wrongSize));
    DeleteObject(reinterpret_cast<HGDIOBJ>(mask));
    DeleteObject(reinterpret_cast<HGDIOBJ>(wrongSize));
}

TEST_F(PntIconEditDlgTest, AThirtyTwoSquareIconOpensAtSevenHundredPercent) {
    CPntIconEditDlg dialog;
    dialog.SetTransparentColor(kGreen);
    CDib image, mask;
    pictureDib(image, 32, 8);
    topRowMask(mask, 32);
    ASSERT_TRUE(dialog.SetIconFromDIBs(&image, &mask));
    // The starting values differ from the expected ones, so a script that did not run shows up as
    // a failure. Visibility starts as true for the same reason.
    UINT magnification = 0;
    CRect preview, canvas;
    bool previewVisible = true;
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    std::filesystem::create_directories(folder);
    // The control windows exist only while DoModal runs, so they are measured in here and checked
    // afterwards.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Icon Editor");
        magnification = dialog.GetPaintControl()->GetMagnification();
        GetClientRect(pilot.control(IDC_PNT_ICON_PREVIEW), &preview);
        GetClientRect(pilot.control(IDC_PNT_CANVAS), &canvas);
        previewVisible = pilot.isVisible(IDC_PNT_ICON_PREVIEW);
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (folder / "MPNT-IconEditor.png").string()));
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(magnification, 700u);
    EXPECT_EQ(preview.Width(), 31);
    EXPECT_EQ(preview.Height(), 31);
    // 32 pixels at seven times their size take 224, and the added 10 and 2 bring the client width
    // to 236.
    EXPECT_EQ(canvas.Width(), 32 * 7 + 2 * 5 + 2);
    EXPECT_FALSE(previewVisible) << "the preview box only lends its rectangle";
    EXPECT_EQ(dialog.GetPaintTool()->GetCount(), 26);
}

TEST_F(PntIconEditDlgTest, PicturesOfTheSizeAndPaletteDialogs) {
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    std::filesystem::create_directories(folder);
    CPntBitmapResizeDlg size;
    size.SetAttributes(64, 48, 8);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Enter Bitmap Dimensions");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (folder / "MPNT-BitmapSize.png").string()));
        pilot.press(IDCANCEL);
    });
    size.DoModal();
    CPalette palette;
    CDIBSection image;
    ASSERT_TRUE(image.CreateBitmap(8, 8, 1, 8));
    // The view receives a pointer to the image's palette. The image is declared first and is
    // therefore destroyed after the view.
    CPntPaletteViewDlg view(nullptr, image.GetPalette());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Palette View");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (folder / "MPNT-PaletteView.png").string()));
        pilot.press(IDOK);
    });
    view.DoModal();
    EXPECT_TRUE(std::filesystem::exists(folder / "MPNT-PaletteView.png"));
}

}  // namespace
