#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/project/Region.h"

namespace {

using model::Rect;
using model::Region;

Region Of(std::initializer_list<Rect> rects) {
    Region region;
    for (const Rect& r : rects) region.AddRect(r);
    return region;
}

TEST(RegionTest, IntersectionOfUnions) {
    struct Case {
        const char* name;
        Region a, b;
        bool meet;
        Rect bounds;  // of the intersection
    };
    const Case cases[] = {
        {"overlapping rectangles", Of({{0, 0, 10, 10}}), Of({{5, 5, 20, 20}}), true, {5, 5, 10, 10}},
        {"touching edges share no pixel", Of({{0, 0, 10, 10}}), Of({{10, 0, 20, 10}}), false, {}},
        {"disjoint rectangles whose crossing would turn around", Of({{0, 0, 4, 4}}), Of({{8, 8, 12, 12}}), false, {}},
        {"L shape around a corner square", Of({{0, 0, 10, 2}, {0, 0, 2, 10}}), Of({{5, 5, 10, 10}}), false, {}},
        {"L shape meets through one arm", Of({{0, 0, 10, 2}, {0, 0, 2, 10}}), Of({{1, 8, 4, 12}}), true, {1, 8, 2, 10}},
        {"empty region meets nothing", Of({{3, 3, 3, 9}}), Of({{0, 0, 10, 10}}), false, {}},
        {"reversed corners are normalised", Of({{10, 10, 0, 0}}), Of({{9, 9, 12, 12}}), true, {9, 9, 10, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.meet) << c.name;
        EXPECT_EQ(c.b.Intersects(c.a), c.meet) << c.name;
        const Region common = c.a.Intersection(c.b);
        EXPECT_EQ(common.IsEmpty(), !c.meet) << c.name;
        EXPECT_EQ(common.Bounds(), c.bounds) << c.name;
    }
}

TEST(RegionTest, ContainsAndOffset) {
    Region region = Of({{0, 0, 2, 2}, {4, 4, 6, 6}});
    EXPECT_TRUE(region.Contains({5, 5}));
    EXPECT_FALSE(region.Contains({3, 3}));
    EXPECT_EQ(region.Bounds(), (Rect{0, 0, 6, 6}));
    region.Offset(10, -4);
    EXPECT_TRUE(region.Contains({15, 1}));
    EXPECT_FALSE(region.Contains({5, 5}));
}

// Objects whose rectangles meet but whose areas do not are no overlap.
TEST(RegionTest, OverlapFollowsTheObjectsRegions) {
    ModelEnvironment env;
    TestObject square(2, 1, {0, 0, 12, 16});
    TestObject diagonal(33, 4, {6, 8, 24, 32});
    diagonal.shape = {{12, 16, 18, 24}, {18, 24, 24, 32}};  // a staircase that misses the square
    TestObject crossing(33, 4, {0, 0, 24, 32});
    crossing.shape = {{0, 0, 6, 8}, {18, 24, 24, 32}};

    CObDataChunkVector list{&square, &diagonal, &crossing};
    CObDataChunkVector found;
    EXPECT_EQ(list.CollectOverlapping(&square, &found), 2);
    EXPECT_EQ(found, (CObDataChunkVector{&square, &crossing}));
    EXPECT_EQ(list.FindFirstOverlapping(&diagonal), &diagonal);
    EXPECT_FALSE(square.RegionOverlaps(diagonal));
    EXPECT_TRUE(diagonal.RegionOverlaps(crossing));

    model::Region region;
    square.GetRegion(region);
    EXPECT_EQ(region.Rects(), (std::vector<Rect>{{0, 0, 12, 16}}));
}

}  // namespace
