// The small panel type's alarm table: a set whose blocks need more than
// 256 entries (each block's alarm count rounded up to 16) keeps only its
// first block; one that fits is left as it was.
#include <gtest/gtest.h>

#include <vector>

#include "AlarmTestSupport.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmBufferLimit.h"
#include "model/alarms/AlarmData.h"

namespace {

using AlarmBufferLimit = alarmtest::AlarmFixture;

TEST_F(AlarmBufferLimit, ASetOverTheSmallPanelsTableKeepsOnlyItsFirstBlock) {
    struct Case {
        std::vector<int> alarms;  // per block
        int entries;
        bool reduced;
    };
    const Case cases[] = {
        {{}, 0, false},
        {{256}, 256, false},
        {{190, 60}, 256, false},
        {{200, 60}, 272, true},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 272, true},
        {{240, 16, 16}, 272, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.entries << " entries");
        CAlarmData alarms;
        for (int count : c.alarms) {
            auto* block = new CAlarmBlock;
            block->AddRecords(count);
            alarms.AddBlock(block);
        }
        CAlarmBlock* first = alarms.GetBlock(1);
        EXPECT_EQ(model::AlarmBufferEntries(alarms), c.entries);
        EXPECT_EQ(model::CheckAlarmBufferLimit(alarms), c.reduced);
        const int expectedBlocks = c.reduced ? 1 : static_cast<int>(c.alarms.size());
        ASSERT_EQ(alarms.GetBlockCount(), expectedBlocks);
        if (first == nullptr) continue;
        EXPECT_EQ(alarms.GetBlock(1), first) << "the first block stays";
        EXPECT_EQ(first->GetRecordCount(), c.alarms.front()) << "with all its alarms";
        EXPECT_EQ(first->GetFirstAlarm(), 1);
    }
}

}  // namespace
