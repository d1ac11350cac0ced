#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/PanelFile.h"
#include "testsupport/TempFolder.h"

namespace {

class ModelFile : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) { return folder_.write(name, text).string(); }
    testsupport::TempFolder folder_;
};

TEST_F(ModelFile, VersionedReadsFallBackThroughTheListedVersions) {
    const std::string listed = write("Listed.dat",
                                     "[Model]\nMfgCode=5\n"
                                     "[Attributes]\nVersions=v450, 300\nBase=1\nEmpty=7\nSentinel=3\n"
                                     "[Attributes.v0300]\nOld=300\nEmpty=\n"
                                     "[Attributes.v0450]\nOwn=450\nSentinel=-777\n"
                                     "[Attributes.v0400]\nUnlisted=400\n"
                                     "[Attributes.v0500]\nNewest=500\n");
    const std::string unlisted = write("Unlisted.dat",
                                       "[Model]\nMfgCode=5\n[Attributes]\nBase=1\n"
                                       "[Attributes.v0300]\nOld=300\n[Attributes.v0450]\nOwn=450\n");
    const model::CPanelFile file(listed);
    const model::CPanelFile bare(unlisted);
    struct Case {
        const model::CPanelFile* file;
        const char* key;
        int version;
        std::optional<LONG> expected;
    } cases[] = {
        {&file, "Own", 450, 450},   {&file, "Old", 500, 300},       {&file, "Newest", 500, 500},
        {&file, "Base", 500, 1},    {&file, "Unlisted", 450, {}},   {&file, "Own", 449, {}},
        {&file, "Empty", 450, 7},   {&file, "Sentinel", 450, 3},    {&bare, "Own", 450, 450},
        {&bare, "Old", 500, {}},    {&bare, "Base", 500, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.file->GetInt(c.key, c.version), c.expected) << c.key << " " << c.version;
    EXPECT_EQ(file.Versions(), (std::vector<WORD>{0, 300, 450}));
    EXPECT_EQ(model::CPanelFile::SectionName(450), "Attributes.v0450");
    EXPECT_EQ(file.PreviousVersion(450), 300);
    EXPECT_EQ(file.NextVersion(300), 450);
    EXPECT_FALSE(file.NextVersion(450));
    EXPECT_EQ(file.LatestVersion(), 450);
    EXPECT_EQ(bare.LatestVersion(), 0);
}

TEST_F(ModelFile, ValueForms) {
    const model::CPanelFile file(write("Forms.dat",
                                       "[Model]\nMfgCode=5\n"
                                       "[Firmware]\nDownloadable=0|1:1\nTypes=55,7\nBoot055=v100,200\n"
                                       "[Attributes]\nUpper=16 KByte\nPlain=512\nVideoChannels=8,0\n"
                                       "Colors=\"a\";1|\"b\";4:2\nOne=1|2:1\n"));
    EXPECT_EQ(file.GetSize("Upper", 0), 16384);
    EXPECT_EQ(file.GetSize("Plain", 0), 512);
    EXPECT_EQ(file.GetDownloadableDefault(), 1);
    EXPECT_TRUE(file.IsDownloadableSelectable());
    EXPECT_EQ(file.FirmwareTypes(), (std::vector<WORD>{55, 7}));
    EXPECT_EQ(file.BootList(55), (std::vector<WORD>{55, 100, 200}));
    EXPECT_TRUE(file.BootList(7).empty());
    EXPECT_EQ(file.GetVideoChannels(0), (std::pair<int, int>{3, 1}));
    // A default index past the items has no default item.
    EXPECT_FALSE(file.GetList("Colors", 0).Default());
    EXPECT_EQ(file.GetList("One", 0).Default(), 2);
    // No "PanelMemory" at all.
    EXPECT_EQ(file.InternalProjectMemory(63, 0), 22);
}

TEST(FirmwareVersionText, FormatAndParse) {
    struct Case {
        int version;
        const char* text;
    } cases[] = {{405, "4.05"}, {450, "4.50"}, {1000, "10.00"}, {7, "0.07"}};
    for (const Case& c : cases) EXPECT_EQ(model::CPanelFile::FormatVersion(c.version), c.text);
    EXPECT_EQ(model::CPanelFile::ParseVersion("  v450"), 450);
    EXPECT_EQ(model::CPanelFile::ParseVersion("V300"), 300);
}

}  // namespace
