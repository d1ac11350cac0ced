// A test program run from a program folder of its own: it holds the build's
// files, and what it replaces or removes there stays out of the build's
// folder, which the tests that read the shipped files use meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testsupport/ProgramFolderFile.h"
#include "win32/path.h"

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OwnProgramFolder, HoldsTheBuildsFilesAndKeepsWhatATestChangesToItself) {
    const fs::path build = PAV_BUILD_PROGRAM_FOLDER;
    const fs::path own = win32::programFolder();
    ASSERT_FALSE(fs::equivalent(own, build)) << "ctest runs the program from a folder of its own";
    EXPECT_TRUE(fs::equivalent(fs::current_path(), own)) << "and in it, as it runs the others in theirs";
    const std::string shipped = contentsOf(build / "test-fonts.conf");
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(contentsOf(own / "test-fonts.conf"), shipped);
    EXPECT_TRUE(fs::exists(own / "P32PAVUTIL1.so")) << "the libraries and plug-ins are there";
    {
        const testsupport::ProgramFolderFile replaced("test-fonts.conf", "replaced");
        EXPECT_EQ(contentsOf(own / "test-fonts.conf"), "replaced");
        EXPECT_EQ(contentsOf(build / "test-fonts.conf"), shipped);
        const testsupport::ProgramFolderFile removed("P32PAVUTIL1.so");
        EXPECT_FALSE(fs::exists(own / "P32PAVUTIL1.so"));
        EXPECT_TRUE(fs::exists(build / "P32PAVUTIL1.so"));
    }
    EXPECT_EQ(contentsOf(own / "test-fonts.conf"), shipped);
    EXPECT_EQ(contentsOf(build / "test-fonts.conf"), shipped);
}

}  // namespace
