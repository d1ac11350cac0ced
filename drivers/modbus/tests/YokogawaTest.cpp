// The Yokogawa GRN plug-in through the driver manager: identity, address
// texts of both models, the CPU number, the panel address record and the
// setup's BCC option.
#include "EngineFixture.h"

#include "sPROJECT.h"
#include "sTARGSETUP.h"

using namespace engine_test;

namespace {

// The codes count on from 1, so kDwordBcd is 7. The address helpers take them as the format, and 0
// stands for an address that has no format yet.
enum Format : DWORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd };
enum Model : WORD { kGreen = 1, kFaM3 = 2 };
// The same letter means another area on each model: D is area 1 on the FA-M3 and area 4 on the
// Green series, so an area number is right only together with its model.
constexpr DWORD kD = 1, kGreenD = 4, kGreenB = 5, kX = 9, kTU = 15, kTP = 16, kCU = 19, kCS = 22;

class Yokogawa : public EngineMember {
protected:
    void SetUp() override { load(116); }
};

TEST_F(Yokogawa, NamesItselfAndItsModels) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 134u);
    EXPECT_EQ(text(1), "134.134.67");
    // The 0x43 here is 67, the last number of the identity text checked above, so the two
    // expectations change together.
    expectPanelDriver(32768, 0xC0, 134, 0x43, "Yokogawa GRN V4.03");
    auto project = std::make_unique<sPROJECT>();
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    // The last row uses model 9, which neither enumerator has, and expects the Green text. Each
    // text is padded with two blanks to 16 characters, and the string comparison counts those
    // blanks.
    const struct { BYTE model; const char* text; } cases[] = {
        {kFaM3, "YOKOGAWA-FA-M3  "}, {kGreen, "YOKOGAWA-Green  "}, {9, "YOKOGAWA-Green  "}};
    for (const auto& c : cases) {
        project->targetSetup.plcSetup[1] = c.model;
        char controller[64] = {};
        toPanel(controller, project.get());
        EXPECT_STREQ(controller, c.text);
    }
    int ids[4] = {};
    char names[256] = {};
    EXPECT_EQ(exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays")(nullptr, ids, names), 2);
    EXPECT_STREQ(names, "Green series");
    // The names lie back to back, each with its own terminator. "Green series" has 12 characters,
    // so the second name starts at names + 13.
    EXPECT_STREQ(names + std::strlen(names) + 1, "FA-M3");
}

TEST_F(Yokogawa, AddressTextsOfBothModels) {
    // startFormat is the format the address holds before parsing and format the one expected after
    // it. X201 starts with 0 and has to come out as a BIT, while the other rows keep WORD.
    const struct { WORD model; const char* text; DWORD startFormat; DWORD area; WORD offset; DWORD format; const char* back; }
        accepted[] = {
            {kFaM3, "TP100", kWord, kTP, 100, kWord, "TP100"},
            {kFaM3, "X201", 0, kX, 201, kBit, "X201"},
            {kFaM3, "CS0", kWord, kCS, 0, kWord, "CS0"},
            {kFaM3, "CS65535", kWord, kCS, 65535, kWord, "CS65535"},
            {kFaM3, "d 7", kWord, kD, 7, kWord, "D7"},
            {kGreen, "D1700", kWord, kGreenD, 1700, kWord, "D1700"},   // the whole number, so it reads back
            {kGreen, "B1600", kWord, kGreenB, 1600, kWord, "B1600"},
            {kGreen, "D5", kWord, kGreenD, 5, kWord, "D5"},            // not the FA-M3 data register
        };
    for (const auto& c : accepted) {
        // Parsing starts from area D, offset 1, so the area and offset checked below must come
        // from the text and not from the starting address.
        uPLCADR address = addressOf(kD, 1, c.startFormat);
        ASSERT_TRUE(parse(c.text, address, setupOf(c.model))) << c.text;
        EXPECT_EQ(areaOf(address), c.area) << c.text;
        EXPECT_EQ(offsetOf(address), c.offset) << c.text;
        EXPECT_EQ(formatOf(address), c.format) << c.text;
        // Formatting gives the normal spelling, not the typed one: "d 7" parses and reads back as
        // "D7".
        EXPECT_EQ(format(address, setupOf(c.model)), c.back) << c.text;
    }
    // The rows sit just past the accepted ends, such as CS65536 after CS65535 and D1701 after
    // D1700, or use an area of the other model, such as TP100 on the Green series.
    const struct { WORD model; const char* text; } refused[] = {
        {kFaM3, "D0"},  // FA-M3 registers start at 1; the Green series' D is not offered
        {kFaM3, "CS65536"}, {kFaM3, "TP"}, {kGreen, "D1701"}, {kGreen, "B0"}, {kGreen, "TP100"}, {kGreen, "X5"},
    };
    for (const auto& c : refused) {
        // No refused text holds the number 3, so an offset still at 3 afterwards shows that a
        // failed parse left it alone.
        uPLCADR address = addressOf(kD, 3, kWord);
        EXPECT_FALSE(parse(c.text, address, setupOf(c.model))) << c.text;
        EXPECT_EQ(offsetOf(address), 3) << c.text;
    }
}

TEST_F(Yokogawa, BitsAndBytesOfARegisterFollowABlank) {
    const uPLCSETUP setup = setupOf(kFaM3);
    // The bit field counts from 1 and the text from 0 with two digits, so bit 6 is written as 05.
    // Parsing "D100 05" further down must give 6 again.
    EXPECT_EQ(format(addressOf(kD, 100, kBit, 6), setup), "D100 05");
    EXPECT_EQ(format(addressOf(kD, 100, kByte, 0, 1), setup), "D100 1");
    // A relay is itself one bit, so its BIT address carries no suffix.
    EXPECT_EQ(format(addressOf(kX, 201, kBit), setup), "X201");
    uPLCADR byte = addressOf(kD, 1, kByte);
    ASSERT_TRUE(parse("D100 1", byte, setup));
    EXPECT_EQ(byte.bytes[15], 1) << "the second byte of D100";
    uPLCADR bit = addressOf(kD, 1, kBit, 1);
    ASSERT_TRUE(parse("D100 05", bit, setup));
    EXPECT_EQ(bitOf(bit), 6u);
    uPLCADR word = addressOf(kD, 1, kWord);
    ASSERT_TRUE(parse("D100 05", word, setup));
    EXPECT_EQ(formatOf(word), kWord) << "only a BIT address reads a bit";
    EXPECT_EQ(bitOf(word), 0u);
}

TEST_F(Yokogawa, RelaysThatOnlyReportAreNotWritten) {
    uPLCSETUP setup = setupOf(kFaM3);
    auto readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    // The three relay areas X, TU and CU must answer FALSE in BIT format, and the registers D and
    // TP must answer TRUE in WORD format.
    const struct { DWORD area; WORD offset; DWORD format; BOOL writable; } cases[] = {
        {kX, 1, kBit, FALSE}, {kTU, 1, kBit, FALSE}, {kCU, 1, kBit, FALSE}, {kD, 1, kWord, TRUE}, {kTP, 1, kWord, TRUE}};
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.area, c.offset, c.format);
        EXPECT_EQ(readWrite(&setup, 0, &address, 2), c.writable) << c.area;
    }
}

TEST_F(Yokogawa, TheCpuNumberTravelsInByteFourAndWithATag) {
    uPLCSETUP setup = setupOf(kFaM3);
    setup.common.nodeId = 7;
    setup.common.flags = kPlcSetupNodeIdSet;
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto toProject = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // The five panel bytes start with node id 7 and end with the CPU number. Register D100 becomes
    // byte offset 200, two bytes to a register. Relay X201 becomes byte 25, eight relays to a
    // byte, and its bit is returned apart from the record.
    const struct { uPLCADR address; std::vector<BYTE> panel; } cases[] = {
        {addressOf(kD, 100, kWord, 0, 0, 3), {7, 1, 200, 0, 3}},
        {addressOf(kD, 100, kByte, 0, 1, 2), {7, 1, 200, 0, 2}},  // bytes swap in pairs
        {addressOf(kX, 201, kBit, 0, 0, 4), {7, 13, 25, 0, 4}},
    };
    for (auto c : cases) {
        BYTE panel[8];
        // The filler 0xEE occurs in no expected record, so a byte that the export fails to write
        // shows up in the comparison.
        std::memset(panel, 0xEE, sizeof panel);
        BYTE bit = 0;
        ASSERT_TRUE(toPanel(panel, &c.address, &setup, &bit, 0, 1));
        EXPECT_EQ(std::vector<BYTE>(panel, panel + 5), c.panel);
        uPLCADR back = addressOf(kD, 1, formatOf(c.address));
        // The way back needs the bit that toPanel returned, because the record alone names only
        // the byte. The first entry is 0 for BIT and 1 for the other formats.
        const BYTE dataForm[2] = {static_cast<BYTE>(formatOf(c.address) == kBit ? 0 : 1), bit};
        ASSERT_TRUE(toProject(&back, panel, &setup, const_cast<BYTE*>(dataForm), 1, 0));
        EXPECT_EQ(areaOf(back), areaOf(c.address));
        EXPECT_EQ(offsetOf(back), offsetOf(c.address));
        EXPECT_EQ(cpuOf(back), cpuOf(c.address));
    }
    uPLCADR tag = addressOf(kTP, 9, kWord, 0, 0, 4);
    // Bytes 18 to 21 hold their own index and byte 22 a marker. As field starts zeroed, a 0 in its
    // byte 22 proves that the copy stopped after 22 bytes.
    for (BYTE i = 18; i < 22; ++i) tag.bytes[i] = i;
    tag.bytes[22] = 0x77;
    uPLCADR field{};
    exportOf<decltype(&SetToTagAddress)>("SetToTagAddress")(&field, &tag, &setup);
    EXPECT_EQ(std::memcmp(field.bytes, tag.bytes, 22), 0) << "22 bytes with the CPU number";
    EXPECT_EQ(field.bytes[22], 0);
}

TEST_F(Yokogawa, ThePageEditsTheCpuNumberWithinTheModelsRange) {
    {
        // Each page lives in a block of its own, so the FA-M3 page is gone before the Green one
        // opens.
        ReferencePage page(driver, addressOf(kD, 100, kWord, 0, 0, 2), setupOf(kFaM3));
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        EXPECT_TRUE(pilot.isVisible(405));
        EXPECT_TRUE(pilot.isEnabled(405));
        EXPECT_EQ(pilot.text(405), "2");
        EXPECT_EQ(pilot.text(407), "D100");
        EXPECT_TRUE(win32::renderWindowToPng(page.page(), (testsupport::dialogPictureFolder() / "P32MPLC116-FIELDREFPPG.png").string()));
        page.enter(405, "3");
        EXPECT_EQ(cpuOf(page.field->address), 3);
        ASSERT_TRUE(pilot.chooseText(403, "TP Curent count-down value"));
        EXPECT_EQ(areaOf(page.field->address), kTP);
        EXPECT_EQ(cpuOf(page.field->address), 3) << "another area, the same CPU";
        // 5 lies above the highest CPU number. The test asks only for a result from 1 to 4 and
        // leaves open whether the page clamps the entry or keeps the old number.
        page.enter(405, "5");
        EXPECT_GE(cpuOf(page.field->address), 1);
        EXPECT_LE(cpuOf(page.field->address), 4);
    }
    {
        ReferencePage page(driver, addressOf(kGreenD, 10, kWord, 0, 0, 1), setupOf(kGreen));
        ASSERT_TRUE(page.attached);
        EXPECT_FALSE(page.pilot().isEnabled(405)) << "the Green series has one CPU";
        EXPECT_EQ(page.pilot().text(405), "1");
    }
}

TEST_F(Yokogawa, TheSetupKeepsTheBccChoiceForFaM3Only) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[0], 0x56) << "9600 baud, 8 data bits, even parity, 1 stop bit";
    setup.common.model = kFaM3;
    // The script has to be set before DoPlc, which opens the dialog and returns only once the
    // script has closed it with OK.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Yokogawa Setup");
        EXPECT_TRUE(pilot.isChecked(547));
        EXPECT_TRUE(pilot.isEnabled(548));
        pilot.check(548, true);
        // 300 does not fit in a byte and would be cut to 44, so the 1 expected below tells the
        // replacement rule from plain truncation.
        pilot.setText(517, "300");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC116-500.png").string()));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[5], 1);
    EXPECT_EQ(WORD{setup.common.nodeId}, 1) << "a slave id outside 1 to 255 takes 1";
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup, nullptr);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[10], kFaM3);

    // The same setup goes on with its BCC byte still 1, so the disabled boxes depend on the model
    // and not on the stored choice.
    setup.common.model = kGreen;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(547));
        EXPECT_FALSE(pilot.isEnabled(548));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));

    // The sink has to exist before the dialog runs, so that the message raised by the first OK is
    // collected for the checks at the end.
    win32::MessageBoxSink boxes;
    setup.common.model = kFaM3;
    // The first OK must leave the dialog open, otherwise the script could not clear box 537 and
    // press OK again. The second OK closes it, and DoPlc succeeds.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        pilot.press(IDOK);  // no configured slave: the dialog stays open
        pilot.check(537, false);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    // Without this assertion an empty list would be indexed in the next check.
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown()[0].text,
              "There are no configured PLC Slaves. If the PLC network is enabled there must be at least one configured PLC Slave");
}

}  // namespace
