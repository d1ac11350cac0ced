// The Cegelec Series 80 plug-in loaded from the program folder through the
// driver manager: identity, address texts, neutral and datagram addresses,
// the station record, defaults, the read datagrams in an image block, the
// setup dialog and the reference page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "NetworkFolder.h"
#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// Runs three plug-ins of the family through their driver interface and exported functions: 44 and
// 6 on the serial line, 165 on Ethernet. Each fixture loads its plug-in in SetUp, and the tests
// then compare texts, packed bytes and dialog contents with fixed expected values. The datagram
// tests add a locked image block, and they must empty the plug-in's datagram list before and after
// use, because that list outlives a single call. Dialog tests register their script first and then
// call DoPlc, which opens the dialog the script drives.
enum Format : WORD { kBit = 1, kWord = 4, kDword = 6 };
constexpr unsigned short kPlugin = 44;

// Fields not named here stay zero. The bit counts from 1, with 0 for no bit, while the address
// text counts bits from 00.
uPLCADR snpAddress(WORD area, WORD offset, WORD format, WORD bit = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    return address;
}

// Reads a word stored with its low byte first, at an offset in bytes.
WORD wordAt(const BYTE* bytes, std::size_t at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }

class Cegelec : public plctest::MemberFixture {
protected:
    void SetUp() override { load(kPlugin); }
};

TEST_F(Cegelec, IdentifiesItselfAndCarriesTheSerialDriver) {
    EXPECT_EQ(driver.GetPlcType(), 62);
    // The string ids carry the number of what they name: 306 is model 6, 607 area 7, 914 area 14,
    // and 1016 bit 16, whose text is "15". Models 11 and 12 have empty names.
    const struct { UINT id; const char* text; } strings[] = {
        {1, "62.62.65"}, {2, "Cegelec 80"}, {3, "5.06"}, {4, ""}, {5, "5.01"},
        {50, "The Attached Panel is Made for Cegelec Series 80 PLCs but the Current Project Specifies a Different Type"},
        {306, "A) 80-75 781/782"}, {311, ""}, {312, ""}, {607, "%SA"}, {161, "Real"}, {914, "Clear PLC Fault"},
        {1001, "00"}, {1016, "15"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
    expectPanelDriver(0xC0, 62, 0x41, "Cegelec 80 V4.01");
}

TEST_F(Cegelec, AddressTextsParseAndFormatBack) {
    // The fourth case starts as a word field and ends as a bit field: the suffix 05 selects stored
    // bit 6. "iof" shows that case is ignored, that a command area needs no number and gets offset
    // 1, and that the text is written back in capitals.
    const struct { WORD model; WORD fieldFormat; const char* input; WORD area, offset, format, bit; const char* written; }
        cases[] = {
            {6, kWord, "%R100", 10, 100, kWord, 0, "%R100"},
            {6, kBit, "%I17", 1, 17, kBit, 0, "%I17"},
            {6, kBit, "%SA3", 7, 3, kBit, 0, "%SA3"},
            {6, kWord, "%R100 05", 10, 100, kBit, 6, "%R100 05"},
            {6, kWord, "iof", 13, 1, kWord, 0, "IOF"},
            {6, kDword, "%R7", 10, 7, kDword, 0, "%R7"},
        };
    for (const auto& c : cases) {
        // Each parse starts from %R1 in the field's own format, which is what a text without a
        // suffix has to keep.
        uPLCADR address = snpAddress(10, 1, c.fieldFormat);
        ASSERT_TRUE(parse(c.input, address, setupOf(c.model))) << c.input;
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.input;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.input;
        EXPECT_EQ(WORD{address.common.format}, c.format) << c.input;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.input;
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
    // Offsets just outside 1 to 16384 on model 6, %G on a model that has none, %SA on model 11, an
    // unknown prefix, an empty text, and bit 16 where the bits run from 00 to 15.
    const struct { WORD model; const char* input; } refused[] = {
        {6, "%R0"}, {6, "%R16385"}, {1, "%G5"}, {11, "%SA5"}, {6, "%X5"}, {6, ""}, {6, "%R4 16"},
    };
    for (const auto& r : refused) {
        // Offset 4 is a marker: it must still be there after the refusal, which shows that the
        // parser did not write to the caller's address.
        uPLCADR address = snpAddress(10, 4, kBit, 3);
        EXPECT_FALSE(parse(r.input, address, setupOf(r.model))) << r.input << " on model " << r.model;
        EXPECT_EQ(WORD{address.common.offset}, 4) << r.input;
    }
}

TEST_F(Cegelec, TheNeutralAddressHasFourBytes) {
    ASSERT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 4u);
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    uPLCSETUP setup = setupOf(6);
    setup.common.nodeId = 3;
    setup.common.flags = kPlcSetupNodeIdSet;
    uPLCADR address = snpAddress(10, 100, kWord);
    // Filled with 0xEE so that a write beyond the fourth byte shows up in the fifth.
    BYTE panel[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_EQ(toPanel(panel, &address, &setup, nullptr, 0, 2), 1u);
    EXPECT_EQ(panel[0], 3);
    EXPECT_EQ(panel[1], 8);
    // 198 is the byte offset of %R100: 99 registers lie before it, at two bytes each. The 8 before
    // it is the project code of %R.
    EXPECT_EQ(wordAt(panel, 2), 198);
    EXPECT_EQ(panel[4], 0xEE) << "nothing past the four bytes";
    WORD id = 0;
    EXPECT_EQ(exportOf<decltype(&ExpGetSlaveIDFromGA)>("ExpGetSlaveIDFromGA")(panel, &setup, &id), 3u);
    EXPECT_EQ(id, 3);
}

// Covers a new project's defaults, the packing and unpacking of the station record, and the
// controller string in both directions, including models and strings the table does not know.
TEST_F(Cegelec, ANewProjectAndItsStationRecord) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(WORD{setup.common.model}, 6);
    EXPECT_EQ(setup.common.serial, 7 | 1 << 4 | 1 << 5);  // 19200 baud, 8 data bits, odd parity
    EXPECT_EQ(WORD{field.address.common.area}, 10);
    EXPECT_EQ(WORD{field.address.common.offset}, 1);

    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    // Models 0 and 13 lie outside the twelve-row table and get the member's index for invalid
    // models, 6. Model 10 gives 2, because the index names a family and not a row.
    const struct { WORD model; BYTE index; } models[] = {{1, 0}, {6, 5}, {10, 2}, {11, 10}, {12, 11}, {0, 6}, {13, 6}};
    for (const auto& m : models) {
        uPLCSETUP station = setupOf(m.model);
        station.bytes[4] = 1;  // multidrop
        station.bytes[6] = 1;  // SNP-X
        station.common.nodeId = 9;
        station.common.flags = kPlcSetupNodeIdSet;
        BYTE record[13] = {};
        ASSERT_EQ(toPanel(record, &station, nullptr), 1u);
        EXPECT_EQ(record[0], m.index) << "model " << m.model;
        EXPECT_EQ(record[1], 1);
        EXPECT_EQ(record[2], 1);
        // The node number follows the family's own bytes, in the last two bytes of the record: 9
        // with the top bit set.
        EXPECT_EQ(record[11] | record[12] << 8, 0x8009);
        uPLCSETUP back{};
        fromPanel(record, &back, nullptr);
        EXPECT_EQ(wordAt(back.bytes, 4), 1);
        EXPECT_EQ(wordAt(back.bytes, 6), 1);
    }

    auto project = std::make_unique<sPROJECT>();
    // The project's setup begins at byte 17 of the project record, so the test writes the model
    // there and reads it back after a conversion.
    auto* projectSetup = reinterpret_cast<uPLCSETUP*>(reinterpret_cast<BYTE*>(project.get()) + 17);
    char text[64] = {};
    // There is no model 20, so the string falls back to that of the default model 6.
    projectSetup->common.model = 20;
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get());
    EXPECT_STREQ(text, "Cegelec Series 80-90-70 781/782.");
    auto toProject = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    toProject("Cegelec Series 80-PACRX3i", project.get());
    EXPECT_EQ(WORD{projectSetup->common.model}, 11);
    // An unknown string selects the default model rather than leaving the 11 set by the call
    // before.
    toProject("anything", project.get());
    EXPECT_EQ(WORD{projectSetup->common.model}, 6);

    std::vector<int> ids(12);
    std::vector<char> names(512);
    EXPECT_EQ(driver.GetModelIDandNameArrays(nullptr, ids.data(), names.data()), 12) << "11 and 12 have no name";
    EXPECT_EQ(ids.back(), 12);
}

// An image block with room for the codec's message entries (4-byte address
// and length byte) and the datagrams written behind them.
class CegelecDatagrams : public Cegelec {
protected:
    void SetUp() override {
        Cegelec::SetUp();
        // GHND gives zeroed memory, so the message entries start out empty.
        block_ = GlobalAlloc(GHND, kImageBytes);
        image = static_cast<BYTE*>(GlobalLock(block_));
        // The plug-in keeps its list of open datagrams between calls; this empties it, so that
        // groups from an earlier test cannot take up new items.
        ExpAlign()(0);
    }
    void TearDown() override {
        // Has to come before the block is released: the call updates entries inside the image that
        // are still on the list.
        ExpAlign()(0);
        GlobalUnlock(block_);
        GlobalFree(block_);
        Cegelec::TearDown();
    }
    decltype(&ExpAlignPointersToDataGrams) ExpAlign() {
        return exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams");
    }
    // Entries are five bytes apart: four of address, then the length.
    BYTE* entry(int k) { return image + kEntries + 5 * k; }
    // Offers one field to the plug-in. The message handed over is the next free entry, because the
    // count has not risen yet; a new datagram takes that entry and raises the count, and a field
    // that joins an open datagram leaves it unused. The offset is in bytes, and the group keeps
    // fields of different screens' requests apart only by its number.
    DWORD place(DWORD length, BYTE node, BYTE code, WORD offset, DWORD group, uPLCSETUP* setup = nullptr) {
        BYTE address[4] = {node, code, static_cast<BYTE>(offset), static_cast<BYTE>(offset >> 8)};
        BYTE* message = entry(datagrams);
        return exportOf<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            length, address, message, message + 4, &datagrams, &items, group, 0, setup);
    }
    static constexpr DWORD kImageBytes = 4096, kEntries = 100;
    HGLOBAL block_ = 0;
    BYTE* image = nullptr;
    WORD datagrams = 0, items = 0;
};

TEST_F(CegelecDatagrams, WordFieldsBecomeWordItemsOfTheirControllersDatagram) {
    // A word at register byte offset 3 takes two words from word 1.
    ASSERT_EQ(place(2, 1, 8, 3, 7), 1u);
    EXPECT_EQ(datagrams, 1);
    EXPECT_EQ(wordAt(entry(0), 0), 0x8001) << "the entry marks a datagram of node 1";
    EXPECT_EQ(entry(0)[4], 4) << "four data bytes";
    // The same start with no greater length is held already; another node opens its own.
    ASSERT_EQ(place(1, 1, 8, 3, 7), 1u);
    EXPECT_EQ(entry(0)[4], 4);
    ASSERT_EQ(place(2, 2, 8, 10, 7), 1u);
    EXPECT_EQ(datagrams, 2);
    // A bit area counts bytes.
    ASSERT_EQ(place(3, 1, 16, 5, 7), 1u);
    EXPECT_EQ(entry(0)[4], 7);

    const DWORD end = exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(image, 1000);
    // Each datagram takes a 22-byte head and four bytes per item. The first has two items and the
    // second one, which gives 1056.
    EXPECT_EQ(end, 1000u + 22 + 8 + 22 + 4);
    const BYTE* head = image + 1000;
    // These header words depend on the content: 8 is the size of the two items and 7 the number of
    // data bytes they ask for. The word at byte 20 is the number of items.
    EXPECT_EQ(wordAt(head, 0), 12 + 8 + 7);
    EXPECT_EQ(wordAt(head, 2), 18 + 8);
    EXPECT_EQ(wordAt(head, 8), 12 + 8);
    EXPECT_EQ(wordAt(head, 20), 2);
    // An item is the area code, the start with its low byte first, and the count. The register
    // item counts words, two from word 1; the bit-area item counts bytes, three from byte 5.
    const BYTE firstItem[4] = {8, 1, 0, 2}, secondItem[4] = {16, 5, 0, 3};
    EXPECT_EQ(std::memcmp(head + 22, firstItem, 4), 0);
    EXPECT_EQ(std::memcmp(head + 26, secondItem, 4), 0);
    EXPECT_EQ(wordAt(entry(0), 2), 1000) << "the entry names its datagram";
    // The second datagram follows the first directly: 1000 + 22 + 8.
    EXPECT_EQ(wordAt(entry(1), 2), 1030);

    auto holds = exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram");
    BYTE bits[4] = {1, 16, 5, 0}, word[4] = {1, 8, 3, 0}, other[4] = {2, 16, 5, 0};
    DWORD at = 0xEE;
    // The reply's data begins with byte 2 of the registers, so the field's byte 3 is at position
    // 1.
    EXPECT_EQ(holds(entry(0), 1, image, nullptr, word, &at), 1u);
    EXPECT_EQ(at, 1u) << "the odd byte of the first word";
    EXPECT_EQ(holds(entry(0), 1, image, nullptr, bits, &at), 1u);
    // The bit area's data comes after the four register bytes.
    EXPECT_EQ(at, 4u);
    EXPECT_EQ(holds(entry(0), 1, image, nullptr, other, &at), 0u) << "another node's field";
    EXPECT_EQ(holds(entry(0), 0, image, nullptr, bits, &at), 0u) << "a position before the buffer";

    // The image moved: the entries follow, their positions too, and the list empties.
    std::memmove(entry(0) + 16, entry(0), 10);
    ExpAlign()(16);
    // The position stored in the entry moves by the same 16 bytes, from 1000 to 1016.
    EXPECT_EQ(wordAt(entry(0) + 16, 2), 1016);
    // With an empty list nothing is written, and the start position comes back unchanged.
    EXPECT_EQ(exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(image, 2000),
              2000u);
}

TEST_F(CegelecDatagrams, ADatagramHoldsSixtyDataBytes) {
    // The starts are 8 bytes apart, so no item overlaps another, and all are even, so no rounding
    // adds bytes. Fifteen items of four bytes fill the limit of 60 exactly.
    for (WORD k = 0; k < 15; ++k) ASSERT_EQ(place(4, 1, 8, static_cast<WORD>(8 * k), 3), 1u) << k;
    // The refused item must not open a second datagram for the group or change the length of the
    // first.
    EXPECT_EQ(place(4, 1, 8, 200, 3), 0u) << "the sixteenth four-byte item";
    EXPECT_EQ(datagrams, 1);
    EXPECT_EQ(entry(0)[4], 60);
}

// A result of 0 means no datagram holds the field. The three refusals come first, so the count of
// 0 covers them all; then one datagram is made from a data format.
TEST_F(CegelecDatagrams, SnpXLinesAndEmptyFieldsBuildNone) {
    uPLCSETUP snpX = setupOf(6);
    snpX.bytes[6] = 1;
    EXPECT_EQ(place(2, 1, 8, 0, 1, &snpX), 0u);
    EXPECT_EQ(place(0, 1, 8, 0, 1), 0u);
    EXPECT_EQ(place(61, 1, 16, 0, 1), 0u) << "more than a datagram holds";
    EXPECT_EQ(datagrams, 0);
    // A datagram with its first item from the neutral data format.
    BYTE form[4] = {2, 0, 1, 2};  // two bytes and one flag word
    BYTE address[4] = {1, 8, 4, 0};
    auto create = exportOf<decltype(&ExpCreateNewDataGram)>("ExpCreateNewDataGram");
    ASSERT_EQ(create(entry(0), entry(0) + 4, &datagrams, &items, 5, nullptr, 1, form, address), 1u);
    // Two data bytes and one flag word of two bytes make four.
    EXPECT_EQ(entry(0)[4], 4);
    EXPECT_EQ(create(entry(1), entry(1) + 4, &datagrams, &items, 5, &snpX, 1, form, address), 0u);
    // Without a data format the call succeeds because group 5 already has its datagram, and the
    // count stays at 1.
    EXPECT_EQ(create(entry(1), entry(1) + 4, &datagrams, &items, 5, nullptr, 0, nullptr, address), 1u)
        << "the group's datagram exists";
    EXPECT_EQ(datagrams, 1);
}

// Goes through the dialog twice on one setup: first to a multidrop line with SNP-X and slave 17,
// then back. The second pass needs the values the first one stored, so the two cannot be swapped.
TEST_F(Cegelec, TheSetupDialogSetsLineProtocolAndSlave) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(6);
    setup.common.nodeId = 4;
    setup.common.flags = kPlcSetupNodeIdSet;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Cegelec Series 80 - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC044-500.png");
        // The list holds all twelve models, including the two whose names are empty.
        EXPECT_EQ(pilot.items(518).size(), 12u);
        EXPECT_TRUE(pilot.isChecked(547));
        EXPECT_FALSE(pilot.isEnabled(517)) << "the slave address counts only on a multidrop line";
        pilot.check(520, true);
        EXPECT_TRUE(pilot.isEnabled(517));
        pilot.setText(517, "17");
        pilot.check(548, true);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(wordAt(setup.bytes, 4), 1);
    EXPECT_EQ(wordAt(setup.bytes, 6), 1);
    EXPECT_EQ(WORD{setup.common.nodeId}, 17);

    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(520, false);
        pilot.check(547, true);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(wordAt(setup.bytes, 4), 0);
    EXPECT_EQ(wordAt(setup.bytes, 6), 0);
    // Nobody cleared the 17 in the dialog; leaving multidrop does it when the page is applied.
    EXPECT_EQ(WORD{setup.common.nodeId}, 0) << "no slave address off a multidrop line";
}

// The member has fourteen areas but the page lists twelve, because a plain field does not ask for
// command areas and the area check then drops 13 and 14.
TEST_F(Cegelec, TheReferencePageOffersNoCommandAreasToPlainFields) {
    plctest::ReferencePage page(driver.GetHandle(), snpAddress(10, 100, kWord), setupOf(6));
    ASSERT_TRUE(page.attached);
    plctest::picture(plctest::g_page, "P32MPLC044-FIELDREFPPG.png");
    auto pilot = page.pilot();
    const auto areas = pilot.items(403);
    EXPECT_EQ(areas.size(), 12u);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "Clear IO Fault"), 0);
    EXPECT_EQ(pilot.text(407), "%R100");
    page.enter(407, "%R7 15");
    // The text counts bits from 00, so the last bit of the word, 15, is stored as 16.
    EXPECT_EQ(WORD{page.field->address.common.bit}, 16);
    EXPECT_EQ(pilot.text(407), "%R7 15");
}

}  // namespace

namespace {

// The GE Fanuc Series 90 serial member over the same family.
class Series90 : public plctest::MemberFixture {
protected:
    void SetUp() override { load(6); }
};

TEST_F(Series90, IdentifiesItselfAndCarriesTheSerialDriver) {
    EXPECT_EQ(driver.GetPlcType(), 25);
    const struct { UINT id; const char* text; } strings[] = {
        {1, "25.25.70"}, {2, "GE Fanuc 90"}, {3, "5.13"}, {4, ""}, {5, "5.01"},
        {50, "The Attached Panel is Made for GE Fanuc Series 90 PLCs but the Current Project Specifies a Different Type"},
        {306, "12) 90-70 780/781/782/789/790/914/915/924/925/928/935"}, {321, "17) VersaMax Micro 64 points"},
        {1006, "05"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    expectPanelDriver(0xC0, 25, 0x45, "GE Fanuc 90 V4.06");
    std::vector<int> ids(21);
    std::vector<char> names(2048);
    EXPECT_EQ(driver.GetModelIDandNameArrays(nullptr, ids.data(), names.data()), 21);
}

TEST_F(Series90, AreasAndRangesFollowTheModel) {
    // Each pair of cases varies the model or the offset around a limit: %R9999 is the last
    // register of model 7 and far beyond the 512 of model 2. %SA1 is refused for two reasons, an
    // absent area on model 13 and one without a valid offset on model 20.
    const struct { WORD model; const char* input; bool taken; } cases[] = {
        {13, "%SA1", false},  // the 90-30 350/374 has no %SA
        {20, "%SA1", false},  // the RX3i lists %SA with no valid offset
        {10, "%SA1", true},
        {7, "%R9999", true},
        {2, "%R9999", false},
        {6, "%R0", false},
        {20, "%I32768", true},
        {1, "%G1", false},
    };
    for (const auto& c : cases) {
        uPLCADR address = snpAddress(10, 1, kWord);
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input << " on model " << c.model;
    }
    plctest::ReferencePage page(driver.GetHandle(), snpAddress(10, 1, kWord), setupOf(20));
    ASSERT_TRUE(page.attached);
    // The page and the parser differ on purpose here: the area is offered in the list although no
    // address in it is accepted.
    const auto areas = page.pilot().items(403);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "System Status A"), 1) << "the RX3i lists %SA";
}

TEST_F(Series90, StationRecordAndControllerString) {
    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    // Models 9 and 12 share index 2, and model 22, one past the table, gets the index for invalid
    // models.
    const struct { WORD model; BYTE index; } models[] = {{2, 1}, {9, 2}, {12, 2}, {11, 10}, {21, 20}, {22, 6}};
    for (const auto& m : models) {
        uPLCSETUP setup = setupOf(m.model);
        BYTE record[13] = {};
        toPanel(record, &setup, nullptr);
        EXPECT_EQ(record[0], m.index) << "model " << m.model;
    }
    auto project = std::make_unique<sPROJECT>();
    auto* projectSetup = reinterpret_cast<uPLCSETUP*>(reinterpret_cast<BYTE*>(project.get()) + 17);
    char text[64] = {};
    projectSetup->common.model = 1;
    // The returned length counts the terminator.
    EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get()),
              std::strlen("GE-Fanuc Series 90-90-20.") + 1);
    EXPECT_STREQ(text, "GE-Fanuc Series 90-90-20.");
    // Model 8's string, "90-30 Micro.", begins like this one, so a match on the common beginning
    // would pick the wrong model.
    exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project")("GE-Fanuc Series 90-90-30 Micro 28.",
                                                                                           project.get());
    EXPECT_EQ(WORD{projectSetup->common.model}, 12) << "not the 14-point Micro";
}

TEST_F(Series90, TheSetupDialogListsEveryModel) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(6);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "GE Fanuc Series 90 - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC006-500.png");
        // All 21 models are in the list, in table order, and pressing OK without a change must
        // keep model 6.
        EXPECT_EQ(pilot.items(518).size(), 21u);
        EXPECT_EQ(pilot.items(518).front(), "01) 90-20");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.model}, 6);
}

}  // namespace

namespace {

// The GE Fanuc Ethernet SRTP member: the Series 90 tables on the family's
// Ethernet line.
class Srtp : public plctest::MemberFixture {
protected:
    void SetUp() override { load(165); }
    // Puts the address into setup bytes 8 to 11, where the Ethernet line keeps it.
    static uPLCSETUP atAddress(WORD model, BYTE a, BYTE b, BYTE c, BYTE d) {
        uPLCSETUP setup = setupOf(model);
        const BYTE ip[4] = {a, b, c, d};
        std::memcpy(setup.bytes + 8, ip, 4);
        return setup;
    }
};

TEST_F(Srtp, IdentifiesItselfAndCarriesTheEthernetDriver) {
    EXPECT_EQ(driver.GetPlcType(), 183);
    const struct { UINT id; const char* text; } strings[] = {
        {1, "183.183.70"}, {2, "GE Fanuc SRTP"}, {3, "5.08"}, {4, "6"},
        {50, "The Attached Panel is Made for GE Fanuc Ethernet SRTP Series 90 PLCs but the Current Project Specifies a Different Type"},
        {317, "17) VersaMax CPU001"}, {319, "19) VersaMax (CPU005, CPUE05)"}, {915, "Node Control"}, {615, "NC"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    expectPanelDriver(0x88, 183, 0x46, "GE Fanuc SRTP v4.06");
    // The arrays have room for all 19 models, though 13 are offered. The ids returned are those of
    // the full table, with gaps where 1, 8, 12 and 14 to 16 are left out, so a position in the
    // list is not a model id.
    std::vector<int> ids(19);
    std::vector<char> names(2048);
    ASSERT_EQ(driver.GetModelIDandNameArrays(nullptr, ids.data(), names.data()), 13);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 13),
              (std::vector<int>{2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 17, 18, 19}));
}

TEST_F(Srtp, TheNodeControlAreaAndNoFaultAreas) {
    // The member switches the fault areas off as a whole, so no model may accept either prefix.
    for (WORD model = 1; model <= 19; ++model) {
        uPLCADR address = snpAddress(10, 1, kWord);
        EXPECT_FALSE(parse("IOF", address, setupOf(model))) << "model " << model;
        EXPECT_FALSE(parse("PLF", address, setupOf(model))) << "model " << model;
    }
    uPLCADR address = snpAddress(10, 1, kWord);
    EXPECT_FALSE(parse("NC", address, setupOf(10))) << "the prefix holds its blank";
    ASSERT_TRUE(parse("NC ", address, setupOf(10)));
    EXPECT_EQ(WORD{address.common.area}, 15);
    // Node control starts at offset 0, unlike the other areas, whose lowest offset is 1.
    EXPECT_EQ(WORD{address.common.offset}, 0);
    EXPECT_EQ(format(address, setupOf(10)), "NC ");
    // Reuses the address that just held node control, so the parse has to replace both area and
    // offset.
    ASSERT_TRUE(parse("%R100", address, setupOf(10)));
    EXPECT_EQ(WORD{address.common.area}, 10);
}

TEST_F(Srtp, ControllersAreNamedAndRecordedByTheirAddress) {
    auto ipText = exportOf<void (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP");
    // Short numbers are padded with blanks to three places, so all the texts have the same length
    // of 15.
    const struct { BYTE ip[4]; const char* text; } addresses[] = {
        {{192, 168, 1, 100}, "192.168.  1.100"}, {{10, 0, 0, 1}, " 10.  0.  0.  1"}};
    for (const auto& a : addresses) {
        uPLCSETUP setup = atAddress(10, a.ip[0], a.ip[1], a.ip[2], a.ip[3]);
        char text[32] = {};
        ipText(&setup, text);
        EXPECT_STREQ(text, a.text);
    }

    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    // Model 25 is outside the table; its index 10 is the one this member gives invalid models, and
    // it equals that of the real model 11.
    const struct { WORD model; BYTE index; } models[] = {{2, 1}, {10, 2}, {11, 10}, {19, 18}, {25, 10}};
    for (const auto& m : models) {
        uPLCSETUP setup = atAddress(m.model, 192, 168, 1, 100);  // port and time-out 0: their defaults
        BYTE record[13] = {};
        ASSERT_EQ(toPanel(record, &setup, nullptr), 1u);
        EXPECT_EQ(record[0], m.index) << "model " << m.model;
        // The port is stored with its low byte first: 0x4745 is 18245. The last byte is the
        // time-out of 20 units.
        const BYTE expected[7] = {192, 168, 1, 100, 0x45, 0x47, 20};
        EXPECT_EQ(std::memcmp(record + 2, expected, 7), 0) << "address, port 18245, 2000 ms";
        uPLCSETUP back{};
        fromPanel(record, &back, nullptr);
        EXPECT_EQ(std::memcmp(back.bytes + 8, expected, 4), 0);
        // The defaults come back as real values and not as the zeros the setup started with.
        EXPECT_EQ(wordAt(back.bytes, 12), 18245);
        EXPECT_EQ(wordAt(back.bytes, 14), 20);
    }

    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP fresh{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &fresh, nullptr, 0));
    EXPECT_EQ(WORD{fresh.common.model}, 10);
    EXPECT_EQ(wordAt(fresh.bytes, 12), 18245);
    EXPECT_EQ(wordAt(fresh.bytes, 14), 20);
}

// Out-of-range entries are corrected when the page is applied and not while typing, so the results
// are checked in the setup after DoPlc returns.
TEST_F(Srtp, TheSetupDialogKeepsPortTimeOutAndAddressInRange) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = atAddress(10, 192, 168, 1, 100);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "GE Fanuc Ethernet SRPT Series 90 - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC165-500.png");
        EXPECT_EQ(pilot.items(518).size(), 13u);
        EXPECT_EQ(pilot.text(545), "18245") << "a port of 0 shows the default";
        EXPECT_EQ(pilot.text(546), "2000");
        // Sends the dialog one upward step of the spin control, which adds 200 ms.
        SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(pilot.control(417)), 0);
        EXPECT_EQ(pilot.text(546), "2200");
        // These three entries break one rule each: a time-out below 300 ms, a port of 0, and a
        // last address byte above 255.
        pilot.setText(546, "100");
        pilot.setText(545, "0");
        pilot.setText(553, "300");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(wordAt(setup.bytes, 14), 3) << "300 ms at least";
    EXPECT_EQ(wordAt(setup.bytes, 12), 1) << "a port outside 1-65535 becomes 1";
    EXPECT_EQ(setup.bytes[11], 0) << "an address byte above 255 becomes 0";

    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // 50000 ms are 500 units, which the upper limit cuts to 200.
        pilot.setText(546, "50000");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(wordAt(setup.bytes, 14), 200) << "20000 ms at most";
}

TEST_F(Srtp, TheReferencePageOffersNodeControl) {
    plctest::ReferencePage page(driver.GetHandle(), snpAddress(10, 100, kWord), setupOf(10));
    ASSERT_TRUE(page.attached);
    plctest::picture(plctest::g_page, "P32MPLC165-FIELDREFPPG.png");
    const auto areas = page.pilot().items(403);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "Node Control"), 1);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "Clear IO Fault"), 0);
}

}  // namespace

namespace {

// The first block of a new reserved data area, as the defaults lay it out.
WORD firstRdaOffset(MECPlcDriver& driver, uPLCSETUP setup) {
    // Runs the defaults twice: the first call sets up the whole target and resets the model, so
    // the wanted model is put back before the second call lays out the area for it. The result is
    // the offset field 5 bytes into the block at byte 83.
    auto target = std::make_unique<sTARGSETUP>();
    const WORD model = setup.common.model;
    EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    setup.common.model = model;  // the defaults start with the default model
    EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 7));
    const BYTE* t = reinterpret_cast<const BYTE*>(target.get());
    return wordAt(t, 83 + 5);
}

TEST_F(Srtp, ANewReservedDataAreaEndsAtTheLastRegister) {
    // Keys 4 words, panel 10, controller 7: 21 registers up to %R32640.
    EXPECT_EQ(firstRdaOffset(driver, setupOf(10)), 32640 - 21 + 1);
    // The end follows the model: 512 - 21 + 1 = 492 here, against 32620 for model 10.
    EXPECT_EQ(firstRdaOffset(driver, setupOf(2)), 512 - 21 + 1) << "the 90-30 311's last register";
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(10);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 3));
    const BYTE* t = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(t[407], 100) << "both block parameter bytes";
    EXPECT_EQ(t[408], 100);
}

}  // namespace

namespace {

TEST_F(Srtp, TheReferencePageListsTheConfiguredControllersByAddress) {
    HGLOBAL networkBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* network = static_cast<sNETNODEREC*>(GlobalLock(networkBlock));
    network->flags = kPlcSetupMultipleControllers;
    for (const WORD id : {7, 9}) {
        sNETNODEREC slave{};
        slave.nodeId = id;
        slave.ownerData[8] = 10;
        slave.ownerData[11] = static_cast<BYTE>(id);
        ASSERT_TRUE(ExpRegisterNetNodeData(network, &slave));
    }
    uPLCADR start = snpAddress(10, 100, kWord);
    // Node 3 is not registered, so the page has to move the field when it starts.
    start.record.nodeKey = 3;
    {
        // The page gets the network by address, and the inner block ends the page before the nodes
        // are deleted and the memory is freed.
        plctest::ReferencePage page(driver.GetHandle(), start, setupOf(10), 0, 0, win32::addressOf(network));
        ASSERT_TRUE(page.attached);
        const WORD node = page.field->address.record.nodeKey;
        EXPECT_EQ(node, 7) << "a field of no configured controller goes to the first";
        const auto nodes = page.pilot().items(436);
        EXPECT_EQ(nodes, (std::vector<std::string>{" 10.  0.  0.  7", " 10.  0.  0.  9"}));
    }
    ExpDeleteNetNodeData(network, 7);
    ExpDeleteNetNodeData(network, 9);
    GlobalUnlock(networkBlock);
    GlobalFree(networkBlock);
}

}  // namespace
