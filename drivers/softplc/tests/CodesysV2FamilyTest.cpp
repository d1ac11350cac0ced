// The CoDeSys v2 plug-ins through the driver manager: identity, panel-side
// driver, the segmented address texts, the panel's address form, moves and
// the TIME and FLOAT limit texts.
#include <gtest/gtest.h>

#include <bit>

#include <cstring>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "plcframework/PlcExports.h"
#include "AdditionalTableBlock.h"
#include "sADDFILE.h"
#include "sDISPFORMAT.h"
#include "sP32TAG.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kWordInv, kDwordInv,
                     kTime, kTimeInv, kFloat };

// The member's fields: a 32-bit offset at 5, the 1-based bit at 9, the byte
// index at 11, the segment at 12 and the byte-boolean flag at 13.
struct Fields {
    WORD format;
    WORD area;
    DWORD offset;
    WORD bit;
    BYTE byteIndex;
    BYTE segment;
    BYTE flag;
};

uPLCADR addressOf(const Fields& f) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &f.format, 2);
    std::memcpy(a.bytes + 3, &f.area, 2);
    std::memcpy(a.bytes + 5, &f.offset, 4);
    std::memcpy(a.bytes + 9, &f.bit, 2);
    a.bytes[11] = f.byteIndex;
    a.bytes[12] = f.segment;
    a.bytes[13] = f.flag;
    return a;
}

Fields fieldsOf(const uPLCADR& a) {
    Fields f{};
    std::memcpy(&f.format, a.bytes + 1, 2);
    std::memcpy(&f.area, a.bytes + 3, 2);
    std::memcpy(&f.offset, a.bytes + 5, 4);
    std::memcpy(&f.bit, a.bytes + 9, 2);
    f.byteIndex = a.bytes[11];
    f.segment = a.bytes[12];
    f.flag = a.bytes[13];
    return f;
}

class CodesysV2 : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(code());
        ASSERT_TRUE(driver.IsValid()) << "P32MPLC" << code() << " did not load from the program folder";
        setup.common.model = 1;
        setup.bytes[5] = 3;  // the retain segment
    }
    void TearDown() override {
        win32::clearDialogScripts();
        driver.FreeDrivers();
    }
    virtual int code() const { return 175; }

    template <typename Proc>
    Proc exportOf(const char* name) {
        auto proc = reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
        EXPECT_NE(proc, nullptr) << name;
        return proc;
    }
    std::string text(UINT id) {
        char buffer[256] = {};
        LoadString(driver.GetHandle(), id, buffer, sizeof buffer);
        return buffer;
    }
    std::string format(const uPLCADR& address) {
        char out[64] = {};
        uPLCADR copy = address;
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup, &copy,
                                                                                          1, 0, 1);
        return out;
    }
    bool parse(const char* input, uPLCADR& address) {
        std::string copy = input;
        return exportOf<decltype(&ExpSetLogicalTag)>("ExpSetLogicalTag")(copy.data(), &setup, &address) != FALSE;
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
};

TEST_F(CodesysV2, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 193u);
    EXPECT_EQ(text(1), "193.193.67");
    EXPECT_EQ(text(2), "CoDeSys   ");
    EXPECT_EQ(text(161), "TIME");
    EXPECT_EQ(text(914), "PLC Output(D)");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 8u);
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(driver.GetHandle(), found), 32768u);
    const auto* bin = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bin[0x0F], 0xC0);
    EXPECT_EQ(bin[0x10], 2);
    EXPECT_EQ(bin[0x100], 193);
    EXPECT_EQ(bin[0x101], 0x43);
    EXPECT_STREQ(reinterpret_cast<const char*>(bin + 0x107), "CodeSys v4.03");
}

TEST_F(CodesysV2, ReadsAddressTexts) {
    struct Case {
        WORD area, format;
        const char* text;
        bool ok;
        Fields out;
    } cases[] = {
        // "IB" names panel memory and PLC input bytes; the field's own area
        // wins, and panel memory ends at 511.
        {2, kByte, "IB0 100", true, {kByte, 1, 100, 0, 0, 0, 0}},
        {8, kByte, "IB0 100", true, {kByte, 8, 100, 0, 0, 1, 0}},
        {2, kByte, "IB0 600", true, {kByte, 8, 600, 0, 0, 1, 0}},
        {8, kByte, "  m0 100", true, {kByte, 2, 100, 0, 0, 0, 0}},
        {2, kByte, "M1 12", true, {kByte, 2, 12, 0, 0, 0, 1}},
        {2, kByte, "M0 100 x", true, {kByte, 2, 100, 0, 0, 0, 0}},
        // The flag is missing (100 is no flag), text after the offset, a
        // flag or segment the area lacks.
        {2, kByte, "M100", false, {}},
        {2, kByte, "M0 100x", false, {}},
        {2, kByte, "M5 100", false, {}},
        {2, kByte, "PAR99 0 0", false, {}},
        {2, kByte, "R5 0 10", false, {}},
        // The last WORD of PLC Memory starts at 65534.
        {2, kWord, "M0 65535", false, {}},
        {2, kWord, "M0 65534", true, {kWord, 2, 65534, 0, 0, 0, 0}},
        {2, kByte, "R4 0 10", true, {kByte, 5, 10, 0, 0, 4, 0}},
        // Bit texts: a word area without BIT for numeric fields ignores them
        // and a BIT address takes its preferred format there.
        {2, kWord, "IW0 5 3", true, {kWord, 9, 5, 0, 0, 1, 0}},
        {2, kBit, "IW0 5", true, {kByte, 9, 5, 0, 0, 1, 0}},
        {2, kBit, "IX0 2", true, {kWord, 7, 2, 0, 0, 1, 0}},
        {2, kByte, "IX0 2 11", true, {kBit, 7, 2, 12, 0, 1, 0}},
        {2, kBit, "PAR4 0 0 03", true, {kBit, 6, 0, 4, 0, 4, 0}},
        {2, kByte, "Q0 1", false, {}},
    };
    for (const Case& c : cases) {
        uPLCADR address = addressOf({c.format, c.area, 7, 0, 0, 0, 0});
        const uPLCADR before = address;
        ASSERT_EQ(parse(c.text, address), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.text << " changed the address";
            continue;
        }
        const Fields got = fieldsOf(address);
        EXPECT_EQ(got.area, c.out.area) << c.text;
        EXPECT_EQ(got.format, c.out.format) << c.text;
        EXPECT_EQ(got.offset, c.out.offset) << c.text;
        EXPECT_EQ(got.bit, c.out.bit) << c.text;
        EXPECT_EQ(got.segment, c.out.segment) << c.text;
        EXPECT_EQ(got.flag, c.out.flag) << c.text;
    }
}

TEST_F(CodesysV2, WritesAddressTextsThatReadBack) {
    struct Case {
        Fields in;
        const char* text;
    } cases[] = {
        {{kByte, 2, 100, 0, 0, 0, 0}, "M0 100"},
        // PLC Retain always names the setup's retain segment.
        {{kByte, 5, 10, 0, 0, 4, 0}, "R3 0 10"},
        {{kBit, 6, 0, 4, 0, 4, 0}, "PAR4 0 0 03"},
        {{kWord, 9, 5, 0, 0, 1, 0}, "IW0 5"},
        {{kBit, 7, 2, 12, 0, 1, 0}, "IX0 2 11"},
        {{kBit, 2, 12, 1, 0, 0, 1}, "M1 12 00"},
    };
    for (const Case& c : cases) {
        const uPLCADR address = addressOf(c.in);
        EXPECT_EQ(format(address), c.text);
        uPLCADR back = addressOf({c.in.format, c.in.area, 0, 0, 0, 0, 0});
        ASSERT_TRUE(parse(c.text, back)) << c.text;
        EXPECT_EQ(fieldsOf(back).offset, c.in.offset) << c.text;
        EXPECT_EQ(fieldsOf(back).bit, c.in.bit) << c.text;
    }
    // An area without a prefix writes nothing.
    EXPECT_EQ(format(addressOf({kByte, 15, 1, 0, 0, 0, 0})), "");
}

TEST_F(CodesysV2, PanelAddressCarriesSegmentAndFlag) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    setup.common.nodeId = 9;
    setup.common.flags |= 2;
    // Bit 12 of element 2 of a 2-byte area: byte 4 + 1, bit 3.
    uPLCADR address = addressOf({kBit, 7, 2, 12, 0, 1, 0});
    BYTE panel[8] = {};
    BYTE bit = 0xFF;
    ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 1), 1u);
    const BYTE expected[8] = {9, 5, 5, 0, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(panel, expected, 8), 0);
    EXPECT_EQ(bit, 3);
    BYTE dataForm[2] = {0, 3};
    uPLCADR back{};
    ASSERT_EQ(fromPanel(&back, panel, &setup, dataForm, 1, 8), 1u);
    const Fields got = fieldsOf(back);
    EXPECT_EQ(got.area, 7);
    EXPECT_EQ(got.offset, 2u);
    EXPECT_EQ(got.bit, 12);
    EXPECT_EQ(got.segment, 1);

    // PLC Retain takes the setup's segment; a byte-wide BOOL keeps its flag.
    address = addressOf({kByte, 5, 70000 - 4465, 0, 0, 4, 1});
    ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 1), 1u);
    EXPECT_EQ(panel[1], 3);
    EXPECT_EQ(panel[6], 3);
    EXPECT_EQ(panel[7], 1);

    auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE a[8] = {0, 4, 0, 0, 0, 0, 5, 0}, b[8] = {0, 4, 9, 0, 0, 0, 5, 0};
    EXPECT_EQ(compatible(a, b), 1u);
    b[6] = 6;
    EXPECT_EQ(compatible(a, b), 0u) << "another segment";
    b[6] = 5;
    b[7] = 1;
    EXPECT_EQ(compatible(a, b), 0u) << "a byte-wide BOOL";
}

TEST_F(CodesysV2, MovesInsideWiderElements) {
    auto move = exportOf<decltype(&MoveProjectAddress)>("MoveProjectAddress");
    // A BYTE at byte 1 of element 5 of PLC Input(D), two bytes back: byte 3
    // of element 4.
    uPLCADR address = addressOf({kByte, 10, 5, 0, 1, 1, 0});
    EXPECT_EQ(move(&address, &setup, 0, 0, 2, 1), 0);
    EXPECT_EQ(fieldsOf(address).offset, 4u);
    EXPECT_EQ(fieldsOf(address).byteIndex, 3);
    EXPECT_EQ(fieldsOf(address).segment, 1) << "a move keeps the segment";
    address = addressOf({kByte, 2, 65530, 0, 0, 0, 0});
    EXPECT_EQ(move(&address, &setup, 0, 1, 100, 1), 2);
    EXPECT_EQ(fieldsOf(address).offset, 65535u);
    EXPECT_EQ(move(&address, &setup, 0, 1, 0, 1), -1);
}

TEST_F(CodesysV2, TimeAndFloatLimitTexts) {
    auto read = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    auto write = exportOf<decltype(&ExpConvertMaxMin2String)>("ExpConvertMaxMin2String");
    sDISPFORMAT display{};
    display.flags = 2 << 3;  // decimal
    char out[64] = {};
    uPLCADR time = addressOf({kTime, 6, 0, 0, 0, 4, 0});
    EXPECT_STREQ(write(&display, 5000, out, &time), "5000");
    DWORD value = 0;
    char text[] = "5000";
    ASSERT_TRUE(read(&display, &value, text, &time, 0));
    EXPECT_EQ(value, 5000u);
    char empty[] = "";
    ASSERT_TRUE(read(&display, &value, empty, &time, 1));
    EXPECT_EQ(value, 0xFFFFFFFFu);

    uPLCADR real = addressOf({kFloat, 2, 0, 0, 0, 0, 0});
    char big[] = "1e40";
    ASSERT_TRUE(read(&display, &value, big, &real, 0));
    float stored = 0;
    std::memcpy(&stored, &value, 4);
    EXPECT_EQ(stored, 3.4028235e38f);
}

// The compact record of the symbol text import.
struct SymbolTag {
    char group[40];
    char name[40];
    char address[40];
    char formatName[40];
    BYTE unused[72];
};
static_assert(sizeof(SymbolTag) == 232);

class CodesysV2Symbols : public CodesysV2 {
protected:
    std::vector<SymbolTag> import(const std::string& file, bool motorola) {
        win32::scriptNextDialog([motorola](win32::DialogPilot& pilot) { pilot.press(motorola ? 1002 : 1); });
        std::string copy = file;
        LONG count = -1;
        auto parse = exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt");
        void* block = parse(copy.data(), &setup, nullptr, static_cast<LONG>(copy.size()), &count, 0);
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the byte order was not asked";
        std::vector<SymbolTag> tags(static_cast<std::size_t>(count));
        if (count > 0) std::memcpy(tags.data(), block, tags.size() * sizeof(SymbolTag));
        std::free(block);
        return tags;
    }
};

TEST_F(CodesysV2Symbols, ReadsSymbolLinesIntoCompactRecords) {
    EXPECT_EQ(exportOf<WORD (*)()>("ExpGetSizeofP32Tag")(), 232);
    struct Case {
        const char* line;
        bool motorola;
        BYTE retain;
        const char* group;
        const char* name;
        const char* address;
        const char* format;
    } cases[] = {
        {"Counter:INT:0:10:0", false, 3, "Memory", "Counter", "M0 10", "WORD(Bin)"},
        {"Counter:INT:0:10:0", true, 3, "Memory", "Counter", "M0 10", "WORD INV (Bin)"},
        {"Lamp:BOOL:1:13:0", false, 3, "Input", "Lamp", "I0 1 05", "BIT"},
        {"Lamp:BOOL:1:13:1", false, 3, "Input", "Lamp", "I1 13 00", "BIT"},
        {":BYTE:0:5:0", false, 3, "Memory", "Unspecified Tag Name 1", "M0 5", "BYTE(Bin)"},
        {"Setpoint:REAL:2:8:0", true, 3, "Output", "Setpoint", "O0 8", "FLOAT INV"},
        {"Kept:DINT:4:7:0", false, 3, "Parameters", "Kept", "PAR4 0 7", "DWORD(Bin)"},
        {"Kept:DINT:4:7:0", false, 4, "Retain", "Kept", "R4 0 7", "DWORD(Bin)"},
        {"Odd:WSTRING_X:0:1:0", false, 3, "Memory", "Odd", "M0 1", "BYTE(Bin)"},
    };
    for (const Case& c : cases) {
        setup.bytes[5] = c.retain;
        const auto tags = import(std::string(c.line) + "\r\n", c.motorola);
        ASSERT_EQ(tags.size(), 1u) << c.line;
        EXPECT_STREQ(tags[0].group, c.group) << c.line;
        EXPECT_STREQ(tags[0].name, c.name) << c.line;
        EXPECT_STREQ(tags[0].address, c.address) << c.line;
        EXPECT_STREQ(tags[0].formatName, c.format) << c.line;
    }
}

TEST_F(CodesysV2Symbols, SkipsWhatNamesNoTag) {
    win32::MessageBoxSink boxes;
    const std::string longName(40, 'N');
    const auto tags = import(";comment\r\nBlock:DATA:0:1:0\r\nList:ARRAY [0..3]:0:1:0\r\nShort:INT:0\r\n" +
                                 longName + ":INT:0:2:0\r\nLast:BYTE:0:3:0",
                             false);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_STREQ(tags[0].name, "Last");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "1 Tags not imported due to long name");
    EXPECT_EQ(boxes.shown()[0].caption, "Tag Names to long");
}


TEST_F(CodesysV2Symbols, ReadsTheAdditionalTable) {
    auto parse = exportOf<void* (*)(sADDFILE*, uPLCSETUP*, void*, LONG*)>("ExpParseTagsFromAdditionalFile");
    auto nameOf = exportOf<BOOL (*)(sADDFILE*, uPLCADR*, char*, int, uPLCSETUP*)>("ExpGetTagnameFromGA");
    auto convert = exportOf<BOOL (*)(sADDFILE*, uPLCADR*, uPLCSETUP*)>("ExpMakeGACompatiable");
    const std::string pool("\0Speed\0Flag\0", 12);
    TableBlock table(103, pool);
    table.entry(93, 0, 1, 0, 0);
    table.entry(100, 1, 0x31, 1, 20);   // WORD in the inputs
    table.entry(101, 7, 0x11, 0, 4);    // BOOL in memory
    table.entry(102, 7, 0x30, 0, 4);    // not in use

    LONG count = 0;
    auto* tags = static_cast<sP32TAG*>(parse(table.head, &setup, nullptr, &count));
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(tags[0].name, "Speed");
    EXPECT_STREQ(tags[0].group, "Input");
    EXPECT_STREQ(tags[0].address, "I0 20");
    EXPECT_STREQ(tags[1].address, "M0 4 00");
    std::free(tags);

    uPLCADR address = addressOf({kWord, 100, 0, 0, 0, 0, 0});
    char text[256] = {};
    ASSERT_TRUE(nameOf(table.head, &address, text, sizeof text, &setup));
    EXPECT_STREQ(text, "Input.Speed");
    EXPECT_EQ(fieldsOf(address).segment, 1);
    ASSERT_TRUE(convert(table.head, &address, &setup));
    EXPECT_EQ(fieldsOf(address).area, 3);
    EXPECT_EQ(fieldsOf(address).offset, 20u);

    address = addressOf({kByte, 93, 0, 0, 0, 0, 0});
    ASSERT_TRUE(convert(table.head, &address, &setup));
    EXPECT_EQ(fieldsOf(address).area, 3);
    for (const WORD unused : {WORD{94}, WORD{102}, WORD{500}}) {
        address = addressOf({kByte, unused, 0, 0, 0, 0, 0});
        EXPECT_FALSE(convert(table.head, &address, &setup)) << unused;
        EXPECT_EQ(fieldsOf(address).area, unused);
    }
}

TEST_F(CodesysV2Symbols, RefusesTablesThatDoNotFitTheirBlock) {
    auto parse = exportOf<void* (*)(sADDFILE*, uPLCSETUP*, void*, LONG*)>("ExpParseTagsFromAdditionalFile");
    auto convert = exportOf<BOOL (*)(sADDFILE*, uPLCADR*, uPLCSETUP*)>("ExpMakeGACompatiable");
    TableBlock badMagic(101, std::string("\0A\0", 3), 0x12345678);
    TableBlock longPool(101, std::string("\0A\0", 3), kAddFileMagic, 100000);
    for (TableBlock* table : {&badMagic, &longPool}) {
        table->entry(100, 1, 0x21, 0, 1);
        table->entry(93, 0, 1, 0, 0);
        LONG count = 7;
        EXPECT_EQ(parse(table->head, &setup, nullptr, &count), nullptr);
        EXPECT_EQ(count, 0);
        uPLCADR address = addressOf({kByte, 93, 0, 0, 0, 0, 0});
        EXPECT_FALSE(convert(table->head, &address, &setup));
    }
    sADDFILE outsideAnyBlock{};
    outsideAnyBlock.magic = kAddFileMagic;
    LONG count = 7;
    EXPECT_EQ(parse(&outsideAnyBlock, &setup, nullptr, &count), nullptr);
}

TEST_F(CodesysV2, SetupDialogEditsRetainSegmentAndByteOrder) {
    auto target = std::make_unique<sTARGSETUP>();
    tagFIELDREC field{};
    setup.bytes[5] = 9;  // outside 3..4: shown as the nearer bound
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "CoDeSys Controller Setup");
        EXPECT_EQ(pilot.text(534), "4");
        EXPECT_FALSE(pilot.isChecked(554));
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "P32MPLC175-500.png").string()));
        pilot.setText(534, "1");
        pilot.check(554, true);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0));
    EXPECT_EQ(setup.bytes[5], 3);
    EXPECT_EQ(setup.bytes[6], 1);
    // The option byte is the byte order here, never a longer read block.
    EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&setup, nullptr), 60u);
    BYTE record[16] = {};
    setup.bytes[5] = 4;
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
        record, &setup, nullptr);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[1], 4);
}

// The internal controller's member.
class CodesysV2Internal : public CodesysV2Symbols {
protected:
    int code() const override { return 196; }
    std::vector<sP32TAG> importFull(const std::string& file) {
        std::string copy = file;
        LONG count = -1;
        auto parse = exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt");
        void* block = parse(copy.data(), &setup, nullptr, static_cast<LONG>(copy.size()), &count, 0);
        std::vector<sP32TAG> tags(static_cast<std::size_t>(count));
        if (count > 0) std::memcpy(tags.data(), block, tags.size() * sizeof(sP32TAG));
        std::free(block);
        return tags;
    }
};

TEST_F(CodesysV2Internal, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 214u);
    EXPECT_EQ(text(1), "214.214.48");
    EXPECT_EQ(text(161), "unused");
    EXPECT_EQ(text(301), "DORO CoDeSys");
    char name[32] = {};
    exportOf<void (*)(char*, int)>("ExpGetDriverName")(name, sizeof name);
    EXPECT_STREQ(name, "dORO CoDeSys");
    EXPECT_EQ(exportOf<WORD (*)()>("ExpGetSizeofP32Tag")(), sizeof(sP32TAG));
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 9u);
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(driver.GetHandle(), found), 16384u);
    const auto* bin = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bin[0x0F], 0);
    EXPECT_EQ(bin[0x10], 1);
    EXPECT_EQ(bin[0x100], 0xD6);
    EXPECT_EQ(bin[0x101], 0x30);
    EXPECT_STREQ(reinterpret_cast<const char*>(bin + 0x107), "DORO CoDeSys 3.00");
}

TEST_F(CodesysV2Internal, CountsOffsetsIn32BitsAndCarriesTheFormat) {
    uPLCADR address = addressOf({kDword, 2, 0, 0, 0, 0, 0});
    ASSERT_TRUE(parse("M0 4000000000", address));
    EXPECT_EQ(fieldsOf(address).offset, 4000000000u);
    EXPECT_EQ(format(address), "M0 4000000000");
    EXPECT_FALSE(parse("M0 4294967295", address)) << "a DWORD needs four bytes";
    BYTE panel[9] = {};
    BYTE bit = 0;
    address = addressOf({kWord, 9, 1000, 0, 0, 1, 0});
    exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &address, &setup, &bit,
                                                                                      0, 1);
    EXPECT_EQ(panel[2] | panel[3] << 8, 2000);
    EXPECT_EQ(panel[8], kWord);
}

TEST_F(CodesysV2Internal, OptionByteLengthensReadBlocksAndLeadsAfterTheSegment) {
    auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    EXPECT_EQ(bytes(&setup, nullptr), 60u);
    setup.bytes[6] = 1;
    EXPECT_EQ(bytes(&setup, nullptr), 244u);
    BYTE record[16] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
        record, &setup, nullptr);
    EXPECT_EQ(record[0], 3) << "the retain segment first";
    EXPECT_EQ(record[1], 1);

    auto target = std::make_unique<sTARGSETUP>();
    tagFIELDREC field{};
    setup.bytes[6] = 0;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Internal Controller CoDeSys Controller Setup");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "P32MPLC196-500.png").string()));
        EXPECT_EQ(pilot.text(534), "3");
        pilot.check(1005, true);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0));
    EXPECT_EQ(setup.bytes[6], 1);
}

// Reserved blocks laid out from a field in a 32-bit area: a start asked for
// below the area (offset 0, one before) becomes the last start that leaves
// room for the blocks below 0x7FFFFFFF, not below the area's 4294967295.
TEST_F(CodesysV2Internal, ReservedBlocksOfAFieldsAreaStartBelow2To31) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCADR address = addressOf({kByte, 2, 0, 0, 0, 0, 0});
    const auto layout = exportOf<decltype(&ExpSetModelUpdateAreas)>("ExpSetModelUpdateAreas");
    layout(&address, target.get(), &setup, 0x01);
    uPLCADR keys;
    std::memcpy(&keys, reinterpret_cast<const BYTE*>(target.get()) + 83, sizeof keys);
    EXPECT_LT(fieldsOf(keys).offset, 0x7FFFFFFFu);
    EXPECT_GT(fieldsOf(keys).offset, 0x7FFF0000u);
}

// A FLOAT field's limits: an integer 1 left as scaling factor becomes 1.0,
// and the limits come back as their texts read them.
TEST_F(CodesysV2Internal, FloatLimitsAreSettledWithFloatFactors) {
    sDISPFORMAT display{};
    display.numerator = display.denominator = 1;
    DWORD maximum = std::bit_cast<DWORD>(1.23456789f), minimum = 0;
    uPLCADR address = addressOf({13, 2, 0, 0, 0, 0, 0});
    exportOf<decltype(&ExpValidateMaxMin)>("ExpValidateMaxMin")(&display, &maximum, &minimum, &address, 0, 1);
    EXPECT_EQ(DWORD{display.numerator}, std::bit_cast<DWORD>(1.0f));
    EXPECT_EQ(DWORD{display.denominator}, std::bit_cast<DWORD>(1.0f));
    EXPECT_EQ(maximum, std::bit_cast<DWORD>(1.234568f));
}

TEST_F(CodesysV2Internal, ImportsSymbolsIntoFullRecords) {
    win32::MessageBoxSink boxes;
    const auto tags = importFull("Speed:TIME:0:8:0\r\nNo:INT:0:x:0\r\n");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_STREQ(tags[0].name, "Speed");
    EXPECT_STREQ(tags[0].address, "M0 8");
    EXPECT_STREQ(tags[0].formatName, "DWORD(Bin)");
    EXPECT_STREQ(tags[1].address, "M0 0");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Unable to determine tag address: No");
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "no byte-order question";
}

// A symbol line's offset is kept only where typing its address text would
// keep it: past 32 bits, or where the value runs past the area, it is refused.
TEST_F(CodesysV2Internal, ImportRefusesOffsetsTypingRefuses) {
    win32::MessageBoxSink boxes;
    const auto tags = importFull("z:INT:0:4294967296:2\r\nw:DINT:0:4294967295:2\r\nk:INT:0:4000000000:2\r\n");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_STREQ(tags[0].name, "k");
    EXPECT_STREQ(tags[0].address, "M0 4000000000");
}

TEST_F(CodesysV2Internal, AsksAboutLongNamesUntilSkipAll) {
    const std::string longName(300, 'L');
    const std::string file = longName + ":INT:0:2:0\r\nOk:INT:0:4:0\r\n" + longName + "2:INT:0:6:0\r\n";
    {
        win32::MessageBoxSink boxes;
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(2); });  // Skip All
        const auto tags = importFull(file);
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_STREQ(tags[0].name, "Ok");
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "2 Tags not imported due to long name");
        EXPECT_EQ(boxes.shown()[0].caption, "Tag Names to long");
    }
    {
        win32::MessageBoxSink boxes;
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(1); });  // Skip This Variable
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(3); });  // Abort
        const auto tags = importFull(file);
        ASSERT_EQ(tags.size(), 1u) << "an abort keeps what was read";
        EXPECT_TRUE(boxes.shown().empty()) << "and shows no summary";
    }
}

}  // namespace
