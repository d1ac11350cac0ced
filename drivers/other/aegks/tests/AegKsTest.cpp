// The AEG KS plug-in loaded from the program folder through the driver
// manager: identity, address texts both ways with their bit, byte and word
// suffixes, neutral addresses, defaults, setup dialog and reference page.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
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

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword };
constexpr unsigned short kPlugin = 105;

uPLCADR ksAddress(WORD area, WORD offset, WORD format, WORD bit = 0, BYTE byteIndex = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    address.common.byteIndex = byteIndex;
    return address;
}

class AegKs : public plctest::MemberFixture {
protected:
    void SetUp() override { load(kPlugin); }
};

TEST_F(AegKs, IdentifiesItselfAndCarriesTheSerialDriver) {
    EXPECT_EQ(driver.GetPlcType(), 123);
    const struct { UINT id; const char* text; } strings[] = {
        {1, "123.123.64"}, {2, "AEG KS  "}, {3, "5.03"}, {4, ""}, {5, "5.01"},
        {50, "The Attached Panel is Made for AEG KS PLCs but the Current Project Specifies a Different Type"},
        {302, "2) Modicon TSX A250"}, {607, "SMW"}, {914, "Counter Setpoint Value"}, {1032, "32"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
    expectPanelDriver(0xC0, 123, 0x40, "AEG KS V4.00");
}

TEST_F(AegKs, AddressesAreWrittenWithTheirSuffix) {
    const struct { uPLCADR address; const char* written; } cases[] = {
        {ksAddress(1, 12, kBit, 5), "M12.05"},
        {ksAddress(2, 100, kByte), "MB100"},
        {ksAddress(3, 20, kByte, 0, 1), "MW20.1"},
        {ksAddress(4, 7, kWord, 0, 2), "MD7.1"},
        {ksAddress(9, 12, kBit), "T12"},
        {ksAddress(3, 20, kBit, 16), "MW20.16"},
        {ksAddress(4, 7, kByteBcd, 0, 3), "MD7.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.address, setupOf(1)), c.written) << c.written;
}

TEST_F(AegKs, TypedTextsFindTheirAreaAndSuffix) {
    const struct {
        WORD model;
        uPLCADR start;
        const char* input;
        WORD area, offset, format, bit;
        BYTE byteIndex;
    } cases[] = {
        {1, ksAddress(3, 1, kByte), "MW20.1", 3, 20, kByte, 0, 1},
        {1, ksAddress(3, 1, kBit, 3), "MW20.1", 3, 20, kBit, 1, 0},
        {1, ksAddress(4, 1, kWord), "MD7.1", 4, 7, kWord, 0, 2},
        {1, ksAddress(4, 1, kWord, 0, 2), "MD7.2", 4, 7, kWord, 0, 2},  // the word would leave the element
        {1, ksAddress(4, 1, kWord), "MD7.2", 4, 7, kWord, 0, 0},
        {1, ksAddress(2, 1, kByte), "SMW3", 7, 3, kByte, 0, 0},  // not offered, still read
        {2, ksAddress(2, 1, kBit), "M51", 1, 51, kDword, 0, 0},
        {1, ksAddress(2, 1, kByte), "t12", 9, 12, kBit, 0, 0},
        {1, ksAddress(2, 1, kByte), "TAW5", 10, 5, kWord, 0, 0},
        {1, ksAddress(1, 1, kBit), "M12 .05", 1, 12, kBit, 5, 0},
        {2, ksAddress(2, 1, kByte), "MB32000", 2, 32000, kByte, 0, 0},
    };
    for (const auto& c : cases) {
        uPLCADR address = c.start;
        ASSERT_TRUE(parse(c.input, address, setupOf(c.model))) << c.input;
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.input;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.input;
        EXPECT_EQ(WORD{address.common.format}, c.format) << c.input;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.input;
        EXPECT_EQ(address.common.byteIndex, c.byteIndex) << c.input;
    }
}

TEST_F(AegKs, TextsOutsideTheAreasAreRefusedAndLeaveTheAddress) {
    const struct { WORD model; const char* input; } cases[] = {
        {1, "M0"}, {2, "M0"}, {1, "M51"}, {1, "MB601"}, {2, "MD16001"}, {1, "MW20X"}, {1, "MB 100"}, {1, "X5"},
        {1, "MW20.40"}, {1, ""}, {1, "MW99999999"},
    };
    for (const auto& c : cases) {
        uPLCADR address = ksAddress(3, 4, kBit, 2);
        EXPECT_FALSE(parse(c.input, address, setupOf(c.model))) << c.input << " on model " << c.model;
        EXPECT_EQ(WORD{address.common.area}, 3) << c.input;
        EXPECT_EQ(WORD{address.common.offset}, 4) << c.input;
    }
}

TEST_F(AegKs, NeutralAddressesCountBytesFromTheFirstMarker) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const struct { uPLCADR address; BYTE code; WORD position; BYTE bit; BYTE form[2]; } cases[] = {
        {ksAddress(1, 12, kBit, 5), 32, 44, 4, {0, 4}},
        {ksAddress(3, 20, kByte, 0, 1), 34, 41, 0, {1, 0}},
        {ksAddress(4, 7, kWord, 0, 2), 35, 30, 0, {2, 0}},
        {ksAddress(2, 100, kByte), 33, 100, 0, {1, 0}},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        setup.common.flags = kPlcSetupNodeIdSet;
        uPLCADR address = c.address;
        BYTE panel[5] = {};
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 1), 1u);
        EXPECT_EQ(panel[1], c.code);
        EXPECT_EQ(panel[2] | panel[3] << 8, c.position) << int{c.code};
        EXPECT_EQ(bit, c.bit) << int{c.code};
        uPLCADR back{};
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(c.form), 0, 5), 1u);
        EXPECT_EQ(WORD{back.common.area}, WORD{c.address.common.area}) << int{c.code};
        EXPECT_EQ(WORD{back.common.offset}, WORD{c.address.common.offset}) << int{c.code};
        EXPECT_EQ(back.common.byteIndex, c.address.common.byteIndex) << int{c.code};
    }
    uPLCSETUP setup = setupOf(1);
    BYTE unknown[5] = {0, 99, 7, 0, 0};
    uPLCADR back{};
    fromPanel(&back, unknown, &setup, nullptr, 0, 5);
    EXPECT_EQ(WORD{back.common.area}, 2);
    EXPECT_EQ(WORD{back.common.offset}, 1);

    auto readBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(20);
    for (const WORD area : {1, 2, 9, 14}) {
        uPLCADR address = ksAddress(area, 1, kWord);
        EXPECT_EQ(readBytes(&setup, &address), 50u) << area;
    }
}

TEST_F(AegKs, ANewProjectStartsOnTheMarkerBytesOfTheMicro) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(WORD{setup.common.model}, 1);
    EXPECT_EQ(setup.common.serial, 6 | 1 << 4 | 1 << 5);  // 9600 baud, 8 data bits, odd parity
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_EQ(WORD{field.address.common.area}, 2);
    EXPECT_EQ(WORD{field.address.common.format}, kByte);
    EXPECT_EQ(WORD{field.address.common.offset}, 1);

    auto project = std::make_unique<sPROJECT>();
    auto* projectSetup = reinterpret_cast<uPLCSETUP*>(reinterpret_cast<BYTE*>(project.get()) + 17);
    char text[64] = {};
    projectSetup->common.model = 2;
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get());
    EXPECT_STREQ(text, "AEG KS-Modicon TSX A250.");
    auto toProject = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    toProject("AEG KS-ModiconMicro.", project.get());
    EXPECT_EQ(WORD{projectSetup->common.model}, 1);
    toProject("AEG KS-Modicon TSX A250.", project.get());
    EXPECT_EQ(WORD{projectSetup->common.model}, 2);
    toProject("unknown", project.get());
    EXPECT_EQ(WORD{projectSetup->common.model}, 1);
}

TEST_F(AegKs, TheSetupDialogChoosesTheModel) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(1);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "AEG KS - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC105-500.png");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) ModiconMicro, TSXCompact", "2) Modicon TSX A250"}));
        ASSERT_TRUE(pilot.choose(518, 1));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.model}, 2);
}

TEST_F(AegKs, TheReferencePageOffersTheMarkersTimersAndCounters) {
    plctest::ReferencePage page(driver.GetHandle(), ksAddress(4, 7, kWord, 0, 2), setupOf(1));
    ASSERT_TRUE(page.attached);
    plctest::picture(plctest::g_page, "P32MPLC105-FIELDREFPPG.png");
    auto pilot = page.pilot();
    const auto areas = pilot.items(403);
    EXPECT_EQ(areas.size(), 10u) << "the system markers are not offered";
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "System Marker Word"), 0);
    EXPECT_EQ(pilot.text(407), "MD7.1");
    page.command(491);
    EXPECT_EQ(pilot.text(407), "MD7.0");
    page.enter(407, "M3.17");
    EXPECT_EQ(WORD{page.field->address.common.bit}, 17);
    EXPECT_EQ(pilot.items(428).size(), 32u);
    EXPECT_EQ(pilot.text(404), "3");
}

}  // namespace
