/*
 * Loads the library at run time and checks what it exports: the number and name of each listed
 * function, some numbers that must stay empty, and its string resources. The Library fixture holds
 * the loaded module for the tests that go through GetProcAddress and LoadString. The remaining
 * tests call functions directly and cover the stored host allocator and the decoding of version
 * texts.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "DibFunctions.h"
#include "IniRangeNumbers.h"
#include "LibVersion.h"
#include "UtilityFrame.h"
#include "ValueFolder.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

struct OrdinalCase {
    int ordinal;
    const char* name;
};

constexpr OrdinalCase kOrdinals[] = {
    {112, "GetIniRangeNumbers"}, {113, "FindFile"},
    {114, "FileFindInterrupt"},  {116, "GetHelpFileName"},
    {117, "FindFirst"},          {118, "FindNext"},
    {120, "GetIniFileName"},     {121, "DecodeLibVersion"},
    {144, "SetAppFmalloc"},      {145, "GetAppFmalloc"},
    {152, "ExpDuplicateFolder"}, {153, "ExpDeleteFolder"},
    {154, "ExpGetValueFromFolder"}, {155, "ExpPlaceValueInFolder"},
    {156, "ExpValidateFolder"},  {160, "ExpRegisterNetNodeData"},
    {161, "ExpGetNetNodeData"},  {162, "ExpDeleteNetNodeData"},
    {163, "ExpDuplicateNetworkFolder"}, {164, "ExpDeleteNetworkFolder"},
    {180, "GetFarPtrFromHuge"},  {181, "ChangeFarPtrBase"},
    {182, "FreeOurFarPtr"},      {190, "DIBNumColors"},
    {191, "PaletteSize"},        {192, "DIBHeight"},
    {193, "DIBWidth"},           {194, "FindDIBBits"},
    {195, "CreateDIB"},          {196, "FindDIBPalette"},
    {157, "ValidateParSets"},    {197, "GetPaletteItemSize"},
    {230, "DeleteTagFolder"},
    {231, "AddTagElement"},      {232, "DeleteTagElement"},
    {233, "GetTagElement"},      {234, "GetBasedTagElement"},
    {235, "ScanForExistingTag"}, {236, "DuplicateTagFolder"},
    {246, "DefaultToMultiLang"},
    {247, "MultiLangToDefault"}, {252, "GetNextToken"},
    {255, "LogFont32to16"},      {256, "LogFont16to32"},
    {257, "TransformTrueColorTo16Bpp"},
};

class Library : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibrary("P32PAVUTIL1.dll");
        // A fatal failure here keeps the test body from running, so the tests use module_ without
        // checking it.
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }
    HMODULE module_ = nullptr;
};

TEST_F(Library, EveryOrdinalResolvesToItsNamedFunction) {
    for (const OrdinalCase& c : kOrdinals) {
        const FARPROC byNumber = GetProcAddress(module_, MAKEINTRESOURCE(c.ordinal));
        // Needed beside the next check: two failed lookups would both give null and compare equal.
        EXPECT_NE(byNumber, nullptr) << c.ordinal;
        EXPECT_EQ(byNumber, GetProcAddress(module_, c.name)) << c.name;
    }
}

// 143 lies just below a used number, 158 and 253 in gaps of the table and 258 just above its end,
// so a shifted export shows up here.
TEST_F(Library, NumbersOutsideTheTableResolveToNothing) {
    for (int ordinal : {1, 99, 101, 143, 158, 253, 258})
        EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCE(ordinal)), nullptr) << ordinal;
}

TEST_F(Library, BothAddressNamesAreOneFunction) {
    EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCE(180)), GetProcAddress(module_, MAKEINTRESOURCE(181)));
    // The second argument is added to the first: 0x10000 + 0x20 = 0x10020.
    EXPECT_EQ(GetFarPtrFromHuge(0x10000, 0x20), 0x10020u);
    EXPECT_EQ(FreeOurFarPtr(0x1234), TRUE);
}

TEST_F(Library, CarriesItsNameAndVersion) {
    std::array<char, 32> text{};
    LoadString(module_, 2, text.data(), text.size());
    EXPECT_STREQ(text.data(), "P32PAVUTIL1");
    // The buffer still holds the name from string 2, so a load that wrote nothing would fail the
    // comparison below.
    LoadString(module_, 3, text.data(), text.size());
    EXPECT_STREQ(text.data(), "5.00");
}

VADDR fakeAllocator(DWORD) { return 0; }

TEST(HostAllocator, IsStoredAndHandedBack) {
    EXPECT_EQ(SetAppFmalloc(&fakeAllocator), &fakeAllocator);
    EXPECT_EQ(GetAppFmalloc(), &fakeAllocator);
    // The setting outlives this test, so the fake, which returns 0 for any size, is replaced
    // before other tests run.
    SetAppFmalloc(&AppFmallocExport);
    EXPECT_EQ(GetAppFmalloc(), &AppFmallocExport);
}

TEST(DecodeLibVersion, ReadsStringOneOfTheModule) {
    // The test program carries "30.30.64" in its string 1.
    EXPECT_EQ(DecodeLibVersion(nullptr), 0x1E40);
}

TEST(DecodeLibVersion, TakesTheLastTwoOfATripleAndTheFirstTwoOtherwise) {
    // Each number fills one byte, the first one the high byte: 4.12 gives 0x04 and 0x0C. Of 0x1ff
    // just the low byte 0xFF stays, and a missing second number counts as 0, so 7 gives 0x0700.
    const struct {
        const char* text;
        WORD version;
    } cases[] = {
        {"30.30.64", 0x1E40}, {"4.12", 0x040C}, {"1.2.3.4", 0x0102},
        {"0x1ff.0x2", 0xFF02}, {"", 0}, {"7", 0x0700},
    };
    for (const auto& c : cases) EXPECT_EQ(pavutil1::decodeVersionText(c.text), c.version) << c.text;
}

}  // namespace
