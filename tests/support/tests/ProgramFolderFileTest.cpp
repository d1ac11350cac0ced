// A program folder file kept as it is: a program the test runs may change it,
// and the test leaves the folder as it found it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "testsupport/ProgramFolderFile.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace {

// A name of each test's own, which no other test writes, so that no lock is
// needed (ctest runs the cases side by side).
std::string ownName() {
    return std::string("ProgramFolderFileTest-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           ".ini";
}

std::filesystem::path inFolder() { return std::filesystem::path(win32::programFolder()) / ownName(); }

std::optional<std::string> contents() {
    std::ifstream in(inFolder(), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const std::string& text) { std::ofstream(inFolder(), std::ios::binary | std::ios::trunc) << text; }

TEST(ProgramFolderFileTest, AFileKeptAsItIsComesBackAsItWas) {
    const struct {
        const char* what;
        std::optional<std::string> before;
    } cases[] = {{"there", std::string("[Pavimo]\r\nZoomSize=2\r\n")}, {"absent", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(inFolder());
        if (c.before) put(*c.before);
        {
            testsupport::ProgramFolderFile kept(ownName(), testsupport::ProgramFolderFile::AsItIs{});
            EXPECT_EQ(contents(), c.before);  // untouched while kept
            put("[Pavimo]\r\nZoomSize=4\r\n");
        }
        EXPECT_EQ(contents(), c.before);
    }
    std::filesystem::remove(inFolder());
}

// Tests that only keep the main INI file run beside tests that read it: one
// left as it was is not written again, so no reader meets it half written.
TEST(ProgramFolderFileTest, AFileKeptAndLeftAsItIsIsNotWrittenAgain) {
    put("[Pavimo]\r\nZoomSize=2\r\n");
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(inFolder(), long_ago);
    { const testsupport::ProgramFolderFile kept(ownName(), testsupport::ProgramFolderFile::AsItIs{}); }
    EXPECT_EQ(std::filesystem::last_write_time(inFolder()), long_ago);
    EXPECT_EQ(contents(), "[Pavimo]\r\nZoomSize=2\r\n");
    std::filesystem::remove(inFolder());
}

// A user's own settings leave the shipped file as it is, and go with the test.
TEST(ProgramFolderFileTest, AUserCopyGoesToTheUsersSettingsFolderForTheTestsTime) {
    put("[Pavimo]\r\nZoomSize=2\r\n");
    const std::filesystem::path copy = std::filesystem::path(win32::userSettingsFolder()) / ownName();
    {
        const testsupport::UserCopy user(ownName(), "[Pavimo]\r\nZoomSize=4\r\n");
        EXPECT_EQ(std::filesystem::path(user.path()), copy);
        EXPECT_EQ(contents(), "[Pavimo]\r\nZoomSize=2\r\n");
        std::ifstream in(copy, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Pavimo]\r\nZoomSize=4\r\n");
    }
    EXPECT_FALSE(std::filesystem::exists(copy));
    std::filesystem::remove(inFolder());
}

}  // namespace
