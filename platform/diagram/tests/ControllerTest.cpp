// The kit controller's selection, insertion and event routing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "diagram/ODController.h"

using namespace diagram;

namespace {

CODComponent* add(CODModel& model, ODRect bounds) {
    auto component = std::make_unique<CODComponent>();
    component->SetBounds(bounds);
    return model.AppendChild(std::move(component));
}

TEST(KitController, clicksSelectTheTopmostComponentAndPlaceAWaitingOneUndoably) {
    CODModel model;
    CODViewport viewport;
    CODController controller(model, viewport);
    CODComponent* below = add(model, {0, 0, 20, 20});
    CODComponent* above = add(model, {10, 10, 30, 30});

    controller.OnLButtonDown(15, 15);
    EXPECT_EQ(controller.GetSelection(), std::vector<CODComponent*>{above});
    controller.OnLButtonDown(5, 5);
    EXPECT_EQ(controller.GetSelection(), std::vector<CODComponent*>{below});
    controller.OnLButtonDown(30, 30);  // right and bottom are outside
    EXPECT_TRUE(controller.GetSelection().empty());

    CODComponent stranger;
    controller.Select({&stranger, above});
    EXPECT_EQ(controller.GetSelection(), std::vector<CODComponent*>{above});

    auto waiting = std::make_unique<CODComponent>();
    waiting->SetBounds({0, 0, 4, 6});
    controller.StartInsert(std::move(waiting));
    controller.OnLButtonDown(50, 60);
    EXPECT_FALSE(controller.IsInserting());
    ASSERT_EQ(model.ChildCount(), 3u);
    EXPECT_EQ(model.GetChild(2)->GetBounds(), (ODRect{50, 60, 54, 66}));
    EXPECT_EQ(controller.GetSelection(), std::vector<CODComponent*>{model.GetChild(2)});
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.ChildCount(), 2u);
}

struct Listener : IODEventListener {
    bool handles = false;
    int heard = 0;
    CODController* removeFrom = nullptr;
    bool OnEvent(unsigned, uintptr_t, intptr_t) override {
        ++heard;
        if (removeFrom) removeFrom->RemoveListener(this);
        return handles;
    }
};

TEST(KitController, everyListenerHearsAnEventAndOneThatHandlesItMakesItHandled) {
    CODModel model;
    CODViewport viewport;
    CODController controller(model, viewport);
    Listener quiet, handler, leaving;
    handler.handles = true;
    leaving.removeFrom = &controller;
    EXPECT_FALSE(controller.RouteEvent(0x200, 0, 0));
    controller.AddListener(&leaving);
    controller.AddListener(&quiet);
    controller.AddListener(&quiet);  // kept once
    EXPECT_FALSE(controller.RouteEvent(0x200, 0, 0));
    controller.AddListener(&handler);
    EXPECT_TRUE(controller.RouteEvent(0x200, 0, 0));
    EXPECT_EQ(quiet.heard, 2);
    EXPECT_EQ(leaving.heard, 1);
    EXPECT_EQ(handler.heard, 1);
    controller.RemoveListener(&handler);
    EXPECT_FALSE(controller.RouteEvent(0x200, 0, 0));
}

}  // namespace

TEST(KitViewport, zoomMapsScreenPixelsOntoTheUnitsTheyFallIn) {
    diagram::CODViewport viewport;
    struct Case {
        int zoom, expectedZoom;
        int32_t units, device, backFromDevice;
    } cases[] = {
        {200, 200, 13, 26, 13},  // 27 also belongs to unit 13
        {50, 50, 13, 6, 12},     // unit 13 starts inside screen pixel 6
        {75, 75, 641, 480, 640},
        {1, 10, 10, 1, 10},      // clamped to the smallest zoom
        {5000, 1000, 3, 30, 3},  // and to the largest
    };
    for (const Case& c : cases) {
        viewport.SetZoom(c.zoom);
        EXPECT_EQ(viewport.GetZoom(), c.expectedZoom);
        EXPECT_EQ(viewport.LogicalToDevice(c.units), c.device) << c.zoom;
        EXPECT_EQ(viewport.DeviceToLogical(c.device), c.backFromDevice) << c.zoom;
    }
    viewport.SetZoom(200);
    EXPECT_EQ(viewport.DeviceToLogical(27), 13);
    EXPECT_EQ(viewport.DeviceToLogical(-1), -1) << "left of the canvas stays left of it";
}

namespace {

// Two components on a grid of 8: a at 16,16 (48 x 32), b at 80,16 (48 x 32).
struct DragCase {
    const char* what;
    bool both;  // a and b selected before the press
    ODPoint press;
    ODPoint release;
    ODRect a;
    ODRect b;
};

class KitDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(KitDrag, aDragMovesOrResizesOnTheGridAsOneUndoableStep) {
    const DragCase& c = GetParam();
    CODModel model;
    CODViewport viewport;
    viewport.SetGridSpacing(8, 8);
    CODController controller(model, viewport);
    CODComponent* a = add(model, {16, 16, 64, 48});
    CODComponent* b = add(model, {80, 16, 128, 48});
    controller.Select(c.both ? std::vector<CODComponent*>{a, b} : std::vector<CODComponent*>{a});

    controller.OnLButtonDown(c.press.x, c.press.y);
    controller.OnMouseMove((c.press.x + c.release.x) / 2, (c.press.y + c.release.y) / 2);
    ASSERT_TRUE(controller.IsDragging());
    controller.OnMouseMove(c.release.x, c.release.y);
    // The outline shows where the first dragged component goes.
    ASSERT_FALSE(controller.GetDragRects().empty());
    EXPECT_EQ(controller.GetDragRects().front(), c.a);
    controller.OnLButtonUp(c.release.x, c.release.y);
    EXPECT_FALSE(controller.IsDragging());
    EXPECT_EQ(a->GetBounds(), c.a);
    EXPECT_EQ(b->GetBounds(), c.b);

    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(a->GetBounds(), (ODRect{16, 16, 64, 48}));
    EXPECT_EQ(b->GetBounds(), (ODRect{80, 16, 128, 48}));
    EXPECT_FALSE(model.Undo()) << "the drag was one step";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitDrag,
    ::testing::Values(
        // 13, 7 further: the corner lands on the nearest grid point 32, 24.
        DragCase{"move", false, {20, 20}, {33, 27}, {32, 24, 80, 56}, {80, 16, 128, 48}},
        // Both move with the one pressed; nothing leaves the canvas's left edge.
        DragCase{"moveBoth", true, {90, 20}, {70, 20}, {0, 16, 48, 48}, {64, 16, 112, 48}},
        // A press on the bottom right handle.
        DragCase{"growBottomRight", false, {64, 48}, {85, 61}, {16, 16, 88, 64}, {80, 16, 128, 48}},
        // The top left corner stops at the canvas edge and one cell above the bottom.
        DragCase{"shrinkTopLeft", false, {15, 17}, {-10, 60}, {0, 40, 64, 48}, {80, 16, 128, 48}},
        DragCase{"growTopRight", false, {64, 16}, {100, 0}, {16, 0, 104, 48}, {80, 16, 128, 48}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.what; });

TEST(KitController, aPressWithoutAMoveOrALostReleaseChangesNothing) {
    CODModel model;
    CODViewport viewport;
    viewport.SetGridSpacing(8, 8);
    CODController controller(model, viewport);
    CODComponent* a = add(model, {16, 16, 64, 48});

    controller.OnLButtonDown(20, 20);
    EXPECT_EQ(controller.GetSelection(), std::vector<CODComponent*>{a});
    controller.OnLButtonUp(20, 20);
    controller.OnLButtonDown(20, 20);
    controller.OnMouseMove(60, 60);
    controller.CancelDrag();
    controller.OnLButtonUp(60, 60);
    // A drag on the empty canvas moves nothing either.
    controller.OnLButtonDown(200, 200);
    controller.OnLButtonUp(230, 230);
    EXPECT_EQ(a->GetBounds(), (ODRect{16, 16, 64, 48}));
    EXPECT_FALSE(model.Undo());
    // Handles belong to a single selection only.
    controller.Select({a});
    EXPECT_EQ(controller.HandleAt(65, 47), CODController::BottomRight);
    EXPECT_EQ(controller.HandleAt(40, 47), CODController::NoHandle);
}

// The kit's viewport shows its rulers until told otherwise; the canvas
// starts beside those that show.
TEST(KitViewport, theCanvasStartsBesideTheRulersThatShow) {
    CODViewport viewport;
    EXPECT_EQ(viewport.CanvasLeft(), CODViewport::kRulerSize);
    EXPECT_EQ(viewport.CanvasTop(), CODViewport::kRulerSize);
    viewport.HorzRuler().visible = false;
    EXPECT_EQ(viewport.CanvasLeft(), CODViewport::kRulerSize);
    EXPECT_EQ(viewport.CanvasTop(), 0);
    viewport.VertRuler().visible = false;
    EXPECT_EQ(viewport.CanvasLeft(), 0);
}

}  // namespace
