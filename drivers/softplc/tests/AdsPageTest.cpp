// The reference page of P32MPLC167 ("FIELDREFPPG2"), driven headlessly: the
// offset of an IEC type as its index group and index offset, the node of a
// node area and the index of an element within its bounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AdsMember.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

constexpr WORD kWord = 4, kByte = 2, kInteger = 6, kIntArray = 20, kNodeIp = 23, kNodePort = 24;
enum : int { kSlave = 404, kGroup = 405, kOffset = 407, kGroupSpin = 418, kOffsetSpin = 420, kIndex = 1001,
             kIndexSpin = 419 };

HWND g_host = nullptr;
HWND g_page = nullptr;

int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM),
               LPARAM parameter, DWORD) {
    EXPECT_STREQ(name, "FIELDREFPPG2");
    g_host = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 460, 200, nullptr, nullptr, nullptr,
                            nullptr);
    g_page = CreateDialogParam(module, name, g_host, procedure, parameter);
    return g_page ? 1 : 0;
}

class AdsPage : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(167);
        ASSERT_TRUE(driver.IsValid());
        fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        field->fieldClass = 2;
        field->width = 4;
        field->display.flags = 2 << 3;
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = fieldBlock;
        context->nodeSetup.common.model = 1;
    }
    void TearDown() override {
        if (g_host) DestroyWindow(g_host);
        g_page = g_host = nullptr;
        GlobalFree(fieldBlock);
        driver.FreeDrivers();
    }
    win32::DialogPilot open() {
        if (g_host) DestroyWindow(g_host);
        auto attach = reinterpret_cast<decltype(&AttachPLCFieldDialog)>(
            GetProcAddress(driver.GetHandle(), "AttachPLCFieldDialog"));
        EXPECT_EQ(attach(context.get(), createPage, nullptr, 0), 1);
        win32::DialogPilot::settle();
        return win32::DialogPilot(g_page);
    }
    void enter(win32::DialogPilot& page, int id, const char* text) {
        page.setText(id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    void spin(int id, bool up) { SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, id)), up ? 0 : 1); }

    MECPlcDriver driver;
    HGLOBAL fieldBlock = 0;
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
};

TEST_F(AdsPage, EditsTheIndexGroupAndOffsetAsHexadecimalHalves) {
    field->address = addressOf({kInteger, 0x4020000A, kWord});
    win32::DialogPilot page = open();
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPLC167-FIELDREFPPG2.png").string()));
    EXPECT_EQ(page.text(kGroup), "4020");
    EXPECT_EQ(page.text(kOffset), "A");
    EXPECT_FALSE(page.isVisible(kSlave));
    EXPECT_FALSE(page.isVisible(kIndex));
    enter(page, kOffset, "ff1c");
    EXPECT_EQ(adsOf(field->address).offset, 0x4020FF1Cu);
    EXPECT_EQ(page.text(kOffset), "FF1C");
    enter(page, kGroup, "f021");
    EXPECT_EQ(adsOf(field->address).offset, 0xF021FF1Cu);
    spin(kGroupSpin, true);
    EXPECT_EQ(adsOf(field->address).offset, 0xF022FF1Cu);
    // A half stays within its 16 bits.
    enter(page, kOffset, "FFFF");
    spin(kOffsetSpin, true);
    EXPECT_EQ(adsOf(field->address).offset, 0xF022FFFFu);
}

TEST_F(AdsPage, KeepsAnElementIndexWithinItsBounds) {
    field->address = addressOf({kIntArray, 0x40200000, kWord, 0, 1, 3, 2, 5});
    win32::DialogPilot page = open();
    ASSERT_TRUE(page.isVisible(kIndex));
    EXPECT_EQ(page.text(kIndex), "3");
    enter(page, kIndex, "9");
    EXPECT_EQ(adsOf(field->address).index, 5);
    spin(kIndexSpin, true);
    EXPECT_EQ(adsOf(field->address).index, 5);
    enter(page, kIndex, "0");
    EXPECT_EQ(adsOf(field->address).index, 2);

    // An IP address has four octets.
    field->address = addressOf({kNodeIp, 3, kByte, 0, 0, 1});
    page = open();
    EXPECT_TRUE(page.isVisible(kSlave));
    EXPECT_FALSE(page.isVisible(kGroup));
    EXPECT_EQ(page.text(kSlave), "3");
    enter(page, kIndex, "7");
    EXPECT_EQ(adsOf(field->address).index, 4);
}

TEST_F(AdsPage, KeepsANodeWithinTheNodeList) {
    field->address = addressOf({kNodePort, 30, kWord});
    win32::DialogPilot page = open();
    enter(page, kSlave, "40");
    EXPECT_EQ(adsOf(field->address).offset, 31u);
    EXPECT_FALSE(page.isVisible(kIndex));
}

}  // namespace
