// The easy800 plug-in loaded from the program folder through the driver
// manager: identity, address texts both ways, neutral addresses, read
// blocks, defaults, the setup dialog and the reference page.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace {

// Loads the plug-in and checks it from outside, through the driver object and its exported
// functions. The helpers easyAddress and slave build the inputs, and most tests walk a table of
// cases and name the failing one in the message. The fixture loads the plug-in again for each
// test, so no test relies on another having run. The format numbers are repeated here instead of
// taken from the family header, so a change there must be made here too.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword };
constexpr unsigned short kPlugin = 193;

// Bits count from 1, and 0 means that no bit is named. The element goes to byte 10, where the
// plug-in's address layout keeps it; what is not passed in stays zero.
uPLCADR easyAddress(WORD area, WORD offset, WORD format, WORD bit = 0, BYTE element = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    address.bytes[10] = element;
    return address;
}

// Sets the flag that marks the node ID as given, which the defaults test also expects to find in a
// new project's setup.
uPLCSETUP slave(WORD id) {
    uPLCSETUP setup{};
    setup.common.model = 1;
    setup.common.nodeId = id;
    setup.common.flags = kPlcSetupNodeIdSet;
    return setup;
}

class Easy800 : public plctest::MemberFixture {
protected:
    // Runs before each test on a new fixture object, so a test cannot see addresses or settings
    // left by an earlier one.
    void SetUp() override { load(kPlugin); }
};

TEST_F(Easy800, IdentifiesItselfAndCarriesTheSerialDriver) {
    EXPECT_EQ(driver.GetPlcType(), 211);
    // The high numbers check the ends of the numbered runs: bit texts are 1000 plus the bit, so
    // 1032 is bit 32, and the last field names are 1700 + 24 and 1750 + 24.
    const struct { UINT id; const char* text; } strings[] = {
        {1, "211.211.72"}, {2, "Moeller easy800"}, {3, "5.07"}, {4, ""}, {5, "5.01"},
        {50, "The Attached Panel is made for Moeller easy800 PLCs but the Current Project Specifies a Different Type"},
        {301, "1) Moeller easy800"}, {607, "I+R"}, {617, "CP"}, {1001, "01"}, {1032, "32"}, {1700, "Q1"},
        {1701, "Ch A: ON: Minute"}, {1724, "Ch D: OFF: Day"}, {1774, "Ch D: OFF: Year"},
    };
    // EXPECT is used so that one wrong string does not hide the others, and the message gives its
    // number.
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
    expectPanelDriver(0xC0, 211, 0x48, "Moeller easy800 v4.8");
}

TEST_F(Easy800, AddressesAreWrittenWithTheSlaveFirst) {
    // The leading 1 is the slave ID from the setup. Areas with a single offset leave the offset
    // out, so the 2 in "1 IA2" is the element, while "1 FB HW3 12" has element 3 and then offset
    // 12.
    const struct { uPLCADR address; const char* written; } cases[] = {
        {easyAddress(1, 0, kBit, 5), "1 I 05"},
        {easyAddress(5, 12, kBit), "1 M12"},
        {easyAddress(21, 7, kWord), "1 MW7"},
        {easyAddress(21, 7, kBit, 3), "1 MW7 03"},
        {easyAddress(7, 3, kBit, 12), "1 I3 12"},
        {easyAddress(11, 0, kWord, 0, 2), "1 IA2"},
        {easyAddress(23, 12, kByte, 0, 3), "1 FB HW3 12"},
        {easyAddress(17, 0, kByte, 0, 3), "1 CT BYTE 3"},
        {easyAddress(2, 0, kBit, 17), "1 Q"},  // a bit beyond the element names none
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.address, slave(1)), c.written) << c.written;
}

// What a typed text becomes, from the field's current area.
TEST_F(Easy800, TypedTextsTakeTheCurrentAreaFirst) {
    // The first two rows show why the current area counts: the same "I 05" is bit 5 in area 1 but
    // offset 5 in area 7. In the third row the missing blank moves the text from area 1 to area 7.
    const struct {
        WORD currentArea;
        WORD currentFormat;
        const char* input;
        WORD area, offset, format, bit;
        BYTE element;
    } cases[] = {
        {1, kBit, "I 05", 1, 0, kBit, 5, 0},
        {7, kBit, "I 05", 7, 5, kDword, 0, 0},
        {1, kBit, "I05", 7, 5, kDword, 0, 0},
        {20, kByte, "ct byte 3", 17, 0, kByte, 0, 3},
        {20, kByte, "M12", 5, 12, kBit, 0, 0},
        {5, kBit, "MW7", 21, 7, kWord, 0, 0},
        {20, kWord, "MW7 03", 21, 7, kBit, 3, 0},
        {20, kByte, "  fb hy2 24", 24, 24, kByte, 0, 2},
        {20, kWord, "IA4", 11, 0, kWord, 0, 4},
        {20, kBit, "Q 8", 2, 0, kBit, 8, 0},
    };
    uPLCSETUP setup = slave(1);
    for (const auto& c : cases) {
        // The address starts at offset 1, so the rows that expect offset 0 prove that the parser
        // writes the offset even in areas that have only one.
        uPLCADR address = easyAddress(c.currentArea, 1, c.currentFormat);
        // A refused text ends the test here, because the checks below would only compare the
        // starting address.
        ASSERT_TRUE(parse(c.input, address, setup)) << c.input;
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.input;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.input;
        EXPECT_EQ(WORD{address.common.format}, c.format) << c.input;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.input;
        EXPECT_EQ(address.bytes[10], c.element) << c.input;
    }
}

TEST_F(Easy800, TextsOutsideTheAreasAreRefusedAndLeaveTheAddress) {
    // Many of these lie one step outside a range: M runs from 1 to 96, FB HY offsets end at 24, FB
    // HW instances at 32 and IA elements at 4. "1 I 05" shows that the slave number is written but
    // not accepted back, MB lacks its offset, and RN and CP are areas that are not offered.
    for (const char* input : {"1 I 05", "M0", "M97", "FB HY2 25", "FB HW33 1", "IA5", "MW7 33", "MW7X", "MB", "RN0",
                              "CP", "", "   ", "MW99999999"}) {
        // Area 20 with offset 4 is a valid start that differs from what the texts name, so a
        // parser that wrote part of its result before refusing would be caught.
        uPLCADR address = easyAddress(20, 4, kByte);
        uPLCSETUP setup = slave(1);
        EXPECT_FALSE(parse(input, address, setup)) << input;
        EXPECT_EQ(WORD{address.common.area}, 20) << input;
        EXPECT_EQ(WORD{address.common.offset}, 4) << input;
    }
}

TEST_F(Easy800, NeutralAddressesCarryTheElement) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    ASSERT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 5u);
    // The positions follow from the bias. M12 is the twelfth marker bit, so 11 bits precede it,
    // which is byte 1 and bit 3; MW7 has six words before it and starts at byte 12. FB HW has no
    // bias and keeps offset 12.
    const struct { uPLCADR address; BYTE code; WORD position; BYTE bit; BYTE element; } cases[] = {
        {easyAddress(5, 12, kBit), 4, 1, 3, 0},      // markers count from 1
        {easyAddress(21, 7, kWord), 101, 12, 0, 0},
        {easyAddress(11, 0, kWord, 0, 2), 8, 0, 0, 2},
        {easyAddress(23, 12, kByte, 0, 3), 200, 12, 0, 3},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = slave(3);
        uPLCADR address = c.address;
        // The fill shows which bytes the call writes. Expected zeros must really have been stored,
        // and the sixth byte must keep 0xEE because a neutral address is five bytes long.
        BYTE panel[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 1), 1u);
        EXPECT_EQ(panel[0], 3);
        EXPECT_EQ(panel[1], c.code);
        // The position is stored low byte first.
        EXPECT_EQ(panel[2] | panel[3] << 8, c.position) << int{c.code};
        EXPECT_EQ(bit, c.bit) << int{c.code};
        EXPECT_EQ(panel[4], c.element) << int{c.code};
        EXPECT_EQ(panel[5], 0xEE);

        // The bit of a bit area comes back with its data form.
        BYTE form[2] = {static_cast<BYTE>(c.address.common.format == kBit ? 0 : 1), c.bit};
        uPLCADR back{};
        // The length of 5 matters: the element is taken from byte 4 only when the panel address is
        // at least that long, and is 0 otherwise.
        ASSERT_EQ(fromPanel(&back, panel, &setup, form, 0, 5), 1u);
        EXPECT_EQ(WORD{back.common.area}, WORD{c.address.common.area}) << int{c.code};
        EXPECT_EQ(WORD{back.common.offset}, WORD{c.address.common.offset}) << int{c.code};
        EXPECT_EQ(back.bytes[10], c.element) << int{c.code};
    }
    // A code no offered area carries falls back to the first marker byte.
    uPLCSETUP setup = slave(0);
    // The position 7 is dropped along with the unknown code: the result is offset 1, the lowest of
    // area 20.
    BYTE unknown[5] = {0, 250, 7, 0, 0};
    uPLCADR back{};
    fromPanel(&back, unknown, &setup, nullptr, 0, 5);
    EXPECT_EQ(WORD{back.common.area}, 20);
    EXPECT_EQ(WORD{back.common.offset}, 1);
}

TEST_F(Easy800, ReadBlocksKeepToOneElementAndTheAreasLimit) {
    auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    // Node, area code and element decide whether two addresses may share a block. Bytes 2 and 3
    // hold the offset and are not compared.
    BYTE first[5] = {1, 8, 0, 0, 2}, second[5] = {1, 8, 0, 0, 2};
    EXPECT_EQ(compatible(first, second), 1u);
    // Everything else is still equal, so the element alone has to keep the two apart.
    second[4] = 3;
    EXPECT_EQ(compatible(first, second), 0u);
    auto readBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    // These are the block limits from the area table, with the 0 of areas 5 and 17 included as a
    // value the export must pass on unchanged.
    const struct { WORD area; DWORD bytes; } limits[] = {{1, 2}, {5, 0}, {6, 1}, {7, 4}, {20, 32}, {17, 0}, {24, 32}};
    uPLCSETUP setup = slave(1);
    for (const auto& l : limits) {
        uPLCADR address = easyAddress(l.area, 0, kByte);
        EXPECT_EQ(readBytes(&setup, &address), l.bytes) << l.area;
    }
}

TEST_F(Easy800, ANewProjectStartsOnTheMarkerBytesOfSlave0) {
    auto target = std::make_unique<sTARGSETUP>();
    // The setup and the field start as zeros, so the nonzero values checked below must come from
    // InitPlcDefaults.
    uPLCSETUP setup{};
    tagFIELDREC field{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(WORD{setup.common.model}, 1);
    EXPECT_EQ(setup.common.serial, 7 | 1 << 4);  // 19200 baud, 8 data bits, no parity, one stop bit
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    EXPECT_EQ(WORD{field.address.common.area}, 20);
    EXPECT_EQ(WORD{field.address.common.format}, kByte);
    EXPECT_EQ(WORD{field.address.common.offset}, 1);

    auto project = std::make_unique<sPROJECT>();
    char text[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get());
    EXPECT_STREQ(text, "Moeller easy800-Moeller easy800");

    uPLCSETUP station = slave(5);
    BYTE record[13];
    // Without the fill, the ten zero bytes expected below could pass by chance although nothing
    // had written them.
    std::memset(record, 0xEE, sizeof record);
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &station,
                                                                                                       nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(record[i], 0) << i;
    EXPECT_EQ(record[10], 1);
    // Read low byte first, the last two bytes hold slave 5 in the low byte and 0x80 in the high
    // one.
    EXPECT_EQ(record[11] | record[12] << 8, 0x8005);
}

TEST_F(Easy800, TheSetupDialogKeepsTheSlaveIdInItsRange) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = slave(3);
    // The script is set before DoPlc is called, since that call opens the dialog and the script
    // has to be waiting to work it and press OK.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Moeller easy800 - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC193-500.png");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) Moeller easy800"}));
        EXPECT_EQ(pilot.text(517), "3");
        // 9 is the first ID above the range.
        pilot.setText(517, "9");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.nodeId}, 0) << "a slave ID outside 0-8 becomes 0";
}

TEST_F(Easy800, TheReferencePageShowsElementsAndFunctionBlockFields) {
    {
        // FB HW3 with offset 2 is a function-block address, so the field list replaces the address
        // text and its selected index equals the offset.
        plctest::ReferencePage page(driver.GetHandle(), easyAddress(23, 2, kByte, 0, 3), slave(1));
        ASSERT_TRUE(page.attached);
        plctest::picture(plctest::g_page, "P32MPLC193-FIELDREFPPG.png");
        auto pilot = page.pilot();
        EXPECT_FALSE(pilot.isVisible(407));
        EXPECT_FALSE(pilot.isVisible(404));
        ASSERT_TRUE(pilot.isVisible(430));
        const auto fields = pilot.items(430);
        ASSERT_EQ(fields.size(), 25u);
        EXPECT_EQ(fields.front(), "Q1");
        EXPECT_EQ(pilot.selection(430), 2);
        EXPECT_EQ(pilot.text(414), "FB Field:");
        EXPECT_EQ(pilot.text(412), "Instance:");
        EXPECT_EQ(pilot.text(405), "3");
        // Choosing an entry runs the command hook, which stores the entry's code as the offset.
        ASSERT_TRUE(pilot.choose(430, 12));
        EXPECT_EQ(WORD{page.field->address.common.offset}, 12);
        // One step of the spin beside the second number raises the instance from 3 to 4 and must
        // reach byte 10 of the field's address.
        page.spin(418, 0);
        EXPECT_EQ(page.field->address.bytes[10], 4);
    }
    {
        // The opposite case: IA has one offset but four elements, so the offset spin is hidden and
        // the second number is shown.
        plctest::ReferencePage page(driver.GetHandle(), easyAddress(11, 0, kWord, 0, 2), slave(1));
        ASSERT_TRUE(page.attached);
        const auto pilot = page.pilot();
        EXPECT_TRUE(pilot.isVisible(407));
        EXPECT_FALSE(pilot.isVisible(417)) << "the analog inputs have one offset";
        EXPECT_TRUE(pilot.isVisible(405));
        EXPECT_EQ(pilot.text(412), "Element:");
        // The typed text moves the field to another area, and the controls must follow: the
        // element disappears and the offset spin comes back.
        page.enter(407, "MW7 03");
        EXPECT_EQ(WORD{page.field->address.common.area}, 21);
        EXPECT_FALSE(pilot.isVisible(405)) << "the marker words have no element";
        EXPECT_TRUE(pilot.isVisible(417));
    }
    {
        // The Q element has 16 bits, but the page offers 8.
        plctest::ReferencePage page(driver.GetHandle(), easyAddress(2, 0, kBit, 1), slave(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().items(428).size(), 8u) << "the outputs' bits the panel reads";
    }
}

}  // namespace
