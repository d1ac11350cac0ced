// A family that selects the other build of every variant routine and gives
// one export its own body, built from the framework as it is.
#include <array>
#include <cstring>

#include "PluginFixture.h"
#include "win32/memory.h"

namespace {

class VariantTest : public PluginTest {
protected:
    void SetUp() override {
        driver.LoadDriver(CString("TestPlcVariantPlugin.dll"));
        ASSERT_TRUE(driver.IsValid()) << "the variant plug-in did not load";
    }
};

TEST_F(VariantTest, TheFamilysOwnExportReplacesTheFrameworks) {
    uPLCSETUP setup = setupOf(1);
    uPLCADR bit = addressOf(kData, 0, kBit);
    // The framework never offers signed/unsigned for BIT; the family's body does.
    EXPECT_TRUE(driver.IsSignedUnsignedSupported(&setup, 0, &bit, 2, 2));
}

TEST_F(VariantTest, ResetKeepsTheOffsetAndSearchesFormatsWithoutThePreferredOne) {
    uPLCSETUP model1 = setupOf(1);
    const struct { uPLCADR address; WORD area; WORD format; WORD offset; } cases[] = {
        {addressOf(kStatus, 5, kWord), kStatus, kWord, 5},  // the common build doubles the lowest offset
        {addressOf(kTimers, 7, kFloat), kData, kBit, 7},    // the first allowed format, not the area's WORD
    };
    for (auto c : cases) {
        sDISPFORMAT display{};
        driver.ResetDataFormat(&c.address, &model1, &display, 2);
        EXPECT_EQ(WORD{c.address.common.area}, c.area);
        EXPECT_EQ(WORD{c.address.common.format}, c.format);
        EXPECT_EQ(WORD{c.address.common.offset}, c.offset);
    }
}

TEST_F(VariantTest, TheFamilysTagAreaTestFollowsTheRangeTest) {
    auto valid = PLC_EXPORT(IsTagContextValid);
    ASSERT_NE(valid, nullptr);
    const VADDR field = win32::heapCalloc(sizeof(tagFIELDREC));
    const VADDR setup = win32::heapCalloc(sizeof(uPLCSETUP));
    win32::resolveAs<tagFIELDREC>(field)->fieldClass = 2;
    win32::resolveAs<uPLCSETUP>(setup)->common.model = 2;
    BYTE context[64] = {};
    std::memcpy(context + 44, &field, 4);
    std::memcpy(context + 52, &setup, 4);
    const struct { WORD area; WORD mask; BOOL valid; } cases[] = {
        {kData, 0x0000, TRUE},   {kData, 0x0100, FALSE},    // an ordinary area only without 0x0100
        {kTimers, 0x0000, FALSE}, {kTimers, 0x0100, TRUE},  // a special area only with it
        {kTimers, 0x0001, TRUE},  {kData, 0x0101, TRUE},    // 0x0001 skips the special-area test
        {kMarkers, 0x0000, FALSE}, {kMarkers, 0x0080, TRUE},  // the further class only with 0x0080
    };
    for (const auto& c : cases) {
        std::memcpy(context + 60, &c.mask, 2);
        const uPLCADR tag = addressOf(c.area, 0, kWord);
        EXPECT_EQ(valid(context, &tag), c.valid) << c.area << " " << c.mask;
    }
    win32::heapFree(field);
    win32::heapFree(setup);
}

TEST_F(VariantTest, ATagHandsOverTheFamilysCopyLength) {
    auto setToTag = PLC_EXPORT(SetToTagAddress);
    ASSERT_NE(setToTag, nullptr);
    uPLCADR tag;
    std::memset(&tag, 0xAB, sizeof tag);
    uPLCADR field{};
    setToTag(&field, &tag, nullptr);
    for (std::size_t i = 0; i < sizeof field.bytes; ++i)
        EXPECT_EQ(field.bytes[i], i < 12 ? 0xAB : 0) << "byte " << i;
}

TEST_F(VariantTest, ExportsOutsideTheFamilysListAreMissingAndTheManagerAnswersItsDefaults) {
    for (const char* name : {"ExpGetSizeofP32Tag", "ExpIsGenericTagImportSupported", "ExpOnSignedUnsigned"})
        EXPECT_EQ(GetProcAddress(driver.GetHandle(), name), nullptr) << name;
    EXPECT_NE(GetProcAddress(driver.GetHandle(), "ExpGetPLCType"), nullptr);
    EXPECT_TRUE(driver.IsGenericTagImportSupported());
}

}  // namespace
