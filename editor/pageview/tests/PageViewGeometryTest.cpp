/*
 * Checks the arithmetic under the page view without opening a window: mapping between client and
 * panel points, rounding to the grid, scroll bar layout, zoom steps and the lining up of
 * rectangles. These are plain functions tried on tables of values. The last test goes one step
 * further and lets ArrangeSelection build a command for objects on a page, which exists only if
 * something has to move and every move is allowed.
 */
#include <gtest/gtest.h>

#include "PageEditFixture.h"
#include "pageview/trackers/ArrangeSelection.h"
#include "pageview/views/PageViewGeometry.h"

namespace {

TEST(PageViewGeometry, ClientAndPanelPointsMapBothWays) {
    // The origin is in panel pixels and is added after the zoom is taken out: 16 + 100 * 100 / 50
    // = 216 and 8 + 40 * 100 / 50 = 88.
    const ViewMapping mapping{{16, 8}, 50};
    EXPECT_EQ(mapping.ClientToPanel(model::Point{100, 40}), (model::Point{216, 88}));
    EXPECT_EQ(mapping.PanelToClient(model::Point{216, 88}), (model::Point{100, 40}));
    const ViewMapping zoomed{{0, 0}, 200};
    EXPECT_EQ(zoomed.PanelToClient(model::Rect{1, 2, 3, 4}), (model::Rect{2, 4, 6, 8}));
}

TEST(PageViewGeometry, RoundingToTheGrid) {
    struct Case {
        int value, step, rounded;
    };
    // Half a step goes up (4 to 8), -5 goes to 0, and a step of 0 leaves the value alone instead
    // of dividing by it.
    for (const Case c : {Case{5, 8, 8}, Case{3, 8, 0}, Case{12, 8, 16}, Case{4, 8, 8}, Case{-5, 8, 0}, Case{7, 0, 7}})
        EXPECT_EQ(RoundToGrid(c.value, c.step), c.rounded) << c.value << "/" << c.step;
    // Each edge is rounded by itself, so a rectangle can lose its height: 5 and 11 both go to 8.
    EXPECT_EQ(SnapRectToGrid({3, 5, 13, 11}, 6, 8), (model::Rect{6, 8, 12, 8}));
}

TEST(PageViewGeometry, AHorizontalBarOnlyFromTwoPixelsMore) {
    struct Case {
        int pageWidth;
        bool bar;
    };
    for (const Case c : {Case{300, false}, Case{301, false}, Case{302, true}}) {
        const ScrollBarLayout layout = LayoutScrollBars({c.pageWidth, 100}, {300, 200}, 100, {0, 0});
        EXPECT_EQ(layout.horizontal, c.bar) << c.pageWidth;
        EXPECT_FALSE(layout.vertical);
    }
    // The caret is centred where the range allows.
    const ScrollBarLayout tall = LayoutScrollBars({100, 1000}, {100, 200}, 100, {0, 500});
    // The range is 1000 - 200 = 800. A caret at 500 is centred by scrolling to 500 - 100 = 400;
    // one at 990 would need 890 and is held at 800.
    EXPECT_TRUE(tall.vertical);
    EXPECT_EQ(tall.rangeY, 800);
    EXPECT_EQ(tall.scroll.y, 400);
    EXPECT_EQ(LayoutScrollBars({100, 1000}, {100, 200}, 100, {0, 990}).scroll.y, 800);
}

TEST(PageViewGeometry, ZoomSteps) {
    struct Case {
        int zoom, in, out;
    };
    const Case cases[] = {{75, 100, 50}, {400, 500, 350}, {600, 600, 500}, {700, 700, 600},
                          {450, 500, 400}, {50, 100, 50}, {800, 800, 600}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomInStep(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(ZoomOutStep(c.zoom), c.out) << c.zoom;
    }
    EXPECT_TRUE(IsZoomInEnabled(599));
    EXPECT_FALSE(IsZoomInEnabled(600));
    EXPECT_FALSE(IsZoomOutEnabled(50));
}

TEST(PageViewGeometry, ArrangedRectangles) {
    const model::Rect reference{0, 0, 20, 4};
    struct Case {
        ArrangeKind kind;
        model::Rect object, arranged;
    };
    // Page limits play no part here: an object 5 high, set on a bottom edge at 4, starts at -1.
    const Case cases[] = {
        {ArrangeKind::HorizCenter, {30, 10, 40, 15}, {30, 0, 40, 5}},  // 0 + 2 - 2, halves truncated
        {ArrangeKind::VertCenter, {30, 10, 40, 15}, {5, 10, 15, 15}},
        {ArrangeKind::Left, {30, 10, 40, 15}, {0, 10, 10, 15}},
        {ArrangeKind::Right, {30, 10, 40, 15}, {10, 10, 20, 15}},
        {ArrangeKind::Bottom, {30, 10, 40, 15}, {30, -1, 40, 4}},
        {ArrangeKind::SameSize, {30, 10, 40, 15}, {30, 10, 50, 14}},
    };
    for (const Case& c : cases) EXPECT_EQ(ArrangedRect(c.kind, c.object, reference), c.arranged);
}

class ArrangeSelectionTest : public PageEditTest {};

TEST_F(ArrangeSelectionTest, OnlyObjectsOutOfLineMoveAndARefusalMovesNothing) {
    env.panel.pixelAddressed = true;
    TestObject* a = Add({30, 10, 40, 15});
    TestObject* b = Add({0, 20, 10, 25});
    TestObject* reference = Add({0, 0, 20, 4});
    CObDataChunkVector all;
    Page().CollectObjects(all);
    const PlacementPage placement{all, {0, 0, 240, 128}, true, nullptr};

    // The last object in the list is the reference. b already has its left edge at 0, so only a
    // changes, and not before Execute.
    auto move = ArrangeSelection(&host, 1, CObDataChunkVector{a, b, reference}, ArrangeKind::Left, placement);
    ASSERT_NE(move, nullptr);
    move->Execute();
    EXPECT_EQ(a->GetRect(), (model::Rect{0, 10, 10, 15}));
    EXPECT_EQ(b->GetRect(), (model::Rect{0, 20, 10, 25}));
    EXPECT_EQ(reference->GetRect(), (model::Rect{0, 0, 20, 4}));

    // Right edges aligned to a reference at the page's right edge would take
    // the wide object past the left edge: nothing moves.
    TestObject* wide = Add({100, 40, 230, 50});
    TestObject* edge = Add({235, 60, 240, 70});
    TestObject* narrow = Add({0, 80, 5, 90});
    Page().CollectObjects(all = {});
    const PlacementPage again{all, {0, 0, 240, 128}, true, nullptr};
    // The reference's left edge is 235. The narrow object would fit there and comes first in the
    // list, but the wide one would reach 235 + 130 = 365, beyond the page's 240, so no command is
    // made for either.
    EXPECT_EQ(ArrangeSelection(&host, 1, CObDataChunkVector{narrow, wide, edge}, ArrangeKind::Left, again), nullptr);
    EXPECT_EQ(narrow->GetRect().left, 0) << "all or nothing";
    // A single object is its own reference and is already in line.
    EXPECT_EQ(ArrangeSelection(&host, 1, CObDataChunkVector{a}, ArrangeKind::Left, placement), nullptr);
}

}  // namespace
