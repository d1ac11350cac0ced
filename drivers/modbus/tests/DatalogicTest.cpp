// The barcode scanner plug-in through the driver manager: identity, address
// texts, defaults, the panel address record and the reference page.
#include "EngineFixture.h"

#include "sPROJECT.h"
#include "sTARGSETUP.h"

using namespace engine_test;

namespace {

// The values run on from 1 without gaps, so kAscii is 8 and kFloat 9; a name inserted in the
// middle would shift the ids sent to the plug-in.
enum Format : DWORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };
// The panel record counts these areas from 0: kString appears there as 0, kBuffer as 4 and
// kCommand as 5.
enum Area : DWORD { kString = 1, kLength, kError, kIdentifier, kBuffer, kCommand };

class Datalogic : public EngineMember {
protected:
    // The same number names this plug-in's pictures, P32MPLC174, further down.
    void SetUp() override { load(174); }
};

TEST_F(Datalogic, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 192u);
    EXPECT_EQ(text(1), "192.192.69");
    // The two trailing blanks belong to the expected text.
    EXPECT_EQ(text(2), "Datalogic  ");
    // 0x45 is 69, the last part of the identity text above, and 192 is the PLC type.
    expectPanelDriver(16384, 0xC0, 192, 0x45, "Datalogic v4.05");

    auto project = std::make_unique<sPROJECT>();
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    for (const WORD model : {1, 7}) {
        project->targetSetup.plcSetup[1] = static_cast<BYTE>(model);
        char controller[64] = {};
        toPanel(controller, project.get());
        EXPECT_STREQ(controller, "Datalogic Barcode-Datalogic") << "model " << model;
    }
    int ids[4] = {};
    char names[256] = {};
    auto models = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
    // With null arrays the export only reports sizes: the model count in the low word and the
    // bytes for the names in the high word. The name has 25 characters and a terminator, so the
    // result is 26 * 65536 + 1.
    const LONG sizes = models(nullptr, nullptr, nullptr);
    EXPECT_EQ(sizes & 0xFFFF, 1);
    EXPECT_EQ(sizes >> 16, static_cast<LONG>(std::strlen("Datalogic Barcode Scanner") + 1));
    // The second call fills both arrays and returns just the count, without the size in the high
    // word.
    EXPECT_EQ(models(nullptr, ids, names), 1);
    EXPECT_EQ(ids[0], 1);
    EXPECT_STREQ(names, "Datalogic Barcode Scanner");
}

TEST_F(Datalogic, AddressTextsReadAndWriteInTheScannersSyntax) {
    const uPLCSETUP setup = setupOf(1);
    const struct { const char* text; DWORD startFormat; DWORD area; WORD offset; DWORD format; DWORD bit; const char* back; }
        // Case and blanks are forgiven on input and dropped on output. The start format matters:
        // BUF12.7 keeps the bit format and stores bit 8, since stored bits count from 1, while
        // BUF12 without a bit falls back to a byte.
        accepted[] = {
            {" str 5", kByte, kString, 5, kByte, 0, "STR5"},
            {"STR38", kByte, kString, 38, kByte, 0, "STR38"},
            {"BUF550", kByte, kBuffer, 550, kByte, 0, "BUF550"},
            {"CMD", kByte, kCommand, 0, kByte, 0, "CMD"},
            {"BUF12.7", kBit, kBuffer, 12, kBit, 8, "BUF12.07"},
            {"BUF12", kBit, kBuffer, 12, kByte, 0, "BUF12"},
            {"LEN0", kByte, kLength, 0, kByte, 0, "LEN0"},
            {"ID 7", kWord, kIdentifier, 7, kByte, 0, "ID7"},  // no word in a byte cell of ID
        };
    for (const auto& c : accepted) {
        uPLCADR address = addressOf(kString, 1, c.startFormat);
        ASSERT_TRUE(parse(c.text, address, setup)) << c.text;
        EXPECT_EQ(areaOf(address), c.area) << c.text;
        EXPECT_EQ(offsetOf(address), c.offset) << c.text;
        EXPECT_EQ(formatOf(address), c.format) << c.text;
        EXPECT_EQ(bitOf(address), c.bit) << c.text;
        EXPECT_EQ(format(address, setup), c.back) << c.text;
    }
    // STR0 and STR39 enclose the valid 1 to 38, and BUF551 is one past the buffer. CMD takes no
    // number, STR needs one, and neither a trailing letter nor a semicolon in place of the point
    // is accepted.
    for (const char* refused : {"STR0", "STR39", "BUF551", "CMD5", "STR", "XYZ3", "STR5X", "BUF12;1", ""}) {
        uPLCADR address = addressOf(kBuffer, 3, kByte);
        const uPLCADR before = address;
        EXPECT_FALSE(parse(refused, address, setup)) << refused;
        // Compares the whole record, so a refused text must not alter area, format or bit either.
        EXPECT_EQ(std::memcmp(address.bytes, before.bytes, sizeof before.bytes), 0) << refused;
    }
}

TEST_F(Datalogic, ANewProjectTakesTheScannersDefaults) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    // The setup is checked after this call with 0; the field's address is checked only after the
    // later call with 4.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(setup.bytes[0], 0x16) << "9600 baud, 8 data bits, no parity, 1 stop bit";
    EXPECT_EQ(WORD{setup.common.model}, 1);
    EXPECT_EQ(WORD{setup.common.nodeId}, 1);
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    EXPECT_EQ(setup.bytes[7], 1) << "one byte per fast transfer";
    EXPECT_EQ(WORD{target->protocolNumber}, 192);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 4));
    EXPECT_EQ(areaOf(field.address), kString);
    EXPECT_EQ(offsetOf(field.address), 1);
    EXPECT_EQ(formatOf(field.address), kByte);

    // The node and byte 7 differ from the defaults checked above, so 99 and 42 in the record can
    // only come from this setup. Bytes 6 and 7 open the record, and the node sits at index 11.
    setup.bytes[6] = 1;
    setup.bytes[7] = 42;
    setup.common.nodeId = 99;
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup, nullptr);
    EXPECT_EQ(std::vector<BYTE>(record, record + 13),
              (std::vector<BYTE>{1, 42, 0, 0, 0, 0, 0, 0, 0, 0, 1, 99, 0x80}));
    // Starts zeroed, so the values found afterwards must have come out of the record.
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back, nullptr);
    EXPECT_EQ(back.bytes[6], 1);
    EXPECT_EQ(back.bytes[7], 42);
    EXPECT_EQ(WORD{back.common.nodeId}, 99);
}

TEST_F(Datalogic, PanelAddressRecordsCountBytesAndCarryTheAreaCode) {
    uPLCSETUP setup = setupOf(1);
    // This node number becomes the first byte of each expected record below.
    setup.common.nodeId = 3;
    setup.common.flags = kPlcSetupNodeIdSet;
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto toProject = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // Offsets pass unchanged, even in the string area that starts at 1: STR38 gives 38, not 37.
    // Only the bit is shifted, from 8 in the address to 7 beside the record.
    const struct { uPLCADR address; std::vector<BYTE> panel; BYTE bit; } cases[] = {
        {addressOf(kBuffer, 12, kBit, 8), {3, 4, 12, 0, 0}, 7},
        {addressOf(kString, 38, kByte), {3, 0, 38, 0, 0}, 0},
        {addressOf(kCommand, 0, kAscii), {3, 5, 0, 0, 0}, 0},
    };
    for (auto c : cases) {
        BYTE panel[8];
        // The filler shows that the export really writes the five bytes compared and the bit,
        // zeros included.
        std::memset(panel, 0xEE, sizeof panel);
        BYTE bit = 0xEE;
        ASSERT_TRUE(toPanel(panel, &c.address, &setup, &bit, 0, 1));
        EXPECT_EQ(std::vector<BYTE>(panel, panel + 5), c.panel);
        EXPECT_EQ(bit, c.bit);
        // Starts at STR1, so the area and offset of each case must be restored from the record.
        // The format is preset here and not checked afterwards.
        uPLCADR back = addressOf(kString, 1, formatOf(c.address));
        // The first byte is 1 for anything but a bit, because this scanner's cells are bytes; the
        // word registers of Compressor Controls pass 2.
        const BYTE dataForm[2] = {static_cast<BYTE>(formatOf(c.address) == kBit ? 0 : 1), bit};
        ASSERT_TRUE(toProject(&back, panel, &setup, const_cast<BYTE*>(dataForm), 1, 0));
        EXPECT_EQ(areaOf(back), areaOf(c.address));
        EXPECT_EQ(offsetOf(back), offsetOf(c.address));
        EXPECT_EQ(bitOf(back), bitOf(c.address));
    }
}

TEST_F(Datalogic, CapabilitiesFollowTheScannersTables) {
    uPLCSETUP setup = setupOf(1);
    auto readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    auto base = exportOf<decltype(&ExpIsNumericBaseSupported)>("ExpIsNumericBaseSupported");
    auto fixedPoint = exportOf<decltype(&ExpIsFixedPointSupported)>("ExpIsFixedPointSupported");
    for (DWORD area = kString; area <= kCommand; ++area) {
        // The string has no offset 0, so its probe address starts at 1. The last argument is the
        // mode: 2 gets a real answer, 1 gets false.
        uPLCADR address = addressOf(area, area == kString ? 1 : 0, kByte);
        EXPECT_TRUE(readWrite(&setup, 0, &address, 2)) << area;
        EXPECT_FALSE(readWrite(&setup, 0, &address, 1)) << "another mode answers false, area " << area;
    }
    // All three lie on the same cell, so differing answers below come from the format alone.
    uPLCADR word = addressOf(kBuffer, 0, kWord), bcd = addressOf(kBuffer, 0, kWordBcd), real = addressOf(kBuffer, 0, kFloat);
    EXPECT_TRUE(base(&setup, 0, 3, &word, 2)) << "hexadecimal WORD(Bin)";
    EXPECT_FALSE(base(&setup, 0, 3, &bcd, 2)) << "no hexadecimal BCD";
    // The argument order changes between the two exports: the base stands before the address in
    // the calls above and after it here. Base 2 is decimal and 3 hexadecimal.
    EXPECT_TRUE(fixedPoint(&setup, 0, &word, 2, 2));
    EXPECT_FALSE(fixedPoint(&setup, 0, &word, 3, 2)) << "fixed point in decimal only";
    EXPECT_TRUE(fixedPoint(&setup, 0, &real, 3, 2)) << "FLOAT in every base";
    EXPECT_FALSE(fixedPoint(&setup, 1, &word, 2, 2)) << "NUMERIC fields only";
}

TEST_F(Datalogic, MovesStayInTheAreaAndReadsAreGroupedBySixtyBytes) {
    uPLCSETUP setup = setupOf(1);
    auto move = exportOf<decltype(&MoveProjectAddress)>("MoveProjectAddress");
    uPLCADR address = addressOf(kBuffer, 540, kByte);
    // The address carries over between the two moves: 540 + 5 is 545, and 545 + 10 would be 555,
    // so the second stops at 550 and returns 2 instead of 0.
    EXPECT_EQ(move(&address, &setup, 0, 1, 5, 1), 0);
    EXPECT_EQ(offsetOf(address), 545);
    EXPECT_EQ(move(&address, &setup, 0, 1, 10, 1), 2) << "clipped at the end of the buffer";
    EXPECT_EQ(offsetOf(address), 550);

    auto optimised = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    auto blockBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    // A word takes 2 bytes whatever the field width, here 4, while text takes its width, 12. Text
    // in the length and command areas is not grouped.
    const struct { uPLCADR address; WORD width; DWORD supported; BYTE size; } cases[] = {
        {addressOf(kBuffer, 3, kWord), 4, 1, 2},
        {addressOf(kString, 1, kAscii), 12, 1, 12},
        {addressOf(kLength, 0, kAscii), 12, 0, 0},
        {addressOf(kCommand, 0, kAscii), 12, 0, 0},
    };
    for (auto c : cases) {
        tagFIELDREC field{};
        field.fieldClass = 2;
        field.width = c.width;
        field.address = c.address;
        BYTE size = 0xEE;
        EXPECT_EQ(optimised(&setup, &field, &size) != 0, c.supported != 0) << areaOf(c.address);
        // The size is compared only where grouping is supported, so the zeros in the last two rows
        // are placeholders, not expected output.
        if (c.supported) EXPECT_EQ(size, c.size) << areaOf(c.address);
        // The block size is 60 for all rows, including those that cannot be grouped.
        EXPECT_EQ(blockBytes(&setup, &field.address), 60u);
    }
}

TEST_F(Datalogic, TheReferencePageLabelsTheStringAndKeepsCommandsToTheCommandCell) {
    {
        ReferencePage page(driver, addressOf(kString, 5, kByte), setupOf(1));
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        EXPECT_EQ(pilot.text(411), "From Char");
        EXPECT_EQ(pilot.text(407), "STR5");
        EXPECT_FALSE(pilot.isVisible(405)) << "the scanner has no CPU number";
        EXPECT_TRUE(win32::renderWindowToPng(page.page(), (testsupport::dialogPictureFolder() / "P32MPLC174-FIELDREFPPG.png").string()));
        // The typed 9 does not refuse the entry: the page goes to LEN and sets offset 0. Controls
        // 404 and 411 disappear, as there is no offset to choose.
        page.enter(407, "LEN 9");
        EXPECT_EQ(areaOf(page.field->address), kLength);
        EXPECT_EQ(offsetOf(page.field->address), 0) << "the length is one cell";
        EXPECT_FALSE(pilot.isVisible(404));
        EXPECT_FALSE(pilot.isVisible(411));
        // Going on to the buffer shows that the hidden controls return and that the label follows
        // the area, from From Char to Address Offset.
        page.enter(407, "BUF7");
        EXPECT_TRUE(pilot.isVisible(404));
        EXPECT_EQ(pilot.text(411), "Address Offset");
    }
    {
        // The address handed in lies in the string area, yet the page must move it to the command
        // cell as soon as it is attached, before anything is typed.
        ReferencePage page(driver, addressOf(kString, 5, kAscii), setupOf(1), 1u << 29, 1, 2);
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(areaOf(page.field->address), kCommand) << "a command field lies in the command cell";
        EXPECT_EQ(page.pilot().text(407), "CMD");
    }
}

}  // namespace
