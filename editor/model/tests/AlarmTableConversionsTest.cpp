// The alarm table's conversions between the compatibility list and the
// blocks, the removal and trimming of blocks and the release of both forms,
// judged by the string folder's reference counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "model/alarms/AlarmRecords.h"
#include "model/alarms/CompatAlarms.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace {

class AlarmTableTest : public ::testing::Test {
protected:
    void TearDown() override {
        model::ReleaseAlarmBlocks(project);
        model::FreeStringEntryTable(project);
        CompactStringFolder(&project);
        if (HGLOBAL table = pavutil2mfc::folderTableHandle(&project)) GlobalFree(table);
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
    }

    // References of every text entry of the folder, in table order (the
    // folder trims trailing free entries: they read as 0).
    std::vector<WORD> References(std::size_t texts = 0) const {
        std::vector<WORD> counts;
        const auto bytes = win32::resolve(pavutil2mfc::folderTableHandle(&project));
        for (std::size_t at = sizeof(sSTRINGFOLDERENTRY); at + sizeof(sSTRINGFOLDERENTRY) <= bytes.size();
             at += sizeof(sSTRINGFOLDERENTRY)) {
            sSTRINGFOLDERENTRY entry;
            std::memcpy(&entry, bytes.data() + at, sizeof entry);
            counts.push_back(entry.text ? entry.refCount : 0);
        }
        if (counts.size() < texts) counts.resize(texts, 0);
        return counts;
    }

    // A movable block of `count` 16-byte entries, each naming its own text.
    HGLOBAL Entries(int count, const std::string& prefix) {
        const HGLOBAL block = GlobalAlloc(GHND, count * sizeof(sALARMREC16));
        auto* entries = static_cast<sALARMREC16*>(GlobalLock(block));
        for (int i = 0; i < count; ++i)
            entries[i].textId = CheckStringIn((prefix + std::to_string(i)).c_str(), &project);
        GlobalUnlock(block);
        return block;
    }

    // A table of blocks of these alarm counts, numbered as the editor numbers
    // them.
    void Blocks(const std::vector<int>& counts) {
        project.alarmBlocks = GlobalAlloc(GHND, counts.size() * sizeof(sALARMBLOCK));
        auto* blocks = static_cast<sALARMBLOCK*>(GlobalLock(project.alarmBlocks));
        WORD first = 1;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            blocks[i].recordCount = static_cast<WORD>(counts[i]);
            blocks[i].firstAlarm = first;
            blocks[i].records16 = Entries(counts[i], "block" + std::to_string(i) + ".");
            blocks[i].pollTime = static_cast<WORD>(10 + i);
            blocks[i].driverData[0] = static_cast<BYTE>(0xA0 + i);
            first = static_cast<WORD>(first + (counts[i] + 15) / 16 * 16);
        }
        GlobalUnlock(project.alarmBlocks);
        project.alarmBlockCount = static_cast<BYTE>(counts.size());
    }

    std::vector<WORD> FirstAlarms() const {
        std::vector<WORD> numbers;
        const auto bytes = win32::resolve(project.alarmBlocks);
        for (int i = 0; i < project.alarmBlockCount; ++i) {
            sALARMBLOCK block;
            std::memcpy(&block, bytes.data() + i * sizeof block, sizeof block);
            numbers.push_back(block.firstAlarm);
        }
        return numbers;
    }

    std::size_t blocksBefore = win32::liveBlockCount();
    sPROJECT project{};
};

TEST_F(AlarmTableTest, ACompactingRemovalNumbersTheLaterBlocksFromTheirRoundedSizes) {
    Blocks({7, 10, 20, 5});
    const std::vector<WORD> before = References();
    ASSERT_TRUE(model::RemoveAlarmBlock(project, 0, true));
    ASSERT_EQ(project.alarmBlockCount, 3);
    EXPECT_EQ(FirstAlarms(), (std::vector<WORD>{1, 17, 49}));
    EXPECT_EQ(model::GetAlarmBlockStart(2, project), 48);
    // The removed block's texts lost their one reference, the others kept it.
    const std::vector<WORD> after = References();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], i < 7 ? 0 : before[i]) << "text " << i;

    ASSERT_TRUE(model::RemoveAlarmBlock(project, 0, true));
    EXPECT_EQ(FirstAlarms(), (std::vector<WORD>{1, 33}));
}

TEST_F(AlarmTableTest, ATableOfMoreThan256RoundedAlarmsKeepsItsFirstBlock) {
    struct Case {
        std::vector<int> counts;
        int blocksLeft;
    };
    for (const Case& test : std::vector<Case>{{{200, 60}, 1}, {{190, 60}, 2}, {{100, 100, 60}, 1}, {{}, 0}}) {
        SCOPED_TRACE(test.counts.size() ? std::to_string(test.counts[0]) : "none");
        if (!test.counts.empty()) Blocks(test.counts);
        ASSERT_TRUE(model::TrimAlarmBlocks(project));
        EXPECT_EQ(project.alarmBlockCount, test.blocksLeft);
        model::ReleaseAlarmBlocks(project);
        for (WORD count : References()) EXPECT_EQ(count, 0);
    }
}

TEST_F(AlarmTableTest, ConvertingBackAndReleasingLeavesTheReferencesAsTheyWere) {
    Blocks({3, 4});
    const std::vector<WORD> before = References();
    ASSERT_TRUE(model::ConvertBlocksToCompatAlarms(project));
    EXPECT_EQ(project.extraPlcDataCount, 3);
    EXPECT_EQ(project.alarmBlockCount, 2) << "the blocks stay";
    EXPECT_EQ(project.targetSetup.plcSetup[0], 0xA0);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&project)[219], 10) << "the poll time comes back from block 0";
    std::vector<WORD> doubled = before;
    for (std::size_t i = 0; i < 3; ++i) ++doubled[i];
    EXPECT_EQ(References(), doubled);
    // Converting again replaces the list without adding references.
    ASSERT_TRUE(model::ConvertBlocksToCompatAlarms(project));
    EXPECT_EQ(References(), doubled);
    ASSERT_TRUE(model::FreeStringEntryTable(project));
    EXPECT_EQ(DWORD{project.extraPlcData}, 0u);
    EXPECT_EQ(References(before.size()), before);
    // And the way there: the list becomes a block again with its texts.
    ASSERT_TRUE(model::ConvertBlocksToCompatAlarms(project));
    ASSERT_TRUE(model::ReleaseAlarmBlocks(project));
    EXPECT_EQ(DWORD{project.alarmBlocks}, 0u);
    ASSERT_TRUE(model::ConvertCompatAlarmsToBlocks(project));
    EXPECT_EQ(project.alarmBlockCount, 1);
    EXPECT_EQ(project.extraPlcDataCount, 0);
    std::vector<WORD> firstBlockOnly = before;
    for (std::size_t i = 3; i < firstBlockOnly.size(); ++i) firstBlockOnly[i] = 0;
    EXPECT_EQ(References(firstBlockOnly.size()), firstBlockOnly);
}

TEST_F(AlarmTableTest, BlocksOutsideTheirArrayAreNotTouched) {
    Blocks({4, 4});
    project.alarmBlockCount = 9;  // more than the array holds
    EXPECT_FALSE(model::RemoveAlarmBlock(project, 5, true));
    EXPECT_TRUE(model::RemoveAlarmBlock(project, 1, true));
    EXPECT_EQ(model::GetAlarmBlockStart(7, project), 16);
    // A block whose entries handle names nothing is refused.
    auto* blocks = static_cast<sALARMBLOCK*>(GlobalLock(project.alarmBlocks));
    const DWORD entries = blocks[0].records16;
    blocks[0].records16 = 0x7FFFFFF0u;
    project.alarmBlockCount = 1;
    EXPECT_FALSE(model::RemoveAlarmBlock(project, 0, false));
    EXPECT_EQ(project.alarmBlockCount, 1);
    blocks[0].records16 = entries;
    GlobalUnlock(project.alarmBlocks);
}

}  // namespace

namespace {

TEST_F(AlarmTableTest, ACommitKeepsAListThatIsTheOnlyCopyOfItsAlarms) {
    // No blocks: the list stays whichever driver the project uses.
    project.extraPlcData = Entries(3, "list.");
    project.extraPlcDataCount = 3;
    const std::vector<WORD> listed = References();
    for (bool s5 : {true, false}) {
        EXPECT_TRUE(model::SettleCompatAlarmsForCommit(project, s5));
        EXPECT_EQ(project.extraPlcDataCount, 3);
        EXPECT_EQ(References(), listed);
    }
    // Beside blocks, the S5 driver gets the list made again from block 0 ...
    Blocks({2});
    ASSERT_TRUE(model::SettleCompatAlarmsForCommit(project, true));
    EXPECT_EQ(project.extraPlcDataCount, 2);
    // ... and any other driver gets no list.
    ASSERT_TRUE(model::SettleCompatAlarmsForCommit(project, false));
    EXPECT_EQ(project.extraPlcDataCount, 0);
    EXPECT_EQ(DWORD{project.extraPlcData}, 0u);
}

}  // namespace
