// The controller reference page of the test plug-in, created through
// AttachPLCFieldDialog with a host callback and driven headlessly.
#include <memory>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "PluginFixture.h"
#include "plcframework/ReferencePage.h"
#include "sNETNODEREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

HWND g_host = nullptr;
HWND g_page = nullptr;

// The host's callback: the page becomes a child of the host's own window.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM),
               LPARAM parameter, DWORD) {
    g_host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 140, nullptr, nullptr, nullptr, nullptr);
    g_page = CreateDialogParam(module, name, g_host, procedure, parameter);
    return g_page ? 1 : 0;
}

class ReferencePageTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        field->fieldClass = 2;
        field->width = 4;
        field->display.flags = 2 << 3;
        field->address = addressOf(kData, 10, kWord);
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = fieldBlock;
        context->nodeSetup = setupOf(1);
    }
    void TearDown() override {
        if (g_host) DestroyWindow(g_host);
        g_page = g_host = nullptr;
        GlobalFree(fieldBlock);
        PluginTest::TearDown();
    }
    win32::DialogPilot open() {
        EXPECT_EQ(PLC_EXPORT(AttachPLCFieldDialog)(context.get(), createPage, nullptr, 0), 1);
        EXPECT_TRUE(PLC_EXPORT(ExpInitFieldControls)(g_page, context.get(), 0));
        win32::DialogPilot::settle();
        return win32::DialogPilot(g_page);
    }

    HGLOBAL fieldBlock = 0;
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
};

TEST_F(ReferencePageTest, WithoutACallbackNothingIsAttached) {
    EXPECT_EQ(PLC_EXPORT(AttachPLCFieldDialog)(context.get(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(g_page, nullptr);
}

TEST_F(ReferencePageTest, ThePageShowsTheAddressAndWritesEachChangeIntoTheField) {
    win32::DialogPilot page = open();
    EXPECT_EQ(page.items(plc::kPageArea), (std::vector<std::string>{"Data Words", "Markers", "Status"}));
    EXPECT_EQ(page.text(plc::kPageOffset), "10");
    EXPECT_EQ(page.text(plc::kPageAddress), "DW10");
    EXPECT_FALSE(page.isVisible(plc::kPageBitIndex));
    EXPECT_FALSE(page.isEnabled(plc::kPageNodeList)) << "no PLC network";
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "TestPlcPlugin-FIELDREFPPG.png").string()));

    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BIT"));
    EXPECT_EQ(WORD{field->address.common.format}, kBit);
    EXPECT_TRUE(page.isVisible(plc::kPageBitIndex));
    EXPECT_EQ(WORD{field->address.common.bit}, 1) << "a BIT field gets bit 1";

    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BYTE(Bin)"));
    EXPECT_TRUE(page.isVisible(plc::kPageByte0)) << "a byte in a word shows its position";
    EXPECT_FALSE(page.isVisible(plc::kPageWord0));
    page.check(plc::kPageByte0 + 1, true);
    EXPECT_EQ(field->address.common.byteIndex, 1);

    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    EXPECT_EQ(WORD{field->address.common.area}, kStatus);
    EXPECT_EQ(WORD{field->address.common.offset}, 5) << "the area's only offset";
    EXPECT_FALSE(page.isEnabled(plc::kPageOffset));
    EXPECT_FALSE(page.isVisible(plc::kPageOffsetSpin));
}

TEST_F(ReferencePageTest, OffsetsAreClampedAndSpunWithWrapAround) {
    win32::DialogPilot page = open();
    page.setText(plc::kPageOffset, "2000");
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(plc::kPageOffset, EN_KILLFOCUS),
                reinterpret_cast<LPARAM>(page.control(plc::kPageOffset)));
    EXPECT_EQ(WORD{field->address.common.offset}, 0) << "above the last start: the first offset";
    // What the spin control sends its page for a click on an arrow.
    const auto spin = [&](LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(plc::kPageOffsetSpin)), direction);
    };
    spin(1);
    EXPECT_EQ(WORD{field->address.common.offset}, 1023) << "below the first: the last start of a WORD";
    spin(0);
    EXPECT_EQ(WORD{field->address.common.offset}, 0);
    EXPECT_EQ(page.text(plc::kPageAddress), "DW0");
}

TEST_F(ReferencePageTest, ThePlcNodeListShowsTheNetworkNodes) {
    const HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* project = static_cast<sNETNODEREC*>(GlobalLock(setupBlock));
    project->flags = kPlcSetupMultipleControllers;
    for (const WORD address : {7, 12}) {
        uPLCSETUP node = setupOf(1);
        node.common.nodeKey = address + 100;
        node.common.nodeId = address;
        ASSERT_TRUE(ExpRegisterNetNodeData(project, reinterpret_cast<const sNETNODEREC*>(&node)));
    }
    context->plcSetup = setupBlock;
    field->address.record.nodeKey = 55;  // a node that no longer exists
    win32::DialogPilot page = open();
    EXPECT_EQ(page.items(plc::kPageNodeList), (std::vector<std::string>{"07", "12"}));
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 107) << "the first node's key";
    ASSERT_TRUE(page.choose(plc::kPageNodeList, 1));
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 112);
    ExpDeleteNetworkFolder(project);
    GlobalFree(setupBlock);
}

}  // namespace
