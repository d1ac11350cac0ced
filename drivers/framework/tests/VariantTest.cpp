// A family that selects the other build of every variant routine and gives
// one export its own body, built from the framework as it is.
#include <array>
#include <algorithm>
#include <bit>
#include <cstring>

#include "PluginFixture.h"
#include "eCONSTRACTION.h"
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

// The build that reads only format 9 as a float limit, without scaling: a
// scaled maximum stays the float range, a later float format reads 0. The
// common build scales both.
TEST_F(VariantTest, FloatLimitsOfOnlyFormatNineIgnoreScaling) {
    MECPlcDriver common;
    common.LoadDriver(CString("TestPlcPlugin.dll"));
    ASSERT_TRUE(common.IsValid());
    auto floatOf = [](DWORD bits) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    sDISPFORMAT scaled{};
    scaled.flags = kDispScaling;
    scaled.numerator = std::bit_cast<DWORD>(0.5f);
    scaled.denominator = std::bit_cast<DWORD>(1.0f);
    const struct { MECPlcDriver* plugin; WORD format; int action; const char* text; float value; } cases[] = {
        {&driver, kFloat, 1, "", 3.4028235e38f},   {&common, kFloat, 1, "", 1.7014117e38f},
        {&driver, kFloat, 0, "12.5", 12.5f},        {&common, kFloat, 0, "12.5", 12.5f},
        {&driver, kSpecial + 1, 0, "12.5", 0.0f},  // the later float format
    };
    for (const auto& c : cases) {
        sDISPFORMAT d = scaled;
        uPLCADR address = addressOf(kData, 0, c.format);
        DWORD value = 0xDEADBEEF;
        c.plugin->ConvertString2MaxMin(&d, &value, const_cast<char*>(c.text), &address,
                                       static_cast<eCONSTRACTION>(c.action));
        EXPECT_FLOAT_EQ(floatOf(value), c.value) << c.format << " " << c.action << " " << (c.plugin == &driver);
    }
    common.FreeDrivers();
}

// The wide neutral address: a 32-bit position, bit areas counting bits, and
// optimised messages over bits that start on a byte.
TEST_F(VariantTest, TheWidePanelAddressCountsBitsInA32BitPosition) {
    const uPLCSETUP setup = setupOf(1);
    EXPECT_EQ(PLC_EXPORT(ExpGetGALength)(), 6u);
    const BYTE bitForm[2] = {0, 5}, wordForm[2] = {2, 1};
    const struct { uPLCADR address; const BYTE* form; std::array<BYTE, 5> panel; BYTE bit; } cases[] = {
        {addressOf(kMarkers, 13, kBit), bitForm, {11, 13, 0, 0, 0}, 5},    // bit 13 is position 13, not byte 1
        {addressOf(kData, 300, kWord), wordForm, {10, 0x58, 0x02, 0, 0}, 0},  // word 300 at byte 600
    };
    for (const auto& c : cases) {
        std::array<BYTE, 8> panel;
        panel.fill(0xEE);
        uPLCADR address = c.address;
        BYTE bit = 0xEE;
        PLC_EXPORT(ExpConvertAddressProject2PLC)(panel.data(), &address, const_cast<uPLCSETUP*>(&setup), &bit, 0, 0);
        EXPECT_TRUE(std::equal(c.panel.begin(), c.panel.end(), panel.begin() + 1)) << c.address.common.area;
        EXPECT_EQ(panel[6], 0xEE) << "six bytes written";
        EXPECT_EQ(bit, c.bit);
        uPLCADR back{};
        PLC_EXPORT(ExpConvertAddressPLC2Project)(&back, panel.data(), const_cast<uPLCSETUP*>(&setup),
                                                 const_cast<BYTE*>(c.form), 0, 6);
        EXPECT_EQ(WORD{back.common.area}, WORD{c.address.common.area});
        EXPECT_EQ(WORD{back.common.offset}, WORD{c.address.common.offset});
    }

    BYTE far[6] = {0, 10, 0x45, 0x23, 0x01, 0x00};
    DWORD length = 0;
    EXPECT_EQ(PLC_EXPORT(ExpGetByteOffsetAndLengthForOpt)(far, const_cast<uPLCSETUP*>(&setup), 4, 0, &length), 0x12345u);

    const struct { std::array<BYTE, 6> in; DWORD position; } starts[] = {
        {{0, 11, 13, 0, 0, 0}, 8},    // a message over bits starts on a byte
        {{0, 10, 21, 0, 0, 0}, 21},   // a word area keeps the position
        {{0, 99, 21, 0, 0, 0}, 21},   // an unknown code takes the model's default area, a word area
    };
    for (const auto& s : starts) {
        BYTE out[6] = {};
        std::array<BYTE, 6> in = s.in;
        EXPECT_EQ(PLC_EXPORT(ExpSetPLCAddressForOpt)(out, in.data(), const_cast<uPLCSETUP*>(&setup)), 1u);
        EXPECT_EQ(PLC_EXPORT(ExpGetByteOffsetAndLengthForOpt)(out, const_cast<uPLCSETUP*>(&setup), 1, 0, &length),
                  s.position);
        EXPECT_EQ(out[1], in[1]);
    }
}
