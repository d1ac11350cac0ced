// The Compressor Controls plug-in through the driver manager: identity, the
// Modicon reference numbers of its four areas, write access and the panel
// address record.
#include "EngineFixture.h"
#include "TenByteFixture.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"

using engine_test::EngineMember;
using engine_test::ReferencePage;
using namespace ten_byte;

namespace {

// Numbers are written out because the list has gaps; they must equal the ids in the family's
// format tables.
enum Format : WORD { kBit = 1, kWord = 4, kDword = 6, kAscii = 8, kFloat = 9 };
// Counting on from 1 gives kCoils 2, kHolding 3 and kInputRegisters 4, the same numbers the panel
// record test expects as area codes.
enum Area : WORD { kInputs = 1, kCoils, kHolding, kInputRegisters };

class CompressorControls : public EngineMember {
protected:
    // GoogleTest builds a new fixture for each test, so the plug-in is loaded anew each time. The
    // number returns in the picture names below, P32MPLC085.
    void SetUp() override { load(85); }
};

TEST_F(CompressorControls, NamesItselfAndItsController) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 103u);
    EXPECT_EQ(text(1), "103.103.64");
    EXPECT_EQ(text(2), "CompressorControl");
    EXPECT_EQ(text(4), "");
    // The driver numbers repeat the identity text: 103 is the PLC type, and 0x40 is 64, the last
    // part of 103.103.64.
    expectPanelDriver(32768, 0xC0, 103, 0x40, "CCC V4.00");
    auto project = std::make_unique<sPROJECT>();
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    // Two different stored model bytes must give the same controller string.
    for (const BYTE model : {1, 7}) {
        project->targetSetup.plcSetup[1] = model;
        char controller[64] = {};
        toPanel(controller, project.get());
        EXPECT_STREQ(controller, "Compressor Controls-Series 3/4");
    }
}

TEST_F(CompressorControls, ReferenceNumbersBoundEachArea) {
    // Rows cover both ends of the holding registers and the first input and coil. The text written
    // back equals the text read, so these spellings are already the canonical ones.
    const struct { const char* text; WORD area; WORD offset; WORD format; const char* back; } accepted[] = {
        {"HREG40001", kHolding, 40001, kWord, "HREG40001"},
        {"HREG49999", kHolding, 49999, kWord, "HREG49999"},
        {"INP10001", kInputs, 10001, kBit, "INP10001"},
        {"OUTP1", kCoils, 1, kBit, "OUTP1"},
        {"IREG30010", kInputRegisters, 30010, kWord, "IREG30010"},
    };
    for (const auto& c : accepted) {
        // The start address differs from every row, so an offset left untouched would show.
        // INP10001 and OUTP1 must also turn the word format into a bit.
        uPLCADR address = addressOf(kHolding, 40002, kWord);
        ASSERT_TRUE(parse(c.text, address, setupOf(1))) << c.text;
        EXPECT_EQ(areaOf(address), c.area) << c.text;
        EXPECT_EQ(offsetOf(address), c.offset) << c.text;
        EXPECT_EQ(formatOf(address), c.format) << c.text;
        EXPECT_EQ(format(address, setupOf(1)), c.back) << c.text;
    }
    // The address counts bits from 1 and the text from 0 with two digits: bit 6 is written as .05.
    EXPECT_EQ(format(addressOf(kHolding, 40001, kBit, 6), setupOf(1)), "HREG40001.05");
    // Each number lies just outside its area, such as 40000 below 40001 and 20000 above 19999. A
    // refused text must leave the old offset in place.
    for (const char* refused : {"HREG40000", "HREG50000", "OUTP0", "INP20000", "IREG29999"}) {
        uPLCADR address = addressOf(kHolding, 40002, kWord);
        EXPECT_FALSE(parse(refused, address, setupOf(1))) << refused;
        EXPECT_EQ(offsetOf(address), 40002) << refused;
    }
}

TEST_F(CompressorControls, OnlyCoilsAndHoldingRegistersAreWritten) {
    auto readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    uPLCSETUP setup = setupOf(1);
    // Access depends on the row as well as the area: a coil can be written in rows 0 and 1 but not
    // in row 2, while an ASCII holding register can in row 2.
    const struct { uPLCADR address; WORD type; BOOL writable; } cases[] = {
        {addressOf(kHolding, 40001, kWord), 0, TRUE},      {addressOf(kCoils, 1, kBit), 0, TRUE},
        {addressOf(kCoils, 1, kBit), 1, TRUE},             {addressOf(kHolding, 40001, kAscii), 2, TRUE},
        {addressOf(kInputRegisters, 30001, kWord), 0, FALSE}, {addressOf(kInputs, 10001, kBit), 0, FALSE},
        {addressOf(kCoils, 1, kBit), 2, FALSE},
    };
    for (const auto& c : cases) {
        uPLCADR address = c.address;
        EXPECT_EQ(readWrite(&setup, c.type, &address, 2), c.writable) << areaOf(c.address) << " row " << c.type;
    }
}

TEST_F(CompressorControls, PanelOffsetsStartAtTheFirstReference) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = setupOf(1);
    // Register positions count bytes from the first reference: 40011 is 10 registers on, so 20.
    // Bit areas count elements, which puts coil 17 at 16.
    const struct { uPLCADR address; BYTE code; WORD position; } cases[] = {
        {addressOf(kHolding, 40001, kWord), 3, 0},
        {addressOf(kHolding, 40011, kWord), 3, 20},
        {addressOf(kInputRegisters, 30002, kWord), 4, 2},
        {addressOf(kInputs, 10001, kBit), 1, 0},
        {addressOf(kCoils, 17, kBit), 2, 16},  // coils count bits
    };
    for (const auto& c : cases) {
        BYTE panel[8] = {};
        BYTE bit = 0;
        uPLCADR address = c.address;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 2), 1u);
        EXPECT_EQ(panel[1], c.code) << offsetOf(c.address);
        // The position is stored low byte first: 20 arrives as 0x14 in panel[2] and 0 in panel[3].
        EXPECT_EQ(panel[2] | panel[3] << 8, c.position) << offsetOf(c.address);
        uPLCADR back{};
        // The way back needs what the record lacks: the cell size, 0 for a bit or 2 for a word,
        // and the bit number toPanel delivered. The array is const under the cast, so the export
        // may only read it.
        const BYTE dataForm[2] = {static_cast<BYTE>(formatOf(c.address) == kBit ? 0 : 2), bit};
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(dataForm), 0, 5), 1u);
        EXPECT_EQ(areaOf(back), areaOf(c.address));
        EXPECT_EQ(offsetOf(back), offsetOf(c.address));
    }
}

TEST_F(CompressorControls, PageAndSetupDialog) {
    {
        // The inner block destroys the page before the setup dialog is opened. Rendering is
        // checked only for success; the picture is compared with nothing.
        ReferencePage page(driver, addressOf(kHolding, 40001, kWord), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "HREG40001");
        EXPECT_TRUE(win32::renderWindowToPng(page.page(), (testsupport::dialogPictureFolder() / "P32MPLC085-FIELDREFPPG.png").string()));
    }
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // The scanner's 0x16 in DatalogicTest differs by 0x40 alone, just as the two messages differ
    // only in parity.
    EXPECT_EQ(setup.bytes[0], 0x56) << "9600 baud, 8 data bits, even parity, 1 stop bit";
    // The script has to be registered before DoPlc, which opens the dialog and needs someone to
    // press OK before it can return.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Compressor Controls - Setup");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC085-500.png").string()));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
}

}  // namespace
