/*
 * Checks the order in which a side program is looked for: the registered value, then the names in
 * the program folder, then nothing. Each test puts its files in a temporary folder and passes that
 * folder explicitly, so the folder of the running test program plays no part.
 */
#include "sideprograms/SideProgramPath.h"

#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"
#include "win32/registry.h"

namespace {

constexpr const char* kKey = "Software\\Quen\\MirSSFDC";

class SideProgramPathTest : public ::testing::Test {
protected:
    // A registry key outlives the test object, so a value left behind would win over the folder in
    // the next test.
    void TearDown() override { RegDeleteTree(HKEY_LOCAL_MACHINE, kKey); }

    static void registerPath(const std::string& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kKey, &key), ERROR_SUCCESS);
        RegSetValueEx(key, "FullPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                      static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }

    testsupport::TempFolder folder_;
};

TEST_F(SideProgramPathTest, WithoutTheRegistryValueTheProgramIsFoundInTheProgramFolder) {
    const std::string program = folder_.write("MirSSFDC", "#!/bin/sh\n").string();
    EXPECT_EQ(sideprograms::SideProgramPath(kKey, {"MirSSFDC"}, folder_.path().string()), program);
    // Windows names are matched whatever their case.
    EXPECT_EQ(sideprograms::SideProgramPath(kKey, {"mirssfdc"}, folder_.path().string()), program);
}

TEST_F(SideProgramPathTest, TheRegisteredPathWins) {
    using sideprograms::MissingRegistered;
    const std::string beside = folder_.write("MirSSFDC", "#!/bin/sh\n").string();
    const std::string installed = folder_.write("installed/card program", "#!/bin/sh\n").string();
    const std::string gone = (folder_.path() / "gone").string();
    // A registered file that is not there is the caller's to report, or,
    // when asked, passed over for the one in the folder.
    const struct {
        std::string value;
        MissingRegistered missing;
        std::string chosen;
    } cases[] = {{installed, MissingRegistered::Report, installed}, {installed, MissingRegistered::PassOver, installed},
                 {gone, MissingRegistered::Report, gone},           {gone, MissingRegistered::PassOver, beside},
                 {"", MissingRegistered::Report, beside}};
    // Each round overwrites the same value. In the last one the value exists but is empty, which
    // counts as no registration, so even Report goes on to the folder.
    for (const auto& c : cases) {
        registerPath(c.value);
        EXPECT_EQ(sideprograms::SideProgramPath(kKey, {"MirSSFDC"}, folder_.path().string(), c.missing), c.chosen)
            << c.value;
    }
}

TEST_F(SideProgramPathTest, TheFirstNameFoundInTheFolderIsTaken) {
    const std::string card = folder_.write("MirSSFDC", "#!/bin/sh\n").string();
    // MirLoad is preferred but not there yet, so the second name is taken. Once it is written, the
    // same call answers MirLoad.
    EXPECT_EQ(sideprograms::SideProgramPath(kKey, {"MirLoad", "MirSSFDC"}, folder_.path().string()), card);
    const std::string loader = folder_.write("MirLoad", "#!/bin/sh\n").string();
    EXPECT_EQ(sideprograms::SideProgramPath(kKey, {"MirLoad", "MirSSFDC"}, folder_.path().string()), loader);
}

TEST_F(SideProgramPathTest, NothingWhenNeitherIsThere) {
    EXPECT_EQ(sideprograms::SideProgramPath(kKey, {"MirSSFDC"}, folder_.path().string()), "");
    // A name with a folder in it never leads out of the program folder.
    folder_.write("sub/MirSSFDC", "x");
    // The file does exist at this path, so the empty answer comes from refusing the name and not
    // from a failed search.
    EXPECT_EQ(sideprograms::SideProgramPath(kKey, {"sub/MirSSFDC"}, folder_.path().string()), "");
    EXPECT_EQ(sideprograms::SideProgramPath(kKey, {".."}, folder_.path().string()), "");
}

}  // namespace
