// The plug-in lookup the panel image codec calls while it decodes an image:
// network entries by key, the protocol sources, and the controller setup
// that comes back with the plug-in.
#include <gtest/gtest.h>

#include <cstring>

#include "NetworkFolder.h"
#include "mec/MECPlcDriver.h"
#include "shell/transfer/RomFileDecoder.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

constexpr std::size_t kEntryDriver = 50;
constexpr BYTE kAbsentDriver = 250;

class ProtocolDriverLookupTest : public testing::Test {
protected:
    void SetUp() override {
        current = LoadLibrary("P32MPLC160.DLL");
        ASSERT_NE(current, nullptr);
        currentDriver = MECPlcDriver(current).GetPlcType();
        ASSERT_NE(currentDriver, 0);
    }
    void TearDown() override {
        ExpDeleteNetworkFolder(&project.network);
        if (internalController) win32::heapFree(internalController);
        if (project.setupBlock) win32::heapFree(project.setupBlock);
        FreeLibrary(current);
    }

    void addEntry(WORD key, BYTE driver, BYTE mark) {
        sNETNODEREC entry{};
        entry.nodeId = key;
        entry.ownerData[0] = mark;
        reinterpret_cast<BYTE*>(&entry)[kEntryDriver] = driver;
        ASSERT_TRUE(ExpRegisterNetNodeData(&project.network, &entry));
    }

    sPROJECT project{};
    VADDR internalController = 0;
    HMODULE current = nullptr;
    BYTE currentDriver = 0;
    uPLCSETUP setup{};
};

TEST_F(ProtocolDriverLookupTest, NetworkEntriesAreFoundByKey) {
    addEntry(3, currentDriver, 0x33);
    addEntry(5, kAbsentDriver, 0x55);
    // The entry of the current plug-in's driver: that module, the entry's setup.
    EXPECT_EQ(ResolveProtocolDriver(project, 3, setup, currentDriver, current), current);
    EXPECT_EQ(setup.bytes[0], 0x33);
    // Asked under another driver number, the entry's plug-in is loaded.
    HMODULE loaded = ResolveProtocolDriver(project, 0x1003, setup, 0, nullptr);
    EXPECT_NE(loaded, nullptr);
    if (loaded != nullptr) FreeLibrary(loaded);
    // A driver that is not installed, and a key no entry has.
    EXPECT_EQ(ResolveProtocolDriver(project, 5, setup, currentDriver, current), nullptr);
    EXPECT_EQ(setup.bytes[0], 0x55);
    EXPECT_EQ(ResolveProtocolDriver(project, 9, setup, currentDriver, current), nullptr);
}

TEST_F(ProtocolDriverLookupTest, ProtocolSourcesChooseTheDriver) {
    // The first protocol is the current module, with its plug-in's defaults.
    std::memset(setup.bytes, 0xEE, sizeof setup.bytes);
    EXPECT_EQ(ResolveProtocolDriver(project, 0x1000, setup, currentDriver, current), current);
    uPLCSETUP defaults{};
    MECPlcDriver(current).InitPlcDefaults(nullptr, &defaults, &defaults, nullptr, 0);
    EXPECT_EQ(std::memcmp(setup.bytes, defaults.bytes, sizeof defaults.bytes), 0);
    // The current driver asked for by number keeps its one load.
    EXPECT_EQ(ResolveProtocolDriver(project, 0x3000, setup, currentDriver, current), current);
    // Driver 222 is the internal memory plug-in, loaded with its own defaults.
    std::memset(setup.bytes, 0xEE, sizeof setup.bytes);
    const HMODULE memory = ResolveProtocolDriver(project, 0x4000, setup, currentDriver, current);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(MECPlcDriver(memory).GetPlcType(), 222);
    uPLCSETUP memoryDefaults{};
    MECPlcDriver(memory).InitPlcDefaults(nullptr, &memoryDefaults, &memoryDefaults, nullptr, 0);
    EXPECT_EQ(std::memcmp(setup.bytes, memoryDefaults.bytes, sizeof memoryDefaults.bytes), 0);
    FreeLibrary(memory);
    // A driver that is not installed: no module and a cleared setup.
    std::memset(setup.bytes, 0xEE, sizeof setup.bytes);
    EXPECT_EQ(ResolveProtocolDriver(project, 0x3000, setup, kAbsentDriver, current), nullptr);
    EXPECT_EQ(setup.bytes[0], 0);
}

TEST_F(ProtocolDriverLookupTest, TheInternalControllerTakesItsSetupFromTheImage) {
    project.setupBlock = win32::heapCalloc(420);
    internalController = win32::heapCalloc(68);
    BYTE* record = win32::resolve(internalController, 68).data();
    for (int i = 0; i < 64; ++i) record[4 + i] = static_cast<BYTE>(i + 1);
    std::memcpy(win32::resolve(project.setupBlock, 420).data() + 20, &internalController, sizeof internalController);
    HMODULE module = ResolveProtocolDriver(project, 0x8000, setup, 0, current);
    EXPECT_EQ(setup.bytes[0], 1);
    EXPECT_EQ(setup.bytes[63], 64);
    if (module != nullptr && module != current) FreeLibrary(module);
    // A record pointer that names no block is not followed: the setup is
    // the plug-in's defaults (or zeros without the plug-in).
    const VADDR nowhere = 0x7FFFFF00;
    std::memcpy(win32::resolve(project.setupBlock, 420).data() + 20, &nowhere, sizeof nowhere);
    std::memset(setup.bytes, 0xEE, sizeof setup.bytes);
    module = ResolveProtocolDriver(project, 0x8000, setup, 0, current);
    uPLCSETUP expected{};
    if (module != nullptr) MECPlcDriver(module).InitPlcDefaults(nullptr, &expected, &expected, nullptr, 0);
    EXPECT_EQ(std::memcmp(setup.bytes, expected.bytes, sizeof expected.bytes), 0);
    if (module != nullptr && module != current) FreeLibrary(module);
}

}  // namespace
