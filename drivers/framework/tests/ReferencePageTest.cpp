// The controller reference page of the test plug-in, created through
// AttachPLCFieldDialog with a host callback and driven headlessly.
#include <algorithm>
#include <bit>
#include <cstring>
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

// The callback is a plain function without access to the fixture, so the windows it creates reach
// the tests through these globals. They must be null again after each test, since TearDown decides
// by g_host whether there is a window to destroy.
HWND g_host = nullptr;
// A child of g_host, so destroying the host destroys the page too, and the tests then only set
// this handle to null.
HWND g_page = nullptr;
// The list grows until it is cleared. A test clears it directly before the action it checks,
// because filling or editing the page earlier may already have added codes.
std::vector<DWORD> g_notified;  // the change codes the page told its host

// The host window keeps the change codes of the page's notifications.
LRESULT hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The notification block is reached through a pointer in lParam that is good only during the
    // call, so the code is copied out at once and no pointer is kept.
    if (message == WM_NOTIFY) {
        // The header has to be the first member: lParam points at an NMHDR, and the pointer to the
        // change code follows it in the same block.
        struct Block { NMHDR header; const DWORD* change; };
        const auto* block = reinterpret_cast<const Block*>(lParam);
        // Notifications with another code are answered with 0 and not recorded, so g_notified
        // holds nothing but the page's field changes.
        if (block->header.code == plc::kFieldPageNotifyCode) g_notified.push_back(*block->change);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The host's callback: the page becomes a child of the host's own window.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM),
               LPARAM parameter, DWORD) {
    // The static local registers the class on the first call only. Several tests open pages in one
    // process, and registering the same class name again would fail and give 0.
    static const ATOM hostClass = [] {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = hostProc;
        windowClass.lpszClassName = "ReferencePageHost";
        return RegisterClass(&windowClass);
    }();
    EXPECT_NE(hostClass, 0);
    // The list is emptied before the page exists, so codes sent while the page is created and
    // filled are still recorded.
    g_notified.clear();
    // The host is created visible because a child window counts as visible only when all its
    // parents are. With a hidden host the visibility checks on the page's controls could not
    // succeed.
    g_host = CreateWindowEx(0, "ReferencePageHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 160, nullptr, nullptr,
                            nullptr, nullptr);
    // The template is looked up by name in the module handed to the callback, and the parameter
    // reaches the dialog procedure as the lParam of WM_INITDIALOG.
    g_page = CreateDialogParam(module, name, g_host, procedure, parameter);
    // The tests compare the result of AttachPLCFieldDialog with this 1, so a template that cannot
    // be created shows up as a failed attach.
    return g_page ? 1 : 0;
}

// SetUp builds a field and a context but opens no page, so a test can still change model, flags or
// address before open() lets the page read them. Field and context share one memory block: the
// context holds its handle and the test its pointer, which is how a test sees what the page wrote.
class ReferencePageTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        // GHND gives zeroed memory, so every field member not set below starts at 0. The block
        // stays locked for the whole test, which keeps the field pointer usable.
        fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        field->fieldClass = 2;
        field->width = 4;
        // The number base sits in the flag bits from bit 3 up: 2 << 3 is decimal and 3 << 3
        // hexadecimal, as the constants of later tests spell out.
        field->display.flags = 2 << 3;
        field->address = addressOf(kData, 10, kWord);
        context = std::make_unique<_tagDEFIELD>();
        // The version must be the one the plug-in expects. With another number the page is created
        // but stays unfilled.
        context->version = kDeFieldVersion;
        context->field = fieldBlock;
        context->nodeSetup = setupOf(1);
    }
    void TearDown() override {
        // The windows go before the field's memory, because the page works on that block as long
        // as it lives. The check covers tests that never open a page.
        if (g_host) DestroyWindow(g_host);
        g_page = g_host = nullptr;
        GlobalFree(fieldBlock);
        PluginTest::TearDown();
    }
    // The order matters: attaching runs createPage, which sets g_page, and only then can
    // ExpInitFieldControls be given that window to fill. The last argument 0 is a plain refresh,
    // while later tests pass 8 for a change of the number base. The pilot is made last, on the
    // filled page.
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

// Without a callback nobody creates the window, so the export has to return 0 and g_page keeps the
// null it had.
TEST_F(ReferencePageTest, WithoutACallbackNothingIsAttached) {
    EXPECT_EQ(PLC_EXPORT(AttachPLCFieldDialog)(context.get(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(g_page, nullptr);
}

TEST_F(ReferencePageTest, ThePageShowsTheAddressAndWritesEachChangeIntoTheField) {
    win32::DialogPilot page = open();
    // The whole list is compared, so an additional area or another order fails as well as a
    // missing one.
    EXPECT_EQ(page.items(plc::kPageArea), (std::vector<std::string>{"Data Words", "Markers", "Status"}));
    EXPECT_EQ(page.text(plc::kPageOffset), "10");
    EXPECT_EQ(page.text(plc::kPageAddress), "DW10");
    EXPECT_FALSE(page.isVisible(plc::kPageBitIndex));
    EXPECT_FALSE(page.isEnabled(plc::kPageNodeList)) << "no PLC network";
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "TestPlcPlugin-FIELDREFPPG.png").string()));

    // Opening the page may have notified the host, and only the codes of the next choice are of
    // interest.
    g_notified.clear();
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BIT"));
    // The braces make a copy of the value. The records are packed, and a check macro that takes
    // its arguments by reference could not bind to an unaligned member.
    EXPECT_EQ(WORD{field->address.common.format}, kBit);
    EXPECT_EQ(g_notified, (std::vector<DWORD>{1, 2})) << "the new address text, then the chosen format";
    g_notified.clear();
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BIT"));
    EXPECT_TRUE(g_notified.empty()) << "the same format again";
    EXPECT_TRUE(page.isVisible(plc::kPageBitIndex));
    // The field had no bit while it was a WORD, and bit numbers start at 1 here, so the page has
    // to supply the first one as the format becomes BIT.
    EXPECT_EQ(WORD{field->address.common.bit}, 1) << "a BIT field gets bit 1";

    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BYTE(Bin)"));
    EXPECT_TRUE(page.isVisible(plc::kPageByte0)) << "a byte in a word shows its position";
    EXPECT_FALSE(page.isVisible(plc::kPageWord0));
    // The byte position controls have consecutive ids, so kPageByte0 + 1 is position 1, the number
    // expected in byteIndex.
    page.check(plc::kPageByte0 + 1, true);
    EXPECT_EQ(field->address.common.byteIndex, 1);

    // Offset 10 was fine in the data area but does not exist in the status area. The page replaces
    // it with 5 and, as there is nothing left to choose, disables the edit and hides the spin
    // control.
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    EXPECT_EQ(WORD{field->address.common.area}, kStatus);
    EXPECT_EQ(WORD{field->address.common.offset}, 5) << "the area's only offset";
    EXPECT_FALSE(page.isEnabled(plc::kPageOffset));
    EXPECT_FALSE(page.isVisible(plc::kPageOffsetSpin));
}

// A typed address is told to the host once when it changes the address,
// whether or not the page rewrites the text.
TEST_F(ReferencePageTest, ATypedAddressIsToldToTheHostWhenItChangesTheAddress) {
    win32::DialogPilot page = open();
    // The cases build on each other on one open page. The field starts at offset 10, so the first
    // DW12 is a change and is notified. The second finds offset 12 already there and must stay
    // silent. DW0014 has leading zeros but still means offset 14.
    const struct {
        const char* typed;
        WORD offset;
        std::vector<DWORD> notified;
    } cases[] = {{"DW12", 12, {1}}, {"DW12", 12, {}}, {"DW0014", 14, {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        g_notified.clear();
        page.setText(plc::kPageAddress, c.typed);
        // Setting the text alone commits nothing. The page takes over a typed value when the edit
        // loses the focus, and the test sends that message itself instead of moving the focus.
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(plc::kPageAddress, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(page.control(plc::kPageAddress)));
        EXPECT_EQ(WORD{field->address.common.offset}, c.offset);
        EXPECT_EQ(g_notified, c.notified);
    }
}

TEST_F(ReferencePageTest, OffsetsAreClampedAndSpunWithWrapAround) {
    win32::DialogPilot page = open();
    // A typed value out of range is not cut to the nearest limit: 2000 lies above the last start
    // 1023 and yet becomes 0.
    page.setText(plc::kPageOffset, "2000");
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(plc::kPageOffset, EN_KILLFOCUS),
                reinterpret_cast<LPARAM>(page.control(plc::kPageOffset)));
    EXPECT_EQ(WORD{field->address.common.offset}, 0) << "above the last start: the first offset";
    // What the spin control sends its page for a click on an arrow.
    const auto spin = [&](LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(plc::kPageOffsetSpin)), direction);
    };
    // Direction 1 steps down and 0 steps up. From 0 the step down wraps to 1023, and the step up
    // from there wraps back to 0.
    spin(1);
    EXPECT_EQ(WORD{field->address.common.offset}, 1023) << "below the first: the last start of a WORD";
    spin(0);
    EXPECT_EQ(WORD{field->address.common.offset}, 0);
    EXPECT_EQ(page.text(plc::kPageAddress), "DW0");
}

TEST_F(ReferencePageTest, ThePlcNodeListShowsTheNetworkNodes) {
    const HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* project = static_cast<sNETNODEREC*>(GlobalLock(setupBlock));
    // Without this flag and a setup block the node list is disabled, as the test of the plain page
    // shows.
    project->flags = kPlcSetupMultipleControllers;
    for (const WORD address : {7, 12}) {
        uPLCSETUP node = setupOf(1);
        // Key and node id are kept 100 apart, so the checks can tell which of the two ends up in
        // the field. The list shows the ids 07 and 12, while the field must receive 107 and 112.
        node.common.nodeKey = address + 100;
        node.common.nodeId = address;
        ASSERT_TRUE(ExpRegisterNetNodeData(project, reinterpret_cast<const sNETNODEREC*>(&node)));
    }
    // The setup block has to be in the context before the page opens, because the list is filled
    // from it during the first refresh.
    context->plcSetup = setupBlock;
    // Key 55 belongs to neither registered node, so the page cannot select it and has to fall back
    // to the first entry.
    field->address.record.nodeKey = 55;  // a node that no longer exists
    win32::DialogPilot page = open();
    EXPECT_EQ(page.items(plc::kPageNodeList), (std::vector<std::string>{"07", "12"}));
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 107) << "the first node's key";
    ASSERT_TRUE(page.choose(plc::kPageNodeList, 1));
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 112);
    // The folder is removed while the project record can still be read. Once the block is freed,
    // the pointer passed here would be dangling.
    ExpDeleteNetworkFolder(project);
    GlobalFree(setupBlock);
}

}  // namespace

namespace {

// The same page in the variant build: the sign set only on a change, bit
// indexes up to 32, the area reported as the page is left, and the node
// list's own texts.
class ReferencePageVariantTest : public ReferencePageTest {
protected:
    // The base fixture prepares field and context and the plug-in is exchanged afterwards, before
    // any page is opened, so the page comes from the variant build. A failed ASSERT in SetUp makes
    // the test framework skip the test body.
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcVariantPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
    }
    // Writes the flags behind the page's back, runs one refresh for the given change and returns
    // what the refresh left. A page has to be open, since the refresh works on g_page.
    BYTE flagsAfter(BYTE flags, int change) {
        field->display.flags = flags;
        PLC_EXPORT(ExpInitFieldControls)(g_page, context.get(), change);
        return field->display.flags;
    }
};

TEST_F(ReferencePageVariantTest, TheSignIsSetOnlyOnAChangeOfADecimalField) {
    win32::DialogPilot page = open();
    constexpr BYTE kDecimal = 2 << 3, kHex = 3 << 3;
    // Change 8 forces a decision on the sign, while change 0 keeps whatever was there. So decimal
    // stays unsigned on 0 and becomes signed on 8, and a signed hexadecimal field loses its sign
    // on 8.
    const struct { BYTE flags; int change; BYTE after; } cases[] = {
        {kDecimal, 0, kDecimal},                       // a plain refresh keeps an unsigned field unsigned
        {kDecimal | kDispSigned, 0, kDecimal | kDispSigned},
        {kDecimal, 8, kDecimal | kDispSigned},         // a base change signs it
        {kHex | kDispSigned, 8, kHex},                 // hexadecimal is never signed
    };
    for (const auto& c : cases) EXPECT_EQ(flagsAfter(c.flags, c.change), c.after) << int{c.flags} << " " << c.change;
    // The format has to be BIT before the refresh, because the same flags and the same change 8
    // would keep the sign on the WORD field.
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BIT"));
    EXPECT_EQ(flagsAfter(kDecimal | kDispSigned, 8) & kDispSigned, 0) << "a BIT field is never signed";
}

TEST_F(ReferencePageVariantTest, BitIndexesReachThirtyTwoInAWideElement) {
    context->nodeSetup = setupOf(2);
    context->kindFlags = 1u << 29;  // the family's special area "T" is offered
    // Bit 20 is chosen because it lies beyond a 16-bit element. It survives the first refresh only
    // if the page counts the wide element's 32 bits.
    field->address = addressOf(kTimers, 3, kBit, 20);
    win32::DialogPilot page = open();
    EXPECT_EQ(WORD{field->address.common.bit}, 20);
    EXPECT_EQ(page.items(plc::kPageBitIndex).size(), 32u);
}

// Flag bits 29 and 28 ask for the family's special area and its further
// area class; in the mask-bit-0 build flag bit 2 skips the special-area test.
TEST_F(ReferencePageVariantTest, FieldKindFlagsReachTheFamilysAreaTests) {
    context->nodeSetup = setupOf(2);
    // Without flags neither Markers nor Timers is offered. Bit 28 adds Markers, bit 29 narrows the
    // list to Timers alone, and bit 2 adds Timers while the ordinary areas stay.
    const struct { DWORD flags; std::vector<std::string> areas; } cases[] = {
        {0, {"Data Words", "Status"}},
        {1u << 28, {"Data Words", "Markers", "Status"}},
        {1u << 29, {"Timers"}},
        {1u << 2, {"Data Words", "Status", "Timers"}},
    };
    for (const auto& c : cases) {
        context->kindFlags = c.flags;
        // The address is set anew in each pass, since a pass that offers only Timers may have
        // moved the field out of the data area.
        field->address = addressOf(kData, 10, kWord);
        win32::DialogPilot page = open();
        EXPECT_EQ(page.items(plc::kPageArea), c.areas) << c.flags;
        // createPage overwrites g_host with a new window, so the old one has to be destroyed
        // within the pass.
        DestroyWindow(g_host);
        g_page = g_host = nullptr;
    }
}

TEST_F(ReferencePageVariantTest, LeavingThePageReportsAMarkedArea) {
    win32::DialogPilot page = open();
    // The bit is set by hand after the page is open, so the following check proves that leaving
    // from an unmarked area clears it and does not merely leave it unset.
    context->kindFlags = 0x2;
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(context->kindFlags & 0x2, 0u) << "the data area is not marked";
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    // The notification code is negative, but NMHDR stores it unsigned, hence the cast. This way of
    // leaving has to have the same effect as the cancel button above.
    NMHDR leaving{g_page, 0, static_cast<UINT>(-201)};
    SendMessage(g_page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&leaving));
    EXPECT_EQ(context->kindFlags & 0x2, 0x2u);
    EXPECT_EQ(context->reportWord, 903u) << "the status area's name string";
}

TEST_F(ReferencePageVariantTest, LeavingThePageMarksAnAreaInKindFlagBitZero) {
    // Bit 28 is needed to have Markers in the list at all. Bit 0 starts out set, so that leaving
    // from the data area has something to clear.
    context->kindFlags = (1u << 28) | 0x1;
    win32::DialogPilot page = open();
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(context->kindFlags & 0x1, 0u) << "the data area is not marked";
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Markers"));
    // The page is left twice, by OK from the data area and by Cancel from Markers, so both buttons
    // have to update the mark. Markers sets bit 0 only, whereas the status area in the test before
    // sets bit 1 and the report word.
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(context->kindFlags & 0x1, 0x1u);
    EXPECT_EQ(context->kindFlags & 0x2, 0u) << "a marked area is not reported by its name";
}

TEST_F(ReferencePageVariantTest, AFieldOfAnotherKindMayNotUseTheFurtherAreaClass) {
    context->nodeSetup = setupOf(2);
    uPLCADR markers = addressOf(kMarkers, 3, kBit);
    // Asks the export directly, without a page, so the flags alone decide. The comparison with
    // FALSE accepts any nonzero BOOL as true.
    const auto valid = [&](DWORD flags) {
        context->kindFlags = flags;
        return PLC_EXPORT(ExpIsValidAddressAndDataFormat)(context.get(), &markers, kBit) != FALSE;
    };
    EXPECT_FALSE(valid(0));
    EXPECT_TRUE(valid(1u << 28));
}

TEST_F(ReferencePageVariantTest, TheNodeListShowsTheFamilysNodeTexts) {
    const HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* project = static_cast<sNETNODEREC*>(GlobalLock(setupBlock));
    project->flags = kPlcSetupMultipleControllers;
    uPLCSETUP node = setupOf(1);
    node.common.nodeKey = 1;
    node.common.nodeId = 1;
    const BYTE ip[4] = {10, 0, 0, 5};
    // The node's text is built from raw setup bytes: the four address bytes at 3 to 6 and the port
    // at 7 and 8, low byte first. 0xF6 and 0x01 give 0x01F6 = 502, and the list pads each part of
    // the address to three places.
    std::memcpy(node.bytes + 3, ip, 4);
    node.bytes[7] = 0xF6;
    node.bytes[8] = 0x01;
    ASSERT_TRUE(ExpRegisterNetNodeData(project, reinterpret_cast<const sNETNODEREC*>(&node)));
    context->plcSetup = setupBlock;
    win32::DialogPilot page = open();
    EXPECT_EQ(page.items(plc::kPageNodeList), (std::vector<std::string>{" 10.  0.  0.  5(502)"}));
    ExpDeleteNetworkFolder(project);
    GlobalFree(setupBlock);
}

}  // namespace

namespace {

// The variant build's second number (the block word) is a bit: a BIT field's
// runs over the element's bits from the area's first, any other format takes
// the first.
TEST_F(ReferencePageVariantTest, TheSecondNumberIsABitOfTheElement) {
    // 150 is no bit of a 2-byte element, so the first refresh has to replace it by 1. The 0xAA
    // right behind the block word has to be cleared in the same pass.
    field->address.common.block = 150;
    field->address.bytes[12] = 0xAA;
    win32::DialogPilot page = open();
    EXPECT_EQ(field->address.bytes[12], 0) << "cleared behind the block word";
    EXPECT_EQ(WORD{field->address.common.block}, 1) << "a WORD field: the first bit";
    EXPECT_EQ(page.text(plc::kPageSecondNumber), "1");
    // Only a BIT field may move its second number. The switch to BIT comes before the spin steps,
    // because in any other format the number would be held at 1.
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BIT"));
    const auto spin = [&](LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(plc::kPageSecondSpin)), direction);
    };
    spin(1);
    EXPECT_EQ(WORD{field->address.common.block}, 16) << "below the first: the last bit of a 2-byte element";
    spin(0);
    EXPECT_EQ(WORD{field->address.common.block}, 1);
    // The range is 1 to 16. Reading stops at the first character that is no digit, so "7x" gives
    // 7. 17 is too large and an empty text holds no number, and both end at the first bit.
    const struct { const char* text; WORD block; } typed[] = {{"12", 12}, {"7x", 7}, {"17", 1}, {"", 1}};
    for (const auto& c : typed) {
        page.setText(plc::kPageSecondNumber, c.text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(plc::kPageSecondNumber, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(page.control(plc::kPageSecondNumber)));
        EXPECT_EQ(WORD{field->address.common.block}, c.block) << c.text;
    }
}

TEST_F(ReferencePageVariantTest, AContextOfAnotherVersionLeavesThePageUnfilled) {
    // The sink has to exist before the page is filled, so that it collects the message box.
    win32::MessageBoxSink boxes;
    context->version = 187;
    // A normal refresh clears this byte in the variant build, as the previous test shows. The 0xAA
    // that is still there at the end proves that no refresh touched the field.
    field->address.bytes[12] = 0xAA;
    // The version does not stop the attach, which still creates the window and returns 1. Only the
    // filling refuses and reports, exactly once.
    EXPECT_EQ(PLC_EXPORT(AttachPLCFieldDialog)(context.get(), createPage, nullptr, 0), 1);
    EXPECT_FALSE(PLC_EXPORT(ExpInitFieldControls)(g_page, context.get(), 0));
    ASSERT_EQ(boxes.shown().size(), 1u);
    // rfind with start position 0 can match at the beginning only, so this is a prefix test and
    // the rest of the message may vary.
    EXPECT_EQ(boxes.shown()[0].text.rfind("Incompatible Controller driver version.", 0), 0u);
    win32::DialogPilot page(g_page);
    EXPECT_TRUE(page.items(plc::kPageArea).empty());
    EXPECT_EQ(field->address.bytes[12], 0xAA) << "the field is left alone";
}

// The build over the 12-byte member: a 32-bit offset at 5, the bit field at
// 9 and the byte index at 11; its page has no node list, no OK action and no
// format notification, keeps 16 address bytes and leaves base and sign alone.
class ReferencePageWideTest : public ReferencePageTest {
protected:
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcWidePlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
        // The base fixture wrote the address for the layout with a 16-bit offset and the bit at
        // byte 7. It has to be replaced as a whole, or those bytes would be read as parts of the
        // 32-bit offset.
        field->address = wideAddress(kData, 10, kWord);
    }
    // Builds the layout byte by byte: format at 1, area at 3, offset at 5 to 8, bit at 9 and byte
    // index at 11. memcpy is used because these numbers lie at odd addresses.
    static uPLCADR wideAddress(WORD area, DWORD offset, WORD format, WORD bit = 0, BYTE byteIndex = 0) {
        uPLCADR address{};
        std::memcpy(address.bytes + 1, &format, 2);
        std::memcpy(address.bytes + 3, &area, 2);
        std::memcpy(address.bytes + 5, &offset, 4);
        std::memcpy(address.bytes + 9, &bit, 2);
        address.bytes[11] = byteIndex;
        return address;
    }
    DWORD offset() const { DWORD value; std::memcpy(&value, field->address.bytes + 5, 4); return value; }
    WORD bit() const { WORD value; std::memcpy(&value, field->address.bytes + 9, 2); return value; }
};

TEST_F(ReferencePageWideTest, BitAndBytePositionLieBehindTheWideOffset) {
    field->address = wideAddress(kData, 1000, kByte, 0, 1);
    // The marker bytes run across the border of the 16 bytes the page keeps: 12 to 15 must survive
    // and 16 to 21 must be cleared. The protocol code behind them is no part of the cleared range
    // and has to keep its value.
    for (int at = 12; at < 22; ++at) field->address.bytes[at] = 0xAA;
    field->address.record.protocolCode = 0x1000;
    win32::DialogPilot page = open();
    EXPECT_EQ(offset(), 1000u);
    EXPECT_EQ(page.text(plc::kPageOffset), "1000");
    EXPECT_TRUE(page.isChecked(plc::kPageByte0 + 1)) << "the position from address byte 11";
    for (int at = 12; at < 16; ++at) EXPECT_EQ(field->address.bytes[at], 0xAA) << "kept: " << at;
    for (int at = 16; at < 22; ++at) EXPECT_EQ(field->address.bytes[at], 0) << "cleared: " << at;
    EXPECT_EQ(WORD{field->address.record.protocolCode}, 0x1000);
    page.check(plc::kPageByte0, true);
    EXPECT_EQ(field->address.bytes[11], 0);
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BIT"));
    EXPECT_EQ(bit(), 1) << "a BIT field gets bit 1, at address byte 9";
    EXPECT_EQ(offset(), 1000u);
    // The list starts with bit 1, so the entry with index 15 is bit 16. Offset 1000 is checked
    // again, because a bit written at the place the narrow layout uses would land inside the wide
    // offset.
    ASSERT_TRUE(page.choose(plc::kPageBitIndex, 15));
    EXPECT_EQ(bit(), 16);
    EXPECT_EQ(offset(), 1000u) << "the bit field leaves the offset alone";
}

// The symbol build: its own template, no offset in any area, and a field bound
// to a BIT tag keeps its format and names no bit of its own.
class ReferencePageSymbolTest : public ReferencePageWideTest {
protected:
    void SetUp() override {
        // The grandparent's SetUp is called on purpose: from the wide fixture only the address
        // helpers are wanted, not its plug-in.
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcSymbolPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
        field->address = wideAddress(kData, 10, kWord);
    }
    // The format of the bound tag is kept in address bytes 12 and 13. Comparing it with BIT
    // decides whether the page locks the format.
    void bindTo(WORD nativeFormat) { std::memcpy(field->address.bytes + 12, &nativeFormat, 2); }
};

TEST_F(ReferencePageSymbolTest, TheOffsetStaysHiddenAndABitTagLocksTheFormat) {
    // Bit 3 is no default, so finding it again after the refresh shows that the page did not
    // replace it by the first bit.
    field->address = wideAddress(kData, 10, kBit, 3);
    bindTo(kBit);
    win32::DialogPilot page = open();
    EXPECT_EQ(page.caption(), "") << "a child page";
    for (const int id : {plc::kPageOffset, plc::kPageOffsetLabel, plc::kPageOffsetSpin})
        EXPECT_FALSE(page.isVisible(id)) << id;
    EXPECT_FALSE(page.isVisible(plc::kPageBitIndex));
    EXPECT_FALSE(page.isVisible(plc::kPageBitLabel));
    EXPECT_FALSE(page.isEnabled(plc::kPageFormat));
    EXPECT_EQ(bit(), 3) << "the field keeps the bit its tag gave";
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Markers"));
    for (const int id : {plc::kPageOffset, plc::kPageOffsetLabel, plc::kPageOffsetSpin})
        EXPECT_FALSE(page.isVisible(id)) << "in every area: " << id;

    // The same BIT field, now bound to a WORD tag: the tag does not name the bit, so the bit list
    // and the format have to be open again.
    field->address = wideAddress(kData, 10, kBit, 3);
    bindTo(kWord);
    win32::DialogPilot unbound = open();
    EXPECT_TRUE(unbound.isVisible(plc::kPageBitIndex));
    EXPECT_TRUE(unbound.isEnabled(plc::kPageFormat));
}

TEST_F(ReferencePageWideTest, TheShortPageHasNoNodeListNoOkActionAndNoFormatNotification) {
    const HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* project = static_cast<sNETNODEREC*>(GlobalLock(setupBlock));
    project->flags = kPlcSetupMultipleControllers;
    uPLCSETUP node = setupOf(1);
    node.common.nodeKey = 7;
    node.common.nodeId = 7;
    ASSERT_TRUE(ExpRegisterNetNodeData(project, reinterpret_cast<const sNETNODEREC*>(&node)));
    // The network is complete on purpose, with flag, registered node and setup block. The page
    // must ignore it all the same, so the field keeps key 55 where the full page would load the
    // first node's key.
    context->plcSetup = setupBlock;
    field->address.record.nodeKey = 55;
    // Link flags and tag index are given values that the OK of the address-only page would set to
    // 0. They are still there after IDOK, so this page has no OK action.
    field->address.record.linkFlags = 0x80;
    field->address.record.tagIndex = 9;
    win32::DialogPilot page = open();
    EXPECT_FALSE(page.isVisible(plc::kPageNodeList));
    EXPECT_TRUE(page.items(plc::kPageNodeList).empty());
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 55) << "no node is loaded";
    g_notified.clear();
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BYTE(Bin)"));
    EXPECT_EQ(g_notified, std::vector<DWORD>{1}) << "only the new address text";
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(field->address.record.linkFlags, 0x80);
    EXPECT_EQ(WORD{field->address.record.tagIndex}, 9);
    ExpDeleteNetworkFolder(project);
    GlobalFree(setupBlock);
}

TEST_F(ReferencePageWideTest, BaseAndSignStayAndTheLimitsAreOrderedOnEveryPass) {
    open();
    constexpr BYTE kHex = 3 << 3;
    // Signed hexadecimal together with change 8 is the pair that loses its sign in the variant
    // build. This build has to leave it alone and only put the limits in order, raising the
    // maximum from 5 to the minimum 10.
    field->display.flags = kHex | kDispSigned;
    field->display.maximum = 5;
    field->display.minimum = 10;
    PLC_EXPORT(ExpInitFieldControls)(g_page, context.get(), 8);
    EXPECT_EQ(BYTE{field->display.flags}, kHex | kDispSigned);
    EXPECT_EQ(DWORD{field->display.maximum}, 10u) << "a maximum below the minimum moves up to it";
}

}  // namespace

namespace {

// The build over the 7-byte member (data block in address byte 0): the page
// shows the data block of the data-block area, lists areas up to 3, shows its
// labels while the field has a controller address and has no node list.
// A family whose addresses name tags: the page shows no address text.
class ReferencePageNoTextTest : public ReferencePageTest {
protected:
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcGroupPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
    }
};

TEST_F(ReferencePageNoTextTest, TheAddressTextIsHiddenAndNeverAnnounced) {
    win32::DialogPilot page = open();
    EXPECT_FALSE(page.isVisible(plc::kPageAddress));
    EXPECT_EQ(page.text(plc::kPageAddress), "");
    // Code 1 announces a new address text and code 2 a chosen format. This family shows no text,
    // so the list has to consist of code 2 alone.
    g_notified.clear();
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BIT"));
    EXPECT_EQ(WORD{field->address.common.format}, kBit);
    EXPECT_EQ(g_notified, std::vector<DWORD>{2}) << "only the chosen format";
}

class ReferencePageBlockTest : public ReferencePageTest {
protected:
    // Virtual so that a derived fixture can name another plug-in and reuse the SetUp below. SetUp
    // runs on the finished object, not in its constructor, so the derived name is the one used.
    virtual const char* plugin() const { return "TestPlcBlockPlugin.dll"; }
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString(plugin()));
        ASSERT_TRUE(driver.IsValid());
        context->nodeSetup = setupOf(2);  // a model with the area "T"
        // The address is cleared first, because the base fixture filled it for another layout. In
        // this one the data block is stored in the member called node.
        field->address = {};
        field->address.reference.node = 5;  // the data block
        field->address.reference.offset = 10;
        field->address.reference.format = kWord;
        field->address.reference.area = kData;
    }
    WORD block() const { return field->address.reference.node; }
    // Enters a data block the way a user would: set the text, then let the edit lose the focus,
    // which is when the page checks and stores it.
    void typeBlock(win32::DialogPilot& page, const char* text) {
        page.setText(plc::kPageSecondNumber, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(plc::kPageSecondNumber, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(page.control(plc::kPageSecondNumber)));
    }
};

TEST_F(ReferencePageBlockTest, TheDataBlockIsShownEditedAndSpunInItsArea) {
    win32::DialogPilot page = open();
    EXPECT_EQ(page.items(plc::kPageArea), (std::vector<std::string>{"Data Words", "Markers", "Status"}))
        << "the list ends at area 3";
    EXPECT_EQ(page.text(plc::kPageSecondNumber), "5");
    for (const int id : {plc::kPageSecondNumber, plc::kPageSecondLabel, plc::kPageSecondSpin, plc::kPageSecondSpinLabel})
        EXPECT_TRUE(page.isVisible(id) && page.isEnabled(id)) << id;
    // The spin control carries the window handle of its label as a property, so the property has
    // to name that very control on this page.
    EXPECT_EQ(GetProp(page.control(plc::kPageSecondSpin), "FocHwnd"),
              reinterpret_cast<HANDLE>(page.control(plc::kPageSecondSpinLabel)));
    EXPECT_EQ(page.text(plc::kPageAddress), "DW10");
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "TestPlcBlockPlugin-FIELDREFPPG.png").string()));
    const auto spin = [&](LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(plc::kPageSecondSpin)), direction);
    };
    // The block is set to 1 first, so that a single step down crosses the lower end and wraps to
    // 99, and a step up returns to 1.
    typeBlock(page, "1");
    spin(1);
    EXPECT_EQ(block(), 99) << "below the first: the last";
    spin(0);
    EXPECT_EQ(block(), 1);
    // Blocks run from 1 to 99. "0x" reads as 0, which is below the first and wraps to the last,
    // while 100 is above the last and wraps to the first.
    const struct { const char* text; WORD block; } typed[] = {{"42", 42}, {"0x", 99}, {"100", 1}};
    for (const auto& c : typed) {
        typeBlock(page, c.text);
        EXPECT_EQ(block(), c.block) << c.text;
    }
    // The status area has no data blocks, so the number becomes 0 and its four controls have to be
    // hidden and also disabled.
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    EXPECT_EQ(block(), 0) << "an area without data blocks";
    for (const int id : {plc::kPageSecondNumber, plc::kPageSecondLabel, plc::kPageSecondSpin, plc::kPageSecondSpinLabel})
        EXPECT_FALSE(page.isVisible(id) || page.isEnabled(id)) << id;
}

TEST_F(ReferencePageBlockTest, TheAddressOnlyPageKeepsOkAndNotificationsButHasNoNodeList) {
    // Both values are set so that OK has something to clear. On this page OK takes the field's
    // link away and resets the tag index.
    field->address.record.linkFlags = 0x80;
    field->address.record.tagIndex = 9;
    win32::DialogPilot page = open();
    EXPECT_FALSE(page.isVisible(plc::kPageNodeList));
    g_notified.clear();
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BYTE(Bin)"));
    EXPECT_EQ(g_notified, (std::vector<DWORD>{1, 2}));
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(field->address.record.linkFlags, 0);
    EXPECT_EQ(WORD{field->address.record.tagIndex}, 0);
}

TEST_F(ReferencePageBlockTest, TheLabelsShowOnlyWithAControllerAddress) {
    // Class 2 has a controller address by itself, while class 3 has one only with attribute bit
    // 0x80. The two class 3 rows differ in that bit alone.
    const struct { WORD fieldClass; BYTE attribute; bool shown; } cases[] = {
        {2, 0, true}, {3, 0x80, true}, {3, 0, false},
    };
    for (const auto& c : cases) {
        field->fieldClass = c.fieldClass;
        field->attribute = c.attribute;
        win32::DialogPilot page = open();
        EXPECT_EQ(page.isVisible(plc::kPageAddressLabel), c.shown) << c.fieldClass << " " << int{c.attribute};
        EXPECT_EQ(page.isVisible(plc::kPageFormatLabel), c.shown) << c.fieldClass << " " << int{c.attribute};
        DestroyWindow(g_host);
        g_page = g_host = nullptr;
    }
}

}  // namespace

namespace {

// The block build with the family's parts of the page (see the hooked build
// in TestPlcTables.cpp): offsets in steps of 2 shown halved as "E<n>",
// "Markers" only for a network, the offset label's click, a new field's start
// at offset 20, the leave marked in address byte 20.
class ReferencePageHookedTest : public ReferencePageBlockTest {
protected:
    const char* plugin() const override { return "TestPlcHookedPlugin.dll"; }
    // Unlike open(), this calls no ExpInitFieldControls. The hooked build has to fill the page
    // while it is being attached, and tests using attach() rely on that.
    win32::DialogPilot attach() {
        EXPECT_EQ(PLC_EXPORT(AttachPLCFieldDialog)(context.get(), createPage, nullptr, 0), 1);
        win32::DialogPilot::settle();
        return win32::DialogPilot(g_page);
    }
    WORD offset() const { return field->address.reference.offset; }
    // Plays a control's message to the page, with the control's handle in lParam as a real
    // notification would have it.
    void send(int id, int code) {
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    void notify(int code) {
        NMHDR header{g_page, 0, static_cast<UINT>(code)};
        SendMessage(g_page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    }
    // The family's leave hook writes into address byte 20, so any nonzero value there means that
    // the hook ran.
    bool leftMarked() const { return field->address.bytes[20] != 0; }
};

TEST_F(ReferencePageHookedTest, TheStartFillsThePageAfterTheFamilysStartAndMovesTheFocus) {
    // Offset 10 is shown halved as E5. For a new field the family first moves the offset to 20,
    // which the page shows as E10, so the hook has to run before the page is filled. Flag bit 30
    // puts the focus into the address edit.
    const struct { DWORD newField; DWORD kindFlags; const char* offset; bool focused; } cases[] = {
        {0, 0, "E5", false}, {1, 0, "E10", false}, {0, 1u << 30, "E5", true},
    };
    for (const auto& c : cases) {
        // The new-field case leaves 20 in the field, so each pass has to start from 10 again.
        field->address.reference.offset = 10;
        context->newField = c.newField;
        context->kindFlags = c.kindFlags;
        win32::DialogPilot page = attach();
        EXPECT_EQ(page.text(plc::kPageOffset), c.offset) << "filled without the host's refresh";
        EXPECT_EQ(GetFocus() == page.control(plc::kPageAddress), c.focused) << c.kindFlags;
        DestroyWindow(g_host);
        g_page = g_host = nullptr;
    }
}

TEST_F(ReferencePageHookedTest, TheOffsetSpeaksTheFamilysNumbering) {
    win32::DialogPilot page = attach();
    // The typed number is doubled on the way in: E7 becomes 14. A text that is no number keeps the
    // old offset and is replaced by E7. E99 would be 198, beyond the last offset 40, and falls
    // back to 0.
    const struct { const char* text; WORD offset; const char* shown; } typed[] = {
        {"E7", 14, "E7"}, {"x", 14, "E7"}, {"E99", 0, "E0"},
    };
    for (const auto& c : typed) {
        page.setText(plc::kPageOffset, c.text);
        send(plc::kPageOffset, EN_KILLFOCUS);
        EXPECT_EQ(offset(), c.offset) << c.text;
        EXPECT_EQ(page.text(plc::kPageOffset), c.shown) << c.text;
    }
    SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(plc::kPageOffsetSpin)), 1);
    EXPECT_EQ(offset(), 40) << "below the first: the family's last";
    SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(plc::kPageOffsetSpin)), 0);
    EXPECT_EQ(offset(), 0);
    // The offset is changed in the field without telling the page. After the click both the field
    // and the shown text have to say 0, so the command ran and the page refreshed as well.
    field->address.reference.offset = 30;
    send(plc::kPageOffsetLabel, BN_CLICKED);
    EXPECT_EQ(offset(), 0) << "the family's command";
    EXPECT_EQ(page.text(plc::kPageOffset), "E0") << "and the refresh it asked for";
}

TEST_F(ReferencePageHookedTest, TheFamilyNamesAFormatOtherwiseInSomeAreas) {
    win32::DialogPilot page = attach();
    const auto formats = page.items(plc::kPageFormat);
    const auto named = std::find(formats.begin(), formats.end(), "Register");
    ASSERT_NE(named, formats.end());
    EXPECT_EQ(std::find(formats.begin(), formats.end(), "WORD(Bin)"), formats.end());
    // The distance from the start of the list is the line's index, so this compares the selected
    // line with the renamed one.
    EXPECT_EQ(page.selection(plc::kPageFormat), named - formats.begin()) << "the field's format stays chosen";
    // The line keeps the format id: choosing it again keeps the field a word.
    page.choose(plc::kPageFormat, static_cast<int>(named - formats.begin()));
    EXPECT_EQ(WORD{field->address.reference.format}, kWord);
    EXPECT_EQ(page.items(plc::kPageFormat), formats) << "a refresh names it the same way";
    // Another area names it as usual.
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    ASSERT_EQ(WORD{field->address.reference.area}, kStatus);
    const auto status = page.items(plc::kPageFormat);
    EXPECT_EQ(std::find(status.begin(), status.end(), "Register"), status.end());
}

TEST_F(ReferencePageHookedTest, AnAreaIsOfferedOnlyWhereTheFamilyOffersIt) {
    field->address.reference.area = kMarkers;
    field->address.reference.node = 0;
    field->address.reference.format = kBit;
    {
        win32::DialogPilot page = attach();
        const auto areas = page.items(plc::kPageArea);
        EXPECT_EQ(std::find(areas.begin(), areas.end(), "Markers"), areas.end());
        EXPECT_EQ(WORD{field->address.reference.area}, kData) << "a field in an area not offered falls back";
        DestroyWindow(g_host);
        g_page = g_host = nullptr;
    }
    // The first page moved the field to the data area, so Markers has to be set again before the
    // second page can show that it is kept.
    field->address.reference.area = kMarkers;
    context->nodeSetup.common.flags = kPlcSetupMultipleControllers;
    win32::DialogPilot page = attach();
    const auto areas = page.items(plc::kPageArea);
    EXPECT_NE(std::find(areas.begin(), areas.end(), "Markers"), areas.end());
    EXPECT_EQ(WORD{field->address.reference.area}, kMarkers);
}

TEST_F(ReferencePageHookedTest, LeavingAndActivationReachTheFamily) {
    field->address.record.linkFlags = 0x80;
    field->address.record.tagIndex = 9;
    win32::DialogPilot page = attach();
    g_notified.clear();
    ASSERT_TRUE(page.chooseText(plc::kPageFormat, "BYTE(Bin)"));
    EXPECT_EQ(g_notified, (std::vector<DWORD>{1, 2})) << "a chosen format is notified";
    // There are four ways to leave. The positive numbers go out as button commands and the
    // negative one as a notification. The mark is cleared before each, so that every way has to
    // set it by itself.
    for (const int leave : {IDOK, IDCANCEL, 480, -201}) {
        field->address.bytes[20] = 0;
        if (leave < 0) notify(leave);
        else send(leave, BN_CLICKED);
        EXPECT_TRUE(leftMarked()) << leave;
    }
    EXPECT_EQ(field->address.record.linkFlags, 0x80) << "OK has no action of the page's own";
    EXPECT_EQ(WORD{field->address.record.tagIndex}, 9);
    // The new offset is written past the page, so the old text would remain if activation did not
    // refresh: 30 has to appear as E15.
    field->address.reference.offset = 30;
    notify(-200);
    EXPECT_EQ(page.text(plc::kPageOffset), "E15") << "the page refreshes as it becomes active";
}

TEST_F(ReferencePageHookedTest, ADataBlockOutsideTheAreasNumbersTakesTheFirst) {
    win32::DialogPilot page = attach();
    // The same texts as in the block build, with one difference: "0x" reads as 0 and takes the
    // first block here, not the last. Typing and spinning therefore follow different rules in this
    // build.
    const struct { const char* text; WORD block; } typed[] = {{"42", 42}, {"0x", 1}, {"100", 1}};
    for (const auto& c : typed) {
        typeBlock(page, c.text);
        EXPECT_EQ(block(), c.block) << c.text;
    }
    SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(plc::kPageSecondSpin)), 1);
    EXPECT_EQ(block(), 99) << "the spin still wraps";
}

TEST_F(ReferencePageHookedTest, BcdTakesDecimalAndTheLimitsAreOrderedOnEveryPass) {
    constexpr BYTE kDecimalBase = 2 << 3, kHex = 3 << 3;
    // All rows run with change 0, so no base change is needed here. Hexadecimal loses its sign,
    // decimal gains one, and a BCD format turns signed hexadecimal into unsigned decimal.
    const struct { WORD format; BYTE flags; BYTE settled; } cases[] = {
        {kWord, kHex | kDispSigned, kHex},
        {kWord, kDecimalBase, kDecimalBase | kDispSigned},
        {WORD{kWord + 1}, kHex | kDispSigned, kDecimalBase},  // WORD(BCD)
    };
    attach();
    for (const auto& c : cases) {
        field->address.reference.format = static_cast<BYTE>(c.format);
        field->display.flags = c.flags;
        // The limits are put out of order in each pass, because the refresh of the previous row
        // has already raised the maximum to 10.
        field->display.maximum = 5;
        field->display.minimum = 10;
        PLC_EXPORT(ExpInitFieldControls)(g_page, context.get(), 0);
        EXPECT_EQ(BYTE{field->display.flags}, c.settled) << c.format << " " << int{c.flags};
        EXPECT_EQ(DWORD{field->display.maximum}, 10u) << c.format;
    }
}

}  // namespace

// The build over the 16-byte member whose block word holds a CPU number:
// the second number belongs to the address, so an area change keeps it.
class ReferencePageSixteenTest : public ReferencePageTest {
protected:
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcSixteenPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
        // This layout has a 4-byte format at 1, a 4-byte area at 5, the offset at 9 and the CPU
        // number at 16. The address is cleared first, so no bytes of the base fixture's layout
        // remain in between.
        field->address = uPLCADR{};
        const DWORD area = kData, format = kWord;
        const WORD offset = 10, cpu = 3;
        std::memcpy(field->address.bytes + 1, &format, 4);
        std::memcpy(field->address.bytes + 5, &area, 4);
        std::memcpy(field->address.bytes + 9, &offset, 2);
        std::memcpy(field->address.bytes + 16, &cpu, 2);
    }
    WORD cpu() const { WORD value; std::memcpy(&value, field->address.bytes + 16, 2); return value; }
    DWORD area() const { DWORD value; std::memcpy(&value, field->address.bytes + 5, 4); return value; }
};

TEST_F(ReferencePageSixteenTest, TheCpuNumberStaysThroughAnAreaChangeAndInItsRange) {
    auto page = open();
    EXPECT_EQ(page.text(plc::kPageSecondNumber), "3");
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    EXPECT_EQ(area(), kStatus);
    EXPECT_EQ(cpu(), 3) << "another area, the same CPU";
    // 9 is outside the CPU numbers 1 to 4. The checks ask only for a number within the range and
    // leave open which one the page picks.
    page.setText(plc::kPageSecondNumber, "9");
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(plc::kPageSecondNumber, EN_KILLFOCUS),
                reinterpret_cast<LPARAM>(GetDlgItem(g_page, plc::kPageSecondNumber)));
    EXPECT_GE(cpu(), 1);
    EXPECT_LE(cpu(), 4);
}

// The build over the 10-byte member with a one-byte area and a CPU id byte
// at 4: the id is the page's hexadecimal second number, wraps inside 0..255
// and is forced to 255 for model 2.
class ReferencePageCpuByteTest : public ReferencePageTest {
protected:
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcCpuBytePlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
        // The area is a single byte at 3 here, directly followed by the CPU id at 4 and the offset
        // at 5. A write one byte too wide would damage a neighbour.
        field->address = uPLCADR{};
        const WORD format = kWord, offset = 10;
        std::memcpy(field->address.bytes + 1, &format, 2);
        field->address.bytes[3] = kData;
        field->address.bytes[4] = 0x12;
        std::memcpy(field->address.bytes + 5, &offset, 2);
    }
    BYTE cpu() const { return field->address.bytes[4]; }
    BYTE area() const { return field->address.bytes[3]; }
    void enterCpu(win32::DialogPilot& page, const char* text) {
        page.setText(plc::kPageSecondNumber, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(plc::kPageSecondNumber, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(GetDlgItem(g_page, plc::kPageSecondNumber)));
    }
};

TEST_F(ReferencePageCpuByteTest, TheCpuIdIsAHexadecimalByteBesideTheArea) {
    auto page = open();
    EXPECT_EQ(page.text(plc::kPageSecondNumber), "12");
    const struct {
        const char* typed;
        BYTE stored;
    } cases[] = {{"7", 7}, {"fe", 0xFE}, {"1FF", 0}, {"FF", 0xFF}};
    for (const auto& c : cases) {
        enterCpu(page, c.typed);
        EXPECT_EQ(cpu(), c.stored) << c.typed;
        EXPECT_EQ(area(), kData) << c.typed << " wrote over the area";
    }
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    EXPECT_EQ(area(), kStatus);
    EXPECT_EQ(field->address.bytes[4], 0) << "the status area has CPU ids 0..0";
}

// The bank build edits the second number only where the area numbers them:
// the status area has the single number 0.
class ReferencePageBankTest : public ReferencePageCpuByteTest {
protected:
    void SetUp() override {
        // The parent's SetUp supplies the address with the one-byte area, and then its plug-in is
        // exchanged for the bank build.
        ReferencePageCpuByteTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcBankPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
    }
};

TEST_F(ReferencePageBankTest, TheSecondNumberIsEnabledOnlyWhereTheAreaHasARange) {
    auto page = open();
    const auto enabled = [&](int id) { return IsWindowEnabled(page.control(id)) != FALSE; };
    for (const int id : {plc::kPageSecondNumber, plc::kPageSecondLabel, plc::kPageSecondSpin})
        EXPECT_TRUE(enabled(id)) << id;
    // The status area has just the number 0, so there is nothing to edit. Going back to Data Words
    // has to enable the edit again, which shows that the state follows the area and is not set
    // once.
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    for (const int id : {plc::kPageSecondNumber, plc::kPageSecondLabel, plc::kPageSecondSpin})
        EXPECT_FALSE(enabled(id)) << id;
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Data Words"));
    EXPECT_TRUE(enabled(plc::kPageSecondNumber));
}

// The channel build: CPU id (block word at 10), channel (12) and setpoint
// group (14) each in its own edit and spin, kept within the area's ranges.
class ReferencePageChannelTest : public ReferencePageTest {
protected:
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcChannelPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
        field->address = addressOf(kData, 10, kWord);
        // CPU id 2 and channel 3 are valid, while setpoint group 9 is one above the last. The
        // first refresh has to correct only the group.
        setWord(10, 2);
        setWord(12, 3);
        setWord(14, 9);
    }
    WORD word(int at) const {
        WORD value;
        std::memcpy(&value, field->address.bytes + at, 2);
        return value;
    }
    void setWord(int at, WORD value) { std::memcpy(field->address.bytes + at, &value, 2); }
    void enter(win32::DialogPilot& page, int id, const char* text) {
        page.setText(id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    void spin(int id, LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, id)), direction);
    }
};

TEST_F(ReferencePageChannelTest, ChannelAndSetpointGroupKeepToTheirAreasRanges) {
    auto page = open();
    EXPECT_EQ(page.text(plc::kPageSecondNumber), "2");
    EXPECT_EQ(page.text(plc::kPageChannel), "3");
    EXPECT_EQ(word(14), 0) << "a setpoint group beyond 8 wraps to the first";
    EXPECT_EQ(page.text(plc::kPageSetpointGroup), "0");
    // Channels run from 1 to 4 and setpoint groups from 0 to 8. A channel above the range takes
    // the first and one below it the last: 7 gives 1 and 0 gives 4. A group text without a number
    // counts as 0.
    const struct { int id; const char* typed; int at; WORD stored; } typed[] = {
        {plc::kPageChannel, "4", 12, 4}, {plc::kPageChannel, "7", 12, 1}, {plc::kPageChannel, "0", 12, 4},
        {plc::kPageSetpointGroup, "8", 14, 8}, {plc::kPageSetpointGroup, "x", 14, 0},
    };
    for (const auto& c : typed) {
        enter(page, c.id, c.typed);
        EXPECT_EQ(word(c.at), c.stored) << c.typed;
    }
    // The typed rows left channel 4 and group 0, each at one end of its range, so a single step is
    // enough to wrap: up from 4 to 1, down from 0 to 8.
    spin(plc::kPageChannelSpin, 0);
    EXPECT_EQ(word(12), 1) << "past the last channel: the first";
    spin(plc::kPageSetpointGroupSpin, 1);
    EXPECT_EQ(word(14), 8) << "below the first group: the last";
    EXPECT_EQ(word(5), 10) << "the offset stays";
    for (const int id : {plc::kPageChannel, plc::kPageSetpointGroup})
        EXPECT_TRUE(IsWindowEnabled(page.control(id))) << id;
    // The status area has the one channel 5, shown in hexadecimal, and no setpoint group.
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    // Channel 1 is not valid in the status area, so the change of area itself has to bring in 5
    // and reset the group to 0.
    EXPECT_EQ(word(12), 5);
    EXPECT_EQ(word(14), 0);
    for (const int id : {plc::kPageChannel, plc::kPageSetpointGroup})
        EXPECT_FALSE(IsWindowEnabled(page.control(id))) << id;
    EXPECT_EQ(page.text(plc::kPageChannel), "5");
}

TEST_F(ReferencePageCpuByteTest, TheFamilyForcesTheCpuIdAtTheNextRefresh) {
    // Model 2 has to be in the context before the page opens, since the first refresh already
    // replaces the id 0x12 by 0xFF.
    context->nodeSetup = setupOf(2);
    auto page = open();
    EXPECT_EQ(cpu(), 0xFF);
    EXPECT_EQ(page.text(plc::kPageSecondNumber), "FF");
    // 7 is a valid id and would be stored for model 1. The refresh after the entry forces 0xFF
    // again, in the field and in the text.
    enterCpu(page, "7");
    EXPECT_EQ(cpu(), 0xFF);
    EXPECT_EQ(page.text(plc::kPageSecondNumber), "FF");
}

namespace {

// A family that only declares the page's number edit for its file number
// (405 with spin 418) and the offset label's text by area.
class ReferencePageFileTest : public ReferencePageTest {
protected:
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcFilePlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
        field->address = uPLCADR{};
        // In this layout the area is the word at 3, the file number the word at 6 and the element
        // the word at 8, so the address reads N7:3.
        setWord(3, 8);  // N
        setWord(6, 7);
        setWord(8, 3);
    }
    WORD word(int at) const {
        WORD value;
        std::memcpy(&value, field->address.bytes + at, 2);
        return value;
    }
    void setWord(int at, WORD value) { std::memcpy(field->address.bytes + at, &value, 2); }
    void enter(win32::DialogPilot& page, int id, const char* text) {
        page.setText(id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    void spin(int id, LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, id)), direction);
    }
};

TEST_F(ReferencePageFileTest, TheFamilysNumberEditShowsChecksAndStepsItsNumber) {
    auto page = open();
    EXPECT_EQ(page.text(plc::kPageSecondNumber), "7");
    EXPECT_EQ(page.text(plc::kPageOffsetLabel), "Element");
    EXPECT_EQ(page.text(plc::kPageOffset), "3");
    // File 7 is the default, and user files run from 9 to 255. 8 lies in the gap and 300 above the
    // end, so both return to 7. The text is compared too, because the page has to show the
    // corrected number.
    const struct { const char* typed; WORD stored; } typed[] = {{"12", 12}, {"8", 7}, {"300", 7}, {"255", 255}};
    for (const auto& c : typed) {
        enter(page, plc::kPageSecondNumber, c.typed);
        EXPECT_EQ(word(6), c.stored) << c.typed;
        EXPECT_EQ(page.text(plc::kPageSecondNumber), std::to_string(c.stored)) << c.typed;
    }
    // The last typed value is 255. Stepping up wraps to the default file 7, and the next step goes
    // to 9 and leaves out 8.
    spin(plc::kPageSecondSpin, 0);
    EXPECT_EQ(word(6), 7) << "past the last user file: the default file";
    spin(plc::kPageSecondSpin, 0);
    EXPECT_EQ(word(6), 9) << "then the first user file";
    EXPECT_EQ(word(8), 3) << "the element stays";
    EXPECT_EQ(page.text(plc::kPageAddress), "N9:3");
}

}  // namespace

// The segmented build: the segment (byte 12) and the byte-boolean flag (13)
// in the channel's and setpoint group's controls, within their areas'
// ranges; the flag's edit stays hidden and the data area lists no bits.
class ReferencePageSegmentTest : public ReferencePageTest {
protected:
    void SetUp() override {
        ReferencePageTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcSegmentPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
        field->address = uPLCADR{};
        setWord(1, kWord);
        setWord(3, kData);
        setWord(5, 10);
        // Segment 7 is beyond the data area's last segment 3, so the first refresh has something
        // to correct, while the flag 1 is valid and has to stay.
        field->address.bytes[12] = 7;
        field->address.bytes[13] = 1;
    }
    void setWord(int at, WORD value) { std::memcpy(field->address.bytes + at, &value, 2); }
    BYTE byte(int at) const { return field->address.bytes[at]; }
    void enter(win32::DialogPilot& page, int id, const char* text) {
        page.setText(id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    void spin(int id, LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, id)), direction);
    }
};

TEST_F(ReferencePageSegmentTest, SegmentAndFlagKeepToTheirAreasRangesAndTheFlagStaysHidden) {
    auto page = open();
    EXPECT_EQ(byte(12), 1) << "a segment beyond 3 wraps to the first";
    EXPECT_EQ(page.text(plc::kPageSegment), "1");
    EXPECT_EQ(page.text(plc::kPageByteBoolean), "1");
    EXPECT_TRUE(IsWindowEnabled(page.control(plc::kPageSegment)));
    EXPECT_TRUE(IsWindowEnabled(page.control(plc::kPageSegmentLabel)));
    EXPECT_TRUE(IsWindowEnabled(page.control(plc::kPageByteBoolean)));
    EXPECT_FALSE(IsWindowVisible(page.control(plc::kPageByteBoolean))) << "the flag comes with the address text";
    // Segments run from 1 to 3 and the flag is 0 or 1. A segment above the range takes the first
    // and one below it the last, so 4 gives 1 and 0 gives 3. The flag 2 returns to 0.
    const struct { int id; const char* typed; int at; BYTE stored; } typed[] = {
        {plc::kPageSegment, "3", 12, 3}, {plc::kPageSegment, "4", 12, 1}, {plc::kPageSegment, "0", 12, 3},
        {plc::kPageByteBoolean, "0", 13, 0}, {plc::kPageByteBoolean, "2", 13, 0},
    };
    for (const auto& c : typed) {
        enter(page, c.id, c.typed);
        EXPECT_EQ(byte(c.at), c.stored) << c.typed;
    }
    // The rows above end with segment 3 and flag 0, so one step up and one step down are enough to
    // wrap each of them.
    spin(plc::kPageSegmentSpin, 0);
    EXPECT_EQ(byte(12), 1) << "past the last segment: the first";
    spin(plc::kPageByteBooleanSpin, 1);
    EXPECT_EQ(byte(13), 1) << "below the first flag: the last";
    // The status area has the one segment 2 and no flag; back in the data
    // area segment and flag start at the area's first.
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    EXPECT_EQ(byte(12), 2);
    EXPECT_EQ(byte(13), 0);
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Data Words"));
    // Segment 2 of the status area would also be valid in the data area. Finding 1 shows that a
    // change of area resets the segment and does not merely check it.
    EXPECT_EQ(byte(12), 1);
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Status"));
    EXPECT_FALSE(IsWindowEnabled(page.control(plc::kPageSegment)));
    EXPECT_FALSE(IsWindowEnabled(page.control(plc::kPageSegmentLabel)));
    EXPECT_EQ(page.text(plc::kPageSegment), "2");
}

TEST_F(ReferencePageSegmentTest, BitFieldsOfTheAreaWithoutBitListKeepTheirBit) {
    setWord(1, kBit);
    // The bit is the word at 9 in this layout. Bit 5 is not the default, so its survival shows
    // that hiding the bit list does not reset it.
    setWord(9, 5);
    auto page = open();
    EXPECT_FALSE(IsWindowVisible(page.control(plc::kPageBitIndex)));
    EXPECT_FALSE(IsWindowVisible(page.control(plc::kPageBitLabel)));
    WORD bit = 0;
    std::memcpy(&bit, field->address.bytes + 9, 2);
    EXPECT_EQ(bit, 5) << "the bit stays as the address text set it";
}

// A field bound to a tag (byte 14: the tag value's bytes + 1, byte 15: a
// text) counts the tag's bits and offers the formats that fit it; the tag
// fixes segment and offset.
TEST_F(ReferencePageSegmentTest, ABoundFieldFollowsItsTagsValue) {
    const std::vector<std::string> all = {"BIT",      "BYTE(Bin)",      "BYTE(BCD)",     "WORD(Bin)",
                                          "WORD(BCD)", "DBLE WORD(Bin)", "DBLE WORD(BCD)"};
    // A tag code is the value's byte count plus 1. Code 5 is 4 bytes and 32 bits, so bit 20 stays.
    // Code 2 is 1 byte and 8 bits, so bit 12 falls back to 1. Code 1 is a bit tag with no value
    // bytes, and the bits of the 16-bit element are listed instead.
    const struct { const char* what; BYTE code, text; WORD format, bit; std::size_t bits; WORD keptBit;
                   std::vector<std::string> formats; bool numbersOpen; } cases[] = {
        {"not bound: no bit list in the data area", 0, 0, kBit, 12, 0, 12, all, true},
        {"a double word tag: 32 bits", 5, 0, kBit, 20, 32, 20, all, false},
        {"a byte tag: 8 bits, nothing wider", 2, 0, kBit, 12, 8, 1, {"BIT", "BYTE(Bin)", "BYTE(BCD)"}, false},
        {"a bit tag: the element's bits, no value format", 1, 0, kBit, 12, 16, 12, {"BIT"}, false},
        {"a text tag: no BIT", 6, 1, kWord, 0, 0, 0, {all.begin() + 1, all.end()}, false},
    };
    for (const auto& c : cases) {
        field->address.bytes[14] = c.code;
        field->address.bytes[15] = c.text;
        setWord(1, c.format);
        setWord(9, c.bit);
        auto page = open();
        EXPECT_EQ(page.items(plc::kPageBitIndex).size(), c.bits) << c.what;
        EXPECT_EQ(page.isVisible(plc::kPageBitIndex), c.bits != 0) << c.what;
        WORD bit = 0;
        std::memcpy(&bit, field->address.bytes + 9, 2);
        EXPECT_EQ(bit, c.keptBit) << c.what;
        EXPECT_EQ(page.items(plc::kPageFormat), c.formats) << c.what;
        // Only the field without a tag may edit segment and offset, since a bound field takes both
        // from its tag.
        for (const int id : {plc::kPageSegment, plc::kPageSegmentSpin, plc::kPageOffset, plc::kPageOffsetSpin})
            EXPECT_EQ(page.isEnabled(id), c.numbersOpen) << c.what << " " << id;
        EXPECT_TRUE(page.isVisible(plc::kPageSegmentSpin)) << "disabled, not hidden: " << c.what;
        DestroyWindow(g_page);
        g_page = nullptr;
    }
}

// The settled float pair: an integer 1 left in numerator and denominator
// becomes 1.0 and the limits come back as their texts read them (7
// significant digits); the common build leaves both as they are.
TEST_F(ReferencePageSegmentTest, AFloatPairIsSettledLikeAnIntegerPair) {
    constexpr WORD kFloatFormat = 9;
    // A second driver object keeps the common build loaded beside the fixture's, so the same input
    // can be run through both and the results compared.
    MECPlcDriver common;
    common.LoadDriver(CString("TestPlcPlugin.dll"));
    ASSERT_TRUE(common.IsValid());
    const auto bitsOf = [](float value) { return std::bit_cast<DWORD>(value); };
    // The floats are compared as bit patterns, which makes the check exact. The maximum 1.23456789
    // comes back from its 7-digit text as 1.234568, a different float, while 0.5 has a short exact
    // text and does not change.
    const struct { MECPlcDriver* plugin; DWORD factor, maximum; } cases[] = {
        {&driver, bitsOf(1.0f), bitsOf(1.234568f)},
        {&common, 1, bitsOf(1.23456789f)},
    };
    for (const auto& c : cases) {
        sDISPFORMAT display = field->display;
        // These are integer ones. Read as a float, the bit pattern 1 is a number close to zero and
        // not 1.0, so the settling build has to rewrite the factors.
        display.numerator = display.denominator = 1;
        DWORD maximum = bitsOf(1.23456789f), minimum = bitsOf(0.5f);
        uPLCADR address = field->address;
        std::memcpy(address.bytes + 1, &kFloatFormat, 2);
        using Validate = void (*)(sDISPFORMAT*, DWORD*, DWORD*, uPLCADR*, int, int);
        // The function is looked up by the handle of the row's own plug-in, because two modules
        // with the same export are loaded. The lookup yields an untyped pointer, so the signature
        // in the cast has to match the export exactly.
        reinterpret_cast<Validate>(GetProcAddress(c.plugin->GetHandle(), "ExpValidateMaxMin"))(
            &display, &maximum, &minimum, &address, 0, 1);
        const bool settled = c.plugin == &driver;
        EXPECT_EQ(DWORD{display.numerator}, c.factor) << settled;
        EXPECT_EQ(DWORD{display.denominator}, c.factor) << settled;
        EXPECT_EQ(maximum, c.maximum) << settled;
        EXPECT_EQ(minimum, bitsOf(0.5f)) << settled;
    }
    common.FreeDrivers();
}

namespace {

TEST_F(ReferencePageSegmentTest, AnAreaWithoutSignOffersNoSignedValues) {
    uPLCSETUP setup = setupOf(1);
    uPLCADR address = field->address;
    EXPECT_TRUE(PLC_EXPORT(ExpIsSignedUnsignedSupported)(&setup, 0, &address, 2, 2));
    setWord(3, kStatus);
    // setWord changes the field, not the local copy, so the address has to be copied again before
    // the second question.
    address = field->address;
    EXPECT_FALSE(PLC_EXPORT(ExpIsSignedUnsignedSupported)(&setup, 0, &address, 2, 2));
}

}  // namespace

namespace {

// The zero-minimum build: an unsigned pair out of order keeps the minimum as
// its maximum and starts at 0; a signed pair sets right the limit it names.
TEST_F(ReferencePageSegmentTest, LimitsOutOfOrderFallBackToZero) {
    // Each row starts with maximum 20 below minimum 50. Unsigned pairs end at 50 and 0 whichever
    // limit is named. For signed pairs the named limit gives way: the maximum rises to 50, or the
    // minimum drops to 0 and the maximum stays 20.
    const struct { BYTE flags; bool moveMaximum; DWORD maximum, minimum; } cases[] = {
        {2 << 3, true, 50, 0},
        {2 << 3, false, 50, 0},
        {(2 << 3) | kDispSigned, true, 50, 50},
        {(2 << 3) | kDispSigned, false, 20, 0},
    };
    for (const auto& c : cases) {
        sDISPFORMAT display = field->display;
        display.flags = c.flags;
        // The limits are local to the pass and set anew for each row, because the call corrects
        // them in place through the pointers.
        DWORD maximum = 20, minimum = 50;
        uPLCADR address = field->address;
        PLC_EXPORT(ExpValidateMaxMin)(&display, &maximum, &minimum, &address, 0, c.moveMaximum ? 1 : 0);
        EXPECT_EQ(maximum, c.maximum) << int{c.flags} << c.moveMaximum;
        EXPECT_EQ(minimum, c.minimum) << int{c.flags} << c.moveMaximum;
    }
}

}  // namespace
