// P32MPLC000, the plug-in of a panel-network client, through the driver
// manager: identity, the placeholder area "**", the 4-byte panel address
// with the network node, and the node choice on a page the host supplies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "_tagDEFIELD.h"
#include "mec/PlcSetupDlgRecord.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sNETNODEREC.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

enum : WORD { kBit = 1, kWord = 4, kAscii = 8 };
constexpr int kNodeList = 436, kAddressText = 407;

uPLCADR wordAddress() {
    uPLCADR a{};
    const WORD format = kWord, area = 1;
    std::memcpy(a.bytes + 1, &format, 2);
    std::memcpy(a.bytes + 3, &area, 2);
    return a;
}

class NetworkClient : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(0);
        ASSERT_TRUE(driver.IsValid()) << "P32MPLC000 did not load from the program folder";
        setup.common.model = 1;
    }
    void TearDown() override { driver.FreeDrivers(); }
    template <typename Proc>
    Proc exportOf(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    std::string text(UINT id) {
        char buffer[256] = {};
        LoadString(driver.GetHandle(), id, buffer, sizeof buffer);
        return buffer;
    }
    std::string format(const uPLCADR& address, int width = 1) {
        char out[64] = {};
        uPLCADR copy = address;
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup, &copy,
                                                                                          width, 0, 1);
        return out;
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
};

TEST_F(NetworkClient, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 2u);
    EXPECT_EQ(text(1), "2.2.49");
    EXPECT_EQ(text(2), "Network Client");
    EXPECT_EQ(text(1016), "0F");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 4u);
    EXPECT_EQ(exportOf<void*>("AttachPLCFieldDialog"), nullptr) << "the client attaches no page of its own";
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(driver.GetHandle(), found), 16384u);
    const auto* bin = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bin[0x0F], 0);
    EXPECT_EQ(bin[0x10], 1);
    EXPECT_EQ(bin[0x100], 0x02);
    EXPECT_EQ(bin[0x101], 0x31);
    EXPECT_STREQ(reinterpret_cast<const char*>(bin + 0x107), "Network Client V3.01");
}

TEST_F(NetworkClient, EveryAddressReadsTheAreaAlone) {
    EXPECT_EQ(format(wordAddress()), "**");
    uPLCADR a{};
    std::string typed = "  **";
    ASSERT_TRUE(exportOf<decltype(&ExpSetLogicalTag)>("ExpSetLogicalTag")(typed.data(), &setup, &a));
    WORD area = 0;
    std::memcpy(&area, a.bytes + 3, 2);
    EXPECT_EQ(area, 1);
    uPLCADR kept = wordAddress();
    std::string other = "M0";
    EXPECT_FALSE(exportOf<decltype(&ExpSetLogicalTag)>("ExpSetLogicalTag")(other.data(), &setup, &kept));
}

TEST_F(NetworkClient, ThePanelAddressCarriesTheNodeInFourBytes) {
    setup.common.nodeId = 9;
    setup.common.flags |= kPlcSetupNodeIdSet;
    BYTE panel[6] = {0, 0, 0, 0, 0xEE, 0xEE}, bit = 0;
    uPLCADR a = wordAddress();
    ASSERT_TRUE(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &a, &setup,
                                                                                                   &bit, 0, 1));
    EXPECT_EQ(panel[0], 9);
    EXPECT_EQ(panel[1], 1);
    EXPECT_EQ(panel[4], 0xEE) << "nothing is written past the four bytes";
    WORD id = 0;
    EXPECT_EQ(exportOf<decltype(&ExpGetSlaveIDFromGA)>("ExpGetSlaveIDFromGA")(panel, &setup, &id), 9u);
    EXPECT_EQ(id, 9);

    // Byte offset 6 is word 3, which the one-offset area lacks: offset 0.
    BYTE image[4] = {9, 1, 6, 0}, form[2] = {2, 0};
    uPLCADR back{};
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, image, &setup, form, 1, 4);
    WORD area = 0, offset = 0xFFFF;
    std::memcpy(&area, back.bytes + 3, 2);
    std::memcpy(&offset, back.bytes + 5, 2);
    EXPECT_EQ(area, 1);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(WORD{back.record.nodeKey}, 9);
}

TEST_F(NetworkClient, ANewFieldAddressNamesTheWholeElement) {
    tagFIELDREC field{};
    field.fieldClass = 2;
    field.display.flags = 2 << 3;
    field.address = wordAddress();
    field.address.bytes[11] = 1;
    ASSERT_TRUE(exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(nullptr, nullptr, &setup, &field, 6));
    EXPECT_EQ(field.address.bytes[11], 0);
    EXPECT_EQ(format(field.address), "**");
}

TEST_F(NetworkClient, MovesClipAtTheOneOffset) {
    uPLCADR a = wordAddress();
    const auto move = exportOf<LONG (*)(uPLCADR*, uPLCSETUP*, int, int, LONG, int)>("MoveProjectAddress");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move(&a, &setup, 0, 1, 2, 1), 2);
    EXPECT_EQ(move(&a, &setup, 0, 1, 0, 1), -1);
}

// The host's page: here the serial CoDeSys plug-in's template, run by the
// client's page procedure.
TEST_F(NetworkClient, TheHostsPageStoresOnlyKnownNodes) {
    MECPlcDriver host;
    host.LoadDriverByDllCode(175);
    ASSERT_TRUE(host.IsValid());
    const HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* project = static_cast<sNETNODEREC*>(GlobalLock(setupBlock));
    project->flags = kPlcSetupMultipleControllers;
    for (const WORD address : {7, 12}) {
        uPLCSETUP node{};
        node.common.model = 1;
        node.common.nodeKey = address + 100;
        node.common.nodeId = address;
        ASSERT_TRUE(ExpRegisterNetNodeData(project, reinterpret_cast<const sNETNODEREC*>(&node)));
    }
    const HGLOBAL fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
    field->fieldClass = 2;
    field->width = 2;
    field->display.flags = 2 << 3;
    field->address = wordAddress();
    field->address.record.nodeKey = 107;
    auto context = std::make_unique<_tagDEFIELD>();
    context->version = kDeFieldVersion;
    context->field = fieldBlock;
    context->plcSetup = setupBlock;
    context->nodeSetup.common.model = 1;
    const auto proc = exportOf<DLGPROC>("DefineLocalDBProc");
    ASSERT_NE(proc, nullptr);
    HWND parent = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
    HWND page = CreateDialogParam(host.GetHandle(), "FIELDREFPPG", parent, proc,
                                  reinterpret_cast<LPARAM>(context.get()));
    ASSERT_NE(page, nullptr);
    exportOf<decltype(&ExpInitFieldControls)>("ExpInitFieldControls")(page, context.get(), 0);
    win32::DialogPilot pilot(page);
    EXPECT_EQ(pilot.text(kAddressText), "**");
    ASSERT_EQ(pilot.items(kNodeList), (std::vector<std::string>{"07", "12"}));
    ASSERT_TRUE(pilot.choose(kNodeList, 1));
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 112);
    // A node deleted from the network since the list was filled is not taken.
    ASSERT_TRUE(ExpDeleteNetNodeData(project, 107));
    ASSERT_TRUE(pilot.choose(kNodeList, 0));
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 112);
    DestroyWindow(parent);
    ExpDeleteNetworkFolder(project);
    GlobalFree(setupBlock);
    GlobalFree(fieldBlock);
    host.FreeDrivers();
}

TEST_F(NetworkClient, HasNoSetupDialogOfItsOwn) {
    const auto exec = exportOf<decltype(&ExecPlcSetupDlg)>("ExecPlcSetupDlg");
    ASSERT_NE(exec, nullptr);
    PlcSetupDlgRecord record{};
    record.size = sizeof record;
    // The template is missing: nothing is shown and the setup is not accepted.
    EXPECT_EQ(exec(nullptr, &record), FALSE);
}

}  // namespace
