// The paint canvas driven as a user would: mouse and key messages to its
// window, with the rectangle tracker's loop fed by queued messages.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "paint/CPntCtrl.h"
#include "paint/CPntRectTracker.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Drives a paint canvas inside a plain owner window by mouse and key messages, then reads its
// image, selection, undo list and zoom. Most messages are sent and handled at once, but a drag
// that runs in the tracker's own loop takes its move and release from the message queue. The
// owner's window procedure records the WM_NOTIFY codes in a global list that SetUp empties. Mouse
// positions go through at(), which adds the image margin and is right only at 100 percent without
// scrolling.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kOffset = 5;  // the canvas's margin around the image

std::vector<UINT> notifications;

LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the code is kept, since the NMHDR need not outlive the message that carries it.
    if (message == WM_NOTIFY) notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    return DefWindowProc(window, message, wParam, lParam);
}

HWND makeOwner() {
    WNDCLASS windowClass{};
    // The class stays registered for the process, so only the first test that gets here registers
    // it.
    if (!GetClassInfo(nullptr, "PntCtrlTestOwner", &windowClass)) {
        windowClass.lpfnWndProc = &ownerProc;
        windowClass.lpszClassName = "PntCtrlTestOwner";
        RegisterClass(&windowClass);
    }
    return CreateWindowEx(0, "PntCtrlTestOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320, nullptr, nullptr, nullptr,
                          nullptr);
}

// Every pixel of an image, for comparing states.
std::vector<COLORREF> pixelsOf(CDIBSection& image) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) pixels.push_back(image.GetPixel(x, y));
    return pixels;
}

// Each test starts with its own owner, a 400 by 300 canvas at 100 percent and a white 40 by 30
// image of 24 bits.
class PntCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        notifications.clear();
        owner = makeOwner();
        ASSERT_NE(owner, nullptr);
        ASSERT_TRUE(canvas.Create(CRect(0, 0, 400, 300), CWnd::FromHandle(owner), 100));
        newImage(40, 30);
    }
    void TearDown() override {
        // The canvas goes first: destroying the owner would otherwise take the canvas's window
        // down with it.
        canvas.DestroyWindow();
        DestroyWindow(owner);
        win32::clearDialogScripts();
    }
    void newImage(int width, int height) {
        // Replaces the image behind the canvas's back, so Reset has to follow. Reset also empties
        // the undo list, which tests rely on when they count steps after a second newImage.
        ASSERT_TRUE(canvas.GetDIBsection().CreateBitmap(width, height, 1, 24));
        canvas.GetDIBsection().Clear(kWhite);
        canvas.Reset();
    }
    // Device point of an image pixel at 100 percent.
    static LPARAM at(int x, int y) { return MAKELPARAM(x + kOffset, y + kOffset); }
    void click(int x, int y) {
        canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        canvas.SendMessage(WM_LBUTTONUP, 0, at(x, y));
    }
    void stroke(POINT from, POINT to) {
        canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(from.x, from.y));
        canvas.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(to.x, to.y));
        canvas.SendMessage(WM_LBUTTONUP, 0, at(to.x, to.y));
    }
    // A press whose drag the tracker's loop takes from the queue.
    void trackedDrag(POINT from, POINT to) {
        // Posted before the press is sent: that call returns only after the tracker's loop has
        // ended, and without a queued release the loop would keep waiting.
        canvas.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, at(to.x, to.y));
        canvas.PostMessage(WM_LBUTTONUP, 0, at(to.x, to.y));
        canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(from.x, from.y));
    }
    CRect selection() const {
        RECT rect{};
        canvas.GetSelectionRect(rect);
        return CRect(rect);
    }
    CDIBSection& image() { return canvas.GetDIBsection(); }

    HWND owner = nullptr;
    CPntCtrl canvas;
};

TEST_F(PntCtrlTest, StandardColoursAndRegisteredMessages) {
    EXPECT_EQ(CPntCtrl::ms_StdColours[10].colour, RGB(0, 128, 128));
    EXPECT_STREQ(CPntCtrl::ms_StdColours[10].name, "Dark Cyan");
    EXPECT_STREQ(CPntCtrl::ms_StdColours[14].name, "Grey - 50%");
    // RegisterWindowMessage returns the same number for the same text, so this pins the exact text
    // that an owner must register to recognise the message.
    EXPECT_EQ(CPntCtrl::m_nImageChangedMessage, RegisterWindowMessage("_PAINT_CONTROL_IMAGE_CHANGED_"));
    EXPECT_EQ(CPntCtrl::m_nModeChangeMessage, RegisterWindowMessage("_PAINT_CONTROL_MODE_CHANGED"));
    WNDCLASS windowClass{};
    EXPECT_TRUE(GetClassInfo(AfxGetResourceHandle(), "MFCPaintCtrl", &windowClass));
    EXPECT_EQ(windowClass.style & (CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), UINT(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
}

TEST_F(PntCtrlTest, StatusTextsOfTheTools) {
    const std::pair<int, const char*> cases[] = {
        {1, "Adjusts the selection rectangle for the image."},
        {7, "Select a colour from the image"},
        {8, "Select Transparent Color from image"},
        {9, "Draws a line using the current pen width and colour."},
        {17, "Draws a filled ellipse using the current pen width and colour."},
        {0, ""},
        {18, ""},
    };
    for (const auto& [mode, text] : cases) EXPECT_STREQ(canvas.GetStatusMessage(mode).GetString(), text) << mode;
}

TEST_F(PntCtrlTest, SelectColorTakesThePixelAndGoesBackToTheTool) {
    image().SetPixel(3, 4, kRed);
    canvas.SetToolMode(CPntCtrl::modeFreehandDraw);
    canvas.SetToolMode(CPntCtrl::modeSelectColor);
    // Drops anything the two tool changes may have sent, so that front() and back() belong to the
    // click.
    notifications.clear();
    click(3, 4);
    EXPECT_EQ(canvas.GetDrawColor(), kRed);
    EXPECT_EQ(canvas.GetFillColor(), kRed);
    EXPECT_EQ(canvas.GetToolMode(), CPntCtrl::modeFreehandDraw);
    ASSERT_FALSE(notifications.empty());
    // The owner hears of the sampled colour first and of the return to the earlier tool last.
    EXPECT_EQ(notifications.front(), CPntCtrl::m_nColourSamplerMessage);
    EXPECT_EQ(notifications.back(), CPntCtrl::m_nModeChangeMessage);
    EXPECT_EQ(canvas.GetUndoListSize(), 0) << "sampling changes nothing";
}

TEST_F(PntCtrlTest, LinesPreviewAndBecomeOneStepEscapeLeavesNothing) {
    canvas.SetToolMode(CPntCtrl::modeLine);
    canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(2, 2));
    canvas.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(10, 2));
    EXPECT_EQ(image().GetPixel(6, 2), kBlack) << "previewed";
    // The preview is drawn into the image itself, so each move must restore what the last one
    // covered. The first line ran along row 2 through (6, 2); the new one runs down column 2.
    canvas.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(2, 10));
    EXPECT_EQ(image().GetPixel(6, 2), kWhite) << "the last preview is taken away";
    canvas.SendMessage(WM_LBUTTONUP, 0, at(2, 10));
    EXPECT_EQ(image().GetPixel(2, 6), kBlack);
    EXPECT_EQ(canvas.GetUndoListSize(), 1);
    EXPECT_TRUE(canvas.GetImageChanged());

    const std::vector<COLORREF> before = pixelsOf(image());
    canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    canvas.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(30, 25));
    // Ends the drag and removes its preview; the move and release that follow must draw nothing.
    // Outside a drag Escape undoes the last step, so the first line, contained in before, also has
    // to survive here.
    canvas.SendMessage(WM_CHAR, VK_ESCAPE, 1);
    canvas.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(35, 25));
    canvas.SendMessage(WM_LBUTTONUP, 0, at(35, 25));
    EXPECT_EQ(pixelsOf(image()), before);
    EXPECT_EQ(canvas.GetUndoListSize(), 1);
}

TEST_F(PntCtrlTest, EraserUsesTheTransparentOrEraseColourAtItsWidth) {
    image().Clear(kRed);
    canvas.SetToolMode(CPntCtrl::modeFreehandErase);
    click(10, 10);
    EXPECT_EQ(image().GetPixel(10, 10), kWhite);
    EXPECT_EQ(image().GetPixel(9, 9), kWhite) << "eraser width 4";
    // Only 4 pixels from the click on each axis, but outside the eraser. No transparent colour is
    // set yet, so erasing gives white; later it gives blue.
    EXPECT_EQ(image().GetPixel(14, 14), kRed);
    canvas.SetTransparentColor(RGB(0, 0, 255));
    click(30, 20);
    EXPECT_EQ(image().GetPixel(30, 20), RGB(0, 0, 255));
}

TEST_F(PntCtrlTest, AirbrushDotsStayWithinFourPenWidths) {
    canvas.SetPenWidth(2);
    for (int round = 0; round < 20; ++round) canvas.SprayAirBrush(POINT{20, 15});
    int painted = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // White means untouched. With pen width 2 the dots must stay within 7 pixels of (20,
            // 15), which is inside 4 * 2 = 8.
            if (image().GetPixel(x, y) == kWhite) continue;
            ++painted;
            EXPECT_LE(std::hypot(x - 20, y - 15), 7.0) << x << "," << y;
        }
    EXPECT_GT(painted, 0);
    // A pen width of 0 still sprays, at the cursor.
    newImage(40, 30);
    canvas.SetPenWidth(0);
    canvas.SprayAirBrush(POINT{5, 5});
    EXPECT_EQ(image().GetPixel(5, 5), kBlack);
}

TEST_F(PntCtrlTest, AirbrushTimerRunsWhileTheButtonIsDown) {
    // With manual timers the test checks the timer's state without depending on real time. The
    // switch is outside the fixture, so it is turned back at the end.
    win32::setManualTimers(true);
    canvas.SetToolMode(CPntCtrl::modeAirBrush);
    canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    EXPECT_TRUE(win32::isTimerActive(canvas, 1));
    canvas.SendMessage(WM_LBUTTONUP, 0, at(10, 10));
    EXPECT_FALSE(win32::isTimerActive(canvas, 1));
    EXPECT_EQ(canvas.GetUndoListSize(), 1);
    win32::setManualTimers(false);
}

TEST_F(PntCtrlTest, SixChangesAllowFiveUndosThenRedo) {
    canvas.SetToolMode(CPntCtrl::modeFreehandDraw);
    // Dots at x = 2, 5, 8, 11, 14 and 17. The list holds five steps, so the sixth click pushes out
    // the first: after five undos the dot at 2 stays and the one at 5 is gone.
    for (int i = 0; i < 6; ++i) click(2 + 3 * i, 2);
    EXPECT_EQ(canvas.GetUndoListSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(canvas.Undo()) << i;
    EXPECT_FALSE(canvas.Undo());
    EXPECT_FALSE(canvas.CanUndo());
    EXPECT_EQ(image().GetPixel(2, 2), kBlack) << "the first change is older than the list";
    EXPECT_EQ(image().GetPixel(5, 2), kWhite);
    EXPECT_TRUE(canvas.CanRedo());
    EXPECT_TRUE(canvas.Redo());
    EXPECT_EQ(image().GetPixel(5, 2), kBlack);
    // A new change drops what could be redone.
    EXPECT_TRUE(canvas.Undo());
    click(30, 20);
    EXPECT_FALSE(canvas.CanRedo());
    EXPECT_EQ(image().GetPixel(5, 2), kWhite);
}

TEST_F(PntCtrlTest, EscapeAndCtrlZTakeBackTheLastChange) {
    canvas.SetToolMode(CPntCtrl::modeFreehandDraw);
    click(4, 4);
    canvas.SetToolMode(CPntCtrl::modeSelectArea);
    // No drag is in progress, so Escape acts as undo. The step was made with another tool and
    // survives the change of tool.
    canvas.SendMessage(WM_CHAR, VK_ESCAPE, 1);
    EXPECT_EQ(image().GetPixel(4, 4), kWhite);
    EXPECT_TRUE(canvas.Redo());
    EXPECT_EQ(image().GetPixel(4, 4), kBlack);
}

TEST_F(PntCtrlTest, DisplayOnlyPaintsNothingButMagnifies) {
    canvas.SetDisplayOnly(TRUE);
    canvas.SetToolMode(CPntCtrl::modeFreehandDraw);
    click(4, 4);
    EXPECT_EQ(image().GetPixel(4, 4), kWhite);
    canvas.SetToolMode(CPntCtrl::modeMagnify);
    // Zooming doesn't alter the picture and stays available: a left click goes up a level, a right
    // release down.
    click(4, 4);
    EXPECT_EQ(canvas.GetMagnification(), 200u);
    canvas.SendMessage(WM_RBUTTONUP, 0, at(4, 4));
    EXPECT_EQ(canvas.GetMagnification(), 100u);
    EXPECT_FALSE(canvas.Cut());
    EXPECT_FALSE(canvas.Paste());
}

TEST_F(PntCtrlTest, RubberBandSelectsAndAZeroWidthBandSelectsAll) {
    canvas.SetToolMode(CPntCtrl::modeSelectArea);
    trackedDrag(POINT{4, 4}, POINT{12, 10});
    EXPECT_EQ(selection(), CRect(4, 4, 12, 10));
    // At 300 percent a band one window pixel wide is no image pixel wide.
    canvas.SetMagnification(300);
    canvas.SetToolMode(CPntCtrl::modeSelectArea);
    // Positions are packed by hand because at() assumes 100 percent. Press and release share the
    // same x, so the band is empty in width though 48 window pixels high, and the whole 40 by 30
    // image is selected instead.
    canvas.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kOffset + 12, kOffset + 60));
    canvas.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(kOffset + 12, kOffset + 60));
    canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kOffset + 12, kOffset + 12));
    EXPECT_EQ(selection(), CRect(0, 0, 40, 30));
}

TEST_F(PntCtrlTest, DraggingAnAreaThreeTimesIsOneUndoStep) {
    const RECT area{4, 4, 8, 8};
    // Written directly to the image, which records no undo step, so the list will hold the drags
    // alone.
    image().ClearRect(&area, kRed);
    const std::vector<COLORREF> original = pixelsOf(image());
    canvas.SetToolMode(CPntCtrl::modeSelectArea);
    trackedDrag(POINT{4, 4}, POINT{8, 8});
    ASSERT_EQ(selection(), CRect(4, 4, 8, 8));
    // The press lands inside the selection, so the same helper now moves the area instead of
    // drawing a new band.
    trackedDrag(POINT{5, 5}, POINT{8, 5});  // three to the right
    EXPECT_EQ(selection(), CRect(7, 4, 11, 8));
    EXPECT_EQ(image().GetPixel(4, 4), kWhite) << "a plain drag moves";
    EXPECT_EQ(image().GetPixel(10, 7), kRed);
    trackedDrag(POINT{8, 5}, POINT{8, 10});
    trackedDrag(POINT{8, 10}, POINT{18, 10});
    // The moves add up: 3 right, 5 down and 10 right take the corner from (4, 4) to (17, 9).
    EXPECT_EQ(selection(), CRect(17, 9, 21, 13));
    EXPECT_EQ(image().GetPixel(17, 9), kRed);
    EXPECT_EQ(image().GetPixel(4, 4), kWhite);
    EXPECT_EQ(image().GetPixel(10, 7), kWhite) << "earlier places leave nothing behind";
    EXPECT_TRUE(canvas.Undo());
    EXPECT_EQ(pixelsOf(image()), original);
    EXPECT_FALSE(canvas.Undo());
}

TEST_F(PntCtrlTest, CtrlDragCopiesTheArea) {
    const RECT area{4, 4, 8, 8};
    image().ClearRect(&area, kRed);
    canvas.SetToolMode(CPntCtrl::modeSelectArea);
    trackedDrag(POINT{4, 4}, POINT{8, 8});
    // The canvas learns of the Ctrl key from this message, so it has to come before the drag, and
    // the key-up after it.
    canvas.SendMessage(WM_KEYDOWN, VK_CONTROL, 1);
    trackedDrag(POINT{5, 5}, POINT{15, 5});
    canvas.SendMessage(WM_KEYUP, VK_CONTROL, 1);
    EXPECT_EQ(image().GetPixel(4, 4), kRed) << "the source keeps its pixels";
    EXPECT_EQ(image().GetPixel(14, 4), kRed);
    EXPECT_EQ(canvas.GetUndoListSize(), 1);
}

TEST_F(PntCtrlTest, AFailedPasteChangesNothing) {
    CDIBSection clip;
    ASSERT_TRUE(clip.CreateBitmap(10, 10, 1, 24));
    clip.Clear(kRed);
    ASSERT_TRUE(clip.CopyToClipboard());
    ASSERT_TRUE(image().CreateBitmap(40, 30, 1, 8));
    image().Clear(kWhite);
    canvas.Reset();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_FALSE(canvas.Paste());
    // A script still pending would mean that no dialog appeared and that Paste had failed for
    // another reason.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the colour conversion was offered";
    EXPECT_EQ(image().GetPixel(1, 1), kWhite);
    EXPECT_EQ(canvas.GetUndoListSize(), 0);
}

TEST_F(PntCtrlTest, PastingALargerPictureIntoASelectionAsks) {
    CDIBSection clip;
    ASSERT_TRUE(clip.CreateBitmap(100, 50, 1, 1));
    clip.Clear(kBlack);
    ASSERT_TRUE(clip.CopyToClipboard());
    newImage(200, 200);
    // The picture is 100 by 50, the selection 40 by 40. Yes crops the picture to the selection; No
    // pastes it whole from the same corner, so the selection grows to 10 + 100 = 110 by 10 + 50 =
    // 60; Cancel changes nothing.
    const struct {
        int answer;
        BOOL result;
        CRect selection;
    } cases[] = {
        {IDYES, TRUE, CRect(10, 10, 50, 50)},
        {IDNO, TRUE, CRect(10, 10, 110, 60)},
        {IDCANCEL, FALSE, CRect(10, 10, 50, 50)},
    };
    for (const auto& c : cases) {
        newImage(200, 200);
        canvas.SetToolMode(CPntCtrl::modeSelectArea);
        canvas.SetSelectionRect(CRect(10, 10, 50, 50), FALSE);
        win32::MessageBoxSink sink;
        sink.queueAnswer(c.answer);
        EXPECT_EQ(canvas.Paste(), c.result) << c.answer;
        ASSERT_EQ(sink.shown().size(), 1u);
        EXPECT_EQ(sink.shown()[0].text, "Clipboard image is larger than the\nSelection area. Crop to selection area?");
        EXPECT_EQ(selection(), c.selection) << c.answer;
        EXPECT_EQ(canvas.GetUndoListSize(), c.result ? 1 : 0);
        // The last pixel inside the expected area and the first one to its right show that the
        // paste fills the area and stops at its edge.
        EXPECT_EQ(image().GetPixel(c.selection.right - 1, c.selection.bottom - 1), c.result ? kBlack : kWhite);
        EXPECT_EQ(image().GetPixel(c.selection.right, c.selection.top), kWhite);
    }
    // Without a selection frame the picture goes in whole, without asking.
    newImage(200, 200);
    canvas.SetToolMode(CPntCtrl::modeFreehandDraw);
    win32::MessageBoxSink sink;
    EXPECT_TRUE(canvas.Paste());
    EXPECT_TRUE(sink.shown().empty());
    EXPECT_EQ(selection(), CRect(0, 0, 100, 50));
}

TEST_F(PntCtrlTest, DeleteClearsTheSelectionExceptWithTheTextTool) {
    image().Clear(kRed);
    canvas.SetToolMode(CPntCtrl::modeSelectArea);
    canvas.SetSelectionRect(CRect(2, 2, 6, 6), FALSE);
    canvas.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(image().GetPixel(3, 3), kWhite);
    EXPECT_EQ(image().GetPixel(7, 7), kRed);
    // The selection isn't kept after deleting but falls back to the whole image.
    EXPECT_EQ(selection(), CRect(0, 0, 40, 30));
    canvas.SetTransparentColor(RGB(0, 255, 0));
    canvas.SetSelectionRect(CRect(10, 10, 12, 12), FALSE);
    canvas.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(image().GetPixel(10, 10), RGB(0, 255, 0));
}

TEST_F(PntCtrlTest, ZoomLevelsGridAndConversions) {
    // A percentage between two levels goes to the nearest level in the given direction, as 250 to
    // 300 or 200. Above 600 and below 10 there is no level and the result is -1.
    const struct {
        int percent;
        BOOL up;
        int next;
    } levels[] = {{100, TRUE, 200}, {100, FALSE, 50}, {250, TRUE, 300}, {250, FALSE, 200},
                  {5, TRUE, 10},    {600, TRUE, -1},  {10, FALSE, -1}};
    for (const auto& l : levels) EXPECT_EQ(canvas.GetNextMagLevel(l.percent, l.up), l.next) << l.percent;

    canvas.SetMagnification(300);
    POINT point{10, 2};
    // Scales and adds the margin: 10 * 3 + 5 = 35 and 2 * 3 + 5 = 11.
    canvas.IPtoLP(point);
    EXPECT_EQ(point.x, 35);
    EXPECT_EQ(point.y, 11);
    // Both points lie in the same 3 by 3 block, so the way back must round down: (36 - 5) / 3 and
    // (13 - 5) / 3 give 10 and 2.
    for (POINT logical : {POINT{35, 11}, POINT{36, 13}}) {
        canvas.LPtoIP(logical);
        EXPECT_EQ(logical.x, 10);
        EXPECT_EQ(logical.y, 2);
    }

    newImage(4, 4);
    auto gridShows = [&](UINT percent) {
        canvas.SetMagnification(percent);
        CDIBSection target;
        target.CreateBitmap(60, 60, 1, 24);
        target.Clear(kWhite);
        CDC dc;
        dc.Attach(target.GetMemoryDC());
        canvas.DrawGrid(&dc);
        // The CDC only borrows the handle. If still attached, its destructor would delete the
        // image's DC, so it lets go before the DC is released and the pixel read.
        dc.Detach();
        target.ReleaseMemoryDC();
        return target.GetPixel(kOffset, kOffset + 1) != kWhite;
    };
    EXPECT_TRUE(gridShows(600));
    EXPECT_FALSE(gridShows(500));
    canvas.SetShowGrid(TRUE, 200);
    EXPECT_TRUE(gridShows(200));
    EXPECT_TRUE(gridShows(300));
    // At 250 percent an image pixel is 2.5 window pixels wide and no grid appears, although the
    // minimum of 200 is met.
    EXPECT_FALSE(gridShows(250));
}

TEST_F(PntCtrlTest, FittingCentringAndScrolling) {
    newImage(32, 24);
    ASSERT_TRUE(canvas.SetMagnificationToFillWindow());
    // Height is the tighter side: two margins of 5 leave 290 of 300 pixels, and 24 rows at 1204
    // percent take about 289. The 32 columns take about 385 of 390.
    EXPECT_EQ(canvas.GetMagnification(), 1204u);

    newImage(100, 100);
    canvas.SetMagnification(100);
    canvas.MoveWindow(0, 0, 300, 200);
    canvas.CentreImage(TRUE);
    EXPECT_EQ(canvas.ImageDisplaySize().cx, 110);
    EXPECT_EQ(canvas.ImageDisplaySize().cy, 110);
    // Display size counts both margins, 100 + 2 * 5 = 110, but the offset centres the bare image:
    // (300 - 100) / 2 = 100 and (200 - 100) / 2 = 50.
    EXPECT_EQ(canvas.GetImageOffset().x, 100);
    EXPECT_EQ(canvas.GetImageOffset().y, 50);
    canvas.CentreImage(FALSE);

    newImage(100, 400);
    canvas.MoveWindow(0, 0, 300, 205);
    // The range is the full display height, 400 + 10. Horizontally 110 fits into 300, so there is
    // nothing to scroll.
    EXPECT_EQ(canvas.GetScrollRange(SB_VERT), 410);
    EXPECT_EQ(canvas.GetScrollRange(SB_HORZ), 0);
    canvas.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(canvas.GetScrollPosition(SB_VERT), 20);
    // Device y 25 plus the scroll position 20 is logical 45; less the margin of 5 that is image
    // row 40.
    POINT device{kOffset, kOffset + 20};
    canvas.DPtoLP(device);
    canvas.LPtoIP(device);
    EXPECT_EQ(device.y, 40) << "scrolled by 20 pixels";
    canvas.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(canvas.GetScrollPosition(SB_VERT), 0);
}

// Makes the tracker's protected frame size readable; drawing and tracking are inherited unchanged.
class FrameProbe : public CPntRectTracker {
public:
    using CPntRectTracker::CPntRectTracker;
    CSize lastSize() const { return m_sizeLast; }
};

TEST_F(PntCtrlTest, DragFrameIsOneImagePixelThickAndAtLeastTwo) {
    CDC dc;
    dc.Attach(GetDC(canvas));
    // One image pixel is 6 window pixels at 600 percent and 2 at 200. At 100 it would be 1, so the
    // minimum of 2 applies.
    for (const auto& [percent, thickness] : {std::pair{600u, 6}, std::pair{200u, 2}, std::pair{100u, 2}}) {
        canvas.SetMagnification(percent);
        FrameProbe probe(&canvas, CPoint(20, 20));
        const RECT frame{10, 10, 60, 60};
        probe.DrawTrackerRect(&frame, nullptr, &dc, &canvas);
        EXPECT_EQ(probe.lastSize().cx, thickness) << percent;
        EXPECT_EQ(probe.lastSize().cy, thickness) << percent;
    }
    // Detach returns the handle and keeps the CDC's destructor from deleting a DC that must be
    // released to its window.
    ReleaseDC(canvas, dc.Detach());
}

TEST_F(PntCtrlTest, TrackerClampsResizesButNotMoves) {
    canvas.SetToolMode(CPntCtrl::modeSelectArea);
    trackedDrag(POINT{4, 4}, POINT{12, 10});
    ASSERT_EQ(selection(), CRect(4, 4, 12, 10));
    // The bottom-right handle sits just outside the corner.
    canvas.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, at(80, 80));
    canvas.PostMessage(WM_LBUTTONUP, 0, at(80, 80));
    // The point is a window position: the corner (12, 10) plus the margin, then 2 further out onto
    // the handle.
    FrameProbe resize(&canvas, CPoint(12 + kOffset + 2, 10 + kOffset + 2));
    ASSERT_EQ(resize.GetHitTest(), CRectTracker::hitBottomRight);
    EXPECT_TRUE(resize.Track(TRUE));
    // The drag went to (80, 80), but resizing stops at the image's edge, 40 by 30.
    EXPECT_EQ(CRect(resize.m_rect), CRect(4, 4, 40, 30));
    canvas.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, at(36, 26));
    canvas.PostMessage(WM_LBUTTONUP, 0, at(36, 26));
    FrameProbe move(&canvas, CPoint(6 + kOffset, 6 + kOffset));
    ASSERT_EQ(move.GetHitTest(), CRectTracker::hitMiddle);
    EXPECT_TRUE(move.Track(TRUE));
    // From (6, 6) to (36, 26) is 30 right and 20 down, so the corner goes from (4, 4) to (34, 24).
    // The size stays 8 by 6, which puts the right edge at 42, past the image's 40. The earlier
    // resize changed only its own probe's rectangle.
    EXPECT_EQ(CRect(move.m_rect), CRect(34, 24, 42, 30)) << "a moved selection may leave the image";
    // A press inside a whole-image selection starts no move.
    canvas.ResetSelectionRect();
    EXPECT_EQ(FrameProbe(&canvas, CPoint(20, 20)).GetHitTest(), CRectTracker::hitNothing);
}

int pdfPageCount(const std::string& file) {
    QFile pdf(QString::fromStdString(file));
    if (!pdf.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(pdf.readAll());
    // Counts page objects; [^s] leaves out the /Pages tree node. Latin-1 maps each byte to one
    // character, so binary streams in the file don't upset the search.
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

TEST_F(PntCtrlTest, PrintingDrawsOnePage) {
    const std::string file = ::testing::TempDir() + "mpnt_print_" + std::to_string(::getpid()) + ".pdf";
    // Answers the print dialog with yes and a PDF file as the target. The presenter is global, so
    // the earlier one is kept and put back at the end.
    auto previous = win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest&) {
        return win32::PrintDialogAnswer{true, "", file};
    });
    EXPECT_TRUE(canvas.Print());
    EXPECT_EQ(pdfPageCount(file), 1);
    std::filesystem::remove(file);
    win32::setPrintDialogPresenter([](const win32::PrintDialogRequest&) { return win32::PrintDialogAnswer{false, "", ""}; });
    EXPECT_FALSE(canvas.Print());
    win32::setPrintDialogPresenter(std::move(previous));
}

TEST_F(PntCtrlTest, PaintingComposesTheImageOffScreen) {
    image().Clear(kRed);
    canvas.SetMagnification(200);
    const std::string file = ::testing::TempDir() + "mpnt_canvas_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(win32::renderWindowToPng(canvas, file));
    QImage shown(QString::fromStdString(file));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(kOffset + 10, kOffset + 10), QColor(255, 0, 0));
    // At 200 percent the 40 columns cover 80 window pixels after the margin, so 90 lies beside the
    // picture and must not be red.
    EXPECT_NE(shown.pixelColor(kOffset + 90, kOffset + 10), QColor(255, 0, 0)) << "past the image's 80 pixels";
    std::filesystem::remove(file);
}

}  // namespace
