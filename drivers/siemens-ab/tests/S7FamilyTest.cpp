// The S7 family through the driver manager: identity, panel-side driver and
// the address texts of the four members.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kSimaticTime };
enum Area : WORD {
    kDataBlock = 1, kInput, kOutput, kMemory, kSpecialMemory, kPeripheralInput, kPeripheralOutput, kTimerValue,
    kTimerBit, kCounterValue, kCounterBit, kHighSpeedCounter,
};

uPLCSETUP setupOf(WORD model) {
    uPLCSETUP setup{};
    setup.common.model = model;
    return setup;
}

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

class S7Member : public ::testing::Test {
protected:
    void load(unsigned short dll) {
        driver.FreeDrivers();
        driver.LoadDriverByDllCode(dll);
        ASSERT_TRUE(driver.IsValid()) << "P32MPLC" << dll << " did not load from the program folder";
    }
    void TearDown() override { driver.FreeDrivers(); }

    template <typename Proc>
    Proc exportOf(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    std::string text(UINT id) {
        char buffer[256] = {};
        LoadString(driver.GetHandle(), id, buffer, sizeof buffer);
        return buffer;
    }
    std::string format(uPLCADR address, WORD model, int preferred = 0) {
        uPLCSETUP setup = setupOf(model);
        char out[64] = {};
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup,
                                                                                          &address, 1, preferred, 1);
        return out;
    }
    bool parse(const char* input, uPLCADR& address, WORD model, int preferred = 0) {
        uPLCSETUP setup = setupOf(model);
        std::string copy = input;
        return exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString")(
                   copy.data(), nullptr, &setup, &address, 1, preferred, 1) != FALSE;
    }

    MECPlcDriver driver;
};

TEST_F(S7Member, MembersIdentifyThemselvesAndCarryTheirPanelDriver) {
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
        EXPECT_EQ(static_cast<BYTE>(data[15]), m.interfaceByte) << m.dll;
        EXPECT_EQ(static_cast<BYTE>(data[16]), m.blocks) << m.dll;
        EXPECT_EQ(header.protocol, m.type);
        EXPECT_EQ(header.version, m.version);
        EXPECT_STREQ(reinterpret_cast<const char*>(data + 256 + 7), m.header);
        driver.FreeQuenBinaryResource();
    }
}

TEST_F(S7Member, AddressesPrintInTheFamilySyntax) {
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

TEST_F(S7Member, TextsParseIntoTheirAreaOrLeaveTheAddressAlone) {
    struct Expect { WORD area, offset, format, block, bit; };
    const struct {
        unsigned short dll;
        WORD model;
        const char* text;
        int preferred;
        bool parses;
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
        uPLCADR address = s7Address(kMemory, 7, kByte, 0, 0);
        const uPLCADR before = address;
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
        uPLCADR back = s7Address(kInput, 0, kBit);
        ASSERT_TRUE(parse(printed.c_str(), back, c.model)) << printed;
        EXPECT_EQ(std::memcmp(&back, &c.address, 12), 0) << printed;
    }
}

}  // namespace

namespace {

class S7PanelAddress : public S7Member {
protected:
    std::vector<BYTE> toPanel(uPLCADR address, WORD model, BYTE& bit) {
        uPLCSETUP setup = setupOf(model);
        std::vector<BYTE> panel(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 0xEE);
        bit = 0xEE;
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(
                      panel.data(), &address, &setup, &bit, 0, 1),
                  1u);
        return panel;
    }
    uPLCADR fromPanel(std::vector<BYTE> panel, WORD model, BYTE formClass, BYTE bit) {
        uPLCSETUP setup = setupOf(model);
        uPLCADR address{};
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
    const struct {
        unsigned short dll;
        WORD model;
        uPLCADR address;
        BYTE formClass;  // panel data form class of the field's format
        std::vector<BYTE> panel;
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
        const uPLCADR back = fromPanel(c.panel, c.model, c.formClass, c.bit);
        // The format is the field's; the rest comes back from the record.
        EXPECT_EQ(std::memcmp(back.bytes + 3, c.address.bytes + 3, 9), 0)
            << c.dll << " area " << WORD{back.common.area} << " offset " << WORD{back.common.offset} << " bit "
            << WORD{back.common.bit} << " block " << WORD{back.common.block};
    }
}

TEST_F(S7PanelAddress, RecordsOfOneBlockAreCompatible) {
    load(178);
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE block5[7] = {1, 0, 5, 0, 0, 10, 0}, block5far[7] = {1, 0, 5, 0, 0, 200, 0}, block6[7] = {1, 0, 6, 0, 0, 10, 0};
    BYTE otherNode[7] = {2, 0, 5, 0, 0, 10, 0};
    EXPECT_EQ(compatible(block5, block5far), 1u);
    EXPECT_EQ(compatible(block5, block6), 0u);
    EXPECT_EQ(compatible(block5, otherNode), 0u);
    EXPECT_EQ(exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt")(
                  block5far, nullptr, 2, 0, nullptr),
              200u);
}

}  // namespace
