// The TECOMAT plug-in through the driver manager: identity, the W prefix of
// word values, the panel id in the setup and the protocol parameters.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// These numbers match the driver's own format ids, which sit in its unnamed namespace and so are
// repeated here. They count up from kBit 1 to kAscii 8, and the tests store them straight into
// address records, so the order must stay in step with the driver.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };

// An address in plain fields, so a case can be written as {kBit, 1, 12, 8}. The bit counts from
// one, with 0 meaning none: bit 8 is the one written "X12.07". Trailing members left out of a case
// stay 0.
struct Address {
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
};
// Lays the four words out at bytes 1, 3, 5 and 7 and leaves the rest of the record zero. The
// fields start at odd offsets, hence memcpy instead of a WORD pointer.
uPLCADR addressOf(const Address& t) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &t.format, 2);
    std::memcpy(a.bytes + 3, &t.area, 2);
    std::memcpy(a.bytes + 5, &t.offset, 2);
    std::memcpy(a.bytes + 7, &t.bit, 2);
    return a;
}
// The inverse of addressOf; both must use the same byte positions.
Address read(const uPLCADR& a) {
    Address t;
    std::memcpy(&t.format, a.bytes + 1, 2);
    std::memcpy(&t.area, a.bytes + 3, 2);
    std::memcpy(&t.offset, a.bytes + 5, 2);
    std::memcpy(&t.bit, a.bytes + 7, 2);
    return t;
}

class Tecomat : public plctest::MemberFixture {
protected:
    void SetUp() override { load(33); }
};

TEST_F(Tecomat, NamesItselfAndCarriesItsPanelDriver) {
    // 51 is the protocol number from the driver's description, not the 33 the member is loaded by.
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 51u);
    EXPECT_EQ(text(1), "51.51.64");
    EXPECT_EQ(text(2), "TECOMAT ns950");
    EXPECT_EQ(text(903), "User Register");
    expectPanelDriver(0xC0, 51, 0x40, "TECOMAT V4.00");
}

// The offset limits depend on the model: "R4095" fits model 2, whose User Registers end at 4095,
// but not model 1, where they end at 255. "X12.07" comes back as a BYTE without a bit because the
// BYTE prefix "X" is tried before the general one, and only the general prefix reads a bit suffix.
// "R100" keeps DWORD since the field's own format is tried first. For "rw100" the bare "R" also
// matches, but no digit follows it, so the search goes on to "RW".
TEST_F(Tecomat, AddressTextsReadAndWriteBack) {
    const struct {
        const char* input;
        WORD model;
        WORD startFormat;
        bool taken;
        Address expected;
        const char* written;
    } cases[] = {
        {"R4095", 2, kByte, true, {kByte, 3, 4095}, "R4095"},
        {"R4095", 1, kByte, false, {}, ""},
        {"XW10", 2, kBit, true, {kWord, 1, 10}, "XW10"},
        {"X12", 2, kBit, true, {kByte, 1, 12}, "X12"},
        {"X12.07", 2, kBit, true, {kByte, 1, 12}, "X12"},
        {"rw100", 2, kByte, true, {kWord, 3, 100}, "RW100"},
        {"R100", 2, kDword, true, {kDword, 3, 100}, "R100"},
        {"S5", 2, kByte, true, {kByte, 4, 5}, "S5"},
        {"S64", 2, kByte, false, {}, ""},
        {"Q5", 2, kByte, false, {}, ""},
        {"R", 2, kByte, false, {}, ""},
    };
    for (const auto& c : cases) {
        // Each case starts in area 3 at offset 9, so the X and S texts also show that the parser
        // moves on from the current area to the others.
        uPLCADR address = addressOf({c.startFormat, 3, 9});
        // Kept to show that a refused text leaves the address as it was; the driver parses into a
        // copy and assigns it only on success.
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        const Address got = read(address);
        EXPECT_EQ(got.format, c.expected.format) << c.input;
        EXPECT_EQ(got.area, c.expected.area) << c.input;
        EXPECT_EQ(got.offset, c.expected.offset) << c.input;
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
    // A BIT set on the page is written with its bit text.
    EXPECT_EQ(format(addressOf({kBit, 1, 12, 8}), setupOf(2)), "X12.07");
}

TEST_F(Tecomat, ThePanelIdIsKeptAsOneByte) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    // Fills the setup from the driver's defaults, which the rest of the test builds on: model 2
    // and baud index 7, the latter in the low four bits of byte 0.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 2);
    EXPECT_EQ(setup.bytes[0] & 0x0F, 7) << "19200 baud";
    // The script has to be queued before DoPlc opens the dialog, since it supplies the input and
    // the button press.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "TECOMAT ns950 Panel Setup");
        // 300 does not fit the byte that holds the id. The driver casts it, so 300 - 256 = 44 is
        // what gets stored.
        pilot.setText(522, "300");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 44);
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                        nullptr);
    EXPECT_EQ(record[0], 44);
    EXPECT_EQ(record[10], 2);
    // Starts zeroed, so the 44 found afterwards can only have come through record byte 0.
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                        nullptr);
    EXPECT_EQ(back.bytes[3], 44) << "an uploaded project keeps its panel id";
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(522), "44");
        picture(pilot.dialog(), "P32MPLC033-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

// A host that edits one node of the list locks the serial settings: the
// framework hides "PLC Comm ..." and the panel id beside them is disabled.
TEST_F(Tecomat, ANodeOfTheListShowsThePanelIdLocked) {
    const auto exec = exportOf<decltype(&ExecPlcSetupDlg)>("ExecPlcSetupDlg");
    // Flag value 1 is the locked case, 0 the ordinary one. The id must read 7 in both; only the
    // visibility of control 510 and the enabled state of 522 change.
    for (const WORD flags : {WORD{0}, WORD{1}}) {
        PlcSetupDlgRecord record{};
        record.size = sizeof record;
        // The setup lies inside the record, so these writes are what the dialog gets to see.
        auto* setup = reinterpret_cast<uPLCSETUP*>(record.plcSetup);
        setup->common.model = 2;
        setup->bytes[3] = 7;
        record.flags = flags;
        // Without this flag a dialog that did not open would pass unnoticed, because the
        // expectations in the script would not have run.
        bool seen = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            seen = true;
            EXPECT_EQ(pilot.text(522), "7");
            EXPECT_EQ(pilot.isVisible(510), flags == 0) << flags;
            EXPECT_EQ(pilot.isEnabled(522), flags == 0) << flags;
            pilot.press(IDCANCEL);
        });
        exec(nullptr, &record);
        EXPECT_TRUE(seen) << flags;
        // Drops a script that was not used, so it cannot answer the dialog of the next round.
        win32::clearDialogScripts();
    }
}

// Every area counts bytes from neutral byte 0 under its own code; a bit's
// position counts from the byte's low bit.
TEST_F(Tecomat, AddressesGoToTheNeutralFormAndBack) {
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto toProject = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // The neutral code is not the area number: System Register is area 4 but code 2. Bits change
    // from one-based to zero-based, so bit 8 becomes position 7.
    const struct {
        Address address;
        BYTE code;
        WORD byteOffset;
        BYTE bit;
        BYTE form;  // the panel data-format class: 0 a bit
    } cases[] = {
        {{kBit, 1, 12, 8}, 0, 12, 7, 0},   {{kBit, 2, 127, 1}, 1, 127, 0, 0}, {{kWord, 3, 100}, 3, 100, 0, 2},
        {{kByte, 4, 5}, 2, 5, 0, 1},       {{kDword, 3, 4095}, 3, 4095, 0, 3},
    };
    uPLCSETUP setup = setupOf(2);
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.address);
        // 0xEE is a value no case expects, so it shows that the conversion sets the bit for word
        // and byte values too.
        BYTE panel[8] = {}, bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u);
        EXPECT_EQ(panel[1], c.code) << c.address.area;
        // The offset is stored low byte first: 4095 arrives as 0xFF, 0x0F.
        EXPECT_EQ(panel[2] | panel[3] << 8, c.byteOffset) << c.address.area;
        EXPECT_EQ(bit, c.bit) << c.address.area;
        uPLCADR back{};
        // The class is needed on the way back to tell bit position 0, which returns as bit 1, from
        // a value without a bit, which returns as 0.
        BYTE form[2] = {c.form, bit};
        ASSERT_EQ(toProject(&back, panel, &setup, form, 0, 0), 1u);
        EXPECT_EQ(read(back).area, c.address.area) << c.address.area;
        EXPECT_EQ(read(back).offset, c.address.offset) << c.address.area;
        EXPECT_EQ(read(back).bit, c.address.bit) << c.address.area;
    }
}

TEST_F(Tecomat, PageOffersTheBitIndexForBits) {
    ReferencePage page(driver.GetHandle(), addressOf({kBit, 1, 12, 8}), setupOf(2));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(407), "X12.07");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(g_page, 428)));
    picture(g_page, "P32MPLC033-FIELDREFPPG.png");
}

// The formats each kind of field may take, the bases of numeric fields and
// fixed point: hexadecimal for the binary BYTE, WORD and DWORD only, fixed
// point in decimal for the formats with a value size.
TEST_F(Tecomat, FieldKindsTakeTheirFormatsAndBases) {
    const struct {
        BYTE displayType;
        Address address;
        std::vector<std::string> formats;
    } cases[] = {
        {0, {kWord, 3, 1}, {"BIT", "BYTE(Bin)", "BYTE(BCD)", "WORD(Bin)", "WORD(BCD)", "DBLE WORD(Bin)", "DBLE WORD(BCD)"}},
        {1, {kWord, 3, 1}, {"BIT", "BYTE(Bin)", "WORD(Bin)", "DBLE WORD(Bin)"}},
        {4, {kWord, 1, 1}, {"BIT", "BYTE(Bin)", "WORD(Bin)", "DBLE WORD(Bin)"}},
        {2, {kAscii, 3, 1}, {"ASCII"}},
    };
    // Control 402 lists the formats and 403 the areas. BCD formats appear for numeric fields only,
    // and ASCII is tied to User Register, which leaves a single area to choose.
    for (const auto& c : cases) {
        ReferencePage page(driver.GetHandle(), addressOf(c.address), setupOf(2), 0, c.displayType);
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().items(402), c.formats) << int{c.displayType} << " in area " << c.address.area;
        if (c.displayType == 2) EXPECT_EQ(page.pilot().items(403).size(), 1u) << "ASCII fields in one area only";
    }
    uPLCSETUP setup = setupOf(2);
    const auto base = exportOf<decltype(&ExpIsNumericBaseSupported)>("ExpIsNumericBaseSupported");
    const auto fixedPoint = exportOf<decltype(&ExpIsFixedPointSupported)>("ExpIsFixedPointSupported");
    const struct {
        WORD format;
        bool hexadecimal, fixed;
    } formats[] = {
        {kBit, false, false},  {kByte, true, true},   {kByteBcd, false, true}, {kWord, true, true},
        {kWordBcd, false, true}, {kDword, true, true}, {kDwordBcd, false, true},
    };
    for (const auto& f : formats) {
        uPLCADR address = addressOf({f.format, 3, 1});
        EXPECT_TRUE(base(&setup, 0, 2, &address, 2)) << "decimal, format " << f.format;
        // Bases are passed by index, 2 for decimal and 3 for hexadecimal, in line with the 0x04
        // and 0x08 masks in the driver's table.
        EXPECT_EQ(base(&setup, 0, 3, &address, 2) != 0, f.hexadecimal) << "hexadecimal, format " << f.format;
        EXPECT_EQ(fixedPoint(&setup, 0, &address, 2, 2) != 0, f.fixed) << "format " << f.format;
        EXPECT_FALSE(fixedPoint(&setup, 0, &address, 3, 2)) << "fixed point in decimal only, format " << f.format;
    }
}

}  // namespace
