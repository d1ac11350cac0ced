// Side files of a project: SVG page file names, the list file and the
// clean-up that spares files of the user, card side files, and the empty
// image metafile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/project/ProjectSideFiles.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class ProjectSideFilesTest : public ::testing::Test {
protected:
    // The functions under test take the folder as a plain string, here with its closing slash.
    std::string Folder() { return folder.path().string() + "/"; }
    // No test creates this file. Its path serves to give the stem "Line1" from which the side
    // files get their names.
    std::string Document() { return Folder() + "Line1.ppr"; }
    void Touch(const std::string& name) { std::ofstream(folder.path() / name) << "x"; }
    bool Exists(const std::string& name) { return fs::exists(folder.path() / name); }
    std::string Read(const std::string& name) {
        std::ifstream in(folder.path() / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    testsupport::TempFolder folder;
    // Page 7 and the alarm page hold ovals; page 2 none.
    std::vector<SvgPage> pages{{32819, true}, {2, false}, {7, true}};
};

TEST_F(ProjectSideFilesTest, PageFileNamesAndTheListFile) {
    // An ordinary page number is padded to three digits, so 7 becomes P007 and 123 stays P123. The
    // high number 32819 is not written out but becomes SP7.
    EXPECT_EQ(GetSvgPageFileName("C:\\Plants\\Line1.ppr", 7), "Line1P007.svg");
    EXPECT_EQ(GetSvgPageFileName("C:\\Plants\\Line1.ppr", 32819), "Line1SP7.svg");
    EXPECT_EQ(GetSvgPageFileName("Line1.ppr", 123), "Line1P123.svg");

    Touch("Line1P001.svg");
    Touch("Line1PlantPhoto.svg");
    Touch("Line1P01.svg");
    // Of the two flags, the first turned off makes the call do nothing. The second turned on
    // leaves out the list file, while old page files are still removed, as the two later calls
    // show.
    const auto paths = WriteSvgPageList(Folder(), Document(), pages, {true, false});
    // The fixture's vector starts with page 32819, yet its name comes last in the file, so the
    // order of the lines does not follow the vector. Page 2 has no shapes and gets no line, though
    // it does get a path.
    EXPECT_EQ(Read("Line1.svg-proj"), "Line1P007.svg\nLine1SP7.svg\n");
    EXPECT_EQ(paths.size(), 3u);  // every page gets a path
    // P001 fits the pattern of P and three digits and belongs to no listed page, so it goes as a
    // leftover. "P01" has two digits and "PlantPhoto" has letters, so both count as the user's
    // files.
    EXPECT_FALSE(Exists("Line1P001.svg"));
    EXPECT_TRUE(Exists("Line1PlantPhoto.svg"));
    EXPECT_TRUE(Exists("Line1P01.svg"));

    fs::remove(folder.path() / "Line1.svg-proj");
    // Page 2 exists in the project but holds no shapes, so a file of its name is stale as well.
    Touch("Line1P002.svg");
    WriteSvgPageList(Folder(), Document(), pages, {true, true});  // no list
    EXPECT_FALSE(Exists("Line1.svg-proj"));
    EXPECT_FALSE(Exists("Line1P002.svg"));

    Touch("Line1P003.svg");
    WriteSvgPageList(Folder(), Document(), pages, {false, false});  // no image export: nothing
    EXPECT_TRUE(Exists("Line1P003.svg"));
    EXPECT_FALSE(Exists("Line1.svg-proj"));
}

TEST_F(ProjectSideFilesTest, CleanUpRemovesOnlyTheProjectsFiles) {
    for (const char* name : {"Line1.svg-proj", "Line1P007.svg", "Line1SP7.svg", "Line1P002.svg"}) Touch(name);
    DeleteSvgFiles(Folder(), Document(), pages, false);  // a character panel
    EXPECT_TRUE(Exists("Line1P007.svg"));
    // With the last argument true the files to delete are picked by going through the pages, not
    // by a name pattern. That is why Line1P002.svg survives here although WriteSvgPageList removes
    // it.
    DeleteSvgFiles(Folder(), Document(), pages, true);
    EXPECT_FALSE(Exists("Line1.svg-proj"));
    EXPECT_FALSE(Exists("Line1P007.svg"));
    EXPECT_FALSE(Exists("Line1SP7.svg"));
    EXPECT_TRUE(Exists("Line1P002.svg"));  // its page holds no SVG shapes

    for (const char* name : {"Graphics.gfx", "Alarm_icons.gfx", "Recipedefault.dat"}) Touch(name);
    // With false the .gfx files stay and the recipe file still goes; the second call with true
    // takes the .gfx files too.
    DeleteCardSideFiles(Folder(), false);
    EXPECT_TRUE(Exists("Graphics.gfx"));
    EXPECT_FALSE(Exists("Recipedefault.dat"));
    DeleteCardSideFiles(Folder(), true);
    EXPECT_FALSE(Exists("Graphics.gfx"));
    EXPECT_FALSE(Exists("Alarm_icons.gfx"));
}

TEST(EmptyImageMetafileTest, HoldsTheFixedBlock) {
    DWORD length = 0;
    // The caller owns the block and gives it back with std::free, and its size comes through the
    // pointer argument.
    BYTE* block = BuildEmptyImageMetafile(&length);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(length, 63u);
    // The fields lie at odd offsets such as 29 and 35, so they are copied out with memcpy and not
    // read through a cast pointer.
    auto word = [&](std::size_t at) { WORD v; std::memcpy(&v, block + at, 2); return v; };
    auto dword = [&](std::size_t at) { DWORD v; std::memcpy(&v, block + at, 4); return v; };
    EXPECT_EQ(block[0], 1);
    // Byte 12 holds the length of the name that follows: "PavImgMF.dat" has 12 characters and
    // fills bytes 13 to 24.
    EXPECT_EQ(block[12], 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block) + 13, 12), "PavImgMF.dat");
    EXPECT_EQ(dword(29), 63u);
    EXPECT_EQ(word(35), 5);
    // This word and byte 9 are checked by range, not by value, so the test fixes no exact content
    // for them.
    EXPECT_GE(word(10), 2000);
    EXPECT_GE(block[9], 1);
    EXPECT_LE(block[9], 12);
    for (std::size_t at : {45u, 48u, 53u, 58u}) EXPECT_EQ(block[at], 2) << at;
    // The last field starts at 59 and ends at 63, which is the length returned and also the value
    // stored at offset 29.
    EXPECT_EQ(dword(59), 0u);
    std::free(block);
}

}  // namespace
