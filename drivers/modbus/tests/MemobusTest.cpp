// The Yaskawa Memobus plug-in through the driver manager: identity, the
// address texts of its five areas, write access, the shared coil space and
// the byte pairs of the registers in the panel address record, the read
// block helpers and the models' slave ids.
#include "EngineFixture.h"
#include "TenByteFixture.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"

using engine_test::EngineMember;
using engine_test::ReferencePage;
using namespace ten_byte;

namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
enum Area : WORD { kO = 1, kN, kI, kZ, kW };

class Memobus : public EngineMember {
protected:
    void SetUp() override { load(38); }
};

TEST_F(Memobus, NamesItselfAndItsModels) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 56u);
    EXPECT_EQ(text(1), "56.56.64");
    EXPECT_EQ(text(2), "Yaskawa     ");
    expectPanelDriver(32768, 0xC0, 56, 0x40, "Yaskawa V4.00");
    auto project = std::make_unique<sPROJECT>();
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    const struct { BYTE model; const char* text; } cases[] = {
        {2, "Yaskawa-Memocon-SC U84"}, {4, "Yaskawa-Memocon-SC GL20"}, {9, "Yaskawa-Memocon-SC GL60S"}};
    for (const auto& c : cases) {
        project->targetSetup.plcSetup[1] = c.model;
        char controller[64] = {};
        toPanel(controller, project.get());
        EXPECT_STREQ(controller, c.text);
    }
}

TEST_F(Memobus, AddressTextsOfTheFiveAreas) {
    const struct { const char* text; WORD startFormat; WORD area; WORD offset; WORD format; WORD bit; const char* back; }
        accepted[] = {
            {"W1", kWord, kW, 1, kWord, 0, "W1"},        {"W2048", kWord, kW, 2048, kWord, 0, "W2048"},
            {"O12", kWord, kO, 12, kBit, 0, "O12"},      {"N1536", kBit, kN, 1536, kBit, 0, "N1536"},
            {"I5", kBit, kI, 5, kBit, 0, "I5"},          {"Z128", kWord, kZ, 128, kWord, 0, "Z128"},
            {"W10.00", kBit, kW, 10, kBit, 1, "W10.00"}, {"w10.15", kBit, kW, 10, kBit, 16, "W10.15"},
        };
    for (const auto& c : accepted) {
        uPLCADR address = addressOf(kW, 7, c.startFormat);
        ASSERT_TRUE(parse(c.text, address, setupOf(1))) << c.text;
        EXPECT_EQ(areaOf(address), c.area) << c.text;
        EXPECT_EQ(offsetOf(address), c.offset) << c.text;
        EXPECT_EQ(formatOf(address), c.format) << c.text;
        EXPECT_EQ(bitOf(address), c.bit) << c.text;
        EXPECT_EQ(format(address, setupOf(1)), c.back) << c.text;
    }
    for (const char* refused : {"O0", "O513", "N0", "N1537", "I513", "Z129", "W0", "W2049", "X1"}) {
        uPLCADR address = addressOf(kW, 7, kWord);
        EXPECT_FALSE(parse(refused, address, setupOf(1))) << refused;
        EXPECT_EQ(offsetOf(address), 7) << refused;
    }
}

TEST_F(Memobus, CoilsAndDataRegistersAreWritten) {
    auto readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    uPLCSETUP setup = setupOf(1);
    const struct { uPLCADR address; WORD type; BOOL writable; } cases[] = {
        {addressOf(kW, 1, kWord), 0, TRUE},  {addressOf(kZ, 1, kWord), 0, FALSE}, {addressOf(kO, 1, kBit), 1, TRUE},
        {addressOf(kN, 1, kBit), 0, TRUE},   {addressOf(kI, 1, kBit), 0, FALSE},  {addressOf(kW, 1, kAscii), 2, TRUE},
    };
    for (const auto& c : cases) {
        uPLCADR address = c.address;
        EXPECT_EQ(readWrite(&setup, c.type, &address, 2), c.writable) << areaOf(c.address) << " row " << c.type;
    }
}

TEST_F(Memobus, CoilsShareOneSpaceAndRegistersSwapTheirBytes) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = setupOf(1);
    const struct { uPLCADR address; BYTE code; WORD position; BYTE bit; } cases[] = {
        {addressOf(kO, 1, kBit), 2, 0, 0},
        {addressOf(kO, 512, kBit), 2, 511, 7},
        {addressOf(kN, 1, kBit), 2, 512, 0},
        {addressOf(kN, 1536, kBit), 2, 2047, 7},
        {addressOf(kI, 10, kBit), 1, 9, 1},
        {addressOf(kW, 1, kWord), 3, 0, 0},
        {addressOf(kZ, 3, kWord), 4, 4, 0},
        {addressOf(kW, 1, kBit, 1), 3, 1, 0},   // the low byte of the pair
        {addressOf(kW, 1, kBit, 10), 3, 0, 1},  // the high byte
    };
    for (const auto& c : cases) {
        BYTE panel[6] = {};
        BYTE bit = 0xEE;
        uPLCADR address = c.address;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 2), 1u);
        EXPECT_EQ(panel[1], c.code) << areaOf(c.address) << offsetOf(c.address);
        EXPECT_EQ(panel[2] | panel[3] << 8, c.position) << areaOf(c.address) << offsetOf(c.address);
        EXPECT_EQ(bit, c.bit) << areaOf(c.address) << offsetOf(c.address);
        uPLCADR back{};
        const BYTE dataForm[2] = {static_cast<BYTE>(formatOf(c.address) == kBit ? 0 : 2), bit};
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(dataForm), 0, 5), 1u);
        EXPECT_EQ(areaOf(back), areaOf(c.address)) << offsetOf(c.address);
        EXPECT_EQ(offsetOf(back), offsetOf(c.address)) << areaOf(c.address);
        if (formatOf(c.address) == kBit && areaOf(c.address) >= kZ) EXPECT_EQ(bitOf(back), bitOf(c.address));
    }
    // A coil beyond the space lands in the default area.
    BYTE beyond[6] = {0, 2, 0x00, 0x08, 0, 0};
    uPLCADR back{};
    fromPanel(&back, beyond, &setup, nullptr, 0, 5);
    EXPECT_EQ(areaOf(back), kW);
    EXPECT_EQ(offsetOf(back), 1);
}

TEST_F(Memobus, ReadBlocksCountBytes) {
    auto byteOffset = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    auto blockStart = exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt");
    auto blockBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    uPLCSETUP setup = setupOf(1);
    BYTE coil[5] = {1, 2, 0x0D, 0x02, 0};  // coil 525
    BYTE reg[5] = {1, 3, 0x0D, 0x02, 0};
    DWORD length = 0;
    EXPECT_EQ(byteOffset(coil, &setup, 3, 0, &length), 525u / 8);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(byteOffset(reg, &setup, 3, 0, &length), 525u);
    BYTE out[5] = {9, 9, 9, 9, 9};
    ASSERT_EQ(blockStart(out, coil, &setup), 1u);
    EXPECT_EQ(out[2] | out[3] << 8, 520);
    EXPECT_EQ(out[4], 9) << "the record has four bytes";
    ASSERT_EQ(blockStart(out, reg, &setup), 1u);
    EXPECT_EQ(out[2] | out[3] << 8, 525);
    uPLCADR address = addressOf(kW, 1, kWord);
    EXPECT_EQ(blockBytes(&setup, &address), 60u);
}

TEST_F(Memobus, TheModelLimitsTheSlaveId) {
    {
        ReferencePage page(driver, addressOf(kW, 10, kBit, 1), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "W10.00");
        EXPECT_TRUE(win32::renderWindowToPng(page.page(), (testsupport::dialogPictureFolder() / "P32MPLC038-FIELDREFPPG.png").string()));
    }
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[0], 0x56) << "9600 baud, 8 data bits, even parity, 1 stop bit";
    const struct { WORD model; const char* entered; WORD kept; } cases[] = {{3, "100", 63}, {3, "63", 63}, {1, "200", 200}};
    for (const auto& c : cases) {
        setup.common.model = c.model;
        const std::string entered = c.entered;
        win32::scriptNextDialog([entered](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Yaskawa Controller Setup");
            pilot.setText(517, entered);
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC038-500.png").string()));
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        EXPECT_LE(WORD{setup.common.nodeId}, c.kept) << c.entered;
        if (c.kept == 200 || std::string(c.entered) == "63") EXPECT_EQ(WORD{setup.common.nodeId}, c.kept) << c.entered;
    }
}

}  // namespace
