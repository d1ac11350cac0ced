// The plug-ins' additional files before an encoding: which blocks go, which
// record is made, and which hook runs with which mode word, for plug-in
// doubles that do or do not support the files.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "sPROJECT.h"
#include "transfer/DoubleProtocolFiles.h"
#include "win32/memory.h"

namespace {

using transfer::AdditionalFileDriver;
using transfer::DoubleProtocolDrivers;
using transfer::PrepareDoubleProtocolFiles;

#pragma pack(push, 1)
struct Record {
    DWORD size;
    HGLOBAL block;
};
#pragma pack(pop)

HGLOBAL BlockOf(std::size_t bytes) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes); }

// What the hook saw of the project when it ran.
struct HookCall {
    WORD mode;
    bool firstBlockEmpty;
    bool secondRecordEmpty;
};

// A plug-in double: answers the support question and records its hook
// calls. With `writes` it leaves a block of that size where a real plug-in
// would (the first protocol's block for modes 0 and 0x1000, the second
// protocol's record for 0x2000).
class DriverDouble : public AdditionalFileDriver {
public:
    explicit DriverDouble(bool supported, DWORD writes = 0) : supported_(supported), writes_(writes) {}

    bool IsDprotoAddFileSupported() override { return supported_; }
    bool BeforePrjSaveAndDownload(sPROJECT& project, WORD mode) override {
        const auto* record = win32::resolveAs<Record>(project.secondDriverData);
        calls.push_back({mode, project.driverData == 0 && project.driverDataSize == 0,
                         record != nullptr && record->size == 0 && record->block == 0});
        if (writes_ == 0) return true;
        if (mode == transfer::kSecondProtocolFiles) {
            if (auto* target = win32::resolveAs<Record>(project.secondDriverData)) *target = {writes_, BlockOf(writes_)};
        } else {
            project.driverData = BlockOf(writes_);
            project.driverDataSize = writes_;
        }
        return true;
    }

    std::vector<HookCall> calls;

private:
    bool supported_;
    DWORD writes_;
};

class DoubleProtocolFilesTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(&project, 0, sizeof project); }
    void TearDown() override {
        if (project.driverData) GlobalFree(project.driverData);
        if (auto* record = win32::resolveAs<Record>(project.secondDriverData); record && record->block)
            GlobalFree(record->block);
        win32::heapFree(project.secondDriverData);
    }
    // A stale first block and, when asked, a second record holding one.
    void staleBlocks(bool withSecondRecord) {
        project.driverData = BlockOf(40);
        project.driverDataSize = 40;
        if (!withSecondRecord) return;
        project.secondDriverData = win32::heapCalloc(sizeof(Record));
        *win32::resolveAs<Record>(project.secondDriverData) = {24, BlockOf(24)};
    }

    sPROJECT project;
};

struct Case {
    const char* name;
    std::optional<bool> first;   // the first plug-in's support; none: no plug-in
    std::optional<bool> second;  // the second protocol's plug-in (on when present)
    bool withSecondRecord;
    bool prepared;
    std::vector<WORD> firstModes;
    std::vector<WORD> secondModes;
};

TEST_F(DoubleProtocolFilesTest, TheBlocksAndTheHookCallsFollowTheDriversSupport) {
    const std::vector<Case> cases = {
        {"first supports, second protocol off", true, std::nullopt, false, true, {0}, {}},
        {"first supports, second protocol on", true, false, true, true, {0x1000}, {0x2000}},
        {"only the second supports", false, true, false, true, {0x1000}, {0x2000}},
        {"second supports without a first plug-in", std::nullopt, true, true, true, {}, {0x2000}},
        {"neither supports, second protocol on", false, false, true, false, {}, {}},
        {"neither supports, second protocol off", false, std::nullopt, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        staleBlocks(c.withSecondRecord);
        const HGLOBAL oldFirst = project.driverData;
        const VADDR oldRecord = project.secondDriverData;
        const std::size_t liveBefore = win32::liveBlockCount();

        std::optional<DriverDouble> first, second;
        if (c.first) first.emplace(*c.first);
        if (c.second) second.emplace(*c.second);
        DoubleProtocolDrivers drivers;
        drivers.first = first ? &*first : nullptr;
        drivers.second = second ? &*second : nullptr;
        drivers.secondEnabled = c.second.has_value();

        EXPECT_EQ(PrepareDoubleProtocolFiles(project, drivers), c.prepared);
        std::vector<WORD> firstModes, secondModes;
        for (const HookCall& call : first ? first->calls : std::vector<HookCall>{}) {
            firstModes.push_back(call.mode);
            EXPECT_TRUE(call.firstBlockEmpty && call.secondRecordEmpty) << "the hook sees emptied blocks";
        }
        for (const HookCall& call : second ? second->calls : std::vector<HookCall>{}) {
            secondModes.push_back(call.mode);
            EXPECT_TRUE(call.firstBlockEmpty && call.secondRecordEmpty) << "the hook sees emptied blocks";
        }
        EXPECT_EQ(firstModes, c.firstModes);
        EXPECT_EQ(secondModes, c.secondModes);

        const auto* record = win32::resolveAs<Record>(project.secondDriverData);
        if (!c.prepared) {
            EXPECT_EQ(HGLOBAL{project.driverData}, oldFirst) << "untouched";
            EXPECT_EQ(DWORD{project.driverDataSize}, 40u);
            EXPECT_EQ(VADDR{project.secondDriverData}, oldRecord);
            EXPECT_EQ(win32::liveBlockCount(), liveBefore);
            continue;
        }
        EXPECT_EQ(HGLOBAL{project.driverData}, HGLOBAL{0});
        EXPECT_EQ(DWORD{project.driverDataSize}, 0u);
        ASSERT_NE(record, nullptr) << "the second protocol's record is there for its hook";
        EXPECT_EQ(record->size, 0u);
        EXPECT_EQ(record->block, HGLOBAL{0});
        if (c.withSecondRecord) {
            EXPECT_EQ(VADDR{project.secondDriverData}, oldRecord) << "the existing record is emptied in place";
            EXPECT_EQ(win32::liveBlockCount(), liveBefore - 2) << "both stale blocks freed";
        } else {
            EXPECT_EQ(win32::liveBlockCount(), liveBefore) << "the first block freed, one record made";
        }
    }
}

// What the hooks write is what the project keeps: the first plug-in's block
// and the second's record, each in its own place.
TEST_F(DoubleProtocolFilesTest, TheHooksBlocksReplaceTheStaleOnes) {
    staleBlocks(true);
    DriverDouble first(true, 16), second(true, 32);
    ASSERT_TRUE(PrepareDoubleProtocolFiles(project, {&first, &second, true}));
    EXPECT_EQ(DWORD{project.driverDataSize}, 16u);
    EXPECT_EQ(GlobalSize(HGLOBAL{project.driverData}), 16u);
    const auto* record = win32::resolveAs<Record>(project.secondDriverData);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->size, 32u);
    EXPECT_EQ(GlobalSize(record->block), 32u);
}

// A damaged project whose second record names the first block frees it once.
TEST_F(DoubleProtocolFilesTest, ARecordSharingTheFirstBlockFreesItOnce) {
    project.driverData = BlockOf(8);
    project.driverDataSize = 8;
    project.secondDriverData = win32::heapCalloc(sizeof(Record));
    *win32::resolveAs<Record>(project.secondDriverData) = {8, project.driverData};
    const std::size_t liveBefore = win32::liveBlockCount();
    DriverDouble first(true);
    ASSERT_TRUE(PrepareDoubleProtocolFiles(project, {&first, nullptr, false}));
    EXPECT_EQ(win32::liveBlockCount(), liveBefore - 1);
    EXPECT_EQ(win32::resolveAs<Record>(project.secondDriverData)->block, HGLOBAL{0});
}

}  // namespace
