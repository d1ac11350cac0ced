// P32MPLC220 through the driver manager: identity, panel-side driver, the
// address texts of the IEC type areas and the binding of fields to tags.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "SymbolAddress.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

// Codes count up from 1, which leaves 0 free: a case that gives no native format holds 0 there. A
// raw 6 in an address below is kDword.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kReal };
// These run from 1 to 8. The tests write areas 11, 14, 17 and 18 as bare numbers because they have
// no name here.
enum Area : WORD { kBoolean = 1, kByteArea, kWordArea, kDoubleWord, kShortInt, kInteger, kDoubleInt, kRealArea };
constexpr WORD kString = 15, kNodeOverrideIp = 16;

// Loads the real driver afresh for each test and calls it only through its exports. GoogleTest
// builds a new fixture object per test, so what one test writes into setup never reaches the next.
class Codesys3 : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown. Model 1 is
    // part of the expected bytes in CarriesTheSetupInTheLocalProtocolParameters, so changing it
    // breaks that test.
    void SetUp() override {
        driver.LoadDriverByDllCode(220);
        ASSERT_TRUE(driver.IsValid()) << "P32MPLC220 did not load from the program folder";
        setup.common.model = 1;
    }
    void TearDown() override { driver.FreeDrivers(); }

    // The cast takes the signature on the caller's word: Proc must match the export's parameters
    // and return type exactly, as nothing checks it. The check is an EXPECT because GoogleTest's
    // fatal assertions cannot be used in a function that returns a value.
    template <typename Proc>
    Proc exportOf(const char* name) {
        auto proc = reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
        EXPECT_NE(proc, nullptr) << name;
        return proc;
    }
    // The buffer starts zeroed, so an id for which LoadString writes nothing comes back as an
    // empty string and fails the comparison.
    std::string text(UINT id) {
        char buffer[256] = {};
        LoadString(driver.GetHandle(), id, buffer, sizeof buffer);
        return buffer;
    }
    // Hands the export a copy, since it takes a non-const address while the caller's is const. The
    // zeroed output means that an area without a text reads as "", which the last cases of
    // FormatsEachKindOfAddress rely on.
    std::string format(const uPLCADR& address, int useDefault = 0) {
        char out[64] = {};
        uPLCADR copy = address;
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup, &copy,
                                                                                          1, useDefault, 1);
        return out;
    }
    // The export wants a writable char pointer, so the literal is copied first. The address is
    // both input and output: the format it already holds decides how a suffix such as ".2" is
    // read.
    bool parse(const char* input, uPLCADR& address) {
        std::string copy = input;
        return exportOf<decltype(&ExpSetLogicalTag)>("ExpSetLogicalTag")(copy.data(), &setup, &address) != FALSE;
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
};

// Ties the numbers of the driver together: the type 238 returned by the export, the version text
// and the embedded panel driver must agree. 0x4C at offset 0x101 is 76, the last number of
// "238.238.76".
TEST_F(Codesys3, NamesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 238u);
    EXPECT_EQ(text(1), "238.238.76");
    EXPECT_EQ(text(2), "CoDeSys v3");
    EXPECT_EQ(text(301), "CoDeSys 3");
    DWORD capability[5] = {};
    exportOf<BOOL (*)(DWORD*)>("ExpGetDriverCapability")(capability);
    EXPECT_EQ(capability[0], 0x1F20u);
    EXPECT_EQ(exportOf<BOOL (*)(DWORD*)>("ExpIsGenericTagImportSupported")(nullptr), FALSE);

    // The lookups are fatal because the reads below need a valid block. Its exact size of 65536
    // bytes also covers the highest offset read, the name starting at 0x107.
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(driver.GetHandle(), found), 65536u);
    const auto* bin = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bin[0x0F], 0x88);
    EXPECT_EQ(bin[0x10], 4);
    EXPECT_EQ(bin[0x100], 238);
    EXPECT_EQ(bin[0x101], 0x4C);
    EXPECT_STREQ(reinterpret_cast<const char*>(bin + 0x107), "CoDeSys 3 v4.12");
}

TEST_F(Codesys3, FormatsEachKindOfAddress) {
    // Symbol's values are, in order, area, offset, format, bit, byteIndex, native, count and
    // array. Bits count from 1 but print from 0, so bit 3 gives ".02". The byte index is in bytes,
    // but a word suffix counts words, so index 2 prints as ".1". A count with the array flag is an
    // array size; in the string area it is the length, with the flag left at 0.
    const struct { Symbol address; const char* text; } cases[] = {
        {{kInteger, 12, kWord}, "INT 12"},
        {{kBoolean, 5, kBit, 3}, "BOOL 5.02"},
        {{kDoubleWord, 7, kByte, 0, 2}, "DWORD 7.2"},
        {{kDoubleWord, 7, kWord, 0, 2}, "DWORD 7.1"},
        {{kString, 40, kAscii, 0, 0, 0, 20}, "STRING (20) 40"},
        {{kInteger, 3, kWord, 0, 0, 0, 10, 1}, "INT (10) 3"},
        {{kNodeOverrideIp, 0, kByte}, "IP_NO["},
        // A field bound to a BIT tag names no bit of its own.
        {{kBoolean, 5, kBit, 3, 0, kBit}, "BOOL 5"},
        // Areas no text names.
        {{11, 4, 6}, ""}, {{14, 4, 6}, ""}, {{17, 4, 2}, ""}, {{18, 4, 2}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(format(addressOf(c.address)), c.text) << c.text;
}

TEST_F(Codesys3, ParsesTheTextsItWrites) {
    // The area comes from the text, while the format stays the field's own if the new area allows
    // it. Suffixes reverse the writing: ".07" becomes bit 8, and word 1 of a double word becomes
    // byte index 2. Word 2 would start at byte 4, past the last byte 3, so the index becomes 0. In
    // each refused case the expected result repeats the starting address, so the loop also proves
    // that a refusal changes none of the compared fields.
    const struct { const char* text; Symbol before; bool ok; Symbol after; } cases[] = {
        {"  int 12", {kInteger, 0, kWord}, true, {kInteger, 12, kWord}},
        {"INT 12", {kWordArea, 0, kWord}, true, {kInteger, 12, kWord}},
        {"INT12", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"INT x", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"INT 12 x", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        // Areas past the bit strings read no suffix.
        {"INT 12.1", {kInteger, 0, kWord}, true, {kInteger, 12, kWord}},
        {"BOOL 5.02", {kBoolean, 0, kBit}, true, {kBoolean, 5, kBit, 3}},
        {"BOOL 5.07", {kBoolean, 0, kBit}, true, {kBoolean, 5, kBit, 8}},
        // A Boolean has eight bits: "08" names none and the bit stays.
        {"BOOL 5.08", {kBoolean, 0, kBit, 4}, true, {kBoolean, 5, kBit, 4}},
        {"DWORD 7.2", {kDoubleWord, 0, kByte}, true, {kDoubleWord, 7, kByte, 0, 2}},
        {"DWORD 7.1", {kDoubleWord, 0, kWord}, true, {kDoubleWord, 7, kWord, 0, 2}},
        // Word 2 of a double word would leave the element.
        {"DWORD 7.2", {kDoubleWord, 0, kWord}, true, {kDoubleWord, 7, kWord, 0, 0}},
        {"STRING (20) 40", {kString, 0, kAscii}, true, {kString, 40, kAscii, 0, 0, 0, 20, 0}},
        // A count in the string area is the string's length whatever the field held before.
        {"STRING (20) 40", {kInteger, 0, kWord}, true, {kString, 40, kAscii, 0, 0, 0, 20, 0}},
        {"INT (10) 3", {kInteger, 0, kWord}, true, {kInteger, 3, kWord, 0, 0, 0, 10, 1}},
        {"IP_NO[", {kInteger, 0, kWord}, true, {kNodeOverrideIp, 0, kByte}},
        // The area's own format where the field's is not allowed there.
        {"BOOL 3", {kInteger, 0, kWord}, true, {kBoolean, 3, kBit}},
        // An offset past 16 bits is refused, not cut to its low word.
        {"INT 70000", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"INT 99999999999999999999", {kInteger, 0, kWord}, false, {kInteger, 0, kWord}},
        {"INT 65535", {kInteger, 0, kWord}, true, {kInteger, 65535, kWord}},
        {"", {kInteger, 1, kWord}, false, {kInteger, 1, kWord}},
    };
    // The address is rebuilt from c.before for each case because parse writes into it. The native
    // format is not compared.
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.before);
        EXPECT_EQ(parse(c.text, address), c.ok) << c.text;
        const Symbol s = symbolOf(address);
        const Symbol& e = c.after;
        EXPECT_EQ(s.area, e.area) << c.text;
        EXPECT_EQ(s.offset, e.offset) << c.text;
        EXPECT_EQ(s.format, e.format) << c.text;
        EXPECT_EQ(s.bit, e.bit) << c.text;
        EXPECT_EQ(s.byteIndex, e.byteIndex) << c.text;
        EXPECT_EQ(s.count, e.count) << c.text;
        EXPECT_EQ(s.array, e.array) << c.text;
    }
}

TEST_F(Codesys3, AreaElevenAndFourteenAreReachedByNoText) {
    // The result of parse is ignored on purpose. Whether a text is refused or read as some other
    // area, the field must not end up in area 11 or 14.
    for (const char* t : {"TIME OF DAY 3", "DATE/TIME 3", "TOD 3", "DT 3"}) {
        uPLCADR address = addressOf({kInteger, 0, kDword});
        parse(t, address);
        EXPECT_NE(symbolOf(address).area, 11) << t;
        EXPECT_NE(symbolOf(address).area, 14) << t;
    }
}

TEST_F(Codesys3, BindsFieldsToTags) {
    auto bind = exportOf<void (*)(uPLCADR*, const uPLCADR*, uPLCSETUP*)>("SetToTagAddress");
    // Both tags sit at offset 23 and the fields at 40, so an offset wrongly taken from the tag
    // would show.
    const uPLCADR tagInt = addressOf({kInteger, 23, kWord, 0, 0, kWord});
    const uPLCADR tagReal = addressOf({kRealArea, 23, kReal, 0, 0, kReal});
    // Same area: the field keeps format, bit and byte index; its offset always.
    uPLCADR field = addressOf({kInteger, 40, kByte, 0, 1});
    // Format kByte survives although the tag is a word, because the areas match; only the native
    // format becomes the tag's kWord.
    bind(&field, &tagInt, &setup);
    Symbol s = symbolOf(field);
    EXPECT_EQ(s.offset, 40u);
    EXPECT_EQ(s.format, kByte);
    EXPECT_EQ(s.byteIndex, 1);
    EXPECT_EQ(s.native, kWord);
    // The field is built again because the first bind changed it in place. This time the areas
    // differ, so area and format come from the tag while offset 40 stays.
    field = addressOf({kInteger, 40, kByte, 0, 1});
    bind(&field, &tagReal, &setup);
    s = symbolOf(field);
    EXPECT_EQ(s.area, kRealArea);
    EXPECT_EQ(s.format, kReal);
    EXPECT_EQ(s.offset, 40u);

    auto check = exportOf<BOOL (*)(uPLCADR*, uPLCADR*, LONG)>("TagCheckFunction");
    uPLCADR a = addressOf({kInteger}), b = addressOf({kRealArea});
    // The areas differ in both calls, so the node key alone turns the answer: 3 against 3 matches,
    // 3 against 4 does not.
    a.record.nodeKey = b.record.nodeKey = 3;
    EXPECT_TRUE(check(&a, &b, 0));
    b.record.nodeKey = 4;
    EXPECT_FALSE(check(&a, &b, 0));
}

TEST_F(Codesys3, ChecksAndRefreshesFieldsFromTagTexts) {
    auto compatible = exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpIsCompatibleTag");
    auto update = exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpUpdateFieldFromTagDb");
    // Arrays rather than literals, because the exports take a writable char pointer. wordTag and
    // byteTag hold the same text; the tag's type travels in the separate format argument.
    char stringTag[] = "STRING (20) 40", wordTag[] = "DWORD 7", byteTag[] = "DWORD 7", junk[] = "LREAL 3";
    uPLCADR field = addressOf({kString, 40, kAscii, 0, 0, kAscii, 20});
    EXPECT_TRUE(compatible(stringTag, kAscii, &setup, &field));
    // A double word field is no place for a word tag's value.
    field = addressOf({kDoubleWord, 7, kDword, 0, 0, kWord});
    EXPECT_FALSE(compatible(wordTag, kWord, &setup, &field));
    // Only the native format and the tag's format change from the case above, from word to double
    // word, and that makes the pair compatible.
    field = addressOf({kDoubleWord, 7, kDword, 0, 0, kDword});
    EXPECT_TRUE(compatible(wordTag, kDword, &setup, &field));
    // A tag text that names no address matches nothing.
    EXPECT_FALSE(compatible(junk, kDword, &setup, &field));

    // The offset must come from the text and both formats from the argument: the field starts at
    // offset 0 as a double word and ends at 7 as a byte.
    field = addressOf({kDoubleWord, 0, kDword});
    EXPECT_TRUE(update(byteTag, kByte, &setup, &field));
    const Symbol s = symbolOf(field);
    EXPECT_EQ(s.offset, 7u);
    EXPECT_EQ(s.format, kByte);
    EXPECT_EQ(s.native, kByte);
    // Keeps the whole record so that the memcmp also covers bytes symbolOf does not decode. A
    // refused text must leave every one of them as it was.
    uPLCADR before = field;
    EXPECT_FALSE(update(junk, kByte, &setup, &field));
    EXPECT_EQ(std::memcmp(before.bytes, field.bytes, sizeof field.bytes), 0);
}

TEST_F(Codesys3, AnswersTheTagCapabilitiesAndTheNodeText) {
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpUseTagforAllFormats")(), FALSE);
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpUseCustomTagValidation")(), TRUE);
    uPLCSETUP node{};
    const BYTE ip[4] = {192, 168, 0, 5};
    // Only the four address bytes, from offset 3 on, are filled. The port 1740 in the text
    // therefore appears with the rest of the setup at zero.
    std::memcpy(node.bytes + 3, ip, 4);
    char out[64] = {};
    // The text is 25 characters long, so the returned 10 is not its full length. Each part of the
    // address is padded with blanks to three places.
    EXPECT_EQ(exportOf<int (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP")(&node, out), 10);
    EXPECT_STREQ(out, "192.168.  0.  5 Port 1740");
}

}  // namespace

namespace {

#pragma pack(push, 1)
// Packed so that the handle follows the four size bytes directly, whatever the width and alignment
// of HGLOBAL. The driver writes this layout itself, so a padded struct would read the handle from
// the wrong place.
struct DriverDataPair {
    DWORD size;
    HGLOBAL handle;
};
#pragma pack(pop)

// The 40 bytes a project brought go back into the project at its save, in
// the first protocol's slot (924 size, 967 handle) or the second's pair (991).
TEST_F(Codesys3, KeepsTheProjectsDriverDataFromLoadToSave) {
    // Load and save work on different project objects, so the bytes found after the save can only
    // have come through the driver's own state between the two calls.
    auto load = exportOf<bool (*)(sPROJECT*, WORD)>("ExpAfterPrjLoadAndUpload");
    auto save = exportOf<bool (*)(sPROJECT*, WORD)>("ExpBeforePrjSaveAndDownload");
    std::vector<BYTE> data(48);
    // The values run from 1 to 48, none of them zero and no two alike, so a shifted, cut or
    // cleared copy cannot pass. Only the first 40 are expected back; the last 8 are dropped.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i + 1);

    sPROJECT loaded{};
    loaded.driverData = win32::globalCopy(data);
    loaded.driverDataSize = 48;
    ASSERT_TRUE(load(&loaded, 0x1000));
    sPROJECT saved{};
    // The project refers to the pair by its address in the win32 heap, not by a C++ pointer, so
    // the block must exist before the second save and is read through resolveAs afterwards.
    const VADDR pairAddress = win32::heapCalloc(sizeof(DriverDataPair));
    saved.secondDriverData = pairAddress;
    ASSERT_TRUE(save(&saved, 0));
    ASSERT_EQ(DWORD{saved.driverDataSize}, 40u);
    ASSERT_EQ(GlobalSize(saved.driverData), 40u);
    EXPECT_EQ(std::memcmp(win32::resolve(saved.driverData).data(), data.data(), 40), 0);

    // Second protocol with the first slot taken: the pair at 991.
    ASSERT_TRUE(save(&saved, 0x2000));
    const auto* pair = win32::resolveAs<DriverDataPair>(pairAddress);
    // DWORD{} copies the value out, so that the assertion does not hold a reference into the
    // packed struct.
    ASSERT_EQ(DWORD{pair->size}, 40u);
    EXPECT_EQ(std::memcmp(win32::resolve(pair->handle).data(), data.data(), 40), 0);

    // A project whose block is too small gives zeros.
    sPROJECT small{};
    // Twelve bytes are fewer than the 40 needed. The driver still holds the first project's data
    // at this point, so the zeros also prove that a short block replaces the old bytes instead of
    // leaving them.
    small.driverData = win32::globalCopy(std::span<const BYTE>(data.data(), 12));
    small.driverDataSize = 12;
    ASSERT_TRUE(load(&small, 0));
    ASSERT_TRUE(save(&small, 0));
    EXPECT_EQ(std::vector<BYTE>(win32::resolve(small.driverData).begin(), win32::resolve(small.driverData).end()),
              std::vector<BYTE>(40, 0));

    // The test frees the blocks the saves left in the projects. The pair's handle has to go before
    // pairAddress, because pair points into that heap block.
    GlobalFree(loaded.driverData);
    GlobalFree(saved.driverData);
    GlobalFree(pair->handle);
    GlobalFree(small.driverData);
    win32::heapFree(pairAddress);
}

}  // namespace

namespace {

TEST_F(Codesys3, WritesTheEightBytePanelAddress) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 8u);
    // With the flag set, the setup's own node id 3 goes into byte 0 of every expected address.
    setup.common.flags |= kPlcSetupNodeIdSet;
    setup.common.nodeId = 3;
    // Byte 1 is the area, byte 2 the place inside the element and byte 3 the low byte of the
    // offset: 300 is 0x12C, which leaves 0x2C, or 44. Bit 11 counts from 1, so it is bit 10 from
    // zero, which is byte 1 and bit 2. An array puts 0x80 in byte 2 and its count of 20 in byte 6.
    // Otherwise byte 6 holds the element's size, 2 or 4, and 1 for a string.
    const struct { const char* what; Symbol address; int length; std::array<BYTE, 8> panel; BYTE bit; } cases[] = {
        {"offset past a byte", {kInteger, 300, kWord}, 0, {3, kInteger, 0, 44, 0xEE, 0xEE, 2, 0}, 0},
        {"a bit of a word", {kWordArea, 5, kBit, 11}, 0, {3, kWordArea, 1, 5, 0xEE, 0xEE, 2, 0}, 2},
        {"a byte of a double word", {kDoubleWord, 7, kByte, 0, 3}, 0, {3, kDoubleWord, 3, 7, 0xEE, 0xEE, 4, 0}, 0},
        {"a word of a double word", {kDoubleWord, 7, kWord, 0, 2}, 0, {3, kDoubleWord, 2, 7, 0xEE, 0xEE, 4, 0}, 0},
        {"a whole array", {kInteger, 9, kByte, 0, 0, 0, 20, 1}, 0, {3, kInteger, 0x80, 9, 0xEE, 0xEE, 20, 0}, 0},
        {"a string", {kString, 31, kAscii, 0, 0, 0, 81}, 81, {3, kString, 0, 31, 0xEE, 0xEE, 1, 0}, 0},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.address);
        std::array<BYTE, 8> panel;
        // Filling with 0xEE shows which bytes the export leaves alone: 4 and 5 keep it in each
        // case. In the same way, starting bit at 0xFF proves that a result of 0 was really
        // written.
        panel.fill(0xEE);
        BYTE bit = 0xFF;
        ASSERT_EQ(toPanel(panel.data(), &address, &setup, &bit, 0, c.length), 1u) << c.what;
        EXPECT_EQ(panel, c.panel) << c.what;
        EXPECT_EQ(bit, c.bit) << c.what;
        EXPECT_EQ(symbolOf(address).native, c.address.format) << c.what << ": the native format is filled in";
    }
}

TEST_F(Codesys3, APanelAddressWithoutNodeTakesTheTargetsNode) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto params = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    BYTE target[512] = {};
    // The node reaches toPanel only through the driver's memory: params reads 9 from the target
    // block, and toPanel is never given that block. The order of the two calls therefore matters,
    // and setup must not have its node flag set.
    target[83] = 9;
    BYTE record[13];
    ASSERT_TRUE(params(record, &setup, target));
    uPLCADR address = addressOf({kInteger, 1, kWord});
    BYTE panel[8] = {};
    toPanel(panel, &address, &setup, nullptr, 0, 0);
    EXPECT_EQ(panel[0], 9);
}

TEST_F(Codesys3, ReadsThePanelAddressBack) {
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // The form tells how to read byte 2. With {0, 2} it is a bit: byte 1 and bit 2 give 1 * 8 + 2
    // + 1 = 11. With {1, 0} it is the byte index 3. Without a form, neither is filled. Area code
    // 40 falls back to the word area.
    const struct { const char* what; std::array<BYTE, 8> panel; std::array<BYTE, 2> form; bool withForm; Symbol back; } cases[] = {
        {"a bit of a word", {3, kWordArea, 1, 5, 0, 0, 2, 0}, {0, 2}, true, {kWordArea, 5, 0, 11}},
        {"a byte of a double word", {3, kDoubleWord, 3, 7, 0, 0, 4, 0}, {1, 0}, true, {kDoubleWord, 7, 0, 0, 3}},
        {"no data form", {3, kDoubleWord, 3, 7, 0, 0, 4, 0}, {}, false, {kDoubleWord, 7}},
        {"a whole array keeps its count, not its flag", {3, kInteger, 0x80, 9, 0, 0, 20, 0}, {2, 0}, true,
         {kInteger, 9, 0, 0, 0, 0, 20}},
        {"an unknown area code", {3, 40, 0, 9, 0, 0, 2, 0}, {2, 0}, true, {kWordArea, 9, 0, 0, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        uPLCADR address{};
        std::array<BYTE, 8> panel = c.panel;
        std::array<BYTE, 2> form = c.form;
        ASSERT_EQ(fromPanel(&address, panel.data(), &setup, c.withForm ? form.data() : nullptr, 0, 8), 1u) << c.what;
        const Symbol s = symbolOf(address);
        EXPECT_EQ(address.bytes[0], 3) << c.what;
        EXPECT_EQ(s.area, c.back.area) << c.what;
        EXPECT_EQ(s.offset, c.back.offset) << c.what;
        EXPECT_EQ(s.bit, c.back.bit) << c.what;
        EXPECT_EQ(s.byteIndex, c.back.byteIndex) << c.what;
        EXPECT_EQ(s.array, 0) << c.what;
        // A count of 0 in a case means that it is not checked, not that 0 is expected.
        if (c.back.count) {
            EXPECT_EQ(s.count, c.back.count) << c.what;
        }
    }
}

TEST_F(Codesys3, CarriesTheSetupInTheLocalProtocolParameters) {
    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    const BYTE bytes[] = {192, 168, 0, 5, 0xEA, 0x60, 12};
    // The seven bytes from offset 3 of the setup open the record unchanged. Bytes 10 and 11 then
    // hold model 1, set in SetUp, and node id 2.
    std::memcpy(setup.bytes + 3, bytes, sizeof bytes);
    setup.common.nodeId = 2;
    setup.common.flags |= kPlcSetupNodeIdSet;
    BYTE record[13] = {};
    ASSERT_TRUE(toPanel(record, &setup, nullptr));
    const BYTE expected[13] = {192, 168, 0, 5, 0xEA, 0x60, 12, 0, 0, 0, 1, 2, 0x80};
    EXPECT_EQ(std::memcmp(record, expected, 13), 0);
    // Starts empty, so the model, the node id and the seven bytes can only have come from the
    // record.
    uPLCSETUP back{};
    ASSERT_TRUE(fromPanel(record, &back, nullptr));
    EXPECT_EQ(std::memcmp(back.bytes + 3, bytes, sizeof bytes), 0);
    EXPECT_EQ(WORD{back.common.nodeId}, 2);
    EXPECT_EQ(WORD{back.common.model}, 1);
}

TEST_F(Codesys3, MovesAnAddressByBytes) {
    auto move = exportOf<decltype(&MoveProjectAddress)>("MoveProjectAddress");
    // Distances are in bytes. A word moved back 12 from offset 5 has only 10 bytes before it, so
    // it stops at 0 and returns the 2 left over. Byte 1 of double word 5 is byte 21; back 2 is 19,
    // byte 3 of element 4, and on 3 is 24, the start of element 6. A whole double word moves by
    // full elements only, so 3 bytes leave it in place. A distance of zero returns -1.
    const struct { const char* what; Symbol from; int forward; LONG bytes; LONG result; DWORD offset; BYTE byteIndex; } cases[] = {
        {"a word on by one element", {kInteger, 5, kWord}, 1, 2, 0, 6, 0},
        {"a word back past the start", {kInteger, 5, kWord}, 0, 12, 2, 0, 0},
        {"a byte back into the element before", {kDoubleWord, 5, kByte, 0, 1}, 0, 2, 0, 4, 3},
        {"a byte on into the next element", {kDoubleWord, 5, kByte, 0, 1}, 1, 3, 0, 6, 0},
        {"a double word by less than an element", {kDoubleWord, 5, kDword}, 1, 3, 0, 5, 0},
        {"no distance", {kInteger, 5, kWord}, 1, 0, -1, 5, 0},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.from);
        EXPECT_EQ(move(&address, &setup, 0, c.forward, c.bytes, 1), c.result) << c.what;
        EXPECT_EQ(symbolOf(address).offset, c.offset) << c.what;
        EXPECT_EQ(symbolOf(address).byteIndex, c.byteIndex) << c.what;
    }
}

}  // namespace

namespace {

// The panel's display form of a field: the family's codes by format and base.
TEST_F(Codesys3, GivesEachFieldItsDisplayForm) {
    auto convert = exportOf<decltype(&ExpConvertDisplayFormProject2PLC)>("ExpConvertDisplayFormProject2PLC");
    // Lies outside the Format enum, which ends at 9, and is needed by this test alone.
    constexpr WORD kDateTime = 12;
    // With type 0 the code follows the format and the base held above the low three flag bits: a
    // word gives 2 for base 2 and 3 for base 3. There a is the first number passed in, and b is 2
    // in the one case with two decimals. Types 3 and 5 give 48 and 80 and return both numbers,
    // with type 5 swapping them.
    const struct { WORD format; BYTE type; BYTE flags; BYTE decimals; BYTE code, a, b; } cases[] = {
        {kWord, 0, 2 << 3 | 1, 2, 2, 5, 2}, {kReal, 0, 2 << 3, 0, 4, 5, 0}, {kDateTime, 0, 2 << 3, 0, 132, 5, 0},
        {kWord, 0, 3 << 3, 0, 3, 5, 0},     {kWord, 3, 0, 0, 48, 5, 9},     {kWord, 5, 0, 0, 80, 9, 5},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf({kInteger, 1, c.format});
        sDISPFORMAT display{};
        display.displayType = c.type;
        display.flags = c.flags;
        display.decimals = c.decimals;
        BYTE code = 0, a = 0, b = 0;
        // 5 and 9 differ from each other so that a swapped pair shows in a and b.
        ASSERT_EQ(convert(&address, &display, 5, 9, &code, &a, &b), 1u);
        EXPECT_EQ(code, c.code) << c.format << "/" << int(c.type);
        EXPECT_EQ(a, c.a) << c.format << "/" << int(c.type);
        EXPECT_EQ(b, c.b) << c.format << "/" << int(c.type);
    }
}

}  // namespace
