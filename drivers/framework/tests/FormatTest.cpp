// Data formats and capability tests through the driver manager.
#include "PluginFixture.h"

using FormatTest = PluginTest;

// Each row asks one question while the table is built: the lambda runs at once and exists only to
// give the address a name whose pointer can be passed.
TEST_F(FormatTest, CapabilityAnswersFollowTheTables) {
    uPLCSETUP model1 = setupOf(1);
    uPLCSETUP model2 = setupOf(2);
    // The arguments change places between the calls. The second is the display type throughout (0
    // numeric, 1 message, 3 bar graph, 5 graphics), but IsNumericBaseSupported takes the base
    // before the address, while IsFixedPointSupported takes it after the address and before the
    // field class. Bases are 0 binary, 2 decimal and 3 hex; field class 2 is numeric and 3 is
    // attribute.
    const struct { const char* what; BOOL actual; BOOL expected; } cases[] = {
        {"word in data area, numeric",
         [&] { auto a = addressOf(kData, 0, kWord); return driver.IsFormatSupported(&model1, 0, &a, 2, 0); }(), TRUE},
        {"graphics: no area has it",
         [&] { auto a = addressOf(kData, 0, kWord); return driver.IsFormatSupported(&model1, 5, &a, 2, 0); }(), FALSE},
        {"bit only, from a word address",
         [&] { auto a = addressOf(kStatus, 5, kWord); return driver.IsFormatSupported(&model1, 0, &a, 2, 0x20); }(),
         TRUE},
        {"read/write in data area",
         [&] { auto a = addressOf(kData, 1023, kWord); return driver.IsReadWriteSupported(&model1, 0, &a, 2); }(),
         TRUE},
        {"read/write past the valid range",
         [&] { auto a = addressOf(kData, 1024, kWord); return driver.IsReadWriteSupported(&model1, 0, &a, 2); }(),
         FALSE},
        {"read-only status word",
         [&] { auto a = addressOf(kStatus, 5, kWord); return driver.IsReadWriteSupported(&model1, 0, &a, 2); }(),
         FALSE},
        {"hex base of a binary word",
         [&] { auto a = addressOf(kData, 0, kWord); return driver.IsNumericBaseSupported(&model1, 0, 3, &a, 2); }(),
         TRUE},
        {"binary base of a BCD word",
         [&] { auto a = addressOf(kData, 0, kWordBcd); return driver.IsNumericBaseSupported(&model1, 0, 0, &a, 2); }(),
         FALSE},
        {"base of an attribute field",
         [&] { auto a = addressOf(kData, 0, kWord); return driver.IsNumericBaseSupported(&model1, 0, 2, &a, 3); }(),
         FALSE},
        {"fixed point in decimal",
         [&] { auto a = addressOf(kData, 0, kWord); return driver.IsFixedPointSupported(&model1, 0, &a, 2, 2); }(),
         TRUE},
        {"fixed point in hex",
         [&] { auto a = addressOf(kData, 0, kWord); return driver.IsFixedPointSupported(&model1, 0, &a, 3, 2); }(),
         FALSE},
        {"scaling of a bar graph",
         [&] { auto a = addressOf(kData, 0, kWord); return driver.IsScalingSupported(&model1, 3, &a, 2); }(), TRUE},
        {"scaling of a message",
         [&] { auto a = addressOf(kData, 0, kWord); return driver.IsScalingSupported(&model1, 1, &a, 2); }(), FALSE},
        {"float in the timer area of model 2",
         [&] { auto a = addressOf(kTimers, 0, kFloat); return driver.IsFormatSupported(&model2, 0, &a, 2, 0x10); }(),
         TRUE},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(FormatTest, SignedChoiceOnlyForPlainBinaryIntegers) {
    uPLCSETUP setup = setupOf(2);
    // The answer needs format, base and class together. A binary word passes in decimal and fails
    // in hex or in an attribute field; a double word also passes in base 0. Formats 0 and 15 are
    // refused like the unsuitable ones.
    const struct { WORD format; WORD base; WORD fieldClass; BOOL expected; } cases[] = {
        {kWord, 2, 2, TRUE}, {kDword, 0, 2, TRUE}, {kWordBcd, 2, 2, FALSE}, {kBit, 2, 2, FALSE},
        {kAscii, 2, 2, FALSE}, {kWord, 3, 2, FALSE}, {kFloat, 2, 2, FALSE}, {kSpecial, 2, 2, FALSE},
        {kWord, 2, 3, FALSE}, {0, 2, 2, FALSE}, {15, 2, 2, FALSE},
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(kData, 0, c.format);
        // Here the field class comes before the base, the reverse of IsFixedPointSupported. Both
        // are plain numbers, so the compiler does not notice an exchange.
        EXPECT_EQ(driver.IsSignedUnsignedSupported(&setup, 0, &address, c.fieldClass, c.base), c.expected)
            << c.format << " base " << c.base;
    }
}

TEST_F(FormatTest, ResetMovesAFieldToWhatTheModelAllows) {
    uPLCSETUP model1 = setupOf(1);
    // A format survives the move if the new area has it: the double word stays one in the data
    // area, while the float becomes a word. Where area and format both fit they are kept, but the
    // offset may still change, as with marker 9, which becomes 0. If nothing fits, area, format
    // and offset all become 0.
    const struct { uPLCADR address; BYTE displayType; WORD area; WORD format; WORD offset; } cases[] = {
        // the timer area does not exist for model 1: first usable area, its preferred format
        {addressOf(kTimers, 7, kDword), 0, kData, kDword, 0},
        {addressOf(kTimers, 7, kFloat), 0, kData, kWord, 0},
        {addressOf(kMarkers, 9, kBit), 0, kMarkers, kBit, 0},
        {addressOf(kStatus, 5, kWord), 0, kStatus, kWord, 10},  // 2-byte elements: the offset doubled
        {addressOf(kData, 3, kWord), 5, 0, 0, 0},               // graphics fit nowhere
    };
    // Taken by value, because the reset rewrites the address in place and the table is const.
    for (auto c : cases) {
        sDISPFORMAT display{};
        display.displayType = c.displayType;
        driver.ResetDataFormat(&c.address, &model1, &display, 2);
        // The braces copy the member into a temporary, so the macro's reference does not bind to a
        // field inside the packed address.
        EXPECT_EQ(WORD{c.address.common.area}, c.area);
        EXPECT_EQ(WORD{c.address.common.format}, c.format);
        EXPECT_EQ(WORD{c.address.common.offset}, c.offset);
    }
}

TEST_F(FormatTest, NumericBaseRepairTakesTheFirstAllowedBase) {
    uPLCSETUP setup = setupOf(1);
    tagFIELDREC field{};
    field.fieldClass = 2;
    field.address = addressOf(kData, 0, kWordBcd);
    // BCD does not allow base 0, so this field needs a repair. Bit 0 is set to show that only the
    // base bits are replaced: 0x01 becomes 0x11.
    field.display.flags = 0x01 | (0 << 3);  // binary, fixed point kept
    EXPECT_TRUE(driver.FixNumericbase(&setup, &field));
    EXPECT_EQ(field.display.flags, 0x01 | (2 << 3));
    // FALSE means that the field was not changed. A caller cannot tell from it whether the base
    // was already right or whether no base fits, as in the ASCII case below.
    EXPECT_FALSE(driver.FixNumericbase(&setup, &field));  // decimal is allowed: nothing to repair
    field.address = addressOf(kData, 0, kAscii);
    EXPECT_FALSE(driver.FixNumericbase(&setup, &field));  // no base fits: unchanged
    EXPECT_EQ(field.display.flags, 0x01 | (2 << 3));
}

TEST_F(FormatTest, FormatIdsAndNames) {
    unsigned short id = 0;
    EXPECT_TRUE(driver.GetDataFormatIdFromString(id, CString("word(BIN)")));
    EXPECT_EQ(id, kWord);
    // Unknown names and unknown ids both give 0, so 0 cannot serve as a format id.
    EXPECT_EQ(PLC_EXPORT(ExpGetDataFormatIdFromString)("no such format"), 0u);
    // Exactly large enough: the five characters of the name, trailing blank included, and the
    // terminating zero.
    char name[6] = {};
    EXPECT_EQ(PLC_EXPORT(ExpGetDataFormatStringFromId)(kDword, name, sizeof name), 5);
    EXPECT_STREQ(name, "DBLE ");
    EXPECT_EQ(PLC_EXPORT(ExpGetDataFormatStringFromId)(15, name, sizeof name), 0);
    uPLCADR address = addressOf(kData, 0, 0);
    // Only the low byte of the argument counts: 0x0104 sets format 4, and the format set is also
    // the result.
    EXPECT_EQ(PLC_EXPORT(ExpSetDataFormat)(&address, 0x0104), 4u);
    EXPECT_EQ(WORD{address.common.format}, 4);
    uPLCSETUP setup = setupOf(1);
    address.common.area = kMarkers;
    // The question is about the area; the markers prefer single bits.
    EXPECT_EQ(PLC_EXPORT(ExpGetPreferredDataFormat)(&setup, &address), DWORD{kBit});
    address.common.format = kAscii;
    EXPECT_TRUE(driver.IsASCIIDataFormat(&address));
}

TEST_F(FormatTest, SignedUnsignedNotificationSetsTheFlagAndTheFamilysByte) {
    auto onSignedUnsigned = PLC_EXPORT(ExpOnSignedUnsigned);
    // The export is called through a pointer, so a missing one must end the test here instead of
    // crashing it below.
    ASSERT_NE(onSignedUnsigned, nullptr);
    tagFIELDREC field{};
    // 1 comes first, so that 0 has something to clear. On the zeroed record a call with 0 would
    // pass even if it did nothing.
    for (const int flag : {1, 0}) {
        EXPECT_EQ(onSignedUnsigned(&field, flag), &field);
        EXPECT_EQ((field.display.flags & kDispSigned) != 0, flag == 1);
        // The family keeps its own copy of the choice in byte 75 of the field record, read by
        // offset here. It must follow the flag in both directions.
        EXPECT_EQ(reinterpret_cast<const BYTE*>(&field)[75], flag);
    }
    // The routine hands back the record it was given, so no record gives a null result.
    EXPECT_EQ(onSignedUnsigned(nullptr, 1), nullptr);
}
