// The ISaGRAF plug-in through the driver manager: identity, panel-side
// driver and the address texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "IsagrafMember.h"
#include "MemberFixture.h"
#include "plcframework/PlcExports.h"
#include "sSPROTINFO.h"

namespace {

using namespace isagraf_test;

class Isagraf : public plctest::MemberFixture {
protected:
    void SetUp() override { load(89); }
    std::string format(const uPLCADR& address) { return MemberFixture::format(address, setupOf(1)); }
    bool parse(const char* input, uPLCADR& address) { return MemberFixture::parse(input, address, setupOf(1)); }
};

TEST_F(Isagraf, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 107u);
    EXPECT_EQ(text(1), "107.107.49");
    EXPECT_EQ(text(2), "dORO ISaGRAF");
    EXPECT_EQ(text(301), "1) ISaGRAF MIPS");
    EXPECT_EQ(exportOf<WORD (*)()>("ExpGetSizeofP32Tag")(), 1437);
    char name[64] = {};
    exportOf<void (*)(char*, int)>("ExpGetDriverName")(name, sizeof name);
    EXPECT_STREQ(name, "dORO ISaGRAF");

    DWORD capability[5] = {1, 1, 1, 1, 1};
    EXPECT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(capability[0], 0x320u);
    EXPECT_EQ(capability[4], 0u);
    EXPECT_FALSE(exportOf<decltype(&ExpIsGenericTagImportSupported)>("ExpIsGenericTagImportSupported")(nullptr));

    char* data = nullptr;
    sSPROTINFO header{};
    ASSERT_EQ(exportOf<decltype(&GetQuenBinaryResource)>("GetQuenBinaryResource")(&data, &header), 16384);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(static_cast<BYTE>(data[0x0F]), 0);
    EXPECT_EQ(static_cast<BYTE>(data[0x10]), 1);
    const auto* info = reinterpret_cast<const BYTE*>(&header);
    EXPECT_EQ(info[0], 0x6B);
    EXPECT_EQ(info[1], 0x31);
    for (int i = 2; i < 7; ++i) EXPECT_EQ(info[i], 0) << i;
    EXPECT_STREQ(reinterpret_cast<const char*>(info + 7), "dOROIsagraf 3.01");
    EXPECT_TRUE(exportOf<decltype(&FreeQuenBinaryResource)>("FreeQuenBinaryResource")());
}

TEST_F(Isagraf, ReadsAddressTexts) {
    struct Case {
        Fields in;
        const char* text;
        bool ok;
        Fields out;
    } cases[] = {
        // Upper-cased, leading blanks dropped; the network address in hexadecimal.
        {{kDword, kInteger, 7, 0, 0, 1}, "i_1a 0", true, {kDword, kInteger, 0, 0, 0, 0x1A}},
        {{kDword, kInteger, 7, 0, 0, 1}, "  I_1A 0", true, {kDword, kInteger, 0, 0, 0, 0x1A}},
        // A digit of the area's radix must follow the prefix.
        {{kWord, kInteger, 7, 0, 0, 1}, "DI16_", false, {}},
        {{kDword, kInteger, 7, 0, 0, 1}, "I_G", false, {}},
        // Digital I/O has no bytes in its elements: the bit part is not read.
        {{kBit, kDigitalIo, 0, 1, 0, 0}, "DI_5 2.3", true, {kBit, kDigitalIo, 2, 1, 0, 5}},
        {{kBit, kInteger, 7, 0, 0, 1}, "B_10 3X", false, {}},
        // A BIT address in a 32-bit element: no bit text makes it DWORD, a
        // bit text names the bit.
        {{kBit, kInteger, 7, 0, 0, 1}, "I_1A 0", true, {kDword, kInteger, 0, 0, 0, 0x1A}},
        {{kBit, kInteger, 7, 0, 0, 1}, "I_1A 0.07", true, {kBit, kInteger, 0, 8, 0, 0x1A}},
        {{kBit, kInteger, 7, 0, 0, 1}, "I_1A 0.15", true, {kBit, kInteger, 0, 16, 0, 0x1A}},
        // Offsets past the area, numbers past 16 bits and network addresses
        // the area lacks are refused.
        {{kBit, kDigitalIo, 0, 1, 0, 0}, "DI_5 300", false, {}},
        {{kBit, kDigitalIo, 0, 1, 0, 0}, "DI_200 1", false, {}},
        {{kDword, kInteger, 0, 0, 0, 1}, "I_1A 65536", false, {}},
        {{kDword, kInteger, 0, 0, 0, 1}, "I_10000 1", false, {}},
        {{kDword, kInteger, 0, 0, 0, 1}, "I_0 1", false, {}},
        // A WORD covers two one-byte elements.
        {{kWord, kDi16, 0, 0, 0, 0}, "DI16_254", true, {kWord, kDi16, 254, 0, 0, 0}},
        {{kWord, kDi16, 0, 0, 0, 0}, "DI16_255", false, {}},
        // A format the area refuses takes the area's preferred one first.
        {{kByte, kDigitalIo, 0, 0, 0, 0}, "DI_0 255", true, {kBit, kDigitalIo, 255, 0, 0, 0}},
        // Word and byte indexes inside wider elements.
        {{kWord, kInteger, 0, 0, 0, 1}, "I_20 1.1", true, {kWord, kInteger, 1, 0, 2, 0x20}},
        {{kByte, kAnalogIo, 0, 0, 0, 0}, "AIW_4 0.1", true, {kByte, kAnalogIo, 0, 0, 1, 4}},
        {{kWord, kInteger, 0, 0, 0, 1}, "I_20 1.4", true, {kWord, kInteger, 1, 0, 0, 0x20}},
        // An area held beyond the table fails at once.
        {{kDword, 18, 0, 0, 0, 1}, "I_1A 0", false, {}},
    };
    for (const Case& c : cases) {
        uPLCADR address = addressOf(c.in);
        const uPLCADR before = address;
        ASSERT_EQ(parse(c.text, address), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.text << " changed the address";
            continue;
        }
        EXPECT_TRUE(fieldsOf(address) == c.out) << c.text;
    }
    // A text longer than the parser takes is refused.
    uPLCADR address = addressOf({kDword, kInteger, 0, 0, 0, 1});
    EXPECT_FALSE(parse(("I_1A 0" + std::string(300, ' ')).c_str(), address));
}

TEST_F(Isagraf, WritesAddressTexts) {
    struct Case {
        Fields in;
        const char* text;
    } cases[] = {
        {{kDword, kInteger, 0, 0, 0, 0x1A}, "I_1A 0"},
        {{kBit, kDigitalIo, 2, 1, 0, 5}, "DI_5 2"},
        {{kBit, kBoolean, 3, 1, 0, 0x100}, "B_100 3"},
        {{kWord, kInteger, 1, 0, 2, 0x20}, "I_20 1.1"},
        {{kByte, kAnalogIo, 0, 0, 1, 4}, "AIW_4 0.1"},
        {{kBit, kInteger, 0, 8, 0, 0x1A}, "I_1A 0.07"},
        {{kWord, kDi16, 254, 0, 0, 0}, "DI16_254"},
        {{kAscii, kMessage, 5, 0, 0, 0xABC}, "MSG_ABC 5"},
        {{kDword, 0, 0, 0, 0, 1}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(addressOf(c.in)), c.text);
        if (!*c.text) continue;
        uPLCADR back = addressOf({c.in.format, c.in.area, 0, c.in.bit, 0, 1});
        ASSERT_TRUE(parse(c.text, back)) << c.text;
        EXPECT_TRUE(fieldsOf(back) == c.in) << c.text;
    }
}

}  // namespace
