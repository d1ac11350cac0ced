// The S7 family through the driver manager: identity, panel-side driver and
// the address texts of the four members.
#include <gtest/gtest.h>

#include "MemberFixture.h"

#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "eCONSTRACTION.h"
#include "mec/MECPlcDriver.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "plcframework/PlcExports.h"
#include "_tagDEFIELD.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

// The numbers go into the address as they stand, so the order counts: kBit is 1 and kSimaticTime
// 9. Formats 10, 12 and 13 get their names in the test of the time and counter limits.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kSimaticTime };
// The area code in a panel record is this number less one: kMemory is 4 here and 3 in the record,
// kTimerBit 9 and 8. The datagram tests write those record codes directly.
enum Area : WORD {
    kDataBlock = 1, kInput, kOutput, kMemory, kSpecialMemory, kPeripheralInput, kPeripheralOutput, kTimerValue,
    kTimerBit, kCounterValue, kCounterBit, kHighSpeedCounter,
};

// Everything but the model is zero, so node, bus and slot bytes have no defaults here. Tests that
// need defaults call InitPlcDefaults instead.
uPLCSETUP setupOf(WORD model) {
    uPLCSETUP setup{};
    setup.common.model = model;
    return setup;
}

// The bit argument counts from one, with 0 for no bit: bit 4 prints as ".3". The union is cleared
// first, which lets the tests compare addresses byte by byte with memcmp.
uPLCADR s7Address(WORD area, WORD offset, WORD format, WORD block = 0, WORD bit = 0, BYTE byteIndex = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.block = block;
    address.common.bit = bit;
    address.common.byteIndex = byteIndex;
    return address;
}

class S7Member : public plctest::MemberFixture {
protected:
    // The address comes by value, so the caller's copy stays as it was. The zeroed buffer yields
    // an empty string if the export writes nothing.
    std::string format(uPLCADR address, WORD model, int preferred = 0) {
        uPLCSETUP setup = setupOf(model);
        char out[64] = {};
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup,
                                                                                          &address, 1, preferred, 1);
        return out;
    }
    // The export wants a writable buffer, so the text is copied and the copy dropped afterwards.
    // The address goes in by reference: the caller can then check what a refused text did to it.
    bool parse(const char* input, uPLCADR& address, WORD model, int preferred = 0) {
        uPLCSETUP setup = setupOf(model);
        std::string copy = input;
        return exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString")(
                   copy.data(), nullptr, &setup, &address, 1, preferred, 1) != FALSE;
    }
};

TEST_F(S7Member, MembersIdentifyThemselvesAndCarryTheirPanelDriver) {
    // One row for each member: the DLL number to load, the type number the driver must report, its
    // five strings and the marks expected in its panel-side driver.
    const struct {
        unsigned short dll;
        BYTE type;
        const char* strings[5];
        DWORD size;
        BYTE interfaceByte;
        BYTE blocks;
        BYTE version;
        const char* header;
    } members[] = {
        {178, 196, {"196.196.70", "Simatic S7 ETH", "5.14", "11", "5.01"}, 49152, 0x88, 3, 0x46, "Simatic S7 ETH V4.06"},
        {55, 73, {"73.73.69", "Simatic S7 MPI", "5.10", "11", "5.01"}, 49152, 0x90, 3, 0x45, "Simatic S7 MPI V4.05"},
        {75, 93, {"93.93.70", "Profibus DP S7", "5.11", "", "5.01"}, 32768, 0x90, 2, 0x46, "Profibus DP S7 V4.06"},
        {54, 72, {"72.72.69", "Simatic S7 PPI", "5.11", "", "5.01"}, 32768, 0xC4, 2, 0x45, "Simatic S7 PPI V4.05"},
    };
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(driver.GetPlcType(), m.type);
        for (UINT id = 1; id <= 5; ++id) EXPECT_EQ(text(id), m.strings[id - 1]) << m.dll << " string " << id;
        sSPROTINFO header{};
        EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), m.size);
        char* data = nullptr;
        ASSERT_GT(driver.GetQuenBinaryResource(&data, &header), 0);
        ASSERT_NE(data, nullptr);
        // char may be signed, and 0x88 would then compare as -120; the cast restores the byte.
        EXPECT_EQ(static_cast<BYTE>(data[15]), m.interfaceByte) << m.dll;
        EXPECT_EQ(static_cast<BYTE>(data[16]), m.blocks) << m.dll;
        EXPECT_EQ(header.protocol, m.type);
        // The version byte is also the last number of the member's first string: 0x46 is 70, as in
        // "196.196.70", and 0x45 is 69.
        EXPECT_EQ(header.version, m.version);
        // The name is a zero-terminated text seven bytes into the second 256 bytes, at offset 263.
        EXPECT_STREQ(reinterpret_cast<const char*>(data + 256 + 7), m.header);
        // The binary is released while the driver that supplied it is still loaded; the next round
        // loads another one.
        driver.FreeQuenBinaryResource();
    }
}

TEST_F(S7Member, AddressesPrintInTheFamilySyntax) {
    // The same area prints differently by member: a data block bit is "DB10.DBX4.3" on DLL 178 but
    // "V100.03" on 54, with a two-digit bit and no block. A BCD format prints like the plain one
    // of its size, so kDwordBcd gives DBD.
    const struct { unsigned short dll; WORD model; uPLCADR address; const char* text; } cases[] = {
        {178, 1, s7Address(kDataBlock, 4, kWord, 10), "DB10.DBW4"},
        {178, 1, s7Address(kDataBlock, 4, kBit, 10, 4), "DB10.DBX4.3"},
        {178, 1, s7Address(kMemory, 10, kBit, 0, 4), "M10.3"},
        {178, 1, s7Address(kMemory, 20, kWord), "MW20"},
        {178, 1, s7Address(kInput, 0, kBit, 0, 8), "I0.7"},
        {178, 1, s7Address(kTimerValue, 5, kSimaticTime), "T5"},
        {178, 1, s7Address(kTimerBit, 5, kBit), "T.5"},
        {178, 1, s7Address(kHighSpeedCounter, 0, kDword), "HC"},
        {178, 1, s7Address(kDataBlock, 6, kByte, 3, 0, 0), "DB3.DBB6"},
        {55, 3, s7Address(kPeripheralOutput, 8, kDword), "PQD8"},
        {75, 2, s7Address(kDataBlock, 0, kDwordBcd, 1), "DB1.DBD0"},
        {54, 1, s7Address(kDataBlock, 100, kBit, 0, 4), "V100.03"},
        {54, 1, s7Address(kDataBlock, 100, kWord), "VW100"},
        {54, 6, s7Address(kPeripheralInput, 2, kWord), "AIW2"},
    };
    for (const auto& c : cases) {
        load(c.dll);
        EXPECT_EQ(format(c.address, c.model), c.text) << c.dll;
    }
}

// The model decides as much as the syntax does: "DB600.DBW4" is refused for model 1 and accepted
// for model 5. A preferred value of 1 narrows the choice further, as the PIB5 and SMB10 rows show.
TEST_F(S7Member, TextsParseIntoTheirAreaOrLeaveTheAddressAlone) {
    struct Expect { WORD area, offset, format, block, bit; };
    const struct {
        unsigned short dll;
        WORD model;
        const char* text;
        int preferred;
        bool parses;
        // Refused rows leave this empty, as the loop does not reach the field checks for them.
        Expect expect;
    } cases[] = {
        {178, 1, "DB10.DBX4.3", 0, true, {kDataBlock, 4, kBit, 10, 4}},
        {178, 1, " db10.dbw4", 0, true, {kDataBlock, 4, kWord, 10, 0}},
        {178, 1, "T.5", 0, true, {kTimerBit, 5, kBit, 0, 0}},
        {178, 1, "T5", 0, true, {kTimerValue, 5, kSimaticTime, 0, 0}},
        {178, 1, "HC", 0, true, {kHighSpeedCounter, 0, kDword, 0, 0}},
        {178, 1, "MW20", 0, true, {kMemory, 20, kWord, 0, 0}},
        {178, 1, "I0.7", 0, true, {kInput, 0, kBit, 0, 8}},
        {178, 1, "DB0.DBW4", 0, false, {}},
        {178, 1, "DB600.DBW4", 0, false, {}},
        {178, 5, "DB600.DBW4", 0, true, {kDataBlock, 4, kWord, 600, 0}},
        {178, 1, "DBW4", 0, false, {}},            // a data block address names its block
        {178, 1, "DB10.MW4", 0, false, {}},        // the prefix is for the data block area only
        {178, 1, "DB99999999999.DBW4", 0, false, {}},
        {178, 1, "M128", 0, false, {}},            // beyond the CPU 312's internal memory
        {178, 1, "PIB5", 0, true, {kPeripheralInput, 5, kByte, 0, 0}},
        {178, 1, "PIB5", 1, false, {}},            // not offered for new addresses
        {178, 11, "T5", 0, false, {}},             // the CPU 1211C has no timers
        {55, 3, "IB4097", 0, true, {kInput, 4097, kByte, 0, 0}},
        {75, 1, "DB511.DBD4", 0, true, {kDataBlock, 4, kDword, 511, 0}},
        {54, 1, "V100.03", 0, true, {kDataBlock, 100, kBit, 0, 4}},
        {54, 1, "DB10.DBW4", 0, false, {}},        // the S7-200 has no data blocks
        {54, 1, "SMB10", 0, true, {kSpecialMemory, 10, kByte, 0, 0}},
        {54, 1, "SMB10", 1, false, {}},            // read and written only from 30
        {54, 1, "SMB30", 1, true, {kSpecialMemory, 30, kByte, 0, 0}},
        {54, 4, "AIW2", 0, false, {}},             // the S7-221 has no analog input
        {54, 1, "XYZ", 0, false, {}},
    };
    for (const auto& c : cases) {
        load(c.dll);
        // The starting address is MB7, which no row expects. A refused text that writes or clears
        // something changes these bytes, and an accepted one cannot pass on leftovers of area and
        // offset.
        uPLCADR address = s7Address(kMemory, 7, kByte, 0, 0);
        const uPLCADR before = address;
        // A wrong verdict ends the test here, because the checks below depend on whether the text
        // was accepted.
        ASSERT_EQ(parse(c.text, address, c.model, c.preferred), c.parses) << c.dll << " " << c.text;
        if (!c.parses) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.text << " changed the address";
            continue;
        }
        EXPECT_EQ(WORD{address.common.area}, c.expect.area) << c.text;
        EXPECT_EQ(WORD{address.common.offset}, c.expect.offset) << c.text;
        EXPECT_EQ(WORD{address.common.format}, c.expect.format) << c.text;
        EXPECT_EQ(WORD{address.common.block}, c.expect.block) << c.text;
        EXPECT_EQ(WORD{address.common.bit}, c.expect.bit) << c.text;
    }
}

// The text names a size, not a coding: the addresses here use the format a
// text reads back as.
TEST_F(S7Member, EveryPrintedAddressReadsBack) {
    // The rows lean towards large numbers, such as block 4000, offset 16000 and offset 10000, so
    // digits lost in printing or reading show up.
    const struct { unsigned short dll; WORD model; uPLCADR address; } cases[] = {
        {178, 5, s7Address(kDataBlock, 300, kDword, 4000)},
        {178, 5, s7Address(kDataBlock, 1, kBit, 2, 8)},
        {178, 2, s7Address(kOutput, 3, kWord)},
        {178, 2, s7Address(kCounterValue, 9, kWordBcd)},
        {178, 2, s7Address(kCounterBit, 9, kBit)},
        {55, 9, s7Address(kMemory, 16000, kByte)},
        {54, 7, s7Address(kDataBlock, 10000, kDword)},
        {54, 7, s7Address(kHighSpeedCounter, 5, kDword)},
    };
    for (const auto& c : cases) {
        load(c.dll);
        const std::string printed = format(c.address, c.model);
        // The result starts in the input area, which no row uses, so an area the parser failed to
        // set cannot match by chance.
        uPLCADR back = s7Address(kInput, 0, kBit);
        ASSERT_TRUE(parse(printed.c_str(), back, c.model)) << printed;
        // Twelve bytes are compared, the same end point as in the panel round trip below, which
        // skips the first three.
        EXPECT_EQ(std::memcmp(&back, &c.address, 12), 0) << printed;
    }
}

}  // namespace

namespace {

// Converts addresses to panel records and back through the driver's own exports. The two
// directions are tested apart: fromPanel gets the expected record of the row, not the output of
// toPanel, so an error in one cannot cancel an error in the other.
class S7PanelAddress : public S7Member {
protected:
    std::vector<BYTE> toPanel(uPLCADR address, WORD model, BYTE& bit) {
        uPLCSETUP setup = setupOf(model);
        // The driver states the record length, seven bytes for DLL 178 and five for 54. The 0xEE
        // filling makes a byte the export leaves unwritten show up in the comparison.
        std::vector<BYTE> panel(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 0xEE);
        bit = 0xEE;
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(
                      panel.data(), &address, &setup, &bit, 0, 1),
                  1u);
        return panel;
    }
    // The record is taken by value because the export gets a writable pointer to it.
    uPLCADR fromPanel(std::vector<BYTE> panel, WORD model, BYTE formClass, BYTE bit) {
        uPLCSETUP setup = setupOf(model);
        uPLCADR address{};
        // The way back needs what the record lacks: the form class, 0 for a bit, 1 byte, 2 word
        // and 3 double word, and the bit number counted from zero.
        BYTE dataForm[2] = {formClass, bit};
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
                      &address, panel.data(), &setup, dataForm, 1, static_cast<int>(panel.size())),
                  1u);
        return address;
    }
};

// The panel reads byte and bit values of word areas with the bytes of each
// word mirrored; the data block travels in the record.
TEST_F(S7PanelAddress, AddressesTravelToThePanelAndBack) {
    // A seven-byte record holds the area code in byte 1, the block in bytes 2 and 3 and the offset
    // in 5 and 6, low byte first: block 600 is 0x0258, stored as 0x58, 0x02. The five-byte record
    // of DLL 54 has its offset at byte 3. Timer values are two bytes wide, so timer 7 lies at
    // offset 14; timer bit 13 is byte 1, bit 5, as 13 = 8 + 5.
    const struct {
        unsigned short dll;
        WORD model;
        uPLCADR address;
        BYTE formClass;  // panel data form class of the field's format
        // Mirroring swaps the bytes of a word and leaves the word alone: PIB5 is read at 4 and
        // PIB4 at 5, but PIW4 stays at 4.
        std::vector<BYTE> panel;
        // Counted from zero, one less than the bit in the project address: bit 4 there is 3 here.
        BYTE bit;
    } cases[] = {
        {178, 1, s7Address(kPeripheralInput, 5, kByte), 1, {0, 5, 0, 0, 0, 4, 0}, 0},
        {178, 1, s7Address(kPeripheralInput, 4, kByte), 1, {0, 5, 0, 0, 0, 5, 0}, 0},
        {178, 1, s7Address(kPeripheralInput, 4, kWord), 2, {0, 5, 0, 0, 0, 4, 0}, 0},
        {178, 1, s7Address(kMemory, 10, kBit, 0, 4), 0, {0, 3, 0, 0, 0, 10, 0}, 3},
        {178, 5, s7Address(kDataBlock, 10, kWord, 600), 2, {0, 0, 0x58, 0x02, 0, 10, 0}, 0},
        {178, 1, s7Address(kTimerValue, 7, kSimaticTime), 2, {0, 7, 0, 0, 0, 14, 0}, 0},
        {178, 1, s7Address(kTimerBit, 13, kBit), 0, {0, 8, 0, 0, 0, 1, 0}, 5},
        {55, 3, s7Address(kHighSpeedCounter, 0, kDword), 3, {0, 11, 0, 0, 0, 0, 0}, 0},
        {54, 1, s7Address(kDataBlock, 100, kBit, 0, 4), 0, {0, 0, 0, 100, 0}, 3},
        {54, 6, s7Address(kPeripheralInput, 3, kByte), 1, {0, 5, 0, 2, 0}, 0},
    };
    for (const auto& c : cases) {
        load(c.dll);
        BYTE bit = 0;
        EXPECT_EQ(toPanel(c.address, c.model, bit), c.panel) << c.dll << " area " << WORD{c.address.common.area};
        EXPECT_EQ(bit, c.bit);
        // Feeds in the row's record rather than the one just made, so this direction is judged on
        // its own.
        const uPLCADR back = fromPanel(c.panel, c.model, c.formClass, c.bit);
        // The format is the field's; the rest comes back from the record.
        EXPECT_EQ(std::memcmp(back.bytes + 3, c.address.bytes + 3, 9), 0)
            << c.dll << " area " << WORD{back.common.area} << " offset " << WORD{back.common.offset} << " bit "
            << WORD{back.common.bit} << " block " << WORD{back.common.block};
    }
}

// Compatibility hangs on byte 0 and the block, not on the distance: offsets 10 and 200 of block 5
// match, while block 6 or another node does not.
TEST_F(S7PanelAddress, RecordsOfOneBlockAreCompatible) {
    load(178);
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE block5[7] = {1, 0, 5, 0, 0, 10, 0}, block5far[7] = {1, 0, 5, 0, 0, 200, 0}, block6[7] = {1, 0, 6, 0, 0, 10, 0};
    BYTE otherNode[7] = {2, 0, 5, 0, 0, 10, 0};
    EXPECT_EQ(compatible(block5, block5far), 1u);
    EXPECT_EQ(compatible(block5, block6), 0u);
    EXPECT_EQ(compatible(block5, otherNode), 0u);
    // The optimiser's byte offset is the record's own offset, 200, counted within the block; the
    // block number adds nothing to it.
    EXPECT_EQ(exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt")(
                  block5far, nullptr, 2, 0, nullptr),
              200u);
}

}  // namespace

namespace {

// Fields offered into the message entries of a list in a global image block,
// the way the image codec offers them.
class S7Datagram : public S7Member {
protected:
    void SetUp() override {
        image = GlobalAlloc(GHND, kImageSize);
        // GHND memory is movable and zeroed. Its address holds while the lock does, so the lock is
        // kept until TearDown and the tests can use plain pointers into the image.
        bytes = static_cast<BYTE*>(GlobalLock(image));
        ASSERT_NE(bytes, nullptr);
    }
    void TearDown() override {
        // The driver has been given pointers into the image, so this call comes while the image is
        // still locked and the driver loaded. A test that stopped before loading a driver has no
        // export to call, hence the check.
        if (driver.IsValid()) exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        GlobalUnlock(image);
        GlobalFree(image);
        S7Member::TearDown();
    }
    // Loading comes first, since the message length is set through an export of the loaded driver.
    // The counters restart at zero, so the next item goes to entry 0.
    void start(unsigned short dll, WORD model, WORD messageLength) {
        load(dll);
        setup = setupOf(model);
        messages = total = 0;
        exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(messageLength);
    }
    // Entries are eight bytes apart, so entry 1 starts at 108. The first seven bytes take the
    // address record, the eighth the length.
    BYTE* entry(DWORD n) { return bytes + kListAt + n * kStride; }
    // Offers one item and returns 1 if the driver took it, 0 if not. The record is padded with
    // zeros to eight bytes, as members have records of different length. The driver raises
    // messages itself when it opens a datagram, so an item that joins an open one leaves the count
    // alone.
    DWORD place(std::vector<BYTE> address, DWORD valueBytes, DWORD key = 0) {
        address.resize(8);
        BYTE* message = entry(messages);
        return exportOf<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            valueBytes, address.data(), message, message + 7, &messages, &total, key, 0, &setup);
    }
    // Returns the position behind the written datagrams, or the given position if there was
    // nothing to write.
    DWORD write(DWORD position) {
        return exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, position);
    }
    // Builds a seven-byte record with the low byte first: block(5, 600) gives {0, 0, 5, 0, 0,
    // 0x58, 0x02}. Code 0 is the data block area.
    static std::vector<BYTE> block(WORD number, WORD offset, BYTE code = 0) {
        return {0, code, static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), 0, static_cast<BYTE>(offset),
                static_cast<BYTE>(offset >> 8)};
    }

    // The list starts at 100 and the lowest position a test writes to is 1000, which leaves room
    // for 112 entries before the two could overlap.
    static constexpr DWORD kImageSize = 65536, kListAt = 100, kStride = 8;
    HGLOBAL image = 0;
    BYTE* bytes = nullptr;
    uPLCSETUP setup{};
    // The driver counts in these through the pointers place hands it, so they must keep their
    // values from one item to the next.
    WORD messages = 0, total = 0;
};

TEST_F(S7Datagram, TheEthernetMemberWritesItsDatagramAndFindsItsItems) {
    start(178, 1, 224);
    ASSERT_EQ(place(block(5, 10), 2), 1u);
    // Nine bytes are a head of three and one item of six. The position 40000 is 2 * 16384 + 7232,
    // chosen beyond the first page so that page and offset in the entry are both non-zero.
    EXPECT_EQ(write(40000), 40009u);
    const BYTE written[] = {0x09, 0x00, 0x01, 0x00, 0x05, 0x00, 0x0A, 0x00, 0x02};
    EXPECT_EQ(std::memcmp(bytes + 40000, written, sizeof written), 0);
    // The entry: node, marker 12, page 2, offset 7232; its length byte the data bytes.
    const BYTE marked[] = {0, 12, 0, 0, 2, 7232 & 0xFF, 7232 >> 8, 2};
    EXPECT_EQ(std::memcmp(entry(0), marked, sizeof marked), 0);

    DWORD offset = 0;
    // Byte 11 of block 5 was not placed itself, but the item covers bytes 10 and 11, so it is
    // found one byte into the data.
    std::vector<BYTE> second = block(5, 11);
    second.resize(8);
    EXPECT_EQ(exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(entry(0), 0, bytes, &setup,
                                                                                 second.data(), &offset),
              1u);
    EXPECT_EQ(offset, 1u);
    // The same offset in another block must miss: the lookup compares the block as well as the
    // byte range.
    std::vector<BYTE> otherBlock = block(6, 10);
    otherBlock.resize(8);
    EXPECT_EQ(exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(entry(0), 0, bytes, &setup,
                                                                                 otherBlock.data(), &offset),
              0u);
}

TEST_F(S7Datagram, ItemsFollowTheMembersLimits) {
    // Timer and counter bits are read singly.
    start(178, 1, 224);
    // Codes 8 and 10 are the timer bit and counter bit areas, 9 and 11 in the address.
    EXPECT_EQ(place({0, 8, 0, 0, 0, 1, 0}, 1), 0u);
    EXPECT_EQ(place({0, 10, 0, 0, 0, 1, 0}, 1), 0u);
    // Without a message length no item fits.
    start(178, 5, 0);
    EXPECT_EQ(place(block(5, 10), 2), 0u);

    // Bytes 10 and 70 of one block span 61 bytes: two items.
    start(178, 1, 224);
    ASSERT_EQ(place(block(5, 10), 1), 1u);
    ASSERT_EQ(place(block(5, 70), 1), 1u);
    EXPECT_EQ(messages, 1);
    // A head of three bytes and six for each item. Had the two bytes been joined into one run, the
    // end would be 1009.
    EXPECT_EQ(write(1000), 1000u + 3 + 2 * 6);
    // The third byte of the datagram is its number of items.
    EXPECT_EQ(bytes[1002], 2);

    // Seven runs of 20 bytes: one datagram for a CPU 414, the CPU 315-2 DP's
    // 130 data bytes take six.
    for (const auto& [model, datagrams] : {std::pair<WORD, WORD>{5, 1}, {7, 2}}) {
        start(178, model, 224);
        // The runs start 100 bytes apart, too far to be joined, so they stay seven items with 140
        // data bytes. Six of them make 120 and fit into 130; the seventh opens the second
        // datagram.
        for (WORD k = 0; k < 7; ++k) ASSERT_EQ(place(block(5, k * 100), 20), 1u) << model << " " << k;
        EXPECT_EQ(messages, datagrams) << model;
        exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
    }

    // The MPI member takes items of at most 20 bytes into the key's one datagram.
    start(55, 1, 224);
    // One byte over the limit is refused outright, not split, and does not open a datagram: the
    // count below is still 1 after two accepted items.
    EXPECT_EQ(place(block(5, 0), 21), 0u);
    EXPECT_EQ(place(block(5, 0), 20), 1u);
    EXPECT_EQ(place(block(5, 100), 20), 1u);
    // A third item would make 60 data bytes. With the key's datagram full, the item is turned down
    // instead of starting another one.
    EXPECT_EQ(place(block(5, 200), 20), 0u);  // 58 data bytes
    EXPECT_EQ(messages, 1);
}

TEST_F(S7Datagram, ItemsCoverWholeWordsOfTheirArea) {
    // A byte of the peripheral input (2-byte words) at 5: the word at 4.
    start(55, 1, 224);
    // One byte is asked for, yet the item written must have offset 4 and length 2.
    ASSERT_EQ(place({0, 5, 0, 0, 0, 5, 0}, 1), 1u);
    write(2000);
    const BYTE item[] = {5, 0, 0, 4, 0, 2};
    // The item starts two bytes into this member's datagram, where the Ethernet member's has a
    // head of three. Its bytes are code, block, offset and length.
    EXPECT_EQ(std::memcmp(bytes + 2002, item, sizeof item), 0);
}

TEST_F(S7Datagram, TheS7200CountsTimerItemsTwoAndAHalfTimes) {
    // The S7-212 requests at most 120 bytes: 24 plus 5 and 2.5 times each
    // timer item's 8 bytes takes three; memory items of 8 bytes take seven.
    const struct { BYTE code; int placed; } runs[] = {{7, 3}, {3, 7}};
    for (const auto& run : runs) {
        start(54, 1, 224);
        int placed = 0;
        // Starts 30 bytes apart keep the 8-byte items separate, and the largest, 210, still fits
        // the one offset byte used here.
        for (WORD k = 0; k < 8; ++k) placed += place({0, run.code, 0, static_cast<BYTE>(k * 30), 0}, 8) ? 1 : 0;
        EXPECT_EQ(placed, run.placed) << int{run.code};
        // The entry is marked as soon as an item is placed, before any write, and with 128 where
        // the Ethernet member's written entry has 12.
        EXPECT_EQ(entry(0)[1], 128);
        exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
    }
}

// The item is refused, so there is nothing to write and the position comes back unchanged.
TEST_F(S7Datagram, TheProfibusMemberBuildsNone) {
    start(75, 1, 224);
    EXPECT_EQ(place(block(5, 10), 2), 0u);
    EXPECT_EQ(write(3000), 3000u);
}

}  // namespace

namespace {

TEST_F(S7Member, OptimisedReadsAndWritesFollowTheArea) {
    // For DLL 178 the message length raises the data block read from 58 to at most 224: 100 gives
    // 100 and 400 gives 224. The write size stays at 58. Small areas limit the read further, such
    // as 30 bytes for model 1's timer values against 58 for model 2's.
    const struct {
        unsigned short dll;
        WORD model, area, messageLength;
        DWORD read, write;
    } cases[] = {
        {178, 1, kDataBlock, 0, 58, 58},
        {178, 1, kDataBlock, 100, 100, 58},
        {178, 1, kDataBlock, 400, 224, 58},
        {178, 1, kTimerBit, 400, 2, 0},
        {178, 2, kCounterBit, 400, 4, 0},
        {178, 1, kTimerValue, 0, 30, 30},
        {178, 2, kTimerValue, 0, 58, 58},
        {178, 1, kPeripheralInput, 0, 58, 0},
        {178, 1, kHighSpeedCounter, 0, 30, 0},
        {55, 3, kMemory, 0, 58, 58},
        {75, 3, kMemory, 0, 20, 0},
        {75, 3, kTimerBit, 0, 4, 0},
    };
    for (const auto& c : cases) {
        load(c.dll);
        // Set in each round, also when it is 0, so that no row works with the length of the row
        // before.
        exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(c.messageLength);
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = s7Address(c.area, 0, kByte);
        EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&setup, &address),
                  c.read)
            << c.dll << " model " << c.model << " area " << c.area;
        EXPECT_EQ(exportOf<decltype(&ExpNumBytesForWriteOptimization)>("ExpNumBytesForWriteOptimization")(&setup,
                                                                                                       &address),
                  c.write)
            << c.dll << " model " << c.model << " area " << c.area;
    }
}

}  // namespace

namespace {

// The base is kept from bit 3 of the display flags upwards, so 2 becomes 16.
constexpr BYTE kDecimalBase = 2 << 3;

// The S7 times and counters are the S5 encodings.
TEST_F(S7Member, TimeAndCounterLimitsUseTheS5Encodings) {
    // These continue the numbers of Format, which ends at 9.
    enum : WORD { kCounterKZ = 10, kTimerFormat = 12, kCounterFormat = 13 };
    sDISPFORMAT decimal{};
    decimal.flags = kDecimalBase;
    // An S5 time keeps its base in the top digit, 0 to 3 for 0.01, 0.1, 1 and 10 s, and a
    // three-digit count below. "12.34" exceeds 9.99, so it takes base 1 and loses its last digit:
    // 0x1123 is 123 * 0.1 s = 12.3. The maximum 0x3999 is 999 * 10 s. kTimerFormat has the same
    // base digit but a binary count, 0x3E7 = 999.
    const struct {
        unsigned short dll;
        WORD format;
        const char* input;
        eCONSTRACTION action;
        DWORD value;
        const char* shown;
    } cases[] = {
        {178, kSimaticTime, "12.34", CONSTR_CONVERT, 0x1123, "12.3"},
        {178, kSimaticTime, "", CONSTR_MAXIMUM, 0x3999, "9990"},
        {178, kSimaticTime, "", CONSTR_MINIMUM, 0, "0.00"},
        {178, kCounterKZ, "", CONSTR_MAXIMUM, 0x9999, "9999"},
        {55, kCounterKZ, "1234", CONSTR_CONVERT, 0x1234, "1234"},
        {75, kCounterFormat, "", CONSTR_MAXIMUM, 1023, "1023"},
        {178, kTimerFormat, "", CONSTR_MAXIMUM, 0x33E7, "9990"},  // 999 in the 10 s base
    };
    for (const auto& c : cases) {
        load(c.dll);
        uPLCADR address = s7Address(kDataBlock, 0, c.format, 1);
        // A filling in all four bytes reveals a conversion that writes nothing or sets just the
        // low word.
        DWORD value = 0xDEADBEEF;
        std::string input = c.input;
        driver.ConvertString2MaxMin(&decimal, &value, input.data(), &address, c.action);
        EXPECT_EQ(value, c.value) << c.dll << " " << c.format << " " << c.input;
        if (c.shown == nullptr) continue;
        char out[64] = {};
        // Prints the expected value, not the converted one, so a fault in the first conversion
        // does not show up as a second failure here.
        driver.ConvertMaxMin2String(&decimal, c.value, out, &address);
        EXPECT_STREQ(out, c.shown) << c.dll << " " << c.format;
    }
}

}  // namespace

namespace {

// createPage is handed over as a plain function pointer and cannot reach the fixture, so the
// page's handle travels through this variable. TearDown destroys the page and clears it.
HWND g_page = nullptr;

// Plays the host's part: the driver passes its module, template name and dialog procedure, and the
// page is made as a child of a bare popup window. The parameter must be passed on, as the dialog
// procedure receives it in WM_INITDIALOG. Returns 1 on success, 0 otherwise.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM),
               LPARAM parameter, DWORD) {
    HWND host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 460, 180, nullptr, nullptr, nullptr,
                               nullptr);
    g_page = CreateDialogParam(module, name, host, procedure, parameter);
    return g_page ? 1 : 0;
}

class S7Page : public S7Member {
protected:
    // Builds the field record and its context before attaching, because the driver creates the
    // page through createPage during that call. The context and the locked record are members of
    // the fixture, so both outlive the page.
    void open(unsigned short dll, WORD model, uPLCADR address) {
        load(dll);
        block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = 2;
        field->width = 4;
        field->display.flags = kDecimalBase;
        field->address = address;
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        // The context carries the memory handle, while the test keeps its own lock and reads
        // through field what the page has stored.
        context->field = block;
        context->nodeSetup = setupOf(model);
        ASSERT_EQ(exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog")(context.get(), createPage, nullptr,
                                                                                   0),
                  1);
        win32::DialogPilot::settle();
    }
    void TearDown() override {
        // The page goes first, since it works on the field record; the memory is unlocked and
        // freed after that.
        if (g_page) DestroyWindow(g_page);
        g_page = nullptr;
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
        S7Member::TearDown();
    }
    // Sends the page the message of a spin button, with the control's handle and the direction: 0
    // raises the number, 1 lowers it.
    void spin(win32::DialogPilot& page, int id, LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(page.control(id)), direction);
    }
    void picture(const char* name) {
        EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / name).string()));
    }

    HGLOBAL block = 0;
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
};

TEST_F(S7Page, TheDataBlockIsThePagesSecondNumber) {
    open(178, 1, s7Address(kDataBlock, 4, kWord, 10));
    win32::DialogPilot page(g_page);
    // The peripheral areas and the timer and counter bits are missing from the list, although
    // their texts still parse.
    EXPECT_EQ(page.items(403), (std::vector<std::string>{"Data Block", "Input", "Output", "Internal Memory",
                                                         "Timer Value", "Counter Value"}));
    EXPECT_EQ(page.text(405), "10");
    EXPECT_EQ(page.text(404), "4");
    EXPECT_EQ(page.text(407), "DB10.DBW4");
    EXPECT_FALSE(page.isEnabled(494)) << "a WORD of a byte area has no position";
    picture("P32MPLC178-FIELDREFPPG.png");

    // Control 418 belongs to the block number. The step reaches the field record and the address
    // text at once, without an OK.
    spin(page, 418, 0);
    EXPECT_EQ(WORD{field->address.common.block}, 11);
    EXPECT_EQ(page.text(407), "DB11.DBW4");
}

TEST_F(S7Page, TheS7200sAnalogWordsStepByTwo) {
    open(54, 6, s7Address(kPeripheralInput, 4, kWord));
    win32::DialogPilot page(g_page);
    EXPECT_EQ(page.text(407), "AIW4");
    // The S7-200 has no data blocks, so the page hides the block number.
    EXPECT_FALSE(page.isVisible(405));
    picture("P32MPLC054-FIELDREFPPG.png");
    // Control 417 steps the offset, here by a whole word: 4 to 6, then twice down to 2.
    spin(page, 417, 0);
    EXPECT_EQ(WORD{field->address.common.offset}, 6);
    spin(page, 417, 1);
    spin(page, 417, 1);
    EXPECT_EQ(WORD{field->address.common.offset}, 2);
}

}  // namespace

namespace {

TEST_F(S7Member, SetupDefaultsAndProtocolParameters) {
    // Values are brought into range on the way to the record: slot 1 becomes 2, the PPI member's
    // highest ID 200 becomes 126 and the Profibus node 2 becomes 3. The MPI member's highest
    // address goes up to the next permitted one, 40 to 63 and 100 to 126.
    const struct {
        unsigned short dll;
        std::vector<std::pair<int, BYTE>> defaults;  // setup byte, value after InitPlcDefaults
        std::vector<std::pair<int, BYTE>> entered;   // setup bytes set before the round trip
        std::vector<BYTE> record;                    // protocol parameter bytes 0-4
        std::vector<std::pair<int, BYTE>> back;      // setup bytes after the way back
    } cases[] = {
        {178, {{7, 2}}, {{3, 192}, {4, 168}, {5, 0}, {6, 10}, {7, 1}}, {192, 168, 0, 10, 2}, {{7, 2}, {3, 192}}},
        {55, {{3, 0}, {5, 1}, {6, 15}}, {{3, 1}, {5, 4}, {6, 40}}, {1, 4, 63, 0, 0}, {{3, 1}, {5, 4}, {6, 63}}},
        {55, {}, {{6, 100}}, {0, 1, 126, 0, 0}, {{6, 126}}},
        {54, {{3, 1}, {4, 0}, {5, 1}}, {{3, 9}, {4, 1}, {5, 200}}, {9, 1, 126, 0, 0}, {{5, 126}}},
        {75, {{5, 3}, {6, 1}}, {{5, 2}, {6, 7}}, {3, 0x0A, 7, 0, 0}, {{5, 3}, {6, 7}}},
    };
    for (const auto& c : cases) {
        load(c.dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0)) << c.dll;
        EXPECT_EQ(WORD{setup.common.nodeId}, 2) << c.dll;
        // Checked before the entered bytes overwrite the defaults.
        for (const auto& [at, value] : c.defaults) EXPECT_EQ(setup.bytes[at], value) << c.dll << " default " << at;
        for (const auto& [at, value] : c.entered) setup.bytes[at] = value;
        BYTE record[13] = {};
        exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
            record, &setup, nullptr);
        EXPECT_EQ(std::vector<BYTE>(record, record + 5), c.record) << c.dll;
        // The way back starts from a copy of the setup. Bytes that differ from what was entered,
        // such as slot 2 in place of 1, therefore must have come from the record.
        uPLCSETUP back = setup;
        exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(
            record, &back, nullptr);
        for (const auto& [at, value] : c.back) EXPECT_EQ(back.bytes[at], value) << c.dll << " back " << at;
    }
}

TEST_F(S7Member, TheEthernetMemberNamesItsControllerByIpAddress) {
    load(178);
    uPLCSETUP setup = setupOf(1);
    const BYTE ip[4] = {192, 168, 0, 10};
    std::memcpy(setup.bytes + 3, ip, 4);
    char text[32] = {};
    exportOf<void (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP")(&setup, text);
    // The parts of the address are padded with blanks to three places, as in the controller list
    // of the setup dialog.
    EXPECT_STREQ(text, "192.168.  0. 10");
    auto project = std::make_unique<sPROJECT>();
    char written[64] = {};
    const uPLCSETUP model7 = setupOf(7);
    // The controller setup lies at byte 17 of the project. Copying it as bytes avoids writing
    // through a pointer to an odd address.
    std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 17, &model7, sizeof model7);
    EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(written,
                                                                                                   project.get()),
              0u);
    // The text joins the member's name and the name of CPU model 7, and ends with a dot.
    EXPECT_STREQ(written, "Simatic S7 ETH-S7-315-2.");
}

}  // namespace

namespace {

// Each member's setup dialog: its picture, and what its own controls store.
class S7Setup : public S7Member {
protected:
    void TearDown() override {
        // A script whose dialog did not open would otherwise run on the first dialog of the next
        // test.
        win32::clearDialogScripts();
        S7Member::TearDown();
    }
    // Runs the setup dialog from the member's defaults and returns what DoPlc does: TRUE after an
    // accepted OK, FALSE after Cancel. The results stay in setup for the test to examine.
    BOOL run(unsigned short dll, const char* caption, win32::DialogScript script) {
        load(dll);
        auto target = std::make_unique<sTARGSETUP>();
        setup = uPLCSETUP{};
        driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0);
        // Queued before DoPlc, which does not return until the dialog has closed; the script is
        // what presses the buttons meanwhile.
        win32::scriptNextDialog([=](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), caption);
            // The DLL number is padded to three digits: 55 gives "P32MPLC055-500.png".
            const std::string picture = "P32MPLC" + std::string(dll < 100 ? "0" : "") + std::to_string(dll) + "-500.png";
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / picture).string()));
            // The framework folds the controller list away below the model
            // list while one controller is set up.
            auto problems = win32::findLayoutProblems(pilot.dialog());
            std::erase_if(problems, [](const std::string& p) { return p.find("lies outside the dialog") != std::string::npos; });
            // The text after << is evaluated on failure alone, so front() is not called on an
            // empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            script(pilot);
        });
        return driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    }
    uPLCSETUP setup{};
    win32::MessageBoxSink boxes;
};

TEST_F(S7Setup, TheEthernetMemberStoresItsAddressAndSlotWithinRange) {
    ASSERT_TRUE(run(178, "Simatic S7 ETH - Controller Setup", [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(525), "2");
        pilot.setText(550, "192");
        pilot.setText(551, "168");
        // Beyond 255, and stored as 0 rather than cut to 255 or refused.
        pilot.setText(552, "300");
        pilot.setText(553, "10");
        // Slot 1 lies below the range and is stored as 2.
        pilot.setText(525, "1");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(std::vector<BYTE>(setup.bytes + 3, setup.bytes + 8), (std::vector<BYTE>{192, 168, 0, 10, 2}));
}

TEST_F(S7Setup, TheMpiMemberClampsItsBusAddresses) {
    ASSERT_TRUE(run(55, "Simatic S7 MPI - Controller Setup", [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(536), "15");
        pilot.setText(534, "0");
        pilot.setText(536, "40");
        pilot.check(520, true);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[3], 1);
    EXPECT_EQ(setup.bytes[5], 1);
    // The setup keeps the 40 as typed. It is raised to 63 later, when the protocol parameters are
    // made for the panel.
    EXPECT_EQ(setup.bytes[6], 40);
}

TEST_F(S7Setup, TheProfibusMembersPanelNodeStartsAtThree) {
    ASSERT_TRUE(run(75, "Profibus DP S7 - Controller Setup", [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(534), "3");
        pilot.setText(534, "2");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[5], 3);
}

// With several controllers enabled and none configured, OK brings up a message and leaves the
// dialog open. Cancel then ends it, which is why the run returns FALSE.
TEST_F(S7Setup, ThePpiMemberWantsAControllerWhenItAccessesSeveral) {
    EXPECT_FALSE(run(54, "Simatic S7 PPI - Panel Setup", [](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(536)) << "the highest ID counts on a PPI+ bus only";
        pilot.check(524, true);
        // Setting the mark is not enough for the dialog to react: the press reports the click, and
        // after it the highest ID is enabled.
        pilot.press(524);
        EXPECT_TRUE(pilot.isEnabled(536));
        pilot.check(537, true);
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        pilot.press(IDCANCEL);
    }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "There are no configured PLC Slaves. If the PLC network is enabled there must be at "
                                      "least one configured PLC Slave");
}

}  // namespace

namespace {

TEST_F(S7Setup, TheEthernetMemberListsItsControllersByAddressAndSlot) {
    ASSERT_FALSE(run(178, "Simatic S7 ETH - Controller Setup", [](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        // The script for the controller's dialog must be queued before the press on 539 opens it,
        // because that press does not return until the inner dialog is closed.
        win32::scriptNextDialog([](win32::DialogPilot& sub) {
            sub.setText(550, "10");
            sub.setText(551, "1");
            sub.setText(552, "2");
            sub.setText(553, "3");
            sub.setText(525, "4");
            sub.press(IDOK);
        });
        pilot.press(539);
        const auto lines = pilot.items(528);
        ASSERT_EQ(lines.size(), 1u);
        // The first column ends at the tab. It shows the address padded to three places and the
        // slot in brackets.
        EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), " 10.  1.  2.  3 (4)");
        pilot.press(IDCANCEL);
    }));
}

}  // namespace

namespace {

// The bus settings belong to the panel: a controller's own dialog (Add or
// Modify) shows them but leaves them alone.
TEST_F(S7Setup, AControllersOwnDialogLeavesThePanelsBusSettingsAlone) {
    const struct { unsigned short dll; const char* caption; std::vector<int> busControls; } cases[] = {
        {55, "Simatic S7 MPI - Controller Setup", {534, 536, 520}},
        {54, "Simatic S7 PPI - Panel Setup", {536}},
    };
    for (const auto& c : cases) {
        // Capturing by reference works here because the dialog has closed by the time run returns,
        // so the row and the list outlive the script.
        EXPECT_FALSE(run(c.dll, c.caption, [&](win32::DialogPilot& pilot) {
            if (c.dll == 55) {
                EXPECT_FALSE(pilot.isEnabled(537)) << "several controllers only by their MPI addresses";
                // Several MPI controllers can be told apart by address alone, so the choice in 537
                // opens up with this switch.
                pilot.press(520);
                EXPECT_TRUE(pilot.isEnabled(537));
            } else {
                pilot.check(524, true);
                pilot.press(524);
            }
            for (const int id : c.busControls) EXPECT_TRUE(pilot.isEnabled(id)) << c.dll << " " << id;
            pilot.press(537);
            win32::scriptNextDialog([&](win32::DialogPilot& sub) {
                for (const int id : c.busControls) EXPECT_FALSE(sub.isEnabled(id)) << c.dll << " " << id;
                // A controller's own dialog must not offer a controller list of its own.
                EXPECT_FALSE(sub.isVisible(537)) << c.dll;
                sub.press(IDCANCEL);
            });
            pilot.press(539);
            pilot.press(IDCANCEL);
        })) << c.dll;
    }
}

// OK gives every configured controller the panel's PPI mode, ID and highest
// ID; an edit that loses the focus shows its value within range.
TEST_F(S7Setup, ThePpiMemberGivesEveryControllerThePanelsSettings) {
    ASSERT_TRUE(run(54, "Simatic S7 PPI - Panel Setup", [](win32::DialogPilot& pilot) {
        // Both controllers are added while the old settings still apply. The new ones found in
        // them at the end must therefore have been handed down by OK.
        pilot.press(537);
        for (const char* node : {"5", "6"}) {
            win32::scriptNextDialog([node](win32::DialogPilot& sub) {
                sub.setText(517, node);
                sub.press(IDOK);
            });
            pilot.press(539);
        }
        ASSERT_EQ(pilot.items(528).size(), 2u);
        pilot.check(523, false);
        pilot.check(524, true);
        pilot.press(524);
        pilot.setText(534, "200");
        // Setting the text does not move the focus, so the notification is sent by hand. It makes
        // the dialog cut 200 to 126 in the edit itself, before OK.
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(534, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(pilot.control(534)));
        EXPECT_EQ(pilot.text(534), "126");
        pilot.setText(536, "20");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[3], 126);
    ASSERT_EQ(WORD{setup.common.nodeCount}, 2);
    for (DWORD index = 0; index < 2; ++index) {
        sNETNODEREC node{};
        ASSERT_TRUE(ExpGetNetNodeData(reinterpret_cast<sNETNODEREC*>(&setup), FALSE, index, &node));
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&node);
        // Bytes 3 to 5 of a controller are the panel's ID, the PPI mode and the highest ID, the
        // same places as in the setup.
        EXPECT_EQ(std::vector<BYTE>(bytes + 3, bytes + 6), (std::vector<BYTE>{126, 1, 20})) << index;
    }
    // The controllers are held in a folder that outlasts the dialog, so the test deletes it when
    // done.
    ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(&setup));
}

}  // namespace
