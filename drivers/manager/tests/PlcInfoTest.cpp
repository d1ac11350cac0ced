/*
 * Checks the pieces that make up one driver description: reading a version entry, filling a
 * CPlcInfo from a loaded module, packing a version text into a word, and looking up protocol names
 * by project code. Most tests take their rows from a table of inputs and expected results, so a
 * new case is a new row. The tests share no state, and the one that loads a module also frees it.
 */
#include <gtest/gtest.h>

#include "mec/CPlcInfo.h"
#include "mec/DriverVersion.h"
#include "win32/module.h"
#include "win32/path.h"

namespace {

struct VersionCase {
    const char* entry;
    bool valid;
    int code;
    int versionByte;
};

class DriverVersionTest : public ::testing::TestWithParam<VersionCase> {};

// With two numbers the first is the code and the second the version byte: "5.0" gives 5 and 0.
// With three, the code is the middle one: "0.126.17" gives 126 and 17. An entry that is refused
// must leave both at 0.
TEST_P(DriverVersionTest, ReadsCodeAndVersionByte) {
    const VersionCase& c = GetParam();
    const mec::DriverVersion version = mec::parseDriverVersion(c.entry);
    EXPECT_EQ(version.valid, c.valid);
    EXPECT_EQ(version.projectCode, c.code);
    EXPECT_EQ(version.versionByte, c.versionByte);
}

// The refused entries cover four parts, a letter, a code beyond a byte (300), a negative number,
// empty parts and text after the last digit.
INSTANTIATE_TEST_SUITE_P(Entries, DriverVersionTest,
                         ::testing::Values(VersionCase{"30.30.64", true, 30, 64}, VersionCase{"5.0", true, 5, 0},
                                           VersionCase{"0.126.17", true, 126, 17}, VersionCase{"bad", false, 0, 0},
                                           VersionCase{"", false, 0, 0}, VersionCase{"1.2.3.4", false, 0, 0},
                                           VersionCase{"3.x.9", false, 0, 0}, VersionCase{"300.1", false, 0, 0},
                                           VersionCase{"30.-1", false, 0, 0}, VersionCase{".", false, 0, 0},
                                           VersionCase{"30.64trailing", false, 0, 0}));

struct PluginCase {
    const char* file;
    int code;
    // The high byte is the project code and the low byte the version byte: code 30 (0x1E) with
    // version 64 (0x40) gives 0x1E40.
    WORD versionWord;
    const char* versionText;
    const char* name;
    const char* dllVersion;
    const char* compatibility;
    BYTE doubleProtocol;
    BYTE tags;
    BYTE oldTags;
    BYTE specialImport;
};

class DescribePluginTest : public ::testing::TestWithParam<PluginCase> {};

TEST_P(DescribePluginTest, FillsTheDescriptionFromTheModule) {
    const PluginCase& c = GetParam();
    HMODULE module = LoadLibrary(c.file);
    ASSERT_NE(module, nullptr);
    CPlcInfo info;
    EXPECT_TRUE(info.CreateIndirect(module));
    // Everything below is read after the module has been released, so the description must hold
    // its own texts and not pointers into the plug-in.
    FreeLibrary(module);
    EXPECT_EQ(GetModuleHandle(c.file), nullptr) << "the description keeps no module loaded";

    EXPECT_EQ(info.GetProjectCode(), c.code);
    EXPECT_EQ(info.GetVersionWord(), c.versionWord);
    CString version;
    info.GetVersionStr(&version);
    EXPECT_EQ(version, c.versionText);
    EXPECT_EQ(info.GetName(), c.name);
    EXPECT_EQ(info.GetDLLVersion(), c.dllVersion);
    EXPECT_EQ(info.GetCompatibility(), c.compatibility);
    EXPECT_EQ(info.GetDLLName(), c.file);
    EXPECT_EQ(info.GetFullPath(), CString((win32::programFolder() + "/").c_str()));
    EXPECT_EQ(info.IsDProto(), c.doubleProtocol);
    EXPECT_EQ(info.IsTagSupported(), c.tags);
    EXPECT_EQ(info.IsOldTagSupported(), c.oldTags);
    EXPECT_EQ(info.IsSplTagImportSupported(), c.specialImport);
}

// The version text is not always derived from the word: the bare driver has 0x0500, with a low
// byte of 0, and still reports 2.13. The last plug-in has an unusable version, yet CreateIndirect
// succeeds and leaves code, word and version at zero.
INSTANTIATE_TEST_SUITE_P(
    Plugins, DescribePluginTest,
    ::testing::Values(
        PluginCase{"P32MPLC930.dll", 30, 0x1E40, "4.00", "Test Full Driver", "2.50", "TESTCLASS", 1, 1, 1, 1},
        PluginCase{"P32MPLC931.dll", 5, 0x0500, "2.13", "Test Bare Driver", "1.00", "", 0, 1, 0, 0},
        PluginCase{"P32MPLC933.dll", 0, 0x0000, "0.00", "Test Bad Version Driver", "1.00", "", 0, 1, 0, 0}));

struct SetVersionCase {
    const char* text;
    unsigned char code;
    WORD versionWord;
    const char* versionText;
};

class SetVersionTest : public ::testing::TestWithParam<SetVersionCase> {};

// The project code decides the packing. With code 1, "1.05" becomes 0x0105. With the other codes
// the major number takes the upper four bits of one byte: "2.13" is 2 * 16 + 13 = 45, or 0x2D.
// Empty or unreadable text gives 0 and reads back as "0.00".
TEST_P(SetVersionTest, VersionWordAndTextFromTheRegistryForm) {
    const SetVersionCase& c = GetParam();
    CPlcInfo info;
    info.SetVersion(c.text, c.code);
    EXPECT_EQ(info.GetVersionWord(), c.versionWord);
    CString text;
    info.GetVersionStr(&text);
    EXPECT_EQ(text, c.versionText);
}

INSTANTIATE_TEST_SUITE_P(Texts, SetVersionTest,
                         ::testing::Values(SetVersionCase{"1.05", 1, 0x0105, "1.05"},
                                           SetVersionCase{"4.00", 30, 0x0040, "4.00"},
                                           SetVersionCase{"2.13", 5, 0x002D, "2.13"},
                                           SetVersionCase{"", 30, 0x0000, "0.00"},
                                           SetVersionCase{"junk", 30, 0x0000, "0.00"}));

// Tag support is the one flag that starts out set.
TEST(PlcInfoTest, NewDescriptionDefaults) {
    CPlcInfo info;
    EXPECT_EQ(info.GetDLLName(), "");
    EXPECT_EQ(info.IsDProto(), 0);
    EXPECT_EQ(info.IsTagSupported(), 1);
    EXPECT_EQ(info.IsOldTagSupported(), 0);
    EXPECT_EQ(info.IsSplTagImportSupported(), 0);
}

struct DetailsCase {
    unsigned short code;
    const char* shortName;
    const char* longName;
};

class ProtocolTableTest : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(ProtocolTableTest, ShortAndLongNames) {
    const DetailsCase& c = GetParam();
    // Both strings start with a text, so the test can tell one that was cleared from one that was
    // left alone.
    CString shortName("old");
    CString longName("unchanged");
    CPlcInfo::GetDriverDetails(shortName, longName, c.code);
    EXPECT_EQ(shortName, c.shortName);
    EXPECT_EQ(longName, c.longName);
}

// From 40 up to 255 the number in these short names is the code less 18, so 126 gives MPLC108; 2,
// 28 and 30 do not follow that. Codes without a long name clear it, but 300, beyond a byte, clears
// the short name and leaves the long one untouched.
INSTANTIATE_TEST_SUITE_P(
    Codes, ProtocolTableTest,
    ::testing::Values(DetailsCase{126, "MPLC108", "Forth"}, DetailsCase{214, "MPLC196", "DORO CoDeSys"},
                      DetailsCase{2, "MPLC0", "Network"}, DetailsCase{28, "MPLC15", "A-B DH485"},
                      DetailsCase{30, "MPLC14", "Siemens 3964R"}, DetailsCase{40, "MPLC22", "K-M SUCOM A"},
                      DetailsCase{122, "MPLC104", ""}, DetailsCase{228, "MPLC210", "EIB TP  EIBT"},
                      DetailsCase{255, "MPLC237", ""}, DetailsCase{10, "", ""}, DetailsCase{0, "", ""},
                      DetailsCase{300, "", "unchanged"}));

}  // namespace
