// The tables of a family whose members bring their own rows: filled for the
// member at hand and handed to the description at the member's size.
#include <gtest/gtest.h>

#include "plcframework/FixedTables.h"

using namespace plc;

namespace {

using Tables = MemberTables<3, 5, 2>;

void fill(Tables& t, WORD models, WORD areas) {
    t.fill(
        models, areas, [](WORD model) { ModelEntry m; m.maxNode = static_cast<BYTE>(model); return m; },
        [](WORD model, WORD area) { AreaEntry a; a.maxOffset = 100u * model + area; return a; },
        [](WORD area) { return static_cast<BYTE>(2 * area); });
}

TEST(MemberTablesTest, AMembersAreasArePackedByItsOwnAreaCount) {
    static Tables t;
    fill(t, 2, 3);
    DriverDescription d;
    t.describe(d, 2, 3);
    EXPECT_EQ(d.modelCount, 2);
    EXPECT_EQ(d.areaCount, 3);
    EXPECT_EQ(d.formatCount, 2);
    ASSERT_EQ(d.models.size(), 3u);
    ASSERT_EQ(d.areas.size(), 3u * 4u);
    EXPECT_EQ(d.formats.size(), 3u);
    EXPECT_EQ(d.formatAreas.size(), 3u * 4u);
    ASSERT_EQ(d.areaAccess.size(), 4u);
    EXPECT_EQ(d.models[2].maxNode, 2);
    for (WORD model = 1; model <= 2; ++model)
        for (WORD area = 1; area <= 3; ++area) EXPECT_EQ(d.areas[model * 4u + area].maxOffset, 100u * model + area);
    EXPECT_EQ(d.areaAccess[3], 6);
}

TEST(MemberTablesDeathTest, AMemberLargerThanTheRoomStopsBeforeItWrites) {
    static Tables t;
    EXPECT_DEATH(fill(t, 4, 3), "");
    EXPECT_DEATH(fill(t, 2, 6), "");
}

}  // namespace
