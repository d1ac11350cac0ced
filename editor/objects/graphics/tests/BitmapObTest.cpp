// Bitmap objects: their pictures at the panel's colours and depth, their
// insertion through the bitmap editor, their sheet and commands.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DibFunctions.h"
#include "DrawCanvas.h"
#include "GraphicsPageFixture.h"
#include "draw/DibConversion.h"
#include "drawcore/PanelColours.h"
#include "graphics/BitmapOb.h"
#include "graphics/SVGOb.h"
#include "mdutil/CDib.h"
#include "model/pages/BitmapData.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/PanelPalette.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/views/PageView.h"
#include "paint/CPavBmpEditDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

constexpr UINT kBitmapTool = 33037;

// A picture of the depth, every pixel of colour-table entry `index` (or,
// above 8 bits, every byte `index`), with the given table.
HGLOBAL Picture(int width, int height, WORD bits, BYTE index, std::initializer_list<DWORD> table = {}) {
    // The returned memory handle passes to the caller; the tests hand it on to a CBitmapData.
    HGLOBAL dib = CreateDIB(static_cast<DWORD>(width), static_cast<DWORD>(height), bits);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    auto* quads = reinterpret_cast<RGBQUAD*>(FindDIBPalette(header));
    // Table colours are written with red in the lowest byte, while RGBQUAD starts with blue, so
    // the outer bytes trade places: 0x0000FF becomes pure red.
    int i = 0;
    for (DWORD colour : table)
        quads[i++] = RGBQUAD{static_cast<BYTE>((colour >> 16) & 0xFF), static_cast<BYTE>((colour >> 8) & 0xFF),
                             static_cast<BYTE>(colour & 0xFF), 0};
    // Rows of a DIB are padded to whole 32-bit units: 20 pixels of 4 bits are 80 bits, which take
    // 3 units or 12 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(bits) * width + 31) / 32) * 4;
    // One byte covers several pixels below 8 bits, so the index is repeated through it: at 4 bits
    // index 1 gives 0x11, at 1 bit it gives 0xFF.
    BYTE fill = index;
    if (bits == 1) fill = index ? 0xFF : 0;
    if (bits == 4) fill = static_cast<BYTE>(index << 4 | index);
    std::memset(FindDIBBits(header), fill, stride * static_cast<std::size_t>(height));
    GlobalUnlock(dib);
    return dib;
}

int BitsOf(HGLOBAL dib) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    // A handle that cannot be locked counts as 0 bits, so the comparison fails instead of the test
    // crashing.
    const int bits = header ? header->biBitCount : 0;
    GlobalUnlock(dib);
    return bits;
}

class BitmapObTest : public GraphicsPageTest {
protected:
    // The panel model pointer outlives a test, so it is cleared here even when a test ends before
    // its own reset.
    ~BitmapObTest() override { model::SetCurrentPanelModel(nullptr); }
};

TEST_F(BitmapObTest, AnEmptyRectangleTakesThePicturesSizeAndOnlyFillColourApplies) {
    CBitmapData data;
    data.SetDibHandle(Picture(20, 10, 4, 15, {0, 0xFFFFFF}));
    // The rectangle has a position but no size. The object must keep the corner at 8,8 and add the
    // picture's 20 by 10, which gives 28,18.
    data.SetRectExact({8, 8, 8, 8});
    std::unique_ptr<CPavOb> object = CreateEditorObject(&data);
    ASSERT_NE(dynamic_cast<CBitmapOb*>(object.get()), nullptr);
    EXPECT_EQ(object->GetKind(), kBitmapTool);
    EXPECT_EQ(object->GetRect(), (model::Rect{8, 8, 28, 18}));
    CString name;
    object->GetDescription(name);
    EXPECT_EQ(name, CString("Bitmap"));
    for (UINT command : {ID_OB_LINE_COLOUR, ID_OB_TEXT_COLOUR, ID_OB_BACKGROUND_COLOUR})
        EXPECT_FALSE(object->CanApplyCommand(command)) << command;
    data.GetRecord()->drawMode = 2;
    EXPECT_TRUE(object->CanApplyCommand(ID_OB_FILL_COLOUR));

    // Only the strip one cell wide along the left edge meets a rectangle.
    data.SetRectExact({8, 8, 40, 24});
    object->UpdateFromData();
    // The first rectangle spans the left edge at x = 8. The second lies within the object's area
    // but away from that edge, so it must not count.
    EXPECT_TRUE(object->IntersectsRect({0, 10, 10, 12}));
    EXPECT_FALSE(object->IntersectsRect({20, 10, 30, 20}));
}

// Drawing into a smaller target keeps the picture's proportions; into a
// larger one it fills the target.
TEST_F(BitmapObTest, ASmallerTargetKeepsTheProportions) {
    CBitmapData data;
    data.SetDibHandle(Picture(40, 20, 24, 0));
    data.SetRectExact({0, 0, 40, 20});
    CBitmapOb object;
    object.AttachData(&data);
    DrawCanvas canvas(80, 80);
    const model::Rect small{0, 0, 20, 20};
    object.Draw(&canvas.dc, &small, 1);
    // A 40 by 20 picture fits a 20 by 20 target as 20 by 10, so (19,9) is its last corner and row
    // 11 stays blank.
    EXPECT_TRUE(canvas.Painted(19, 9));
    EXPECT_FALSE(canvas.Painted(10, 11)) << "half as high as wide";
    canvas.Clear();
    const model::Rect large{0, 0, 60, 70};
    object.Draw(&canvas.dc, &large, 1);
    // Kept in proportion the picture would be 60 by 30; paint at (59,69) shows that it was
    // stretched over the whole target.
    EXPECT_TRUE(canvas.Painted(59, 69));
}

TEST_F(BitmapObTest, AMonochromePanelShowsWhiteInItsBrighterColour) {
    env.panel.colour = false;
    env.panel.colourBits = 1;
    const COLORREF dark = RGB(20, 30, 120), bright = RGB(170, 220, 160);
    draw::SetDisplayColours({dark, 0, 0, 0, bright, 0, 0});
    CBitmapData data;
    data.SetDibHandle(Picture(16, 8, 1, 1, {0, 0xFFFFFF}));  // white
    data.SetRectExact({0, 0, 16, 8});
    CBitmapOb object;
    object.AttachData(&data);
    // Without crop marks the sampled pixel can come from the picture alone.
    object.SetCropMarks(0);
    DrawCanvas canvas(20, 10);
    object.Draw(&canvas.dc, nullptr, 0);
    EXPECT_EQ(canvas.At(5, 5), bright);
    // The display colours are not part of the fixture, so black and white are put back for the
    // tests that follow.
    draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0});
}

// For the panel image a 256-colour picture reduced to the alternative set's
// level rule takes that set's own table; the screen leaves the picture alone.
TEST_F(BitmapObTest, ThePanelImageGivesReducedPicturesTheAlternativeTable) {
    for (const int flags : {0, 1}) {
        // Each pass builds a fresh picture, because drawing with flags 1 is expected to change the
        // table of the chunk's own DIB and would spoil the other pass.
        HGLOBAL picture = Picture(16, 8, 8, 3);
        auto* bytes = static_cast<BYTE*>(GlobalLock(picture));
        ASSERT_TRUE(draw::SetDibColorTable({bytes, static_cast<std::size_t>(GlobalSize(picture))},
                                           draw::Reduction256Colours()));
        GlobalUnlock(picture);
        CBitmapData data;
        data.SetDibHandle(picture);
        data.SetRectExact({0, 0, 16, 8});
        CBitmapOb object;
        object.AttachData(&data);
        DrawCanvas canvas(20, 10);
        object.Draw(&canvas.dc, nullptr, flags);
        // The chunk's DIB is examined after drawing, not the canvas: flags 0 must leave its table
        // alone and flags 1 must have replaced it.
        EXPECT_EQ(draw::IsAlternative256Dib(data.GetDibHandle()), flags != 0) << flags;
    }
}

// On a monochrome panel the editor shows a two-colour picture in the
// panel's LCD colours; the edited picture is kept in black and white.
TEST_F(BitmapObTest, AMonochromePictureIsEditedInTheLcdColours) {
    env.panel.colour = false;
    env.panel.colourBits = 1;
    const COLORREF dark = RGB(20, 30, 120), bright = RGB(170, 220, 160);
    draw::SetDisplayColours({dark, 0, 0, 0, bright, 0, 0});
    CBitmapData data;
    data.SetDibHandle(Picture(16, 8, 1, 1, {0, 0xFFFFFF}));
    data.SetRectExact({0, 0, 16, 8});
    CBitmapOb object;
    object.AttachData(&data);
    CBitmapData copy(data);
    std::vector<COLORREF> shown;
    // The script has to be in place before EditContents, which runs the dialog and returns after
    // the script has pressed OK.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        auto* editor = dynamic_cast<CPavBmpEditDlg*>(CWnd::FromHandlePermanent(pilot.dialog()));
        CDib canvas;
        // The colours are collected just from a one-bit canvas. If the editor is missing or holds
        // another depth, the list stays empty and the comparison below fails.
        if (editor && editor->GetCDibFromBitmap(&canvas) && canvas.m_pBMI && canvas.GetBitCount() == 1)
            for (int i = 0; i < 2; ++i) {
                const RGBQUAD& q = canvas.m_pBMI->bmiColors[i];
                shown.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
            }
        pilot.press(IDOK);
    });
    EXPECT_EQ(object.EditContents(nullptr, &copy), IDOK);
    EXPECT_EQ(shown, (std::vector<COLORREF>{dark, bright}));
    // The edited copy is checked separately from what the editor showed: its table must hold black
    // and white again, not the panel's dark and bright colours.
    const auto* header = static_cast<const BITMAPINFO*>(GlobalLock(copy.GetDibHandle()));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->bmiHeader.biBitCount, 1);
    EXPECT_EQ(RGB(header->bmiColors[0].rgbRed, header->bmiColors[0].rgbGreen, header->bmiColors[0].rgbBlue),
              RGB(0, 0, 0));
    EXPECT_EQ(RGB(header->bmiColors[1].rgbRed, header->bmiColors[1].rgbGreen, header->bmiColors[1].rgbBlue),
              RGB(255, 255, 255));
    GlobalUnlock(copy.GetDibHandle());
    draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0});
}

// On a graphic colour panel the screen leaves the chunk's transparent
// colour out, so what lies below shows; the panel image gets every pixel.
TEST_F(BitmapObTest, TheScreenLeavesTheTransparentColourOut) {
    CBitmapData data;
    data.SetDibHandle(Picture(16, 8, 4, 1, {0, 0xFFFFFF}));  // white
    data.SetRectExact({0, 0, 16, 8});
    // The transparent colour is the white that fills the whole picture, so a screen drawing must
    // leave nothing of it behind.
    data.SetColour5(RGB(255, 255, 255), COLOUR5_MODE_VALUE);
    CBitmapOb object;
    object.AttachData(&data);
    object.SetCropMarks(0);
    EXPECT_TRUE(object.HasTransparentColour());
    for (const int flags : {0, 1}) {
        DrawCanvas canvas(20, 10);
        const RECT all{0, 0, 20, 10};
        // Red stands for what lies below the object: it must survive with flags 0 and be covered
        // by white with flags 1.
        canvas.dc.FillSolidRect(&all, RGB(255, 0, 0));
        object.Draw(&canvas.dc, nullptr, flags);
        EXPECT_EQ(canvas.At(5, 5), flags == 0 ? RGB(255, 0, 0) : RGB(255, 255, 255)) << flags;
    }
    data.SetColour5(model::kNoColour, COLOUR5_MODE_VALUE);
    // The chunk was changed behind the object's back, so the object is updated before it is asked
    // again.
    object.UpdateFromData();
    EXPECT_FALSE(object.HasTransparentColour());
}

// On a 16-bit panel a 256-colour picture is shown from its 16-bit copy; a
// 24-bit one from its rendered copy.
TEST_F(BitmapObTest, AHighColourPanelShowsEightBitPicturesFromTheir16BitCopy) {
    env.panel.colourBits = 16;
    CPanelDisplayData panel;
    panel.highColourDisplay = 1;
    // The model pointer refers to a local variable, so it is reset at the end of the test before
    // that variable goes away.
    model::SetCurrentPanelModel(&panel);
    const struct {
        WORD bits;
        int shown;
    } cases[] = {{8, 16}, {24, 24}};
    for (const auto& c : cases) {
        CBitmapData data;
        data.SetDibHandle(Picture(16, 8, c.bits, 3, {0, 0x0000FF, 0x00FF00, 0xFF0000}));
        data.SetRectExact({0, 0, 16, 8});
        CBitmapOb object;
        object.AttachData(&data);
        EXPECT_EQ(BitsOf(object.GetScreenDib()), c.shown) << c.bits;
        // The 24-bit picture is shown from the very DIB that GetDisplayDib returns, while the
        // 8-bit one needs a separate 16-bit DIB, so the handles must differ.
        EXPECT_EQ(object.GetScreenDib() == object.GetDisplayDib(), c.bits == 24) << c.bits;
    }
    model::SetCurrentPanelModel(nullptr);
}

// The tool opens the editor on a new picture of the drawn size: Cancel
// places nothing, OK places the picture under the name "B_".
TEST_F(BitmapObTest, TheToolPlacesThePicturePaintedInTheEditor) {
    CPageView& page = Open();
    const auto draw = [&](int button) {
        // The answer is scripted before the drag, since the drag itself opens the editor. Each
        // script serves one dialog, so each call sets its own.
        win32::scriptNextDialog([button](win32::DialogPilot& pilot) { pilot.press(button); });
        DrawWithTool(kBitmapTool, {60, 40}, {92, 64});
    };
    draw(IDCANCEL);
    EXPECT_TRUE(host.ran.empty()) << "a cancelled editor places nothing";
    draw(IDOK);
    ASSERT_EQ(host.ran.size(), 1u);
    // The host records the command in its list; passing it to the view's update lets the view show
    // the new object, which is then found as the selection.
    view->OnUpdate(nullptr, host.ran.back().get());
    auto* placed = dynamic_cast<CBitmapOb*>(page.GetFirstSelectedOb());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetData()->GetBitmapName(), "B_");
    EXPECT_EQ(placed->GetData()->GetDibSize(), placed->GetRect().GetSize());
    EXPECT_GT(placed->GetRect().Width(), 0);

    std::string caption, width, resample;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        HWND display = nullptr;
        // The sheet's pages are child windows of the dialog. The one that contains the resample
        // box is looked for, so the test does not depend on the order of the pages.
        for (HWND child = ::GetWindow(pilot.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgItem(child, IDC_BITMAP_RESAMPLE)) display = child;
        win32::DialogPilot page(display);
        width = page.text(IDC_BITMAP_WIDTH);
        page.check(IDC_BITMAP_RESAMPLE, true);
        // The picture is taken before OK is pressed, while the sheet is still open.
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage384.png").string());
        pilot.press(IDOK);
    });
    // The placing command is dropped from the list, so the count of 1 below stands for the
    // property change alone.
    host.ran.clear();
    EXPECT_TRUE(page.EditObProperties(placed, CPoint(70, 50)));
    EXPECT_EQ(caption, "Bitmap Properties");
    EXPECT_EQ(width, std::to_string(placed->GetRect().Width()));
    ASSERT_EQ(host.ran.size(), 1u);
    view->OnUpdate(nullptr, host.ran.back().get());
    // The object is fetched from the selection again after the update instead of through the
    // earlier pointer, so the flag is read from what the page now holds.
    EXPECT_TRUE(dynamic_cast<CBitmapData*>(page.GetFirstSelectedOb()->GetChunk())->HasAttributeFlag(kBitmapResampleWhenSizing));
}

}  // namespace
