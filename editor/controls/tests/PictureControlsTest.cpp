// The picture controls: where a picture is placed, how an animation steps,
// how a packed DIB is painted (and refused) and how a dialog's tool bar
// takes its buttons' states from the dialog.
#include <gtest/gtest.h>

#include <vector>

#include "DibFixtures.h"
#include "afxui/CCmdUI.h"
#include "afxui/MessageMap.h"
#include "afxui/afxwin.h"
#include "controls/CDibAnimation.h"
#include "controls/CDlgToolBar.h"
#include "controls/CStaticDib.h"
#include "controls/PictureFitting.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"
#include "win32ui/testing.h"
#include "controls/resource.h"

namespace {

struct FitCase {
    SIZE picture;
    RECT expected;
};

TEST(PictureFittingTest, SmallPicturesKeepTheirSizeLargeOnesShrinkCentred) {
    const RECT area{0, 0, 200, 200};
    const FitCase cases[] = {
        {{100, 50}, {50, 75, 150, 125}},   // smaller: own size, centred
        {{400, 100}, {0, 75, 200, 125}},   // wider: the width decides
        {{50, 400}, {87, 0, 112, 200}},    // taller: the height decides
        {{400, 400}, {0, 0, 200, 200}},    // both: shrunk to the area
        {{200, 200}, {0, 0, 200, 200}},    // exactly the area
        {{3, 1000}, {99, 0, 100, 200}},    // 3 x 200 / 1000 rounds to 1
    };
    for (const auto& c : cases) {
        const RECT got = controls::FitPicture(c.picture, area);
        EXPECT_EQ(got.left, c.expected.left) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(got.top, c.expected.top) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(got.right, c.expected.right) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.picture.cx << "x" << c.picture.cy;
    }
    const RECT offset = controls::FitPicture(SIZE{100, 50}, RECT{10, 20, 210, 220});
    EXPECT_EQ(offset.left, 60);
    EXPECT_EQ(offset.top, 95);
}

class PictureControlsTest : public ::testing::Test {
protected:
    PictureControlsTest() {
        win32::ensureGuiApplication();
        EXPECT_TRUE(host.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    }
    ~PictureControlsTest() override { host.DestroyWindow(); }
    CWnd host;
};

TEST_F(PictureControlsTest, AnAnimationPlayedOnceWrapsToItsFirstFrameAndStops) {
    CDibAnimation animation(TRUE);
    ASSERT_TRUE(animation.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 100));
    for (int i = 0; i < 3; ++i) animation.AddFrame(testdib::Dib(4, 4, 8, static_cast<BYTE>(i)));
    animation.SetRepeat(FALSE);
    animation.Start();
    std::vector<int> shown{animation.GetCurrentFrame()};
    for (int tick = 0; tick < 3; ++tick) {
        ::SendMessage(animation.GetSafeHwnd(), WM_TIMER, CDibAnimation::kTimerId, 0);
        shown.push_back(animation.GetCurrentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_FALSE(animation.IsRunning());

    animation.SetFrame(3);  // beyond the count: ignored
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
    animation.SetFrame(2);
    EXPECT_EQ(animation.GetCurrentFrame(), 2);

    // Repeating, it keeps running through the wrap.
    animation.SetRepeat(TRUE);
    animation.Start();
    ::SendMessage(animation.GetSafeHwnd(), WM_TIMER, CDibAnimation::kTimerId, 0);
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
    EXPECT_TRUE(animation.IsRunning());
    animation.Stop();
}

TEST_F(PictureControlsTest, TheImageRectIsFittedIntoTheClientArea) {
    CDibAnimation animation;
    ASSERT_TRUE(animation.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 100));
    animation.SetImageRect(0, 0, 400, 100);
    const RECT shown = animation.GetDisplayRect();
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 75);
    EXPECT_EQ(shown.right, 200);
    EXPECT_EQ(shown.bottom, 125);
}

// Paints into a 4 x 4 memory bitmap filled with blue and reads pixel (0, 0).
class MemoryCanvas {
public:
    MemoryCanvas() : dc_(::CreateCompatibleDC(nullptr)), bitmap_(::CreateCompatibleBitmap(dc_, 4, 4)) {
        previous_ = ::SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
        HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
        const RECT all{0, 0, 4, 4};
        ::FillRect(dc_, &all, blue);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(blue));
    }
    ~MemoryCanvas() {
        ::SelectObject(dc_, previous_);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
        ::DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF pixel() const { return ::GetPixel(dc_, 0, 0) & 0xFFFFFF; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

TEST_F(PictureControlsTest, PaintDibSkipsTheMasksOfASixteenBitBitFieldPicture) {
    // One green pixel (5-6-5: 0x07E0) after the three mask words; read from
    // the first mask (0xF800) it would be red.
    std::vector<BYTE> bytes = testdib::Bytes(1, 1, 16, 0, 0, true);
    bytes[40 + 12] = 0xE0;
    bytes[40 + 13] = 0x07;
    HGLOBAL dib = testdib::Handle(bytes);
    CStaticDib picture;
    MemoryCanvas canvas;
    const RECT target{0, 0, 4, 4};
    EXPECT_TRUE(picture.PaintDib(canvas.dc(), dib, &target));
    const COLORREF shown = canvas.pixel();
    EXPECT_EQ(GetRValue(shown), 0);
    EXPECT_GT(GetGValue(shown), 240);
    EXPECT_EQ(GetBValue(shown), 0);
    GlobalFree(dib);
}

TEST_F(PictureControlsTest, PaintDibUsesTheColourTableOfAPalettePicture) {
    // 1 bit, table black/white, every pixel set: white.
    HGLOBAL dib = testdib::Dib(8, 1, 1, 0xFF);
    CStaticDib picture;
    MemoryCanvas canvas;
    const RECT target{0, 0, 4, 4};
    EXPECT_TRUE(picture.PaintDib(canvas.dc(), dib, &target));
    EXPECT_EQ(canvas.pixel(), RGB(255, 255, 255));
    GlobalFree(dib);
}

// Pictures whose header does not fit their block paint white, never read
// past it.
TEST_F(PictureControlsTest, ADamagedPicturePaintsWhite) {
    std::vector<BYTE> tooManyColours = testdib::Bytes(2, 2, 4, 0, 16);
    reinterpret_cast<BITMAPINFOHEADER*>(tooManyColours.data())->biClrUsed = 0x40000000;
    std::vector<BYTE> shortRows = testdib::Bytes(2, 2, 24);
    reinterpret_cast<BITMAPINFOHEADER*>(shortRows.data())->biHeight = 0x7FFFFFFF;
    std::vector<BYTE> wideRows = testdib::Bytes(2, 2, 8);
    reinterpret_cast<BITMAPINFOHEADER*>(wideRows.data())->biWidth = 0x7FFFFFFF;
    std::vector<BYTE> headerOnly = testdib::Bytes(2, 2, 8);
    headerOnly.resize(20);
    for (const auto& bytes : {tooManyColours, shortRows, wideRows, headerOnly}) {
        HGLOBAL dib = testdib::Handle(bytes);
        CStaticDib picture;
        MemoryCanvas canvas;
        const RECT target{0, 0, 4, 4};
        EXPECT_FALSE(picture.PaintDib(canvas.dc(), dib, &target));
        EXPECT_EQ(canvas.pixel(), RGB(255, 255, 255));
        GlobalFree(dib);
    }
}

TEST_F(PictureControlsTest, AStaticPictureFreesOnlyWhatItOwns) {
    CStaticDib picture;
    ASSERT_TRUE(picture.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 101));
    HGLOBAL kept = testdib::Dib(2, 2, 8);
    picture.SetDib(kept);
    picture.SetDib(testdib::Dib(2, 2, 8), TRUE);  // the first is not freed
    EXPECT_GT(GlobalSize(kept), 0u);
    picture.SetBkColor(RGB(1, 2, 3));
    picture.UpdateWindow();
    GlobalFree(kept);
    // The owned one goes with the control (the sanitizers watch it).
}

// A dialog whose update handlers disable "Edit Image" and check
// "Replace Image".
class ToolHost : public CWnd {
public:
    void OnUpdateEdit(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateReplace(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ToolHost, CWnd)
    ON_UPDATE_COMMAND_UI(ID_EDIT_IMAGE, OnUpdateEdit)
    ON_UPDATE_COMMAND_UI(ID_REPLACE_IMAGE, OnUpdateReplace)
END_MESSAGE_MAP()

TEST_F(PictureControlsTest, TheDialogToolBarTakesItsStatesFromTheDialogOnIdle) {
    ToolHost dialog;
    ASSERT_TRUE(dialog.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CWnd placeholder;
    ASSERT_TRUE(placeholder.Create("STATIC", "Bitmap Tool bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &dialog,
                                   6168));
    CDlgToolBar bar;
    ASSERT_TRUE(bar.CreateOver(&dialog, 6168, IDR_REPLACE_IMAGE_BAR));
    EXPECT_EQ(bar.GetButtonCount(), 3);
    EXPECT_FALSE(placeholder.IsWindowVisible());
    ::SendMessage(bar.GetSafeHwnd(), CDlgToolBar::kIdleUpdateMessage, TRUE, 0);
    EXPECT_FALSE(::SendMessage(bar.GetSafeHwnd(), TB_ISBUTTONENABLED, ID_EDIT_IMAGE, 0));
    EXPECT_TRUE(bar.IsButtonChecked(ID_REPLACE_IMAGE));
    // "Replace All images" has no handler: greyed when asked to be.
    EXPECT_FALSE(::SendMessage(bar.GetSafeHwnd(), TB_ISBUTTONENABLED, ID_REPLACE_ALL_IMAGES, 0));
    bar.DestroyWindow();
    dialog.DestroyWindow();
}

}  // namespace
