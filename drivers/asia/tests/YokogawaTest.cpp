// The Yokogawa temperature controller driver through the driver manager:
// identity, register numbers in texts and in the neutral address, the setup
// dialog and the reference page with its CPU id, channel and setpoint group.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <cstring>
#include <memory>
#include <string>

#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace {

using plctest::picture;
using plctest::ReferencePage;

// Checks how driver 66 packs several numbers into one register number and takes them apart again.
// For the setpoint groups the number is channel * 100 + group * 10 + parameter, so 235 means
// channel 2, group 3, parameter 5. The tests follow that split through typed texts, the neutral
// panel address, new fields and the reference page. put and get move single words in the raw
// address, and addressOf and read build on them so that cases can be written as plain Yokogawa
// values.
enum Format : WORD { kBit = 1, kWord = 4, kWordBcd = 5 };
// These are the project's area ids, 1 to 6 in this order. The panel's codes differ:
// kBundleOpParams is 6 here but 10 in the neutral address.
enum Area : WORD { kOperationData = 1, kSystem, kSetpointGroup, kBundleSetpoint, kOperationParams, kBundleOpParams };

// The Yokogawa member of uPLCADR.
struct Yokogawa {
    // The order matters: read() and the test rows fill these members by position, so a new one in
    // the middle would shift them all.
    WORD format = 0, area = 0, parameter = 0, bit = 0, cpu = 0, channel = 0, group = 0;
    bool operator==(const Yokogawa&) const = default;
};
// Copies bytes because most words of the address start at odd offsets; at + 1 must still lie
// inside the structure.
void put(uPLCADR& a, int at, WORD value) { std::memcpy(a.bytes + at, &value, 2); }
// The inverse of put; the copy fills both bytes of value before it is returned.
WORD get(const uPLCADR& a, int at) {
    WORD value;
    std::memcpy(&value, a.bytes + at, 2);
    return value;
}
// Byte 9 is skipped between the bit and the CPU id and stays 0, as does byte 0. The offsets must
// match those in read().
uPLCADR addressOf(const Yokogawa& y) {
    uPLCADR a{};
    put(a, 1, y.format);
    put(a, 3, y.area);
    put(a, 5, y.parameter);
    put(a, 7, y.bit);
    put(a, 10, y.cpu);
    put(a, 12, y.channel);
    put(a, 14, y.group);
    return a;
}
// Equality of two results covers only these seven words; bytes 0 and 9 are not compared.
Yokogawa read(const uPLCADR& a) {
    return {get(a, 1), get(a, 3), get(a, 5), get(a, 7), get(a, 10), get(a, 12), get(a, 14)};
}
// Found through the namespace of Yokogawa, so a failed comparison prints named fields.
std::ostream& operator<<(std::ostream& out, const Yokogawa& y) {
    return out << "{format " << y.format << ", area " << y.area << ", parameter " << y.parameter << ", bit " << y.bit
               << ", cpu " << y.cpu << ", channel " << y.channel << ", group " << y.group << "}";
}

class YokogawaDriver : public plctest::MemberFixture {
protected:
    // Runs before each test, so the tests below use the driver without loading it themselves.
    void SetUp() override { load(66); }
};

TEST_F(YokogawaDriver, NamesItselfAndLeavesOutTheExportsItLacks) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 84u);
    EXPECT_EQ(text(1), "84.84.64");
    expectPanelDriver(0xC0, 84, 0x40, "Yokogawa V4.00");
    // A null address from GetProcAddress means the module does not export the name, so adding one
    // of these exports would fail the test.
    for (const char* name : {"SetMaxOptMsgLen", "GetProjectElement", "ExpGetPLCNodeStringAsIP", "ExpParseCustomTagFileExt"})
        EXPECT_EQ(GetProcAddress(driver.GetHandle(), name), nullptr) << name;
    auto project = std::make_unique<sPROJECT>();
    std::memset(project.get(), 0, sizeof(sPROJECT));
    char out[64] = {};
    // The returned count includes the closing zero: the text has 16 characters with its two
    // trailing blanks, which makes 17.
    EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(out, project.get()),
              17u);
    EXPECT_STREQ(out, "YOKOGAWA-2400.  ");
}

struct TextCase {
    Yokogawa start;
    const char* input;
    bool taken;
    Yokogawa expected;
    const char* written;
};

TEST_F(YokogawaDriver, RegisterNumbersSplitIntoTheAddressParts) {
    // "D1007" gives channel 10 and parameter 7, but only "D7" is written back, since the text
    // shows the parameter alone. In the operation data the channel goes round in fours: 48 gives
    // channel 4 and 49 gives channel 1. 49 is refused for WORD but taken for BIT, so the range
    // depends on the format. A stored bit of 7 is written as 06 because the text counts from 0.
    const TextCase cases[] = {
        {{kWord, kSetpointGroup, 0, 0, 2, 1, 1}, "D235", true, {kWord, kSetpointGroup, 5, 0, 2, 2, 3}, "D5"},
        {{kWord, kBundleOpParams, 0, 0, 1, 10, 0}, "D1007", true, {kWord, kBundleOpParams, 7, 0, 1, 10, 0}, "D7"},
        // 60 lies beyond the operation data and System takes no number: the setpoint groups take it.
        {{kWord, kOperationData, 1, 0, 1, 1, 0}, "D60", true, {kWord, kSetpointGroup, 0, 0, 1, 4, 6}, "D0"},
        {{kWord, kOperationData, 1, 0, 1, 1, 0}, "D", true, {kWord, kSystem, 0, 0, 1, 1, 0}, "D"},
        {{kWord, kOperationData, 1, 0, 1, 1, 0}, "D48", true, {kWord, kOperationData, 48, 0, 1, 4, 0}, "D48"},
        {{kWord, kOperationData, 1, 0, 1, 1, 0}, "D49", false, {}, nullptr},
        {{kBit, kOperationData, 1, 0, 1, 1, 0}, "D49", true, {kBit, kOperationData, 49, 0, 1, 1, 0}, "D49"},
        // The bit text is not read where NUMERIC fields have no BIT.
        {{kBit, kOperationData, 1, 7, 1, 1, 0}, "D5 03", true, {kBit, kOperationData, 5, 7, 1, 1, 0}, "D5 06"},
        {{kWord, kOperationData, 1, 0, 1, 1, 0}, "I", false, {}, nullptr},
        {{kWord, kOperationData, 1, 0, 1, 1, 0}, "X12", false, {}, nullptr},
        {{kWord, kOperationData, 1, 0, 1, 1, 0}, "D5X", false, {}, nullptr},
    };
    // All rows run on model 2; a row with another CPU id, such as the first, relies on that id
    // being kept while the text is read.
    for (const TextCase& c : cases) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(2)), c.taken) << c.input;
        if (!c.taken) {
            // Compares the raw bytes, because a refusal must not leave a half-split register
            // number behind in any field.
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        EXPECT_EQ(format(address, setupOf(2)), c.written) << c.input;
    }
}

TEST_F(YokogawaDriver, NeutralAddressesCarryTheRegisterNumberAndCpuId) {
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = setupOf(2);
    uPLCADR address = addressOf({kWord, kBundleOpParams, 7, 0, 2, 10, 0});
    BYTE panel[5] = {};
    // Starts at 9 so that the 0 expected after the call can only have been written by the export.
    BYTE bit = 9;
    ASSERT_TRUE(toPanel(panel, &address, &setup, &bit, 0, 2));
    EXPECT_EQ(panel[1], 10);
    // The number is stored low byte first: 1007 is 0x03EF, so byte 2 holds 0xEF and byte 3 holds
    // 0x03.
    EXPECT_EQ(panel[2] | panel[3] << 8, 1007);
    EXPECT_EQ(panel[4], 2);
    EXPECT_EQ(bit, 0);
    address = addressOf({kWord, kSetpointGroup, 5, 0, 1, 2, 3});
    ASSERT_TRUE(toPanel(panel, &address, &setup, &bit, 0, 2));
    EXPECT_EQ(panel[2] | panel[3] << 8, 235);

    // The expected format is 0 in every row because the target starts cleared and this conversion
    // sets no format. Numbers 8 and 9 show the channel turning over from 4 back to 1. In the last
    // row CPU 9, channel 9 and group 9 each fall back to 1, while parameter 9 stays.
    const struct {
        BYTE code;
        WORD number;
        BYTE cpu;
        Yokogawa expected;
    } cases[] = {
        {1, 8, 2, {0, kOperationData, 8, 0, 2, 4, 0}},
        {1, 9, 1, {0, kOperationData, 9, 0, 1, 1, 0}},
        {10, 1007, 1, {0, kBundleOpParams, 7, 0, 1, 10, 0}},
        {3, 235, 1, {0, kSetpointGroup, 5, 0, 1, 2, 3}},
        // System is available on no model: the default area's first parameter, bit 1.
        {2, 0, 1, {0, kOperationData, 1, 1, 1, 0, 0}},
        // Numbers an uploaded image holds beyond the ranges take the first of each.
        {3, 999, 9, {0, kSetpointGroup, 9, 0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // Mirrors the layout checked above: area code in byte 1, the number low byte first in
        // bytes 2 and 3, the CPU id in byte 4.
        BYTE in[5] = {0, c.code, static_cast<BYTE>(c.number), static_cast<BYTE>(c.number >> 8), c.cpu};
        uPLCADR out{};
        ASSERT_TRUE(fromPanel(&out, in, &setup, nullptr, 0, 5));
        EXPECT_EQ(read(out), c.expected) << int{c.code} << " " << c.number;
    }
}

TEST_F(YokogawaDriver, SetupKeepsSlaveIdsAndTheMultipointLine) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(WORD{setup.common.model}, 1);
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_EQ(setup.bytes[3], 1) << "multipoint on";
    EXPECT_EQ(setup.common.serial, 0x16) << "9600 baud, 8 data bits, no parity, one stop bit";
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(520));
        EXPECT_TRUE(pilot.isEnabled(517));
        // 300 does not fit a byte; the check after OK expects the node id to be 0 still and the
        // dialog to be accepted.
        pilot.setText(517, "300");
        picture(pilot.dialog(), "P32MPLC066-500.png");
        pilot.press(IDOK);
    });
    EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    // The second dialog opens on the setup the first one left, with multipoint still on, so
    // clearing the box is a real change. It must disable both controls at once and end as 0 in
    // setup byte 3.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(520, false);
        EXPECT_FALSE(pilot.isEnabled(517));
        EXPECT_FALSE(pilot.isEnabled(537));
        pilot.press(IDOK);
    });
    EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 0);
}

// A new field starts at the first operation data parameter of the first CPU,
// with the area's first channel and setpoint group.
TEST_F(YokogawaDriver, NewFieldsStartAtTheAreasFirstNumbers) {
    auto target = std::make_unique<sTARGSETUP>();
    auto field = std::make_unique<tagFIELDREC>();
    // Filled with ones so that defaults the driver fails to write show up: an untouched word would
    // read 0xFFFF, not the 0 expected for channel and group.
    std::memset(field.get(), 0xFF, sizeof(tagFIELDREC));
    uPLCSETUP setup = setupOf(2);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, field.get(), 6));
    const Yokogawa y = read(field->address);
    EXPECT_EQ(y.area, kOperationData);
    EXPECT_EQ(y.parameter, 1);
    EXPECT_EQ(y.cpu, 1);
    EXPECT_EQ(y.channel, 0);
    EXPECT_EQ(y.group, 0);
}

TEST_F(YokogawaDriver, PageEditsCpuIdChannelAndSetpointGroup) {
    // Both models get the same address; only the CPU id control differs, being enabled on model 2
    // alone.
    for (const WORD model : {1, 2}) {
        ReferencePage page(driver.GetHandle(), addressOf({kWord, kSetpointGroup, 5, 0, 1, 2, 3}), setupOf(model));
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(plctest::g_page, 405)) != FALSE, model == 2) << model;
        EXPECT_EQ(pilot.text(406), "2");
        EXPECT_EQ(pilot.text(484), "3");
        // The text shows the parameter only; channel 2 and group 3 of register 235 stand in their
        // own controls.
        EXPECT_EQ(pilot.text(407), "D5");
        const auto areas = pilot.items(403);
        for (const char* absent : {"System", "I  Alarms", "I  Mode"})
            EXPECT_EQ(std::find(areas.begin(), areas.end(), absent), areas.end()) << absent;
        if (model == 2) picture(plctest::g_page, "P32MPLC066-FIELDREFPPG.png");
        page.enter(484, "9");
        EXPECT_EQ(read(page.field->address).group, 1) << "beyond 8: the first group";
        // One spin step takes the channel from 2 to 3. It is read from the page's field, so the
        // edit must have reached the stored address and not only the control.
        page.spin(419, 0);
        EXPECT_EQ(read(page.field->address).channel, 3);
    }
}

}  // namespace
