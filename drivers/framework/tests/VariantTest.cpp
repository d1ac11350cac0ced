// A family that selects the other build of every variant routine and gives
// one export its own body, built from the framework as it is.
#include <array>
#include <cstring>

#include "PluginFixture.h"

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
