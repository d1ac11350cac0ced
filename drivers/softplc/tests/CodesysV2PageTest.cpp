// The reference page of the CoDeSys v2 members ("FIELDREFPPG"), driven
// headlessly: the segment (POURef) edit only where an area has several, the
// retain segment of the setup in PLC Retain, the hidden byte-boolean flag
// and no bit list in PLC Parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MemberPageFixture.h"

namespace {

enum : WORD { kBit = 1, kByte = 2, kWord = 4 };
enum : WORD { kMemory = 2, kRetain = 5, kParameters = 6, kInputWord = 9 };
enum : int { kFormatList = 402, kAreaList = 403, kOffset = 404, kSegment = 406, kAddress = 407,
             kSegmentLabel = 413, kSegmentSpin = 419, kBitList = 428, kFlag = 484 };
// (The templates have no spin 419; the page answers it where one is.)

// The member: format at 1, area at 3, 32-bit offset at 5, 1-based bit at 9,
// byte index at 11, segment at 12, byte-boolean flag at 13.
uPLCADR addressOf(WORD format, WORD area, DWORD offset, BYTE segment = 0, BYTE flag = 0) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &format, 2);
    std::memcpy(a.bytes + 3, &area, 2);
    std::memcpy(a.bytes + 5, &offset, 4);
    a.bytes[12] = segment;
    a.bytes[13] = flag;
    return a;
}
struct Fields {
    WORD format;
    WORD area;
    DWORD offset;
    BYTE segment = 0;
    BYTE flag = 0;
    WORD bit = 0;
};
DWORD dwordAt(const uPLCADR& a, int at) {
    DWORD value;
    std::memcpy(&value, a.bytes + at, 4);
    return value;
}
WORD wordAt(const uPLCADR& a, int at) {
    WORD value;
    std::memcpy(&value, a.bytes + at, 2);
    return value;
}

class CodesysV2Page : public softplctest::MemberPage {
protected:
    void SetUp() override {
        load(code(), "FIELDREFPPG");
        context->nodeSetup.bytes[5] = 4;  // the retain segment
    }
    virtual unsigned short code() const { return 175; }
    win32::DialogPilot show() {
        win32::DialogPilot page = open();
        reinterpret_cast<decltype(&ExpInitFieldControls)>(GetProcAddress(driver.GetHandle(), "ExpInitFieldControls"))(
            softplctest::g_page, context.get(), 0);
        return page;
    }
    BYTE segment() const { return field->address.bytes[12]; }
};

TEST_F(CodesysV2Page, EditsTheSegmentOnlyWhereTheAreaHasSeveral) {
    field->address = addressOf(kWord, kMemory, 100, 0, 1);
    win32::DialogPilot page = show();
    EXPECT_TRUE(picture("P32MPLC175-FIELDREFPPG.png"));
    EXPECT_EQ(page.text(kAddress), "M1 100");
    EXPECT_FALSE(IsWindowEnabled(page.control(kSegment)));
    EXPECT_FALSE(IsWindowEnabled(page.control(kSegmentLabel)));
    EXPECT_FALSE(IsWindowVisible(page.control(kFlag))) << "the flag comes with the address text";
    EXPECT_EQ(page.text(kFlag), "1");

    // PLC Retain names the setup's retain segment whatever is typed.
    ASSERT_TRUE(page.chooseText(kAreaList, "PLC Retain"));
    EXPECT_EQ(segment(), 4);
    EXPECT_EQ(page.text(kSegment), "4");
    EXPECT_TRUE(IsWindowEnabled(page.control(kSegment)));
    enter(page, kSegment, "3");
    EXPECT_EQ(segment(), 4);
    EXPECT_EQ(page.text(kAddress), "R4 0 0");

    // PLC Parameters keeps its segments within 4..10.
    ASSERT_TRUE(page.chooseText(kAreaList, "PLC Parameters"));
    EXPECT_EQ(segment(), 4);
    const struct { const char* typed; BYTE stored; } typed[] = {{"10", 10}, {"11", 4}, {"2", 10}, {"7", 7}};
    for (const auto& c : typed) {
        enter(page, kSegment, c.typed);
        EXPECT_EQ(segment(), c.stored) << c.typed;
    }
    EXPECT_EQ(page.text(kAddress), "PAR7 0 0") << "the flag starts at 0 in a new area";
    // The template has no segment spin: a click on its id steps nothing.
    spin(kSegmentSpin, true);
    EXPECT_EQ(segment(), 7);
}

TEST_F(CodesysV2Page, ABitInPlcParametersHasNoBitList) {
    field->address = addressOf(kBit, kMemory, 12);
    field->address.bytes[9] = 3;
    win32::DialogPilot page = show();
    EXPECT_TRUE(IsWindowVisible(page.control(kBitList)));
    EXPECT_EQ(page.items(kBitList).size(), 8u);
    EXPECT_EQ(page.text(kAddress), "M0 12 02");

    field->address = addressOf(kBit, kParameters, 0, 4);
    field->address.bytes[9] = 4;
    page = show();
    EXPECT_FALSE(IsWindowVisible(page.control(kBitList)));
    EXPECT_EQ(wordAt(field->address, 9), 4);
    EXPECT_EQ(page.text(kAddress), "PAR4 0 0 03");
    // A word input has no BIT: the field takes the area's format.
    ASSERT_TRUE(page.chooseText(kAreaList, "PLC Input(W)"));
    EXPECT_EQ(wordAt(field->address, 3), kInputWord);
    EXPECT_EQ(wordAt(field->address, 9), 0);
    EXPECT_FALSE(IsWindowVisible(page.control(kBitList)));
}

TEST_F(CodesysV2Page, TheAddressTextSetsAreaSegmentAndFlag) {
    field->address = addressOf(kByte, kMemory, 0);
    win32::DialogPilot page = show();
    enter(page, kAddress, "par9 1 20");
    EXPECT_EQ(wordAt(field->address, 3), kParameters);
    EXPECT_EQ(segment(), 9);
    EXPECT_EQ(field->address.bytes[13], 1);
    EXPECT_EQ(page.text(kSegment), "9");
    EXPECT_EQ(page.text(kAddress), "PAR9 1 20");
    enter(page, kAddress, "M0 100x");
    EXPECT_EQ(page.text(kAddress), "PAR9 1 20") << "a text that does not read leaves the address";
}

// The internal controller's page has no flag edit; the rest is the same.
class CodesysV2InternalPage : public CodesysV2Page {
protected:
    unsigned short code() const override { return 196; }
};

TEST_F(CodesysV2InternalPage, HasNoFlagEditAndCountsOffsetsIn32Bits) {
    field->address = addressOf(kWord, kMemory, 70000, 0, 1);
    win32::DialogPilot page = show();
    EXPECT_TRUE(picture("P32MPLC196-FIELDREFPPG.png"));
    EXPECT_EQ(GetDlgItem(softplctest::g_page, kFlag), nullptr);
    EXPECT_EQ(page.text(kOffset), "70000");
    EXPECT_EQ(page.text(kAddress), "M1 70000");
    ASSERT_TRUE(page.chooseText(kAreaList, "PLC Retain"));
    EXPECT_EQ(page.text(kAddress), "R4 0 0");
}

}  // namespace

namespace {

// A field bound to a tag of the tag database keeps the tag's native-size
// code in byte 14, also across the page's start; tags fit a field by area,
// offset, segment, bit and value class.
TEST_F(CodesysV2InternalPage, BoundFieldsKeepTheNativeSizeCode) {
    field->address = addressOf(kWord, kMemory, 10);
    show();
    const auto init = reinterpret_cast<void (*)(HWND, _tagDEFIELD*, WORD, char*, char*)>(
        GetProcAddress(driver.GetHandle(), "ExpInitFieldControls1"));
    ASSERT_NE(init, nullptr);
    char swapped[] = "WORD INV (Bin)", unknown[] = "LREAL", text[] = "ASCII";
    init(softplctest::g_page, context.get(), 0, nullptr, swapped);
    EXPECT_EQ(field->address.bytes[14], 3);
    init(softplctest::g_page, context.get(), 0, nullptr, unknown);
    EXPECT_EQ(field->address.bytes[14], 3) << "an unknown name leaves the code";
    show();
    EXPECT_EQ(field->address.bytes[14], 3) << "the page's start keeps it";
    init(softplctest::g_page, context.get(), 0, nullptr, text);
    EXPECT_EQ(field->address.bytes[14], 6);
    reinterpret_cast<void (*)(_tagDEFIELD*)>(GetProcAddress(driver.GetHandle(), "ExpResetNativeDataFormat"))(
        context.get());
    EXPECT_EQ(field->address.bytes[14], 0);
}

// A bound field counts in its tag's bytes (the native-size code less one):
// the bit list, the bit index kept, the formats offered and the byte
// selectors; byte 15 names the byte its bit lies in, and word 22 bit 15
// tells the host the page refreshed.
TEST_F(CodesysV2InternalPage, ABoundFieldCountsInItsTagsBytes) {
    const struct { BYTE code; std::size_t bits; WORD keptBit; bool dword, bit; BYTE byteOfBit; } cases[] = {
        {0, 8, 1, true, true, 0},    // the one-byte element of PLC Memory
        {3, 16, 12, false, true, 1},  // a WORD tag
        {5, 32, 12, true, true, 1},   // a DWORD tag
        {6, 32, 12, true, false, 1},  // an ASCII tag (five bytes): no BIT offered; the field keeps its own
    };
    for (const auto& c : cases) {
        field->address = addressOf(kBit, kMemory, 10);
        field->address.bytes[9] = 12;
        field->address.bytes[14] = c.code;
        win32::DialogPilot page = show();
        const int code = c.code;
        EXPECT_EQ(page.items(kBitList).size(), c.bits) << code;
        EXPECT_EQ(wordAt(field->address, 9), c.keptBit) << code;
        const std::vector<std::string> formats = page.items(kFormatList);
        const auto offered = [&](const char* name) {
            return std::find(formats.begin(), formats.end(), name) != formats.end();
        };
        EXPECT_EQ(offered("DWORD(Bin)"), c.dword) << code;
        EXPECT_EQ(offered("BIT"), c.bit) << code;
        EXPECT_EQ(field->address.bytes[15], c.byteOfBit) << code;
        EXPECT_TRUE(field->address.bytes[23] & 0x80) << code;
    }
    field->address = addressOf(kByte, kMemory, 10);
    win32::DialogPilot page = show();
    EXPECT_FALSE(page.isVisible(494)) << "a byte in a one-byte element has no position";
    field->address.bytes[14] = 5;
    page = show();
    for (int id = 494; id <= 497; ++id) EXPECT_TRUE(page.isVisible(id)) << "a byte of a DWORD tag: " << id;
}

// The host's marks (window user data 0x4000000): the byte and word selectors
// from the start; format and bit controls of a field bound to a BIT tag at
// the start, and on each refresh exactly while it is not bound to one. The
// segment and offset controls of a bound field stay as they were.
TEST_F(CodesysV2InternalPage, MarksTheControlsOfABoundField) {
    field->address = addressOf(kBit, kMemory, 10);
    field->address.bytes[14] = 1;
    win32::DialogPilot page = open();
    const auto mark = [&](int id) { return GetWindowLongPtr(page.control(id), GWLP_USERDATA); };
    for (const int id : std::initializer_list<int>{kBitList, 429, kFormatList, 490, 493, 494, 497}) EXPECT_EQ(mark(id), 0x4000000) << id;
    const auto refresh = reinterpret_cast<decltype(&ExpInitFieldControls)>(
        GetProcAddress(driver.GetHandle(), "ExpInitFieldControls"));
    refresh(softplctest::g_page, context.get(), 0);
    for (const int id : std::initializer_list<int>{kBitList, 429, kFormatList}) EXPECT_EQ(mark(id), 0) << id;
    reinterpret_cast<void (*)(_tagDEFIELD*)>(GetProcAddress(driver.GetHandle(), "ExpResetNativeDataFormat"))(
        context.get());
    refresh(softplctest::g_page, context.get(), 0);
    for (const int id : std::initializer_list<int>{kBitList, 429, kFormatList}) EXPECT_EQ(mark(id), 0x4000000) << id;

    field->address = addressOf(kWord, kParameters, 10, 5);
    page = show();
    EXPECT_TRUE(page.isEnabled(kSegment));
    field->address.bytes[14] = 3;
    ASSERT_TRUE(page.chooseText(kAreaList, "PLC Memory"));
    EXPECT_TRUE(page.isEnabled(kSegment)) << "left as PLC Parameters had it";
    field->address.bytes[14] = 0;
    refresh(softplctest::g_page, context.get(), 0);
    EXPECT_FALSE(page.isEnabled(kSegment)) << "unbound: PLC Memory has one segment";
}

// The internal controller's offset does not wrap: past either end of the
// area (Internal Panel Memory, 0..511) it takes the highest offset.
TEST_F(CodesysV2InternalPage, TheOffsetStopsAtTheAreasHighest) {
    field->address = addressOf(kByte, 1, 511);
    win32::DialogPilot page = show();
    spin(417, true);
    EXPECT_EQ(dwordAt(field->address, 5), 511u);
    enter(page, kOffset, "0");
    spin(417, false);
    EXPECT_EQ(dwordAt(field->address, 5), 511u);
    enter(page, kOffset, "600");
    EXPECT_EQ(dwordAt(field->address, 5), 511u);
}

TEST_F(CodesysV2Page, TheOffsetWrapsAtTheAreasEnds) {
    field->address = addressOf(kByte, 1, 511);
    show();
    spin(417, true);
    EXPECT_EQ(dwordAt(field->address, 5), 0u);
}

TEST_F(CodesysV2InternalPage, TagsFitByAddressAndValueClass) {
    const auto compatible =
        reinterpret_cast<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>(GetProcAddress(driver.GetHandle(), "ExpIsCompatibleTag"));
    const auto update = reinterpret_cast<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>(
        GetProcAddress(driver.GetHandle(), "ExpUpdateFieldFromTagDb"));
    ASSERT_NE(compatible, nullptr);
    uPLCSETUP setup{};
    setup.common.model = 1;
    setup.bytes[5] = 3;
    const struct { const char* tag; WORD format; Fields field; bool fits; } cases[] = {
        {"M0 10", kWord, {kWord, kMemory, 10}, true},
        {"M0 10", 6, {kWord, kMemory, 10}, true},        // a wider tag
        {"M0 10", kByte, {kWord, kMemory, 10}, false},   // a narrower one
        {"M0 12", kWord, {kWord, kMemory, 10}, false},
        {"PAR5 0 0", kWord, {kWord, kParameters, 0, 4}, false},
        {"M0 10 03", kBit, {kBit, kMemory, 10, 0, 0, 4}, true},
        {"M0 10 04", kBit, {kBit, kMemory, 10, 0, 0, 4}, false},
    };
    for (const auto& c : cases) {
        std::string tag = c.tag;
        uPLCADR a = addressOf(c.field.format, c.field.area, c.field.offset, c.field.segment);
        std::memcpy(a.bytes + 9, &c.field.bit, 2);
        EXPECT_EQ(compatible(tag.data(), c.format, &setup, &a) != FALSE, c.fits) << c.tag;
    }
    std::string word = "M0 12";
    uPLCADR wide = addressOf(6, kMemory, 4);
    ASSERT_TRUE(update(word.data(), kWord, &setup, &wide));
    EXPECT_EQ(wordAt(wide, 1), kWord) << "the narrower tag's format";
    DWORD offset;
    std::memcpy(&offset, wide.bytes + 5, 4);
    EXPECT_EQ(offset, 12u);
}

}  // namespace
