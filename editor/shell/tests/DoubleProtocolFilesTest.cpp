// The plug-ins' additional files in the started editor: the "Memory Use"
// command encodes the project, and a second protocol served by a soft
// controller plug-in with the project hooks gets its block written into the
// project first; a project whose plug-ins have no hooks keeps its blocks.
#include <cstring>
#include <string>

#include "EditorFixture.h"
#include "model/panel/PanelDisplayData.h"
#include "mec/CPlcInfoList.h"
#include "sDISPLAYREC.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/document/ShellCommands.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// The soft controller plug-in that keeps a block of its node table in the
// project (2570 bytes), and its project code.
constexpr WORD kHookedDriver = 230;
constexpr DWORD kHookedBlockSize = 2570;
constexpr DWORD kStaleSize = 5;

#pragma pack(push, 1)
struct Record {
    DWORD size;
    HGLOBAL block;
};
#pragma pack(pop)

class DoubleProtocolFilesTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("D");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(g_pProject, nullptr);
        // The test panel names no memory: a ROM of 16 x 32 KB.
        g_pProject->targetSetup.projectMemory = 16;
        // A block left from before, in the first protocol's slot.
        g_pProject->driverData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kStaleSize);
        g_pProject->driverDataSize = kStaleSize;
    }
    void secondProtocol(bool on) {
        model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
        CSecProtocolData& second = doc->GetChunks()->secondProtocol;
        second.used = on ? 1 : 0;
        second.controllerType = kHookedDriver;
    }
    void memoryUse() {
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
        EXPECT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->m_hWnd, ID_MEMORY_USE));
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the dialog opened";
        for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
    }

    CPavimoDoc* doc = nullptr;
};

TEST_F(DoubleProtocolFilesTest, TheSecondProtocolsPluginWritesItsBlockBeforeTheEncoding) {
    ASSERT_NE(g_pControllerMgr->GetPlcInfoList().FindVersion(kHookedDriver), nullptr) << "the plug-in is installed";
    secondProtocol(true);
    memoryUse();
    // With no first block (the first plug-in has no hooks) the plug-in puts
    // its block of the second protocol into the first slot.
    const HGLOBAL block = g_pProject->driverData;
    ASSERT_NE(block, HGLOBAL{0});
    EXPECT_EQ(GlobalSize(block), kHookedBlockSize) << "the stale block was replaced";
    EXPECT_EQ(DWORD{g_pProject->driverDataSize}, kHookedBlockSize);
    const auto* record = win32::resolveAs<Record>(g_pProject->secondDriverData);
    ASSERT_NE(record, nullptr) << "the second protocol's record was made";
    EXPECT_EQ(record->block, HGLOBAL{0});
}

TEST_F(DoubleProtocolFilesTest, PluginsWithoutHooksLeaveTheProjectsBlocks) {
    secondProtocol(false);
    memoryUse();
    EXPECT_EQ(GlobalSize(HGLOBAL{g_pProject->driverData}), kStaleSize);
    EXPECT_EQ(DWORD{g_pProject->driverDataSize}, kStaleSize);
    EXPECT_EQ(VADDR{g_pProject->secondDriverData}, VADDR{0});
}

}  // namespace

namespace {

// The saved project carries the plug-in's block of the save: the reopened
// project holds it.
TEST_F(DoubleProtocolFilesTest, TheSavedProjectCarriesThePluginsBlock) {
    secondProtocol(true);
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(DWORD{g_pProject->driverDataSize}, kHookedBlockSize);
    EXPECT_EQ(GlobalSize(HGLOBAL{g_pProject->driverData}), kHookedBlockSize);
}

}  // namespace
