// The reference page of P32MPLC220 ("FIELDREFPPG2"), created through
// AttachPLCFieldDialog with a host callback and driven headlessly, and the
// limit and scaling texts the page and the host use.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SymbolAddress.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Creates the driver's field reference page and checks that its controls and the field's address
// record agree, then calls the text conversion exports directly. The fixture's open() has the
// driver call createPage, which leaves the host and page windows in two globals; the init export
// then fills the controls and a DialogPilot works them. Tests set the field's address before
// open() and read results from the controls or straight from the address bytes.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kReal };
// The values count up from 1, so kWordArea is 3 and kInteger is 6. They go into address records as
// numbers, so the order matters.
enum Area : WORD { kBoolean = 1, kByteArea, kWordArea, kDoubleWord, kShortInt, kInteger, kDoubleInt };
constexpr WORD kDateTime = 12;
// 12 lies outside the listed areas. The cast is well defined because the enum has WORD as its
// fixed underlying type.
constexpr Area kDate = static_cast<Area>(12);

// The callback is a plain function pointer and hands its parameter on to the page, so the windows
// reach the fixture through globals.
HWND g_host = nullptr;
HWND g_page = nullptr;

int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM),
               LPARAM parameter, DWORD) {
    EXPECT_STREQ(name, "FIELDREFPPG2");
    g_host = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 460, 200, nullptr, nullptr, nullptr,
                            nullptr);
    // The page gets the host as its parent, so destroying the host later takes the page with it.
    g_page = CreateDialogParam(module, name, g_host, procedure, parameter);
    return g_page ? 1 : 0;
}

// The selected line's text of a combo box.
std::string selectionText(const win32::DialogPilot& page, int id) {
    // Without a selection, or with an index past the list, the result is an empty string, so a
    // comparison fails instead of reading out of range.
    const int at = page.selection(id);
    const auto lines = page.items(id);
    return at >= 0 && at < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(at)] : std::string();
}

class CodesysPage : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(220);
        ASSERT_TRUE(driver.IsValid());
        // GHND gives zeroed memory, so what is not set below starts at 0. The context gets the
        // handle, while the tests use the locked pointer to the same block.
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
        // The windows go first, while the driver that serves the page and the field memory it
        // works on still exist.
        if (g_host) DestroyWindow(g_host);
        // The globals outlive the fixture. A stale handle would make the next open() destroy a
        // window that is already gone.
        g_page = g_host = nullptr;
        GlobalFree(fieldBlock);
        driver.FreeDrivers();
    }
    // The cast checks nothing: name and type must match the export. Passing decltype of a declared
    // function ties the type to the header.
    template <typename Proc>
    Proc call(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    win32::DialogPilot open() {
        // A test may open the page more than once. A pilot from an earlier call then refers to a
        // destroyed window and must be replaced by the one returned here.
        if (g_host) DestroyWindow(g_host);
        EXPECT_EQ(call<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog")(context.get(), createPage, nullptr, 0),
                  1);
        EXPECT_TRUE(call<decltype(&ExpInitFieldControls)>("ExpInitFieldControls")(g_page, context.get(), 0));
        win32::DialogPilot::settle();
        return win32::DialogPilot(g_page);
    }
    // The format lies at bytes 1 and 2 and the offset at bytes 5 to 8, both unaligned, hence
    // memcpy instead of a pointer cast.
    WORD format() const { WORD f; std::memcpy(&f, field->address.bytes + 1, 2); return f; }
    DWORD offset() const { DWORD o; std::memcpy(&o, field->address.bytes + 5, 4); return o; }

    MECPlcDriver driver;
    HGLOBAL fieldBlock = 0;
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
};

TEST_F(CodesysPage, ShowsTypeFormatAndPositionButNeverTheOffset) {
    // The values are area, offset, format, bit and position; a sixth, used further down, is the
    // native format. Position 1 is what checks the button kPageByte0 + 1 below.
    field->address = addressOf({kWordArea, 23, kByte, 0, 1});
    win32::DialogPilot page = open();
    const auto picture = testsupport::dialogPictureFolder() / "P32MPLC220-FIELDREFPPG2.png";
    // The picture is only written, not compared with another one.
    EXPECT_TRUE(win32::renderWindowToPng(g_page, picture.string()));
    for (const int id : {plc::kPageOffset, plc::kPageOffsetLabel, plc::kPageOffsetSpin})
        EXPECT_FALSE(page.isVisible(id)) << id;
    EXPECT_EQ(selectionText(page, plc::kPageArea), "Word");
    EXPECT_EQ(selectionText(page, plc::kPageFormat), "BYTE (Bin)");
    EXPECT_TRUE(page.isVisible(plc::kPageByte0 + 1));
    EXPECT_FALSE(page.isVisible(plc::kPageByte0 + 2)) << "a word has two bytes";
    EXPECT_TRUE(page.isChecked(plc::kPageByte0 + 1));
    // The offset is hidden, but opening the page must leave the stored one alone.
    EXPECT_EQ(offset(), 23u);

    field->address = addressOf({kDoubleWord, 23, kWord, 0, 2});
    page = open();
    EXPECT_TRUE(page.isVisible(plc::kPageWord0 + 1));
    EXPECT_TRUE(page.isChecked(plc::kPageWord0 + 1));
    EXPECT_FALSE(page.isVisible(plc::kPageByte0));
}

TEST_F(CodesysPage, AnotherDataTypeRepairsFormatAndOffset) {
    field->address = addressOf({kBoolean, 23, kBit, 3});
    win32::DialogPilot page = open();
    EXPECT_TRUE(page.isVisible(plc::kPageBitIndex));
    EXPECT_EQ(page.items(plc::kPageBitIndex).size(), 8u);
    // The choice acts on the field record at once, without an OK: the format goes from kBit to
    // kDword and the offset from 23 to 0.
    ASSERT_TRUE(page.chooseText(plc::kPageArea, "Double Integer"));
    EXPECT_EQ(format(), kDword);
    EXPECT_EQ(offset(), 0u);
    EXPECT_FALSE(page.isVisible(plc::kPageBitIndex));
}

TEST_F(CodesysPage, AFieldBoundToABitTagHasNoBitListAndAFixedFormat) {
    // Only the last value, the native format, differs between the two halves of this test. kBit
    // locks the format list, kByte leaves it free.
    field->address = addressOf({kByteArea, 23, kBit, 3, 0, kBit});
    win32::DialogPilot page = open();
    EXPECT_FALSE(page.isVisible(plc::kPageBitIndex));
    EXPECT_FALSE(page.isEnabled(plc::kPageFormat));
    field->address = addressOf({kByteArea, 23, kBit, 3, 0, kByte});
    page = open();
    EXPECT_TRUE(page.isVisible(plc::kPageBitIndex));
    EXPECT_TRUE(page.isEnabled(plc::kPageFormat));
}

// The host names the bound tag's format when it opens the page for a tag.
TEST_F(CodesysPage, TheTagsFormatNameSetsTheNativeFormat) {
    field->address = addressOf({kByteArea, 23, kBit, 3, 0, kByte});
    open();
    char bit[] = "BIT", unknown[] = "LREAL";
    // The signature is written out here, so the compiler cannot compare it with the export.
    auto init = call<void (*)(HWND, _tagDEFIELD*, WORD, char*, char*)>("ExpInitFieldControls1");
    init(g_page, context.get(), 0, nullptr, bit);
    win32::DialogPilot page(g_page);
    EXPECT_EQ(symbolOf(field->address).native, kBit);
    EXPECT_FALSE(page.isVisible(plc::kPageBitIndex));
    // The native format is still kBit from the call before, so the 0 below shows that an unknown
    // name clears it.
    init(g_page, context.get(), 0, nullptr, unknown);
    EXPECT_EQ(symbolOf(field->address).native, 0) << "a name of no format leaves none";
    EXPECT_TRUE(page.isVisible(plc::kPageBitIndex));
    call<_tagDEFIELD* (*)(_tagDEFIELD*)>("ExpResetNativeDataFormat")(context.get());
    EXPECT_EQ(symbolOf(field->address).native, 0);
}

TEST_F(CodesysPage, LimitTextsFollowDecimalsSignAndFormat) {
    auto read = call<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    auto write = call<decltype(&ExpConvertMaxMin2String)>("ExpConvertMaxMin2String");
    // With two decimals 12.5 is stored as 1250, and 1.234 as 123 because the third decimal is
    // dropped. The byte format clamps: -300 to -128 in the row with flag 4, 300 to 255 in the row
    // without it. A date and time gives 0.
    const struct { const char* text; WORD format; BYTE flags; BYTE decimals; LONG value; } cases[] = {
        {"12.5", kWord, 2 << 3 | 1, 2, 1250},  {"1.2", kWord, 2 << 3 | 1, 2, 120},
        {"12", kWord, 2 << 3 | 1, 2, 1200},    {"1.234", kWord, 2 << 3 | 1, 2, 123},
        {"-300", kByte, 2 << 3 | 4, 0, -128},  {"300", kByte, 2 << 3, 0, 255},
        {"5", kDateTime, 2 << 3, 0, 0},
    };
    for (const auto& c : cases) {
        sDISPFORMAT display{};
        display.flags = c.flags;
        display.decimals = c.decimals;
        uPLCADR address = addressOf({c.format == kDateTime ? kDate : kInteger, 0, c.format});
        // No row expects this value, so a conversion that writes nothing fails.
        DWORD value = 0xDEAD;
        std::string text = c.text;
        read(&display, &value, text.data(), &address, 0);
        // The export writes a DWORD. The cast turns 0xFFFFFF80 back into -128.
        EXPECT_EQ(static_cast<LONG>(value), c.value) << c.text;
    }
    sDISPFORMAT display{};
    display.flags = 2 << 3 | 1;
    display.decimals = 2;
    uPLCADR address = addressOf({kInteger, 0, kWord});
    char out[64] = {};
    // The way back: 5 with two decimals needs leading zeros to read 0.05.
    EXPECT_STREQ(write(&display, 5, out, &address), "0.05");
    display.flags = 2 << 3;
    address = addressOf({kDate, 0, kDateTime});
    EXPECT_STREQ(write(&display, 5, out, &address), "");

    auto scale = call<decltype(&ExpConvertString2ScaleFac)>("ExpConvertString2ScaleFac");
    address = addressOf({kInteger, 0, kWord});
    // Starts at neither 0 nor 1, so the 1 below must have been written by the export.
    DWORD factor = 7;
    char zero[] = "0";
    scale(1, &display, &factor, zero, &address);
    EXPECT_EQ(factor, 1u) << "a denominator of 0 is 1";
}

}  // namespace
