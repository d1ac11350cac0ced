// Address texts, validation and moves through the test plug-in.
#include "PluginFixture.h"
#include "win32/memory.h"

namespace {

// Drives a loaded test plug-in through its exports and the driver object: address texts are
// written and parsed, addresses are moved and validated, and areas are matched against field and
// tag contexts. The usual path is a setup for a model, a start address, one call, and a comparison
// of the changed address. The first tests compare through Location, which covers the common
// member; later fixtures load plug-ins with other members and compare raw bytes at their own
// offsets. A refused text must leave the address as it was, so failure cases check the address as
// well as the result.
struct Location {
    WORD area, offset, format, bit;
    BYTE byteIndex;
};

Location locationOf(const uPLCADR& a) {
    return {a.common.area, a.common.offset, a.common.format, a.common.bit, a.common.byteIndex};
}

bool operator==(const Location& x, const Location& y) {
    return x.area == y.area && x.offset == y.offset && x.format == y.format && x.bit == y.bit &&
           x.byteIndex == y.byteIndex;
}

// The byte index is widened to int because a stream would print a BYTE as a character.
std::ostream& operator<<(std::ostream& out, const Location& l) {
    return out << "{" << l.area << "," << l.offset << "," << l.format << "," << l.bit << "," << int{l.byteIndex} << "}";
}

}  // namespace

class AddressTest : public PluginTest {
protected:
    std::string write(WORD model, uPLCADR address, BYTE width = 1, int blockForm = 0) {
        uPLCSETUP setup = setupOf(model);
        char text[64];
        // Filled with 'x' so that the export has to write its own terminator: without one, the
        // returned string would carry the filler and fail the comparison.
        std::memset(text, 'x', sizeof text);
        PLC_EXPORT(ExpWriteLogicalAddressString)(text, nullptr, &setup, &address, width, blockForm, 1);
        return text;
    }
};

TEST_F(AddressTest, AddressesWriteInTheControllersSyntax) {
    // The bit field counts from 1 and the text from 0, so bit 4 is written as ".3". Byte index 1
    // is written as the first bit of that byte, ".8". The bit area's offset already names a bit,
    // so M17 has no suffix, the status word has no offset at all, and timers count in hexadecimal.
    // An unknown area or model gives an empty text.
    const struct { WORD model; uPLCADR address; const char* text; } cases[] = {
        {1, addressOf(kData, 12, kWord), "DW12"},
        {1, addressOf(kData, 12, kDword), "DD12"},
        {1, addressOf(kData, 12, kBit, 4), "D12.3"},
        {1, addressOf(kData, 12, kByte, 0, 1), "DB12.8"},
        {1, addressOf(kData, 12, kAscii), "DW12.0"},  // a one-character text is narrower than the word
        {1, addressOf(kMarkers, 17, kBit, 3), "M17"},
        {1, addressOf(kStatus, 5, kWord), "S"},
        {2, addressOf(kTimers, 0x1F, kDword), "T1F"},
        {1, addressOf(0, 3, kWord), ""},
        {9, addressOf(kData, 3, kWord), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(write(c.model, c.address), c.text) << c.text;
}

TEST_F(AddressTest, TextsReadBackIntoAddresses) {
    const uPLCADR wordAddress = addressOf(kData, 0, kWord);
    const uPLCADR bitAddress = addressOf(kData, 0, kBit, 5);
    const uPLCADR byteAddress = addressOf(kData, 0, kByte, 0, 1);
    // The text decides more than the offset. "D12.3" turns a word address into a bit address with
    // bit 4, and "DB7" resets the byte index 1 of its start to 0. "S" carries no number and gets
    // offset 5, and "M200" changes the word format to the bit format because of its area.
    const struct { WORD model; uPLCADR start; const char* text; Location expected; } cases[] = {
        {1, wordAddress, "DW12", {kData, 12, kWord, 0, 0}},
        {1, wordAddress, "   dw12", {kData, 12, kWord, 0, 0}},
        {1, wordAddress, "D12.3", {kData, 12, kBit, 4, 0}},
        {1, wordAddress, "D12 .03", {kData, 12, kBit, 4, 0}},  // "03" and "3" are one bit
        {1, wordAddress, "DB12.8", {kData, 12, kByte, 0, 1}},
        {1, bitAddress, "D12", {kData, 12, kWord, 0, 0}},       // a bit address without a bit: the whole word
        {1, byteAddress, "DB7", {kData, 7, kByte, 0, 0}},       // no byte part: the first byte
        {1, wordAddress, "S", {kStatus, 5, kWord, 0, 0}},
        {1, wordAddress, "M200", {kMarkers, 200, kBit, 0, 0}},  // a word cannot lie in the bit area
        {2, wordAddress, "t3ff", {kTimers, 0x3FF, kDword, 0, 0}},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = c.start;
        // The cast only satisfies the parameter type. The texts are string literals, so the call
        // must not write to them.
        EXPECT_TRUE(driver.SetLogicalTag(const_cast<char*>(c.text), &setup, &address)) << c.text;
        EXPECT_EQ(locationOf(address), c.expected) << c.text;
    }
}

TEST_F(AddressTest, TextsThatDoNotFitAreRefusedAndLeaveTheAddress) {
    // Data ends at word 1023, so DW1024 is out, and so is DD1023, whose second word would be 1024.
    // DW4294967308 is 2^32 + 12 and would pass as DW12 if the number wrapped at 32 bits. S accepts
    // no number, and trailing characters refuse the whole text.
    const struct { WORD model; const char* text; } cases[] = {
        {1, ""}, {1, "   "}, {1, "XYZ"}, {1, "DW12x"}, {1, "DW"}, {1, "S7"}, {1, "DW1024"}, {1, "DD1023"},
        {1, "DW99999"}, {1, "DW4294967308"}, {1, "M256"}, {1, "T10"}, {0, "DW12"}, {4, "DW12"},
        {1, "DW12;DROP"},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(kData, 3, kWord, 0, 0);
        EXPECT_FALSE(driver.SetLogicalTag(const_cast<char*>(c.text), &setup, &address)) << c.text;
        // The start address is valid and differs from every text tried, so a parser that stores
        // parts before it has checked the rest is noticed here.
        EXPECT_EQ(locationOf(address), (Location{kData, 3, kWord, 0, 0})) << c.text;
    }
    uPLCSETUP setup = setupOf(1);
    uPLCADR address = addressOf(kData, 3, kWord);
    EXPECT_FALSE(PLC_EXPORT(ExpDecodeLogicalAddressString)(nullptr, nullptr, &setup, &address, 1, 0, 1));
}

TEST_F(AddressTest, MovesStopAtTheEndsOfTheArea) {
    uPLCSETUP setup = setupOf(1);
    // Counts are in bytes. From word 10, byte 1, three bytes lead from byte position 21 to 24,
    // which is word 12, byte 0. In the bit area two bytes are 16 bits, so 10 becomes 26, and in
    // block form three bytes move just as far. Result 2 means the move stopped at an end of the
    // area: a double word stops at 1022, since it needs 1023 as well. Result -1 means no move,
    // here for a count of 0 or a check argument of 0.
    const struct { uPLCADR start; int blockForm; int direction; LONG count; int check; LONG result; Location end; }
        cases[] = {
            {addressOf(kData, 10, kByte, 0, 1), 0, 1, 3, 1, 0, {kData, 12, kByte, 0, 0}},
            {addressOf(kData, 10, kByte, 0, 0), 0, 0, 1, 1, 0, {kData, 9, kByte, 0, 1}},
            {addressOf(kData, 1020, kDword), 0, 1, 4, 1, 0, {kData, 1022, kDword, 0, 0}},
            {addressOf(kData, 1020, kDword), 0, 1, 6, 1, 2, {kData, 1022, kDword, 0, 0}},
            {addressOf(kData, 1, kWord), 0, 0, 8, 1, 2, {kData, 0, kWord, 0, 0}},
            {addressOf(kMarkers, 10, kBit), 0, 1, 2, 1, 0, {kMarkers, 26, kBit, 0, 0}},
            {addressOf(kMarkers, 10, kBit), 1, 1, 3, 1, 0, {kMarkers, 26, kBit, 0, 0}},
            {addressOf(kData, 10, kWord), 0, 1, 0, 1, -1, {kData, 10, kWord, 0, 0}},
            {addressOf(kData, 10, kWord), 0, 1, 2, 0, -1, {kData, 10, kWord, 0, 0}},
        };
    // Taken by value because the export moves the address in place and the table is const.
    for (auto c : cases) {
        EXPECT_EQ(PLC_EXPORT(MoveProjectAddress)(&c.start, &setup, c.blockForm, c.direction, c.count, c.check),
                  c.result);
        EXPECT_EQ(locationOf(c.start), c.end);
    }
    uPLCADR address = addressOf(kData, 10, kWord);
    EXPECT_EQ(PLC_EXPORT(MoveProjectAddress)(&address, nullptr, 0, 1, 2, 1), -1);
}

TEST_F(AddressTest, TagLinksFollowTheProjectsTagTable) {
    auto project = std::make_unique<sPROJECT>();
    // Must equal the record size in TagTable.cpp, which keeps it private: the id lies at byte 0 of
    // a record and the address at byte 4.
    constexpr std::size_t kRecord = 45;
    // GHND gives a movable, zeroed block, so the bytes not filled below are 0 and the block has to
    // be locked before it is written.
    const HGLOBAL records = GlobalAlloc(GHND, 2 * kRecord);
    auto* bytes = static_cast<BYTE*>(GlobalLock(records));
    // The tag looked for is in the second record, so the search has to step over a record with
    // another id by the right size.
    const WORD ids[] = {3, 7};
    const uPLCADR tagAddress = addressOf(kData, 44, kDword);
    for (int i = 0; i < 2; ++i) std::memcpy(bytes + i * kRecord, &ids[i], sizeof(WORD));
    std::memcpy(bytes + kRecord + 4, &tagAddress, sizeof tagAddress);
    GlobalUnlock(records);
    project->tagFolder.tagCount = 2;
    project->tagFolder.records = records;
    uPLCSETUP setup = setupOf(1);

    uPLCADR linked = addressOf(kData, 1, kWord);
    linked.record.linkFlags = kPlcAdrFromTag;
    linked.record.tagIndex = 7;
    EXPECT_TRUE(driver.ValidatePLCAddress(&linked, &setup, project.get(), 0));
    EXPECT_EQ(locationOf(linked), (Location{kData, 44, kDword, 0, 0}));
    // The braces copy the field into a temporary, so EXPECT_EQ binds its reference to the copy and
    // not to the field inside the record.
    EXPECT_EQ(WORD{linked.record.tagIndex}, 7);

    // Id 9 is not in the table. Validation still succeeds, but it removes the link by clearing the
    // index and the flag, and the location last taken from the tag stays.
    uPLCADR stale = linked;
    stale.record.tagIndex = 9;
    EXPECT_TRUE(driver.ValidatePLCAddress(&stale, &setup, project.get(), 0));
    EXPECT_EQ(WORD{stale.record.tagIndex}, 0);
    EXPECT_EQ(stale.record.linkFlags & kPlcAdrFromTag, 0);
    EXPECT_EQ(locationOf(stale), (Location{kData, 44, kDword, 0, 0}));

    project->tagFolder.tagCount = 1000;  // more records than the block holds: nothing is read
    uPLCADR damaged = linked;
    // 1000 records of 45 bytes would need 45000 bytes, far more than the block has. Tag 7 is
    // therefore not found although its record is intact, and the link is dropped as for an unknown
    // id.
    EXPECT_TRUE(driver.ValidatePLCAddress(&damaged, &setup, project.get(), 0));
    EXPECT_EQ(WORD{damaged.record.tagIndex}, 0);
    GlobalFree(records);
}

TEST_F(AddressTest, FieldContextDecidesWhichAreasAndFormatsFit) {
    const HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    // The block stays locked for the whole loop, because the usage of each case is written through
    // this pointer while the driver reaches the same block by its handle.
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
    field->fieldClass = 2;
    _tagDEFIELD context{};
    context.version = kDeFieldVersion;
    context.field = block;
    context.nodeSetup.common.model = 1;
    // Model 1's timers are refused whatever the format. The flag bits narrow the formats: with 1u
    // << 26 a word fails and a bit passes, with 1u << 27 the bit fails. The status word passes
    // with usage 0 and fails with usage 2.
    const struct { WORD area; WORD format; DWORD kindFlags; BYTE usage; WORD version; BOOL expected; } cases[] = {
        {kData, kWord, 0, 0, kDeFieldVersion, TRUE},
        {kData, kWord, 0, 0, 134, FALSE},
        {kTimers, kDword, 0, 0, kDeFieldVersion, FALSE},
        {kData, kWord, 1u << 26, 0, kDeFieldVersion, FALSE},   // bit values only
        {kData, kBit, 1u << 26, 0, kDeFieldVersion, TRUE},
        {kData, kBit, 1u << 27, 0, kDeFieldVersion, FALSE},    // no bit values
        {kStatus, kWord, 0, 2, kDeFieldVersion, FALSE},        // a recipe item needs read/write
        {kStatus, kWord, 0, 0, kDeFieldVersion, TRUE},
        {kData, kByte, 1u << 22, 0, kDeFieldVersion, FALSE},   // block addresses: preferred format only
        {kData, kDword, 1u << 22, 0, kDeFieldVersion, TRUE},   // ... or the area's second format
        {kData, kSpecial, 1u << 24, 0, kDeFieldVersion, FALSE},
    };
    for (const auto& c : cases) {
        // One context serves all the cases, so version, flags and usage are each set anew and
        // nothing carries over from the case before.
        context.version = c.version;
        context.kindFlags = c.kindFlags;
        field->usage = c.usage;
        uPLCADR address = addressOf(c.area, 0, c.format);
        EXPECT_EQ(driver.IsValidAddressAndDataFormat(&context, &address, c.format), c.expected)
            << c.area << "/" << c.format << " flags " << c.kindFlags;
    }
    context.version = kDeFieldVersion;
    // With no field block there is nothing to judge the address by, so an address that passed
    // above is refused.
    context.field = 0;
    uPLCADR address = addressOf(kData, 0, kWord);
    EXPECT_FALSE(driver.IsValidAddressAndDataFormat(&context, &address, kWord));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(AddressTest, TagContextAcceptsATagWhoseAreaSuitsTheField) {
    const HGLOBAL fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    const HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(uPLCSETUP));
    static_cast<tagFIELDREC*>(GlobalLock(fieldBlock))->fieldClass = 2;
    static_cast<uPLCSETUP*>(GlobalLock(setupBlock))->common.model = 1;
    // The context is passed as raw bytes: the field's handle at 44, the setup's handle at 52 and
    // the usage word at 60. These offsets are the contract with the export, so all three copies
    // must agree with it.
    BYTE context[64] = {};
    std::memcpy(context + 44, &fieldBlock, sizeof fieldBlock);
    std::memcpy(context + 52, &setupBlock, sizeof setupBlock);
    const struct { WORD area; WORD usage; BOOL valid; } cases[] = {
        {kStatus, 0, TRUE},
        {kStatus, 0x20, FALSE},  // BIT only: the status word takes no BIT, whatever else it takes
        {kMarkers, 0x20, TRUE},
        {kMarkers, 0x40, FALSE},  // no BIT: the bit area has nothing else
        {kTimers, 0, FALSE},      // not there for model 1
    };
    for (const auto& c : cases) {
        std::memcpy(context + 60, &c.usage, sizeof c.usage);
        // The tag is given the word format every time, yet the bit area passes for BIT only. The
        // formats its area offers decide, not the tag's own format.
        const uPLCADR tag = addressOf(c.area, 0, kWord);
        EXPECT_EQ(PLC_EXPORT(IsTagContextValid)(context, &tag), c.valid) << c.area << " usage " << c.usage;
    }
    EXPECT_FALSE(PLC_EXPORT(IsTagContextValid)(nullptr, nullptr));
    GlobalFree(fieldBlock);
    GlobalFree(setupBlock);
}

TEST_F(AddressTest, ProjectElementAnswersOnlyTheTagDataQuery) {
    auto element = PLC_EXPORT(GetProjectElement);
    // Of the combinations tried, only this one answers 1. Changing the third argument to 3 or the
    // handle to 0x1234 is enough to get 0.
    EXPECT_EQ(element(0xFFFFFFFF, 1, 2, 0), 1u);
    EXPECT_EQ(element(0xFFFFFFFF, 1, 3, 0), 0u);
    EXPECT_EQ(element(0x1234, 1, 2, 0), 0u);
    const HGLOBAL block = GlobalAlloc(GHND, 16);
    EXPECT_EQ(element(block, 0, 2, 0), 0u);
    EXPECT_EQ(element(0xDEAD0000, 0, 2, 0), 0u);  // a handle that names no block
    GlobalFree(block);
}

// The 16-byte member (32-bit format, area and bit fields, a CPU word at 16)
// with a blank separator, blanks allowed before the offset and byte indexes
// in decimal.
class SixteenByteAddressTest : public PluginTest {
protected:
    void SetUp() override {
        driver.LoadDriver(CString("TestPlcSixteenPlugin.dll"));
        // A fatal failure in SetUp makes the test framework skip the test body, so no export is
        // called on a driver that did not load.
        ASSERT_TRUE(driver.IsValid());
    }
    // Builds the member byte by byte: format at 1-4, area at 5-8, offset at 9-10, bit at 11-14,
    // byte index at 15 and CPU word at 16-17. The fields start at odd offsets, so they are copied
    // and not assigned through pointers. The CPU word defaults to 3 so that a parser that clears
    // it is noticed.
    static uPLCADR sixteen(DWORD area, WORD offset, DWORD format, DWORD bit = 0, BYTE byteIndex = 0, WORD cpu = 3) {
        uPLCADR address{};
        std::memcpy(address.bytes + 1, &format, 4);
        std::memcpy(address.bytes + 5, &area, 4);
        std::memcpy(address.bytes + 9, &offset, 2);
        std::memcpy(address.bytes + 11, &bit, 4);
        address.bytes[15] = byteIndex;
        std::memcpy(address.bytes + 16, &cpu, 2);
        return address;
    }
    std::string write(uPLCADR address) {
        uPLCSETUP setup = setupOf(1);
        char text[64] = {};
        PLC_EXPORT(ExpWriteLogicalAddressString)(text, nullptr, &setup, &address, 1, 0, 1);
        return text;
    }
};

TEST_F(SixteenByteAddressTest, BitsAndBytesFollowABlankAndReadBack) {
    const struct { uPLCADR address; const char* text; } cases[] = {
        {sixteen(kData, 100, kBit, 6), "D100 5"},
        {sixteen(kData, 100, kByte, 0, 1), "DB100 1"},
        {sixteen(kData, 100, kByte, 0, 0), "DB100 0"},
        {sixteen(kData, 100, kWord), "DW100"},
        {sixteen(kMarkers, 201, kBit), "M201"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(write(c.address), c.text);
        uPLCSETUP setup = setupOf(1);
        DWORD format = 0;
        std::memcpy(&format, c.address.bytes + 1, 4);
        // The start address takes the format of the case, because with this member only a bit
        // address reads the bit: "D100 5" parsed into a word address would lose it.
        uPLCADR back = sixteen(kData, 0, format);
        ASSERT_TRUE(driver.SetLogicalTag(const_cast<char*>(c.text), &setup, &back)) << c.text;
        // 18 bytes cover the member and the CPU word behind it, which no text names and which must
        // therefore come back unchanged.
        EXPECT_EQ(std::memcmp(back.bytes, c.address.bytes, 18), 0) << c.text;
    }
}

TEST_F(SixteenByteAddressTest, OnlyABitAddressReadsABitAndOnlyAByteIndexInsideTheElementCounts) {
    // A word has bytes 0 and 1, so the 2 in "DB12 2" does not count and the start's index 1 stays.
    // A missing index is different: "DB12" sets it to 0.
    const struct { uPLCADR start; const char* text; uPLCADR expected; } cases[] = {
        {sixteen(kData, 0, kWord), "d 12", sixteen(kData, 12, kWord)},
        {sixteen(kData, 0, kWord), "D12 03", sixteen(kData, 12, kWord)},  // no bit for a word
        {sixteen(kData, 0, kBit, 1), "D12  03", sixteen(kData, 12, kBit, 4)},
        {sixteen(kData, 0, kByte, 0, 1), "DB12 2", sixteen(kData, 12, kByte, 0, 1)},
        {sixteen(kData, 0, kByte, 0, 1), "DB12", sixteen(kData, 12, kByte, 0, 0)},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR address = c.start;
        ASSERT_TRUE(driver.SetLogicalTag(const_cast<char*>(c.text), &setup, &address)) << c.text;
        EXPECT_EQ(std::memcmp(address.bytes, c.expected.bytes, 18), 0) << c.text;
    }
    // The dot is refused because this plug-in separates with a blank, and 1024 is one past the
    // last word even with a blank before it.
    for (const char* text : {"D12x", "D12.3", "D", "D 1024"}) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR address = sixteen(kData, 7, kWord);
        EXPECT_FALSE(driver.SetLogicalTag(const_cast<char*>(text), &setup, &address)) << text;
        EXPECT_EQ(std::memcmp(address.bytes, sixteen(kData, 7, kWord).bytes, 18), 0) << text;
    }
}

// Prefixes bound to one format each, and a bit written as one hexadecimal
// digit straight after the offset, which the parser holds back.
class BitDigitAddressTest : public PluginTest {
protected:
    void SetUp() override {
        driver.LoadDriver(CString("TestPlcBitDigitPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
    }
};

TEST_F(BitDigitAddressTest, ABoundPrefixNamesItsFormatAndABitTakesTheLastDigit) {
    // In "DX1005" the last digit is the bit and the rest the offset: offset 100, bit 5, stored as
    // 6. "DX100F" has bit 15, stored as 16, and "DX10" is offset 1 with bit 0, stored as 1. The
    // start's format plays no part, since the prefix replaces it.
    const struct { const char* text; uPLCADR start; uPLCADR expected; } cases[] = {
        {"DW100", addressOf(kData, 0, kBit), addressOf(kData, 100, kWord)},
        {"DX1005", addressOf(kData, 0, kWord), addressOf(kData, 100, kBit, 6)},
        {"DX100F", addressOf(kData, 0, kWord), addressOf(kData, 100, kBit, 16)},
        {"DX10", addressOf(kData, 0, kWord), addressOf(kData, 1, kBit, 1)},
        {"TD1A", addressOf(kData, 0, kWord), addressOf(kTimers, 0x1A, kDword)},
        {"TF1A", addressOf(kData, 0, kWord), addressOf(kTimers, 0x1A, kFloat)},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(2);
        uPLCADR address = c.start;
        ASSERT_TRUE(driver.SetLogicalTag(const_cast<char*>(c.text), &setup, &address)) << c.text;
        EXPECT_EQ(std::memcmp(address.bytes, c.expected.bytes, 10), 0) << c.text;
    }
    // A bit needs a digit of its own; an offset beyond the area stays refused.
    for (const char* text : {"DX1", "DX10240", "DX100G"}) {
        // "DX1" would leave no digit for the offset, "DX10240" splits into offset 1024 and bit 0,
        // and G is no hexadecimal digit.
        uPLCSETUP setup = setupOf(2);
        uPLCADR address = addressOf(kData, 7, kWord);
        EXPECT_FALSE(driver.SetLogicalTag(const_cast<char*>(text), &setup, &address)) << text;
        EXPECT_EQ(std::memcmp(address.bytes, addressOf(kData, 7, kWord).bytes, 10), 0) << text;
    }
    uPLCSETUP setup = setupOf(2);
    uPLCADR floating = addressOf(kTimers, 0x1A, kFloat);
    char text[64] = {};
    PLC_EXPORT(ExpWriteLogicalAddressString)(text, nullptr, &setup, &floating, 1, 0, 1);
    // Two prefixes name the same area here, so writing has to pick the one bound to the address's
    // format: TF for a float, where a double word has TD.
    EXPECT_STREQ(text, "TF1A");
}

// A family whose area ranges follow the setup: every export that is handed a
// setup answers from that setup, not from the one an earlier call had.
class SetupSizedAddressTest : public PluginTest {
protected:
    void SetUp() override {
        driver.LoadDriver(CString("TestPlcSetupSizedPlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
    }
    // This family reads the last offset of its data area from byte 30 of the setup.
    static uPLCSETUP sized(BYTE last) {
        uPLCSETUP setup = setupOf(1);
        setup.bytes[30] = last;
        return setup;
    }
    // Each call starts from a new address and a copy of the setup, so the answer cannot depend on
    // what an earlier call stored in either of them.
    bool parses(const char* text, uPLCSETUP setup) {
        uPLCADR address = addressOf(kData, 0, kWord);
        return driver.SetLogicalTag(const_cast<char*>(text), &setup, &address) != FALSE;
    }
};

TEST_F(SetupSizedAddressTest, RangesFollowTheSetupOfEachCall) {
    EXPECT_TRUE(parses("D10", sized(10)));
    EXPECT_FALSE(parses("D11", sized(10)));
    EXPECT_TRUE(parses("D11", sized(20)));
    // The order of the calls matters: size 10 is asked again after 20, so ranges kept from the
    // call before would accept D11 here.
    EXPECT_FALSE(parses("D11", sized(10))) << "the earlier, larger setup does not answer";
}

// The members whose addresses may name an array element: the common address
// text reads and writes their fields where the layout puts them, and leaves
// what lies beside them alone. The keyed member keeps its byte position in
// bits 0-1 of a flags byte that also holds the array flag and family bits.
class ArrayMemberAddressTest : public PluginTest {
protected:
    struct Member {
        const char* plugin;
        std::size_t offsetAt, bitAt, byteAt;
        BYTE byteMask;
        std::size_t restAt;  // the bytes behind the fields the text sets
    };
    // The places follow the two layouts: offset at 5, bit at 9 and byte index at 11 in the first,
    // and 9, 13 and 15 in the keyed one. The mask 0x03 tells the test that only two bits of the
    // keyed byte belong to the byte index.
    static constexpr Member kMembers[] = {
        {"TestPlcArrayElementPlugin.dll", 5, 9, 11, 0xFF, 12},
        {"TestPlcKeyedPlugin.dll", 9, 13, 15, 0x03, 16},
    };
    static uPLCADR start(const Member& m, BYTE flags) {
        uPLCADR address{};
        const WORD format = kWord, area = kData;
        std::memcpy(address.bytes + 1, &format, 2);
        std::memcpy(address.bytes + 3, &area, 2);
        address.bytes[m.byteAt] = flags;
        // Each byte behind the text's fields gets its own value, byte 12 for example 0xAC, so an
        // overwritten or a shifted byte is noticed.
        for (std::size_t i = m.restAt; i < 22; ++i) address.bytes[i] = static_cast<BYTE>(0xA0 + i);
        return address;
    }
};

TEST_F(ArrayMemberAddressTest, TheCommonTextReachesTheMembersOwnPlaces) {
    for (const Member& m : kMembers) {
        driver.LoadDriver(CString(m.plugin));
        ASSERT_TRUE(driver.IsValid()) << m.plugin;
        // Family bits in the flags byte beside the byte position.
        const BYTE family = m.byteMask == 0xFF ? 0 : 0x1C;
        uPLCSETUP setup = setupOf(1);
        // For the keyed member 0x1C is the array flag 0x04 plus the family's 0x18. The byte
        // position bits start at 0, so "DB12.8" has to turn the byte into 0x1D.
        uPLCADR address = start(m, family);
        const uPLCADR before = address;
        ASSERT_TRUE(driver.SetLogicalTag(const_cast<char*>("DB12.8"), &setup, &address)) << m.plugin;
        WORD offset = 0, bit = 0;
        std::memcpy(&offset, address.bytes + m.offsetAt, 2);
        std::memcpy(&bit, address.bytes + m.bitAt, 2);
        EXPECT_EQ(offset, 12) << m.plugin;
        EXPECT_EQ(bit, 0) << m.plugin;
        EXPECT_EQ(address.bytes[m.byteAt], family | 1) << m.plugin;
        EXPECT_EQ(std::memcmp(address.bytes + m.restAt, before.bytes + m.restAt, 22 - m.restAt), 0) << m.plugin;
        char text[64] = {};
        PLC_EXPORT(ExpWriteLogicalAddressString)(text, nullptr, &setup, &address, 1, 0, 1);
        EXPECT_STREQ(text, "DB12.8") << m.plugin;
        // Parsing a word into the address that now holds byte index 1 must clear just the position
        // bits: 0x1D goes back to 0x1C.
        ASSERT_TRUE(driver.SetLogicalTag(const_cast<char*>("DW12"), &setup, &address)) << m.plugin;
        EXPECT_EQ(address.bytes[m.byteAt], family) << m.plugin;
        // Releases this plug-in before the next round loads the other one, so its exports cannot
        // answer for the wrong member.
        driver.FreeDrivers();
    }
}

// Model 1's timers serve block addresses only: an ordinary text is read in
// them under ordinaryTextsInEveryArea, and refused by the common build.
TEST_F(PluginTest, OrdinaryTextsReadAreasOfBlockAddressesOnlyWhereTheFamilyAsks) {
    // Each plug-in is tried with and without block form and must give the same answer both times,
    // so the family's choice decides and not the form of the call.
    const struct { const char* plugin; int blockForm; bool taken; } cases[] = {
        {"TestPlcEveryAreaPlugin.dll", 0, true},
        {"TestPlcEveryAreaPlugin.dll", 1, true},
        {"TestPlcPlugin.dll", 0, false},
        {"TestPlcPlugin.dll", 1, false},
    };
    for (const auto& c : cases) {
        // The fixture comes with a driver already loaded, so it is released before the plug-in of
        // the case is loaded.
        driver.FreeDrivers();
        driver.LoadDriver(CString(c.plugin));
        ASSERT_TRUE(driver.IsValid()) << c.plugin;
        uPLCSETUP setup = setupOf(1);
        uPLCADR address = addressOf(kData, 7, kWord);
        // A fresh array for each case gives the export a text it may write to, so no cast is
        // needed.
        char text[] = "T10";
        const BOOL taken = PLC_EXPORT(ExpDecodeLogicalAddressString)(text, nullptr, &setup, &address, 4, c.blockForm, 1);
        EXPECT_EQ(taken != FALSE, c.taken) << c.plugin << " block " << c.blockForm;
        // The area is joined from bytes 3 and 4, low byte first. It becomes the timers only if the
        // text was taken; after a refusal it must still be the data area.
        const WORD area = static_cast<WORD>(address.bytes[3] | address.bytes[4] << 8);
        EXPECT_EQ(area, c.taken ? kTimers : kData) << c.plugin << " block " << c.blockForm;
    }
}
