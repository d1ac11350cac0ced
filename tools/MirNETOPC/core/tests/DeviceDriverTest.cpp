/*
 * Checks how a CDeviceDriver finds its plug-in, takes defaults from it and survives a trip through
 * an archive. The tests rely on a plug-in named TestPlcPlugin.dll that can be loaded, and on
 * NoSuchPlugin.dll being absent. Archive tests use store and load from ArchiveBytes.h, where -1
 * means that loading raised no archive exception.
 */
#include <opccore/DeviceDriver.h>

#include <afx/CArchive.h>
#include <afx/CMemFile.h>
#include <afx/Exceptions.h>
#include <gtest/gtest.h>

#include "ArchiveBytes.h"
#include <win32/memory.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using opctest::Bytes;
using opctest::load;
using opctest::store;

TEST(DeviceDriver, numberNamesThePluginFile)
{
    // One number that needs padding to three digits and one that does not.
    for (auto [number, name] : {std::pair{7L, "P32Mplc007.dll"}, std::pair{159L, "P32Mplc159.dll"}}) {
        CDeviceDriver driver(number);
        EXPECT_EQ(std::string(driver.m_DllName), name);
        EXPECT_EQ(driver.m_DriverNumber, number);
    }
}

TEST(DeviceDriver, loadingAPluginTakesItsDefaultsNameAndType)
{
    CDeviceDriver driver(CString("TestPlcPlugin.dll"));
    ASSERT_NE(driver.m_Module, nullptr);
    EXPECT_EQ(driver.m_DriverNumber, 0);
    EXPECT_FALSE(driver.m_DefaultsPending);
    EXPECT_EQ(std::string(driver.m_DriverName), "Test Controller");
    EXPECT_NE(driver.m_PlcType, 0u);
    EXPECT_EQ(driver.m_TagTemplate.m_IsNew, 1);
}

// A missing file is no error for the constructor: the object exists without a module, and its
// defaults stay pending.
TEST(DeviceDriver, missingPluginLeavesNoModuleAndPendingDefaults)
{
    CDeviceDriver driver(CString("NoSuchPlugin.dll"));
    EXPECT_EQ(driver.m_Module, nullptr);
    EXPECT_TRUE(driver.m_DefaultsPending);
    EXPECT_TRUE(driver.m_DriverName.IsEmpty());
    EXPECT_EQ(driver.m_PlcType, 0u);
}

// Without its plug-in a driver keeps what it has; a pending setup takes the
// plug-in's defaults before its dialog is asked for.
TEST(DeviceDriver, theSetupDialogNeedsThePluginAndStartsFromItsDefaults)
{
    int asked = 0;
    // The callback captures nothing, so it reaches the local count through this static pointer.
    static int* counter = nullptr;
    counter = &asked;
    SetControllerSetupDialog([](CDeviceDriver&) -> BOOL {
        ++*counter;
        return TRUE;
    });
    CDeviceDriver missing(CString("NoSuchPlugin.dll"));
    missing.m_Setup.common.nodeId = 7;
    // Without a module the call returns before the dialog and before the defaults, so node 7 and
    // the pending flag both survive.
    EXPECT_EQ(missing.RunSetupDialog(), 0);
    EXPECT_EQ(missing.m_Setup.common.nodeId, 7);
    EXPECT_TRUE(missing.m_DefaultsPending);
    EXPECT_EQ(asked, 0);

    CDeviceDriver loaded(CString("TestPlcPlugin.dll"));
    ASSERT_NE(loaded.m_Module, nullptr);
    const uPLCSETUP defaults = loaded.m_Setup;
    // Sets up a pending state by hand. The node 7 below must be overwritten by the defaults, which
    // shows that they are applied before the dialog runs.
    loaded.m_DefaultsPending = TRUE;
    loaded.m_Setup.common.nodeId = 7;
    EXPECT_EQ(loaded.RunSetupDialog(), 1);
    EXPECT_EQ(std::memcmp(&loaded.m_Setup, &defaults, sizeof defaults), 0);
    EXPECT_FALSE(loaded.m_DefaultsPending);
    EXPECT_EQ(asked, 1);

    // The dialog registration outlives the test, so it is removed here, and the same step serves
    // to check the case without a dialog.
    SetControllerSetupDialog(nullptr);
    EXPECT_EQ(loaded.RunSetupDialog(), 0) << "no dialog registered";
}

TEST(DeviceDriver, nodeTableFollowsTheSetupAndReloadsIntoANewBlock)
{
    CDeviceDriver driver(CString("TestPlcPlugin.dll"));
    // Three node entries of 64 bytes each, 192 bytes in all.
    const HGLOBAL list = GlobalAlloc(GHND, 3 * 64);
    auto* nodes = static_cast<BYTE*>(GlobalLock(list));
    for (int k = 0; k < 3; ++k) {
        nodes[k * 64 + 36] = static_cast<BYTE>(10 + k);  // the node number
        nodes[k * 64 + 38] = 5;                          // a count of its own, meaningless in a file
        nodes[k * 64 + 40] = 0x77;
    }
    GlobalUnlock(list);
    driver.m_Setup.common.nodeCount = 3;
    driver.m_Setup.common.nodeList = list;
    const Bytes bytes = store(driver);
    // The variable part is the two strings with one length byte each. With the 15 characters of
    // "Test Controller" and the 17 of the file name, head is 4+4+1+15+1+17+4 = 46, so the whole
    // archive has 46+64+192 = 302 bytes.
    const std::size_t head = 4 + 4 + 1 + driver.m_DriverName.GetLength() + 1 + driver.m_DllName.GetLength() + 4;
    ASSERT_EQ(bytes.size(), head + 64 + 192);
    // The node table follows the 64 bytes of the setup, and the first entry's number lies 36 bytes
    // into it.
    EXPECT_EQ(bytes[head + 64 + 36], 10);

    // Starts from another plug-in number, so the checks below prove that loading replaced the
    // name, module and number.
    CDeviceDriver back(7L);
    ASSERT_EQ(load(back, bytes), -1);
    EXPECT_EQ(std::string(back.m_DllName), "TestPlcPlugin.dll");
    EXPECT_NE(back.m_Module, nullptr);
    EXPECT_EQ(back.m_DriverNumber, 0);
    const HGLOBAL reloaded = back.m_Setup.common.nodeList;
    ASSERT_NE(reloaded, 0u);
    // The handle in the file is meaningless after loading; the driver must have allocated a block
    // for the table. The original is still allocated, so the two handles cannot coincide by reuse.
    EXPECT_NE(reloaded, list);
    ASSERT_EQ(GlobalSize(reloaded), 192u);
    auto* entries = static_cast<BYTE*>(GlobalLock(reloaded));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(entries[k * 64 + 36], 10 + k);
        // Of the bytes filled in above, the node number comes back, while bytes 38 and 40 are
        // zero.
        EXPECT_EQ(entries[k * 64 + 38], 0);
        EXPECT_EQ(entries[k * 64 + 40], 0);
    }
    GlobalUnlock(reloaded);

    // A table read from a file stores the same bytes however often it goes
    // round, though each load makes a block of its own.
    const Bytes once = store(back);
    CDeviceDriver again(7L);
    ASSERT_EQ(load(again, once), -1);
    EXPECT_NE(again.m_Setup.common.nodeList, reloaded);
    EXPECT_EQ(store(again), once);
    // The test frees all three tables itself, after the last comparison that reads them.
    GlobalFree(again.m_Setup.common.nodeList);
    GlobalFree(reloaded);
    GlobalFree(list);

    // Without nodes only the setup is stored.
    driver.m_Setup.common.nodeCount = 0;
    EXPECT_EQ(store(driver).size(), head + 64);
}

// A node count larger than the data that follows must end in an archive exception and leave the
// target as it was.
TEST(DeviceDriver, hostileArchivesLoadNothing)
{
    CDeviceDriver driver(CString("TestPlcPlugin.dll"));
    driver.m_Setup.common.nodeCount = 0xFFFF;
    driver.m_Setup.common.nodeList = 0x1000;  // counted, but the block is missing: 64 zero bytes each
    Bytes bytes = store(driver);
    // Cut after the setup: the huge count must not be believed.
    bytes.resize(bytes.size() - 0xFFFF * 64 + 64);
    CDeviceDriver target(CString("NoSuchPlugin.dll"));
    EXPECT_EQ(load(target, bytes), CArchiveException::endOfFile);
    // The name and the node list still have their old values, so a failed load has not replaced
    // them halfway.
    EXPECT_EQ(std::string(target.m_DllName), "NoSuchPlugin.dll");
    EXPECT_EQ(target.m_Setup.common.nodeList, 0u);
}

// A stored name with a directory part, in either slash style, is kept as text but not loaded, even
// though the plain file name would be found.
TEST(DeviceDriver, aStoredPathLoadsNoModule)
{
    CDeviceDriver driver(CString("TestPlcPlugin.dll"));
    for (const char* name : {"/tmp/TestPlcPlugin.dll", "..\\bin\\TestPlcPlugin.dll", "sub/TestPlcPlugin.dll"}) {
        SCOPED_TRACE(name);
        // Changes just the name in the object; the module loaded by the constructor plays no part
        // in what is checked.
        driver.m_DllName = name;
        const Bytes bytes = store(driver);
        CDeviceDriver back(7L);
        ASSERT_EQ(load(back, bytes), -1);
        EXPECT_EQ(std::string(back.m_DllName), name);  // kept, so the file round-trips
        EXPECT_EQ(back.m_Module, nullptr);
    }
}

}  // namespace
