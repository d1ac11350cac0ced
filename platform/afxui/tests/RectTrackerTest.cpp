// The rectangle tracker: hit tests of its handles, and moving, resizing and
// drawing a rectangle with mouse messages queued before tracking starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "afxui/afxwin.h"
#include "win32ui/application.h"

namespace {

// Counts the calls of the tracker's hooks. AdjustRect and DrawTrackerRect pass on to the base
// class, so tracking and drawing work as usual.
class CountingTracker : public CRectTracker {
public:
    using CRectTracker::CRectTracker;
    int adjusted = 0, changed = 0, drawn = 0;
    void AdjustRect(int handle, LPRECT rect) override {
        ++adjusted;
        CRectTracker::AdjustRect(handle, rect);
    }
    void OnChangedRect(const CRect&) override { ++changed; }
    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) override {
        ++drawn;
        CRectTracker::DrawTrackerRect(rect, clipTo, dc, window);
    }
};

class RectTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        // A borderless pop-up at the screen's origin, so client and screen coordinates are the
        // same numbers.
        handle = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(handle, nullptr);
        // FromHandle gives a CWnd that the window layer owns, so the test destroys only the handle
        // and must not delete this pointer.
        window = CWnd::FromHandle(handle);
    }
    void TearDown() override { DestroyWindow(handle); }
    // Tracking runs its own message loop and returns only when the drag ends, so the messages are
    // queued before it starts. The last one must be a button release or Escape, or the loop would
    // wait for ever.
    void queue(UINT message, int x, int y, WPARAM wParam = MK_LBUTTON) {
        PostMessage(handle, message, wParam, MAKELPARAM(x, y));
    }
    HWND handle = nullptr;
    CWnd* window = nullptr;
};

TEST_F(RectTrackerTest, HitTestFindsHandlesInsideAndNothing) {
    // With handles of size 5 outside the edges, the corner handles cover 15 to 20 and 80 to 85:
    // (17, 17) hits the top left one. The side handles sit at the middle, 50, and (5, 5) lies
    // beyond them.
    CRectTracker tracker(CRect(20, 20, 80, 80), CRectTracker::resizeOutside);
    tracker.m_nHandleSize = 5;
    const std::pair<CPoint, int> cases[] = {
        {CPoint(17, 17), CRectTracker::hitTopLeft},   {CPoint(82, 17), CRectTracker::hitTopRight},
        {CPoint(82, 82), CRectTracker::hitBottomRight}, {CPoint(17, 82), CRectTracker::hitBottomLeft},
        {CPoint(50, 17), CRectTracker::hitTop},       {CPoint(82, 50), CRectTracker::hitRight},
        {CPoint(50, 82), CRectTracker::hitBottom},    {CPoint(17, 50), CRectTracker::hitLeft},
        {CPoint(50, 50), CRectTracker::hitMiddle},    {CPoint(5, 5), CRectTracker::hitNothing},
    };
    for (const auto& [point, hit] : cases) EXPECT_EQ(tracker.HitTest(point), hit) << point.x << "," << point.y;
    // A rectangle too small for side handles has only its corners.
    CRectTracker small(CRect(20, 20, 30, 30), CRectTracker::resizeOutside);
    small.m_nHandleSize = 5;
    // Three handles of 5 need 15 pixels along a side and this one has 10, so the side handles are
    // dropped and only the four corner bits remain.
    EXPECT_EQ(small.GetHandleMask(), 0x0Fu);
}

TEST_F(RectTrackerTest, MovingResizingAndCancelling) {
    {
        CountingTracker tracker(CRect(10, 10, 30, 30), CRectTracker::resizeOutside);
        queue(WM_MOUSEMOVE, 20, 18);
        queue(WM_MOUSEMOVE, 25, 20);
        queue(WM_LBUTTONUP, 25, 20, 0);
        EXPECT_TRUE(tracker.Track(window, CPoint(15, 15)));
        // The drag starts at (15, 15) and ends at (25, 20), so the rectangle moves by 10 and 5:
        // from (10, 10, 30, 30) to (20, 15, 40, 35).
        EXPECT_EQ(tracker.m_rect, CRect(20, 15, 40, 35));
        // Two moves and the release each adjust the rectangle, but the release repeats the last
        // position, so only two of the three count as a change.
        EXPECT_EQ(tracker.adjusted, 3);
        EXPECT_EQ(tracker.changed, 2);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    {
        CRectTracker tracker(CRect(10, 10, 30, 30), CRectTracker::resizeOutside);
        queue(WM_MOUSEMOVE, 40, 45);
        queue(WM_LBUTTONUP, 40, 45, 0);
        EXPECT_TRUE(tracker.Track(window, CPoint(31, 31)));  // the bottom-right handle
        // The handle was caught one pixel outside the corner (30, 30). That distance is kept, so
        // the pointer at (40, 45) puts the corner at (39, 44).
        EXPECT_EQ(tracker.m_rect, CRect(10, 10, 39, 44));
    }
    {
        CountingTracker tracker(CRect(10, 10, 30, 30), CRectTracker::resizeOutside);
        queue(WM_MOUSEMOVE, 60, 60);
        PostMessage(handle, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_FALSE(tracker.Track(window, CPoint(15, 15)));
        EXPECT_EQ(tracker.m_rect, CRect(10, 10, 30, 30));
        // One call draws the frame after the move and one takes it away on Escape.
        EXPECT_EQ(tracker.drawn, 2) << "the frame shown is taken away";
    }
    {
        CRectTracker tracker(CRect(10, 10, 30, 30), CRectTracker::resizeOutside);
        queue(WM_LBUTTONUP, 15, 15, 0);
        EXPECT_FALSE(tracker.Track(window, CPoint(15, 15))) << "nothing moved";
        // No message is queued for this call, so Track has to return before it enters its message
        // loop when the point hits nothing.
        EXPECT_FALSE(tracker.Track(window, CPoint(150, 150))) << "nothing hit";
    }
}

// Draws the tracker's frames into a white picture of its own instead of the
// window, so that what they leave behind can be read.
class PictureTracker : public CRectTracker {
public:
    PictureTracker() {
        HDC screen = GetDC(nullptr);
        memory = CreateCompatibleDC(screen);
        // Made compatible with the screen and not with the memory DC, which still holds a one-bit
        // bitmap and would give a monochrome picture.
        picture = CreateCompatibleBitmap(screen, 100, 100);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(picture));
        PatBlt(memory, 0, 0, 100, 100, WHITENESS);
    }
    ~PictureTracker() override {
        // The picture must be selected out of the DC before it is deleted, since GDI doesn't
        // delete a bitmap that is still selected.
        SelectObject(memory, previous);
        DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
        DeleteDC(memory);
    }
    // Leaves the DC it is given unused and draws into the picture. Detach is needed after each
    // call: otherwise the local CDC would delete the memory DC at the end of the first one.
    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC*, CWnd* window) override {
        CDC dc;
        dc.Attach(memory);
        CRectTracker::DrawTrackerRect(rect, clipTo, &dc, window);
        dc.Detach();
        // The largest count is kept because the last call takes the band away again; the final
        // count alone couldn't show that a band was ever drawn.
        mostMarked = std::max(mostMarked, marked());
    }
    // Pixels that are no longer white.
    int marked() const {
        int count = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) count += (GetPixel(memory, x, y) & 0xFFFFFF) != 0xFFFFFF;
        return count;
    }
    HDC memory = nullptr;
    HBITMAP picture = nullptr;
    HGDIOBJ previous = nullptr;
    int mostMarked = 0;  // while the band showed
};

// The band is taken away when the button is let go or the drag cancelled:
// no dotted edge stays behind until the window is painted again.
TEST_F(RectTrackerTest, TheBandLeavesNothingBehind) {
    for (const UINT end : {UINT{WM_LBUTTONUP}, UINT{WM_KEYDOWN}}) {
        SCOPED_TRACE(end == WM_LBUTTONUP ? "let go" : "Escape");
        PictureTracker tracker;
        // The band reaches from (10, 10) to (60, 50) at most and so stays within the 100 by 100
        // picture; parts outside it wouldn't be counted.
        queue(WM_MOUSEMOVE, 40, 30);
        queue(WM_MOUSEMOVE, 60, 50);
        if (end == WM_LBUTTONUP) queue(WM_LBUTTONUP, 60, 50, 0);
        else PostMessage(handle, WM_KEYDOWN, VK_ESCAPE, 0);
        tracker.TrackRubberBand(window, CPoint(10, 10));
        EXPECT_GT(tracker.mostMarked, 0) << "the band showed while it was dragged";
        EXPECT_EQ(tracker.marked(), 0) << "pixels of the band left on the picture";
    }
}

TEST_F(RectTrackerTest, RubberBandDrawsANewRectangle) {
    CRectTracker tracker;
    queue(WM_MOUSEMOVE, 12, 30);
    queue(WM_LBUTTONUP, 12, 30, 0);
    EXPECT_TRUE(tracker.TrackRubberBand(window, CPoint(40, 10)));
    // Dragging left from 40 to 12 leaves left greater than right, so a caller that needs an
    // ordered rectangle has to normalise it.
    EXPECT_EQ(tracker.m_rect, CRect(40, 10, 12, 30)) << "allowed to invert";
    tracker.m_sizeMin = CSize(8, 8);
    queue(WM_MOUSEMOVE, 42, 12);
    queue(WM_LBUTTONUP, 42, 12, 0);
    // FALSE forbids inverting. The drag covers only 2 by 2 pixels, less than the minimum of 8, so
    // the right and bottom edges are pushed out to 40 + 8 = 48 and 10 + 8 = 18.
    EXPECT_TRUE(tracker.TrackRubberBand(window, CPoint(40, 10), FALSE));
    EXPECT_EQ(tracker.m_rect, CRect(40, 10, 48, 18)) << "the minimum size";
}

}  // namespace
