// The UNITELWAY plug-in loaded from the program folder through the driver
// manager: its identity, defaults, the TSX address text, the neutral address
// with the controller's bus address, the per-slave record and the setup
// dialog's bus address.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// The values match those of the TSX formats. The unnamed namespace keeps this enum and the helpers
// below local, so other test sources can use the same names.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord };
constexpr unsigned short kPlugin = 25;

// As for the TSX plug-in, station and module go into raw bytes 10 and 11. There is no byte index
// argument; it stays 0 from the zeroed address.
uPLCADR tsxAddress(WORD area, WORD offset, WORD format, WORD bit = 0, BYTE station = 0, BYTE module = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    address.bytes[10] = station;
    address.bytes[11] = module;
    return address;
}

// A multipoint setup of a TSX07 Nano with its whole bus address.
uPLCSETUP busSetup(WORD model = 4) {
    uPLCSETUP setup{};
    setup.common.model = model;
    setup.common.nodeId = 9;
    setup.common.flags = kPlcSetupNodeIdSet;
    // The seven values land in setup bytes 3 to 9 in this order. Bytes 5 to 9 (station to channel)
    // later reappear as bytes 1 to 5 of each neutral address; the multipoint mark and the panel
    // node go only into the slave record.
    const BYTE bytes[] = {1, 3, 20, 2, 5, 254, 101};  // multipoint, panel node, station, network, gate, module, channel
    std::memcpy(setup.bytes + 3, bytes, sizeof bytes);
    return setup;
}

class Unitelway : public plctest::MemberFixture {
protected:
    void SetUp() override { load(kPlugin); }
};

TEST_F(Unitelway, IdentifiesItselfAndCarriesTheSerialDriver) {
    EXPECT_EQ(driver.GetPlcType(), 43);
    const struct { UINT id; const char* text; } strings[] = {
        {1, "43.43.64"}, {2, "UNITELWAY"}, {3, "5.06"}, {4, ""}, {5, "5.01"},
        {50, "The Attached Mirak Panel is Made for UNITELWAY PLCs but the Current Project Specifies a Different Type"},
        {301, "4) TSX17-20"}, {304, "1) TSX07 Nano"}, {908, "Common Word"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
    expectPanelDriver(0xC0, 43, 0x40, "UNITELWAY V4.00");
    // Request 2 names the protocol in the target setup (the version with its
    // nibbles exchanged).
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 2));
    // The target setup is read as raw bytes: the protocol number is a word at byte 15, low byte
    // first, and is repeated as a single byte at 81. The version byte 0x40 appears at 82 with its
    // halves exchanged, as 0x04.
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(bytes[15] | bytes[16] << 8, 43);
    EXPECT_EQ(bytes[81], 43);
    EXPECT_EQ(bytes[82], 0x04);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 10u);

    std::vector<int> ids(6);
    std::vector<char> names(256);
    ASSERT_EQ(driver.GetModelIDandNameArrays(nullptr, ids.data(), names.data()), 6);
    // All six places are compared, order included: the list starts with models 4 to 6, so a list
    // position must not be taken for a model number.
    EXPECT_EQ(ids, (std::vector<int>{4, 5, 6, 1, 2, 3}));
}

TEST_F(Unitelway, ANewProjectTakesTheNanoOnAPointToPointLine) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(WORD{setup.common.model}, 4);
    EXPECT_EQ(setup.common.serial, 0x36);
    // In the order of setup bytes 3 to 9: no multipoint line, panel node 1, station 254, and 0 for
    // network, gate, module and channel.
    const BYTE expected[] = {0, 1, 254, 0, 0, 0, 0};
    for (std::size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(setup.bytes[3 + i], expected[i]) << "byte " << 3 + i;
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    // The node ID is 0 and marked as set at the same time, so a 0 here must not be read as an ID
    // that is missing.
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
}

// Each text is parsed and then formatted again with the same setup, so parser and formatter have
// to agree on the notation of the model: percent texts for model 4, the older form for model 1.
TEST_F(Unitelway, TheTsxTextsAddressTheFields) {
    const struct { WORD model; const char* text; WORD area, offset; BYTE station, module; } cases[] = {
        {4, "%MW100", 7, 100, 0, 0}, {4, "%QW1.2", 4, 2, 0, 1}, {1, "COM3,2", 8, 2, 3, 0},
    };
    for (const auto& c : cases) {
        uPLCADR address = tsxAddress(7, 1, kWord);
        ASSERT_TRUE(parse(c.text, address, busSetup(c.model))) << c.text;
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.text;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.text;
        EXPECT_EQ(address.bytes[10], c.station) << c.text;
        EXPECT_EQ(address.bytes[11], c.module) << c.text;
        EXPECT_EQ(format(address, busSetup(c.model)), c.text);
    }
}

TEST_F(Unitelway, NeutralAddressesCarryTheControllersBusAddress) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = busSetup(1);
    uPLCADR address = tsxAddress(8, 2, kWord, 0, 3);
    BYTE panel[12];
    std::memset(panel, 0xEE, sizeof panel);
    ASSERT_EQ(toPanel(panel, &address, &setup, nullptr, 0, 2), 1u);
    // Slave ID 9 comes first, then the five bus bytes from the setup, type code 13, the position
    // and the index byte. Word 2 begins at byte 4, and station 3 above three module bits gives 24.
    const BYTE expected[10] = {9, 20, 2, 5, 254, 101, 13, 4, 0, 3 << 3};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(panel[i], expected[i]) << "byte " << i;
    EXPECT_EQ(panel[10], 0xEE) << "ten bytes only";
    EXPECT_EQ(exportOf<decltype(&ExpGetSlaveIDFromGA)>("ExpGetSlaveIDFromGA")(panel, &setup, nullptr), 9u);

    // Back: the indexes only from an image whose addresses reach byte 9; one
    // that does not reach the offset names nothing.
    const BYTE wordForm[2] = {2, 0};
    // The position takes bytes 7 and 8, so an address needs at least nine bytes to be read; the
    // index byte is the tenth. With length 9 the station therefore comes back as 0, with length 8
    // the call returns 0. Length 0 is treated like the full ten bytes.
    const struct { int length; DWORD result; BYTE station; } lengths[] = {{10, 1, 3}, {0, 1, 3}, {9, 1, 0}, {8, 0, 0}};
    for (const auto& l : lengths) {
        // Station and module start at 7, so a 0 afterwards shows that the call cleared them and
        // did not just skip them.
        uPLCADR back = tsxAddress(7, 1, kWord, 0, 7, 7);
        EXPECT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(wordForm), 0, l.length), l.result) << l.length;
        if (l.result == 0) continue;
        EXPECT_EQ(WORD{back.common.area}, 8) << l.length;
        EXPECT_EQ(WORD{back.common.offset}, 2) << l.length;
        EXPECT_EQ(back.bytes[10], l.station) << l.length;
        EXPECT_EQ(back.bytes[11], 0) << l.length;
    }
}

TEST_F(Unitelway, TheSlaveRecordCarriesTheBusAddressAndModelMarks) {
    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    // Of the four models here only the Nano, model 4, has the third mark. The first two marks
    // equal those the TSX record holds for models 1, 3 and 4.
    const struct { WORD model; BYTE marks[3]; } models[] = {{4, {1, 1, 1}}, {1, {0, 1, 0}}, {3, {1, 0, 0}}, {6, {1, 1, 0}}};
    for (const auto& m : models) {
        uPLCSETUP setup = busSetup(m.model);
        BYTE record[13];
        // All thirteen bytes are compared below, so a byte that the export left at 0xEE would show
        // up.
        std::memset(record, 0xEE, sizeof record);
        ASSERT_EQ(toPanel(record, &setup, nullptr), 1u);
        const BYTE bus[7] = {1, 3, 20, 2, 5, 254, 101};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(record[i], bus[i]) << "byte " << i;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(record[7 + i], m.marks[i]) << "model " << m.model << " byte " << 7 + i;
        EXPECT_EQ(record[10], m.model);
        // Node ID 9 in the low bits with the top bit of the word set; reading back yields plain 9.
        EXPECT_EQ(record[11] | record[12] << 8, 0x8009);
        uPLCSETUP back{};
        ASSERT_EQ(fromPanel(record, &back, nullptr), 1u);
        // Bytes 3 to 9 must survive the round trip as one block, since the record starts with
        // exactly these seven bytes.
        EXPECT_EQ(std::memcmp(back.bytes + 3, setup.bytes + 3, 7), 0) << "model " << m.model;
        EXPECT_EQ(WORD{back.common.model}, m.model);
        EXPECT_EQ(WORD{back.common.nodeId}, 9);
    }
}

TEST_F(Unitelway, TheSetupDialogKeepsTheBusAddressInItsRanges) {
    auto target = std::make_unique<sTARGSETUP>();
    // A point-to-point line always speaks to network 0, station 254.
    uPLCSETUP setup = busSetup(4);
    // Only the multipoint mark is cleared. Station 20, network 2 and the rest of the bus address
    // stay in the setup, so the dialog has old values to replace when OK is pressed.
    setup.bytes[3] = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Telemecanique - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC025-500.png");
        EXPECT_EQ(pilot.items(518).front(), "1) TSX07 Nano");
        EXPECT_EQ(pilot.items(518).size(), 6u);
        EXPECT_FALSE(pilot.isEnabled(517)) << "the slave ID only on a multipoint line";
        pilot.setText(525, "12");
        pilot.setText(533, "7");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    // On a point-to-point line neither the old bus address nor the typed 12 and 7 is stored. Only
    // the panel node 3 is kept; station becomes 254 and the rest 0.
    const BYTE pointToPoint[] = {0, 3, 254, 0, 0, 0, 0};
    for (std::size_t i = 0; i < sizeof pointToPoint; ++i)
        EXPECT_EQ(setup.bytes[3 + i], pointToPoint[i]) << "byte " << 3 + i;

    // Ticking the multipoint box proposes gate 5, module 254, channel 101;
    // values beyond the ranges are clipped (a number above 255 keeps its low
    // byte first), a slave ID above 31 becomes 0.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The first dialog left gate, module and channel at 0, so the values seen now come from
        // ticking the box. Module and channel are shown in hex: FE is 254 and 65 is 101, while the
        // other numbers are decimal.
        pilot.press(520);
        EXPECT_EQ(pilot.text(533), "5");
        EXPECT_EQ(pilot.text(534), "FE");
        EXPECT_EQ(pilot.text(535), "65");
        EXPECT_TRUE(pilot.isEnabled(517));
        pilot.setText(517, "32");
        pilot.setText(525, "100");
        pilot.setText(524, "300");
        pilot.setText(522, "7");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 1);
    EXPECT_EQ(setup.bytes[4], 7);
    // The typed 300 loses 256 by keeping its low byte, and the remaining 44 is within the range.
    EXPECT_EQ(setup.bytes[5], 44);
    // The typed 100 fits a byte but exceeds the range, so it is clipped to 64.
    EXPECT_EQ(setup.bytes[6], 64);
    EXPECT_EQ(setup.bytes[7], 5);
    EXPECT_EQ(setup.bytes[8], 254);
    EXPECT_EQ(setup.bytes[9], 101);
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
}

// The datagrams are built in a panel-image block as the codec holds it: the
// read-block slots (ten bytes and a length byte each) and room for the
// records behind them.
class UnitelwayDatagrams : public Unitelway {
protected:
    // The base class has to load the plug-in first because align() calls one of its exports. GHND
    // gives a movable, zeroed block, and the pointer from GlobalLock holds until the block is
    // unlocked. The closing align(0) empties the plug-in's own list of datagrams, so each test
    // starts with none.
    void SetUp() override {
        Unitelway::SetUp();
        block_ = GlobalAlloc(GHND, kImageBytes);
        image = static_cast<BYTE*>(GlobalLock(block_));
        align(0);
    }
    // The order is the reverse of SetUp. The plug-in's list is emptied while its slots still exist
    // and the plug-in is still loaded; only then are the block and the plug-in given up.
    void TearDown() override {
        align(0);
        GlobalUnlock(block_);
        GlobalFree(block_);
        Unitelway::TearDown();
    }
    void align(LONG shift) { exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(shift); }
    // A slot is eleven bytes, ten for the address and one for the length, so slot 1 starts at 100
    // + 11 = 111.
    BYTE* slot(int k) { return image + kSlots + 11 * k; }
    // A field's neutral address: slave, bus address, type code, offset, indexes.
    static std::array<BYTE, 10> field(BYTE slave, BYTE type, WORD offset, BYTE indexes = 0) {
        // Bytes 1 to 5 repeat the bus address that busSetup() stores. The offset counts bytes and
        // is split low byte first.
        return {slave, 20, 2, 5, 254, 101, type, static_cast<BYTE>(offset), static_cast<BYTE>(offset >> 8), indexes};
    }
    // The object is offered together with the next free slot and its length byte. The plug-in
    // raises `slots` and `blocks` itself when it opens a datagram, and leaves them alone when the
    // object joins an open one. The result 1 means taken, 0 means refused.
    DWORD place(DWORD count, std::array<BYTE, 10> address, DWORD key = 7) {
        BYTE* free = slot(slots);
        return exportOf<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            count, address.data(), free, free + 10, &slots, &blocks, key, 0, &setup);
    }
    // Writes the records of the gathered datagrams into the image from kRecords on and returns the
    // position behind the last one; with nothing gathered that is kRecords itself.
    DWORD write() {
        return exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(image, kRecords);
    }
    // Asks whether the datagram in slot k holds the object. `position` is then the object's byte
    // offset within the datagram's data, in the order in which the objects were placed.
    bool find(int k, std::array<BYTE, 10> address, DWORD& position) {
        return exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(slot(k), 0, image, &setup,
                                                                                    address.data(), &position) == 1;
    }
    // Between the first slot at 100 and the records at 1000 there is room for 81 slots of eleven
    // bytes. More slots would run into the records.
    static constexpr DWORD kImageBytes = 4096, kSlots = 100, kRecords = 1000;
    HGLOBAL block_ = 0;
    BYTE* image = nullptr;
    WORD slots = 0, blocks = 0;
    uPLCSETUP setup = busSetup(4);
};

TEST_F(UnitelwayDatagrams, SingleObjectsOfANanoGatherInOneDatagram) {
    // Internal words are never gathered; other models gather nothing.
    EXPECT_EQ(place(2, field(9, 1, 10)), 0u);
    setup.common.model = 5;
    EXPECT_EQ(place(2, field(9, 10, 4)), 0u);
    setup.common.model = 4;
    EXPECT_EQ(slots, 0);
    // The codec's own call to open one (flag 1) opens none.
    auto field0 = field(9, 10, 4);
    EXPECT_EQ(exportOf<decltype(&ExpCreateNewDataGram)>("ExpCreateNewDataGram")(slot(0), slot(0) + 10, &slots, &blocks, 7,
                                                                                &setup, 1, nullptr, field0.data()),
              0u);
    EXPECT_EQ(slots, 0);

    // The index byte is station 1 above module 2, 8 + 2 = 10, which appears as 0x0A in the record.
    // Byte offset 4 is input word 2.
    ASSERT_EQ(place(2, field(9, 10, 4, 1 << 3 | 2)), 1u);  // an input word
    EXPECT_EQ(slots, 1);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(slot(0)[0], 9);
    EXPECT_EQ(slot(0)[6], 0x80) << "a datagram slot";
    // A repeated object and the second byte of the same word take no entry.
    ASSERT_EQ(place(2, field(9, 10, 4, 1 << 3 | 2)), 1u);
    ASSERT_EQ(place(1, field(9, 10, 5, 1 << 3 | 2)), 1u);
    ASSERT_EQ(place(1, field(9, 2, 3)), 1u);   // an internal bit
    EXPECT_EQ(slots, 1);
    // Another slave opens its own datagram.
    ASSERT_EQ(place(1, field(4, 2, 3)), 1u);
    EXPECT_EQ(slots, 2);
    // Two bytes of a bit object do not fit a one-byte object.
    EXPECT_EQ(place(2, field(9, 2, 8)), 0u);

    // The first record takes 3 + 2 x 6 = 15 bytes, the second 3 + 6 = 9, so the end is 1024.
    EXPECT_EQ(write(), kRecords + 3 + 2 * 6 + 3 + 6);
    // The head holds the record's length, 15, then 5, then the object count, 2. The middle byte
    // equals the data bytes plus one for each object: 3 + 2 here, and 20 + 20 = 40 for the full
    // datagram in the next test.
    const BYTE expected[] = {15, 5, 2,
                             0x8F, 2, 0x0A, 0, 2, 0,    // input word 2 of module 2, station 1
                             0x64, 5, 24, 0, 1, 0};     // internal bit object 3 x 8
    for (std::size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(image[kRecords + i], expected[i]) << "byte " << i;
    EXPECT_EQ(slot(0)[10], 3) << "data bytes";
    EXPECT_EQ(slot(0)[9], 1) << "the first bank";
    EXPECT_EQ(slot(0)[7] | slot(0)[8] << 8, static_cast<int>(kRecords));

    // The data follow the order of placing: the input word takes bytes 0 and 1, the internal bit
    // object byte 2. The second byte of the word is found at 1 although it was given no entry. The
    // 99 makes sure that the first 0 was really written.
    DWORD position = 99;
    ASSERT_TRUE(find(0, field(9, 10, 4, 1 << 3 | 2), position));
    EXPECT_EQ(position, 0u);
    ASSERT_TRUE(find(0, field(9, 10, 5, 1 << 3 | 2), position));
    EXPECT_EQ(position, 1u) << "the word's second byte";
    ASSERT_TRUE(find(0, field(9, 2, 3), position));
    EXPECT_EQ(position, 2u);
    EXPECT_FALSE(find(0, field(4, 2, 3), position)) << "another slave's datagram";
    EXPECT_FALSE(find(0, field(9, 2, 4), position)) << "an object the datagram does not hold";
    ASSERT_TRUE(find(1, field(4, 2, 3), position));
}

TEST_F(UnitelwayDatagrams, TheTwentyFirstObjectIsLeftToAnOrdinaryBlock) {
    // Twenty objects fill one datagram. The next one with the same key is refused and opens no
    // second slot, so the caller has to read it some other way.
    for (WORD i = 0; i < 20; ++i) ASSERT_EQ(place(1, field(9, 12, i)), 1u) << i;  // system bits
    EXPECT_EQ(place(1, field(9, 12, 20)), 0u);
    EXPECT_EQ(slots, 1);
    EXPECT_EQ(write(), kRecords + 3 + 20 * 6);
    EXPECT_EQ(image[kRecords], 123);
    EXPECT_EQ(image[kRecords + 1], 40);
    EXPECT_EQ(image[kRecords + 2], 20);
    // A new key opens a datagram of its own.
    align(0);
    // align(0) emptied the plug-in's list but left the test's counter at 1, so the object goes
    // into slot 1 and the count becomes 2.
    EXPECT_EQ(place(1, field(9, 12, 20), 8), 1u);
    EXPECT_EQ(slots, 2);
}

TEST_F(UnitelwayDatagrams, AMovedBlockTableMovesTheSlotsRecordPosition) {
    ASSERT_EQ(place(1, field(9, 2, 3)), 1u);
    // The record position is put into the slot by this call, so it has to run before the move;
    // otherwise there would be no position to shift.
    write();
    // The codec moves the image's lists by 40 bytes, the slot with them.
    std::memmove(slot(0) + 40, slot(0), 11);
    // The old place is cleared, so the values found later can only come from the moved copy.
    std::memset(slot(0), 0, 11);
    // The shift is reported after the bytes have moved, because the plug-in then corrects the slot
    // at its new place. The position goes from 1000 to 1040, and the bank in byte 9 stays 1.
    align(40);
    BYTE* moved = slot(0) + 40;
    EXPECT_EQ(moved[7] | moved[8] << 8, static_cast<int>(kRecords + 40));
    EXPECT_EQ(moved[9], 1);
    EXPECT_EQ(write(), kRecords) << "the list is empty after the move";
}

}  // namespace
