/*
 * Runs the commands for transfer jobs and alarm blocks against a fake page host and compares the
 * lists after each run, undo and redo. Jobs are compared by name and blocks by size, so the order
 * of a list can be read at a glance. Both lists are read with numbers that start at 1. For blocks
 * the first alarm numbers are checked as well, because they follow from the sizes of the blocks in
 * front.
 */
#include <gtest/gtest.h>

#include "PageCmdTestHost.h"
#include "model/alarms/AlarmBlock.h"
#include "pageview/commands/JobBlockCmds.h"

using pagecmdtest::FakePageHost;

namespace {

// Returns a plain pointer that the callers hand straight on to the job list or to an insert
// command.
CPlc2PlcJob* Job(const char* name) {
    auto* job = new CPlc2PlcJob();
    job->SetName(name);
    return job;
}

std::vector<std::string> JobNames(const CTransferPlcData& jobs) {
    std::vector<std::string> names;
    for (int i = 1; i <= jobs.GetJobCount(); ++i) names.emplace_back(jobs.GetJob(i)->GetName().GetString());
    return names;
}

// The records and the stored size are set separately and have to agree, so one number serves for
// both.
CAlarmBlock* Block(int size) {
    auto* block = new CAlarmBlock();
    block->AddRecords(size);
    block->SetBlockSize(static_cast<WORD>(size));
    return block;
}

std::vector<int> BlockSizes(const CAlarmData& alarms) {
    std::vector<int> sizes;
    for (int i = 1; i <= alarms.GetBlockCount(); ++i) sizes.push_back(alarms.GetBlock(i)->GetBlockSize());
    return sizes;
}

class JobCommands : public ::testing::Test {
protected:
    void SetUp() override {
        host.jobs.InsertJob(Job("A"), 0);
        // Insert positions count the jobs in front, so 0 is the head of the list, while GetJob
        // numbers from 1.
        host.jobs.InsertJob(Job("B"), 1);
        host.jobs.InsertJob(Job("C"), 2);
    }
    FakePageHost host{1};
};

TEST_F(JobCommands, InsertUndoAndRedo) {
    // Position 1 puts N behind one job, between A and B.
    CInsertJobCmd command(&host, Job("N"), 1);
    EXPECT_EQ(command.Execute(), 1);
    EXPECT_EQ(JobNames(host.jobs), (std::vector<std::string>{"A", "N", "B", "C"}));
    EXPECT_EQ(command.Unexecute(), 0);
    EXPECT_EQ(JobNames(host.jobs), (std::vector<std::string>{"A", "B", "C"}));
    command.Execute();
    EXPECT_EQ(JobNames(host.jobs), (std::vector<std::string>{"A", "N", "B", "C"}));
    // Run, undo and redo each mark the project as modified, which makes three.
    EXPECT_EQ(host.modified, 3);

    CInsertJobCmd beyond(&host, Job("X"), 9);  // refused by the list; the command keeps the job
    beyond.Execute();
    EXPECT_EQ(host.jobs.GetJobCount(), 4);
}

TEST_F(JobCommands, DeletedJobReturnsAtItsPosition) {
    CDeleteJobCmd command(&host, host.jobs.GetJob(2), 2);
    EXPECT_EQ(command.Execute(), 1);
    EXPECT_EQ(JobNames(host.jobs), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(command.Unexecute(), 0);
    EXPECT_EQ(JobNames(host.jobs), (std::vector<std::string>{"A", "B", "C"}));
    command.Execute();
    EXPECT_EQ(JobNames(host.jobs), (std::vector<std::string>{"A", "C"}));
}

TEST_F(JobCommands, EditSwapsTheContentsOnEachRun) {
    // The edit exchanges contents and leaves the object in place, so this pointer stays valid and
    // shows the new name, then the old one.
    CPlc2PlcJob* live = host.jobs.GetJob(1);
    CPlc2PlcJob edited(*live);
    edited.SetName("A2");
    edited.Record()[5] = 9;
    CEditJobCmd command(&host, live, edited);
    command.Execute();
    EXPECT_EQ(host.jobs.GetJob(1), live);
    EXPECT_EQ(live->GetName(), "A2");
    EXPECT_EQ(live->Record()[5], 9);
    command.Unexecute();
    EXPECT_EQ(live->GetName(), "A");
    EXPECT_EQ(live->Record()[5], 0);
}

class BlockCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Sizes 4, 6 and 8 give the first alarms 1, 5 and 11.
        for (int size : {4, 6, 8}) host.alarms.AddBlock(Block(size));
    }
    FakePageHost host{1};
};

TEST_F(BlockCommands, DeletedBlockReturnsAtItsNumberAndGoesAgainOnRedo) {
    CDeleteBlockCmd command(&host, host.alarms.GetBlock(2), 2);
    EXPECT_EQ(command.IsUndoable(), 1);
    EXPECT_EQ(command.Execute(), 1);
    EXPECT_EQ(BlockSizes(host.alarms), (std::vector<int>{4, 8}));
    // The block of 8 has moved up to number 2 and now follows only the block of 4, so it starts at
    // 1 + 4 = 5.
    EXPECT_EQ(host.alarms.GetBlock(2)->GetFirstAlarm(), 5);
    EXPECT_EQ(host.closedAlarmDocuments, 1);

    command.Unexecute();
    EXPECT_EQ(BlockSizes(host.alarms), (std::vector<int>{4, 6, 8}));
    EXPECT_EQ(host.alarms.GetBlock(2)->GetFirstAlarm(), 5);
    // With the block of 6 back in front, the third block starts at 1 + 4 + 6 = 11 again.
    EXPECT_EQ(host.alarms.GetBlock(3)->GetFirstAlarm(), 11);

    command.Execute();
    EXPECT_EQ(BlockSizes(host.alarms), (std::vector<int>{4, 8}));
}

TEST_F(BlockCommands, AddAppendsAndUndoRemoves) {
    CAddBlockCmd command(&host, Block(2), 1);  // the number is not read
    command.Execute();
    EXPECT_EQ(BlockSizes(host.alarms), (std::vector<int>{4, 6, 8, 2}));
    // The new block comes after 4 + 6 + 8 = 18 alarms, so its first is 19.
    EXPECT_EQ(host.alarms.GetBlock(4)->GetFirstAlarm(), 19);
    command.Unexecute();
    EXPECT_EQ(BlockSizes(host.alarms), (std::vector<int>{4, 6, 8}));
    // Undo reports the same command id as the run, so a listener cannot tell the two apart by the
    // id.
    EXPECT_EQ(host.alarmHints, (std::vector<int>{PAVCMD_ADD_BLOCK, PAVCMD_ADD_BLOCK}));
}

TEST_F(BlockCommands, EditSwapsAndRenumbersTheFollowingBlocks) {
    CAlarmBlock* live = host.alarms.GetBlock(1);
    CAlarmBlock edited(*live);
    // Six records on top of the copied four make the size of 10 set below, which moves the next
    // block's first alarm from 5 to 11.
    edited.AddRecords(6);
    edited.SetBlockSize(10);
    CEditBlockCmd command(&host, &host.alarms, live, edited);
    // The command says it is not undoable, yet Unexecute still swaps the old contents back and
    // returns 1.
    EXPECT_EQ(command.IsUndoable(), 0);
    command.Execute();
    EXPECT_EQ(BlockSizes(host.alarms), (std::vector<int>{10, 6, 8}));
    EXPECT_EQ(host.alarms.GetBlock(2)->GetFirstAlarm(), 11);
    EXPECT_EQ(command.Unexecute(), 1);
    EXPECT_EQ(BlockSizes(host.alarms), (std::vector<int>{4, 6, 8}));
    EXPECT_EQ(host.alarms.GetBlock(2)->GetFirstAlarm(), 5);
}

}  // namespace
