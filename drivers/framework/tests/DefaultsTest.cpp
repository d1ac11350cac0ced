// Controller defaults and the reserved data area of the test plug-in. The
// default model 2 keeps its RDA in the word area 1 (offsets 0-1023) with the
// element sizes keys 4, time 8, status 2, page 2, page request 2, LEDs 4,
// control 2, alarms 0.
#include <vector>

#include "PluginFixture.h"

namespace {

BYTE byteAt(const sTARGSETUP& t, std::size_t at) { return reinterpret_cast<const BYTE*>(&t)[at]; }
WORD wordAt(const sTARGSETUP& t, std::size_t at) {
    WORD value;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&t) + at, sizeof value);
    return value;
}
DWORD dwordAt(const sTARGSETUP& t, std::size_t at) {
    DWORD value;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&t) + at, sizeof value);
    return value;
}
void setByte(sTARGSETUP& t, std::size_t at, BYTE value) { reinterpret_cast<BYTE*>(&t)[at] = value; }

// Start offsets of the key, panel, controller and alarm blocks.
std::vector<WORD> starts(const sTARGSETUP& t) { return {wordAt(t, 88), wordAt(t, 121), wordAt(t, 156), wordAt(t, 192)}; }

}  // namespace

class DefaultsTest : public PluginTest {
protected:
    uPLCSETUP setup = setupOf(2);
    sTARGSETUP target{};
};

TEST_F(DefaultsTest, NewProjectTakesTheDefaultModel) {
    uPLCSETUP fresh{};
    tagFIELDREC field{};
    EXPECT_TRUE(driver.InitPlcDefaults(&target, nullptr, &fresh, &field, 0));
    EXPECT_EQ(WORD{fresh.common.model}, 2);
    EXPECT_EQ(fresh.common.serial, 7 | 1 << 4 | 2 << 5);  // baud 7, 8 data bits, even parity, 1 stop bit
    EXPECT_EQ(WORD{fresh.common.nodeId}, 3);
    EXPECT_EQ(fresh.common.flags & kPlcSetupNodeIdSet, kPlcSetupNodeIdSet);
    EXPECT_EQ(WORD{target.protocolNumber}, 238);
    EXPECT_EQ(WORD{field.fieldClass}, 2);
    EXPECT_EQ(field.width, 4);
    EXPECT_EQ(field.display.flags, 0x14);  // decimal, signed
    EXPECT_EQ(DWORD{field.display.denominator}, 1u);
    EXPECT_EQ(WORD{field.address.common.format}, kWord);
    EXPECT_EQ(static_cast<LONG>(field.display.maximum), 32767);
    EXPECT_EQ(static_cast<LONG>(field.display.minimum), -32768);
    EXPECT_EQ(field.address.common.node, 3);
}

// A new field's address (request 6) takes the area's preferred format when
// its type may show it, else the first one it may: an ASCII field in the
// word area is ASCII.
TEST_F(DefaultsTest, ANewFieldTakesAFormatItsTypeMayShow) {
    const struct { BYTE displayType; WORD format; } cases[] = {{0, kWord}, {2, kAscii}};
    for (const auto& c : cases) {
        tagFIELDREC field{};
        field.fieldClass = 2;
        field.display.displayType = c.displayType;
        EXPECT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, &field, 6));
        EXPECT_EQ(WORD{field.address.common.format}, c.format) << int{c.displayType};
    }
}

TEST_F(DefaultsTest, ProtocolIdentificationComesFromString1) {
    EXPECT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 2));
    EXPECT_EQ(wordAt(target, 15), 238);
    EXPECT_EQ(byteAt(target, 81), 238);
    EXPECT_EQ(byteAt(target, 82), 0xC4);  // version 0x4C with its nibbles exchanged
}

TEST_F(DefaultsTest, RequestsCheckTheirRecords) {
    const sTARGSETUP before = target;
    EXPECT_FALSE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 9));
    EXPECT_EQ(std::memcmp(&before, &target, sizeof target), 0);
    for (WORD request : {1, 2, 3, 5, 7}) EXPECT_TRUE(driver.InitPlcDefaults(nullptr, nullptr, &setup, nullptr, request));
    for (WORD request : {4, 6}) EXPECT_FALSE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, request));
}

TEST_F(DefaultsTest, ResetReturnsTheAreaToTheModelsDefaults) {
    std::memset(&target, 0x5A, sizeof target);
    setByte(target, 411, 0);
    EXPECT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 3));
    EXPECT_EQ(dwordAt(target, 253), 0x11223344u);
    EXPECT_EQ(byteAt(target, 375), 1);
    EXPECT_EQ(byteAt(target, 394), 20);
    EXPECT_EQ(dwordAt(target, 296), 5u);
    const std::pair<std::size_t, BYTE> bytes[] = {{183, 129}, {407, 129}, {408, 129}, {219, 6}, {373, 7}, {339, 8},
                                                  {263, 0},   {306, 0},   {115, 0},   {148, 0}, {185, 0}, {220, 0},
                                                  {107, 1},   {403, 1},   {83, 3},    {341, 3}, {92, 0}};
    for (const auto& [at, value] : bytes) EXPECT_EQ(byteAt(target, at), value) << at;
    for (std::size_t record : {83, 116, 151, 187, 221, 264, 307, 341}) {
        EXPECT_EQ(wordAt(target, record + 1), kWord) << record;
        EXPECT_EQ(wordAt(target, record + 3), kData) << record;
    }
    for (std::size_t at : {395, 397, 399, 401}) EXPECT_EQ(wordAt(target, at), 0xFFFF) << at;

    EXPECT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 7));
    const std::pair<std::size_t, BYTE> sizes[] = {{115, 4}, {148, 8}, {149, 2}, {150, 2}, {184, 2}, {185, 4}, {186, 2}};
    for (const auto& [at, value] : sizes) EXPECT_EQ(byteAt(target, at), value) << at;
    for (std::size_t at : {395, 397, 399}) EXPECT_EQ(wordAt(target, at), 0) << at;
    EXPECT_EQ(wordAt(target, 401), 0xFFFF);
    // Large area: 8 reserve bytes after the panel block, 6 after the controller block.
    EXPECT_EQ(starts(target), (std::vector<WORD>{0, 2, 12, 19}));
    EXPECT_EQ(wordAt(target, 226), 8);   // the first element after the panel block
    EXPECT_EQ(wordAt(target, 269), 16);  // the first element after the controller block
}

TEST_F(DefaultsTest, NetworkSetupGivesNodeWords) {
    uPLCSETUP network = setupOf(2);
    network.common.nodeKey = 0x1234;
    network.common.flags = kPlcSetupMultipleControllers;
    setup.common.nodeId = 17;
    setByte(target, 411, 1);
    EXPECT_TRUE(driver.InitPlcDefaults(&target, &network, &setup, nullptr, 7));
    for (std::size_t record : {83, 116, 151, 187, 221, 264, 307, 341}) {
        EXPECT_EQ(wordAt(target, record + 22), 0x1234) << record;
        EXPECT_EQ(wordAt(target, record + 26), 17) << record;
    }
}

TEST_F(DefaultsTest, LayoutOfOneBlockMovesOnlyThatBlock) {
    ASSERT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 7));
    const std::vector<WORD> before = starts(target);
    uPLCADR where = addressOf(kData, 500, kWord);
    EXPECT_EQ(driver.SetModelUpdateAreas(&where, &target, &setup, 0x04 | 0x20 | 0x02), 500);
    std::vector<WORD> expected = before;
    expected[2] = 500;
    EXPECT_EQ(starts(target), expected);
}

// A requested start is kept while the blocks fit below the area's end
// (the start of a new project is the highest such start); one beyond it
// moves to the area's first offset.
TEST_F(DefaultsTest, ARequestedStartIsKeptWhileTheBlocksFit) {
    ASSERT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 7));
    const std::vector<WORD> laid = starts(target);
    const WORD total = 19;  // the blocks' elements in the test plug-in's data area, reserves included
    ASSERT_EQ(laid, (std::vector<WORD>{0, 2, 12, 19}));
    const struct {
        WORD requested;
        WORD start;
    } cases[] = {{1023 - total, 1023 - total}, {1023 - total - 1, 1023 - total - 1}, {500, 500},
                 {1023 - total + 1, 0}, {1023, 0}};
    for (const auto& c : cases) {
        uPLCADR where = addressOf(kData, c.requested, kWord);
        EXPECT_EQ(driver.SetModelUpdateAreas(&where, &target, &setup, 0x02), c.start) << c.requested;
        EXPECT_EQ(starts(target)[0], c.start) << c.requested;
        EXPECT_EQ(starts(target)[3], c.start + laid[3]) << c.requested;
    }
}

TEST_F(DefaultsTest, SmallAreasDropElementsInTheDocumentedOrder) {
    ASSERT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 7));
    setByte(target, 115, 5);  // an odd key count becomes even in a word area
    uPLCADR status = addressOf(kStatus, 5, kWord);
    EXPECT_EQ(PLC_EXPORT(ExpSetModelUpdateAreas)(&status, &target, &setup, 0x02), 5u);
    // Two bytes: the controller keeps its control word; the panel and keys lose everything.
    const std::pair<std::size_t, BYTE> sizes[] = {{184, 0}, {185, 0}, {186, 2}, {148, 0}, {149, 0}, {150, 0}, {115, 0}};
    for (const auto& [at, value] : sizes) EXPECT_EQ(byteAt(target, at), value) << at;
    EXPECT_EQ(wordAt(target, 397), 0xFFFF);
    EXPECT_EQ(wordAt(target, 395), 0xFFFF);
    EXPECT_EQ(wordAt(target, 399), 0);

    ASSERT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 7));
    setByte(target, 115, 5);
    setByte(target, 185, 3);
    uPLCADR data = addressOf(kData, 100, kWord);
    PLC_EXPORT(ExpSetModelUpdateAreas)(&data, &target, &setup, 0x02);
    EXPECT_EQ(byteAt(target, 115), 6);
    EXPECT_EQ(byteAt(target, 185), 4);
}

TEST_F(DefaultsTest, BitAreaStartsOnAByteBoundary) {
    ASSERT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 7));
    uPLCADR markers = addressOf(kMarkers, 13, kBit);
    const DWORD start = PLC_EXPORT(ExpSetModelUpdateAreas)(&markers, &target, &setup, 0x02);
    EXPECT_EQ(start % 8, 0u);
    EXPECT_EQ(start, 8u);
}

TEST_F(DefaultsTest, AFamilyPlacesTheAreaAtTheEndOfItsArea) {
    driver.FreeDrivers();
    driver.LoadDriver(CString("TestPlcVariantPlugin.dll"));
    ASSERT_TRUE(driver.IsValid());
    ASSERT_TRUE(driver.InitPlcDefaults(&target, nullptr, &setup, nullptr, 7));
    uPLCADR data = addressOf(kData, 0, kWord);
    const DWORD start = PLC_EXPORT(ExpSetModelUpdateAreas)(&data, &target, &setup, 0x02);
    EXPECT_EQ(starts(target)[0], start);
    EXPECT_EQ(starts(target)[3], 1024) << "the last block starts one past the area's last element";
}
