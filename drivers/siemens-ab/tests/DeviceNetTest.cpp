// The DeviceNet slave plug-in through the driver manager: identity, IN and
// OUT ranges that follow the connection sizes of each setup, the default
// areas, the validation of field addresses, the tag dictionary's setup, the
// local protocol record and the setup dialog's sizes and RDA question.
#include <functional>

#include "EngineFixture.h"
#include "TenByteFixture.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"

using engine_test::EngineMember;
using engine_test::ReferencePage;
using namespace ten_byte;

namespace {

enum Format : WORD { kBit = 1, kByte = 2, kWord = 4 };
// The text OUT parses to area 3. Area 2 is a second output area that is bounded by the same
// consumed size, so the validation test covers both.
enum Area : WORD { kIn = 1, kOutBlocks, kOut, kWb };

class DeviceNet : public EngineMember {
protected:
    void SetUp() override { load(98); }
    // Bytes 5 and 6 of the setup hold the produced and consumed sizes in bytes. Produced bounds
    // the IN area, consumed bounds both output areas, and WB depends on neither.
    static uPLCSETUP sized(BYTE produced, BYTE consumed) {
        uPLCSETUP setup = setupOf(1);
        setup.bytes[5] = produced;
        setup.bytes[6] = consumed;
        return setup;
    }
    // The area of a new field under the setup.
    WORD defaultFieldArea(uPLCSETUP setup) {
        // The field starts zeroed and the setup is a copy, so the area read back comes from the
        // driver and the caller's sizes stay as they were.
        tagFIELDREC field{};
        driver.InitPlcDefaults(nullptr, nullptr, &setup, &field, 4);
        return areaOf(field.address);
    }
};

TEST_F(DeviceNet, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 116u);
    EXPECT_EQ(text(1), "116.116.69");
    expectPanelDriver(32768, 0x90, 116, 0x45, "DeviceNET V4.05");
    auto project = std::make_unique<sPROJECT>();
    project->targetSetup.plcSetup[1] = 1;
    char controller[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(controller, project.get());
    EXPECT_STREQ(controller, "DeviceNET-Device Net.");
}

TEST_F(DeviceNet, RangesFollowTheSizesOfEachSetup) {
    // A size counts bytes, so the highest offset is the size less one: 16 produced bytes accept
    // IN15 and refuse IN16, and a size of 0 refuses even IN0. WB511 passes with both sizes 0,
    // while WB512 lies past the end of its own range.
    const struct { const char* text; BYTE produced; BYTE consumed; bool accepted; WORD area; } cases[] = {
        {"IN15", 16, 8, true, kIn},   {"IN16", 16, 8, false, 0},  {"IN7", 8, 8, true, kIn},
        {"IN15", 8, 8, false, 0},     {"OUT5", 8, 8, true, kOut}, {"OUT5", 8, 0, false, 0},
        {"IN0", 0, 8, false, 0},      {"WB511", 0, 0, true, kWb}, {"WB512", 8, 8, false, 0},
        {"IN2.03", 8, 8, true, kIn},  {"OUT253", 8, 254, true, kOut},
    };
    for (const auto& c : cases) {
        // The address starts in WB, so an IN or OUT area after the call shows that the parser
        // wrote it.
        uPLCADR address = addressOf(kWb, 9, kByte);
        EXPECT_EQ(parse(c.text, address, sized(c.produced, c.consumed)), c.accepted)
            << c.text << " with " << int{c.produced} << "/" << int{c.consumed};
        if (c.accepted) EXPECT_EQ(areaOf(address), c.area) << c.text;
    }
    // The bit value 4 handed to addressOf is written as 03: the text counts bits from 0 and uses
    // two digits.
    EXPECT_EQ(format(addressOf(kIn, 2, kBit, 4), sized(8, 8)), "IN2.03");
}

TEST_F(DeviceNet, DefaultAreasFollowTheSizes) {
    // Outputs win whenever the consumed size is not 0, even with no produced bytes. Inputs come
    // next, and WB is left when both sizes are 0.
    const struct { BYTE produced, consumed; WORD area; } cases[] = {
        {8, 8, kOut}, {8, 0, kIn}, {0, 0, kWb}, {0, 8, kOut},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultFieldArea(sized(c.produced, c.consumed)), c.area) << int{c.produced} << "/" << int{c.consumed};
}

TEST_F(DeviceNet, ValidationBringsAddressesBeyondTheSizesBack) {
    auto validate = exportOf<decltype(&ExpValidatePLCAddress)>("ExpValidatePLCAddress");
    // An offset beyond the size goes back to 0 and is not clamped to the last valid byte: IN12
    // with 8 bytes becomes IN0, not IN7. The output cases use 16 produced and 8 consumed bytes, so
    // they would keep offset 12 if the wrong size were applied.
    const struct { uPLCADR address; BYTE produced, consumed; WORD offset; } cases[] = {
        {addressOf(kIn, 12, kByte), 8, 8, 0},
        {addressOf(kIn, 7, kByte), 8, 8, 7},
        {addressOf(kOut, 12, kByte), 16, 8, 0},  // the field area of the outputs as well
        {addressOf(kOutBlocks, 12, kByte), 16, 8, 0},
        {addressOf(kWb, 300, kByte), 0, 0, 300},
    };
    for (const auto& c : cases) {
        uPLCADR address = c.address;
        address.record.linkFlags = kPlcAdrFromTag;  // no tag index: not a tag's address
        uPLCSETUP setup = sized(c.produced, c.consumed);
        EXPECT_EQ(validate(&address, &setup, nullptr, 0), TRUE);
        EXPECT_EQ(offsetOf(address), c.offset) << areaOf(c.address) << "/" << offsetOf(c.address);
        EXPECT_EQ(address.record.linkFlags & kPlcAdrFromTag, 0);
    }
}

TEST_F(DeviceNet, DictionariesTakeTheLargestSizesAndTheRecordCarriesThem) {
    auto tagDefaults = exportOf<BOOL (*)(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*)>("ExpInitTagSetupDefaults");
    ASSERT_NE(tagDefaults, nullptr);
    uPLCSETUP setup = sized(8, 8);
    EXPECT_TRUE(tagDefaults(nullptr, nullptr, &setup, nullptr));
    // With 254 bytes each way a tag can use offsets up to 253, beyond the 8 bytes of a fresh
    // setup.
    EXPECT_EQ(setup.bytes[5], 254);
    EXPECT_EQ(setup.bytes[6], 254);

    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP fresh{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &fresh, nullptr, 0));
    EXPECT_EQ(fresh.bytes[5], 8);
    EXPECT_EQ(fresh.bytes[6], 8);
    EXPECT_NE(fresh.common.flags & kPlcSetupNodeIdSet, 0);
    // Node, byte 4 and consumed size get values that differ from each other and from the produced
    // size of 8, so a swapped position in the record shows up.
    fresh.bytes[3] = 12;
    fresh.bytes[4] = 1;
    fresh.bytes[6] = 20;
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &fresh, nullptr);
    EXPECT_EQ(record[0], 12);
    EXPECT_EQ(record[1], 1);
    EXPECT_EQ(record[2], 8);
    EXPECT_EQ(record[3], 20);
    EXPECT_EQ(record[10], 1);
    // This setup starts zeroed, so 12 and 20 can only come out of the record.
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back, nullptr);
    EXPECT_EQ(back.bytes[3], 12);
    EXPECT_EQ(back.bytes[6], 20);
}

class DeviceNetSetup : public DeviceNet {
protected:
    // Runs the setup dialog on `setup` with the script; DoPlc's result.
    BOOL run(uPLCSETUP& setup, std::function<void(win32::DialogPilot&)> script) {
        // DoPlc runs the dialog to its end before it returns, so the script has to be queued
        // first.
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    }
    // The driver's spin message carries the spin control in WPARAM and the direction in LPARAM, 0
    // for up and 1 for down.
    static void spin(win32::DialogPilot& pilot, int id, bool up) {
        SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(pilot.control(id)), up ? 0 : 1);
    }
    std::unique_ptr<sTARGSETUP> target = std::make_unique<sTARGSETUP>();
    // Catches the message boxes of the whole test. Queued answers are used in order, and shown()
    // keeps adding up over several dialogs.
    win32::MessageBoxSink boxes;
};

TEST_F(DeviceNetSetup, SpinsWrapAndAnEmptySizeTakesEight) {
    uPLCSETUP setup = sized(8, 0);
    ASSERT_TRUE(run(setup, [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "DeviceNET - PLC Setup");
        EXPECT_EQ(pilot.text(542), "0");
        // The sizes form a ring from 0 to 254, so one step below 0 gives 254 and one step above
        // 254 gives 0.
        spin(pilot, 531, false);
        EXPECT_EQ(pilot.text(542), "254");
        spin(pilot, 531, true);
        EXPECT_EQ(pilot.text(542), "0");
        // An empty field has no number to step from, so the spin puts in the default 8 instead of
        // counting up from 0.
        pilot.setText(541, "");
        spin(pilot, 530, true);
        EXPECT_EQ(pilot.text(541), "8");
        // The entry is limited when OK stores it: 99 becomes 63 in byte 3.
        pilot.setText(534, "99");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC098-500.png").string()));
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[3], 63) << "panel node numbers end at 63";
    EXPECT_EQ(setup.bytes[5], 8);
    EXPECT_EQ(setup.bytes[6], 0);
}

TEST_F(DeviceNetSetup, LoweringASizeAsksBeforeTheRdaIsReset) {
    uPLCSETUP setup = sized(16, 16);
    // Raising asks nothing.
    ASSERT_TRUE(run(setup, [](win32::DialogPilot& pilot) {
        pilot.setText(541, "32");
        pilot.press(IDOK);
    }));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(setup.bytes[5], 32);

    // Lowering asks; No keeps the dialog open, Yes ends it with the new size.
    boxes.queueAnswer(IDNO);
    boxes.queueAnswer(IDYES);
    ASSERT_TRUE(run(setup, [](win32::DialogPilot& pilot) {
        // The setup now holds 32 and 16, so 4 lowers the consumed size. The first OK gets No and
        // leaves the dialog open, which is what makes the second OK possible; that one gets Yes.
        pilot.setText(542, "4");
        pilot.press(IDOK);
        pilot.press(IDOK);
    }));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "This will reset RDA! Do you want to continue?");
    EXPECT_EQ(setup.bytes[6], 4);
}

TEST_F(DeviceNet, ThePageOffersOutputsOnlyWithAConsumedSize) {
    {
        // The inner block ends this page before the next one is attached to the same driver.
        ReferencePage page(driver, addressOf(kOut, 3, kByte), sized(8, 8));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "OUT3");
        EXPECT_TRUE(win32::renderWindowToPng(page.page(), (testsupport::dialogPictureFolder() / "P32MPLC098-FIELDREFPPG.png").string()));
    }
    ReferencePage page(driver, addressOf(kIn, 3, kByte), sized(8, 0));
    ASSERT_TRUE(page.attached);
    // With a consumed size of 0 the area list has no output entry to choose.
    EXPECT_FALSE(page.pilot().chooseText(403, "PLC Outputs (M0)"));
}

}  // namespace
