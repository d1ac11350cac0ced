// The S5 family through the driver manager: identity, address texts, S5
// value encodings, limit texts and the panel address of P32MPLC014 and
// P32MPLC030.
#include <gtest/gtest.h>

#include "MemberFixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "eCONSTRACTION.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"
#include "win32/memory.h"
#include "_tagDEFIELD.h"
#include "tagFIELDREC.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

// The numbers run on from 1, so WORD is 3 and the timer value 9. Tests pass formats outside this
// list, such as 11 and 13, as bare numbers.
enum Format : WORD { kBit = 1, kByte, kWord, kDword, kAscii, kTimerKT, kCounterKZ, kFloatKG, kTimerValue };
enum Area : WORD { kDataBlock = 1, kInput, kOutput, kFlag, kTimer, kTimerStatus, kCounter, kCounterStatus };
// The number base sits in the display flags from bit 3 upwards, so decimal is 2 shifted by 3, or
// 16.
constexpr BYTE kDecimalBase = 2 << 3;

uPLCSETUP setupOf(WORD model) {
    uPLCSETUP setup{};
    setup.common.model = model;
    return setup;
}

// The offset counts bytes, also in data blocks: data word 5 is offset 10. The data block number
// travels in the node member and stays 0 for other areas.
uPLCADR s5Address(WORD area, WORD offset, BYTE format, BYTE block = 0, BYTE bit = 0) {
    uPLCADR address{};
    address.reference.area = area;
    address.reference.offset = offset;
    address.reference.format = format;
    address.reference.node = block;
    address.reference.bit = bit;
    return address;
}

// Wraps the driver manager's conversions so that each test passes plain values. Addresses and
// setups go in by value except in parse, whose address is the result.
class S5Member : public plctest::MemberFixture {
protected:
    std::string format(uPLCADR address, WORD model = 1) {
        uPLCSETUP setup = setupOf(model);
        char out[256] = {};
        driver.GetLogicalAddress(out, &setup, &address);
        return out;
    }
    // The cast is needed only because the driver's parameter is not const.
    bool parse(const char* input, uPLCADR& address, WORD model = 1) {
        uPLCSETUP setup = setupOf(model);
        return driver.SetLogicalTag(const_cast<char*>(input), &setup, &address) != FALSE;
    }
    DWORD limit(sDISPFORMAT d, uPLCADR address, const char* input, eCONSTRACTION action = CONSTR_CONVERT) {
        // The odd start value makes a conversion that writes nothing stand out in the comparison.
        DWORD value = 0xDEADBEEF;
        driver.ConvertString2MaxMin(&d, &value, const_cast<char*>(input), &address, action);
        return value;
    }
    std::string limitText(sDISPFORMAT d, uPLCADR address, DWORD value) {
        char out[64] = {};
        driver.ConvertMaxMin2String(&d, value, out, &address);
        return out;
    }
};

TEST_F(S5Member, MembersIdentifyThemselvesAndCarryTheirPanelDriver) {
    // Type and header protocol are separate columns because they can differ: member 26 reports
    // type 44 but carries a panel driver with protocol 20.
    const struct {
        unsigned short dll;
        BYTE type;
        const char* strings[5];
        BYTE interfaceByte;
        BYTE headerProtocol;
        BYTE version;
        const char* header;
    } members[] = {
        {14, 30, {"30.30.64", "Siemens 3964R", "5.04", "1", "5.01"}, 0xC0, 30, 0x40, "Siemens 3964R V4.00"},
        {30, 48, {"48.48.64", "DEMO Controller", "5.02", "1", "5.01"}, 0x80, 48, 0x40, "DEMO Controller 4.00"},
        {2, 20, {"20.20.72", "Simatic S5", "5.06", "1", "5.01"}, 0xC0, 20, 0x48, "Simatic S5 V4.08"},
        // The Westinghouse member carries the S5 panel driver.
        {26, 44, {"44.44.64", "Westinghouse II", "5.03", "1", "5.01"}, 0xC0, 20, 0x40, "Simatic S5 V4.00"},
        {87, 105, {"105.105.51", "Profibus DP S5", "5.05", "1", "5.01"}, 0x00, 105, 0x33, "Profibus DP S5 V3.03"},
    };
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(driver.GetPlcType(), m.type);
        for (UINT id = 1; id <= 5; ++id) EXPECT_EQ(text(id), m.strings[id - 1]) << "string " << id;
        sSPROTINFO header{};
        // This call fills in the size and the header before the data are fetched.
        EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
        char* data = nullptr;
        ASSERT_GT(driver.GetQuenBinaryResource(&data, &header), 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(static_cast<BYTE>(data[15]), m.interfaceByte);
        EXPECT_EQ(static_cast<BYTE>(data[16]), 2);
        EXPECT_EQ(header.protocol, m.headerProtocol);
        // The byte holds the major number in its high and the minor in its low four bits: 0x48
        // belongs to V4.08 and 0x33 to V3.03. The third number of string 1 is the same byte in
        // decimal, 72 and 51.
        EXPECT_EQ(header.version, m.version);
        EXPECT_STREQ(reinterpret_cast<const char*>(data + 256 + 7), m.header);
        // The resource belongs to the loaded member, so it is released before that member is
        // unloaded and the next one takes its place.
        driver.FreeQuenBinaryResource();
        driver.FreeDrivers();
    }
}

TEST_F(S5Member, TheS5LayoutAddsAFormatTheSignedChoiceAndAnEmptyControllerStringAnswer) {
    // Member 14 does not know the inverted DWORD format and answers 0, offers no signed choice,
    // and returns the length of its controller string. Member 2 knows the format as 15, offers the
    // choice for a WORD only, and returns 0 for the string.
    const struct { unsigned short dll; DWORD inverted; BOOL signedWord; DWORD stringResult; } members[] = {
        {14, 0, FALSE, std::strlen("Simatic S5-3964R Series-AG90") + 1},
        {2, 15, TRUE, 0},
    };
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetDataFormatIdFromString)>("ExpGetDataFormatIdFromString")("dword inv (bin)"),
                  m.inverted);
        uPLCSETUP setup = setupOf(1);
        const struct { BYTE format; BOOL offered; } formats[] = {
            {kWord, m.signedWord}, {kTimerKT, FALSE}, {13, FALSE} /* WORD(BCD) */, {kBit, FALSE}};
        for (const auto& f : formats) {
            uPLCADR address = s5Address(kDataBlock, 0, f.format, 10);
            EXPECT_EQ(driver.IsSignedUnsignedSupported(&setup, 0, &address, 2, 2), f.offered) << m.dll << " " << int{f.format};
        }
        auto project = std::make_unique<sPROJECT>();
        char written[64] = {};
        EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(written, project.get()),
                  m.stringResult);
        driver.FreeDrivers();
    }
}

TEST_F(S5Member, AddressTextsParseAndFormatBack) {
    load(14);
    // Data word n starts at byte 2n, with its left byte even and its right byte odd. DW5 is
    // therefore 10 and DR5 is 11. Bits 0 to 7 of a data word lie in the right byte and 8 to 15 in
    // the left, so D5.3 is byte 11 bit 3 and D5.12 is byte 10 bit 4. T7 is doubled as well, to 14.
    const struct { const char* input; WORD area; WORD offset; BYTE format; BYTE block; BYTE bit; const char* written; }
        cases[] = {
            {"db10 dw5", kDataBlock, 10, kWord, 10, 0, "DB10 DW5"},
            {"DB10 DR5", kDataBlock, 11, kByte, 10, 0, "DB10 DR5"},
            {"DB10 D5.3", kDataBlock, 11, kBit, 10, 3, "DB10 D5.3"},
            {"DB10 D5.12", kDataBlock, 10, kBit, 10, 4, "DB10 D5.12"},
            {"DB10 DR5.3", kDataBlock, 11, kByte, 10, 0, "DB10 DR5"},   // a bit after a sized mnemonic is ignored
            {"DB10 DD254", kDataBlock, 508, kDword, 10, 0, "DB10 DD254"},
            {"DB10 MW4", kFlag, 4, kWord, 10, 0, "MW4"},                 // the block is kept, not written
            {"E4.7", kInput, 4, kBit, 0, 7, "E4.7"},
            {"EW3", kInput, 3, kWord, 0, 0, "EW3"},
            {"  MW20", kFlag, 20, kWord, 0, 0, "MW20"},
            {"T7", kTimer, 14, kTimerValue, 0, 0, "T7"},
            {"ED5", kInput, 5, kDword, 0, 0, "ED5"},
        };
    for (const auto& c : cases) {
        // The start format is none that a data block text asks for, so the parser has to write the
        // format for the comparison to hold.
        uPLCADR address = s5Address(kDataBlock, 0, kTimerValue);
        ASSERT_TRUE(parse(c.input, address)) << c.input;
        EXPECT_EQ(WORD{address.reference.area}, c.area) << c.input;
        EXPECT_EQ(WORD{address.reference.offset}, c.offset) << c.input;
        EXPECT_EQ(address.reference.format, c.format) << c.input;
        EXPECT_EQ(address.reference.node, c.block) << c.input;
        // The bit is compared for bit addresses only.
        if (c.format == kBit) EXPECT_EQ(address.reference.bit, c.bit) << c.input;
        EXPECT_EQ(format(address), c.written) << c.input;
    }
}

TEST_F(S5Member, AddressTextsOutsideTheSyntaxOrTheAreaFail) {
    load(14);
    // The limits are data blocks 2 to 255 and data words 0 to 255. DD255 fails although DW255
    // would fit, because a double word also needs the word after it. The rest lack a number, use
    // an unknown mnemonic, run past the inputs or have text left over.
    for (const char* input : {"DB10 DD255", "DB1 DW5", "DB256 DW5", "DB DW5", "Q5", "DB10 DW256", "E128", "MW", "",
                              "DB10 DW5 X"}) {
        uPLCADR address = s5Address(kFlag, 3, kWord);
        // A refused text must leave the whole address untouched, not just its area and offset, so
        // all bytes are compared.
        const uPLCADR before = address;
        EXPECT_FALSE(parse(input, address)) << input;
        EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << input;
    }
}

TEST_F(S5Member, StatusAreasAreRefusedWhereTheMemberLacksThem) {
    // Calls the export directly, with a fresh setup for each text.
    auto decode = [&](const char* input, uPLCADR& address) {
        uPLCSETUP setup = setupOf(1);
        return exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString")(
            const_cast<char*>(input), nullptr, &setup, &address, 1, 1, 1);
    };
    load(14);
    uPLCADR address = s5Address(kDataBlock, 0, kWord);
    EXPECT_FALSE(decode("TS4", address));
    // The member has to be released before another is loaded into the same driver object.
    driver.FreeDrivers();
    load(30);
    EXPECT_TRUE(decode("TS4", address));
    EXPECT_EQ(WORD{address.reference.area}, kTimerStatus);
    // A status address keeps the bare timer number 4. The doubling to a byte offset happens only
    // when the address goes to the panel.
    EXPECT_EQ(WORD{address.reference.offset}, 4);
}

TEST_F(S5Member, TimesCountersAndFixedPointLimitsUseTheS5Forms) {
    load(14);
    sDISPFORMAT decimal{};
    decimal.flags = kDecimalBase;
    const uPLCADR kt = s5Address(kDataBlock, 0, kTimerKT, 10);
    const uPLCADR kz = s5Address(kDataBlock, 0, kCounterKZ, 10);
    // A KT value holds a time base in its top digit and three BCD digits below it; bases 0 to 3
    // stand for 0.01, 0.1, 1 and 10 seconds. The driver takes the finest base that fits and cuts
    // the rest: 12.34 becomes 123 * 0.1, or 0x1123, and 999.9 becomes 999 * 1, or 0x2999. An empty
    // text with CONSTR_MAXIMUM gives the largest value. KZ is four plain BCD digits.
    const struct { uPLCADR address; const char* input; eCONSTRACTION action; DWORD value; const char* shown; } cases[] = {
        {kt, "12.34", CONSTR_CONVERT, 0x1123, "12.3"},
        {kt, "5", CONSTR_CONVERT, 0x0500, "5.00"},
        {kt, "2000", CONSTR_CONVERT, 0x3200, "2000"},
        {kt, "999.9", CONSTR_CONVERT, 0x2999, "999"},
        {kt, "", CONSTR_MAXIMUM, 0x3999, "9990"},
        {kz, "", CONSTR_MAXIMUM, 0x9999, "9999"},
        {kz, "1234", CONSTR_CONVERT, 0x1234, "1234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(limit(decimal, c.address, c.input, c.action), c.value) << c.input;
        EXPECT_EQ(limitText(decimal, c.address, c.value), c.shown) << c.input;
    }

    sDISPFORMAT fixed{};
    fixed.flags = kDecimalBase | kDispSigned | kDispFixedPoint;
    fixed.decimals = 3;
    const uPLCADR word = s5Address(kDataBlock, 0, kWord, 10);
    // A negative fraction is written without the zero before the point, while the same positive
    // value has it.
    EXPECT_EQ(limitText(fixed, word, static_cast<DWORD>(-5)), "-.005");
    EXPECT_EQ(limitText(fixed, word, 5), "0.005");
    EXPECT_EQ(limitText(fixed, word, 12345), "12.345");
}

TEST_F(S5Member, StatusBitsTravelAsTwiceTheirNumberWithBit7) {
    load(30);
    uPLCSETUP setup = setupOf(1);
    uPLCADR status = s5Address(kTimerStatus, 12, kBit);
    BYTE panel[4] = {};
    BYTE bit = 0;
    exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &status, &setup, &bit, 0, 0);
    // The panel takes the offset low byte first and in bytes, so timer 12 goes out as 24, and the
    // status sits in bit 7 of that byte.
    EXPECT_EQ(panel[1] | panel[2] << 8, 24);
    EXPECT_EQ(panel[3], 6);  // the project code of Timer Status
    EXPECT_EQ(bit, 7);

    // Starting from a data block at offset 0 makes both changes visible: the area becomes Timer
    // Status and 24 is halved to 12 again.
    uPLCADR back = s5Address(kDataBlock, 0, kBit);
    const BYTE form[2] = {0, 7};
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
        &back, panel, &setup, const_cast<BYTE*>(form), 0, 4);
    EXPECT_EQ(WORD{back.reference.area}, kTimerStatus);
    EXPECT_EQ(WORD{back.reference.offset}, 12);

    // Area code 99 is unknown. The address still holds Timer Status 12 from the step before, so
    // the driver has to write the fallback of data block offset 0 itself, and the 40 is dropped.
    const BYTE unknown[4] = {0, 40, 0, 99};
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
        &back, const_cast<BYTE*>(unknown), &setup, nullptr, 0, 4);
    EXPECT_EQ(WORD{back.reference.area}, kDataBlock);
    EXPECT_EQ(WORD{back.reference.offset}, 0);
}

}  // namespace

namespace {

// Reads a little-endian word byte by byte, which also works at odd positions such as 15.
WORD wordAt(const BYTE* bytes, std::size_t at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }

TEST_F(S5Member, ANewProjectGetsDataBlock10ForFieldsAndReservedAreas) {
    load(14);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    // Set beforehand, so that the 0 expected below shows the driver clearing it and not just
    // leaving it alone.
    setup.bytes[4] = 1;  // Old RDA Compatibility
    tagFIELDREC field{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(setup.bytes[4], 0) << "a new project starts with the new reserved-area layout";
    EXPECT_EQ(WORD{setup.common.model}, 1);
    EXPECT_EQ(setup.common.serial, 6 | 1 << 4 | 2 << 5);  // index 6, 8 data bits, even parity, 1 stop bit
    EXPECT_EQ(WORD{setup.common.nodeId}, 10);
    EXPECT_EQ(field.address.reference.area, kDataBlock);
    EXPECT_EQ(field.address.reference.node, 10);
    EXPECT_EQ(field.address.reference.format, kWord);
    EXPECT_EQ(WORD{field.address.reference.offset}, 0);

    // The target record is checked by byte position, as the reserved-area records are packed and
    // start at odd and even places alike.
    const BYTE* t = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(wordAt(t, 15), 30);  // the protocol word
    // The reserved-area records in the 7-byte member: block, byte offset, format, area.
    for (const std::size_t record : {83u, 116u, 151u, 187u}) {
        EXPECT_EQ(t[record], 10) << record;
        EXPECT_EQ(t[record + 3], kWord) << record;
        EXPECT_EQ(wordAt(t, record + 5), kDataBlock) << record;
        EXPECT_EQ(wordAt(t, record + 1) % 2, 0) << record << ": data words are byte addresses";
        // Offset 510 is the start of data word 255, the last one in a block.
        EXPECT_LE(wordAt(t, record + 1), 2 * 255) << record;
    }
    // With the model's group sizes the groups lie back to back: keys (8 bytes), then the panel group.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 7));
    EXPECT_EQ(t[115], 8);
    // Both offsets count bytes, so a difference of 8 means that the second group starts four data
    // words after the first, with no gap.
    EXPECT_EQ(wordAt(t, 116 + 1) - wordAt(t, 83 + 1), 8);
}

TEST_F(S5Member, TheControllerStringNamesTheSeriesAndTheModel) {
    load(14);
    auto project = std::make_unique<sPROJECT>();
    char text[64] = {};
    // The result counts the terminating zero. An all-zero project still gets a model name, that of
    // the first model.
    EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get()),
              std::strlen("Simatic S5-3964R Series-AG90") + 1);
    EXPECT_STREQ(text, "Simatic S5-3964R Series-AG90");
    auto toProject = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    const auto modelAfter = [&](const char* stored) {
        toProject(stored, project.get());
        uPLCSETUP setup{};
        // The setup starts at byte 17 of the project record, an odd position, so it is copied out
        // instead of being read through a pointer.
        std::memcpy(&setup, reinterpret_cast<const BYTE*>(project.get()) + 17, sizeof setup);
        return WORD{setup.common.model};
    };
    // This case goes first and leaves model 2 in the project, so the 1 after the unknown text
    // shows that the driver resets the model.
    EXPECT_EQ(modelAfter("Simatic S5-3964R Series-CPU 945"), 2);
    EXPECT_EQ(modelAfter("something else"), 1);
}

}  // namespace

namespace {

TEST_F(S5Member, SetupDialogsOfTheSerialMembers) {
    const struct { unsigned short dll; const char* caption; const char* picture; } members[] = {
        {14, "Simatic S5 - PLC Setup", "P32MPLC014-500.png"},
        {30, "Demo Controller Setup", "P32MPLC030-500.png"},
        {2, "Simatic S5 - PLC Setup", "P32MPLC002-500.png"},
        {26, "Westinghouse PLC Setup", "P32MPLC026-500.png"},
    };
    for (const auto& m : members) {
        load(m.dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup = setupOf(1);
        // The script captures by reference. That holds because DoPlc runs it to the end within the
        // same pass of the loop.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), m.caption);
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                                 (testsupport::dialogPictureFolder() / m.picture).string()));
            const auto problems = win32::findLayoutProblems(pilot.dialog());
            // The message after the check is evaluated only on failure, so front() is never called
            // on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            if (m.dll == 14) {
                EXPECT_TRUE(pilot.isChecked(523));
                EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"AG90/100/115/135", "AG115 CPU 945"}));
                // The list counts from 0 and the model from 1, so entry 1 is stored as model 2.
                ASSERT_TRUE(pilot.choose(518, 1));
                pilot.check(524, true);
            }
            pilot.press(IDOK);
        });
        EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0)) << m.caption;
        if (m.dll == 14) {
            EXPECT_EQ(setup.bytes[4], 1) << "Old RDA Compatibility";
            EXPECT_EQ(WORD{setup.common.model}, 2);
        }
        driver.FreeDrivers();
    }
}

}  // namespace

namespace {

// The driver calls createPage through a plain function pointer, so the window handles reach the
// test through these two variables.
HWND g_host = nullptr;
HWND g_page = nullptr;

// Plays the host: it makes a parent window and builds the driver's page in it from the member's
// own dialog template and procedure. The result 0 tells the driver that no page came up.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM),
               LPARAM parameter, DWORD) {
    g_host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 150, nullptr, nullptr, nullptr, nullptr);
    g_page = CreateDialogParam(module, name, g_host, procedure, parameter);
    return g_page ? 1 : 0;
}

TEST_F(S5Member, TheReferencePageEditsDataBlockOffsetSideAndArea) {
    load(14);
    const HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    // The context takes the field as a global memory handle, as the host would pass it. The block
    // stays locked for the whole test, which keeps field and the reference a valid while the page
    // edits the record.
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
    field->fieldClass = 2;
    field->width = 4;
    field->display.flags = kDecimalBase;
    field->address = s5Address(kDataBlock, 10, kWord, 10);
    auto context = std::make_unique<_tagDEFIELD>();
    context->version = kDeFieldVersion;
    context->field = block;
    context->nodeSetup = setupOf(1);
    auto attach = exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog");
    ASSERT_EQ(attach(context.get(), createPage, nullptr, 0), 1);
    // The pilot can be made only after attach, because createPage sets g_page during that call.
    win32::DialogPilot page(g_page);
    win32::DialogPilot::settle();
    const sPLCADRSHORT& a = field->address.reference;
    // The page takes over a typed value when the field loses the focus, so the test sends that
    // notification itself.
    const auto lostFocus = [&](int id) {
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(page.control(id)));
    };
    const auto spin = [&](int id, LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(id)), direction);
    };

    EXPECT_EQ(page.items(403), (std::vector<std::string>{"Data Block", "Input", "Output", "Flag", "Timer", "Counter"}));
    EXPECT_EQ(page.text(405), "10");
    // The page shows the data word number, half of the stored byte offset 10.
    EXPECT_EQ(page.text(404), "5");
    EXPECT_EQ(page.text(407), "DB10 DW5");
    EXPECT_FALSE(page.isEnabled(430)) << "a WORD has no byte side";
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPLC014-FIELDREFPPG.png").string()));

    // Data block 1 is raised to 2, the lowest allowed. One step down from there wraps to 255.
    page.setText(405, "1");
    lostFocus(405);
    EXPECT_EQ(a.node, 2);
    spin(418, 1);
    EXPECT_EQ(a.node, 255) << "below 2 the data block wraps to 255";

    ASSERT_TRUE(page.chooseText(402, "BYTE(Bin)"));
    EXPECT_TRUE(page.isEnabled(430));
    // The byte format keeps the address on data word 5, and the right side adds 1 to its even
    // offset. Going back to WORD drops that 1 again.
    page.check(430, true);
    EXPECT_EQ(WORD{a.offset}, 11) << "the right byte of data word 5";
    ASSERT_TRUE(page.chooseText(402, "WORD(Bin)"));
    EXPECT_EQ(WORD{a.offset}, 10) << "a WORD stands on the even byte";

    // Five steps take data word 5 to 0 and the sixth wraps to 255, which is byte offset 510.
    spin(417, 1);
    spin(417, 1);
    spin(417, 1);
    spin(417, 1);
    spin(417, 1);
    spin(417, 1);
    EXPECT_EQ(WORD{a.offset}, 2 * 255) << "below word 0 the offset wraps to the highest start";

    // Changing the area replaces the format, offset and block together. A block or offset kept
    // from the data block would give an address that the Timer area cannot show.
    ASSERT_TRUE(page.chooseText(403, "Timer"));
    EXPECT_EQ(a.format, kTimerValue);
    EXPECT_EQ(WORD{a.offset}, 0);
    EXPECT_EQ(a.node, 0) << "only data block addresses carry a block";
    EXPECT_FALSE(page.isVisible(405));
    EXPECT_EQ(page.text(407), "T0");

    // Destroying the parent takes the page with it. This comes before the field's memory is freed,
    // since the page works on that memory.
    DestroyWindow(g_host);
    GlobalFree(block);
}

}  // namespace

namespace {

TEST_F(S5Member, CounterTimerAndFloatLimitsTakeThePanelsForms) {
    load(14);
    sDISPFORMAT display{};
    display.minimum = 0;
    display.maximum = 0x9999;  // KZ: BCD in the driver
    BYTE block[8] = {};
    auto toImage = exportOf<decltype(&ExpConvertMaxMinProject2PLC)>("ExpConvertMaxMinProject2PLC");
    auto fromImage = exportOf<decltype(&ExpConvertMaxMinPLC2Project)>("ExpConvertMaxMinPLC2Project");
    // 130 is the panel's code for KZ, 129 for KT and 131 for KG. For KZ the BCD value 0x9999 is
    // turned into the binary number 9999 on the way out and back again on the way in.
    toImage(block, &display, 2, 130, 0, nullptr);
    EXPECT_EQ(wordAt(block, 2), 9999) << "binary in the panel";
    sDISPFORMAT back{};
    fromImage(block, &back, 2, 130, 0, nullptr);
    EXPECT_EQ(back.maximum, 0x9999u);

    display.maximum = 0x1123;  // KT 12.3 s passes unchanged
    toImage(block, &display, 2, 129, 0, nullptr);
    EXPECT_EQ(wordAt(block, 2), 0x1123);

    float single = 12.5f;
    DWORD ieee;
    // The bits are copied as they are, because the panel holds a KG limit as an IEEE single, here
    // at byte 4 as the second of two 4-byte limits.
    std::memcpy(&ieee, &single, sizeof ieee);
    std::memcpy(block + 4, &ieee, sizeof ieee);
    fromImage(block, &back, 3, 131, 0, nullptr);
    // The driver's KG form is not IEEE, so the value is checked through its text instead of being
    // compared as a float.
    auto kgText = [&](DWORD value) {
        sDISPFORMAT shown{};
        shown.flags = kDecimalBase;
        shown.decimals = 1;
        return limitText(shown, s5Address(kDataBlock, 0, kFloatKG, 10), value);
    };
    EXPECT_EQ(kgText(back.maximum), "12.5") << "KG in the driver";

    const BYTE pair[2] = {0x82, 1};
    BYTE image[2] = {};
    exportOf<decltype(&ExpConvertRecDefProject2PLC)>("ExpConvertRecDefProject2PLC")(image, 0x1234, &display,
                                                                                    const_cast<BYTE*>(pair), 130);
    // BCD 0x1234 is the number 1234, which is 4 * 256 + 210, or the bytes 0x04 and 0xD2. Unlike
    // the limits above, this value puts its high byte first.
    EXPECT_EQ(image[0], 0x04) << "1234 in binary, high byte first";
    EXPECT_EQ(image[1], 0xD2);
    DWORD value = 0;
    exportOf<decltype(&ExpConvertRecDefPLC2Project)>("ExpConvertRecDefPLC2Project")(image, &value, &display,
                                                                                    const_cast<BYTE*>(pair), 130);
    EXPECT_EQ(value, 0x1234u);
}

}  // namespace

namespace {

TEST_F(S5Member, FieldsJoinOptimisedReadsAndMergedWritesByTheTables) {
    load(14);
    uPLCSETUP setup = setupOf(1);
    auto supported = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    auto writes = exportOf<decltype(&ExpIsWriteOptimizationSupported)>("ExpIsWriteOptimizationSupported");
    // The read column is a yes or no, while write gives the longest merged block in bytes, or 0
    // for no merging. The count is the size of the field: 2 for a WORD, the field width of 20 for
    // ASCII, 1 for a bit. For field class 3 the attribute bit 0x80 decides whether it is read at
    // all.
    const struct { WORD fieldClass; BYTE attribute; BYTE width; uPLCADR address; DWORD read; BYTE count; DWORD write; }
        cases[] = {
            {2, 0, 4, s5Address(kDataBlock, 0, kWord, 10), 1, 2, 60},
            {2, 0, 20, s5Address(kDataBlock, 0, kAscii, 10), 1, 20, 60},
            {2, 0, 4, s5Address(kDataBlock, 0, kBit, 10), 1, 1, 60},
            {2, 0, 4, s5Address(kDataBlock, 0, 11, 10), 0, 1, 60},  // SPC FORM 6 is never read in blocks
            {2, 0, 4, s5Address(kFlag, 0, kWord), 1, 2, 0},         // no read/write access outside data blocks
            {3, 0x00, 4, s5Address(kDataBlock, 0, kBit, 10), 0, 1, 60},  // a static attribute is not read
            {3, 0x80, 4, s5Address(kDataBlock, 0, kBit, 10), 1, 1, 60},
        };
    for (const auto& c : cases) {
        tagFIELDREC field{};
        field.fieldClass = c.fieldClass;
        field.attribute = c.attribute;
        field.width = c.width;
        field.address = c.address;
        // Filled with 0xEE before both calls, so the 0 expected after a refusal has to be written
        // by the driver.
        BYTE count = 0xEE;
        EXPECT_EQ(supported(&setup, &field, &count), c.read);
        EXPECT_EQ(count, c.read ? c.count : 0);
        count = 0xEE;
        EXPECT_EQ(writes(&setup, &field, &count), c.write);
        EXPECT_EQ(count, c.write ? c.count : 0);
    }
    uPLCADR word = s5Address(kDataBlock, 0, kWord, 10);
    EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&setup, &word), 60u);
    // Panel addresses with the data block first and the byte offset after it. Offsets 4 and 80 in
    // block 10 can share a read, but the same offset 4 in block 11 cannot.
    BYTE first[4] = {10, 4, 0, 0}, second[4] = {10, 80, 0, 0}, other[4] = {11, 4, 0, 0};
    auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    EXPECT_EQ(compatible(first, second), 1u);
    EXPECT_EQ(compatible(first, other), 0u) << "another data block";
    DWORD length = 0;
    // Offset 80 comes back as the result, and the length goes out through the last argument.
    EXPECT_EQ(exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt")(second, &setup, 4,
                                                                                                    1, &length),
              80u);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "SetMaxOptMsgLen"), nullptr) << "not an export of this family";
}

}  // namespace

namespace {

TEST_F(S5Member, TheProfibusMemberKeepsAPanelNode) {
    load(87);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    // Set to 1 to show that this member keeps it, while member 14 clears the same byte for a new
    // project.
    setup.bytes[4] = 1;
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[8], 3) << "panel node";
    EXPECT_EQ(setup.bytes[9], 1) << "second node value";
    EXPECT_EQ(setup.bytes[4], 1) << "the reserved-area mode is left as it was";

    // A stored node of 1 is below the lowest value of 3, so the dialog has to correct it when it
    // opens.
    setup.bytes[8] = 1;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Profibus DP S5 PLC Setup ");
        EXPECT_EQ(pilot.text(534), "3") << "a node below 3 shows as 3";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC087-500.png").string()));
        // The upper limit is applied when OK stores the node: 200 becomes 127.
        pilot.setText(534, "200");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[8], 127);

    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                        nullptr);
    EXPECT_EQ(record[2], 127) << "the panel node travels in the protocol parameters";
    uPLCADR word = s5Address(kDataBlock, 0, kWord, 10);
    // This member merges at most 20 bytes, against 60 for member 14 with the same kind of address.
    EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&setup, &word), 20u);
}

}  // namespace
