// The dictionary's controller driver over the driver manager's test plug-in
// (P32MPLC930: addresses "D<n>", formats BIT 1, WORD 2, ASCII 3), and the
// string class.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "TagDatabaseFixture.h"
#include "mdb/CStringEx.h"
#include "mdb/MDCPlcMgr.h"
#include "mec/MECPlcDriver.h"
#include "win32/module.h"
#include "win32/path.h"

namespace {

using mdbtest::MessageLog;

constexpr const char* kPlugin = "P32MPLC930.dll";

TEST(ControllerDriverTest, LoadsOnlyControllerPluginsOfTheProgramFolder) {
    const std::string inFolder = win32::joinPath(win32::programFolder(), "P32MPLC930.so");
    const std::string refused[] = {"../P32MPLC930.dll", inFolder, "MDB.dll", "libplatform_afx.so",
                                   "P32MPLC999.dll", "P32MPLC93.dll", "P32MPLC930.dll.txt"};
    for (const std::string& name : refused) {
        MessageLog messages;
        MDCPlcMgr manager;
        EXPECT_EQ(manager.LoadDriver(CString(name.c_str())), 0) << name;
        EXPECT_EQ(manager.HasValidDriver(), 0) << name;
        EXPECT_EQ(messages.texts,
                  std::vector<std::string>{"The Controller Dll " + name + " is not found in Application Directory"});
    }
    for (const char* name : {"P32MPLC930.dll", "p32mplc930.DLL", "P32MPLC930", "P32MPLC930.so"}) {
        MessageLog messages;
        MDCPlcMgr manager;
        EXPECT_EQ(manager.LoadDriver(CString(name)), 1) << name;
        EXPECT_EQ(manager.HasValidDriver(), 1) << name;
        EXPECT_TRUE(messages.texts.empty()) << name;
    }
}

TEST(ControllerDriverTest, AnEmptyNameOrNoDriverGivesZeroQuietly) {
    MessageLog messages;
    MDCPlcMgr manager;
    EXPECT_EQ(manager.LoadDriver(CString("")), 0);
    EXPECT_EQ(manager.HasValidDriver(), 0);
    EXPECT_EQ(manager.GetDriver(), nullptr);
    CString text = "unchanged";
    uPLCADR address{};
    unsigned short format = 77;
    EXPECT_EQ(manager.GetLogicalAddress(text, &address), 0);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(manager.SetTagAndDataFormat("D1", 2, &address), 0);
    EXPECT_EQ(manager.GetDataFormat(format, &address), 0);
    EXPECT_EQ(format, 77);
    EXPECT_EQ(manager.GetModelIDandNameArrays(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(messages.texts.empty());
}

class LoadedDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(manager_.LoadDriver(CString(kPlugin)), 1);
        manager_.InitPLCDriver(&address_, 20);
    }
    WORD lastFormatSet() {
        auto probe = reinterpret_cast<WORD (*)()>(GetProcAddress(manager_.GetDriver()->GetHandle(), "TestLastDataFormatSet"));
        return probe != nullptr ? probe() : 0xFFFF;
    }

    MDCPlcMgr manager_;
    uPLCADR address_{};
};

TEST_F(LoadedDriverTest, InitPreparesTheSetupForTheModel) {
    uPLCSETUP setup{};
    EXPECT_EQ(manager_.GetPlcSetup(&setup), 1);
    WORD model = 0;
    std::memcpy(&model, reinterpret_cast<const BYTE*>(&setup) + 1, sizeof model);
    EXPECT_EQ(model, 20);
}

TEST_F(LoadedDriverTest, AddressesAndFormatsGoThroughThePlugin) {
    ASSERT_NE(manager_.SetTagAndDataFormat("D12", 3, &address_), 0);
    EXPECT_EQ(lastFormatSet(), 3);
    CString text;
    EXPECT_NE(manager_.GetLogicalAddress(text, &address_), 0);
    EXPECT_EQ(text, "D12");
    unsigned short format = 0;
    EXPECT_NE(manager_.GetDataFormat(format, &address_), 0);
    EXPECT_EQ(format, 2);
    EXPECT_NE(manager_.GetDataFormatIdFromString(format, "ASCII"), 0);
    EXPECT_EQ(format, 3);
    CString name;
    EXPECT_NE(manager_.GetDataFormatStringFromId(1, name), 0);
    EXPECT_EQ(name, "BIT");
    EXPECT_NE(manager_.GetPreferredDataFormat(format, &address_), 0);
    EXPECT_EQ(format, 2);
    EXPECT_EQ(manager_.IsASCIIDataFormat(&address_), 0);
    EXPECT_EQ(manager_.IsValidAddressAndDataFormat(&address_, 7), 7);
    EXPECT_EQ(manager_.GetModelIDandNameArraysDirect(nullptr, nullptr, nullptr),
              manager_.GetModelIDandNameArrays(nullptr, nullptr, nullptr));
}

TEST_F(LoadedDriverTest, AnAddressTextOver49BytesIsRefusedUncut) {
    const std::string longest = "D" + std::string(46, '0') + "12";
    ASSERT_EQ(longest.size(), 49u);
    EXPECT_NE(manager_.SetTagAndDataFormat(longest.c_str(), 1, &address_), 0);
    const std::string tooLong = longest + "3";
    EXPECT_EQ(manager_.SetTagAndDataFormat(tooLong.c_str(), 3, &address_), 0);
    EXPECT_EQ(lastFormatSet(), 1) << "the plug-in never saw the text";
}

TEST(ControllerDriverTest, AModuleLoadedElsewhereStaysLoaded) {
    HMODULE module = LoadLibrary(kPlugin);
    ASSERT_NE(module, nullptr);
    {
        MDCPlcMgr manager;
        EXPECT_EQ(manager.LoadDriver(module), 1);
        EXPECT_EQ(manager.HasValidDriver(), 1);
        CString text;
        uPLCADR address{};
        manager.InitPLCDriver(&address, 10);
        EXPECT_NE(manager.SetTagAndDataFormat("D5", 2, &address), 0);
        EXPECT_NE(manager.GetLogicalAddress(text, &address), 0);
        EXPECT_EQ(text, "D5");
    }
    EXPECT_NE(GetProcAddress(module, "TestLastDataFormatSet"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(CStringExTest, FormatsNumbersInEachBase) {
    struct Case {
        void (CStringEx::*set)(int);
        int value;
        const char* text;
    };
    const Case cases[] = {
        {&CStringEx::SetInt, -7, "-7"},
        {&CStringEx::SetInt, 0, "0"},
        {&CStringEx::SetInt, -2147483647 - 1, "-2147483648"},
        {&CStringEx::SetHex, 255, "ff"},
        {&CStringEx::SetHex, -1, "ffffffff"},
        {&CStringEx::SetOct, 8, "10"},
        {&CStringEx::SetOct, -1, "37777777777"},
        {&CStringEx::SetBin, 5, "101"},
        {&CStringEx::SetBin, 0, "0"},
        {&CStringEx::SetBin, -2147483647 - 1, "10000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        CStringEx text = "old";
        (text.*c.set)(c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(CStringExTest, ReadsLeadingNumbers) {
    struct Case {
        const char* text;
        int integer;
        double real;
    };
    const Case cases[] = {
        {"abc", 0, 0.0}, {"", 0, 0.0}, {" 42x", 42, 42.0}, {"-12.5e1", -12, -125.0},
        {"+7", 7, 7.0},  {"99999999999", 2147483647, 99999999999.0}, {"-99999999999", -2147483647 - 1, -99999999999.0},
    };
    for (const Case& c : cases) {
        const CStringEx text = c.text;
        EXPECT_EQ(text.GetInt(), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(text.GetDouble(), c.real) << c.text;
    }
}

TEST(CStringExTest, ScanReadsWhatTheFormatAsksFor) {
    const CStringEx text = "12 34";
    int first = 0, second = 0;
    EXPECT_EQ(text.Scan("%d", &first), 1);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(text.Scan("%d %d", &first, &second), 2);
    EXPECT_EQ(second, 34);
    EXPECT_EQ(CStringEx("").Scan("%d", &first), 0) << "end of text is no value";
    EXPECT_EQ(CStringEx("x").Scan("%d", &first), 0);
}

}  // namespace
