#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ModelTestSupport.h"
#include "pageview/KeyBlockSelector.h"
#include "pageview/ObTrackers.h"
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
    EXPECT_EQ(selection.HitTest(CPoint(21, 21)), a);
    EXPECT_EQ(selection.HitTest(CPoint(200, 200)), nullptr);
    EXPECT_EQ(selection.GetInvalidArea(), CRect(1, -19, 99, 59));
    EXPECT_TRUE(selection.Remove(b));
    EXPECT_FALSE(selection.Remove(b));
    EXPECT_EQ(selection.GetCount(), 1u);
    EXPECT_TRUE(selection.CanResizeAll());
}

}  // namespace
