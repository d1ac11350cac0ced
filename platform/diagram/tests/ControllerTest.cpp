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
