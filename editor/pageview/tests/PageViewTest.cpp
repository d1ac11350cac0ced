// The page view window over a page of numeric fields: painting with the
// grid and the panel screen frame, selection by mouse and Tab, keyboard
// moves and new objects through the object commands.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "PageViewPanelFixture.h"
#include "model/fields/NumericFields.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/dialogs/LayersDlg.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "kernel/objects/PanelWindow.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/views/PageViewFrameLink.h"
#include "pageview/views/PageViewToolTip.h"
#include "pageview/views/TextOverBitmap.h"
#include "model/pages/BitmapData.h"
#include "model/text/StaticText.h"
#include "testsupport/DialogPictures.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
// After the model headers: Qt's own define "slots".
#include "imaging/ImageFile.h"

namespace {

constexpr COLORREF kGrid = RGB(0, 0, 255);
constexpr COLORREF kPage = RGB(255, 255, 255);

class PageViewTest : public PageViewWindowTest {
protected:
    PageViewTest() {
        answer = IDOK;
        sPANELWINDOW& panel = PanelWindow();
        // The page is 24 rows long.
        CurrentPageRowCount() = 24;
        panel.gridSizeX = panel.gridSizeY = 8;
        panel.editOptions = EDIT_SNAP_TO_GRID;
        panel.colours[PANEL_GRID] = {0, 0, 255};
        panel.colours[PANEL_PAGE_BACKGROUND] = {255, 255, 255};
        panel.colours[PANEL_SCREEN_TEXT] = {0, 0, 0};
        panel.colours[PANEL_SCREEN_BACKGROUND] = {255, 255, 255};
    }

    CNumericField* Field(model::Rect rect) {
        auto* field = new CNumericField;
        field->SetRectExact(rect);
        EXPECT_TRUE(Page().AddObject(&host.services, field, false, true));
        return field;
    }

    // The view hears of the command the document ran last, as the
    // document's observers do.
    void Tell() { view->OnUpdate(nullptr, host.ran.back().get()); }

    CPavOb* ObjectOf(const CObDataChunk* chunk) {
        for (CPavOb* object : view->GetPageObjects().GetObjects())
            if (object->GetChunk() == chunk) return object;
        return nullptr;
    }
    std::vector<model::Rect> PageRects() {
        CObDataChunkVector objects;
        Page().CollectObjects(objects);
        std::vector<model::Rect> rects;
        for (CObDataChunk* chunk : objects) rects.push_back(chunk->GetRect());
        objects.clear();
        return rects;
    }
};

TEST_F(PageViewTest, PaintsTheObjectsOverTheGridInBothModes) {
    Field({16, 16, 80, 24});
    Field({40, 48, 120, 56});
    CNumericField* low = Field({8, 152, 72, 160});
    CPageView& page = Open();
    ASSERT_EQ(page.GetPageObjects().GetDrawn().size(), 3u);
    page.SelectOb(page.GetPageObjects().GetObjects().back(), 0);
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), low);
    EXPECT_TRUE(page.GetScrollBars().vertical) << "24 rows do not fit 160 pixels";
    EXPECT_FALSE(page.GetScrollBars().horizontal);
    EXPECT_EQ(page.GetScreenFrame(), (model::Rect{0, 0, 320, 128}));

    const auto folder = testsupport::dialogPictureFolder();
    // Where the view stands in the frame's picture.
    CRect placed;
    page.GetWindowRect(&placed);
    frame.ScreenToClient(&placed);
    const int top = win32::pictureCaptionHeight(frame.GetSafeHwnd()) + placed.top;
    for (int mode : {1, 2}) {
        PanelWindow().gridMode = mode;
        page.Invalidate(TRUE);
        const std::string path = (folder / ("PageViewGridMode" + std::to_string(mode) + ".png")).string();
        ASSERT_TRUE(win32::renderWindowToPng(frame.GetSafeHwnd(), path));
        imaging::Picture picture;
        ASSERT_TRUE(imaging::loadFile(path, picture));
        const auto at = [&](int x, int y) {
            const QRgb p = picture.image.pixel(placed.left + x, top + y);
            return RGB(qRed(p), qGreen(p), qBlue(p));
        };
        EXPECT_EQ(at(8, 8), kGrid) << "a grid point, mode " << mode;
        EXPECT_EQ(at(12, 8), mode == 2 ? kGrid : kPage) << "between grid points, mode " << mode;
        EXPECT_NE(at(16, 16), kPage) << "the first field's outline";
        EXPECT_EQ(at(100, 135), RGB(62, 62, 0)) << "below the screen frame, inverted through the shade";
    }

    // The page takes the panel display model's background brush once the
    // model made it, whatever the colour table's page colour says. Light
    // text on a dark screen: the page outside the frame is merged with the
    // shade instead.
    const struct {
        const char* name;
        COLORREF brush;
        int x, y;
        COLORREF expected;
    } brushes[] = {
        {"the page", RGB(10, 200, 30), 12, 12, RGB(10, 200, 30)},
        {"below the screen frame", RGB(255, 255, 255), 100, 135, kScreenFrameShade},
    };
    PanelWindow().colours[PANEL_SCREEN_TEXT] = {255, 255, 255};
    PanelWindow().colours[PANEL_SCREEN_BACKGROUND] = {0, 0, 0};
    PanelWindow().gridMode = 0;
    for (const auto& b : brushes) {
        PanelGdi().pageBackground = CreateSolidBrush(b.brush);
        page.Invalidate(TRUE);
        const std::string path = (folder / "PageViewBackgroundBrush.png").string();
        ASSERT_TRUE(win32::renderWindowToPng(frame.GetSafeHwnd(), path));
        DeleteObject(reinterpret_cast<HGDIOBJ>(PanelGdi().pageBackground));
        PanelGdi().pageBackground = nullptr;
        imaging::Picture picture;
        ASSERT_TRUE(imaging::loadFile(path, picture));
        const QRgb pixel = picture.image.pixel(placed.left + b.x, top + b.y);
        EXPECT_EQ(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)), b.expected) << b.name;
        std::filesystem::remove(path);
    }
}

TEST_F(PageViewTest, ClicksSelectTheTopmostObjectAndEmptySpotsPlaceTheCaret) {
    Field({16, 16, 80, 32});
    CNumericField* top = Field({24, 24, 88, 40});
    CPageView& page = Open();
    page.OnLButtonDownAt(0, 30, 28);
    ASSERT_TRUE(page.HasSingleSelection());
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), top);
    EXPECT_FALSE(page.IsCaretShown());

    page.OnLButtonDownAt(0, 203, 99);
    EXPECT_TRUE(page.GetPageObjects().GetSelection().IsEmpty());
    EXPECT_TRUE(page.IsCaretShown());
    EXPECT_EQ(page.GetCaret(), (model::Point{200, 96})) << "snapped to the grid";

    page.OnLButtonDownAt(0, 500, 20);  // right of the page
    EXPECT_EQ(page.GetCaret(), (model::Point{200, 96}));
}

TEST_F(PageViewTest, TabWalksTheObjectsInDrawingOrderAndWraps) {
    CNumericField* first = Field({0, 0, 32, 8});
    CNumericField* second = Field({0, 16, 32, 24});
    CPageView& page = Open();
    page.OnKeyDownAt(VK_TAB, 0);
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), first);
    page.OnKeyDownAt(VK_TAB, 0);
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), second);
    page.OnKeyDownAt(VK_TAB, 0);
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), first);
    page.SelectPreviousOb();
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), second);
}

TEST_F(PageViewTest, ArrowKeysMoveTheSelectionOneGridStepWithinThePage) {
    CNumericField* field = Field({8, 8, 40, 16});
    CPageView& page = Open();
    page.SelectOb(page.GetPageObjects().GetObjects().front(), 0);
    const struct {
        UINT key;
        model::Rect after;
    } moves[] = {
        {VK_RIGHT, {16, 8, 48, 16}}, {VK_DOWN, {16, 16, 48, 24}}, {VK_LEFT, {8, 16, 40, 24}},
        {VK_UP, {8, 8, 40, 16}},     {VK_UP, {8, 0, 40, 8}},      {VK_UP, {8, 0, 40, 8}},  // the page's top stops it
    };
    for (const auto& move : moves) {
        page.OnKeyDownAt(move.key, 0);
        if (!host.ran.empty()) Tell();
        EXPECT_EQ(field->GetRect(), move.after) << "key " << move.key;
    }
    EXPECT_EQ(host.ran.size(), 5u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_MOVE_OB_LIST);
    EXPECT_EQ(page.GetSelectionBounds(), field->GetRect()) << "the tracker follows";

    page.OnKeyDownAt(VK_DELETE, 0);
    Tell();
    CObDataChunkVector left;
    Page().CollectObjects(left);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(page.GetPageObjects().GetObjects().empty());
    left.clear();
}

TEST_F(PageViewTest, EnterMakesAFieldAndTypingMakesAText) {
    CPageView& page = Open();
    page.OnLButtonDownAt(0, 40, 16);
    page.OnKeyDownAt(VK_RETURN, 0);
    ASSERT_EQ(host.ran.size(), 1u);
    Tell();
    CObDataChunkVector objects;
    Page().CollectObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetRect(), (model::Rect{40, 16, 72, 24})) << "4 x 1 cells at the caret";
    EXPECT_TRUE(page.HasSingleSelection());

    page.OnCharAt('A');
    EXPECT_EQ(host.ran.size(), 1u) << "nothing typed while an object is selected";
    page.OnKeyDownAt(VK_ESCAPE, 0);
    page.OnCharAt(' ');
    EXPECT_EQ(host.ran.size(), 1u) << "a space makes nothing";
    page.OnLButtonDownAt(0, 8, 64);
    page.OnCharAt('A');
    EXPECT_EQ(host.ran.size(), 2u);
    objects.clear();
    Page().CollectObjects(objects);
    EXPECT_EQ(objects.size(), 2u);
    objects.clear();
}

TEST_F(PageViewTest, ZoomScalesTheMappingAndTheScrollBars) {
    CPageView& page = Open(360, 260);
    EXPECT_FALSE(page.GetScrollBars().vertical);
    page.SetZoom(200);
    EXPECT_EQ(page.GetMapping().zoom, 200);
    EXPECT_TRUE(page.GetScrollBars().vertical);
    EXPECT_TRUE(page.GetScrollBars().horizontal);
    page.SetZoom(900);
    EXPECT_EQ(page.GetMapping().zoom, kMaxZoom);
}

// A page of 24 rows under a screen of 16: line steps move the screen frame
// inside the window first, then window and frame together.
TEST_F(PageViewTest, ScrollingMovesTheScreenFrameFirst) {
    CPageView& page = Open(360, 160);
    const int height = page.GetVisibleRect().Height();
    ASSERT_GT(height, 136);
    ASSERT_LT(height, 184);
    EXPECT_EQ(page.GetScreenFrame(), (model::Rect{0, 0, 320, 128}));
    const int gap = height - 128;
    const auto frameTop = [&] { return page.GetScreenFrame().top; };

    page.OnVScrollAt(SB_LINEDOWN, 0);
    EXPECT_EQ(frameTop(), std::min(8, gap));
    EXPECT_EQ(page.GetMapping().scroll.y, 0) << "only the frame moved";
    while (page.GetScreenFrame().bottom < page.GetVisibleRect().bottom) page.OnVScrollAt(SB_LINEDOWN, 0);
    EXPECT_EQ(frameTop(), gap);
    page.OnVScrollAt(SB_LINEDOWN, 0);
    EXPECT_EQ(page.GetMapping().scroll.y, 8) << "now the view goes with it";
    EXPECT_EQ(frameTop(), gap + 8);

    page.OnVScrollAt(SB_PAGEDOWN, 0);
    EXPECT_EQ(page.GetMapping().scroll.y, 192 - height) << "no further than the page's end";
    page.OnVScrollAt(SB_PAGEUP, 0);
    EXPECT_EQ(page.GetMapping().scroll.y, 0);
    page.OnVScrollAt(SB_THUMBPOSITION, 5);
    EXPECT_EQ(page.GetMapping().scroll.y, 5);
    EXPECT_FALSE(page.OnVScrollAt(5 /* thumb tracking */, 9));
    EXPECT_EQ(page.GetMapping().scroll.y, 5);

    page.OnHScrollAt(SB_LINERIGHT, 0);
    EXPECT_EQ(page.GetMapping().scroll.x, 0) << "the page is no wider than the window";
}

// Dragging a selection of two fields: one move command for both on release,
// nothing for a drag that goes nowhere; Esc and the right button end the
// drag where it stands.
TEST_F(PageViewTest, DraggingTheSelectionMovesItWithOneCommand) {
    CNumericField* first = Field({16, 16, 48, 24});
    CNumericField* second = Field({16, 40, 48, 48});
    CPageView& page = Open();
    page.SelectOb(ObjectOf(first), 0);
    page.SelectOb(ObjectOf(second), MK_SHIFT);

    const struct {
        const char* name;
        std::vector<std::tuple<UINT, WPARAM, int, int>> input;
    } idle[] = {
        {"back to the start", {{WM_MOUSEMOVE, MK_LBUTTON, 40, 30}, {WM_LBUTTONUP, 0, 20, 20}}},
        {"Esc without a move", {{WM_KEYDOWN, VK_ESCAPE, 0, 0}}},
        {"right button without a move", {{WM_RBUTTONDOWN, MK_RBUTTON, 20, 20}}},
    };
    for (const auto& drag : idle) {
        for (const auto& [message, flags, x, y] : drag.input) Queue(message, flags, x, y);
        page.OnLButtonDownAt(MK_LBUTTON, 20, 20);
        EXPECT_TRUE(host.ran.empty()) << drag.name;
        EXPECT_EQ(page.GetSelectionBounds(), (model::Rect{16, 16, 48, 48})) << drag.name << ": the trackers go back";
        EXPECT_EQ(GetCapture(), nullptr) << drag.name;
        MSG rest;
        while (PeekMessage(&rest, nullptr, 0, 0, PM_REMOVE)) {}
    }

    Queue(WM_MOUSEMOVE, MK_LBUTTON, 30, 30);
    Queue(WM_LBUTTONUP, 0, 28, 36);
    page.OnLButtonDownAt(MK_LBUTTON, 20, 20);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_MOVE_OB_LIST);
    Tell();
    EXPECT_EQ(first->GetRect(), (model::Rect{24, 32, 56, 40}));
    EXPECT_EQ(second->GetRect(), (model::Rect{24, 56, 56, 64}));
    EXPECT_EQ(page.GetSelectionBounds(), (model::Rect{24, 32, 56, 64})) << "the trackers follow";
    EXPECT_FALSE(page.GetPageObjects().GetSelection().GetModeAfterDrag());

    // Esc leaves both where they were dragged.
    host.ran.clear();
    Queue(WM_MOUSEMOVE, MK_LBUTTON, 36, 44);
    QueueKey(WM_KEYDOWN, VK_ESCAPE);
    page.OnLButtonDownAt(MK_LBUTTON, 28, 36);
    ASSERT_EQ(host.ran.size(), 1u) << "Esc keeps the drag";
    Tell();
    EXPECT_EQ(first->GetRect(), (model::Rect{32, 40, 64, 48}));
    EXPECT_EQ(second->GetRect(), (model::Rect{32, 64, 64, 72}));
}

// A message handled during the drag that takes an object out of the
// selection (a sheet's late refresh, a rebuilt page) leaves nothing to drop
// for that object: the drag ends without a move instead of calling through
// a missing tracker.
CPageView* g_pageDeselecting = nullptr;
CPavOb* g_obToDeselect = nullptr;
void CALLBACK DeselectDuringDrag(HWND, UINT, UINT_PTR, DWORD) { g_pageDeselecting->DeselectOb(g_obToDeselect); }

TEST_F(PageViewTest, ASelectionChangedDuringTheDragMovesNothing) {
    CNumericField* first = Field({16, 16, 48, 24});
    CNumericField* second = Field({16, 40, 48, 48});
    CPageView& page = Open();
    page.SelectOb(ObjectOf(first), 0);
    page.SelectOb(ObjectOf(second), MK_SHIFT);
    g_pageDeselecting = &page;
    g_obToDeselect = ObjectOf(second);
    Queue(WM_MOUSEMOVE, MK_LBUTTON, 30, 30);
    PostMessage(nullptr, WM_TIMER, 99, reinterpret_cast<LPARAM>(&DeselectDuringDrag));
    Queue(WM_LBUTTONUP, 0, 28, 36);
    page.OnLButtonDownAt(MK_LBUTTON, 20, 20);
    EXPECT_TRUE(host.ran.empty());
    EXPECT_EQ(first->GetRect(), (model::Rect{16, 16, 48, 24}));
    EXPECT_EQ(second->GetRect(), (model::Rect{16, 40, 48, 48}));
    EXPECT_EQ(GetCapture(), nullptr);
}

// With snapping on a dragged edge lands on the nearest grid line.
TEST_F(PageViewTest, ADraggedEdgeSnapsToTheGrid) {
    PanelWindow().editOptions = EDIT_SNAP_TO_GRID;
    CNumericField* field = Field({16, 16, 48, 48});
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    CObTracker* tracker = page.GetPageObjects().GetSelection().FindTracker(ObjectOf(field));
    ASSERT_NE(tracker, nullptr);
    // The left handle, just outside the left edge at mid-height.
    CPoint handle(15, 32);
    while (handle.x > 0 && tracker->HitTest(handle) != CRectTracker::hitLeft) --handle.x;
    ASSERT_EQ(tracker->HitTest(handle), CRectTracker::hitLeft);
    const struct {
        int to;
        LONG left;
    } cases[] = {{13, 16}, {11, 8}};
    for (const auto& c : cases) {
        host.ran.clear();
        Queue(WM_MOUSEMOVE, MK_LBUTTON, handle.x + (c.to - 16), handle.y);
        Queue(WM_LBUTTONUP, 0, handle.x + (c.to - 16), handle.y);
        page.OnLButtonDownAt(MK_LBUTTON, handle.x, handle.y);
        if (c.left == 16) {
            EXPECT_TRUE(host.ran.empty()) << c.to << " snaps back onto 16";
            continue;
        }
        ASSERT_EQ(host.ran.size(), 1u) << c.to;
        Tell();
        EXPECT_EQ(field->GetRect().left, c.left) << c.to;
    }
}

// A drag by a tracker's handle resizes the selection instead of moving it.
TEST_F(PageViewTest, DraggingAHandleResizesTheSelection) {
    CNumericField* field = Field({16, 16, 48, 24});
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    Queue(WM_LBUTTONUP, 0, 57, 25);
    page.OnLButtonDownAt(MK_LBUTTON, 49, 25);  // the bottom-right handle
    ASSERT_EQ(host.ran.size(), 1u);
    Tell();
    EXPECT_EQ(field->GetRect(), (model::Rect{16, 16, 56, 24}));
}

// With Shift held a resize keeps the object square: the bottom-right handle
// of a 40 x 8 rectangle gives 40 x 40.
TEST_F(PageViewTest, ShiftKeepsAResizedObjectSquare) {
    CNumericField* field = Field({16, 16, 48, 24});
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    ::SendMessage(page.GetSafeHwnd(), WM_KEYDOWN, VK_SHIFT, 0);
    Queue(WM_LBUTTONUP, 0, 57, 25);
    page.OnLButtonDownAt(MK_LBUTTON, 49, 25);  // the bottom-right handle
    ::SendMessage(page.GetSafeHwnd(), WM_KEYUP, VK_SHIFT, 0);
    ASSERT_EQ(host.ran.size(), 1u);
    Tell();
    EXPECT_EQ(field->GetRect(), (model::Rect{16, 16, 56, 56}));
}

// A drag that would take one of the fields off the page stops the whole
// selection at the page's edge, while the mouse goes on; nothing is refused.
TEST_F(PageViewTest, ADragTowardsThePagesEdgeStopsTheSelectionThere) {
    env.panel.charWidth = 8;  // the commands' panel as wide as the view's: 40 columns of 8
    CNumericField* left = Field({16, 16, 48, 24});
    CNumericField* right = Field({240, 16, 304, 24});
    CPageView& page = Open();
    page.SelectOb(ObjectOf(left), 0);
    page.SelectOb(ObjectOf(right), MK_SHIFT);
    const model::Rect pageRect = page.GetPageRectPanel();
    ASSERT_EQ(pageRect.right, 320) << "the panel this test was written for";
    ASSERT_EQ(pageRect.top, 0);
    Queue(WM_MOUSEMOVE, MK_LBUTTON, 60, 12);
    Queue(WM_LBUTTONUP, 0, 60, 12);
    page.OnLButtonDownAt(MK_LBUTTON, 20, 20);
    ASSERT_EQ(host.ran.size(), 1u) << (shown.empty() ? std::string() : shown.front());
    Tell();
    EXPECT_EQ(right->GetRect(), (model::Rect{256, 8, 320, 16})) << "at the right edge";
    EXPECT_EQ(left->GetRect(), (model::Rect{32, 8, 64, 16})) << "by the same offset";
    EXPECT_TRUE(shown.empty()) << "no message: the move never left the page";
    EXPECT_EQ(page.GetSelectionBounds(), (model::Rect{32, 8, 320, 16}));
}

// Ctrl held as the button goes up copies the selection to where it was
// dropped and leaves the original in place.
TEST_F(PageViewTest, ACtrlDragCopiesTheSelection) {
    CNumericField* field = Field({16, 16, 48, 24});
    CPageView& page = Open();
    Queue(WM_MOUSEMOVE, MK_LBUTTON, 30, 30);
    QueueKey(WM_KEYDOWN, VK_CONTROL);
    Queue(WM_LBUTTONUP, MK_CONTROL, 28, 52);
    page.OnLButtonDownAt(MK_LBUTTON, 20, 20);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_NE(host.ran.back()->GetTypeID(), PAVCMD_MOVE_OB_LIST);
    EXPECT_EQ(field->GetRect(), (model::Rect{16, 16, 48, 24}));
    const std::vector<model::Rect> rects = PageRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].TopLeft(), (model::Point{24, 48})) << "the copy's top-left where the drop put it";
}

// Notes the cursor shown whenever it is sent WM_USER.
class CursorWitness : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER) seen.push_back(::GetCursor());
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<HCURSOR> seen;
};

// While the selection is dragged, Ctrl shows the copy cursor and letting go
// of it shows the move cursor again.
TEST_F(PageViewTest, CtrlShowsTheCopyCursorWhileDragging) {
    EXPECT_NE(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_COPY_CURSOR)), nullptr);
    Field({16, 16, 48, 24});
    CPageView& page = Open();
    CursorWitness witness;
    ASSERT_TRUE(witness.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    Queue(WM_MOUSEMOVE, MK_LBUTTON, 40, 30);
    QueueKey(WM_KEYDOWN, VK_CONTROL);
    PostMessage(witness.GetSafeHwnd(), WM_USER, 0, 0);
    QueueKey(WM_KEYUP, VK_CONTROL);
    PostMessage(witness.GetSafeHwnd(), WM_USER, 0, 0);
    Queue(WM_LBUTTONUP, 0, 40, 30);
    page.OnLButtonDownAt(MK_LBUTTON, 32, 20);
    ASSERT_EQ(witness.seen.size(), 2u);
    EXPECT_NE(witness.seen[0], nullptr);
    EXPECT_NE(witness.seen[0], CObTracker::CursorOfHit(CRectTracker::hitMiddle));
    EXPECT_EQ(witness.seen[1], CObTracker::CursorOfHit(CRectTracker::hitMiddle));
    witness.DestroyWindow();
}

// The mouse held below the window scrolls it on the drag's timer.
TEST_F(PageViewTest, ADragOutsideTheWindowScrollsOnTheTimer) {
    Field({16, 16, 48, 24});
    CPageView& page = Open();
    Queue(WM_MOUSEMOVE, MK_LBUTTON, 20, 400);
    PostMessage(page.GetSafeHwnd(), WM_TIMER, CMultiObTracker::kAutoScrollTimer, 0);
    Queue(WM_LBUTTONUP, 0, 20, 20);
    page.OnLButtonDownAt(MK_LBUTTON, 20, 20);
    EXPECT_EQ(page.GetScreenFrame().top, 8) << "one line down";
    EXPECT_FALSE(win32::isTimerActive(page.GetSafeHwnd(), CMultiObTracker::kAutoScrollTimer));
}

// The first Ctrl+Right marks the cell right of and below the caret.
TEST_F(PageViewTest, CtrlWithAnArrowStretchesTheBlockFromTheCaret) {
    CPageView& page = Open();
    page.SetCaret(16, 16);
    ::SendMessage(page.GetSafeHwnd(), WM_KEYDOWN, VK_CONTROL, 0);
    page.OnKeyDownAt(VK_RIGHT, 0);
    EXPECT_EQ(page.GetBlockRect(), (model::Rect{16, 16, 24, 24}));
    page.OnKeyDownAt(VK_DOWN, 0);
    EXPECT_EQ(page.GetBlockRect(), (model::Rect{16, 16, 24, 32}));
    ::SendMessage(page.GetSafeHwnd(), WM_KEYUP, VK_CONTROL, 0);
    page.OnKeyDownAt(VK_RIGHT, 0);
    EXPECT_FALSE(page.HasBlock()) << "an arrow without Ctrl clears the block";
}

// 20 to 30 pixels inside the window's edge the selection scrolls on every
// third tick.
TEST_F(PageViewTest, ADragNearTheEdgeScrollsOnEveryThirdTick) {
    Field({16, 16, 48, 24});
    CPageView& page = Open();
    CRect client;
    page.GetClientRect(&client);
    Queue(WM_MOUSEMOVE, MK_LBUTTON, 20, client.bottom - 1 - 25);
    for (int tick = 0; tick < 3; ++tick)
        PostMessage(page.GetSafeHwnd(), WM_TIMER, CMultiObTracker::kAutoScrollTimer, 0);
    Queue(WM_LBUTTONUP, 0, 20, 20);
    page.OnLButtonDownAt(MK_LBUTTON, 20, 20);
    EXPECT_EQ(page.GetScreenFrame().top, 8) << "one line in three ticks";
}

// Drawing a new object, the view scrolls on every 4th tick 20 to 30 pixels
// inside its edge and on every tick beyond it; Esc then makes nothing.
TEST_F(PageViewTest, DrawingANewObjectNearTheEdgeScrollsOnEveryFourthTick) {
    constexpr UINT kRectangleTool = 33023;
    CPageView& page = Open();
    CRect client;
    page.GetClientRect(&client);
    const struct {
        const char* name;
        CPoint mouse;
        int ticks;
        LONG top;
    } cases[] = {
        {"three ticks near the edge", {60, client.bottom - 1 - 25}, 3, 0},
        {"the fourth tick", {60, client.bottom - 1 - 25}, 4, 8},
        {"beyond the edge, each tick", {60, client.bottom + 20}, 2, 24},
    };
    for (const auto& c : cases) {
        page.SetCurrentTool(kRectangleTool);
        Queue(WM_MOUSEMOVE, MK_LBUTTON, c.mouse.x, c.mouse.y);
        for (int tick = 0; tick < c.ticks; ++tick)
            PostMessage(page.GetSafeHwnd(), WM_TIMER, CObTracker::kAutoScrollTimer, 0);
        QueueKey(WM_KEYDOWN, VK_ESCAPE);
        page.OnLButtonDownAt(MK_LBUTTON, 10, 10);
        EXPECT_EQ(page.GetScreenFrame().top, c.top) << c.name;
        EXPECT_TRUE(host.ran.empty()) << c.name;
        EXPECT_FALSE(win32::isTimerActive(page.GetSafeHwnd(), CObTracker::kAutoScrollTimer)) << c.name;
    }
}

TEST(ObTrackerAutoScroll, ASingleObjectScrollsLessOftenThanTheSelection) {
    const CRect client(0, 0, 200, 100);
    const struct {
        CPoint mouse;
        int period;
    } cases[] = {{{100, 150}, 1}, {{100, 95}, 2}, {{100, 85}, 3}, {{100, 75}, 4}, {{100, 60}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CObTracker::AutoScrollPeriod(c.mouse, client), c.period) << c.mouse.y;
}

// The rubber band over empty page: the objects it wholly encloses join the
// selection; with Ctrl or the Selection tool it marks the block instead.
TEST_F(PageViewTest, TheRubberBandSelectsWhatItEnclosesOrMarksTheBlock) {
    CNumericField* inside = Field({16, 16, 48, 24});
    Field({40, 40, 120, 48});  // only partly inside
    CPageView& page = Open();
    const struct {
        const char* name;
        UINT tool;
        UINT flags;
        std::vector<const CObDataChunk*> selected;
        model::Rect block;
    } cases[] = {
        {"plain", ID_TOOL_SELECTION_CURSOR, 0, {inside}, {}},
        {"Ctrl", ID_TOOL_SELECTION_CURSOR, MK_CONTROL, {}, {8, 8, 64, 48}},
        {"the Selection tool", ID_TOOL_SELECTION, 0, {}, {8, 8, 64, 48}},
    };
    for (const auto& band : cases) {
        page.DeselectOb(nullptr);
        page.SetCurrentTool(band.tool);
        Queue(WM_MOUSEMOVE, MK_LBUTTON, 40, 30);
        Queue(WM_LBUTTONUP, band.flags, 62, 46);
        page.OnLButtonDownAt(MK_LBUTTON | band.flags, 10, 10);
        std::vector<const CObDataChunk*> selected;
        for (CPavOb* object : page.GetPageObjects().GetSelection().GetObjects()) selected.push_back(object->GetChunk());
        EXPECT_EQ(selected, band.selected) << band.name;
        EXPECT_EQ(page.GetBlockRect(), band.block) << band.name;
        EXPECT_EQ(page.GetCurrentTool(), ID_TOOL_SELECTION_CURSOR) << band.name;
        EXPECT_FALSE(page.IsCaretShown()) << band.name;
    }
    EXPECT_TRUE(host.ran.empty());
}

// An insertion tool draws its object with a band from the (snapped) press
// point; a click without a drag makes nothing. The tool falls back to the
// selection cursor either way.
TEST_F(PageViewTest, AnInsertionToolDrawsItsObject) {
    constexpr UINT kRectangleTool = 33023, kLineTool = 33022;
    CPageView& page = Open();
    const struct {
        const char* name;
        UINT tool;
        WORD options;
        CPoint to;
        std::optional<model::Rect> made;
    } cases[] = {
        {"a rectangle, snapped", kRectangleTool, EDIT_SNAP_TO_GRID, {50, 34}, model::Rect{8, 8, 48, 32}},
        {"zero height, one grid step", kRectangleTool, EDIT_SNAP_TO_GRID, {50, 8}, model::Rect{8, 8, 48, 16}},
        {"snapped to no height", kRectangleTool, EDIT_SNAP_TO_GRID, {50, 10}, model::Rect{8, 8, 48, 16}},
        {"zero height, one pixel", kRectangleTool, 0, {50, 10}, model::Rect{10, 10, 50, 11}},
        {"a line stays thin", kLineTool, 0, {50, 10}, model::Rect{10, 10, 50, 10}},
        {"a click", kRectangleTool, 0, {10, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        host.ran.clear();
        PanelWindow().editOptions = c.options;
        page.SetCurrentTool(c.tool);
        Queue(WM_MOUSEMOVE, MK_LBUTTON, c.to.x, c.to.y);
        Queue(WM_LBUTTONUP, 0, c.to.x, c.to.y);
        page.OnLButtonDownAt(MK_LBUTTON, 10, 10);
        EXPECT_EQ(page.GetCurrentTool(), ID_TOOL_SELECTION_CURSOR) << c.name;
        if (!c.made) {
            EXPECT_TRUE(host.ran.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(host.ran.size(), 1u) << c.name;
        EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_INSERT_OB) << c.name;
        Tell();
        CObDataChunkVector objects;
        Page().CollectObjects(objects);
        ASSERT_FALSE(objects.empty()) << c.name;
        EXPECT_EQ(objects.back()->GetRect(), *c.made) << c.name;
        objects.clear();
    }
}


// The main window's side of the view, recorded.
class RecordingFrameLink : public PageViewFrameLink {
public:
    RecordingFrameLink() { SetPageViewFrameLink(this); }
    ~RecordingFrameLink() override { SetPageViewFrameLink(nullptr); }
    void SetTrackingMode(int mode) override { modes.push_back(mode); }
    void SetStatusMode(int mode) override { statusModes.push_back(mode); }
    bool IsToolSticky() const override { return sticky; }
    void ClearStickyTool() override { sticky = false; }
    bool ObjectToolTipsEnabled() const override { return toolTips; }

    std::vector<int> modes;
    std::vector<int> statusModes;
    bool sticky = false;
    bool toolTips = true;
};

// The status bar hears what the mouse does while it does it, and a sticky
// tool stays after its object was drawn until a selection tool is chosen.
TEST_F(PageViewTest, TheFrameHearsTheTrackingModeAndKeepsAStickyTool) {
    constexpr UINT kRectangleTool = 33023;
    RecordingFrameLink link;
    CNumericField* field = Field({16, 16, 48, 24});
    CPageView& page = Open();
    const struct {
        const char* name;
        UINT tool;
        CPoint from, to;
        int mode;
    } cases[] = {
        {"a drag", ID_TOOL_SELECTION_CURSOR, {20, 20}, {28, 36}, TRACKING_SELECTION},
        {"a band", ID_TOOL_SELECTION_CURSOR, {100, 60}, {140, 90}, TRACKING_BAND},
        {"a new object", kRectangleTool, {100, 60}, {140, 90}, TRACKING_NEW_OBJECT},
    };
    for (const auto& c : cases) {
        link.modes.clear();
        page.SetCurrentTool(c.tool);
        Queue(WM_LBUTTONUP, 0, c.to.x, c.to.y);
        page.OnLButtonDownAt(MK_LBUTTON, c.from.x, c.from.y);
        EXPECT_EQ(link.modes, (std::vector<int>{c.mode, TRACKING_NONE})) << c.name;
    }
    EXPECT_EQ(field->GetRect(), (model::Rect{24, 32, 56, 40}));

    link.sticky = true;
    page.SetCurrentTool(kRectangleTool);
    Queue(WM_LBUTTONUP, 0, 180, 90);
    page.OnLButtonDownAt(MK_LBUTTON, 150, 60);
    EXPECT_EQ(page.GetCurrentTool(), kRectangleTool) << "a sticky tool stays";
    page.OnCmdMsg(TOOL_SELECTION_CURSOR, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(link.sticky) << "choosing the selection cursor ends it";
}

// The cursor shows what a press at the point would do: the trackers' own
// cursors over the selection.
TEST_F(PageViewTest, TheCursorFollowsTheToolAndTheTrackers) {
    CNumericField* field = Field({16, 16, 64, 48});
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    const struct {
        const char* name;
        UINT tool;
        CPoint at;
        HCURSOR cursor;
    } cases[] = {
        {"inside the tracker", ID_TOOL_SELECTION_CURSOR, {30, 30}, CObTracker::CursorOfHit(CRectTracker::hitMiddle)},
        {"the bottom-right handle", ID_TOOL_SELECTION_CURSOR, {65, 49},
         CObTracker::CursorOfHit(CRectTracker::hitBottomRight)},
        {"the right handle", ID_TOOL_SELECTION_CURSOR, {65, 32}, CObTracker::CursorOfHit(CRectTracker::hitRight)},
        {"off the selection", ID_TOOL_SELECTION_CURSOR, {120, 80}, nullptr},
        {"another tool", 33023, {120, 80}, LoadCursor(nullptr, IDC_CROSS)},
    };
    for (const auto& c : cases) {
        page.SetCurrentTool(c.tool);
        EXPECT_EQ(page.CursorAt(c.at), c.cursor) << c.name;
        page.OnMouseMoveAt(0, c.at.x, c.at.y);
        EXPECT_EQ(GetCursor(), c.cursor ? c.cursor : LoadCursor(nullptr, IDC_ARROW)) << c.name << ": the arrow elsewhere";
    }
}

// The tooltip describes the object under the pointer (a selected one before
// the topmost), once the pointer rests; never while the tool bars' option is
// off, and a description is cut to the tip's buffer.
TEST_F(PageViewTest, TheTooltipDescribesTheObjectUnderThePointer) {
    RecordingFrameLink link;
    CNumericField* lower = Field({16, 16, 64, 32});
    CNumericField* upper = Field({40, 24, 80, 40});
    CPageView& page = Open();
    CPageViewToolTip* tip = page.GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetAutoPopDelay(), 5000u);
    EXPECT_EQ(tip->GetInitialDelay(), 300u);
    const auto rest = [&](int x, int y) {
        page.OnMouseMoveAt(0, x, y);
        ::SendMessage(tip->GetSafeHwnd(), WM_TIMER, CPageViewToolTip::kInitialTimer, 0);
    };
    const auto describe = [&](const CNumericField* field) {
        CString text;
        ObjectOf(field)->GetDescription(text);
        return std::string(text.GetString());
    };

    rest(50, 28);
    EXPECT_EQ(page.GetToolTipObject(), ObjectOf(upper)->GetId()) << "the topmost";
    EXPECT_TRUE(tip->IsShowing());
    EXPECT_EQ(std::string(tip->GetText().GetString()), describe(upper));
    page.SelectOb(ObjectOf(lower), 0);
    rest(52, 28);
    EXPECT_EQ(page.GetToolTipObject(), ObjectOf(lower)->GetId()) << "a selected object first";
    EXPECT_EQ(std::string(tip->GetText().GetString()), describe(lower));

    rest(200, 100);
    EXPECT_EQ(page.GetToolTipObject(), 0u);
    EXPECT_FALSE(tip->IsShowing()) << "nothing under the pointer";

    link.toolTips = false;
    rest(50, 28);
    EXPECT_FALSE(tip->IsShowing()) << "the option is off";
    EXPECT_EQ(page.GetToolTipObject(), 0u);
}

TEST_F(PageViewTest, ALongDescriptionIsCutToTheTooltip) {
    class Wordy : public CGenericPavOb {
    public:
        using CGenericPavOb::CGenericPavOb;
        void GetDescription(CString& text) const override { text = CString(std::string(400, 'x').c_str()); }
    };
    RegisterEditorObjectClass("CFieldNumericOb",
                              [](CObDataChunk* chunk) { return std::make_unique<Wordy>(chunk, "wordy"); });
    Field({16, 16, 64, 32});
    CPageView& page = Open();
    RegisterEditorObjectClass("CFieldNumericOb", {});
    page.OnMouseMoveAt(0, 20, 20);
    ::SendMessage(page.GetToolTip()->GetSafeHwnd(), WM_TIMER, CPageViewToolTip::kInitialTimer, 0);
    EXPECT_EQ(page.GetToolTip()->GetText().GetLength(), 299);
}

// An object that edits its text in place: it notes where its edit started
// and hands back a copy of its chunk moved by one pixel as the change.
class InPlaceObject : public CGenericPavOb {
public:
    explicit InPlaceObject(CObDataChunk* chunk) : CGenericPavOb(chunk, "in place") { m_bContentsEditable = TRUE; }
    BOOL BeginInPlaceEdit(CWnd*, int x, int y) override {
        m_bInPlaceEditing = TRUE;
        started.push_back(model::Point{x, y});
        return TRUE;
    }
    int EndInPlaceEdit(CWnd*, CObDataChunk* edited) override {
        m_bInPlaceEditing = FALSE;
        if (!edited) return 0;
        emptyChunks += edited->GetRect().IsEmpty() ? 1 : 0;
        edited->CopyNumbers(*m_pChunk);
        const model::Rect r = m_pChunk->GetRect();
        edited->SetRectExact({r.left + 1, r.top, r.right + 1, r.bottom});
        return 1;
    }
    std::vector<model::Point> started;
    int emptyChunks = 0;
};

// A second click on a selected object that edits in place opens its edit;
// a click elsewhere, Esc or Delete ends it, and the edit becomes one change.
TEST_F(PageViewTest, ASecondClickEditsInPlaceAndAClickElsewhereCommits) {
    RegisterEditorObjectClass("CFieldNumericOb", [](CObDataChunk* chunk) { return std::make_unique<InPlaceObject>(chunk); });
    CNumericField* field = Field({16, 16, 64, 32});
    CPageView& page = Open();
    RegisterEditorObjectClass("CFieldNumericOb", {});
    auto* object = dynamic_cast<InPlaceObject*>(ObjectOf(field));
    ASSERT_NE(object, nullptr);

    page.OnLButtonDownAt(0, 20, 20);
    EXPECT_TRUE(page.IsObSelected(object));
    EXPECT_FALSE(object->IsEditingInPlace()) << "the first click selects";
    page.OnLButtonDownAt(0, 30, 24);
    ASSERT_TRUE(object->IsEditingInPlace()) << "the second click edits";
    EXPECT_EQ(object->started, (std::vector<model::Point>{{30, 24}}));
    EXPECT_EQ(page.GetInPlaceEditor(), object);
    page.OnLButtonDblClkAt(0, 30, 24);
    EXPECT_TRUE(object->IsEditingInPlace()) << "a double click on it is the edit's own";
    page.OnLButtonDownAt(0, 32, 24);
    EXPECT_TRUE(object->IsEditingInPlace()) << "a click on it keeps the edit";
    EXPECT_TRUE(host.ran.empty());

    page.OnLButtonDownAt(0, 200, 100);
    EXPECT_FALSE(object->IsEditingInPlace());
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB);
    EXPECT_EQ(object->emptyChunks, 1) << "the edit fills an empty chunk";
    EXPECT_EQ(field->GetRect(), (model::Rect{17, 16, 65, 32}));

    const struct {
        const char* name;
        UINT key;
        UINT command;
    } endings[] = {
        {"Esc", VK_ESCAPE, PAVCMD_CHANGE_OB},
        {"Delete", VK_DELETE, PAVCMD_DELETE_OB_LIST},
    };
    for (const auto& ending : endings) {
        host.ran.clear();
        page.SelectOb(object, 0);
        page.OnLButtonDownAt(0, 30, 24);
        ASSERT_TRUE(object->IsEditingInPlace()) << ending.name;
        page.OnKeyDownAt(ending.key, 0);
        EXPECT_FALSE(object->IsEditingInPlace()) << ending.name;
        ASSERT_FALSE(host.ran.empty()) << ending.name;
        EXPECT_EQ(host.ran.front()->GetTypeID(), PAVCMD_CHANGE_OB) << ending.name << ": the edit first";
        EXPECT_EQ(host.ran.back()->GetTypeID(), ending.command) << ending.name;
    }
}

// An edit in progress ends before the view's frame gives way to another and
// before a zoom step; either way the edit becomes one change command. The
// status bar hears whether the view is the active one.
TEST_F(PageViewTest, DeactivationAndZoomEndAnEditInProgress) {
    RegisterEditorObjectClass("CFieldNumericOb", [](CObDataChunk* chunk) { return std::make_unique<InPlaceObject>(chunk); });
    CNumericField* field = Field({16, 16, 64, 32});
    CPageView& page = Open();
    RegisterEditorObjectClass("CFieldNumericOb", {});
    RecordingFrameLink link;
    host.tellObservers = true;
    const struct {
        const char* name;
        std::function<void()> act;
    } endings[] = {
        {"deactivated", [&] { page.OnActivateView(FALSE, nullptr, &page); }},
        {"zoomed in", [&] { page.OnCmdMsg(33171, CN_COMMAND, nullptr, nullptr); }},
    };
    for (const auto& ending : endings) {
        host.ran.clear();
        auto* object = dynamic_cast<InPlaceObject*>(ObjectOf(field));
        ASSERT_NE(object, nullptr) << ending.name;
        page.SelectOb(object, 0);
        const model::Point inside = page.GetMapping().PanelToClient(model::Point{24, 20});
        page.OnLButtonDownAt(0, inside.x, inside.y);
        ASSERT_TRUE(object->IsEditingInPlace()) << ending.name;
        const model::Rect before = field->GetRect();
        ending.act();
        EXPECT_FALSE(object->IsEditingInPlace()) << ending.name;
        ASSERT_EQ(host.ran.size(), 1u) << ending.name;
        EXPECT_EQ(host.ran.front()->GetTypeID(), PAVCMD_CHANGE_OB) << ending.name;
        EXPECT_EQ(field->GetRect().left, before.left + 1) << ending.name;
    }
    EXPECT_EQ(page.GetMapping().zoom, 150);
    EXPECT_EQ(link.statusModes, std::vector<int>{1});
    page.OnActivateView(TRUE, &page, nullptr);
    EXPECT_EQ(link.statusModes, (std::vector<int>{1, 0}));
}

// A project document with its page view, as the editor has it.
class ViewDocument : public CDocument, public FakePageHost {};

// The Layers dialog deletes a layer through the document's page view: the
// view first lets go of its objects on the layer, ending an edit in
// progress as its own change, then one command deletes the layer.
TEST_F(PageViewTest, TheLayersDialogDeletesALayerThroughThePageView) {
    ViewDocument document;
    document.tellObservers = true;
    document.pages.push_back(std::make_unique<CPageData>(1));
    auto* field = new CNumericField;
    field->SetRectExact({16, 16, 64, 32});
    field->GetRecord()->layer = 1;
    ASSERT_TRUE(document.pages[0]->AddObject(&document.services, field, false, true));
    ASSERT_TRUE(frame.Create(nullptr, "Page 1", WS_OVERLAPPEDWINDOW, CRect(0, 0, 360, 160)));
    RegisterEditorObjectClass("CFieldNumericOb", [](CObDataChunk* chunk) { return std::make_unique<InPlaceObject>(chunk); });
    auto page = std::make_unique<CPageView>();
    document.AddView(page.get());
    ASSERT_TRUE(page->Create(&frame));
    page->OnInitialUpdate();
    RegisterEditorObjectClass("CFieldNumericOb", {});
    auto* object = dynamic_cast<InPlaceObject*>(page->GetPageObjects().FindObjectOfChunk(field));
    ASSERT_NE(object, nullptr);
    page->SelectOb(object, 0);
    object->BeginInPlaceEdit(page.get(), 20, 20);

    const win32::MessageBoxPresenter previous =
        win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDYES; });
    {
        CLayersDlg dialog(&document);
        ASSERT_TRUE(dialog.Create());
        dialog.GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // id 1
        dialog.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
        dialog.DestroyWindow();
    }
    win32::setMessageBoxPresenter(previous);

    std::vector<UINT> ran;
    for (const auto& command : document.ran) ran.push_back(command->GetTypeID());
    EXPECT_EQ(ran, (std::vector<UINT>{PAVCMD_CHANGE_OB, PAVCMD_LAYER_DELETE}));
    EXPECT_TRUE(page->GetPageObjects().GetSelection().IsEmpty());
    EXPECT_EQ(document.pages[0]->GetObjectCount(), 0) << "the layer's object went with it";
    page.reset();
    document.pages.clear();
}

// On a character panel a static text dragged over a bitmap (clear of its
// left column) gets a transparent background as the drag lands; a drag
// given up, or refused by the placement checks, changes nothing.
TEST_F(PageViewTest, ATextDroppedOverABitmapOnACharacterPanelLetsItShowThrough) {
    env.panel.pixelAddressed = false;
    PanelWindow().display.capabilities &= ~SETUP_GRAPHIC_PANEL;
    auto* bitmap = new CBitmapData;
    bitmap->SetRectExact({0, 0, 32, 16});
    ASSERT_TRUE(Page().AddObject(&host.services, bitmap, false, true));
    auto* text = new CTTFText;
    text->InitObject();
    text->SetRectExact({48, 0, 64, 8});
    text->GetRecord()->drawMode = 1;  // its background painted
    ASSERT_TRUE(Page().AddObject(&host.services, text, false, true));
    CPageView& page = Open();
    const BYTE before = text->GetRecord()->drawMode;
    ASSERT_NE(before, DRAW_MODE_TRANSPARENT);

    const struct {
        const char* name;
        std::vector<std::tuple<UINT, WPARAM, int, int>> input;
        std::vector<UINT> commands;
    } drags[] = {
        {"given up", {{WM_MOUSEMOVE, MK_LBUTTON, 18, 12}, {WM_LBUTTONUP, 0, 50, 4}}, {}},
        {"onto the left column", {{WM_LBUTTONUP, 0, 2, 12}}, {}},
        {"over the bitmap", {{WM_LBUTTONUP, 0, 18, 12}}, {PAVCMD_CHANGE_OB, PAVCMD_MOVE_OB_LIST}},
    };
    for (const auto& drag : drags) {
        host.ran.clear();
        page.SelectOb(ObjectOf(text), 0);
        for (const auto& [message, flags, x, y] : drag.input) Queue(message, flags, x, y);
        page.OnLButtonDownAt(MK_LBUTTON, 50, 4);
        MSG rest;
        while (PeekMessage(&rest, nullptr, 0, 0, PM_REMOVE)) {}
        std::vector<UINT> commands;
        for (const auto& command : host.ran) commands.push_back(command->GetTypeID());
        EXPECT_EQ(commands, drag.commands) << drag.name;
        if (!drag.commands.empty()) continue;
        EXPECT_EQ(text->GetRecord()->drawMode, before) << drag.name;
        EXPECT_EQ(text->GetRect(), (model::Rect{48, 0, 64, 8})) << drag.name;
    }
    EXPECT_EQ(text->GetRecord()->drawMode, DRAW_MODE_TRANSPARENT);
    EXPECT_EQ(text->GetRect(), (model::Rect{16, 8, 32, 16}));
}

}  // namespace
