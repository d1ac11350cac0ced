// Firmware families, the model and hardware tables of the INI file, the
// transfer parameters and the hexadecimal text.
#include <cstring>
#include <gtest/gtest.h>

#include "FirmwareTables.h"
#include "HexStream.h"
#include "TransferParams.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr const char* kFixtureIni =
    "[Models2Firmware]\n"
    "ModelCode5=32\n"
    "ModelCode7=38\n"
    "ModelCode9=45\n"
    "ModelCode1023=60\n"
    "[AvailHw]\n"
    "HW32=x\n"
    "HW45=x\n"
    "HW60=x\n"
    "[HW32]\n"
    "valid=FB\n"
    "fw=13,30\n"
    "[HW45]\n"
    "valid=M\n"
    "fw=45 46\n"
    "[HW60]\n"
    "valid=FBMSTOOLONG\n"
    "fw=60,61,62,63,64,65,66,67,68,69,70,71,72,73,74,75\n";

std::vector<BYTE> identification(unsigned model, BYTE byte3) {
    std::vector<BYTE> record(65, 0);
    record[3] = byte3;
    record[60] = BYTE(model);
    record[61] = BYTE(model >> 8);
    return record;
}

DWORD answerVersion(BYTE* buffer, const char* text) {
    std::memcpy(buffer + 5, text, std::strlen(text));
    return 0;
}

class FirmwareTables : public testing::Test {
protected:
    void SetUp() override { LoadFirmwareTables(folder_.write("MirZedoDerodizur.ini", kFixtureIni).c_str()); }
    testsupport::TempFolder folder_;
};

TEST_F(FirmwareTables, TheTablesFollowTheIniFile) {
    EXPECT_EQ(ModelToHardwareTable()[5], 32);
    EXPECT_EQ(ModelToHardwareTable()[1023], 60);
    EXPECT_EQ(ModelToHardwareTable()[6], 0);
    const auto& table = HardwareCompatibilityTable();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].hardware, 32);
    EXPECT_STREQ(table[1].fw, "45 46");
    // Values are cut to their fields.
    EXPECT_STREQ(table[2].valid, "FBMSTOOLO");
    EXPECT_EQ(std::strlen(table[2].fw), 39u);
    EXPECT_EQ(table[3].hardware, 0);
}

TEST_F(FirmwareTables, AMissingFileGivesEmptyTables) {
    LoadFirmwareTables((folder_.path() / "missing.ini").c_str());
    EXPECT_EQ(ModelToHardwareTable()[5], 0);
    ASSERT_EQ(HardwareCompatibilityTable().size(), 1u);
    EXPECT_TRUE(IsHardwareVersionAllowed(32, 32, kFileFirmware));
    EXPECT_FALSE(IsHardwareVersionAllowed(32, 30, kFileFirmware));
}

TEST_F(FirmwareTables, ThePanelsHardwareNumber) {
    const auto noVersion = [](BYTE*) -> DWORD { return 1; };
    struct Case {
        unsigned model;
        BYTE byte3;
        XilinxVersionReader reader;
        int expected;
    };
    const Case cases[] = {
        {5, 'A', noVersion, 32},
        {5, '"', noVersion, 34},
        {7, 0, [](BYTE* b) { return answerVersion(b, "h50td-1"); }, 39},
        {7, 0, [](BYTE* b) { return answerVersion(b, "H50TA"); }, 38},
        {7, 0, [](BYTE* b) { return answerVersion(b, "X"); }, 38},
        {7, 41, noVersion, 41},  // no version: byte 3 decides
        {7, 0, noVersion, -1},   // ... unless it is 0
        {9, 0, noVersion, 45},
        {6, 0, noVersion, -1},   // unknown model
        {0, 0, noVersion, 0},
        {1024, 0, noVersion, -1},
        {0xFFFF, 0, noVersion, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPanelFirmwareFamily(identification(c.model, c.byte3).data(), c.reader), c.expected)
            << "model " << c.model << " byte3 " << int(c.byte3);
}

TEST_F(FirmwareTables, VersionsAreComparedAsWholeNumbers) {
    EXPECT_TRUE(IsHardwareVersionAllowed(32, 13, kFileFirmware));
    EXPECT_TRUE(IsHardwareVersionAllowed(32, 30, kFileBoot));
    EXPECT_FALSE(IsHardwareVersionAllowed(32, 3, kFileFirmware)) << "3 is not 13 nor 30";
    EXPECT_FALSE(IsHardwareVersionAllowed(32, 1, kFileFirmware));
    // A kind the record does not take falls back to the plain comparison.
    EXPECT_TRUE(IsHardwareVersionAllowed(32, 32, kFileMips));
    EXPECT_FALSE(IsHardwareVersionAllowed(32, 13, kFileMips));
    EXPECT_TRUE(IsHardwareVersionAllowed(45, 46, kFileMips));
    // A kind without a letter matches any record of the hardware.
    EXPECT_TRUE(IsHardwareVersionAllowed(45, 45, 9));
    EXPECT_FALSE(IsHardwareVersionAllowed(45, 47, 9));
    EXPECT_TRUE(IsHardwareVersionAllowed(77, 77, kFileFirmware));
}

TEST(FirmwareFamilies, FirmwareNumbersSelectTheirFamily) {
    EXPECT_EQ(FamilyOfFirmwareNumber(39), 5);
    EXPECT_EQ(FamilyOfFirmwareNumber(0), 0);
    EXPECT_EQ(FamilyOfFirmwareNumber(76), 6);
    EXPECT_EQ(FamilyOfFirmwareNumber(49), std::nullopt);
    EXPECT_EQ(FirmwareFamilyNames().size(), 7u);
    EXPECT_EQ(FirmwareFamilyNames().at(5), "FW38 (Boot 38/39/48/49)");
}

TEST(TransferParamsTable, HoldsTheEightyRowsKeyedByCommandAndFamily) {
    FillTransferParamsTable();
    EXPECT_EQ(TransferParamsTable().size(), 80u);
    TransferParams params;
    ASSERT_EQ(LookupTransferParams(CAddressKey(7, 5), params), 1);
    EXPECT_EQ(params.bankSubtype, 31);
    ASSERT_EQ(LookupTransferParams(CAddressKey(25, 0), params), 1);
    EXPECT_EQ(params.blockSize, 512u);
    EXPECT_EQ(LookupTransferParams(CAddressKey(7, 6), params), 0);
    EXPECT_EQ(LookupTransferParams(CAddressKey(34, 6), params), 0);
}

TEST(HexStream, BytesAndTextBothWays) {
    const BYTE bytes[] = {0x0A, 0xFF, 0x00};
    EXPECT_EQ(CHexStream(bytes, 3).text(), "0AFF00");
    BYTE out[4] = {0x55, 0x55, 0x55, 0x55};
    EXPECT_EQ(CHexStream("0A0B0C").GetBytes(out, 4, 2), 1);
    EXPECT_EQ(out[0], 0x0C);
    EXPECT_EQ(out[1], 0x55);
    EXPECT_EQ(CHexStream("0A0B0C").GetBytes(out, 2, 0), 3) << "the count of the text, not of the bytes written";
    EXPECT_EQ(out[1], 0x0B);
    EXPECT_EQ(out[2], 0x55);
}

TEST(HexStream, DamagedTextGivesNoBytes) {
    struct Case {
        const char* text;
        int first;
    };
    for (const Case& c : {Case{"0A0", 0}, Case{"0a", 0}, Case{"0G", 0}, Case{"0A0B", 3}, Case{"0A", -1}}) {
        BYTE out[4] = {0x55, 0x55, 0x55, 0x55};
        EXPECT_EQ(CHexStream(c.text).GetBytes(out, 4, c.first), 0) << c.text;
        EXPECT_EQ(out[0], 0x55) << c.text;
    }
}

}  // namespace
