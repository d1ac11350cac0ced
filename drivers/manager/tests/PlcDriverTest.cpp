/*
 * Tests the wrapper that loads PLC plug-in modules, by file name, code or description, and passes
 * calls on to their exports. LoadDriver chooses the current module, later calls go to that one,
 * and FreeDrivers lets go of what the wrapper loaded. One plug-in answers with recognisable values
 * and a bare one shows the wrapper's defaults. Exports made for the tests, fetched with
 * GetProcAddress, report what the plug-in received or how often it was asked. Those counts live in
 * the plug-in itself, so exact numbers hold only when it starts freshly loaded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "mec/CPlcInfo.h"
#include "mec/MECPlcDriver.h"
#include "win32/module.h"

namespace {

constexpr const char* kFullPlugin = "P32MPLC930.dll";
// Loads and counts as valid, yet the calls tested on it give the same defaults as having no
// module.
constexpr const char* kBarePlugin = "P32MPLC931.dll";
// Naming this file leaves the wrapper invalid, just as a missing file does.
constexpr const char* kNotAModule = "P32MPLC932.dll";

// Every wrapper of a test releases what it loaded, so each test starts with
// no plug-in module loaded.
class PlcDriverTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Must come before the two checks. GetModuleHandle adds no reference, so null means that
        // every reference to the module is gone.
        driver.FreeDrivers();
        EXPECT_EQ(GetModuleHandle(kFullPlugin), nullptr);
        EXPECT_EQ(GetModuleHandle(kBarePlugin), nullptr);
    }
    MECPlcDriver driver;
};

TEST_F(PlcDriverTest, MissingOrBrokenFileLeavesNoDriver) {
    for (const char* file : {"P32MPLC999.dll", kNotAModule}) {
        // TRUE says only that a name was accepted; whether a module stands behind it is told by
        // IsValid. An empty name is the case that gives FALSE.
        EXPECT_TRUE(driver.LoadDriver(CString(file))) << file;
        EXPECT_FALSE(driver.IsValid()) << file;
        EXPECT_FALSE(driver.InitPlcDefaults(nullptr, nullptr, nullptr, nullptr, 0));
        EXPECT_TRUE(driver.CanCloseDialog(nullptr));
        EXPECT_EQ(driver.GetPlcType(), 0);
    }
    EXPECT_FALSE(driver.LoadDriver(CString("")));
    EXPECT_FALSE(driver.IsValid());
}

TEST_F(PlcDriverTest, SamePathLoadsOnceAndInitialisesOnce) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    ASSERT_TRUE(driver.IsValid());
    const HINSTANCE first = driver.GetHandle();
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    // An equal handle alone would not prove a single load, since loading a module twice gives the
    // same handle. The count below settles it.
    EXPECT_EQ(driver.GetHandle(), first);
    // The plug-in counts its initialisations: the load ran it once, this call
    // is the second.
    EXPECT_EQ(driver.DoSpecialInit(), 2);
}

TEST_F(PlcDriverTest, KeysDifferingInCaseHoldOneReferenceEach) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    // The wrapper compares names with case, while the module is found regardless of it. The second
    // spelling therefore becomes a new entry for the same module and runs its initialisation
    // again; the call below makes it three.
    ASSERT_TRUE(driver.LoadDriver(CString("p32mplc930.DLL")));
    EXPECT_EQ(driver.DoSpecialInit(), 3) << "two cache entries, two loads";
    driver.FreeDrivers();
    EXPECT_EQ(GetModuleHandle(kFullPlugin), nullptr) << "both references released";
}

TEST_F(PlcDriverTest, FailedLoadIsCachedUntilFreed) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    ASSERT_TRUE(driver.LoadDriver(CString("P32MPLC998.dll")));
    // The failed name has become the current one, so the wrapper is invalid although the full
    // plug-in was loaded before. Choosing that name again brings it back.
    EXPECT_FALSE(driver.IsValid());
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    EXPECT_TRUE(driver.IsValid()) << "switching back to a cached module";
}

TEST_F(PlcDriverTest, WrapperWithoutModuleGivesEveryDefault) {
    // The null entry must come first: it stands for a wrapper that has loaded nothing, and after
    // the second turn the bare plug-in is current.
    for (const char* file : {static_cast<const char*>(nullptr), kBarePlugin}) {
        if (file != nullptr) {
            ASSERT_TRUE(driver.LoadDriver(CString(file)));
        }
        SCOPED_TRACE(file != nullptr ? file : "no module");
        // Validity is the one answer that differs between the two turns. All the calls below must
        // give the same default in both.
        EXPECT_EQ(driver.IsValid(), file != nullptr);
        EXPECT_TRUE(driver.IsTagSupported());
        EXPECT_TRUE(driver.IsContinuousRDASupported());
        EXPECT_TRUE(driver.CanCloseDialog(nullptr));
        EXPECT_TRUE(driver.IsGenericTagImportSupported());
        EXPECT_FALSE(driver.IsOldTagSupported());
        EXPECT_FALSE(driver.IsSplTagImportSupported());
        EXPECT_FALSE(driver.Is64LEDUsed());
        EXPECT_FALSE(driver.IsTagArray());
        EXPECT_FALSE(driver.SupportsPropPages());
        EXPECT_FALSE(driver.IsDprotoAddFileSupported());
        EXPECT_FALSE(driver.IsDProtoSupported());
        EXPECT_EQ(driver.ProxyToDll(0), 0);
        EXPECT_EQ(driver.GetSizeofP32Tag(), 0);
        EXPECT_EQ(driver.GetModelNumber(nullptr, CString("Alpha")), 0);
        EXPECT_FALSE(driver.AfterPrjLoadAndUpload(nullptr, 0));
        uPLCADR adr{};
        unsigned short id = 77;
        EXPECT_FALSE(driver.GetDataFormat(id, &adr));
        // A failed call must leave the caller's variables alone, which the odd starting values 77
        // and "kept" make visible.
        EXPECT_EQ(id, 77) << "id untouched";
        EXPECT_FALSE(driver.GetDataFormatIdFromString(id, CString("BIT")));
        CString name("kept");
        EXPECT_FALSE(driver.GetDataFormatStringFromId(1, name));
        void* tags = &adr;
        LONG count = 0;
        EXPECT_FALSE(driver.ExpParseCustomTagFile1(nullptr, nullptr, &tags, 0, &count, nullptr, 0));
        EXPECT_EQ(tags, &adr);
        // With no export to ask, the factor comes back as it went in.
        EXPECT_EQ(driver.ValidateScaleFac(SCALE_NUMERATOR, nullptr, 1234, &adr), 1234u);
        EXPECT_FALSE(driver.DoPlc(nullptr, 0, nullptr, nullptr, nullptr, 0, 0));
    }
}

TEST_F(PlcDriverTest, DriverNameAndKind) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    CString name;
    ASSERT_TRUE(driver.GetDriverName(name));
    EXPECT_EQ(name, "Test Full Driver");
    ASSERT_TRUE(driver.GetDLLName(name));
    EXPECT_EQ(name, "P32MPLC930.dll");
    // The same code 30 finds this plug-in when a driver is loaded by number.
    EXPECT_EQ(driver.GetPlcType(), 30);
    EXPECT_FALSE(driver.IsTerminalEmulator());
    EXPECT_TRUE(driver.IsRDAPermitted());
    EXPECT_FALSE(driver.IsInternalDriver());
    EXPECT_TRUE(driver.SupportsPropPages());
    EXPECT_TRUE(driver.IsDprotoAddFileSupported());
    EXPECT_TRUE(driver.IsDProtoSupported());
}

TEST_F(PlcDriverTest, CapabilityWordOfThePlugin) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    // Five of these seven answers are the opposite of the wrapper's defaults, so they can only
    // come from the plug-in. IsTagSupported and IsTagArray agree with the default.
    EXPECT_TRUE(driver.IsOldTagSupported());
    EXPECT_TRUE(driver.IsTagSupported());
    EXPECT_TRUE(driver.IsSplTagImportSupported());
    EXPECT_TRUE(driver.Is64LEDUsed());
    EXPECT_FALSE(driver.IsTagArray());
    EXPECT_FALSE(driver.IsContinuousRDASupported());
    EXPECT_FALSE(driver.IsGenericTagImportSupported());
}

TEST_F(PlcDriverTest, ForwardsValuesInTheirOrder) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    uPLCADR adr{};
    EXPECT_EQ(driver.IsFormatSupported(nullptr, 1, &adr, 2, 3), 6);
    // The plug-in makes a decimal digit of each number, so 4 and 5 give 45, and swapped arguments
    // would give 54. The sum above, 1 + 2 + 3 = 6, shows only that all three arrive.
    EXPECT_EQ(driver.IsReadWriteSupported(nullptr, 4, &adr, 5), 45);
    EXPECT_EQ(driver.IsNumericBaseSupported(nullptr, 1, 2, &adr, 3), 123);
    EXPECT_EQ(driver.IsSignedUnsignedSupported(nullptr, 3, &adr, 2, 1), 321);
    EXPECT_EQ(driver.IsFixedPointSupported(nullptr, 1, &adr, 1, 2), 112);
    EXPECT_EQ(driver.IsScalingSupported(nullptr, 9, &adr, 8), 98);
    EXPECT_EQ(driver.InitTagSetupDefaults(nullptr, nullptr, nullptr, nullptr), 7);
    EXPECT_EQ(driver.InitForth(CString("")), 2) << "an empty path goes as a null pointer";
    EXPECT_EQ(driver.InitForth(CString("forth.ini")), 3);
    EXPECT_FALSE(driver.CanCloseDialog(nullptr));
    EXPECT_EQ(driver.GetSizeofP32Tag(), 1437);

    CString ip;
    ASSERT_TRUE(driver.GetPLCNodeStringAsIP(nullptr, ip));
    EXPECT_EQ(ip, "10.0.0.7");

    // The plug-in reads the address number from offset 2, so 12 there becomes "D12". The longer
    // overload adds its three numbers behind slashes.
    adr.bytes[2] = 12;
    char text[64] = "untouched";
    ASSERT_TRUE(driver.GetLogicalAddress(text, nullptr, &adr));
    EXPECT_STREQ(text, "D12");
    ASSERT_TRUE(driver.GetLogicalAddress(text, nullptr, &adr, 1, 2, 3, nullptr));
    EXPECT_STREQ(text, "D12/1/2/3");

    sMPIFEATURESET features{3, 9};
    ASSERT_TRUE(driver.SetMPIFeatureSet(features));
    DWORD received[2] = {};
    // GetProcAddress returns a general function pointer, so it is cast to the export's real
    // signature before the call. The export hands back the two words the plug-in last received, in
    // order.
    reinterpret_cast<void (*)(DWORD*)>(GetProcAddress(driver.GetHandle(), "TestLastMpiWords"))(received);
    EXPECT_EQ(received[0], 3u);
    EXPECT_EQ(received[1], 9u);
}

TEST_F(PlcDriverTest, ChecksumsOnlyForTheQmoveDriver) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    DWORD sum = 0;
    SHORT extra = 0;
    // These three calls are meant for particular drivers. The full plug-in, with code 30, is none
    // of them, so each is refused with FALSE.
    EXPECT_FALSE(driver.GetQEMCheckSum(nullptr, &sum, &extra));
    EXPECT_EQ(sum, 0u) << "the export is not called for project code 30";
    EXPECT_FALSE(driver.SetPLCParamData(nullptr, 0, nullptr)) << "not a parameter-data driver";
    EXPECT_FALSE(driver.ParseTagsFromAdditionalFile(nullptr, nullptr, nullptr, nullptr)) << "not CoDeSys";
}

TEST_F(PlcDriverTest, CustomTagFileFallsBackToTheExtendedExport) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    int array = 0;
    void* tags = &array;
    LONG count = 0;
    ASSERT_TRUE(driver.ExpParseCustomTagFile1(nullptr, nullptr, &tags, 0, &count, nullptr, 0));
    // The plug-in reports 100 plus the flag it was given: flag 0 gives 100 here, and the 5 passed
    // below gives 105.
    EXPECT_EQ(count, 100) << "called with flag 0";
    EXPECT_EQ(tags, &array);
    ASSERT_TRUE(driver.ExpParseCustomTagFileExt(nullptr, nullptr, &tags, 0, &count, 5));
    EXPECT_EQ(count, 105);
}

// Reads the plug-in's own count of name look-ups. The full plug-in must be current, because the
// address found is called at once.
int formatIdLookups(const MECPlcDriver& driver) {
    return reinterpret_cast<int (*)()>(GetProcAddress(driver.GetHandle(), "TestFormatIdLookups"))();
}

TEST_F(PlcDriverTest, FormatNamesAreCachedWhenTheyNameSomething) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    unsigned short id = 99;
    ASSERT_TRUE(driver.GetDataFormatIdFromString(id, CString("WORD")));
    EXPECT_EQ(id, 2);
    ASSERT_TRUE(driver.GetDataFormatIdFromString(id, CString("WORD")));
    EXPECT_EQ(formatIdLookups(driver), 1) << "the second answer came from the cache";

    ASSERT_TRUE(driver.GetDataFormatIdFromString(id, CString("NOSUCH")));
    // An unknown name still succeeds, with id 0. Such an answer is not cached, so asking twice
    // raises the count from 1 to 3.
    EXPECT_EQ(id, 0);
    ASSERT_TRUE(driver.GetDataFormatIdFromString(id, CString("NOSUCH")));
    EXPECT_EQ(formatIdLookups(driver), 3) << "an unknown name is asked again";

    CString name;
    ASSERT_TRUE(driver.GetDataFormatStringFromId(1, name));
    EXPECT_EQ(name, "BIT");
    ASSERT_TRUE(driver.GetDataFormatStringFromId(9, name));
    // An unknown id likewise succeeds and gives an empty name.
    EXPECT_EQ(name, "");

    // Reselecting the module empties the cache.
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    ASSERT_TRUE(driver.GetDataFormatIdFromString(id, CString("WORD")));
    // The count goes on from 3 to 4. The module was therefore not loaded afresh, but the cached
    // "WORD" is gone and had to be asked for again.
    EXPECT_EQ(formatIdLookups(driver), 4);
}

TEST_F(PlcDriverTest, BitFormatIsRecognisedByName) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    uPLCADR adr{};
    // The first bytes hold the format id. The plug-in names 1 "BIT" and gives "WORD" the id 2, so
    // only the first address counts as a bit.
    adr.bytes[0] = 1;
    EXPECT_TRUE(driver.IsBitDataFormat(&adr));
    adr.bytes[0] = 2;
    EXPECT_FALSE(driver.IsBitDataFormat(&adr));
}

TEST_F(PlcDriverTest, TagBindingKeepsAnAsciiFormat) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    struct Case {
        const char* format;
        WORD expectedFormat;
    } cases[] = {{"ASCII", 3}, {"BIT", 2}, {"NOSUCH", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        uPLCADR adr{};
        ASSERT_TRUE(driver.SetTagAndDataFormat(CString("D40"), CString(c.format), nullptr, &adr));
        WORD format = 0;
        WORD number = 0;
        // The plug-in keeps the format in bytes 0 and 1 and the number in bytes 2 and 3. Copying
        // them out avoids reading a byte array through a pointer of another type.
        std::memcpy(&format, adr.bytes, 2);
        std::memcpy(&number, adr.bytes + 2, 2);
        EXPECT_EQ(format, c.expectedFormat);
        EXPECT_EQ(number, 40);
    }
    uPLCADR adr{};
    EXPECT_FALSE(driver.SetTagAndDataFormat(CString("not an address"), 2, nullptr, &adr));
    EXPECT_EQ(driver.UpdateFieldFromTagDb(CString("D7"), CString("WORD"), nullptr, &adr), 2);
}

TEST_F(PlcDriverTest, ModelNumberByName) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    EXPECT_EQ(driver.GetModelNumber(nullptr, CString("Alpha")), 10);
    EXPECT_EQ(driver.GetModelNumber(nullptr, CString("Beta")), 20);
    // A name the plug-in does not know gives 1, whereas a wrapper without the export gives 0.
    EXPECT_EQ(driver.GetModelNumber(nullptr, CString("beta")), 1) << "names compare case-sensitively";
    EXPECT_EQ(driver.GetModelNumber(nullptr, CString("Gamma")), 1);
}

TEST_F(PlcDriverTest, ScaleFactorTakesThePluginsNormalForm) {
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    // The changed value shows that the plug-in's answer is returned; the default would hand back
    // 1234.
    EXPECT_EQ(driver.ValidateScaleFac(SCALE_NUMERATOR, nullptr, 1234, nullptr), 1230u);
}

TEST_F(PlcDriverTest, LoadingByDescriptionAndByCode) {
    // The cast picks the overload, since a bare nullptr would not say which pointer type is meant.
    EXPECT_FALSE(driver.LoadDriver(static_cast<CPlcInfo*>(nullptr)));
    CPlcInfo empty;
    EXPECT_FALSE(driver.LoadDriver(&empty));

    ASSERT_TRUE(driver.LoadDriver(static_cast<unsigned short>(30)));
    ASSERT_TRUE(driver.IsValid());
    EXPECT_EQ(driver.GetPlcType(), 30);
    const HINSTANCE current = driver.GetHandle();
    EXPECT_FALSE(driver.LoadDriver(static_cast<unsigned short>(77))) << "no such driver installed";
    EXPECT_FALSE(driver.LoadDriver(static_cast<CPlcInfo*>(nullptr)));
    // This differs from loading by file name, where a file that cannot be loaded still replaces
    // the current driver and leaves the wrapper invalid.
    EXPECT_EQ(driver.GetHandle(), current) << "failed look-ups leave the current driver";
}

TEST_F(PlcDriverTest, FixedDriverFilesAreLookedForInTheProgramFolder) {
    struct Case {
        const char* file;
        std::function<BOOL()> load;
    } cases[] = {{"P32MPANEL.DLL", [&] { return driver.LoadSysVarDriver(); }},
                 {"P32MPLC089.DLL", [&] { return driver.LoadInternalDriver(); }},
                 {"P32MPLC204.DLL", [&] { return driver.LoadInternalMemoryBufferDriver(); }},
                 {"P32MPLC108.DLL", [&] { return driver.LoadForthDriver(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Loaded again on every turn, because a fixed driver that was present may have become
        // current in the turn before.
        ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
        const HINSTANCE current = driver.GetHandle();
        // Real drivers may lie in the program folder beside the tests.
        const bool present = !win32::locateModuleFile(c.file).empty();
        // The expected result depends on the machine: the file is looked up first, and both
        // outcomes count as correct.
        EXPECT_EQ(c.load(), present ? TRUE : FALSE);
        if (!present) {
            EXPECT_EQ(driver.GetHandle(), current) << "a file not found leaves the current driver";
        }
    }
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    EXPECT_FALSE(driver.LoadInternalDriver(90u));
    EXPECT_TRUE(driver.IsValid());
    // Code 175 leads to a file with another number, 196. This path returns TRUE even when the file
    // is absent, so the next line compares validity with its presence.
    EXPECT_TRUE(driver.LoadInternalDriver(175u)) << "by file name P32MPLC196.dll";
    EXPECT_EQ(driver.IsValid(), !win32::locateModuleFile("P32MPLC196.dll").empty());
}

TEST_F(PlcDriverTest, SetupBlockLivesWithTheWrapper) {
    uPLCSETUP setup{};
    setup.bytes[0] = 0xAB;
    uPLCSETUP out{};
    out.bytes[0] = 0x11;
    EXPECT_FALSE(driver.GetPlcSetup(&out));
    // The marker 0x11 shows that a failed read writes nothing to the caller's block.
    EXPECT_EQ(out.bytes[0], 0x11);
    EXPECT_EQ(driver.GetPlcSetupPtr(), nullptr);

    // Storing the block needs no module, as none has been loaded yet.
    ASSERT_TRUE(driver.SetPlcSetup(&setup));
    ASSERT_TRUE(driver.LoadDriver(CString(kFullPlugin)));
    driver.FreeDrivers();
    ASSERT_TRUE(driver.GetPlcSetup(&out));
    EXPECT_EQ(out.bytes[0], 0xAB) << "kept across loads and FreeDrivers";

    MECPlcDriver copy(driver);
    ASSERT_NE(copy.GetPlcSetupPtr(), nullptr);
    EXPECT_NE(copy.GetPlcSetupPtr(), driver.GetPlcSetupPtr()) << "a copy has a block of its own";
    // Writes through the copy's pointer; if the two wrappers shared one block, the original would
    // now read 0x01 in place of 0xAB.
    copy.GetPlcSetupPtr()->bytes[0] = 0x01;
    ASSERT_TRUE(driver.GetPlcSetup(&out));
    EXPECT_EQ(out.bytes[0], 0xAB);
}

TEST_F(PlcDriverTest, OutsideModuleIsNeverReleased) {
    HMODULE module = LoadLibrary(kFullPlugin);
    ASSERT_NE(module, nullptr);
    {
        // The module is handed over in both ways, through the constructor and through SetDriver.
        // The inner block ends before the check, so the destructors have run as well as
        // FreeDrivers.
        MECPlcDriver outside(module);
        EXPECT_TRUE(outside.IsValid());
        outside.FreeDrivers();
        MECPlcDriver set;
        set.SetDriver(module);
        set.FreeDrivers();
    }
    EXPECT_EQ(GetModuleHandle(kFullPlugin), module);
    // Gives back the test's own reference; without this, TearDown would still find the module
    // loaded.
    FreeLibrary(module);
}

}  // namespace
