// The Modbus family through the driver manager: identity, address texts of
// both bases, the panel address record, setups and their dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sSPROTINFO.h"
#include "sTARGSETUP.h"
#include "testsupport/DialogPictures.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword };
enum Area : WORD { kInputs = 1, kCoils, kHolding, kInputRegisters, kNodeOverride, kNodeControl };

uPLCADR addressOf(WORD area, DWORD offset, WORD format, WORD bit = 0) {
    uPLCADR a{};
    a.common.area = area;
    a.common.offset = static_cast<WORD>(offset);
    a.bytes[10] = static_cast<BYTE>(offset >> 16);
    a.bytes[11] = static_cast<BYTE>(offset >> 24);
    a.common.format = format;
    a.common.bit = bit;
    return a;
}
DWORD offsetOf(const uPLCADR& a) { return a.common.offset | DWORD{a.bytes[10]} << 16 | DWORD{a.bytes[11]} << 24; }

class ModbusMember : public ::testing::Test {
protected:
    void load(unsigned short dll) {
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
    uPLCSETUP setupOf(WORD model, BYTE switchByte = 0, BYTE switchValue = 0) {
        uPLCSETUP setup{};
        setup.common.model = model;
        if (switchByte) setup.bytes[switchByte] = switchValue;
        return setup;
    }
    std::string format(uPLCADR address, uPLCSETUP setup) {
        char out[256] = {};
        driver.GetLogicalAddress(out, &setup, &address);
        return out;
    }
    bool parse(const char* input, uPLCADR& address, uPLCSETUP setup) {
        return driver.SetLogicalTag(const_cast<char*>(input), &setup, &address) != FALSE;
    }
    std::vector<BYTE> panelRecord(uPLCADR address, uPLCSETUP setup) {
        std::vector<BYTE> record(12, 0xEE);
        BYTE bit = 0;
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(record.data(), &address,
                                                                                          &setup, &bit, 0, 0);
        return record;
    }
    MECPlcDriver driver;
};

TEST_F(ModbusMember, EveryMemberNamesItselfAndCarriesItsPanelDriver) {
    const struct {
        unsigned short dll;
        DWORD protocol;
        const char* string1;
        const char* name;
        DWORD size;
        BYTE interface;
        const char* header;
    } members[] = {
        {160, 178, "178.178.79", "Modbus/TCP", 32768, 0x88, "Modbus/TCP v4.15"},
        {166, 184, "184.184.74", "Modbus RTU", 49152, 0xC0, "Modbus RTU V4.10"},
        {5, 22, "22.22.64", "Modicon Modbus", 32768, 0xC0, "Modicon Modbus V4.00"},
        {127, 145, "145.145.69", "Modbus Slave", 49152, 0xC5, "Modbus slave 4.5"},
        {102, 120, "120.120.66", "April JBUS    ", 49152, 0xC0, "April JBUS     V4.02"},
    };
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.protocol);
        EXPECT_EQ(text(1), m.string1);
        EXPECT_EQ(text(2), m.name);
        HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
        ASSERT_NE(found, nullptr) << m.name;
        const DWORD size = SizeofResource(driver.GetHandle(), found);
        EXPECT_EQ(size, m.size) << m.name;
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes[15], m.interface) << m.name;
        EXPECT_EQ(bytes[16], (m.size + 16383) / 16384) << m.name;
        EXPECT_EQ(bytes[256], static_cast<BYTE>(m.protocol)) << m.name;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), m.header);
        driver.FreeDrivers();
    }
}

}  // namespace
