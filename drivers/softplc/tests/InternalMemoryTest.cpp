// P32MPLC204, the panel's internal memory as a controller, through the
// driver manager: identity, the "IM" address texts within the memory size
// the host reports, the panel's byte addresses, tags, the page and the setup.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "MemberPageFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sTARGSETUP.h"
#include "sDISPFORMAT.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

enum : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kWordInv };

struct Fields {
    WORD format;
    WORD area;
    DWORD offset;
    WORD bit;
    BYTE byteIndex;
};
uPLCADR addressOf(const Fields& f) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &f.format, 2);
    std::memcpy(a.bytes + 3, &f.area, 2);
    std::memcpy(a.bytes + 5, &f.offset, 4);
    std::memcpy(a.bytes + 9, &f.bit, 2);
    a.bytes[11] = f.byteIndex;
    return a;
}
Fields fieldsOf(const uPLCADR& a) {
    Fields f{};
    std::memcpy(&f.format, a.bytes + 1, 2);
    std::memcpy(&f.area, a.bytes + 3, 2);
    std::memcpy(&f.offset, a.bytes + 5, 4);
    std::memcpy(&f.bit, a.bytes + 9, 2);
    f.byteIndex = a.bytes[11];
    return f;
}

class InternalMemory : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(204);
        ASSERT_TRUE(driver.IsValid()) << "P32MPLC204 did not load from the program folder";
        setup.common.model = 1;
    }
    void TearDown() override {
        win32::clearDialogScripts();
        driver.FreeDrivers();
    }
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
    void setSize(DWORD size) { exportOf<DWORD (*)(DWORD)>("ExpSetPanelInternalMemorySize")(size); }
    bool parse(const char* input, uPLCADR& address) {
        std::string copy = input;
        return exportOf<decltype(&ExpSetLogicalTag)>("ExpSetLogicalTag")(copy.data(), &setup, &address) != FALSE;
    }
    std::string format(const uPLCADR& address) {
        char out[64] = {};
        uPLCADR copy = address;
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup, &copy,
                                                                                          1, 0, 1);
        return out;
    }
    DWORD toPanel(const uPLCADR& address, BYTE& bit, BYTE* panel) {
        uPLCADR copy = address;
        return exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &copy, &setup,
                                                                                                  &bit, 0, 1);
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
};

TEST_F(InternalMemory, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 222u);
    EXPECT_EQ(text(1), "222.222.64");
    EXPECT_EQ(text(2), "Internal Memory ");
    EXPECT_EQ(text(162), "ASCII INV");
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(driver.GetHandle(), found), 32768u);
    const auto* bin = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bin[0x0F], 0xC0);
    EXPECT_EQ(bin[0x100], 0xDE);
    EXPECT_EQ(bin[0x101], 0x40);
    EXPECT_STREQ(reinterpret_cast<const char*>(bin + 0x107), "Internal Memory v4.0");
}

TEST_F(InternalMemory, OffsetsFollowTheReportedMemorySize) {
    uPLCADR a{};
    EXPECT_TRUE(parse("IM W 8191", a)) << "before a size the memory has 8192 words";
    EXPECT_FALSE(parse("IM W 8192", a));
    setSize(8192);
    EXPECT_TRUE(parse("IM W 4095", a));
    EXPECT_FALSE(parse("IM W 4096", a));
    // A memory smaller than a word still holds word 0.
    setSize(1);
    EXPECT_TRUE(parse("IM W 0", a));
    EXPECT_FALSE(parse("IM W 1", a));
    setSize(0);
    EXPECT_TRUE(parse("IM W 8191", a));
}

TEST_F(InternalMemory, ReadsAddressTexts) {
    const struct { const char* text; bool ok; Fields fields; } cases[] = {
        {"im x 5.02", true, {kBit, 1, 5, 3, 0}},
        {"IM X 5.11", true, {kBit, 1, 5, 12, 0}},
        {"IM X 5.16", false, {}},
        {"IM X 5", false, {}},
        {"IM B 7 1", true, {kByte, 1, 7, 0, 1}},
        {"IM B 7 2", false, {}},
        {"IM WI 3 9", true, {kWordInv, 1, 3, 0, 0}},
        {"IM A 10", false, {}},   // ASCII is no NUMERIC format of the memory
        {"IM  9", false, {}},     // the empty suffix names BYTE(BCD)
        {"IM W x", false, {}},
        {"IM W 00", true, {kWord, 1, 0, 0, 0}},
        {"XM W 1", false, {}},
        {"IM DW 99999999999", false, {}},
    };
    for (const auto& c : cases) {
        uPLCADR a = addressOf({kDword, 1, 44, 0, 0});
        ASSERT_EQ(parse(c.text, a), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(fieldsOf(a).offset, 44u) << c.text << ": a refused text leaves the address";
            continue;
        }
        const Fields f = fieldsOf(a);
        EXPECT_EQ(f.format, c.fields.format) << c.text;
        EXPECT_EQ(f.offset, c.fields.offset) << c.text;
        EXPECT_EQ(f.bit, c.fields.bit) << c.text;
        EXPECT_EQ(f.byteIndex, c.fields.byteIndex) << c.text;
    }
}

TEST_F(InternalMemory, WritesAddressTexts) {
    const struct { Fields fields; const char* text; } cases[] = {
        {{kWord, 1, 100, 0, 0}, "IM W 100"},
        {{kBit, 1, 5, 3, 0}, "IM X 5.02"},
        {{kBit, 1, 5, 12, 0}, "IM X 5.11"},
        {{kByte, 1, 7, 0, 1}, "IM B 7 1"},
        {{kByteBcd, 1, 9, 0, 0}, "IM  9"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(addressOf(c.fields)), c.text);
}

TEST_F(InternalMemory, ThePanelAddressesItsMemoryByByte) {
    BYTE bit = 0xFF, panel[4] = {};
    EXPECT_EQ(toPanel(addressOf({kByte, 1, 7, 0, 1}), bit, panel), 15u);
    EXPECT_EQ(bit, 0);
    EXPECT_EQ(toPanel(addressOf({kBit, 1, 7, 12, 0}), bit, panel), 15u);
    EXPECT_EQ(bit, 3);
    DWORD stored;
    std::memcpy(&stored, panel, 4);
    EXPECT_EQ(stored, 15u);
    EXPECT_EQ(toPanel(addressOf({kWord, 1, 7, 0, 1}), bit, panel), 14u) << "a word has no byte position";

    const auto back = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    std::memcpy(panel, &stored, 4);
    uPLCADR a{};
    BYTE bitForm[2] = {0, 3}, byteForm[2] = {1, 0};
    back(&a, panel, &setup, bitForm, 1, 4);
    EXPECT_EQ(fieldsOf(a).offset, 7u);
    EXPECT_EQ(fieldsOf(a).bit, 12);
    back(&a, panel, &setup, byteForm, 1, 4);
    EXPECT_EQ(fieldsOf(a).byteIndex, 1);
    EXPECT_EQ(fieldsOf(a).bit, 0);
    const DWORD beyond = 20000;
    std::memcpy(panel, &beyond, 4);
    back(&a, panel, &setup, nullptr, 1, 4);
    EXPECT_EQ(fieldsOf(a).offset, 0u) << "past the memory: the first word";
    EXPECT_EQ(exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible")(panel, bitForm), 1u);
}

TEST_F(InternalMemory, TagsMatchByOffsetBitAndValueClass) {
    const auto compatible = exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpIsCompatibleTag");
    const auto update = exportOf<DWORD (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpUpdateFieldFromTagDb");
    char dword[] = "IM DW 10", otherBit[] = "IM X 10.04", word[] = "IM W 12";
    uPLCADR field = addressOf({kWord, 1, 10, 0, 0});
    EXPECT_TRUE(compatible(dword, kDword, &setup, &field));
    EXPECT_FALSE(compatible(word, kWord, &setup, &field)) << "another offset";
    uPLCADR bitField = addressOf({kBit, 1, 10, 3, 0});
    EXPECT_FALSE(compatible(otherBit, kBit, &setup, &bitField));
    uPLCADR wide = addressOf({kDword, 1, 4, 0, 0});
    EXPECT_EQ(update(word, kWord, &setup, &wide), 3u);
    EXPECT_EQ(fieldsOf(wide).offset, 12u);
    EXPECT_EQ(fieldsOf(wide).format, kWord) << "the narrower tag's format";
}

TEST_F(InternalMemory, ANewFieldAddressNamesAWholeWord) {
    tagFIELDREC field{};
    field.fieldClass = 2;
    field.display.flags = 3 << 3;  // hexadecimal
    field.address = addressOf({kByte, 1, 77, 0, 1});
    ASSERT_TRUE(exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(nullptr, nullptr, &setup, &field, 6));
    const Fields f = fieldsOf(field.address);
    EXPECT_EQ(f.format, kWord);
    EXPECT_EQ(f.offset, 0u);
    EXPECT_EQ(f.byteIndex, 0);
    EXPECT_EQ(field.display.flags & kDispSigned, 0) << "a hexadecimal field stays unsigned";
    EXPECT_EQ(DWORD{field.display.maximum}, 65535u);
}

// The reserved blocks of the model's sizes (request 7) end the memory the
// host reported: keys, panel,
// controller and alarm blocks one after another in words of area 1.
TEST_F(InternalMemory, TheReservedBlocksEndTheMemory) {
    setSize(8192);
    auto target = std::make_unique<sTARGSETUP>();
    ASSERT_TRUE(exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(target.get(), nullptr, &setup, nullptr, 7));
    const auto* t = reinterpret_cast<const BYTE*>(target.get());
    DWORD previous = 0;
    for (const std::size_t at : {83u, 116u, 151u, 187u}) {
        uPLCADR record;
        std::memcpy(&record, t + at, sizeof record);
        const Fields f = fieldsOf(record);
        EXPECT_EQ(f.area, 1) << at;
        EXPECT_EQ(f.format, kWord) << at;
        EXPECT_GE(f.offset, previous) << at;
        EXPECT_GT(f.offset, 4000u) << "near the end of the 4096 words, record " << at;
        previous = f.offset;
    }
    EXPECT_LE(previous + 3, 4096u) << "the 6-byte alarm block still fits";
    setSize(0);
}

TEST_F(InternalMemory, SetupDialogHasNothingToSetUp) {
    auto target = std::make_unique<sTARGSETUP>();
    tagFIELDREC field{};
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Internal Memory Setup");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "P32MPLC204-500.png").string()));
        pilot.press(IDOK);
    });
    const uPLCSETUP before = setup;
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0));
    EXPECT_EQ(std::memcmp(&before.bytes[2], &setup.bytes[2], 30), 0);
}

class InternalMemoryPage : public softplctest::MemberPage {
protected:
    void SetUp() override { load(204, "FIELDREFPPG"); }
};

TEST_F(InternalMemoryPage, ListsSixteenBitsAndTheBytesOfAWord) {
    field->address = addressOf({kBit, 1, 5, 3, 0});
    win32::DialogPilot page = open();
    reinterpret_cast<decltype(&ExpInitFieldControls)>(GetProcAddress(driver.GetHandle(), "ExpInitFieldControls"))(
        softplctest::g_page, context.get(), 0);
    EXPECT_TRUE(picture("P32MPLC204-FIELDREFPPG.png"));
    EXPECT_EQ(page.items(403), (std::vector<std::string>{"Internal Panel Memory"}));
    EXPECT_EQ(page.items(428).size(), 16u);
    EXPECT_EQ(page.text(407), "IM X 5.02");
    ASSERT_TRUE(page.chooseText(402, "BYTE(Bin)"));
    EXPECT_TRUE(IsWindowVisible(page.control(495)));
    EXPECT_FALSE(IsWindowVisible(page.control(496)));
    page.check(495, true);
    EXPECT_EQ(fieldsOf(field->address).byteIndex, 1);
    EXPECT_EQ(page.text(407), "IM B 5 1");
}

}  // namespace
