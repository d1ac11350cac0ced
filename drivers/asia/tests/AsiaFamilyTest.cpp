// The table-driven Asian family through the driver manager: identity,
// address texts, the neutral address, moves and the area descriptor table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "_tagDEFIELD.h"
#include "mec/MECPlcDriver.h"
#include "tagFIELDREC.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };

struct Q12 {
    WORD format;
    WORD area;
    DWORD offset;
    WORD bit;
    BYTE position;
};
uPLCADR address12(const Q12& q) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &q.format, 2);
    std::memcpy(a.bytes + 3, &q.area, 2);
    std::memcpy(a.bytes + 5, &q.offset, 4);
    std::memcpy(a.bytes + 9, &q.bit, 2);
    a.bytes[11] = q.position;
    return a;
}
Q12 read12(const uPLCADR& a) {
    Q12 q{};
    std::memcpy(&q.format, a.bytes + 1, 2);
    std::memcpy(&q.area, a.bytes + 3, 2);
    std::memcpy(&q.offset, a.bytes + 5, 4);
    std::memcpy(&q.bit, a.bytes + 9, 2);
    q.position = a.bytes[11];
    return q;
}

class AsiaMember : public ::testing::Test {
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
    static uPLCSETUP setupOf(WORD model) {
        uPLCSETUP setup{};
        setup.common.model = model;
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
    // Whether a field of the display type and kind flags may use the address.
    bool valid(const uPLCADR& address, WORD model, BYTE displayType, DWORD kindFlags) {
        HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = 2;
        field->display.displayType = displayType;
        field->address = address;
        _tagDEFIELD context{};
        context.version = kDeFieldVersion;
        context.field = win32::addressOf(field);
        context.kindFlags = kindFlags;
        context.nodeSetup.common.model = model;
        uPLCADR copy = address;
        WORD format = 0;
        std::memcpy(&format, address.bytes + 1, 2);
        const auto check = exportOf<decltype(&ExpIsValidAddressAndDataFormat)>("ExpIsValidAddressAndDataFormat");
        const bool result = check(&context, &copy, format) != FALSE;
        GlobalUnlock(block);
        GlobalFree(block);
        return result;
    }
    MECPlcDriver driver;
};


TEST_F(AsiaMember, EveryMemberNamesItselfAndCarriesItsPanelDriver) {
    const struct {
        unsigned short dll;
        DWORD type;
        const char* string1;
        BYTE interface;
        BYTE version;
        const char* header;
    } members[] = {
        {201, 219, "219.219.65", 0xC0, 0x41, "Mitsubishi Q V4.01"},
        {205, 223, "223.223.67", 0x88, 0x43, "Mitsubishi Q ET v4.3"},
        {209, 227, "227.227.68", 0xC0, 0x44, "Fatek PLC v4.4"},
        {149, 167, "167.167.64", 0xC0, 0x40, "Taian V4.00"},
    };
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.type);
        EXPECT_EQ(text(1), m.string1);
        HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
        ASSERT_NE(found, nullptr) << m.dll;
        EXPECT_EQ(SizeofResource(driver.GetHandle(), found), 32768u) << m.dll;
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes[15], m.interface) << m.dll;
        EXPECT_EQ(bytes[16], 2) << m.dll;
        EXPECT_EQ(bytes[256], static_cast<BYTE>(m.type)) << m.dll;
        EXPECT_EQ(bytes[257], m.version) << m.dll;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), m.header);
        driver.FreeDrivers();
    }
}

// Texts of the serial Q driver, model 2: what each reads as, and what the
// address then formats back to.
TEST_F(AsiaMember, QTextsReadAndWriteBack) {
    load(201);
    const struct {
        const char* input;
        WORD startFormat;
        bool taken;
        Q12 expected;
        const char* written;
    } cases[] = {
        {"x1f", kBit, true, {kBit, 7, 31, 0, 0}, "X1F"},
        {"SB1F", kBit, true, {kBit, 10, 31, 0, 0}, "SB1F"},
        {"SM10", kBit, true, {kBit, 2, 10, 0, 0}, "SM10"},
        {"D100", kBit, true, {kWord, 11, 100, 0, 0}, "D100"},
        {"D100.3", kWord, true, {kBit, 11, 100, 3, 0}, "D100.3"},
        {"D100.10", kWord, true, {kBit, 11, 100, 10, 0}, "D100.10"},
        {"  d 100", kWord, true, {kWord, 11, 100, 0, 0}, "D100"},
        {"W0x1A", kWord, true, {kWord, 13, 0x1A, 0, 0}, "W1A"},
        {"D12287", kDword, false, {}, nullptr},
        {"D12287", kWord, true, {kWord, 11, 12287, 0, 0}, "D12287"},
        {"D12288", kWord, false, {}, nullptr},
        {"D-1", kWord, false, {}, nullptr},
        {"D100Q", kWord, false, {}, nullptr},
        {"Q100", kWord, false, {}, nullptr},
        {"", kWord, false, {}, nullptr},
    };
    for (const auto& c : cases) {
        uPLCADR address = address12({c.startFormat, 11, 5, 0, 0});
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(2)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        const Q12 got = read12(address);
        EXPECT_EQ(got.format, c.expected.format) << c.input;
        EXPECT_EQ(got.area, c.expected.area) << c.input;
        EXPECT_EQ(got.offset, c.expected.offset) << c.input;
        if (got.format == kBit && got.area == 11) {
            EXPECT_EQ(got.bit, c.expected.bit) << c.input;
        }
        EXPECT_EQ(format(address, setupOf(2)), c.written) << c.input;
    }
}

TEST_F(AsiaMember, QAddressesTravelThroughTheNeutralForm) {
    load(201);
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
    uPLCSETUP setup = setupOf(2);

    uPLCADR word = address12({kWord, 11, 100, 0, 1});
    BYTE panel[8] = {};
    BYTE bit = 0xEE;
    ASSERT_EQ(toPanel(panel, &word, &setup, &bit, 0, 0), 1u);
    EXPECT_EQ(panel[1], 10);
    DWORD position = 0;
    std::memcpy(&position, panel + 2, 4);
    EXPECT_EQ(position, 200u);
    BYTE wordForm[2] = {2, 1};
    uPLCADR back = address12({kWord, 1, 0, 0, 7});
    ASSERT_EQ(fromPanel(&back, panel, &setup, wordForm, 0, 6), 1u);
    EXPECT_EQ(read12(back).area, 11);
    EXPECT_EQ(read12(back).offset, 100u);
    EXPECT_EQ(read12(back).position, 0);
    EXPECT_EQ(back.bytes[0], 0xFF);

    uPLCADR bitAddress = address12({kBit, 11, 100, 3, 0});
    ASSERT_EQ(toPanel(panel, &bitAddress, &setup, &bit, 0, 0), 1u);
    std::memcpy(&position, panel + 2, 4);
    EXPECT_EQ(position, 200u);
    EXPECT_EQ(bit, 2);
    BYTE bitForm[2] = {0, 2};
    ASSERT_EQ(fromPanel(&back, panel, &setup, bitForm, 0, 6), 1u);
    EXPECT_EQ(read12(back).offset, 100u);
    EXPECT_EQ(read12(back).bit, 3);

    // An uploaded position past every area of its code becomes no field
    // address beyond the area.
    const DWORD huge = 0xFFFFFFF0u;
    std::memcpy(panel + 2, &huge, 4);
    ASSERT_EQ(fromPanel(&back, panel, &setup, wordForm, 0, 6), 1u);
    EXPECT_EQ(read12(back).area, 11);
    EXPECT_LE(read12(back).offset, 12287u);
}

TEST_F(AsiaMember, QMovesStopAtTheAreaEnd) {
    load(201);
    const auto move = exportOf<decltype(&MoveProjectAddress)>("MoveProjectAddress");
    uPLCSETUP setup = setupOf(2);
    uPLCADR address = address12({kWord, 11, 12286, 0, 0});
    EXPECT_EQ(move(&address, &setup, 0, 1, 4, 1), 2);
    EXPECT_EQ(read12(address).offset, 12287u);
    EXPECT_EQ(move(&address, &setup, 0, 1, 0, 1), -1);
}

// The descriptor table of one controller of model 2.
TEST_F(AsiaMember, QDescriptorTableListsTheModelsAreas) {
    load(201);
    const auto put = exportOf<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile");
    static sPROJECT project{};
    std::memset(&project, 0, sizeof project);
    uPLCSETUP setup = setupOf(2);
    std::memcpy(project.targetSetup.plcSetup, &setup, sizeof setup);
    const DWORD start = 100;
    const DWORD size = 7 + 3 + 28 + 17 * 56;
    HGLOBAL block = GlobalAlloc(GHND, start + size);
    auto* image = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(put(&project, image, start), start + size);
    const BYTE* header = image + start;
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[7], 1);
    WORD at = 0;
    std::memcpy(&at, header + 8, 2);
    EXPECT_EQ(at, start + 10);
    const BYTE* model = image + at;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(model), 15), "Q02/Q06/Q12/Q25");
    for (int j = 0; j < 6; ++j) EXPECT_EQ(model[15 + j], j);
    WORD count = 0;
    std::memcpy(&count, model + 26, 2);
    EXPECT_EQ(count, 17);
    const BYTE* d = model + 28 + 10 * 56;
    EXPECT_EQ(d[1], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 10), 4), "D   ");
    DWORD low = 1, high = 0;
    std::memcpy(&low, d + 16, 4);
    std::memcpy(&high, d + 20, 4);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 12287u);
    EXPECT_EQ(d[48], 2);
    EXPECT_EQ(d[49], 2);
    EXPECT_EQ(d[50], 0x88);
    EXPECT_EQ(d[51], 4);

    // A table that would pass the end of the image block is not written.
    std::memset(image, 0, start + size);
    EXPECT_EQ(put(&project, image, start + 1), 0u);
    EXPECT_EQ(image[start + 1], 0);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(AsiaMember, EthernetQOffersOnlyItsAreasAndSetsPortsByModel) {
    load(205);
    uPLCADR address = address12({kBit, 1, 0, 0, 0});
    ASSERT_TRUE(parse("SM10", address, setupOf(1)));
    EXPECT_EQ(read12(address).area, 2);
    EXPECT_FALSE(valid(address, 1, 0, 0));
    ASSERT_TRUE(parse("M10", address, setupOf(1)));
    EXPECT_TRUE(valid(address, 1, 0, 0));
    const auto init = exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults");
    static sTARGSETUP target{};
    uPLCSETUP network{}, setup{};
    tagFIELDREC field{};
    ASSERT_TRUE(init(&target, &network, &setup, &field, 0));
    WORD port = 0;
    std::memcpy(&port, setup.bytes + 7, 2);
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 1);
    EXPECT_EQ(port, 5002);
}

TEST_F(AsiaMember, FatekTextsFollowTheirFormatsPrefixes) {
    load(209);
    const struct {
        const char* input;
        WORD startFormat;
        bool taken;
        Q12 expected;
        const char* written;
    } cases[] = {
        {"X10", kBit, true, {kBit, 1, 10, 0, 0}, "X10"},
        {"WX10", kWord, true, {kBit, 1, 10, 0, 0}, "X10"},
        {"STOP", kBit, true, {kBit, 12, 0, 0, 0}, "STOP"},
        {"RUN", kBit, true, {kBit, 11, 0, 0, 0}, "RUN"},
        {"RT5", kWord, true, {kWord, 7, 5, 0, 0}, "RT5"},
        {"R5", kWord, true, {kWord, 9, 5, 0, 0}, "R5"},
        {"D65535", kDword, false, {}, nullptr},
        {"D65534", kDword, true, {kDword, 10, 65534, 0, 0}, "D65534"},
        {"D10.15", kWord, true, {kBit, 10, 10, 16, 0}, "D10.15"},
    };
    for (const auto& c : cases) {
        uPLCADR address = address12({c.startFormat, 10, 1, 0, 0});
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) continue;
        const Q12 got = read12(address);
        EXPECT_EQ(got.format, c.expected.format) << c.input;
        EXPECT_EQ(got.area, c.expected.area) << c.input;
        EXPECT_EQ(got.offset, c.expected.offset) << c.input;
        if (got.format == kBit && got.area == 10) {
            EXPECT_EQ(got.bit, c.expected.bit) << c.input;
        }
        EXPECT_EQ(format(address, setupOf(1)), c.written) << c.input;
    }
}

TEST_F(AsiaMember, FatekReadBlocksFollowTheMessageLength) {
    load(209);
    const auto setLength = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    uPLCSETUP setup = setupOf(1);
    uPLCADR d = address12({kWord, 10, 0, 0, 0});
    uPLCADR run = address12({kBit, 11, 0, 0, 0});
    setLength(64);
    EXPECT_EQ(bytes(&setup, &d), 64u);
    EXPECT_EQ(bytes(&setup, &run), 0u);
    setLength(0);
    EXPECT_EQ(bytes(&setup, &d), 60u);
    DWORD capability[5] = {};
    ASSERT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(capability[0], 0x21u);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 7u);

    // The neutral address carries the format; ASCII keeps blocks apart.
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE word[8] = {}, ascii[8] = {}, dword[8] = {};
    uPLCADR a = address12({kAscii, 10, 4, 0, 0});
    uPLCADR w = address12({kDword, 10, 6, 0, 0});
    toPanel(word, &d, &setup, nullptr, 0, 0);
    toPanel(ascii, &a, &setup, nullptr, 0, 8);
    toPanel(dword, &w, &setup, nullptr, 0, 0);
    EXPECT_EQ(word[6], kWord);
    EXPECT_EQ(compatible(word, dword), 1u);
    EXPECT_EQ(compatible(word, ascii), 0u);
}

TEST_F(AsiaMember, TaianNumbersFromOneAndGatesItsCommandAreas) {
    load(149);
    const struct {
        const char* input;
        bool taken;
        WORD area;
        WORD offset;
        WORD bit;
    } cases[] = {
        {"X0", false, 0, 0, 0},   {"X385", false, 0, 0, 0}, {"X384", true, 1, 384, 0},
        {"RUN", true, 13, 1, 0},  {"V10.16", true, 5, 10, 16}, {"SC33", true, 4, 33, 0},
        {"PS", true, 9, 1, 0},
    };
    for (const auto& c : cases) {
        uPLCADR address{};
        address.common.format = kWord;
        address.common.area = 5;
        address.common.offset = 1;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) continue;
        const WORD area = address.common.area, offset = address.common.offset, bit = address.common.bit;
        EXPECT_EQ(area, c.area) << c.input;
        EXPECT_EQ(offset, c.offset) << c.input;
        if (c.bit) {
            EXPECT_EQ(bit, c.bit) << c.input;
        }
        EXPECT_EQ(format(address, setupOf(1)), c.input) << c.input;
    }
    // SC33 lies beyond the range a writing field may use.
    uPLCADR sc{};
    sc.common.area = 4;
    sc.common.format = kBit;
    sc.common.offset = 1;
    uPLCSETUP setup = setupOf(1);
    const auto decode = exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString");
    EXPECT_FALSE(decode(const_cast<char*>("SC33"), nullptr, &setup, &sc, 1, 1, 1));
    // A writing field takes a whole byte of bits: 25 to 32.
    EXPECT_TRUE(decode(const_cast<char*>("SC25"), nullptr, &setup, &sc, 1, 1, 1));

    constexpr DWORD kCommandKind = 1u << 29, kClockKind = 1u << 28;
    uPLCADR run{};
    run.common.area = 13;
    run.common.format = kAscii;
    run.common.offset = 1;
    EXPECT_FALSE(valid(run, 1, 2, 0));
    EXPECT_TRUE(valid(run, 1, 2, kCommandKind));
    uPLCADR clock{};
    clock.common.area = 10;
    clock.common.format = kByte;
    clock.common.offset = 1;
    EXPECT_FALSE(valid(clock, 1, 0, 0));
    EXPECT_TRUE(valid(clock, 1, 0, kClockKind));
    DWORD capability[5] = {};
    ASSERT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(capability[0], 1u);
}

TEST_F(AsiaMember, TaianDescriptorListsNineAreasAndTheNodeRange) {
    load(149);
    const auto put = exportOf<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile");
    static sPROJECT project{};
    std::memset(&project, 0, sizeof project);
    uPLCSETUP setup = setupOf(1);
    setup.common.flags = kPlcSetupMultipleControllers;
    std::memcpy(project.targetSetup.plcSetup, &setup, sizeof setup);
    const DWORD size = 7 + 3 + 28 + 9 * 56;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* image = static_cast<BYTE*>(GlobalLock(block));
    EXPECT_EQ(put(&project, image, 0), size);
    EXPECT_EQ(image[1], 99);
    EXPECT_EQ(image[2], 1);
    WORD count = 0;
    std::memcpy(&count, image + 10 + 26, 2);
    EXPECT_EQ(count, 9);
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace
