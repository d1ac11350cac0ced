#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mec/BaudRateNames.h"
#include "mec/MECPlcDriver.h"
#include "mec/PlcSetupDlgRecord.h"
#include "sNETNODEREC.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

constexpr int kCancel = 0xCA9CE1;

// A controller setup with two child nodes in a block of its own, a target
// setup and a field record with recognisable bytes.
class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name table is built once per process; build it before blocks
        // are counted.
        ASSERT_NE(mec::baudRateNameTableAddress(), 0u);
        ASSERT_TRUE(driver.LoadDriver(CString("P32MPLC930.dll")));
        ASSERT_TRUE(driver.IsValid());
        setup.bytes[0] = 0x09;
        setup.common.model = 3;
        const HGLOBAL children = GlobalAlloc(GHND, 2 * sizeof(sNETNODEREC));
        auto* nodes = static_cast<sNETNODEREC*>(GlobalLock(children));
        nodes[0].nodeId = 1;
        nodes[1].nodeId = 2;
        GlobalUnlock(children);
        setup.common.nodeCount = 2;
        setup.common.nodeList = children;
        setup.common.flags = 1;
        std::memset(&target, 0x22, sizeof target);
        std::memset(&field, 0x33, sizeof field);
    }
    void TearDown() override {
        if (setup.common.nodeList != 0) GlobalFree(setup.common.nodeList);
        driver.FreeDrivers();
    }
    PlcSetupDlgRecord lastRecord() {
        PlcSetupDlgRecord record{};
        reinterpret_cast<void (*)(PlcSetupDlgRecord*)>(GetProcAddress(driver.GetHandle(), "TestLastSetupRecord"))(
            &record);
        return record;
    }
    std::string baudName(const PlcSetupDlgRecord& record, int index) {
        auto table = win32::resolve(record.baudRateNames, 10 * sizeof(VADDR));
        if (table.empty()) return "<no table>";
        VADDR text = 0;
        std::memcpy(&text, table.data() + index * sizeof(VADDR), sizeof text);
        auto bytes = win32::resolve(text);
        return bytes.empty() ? "<no text>" : std::string(reinterpret_cast<const char*>(bytes.data()));
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
    sTARGSETUP target{};
    tagFIELDREC field{};
};

TEST_F(SetupDialogTest, RecordCarriesCopiesAndTheBaudRateTable) {
    ASSERT_TRUE(driver.DoPlc(nullptr, 1, &target, &setup, &field, 0x1234, 1));
    const PlcSetupDlgRecord record = lastRecord();
    EXPECT_EQ(record.size, 632u);
    EXPECT_EQ(record.projectValue, 0x1234u);
    EXPECT_EQ(record.reserved12, 0u);
    EXPECT_EQ(record.field[0], 0x33);
    EXPECT_EQ(record.field[110], 0x33);
    EXPECT_EQ(record.target[0], 0x22);
    EXPECT_EQ(record.target[426], 0x22);
    EXPECT_EQ(record.plcSetup[0], 0x09);
    EXPECT_EQ(record.flags, kPlcSetupDlgCallerFlag);
    EXPECT_EQ(record.targetFlag, 1u);
    EXPECT_EQ(record.reserved628, 0u);
    EXPECT_EQ(baudName(record, 0), "150");
    EXPECT_EQ(baudName(record, 9), "57600");
    EXPECT_EQ(CaptionModuleOf(record), GetModuleHandle("MEC.dll")) << "the manager's module captions the messages";
}

TEST_F(SetupDialogTest, NodeListInTheRecordIsACopy) {
    ASSERT_FALSE(driver.DoPlc(nullptr, 0, &target, &setup, nullptr, kCancel, 0));
    const PlcSetupDlgRecord record = lastRecord();
    uPLCSETUP copy{};
    std::memcpy(&copy, record.plcSetup, sizeof copy);
    EXPECT_EQ(copy.common.nodeCount, 2);
    EXPECT_NE(copy.common.nodeList, setup.common.nodeList);
    EXPECT_EQ(record.field[0], 0) << "no field record: zeros";
    EXPECT_EQ(record.flags, 0);
}

TEST_F(SetupDialogTest, CancelLeavesTheCallersRecordsAndFreesTheCopy) {
    const uPLCSETUP before = setup;
    const std::size_t blocks = win32::liveBlockCount();
    EXPECT_FALSE(driver.DoPlc(nullptr, 1, &target, &setup, &field, kCancel, 0));
    EXPECT_EQ(std::memcmp(&before, &setup, sizeof setup), 0);
    EXPECT_EQ(target.appDescriptionText, 0x2222);
    EXPECT_EQ(reinterpret_cast<BYTE*>(&field)[0], 0x33);
    EXPECT_EQ(win32::liveBlockCount(), blocks) << "the duplicated node list was released";
    EXPECT_NE(GlobalLock(setup.common.nodeList), nullptr) << "the caller's node list is still alive";
    GlobalUnlock(setup.common.nodeList);
}

TEST_F(SetupDialogTest, OkCopiesBackAndTheSetupTakesTheNewNodeList) {
    const HGLOBAL oldList = setup.common.nodeList;
    const std::size_t blocks = win32::liveBlockCount();
    ASSERT_TRUE(driver.DoPlc(nullptr, 1, &target, &setup, &field, 0, 0));
    EXPECT_EQ(reinterpret_cast<BYTE*>(&target)[0], 0x55);
    EXPECT_EQ(reinterpret_cast<BYTE*>(&field)[0], 0x66);
    EXPECT_EQ(setup.bytes[1], 7);
    EXPECT_NE(setup.common.nodeList, oldList);
    EXPECT_EQ(GlobalSize(oldList), 0u) << "the old node list was released";
    auto* nodes = static_cast<sNETNODEREC*>(GlobalLock(setup.common.nodeList));
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(nodes[1].nodeId, 2);
    GlobalUnlock(setup.common.nodeList);
    EXPECT_EQ(win32::liveBlockCount(), blocks);
}

TEST_F(SetupDialogTest, PluginWithoutTheDialogLeavesEverything) {
    MECPlcDriver bare;
    ASSERT_TRUE(bare.LoadDriver(CString("P32MPLC931.dll")));
    const uPLCSETUP before = setup;
    const std::size_t blocks = win32::liveBlockCount();
    EXPECT_FALSE(bare.DoPlc(nullptr, 1, &target, &setup, &field, 0, 0));
    EXPECT_EQ(std::memcmp(&before, &setup, sizeof setup), 0);
    EXPECT_EQ(win32::liveBlockCount(), blocks);
    bare.FreeDrivers();
}

TEST_F(SetupDialogTest, DamagedNodeListIsRefused) {
    const HGLOBAL realList = setup.common.nodeList;
    setup.common.nodeCount = 500;  // more records than the block holds
    const uPLCSETUP before = setup;
    EXPECT_FALSE(driver.DoPlc(nullptr, 1, &target, &setup, &field, 0, 0));
    EXPECT_EQ(std::memcmp(&before, &setup, sizeof setup), 0);
    setup.common.nodeList = realList;
}

}  // namespace
