#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

#include "DrawCanvas.h"
#include "ModelTestSupport.h"
#include "afxui/afxwin.h"
#include "pageview/trackers/KeyBlockSelector.h"
#include "pageview/trackers/ObTrackers.h"
#include "pageview/views/PageViewFrameLink.h"
#include "win32ui/messages.h"

namespace {

class ObTrackersTest : public ::testing::Test {
protected:
    CPavOb* Object(model::Rect rect) {
        chunks_.push_back(std::make_unique<TestObject>(10, 6, rect));
        objects_.push_back(std::make_unique<CGenericPavOb>(chunks_.back().get(), "Text"));
        return objects_.back().get();
    }

    ModelEnvironment env;
    ViewMapping mapping{{10, 0}, 200};

private:
    std::vector<std::unique_ptr<TestObject>> chunks_;
    std::vector<std::unique_ptr<CPavOb>> objects_;
};

TEST_F(ObTrackersTest, HandlesFollowThePanelAndTheZoom) {
    EXPECT_EQ(CMultiObTracker(mapping, true, {6, 8}).GetHandleSize(), (model::Size{12, 12})) << "6 pixels at 200 %";
    EXPECT_EQ(CMultiObTracker(mapping, false, {6, 8}).GetHandleSize(), (model::Size{12, 16}));
}

// Nearer the window's edge the drag scrolls on more of the timer's ticks.
TEST(ObTrackerAutoScroll, ScrollsMoreOftenNearerTheEdge) {
    const CRect client(0, 0, 200, 100);
    const struct {
        CPoint mouse;
        int period;
    } cases[] = {
        {{100, 150}, 1}, {{-3, 50}, 1},  {{100, 95}, 1}, {{100, 85}, 2},
        {{100, 75}, 3},  {{25, 50}, 3},  {{100, 60}, 0}, {{100, 50}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMultiObTracker::AutoScrollPeriod(c.mouse, client), c.period) << c.mouse.x << "," << c.mouse.y;
}

// Ctrl with the arrows stretches the block: the first step goes both ways,
// later ones skip the anchor's column and stop at the page's edge.
TEST(KeyBlockSelector, StretchesTheBlockFromItsAnchor) {
    const model::Rect page{0, 0, 320, 128};
    CKeyBlockSelector selector;
    selector.Init({16, 16}, true, {8, 8});
    const struct {
        UINT key;
        std::optional<model::Rect> block;
    } steps[] = {
        {VK_RIGHT, model::Rect{16, 16, 24, 24}}, {VK_RIGHT, model::Rect{16, 16, 32, 24}},
        {VK_LEFT, model::Rect{16, 16, 24, 24}},  {VK_LEFT, model::Rect{8, 16, 16, 24}},
        {VK_UP, model::Rect{8, 8, 16, 16}},      {VK_HOME, std::nullopt},
    };
    for (const auto& step : steps) {
        const auto block = selector.Step(step.key, 8, 8, page, true, {8, 8});
        ASSERT_EQ(block.has_value(), step.block.has_value()) << step.key;
        if (block) EXPECT_EQ(*block, *step.block) << step.key;
    }
    selector.Init({312, 120}, false, {8, 8});
    EXPECT_TRUE(selector.Step(VK_RIGHT, 8, 8, page, false, {8, 8})) << "one step past the edge is the last cell";
    EXPECT_FALSE(selector.Step(VK_RIGHT, 8, 8, page, false, {8, 8}));
}

TEST_F(ObTrackersTest, TheSelectionKeepsItsOrderAndBounds) {
    CMultiObTracker selection(mapping, true, {6, 8});
    EXPECT_TRUE(selection.GetBounds().IsEmpty());
    CPavOb* a = Object({20, 10, 30, 20});
    CPavOb* b = Object({40, 0, 50, 8});
    selection.Add(b);
    selection.Add(a);
    selection.Add(b);  // once only
    EXPECT_EQ(selection.GetObjects(), (std::vector<CPavOb*>{b, a}));
    EXPECT_EQ(selection.GetBounds(), (model::Rect{20, 0, 50, 20}));
    // (20 - 10) * 2 = 20: the tracker lies in client pixels.
    EXPECT_EQ(selection.ObjectAt(CPoint(21, 21)), a);
    EXPECT_EQ(selection.ObjectAt(CPoint(200, 200)), nullptr);
    EXPECT_EQ(selection.GetInvalidRect(), CRect(1, -19, 99, 59));
    EXPECT_TRUE(selection.Remove(b));
    EXPECT_FALSE(selection.Remove(b));
    EXPECT_EQ(selection.GetCount(), 1u);
    EXPECT_TRUE(selection.CanResizeAll());
}

// An object kind that stops at the minimum size instead of turning inside
// out, as fields do.
class NoInvertOb : public CGenericPavOb {
public:
    NoInvertOb(CObDataChunk* chunk) : CGenericPavOb(chunk, "Field") { m_bMayInvert = 0; }
};

// Drags the right-edge handle of the one selected object to a client x, in
// a window of its own, as the mouse would.
model::Rect DragRightEdgeTo(CMultiObTracker& selection, CPavOb* object, int x) {
    CWnd view;
    EXPECT_TRUE(view.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 400, 200), nullptr, 0));
    CObTracker* tracker = selection.FindTracker(object);
    CPoint handle(object->GetRect().right, (object->GetRect().top + object->GetRect().bottom) / 2);
    while (handle.x < 400 && tracker->HitTest(handle) != CRectTracker::hitRight) ++handle.x;
    EXPECT_EQ(tracker->HitTest(handle), CRectTracker::hitRight);
    PostMessage(view.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, handle.y));
    PostMessage(view.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, handle.y));
    EXPECT_TRUE(selection.Track(&view, handle, true));
    view.DestroyWindow();
    return tracker->GetPanelRect();
}

TEST_F(ObTrackersTest, AResizeStopsAtTheMinimumSizeUnlessEveryObjectMayInvert) {
    win32::ensureGuiApplication();
    const ViewMapping plain{{0, 0}, 100};
    TestObject fieldChunk(10, 6, {20, 20, 60, 40}), shapeChunk(10, 6, {20, 20, 60, 40});
    NoInvertOb field(&fieldChunk);
    CGenericPavOb shape(&shapeChunk, "Shape");

    CMultiObTracker fields(plain, true, {6, 8});
    fields.Add(&field);
    EXPECT_FALSE(fields.AllowInvert());
    EXPECT_EQ(DragRightEdgeTo(fields, &field, 0), (model::Rect{20, 20, 24, 40})) << "4 pixels wide at least";

    CMultiObTracker shapes(plain, true, {6, 8});
    shapes.Add(&shape);
    EXPECT_TRUE(shapes.AllowInvert());
    const model::Rect inverted = DragRightEdgeTo(shapes, &shape, 5);
    EXPECT_EQ(inverted.left, 20);
    EXPECT_LT(inverted.right, inverted.left) << "turned inside out";
}

// A line-like kind with handles at its two end points only.
class EndPointsOb : public CGenericPavOb {
public:
    using CGenericPavOb::CGenericPavOb;
    BOOL GetEndHandleRect(int which, RECT* out) const override {
        *out = RECT{};
        const model::Rect r = m_rect.Normalized();
        if (which == kHandleTopLeft) *out = RECT{r.left - 3, r.top - 3, r.left + 3, r.top + 3};
        if (which == kHandleBottomRight) *out = RECT{r.right - 3, r.bottom - 3, r.right + 3, r.bottom + 3};
        return TRUE;
    }
};

TEST_F(ObTrackersTest, AnObjectWithEndPointsHasOnlyThoseHandles) {
    const ViewMapping plain{{0, 0}, 100};
    TestObject lineChunk(10, 6, {20, 20, 60, 40}), boxChunk(10, 6, {20, 20, 60, 40});
    EndPointsOb line(&lineChunk, "Line");
    CGenericPavOb box(&boxChunk, "Box");
    CObTracker lineTracker(plain, 6), boxTracker(plain, 6);
    lineTracker.SetObject(&line);
    boxTracker.SetObject(&box);
    EXPECT_EQ(lineTracker.HitTest(CPoint(20, 20)), CRectTracker::hitTopLeft);
    EXPECT_EQ(lineTracker.HitTest(CPoint(61, 41)), CRectTracker::hitBottomRight);
    CRect box6;
    ASSERT_TRUE(boxTracker.GetHandleRect(CRectTracker::hitTopRight, &box6));
    const CPoint topRight(box6.left + 1, box6.top + 1);
    EXPECT_EQ(boxTracker.HitTest(topRight), CRectTracker::hitTopRight);
    EXPECT_EQ(lineTracker.HitTest(topRight), CRectTracker::hitNothing) << "a line has no corner there";
    EXPECT_FALSE(lineTracker.GetHandleRect(CRectTracker::hitTopRight, &box6));
    EXPECT_EQ(lineTracker.HitTest(CPoint(40, 30)), CRectTracker::hitMiddle);

    // Handles are grey squares with a black border.
    DrawCanvas canvas(80, 60);
    lineTracker.Draw(&canvas.dc);
    EXPECT_EQ(canvas.At(20, 20), RGB(180, 180, 180));
    EXPECT_EQ(canvas.At(17, 17), RGB(0, 0, 0));
    EXPECT_FALSE(canvas.Painted(40, 20)) << "no frame for a line";
    EXPECT_FALSE(canvas.Painted(box6.left + 1, box6.top + 1));
}

// A kind that draws its own drag feedback, noting each band it is given.
class OwnFeedbackOb : public CGenericPavOb {
public:
    using CGenericPavOb::CGenericPavOb;
    BOOL DrawTrackFeedback(CDC*, const model::Rect* r, BOOL erasing) override {
        bands.push_back({*r, erasing != FALSE});
        return TRUE;
    }
    std::vector<std::pair<model::Rect, bool>> bands;
};

// Drawing out a new object: the band follows the mouse from the press, the
// object's own feedback is drawn and taken away again, and a release where
// the press was makes nothing.
TEST_F(ObTrackersTest, ANewObjectIsDrawnOutWithItsOwnFeedback) {
    win32::ensureGuiApplication();
    const ViewMapping plain{{0, 0}, 100};
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 400, 200), nullptr, 0));
    TestObject chunk(10, 6, {0, 0, 0, 0});
    OwnFeedbackOb object(&chunk, "Line");
    CObTracker band(plain, 1);
    band.SetObject(&object);
    PostMessage(view.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 30));
    PostMessage(view.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(50, 30));
    EXPECT_TRUE(band.TrackNew(&view, CPoint(10, 20), true));
    EXPECT_EQ(band.m_rect, CRect(10, 20, 50, 30));
    ASSERT_GE(object.bands.size(), 2u);
    EXPECT_EQ(object.bands.front().first, (model::Rect{10, 20, 40, 30}));
    EXPECT_FALSE(object.bands.front().second);
    EXPECT_TRUE(object.bands.back().second) << "the last band is taken away";

    PostMessage(view.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, 20));
    EXPECT_FALSE(band.TrackNew(&view, CPoint(10, 20), true)) << "a click opens nothing";
    view.DestroyWindow();
}

CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The trackers' cursors come from the page editor's resources: one per
// direction of a handle, the four-way arrow inside and the boxed one on a
// hatched border, none off the tracker.
TEST(ObTrackerCursors, EachDirectionHasItsOwnCursor) {
    win32::ensureGuiApplication();
    const int sameAs[] = {CRectTracker::hitBottomRight, CRectTracker::hitBottomLeft, CRectTracker::hitTopLeft,
                          CRectTracker::hitTopRight, CRectTracker::hitBottom, CRectTracker::hitLeft,
                          CRectTracker::hitTop, CRectTracker::hitRight};
    std::set<HCURSOR> distinct;
    for (int hit = CRectTracker::hitTopLeft; hit <= CObTracker::kHitBorderMove; ++hit) {
        const HCURSOR cursor = CObTracker::CursorOfHit(hit);
        ASSERT_NE(cursor, nullptr) << hit;
        if (hit < CRectTracker::hitMiddle) EXPECT_EQ(cursor, CObTracker::CursorOfHit(sameAs[hit])) << hit;
        for (LPCSTR system : {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS, IDC_SIZEWE, IDC_SIZEALL, IDC_ARROW})
            EXPECT_NE(cursor, LoadCursor(nullptr, system)) << hit;
        distinct.insert(cursor);
    }
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(CObTracker::CursorOfHit(CRectTracker::hitNothing), nullptr);
}

// A handle is hit up to 3 pixels outside its square.
TEST_F(ObTrackersTest, AHandleIsHitALittleOutsideItsSquare) {
    const ViewMapping plain{{0, 0}, 100};
    CPavOb* object = Object({40, 40, 80, 70});
    CObTracker tracker(plain, 6);
    tracker.SetObject(object);
    CRect handle;
    ASSERT_TRUE(tracker.GetHandleRect(CRectTracker::hitBottomRight, &handle));
    EXPECT_EQ(tracker.HitTest(CPoint(handle.right + 2, handle.bottom + 2)), CRectTracker::hitBottomRight);
    EXPECT_EQ(tracker.HitTest(CPoint(handle.right + 4, handle.bottom + 4)), CRectTracker::hitNothing);
}

// Notes the rectangles the drags report for the status bar.
class TrackingWitness : public PageViewFrameLink {
public:
    TrackingWitness() { SetPageViewFrameLink(this); }
    ~TrackingWitness() override { SetPageViewFrameLink(nullptr); }
    void SetTrackingRect(const RECT& screen) override { reported.push_back(CRect(screen)); }
    std::vector<CRect> reported;
};

// One object resized from a handle: the drag follows the mouse from the
// handle, keeps the minimum size, reports what it holds in screen pixels,
// and ends with the rectangle where it was unless the button went up.
TEST_F(ObTrackersTest, ASingleObjectIsResizedFromItsHandle) {
    win32::ensureGuiApplication();
    const ViewMapping plain{{0, 0}, 100};
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 400, 200), nullptr, 0));
    const HWND window = view.GetSafeHwnd();
    struct Step {
        UINT message;
        CPoint at;  // offset from the pressed handle
    };
    const struct {
        const char* what;
        bool onHandle;
        std::vector<Step> steps;
        bool changed;
        CRect after;
    } cases[] = {
        {"released", true, {{WM_MOUSEMOVE, {10, 5}}, {WM_LBUTTONUP, {20, 10}}}, true, {40, 40, 100, 80}},
        {"released where pressed", true, {{WM_MOUSEMOVE, {6, 0}}, {WM_LBUTTONUP, {0, 0}}}, false, {40, 40, 80, 70}},
        {"Esc", true, {{WM_MOUSEMOVE, {20, 10}}, {WM_KEYDOWN, {}}}, false, {40, 40, 80, 70}},
        {"right button", true, {{WM_MOUSEMOVE, {20, 10}}, {WM_RBUTTONDOWN, {20, 10}}}, false, {40, 40, 80, 70}},
        {"across the top-left corner", true, {{WM_LBUTTONUP, {-100, -100}}}, true, {40, 40, 48, 48}},
        {"not on a handle", false, {}, false, {40, 40, 80, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestObject chunk(10, 6, {40, 40, 80, 70});
        CGenericPavOb object(&chunk, "Text");
        CObTracker tracker(plain, 6);
        tracker.SetPanelCell({8, 8}, false);
        tracker.SetObject(&object);
        CRect handle;
        ASSERT_TRUE(tracker.GetHandleRect(CRectTracker::hitBottomRight, &handle));
        const CPoint press = c.onHandle ? Centre(handle) : CPoint(60, 55);
        for (const Step& step : c.steps) {
            const WPARAM key = step.message == WM_KEYDOWN ? VK_ESCAPE : 0;
            const LPARAM where = MAKELPARAM(press.x + step.at.x, press.y + step.at.y);
            PostMessage(window, step.message, key, step.message == WM_KEYDOWN ? 0 : where);
        }
        TrackingWitness witness;
        EXPECT_EQ(tracker.Track(&view, press, false), c.changed);
        EXPECT_EQ(tracker.m_rect, c.after);
        if (c.onHandle && !c.steps.empty()) {
            ASSERT_FALSE(witness.reported.empty());
            POINT corner{tracker.m_rect.left, tracker.m_rect.top};
            ClientToScreen(window, &corner);
            if (c.changed) {
                EXPECT_EQ(witness.reported.back().left, corner.x);
                EXPECT_EQ(witness.reported.back().top, corner.y);
                EXPECT_EQ(witness.reported.back().Width(), tracker.m_rect.Width());
            }
        }
    }
    view.DestroyWindow();
}

// While the handle is held beyond the view's edge, each tick that scrolls
// moves the fixed edges with the page; the held ones stay at the mouse.
TEST_F(ObTrackersTest, ASingleResizeFollowsThePageAsTheViewScrolls) {
    win32::ensureGuiApplication();
    const ViewMapping plain{{0, 0}, 100};
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    const HWND window = view.GetSafeHwnd();
    TestObject chunk(10, 6, {40, 40, 80, 70});
    CGenericPavOb object(&chunk, "Text");
    CObTracker tracker(plain, 6);
    tracker.SetPanelCell({8, 8}, true);
    tracker.SetObject(&object);
    CRect handle;
    ASSERT_TRUE(tracker.GetHandleRect(CRectTracker::hitBottomRight, &handle));
    const CPoint press = Centre(handle);
    PostMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x, 120));
    PostMessage(window, WM_TIMER, CObTracker::kAutoScrollTimer, 0);
    PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(press.x, 120));
    int scrolls = 0;
    EXPECT_TRUE(tracker.Track(&view, press, false, [&scrolls](CPoint) {
        ++scrolls;
        return CSize(0, 10);
    }));
    EXPECT_EQ(scrolls, 1) << "outside the window every tick scrolls";
    EXPECT_EQ(tracker.m_rect.top, 30) << "the fixed edge moved with the page";
    EXPECT_EQ(tracker.m_rect.bottom, 70 + (120 - press.y));
    view.DestroyWindow();
}

// Draws the selection whenever it is sent WM_USER, as the view's paint does.
class SelectionPainter : public CWnd {
public:
    explicit SelectionPainter(const CMultiObTracker& selection) : selection_(selection) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER) {
            CDC dc;
            dc.Attach(::GetDC(m_hWnd));
            selection_.Draw(&dc);
            ::ReleaseDC(m_hWnd, dc.Detach());
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    const CMultiObTracker& selection_;
};

// While the selection is dragged, an object that draws its own feedback
// shows it where its tracker is; after the drag it has its tracker again.
TEST_F(ObTrackersTest, TheSelectionShowsTheObjectsOwnFeedbackWhileDragged) {
    win32::ensureGuiApplication();
    const ViewMapping plain{{0, 0}, 100};
    TestObject chunk(10, 6, {40, 40, 80, 48});
    OwnFeedbackOb object(&chunk, "Line");
    CMultiObTracker selection(plain, true, {8, 8});
    selection.Add(&object);
    SelectionPainter view(selection);
    ASSERT_TRUE(view.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 400, 200), nullptr, 0));
    const HWND window = view.GetSafeHwnd();
    PostMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 54));
    PostMessage(window, WM_USER, 0, 0);
    PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(70, 54));
    EXPECT_TRUE(selection.Track(&view, CPoint(60, 44), false));
    ASSERT_EQ(object.bands.size(), 1u);
    EXPECT_EQ(object.bands[0].first, (model::Rect{50, 50, 90, 58})) << "at the dragged place";
    EXPECT_FALSE(object.bands[0].second) << "drawn once, for the paint to take away";
    view.SendMessage(WM_USER);
    EXPECT_EQ(object.bands.size(), 1u) << "after the drag the tracker is drawn";
    view.DestroyWindow();
}

// The rubber band at 100 % over a 320 x 128 page: at least 4 x 4 once the
// pointer opened it, held on the page, on an 8-pixel grid when snapping.
TEST(SelectTracker, TheBandStaysOnThePageAndOnTheGrid) {
    const ViewMapping mapping{{0, 0}, 100};
    const CRect page(0, 0, 320, 128);
    const struct {
        const char* name;
        model::Size grid;
        RECT before, after;
    } cases[] = {
        {"not opened yet", {}, {10, 10, 10, 10}, {10, 10, 10, 10}},
        {"smaller than 4 x 4", {}, {10, 10, 11, 12}, {10, 10, 14, 14}},
        {"beyond the page", {}, {300, 100, 400, 200}, {300, 100, 320, 128}},
        {"snapped", {8, 8}, {3, 3, 13, 21}, {0, 0, 16, 24}},
        {"snapped at 11", {8, 8}, {3, 3, 11, 21}, {0, 0, 8, 24}},
    };
    for (const auto& c : cases) {
        CSelectTracker band(mapping, page, c.grid);
        RECT r = c.before;
        band.AdjustRect(CRectTracker::hitBottomRight, &r);
        EXPECT_EQ(r.left, c.after.left) << c.name;
        EXPECT_EQ(r.top, c.after.top) << c.name;
        EXPECT_EQ(r.right, c.after.right) << c.name;
        EXPECT_EQ(r.bottom, c.after.bottom) << c.name;
    }
}

TEST(SelectTracker, ShiftKeepsTheProportionsTheBandHad) {
    win32::ensureGuiApplication();
    CWnd keys;
    ASSERT_TRUE(keys.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    const ViewMapping mapping{{0, 0}, 100};
    CSelectTracker band(mapping, CRect(0, 0, 320, 128), {});
    RECT r{0, 0, 20, 10};
    band.AdjustRect(CRectTracker::hitBottomRight, &r);
    ::SendMessage(keys.GetSafeHwnd(), WM_KEYDOWN, VK_SHIFT, 0);
    r = RECT{0, 0, 40, 15};
    band.AdjustRect(CRectTracker::hitBottomRight, &r);
    ::SendMessage(keys.GetSafeHwnd(), WM_KEYUP, VK_SHIFT, 0);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 20) << "2 : 1 as before";
    keys.DestroyWindow();
}

// The band of a block is a dotted XOR frame: drawing the next band first
// takes the last one away, and the last erase leaves the page as it was.
class BandProbe : public CSelectTracker {
public:
    using CSelectTracker::CSelectTracker;
    void Show(const RECT& r, CDC* dc, bool erase, bool last = false) {
        m_bErase = erase;
        m_bFinalErase = last;
        DrawTrackerRect(&r, nullptr, dc, nullptr);
    }
};

TEST(SelectTracker, TheBlockBandIsADottedXorFrame) {
    DrawCanvas canvas(60, 40);
    const ViewMapping mapping{{0, 0}, 100};
    BandProbe band(mapping, CRect(0, 0, 60, 40), {});
    band.m_nStyle = CSelectTracker::kBlockStyle;
    band.Show(RECT{2, 2, 30, 20}, &canvas.dc, false);
    int painted = 0;
    for (int x = 2; x < 30; ++x) painted += canvas.Painted(x, 2) ? 1 : 0;
    EXPECT_GT(painted, 4) << "the frame is drawn";
    EXPECT_LT(painted, 28) << "dotted";
    band.Show(RECT{2, 2, 30, 20}, &canvas.dc, true);
    band.Show(RECT{4, 4, 40, 30}, &canvas.dc, false);
    band.Show(RECT{4, 4, 40, 30}, &canvas.dc, true, true);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_FALSE(canvas.Painted(x, y)) << x << "," << y;
}

}  // namespace
