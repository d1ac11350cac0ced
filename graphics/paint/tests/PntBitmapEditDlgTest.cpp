// The bitmap editor run modally and driven through its palette and canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mdutil/CDib.h"
#include "paint/CPavBmpEditDlg.h"
#include "paint/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A white 16-colour picture as the editor hands its bitmaps over.
void sixteenColourDib(CDib& dib, int width, int height) {
    CDIBSection image;
    // A failed ASSERT in a helper leaves the helper alone, not the test that called it. Tests that
    // must stop there wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(image.CreateBitmap(width, height, 1, 4));
    image.Clear(kWhite);
    ASSERT_TRUE(dib.Init(image.GetBitmapInfo(), image.GetDIBits()));
}

// The canvas's window point of an image pixel.
LPARAM windowPointOf(CPntCtrl& canvas, int x, int y) {
    // Both calls change the point in place, from image to logical and then from logical to device
    // coordinates, so their order can't be swapped. Compute the point when the message is sent,
    // since it holds for the canvas's state at that moment.
    POINT point{x, y};
    canvas.IPtoLP(point);
    canvas.LPtoDP(point);
    return MAKELPARAM(point.x, point.y);
}

// Drags the mouse over the canvas from one image pixel to another.
void dragOnCanvas(win32::DialogPilot& pilot, CPntCtrl& canvas, POINT from, POINT to) {
    // SendMessage returns once the window has handled the message, so the canvas sees press, move
    // and release strictly in this order. The release carries no MK_LBUTTON, because the button is
    // up by then.
    const HWND window = pilot.control(IDC_PNT_CANVAS);
    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, windowPointOf(canvas, from.x, from.y));
    SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, windowPointOf(canvas, to.x, to.y));
    SendMessage(window, WM_LBUTTONUP, 0, windowPointOf(canvas, to.x, to.y));
    win32::DialogPilot::settle();
}

void pressPaletteButton(win32::DialogPilot& pilot, UINT command) {
    const HWND palette = pilot.control(IDB_PNT_TOOLS);
    ASSERT_NE(palette, nullptr);
    RECT item{};
    // TB_GETITEMRECT wants a button's position in the bar, not its command, so the command is
    // translated first.
    const LRESULT index = SendMessage(palette, TB_COMMANDTOINDEX, command, 0);
    ASSERT_TRUE(SendMessage(palette, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    // Two pixels in from the corner is inside the button. The press alone is sent; choosing a tool
    // doesn't wait for a release, as the tool mode check after the first use shows.
    SendMessage(palette, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
}

class PntBitmapEditDlgTest : public ::testing::Test {
protected:
    // A white 16-colour image of the given size in the editor.
    static void loadWhiteImage(CPavBmpEditDlg& dialog, int width, int height) {
        CDib dib;
        sixteenColourDib(dib, width, height);
        ASSERT_TRUE(dialog.SetBitmapFromCDib(&dib));
    }
    static std::filesystem::path pictureFolder() {
        const std::filesystem::path folder = testsupport::dialogPictureFolder();
        std::filesystem::create_directories(folder);
        return folder;
    }
    void SetUp() override { win32::ensureGuiApplication(); }
    // A test that stops before its dialog opens leaves its script queued; clearing it keeps that
    // script out of the next test's dialog.
    void TearDown() override { win32::clearDialogScripts(); }

    // Each dialog gets a pointer to this array. As a fixture member it outlives the dialogs, which
    // are locals of the test bodies.
    CStringArray names;
};

TEST_F(PntBitmapEditDlgTest, PaletteAndMousePaintARectangleThatOKHandsBack) {
    CPavBmpEditDlg dialog(&names);
    ASSERT_NO_FATAL_FAILURE(loadWhiteImage(dialog, 60, 50));
    const std::filesystem::path folder = pictureFolder();
    // DoModal blocks until the dialog ends, so everything done to the open dialog is queued here
    // beforehand. The script must end by pressing a button, or DoModal wouldn't return.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Bitmap Editor");
        pressPaletteButton(pilot, ID_PNT_RECTANGLE);
        CPntCtrl& canvas = *dialog.GetPaintControl();
        EXPECT_EQ(canvas.GetToolMode(), CPntCtrl::modeRectangle);
        // The outline runs along columns 10 and 30 and rows 10 and 25, so the points checked below
        // are a corner, the top edge, the inside at (20, 17) and a place well outside.
        dragOnCanvas(pilot, canvas, {10, 10}, {30, 25});
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (folder / "MPNT-BitmapEditor.png").string()));
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The picture is fetched after the dialog has closed, which shows that OK stored it in the
    // dialog object and that it doesn't depend on the windows.
    CDib result;
    ASSERT_TRUE(dialog.GetCDibFromBitmap(&result));
    EXPECT_EQ(result.GetBitCount(), 4);
    CDIBSection back;
    ASSERT_TRUE(back.SetBitmap(result.m_pBMI, result.GetBits()));
    EXPECT_EQ(back.GetPixel(10, 10), kBlack);
    EXPECT_EQ(back.GetPixel(20, 10), kBlack) << "the top edge";
    EXPECT_EQ(back.GetPixel(20, 17), kWhite) << "an outline only";
    EXPECT_EQ(back.GetPixel(45, 40), kWhite);
}

TEST_F(PntBitmapEditDlgTest, ColourAndWidthChosenFromThePopupsPaint) {
    CPavBmpEditDlg dialog(&names);
    ASSERT_NO_FATAL_FAILURE(loadWhiteImage(dialog, 60, 50));
    const std::filesystem::path folder = pictureFolder();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // FromHandlePermanent gives the dialog's own C++ object for the window or null, and
        // doesn't make a temporary wrapper, so the cast sees the real class.
        auto* palette = dynamic_cast<CPntToolCtrl*>(CWnd::FromHandlePermanent(pilot.control(IDB_PNT_TOOLS)));
        ASSERT_NE(palette, nullptr);
        // Picks entry `index` of a control's popup as the mouse would.
        const auto pick = [&](CCoolCtrlBase& control, int index, const char* picture) {
            SendMessage(control.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
            win32::DialogPilot::settle();
            ASSERT_TRUE(control.IsPopupOpen());
            RECT entry{};
            // The entry's rectangle is used as the popup window's own coordinates, so its centre
            // goes into the mouse messages unchanged.
            ASSERT_TRUE(control.GetPopupEntryRect(index, &entry));
            const LPARAM at = MAKELPARAM((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
            SendMessage(control.GetPopupWindow(), WM_MOUSEMOVE, 0, at);
            win32::DialogPilot::settle();
            // The picture is taken between the move and the release, while the popup is still open
            // with the mouse over the entry; the release closes it.
            if (picture) EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (folder / picture).string()));
            SendMessage(control.GetPopupWindow(), WM_LBUTTONUP, 0, at);
            win32::DialogPilot::settle();
            EXPECT_FALSE(control.IsPopupOpen());
        };
        pick(palette->GetForegroundPicker(), 5, "MPNT-BitmapEditor-ColourPopup.png");  // red
        pick(palette->GetPenWidthList(), 2, "MPNT-BitmapEditor-PenWidthPopup.png");   // 3 pixels
        pressPaletteButton(pilot, ID_PNT_RECTANGLE);
        dragOnCanvas(pilot, *dialog.GetPaintControl(), {10, 10}, {40, 35});
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CDib result;
    ASSERT_TRUE(dialog.GetCDibFromBitmap(&result));
    CDIBSection back;
    ASSERT_TRUE(back.SetBitmap(result.m_pBMI, result.GetBits()));
    // The top edge in the chosen colour and width; the inside untouched.
    int red = 0;
    // Column 25 lies midway between the side edges at 10 and 40, so it crosses only the top edge.
    // Scanning rows 6 to 14 finds a line that is too thick as well as one too thin: 3 pixels
    // around row 10 are rows 9 to 11.
    for (int y = 6; y <= 14; ++y) red += back.GetPixel(25, y) == RGB(255, 0, 0);
    EXPECT_EQ(red, 3);
    EXPECT_EQ(back.GetPixel(25, 10), RGB(255, 0, 0));
    EXPECT_EQ(back.GetPixel(25, 20), kWhite);
}

TEST_F(PntBitmapEditDlgTest, SmallImagesOpenAtSixHundredPercent) {
    const struct {
        int width, height;
        UINT magnification;
    } cases[] = {{32, 32, 600}, {200, 40, 600}, {50, 50, 100}};
    // The 200 x 40 case shows that one short side is enough for the enlarged view, and 50 x 50
    // that a side of 50 no longer counts as short.
    for (const auto& c : cases) {
        CPavBmpEditDlg dialog(&names);
        CDib dib;
        sixteenColourDib(dib, c.width, c.height);
        ASSERT_TRUE(dialog.SetBitmapFromCDib(&dib));
        // The values are kept in locals because the canvas and slider windows are gone once
        // DoModal returns. The slider's position is the percentage itself, so both compare with
        // the same number.
        UINT magnification = 0;
        int slider = 0;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            magnification = dialog.GetPaintControl()->GetMagnification();
            slider = static_cast<int>(SendMessage(pilot.control(IDC_PNT_ZOOM), TBM_GETPOS, 0, 0));
            pilot.press(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(magnification, c.magnification) << c.width << " x " << c.height;
        EXPECT_EQ(slider, static_cast<int>(c.magnification)) << "the slider follows the canvas";
    }
}

TEST_F(PntBitmapEditDlgTest, StatusBarShowsSizePositionAndHint) {
    CPavBmpEditDlg dialog(&names);
    CDib dib;
    sixteenColourDib(dib, 32, 32);
    ASSERT_TRUE(dialog.SetBitmapFromCDib(&dib));
    std::string size, hint, atCorner, beyond, below;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CStatusBar& bar = dialog.GetStatusBar();
        // The bar shows along the bottom of the dialog, below everything else.
        ASSERT_NE(bar.m_hWnd, nullptr);
        EXPECT_TRUE(::IsWindowVisible(bar.m_hWnd));
        RECT client{}, shown{};
        ::GetClientRect(pilot.dialog(), &client);
        ::GetWindowRect(bar.m_hWnd, &shown);
        POINT corner{shown.left, shown.top};
        ::ScreenToClient(pilot.dialog(), &corner);
        // A client rectangle starts at 0, 0, so its bottom and right are the dialog's inner height
        // and width. The bar must end exactly at the one and span the other.
        EXPECT_EQ(corner.y + (shown.bottom - shown.top), client.bottom);
        EXPECT_EQ(shown.right - shown.left, client.right);
        EXPECT_GT(shown.bottom - shown.top, 10);
        size = bar.GetPaneText(2).GetString();
        hint = bar.GetPaneText(0).GetString();
        CPntCtrl& canvas = *dialog.GetPaintControl();
        const HWND window = pilot.control(IDC_PNT_CANVAS);
        // The last pixel is (31, 31), but the position is still shown at 32, the image's far edge.
        // One step further in either direction, at 33, the pane is emptied; x and y are tried
        // separately.
        SendMessage(window, WM_MOUSEMOVE, 0, windowPointOf(canvas, 32, 32));
        atCorner = bar.GetPaneText(1).GetString();
        SendMessage(window, WM_MOUSEMOVE, 0, windowPointOf(canvas, 33, 32));
        beyond = bar.GetPaneText(1).GetString();
        SendMessage(window, WM_MOUSEMOVE, 0, windowPointOf(canvas, 32, 33));
        below = bar.GetPaneText(1).GetString();
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(size, " 32 x 32 ");
    // No tool is pressed in this test, so this hint belongs to the pen, the tool the editor opens
    // with.
    EXPECT_EQ(hint, "Draws using a pen with the current width.");
    EXPECT_EQ(atCorner, "X=32 Y=32");
    EXPECT_EQ(beyond, "");
    EXPECT_EQ(below, "");
}

TEST_F(PntBitmapEditDlgTest, TransparentPaintingOffersClear) {
    for (const BOOL transparent : {TRUE, FALSE}) {
        CPavBmpEditDlg dialog(&names);
        CDib dib;
        sixteenColourDib(dib, 20, 20);
        ASSERT_TRUE(dialog.SetBitmapFromCDib(&dib));
        // Transparency is set before DoModal, since the label is read as soon as the dialog is up.
        dialog.SetTransparent(transparent, RGB(0, 255, 0));
        // The starting text differs from both expected labels, so a palette of the wrong class
        // fails the check instead of passing as an empty label.
        std::string label = "unset";
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            auto* palette = dynamic_cast<CPavPntToolCtrl*>(CWnd::FromHandlePermanent(pilot.control(IDB_PNT_TOOLS)));
            if (palette) label = palette->GetForegroundPicker().m_strDefaultText.GetString();
            pilot.press(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(label, transparent ? "Clear" : "") << transparent;
    }
}

TEST_F(PntBitmapEditDlgTest, DecliningANewImageCancelsBeforeShowing) {
    CPavBmpEditDlg dialog(&names);
    // No picture was given to the dialog, so the size question comes first and takes the one
    // queued script. Cancelling it makes DoModal itself return IDCANCEL.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the size dialog was asked";
}

}  // namespace
